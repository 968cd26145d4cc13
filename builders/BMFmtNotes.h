#pragma once
// Commentary note order and the notes map. The note buffer writes every text
// note set of verses New Testament first (engine/DLLNotes.h). The engine
// reads a compiled commentary's note for verse v as record NoteMap(v), the
// same numbering; a compiled Bible text is a Bible, read verse by verse in
// Bible order. FmtNotes takes the header numbers back to the note files' own
// (one below the working file's), saves the set's preamble as
// "Copyrite.Dat", and moves the notes when the compiled records want another
// order: with the version record's first New Testament verse F and total T,
// note n of the note files becomes n - c + 1 from c = T - F + 2 on, and
// n + F - 1 below c. BuildNotesMap writes the bit map of the notes that hold
// text, which becomes the module's "Index.Dat".
#include "core/ModuleCodes.h"

#include <QString>

namespace BMBldNts {

// True when note files of a set whose version record has FirstNTVerse and
// TotalVerses and whose definition gives Code are already numbered in the
// order of the compiled records: F = 1; for a commentary also F the first New
// Testament verse of Bible order (23146 of 31102, the definition's default),
// the numbering the note buffer writes. A Bible text (mcBibleText) with
// F != 1 is always reordered into Bible order.
bool IsInCompiledOrder(int firstNTVerse, int totalVerses, TModuleCode code);

bool FmtNotes(const QString &module);
bool BuildNotesMap(const QString &module);

} // namespace BMBldNts
