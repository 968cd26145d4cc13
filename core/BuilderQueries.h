#pragma once
// The note editor's checks that the note-set builder shares, as named hooks
// (see core/Services.h). The builders never link the editor's hooks the other
// way round: the program's installation sets these from the note editor's own
// routines. Each stand-in does what a build with nothing to report would do.
#include "core/Services.h"

namespace Services {

struct TNoteEditorChecks {
    // The orphan-check state after Line (1: check the tokens of the line).
    THook<quint8(quint8 State, const QString &Line)> SetOrphanCheck;
    // True when the hyphens and dashes of Line are balanced.
    THook<bool(const QString &Line)> Edit_FormCheckHyphens;
    // True when Line is the text of a verse that has not been turned into a note.
    THook<bool(const QString &Line)> IsVerseTextMarker;
    // True, with the pair in Pair, when a period stands where a comma belongs.
    THook<bool(const QString &Line, QString &Pair)> Edit_CheckForPeriodsForCommas;
    TNoteEditorChecks();
};
extern TNoteEditorChecks NoteEditorChecks;

} // namespace Services
