#pragma once
// Reference notation of the auto formatter: chapter and verse separators by
// the user's verse style, superscript verse numbers, verse-list lines as
// links, verse-only links of commentary notes, links taken out before they
// are built again, and the "[]" markers the note-set builders put around
// verse text. Also the editor's test whether a row lies in preformatted text.
#include "core/KyvTypes.h"

#include <QString>

class TStringList;

namespace AutoFmt {

// The reference with its separators in English style, by the main window's
// verse style (English, French or German).
QString FormatVerseStyleToEnglish(const QString &Reference);
QString FormatVerseStyleToEnglish(const QString &Reference, TVerseStyle Style);
// ": " and " :" closed up; a token with several ":" keeps only its first
// («1:5:7» becomes «1:5,7»).
QString FormatForeignPassage(const QString &Reference);
// Superscript verse numbers («3¹⁶») to "3:16", and "GK-" numbers to their
// superscript letters.
QString FormatMixedUnicodeReferencesToEnglish(const QString &Text);
void FormatMixedUnicodeReferencesToEnglish(TStringList &Lines);

// Verse-list lines ("#" ...) become one link at the end of the line above.
void FormatVerseLinks(TWorkSpace &WorkSpace);
// In a commentary note, links of bare numbers get the note's book (and
// chapter when they hold no ":" or ".").
void AddBookAndChapterToNoteHyperlinks(TStringList &Lines, TNotePtr NotePtr, int NoteNmbr);
// Every verse link as plain text.
QString StripVerseHyperLinks(const QString &Text);
// Verse text between "[]" pairs set bold; "???" removed and "??" read as "[]".
void BoldVerseText(TStringList &Lines);
// The line still holds a verse-text marker ("[]" or "??").
bool IsVerseTextMarker(const QString &Line);

// Whether the row of character position SelStart (rows joined by CR LF, as
// an edit control counts them) lies in preformatted text: "\-" and "\="
// lines end it, "\+" lines begin it; a Strong's note set is always in it.
bool IsInFormattedText(const TStringList &Lines, int SelStart);
bool IsInFormattedTextByRow(const TStringList &Lines, int Row);

} // namespace AutoFmt
