// The operating-system layer: versions, folders, registry files, starting
// programs, windows and fonts.
#include "core/Services.h"
#include "core/WinSys.h"
#include "core/WinSysFiles.h"
#include "core/WinSysRegistry.h"
#include "core/tests/FileTestSupport.h"
#include "core/tests/WinSysTestSupport.h"
#include "platform/Launcher.h"
#include "platform/StringList.h"
#include "testing/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using WinSysTest::ScopedEnv;
using WinSysTest::ScratchXdg;

class WinSysFixture : public ::testing::Test {
protected:
    void TearDown() override
    {
        WinSys::ResetWinSysState();
        Services::ResetAll();
    }
};

TEST_F(WinSysFixture, CurrentWindowsProfile)
{
    WinSys::InitialWinSys();
    EXPECT_TRUE(WinSys::IsWinNT());
    EXPECT_TRUE(WinSys::IsWindows10());
    EXPECT_TRUE(WinSys::IsWindows10OrLater());
    EXPECT_TRUE(WinSys::IsVistaOrLater());
    EXPECT_TRUE(WinSys::IsWindows7OrLater());
    EXPECT_FALSE(WinSys::IsUnsupportedWindows());
    EXPECT_FALSE(WinSys::IsWinXP());
    EXPECT_FALSE(WinSys::IsLinux());
    // Never an administrator for a set-up decision, so the program's
    // registry entries go to the current user.
    EXPECT_FALSE(WinSys::IsAdministrator());
    EXPECT_EQ(WinSys::RegistryRootKey(), WinSys::HKEY_CURRENT_USER);
    EXPECT_TRUE(WinSys::SysVersion().startsWith('(') && WinSys::SysVersion().endsWith(')'));
    EXPECT_NE(WinSys::SysVersion(), "(Windows 10.0)");
    EXPECT_GE(WinSys::SysNumberOfProcessors(), 1);
    const QString account = WinSys::SysGetAccountType();
    EXPECT_TRUE(account == "Administrator Account" || account == "Standard User Account") << account.toStdString();
}

TEST_F(WinSysFixture, NamesFallBackWhenTheSystemHasNone)
{
    FileTest::FastRetries retries;
    ScopedEnv env;
    env.Set("USER", QString());
    env.Set("LOGNAME", QString());
    // Without USER and LOGNAME the account database names the user, and
    // nothing stops start-up with a box.
    EXPECT_FALSE(WinSys::SysGetUserName().isEmpty());
    EXPECT_TRUE(retries.NothingShown());
    env.Set("USER", "reader");
    EXPECT_EQ(WinSys::SysGetUserName(), "reader");
}

