// Backup generations on a scratch root with a fixed clock and a fake
// free-space probe: taking over the oldest, pruning, the same day, partial
// folders, foreign folders and the control file's header.
#include "install/GenerationControl.h"
#include "core/IOLibDrives.h"
#include "core/StrngLstFiles.h"
#include "install/DirBkup.h"
#include "platform/Dialogs.h"
#include "platform/StringList.h"

#include "DirBackupFixture.h"

namespace {

namespace GC = GenerationControl;

class GenerationTest : public DirBackupTest {
public:
    void SetUp() override
    {
        DirBackupTest::SetUp();
        genRoot_ = Made(QStringLiteral("/Generations/"));
        now_ = QDateTime(QDate(2024, 5, 17), QTime(9, 30));
        // The clock reads now_ at each call, so a test moves time on by assigning now_. It holds
        // this fixture's address and must not outlive it.
        GC::SetClock([this] { return now_; });
    }
    void TearDown() override
    {
        // The clock refers to this fixture, and the pruning test's probe refers to a local
        // variable. Both are global settings, so they are dropped here before a later test could
        // call them.
        GC::SetClock({});
        IOLib::SetFreeSpaceProbe({});
        DirBackupTest::TearDown();
    }
    // A control file with Maximum and finished generations Names (size 1000 each).
    void Control(int maximum, const QStringList &names, qint64 size = 1000)
    {
        TStringList list;
        list.Add(GC::HeaderLine(maximum, {source_}));
        for (const QString &name : names) {
            Made(QStringLiteral("/Generations/") + name);
            // The marker file shows later whether a folder was renamed, taking its contents along,
            // or created empty.
            Put(genRoot_, name + QStringLiteral("/kept.txt"), "kept", At(8, 0));
            // Gives lines such as "2024-05-14_10.00 1000": name, space, size in bytes.
            list.Add(name + u' ' + QString::number(size));
        }
        // A failing ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(StrngLst::SaveToFile(list, genRoot_ + DirBkup::GenerationControlFileName, false));
    }
    QStringList Names(const TStringList &list) const
    {
        // Skips the header and drops the sizes, so tests compare order and names alone.
        QStringList names;
        for (int i = 1; i < list.Count(); ++i)
            names << GC::GetGenerationBackupName(list[i]);
        return names;
    }
    // A plain file of that name does not count; the failed take-over test puts one where a folder
    // is wanted.
    bool Exists(const QString &name) const { return QFileInfo(genRoot_ + name).isDir(); }

