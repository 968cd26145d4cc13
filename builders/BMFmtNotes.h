#pragma once
// Commentary note order and the notes map. A commentary's notes are written
// in Bible order, one per verse; FmtNotes renumbers them into the compiled
// commentary order (the New Testament may come first) and saves the set's
// preamble as "Copyrite.Dat"; BuildNotesMap writes the bit map of the notes
// that hold text, which becomes the module's "Index.Dat".
#include <QString>

namespace BMBldNts {

bool FmtNotes(const QString &module);
bool BuildNotesMap(const QString &module);

} // namespace BMBldNts
