// Pending archives at start-up and the move of text modules.
#include "InstallFixture.h"

#include "core/CommonNoteSets.h"
#include "install/AutoLoad.h"
#include "core/MainForm.h"

using namespace ArchiveTest;

namespace {

// Runs AutoLoad against a throw-away installation and checks what it leaves on disk, in the
// catalogue, in the dialogs and in the registry hook. The archive tests build archives in the
// folder archives_, name them in AutoLoad.Lst in the user data folder, call AutoLoadModule(0) and
// compare its result and the folders. The other tests call the main-window close, the book-name
// rename, the folder migration and the move of text modules directly. Tests that fill the
// catalogue find or add an entry, set or read its fields and then call EndAccess.
class AutoLoadTest : public InstallTest {
protected:
    void SetUp() override
    {
        InstallTest::SetUp();
        // Each registry write is kept as "key=value" in call order, so a test can compare the
        // whole list, and an empty list means that no write came through this hook. The lambda
        // holds this, so it must not be called once the fixture is gone.
        Services::ShellQueries.IniRegistryWrite.Set(
            [this](const QString &key, const QString &value) { registry_ << key + "=" + value; });
    }

    // Puts one entry on each line and ends the last line with CR LF too. The tests expect
    // AutoLoadModule to delete the list, so it has to be written again before each run. A failed
    // ASSERT here leaves only this helper, and the test goes on.
    void List(const QStringList &lines)
    {
        ASSERT_TRUE(KyvTest::WriteAll(KyvTypes::UDPath + "AutoLoad.Lst", lines.join("\r\n").toUtf8() + "\r\n"));
    }

    QStringList registry_;
};

} // namespace

TEST_F(AutoLoadTest, AListWithOnlyTheSetupMarkerInstallsNothing)
{
    // The marker is not an archive path. The run counts it as nothing installed and shows no
    // message, but the list itself must still go.
    List({"Setup 2.0"});
    EXPECT_EQ(AutoLoad::AutoLoadModule(0), 0);
    EXPECT_FALSE(QFileInfo::exists(KyvTypes::UDPath + "AutoLoad.Lst"));
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_TRUE(registry_.isEmpty());
}

TEST_F(AutoLoadTest, AFailedArchiveIsKeptAndReportedAndTheNextIsInstalled)
{
    // Archives handed over in the user data folder, with a file of the user's beside them.
    const QString inbox = Made("/User/Inbox/");
    // Archive writes into archives_, so this must be set before the two archives are made.
    archives_ = inbox;
    Archive("BAD", {{"Text.Dat", Noise(9000, 1)}});
    Archive("GOOD", Module("GOOD", "Good News Bible", {{"Text.Dat", "good"}}));
    QByteArray bad = KyvTest::ReadAll(inbox + "BAD.801");
    // Exclusive-or with 0x40 flips one bit, so the byte changes whatever its value was, while the
    // file keeps its length. The damage shows only in the content.
    bad[bad.size() - 30] = char(bad[bad.size() - 30] ^ 0x40);
    ASSERT_TRUE(KyvTest::WriteAll(inbox + "BAD.801", bad));
    // This shares the base name GOOD with the archive, to show that removing the installed volumes
    // does not take other files of that name along.
    ASSERT_TRUE(KyvTest::WriteAll(inbox + "GOOD.txt", "the user's"));
    WriteFolder(KyvTypes::SDPath + "BAD/", {{"Text.Dat", "the old module"}});
    // The damaged archive comes first, so GOOD is reached only if the run goes on after a failure.
    List({inbox + "BAD.801", inbox + "GOOD.801", "Setup 2.0"});

    // One of the two archives was installed. The failed one and the marker line do not count.
    EXPECT_EQ(AutoLoad::AutoLoadModule(0), 1);
    EXPECT_FALSE(QFileInfo::exists(KyvTypes::UDPath + "AutoLoad.Lst"));
    EXPECT_EQ(KyvTest::ReadAll(inbox + "BAD.801"), bad);
    EXPECT_EQ(KyvTest::ReadAll(KyvTypes::SDPath + "BAD/Text.Dat"), "the old module");
    EXPECT_EQ(KyvTest::ReadAll(KyvTypes::SDPath + "GOOD/Text.Dat"), "good");
    // GOOD.801 is gone because it was installed from a folder under the user's data. BAD.801 stays
    // for another try.
    EXPECT_EQ(FilesIn(inbox), (QStringList{"BAD.801", "GOOD.txt"}));
    // Nothing of the installation is left beside the modules.
    EXPECT_EQ(QDir(KyvTypes::SDPath).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{"BAD", "GOOD"}));
    // Each text adds 1 only when it holds both the phrase and the archive's name, since the && is
    // worked out before the +=. Other dialogs may appear without upsetting the count.
    int failureReports = 0;
    for (const QString &text : Shown())
        failureReports += text.contains("AutoLoad Failed for: ") && text.contains("BAD.801");
    EXPECT_EQ(failureReports, 1);
    // The comparison covers the order and the number of writes: one pair for the whole run,
    // library before dictionary.
    EXPECT_EQ(registry_, (QStringList{"RebuildSystemLibrary=1", "RebuildSystemDictionary=1"}));
}

