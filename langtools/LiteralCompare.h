#pragma once
// The literal translation against other versions (unit LiteralCompare): on
// the review desktop the verses of the module "Literal" show the words that a
// reviewer listed for them in the debug folder's "Compare.Txt".
#include "core/KyvTypes.h"

#include <QString>

namespace LiteralCompare {

// The desktop title under which the review marks are shown.
extern const QString ReviewDesktopTitle;

// Called by the verse reader for every verse. Under any other desktop title
// it returns Text at once, touching neither the catalogue nor a file. On the
// review desktop, for a verse of "Literal": "*" before the first occurrence
// (any case) of each word listed for the verse, and the words not found
// appended, each after a blank. The review list is read again only when its
// file time changes; the file and the module are looked at again at most
// once a second.
QString FlagUniqueWords(TNoteType noteType, TNotePtr notePtr, int verse, const QString &text);
// ---- the comparison of the literal translation with other versions

// The words of a text, lower-cased: "-" set apart (never first, never after
// another "-" or a word with capitals), "shalt" read "shall", "wilt" "will";
// grammar symbols kept unless KeepSymbols is false.
QStringList ExtractWords(const QStringList &lines, bool keepSymbols = true);
// Each word of First is similar when Second holds it, else different; with
// Second empty nothing is different.
void CompareVersion(const QStringList &first, const QStringList &second, QStringList &similar, QStringList &different);
// Marks the words equal to one of Marks (up to a "*") with "■" after them and
// a word holding a grammar symbol of Marks with "■" in front, writes them
// after "***" + Label in lines of at most 80 characters (three blanks in front)
// with the number of marks on the last, and removes the marks again. The
// number of words equal to a mark.
int DumpVersionWords(QStringList &words, const QStringList &marks, const QString &label, QStringList &out);
// Menu item 7: the verses of the user verse list against "AV", "RSV", "NIV",
// "NKJV" and "NLT"; the reports go to the debug folder.
void CompareVersionsWithLiteral();

// How many times the review list was read (tests).
int ReviewListLoads();
void ResetReviewList();

} // namespace LiteralCompare
