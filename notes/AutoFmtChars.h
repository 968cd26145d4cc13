#pragma once
// Character rules of the auto formatter: typographic double quotes, tight
// italic spans, lower case inside small-caps spans, the orphan rules that
// keep punctuation, codes and dashes on the line of their word, footnotes
// behind their punctuation, and Greek and Hebrew lexicon numbers as lexicon
// links. The editor's paragraph formatter, the HTML converter, the floating
// windows and the parsing updater call them as well.
#include <QString>

class TStringList;

namespace AutoFmt {

// The bold code and the start of a verse link ("\\#").
const QString &BoldCode();
const QString &LinkStartCode();
// The first blank-separated word of Text.
QString FirstWordOf(const QString &Text);

// The nine paired formatting codes, in the order the rules walk them:
// bold, italics, underline, bold underlined, Greek, Hebrew, Latin, small, large.
const QStringList &PairedCodes();

// Straight double quotes to typographic ones outside footnotes and bold
// text; false, after an error box, when their number is odd.
bool FormatDOSNotePunctation(TStringList &Lines);
// The italic codes moved inward, onto the first and last letter or digit
// of their span.
QString AutoFormatItalics(const QString &Text);
// Upper case inside small-caps spans lowered where it is not a word start.
void FormatSmallCaps(TStringList &Lines);
// Punctuation, codes and dashes glued to their words.
QString FormatOrphans(const QString &Text);
// A lone digit zero between blanks is the letter "O".
QString FormatZeros(const QString &Text);

// Every Greek or Hebrew lexicon number ("G25", "H430") of the lines as a
// lexicon link; one with punctuation attached is marked "???".
void FormatGreekHebrewLookups(TStringList &Lines);
// "{\\See Greek 25\\}" or "{\\See Hebrew 0430\\}" for a lookup token.
QString FormatGreekHebrewHyperLink(const QString &Token);

// True when a footnote block is followed by more ordinary text;
// FirstFootnoteLine is the first footnote line (-1 when none).
bool CheckForImbeddedFootNotes(const TStringList &Lines, int &FirstFootnoteLine);
// Punctuation after a footnote moved in front of it.
QString FormatFootnotes(const QString &Text);
// A verse link after a punctuation mark becomes a footnote.
void FormatFootNotesInNote(TStringList &Lines);

// The note's lines as one text (LF between lines) and back.
QString JoinLines(const TStringList &Lines);
void SplitLines(TStringList &Lines, const QString &Text);

} // namespace AutoFmt
