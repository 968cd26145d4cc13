#pragma once
// Note-set maintenance (unit BldNotes): the radix of a text note set (notes
// per note file), re-indexing its files to another radix and removing files
// that do not fit the radix.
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

} // namespace BldNotes
