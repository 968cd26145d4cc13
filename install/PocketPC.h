#pragma once
// The device file layer (unit PocketPC): the file operations that the device
// copy uses to put modules, fonts and program files on its target. The
// target is the companion reader's data folder on this computer (the local
// folder, "Sandbox" mode; Platform::DeviceTarget): every operation works on
// that folder with the program's own file routines. The handheld form over a
// remote device interface is not built, since no such device is reachable
// here; the answers that only it would give are noted at each routine.
//
// Paths use "/"; folders end with "/".
#include <QString>
#include <QStringList>

#include <functional>

namespace PocketPC {

// The local folder is the target (always true here).
bool IsSandbox();
// The text the main window appends to the device copy command's caption:
// empty for the local folder.
QString GetMenuItemCaption();

// Nothing to connect to: true.
bool Connect();
bool Disconnect();
// A device target is present: the local folder always is.
bool IsPocketPCExist();

// The device folders by the shell folder numbers the device copy asks for:
// 2 (programs menu), 5 (documents) and 38 (program files) give the target
// root, 20 (fonts) the root + "Fonts/"; other numbers give the root too.
QString GetSpecialFolderPath(int id);
QString ProgramsFolder();
// The folder of the target root (the companion reader's data folder).
QString TargetRoot();
// Special folder 2 + Name + ".Lnk".
QString GetShortCutNamePath(const QString &name);

// The name a module file gets on the target: the name lower-cased with the
// first letter of stem and extension upper-cased; a stem equal to its
// folder's name takes the folder's form; a stem of a letter and five digits
// (note files, fast indexes) is lower case; the module file names
// ("Text.Dat", "XrefNdxs.Dat", ...) in their one spelling. Returns the folder
// joined with that name.
QString CanonicalFileName(const QString &path);
// Six characters, the last five digits (note files "t00001", fast indexes
// "x00100").
bool IsNumberedStem(const QString &stem);
// CanonicalFileName, and an existing file of that name in another letter
// case renamed to it (so the target never holds the name twice).
QString CreateCaseSensitiveFileName(const QString &path);
// The canonical module file names.
const QStringList &CanonicalModuleFileNames();

// Both files exist with equal size and last-write time.
bool CompareFileSizeAndDate(const QString &local, const QString &device);
// Copies Source to Target under its canonical name. An identical target
// (size and time) is left alone; otherwise the bytes go to a temporary file
// beside Target, renamed over it when whole, so a running companion reader
// never reads half a file. Progress, when given, is told 100 at the end.
using TProgress = std::function<void(int percent)>;
bool CopyFileToDevice(const QString &source, const QString &target, const TProgress &progress = {});
bool CopyFileFromDevice(const QString &source, const QString &target);
bool CopyFileOnDevice(const QString &source, const QString &target);
bool MoveFileOnDevice(const QString &source, const QString &target);

// Makes Folder with all its parents.
bool CreateDirectory(const QString &folder);
bool DirectoryExists(const QString &folder);
// True when the file is gone afterwards (retried while it is busy).
bool DeleteFileOnDevice(const QString &file);
// Removes an empty folder; an absent one counts as removed.
bool DeleteDirectoryOnDevice(const QString &folder);
// Deletes File, then each parent folder that is left empty, upward; never
// the target root nor a folder directly under it, and never a folder that
// still holds something, so the file's siblings stay.
bool DeleteFileAndDirectoryOnDevice(const QString &file);
// A font in use cannot be replaced on a handheld; a local font can: true.
bool DeleteFontFileOnDevice(const QString &file);
// Appends the names (no folders, no names beginning with ".") of the files
// matching Pattern, sorted; true when any.
bool ReadFilesOnDevice(const QString &pattern, QStringList &names);
// The size in bytes (64 bits); -1 when the file is missing.
qint64 GetFileSize(const QString &file);
// A local file is never held by a handheld program: false.
bool IsFileInUse(const QString &file);
// Shortcuts are a handheld's menu entries: nothing to do, true.
bool CreateShortCut(const QString &name, const QString &target);
// The handheld's missing runtime; nothing is missing for the local folder.
QString IsDotNetInstalled();
// The local forms report through the file routines themselves.
QString GetError(const QString &function, const QString &argument, int code);

} // namespace PocketPC
