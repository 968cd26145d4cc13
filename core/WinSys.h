#pragma once
// The operating-system layer (unit WinSys): which system runs and who the
// user is, the special folders, write-access tests, the recycle bin, folder
// times, starting programs and opening documents, top-level windows and
// fonts. Registry entries are in WinSysRegistry.h; names, files, log and the
// thin per-call wrappers in the other WinSys* headers.
//
// One profile: the program behaves as on a current Windows (10 or later)
// without the compatibility layer. The user never counts as an administrator
// for a set-up decision (the program never installs system-wide), so every
// "machine" choice falls back to the current user. Special folders are the
// XDG folders; there are no short (8.3) names and no drive letters.
#include "platform/FindFiles.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

class TStringList;

namespace WinSys {

// Start-up and version ---------------------------------------------------

// Settles the version facts and the administrator flag (InitialKYV).
void InitialWinSys();
// Fills the version facts; true on the NT family (always here).
bool IsNTSystem();
// False: the program makes no system-wide change on anyone's behalf.
bool Is_Administrator();
// The flag settled by InitialWinSys.
bool IsAdministrator();
int MajorVersion();
int MinorVersion();
bool IsWinNT();
bool IsWinXP();
bool IsVista();
bool IsVistaOrLater();
bool IsWindows7();
bool IsWindows7OrLater();
bool IsWindows8();
bool IsWindows10();
bool IsWindows10OrLater();
bool IsUnsupportedWindows();
// False: the compatibility-layer paths of the program are not taken.
bool IsLinux();
// "(" + the running system's name and kernel version + ")".
QString SysVersion();
bool Is64BitWindows();
bool Is64BitProcessor();
// "Administrator Account" for the super-user (effective user id 0; a text
// only, it decides nothing), "Standard User Account" otherwise.
QString SysGetAccountType();
QString SysGetComputerName();
QString SysGetUserName();
// The Windows primary language id of the user's interface language.
int SysGetLanguageId();
int SysNumberOfProcessors();

// Folders (each with a trailing "/"; empty when the system names none) ------

// The Windows special-folder ids the program asks for.
enum TShellFolder : int {
    sfDesktop = 0x00,
    sfPrograms = 0x02,
    sfPersonal = 0x05,
    sfFonts = 0x14,
    sfCommonPrograms = 0x17,
    sfCommonDesktop = 0x19,
    sfAppData = 0x1A,
    sfLocalAppData = 0x1C,
    sfCommonAppData = 0x23,
    sfWindows = 0x24,
    sfSystem = 0x25,
    sfProgramFiles = 0x26,
    sfProgramFilesX86 = 0x2A,
    sfCommonDocuments = 0x2E,
};
QString GetShellFolder(int Id);

QString WindowsDeskTopDirectoryLocalUser();
QString WindowsDeskTopDirectoryAllUsers();
QString WindowsDirectory();
QString WindowsSystemDirectory();
// The user's font folder (fonts there are the user's installed fonts).
QString WindowsFontDirectory();
QString WindowsProgramFilesDirectory();
QString WindowsProgramFilesDirectory32Bit();
// Where the program's launchers go: $XDG_DATA_HOME/applications.
QString WindowsProgramLinkDirectory();
// The folder shared by all users: the first absolute folder of XDG_DATA_DIRS.
QString WindowsCommonDataFilesDirectory();
QString WindowsUserApplicationDataFilesDirectory();
// The per-user data base folder: XDG_DATA_HOME.
QString WindowsUserDataFilesDirectory();
// The user's documents folder.
QString WindowsUserDocumentsDirectory();
// Dir unchanged: the file systems here have no short names.
QString GetShortDirectoryName(const QString &Dir);
QString WindowsTempDirectory();
// True when Path lies in the temporary folder or in its parent; a parent
// that is the root folder is not taken (everything would be inside it).
bool IsWindowsTempPath(const QString &Path);
// Writes "id path" lines for every special folder the system names (report).
bool WindowsFolders(const QString &FileName);
// The installation folder from the uninstall entry's "UninstallString".
QString GetInstallPath();
QString GetSystemPathSeparatorCharacter();
bool IsUNCNetworkPath(const QString &Path);
// Creates Dir with its parents and checks that a small file can be written
// and deleted in it.
bool IsReadWriteAccess(const QString &Dir, bool SuppressErrors);
bool ReadWriteAccess(const QString &Dir, bool SuppressErrors);
// Moves the file to the desktop's trash (never a plain delete); true when it
// went there.
bool SysSendToRecycleBin(const QString &FileName);
// The first entry matching FileName (wildcards allowed) in Data; false, with
// Data cleared, when nothing matches.
bool SysFindFirstFile(const QString &FileName, Platform::FoundEntry &Data);
// Path lies on a removable volume (a mounted stick, card or disc).
bool SysIsRemovableDrive(const QString &Path);
// Moves a folder, replacing an empty target; reports a failure.
bool SysDirectoryRename(const QString &OldName, const QString &NewName);
bool GetDirectoryTime(const QString &Path, uint16_t &Year, uint16_t &Month, uint16_t &Day, uint16_t &Hour,
                      uint16_t &Minute, uint16_t &Second);
bool SetDirectoryTime(const QString &Path, uint16_t Year, uint16_t Month, uint16_t Day, uint16_t Hour,
                      uint16_t Minute, uint16_t Second);

// Processes and the desktop ----------------------------------------------

// Starts Program with Arguments (each reaches it as one argument, untouched);
// with Wait, returns only after it ended. True when it started.
bool SysWinExec(const QString &Program, const QStringList &Arguments, bool Hidden, bool Wait);
bool SysCreateProcess(const QString &Program, const QStringList &Arguments, bool Hidden, bool Wait);
// Opens a file, folder or address in the desktop's default application
// (the target is the opener's one argument); reports a failure.
bool SysShellExecute(const QString &FileName);
// The help file at a topic (the program's own viewer).
bool SysHtmlHelp(const QString &HelpFile, int Topic);

// Windows and fonts --------------------------------------------------------

struct TWindowListItem {
    QString ClassName;
    QString WindowText;
    quintptr Handle = 0;
};
using TWindowList = QList<TWindowListItem>;
// The program's own top-level windows, one item per class name and title.
void GetWindowList(TWindowList &List);
// The first window matching both (an empty text matches any); 0 for none.
quintptr SysFindWindow(const QString &ClassName, const QString &Title);
bool SysBringWindowToTop(quintptr Wnd);
// The installed font families, sorted.
void SysEnumFonts(TStringList &List);
// False for Wnd -1; else whether a family of that name (any case) exists.
bool IsFontInSystem(int64_t Wnd, const QString &FontName);
QString DefaultSystemFixedFont(uint32_t Wnd);
QString DefaultSystemVariableFont(uint32_t Wnd);
// False: no screen reader is asked for through the system parameters.
bool GetSystemParametersInfo(uint32_t Action);

// Things the desktop does itself here (all succeed and change nothing):
// visual styles, DPI awareness, the icon cache, the critical-error mode.
bool SysSetWindowTheme(quintptr Wnd, bool KeepTheme);
bool DisableThemes(quintptr Wnd);
void InitializationDpiAware();
bool RefreshScreenIcons();
void SysSetErrorMode(bool Suppress);
void BeginUpdateEx(const QString &Caller, quintptr Wnd);
void EndUpdateEx(const QString &Caller, quintptr Wnd);
bool IsControlCodeKey(int Key);

// Back to the state before start-up (for tests).
void ResetWinSysState();

} // namespace WinSys