TEST_F(AutoLoadTest, VolumesOutsideTheDataFoldersAreNotDeleted)
{
    // archives_ keeps the fixture's own folder here, unlike the tests that point it at the inbox
    // under the user folder. That place alone decides that the volume survives a successful
    // install.
    Archive("GOOD", Module("GOOD", "Good News Bible", {{"Text.Dat", Noise(3000, 8)}}), ArcTypes::bcOff);
    List({archives_ + "GOOD.801"});
    EXPECT_EQ(AutoLoad::AutoLoadModule(0), 1);
    EXPECT_TRUE(QFileInfo::exists(archives_ + "GOOD.801"));
    EXPECT_EQ(KyvTest::ReadAll(KyvTypes::SDPath + "GOOD/Text.Dat"), Noise(3000, 8));
}

TEST_F(AutoLoadTest, AnInstallReplacesTheOldModuleOnlyWhenComplete)
{
    const QString inbox = Made("/User/Inbox/");
    archives_ = inbox;
    // Old.Dat is not in the new archive, so its absence afterwards shows that the folder was
    // replaced and not merged.
    WriteFolder(KyvTypes::SDPath + "KJV/", {{"Old.Dat", "old"}});
    Archive("KJV", Module("KJV", "King James Version", {{"Text.Dat", "new"}}));
    List({inbox + "KJV.801"});
    EXPECT_EQ(AutoLoad::AutoLoadModule(0), 1);
    // The archive was given Text.Dat only. The two version files come from Module, which makes the
    // file set of a loadable module.
    EXPECT_EQ(FilesIn(KyvTypes::SDPath + "KJV"), (QStringList{"Text.Dat", "Version.Dat", "Version.Ext"}));
    EXPECT_FALSE(QFileInfo::exists(inbox + "KJV.801"));
}

