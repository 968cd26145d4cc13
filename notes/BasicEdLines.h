#pragma once
// The line work of the notes editor (unit BasicEd, the part without widgets):
// soft line breaks that show long lines wrapped in the edit control and are
// joined again before every check, format and save; word wrap while typing,
// indents and tab stops; markup codes around a selection; case changes; and
// the HTML codes a pasted text may bring.
//
// A soft break is a continuation line that begins with SoftBreakPrefix(): a
// noncharacter followed by "©", so that the edit control shows "© " at its
// start. The noncharacter never comes from outside: loaded and pasted text
// has it replaced (ReplaceSoftBreakMarkers), so LineJoin(LineSplit(x)) == x
// for every text the editor holds, a "©" typed by the user included.
#include "core/KyvTypes.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace BasicEd {

// The noncharacter that opens a continuation line, and what replaces it in
// text that arrives from outside.
// (The first two noncharacters mark frames inside Qt's text documents.)
inline constexpr char16_t SoftBreakMarker = 0xFDEF;
inline constexpr char16_t SoftBreakMarkerReplacement = 0xFFFD;
// Marker + "©": the start of a continuation line before its blank.
QString SoftBreakPrefix();
// Each marker of Lines becomes the replacement character; the rows
// (0-based) that held one, for the report.
QList<int> ReplaceSoftBreakMarkers(QStringList &Lines);
QString ReplaceSoftBreakMarkers(const QString &Text, int *Count = nullptr);

// The wrap column for a client width: Width x 36 / the pixel width of
// "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ" in the editor font, 23..70.
int WrapColumnFor(int ClientWidth, int SampleWidth);
inline constexpr int MinWrapColumn = 23;
inline constexpr int MaxWrapColumn = 70;

// Long lines cut at their last blank at or before WrapColumn into
// continuation lines; lines in formatted text whose first token is "&&&"
// stay whole, and so does a line with no blank to cut at. In an analytical
// module only the literal part (from Analytical::StartOfLiteral) is cut.
void LineSplit(QStringList &Lines, TNoteType NoteType, TNotePtr NotePtr, int WrapColumn);
// The cutting of LineSplit from row FirstRow on; rows above it stay whole.
void LineSplitFrom(QStringList &Lines, int FirstRow, int WrapColumn);
// Every continuation line joined to the line above; a marker left inside a
// line (its line break deleted by hand) is dropped with its "©".
void LineJoin(QStringList &Lines);
// Offsets (lines joined by CR LF) of one character in the joined and in the
// split text: a soft break stands for the blank it was cut at.
int SplitOffset(const QStringList &Split, int JoinedOffset);
int JoinedOffset(const QStringList &Split, int SplitOffset);
// Whether Lines holds a continuation line.
bool HasSoftBreaks(const QStringList &Lines);

// The leading blanks of S.
QString SmartIndent(const QString &S);

// S is one of the nine paired markup codes.
bool IsBalancedFormatCode(const QString &S);

// Over the whole text: an opening (odd) occurrence of Code gets a blank
// before it unless it follows a line start, a blank, "‘" or "“"; a closing
// (even) one loses the blank before it. True when a line changed.
bool LineFixCodes(QStringList &Lines, const QString &Code);

// One step of the case change: lower case to upper; upper case to lower
// unless it follows a blank, a line break or a punctuation mark other than
// "’". Repeated: "all words" -> "ALL WORDS" -> "All Words".
QString ChangeTextCase(const QString &Text);

// HTML codes as markup ("<i>" to "\@" and so on), escaped "!!<" forms kept,
// numeric character references as characters. True when a line changed.
bool ReplaceHtmlCodesWithKYVCodes(QStringList &Lines);

// Word wrap of the typed blank. Line is the caret's line, Column the
// caret's 0-based position in it. When the line is wrapped: Line keeps the
// text up to and including the blank it was cut at, NewLine is the line to
// insert below and NewColumn the caret's position in it.
struct TWordWrap {
    QString Line;
    QString NewLine;
    int NewColumn = 0;
};
bool WordWrapAtSpace(const QString &Line, int Column, int WrapColumn, TWordWrap &Result);

// The caret's new 0-based position for a Tab (Back: Shift+Tab) at Position
// with stops every TabWidth columns.
int TabStopPosition(int Position, int TabWidth, bool Back);

// The row of the first line longer than the limit of long lines on save
// (1024, 128 after a poetry control line, times 8 at the developer level; a
// poetry control line holding "\^" exempt); -1 when none.
int FirstLongLineOnSave(const QStringList &Lines, bool Developer);

// The bounds of markup codes around a selection [SelStart, SelEnd) of Text:
// the end runs forward to the first blank, "-", line break, "—" or "…" (for
// a script kind, the first character not of that script), the start back to
// a blank, "-", line break or "—". Italics take blanks off both ends.
enum TFormattingCode { fcBold, fcUnderline, fcItalics, fcSmall, fcLarge, fcHebrew, fcGreek, fcLatin };
void FormatCodeBounds(const QString &Text, int SelStart, int SelEnd, TFormattingCode Kind, int &Start, int &End);

} // namespace BasicEd
