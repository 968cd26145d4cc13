// Module folders, root tokens, the program disc and the catalogue start-up.
#include "engine/tests/CatalogueFixture.h"

#include "core/Paths.h"
#include "core/Services.h"

using namespace BibleFil;

namespace {

// These tests check how folder paths become stored root tokens and back, how the program disc is
// found, named and dated, and how start-up chooses its folders. The folders are static values of
// KyvTypes and the running catalogue is the global BibleCtl, so the order matters: folders,
// environment and command line first, then the catalogue call, then the checks. The first fixture
// works on local TBibleCtl objects. The second lays out an install folder, calls InitialBibleCtl
// and reads the globals it leaves. Folder values end in a slash, while module paths are stored
// without one.
class BibleCtlFolders : public CatalogueTest {
protected:
    // Stores Path for a fresh module and gives back what was stored.
    static QString Stored(TBibleCtl &c, const QString &path)
    {
        // The setter and getter take no module argument, so they work on the module just added.
        c.AddModuleWithModuleCode("M", mcBook);
        c.SetModulePath(path);
        return c.GetModuleStoredPath();
    }
};

TEST_F(BibleCtlFolders, PathsAreStoredWithTheirRootTokens)
{
    // The disc folder has to be set before the table is built, because its rows read the folders
    // at that moment.
    KyvTypes::CDPath = Folder("Disc");
    TBibleCtl c;
    // The slash after Sub/KJV/ is dropped on storing, and a path under none of the four roots is
    // kept whole.
    const struct {
        QString path;
        QString stored;
    } table[] = {
        {KyvTypes::HDPath + "KJV", "&hd/KJV"},
        {KyvTypes::HDPath + "Sub/KJV/", "&hd/Sub/KJV"},
        {KyvTypes::UDPath + "Notes", "&ud/Notes"},
        {KyvTypes::SDPath + "Webster", "&sd/Webster"},
        {KyvTypes::CDPath + "Bible", "&cd/Bible"},
        {"/elsewhere/KJV", "/elsewhere/KJV"},
        {"*", "*"},
    };
    for (const auto &row : table) {
        EXPECT_EQ(Stored(c, row.path), row.stored) << row.path.toStdString();
        // The star is checked only in its stored form, not as a path read back.
        if (row.path != "*") {
            // Reading puts the folder back in place of the token but does not restore a final
            // slash, so the expected path for Sub/KJV/ is one character shorter than the one
            // given.
            EXPECT_EQ(c.GetModulePath(), row.path.endsWith('/') ? row.path.chopped(1) : row.path);
        }
    }
}

TEST_F(BibleCtlFolders, CaseOfTheFolderDoesNotMatterButTheTokenIsExact)
{
    TBibleCtl c;
    // The folder is matched without regard to case and replaced by the lower-case token, while the
    // rest of the path keeps its own case.
    EXPECT_EQ(Stored(c, KyvTypes::HDPath.toUpper() + "KJV"), "&hd/KJV");
    // A token in capitals is not recognised and comes back as plain text, so code that writes
    // tokens must use the exact lower-case form.
    c.SetModulePath("&HD/KJV");
    EXPECT_EQ(c.GetModulePath(), "&HD/KJV");
}

TEST_F(BibleCtlFolders, UserDataInsideTheProgramFolderGetsUd)
{
    KyvTypes::UDPath = Folder("Program/MemoryStickData");
    TBibleCtl c;
    // This path lies under both roots, and the inner folder must win. Matching the program folder
    // first would store &hd/MemoryStickData/KJV, which would no longer follow the user data if
    // that folder moved.
    EXPECT_EQ(Stored(c, KyvTypes::UDPath + "KJV"), "&ud/KJV");
    EXPECT_EQ(c.GetModulePath(), KyvTypes::UDPath + "KJV");
    EXPECT_EQ(Stored(c, KyvTypes::HDPath + "KJV"), "&hd/KJV");
}

TEST_F(BibleCtlFolders, UserDataEqualToTheProgramFolderGetsNoToken)
{
    // With equal folders a path fits both tokens, so neither is used: the full path is stored and
    // both drive checks answer false.
    KyvTypes::UDPath = KyvTypes::HDPath;
    TBibleCtl c;
    EXPECT_EQ(Stored(c, KyvTypes::HDPath + "KJV"), KyvTypes::HDPath + "KJV");
    EXPECT_FALSE(IsOnHardDrive(KyvTypes::HDPath + "KJV"));
    EXPECT_FALSE(IsOnUserHardDrive(KyvTypes::HDPath + "KJV"));
}

TEST_F(BibleCtlFolders, TokensFollowTheFoldersOfThisRun)
{
    TBibleCtl c;
    Stored(c, KyvTypes::UDPath + "KJV");
    KyvTypes::UDPath = Folder("MovedUserData");
    // The token is expanded at every read with the present folder, so the module follows the move
    // without being stored again.
    EXPECT_EQ(c.GetModulePath(), KyvTypes::UDPath + "KJV");
    KyvTypes::UDPath.clear();
    // With no user folder set the token stays in the path. Expanding it to nothing would give a
    // wrong path at the root of the file system.
    EXPECT_EQ(c.GetModulePath(), "&ud/KJV");
}

TEST_F(BibleCtlFolders, DiscPaths)
{
    KyvTypes::CDPath = Folder("Disc");
    TBibleCtl c;
    c.AddModuleWithModuleCode("KJV", mcBible);
    c.SetModuleCode(mcBible);
    c.SetModulePath(KyvTypes::CDPath + "KJV");
    EXPECT_EQ(c.GetModuleStoredPath(), "&cd/KJV");
    // Setting a module path on the disc also fills the disc path, in token form.
    EXPECT_EQ(c.Texts(c.GetModuleHandle()).ModuleCDPath, "&cd/KJV");
    EXPECT_EQ(c.GetModuleCDPath(), KyvTypes::CDPath + "KJV");
    // Asking with ntUndefined and -1 must give the same answer as naming entry 0, the one module
    // here.
    EXPECT_TRUE(c.ModuleOnCDRom(ntUndefined, -1));
    EXPECT_TRUE(c.ModuleOnCDRom(VSN, 0));
    // Copied to the hard disk, the module remembers where it came from.
    c.SetModulePath(KyvTypes::SDPath + "KJV");
    EXPECT_EQ(c.Texts(c.GetModuleHandle()).ModuleCDPath, "&cd/KJV");
    // The answer follows the module path, not the remembered disc path, which still holds &cd/KJV.
    EXPECT_FALSE(c.ModuleOnCDRom(VSN, 0));
    // A disc path that is not on the disc is kept for no module outside the
    // program folder.
    c.SetModuleCDPath(KyvTypes::HDPath + "Copy");
    // The star stands for no disc path in the stored text, and the getter turns it into an empty
    // string. Storing an empty path gives the same star.
    EXPECT_EQ(c.Texts(c.GetModuleHandle()).ModuleCDPath, "*");
    EXPECT_EQ(c.GetModuleCDPath(), "");
    c.SetModuleCDPath("");
    EXPECT_EQ(c.Texts(c.GetModuleHandle()).ModuleCDPath, "*");
    KyvTypes::CDPath.clear();
    // An empty folder is a prefix of every path, so it must not make the module count as being on
    // the disc.
    EXPECT_FALSE(c.ModuleOnCDRom(VSN, 0));
}

TEST_F(BibleCtlFolders, DriveLettersThatDoNotExistLeaveThePath)
{
    EXPECT_EQ(GetPathDriveLetter("/nowhere/Kyv/", "/x", "Kyv.Exe"), "/nowhere/Kyv/");
    EXPECT_EQ(GetPathDriveLetter(KyvTypes::HDPath, KyvTypes::HDPath, ""), KyvTypes::HDPath);
    KyvTest::WriteAll(KyvTypes::HDPath + "User.Ini", "x");
    EXPECT_TRUE(Path_Exists(KyvTypes::HDPath, "User.Ini"));
    EXPECT_FALSE(Path_Exists(KyvTypes::HDPath, "Other.Ini"));
    // The prefix begins at the colon, so a drive letter put before it gives a whole folder such as
    // z:/Kyv/.
    EXPECT_EQ(CDPathPrefix(), ":/Kyv/");
}

TEST_F(BibleCtlFolders, DrivesAreSearchedBToXThenZThenYNeverA)
{
    // The probe is shared by all callers, so the present one is kept to be put back at the end.
    const auto probe = DriveExistsProbe();
    QString tried;
    // This probe notes each letter in the order asked and lets only drive z exist.
    DriveExistsProbe() = [&tried](QChar letter) {
        tried += letter;
        return letter == QLatin1Char('z');
    };
    // A folder of another computer's drive c: found on drive z: here.
    QDir::setCurrent(root_);
    // Where there are no drive letters, z:/Kyv is an ordinary relative name and is found only
    // because root_ is the current folder.
    QDir().mkpath("z:/Kyv");
    KyvTest::WriteAll(root_ + "/z:/Kyv/User.Ini", "x");
    EXPECT_EQ(GetPathDriveLetter("c:/Kyv/", "d:/Other/", "User.Ini"), "z:/Kyv/");
    // The search ends at z because User.Ini is found there, so y is not asked.
    EXPECT_EQ(tried, "bcdefghijklmnopqrstuvwxz");

    tried.clear();
    TBibleCtl c;
    c.GetCdPath();
    // Drive z exists but its folder is not accepted as the disc, so the search goes on to y and
    // ends with no disc folder.
    EXPECT_EQ(tried, "bcdefghijklmnopqrstuvwxzy");
    EXPECT_TRUE(KyvTypes::CDPath.isEmpty());
    // The lambda refers to the local string tried, so it must not outlive this test. The checks
    // above do not stop the test when they fail, so this line is still reached.
    DriveExistsProbe() = probe;
}

TEST_F(BibleCtlFolders, DesktopFromTheCommandLine)
{
    // A closing question mark is dropped, a second argument replaces the first, and an empty
    // second one leaves the first in force.
    const struct {
        QStringList arguments;
        QString desktop;
    } table[] = {
        {{"Study?"}, "Study"},
        {{"Study?", "Second"}, "Second"},
        {{"Study?", ""}, "Study"},
        {{}, ""},
    };
    for (const auto &row : table) {
        BibleFilNeighbourStandIns::SetCommandLineArguments(row.arguments);
        EXPECT_EQ(StartupDeskTop(), row.desktop) << row.arguments.join(',').toStdString();
    }
}

TEST_F(BibleCtlFolders, MissingDiscMakesItsModulesInactive)
{
    TBibleCtl c;
    c.AddModuleWithModuleCode("OnDisc", mcBible);
    c.SetModuleCode(mcBible);
    // The token is given directly because no disc folder is known at this point.
    c.SetModulePath("&cd/OnDisc");
    AddModule(c, "KJV", mcBible, KyvTypes::SDPath + "KJV");
    c.SetCdRomPath(Folder("EmptyDrive"));
    // Looking for the disc also updates the module headers: the drive folder is empty, so the
    // module with the disc token turns inactive while the one in the shared folder stays active.
    c.GetCdPath();
    EXPECT_TRUE(KyvTypes::CDPath.isEmpty());
    // FindModule also selects the module whose header is read next.
    ASSERT_TRUE(c.FindModule("OnDisc"));
    EXPECT_EQ(c.GetModuleHeader(), mhInactiveHeader);
    ASSERT_TRUE(c.FindModule("KJV"));
    EXPECT_EQ(c.GetModuleHeader(), mhActiveHeader);
}

TEST_F(BibleCtlFolders, DiscKindAndDateFromItsMarkers)
{
    KyvTypes::CDPath = Folder("Disc");
    const QString today = QDate::currentDate().toString("yyyy/MM/dd");
    EXPECT_EQ(GetCDRomType(), cdUnknown);
    // Without a marker file the date falls back to this fixed value.
    EXPECT_EQ(GetCdRomDate(), "1980/01/01");
    // A disc known only by its last marker is of no known kind.
    QDir().mkpath(KyvTypes::CDPath + "Bible");
    KyvTest::WriteAll(KyvTypes::CDPath + "Bible/Bible.Exe", "x");
    EXPECT_EQ(GetCDRomType(), cdUnknown);
    EXPECT_EQ(GetCdRomDate(), today);
    QDir().mkpath(KyvTypes::CDPath + "Audio");
    KyvTest::WriteAll(KyvTypes::CDPath + "Audio/Greek.Wds", "x");
    // Earlier markers stay in place, so each new kind also shows which marker takes precedence:
    // Greek.Wds over Bible.Exe, then KyvXP.Ex_ over both.
    EXPECT_EQ(GetCDRomType(), cdKyvAudio);
    QDir().mkpath(KyvTypes::CDPath + "Win32");
    KyvTest::WriteAll(KyvTypes::CDPath + "Win32/KyvXP.Ex_", "x");
    EXPECT_EQ(GetCDRomType(), cdKyvXP);
    QFile marker(KyvTypes::CDPath + "Win32/KyvXP.Ex_");
    // Qt can set a file's time only while the file is open.
    ASSERT_TRUE(marker.open(QIODevice::ReadWrite));
    ASSERT_TRUE(marker.setFileTime(QDateTime(QDate(2004, 5, 6), QTime(12, 0)), QFileDevice::FileModificationTime));
    marker.close();
    EXPECT_EQ(GetCdRomDate(), "2004/05/06");
    // The kind depends on the marker's date too: the same file that gave cdKyvXP when new gives
    // cdKyvLegacy when dated 2004.
    EXPECT_EQ(GetCDRomType(), cdKyvLegacy);
    BibleFilNeighbourStandIns::SetScanForKyvCD(false);
    EXPECT_EQ(GetCDRomType(), cdUnknown);
    // The switch outlives the test, so it is turned on again for those that follow.
    BibleFilNeighbourStandIns::SetScanForKyvCD(true);
}

// ---------------------------------------------------------------- start-up

class BibleCtlStartup : public CatalogueTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the folders below are made under its root_.
        CatalogueTest::SetUp();
        programFolder_ = Folder("Install");
        KyvTest::WriteAll(programFolder_ + "kyv", "");
        BibleFilNeighbourStandIns::SetProgramFile(programFolder_ + "kyv");
        BibleFilNeighbourStandIns::SetCommandLineArguments({});
        savedDataHome_ = qgetenv("XDG_DATA_HOME");
        savedDataDirs_ = qgetenv("XDG_DATA_DIRS");
        // Both variables point into the test's own tree, so start-up does not touch the data of
        // the account running the tests.
        qputenv("XDG_DATA_HOME", Folder("DataHome").toUtf8());
        qputenv("XDG_DATA_DIRS", Folder("DataDirs").toUtf8());
        // These folders are only named here. A test that wants one creates it, and the others see
        // it as missing.
        DeveloperFolders() = {root_ + "/Dev/Kyv/", root_ + "/Dev/KyvData/", root_ + "/Dev/KyvShared/",
                              root_ + "/Dev/KyvDisc/"};
        KyvTypes::DeveloperMarkerFlg = true; // as before the developer-mode test has run
    }

    void TearDown() override
    {
        // A variable that was unset comes back empty, which the XDG rules treat the same way.
        qputenv("XDG_DATA_HOME", savedDataHome_);
        qputenv("XDG_DATA_DIRS", savedDataDirs_);
        CatalogueTest::TearDown();
    }

    // A catalogue file pair in Folder holding one Bible in the shared data folder.
    static void WriteCatalogue(const QString &folder, const QString &abbr)
    {
        TBibleCtl c;
        // The path lies outside every root, so it is stored without a token and reads the same
        // whatever folders start-up chooses.
        AddModule(c, abbr, mcBible, "/shared/modules/" + abbr);
        ASSERT_TRUE(c.FileSave(folder));
    }

    QString programFolder_;
    QByteArray savedDataHome_;
    QByteArray savedDataDirs_;
};