TEST_F(AutoLoadTest, AModuleThatDoesNotLoadOrRegisterLeavesTheOldOne)
{
    const QString inbox = Made("/User/Inbox/");
    archives_ = inbox;
    // Two ways to fail after the archive itself could be written: the files lack what Module adds,
    // or the files are complete but the catalogue update answers false.
    struct Case {
        const char *what;
        QMap<QString, QByteArray> files;
        bool registers;
    } cases[] = {
        {"no version record", {{"Text.Dat", "new"}}, true},
        {"the registration fails", Module("KJV", "King James Version", {{"Text.Dat", "new"}}), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Both rounds use the same folder, so the old module is rebuilt each time. Otherwise the
        // second case would start from whatever the first left.
        QDir(KyvTypes::SDPath + "KJV").removeRecursively();
        WriteFolder(KyvTypes::SDPath + "KJV/", {{"Old.Dat", "old"}, {"Text.Dat", "old text"}});
        // This is taken before the run and compared as a whole afterwards, so a changed, missing
        // or added file is noticed.
        const auto before = Tree(KyvTypes::SDPath);
        if (!c.registers)
            Services::RestoreQueries.UpDateConfiguration.Set([](const QString &, const QString &, bool) { return false; });
        Archive("KJV", c.files);
        List({inbox + "KJV.801"});
        // The dialogs of both rounds pile up in one list, so the second round needs its own
        // starting count.
        const qsizetype shown = dialogs_->Shown().size();
        EXPECT_EQ(AutoLoad::AutoLoadModule(0), 0);
        // The hook goes back at once, before the checks, so the failing answer cannot reach
        // anything later.
        Services::RestoreQueries.UpDateConfiguration.Reset();
        EXPECT_TRUE(Tree(KyvTypes::SDPath) == before);
        // Hidden entries are listed as well, so a working folder left beside the module would fail
        // this.
        EXPECT_EQ(QDir(KyvTypes::SDPath).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{"KJV"});
        // The archive stays for another attempt, and the failure is reported.
        EXPECT_TRUE(QFileInfo::exists(inbox + "KJV.801"));
        // An ASSERT, because last() on the next line needs a list that is not empty.
        ASSERT_GT(dialogs_->Shown().size(), shown);
        EXPECT_TRUE(dialogs_->Shown().last().Text.contains("AutoLoad Failed for: ")) << dialogs_->Shown().last().Text.toStdString();
    }
}

TEST_F(AutoLoadTest, ANoteSetIsInstalledIntoItsNoteFolders)
{
    const QString folder = source_ + "4tpX/";
    // The expected folders follow from the numbers: t00001 goes to 4tpX00 and t02500 to 4tpX02,
    // while t03000, which holds the title, brings no folder 4tpX03.
    WriteFolder(folder, {{"t03000", "Title=A topical book\r\n"}, {"t00001", "one"}, {"t02500", "two thousand five hundred"}});
    TBackupArchive writer(archives_, "4tpX", ArcTypes::bcOn, "A topical book");
    writer.ArcInit();
    // t03000 is stored first, ahead of the notes. The && makes sure that a file is copied only
    // after its header was written.
    for (const char *name : {"t03000", "t00001", "t02500"})
        ASSERT_TRUE(writer.ArcHeader(folder, name, TPC, 50) && writer.ArcCopy(folder + name));
    ASSERT_TRUE(writer.ArcEnd());
    // An older set of that name.
    WriteFolder(KyvTypes::SDPath, {{"4tpX00/t00001", "old one"}});
    List({archives_ + "4tpX.801"});

    EXPECT_EQ(AutoLoad::AutoLoadModule(0), 1);
    // The older set held "old one" under this very name, so "one" proves the replacement.
    EXPECT_EQ(KyvTest::ReadAll(KyvTypes::SDPath + "4tpX00/t00001"), "one");
    EXPECT_EQ(KyvTest::ReadAll(KyvTypes::SDPath + "4tpX02/t02500"), "two thousand five hundred");
    EXPECT_EQ(QDir(KyvTypes::SDPath).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name),
              (QStringList{"4tpX00", "4tpX02"}));
    TBibleCtl &catalogue = *BibleFil::BibleCtl;
    ASSERT_TRUE(catalogue.FindModule("4tpX"));
    EXPECT_EQ(catalogue.GetModuleNoteType(), TPC);
    // The catalogue holds the path without the two folder digits: "4tpX", not "4tpX00".
    EXPECT_EQ(catalogue.GetModulePath(), KyvTypes::SDPath + "4tpX");
    catalogue.EndAccess();
}

TEST_F(AutoLoadTest, UntitledInvalidAndProgramArchivesAreSkipped)
{
    ASSERT_TRUE(KyvTest::WriteAll(archives_ + "EMPTY.801", ""));
    Archive("Latin", {{"Tool.Dat", "program"}});
    // The copy has the same bytes as Latin.801, so only the space in its name sets it apart.
    ASSERT_TRUE(QFile::copy(archives_ + "Latin.801", archives_ + "Bad Name.801"));
    List({archives_ + "EMPTY.801", archives_ + "Latin.801", archives_ + "Bad Name.801"});
    EXPECT_EQ(AutoLoad::AutoLoadModule(0), 0);
    // Skipped archives stay where they are, and below no module folder and no rebuild request may
    // appear.
    EXPECT_TRUE(QFileInfo::exists(archives_ + "EMPTY.801"));
    EXPECT_TRUE(QFileInfo::exists(archives_ + "Latin.801"));
    EXPECT_FALSE(QFileInfo::exists(KyvTypes::SDPath + "Latin"));
    EXPECT_FALSE(QFileInfo::exists(KyvTypes::HDPath + "Latin"));
    EXPECT_TRUE(registry_.isEmpty());
}

