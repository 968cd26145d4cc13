// The reader's folder as kyv's device copy prepares it (the fixture step runs
// "kyvbench stage" on the King James module, the commentary, a Greek and a
// Hebrew lexicon and a dictionary, whose tests are StagedDictionaryTest's):
// the catalogue finds them, the verses read as from the
// module kyv compiled, the commentary's note reads as kyv wrote it, a
// Strong's number tapped in a verse opens its staged lexicon entry, and the
// program passes its start check on that folder.
#include "lite/data/core/DBGlobal.h"
#include "lite/data/core/DbConfiguration.h"
#include "lite/data/core/Global.h"
#include "lite/data/db/DBVersionText.h"
#include "lite/data/db/DataBase.h"
#include "lite/tests/LiteTestSupport.h"
#include "lite/tests/MainWindowFixture.h"
#include "lite/ui/main/ProcHyperText.h"
#include "lite/ui/user/User.h"

#include <QDir>
#include <QDirIterator>

namespace {

QString Staged() { return LiteTest::FixturesDir() + "/Staged/ValdruneLite"; }

class StagedTest : public LiteTest::ReaderTest {
protected:
    void SetUp() override
    {
        ReaderTest::SetUp();
        ASSERT_TRUE(QFileInfo(Staged()).isDir()) << "no staged folder: " << Staged().toStdString();
        ASSERT_TRUE(LiteTest::CopyFolder(Staged(), DataFolder()));
    }
};

TEST_F(StagedTest, TheCatalogueFindsTheBibleTheCommentaryAndTheDeviceDictionary)
{
    DbConfiguration::TDBConfiguration catalogue;
    ASSERT_TRUE(catalogue.FindModuleAbr("KJV"));
    EXPECT_TRUE(catalogue.GetModuleBinary());
    EXPECT_EQ(catalogue.GetModulePath(), DataFolder() + "KJV");
    ASSERT_TRUE(catalogue.FindModuleAbr("Com"));
    EXPECT_FALSE(catalogue.GetModuleBinary());
    EXPECT_EQ(catalogue.GetModuleTitle(), QStringLiteral("Fixture Commentary on the Bible"));
    EXPECT_TRUE(catalogue.FindModuleAbr("KYVDct"));
    EXPECT_TRUE(catalogue.FindModuleAbr("KYVLib"));

    TDataBase *set = catalogue.GetDatabaseForModule("Com");
    ASSERT_NE(set, nullptr);
    const QChar nl(Global::FC::NewLine);
    EXPECT_EQ(set->GetTextForNote(26137), "For God so loved the world x that he gave." + QString(nl));
    EXPECT_EQ(set->GetTextForNote(31102), "The grace of our Lord." + QString(nl) + "Amen." + nl);
    EXPECT_EQ(set->GetTextForNote(26138), QString());
    EXPECT_TRUE((**dialogs_).Shown().isEmpty());
}

TEST_F(StagedTest, EveryVerseReadsAsFromTheModuleKyvCompiled)
{
    // The files arrive byte for byte (under their canonical names) ...
    const QDir compiled(LiteTest::FixturesDir() + "/KJV");
    for (const QString &name : compiled.entryList(QDir::Files)) {
        const QString staged = DataFolder() + "KJV/" + name;
        EXPECT_EQ(LiteTest::ReadAll(staged), LiteTest::ReadAll(compiled.filePath(name))) << name.toStdString();
    }
    // ... and read as the compiled module does, whose words the verse reader's
    // own tests hold against kyv's verse dump.
    TDataBase original, staged;
    ASSERT_TRUE(original.Open(compiled.absolutePath()));
    ASSERT_TRUE(staged.Open(DataFolder() + "KJV"));
    ASSERT_EQ(staged.Version.TotalVerses(), 31102);
    for (int n = 1; n <= 31102; ++n)
        ASSERT_EQ(staged.GetVerseText(n), original.GetVerseText(n)) << n;
}

TEST_F(StagedTest, TheLexiconsArriveAsGreekAndHebrewNoteSetsKeyedByStrongsNumber)
{
    DbConfiguration::TDBConfiguration catalogue;
    const struct {
        const char *abbreviation, *title;
        int entry;
        const char *holds;
    } lexicons[] = {
        {"StrGrk", "Concise Greek Dictionary of the New Testament", 2316, "a deity, especially (with 3588) the supreme"},
        {"StrGrk", "Concise Greek Dictionary of the New Testament", 26, "love, i.e. affection or benevolence"},
        {"StrHeb", "Concise Hebrew and Chaldee Dictionary", 430, "plural of 433; gods in the ordinary sense"},
        {"StrHeb", "Concise Hebrew and Chaldee Dictionary", 8064, "the sky (as aloft; the dual"},
    };
    for (const auto &c : lexicons) {
        SCOPED_TRACE(c.abbreviation);
        ASSERT_TRUE(catalogue.FindModuleAbr(c.abbreviation));
        EXPECT_FALSE(catalogue.GetModuleBinary());
        EXPECT_EQ(catalogue.GetModuleTitle(), QString(c.title));
        TDataBase *set = catalogue.GetDatabaseForModule(c.abbreviation);
        ASSERT_NE(set, nullptr);
        // The reader gives the apostrophes their typographic forms; the rest reads as written.
        EXPECT_TRUE(set->GetTextForNote(c.entry).contains(QString(c.holds))) << set->GetTextForNote(c.entry).toStdString();
    }
    TDataBase *greek = catalogue.GetDatabaseForModule("StrGrk");
    ASSERT_NE(greek, nullptr);
    EXPECT_EQ(greek->GetTextForNote(2317), QString()) << "a number without an entry";
}

// The main window over the staged lexicons: a Strong's number tapped in a
// verse opens the entry of the lexicon of its language.
class StagedWindowTest : public LiteTest::MainWindowTest {
protected:
    void PrepareData() override
    {
        ASSERT_TRUE(QFileInfo(Staged()).isDir()) << "no staged folder: " << Staged().toStdString();
        const QDir staged(Staged());
        for (const QString &folder : staged.entryList({"StrGrk*", "StrHeb*"}, QDir::Dirs | QDir::NoDotAndDotDot))
            ASSERT_TRUE(LiteTest::CopyFolder(staged.filePath(folder), DataFolder() + folder));
    }
    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        saved_ = DBGlobal::GlobalData();
        DBGlobal::GlobalData().DefaultGreekLexicon = "StrGrk";
        DBGlobal::GlobalData().DefaultHebrewLexicon = "StrHeb";
        form_->ConfigureTabs({"KJV", "StrGrk", "StrHeb"});
    }
    void TearDown() override
    {
        DBGlobal::GlobalData() = saved_;
        MainWindowTest::TearDown();
    }