TEST_F(BibleCtlStartup, OrdinaryFoldersFollowXdg)
{
    InitialBibleCtl();
    ASSERT_NE(BibleCtl, nullptr);
    EXPECT_EQ(KyvTypes::HDPath, programFolder_);
    EXPECT_EQ(KyvTypes::UDPath, root_ + "/DataHome/Valdrune/");
    EXPECT_EQ(KyvTypes::SDPath, root_ + "/DataDirs/Valdrune/");
    EXPECT_EQ(KyvTypes::SPPath, "");
    EXPECT_EQ(KyvTypes::CDPath, "");
    EXPECT_EQ(WinSys::GetStartupLogPath(), root_ + "/DataHome/Valdrune/Startup.Log");
    // Start-up also makes the program folder the current one.
    EXPECT_EQ(QDir::currentPath() + "/", programFolder_);
}

// A new user's data folder, and a data home that is missing too, are made
// private to the user's account as they are made.
TEST_F(BibleCtlStartup, ANewUserDataFolderIsTheUsersAlone)
{
    const QString home = root_ + "/NewHome/share";
    qputenv("XDG_DATA_HOME", home.toUtf8());
    InitialBibleCtl();
    EXPECT_EQ(KyvTypes::UDPath, home + "/Valdrune/");
    const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                          | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // Qt reports the current user's rights in the same flags, so the mask leaves only owner, group
    // and others to compare.
    for (const QString &folder : {root_ + "/NewHome", home, KyvTypes::UDPath})
        EXPECT_EQ(QFile::permissions(folder) & (owner | others), owner) << folder.toStdString();
    const QByteArray log = KyvTest::ReadAll(KyvTypes::UDPath + "Startup.Log");
    // The notice is for a folder found open, not for one created private.
    EXPECT_FALSE(log.contains("other accounts")) << log.toStdString();
}