TEST_F(AutoLoadTest, AQuietTimeDiaryIsNotReinstalled)
{
    Archive("Diary", {{"Text.Dat", "new"}});
    TBibleCtl &catalogue = *BibleFil::BibleCtl;
    // The catalogue entry exists before the run and carries the diary code. The archive must then
    // stay, and no Diary folder may appear in the shared folder.
    catalogue.AddModuleWithModuleCode("Diary", mcQuietTimeDiary);
    catalogue.SetModuleCode(mcQuietTimeDiary);
    catalogue.EndAccess();
    List({archives_ + "Diary.801"});
    EXPECT_EQ(AutoLoad::AutoLoadModule(0), 0);
    EXPECT_TRUE(QFileInfo::exists(archives_ + "Diary.801"));
    EXPECT_FALSE(QFileInfo::exists(KyvTypes::SDPath + "Diary"));
}

// A main window without a window, whose close is counted.
class TCountingMainForm : public TMainForm {
public:
    // The form registers itself as the program's main form, which is how AutoLoadModules can reach
    // it without being passed it.
    TCountingMainForm() { MdiForm = this; }
    ~TCountingMainForm() override
    {
        // Clears the pointer only if it still names this form, so a form registered later is not
        // dropped.
        if (MdiForm == this)
            MdiForm = nullptr;
    }
    QObject *WindowObject() override { return nullptr; }
    void KillTimers() override {}
    void FreeDictionaryForm() override {}
    void CloseWindow() override { ++Closes; }
    bool IsMinimized() const override { return false; }
    void MinimizeForErrorBox() override {}
    void RestoreAfterErrorBox() override {}
    void BringToFrontForSecondCopy() override {}
    void SignalMultiInstance() override {}
    int Closes = 0;
};

TEST_F(AutoLoadTest, TheMainWindowClosesOnceForPendingArchives)
{
    TCountingMainForm form;
    form.EnvLoaded = true;
    // A reference, so the later checks read the live counter and not a copy taken at 0.
    int &closes = form.Closes;
    // The flag outlives a single test, so it is cleared before the first call and again at the
    // end.
    AutoLoad::ApplicationCloseMessage = false;
    AutoLoad::AutoLoadModules();
    EXPECT_EQ(closes, 0);
    // This test makes no KJV.801: a list that names an archive is enough to ask for the close.
    List({archives_ + "KJV.801"});
    AutoLoad::AutoLoadModules();
    // The second call finds the same list still pending and must neither close the window nor show
    // the message again.
    AutoLoad::AutoLoadModules();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(Shown().size(), 1);
    AutoLoad::ApplicationCloseMessage = false;
}

TEST_F(AutoLoadTest, AFailedMoveOfATextModuleMovesBack)
{
    const QString shared = KyvTypes::SDPath;
    WriteFolder(shared, {{"Notes00/v03000", "control"}, {"Notes01/v03001", "n"}, {"Notes02/v06001", "m"},
                         {"Notes.Map", "map"}});
    // The user folder already has a folder the move would need.
    WriteFolder(KyvTypes::UDPath, {{"Notes02/v06001", "in the way"}});
    TBibleCtl &catalogue = *BibleFil::BibleCtl;
    catalogue.AddModuleWithNoteType("Notes", NTS);
    catalogue.SetModulePath(shared + "Notes");
    catalogue.EndAccess();

    EXPECT_FALSE(AutoLoad::MoveTextFileToUserDirectory("Notes", NTS, KyvTypes::UDPath));
    EXPECT_EQ(KyvTest::ReadAll(shared + "Notes00/v03000"), "control");
    EXPECT_EQ(KyvTest::ReadAll(shared + "Notes01/v03001"), "n");
    EXPECT_EQ(KyvTest::ReadAll(shared + "Notes.Map"), "map");
    // The user folder must hold no trace of the attempt, and the catalogue path below must still
    // point to the shared folder.
    EXPECT_FALSE(QFileInfo::exists(KyvTypes::UDPath + "Notes00"));
    ASSERT_TRUE(catalogue.FindModule("Notes"));
    EXPECT_EQ(catalogue.GetModulePath(), shared + "Notes");
    catalogue.EndAccess();

    // With the obstacle gone the same call succeeds, which also shows that the failed attempt left
    // a state that can be tried again.
    QDir(KyvTypes::UDPath + "Notes02").removeRecursively();
    EXPECT_TRUE(AutoLoad::MoveTextFileToUserDirectory("Notes", NTS, KyvTypes::UDPath));
    EXPECT_EQ(KyvTest::ReadAll(KyvTypes::UDPath + "Notes02/v06001"), "m");
    EXPECT_EQ(KyvTest::ReadAll(KyvTypes::UDPath + "Notes.Map"), "map");
}

