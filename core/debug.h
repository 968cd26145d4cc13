#pragma once
// The developer's debug folder and its dump files (unit debug). The folder is
// the user data folder; on the developer's own computer it is the folder
// "Debug" in the developer work folder, when one is set and can be written.
#include <QString>
#include <QStringList>

class TStringList;

namespace debug {

// Sets the debug folder and deletes the dump files of the previous run. A
// developer debug folder that cannot be written is reported (start-up log and
// a warning) and the user data folder serves instead.
void InitializationDebug();
void FinalizationDebug();

// The debug folder (ends in "/"); empty before InitializationDebug.
QString DebugFolder();
// The debug folder joined with the file-name part of Name.
QString DebugPathAndFileName(const QString &Name);
// Whether the folder part of FileName is the debug folder.
bool IsDebugPath(const QString &FileName);
// The developer work folder ([Registry] "DeveloperWorkFolder" of User.Ini)
// with a trailing "/"; empty when none is set. The developer tools read their
// inputs from it and write their working files there.
QString DeveloperWorkPath();
// The main window's DebugFlg; false while there is no main window.
bool DebugMode();
void DebugMsg(const QString &Text);

// Appends "***", Title, an empty line and each line of Lines (numbered,
// wrapped at 120 characters) to "Debug.Txt" and saves it as "Debug.Txt" + Title.
void DumpStrings(const QString &Title, const QStringList &Lines);
// Appends "*** " + Text to "Component.Txt".
void DumpFormMsg(const QString &Text);
// N + 1000 in decimal without its first character ("005" for 5, "234" for 1234).
QString DumpInt(int N);
// Copies Startup.Log of the user data folder to the user's desktop.
bool CopyStartupLogFileToDesktop();

// The debug folder used on the developer's own computer: "Debug/" in the
// developer work folder; empty when no work folder is set.
QString DeveloperDebugFolder();

} // namespace debug
