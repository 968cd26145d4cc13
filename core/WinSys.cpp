/*
 * Answers the program's questions about its surroundings (system version, user, folders, windows,
 * fonts) and carries out file, folder and process tasks on top of Qt and the Platform layer.
 * Version and administrator answers come from one static state: InitialWinSys fills both parts,
 * while version queries also fill their part on first use. Folder queries pass the platform's
 * paths through Folder, so that callers can append a file name directly. Several file and folder
 * tasks report a failure through ProcessWindowsErrorMessage before they return false; others leave
 * the report to the caller. Windows and font names come from Services::WinSysOs.
 */
#include "core/WinSys.h"

#include "core/IOLibDrives.h"
#include "core/IOLibSignal.h"
#include "core/KyvTypes.h"
#include "core/Services.h"
#include "core/StrngLstFiles.h"
#include "core/UniCode.h"
#include "core/WinSysFiles.h"
#include "core/WinSysLog.h"
#include "core/WinSysNames.h"
#include "core/WinSysRegistry.h"
#include "platform/FileApi.h"
#include "platform/FindFiles.h"
#include "platform/Launcher.h"
#include "platform/SpecialFolders.h"
#include "platform/StringList.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QThread>
#include <QTime>

#include <algorithm>

#include <pwd.h>
#include <unistd.h>

