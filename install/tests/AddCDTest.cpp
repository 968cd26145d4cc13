// Supplementary discs: volumes marked by "KyvOwner.Id" asked in order, their
// archives listed by title and installed into the shared data folder, failures
// counted, and the program disc asked back.
#include "InstallFixture.h"

#include "compiler/KjvModule.h"
#include "core/NeighbourServices.h"
#include "install/AddCD.h"

#include <QMap>

using namespace ArchiveTest;

namespace {

// Writes a file, making its folder first.
bool PutSupp(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    return KyvTest::WriteAll(path, bytes);
}

// Stands in for the discs and the registry: the volumes are two scratch folders, and registry
// reads and writes go to a map, so a test decides which discs exist and can check what was
// written.
class AddCDTest : public InstallTest {
protected:
    void SetUp() override
    {
        InstallTest::SetUp();
        volumeA_ = Made("/Volumes/DiscA/");
        volumeB_ = Made("/Volumes/DiscB/");
        // The lambda reads the members through this when it is called, so it must not outlive the
        // fixture object; TearDown replaces it for that reason.
        AddCD::Volumes() = [this] { return QStringList{volumeA_, volumeB_}; };
        Services::ShellQueries.IniRegistryRead.Set([this](const QString &key) { return registry_.value(key); });
        Services::ShellQueries.IniRegistryWrite.Set([this](const QString &key, const QString &value) {
            registry_[key] = value;
        });
    }
    void TearDown() override
    {
        // The volume source and the chosen folder are program-wide, not part of the fixture. Both
        // are put back before the base class tears down, so that the next test does not start with
        // this one's disc.
        AddCD::Volumes() = [] { return QStringList(); };
        AddCD::SupplementaryFolder().clear();
        InstallTest::TearDown();
    }

    QString volumeA_, volumeB_;
    // A key that was not written reads as an empty string, the default of QMap::value.
    QMap<QString, QString> registry_;
};

} // namespace

TEST_F(AddCDTest, MarkedVolumesAreAskedInOrder)
{
    PutSupp(volumeA_ + "KyvOwner.Id", "Study Bible Library\r\nDisc 1");
    PutSupp(volumeB_ + "KyvOwner.Id", "Commentary Set\r\nDisc 2");
    // A marker file left in the shared folder by an earlier disc; the check has to remove it.
    PutSupp(KyvTypes::SDPath + "KyvOwner.Id", "stale");
    // Queued answers are used up in order: No goes to volume A, Yes to volume B, so B becomes the
    // supplementary folder.
    dialogs_->Queue(Platform::dbNo);
    dialogs_->Queue(Platform::dbYes);
    ASSERT_TRUE(AddCD::CheckForSupplementaryCD());
    EXPECT_EQ(AddCD::SupplementaryFolder(), volumeB_);
    ASSERT_EQ(Shown().size(), 2);
    EXPECT_TRUE(Shown()[0].contains(volumeA_));
    EXPECT_TRUE(Shown()[1].contains(volumeB_));
    EXPECT_FALSE(QFileInfo::exists(KyvTypes::SDPath + "KyvOwner.Id"));
    EXPECT_EQ(AddCD::OwnerDescription(volumeB_), (QStringList{"Commentary Set", "Disc 2"}));

    // Both declined: none; and the entry point asks once more, then stops.
    dialogs_->Queue(Platform::dbNo);
    dialogs_->Queue(Platform::dbNo);
    dialogs_->Queue(Platform::dbNo);
    int shown = 0;
    AddCD::AddSupplementaryMaterial(QString(), [&shown] { ++shown; });
    EXPECT_EQ(shown, 0);
    // Two questions from the first check and three from this call: A declined, B declined, and the
    // one further question declined.
    EXPECT_EQ(Shown().size(), 5);
}

TEST_F(AddCDTest, ArchivesAreListedByTitleAndTheAudioOnlyWhenFound)
{
    Archive("ASV", Module("ASV", "American Standard Version", {{"Text.Dat", "In the beginning"}}));
    Archive("WEB", Module("WEB", "World English Bible", {{"Text.Dat", "In the beginning"}}));
    // A plain text file beside the archives must not turn up in the list.
    PutSupp(archives_ + "Readme.txt", "not an archive");
    QList<AddCD::TItem> items = AddCD::LoadItems(archives_, QString());
    QStringList titles;
    for (const AddCD::TItem &item : items)
        titles << item.Title;
    EXPECT_EQ(titles, (QStringList{"ASV title", "WEB title"}));

    AddCD::InitialAddCD();
    QString audio;
    AddCD::GetTitleForAudioMaterial(audio);
    // A folder in the second argument is what adds the audio item; it comes after the two archives
    // and has the fixed size AudioItemSize.
    items = AddCD::LoadItems(archives_, archives_ + "Audio/");
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items.last().Title, audio);
    EXPECT_EQ(items.last().Size, AddCD::AudioItemSize);
    EXPECT_TRUE(AddCD::IsAudioFilesSelected(audio));
    EXPECT_FALSE(AddCD::IsAudioFilesSelected("ASV title"));
}