// The profile of an earlier release, open to every account with files that
// all may read, is closed at the next start, and the log says so once.
TEST_F(BibleCtlStartup, AnOpenUserDataFolderIsClosedAtTheStart)
{
    const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                          | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    const auto readable = QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    const QString profile = Folder("DataHome/Valdrune");
    KyvTest::WriteAll(profile + "MyNotes.Txt", "kept\r\n");
    // The mode is set outright because the one a new folder gets depends on the umask.
    ASSERT_TRUE(QFile::setPermissions(profile, owner | readable)); // 0755
    InitialBibleCtl();
    ASSERT_EQ(KyvTypes::UDPath, profile);
    EXPECT_EQ(QFile::permissions(profile) & (owner | others), owner);
    const QString line = "BibleFil.GetHDPath: the user data folder <" + profile
                       + "> could be read by other accounts; now only its owner can";
    EXPECT_EQ(KyvTest::ReadAll(profile + "Startup.Log").count(line.toUtf8()), 1);
    EXPECT_EQ(KyvTest::ReadAll(profile + "MyNotes.Txt"), "kept\r\n");
    InitialBibleCtl();
    EXPECT_EQ(QFile::permissions(profile) & (owner | others), owner);
    // The second start may have put the first log under another name, so every Startup file is
    // joined before the line is counted.
    QByteArray logs = KyvTest::ReadAll(profile + "Startup.Log");
    for (const QString &name : QDir(profile).entryList({"Startup*"}, QDir::Files))
        if (name != "Startup.Log")
            logs += KyvTest::ReadAll(profile + name);
    EXPECT_EQ(logs.count(line.toUtf8()), 1) << logs.toStdString();
}

