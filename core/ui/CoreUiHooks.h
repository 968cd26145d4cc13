#pragma once
// The hooks of core's widgets: the main window's tool-bar routines that every
// subsystem calls (the buttons set up again, the two floating-window look-up
// buttons). The main window installs them while it exists; with no window
// they do nothing.
#include "core/Services.h"

namespace Common {

struct TToolBarRoutines {
    Services::VoidHook SetButtons{"Common.SetButtons"};
    Services::VoidHook SetButtonsForFloatingWindowLookups{"Common.SetButtonsForFloatingWindowLookups"};
};
TToolBarRoutines &ToolBarRoutines();

} // namespace Common
