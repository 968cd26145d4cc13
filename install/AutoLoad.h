#pragma once
// Pending module archives (unit Startup): archives listed in the user data
// folder's "AutoLoad.Lst" are installed at the next start, never while the
// program runs; and the start-up's move of text modules into the user data
// folder.
//
// Each archive is installed into a new folder beside its target, which takes
// the old module's place only when the whole archive was installed; a failed
// or untitled archive is kept where it lies, reported once, and the next one
// is installed. Only the volumes of an installed archive are deleted, and
// only inside the program's data folders.
#include "core/KyvTypes.h"

#include <QString>

namespace AutoLoad {

// Installs the archives of AutoLoad.Lst (the list is removed) and returns
// how many modules were installed, after the search of the program folder for
// new archives (the same search for every Mode).
int AutoLoadModule(int mode);

// The main window's check on activation: when AutoLoad.Lst exists, tell the
// user (message WarningAddNewModules) and close the main window, once.
void AutoLoadModules();
extern bool ApplicationCloseMessage;

// Moves the text modules (GRK, HEB, TPC, NTS) that lie in the program or
// the shared data folder into the user data folder, migrating old folder
// names and renaming obsolete book-name lists on the way.
void MoveTextFilesToUserDirectory();
// Moves a text module's note folders (and for NTS its note map) into
// NewFolder; when a move fails part-way, what moved is moved back.
bool MoveTextFileToUserDirectory(const QString &moduleAbr, TNoteType noteType, const QString &newFolder);
// Renames note folders named with the abbreviation cut to six characters.
bool MigrateToNewDirectoryFormat(const QString &moduleAbr);
// "BookName.Lst" of exactly 66 lines becomes "NewBkNms.Lst".
void RenameBookNameFile(const QString &folder);

// Puts AutoLoadModule and AutoLoadModules into the start-up hooks.
void InstallServiceHooks();

} // namespace AutoLoad