    DBGlobal::TDBGlobalData saved_;
};

TEST_F(StagedWindowTest, AStrongsNumberInAVerseOpensTheStagedLexiconEntry)
{
    const QChar strongsMark(0xFF58);
    const struct {
        const char *tapped, *lexicon;
        DBVersionText::TNoteType type;
        int current;
        const char *shown;
    } taps[] = {
        {"<0430>", "StrHeb", DBVersionText::ntHEB, 10430, "gods in the ordinary sense"},
        {"<2316>", "StrGrk", DBVersionText::ntGRK, 2316, "a deity, especially"},
        {"<01254>", "StrHeb", DBVersionText::ntHEB, 11254, "to create"},
        {"<2889>", "StrGrk", DBVersionText::ntGRK, 2889, "orderly arrangement"},
    };
    for (const auto &c : taps) {
        SCOPED_TRACE(c.tapped);
        form_->SelectWindowsTabForModule(wiVersions, "KJV");
        form_->CanvasRefresh();
        ASSERT_TRUE(ProcHyperText::ProcessHypertext(form_->FindCurrentPaintClass(), strongsMark + QString(c.tapped),
                                                    form_.get()));
        EXPECT_EQ(form_->FindCurrentModuleAbr(), QString(c.lexicon));
        TPaint *lexicon = form_->FindPaintClass(wiLexicons);
        ASSERT_NE(lexicon, nullptr);
        EXPECT_EQ(lexicon->TextBox->NoteType, c.type);
        EXPECT_EQ(User::Settings().FCurrentStrongsNumber, c.current);
        EXPECT_TRUE(lexicon->ChapterText.contains(QString(c.shown))) << lexicon->ChapterText.toStdString();
    }
    EXPECT_TRUE((**dialogs_).Shown().isEmpty()) << LiteTest::ShownTexts(**dialogs_).join("\n").toStdString();
}

TEST(StagedProgramTest, TheReaderPassesItsStartCheckOnTheStagedFolder)
{
    ASSERT_TRUE(QFileInfo(Staged()).isDir());
    const QString xdg = LiteTest::ScratchDir(QStringLiteral("xdg"));
    const QString data = xdg + "/ValdruneLite";
    ASSERT_TRUE(LiteTest::CopyFolder(Staged(), data));
    // The catalogue is written once the start-up has read the folder.
    QString errors;
    EXPECT_TRUE(LiteTest::RunReader(xdg, [&] { return QFile::exists(data + "/KYVLite.Ini"); }, errors))
        << errors.toStdString();
    const QString log = QString::fromLatin1(LiteTest::ReadAll(data + "/KYVLite.Log"));
    EXPECT_FALSE(log.contains("not properly configured")) << log.toStdString();
    EXPECT_FALSE(QFile::exists(data + "/KYVLite.Err"));
}

} // namespace
