#pragma once
// Commentary note order and the notes map. The engine reads a compiled
// commentary's note for verse v as record NoteMap(v): the New Testament
// first (engine/DLLNotes.h), the numbering the note buffer writes text note
// sets in. FmtNotes takes the header numbers back to the note files' own
// (one below the working file's) and saves the set's preamble as
// "Copyrite.Dat"; a set whose version record gives a first New Testament
// verse F with F - 1 the New Testament's verse count (7958 of 31102) holds
// its notes in Bible order, and FmtNotes moves them into the engine's order.
// BuildNotesMap writes the bit map of the notes that hold text, which
// becomes the module's "Index.Dat".
#include <QString>

namespace BMBldNts {

// True when note files of a set whose version record has FirstNTVerse and
// TotalVerses are already numbered in the order of the compiled records:
// F = 1, or F the first New Testament verse of Bible order (23146 of 31102,
// the definition's default for commentaries), in which case the note files
// are numbered New Testament first as the note buffer writes them.
bool IsInCompiledOrder(int firstNTVerse, int totalVerses);

bool FmtNotes(const QString &module);
bool BuildNotesMap(const QString &module);

} // namespace BMBldNts
