#pragma once
// Editor text helpers (unit Editrtns): loading the text to edit, from a note
// or a file, with its clean-up; a dictionary index arrives in the form a
// person edits.
#include "core/KyvTypes.h"

#include <QString>

class TStringList;

namespace Editrtns {

// etFile: the lines of FileName; etNoteSet: note NoteNmbr of the module, each
// control character other than CR and LF shown as "%", "***Possible Missing
// Codes" lines dropped and surplus blank lines tidied. An index note (a
// "$Index" first line) is turned into its external form. False when nothing
// could be read.
bool Edit_FormLoadTextFile(TStringList &Lines, const QString &FileName, TEditType EditType, TNoteType NoteType,
                           TNotePtr NotePtr, int NoteNmbr);

} // namespace Editrtns
