#pragma once
// Loading and saving the current desktop (units Env and Desktop, the part
// that joins files, working state and windows): a desktop file becomes the
// main window's settings and its child windows, and the working state
// becomes the current desktop's file.
//
// The child windows are made and described by the widget layer through the
// named hooks of shell/ShellHooks.h (shell/ui/DesktopWindows installs them;
// tests fake them), so that this unit stays free of widgets.
//
// Faults this unit never repeats: a desktop that cannot be applied is
// reported with its file and line and kept (never sent to the trash); the
// default desktop is restored for this run instead. A save that fails says
// so. While a file is read the desktop-loading flag is set, so that a second
// load, a restore of the default desktop or window synchronisation started
// in the middle of it (pending messages run between windows) wait.
#include "core/Services.h"
#include "shell/DesktopFile.h"
#include "shell/ShellHooks.h"

#include <QDate>
#include <QList>
#include <QString>

namespace DesktopLoad {

// Reads Path into the working state; with Merge the open windows, the title
// and the tool paths stay. False when the file could not be read or was
// damaged (reported; the default desktop is restored for this run).
bool EnvDeskTopLoad(const QString &path, bool merge);
// Writes the working state to Path (see Desktop::EnvDeskTopSave); a path
// that does not name the current title is corrected to the title's file.
bool EnvDeskTopSave(const QString &path);
// The current title's desktop; false, quietly, when it is locked.
bool SaveCurrentDesktop();
// Saves the current desktop, then loads Title's. A locked desktop asks
// first (QueryDeskTopLocked); declining keeps the previous title.
bool LoadDesktop(const QString &title, bool merge);
// Rebuilds the default desktop from the template and loads it.
bool RestoreDefaultDesktop(bool saveCurrentFirst);
// The start-up: the chosen desktop (Desktop::ChooseStartupDesktop), or the
// default one when none can be read.
void EnvDeskTopSetUp(bool daily);

// Installs the core services' desktop hooks and the desktop commands.
void InstallServiceHooks();

} // namespace DesktopLoad