TEST_F(BibleCtlStartup, PortableDataBesideTheProgram)
{
    const QString portable = Folder("Install/MemoryStickData");
    const QString shared = Folder("Install/SharedMemoryStickData");
    // The catalogue must be on disk before the start, which loads it from the folder it chooses.
    WriteCatalogue(portable, "KJV");
    InitialBibleCtl();
    EXPECT_EQ(KyvTypes::UDPath, portable);
    EXPECT_EQ(KyvTypes::SDPath, shared);
    ASSERT_TRUE(BibleCtl->FindModule("KJV"));
    EXPECT_EQ(BibleCtl->GetModulePath(), "/shared/modules/KJV");
}

TEST_F(BibleCtlStartup, PathsFileOverridesTheUserFolder)
{
    const QString elsewhere = Folder("Elsewhere");
    // Each line is a key followed directly by its folder. The public folder is not created, yet it
    // is taken as written.
    KyvTest::WriteAll(programFolder_ + "Paths.Ini",
                      (Paths::GetUserKey() + elsewhere + "\r\n" + Paths::GetPublicKey() + root_ + "/Public/\r\n").toUtf8());
    InitialBibleCtl();
    EXPECT_EQ(KyvTypes::UDPath, elsewhere);
    EXPECT_EQ(KyvTypes::SDPath, root_ + "/Public/");
}

