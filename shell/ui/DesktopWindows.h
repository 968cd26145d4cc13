#pragma once
// The child windows of a desktop (the window half of unit Env): each open
// text window described as a desktop block, and a block made into a window
// again through the opening routines' maker (MdiMake) and the window's own
// set-up (FormInit). Installed into the desktop hooks (DesktopLoad::Hooks).
#include "shell/DesktopFile.h"

#include <QList>

class TMdiChild;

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

// Installs the hooks above, the core desktop hooks and the desktop command.
void Install();

} // namespace DesktopWindows
