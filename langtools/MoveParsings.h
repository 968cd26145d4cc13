#pragma once
// Parsing markers of the analytical editor (unit MoveParsings): the markers
// that the smart move of parsing groups leaves behind, the test of whether a
// literal line already carries the parsings moved into it, and the parsing
// compare of a reworked "_AnalyticalCompare" note against "_Analytical".
#include "core/KyvTypes.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace MoveParsings {

// True when a "{" stands after the line's first character and before its
// first comment "{§" (or before its end when it has none).
bool MoveParsingsIsDone(const QString &line);

// The three characters that begin at the first "*■" of Text; empty without one.
QString ParsingMarker(const QString &text);
// A moved text with a "{" among its first three characters is trimmed, loses
// its parsing marker and gets one blank in front; any other comes back as is.
QString MoveParsingDeleteMarkerFromCopyText(const QString &text);
// After a move: the marker of the moved text deleted from the whole note text
// where the moved text stands in it ("_" read as a blank).
QString MoveParsingDeleteFootNoteMarkers(const QString &moved, const QString &whole);
// The verses First..Last, or with Ask and the user's consent the user verse
// list; the result is the highest index of List (-1 when it is empty).
int MoveParsingsSetRange(int first, int last, bool ask, QList<int> &list);

// The working files of a compare in the debug folder.
inline const QString OriginalFileName = QStringLiteral("Original.Txt");
inline const QString CompareFileName = QStringLiteral("ParsingCompare.Txt");
inline const QString ReferenceModule = QStringLiteral("_Analytical");
inline const QString CompareModule = QStringLiteral("_AnalyticalCompare");
inline const QString CompareDesktop = QStringLiteral("Analytical Old Testament Parsings Compare");

// Compares the edited note Lines with note Verse of "_Analytical". True when
// they match (or there is nothing to compare with); otherwise the reference
// lines, prefixed "»» " and marked "■" at the first difference, are appended
// to Lines.
bool AnalyticalParsingsCompare(QStringList &lines, int verse);
// True when the module is "_AnalyticalCompare".
bool IsAnalyticalParsings(TNoteType noteType, TNotePtr notePtr);
// The punctuation clean-up of parsing lines ("!!" kept as it is).
void FixParsingLines(QStringList &lines);
// Deletes every line that begins with "»» ".
void DeleteParsingsMarkup(QStringList &lines);
// Inside brace groups every blank, CR and LF becomes "$" (and back: "$$" a
// line break, "$" a blank).
QStringList ProtectBraces(const QStringList &lines);
QStringList RestoreBraces(const QStringList &lines);

void InitializationMoveParsings();
void FinalizationMoveParsings();

} // namespace MoveParsings
