#pragma once
// Deleting modules from disk (unit DeleteHD): a module's files go to the
// trash, never deleted outright, and its catalogue entry is marked inactive;
// the entries go at the next start. Only what the entry names is touched:
// its note map, its note folders (the abbreviation and exactly two digits)
// or its compiled folder. Inside the program's folders (program, shared and
// user data) those folders go whole; a module elsewhere is deleted only when
// the user agrees, and then only its own files (the module files the
// compiler writes, the note files) go: the folder stays while anything else
// is in it, and a folder of the user's around it is never removed.
#include <QString>

namespace DeleteHD {

// False, changing nothing, when no active module has the abbreviation or
// the user keeps a module that lies outside the program's folders.
bool DeleteModule(const QString &Abbr);

// Removes the inactive catalogue entries, reconfigures the shared path,
// tells the user the program closes and asks the main window to shut down:
// open windows and the system library may still refer to a deleted module.
void DeleteModuleShutDown();
// DeleteModule, then DeleteModuleShutDown.
void DeleteModuleAndShutDown(const QString &Abbr);

} // namespace DeleteHD
