// The set-up driver: the install-set checks, the space check, the run of the
// dialogs with recording forms, "Setup.Del", the install record that guards
// the program folder, the launchers, and the programs started at the end.
#include "SetUpFixture.h"

#include "core/NeighbourServices.h"
#include "core/ShellLnk.h"
#include "core/WinSys.h"
#include "core/WinSysRegistry.h"
#include "install/Setup3.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

using SetUpTest::SetUpFixture;
using SetUpTest::TLaunch;
using SetUpTest::WriteFile;

namespace {

QStringList ShownTexts(const Platform::TScriptedDialogs &dialogs)
{
    QStringList texts;
    for (const Platform::TDialogRequest &request : dialogs.Shown())
        texts << request.Text;
    return texts;
}

} // namespace

// An empty SPPath makes DoSetup return false. Elsewhere in these tests it returns true even when
// the installation is aborted or left, so the result says whether set-up took over the start, not
// whether it succeeded.
TEST_F(SetUpFixture, WithoutSetupFolderTheProgramStartsNormally)
{
    Platform::TScopedScriptedDialogs dialogs;
    KyvTypes::SPPath.clear();
    EXPECT_FALSE(SetUp::DoSetup());
    EXPECT_FALSE(SetUp::InProgress());
    EXPECT_TRUE(dialogs->Shown().isEmpty());
    EXPECT_TRUE(launches_.isEmpty());
}

TEST_F(SetUpFixture, IncompleteInstallSetIsReportedAndNothingIsWritten)
{
    // Each row says which parts of the install set exist and which names must be reported. The
    // first row also fixes the order of the reports; a missing language archive is reported under
    // the general name "Language", not as "LangEng.801".
    const struct {
        bool message, common, language;
        QStringList missing;
    } table[] = {
        {false, false, false, {"Install.Msg", "Common.801", "Language"}},
        {false, true, true, {"Install.Msg"}},
        {true, false, true, {"Common.801"}},
        {true, true, false, {"Language"}},
    };
    for (const auto &row : table) {
        // The folder is made anew for each row, since a file left by an earlier row would count as
        // present.
        QDir(KyvTypes::SPPath).removeRecursively();
        QDir().mkpath(KyvTypes::SPPath);
        if (row.message)
            WriteFile(KyvTypes::SPPath + "Install.Msg", SetUpTest::InstallBlock("Eng", "English"));
        if (row.common)
            WriteFile(KyvTypes::SPPath + "Common.801");
        if (row.language)
            WriteFile(KyvTypes::SPPath + "LangEng.801");
        Platform::TScopedScriptedDialogs dialogs;
        EXPECT_TRUE(SetUp::DoSetup());
        QStringList expected;
        for (const QString &name : row.missing)
            expected << "Missing \"" + KyvTypes::SPPath + name + "\" File";
        expected << "Damaged Install Disk, Install Aborted";
        EXPECT_EQ(ShownTexts(*dialogs), expected);
        EXPECT_TRUE(dialogs->Shown().first().Caption.startsWith("Setup <>")) << dialogs->Shown().first().Caption.toStdString();
        EXPECT_TRUE(launches_.isEmpty());
        EXPECT_FALSE(QDir(program_).exists());
        EXPECT_FALSE(QFile::exists(user_ + "Setup.Del"));
        EXPECT_EQ(copies_, 0);
    }
}

TEST_F(SetUpFixture, FreeSpaceBoundary)
{
    WriteInstallSet();
    LoadTexts();
    Platform::TScopedScriptedDialogs dialogs;
    // Free space is given in bytes, the need in KB. 32767 * 1024 bytes are 32767 KB against the
    // 32768 wanted, so the message must report a lack of exactly 1 KB.
    freeBytes_ = 32767 * 1024;
    // Success is set beforehand so that the check after the call shows that CheckFreeSpace itself
    // cleared it.
    SetUp::State().Success = true;
    EXPECT_FALSE(SetUp::CheckFreeSpace("/home/reader/", 32768));
    EXPECT_FALSE(SetUp::State().Success);
    ASSERT_EQ(dialogs->Shown().size(), 1);
    EXPECT_EQ(dialogs->Shown().first().Text, "Drive  /: is too full. It lacks 1 KB.");
    EXPECT_TRUE(dialogs->Shown().first().Caption.startsWith("Valdrune"));

    // Exactly the wanted amount is enough: the comparison lets equality through.
    freeBytes_ = 32768 * 1024;
    SetUp::State().Success = true;
    EXPECT_TRUE(SetUp::CheckFreeSpace("/home/reader/", 32768));
    EXPECT_TRUE(SetUp::State().Success);
    // A free-space question without an answer does not hold set-up up.
    freeBytes_ = -1;
    EXPECT_TRUE(SetUp::CheckFreeSpace("/home/reader/", 32768));
    EXPECT_EQ(dialogs->Shown().size(), 1);
}

