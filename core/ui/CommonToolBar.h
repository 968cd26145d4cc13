#pragma once
// The tool-bar routines every subsystem calls on the main window: the
// buttons' captions, hints and shortcuts set up again (after a desktop is
// loaded, the customisation dialog, a screen-reader change), the two
// floating-window look-up buttons, and the dictionary command posted from a
// menu item. The main window installs the first two while it exists; with
// no window they do nothing.
#include "core/Services.h"
#include "core/ui/CoreUiHooks.h"

class QAction;

namespace Common {

void SetButtons();
void SetButtonsForFloatingWindowLookups();
// When MenuItem is enabled, posts CM_ExecuteDictionary to the main window
// (whatever the item: the callers all pass View Dictionary); nothing
// otherwise or without a main window.
void DoClick(const QAction *MenuItem);

} // namespace Common
