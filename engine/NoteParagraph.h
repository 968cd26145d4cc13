#pragma once
// The paragraph structure of a note (unit NoteParagraph). A note is stored as
// lines: each body line begins with one blank, further blanks indent it, and
// markup codes at a line's start mark poetry, tables, footnotes, cross
// references and list items. These tests read that structure: where a
// paragraph begins and of which kind it is, how its first two lines are
// indented, whether a line hangs from a list label and whether a paragraph is
// a block quotation. The rich-text conversion of notes (NoteRTF) is built on
// them; the editor, printing and the builders call them on their own.
//
// Line numbers (Index) are 0-based, as in the note's list of lines.
#include "platform/StringList.h"

#include <QString>

namespace NoteParagraph {

// The kind of a paragraph (one byte in stored state).
enum TTextType : quint8 {
    ttFootNote = 0,
    ttPoetry = 1,
    ttProse = 2,
    ttQuote = 3,
    ttTable = 4,
    ttXref = 5,
    ttPoetryLine = 6,
};

// NoteFormatType's results.
enum TParagraphFormat : int { pfFlat = 0, pfFirstLineIndent = 1, pfHangingIndent = 2 };

// The indentation of the paragraph at Index from its first two lines.
int NoteFormatType(const TStringList &lines, int index, int &hang, int &firstIndent, int &base);
// Whether line Index begins a paragraph. LineInParagraph is the number the
// line would have in the current paragraph (1 for its first); TextType is the
// current paragraph's kind, read and updated; PreviousType the kind of the
// paragraph before it.
bool IsParagraph(const TStringList &lines, int lineInParagraph, int index, TTextType &textType,
                 TTextType previousType);
// Whether a line whose first token is Token hangs from a list label; Lines
// may be null (the token alone decides).
bool NoteHangingIndent(const QString &token, const TStringList *lines, int index);
// Whether Token is a list label ("1.", "a)", "(b)", "IV.", "-" ...).
bool NoteHangingIndentCheck(const QString &token);
bool IsBlockQuoteParagraph(const TStringList &lines, int index);
int LastLineOfParagraph(const TStringList &lines, int index);
// The indentation behind a line's body blank: the blanks from its second
// character on; 0 for a line shorter than two characters.
int LeadingSpaces(const QString &s);
// The blanks at the start of S, from its first character.
int LeadingSpacesEx(const QString &s);
bool IsMacStyleParagraph(const QString &s);
QString DeleteMacStyleParagraphMarker(const QString &s);
QString StripLeadingFormattingCodes(const QString &s);

} // namespace NoteParagraph