// With no star in text 6 the folder "/x" appears nowhere in the result. Text 6, text 7 and the
// number are joined with single blanks, while the blank before "KB" comes from text 8 itself: "Not
// enough space." + " " + "Short by" + " " + "12" + " KB".
TEST_F(SetUpFixture, FreeSpaceMessageWithoutStarIsShownAsItIs)
{
    WriteFile(KyvTypes::SPPath + "Install.Msg",
              SetUpTest::InstallBlock("Eng", "English", {{6, "Not enough space."}, {7, "Short by"}, {8, " KB"}}));
    LoadTexts();
    EXPECT_EQ(SetUp::FreeSpaceMessage("/x", 12), "Not enough space. Short by 12 KB");
}

TEST_F(SetUpFixture, SuccessfulRunStartsTheInstalledProgram)
{
    WriteInstallSet();
    WriteFile(KyvTypes::SPPath + "Tmp.Bmp");
    Platform::TScopedScriptedDialogs dialogs;
    ASSERT_TRUE(SetUp::DoSetup());

    EXPECT_EQ(SetUp::State().Colour, SetUp::TProgressColour::Lime);
    EXPECT_EQ(copies_, 1);
    EXPECT_EQ(shutdowns_, 1);
    EXPECT_TRUE(dialogs->Shown().isEmpty());
    const QString installed = program_ + "kyv";
    // Two starts of the installed copy, not of the one in the set: first with "/regserver" to
    // register it, then without arguments to run it. Comparing whole lists also fixes the order
    // and rules out a third start.
    EXPECT_EQ(launches_, (QList<TLaunch>{{installed, {"/regserver"}}, {installed, {}}}));
    // The start folder is the set-up folder: its program file is listed once.
    const QString setup = KyvTypes::SPPath;
    EXPECT_EQ(Lines(user_ + "Setup.Del"), (QStringList{setup + "kyv", setup + "Tmp.Bmp", setup + "Common.801",
                                                        setup + "Install.Msg", setup + "LangEng.801"}));
    // The next start finds no catalogue and completes the installation.
    EXPECT_FALSE(BibleFil::BibleCtl->GetControlFileExists());
    // Set-up's log is in the default user data folder, made for the user
    // alone; the install set holds nothing of the user's.
    const QString logFolder = dataHome_ + "Valdrune/";
    EXPECT_TRUE(KyvTest::ReadAll(logFolder + "Startup.Log").contains("Starting Installation for"));
    EXPECT_EQ(QFile::permissions(logFolder) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
    EXPECT_FALSE(QFile::exists(setup + "Startup.Log"));
}

// The start saves its settings before set-up knows the user's folders: a
// "User.Ini" that run left in the install set goes, one from before it (a
// user's own) stays.
TEST_F(SetUpFixture, SettingsTheStartLeftInTheSetGoAndAUsersOwnStay)
{
    WriteInstallSet();
    const QString userIni = KyvTypes::SPPath + "User.Ini";
    // Written a moment ago, the file is younger than this process, and so counts as left by this
    // run.
    WriteFile(userIni, "[Configure]\r\n");
    {
        Platform::TScopedScriptedDialogs dialogs;
        ASSERT_TRUE(SetUp::DoSetup());
    }
    EXPECT_FALSE(QFile::exists(userIni));

    WriteInstallSet();
    WriteFile(userIni, "[Configure]\r\nUserLanguage=Eng\r\n");
    QFile old(userIni);
    ASSERT_TRUE(old.open(QIODevice::ReadWrite));
    // An hour back puts the file before the start of this process. Opening with ReadWrite keeps
    // the content, which the last check compares, and QFile needs the open file to set its time.
    ASSERT_TRUE(old.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600), QFileDevice::FileModificationTime));
    old.close();
    SetUp::ResetState();
    {
        Platform::TScopedScriptedDialogs dialogs;
        ASSERT_TRUE(SetUp::DoSetup());
    }
    EXPECT_EQ(KyvTest::ReadAll(userIni), "[Configure]\r\nUserLanguage=Eng\r\n");
}

// Asks SetupDelLines directly, without a set-up run. The same empty file is listed while it is new
// and no longer once it is dated an hour back, so the modification time decides, not name or
// content.
TEST_F(SetUpFixture, SetupDelListsAUserIniOnlyWhenThisRunMadeIt)
{
    const QString userIni = KyvTypes::SPPath + "User.Ini";
    WriteFile(userIni);
    EXPECT_TRUE(SetUp::SetupDelLines().contains(QFileInfo(userIni).absoluteFilePath()));

    // A User.Ini from before this process started belongs to the user.
    QFile old(userIni);
    ASSERT_TRUE(old.open(QIODevice::ReadWrite));
    ASSERT_TRUE(old.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600), QFileDevice::FileModificationTime));
    old.close();
    EXPECT_FALSE(SetUp::SetupDelLines().contains(QFileInfo(userIni).absoluteFilePath()));
}

