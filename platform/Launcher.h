#pragma once
// Starting other programs and opening documents, web addresses and help
// files. A program is always started with an argument vector, never through a
// shell, so no text that reaches it can become a command line.
#include <QString>
#include <QStringList>
#include <functional>

namespace Platform {

// Starts Program detached with Arguments; false when it could not start.
using TProgramLauncher = std::function<bool(const QString &Program, const QStringList &Arguments)>;
bool LaunchProgram(const QString &Program, const QStringList &Arguments);
// Replaces the launcher (tests record the calls instead); null restores it.
void SetProgramLauncher(TProgramLauncher Launcher);
// Starts Program with Arguments; with Wait, returns only once it has ended
// (no time limit). True when it started. An installed launcher takes the
// call instead (and is not waited for).
bool RunProgram(const QString &Program, const QStringList &Arguments, bool Wait);

// Opens Target (a file, folder or web address) in the desktop's default
// application: "xdg-open" with Target as its one argument. An empty target
// or one beginning with "-" (which the opener would read as an option) is
// refused.
bool OpenWithDesktop(const QString &Target);

// Opens a compiled help file at a topic number, or at its default topic when
// Topic is below 1. The program's own help viewer ("kyvhelp" in the program
// folder) gets the file and the topic as two arguments; without it the file
// opens in the desktop's default application. False when the file is missing
// or nothing could be started.
bool OpenHelpFile(const QString &HelpFile, int Topic);
// Ends the help viewers that OpenHelpFile started and that still run (the
// program's help closes with it).
void CloseHelpViewers();
// Name of the program's own help viewer.
inline const QString HelpViewerName = QStringLiteral("kyvhelp");

} // namespace Platform
