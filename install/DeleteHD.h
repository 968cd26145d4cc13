#pragma once
// Deleting modules from disk (unit DeleteHD): a module's folders go to the
// trash, never deleted outright, and its catalogue entry is marked inactive;
// the entries go at the next start. Only the module's own folders are
// touched: its note map, its note folders (the abbreviation and exactly two
// digits) or its compiled folder.
#include <QString>

namespace DeleteHD {

// False, changing nothing, when no active module has the abbreviation.
bool DeleteModule(const QString &Abbr);

// Removes the inactive catalogue entries, reconfigures the shared path,
// tells the user the program closes and asks the main window to shut down:
// open windows and the system library may still refer to a deleted module.
void DeleteModuleShutDown();
// DeleteModule, then DeleteModuleShutDown.
void DeleteModuleAndShutDown(const QString &Abbr);

} // namespace DeleteHD