TEST_F(SetUpFixture, SetupFromTheDiscListsOnlyTheStartFolder)
{
    // Here the set lies on the disc and the running program in a folder of its own. SPPath changes
    // before WriteInstallSet so that the set is written below "Disc"; none of its files may turn
    // up in "Setup.Del".
    KyvTypes::SPPath = Made("Disc/Kyv/Win32/");
    WriteInstallSet();
    const QString start = Made("Start/");
    WriteFile(start + "kyv");
    BibleFilNeighbourStandIns::SetProgramFile(start + "kyv");
    Platform::TScopedScriptedDialogs dialogs;
    ASSERT_TRUE(SetUp::DoSetup());
    EXPECT_EQ(Lines(user_ + "Setup.Del"), (QStringList{start + "kyv"}));
}

TEST_F(SetUpFixture, LeavingSetupUnregistersAndStartsNothing)
{
    WriteInstallSet();
    // The folder form ends as if the user had left it. Set-up then shows one message, copies
    // nothing and starts the program just once, with "/unregserver", to take back its
    // registration.
    folderFormLeaves_ = true;
    Platform::TScopedScriptedDialogs dialogs;
    ASSERT_TRUE(SetUp::DoSetup());
    EXPECT_EQ(SetUp::State().Colour, SetUp::TProgressColour::Red);
    EXPECT_EQ(ShownTexts(*dialogs), QStringList{"The installation did not finish."});
    EXPECT_EQ(copies_, 0);
    EXPECT_EQ(launches_, (QList<TLaunch>{{program_ + "kyv", {"/unregserver"}}}));
}

TEST_F(SetUpFixture, FormsNotBuiltYetLeaveSetupWithoutStartingAnything)
{
    WriteInstallSet();
    // With no folder form to show, set-up ends in red as if it had been left, but with two
    // messages rather than one and without the "/unregserver" start.
    SetUp::Hooks().ShowSetupDirectory.Reset();
    Platform::TScopedScriptedDialogs dialogs;
    ASSERT_TRUE(SetUp::DoSetup());
    EXPECT_EQ(SetUp::State().Colour, SetUp::TProgressColour::Red);
    EXPECT_EQ(dialogs->Shown().size(), 2);
    EXPECT_TRUE(launches_.isEmpty());
}

TEST_F(SetUpFixture, ProgramFolderLosesOnlyFilesItsInstallRecordNames)
{
    WriteInstallSet();
    const QString outside = root_ + "Programs/keep.801";
    for (const bool recorded : {false, true}) {
        QDir(program_).removeRecursively();
        for (const char *name : {"a.dll", "Readme.txt", "x.801"})
            WriteFile(program_ + name);
        WriteFile(outside);
        // The record names two files that exist in the folder and two paths that lead out of it.
        // Only the first two may go; "Readme.txt" stays because the record does not name it, and
        // without a record nothing goes.
        if (recorded)
            WriteFile(program_ + SetUp::InstalledListName, "a.dll\r\nx.801\r\n../keep.801\r\n/etc/passwd\r\n");
        SetUp::ResetState();
        Platform::TScopedScriptedDialogs dialogs;
        ASSERT_TRUE(SetUp::DoSetup());
        EXPECT_EQ(QFile::exists(program_ + "a.dll"), !recorded);
        EXPECT_EQ(QFile::exists(program_ + "x.801"), !recorded);
        EXPECT_TRUE(QFile::exists(program_ + "Readme.txt"));
        EXPECT_TRUE(QFile::exists(outside));
    }
    // The record keeps naming only files that are still there.
    EXPECT_TRUE(Lines(program_ + SetUp::InstalledListName).isEmpty());
}