TEST_F(BibleCtlStartup, QuestionMarkWithoutDeveloperFoldersKeepsTheOrdinaryFolders)
{
    BibleFilNeighbourStandIns::SetCommandLineArguments({"?"});
    ASSERT_TRUE(IsDebugMode());
    InitialBibleCtl();
    EXPECT_EQ(KyvTypes::HDPath, programFolder_);
    EXPECT_EQ(KyvTypes::UDPath, root_ + "/DataHome/Valdrune/");
    EXPECT_EQ(KyvTypes::SDPath, root_ + "/DataDirs/Valdrune/");
    EXPECT_TRUE(QDir(KyvTypes::UDPath).exists());
    // The notices about all three developer folders end up in the one log in the ordinary user
    // data folder.
    const QByteArray log = KyvTest::ReadAll(KyvTypes::UDPath + "Startup.Log");
    EXPECT_TRUE(log.contains("BibleFil.GetHDPath: developer program folder <" + root_.toUtf8() + "/Dev/Kyv/> does not exist"))
        << log.toStdString();
    EXPECT_TRUE(log.contains("BibleFil.GetUDPath: developer user data folder"));
    EXPECT_TRUE(log.contains("BibleFil.GetSDPath: developer shared data folder"));
    // Each missing developer folder is reported to the developer as well.
    for (const char *folder : {"/Dev/Kyv/", "/Dev/KyvData/", "/Dev/KyvShared/"})
        EXPECT_TRUE(WasShown("BibleFil.FindDebugPath Path not found: <" + root_ + folder + ">")) << folder;
}