TEST_F(AutoLoadTest, BookNameListsOfSixtySixLinesAreRenamed)
{
    // 66 is the only count of the two that is renamed; 67 checks the border just above it. Each
    // count has a folder of its own.
    for (int lines : {66, 67}) {
        const QString folder = Made("/Books" + QString::number(lines) + "/");
        QStringList names;
        for (int i = 1; i <= lines; ++i)
            names << "Book " + QString::number(i);
        // The file ends with a line break, which must not count as a 67th line.
        ASSERT_TRUE(KyvTest::WriteAll(folder + "BookName.Lst", names.join("\r\n").toUtf8() + "\r\n"));
        AutoLoad::RenameBookNameFile(folder);
        EXPECT_EQ(FilesIn(folder), QStringList{lines == 66 ? "NewBkNms.Lst" : "BookName.Lst"});
    }
}

TEST_F(AutoLoadTest, OnlySevenAndEightCharacterAbbreviationsAreMigrated)
{
    // The old folders carry the first six letters, "Lexico". Lexicon05 already exists under the
    // new name when the migration runs.
    WriteFolder(KyvTypes::SDPath, {{"Lexico05/g00001", "old"}, {"Lexicon05/x", "x"}});
    TBibleCtl &catalogue = *BibleFil::BibleCtl;
    // "Lexicons1" has nine characters and "Lexicon" seven, so only the second lies in the range
    // that is migrated, though both shorten to "Lexico".
    for (const char *abbr : {"Lexicons1", "Lexicon"}) {
        catalogue.AddModuleWithNoteType(abbr, GRK);
        catalogue.SetModulePath(KyvTypes::SDPath + abbr);
        catalogue.EndAccess();
    }
    WriteFolder(KyvTypes::SDPath, {{"Lexico00/g03000", "control"}});
    // The answer is true although nothing had to be done. The folder still being there is what
    // shows that the name was left alone.
    EXPECT_TRUE(AutoLoad::MigrateToNewDirectoryFormat("Lexicons1"));
    EXPECT_TRUE(QFileInfo::exists(KyvTypes::SDPath + "Lexico00"));
    EXPECT_TRUE(AutoLoad::MigrateToNewDirectoryFormat("Lexicon"));
    EXPECT_EQ(KyvTest::ReadAll(KyvTypes::SDPath + "Lexicon00/g03000"), "control");
    EXPECT_FALSE(QFileInfo::exists(KyvTypes::SDPath + "Lexico00"));
}

TEST_F(AutoLoadTest, TextModulesOfTheSharedFolderMoveToTheUserFolder)
{
    WriteFolder(KyvTypes::SDPath, {{"Topics00/t03000", "control"}, {"Topics01/t01001", "t"}});
    WriteFolder(KyvTypes::UDPath, {{"Mine00/v03000", "control"}});
    TBibleCtl &catalogue = *BibleFil::BibleCtl;
    // One module lies in the shared folder and one already in the user folder, so the run must
    // move the first and leave the path of the second.
    const struct {
        const char *abbr;
        TModuleCode code;
        QString path;
    } modules[] = {{"Topics", mcBook, KyvTypes::SDPath + "Topics"}, {"Mine", mcNotes, KyvTypes::UDPath + "Mine"}};
    for (const auto &module : modules) {
        catalogue.AddModuleWithModuleCode(module.abbr, module.code);
        catalogue.SetModuleCode(module.code);
        catalogue.SetModuleDBCode(dbText);
        catalogue.SetModulePath(module.path);
        catalogue.EndAccess();
    }
    AutoLoad::MoveTextFilesToUserDirectory();
    EXPECT_EQ(KyvTest::ReadAll(KyvTypes::UDPath + "Topics01/t01001"), "t");
    EXPECT_FALSE(QFileInfo::exists(KyvTypes::SDPath + "Topics00"));
    ASSERT_TRUE(catalogue.FindModule("Topics"));
    EXPECT_EQ(catalogue.GetModulePath(), KyvTypes::UDPath + "Topics");
    ASSERT_TRUE(catalogue.FindModule("Mine"));
    EXPECT_EQ(catalogue.GetModulePath(), KyvTypes::UDPath + "Mine");
    catalogue.EndAccess();
}
