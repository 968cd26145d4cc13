#pragma once
// Stand-ins for the neighbours of the module catalogue (unit BibleFil): what
// it needs of units that are not built yet (the screen-recorder filter, the
// user configuration's registry section, the system's shared data folder),
// plus the command line and program file that start-up reads, which tests
// set. (core/BibleFilStandIn.h is the other way round: a stand-in for the
// catalogue itself, which start-up uses until the catalogue is installed.)
//
// The catalogue reaches them only through namespace BibleFilNeighbourStandIns,
// so the real units can land at any time without clashing with these bodies. When a
// real unit is on main, the body here forwards to it; once all forward, the
// callers switch to the real names and this file goes.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace BibleFilNeighbourStandIns {

// ---- text

// The one-byte (extended ANSI) form of a text and back.
QByteArray UnicodeToAnsiBytes(const QString &text);
QString AnsiBytesToUnicode(const QByteArray &bytes);

// ---- operating system

// The per-user data base folder and the folder shared by all users; on this
// platform XDG_DATA_HOME and the first of XDG_DATA_DIRS, each with "/".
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

// ---- later subsystems

bool IsScreenRecorderActive();
bool IsModuleLoadedForScreenRecorder(const QString &abbr, uint8_t moduleCode);
// Setting ScanForKyvCD of section [Registry] in User.Ini; a missing key is true.
bool ScanForKyvCD();
void SetScanForKyvCD(bool value);

} // namespace BibleFilNeighbourStandIns