namespace WinSys {

namespace {

// Settled tells "not asked yet" apart from real values; Facts looks at this flag alone, so whoever
// fills the numbers must set it too.
struct TVersionFacts {
    bool Settled = false;
    int Major = 0;
    int Minor = 0;
    bool NT = false;
};

// The default values are the state before start-up, which ResetWinSysState restores by assigning a
// fresh object.
struct TWinSysState {
    TVersionFacts Version;
    bool Administrator = false;
};

// The function-local static is built on the first call, so the state is usable at any point of
// start-up. Callers get a reference, and what they write stays.
TWinSysState &State()
{
    static TWinSysState state;
    return state;
}

// Lets the version queries work before InitialWinSys has run. IsNTSystem writes into the same
// state object, so its return value is not needed here and the reference returned afterwards sees
// the filled numbers.
const TVersionFacts &Facts()
{
    if (!State().Version.Settled)
        IsNTSystem();
    return State().Version;
}

// The platform's folders come without a trailing separator.
QString Folder(const QString &path) { return path.isEmpty() ? QString() : MakePath(QDir::cleanPath(path)); }

// Builds text for the log and the developer's message; the program itself is started from the
// argument list, not from this text. Program "ls" with the arguments "a b" and "-l" gives: ls "a
// b" -l
QString TextOfCommand(const QString &program, const QStringList &arguments)
{
    QString text = program;
    for (const QString &argument : arguments) {
        // An empty argument is quoted too, as it would otherwise be invisible in the text.
        const bool quote = argument.isEmpty() || argument.contains(QLatin1Char(' '));
        text += QLatin1Char(' ') + (quote ? QLatin1Char('"') + argument + QLatin1Char('"') : argument);
    }
    return text;
}

} // namespace

// Start-up and version -----------------------------------------------------

void InitialWinSys()
{
    // IsNTSystem is called first for its side effect as well: it settles the version facts. As it
    // returns true, the flag takes the answer of Is_Administrator, which is false.
    State().Administrator = IsNTSystem() ? Is_Administrator() : true;
}

bool IsNTSystem()
{
    // The program runs as on a current Windows: the kernel reports major
    // version 10 for Windows 10 and 11 alike.
    TVersionFacts &facts = State().Version;
    facts.Major = 10;
    facts.Minor = 0;
    facts.NT = true;
    // Without this, Facts would run this function again on each query.
    facts.Settled = true;
    return facts.NT;
}

bool Is_Administrator() { return false; }
bool IsAdministrator() { return State().Administrator; }
int MajorVersion() { return Facts().Major; }
int MinorVersion() { return Facts().Minor; }
bool IsWinNT() { return Facts().NT; }
bool IsWinXP() { return Facts().Major == 5; }
bool IsVista() { return Facts().Major == 6; }
// With the major version at 10, the "OrLater" tests hold, the tests for exactly 5, 6, 7 or 8 fail,
// and the unsupported test, which needs more than 10, fails as well.
bool IsVistaOrLater() { return Facts().Major > 5; }
bool IsWindows7() { return Facts().Major == 7; }
bool IsWindows7OrLater() { return Facts().Major > 6; }
bool IsWindows8() { return Facts().Major == 8; }
bool IsWindows10() { return Facts().Major == 10; }
bool IsWindows10OrLater() { return Facts().Major > 9; }
bool IsUnsupportedWindows() { return Facts().Major > 10; }
bool IsLinux() { return false; }

// Describes the system that really runs, so the text does not follow MajorVersion, which reports
// 10.
QString SysVersion()
{
    return QLatin1Char('(') + QSysInfo::prettyProductName() + QLatin1Char(' ') + QSysInfo::kernelVersion() +
           QLatin1Char(')');
}

bool Is64BitWindows() { return WindowsProgramFilesDirectory32Bit().contains(QStringLiteral("(x86)")); }

bool Is64BitProcessor()
{
    const QString cpu = QSysInfo::currentCpuArchitecture();
    // Qt names such as "x86_64" and "arm64" contain "64", while "i386" does not and leaves the
    // answer to the folder test.
    return cpu.contains(QStringLiteral("64")) || Is64BitWindows();
}

QString SysGetAccountType()
{
    // The stored flag and the effective user id are separate reasons: the super-user gets the
    // administrator text even though the flag stays false.
    if (IsAdministrator() || ::geteuid() == 0)
        return QStringLiteral("Administrator Account");
    return IsWinXP() ? QStringLiteral("Limited User Account") : QStringLiteral("Standard User Account");
}

QString SysGetComputerName()
{
    const QString name = QSysInfo::machineHostName().left(255);
    // An empty host name is reported, but the caller still gets a usable, non-empty name.
    if (name.isEmpty()) {
        ProcessWindowsErrorMessage(QStringLiteral("GetComputerName"), QString(), Platform::WinError::InvalidParameter);
        return QStringLiteral("Computer");
    }
    return name;
}

QString SysGetUserName()
{
    QString name = qEnvironmentVariable("USER");
    if (name.isEmpty())
        name = qEnvironmentVariable("LOGNAME");
    // Services and test runners start programs without USER: the account
    // database still names the user. A box here would stop start-up (the
    // user folder key is asked for before any window exists), so a missing
    // name is only logged.
    if (name.isEmpty())
        if (const passwd *account = ::getpwuid(::geteuid()); account && account->pw_name)
            name = QString::fromLocal8Bit(account->pw_name);
    // Still empty when neither variable is set and the user id has no account entry, or one
    // without a name.
    if (name.isEmpty()) {
        StartupLogWithTime(QStringLiteral("WinSys.SysGetUserName: no user name, \"User\" used"));
        return QStringLiteral("User");
    }
    return name.left(255);
}

int SysGetLanguageId() { return Platform::SpecialFolders::UserPrimaryLanguageId(); }

// The result is at least 1 whatever Qt reports, so it can serve as a divisor or a thread count.
int SysNumberOfProcessors() { return std::max(1, QThread::idealThreadCount()); }

// Folders ------------------------------------------------------------------

QString GetShellFolder(int Id)
{
    // Several ids share a folder because the per-user and the common variant are the same place
    // here. An id outside the list gives an empty text, which WindowsFolders relies on to skip it.
    switch (Id) {
    case sfDesktop:
    case sfCommonDesktop:
        return WindowsDeskTopDirectoryLocalUser();
    case sfPrograms:
    case sfCommonPrograms:
        return WindowsProgramLinkDirectory();
    case sfPersonal:
        return WindowsUserDocumentsDirectory();
    case sfFonts:
        return WindowsFontDirectory();
    case sfAppData:
    case sfLocalAppData:
        return WindowsUserApplicationDataFilesDirectory();
    case sfCommonAppData:
    case sfCommonDocuments:
        return WindowsCommonDataFilesDirectory();
    case sfWindows:
    case sfSystem:
        return WindowsSystemDirectory();
    case sfProgramFiles:
    case sfProgramFilesX86:
        return WindowsProgramFilesDirectory();
    default:
        return QString();
    }
}

QString WindowsDeskTopDirectoryLocalUser() { return Folder(Platform::SpecialFolders::DesktopFolder()); }
// No desktop is shared by all users here; what the program puts on "the"
// desktop goes to the user's own.
QString WindowsDeskTopDirectoryAllUsers() { return WindowsDeskTopDirectoryLocalUser(); }
QString WindowsDirectory() { return WindowsSystemDirectory(); }
QString WindowsSystemDirectory() { return Folder(Platform::SpecialFolders::SystemFolder()); }
QString WindowsFontDirectory() { return Folder(Platform::SpecialFolders::FontFolder()); }
// The folder that holds installed programs: the parent of the program's own.
QString WindowsProgramFilesDirectory()
{
    // For a program in "/opt/app", path() gives "/opt" and the result is "/opt/". This needs the
    // program folder without a trailing separator, since path() of "/opt/app/" would be "/opt/app"
    // itself.
    return Folder(QFileInfo(Platform::SpecialFolders::ProgramFolder()).path());
}
QString WindowsProgramFilesDirectory32Bit() { return WindowsProgramFilesDirectory(); }
QString WindowsProgramLinkDirectory()
{
    return Folder(Platform::SpecialFolders::DataHomeFolder() + QStringLiteral("/applications"));
}

QString WindowsCommonDataFilesDirectory()
{
    // Empty and relative entries are passed over: "share::/usr/share" gives "/usr/share/". When no
    // entry qualifies, the fixed folder below is returned, already with its separator.
    const QStringList dirs = qEnvironmentVariable("XDG_DATA_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString &dir : dirs)
        if (QDir::isAbsolutePath(dir))
            return Folder(dir);
    return QStringLiteral("/usr/local/share/");
}

QString WindowsUserApplicationDataFilesDirectory() { return Folder(Platform::SpecialFolders::DataHomeFolder()); }
QString WindowsUserDataFilesDirectory() { return Folder(Platform::SpecialFolders::DataHomeFolder()); }
QString WindowsUserDocumentsDirectory() { return Folder(Platform::SpecialFolders::DocumentsFolder()); }

QString GetShortDirectoryName(const QString &Dir) { return Dir; }

QString WindowsTempDirectory()
{
    const QString folder = Folder(Platform::SpecialFolders::TempFolder());
    // The failure is reported, yet the empty text is still returned, so callers have to allow for
    // it as IsWindowsTempPath does.
    if (folder.isEmpty())
        ProcessWindowsErrorMessage(QStringLiteral("GetTempPath"), QString(), Platform::WinError::PathNotFound);
    return folder;
}

// Compares by prefix in lower case, first with the temporary folder, then with its parent. For
// "/home/ann/tmp/" the second round accepts anything under "/home/ann/"; for "/tmp/" the parent is
// "/" and the loop ends. The separator at the end of the prefix keeps "/tmpfile" from counting as
// inside "/tmp/".
bool IsWindowsTempPath(const QString &Path)
{
    const QString lower = Path.toLower();
    QString folder = WindowsTempDirectory().toLower();
    for (int level = 0; level < 2 && !folder.isEmpty() && folder != QLatin1String("/"); ++level) {
        if (lower.startsWith(folder))
            return true;
        // The separator has to come off first, because path() of "/home/ann/tmp/" would only
        // return the same folder and the parent would not be tested.
        folder = MakePath(QFileInfo(UnMakePath(folder)).path());
    }
    return false;
}

bool WindowsFolders(const QString &FileName)
{
    TStringList lines;
    // The ids are sparse, so the whole range is tried and the empty answers dropped. Ids that
    // share a folder each get their own line, such as "0 /home/ann/Desktop/" and "25
    // /home/ann/Desktop/".
    for (int id = 0; id <= 255; ++id) {
        const QString path = GetShellFolder(id);
        if (!path.isEmpty())
            lines.Add(QString::number(id) + QLatin1Char(' ') + path);
    }
    return StrngLst::SaveToFile(lines, FileName, true);
}

QString GetInstallPath()
{
    // Keeps what stands before the uninstaller's name, including the separator:
    // "/opt/app/KyvDel.Exe" gives "/opt/app/". The name is found in any case; a value without it
    // gives an empty text.
    const QString uninstall = RegistryRead(QStringLiteral("UninstallString"));
    const int at = uninstall.indexOf(QStringLiteral("KyvDel.Exe"), 0, Qt::CaseInsensitive);
    return at < 0 ? QString() : uninstall.left(at);
}

QString GetSystemPathSeparatorCharacter() { return QString(PathSeparator()); }

bool IsUNCNetworkPath(const QString &Path)
{
    return Path.startsWith(QLatin1String("\\\\")) || Path.startsWith(QLatin1String("//"));
}

// Tests by doing, not by reading permission bits. A folder created for the test stays behind, even
// when the write then fails.
bool IsReadWriteAccess(const QString &Dir, bool SuppressErrors)
{
    Q_UNUSED(SuppressErrors); // no system boxes for missing media here
    const QString testFile = MakePath(Dir) + QStringLiteral("$$$.$$$");
    // A path that names a drive letter names nothing here.
    if (IOLib::IsDrivePath(testFile))
        return false;
    if (!Platform::CreateFolderPath(UnMakePath(Dir)))
        return false;
    // Clears a leftover of an earlier test; the result is ignored because normally there is none.
    // The test name is reserved for this purpose: a file called that in Dir is lost.
    Platform::DeleteFile(testFile);
    const Platform::FileHandle handle = Platform::OpenFile(testFile, Platform::FileAccess::Write,
                                                           Platform::FileShare::Exclusive,
                                                           Platform::FileDisposition::CreateAlways);
    if (handle < 0)
        return false;
    // The outcome is kept rather than returned at once, so that the file is closed and deleted
    // after a short write too, for instance on a full disk. Access counts only if both the write
    // and the delete succeed.
    const bool written = Platform::WriteFile(handle, "1234567", 7) == 7;
    Platform::CloseFile(handle);
    return Platform::DeleteFile(testFile) && written;
}

bool ReadWriteAccess(const QString &Dir, bool SuppressErrors) { return IsReadWriteAccess(Dir, SuppressErrors); }

namespace {

// The user's trash, and whether it can take files: its folders must be
// folders (or not yet exist). Qt's own move to the trash, given a trash that
// is a plain file, puts the file into "files" of the current folder instead.
bool IsUsableTrash()
{
    // Without the data folder itself Qt moves the file into "files" of the
    // current folder as well, and reports success: the folder is made first.
    const QString home = Platform::SpecialFolders::DataHomeFolder();
    if (!QDir().mkpath(home))
        return false;
    const QString trash = home + QStringLiteral("/Trash");
    for (const QString &folder : {trash, trash + QStringLiteral("/files"), trash + QStringLiteral("/info")}) {
        const QFileInfo info(folder);
        if (info.exists() && !info.isDir())
            return false;
    }
    return true;
}

} // namespace

// The conditions run from left to right: a missing file ends the call before IsUsableTrash creates
// the data folder, and Qt is asked only once the trash has passed. Nothing is reported here, so
// the caller must look at the result.
bool SysSendToRecycleBin(const QString &FileName)
{
    // QFile::moveToTrash keeps the freedesktop trash layout (files/ and
    // info/*.trashinfo), so the desktop's trash can put the file back.
    return QFileInfo::exists(FileName) && IsUsableTrash() && QFile::moveToTrash(FileName);
}

bool SysFindFirstFile(const QString &FileName, Platform::FoundEntry &Data)
{
    // Cleared before the first exit, so that no failure can leave the caller with the entry of an
    // earlier search.
    Data = Platform::FoundEntry();
    if (!File_Exists(FileName))
        return false;
    const std::vector<Platform::FoundEntry> found = Platform::FindFiles(ResolveFolderOf(FileName));
    if (found.empty()) {
        // Gone between the two looks.
        ProcessWindowsErrorMessage(QStringLiteral("FindFirstFile"), FileName, Platform::WinError::FileNotFound);
        return false;
    }
    Data = found.front();
    return true;
}

bool SysIsRemovableDrive(const QString &Path) { return !Path.isEmpty() && IOLib::IsRemovableVolumePath(Path); }

bool SysDirectoryRename(const QString &OldName, const QString &NewName)
{
    const QString from = UnMakePath(OldName);
    const QString to = UnMakePath(NewName);
    // An empty folder in the way is replaced, as a move with replace does.
    if (QFileInfo(to).isDir() && QDir(to).isEmpty())
        Platform::RemoveFolder(to);
    if (Platform::MoveFile(from, to, true))
        return true;
    // If the platform left no error number, AccessDenied takes its place, so that the report does
    // not carry 0.
    ProcessWindowsErrorMessage(QStringLiteral("RenameFolder/MoveFileEx"), from + QStringLiteral(" -> ") + to,
                               Platform::GetLastError() ? Platform::GetLastError() : Platform::WinError::AccessDenied);
    return false;
}

// The parts are in local time, the same as SetDirectoryTime expects, so they can be handed back to
// it; fractions of a second are dropped. On failure the output parameters keep their old values.
bool GetDirectoryTime(const QString &Path, uint16_t &Year, uint16_t &Month, uint16_t &Day, uint16_t &Hour,
                      uint16_t &Minute, uint16_t &Second)
{
    const QDateTime time = Platform::GetLastWriteTime(Path);
    if (!time.isValid()) {
        ProcessWindowsErrorMessage(QStringLiteral("GetDirectoryTime"), Path, Platform::WinError::FileNotFound);
        return false;
    }
    const QDateTime local = time.toLocalTime();
    Year = uint16_t(local.date().year());
    Month = uint16_t(local.date().month());
    Day = uint16_t(local.date().day());
    Hour = uint16_t(local.time().hour());
    Minute = uint16_t(local.time().minute());
    Second = uint16_t(local.time().second());
    return true;
}

bool SetDirectoryTime(const QString &Path, uint16_t Year, uint16_t Month, uint16_t Day, uint16_t Hour,
                      uint16_t Minute, uint16_t Second)
{
    const QDateTime local(QDate(Year, Month, Day), QTime(Hour, Minute, Second));
    // A missing path is tested first so that it can be reported as FileNotFound; otherwise the
    // platform's own error number is used.
    if (!QFileInfo::exists(Path) || !Platform::SetLastWriteTime(Path, local)) {
        ProcessWindowsErrorMessage(QStringLiteral("SetDirectoryTime"), Path,
                                   QFileInfo::exists(Path) ? Platform::GetLastError() : Platform::WinError::FileNotFound);
        return false;
    }
    return true;
}

// Processes and the desktop --------------------------------------------------

bool SysWinExec(const QString &Program, const QStringList &Arguments, bool Hidden, bool Wait)
{
    // SysCreateProcess answers only true or false, so the number logged below is the fixed
    // FileNotFound value and not the actual cause. The log gets each failure; the message is for
    // the developer level alone.
    const bool started = SysCreateProcess(Program, Arguments, Hidden, Wait);
    if (!started) {
        const QString command = TextOfCommand(Program, Arguments);
        StartupLogWithTime(QStringLiteral("WinExecWait failed with error: ") +
                           QString::number(Platform::WinError::FileNotFound) + QLatin1Char(' ') + command);
        if (KyvTypes::Userlevel(ulDeveloper))
            IOLib::SignalContinue(QStringLiteral("WinExecStart Status: False for <") + command + QLatin1Char('>'));
    }
    return started;
}

bool SysCreateProcess(const QString &Program, const QStringList &Arguments, bool Hidden, bool Wait)
{
    Q_UNUSED(Hidden); // programs started here open no console window either way
    if (Program.isEmpty())
        return false;
    return Platform::RunProgram(Program, Arguments, Wait);
}

bool SysShellExecute(const QString &FileName)
{
    if (Platform::OpenWithDesktop(FileName))
        return true;
    ProcessWindowsErrorMessage(QStringLiteral("SysShellExecute"), FileName, Platform::WinError::FileNotFound);
    return false;
}

bool SysHtmlHelp(const QString &HelpFile, int Topic) { return Platform::OpenHelpFile(HelpFile, Topic); }

// Windows and fonts ------------------------------------------------------------

void GetWindowList(TWindowList &List)
{
    List.clear();
    for (const Services::TTopLevelWindow &window : Services::WinSysOs.TopLevelWindows()) {
        // Both texts are cut before the comparison, so titles that differ only after 255
        // characters become one item. The first window of such a group gives its handle.
        const QString className = window.ClassName.left(255);
        const QString title = window.Title.left(255);
        const bool listed = std::any_of(List.cbegin(), List.cend(), [&](const TWindowListItem &item) {
            return item.ClassName == className && item.WindowText == title;
        });
        if (!listed)
            List.append({className, title, window.Handle});
    }
}

// Texts must match exactly, case included and without the 255-character cut of GetWindowList. With
// both texts empty, the first window is returned.
quintptr SysFindWindow(const QString &ClassName, const QString &Title)
{
    for (const Services::TTopLevelWindow &window : Services::WinSysOs.TopLevelWindows())
        if ((ClassName.isEmpty() || window.ClassName == ClassName) && (Title.isEmpty() || window.Title == Title))
            return window.Handle;
    return 0;
}

// A zero handle is refused here, so the result of SysFindWindow can be passed on untested.
bool SysBringWindowToTop(quintptr Wnd) { return Wnd != 0 && Services::WinSysOs.BringWindowToTop(Wnd); }

void SysEnumFonts(TStringList &List)
{
    List.Clear();
    for (const QString &family : Services::WinSysOs.FontFamilies())
        List.Add(family);
    List.Sort();
}

bool IsFontInSystem(int64_t Wnd, const QString &FontName)
{
    // Apart from this test Wnd has no influence. The wide signed type keeps -1 distinct from all
    // uint32_t handles: 0xFFFFFFFF from the two functions below arrives as 4294967295 and is
    // looked up normally.
    if (Wnd == -1)
        return false;
    const QStringList families = Services::WinSysOs.FontFamilies();
    return std::any_of(families.cbegin(), families.cend(),
                       [&](const QString &family) { return UniCode::SysSameText(family, FontName); });
}

// The fonts every Debian desktop has; the Windows faces where they are
// installed come next.
QString DefaultSystemFixedFont(uint32_t Wnd)
{
    // The order is the preference: the first installed face wins. With none installed, the first
    // name is returned anyway, so the result is never empty but may name a font that is absent.
    for (const char *face : {"DejaVu Sans Mono", "Liberation Mono", "Courier New"})
        if (IsFontInSystem(Wnd, QLatin1String(face)))
            return QLatin1String(face);
    return QStringLiteral("DejaVu Sans Mono");
}

QString DefaultSystemVariableFont(uint32_t Wnd)
{
    for (const char *face : {"DejaVu Sans", "Liberation Sans", "Segoe UI"})
        if (IsFontInSystem(Wnd, QLatin1String(face)))
            return QLatin1String(face);
    return QStringLiteral("DejaVu Sans");
}

bool GetSystemParametersInfo(uint32_t Action)
{
    Q_UNUSED(Action);
    return false;
}

bool SysSetWindowTheme(quintptr Wnd, bool KeepTheme)
{
    Q_UNUSED(Wnd);
    Q_UNUSED(KeepTheme);
    return true;
}

bool DisableThemes(quintptr Wnd) { return SysSetWindowTheme(Wnd, false); }
void InitializationDpiAware() {}
bool RefreshScreenIcons() { return true; }
void SysSetErrorMode(bool Suppress) { Q_UNUSED(Suppress); }
void BeginUpdateEx(const QString &, quintptr) {}
void EndUpdateEx(const QString &, quintptr) {}
// Tab (9) and Enter (13) count, the space (32) does not; neither does Delete as character 127.
bool IsControlCodeKey(int Key) { return Key < 32; }

// Clearing Settled makes the next version query fill the facts again, while the administrator flag
// stays false until InitialWinSys runs.
void ResetWinSysState() { State() = TWinSysState(); }

} // namespace WinSys