TEST_F(BibleCtlStartup, DeveloperFoldersThatExistAreUsed)
{
    BibleFilNeighbourStandIns::SetCommandLineArguments({"?"});
    const QString program = Folder("Dev/Kyv");
    const QString data = Folder("Dev/KyvData");
    const QString shared = Folder("Dev/KyvShared");
    WriteCatalogue(data, "DEV");
    InitialBibleCtl();
    EXPECT_EQ(KyvTypes::HDPath, program);
    EXPECT_EQ(KyvTypes::UDPath, data);
    EXPECT_EQ(KyvTypes::SDPath, shared);
    // DEV is saved only in the developer data folder, so finding it proves the catalogue was
    // loaded from there.
    EXPECT_TRUE(BibleCtl->FindModule("DEV"));
}

TEST_F(BibleCtlStartup, DeveloperDataFolderWithoutDeveloperLevelIsNotUsed)
{
    KyvTypes::DeveloperMarkerFlg = false;
    // The folder exists and debug mode is on, so the cleared marker alone keeps it from being
    // used.
    Folder("Dev/KyvData");
    ASSERT_TRUE(IsDebugMode());
    InitialBibleCtl();
    EXPECT_EQ(KyvTypes::UDPath, root_ + "/DataHome/Valdrune/");
}

TEST_F(BibleCtlStartup, InstallerModeLoadsNothing)
{
    const QString setup = Folder("Setup");
    KyvTest::WriteAll(setup + "Common.801", "");
    // The text before the question mark is the set path and the text after it the desktop.
    BibleFilNeighbourStandIns::SetCommandLineArguments({setup + "?Desk"});
    InitialBibleCtl();
    EXPECT_EQ(KyvTypes::SPPath, setup);
    EXPECT_TRUE(KyvTypes::HDPath.isEmpty());
    EXPECT_TRUE(KyvTypes::UDPath.isEmpty());
    // The one entry is the dummy, which the index of abbreviations leaves out.
    EXPECT_EQ(BibleCtl->NextBibleControlFreeEntry, 1);
    EXPECT_EQ(BibleCtl->Texts(0).ModuleAbr, "_DUMMY_");
    EXPECT_TRUE(BibleCtl->IndexModuleAbrs().isEmpty());
    EXPECT_EQ(StartupDeskTop(), setup + " Desk");
}

