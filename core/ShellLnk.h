#pragma once
// Shell shortcuts (unit ShellLnk): a shortcut is a desktop-entry launcher
// (".desktop"), the form that desktops and menus start programs from. The
// installers ask for ".Lnk" files; the name is given the ".desktop" ending.
#include <QString>

namespace ShellLnk {

// Nothing to set up or release: no component system is used.
void InitialShellLnk();
void FinalShellLnk();

// The launcher file written for LinkFile: ".Lnk" (any case) becomes
// ".desktop"; any other name gets ".desktop" appended.
QString LauncherFileName(const QString &LinkFile);
// The Exec value that starts Target (with "?" as a second argument when
// DebugFlag is set), quoted by the desktop-entry rules.
QString LauncherExec(const QString &Target, bool DebugFlag);
// Writes the launcher that starts Target in Target's folder. False when it
// could not be written (for example when LinkFile's folder does not exist).
bool CreateLink(const QString &Target, const QString &LinkFile, bool DebugFlag);

} // namespace ShellLnk
