#pragma once
// The child windows of a desktop (the window half of unit Env): each open
// text window described as a desktop block, and a block made into a window
// again through the opening routines' maker (MdiMake) and the window's own
// set-up (FormInit). Installed into the desktop hooks (DesktopLoad::Hooks).
#include "shell/DesktopFile.h"

#include <QList>

class TMdiChild;
class TMdiForm;

namespace DesktopWindows {

DesktopFile::TDesktopWindow Describe(TMdiChild *child);
// Text windows but the active one in child-list order, the active one, then
// image windows; each window once.
QList<DesktopFile::TDesktopWindow> CaptureWindows();
// A window whose module or version the catalogue lacks is skipped (true);
// false when no window could be made.
bool MakeWindow(const DesktopFile::TDesktopWindow &window);
// The work area of the screen the main window is on (QScreen).
DesktopFile::TScreenArea ScreenWorkArea();
// Every monitor's work area, the primary's first.
QList<DesktopFile::TScreenArea> ScreenWorkAreas();

// Every window painted at once; the focus to the active window when it is a
// reusable passage window of a Bible version that is not minimised, else to
// the first window that is not minimised.
void SetFocusForDesktop();
// The main window onto the monitor of the bounds the desktop gave, when it
// stands on another: on the bounds (maximised: the monitor's work area), or
// at the primary's corner when they lie off every monitor.
void PlaceMainWindow(TMdiForm &Main);
// After a load: the tool-bar buttons the desktop holds, their keys, the
// layout of the main window, the status line and the caption.
void LayOut();

// Installs the hooks above, the core desktop hooks and the desktop command.
void Install();

} // namespace DesktopWindows
