#pragma once
// Note-set maintenance (unit BldNotes): the radix of a text note set (notes
// per note file), re-indexing its files to another radix and removing files
// that do not fit the radix, and renaming a set with its folders.
#include "core/Services.h"

#include <QString>
#include <functional>

namespace BldNotes {

// Shows a line of progress; may be empty.
using TStatus = std::function<void(const QString &)>;

// Sets the radix in the catalogue entry and in the control file. False after
// a report for an unknown set or an unreadable or unwritable control file.
bool UpdateRadix(const QString &Name, int Radix);
// Deletes the note files of a text topic or verse set whose numbers are not
// a multiple of its radix (each logged). False for an unknown set.
bool DeleteExtraneousNotesetFiles(const QString &Name);
// Redistributes the notes of a text set into files of NewRadix notes: new
// "$" files first, then the radix is stored, then the old files go and the
// new ones take their names. When the radix cannot be stored the "$" files
// are deleted and the set stays as it was.
bool ReIndexNote(const QString &Name, int NewRadix, const TStatus &StatusText, const QString &Folder);
// Renames a text set: its folders, note map, catalogue entry and control
// file, tool-bar links and desktops. A folder or map rename that fails
// part-way moves back what had moved; the result is then False.
bool RenameNoteModule(const QString &OldName, const QString &NewName);

// What a rename needs of the main window (set by the program).
struct TRenameHooks {
    Services::THook<bool(const QString &Old, const QString &New)> RenameModuleNameInDesktops{
        "BldNotes.RenameModuleNameInDesktops", [](const QString &, const QString &) { return true; }};
    // " Old " becomes " New " in the link of every tool-bar button.
    Services::THook<void(const QString &Old, const QString &New)> RenameModuleInButtons{
        "BldNotes.RenameModuleInButtons"};
};
TRenameHooks &RenameHooks();

} // namespace BldNotes