    QString genRoot_;
    QDateTime now_;
    TStringList list_;
};

TEST_F(GenerationTest, NamesOfGenerations)
{
    for (const char *name : {"2024-05-17_09.30", "2024-05-17_09.30.Bak", "1999-12-31_23.59"})
        EXPECT_TRUE(GC::IsGenerationName(QString::fromLatin1(name))) << name;
    // Each of these misses the pattern in one way: free text after a year, no time part, a suffix
    // other than ".Bak", or a month of one digit. The strictness keeps a user's own folders out of
    // the rotation.
    for (const char *name : {"2023 Taxes", "20xx-notes", "2024-05-17", "2024-05-17_09.30.Old", "2024-5-17_09.30"})
        EXPECT_FALSE(GC::IsGenerationName(QString::fromLatin1(name))) << name;
    EXPECT_EQ(GC::GroupedSize(QStringLiteral("1234567")), QStringLiteral("1,234,567"));
    EXPECT_EQ(GC::GroupedSize(QStringLiteral("123")), QStringLiteral("123"));
    EXPECT_EQ(GC::GroupedSize(QString()), QString());
}

TEST_F(GenerationTest, TheNextDayTakesOverTheOldestAndNamesItAtTheEnd)
{
    // Three generations with a maximum of 3: the list is full, so a new day's run has to reuse the
    // oldest folder.
    Control(3, {QStringLiteral("2024-05-14_10.00"), QStringLiteral("2024-05-15_10.00"),
                QStringLiteral("2024-05-16_10.00")});
    ASSERT_TRUE(GC::GenerationEnable(list_, genRoot_));
    bool useLatest = false;
    int index = -1;
    // Both variables are results of the call. Here index stays -1, because no finished generation
    // is being written again.
    const QString folder = GC::GetGenerationBackupPath(list_, genRoot_, useLatest, index);
    EXPECT_EQ(folder, genRoot_ + QStringLiteral("2024-05-17_09.30.Bak"));
    EXPECT_EQ(index, -1);
    EXPECT_FALSE(Exists(QStringLiteral("2024-05-14_10.00")));
    // The oldest's files are there: only changes need copying.
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/kept.txt")));
    // The reused generation moves from the first line to the last, which keeps the list in order
    // of age.
    EXPECT_EQ(Names(list_), (QStringList{QStringLiteral("2024-05-15_10.00"), QStringLiteral("2024-05-16_10.00"),
                                         QStringLiteral("2024-05-17_09.30.Bak")}));
    // Ten minutes pass, so the final name says 09.40: it comes from the end of the run, while the
    // partial name came from its start.
    now_ = now_.addSecs(600);
    ASSERT_TRUE(GC::GenerationUpdate(list_, genRoot_, 4242));
    EXPECT_TRUE(Exists(QStringLiteral("2024-05-17_09.40")));
    // Loading again proves that GenerationUpdate saved the new name and size to disk and did not
    // only change list_.
    ASSERT_TRUE(GC::GenerationEnable(list_, genRoot_));
    EXPECT_EQ(list_[list_.Count() - 1], QStringLiteral("2024-05-17_09.40 4242"));
    EXPECT_EQ(GC::GenerationLoad(list_).first(), QStringLiteral("2024-05-17_09.40 4,242"));
}

TEST_F(GenerationTest, LoweringTheMaximumDeletesTheOldestFirst)
{
    // Five generations against a maximum of 3: the two oldest are deleted, the third is renamed
    // for today's run, and the count ends at 3.
    Control(3, {QStringLiteral("2024-05-10_10.00"), QStringLiteral("2024-05-11_10.00"),
                QStringLiteral("2024-05-12_10.00"), QStringLiteral("2024-05-13_10.00"),
                QStringLiteral("2024-05-14_10.00")});
    ASSERT_TRUE(GC::GenerationEnable(list_, genRoot_));
    const QString folder = GC::GenerationSetPath(list_, genRoot_, {});
    EXPECT_FALSE(Exists(QStringLiteral("2024-05-10_10.00")));
    EXPECT_FALSE(Exists(QStringLiteral("2024-05-11_10.00")));
    EXPECT_FALSE(Exists(QStringLiteral("2024-05-12_10.00"))); // taken over
    EXPECT_EQ(folder, genRoot_ + QStringLiteral("2024-05-17_09.30.Bak"));
    EXPECT_EQ(GC::GenerationCount(list_), 3);
}

TEST_F(GenerationTest, ASecondStartThatDayWritesTheNewestAndRenamesNothing)
{
    // Only two of three places are used, so it is today's date on the newest generation that leads
    // to its reuse, not a full list.
    Control(3, {QStringLiteral("2024-05-16_10.00"), QStringLiteral("2024-05-17_08.00")});
    ASSERT_TRUE(GC::GenerationEnable(list_, genRoot_));
    bool useLatest = false;
    int index = -1;
    EXPECT_EQ(GC::GetGenerationBackupPath(list_, genRoot_, useLatest, index),
              genRoot_ + QStringLiteral("2024-05-17_08.00"));
    EXPECT_TRUE(useLatest);
    // Not a line of the control file, where the newest generation stands at 2; 0 fits the
    // newest-first order of GenerationLoad.
    EXPECT_EQ(index, 0);
    EXPECT_EQ(Names(list_), (QStringList{QStringLiteral("2024-05-16_10.00"), QStringLiteral("2024-05-17_08.00")}));
}

TEST_F(GenerationTest, ABrokenRunsPartialFolderIsContinued)
{
    Control(3, {QStringLiteral("2024-05-15_10.00"), QStringLiteral("2024-05-17_08.00.Bak")});
    ASSERT_TRUE(GC::GenerationEnable(list_, genRoot_));
    bool useLatest = false;
    int index = -1;
    // The folder keeps its 08.00 name although the clock says 09:30, and no second partial folder
    // is started.
    EXPECT_EQ(GC::GetGenerationBackupPath(list_, genRoot_, useLatest, index),
              genRoot_ + QStringLiteral("2024-05-17_08.00.Bak"));
    EXPECT_EQ(index, -1);
    EXPECT_EQ(GC::GenerationCount(list_), 2);
}

TEST_F(GenerationTest, TwoEndsInOneMinuteKeepThePartialName)
{
    // The clock stands at 09:30, so finishing the partial folder would give it the name that the
    // first generation already has.
    Control(3, {QStringLiteral("2024-05-17_09.30"), QStringLiteral("2024-05-17_09.00.Bak")});
    ASSERT_TRUE(GC::GenerationEnable(list_, genRoot_));
    Platform::TScopedScriptedDialogs dialogs;
    EXPECT_FALSE(GC::GenerationUpdate(list_, genRoot_, 10));
    EXPECT_TRUE(Exists(QStringLiteral("2024-05-17_09.00.Bak")));
    EXPECT_EQ(dialogs->Shown().size(), 1);
}

TEST_F(GenerationTest, PruningUntilTheLargestOlderGenerationFits)
{
    // Four generations with a maximum of 5, so lack of space is the only reason to delete.
    Control(5, {QStringLiteral("2024-05-13_10.00"), QStringLiteral("2024-05-14_10.00"),
                QStringLiteral("2024-05-15_10.00"), QStringLiteral("2024-05-16_10.00")},
            5000);
    ASSERT_TRUE(GC::GenerationEnable(list_, genRoot_));
    int deleted = 0;
    IOLib::SetFreeSpaceProbe([&](const QString &) -> qint64 {
        // Each deleted generation frees 2000 bytes.
        deleted = 4 - QDir(genRoot_).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
        return 1000 + 2000 * deleted;
    });
    EXPECT_TRUE(GC::GenerationDel(list_, genRoot_, {}));
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(Names(list_), (QStringList{QStringLiteral("2024-05-15_10.00"), QStringLiteral("2024-05-16_10.00")}));
    // Sizes of 0 (as after the editor): no room is made.
    TStringList zero;
    zero.SetLines({QStringLiteral("5"), QStringLiteral("2024-05-15_10.00"), QStringLiteral("2024-05-16_10.00")});
    EXPECT_FALSE(GC::GenerationDel(zero, genRoot_, {}));
}

TEST_F(GenerationTest, ForeignFoldersAreNeitherAdoptedNorDeleted)
{
    // Adopting the unlisted folder makes two generations against a maximum of 1, so
    // GenerationSetPath has to clear up while the foreign folders lie beside them.
    Control(1, {QStringLiteral("2024-05-15_10.00")});
    Put(genRoot_, QStringLiteral("2023 Taxes/return.pdf"), "tax", At(8, 0));
    Put(genRoot_, QStringLiteral("20xx-notes/n.txt"), "n", At(8, 0));
    Made(QStringLiteral("/Generations/2024-05-16_10.00"));
    ASSERT_TRUE(GC::GenerationEnable(list_, genRoot_));
    // The unlisted generation folder is adopted; the others are not.
    EXPECT_EQ(Names(list_), (QStringList{QStringLiteral("2024-05-15_10.00"), QStringLiteral("2024-05-16_10.00")}));
    GC::GenerationSetPath(list_, genRoot_, {});
    EXPECT_TRUE(QFileInfo::exists(genRoot_ + QStringLiteral("2023 Taxes/return.pdf")));
    EXPECT_TRUE(QFileInfo::exists(genRoot_ + QStringLiteral("20xx-notes/n.txt")));
    // A hand-edited line naming a foreign folder is never taken over.
    TStringList hand;
    // The quotes keep a name with a space together. With a maximum of 1 this line would be next in
    // turn, and the empty path returned means the run is refused.
    hand.SetLines({QStringLiteral("1"), QStringLiteral("\"2023 Taxes\" 10")});
    Platform::TScopedScriptedDialogs dialogs;
    EXPECT_TRUE(GC::GenerationSetPath(hand, genRoot_, {}).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(genRoot_ + QStringLiteral("2023 Taxes/return.pdf")));
}

TEST_F(GenerationTest, AFailedTakeOverStopsTheRunAndWritesNothing)
{
    Control(1, {QStringLiteral("2024-05-15_10.00")});
    // Today's partial name is taken by a file: the rename cannot happen.
    Put(genRoot_, QStringLiteral("2024-05-17_09.30.Bak"), "blocker", At(8, 0));
    ASSERT_TRUE(GC::GenerationEnable(list_, genRoot_));
    // Read after GenerationEnable, so a difference could only come from GenerationSetPath.
    const QString before = QString::fromUtf8(KyvTest::ReadAll(genRoot_ + DirBkup::GenerationControlFileName));
    Platform::TScopedScriptedDialogs dialogs;
    EXPECT_TRUE(GC::GenerationSetPath(list_, genRoot_, {}).isEmpty());
    EXPECT_EQ(QString::fromUtf8(KyvTest::ReadAll(genRoot_ + DirBkup::GenerationControlFileName)), before);
    // The old generation keeps its name and place, so a later run can try again.
    EXPECT_TRUE(Exists(QStringLiteral("2024-05-15_10.00")));
    EXPECT_EQ(dialogs->Shown().size(), 1);
}

TEST_F(GenerationTest, TheEditorWritesTheHeaderAlone)
{
    // Only the path with a space gets quotes in the header; GenerationSourceFolders has to undo
    // them to return the same two paths.
    ASSERT_TRUE(GC::CreateGenerationControlFile(genRoot_, 10, {QStringLiteral("/a"), QStringLiteral("/b c")}));
    TStringList list;
    ASSERT_TRUE(StrngLst::LoadFromFile(list, genRoot_ + DirBkup::GenerationControlFileName, false));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list[0], QStringLiteral("10 /a \"/b c\""));
    EXPECT_EQ(DirBkup::GenerationSourceFolders(list), (QStringList{QStringLiteral("/a"), QStringLiteral("/b c")}));
    EXPECT_FALSE(GC::CreateGenerationControlFile(genRoot_, 0, {}));
}

} // namespace