// The set path as a user types it, from the folder the user is in: every
// form names the same set, and the program runs as its installer.
TEST_F(BibleCtlStartup, TheSetPathIsTakenAsTypedFromTheCurrentFolder)
{
    const QString setup = Folder("Sets/set1");
    KyvTest::WriteAll(setup + "Common.801", "");
    KyvTest::WriteAll(setup + "Install.Msg", "");
    const QString saved = QDir::currentPath();
    const struct {
        QString from;
        QString typed;
    } table[] = {
        {root_, setup},
        {root_ + "/Sets", "set1/"},
        {root_ + "/Sets", "set1"},
        {root_ + "/Sets/set1", "."},
        {root_ + "/Sets", "./set1/"},
        {root_ + "/Sets/set1", "../set1"},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.typed.toStdString());
        // Each start moves the current folder to the set, so every row must first go back to the
        // folder its path is typed from.
        ASSERT_TRUE(QDir::setCurrent(row.from));
        BibleFilNeighbourStandIns::SetCommandLineArguments({row.typed});
        InitialBibleCtl();
        // All forms resolve to one absolute path with a closing slash; set1 typed in Sets and
        // ../set1 typed in Sets/set1 both give Sets/set1/.
        EXPECT_EQ(KyvTypes::SPPath, setup);
        EXPECT_EQ(QDir::currentPath() + "/", setup);
        EXPECT_TRUE(KyvTypes::UDPath.isEmpty()) << "no user data folder is touched";
        EXPECT_EQ(BibleCtl->Texts(0).ModuleAbr, "_DUMMY_");
    }
    QDir::setCurrent(saved);
}

TEST_F(BibleCtlStartup, ChangesOfTheDiscCheckAreSavedAndReloaded)
{
    const QString ud = root_ + "/DataHome/Valdrune/";
    TBibleCtl before;
    AddModule(before, "KJV", mcBible, "/shared/modules/KJV");
    AddModule(before, "OnDisc", mcBible, "/x");
    // The module added last is still the current one, so this replaces the path /x of OnDisc and
    // leaves KJV alone.
    before.SetModulePath("&cd/OnDisc");
    ASSERT_TRUE(before.FileSave(ud));
    InitialBibleCtl();
    // The disc check changed a header, and the cleared flag shows that the change has already been
    // saved.
    EXPECT_FALSE(BibleCtl->ChangeFlg);
    // A second catalogue reads the files again, so the headers checked come from disk and not from
    // memory.
    TBibleCtl reread;
    reread.FileLoad(ud);
    EXPECT_EQ(reread.Texts(0).ModuleAbr, "KJV");
    EXPECT_EQ(reread.Record(0).ModuleHeader, mhActiveHeader);
    EXPECT_EQ(reread.Texts(1).ModuleAbr, "OnDisc");
    EXPECT_EQ(reread.Record(1).ModuleHeader, mhInactiveHeader);
}

TEST_F(BibleCtlStartup, ServicesRunTheRealCatalogue)
{
    // The hooks must be in place before the calls through Services can reach the real catalogue.
    InstallServiceHooks();
    Services::BibleFil.InitialBibleCtl();
    EXPECT_TRUE(Services::BibleFil.BibleCtlExists());
    EXPECT_EQ(KyvTypes::UDPath, root_ + "/DataHome/Valdrune/");
    BibleCtl->ChangeFlg = true;
    Services::BibleFil.FileSave();
    EXPECT_TRUE(QFile::exists(KyvTypes::UDPath + "Bible.Ctl"));
    Services::BibleFil.FreeBibleCtl();
    EXPECT_FALSE(Services::BibleFil.BibleCtlExists());
    // The hooks are global, so they are removed before another test runs.
    Services::ResetAll();
}

} // namespace
