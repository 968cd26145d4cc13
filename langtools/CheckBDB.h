#pragma once
// The BDB cross-check (converter CheckBDB): every verse that the Hebrew
// lexicon "_BDB" lists for a Strong's number should carry that number in the
// literal translation "_Literal". "Errors.Txt" lists the lexicon's verses the
// literal lacks, "Missing.Txt" (the addendum) the literal's verses the
// lexicon does not list; both in the developer work folder.
#include "core/KyvTypes.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace CheckBDB {

constexpr int HebrewNumbers = 8674;
constexpr int LastOTVerse = 23145;

// Per Hebrew number 1..8674 (index = number), a verse list whose element 0 is the count.
using TNumberVerses = QList<TVerseListArray>;

// False, with one message and nothing removed or written, when no work
// folder is set, "_Literal" or "_BDB" is not in the catalogue, or one of
// them gives not a single verse or entry.
bool VerifyBDBStrongsSubsetOfAnalytical();

bool GetStrongsFromLiteral(TNumberVerses &literal, QStringList &errors);
bool GetVersesFromBDB(TNumberVerses &lexicon, QStringList &errors);
// The numbers of one literal verse line.
QList<int> StrongsOfLiteralLine(const QString &line);
void CompareAnalyticalWithBDB(const TNumberVerses &literal, const TNumberVerses &lexicon, QStringList &errors,
                              QStringList &addendum);
void DeleteDuplicateVerseListEntries(TVerseListArray &list);
void DeleteVerseListEntries(TVerseListArray &list);
QString VerseListToString(const TVerseListArray &list);
bool IsSkipStrongsNo(int number);

} // namespace CheckBDB