TEST_F(WinSysFixture, FoldersComeFromTheXdgFolders)
{
    ScratchXdg xdg("xdg");
    const QString r = xdg.root;
    const struct {
        const char *what;
        QString got;
        QString want;
    } table[] = {
        {"desktop", WinSys::WindowsDeskTopDirectoryLocalUser(), r + "/home/Desktop/"},
        {"all users' desktop", WinSys::WindowsDeskTopDirectoryAllUsers(), r + "/home/Desktop/"},
        {"documents", WinSys::WindowsUserDocumentsDirectory(), r + "/home/Documents/"},
        {"user data", WinSys::WindowsUserDataFilesDirectory(), r + "/data/"},
        {"application data", WinSys::WindowsUserApplicationDataFilesDirectory(), r + "/data/"},
        {"shared data", WinSys::WindowsCommonDataFilesDirectory(), r + "/shared/"},
        {"program links", WinSys::WindowsProgramLinkDirectory(), r + "/data/applications/"},
        {"fonts", WinSys::WindowsFontDirectory(), r + "/data/fonts/"},
        {"system", WinSys::WindowsSystemDirectory(), r + "/etc/"},
        {"temporary", WinSys::WindowsTempDirectory(), r + "/tmp/run/"},
        {"shell: documents", WinSys::GetShellFolder(WinSys::sfPersonal), r + "/home/Documents/"},
        {"shell: common documents", WinSys::GetShellFolder(WinSys::sfCommonDocuments), r + "/shared/"},
        {"shell: unknown id", WinSys::GetShellFolder(0x7F), QString()},
        {"short name", WinSys::GetShortDirectoryName(r + "/Lange Namen ä/"), r + "/Lange Namen ä/"},
    };
    for (const auto &row : table)
        EXPECT_EQ(row.got, row.want) << row.what;
    EXPECT_FALSE(WinSys::Is64BitWindows());

    const QString report = r + "/Folders.Txt";
    ASSERT_TRUE(WinSys::WindowsFolders(report));
    const QString text = QString::fromUtf8(KyvTest::ReadAll(report));
    EXPECT_TRUE(text.contains("5 " + r + "/home/Documents/\r\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("46 " + r + "/shared/\r\n"));
}

TEST_F(WinSysFixture, SharedDataWithoutXdgDataDirs)
{
    ScopedEnv env("XDG_DATA_DIRS", "relative/only");
    EXPECT_EQ(WinSys::WindowsCommonDataFilesDirectory(), "/usr/local/share/");
}

TEST_F(WinSysFixture, TemporaryPathIsTheFolderAndItsParent)
{
    ScratchXdg xdg("temp");
    const QString r = xdg.root;
    const struct {
        QString path;
        bool inTemp;
    } table[] = {
        {r + "/tmp/run/a.txt", true},
        {r + "/TMP/RUN/A.TXT", true},
        {r + "/tmp/b.txt", true},
        {r + "/tmp/other/c.txt", true},
        {r + "/data/d.txt", false},
        {"/etc/passwd", false},
    };
    for (const auto &row : table)
        EXPECT_EQ(WinSys::IsWindowsTempPath(row.path), row.inTemp) << row.path.toStdString();

    // A temporary folder right below the root: its parent "/" would hold
    // every path, so only the folder itself counts.
    ScopedEnv top("TMPDIR", "/tmp");
    EXPECT_TRUE(WinSys::IsWindowsTempPath("/tmp/x"));
    EXPECT_FALSE(WinSys::IsWindowsTempPath("/home/x"));
    EXPECT_FALSE(WinSys::IsWindowsTempPath("/x"));
}

TEST_F(WinSysFixture, ReadWriteAccessLeavesNoTestFile)
{
    FileTest::FastRetries retries;
    const QString dir = KyvTest::ScratchDir("rw") + "/new/deeper";
    EXPECT_TRUE(WinSys::IsReadWriteAccess(dir, true));
    EXPECT_TRUE(QFileInfo(dir).isDir());
    EXPECT_FALSE(QFileInfo::exists(dir + "/$$$.$$$"));
    EXPECT_FALSE(WinSys::IsReadWriteAccess("C:/Program Files/x", true));
    Platform::FileFaults::SetHook([](Platform::FileFaults::Op op, const QString &) {
        return op == Platform::FileFaults::Op::Open ? Platform::WinError::AccessDenied : 0;
    });
    EXPECT_FALSE(WinSys::IsReadWriteAccess(dir, true));
}

TEST_F(WinSysFixture, DirectoryTimeRoundTrip)
{
    FileTest::FastRetries retries;
    const QString dir = KyvTest::ScratchDir("dirtime");
    ASSERT_TRUE(WinSys::SetDirectoryTime(dir, 2019, 7, 4, 13, 5, 59));
    uint16_t y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    ASSERT_TRUE(WinSys::GetDirectoryTime(dir, y, mo, d, h, mi, s));
    EXPECT_EQ(QList<int>({y, mo, d, h, mi, s}), QList<int>({2019, 7, 4, 13, 5, 59}));
    EXPECT_FALSE(WinSys::GetDirectoryTime(dir + "/missing", y, mo, d, h, mi, s));
    EXPECT_TRUE(retries.Shown(dir + "/missing"));
}

TEST_F(WinSysFixture, DirectoryRenameReplacesOnlyAnEmptyFolder)
{
    FileTest::FastRetries retries;
    const QString dir = KyvTest::ScratchDir("dirrename");
    for (const char *sub : {"/old", "/empty", "/full"})
        QDir().mkpath(dir + sub);
    FileTest::Make(dir + "/old", "a.txt", "a");
    ASSERT_TRUE(WinSys::SysDirectoryRename(dir + "/old/", dir + "/empty/"));
    EXPECT_TRUE(QFileInfo::exists(dir + "/empty/a.txt"));
    FileTest::Make(dir + "/full", "b.txt", "b");
    EXPECT_FALSE(WinSys::SysDirectoryRename(dir + "/empty", dir + "/full"));
    EXPECT_TRUE(QFileInfo::exists(dir + "/full/b.txt"));
    EXPECT_TRUE(QFileInfo::exists(dir + "/empty/a.txt"));
    EXPECT_TRUE(retries.Shown(dir + "/empty"));
}

TEST_F(WinSysFixture, FindFirstFileGivesTheFirstMatchOrNothing)
{
    FileTest::FastRetries retries;
    const QString dir = KyvTest::ScratchDir("findfirst");
    FileTest::Make(dir, "b.Txt", "bb");
    FileTest::Make(dir, "a.txt", "a");
    Platform::FoundEntry data;
    ASSERT_TRUE(WinSys::SysFindFirstFile(dir + "/*.TXT", data));
    EXPECT_EQ(data.name, "a.txt");
    ASSERT_TRUE(WinSys::SysFindFirstFile(dir + "/B.txt", data));
    EXPECT_EQ(data.name, "b.Txt");
    EXPECT_EQ(data.size, 2);
    EXPECT_FALSE(WinSys::SysFindFirstFile(dir + "/*.doc", data));
    EXPECT_TRUE(data.name.isEmpty()) << "the record is cleared";
    EXPECT_EQ(data.size, 0);
    EXPECT_FALSE(WinSys::SysFindFirstFile("", data));
}

TEST_F(WinSysFixture, RemovableDrivesAreTheUsersMediaMounts)
{
    const ScopedEnv user("USER", "reader");
    EXPECT_TRUE(WinSys::SysIsRemovableDrive("/media/reader/STICK/Kyv"));
    EXPECT_TRUE(WinSys::SysIsRemovableDrive("/run/media/reader/CARD/x"));
    EXPECT_FALSE(WinSys::SysIsRemovableDrive("/media/other/STICK/Kyv"));
    EXPECT_FALSE(WinSys::SysIsRemovableDrive("/home/reader/Kyv"));
    EXPECT_FALSE(WinSys::SysIsRemovableDrive(""));
}

// ---- registry files

class Registry : public WinSysFixture {
protected:
    Registry() : xdg("registry") {}
    QString UserFile() const { return xdg.root + "/config/Valdrune/Registry.Ini"; }
    QString MachineFile() const { return xdg.root + "/shared/Valdrune/Registry.Ini"; }
    ScratchXdg xdg;
    FileTest::FastRetries retries;
};

TEST_F(Registry, RoundTripInBothScopes)
{
    EXPECT_EQ(WinSys::RegistryFileName(WinSys::HKEY_CURRENT_USER), UserFile());
    EXPECT_EQ(WinSys::RegistryFileName(WinSys::HKEY_LOCAL_MACHINE), MachineFile());
    const QString key = WinSys::RegistryKYVPath();
    const QString odd = "a=b [c] 100% \"q\"\r\nsecond line";
    ASSERT_TRUE(WinSys::RegistryWriteEx("Odd", odd, key, WinSys::HKEY_CURRENT_USER));
    ASSERT_TRUE(WinSys::RegistryWriteEx("UninstallString", "/opt/kyv/KyvDel.Exe", key, WinSys::HKEY_LOCAL_MACHINE));
    EXPECT_TRUE(QFileInfo::exists(UserFile()));
    EXPECT_TRUE(QFileInfo::exists(MachineFile()));

    EXPECT_EQ(WinSys::RegistryReadEx("odd", key.toUpper(), WinSys::HKEY_CURRENT_USER), odd);
    EXPECT_EQ(WinSys::RegistryReadEx("UninstallString", key, WinSys::HKEY_CURRENT_USER), "");
    // The user's hive first, then the machine's.
    EXPECT_EQ(WinSys::RegistryRead("UninstallString"), "/opt/kyv/KyvDel.Exe");
    EXPECT_EQ(WinSys::GetInstallPath(), "/opt/kyv/");
    ASSERT_TRUE(WinSys::RegistryWrite("UninstallString", "/home/u/kyv/kyvdel.exe", WinSys::ukCurrentUser));
    EXPECT_EQ(WinSys::GetInstallPath(), "/home/u/kyv/");
    ASSERT_TRUE(WinSys::RegistryWrite("UninstallString", "/home/u/kyv/Uninstall", WinSys::ukCurrentUser));
    EXPECT_EQ(WinSys::GetInstallPath(), "");

    const char *lines[] = {
        "RegistryWriteEx Registry Updated for Key: Odd Value: \"",
        "RegistryPath: \\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Valdrune\" RootKey: HKEY_LOCAL_MACHINE",
        ("WinSys.RegistryReadEx Registry Read for Key: UninstallString Value: \"/opt/kyv/KyvDel.Exe\" RootKey: "
         "HKEY_LOCAL_MACHINE"),
        "WinSys.RegistryReadEx No data for Key: (",
    };
    for (const char *line : lines)
        EXPECT_TRUE(retries.Logged(line)) << line;
    EXPECT_TRUE(retries.NothingShown());

    ASSERT_TRUE(WinSys::RegistryDelete(QString(), WinSys::ukCurrentUser));
    EXPECT_TRUE(retries.Logged("WinSys.RegistryDelete Path \"Software\\Microsoft"));
    EXPECT_EQ(WinSys::RegistryReadEx("Odd", key, WinSys::HKEY_CURRENT_USER), "");
    EXPECT_TRUE(retries.Logged("WinSys.RegistryReadEx Open Failed for Key: (" + key + ") Odd RootKey: HKEY_CURRENT_USER"));
    EXPECT_EQ(WinSys::RegistryRead("UninstallString"), "/opt/kyv/KyvDel.Exe");
}

TEST_F(Registry, ControlCharactersInAValueLeaveTheFileReadable)
{
    // A NUL written as it is would make the whole file read as damaged (and as empty).
    const QString key = WinSys::RegistryKYVPath();
    ASSERT_TRUE(WinSys::RegistryWriteEx("InstallPath", "/opt/kyv/", key, WinSys::HKEY_CURRENT_USER));
    const QString odd = QStringLiteral("a") + QChar(0) + QStringLiteral("b\tc") + QChar(0x1F) + QStringLiteral("d");
    ASSERT_TRUE(WinSys::RegistryWriteEx("Odd", odd, key, WinSys::HKEY_CURRENT_USER));
    EXPECT_EQ(WinSys::RegistryReadEx("Odd", key, WinSys::HKEY_CURRENT_USER), odd);
    EXPECT_EQ(WinSys::RegistryReadEx("InstallPath", key, WinSys::HKEY_CURRENT_USER), "/opt/kyv/");
    QFile file(UserFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("Odd=a%00b%09c%1Fd\r\n"));
    EXPECT_TRUE(retries.NothingShown());
}

TEST_F(Registry, DeleteTakesSubKeysAndLeavesOthers)
{
    ASSERT_TRUE(WinSys::RegistryWriteEx("A", "1", "Software\\X", WinSys::HKEY_CURRENT_USER));
    ASSERT_TRUE(WinSys::RegistryWriteEx("B", "2", "Software\\X\\Sub", WinSys::HKEY_CURRENT_USER));
    ASSERT_TRUE(WinSys::RegistryWriteEx("C", "3", "Software\\XY", WinSys::HKEY_CURRENT_USER));
    ASSERT_TRUE(WinSys::RegistryDelete("\\Software\\X\\", WinSys::ukCurrentUser));
    EXPECT_EQ(WinSys::RegistryReadEx("A", "Software\\X", WinSys::HKEY_CURRENT_USER), "");
    EXPECT_EQ(WinSys::RegistryReadEx("B", "Software\\X\\Sub", WinSys::HKEY_CURRENT_USER), "");
    EXPECT_EQ(WinSys::RegistryReadEx("C", "Software\\XY", WinSys::HKEY_CURRENT_USER), "3");
}

TEST_F(Registry, ReadOnlyFileRefusesTheWriteWithOneSystemBox)
{
    ASSERT_TRUE(WinSys::RegistryWrite("Kept", "old", WinSys::ukCurrentUser));
    const QByteArray before = KyvTest::ReadAll(UserFile());
    ASSERT_TRUE(WinSys::FileReadOnlySet(UserFile()));
    EXPECT_FALSE(WinSys::RegistryWrite("Kept", "new", WinSys::ukCurrentUser));
    ASSERT_EQ(retries.dialogs->Shown().size(), 1);
    const Platform::TDialogRequest &box = retries.dialogs->Shown().first();
    EXPECT_EQ(box.Kind, Platform::TDialogKind::SystemErrorBox);
    EXPECT_EQ(box.Caption, "RegistryWrite");
    EXPECT_TRUE(box.Text.startsWith("Registry Write Failed for Key: Kept Value: \"new\"")) << box.Text.toStdString();
    EXPECT_TRUE(box.Text.contains(UserFile()));
    EXPECT_EQ(KyvTest::ReadAll(UserFile()), before);
    WinSys::FileReadOnlyClr(UserFile());
}

TEST_F(Registry, DamagedFileReadsAsEmptyAndStaysOnDisk)
{
    const QList<QByteArray> damaged = {
        QByteArray("\x00\x01\xff\xfe garbage", 12),
        "[Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Valdrune]\r\nUninstallString=/opt/KyvDel.Exe\r\n"
        "no equals sign here\r\n",
        "Orphan=before any section\r\n",
        "[Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Valdrune]\r\nBad=%zz\r\n",
    };
    for (const QByteArray &bytes : damaged) {
        QDir().mkpath(QFileInfo(UserFile()).path());
        ASSERT_TRUE(KyvTest::WriteAll(UserFile(), bytes));
        EXPECT_EQ(WinSys::RegistryReadEx("UninstallString", WinSys::RegistryKYVPath(), WinSys::HKEY_CURRENT_USER), "");
        EXPECT_TRUE(retries.Logged("Settings file damaged, read as empty <" + UserFile()));
        EXPECT_FALSE(WinSys::RegistryWrite("UninstallString", "x", WinSys::ukCurrentUser));
        EXPECT_EQ(KyvTest::ReadAll(UserFile()), bytes);
    }
    EXPECT_EQ(retries.dialogs->Shown().size(), damaged.size());
}

TEST_F(WinSysFixture, RootKeyNames)
{
    EXPECT_EQ(WinSys::RegistryRootKeyStr(WinSys::HKEY_CLASSES_ROOT), "HKEY_CLASSES_ROOT");
    EXPECT_EQ(WinSys::RegistryRootKeyStr(WinSys::HKEY_CURRENT_USER), "HKEY_CURRENT_USER");
    EXPECT_EQ(WinSys::RegistryRootKeyStr(WinSys::HKEY_LOCAL_MACHINE), "HKEY_LOCAL_MACHINE");
    EXPECT_EQ(WinSys::RegistryRootKeyStr(5), "Root Key=5");
}

// ---- processes

TEST_F(WinSysFixture, WinExecPassesEveryArgumentByteForByteAndWaits)
{
    FileTest::FastRetries retries;
    const QString dir = KyvTest::ScratchDir("exec");
    const QString out = dir + "/args.out";
    const QStringList tricky = {
        "plain", "two words", "quote\"inside", "'single'", "semi;colon", "amp&ersand", "$(touch " + dir + "/hit)",
        "`touch " + dir + "/hit2`", "", "  leading and trailing  ", "back\\slash", "*", "ünïcode",
    };
    // The helper writes each argument it receives, NUL-terminated.
    QStringList arguments = {"-c", "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$0\"", out};
    arguments += tricky;
    ASSERT_TRUE(WinSys::SysWinExec("/bin/sh", arguments, true, true));
    // Wait: the helper has finished writing before the call returned.
    QByteArray expected;
    for (const QString &argument : tricky)
        expected += argument.toUtf8() + '\0';
    EXPECT_EQ(KyvTest::ReadAll(out), expected);
    EXPECT_FALSE(QFileInfo::exists(dir + "/hit"));
    EXPECT_FALSE(QFileInfo::exists(dir + "/hit2"));

    EXPECT_FALSE(WinSys::SysWinExec(dir + "/no such program", {"a b"}, false, true));
    EXPECT_TRUE(retries.Logged("WinExecWait failed with error: 2 " + dir + "/no such program \"a b\""));
}

TEST_F(WinSysFixture, ShellExecuteGivesTheOpenerOneArgument)
{
    FileTest::FastRetries retries;
    QList<QStringList> launches;
    Platform::SetProgramLauncher([&](const QString &program, const QStringList &arguments) {
        launches.append(QStringList{program} + arguments);
        return true;
    });
    EXPECT_TRUE(WinSys::SysShellExecute("/docs/a b; rm -rf x.pdf"));
    EXPECT_FALSE(WinSys::SysShellExecute("--help"));
    Platform::SetProgramLauncher(nullptr);
    ASSERT_EQ(launches.size(), 1);
    EXPECT_EQ(launches[0], QStringList({"xdg-open", "/docs/a b; rm -rf x.pdf"}));
    EXPECT_TRUE(retries.Shown("--help"));
}

// ---- windows and fonts

TEST_F(WinSysFixture, WindowListHasEachClassAndTitleOnce)
{
    Services::WinSysOs.TopLevelWindows.Set([] {
        return QList<Services::TTopLevelWindow>{
            {"TFormMain", "Reader", 1}, {"TFormMain", "Reader", 2}, {"TFormMain", "Other", 3}, {"TMdiForm", "Reader", 4}};
    });
    WinSys::TWindowList list;
    list.append({"stale", "stale", 9});
    WinSys::GetWindowList(list);
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].Handle, 1u);
    EXPECT_EQ(list[1].WindowText, "Other");
    EXPECT_EQ(list[2].ClassName, "TMdiForm");
    EXPECT_EQ(WinSys::SysFindWindow("TFormMain", ""), 1u);
    EXPECT_EQ(WinSys::SysFindWindow("", "Other"), 3u);
    EXPECT_EQ(WinSys::SysFindWindow("TMdiForm", "Other"), 0u);
}

TEST_F(WinSysFixture, FontsFromTheInstalledFamilies)
{
    Services::WinSysOs.FontFamilies.Set([] { return QStringList{"Noto Serif", "dejavu sans", "Liberation Mono"}; });
    EXPECT_TRUE(WinSys::IsFontInSystem(0, "DejaVu Sans"));
    EXPECT_FALSE(WinSys::IsFontInSystem(-1, "DejaVu Sans"));
    EXPECT_FALSE(WinSys::IsFontInSystem(0, "Segoe UI"));
    EXPECT_EQ(WinSys::DefaultSystemVariableFont(0), "DejaVu Sans");
    EXPECT_EQ(WinSys::DefaultSystemFixedFont(0), "Liberation Mono");
    TStringList fonts;
    fonts.Add("old");
    WinSys::SysEnumFonts(fonts);
    EXPECT_EQ(fonts.ToQStringList(), QStringList({"dejavu sans", "Liberation Mono", "Noto Serif"}));
    Services::WinSysOs.FontFamilies.Set([] { return QStringList(); });
    EXPECT_EQ(WinSys::DefaultSystemFixedFont(0), "DejaVu Sans Mono");
}

} // namespace
