#pragma once
// Stand-ins for the services that the module catalogue calls but other units
// provide and that are not built yet: the file layer, the paths file, the
// shared data folder of the system and a few hooks of later subsystems.
//
// The catalogue reaches them only through namespace CatalogueStandIns, so the
// real units can land at any time without clashing with these bodies. When a
// real unit is on main, the body here forwards to it; once all forward, the
// callers switch to the real names and this file goes.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace CatalogueStandIns {

// ---- text --------------------------------------------------------------------

// The one-byte (extended ANSI) form of a text and back.
QByteArray UnicodeToAnsiBytes(const QString &text);
QString AnsiBytesToUnicode(const QByteArray &bytes);

// ---- files and folders ---------------------------------------------------------

// File names compare without regard to case.
int CompareFileName(const QString &a, const QString &b);
bool File_Exists(const QString &fileName);
bool Directory_Exists(const QString &dir);
bool ForceDirectories(const QString &dir);
bool FileDelete(const QString &fileName);
// Moves Old over New (replacing it).
bool FileRename(const QString &oldName, const QString &newName);
bool FileCopy(const QString &source, const QString &target);
QString MakePath(const QString &dir);
// Drive letters do not exist here: every drive answers "absent".
bool IsDriveExistsEx(QChar letter);
// The last-write date of a file as "yyyy/MM/dd"; empty when it cannot be read.
QString FileDateText(const QString &fileName);

// Raw byte loading: a UTF-8 byte-order mark means UTF-8, any other file is
// taken byte by byte. False when the file cannot be read.
bool LoadFromFileRaw(QStringList &lines, const QString &fileName);
// The standard line loader (extended ANSI or UTF-8 with its mark).
bool LoadFromFile(QStringList &lines, const QString &fileName);

// ---- paths file ---------------------------------------------------------------

bool LoadConfigurationPaths(const QString &folder);
QString GetUserPath(const QString &defaultPath);
QString GetPublicPath(const QString &defaultPath);

// ---- operating system ------------------------------------------------------------

// The per-user data base folder and the folder shared by all users; on this
// platform XDG_DATA_HOME and the first of XDG_DATA_DIRS.
QString WindowsUserDataFilesDirectory();
QString WindowsCommonDataFilesDirectory();
// The folder of the running program file, with "/".
QString StartupPath();
// The running program file's own name.
QString ProgramFileName();
// Tests run the start-up as if the program file were elsewhere.
void SetProgramFile(const QString &filePath);
void ResetProgramFile();
// The program's command-line arguments without the program itself.
QStringList CommandLineArguments();
void SetCommandLineArguments(const QStringList &arguments);
void ResetCommandLineArguments();

// ---- later subsystems ------------------------------------------------------------

bool IsScreenRecorderActive();
bool IsModuleLoadedForScreenRecorder(const QString &abbr, uint8_t moduleCode);
// Setting ScanForKyvCD of section [Registry] in User.Ini; a missing key is true.
bool ScanForKyvCD();
void SetScanForKyvCD(bool value);

} // namespace CatalogueStandIns