TEST_F(AddCDTest, TheKingJamesArchiveInstallsIntoTheSharedFolderAndADamagedOneFailsAlone)
{
    QString error;
    const QString kjv = KjvModule::Folder(&error);
    if (kjv.isEmpty())
        GTEST_SKIP() << "no compiled King James module: " << error.toStdString();
    ASSERT_TRUE(BackupArchive::ArchiveFolder(kjv, archives_, "KJV", "King James Version", ArcTypes::bcInternet, &error));
    Archive("ASV", Module("ASV", "American Standard Version", {{"Text.Dat", QByteArray(5000, 'a')}}));
    // Cuts the last 100 bytes off each ASV volume, while KJV stays whole, so one copy run meets a
    // sound archive and a damaged one.
    for (const QString &name : QDir(archives_).entryList({"ASV.*"}, QDir::Files)) {
        const QByteArray bytes = KyvTest::ReadAll(archives_ + name);
        PutSupp(archives_ + name, bytes.left(bytes.size() - 100));
    }
    AddCD::SupplementaryFolder() = archives_;
    QStringList items = {"KJV title", "ASV title"};
    QStringList added;
    // The item is a title, and section keeps its first word, so "ASV title" is installed as "ASV".
    // CopyAll takes an installed item out of the list and leaves a failed one in it under its full
    // title, while the returned failures hold the abbreviation alone.
    const QStringList failures =
        AddCD::CopyAll(items, [&added](const QString &item) { return AddCD::InstallItem(item.section(' ', 0, 0), &added); });
    EXPECT_EQ(failures, QStringList{"ASV"});
    EXPECT_EQ(items, QStringList{"ASV title"});
    const auto installed = Tree(KyvTypes::SDPath + "KJV");
    EXPECT_EQ(installed.value("Text.Dat"), KyvTest::ReadAll(kjv + "Text.Dat"));
    // The failed install must not leave a partly unpacked text in the shared folder.
    EXPECT_FALSE(QFileInfo::exists(KyvTypes::SDPath + "ASV/Text.Dat"));

    AddCD::ExitActions(true, false);
    EXPECT_EQ(registry_.value("RebuildSystemLibrary"), "1");
    EXPECT_EQ(registry_.value("RebuildSystemDictionary"), "1");
}

TEST_F(AddCDTest, SixFailuresStopTheCopy)
{
    QStringList items;
    for (int i = 1; i <= 8; ++i)
        items << QString("Mod%1 title").arg(i);
    int tried = 0;
    const QStringList failures = AddCD::CopyAll(items, [&tried](const QString &) {
        ++tried;
        return false;
    });
    // The list is worked from its end: Mod8 down to Mod3 fail, the sixth failure stops the run,
    // and Mod2 and Mod1 are not tried.
    EXPECT_EQ(tried, 6);
    EXPECT_EQ(failures, (QStringList{"Mod8", "Mod7", "Mod6", "Mod5", "Mod4", "Mod3"}));
    EXPECT_EQ(Shown().last(), "TAddCD.CmdCopyClick Copy aborted. Too many I/O Errors");
}

TEST_F(AddCDTest, AFailedInstallRemovesOnlyTheEntryItAdded)
{
    TBibleCtl &catalogue = *BibleFil::BibleCtl;
    // Both modules get an active entry in the catalogue. Each FindModule is followed by EndAccess,
    // further down also after a search that finds nothing.
    for (const char *abbr : {"KJV", "ASV"}) {
        ASSERT_TRUE(catalogue.AddModuleWithNoteType(abbr, VSN));
        ASSERT_TRUE(catalogue.FindModule(abbr));
        catalogue.SetModuleHeader(mhActiveHeader);
        catalogue.EndAccess();
    }
    // KJV was installed long before; ASV's entry came from the failed install.
    AddCD::ReportFailures({"KJV", "ASV"}, {"ASV"});
    ASSERT_TRUE(catalogue.FindModule("KJV"));
    EXPECT_EQ(catalogue.GetModuleHeader(), mhActiveHeader);
    catalogue.EndAccess();
    // Both modules are reported as failed, but only ASV is in the second list, the entries this
    // run added, so only ASV leaves the catalogue.
    EXPECT_FALSE(catalogue.FindModule("ASV"));
    catalogue.EndAccess();
    EXPECT_TRUE(Shown().contains("Module marked for deletion: ASV"));
    EXPECT_FALSE(Shown().contains("Module marked for deletion: KJV"));
}

TEST_F(AddCDTest, DecliningTheProgramDiscQuestionEndsTheAsking)
{
    // The program folder does not yet hold the files that are put there further down, so the disc
    // counts as absent.
    KyvTypes::CDPath = Made("/Volumes/Program/Kyv/");
    registry_["ScanForKyvCD"] = "1";
    dialogs_->Queue(Platform::dbNo);
    AddCD::AskForProgramDisc();
    EXPECT_EQ(Shown().size(), 1);
    // The one No both ends the asking and is stored, which is why the second call stays silent.
    EXPECT_EQ(registry_.value("ScanForKyvCD"), "0");
    // With the scan off nothing is asked.
    AddCD::AskForProgramDisc();
    EXPECT_EQ(Shown().size(), 1);

    // A disc that is back ends the asking at once.
    registry_["ScanForKyvCD"] = "1";
    // These two files make the folder pass for the program disc. The scan is on again, yet the
    // count of questions stays at one.
    PutSupp(KyvTypes::CDPath + "filechk.crc", "ab");
    PutSupp(KyvTypes::CDPath + "Bible/x", "x");
    AddCD::AskForProgramDisc();
    EXPECT_EQ(Shown().size(), 1);
}