TEST_F(SetUpFixture, AccessRightsMessageFromInstallText)
{
    WriteInstallSet();
    LoadTexts();
    const QString blocked = Made("Blocked/");
    // Reading and entering stay allowed, writing does not. Root may write all the same, so the
    // expected answer is asked from the file system and the message checked only for a folder that
    // really refuses.
    QFile::setPermissions(blocked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    Platform::TScopedScriptedDialogs dialogs;
    const bool writable = QFileInfo(blocked).isWritable(); // true when the tests run as root
    EXPECT_EQ(SetUp::IsFileReadWriteAccessRights(blocked + "User.Ini"), writable);
    if (!writable) {
        ASSERT_EQ(dialogs->Shown().size(), 1);
        EXPECT_TRUE(dialogs->Shown().first().Caption.startsWith("Folder Rights"));
        EXPECT_EQ(dialogs->Shown().first().Text, "You may not write to the folder " + QFileInfo(blocked + "x").absolutePath() + " (User.Ini).");
    }
    // Asking must not create the file, neither in a folder that refuses nor, further down, in one
    // that allows it.
    EXPECT_FALSE(QFile::exists(blocked + "User.Ini"));
    QFile::setPermissions(blocked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(SetUp::IsFileReadWriteAccessRights(Made("Open/") + "User.Ini"));
    EXPECT_FALSE(QFile::exists(root_ + "Open/User.Ini"));
}

// ------------------------------------------------------------ launchers

namespace {

// Points the desktop's data and configuration folders below root for as long as the object lives.
// The environment belongs to the whole process, so the destructor puts the old values back;
// otherwise later tests would use this one's folders. root has to end in a slash, as names are
// simply appended.
class ScopedXdgHome {
public:
    explicit ScopedXdgHome(const QString &root)
    {
        // Whether a variable existed is kept apart from its value: qgetenv gives an empty array
        // both for an unset and for an empty variable, and the two have to be restored
        // differently.
        for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            saved_.append({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
        qputenv("XDG_DATA_HOME", (root + "share").toUtf8());
        qputenv("XDG_CONFIG_HOME", (root + "config").toUtf8());
        // The desktop folder is not taken from a variable of its own but looked up in
        // "user-dirs.dirs" below the configuration folder, so the file must name the scratch one.
        WriteFile(root + "config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"" + (root + "Desktop").toUtf8() + "\"\n");
        QDir().mkpath(root + "Desktop");
    }
    ~ScopedXdgHome()
    {
        for (const auto &[name, had, value] : saved_) {
            if (had)
                qputenv(name, value);
            else
                qunsetenv(name);
        }
    }

private:
    QList<std::tuple<const char *, bool, QByteArray>> saved_;
};

QString ReadText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

TEST_F(SetUpFixture, CreateGroupWritesLaunchersAndRegistryValues)
{
    WriteInstallSet();
    LoadTexts();
    const QString home = Made("home/");
    ScopedXdgHome xdg(home);
    KyvTypes::HDPath = program_;
    SetUp::State().UserManual = "ManEng.Pdf";
    // Both passes write to the same home, normal mode first. The second call of CreateGroup
    // therefore has to replace the launchers of the first, or the checks on the command line would
    // fail.
    for (const bool debug : {false, true}) {
        const QString work = Made("Work/");
        Services::ShellQueries.IniRegistryRead.Set(
            [&](const QString &key) { return debug && key == "DeveloperWorkFolder" ? work : QString(); });
        // Debug mode follows the registry value "DeveloperWorkFolder": an existing folder switches
        // it on, an empty answer leaves it off.
        EXPECT_EQ(SetUp::DebugMode(), debug);
        SetUp::CreateGroup();
        const QString group = home + "share/applications/Valdrune/";
        const QString programLauncher = group + "Valdrune.desktop";
        const QString desktopLauncher = home + "Desktop/Valdrune.desktop";
        ASSERT_TRUE(QFile::exists(programLauncher)) << programLauncher.toStdString();
        EXPECT_TRUE(QFile::exists(group + "Valdrune Manual.desktop"));
        EXPECT_FALSE(QFile::exists(group + "Valdrune ManAdv.desktop"));
        ASSERT_TRUE(QFile::exists(desktopLauncher));
        const QString exec = ShellLnk::LauncherExec(program_ + "kyv", debug);
        EXPECT_TRUE(ReadText(programLauncher).contains("Exec=" + exec)) << ReadText(programLauncher).toStdString();
        EXPECT_EQ(ReadText(desktopLauncher), ReadText(programLauncher));
        EXPECT_EQ(ReadText(programLauncher).contains("\"?\""), debug);
        EXPECT_EQ(WinSys::RegistryRead("ProgramShortCut"), programLauncher);
        EXPECT_EQ(WinSys::RegistryRead("DeskTopShortCut"), desktopLauncher);
    }
}

TEST(Setup3, InstallArchivesAreTheInstallationsOwn)
{
    // Case does not matter, but the length does: "Lang" needs exactly three letters after it,
    // "Beta" may stand alone or with three, and "Common" must be the whole name. "LangEngx" thus
    // fails with four letters and "Lang" with none.
    const std::pair<const char *, bool> table[] = {
        {"LangEng", true}, {"langfra", true}, {"BetaFra", true}, {"Beta", true}, {"Common", true}, {"COMMON", true},
        {"LangEngx", false}, {"Lang", false}, {"Extra", false}, {"Commons", false}, {"KJV", false},
    };
    for (const auto &[name, install] : table)
        EXPECT_EQ(Setup3::IsInstallModule(QString::fromLatin1(name)), install) << name;
}
