#pragma once
// The content checks of one finished note before the note-set builder writes
// it: paired markup codes, Greek/Hebrew/Latin runs, footnote braces, the
// numbers inside footnotes, and the in-place rewrites of Strong's note sets
// and analytical texts. Findings go to the builder's log (BMBldNts::ErrorLog).
#include <QString>

class TStringList;

namespace BMChkNts {

// Checks a finished note paragraph by paragraph, rewrites what the working
// file needs (Strong's note sets, dictionary fast-index notes, paragraph
// marks of long notes, "¤") and writes its lines with PutNoteLine. False only
// when a write failed; the list is emptied.
bool CheckLineAndXrefs(TStringList &lines, int noteNumber, int &lastNote);
// True when the paragraph's paired codes balance and its Greek, Hebrew and
// Latin runs hold only letters of their script; False after the first
// finding, which has been logged.
bool CheckLine(const QString &paragraph);
// True when every reference link of the paragraph resolves in the associated
// Bible (a web address passes, and so does a note-number link such as
// "#12"); each unresolved link is logged. The paragraph's image links are
// collected and checked against the set's images on the way.
bool CheckXrefs(const QString &paragraph);
// Brace balance of the note; else Message names the fault ("C-Missing } in
// <...>" for a footnote left open, "D-Missing { in <...>" for a stray "}").
bool CheckNoteFootnotesAndNumbers(const TStringList &lines, QString &message);
// True when no comment footnote of the note holds a number and none is left
// open; else Message holds the footnote at fault.
bool CheckFootnoteNumbers(const TStringList &lines, QString &message);
// The "// _" and "$$ _" lines of a Strong's note set, split into their lines.
void FixStrongsNoteset(TStringList &lines);
// Deletes the "#" before a digit that is not a reference link (no bold code
// right before it).
void FixAnalytical(TStringList &lines);

} // namespace BMChkNts
