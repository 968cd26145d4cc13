#pragma once
// Recognisers for the few kinds of lines and in-line items that the tools
// walking marked-up texts line by line must agree on: document flow controls,
// poetry controls, batch separators, arrows, note-index and footnote markers,
// formatting escapes and alternate verse ids; and the note clean-up of
// invalid "!!" markers and the collection of footnotes.
#include "platform/StringList.h"

#include <QString>

namespace Common {

// The characters that may follow a backslash as an in-line code.
extern const QString FormattingEscapes;

bool IsDocumentFlowControl(const QString &s);
bool IsBreak(const QString &s);
bool IsPoetryControl(const QString &s);
bool IsBatchSeparator(const QString &s);
bool IsGoTo(const QString &s);
bool IsNoteIndexMarker(const QString &s);
bool IsFootNoteMarkerInNote(const QString &s);
// A footnote marker without its first and last characters; any other text as it is.
QString StripFootnoteMarkers(const QString &Text);
// "G" + digits gives the digits (a Greek Strong's number), "H" + digits the
// digits with a leading "0" (a Hebrew one), in either case, also inside a
// footnote marker; other text comes back unchanged.
QString ProcessGreekHebrewLookup(const QString &Text);
bool IsGreekHebrewLookup(const QString &Text);
// The character at Index (1-based) is part of a two-character escape.
bool IsFormattingCode(const QString &s, int index);
// "(" chapter ":" verse ")", possibly inside the small-text code "\!".
bool IsAlternateVerseId(const QString &s);

void DeleteNoteIndexMarkers(TStringList &lines);
// Removes every "!!" but the escaped "\!!"; with ClearBreaks a line whose
// first token is "\break" is emptied. Lines without "!!" are left alone.
void DeleteInvalidTokenMarkers(TStringList &lines, bool clearBreaks);
// The brace groups of the whole text, in order; true when none is left open.
bool GetFootnotes(const TStringList &text, TStringList &footnotes, bool commentOnly);

} // namespace Common
