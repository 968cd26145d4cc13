#pragma once
// The Strong's number check of a Bible text module against the concordance
// "_WigramConcordance" (converter CheckStrongsNumber). The concordance's
// numbers per verse are kept in the cache "_Strongs.Exp" in its control
// folder; the cache is rebuilt when it is missing, unreadable or older than
// the concordance's control files. Findings go to "Errors.Txt", "Verses.Lst"
// and the addendum "_WigramConcordance.Exp" in the debug folder.
#include "core/KyvTypes.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace CheckStrongsNumber {

constexpr int TotalVerses = 31102;
using TNumbers = QList<int>;
using TVerseNumbers = QList<TNumbers>; // index = verse number (0 unused)

// True when the error list is empty.
bool CheckTranslationForStrongsNumbers(const QString &module);
// Registers the tool runner's action.
void RegisterBuilders();

bool GetStrongsFromWigram(TVerseNumbers &verses, bool hebrew, QStringList &errors, TNoteType type, TNotePtr ptr);
bool CreateStrongsNoteset(const TVerseNumbers &verses, QStringList &errors, const QString &folder);
bool LoadStrongsNoteset(TVerseNumbers &verses, QStringList &errors, const QString &folder);
// The numbers of one verse's lines; false when none.
bool GetStrongsNumbersFromLines(const QStringList &lines, int verse, const QString &reference, bool trModule,
                                TNumbers &numbers, QStringList &errors, TNumbers &preBracket);
bool CompareStrongsNumbersForVerse(int verse, const QString &reference, const TNumbers &concordance,
                                   const TNumbers &module, QStringList &errors, const TNumbers &preBracket);
QString DeleteFootnotes(const QString &text);
TNumbers VerbParsingsCombine(const TNumbers &numbers, bool nt);
TNumbers VerbParsingsExpand(const TNumbers &numbers);
TNumbers DeleteNegativeNumbers(const TNumbers &numbers);
bool IsIgnoreNumber(bool nt, int number);
int IsNumberInList(int number, const TNumbers &numbers);
bool IsSkipVerse(int verse);
// The verb parsing code 8679..8809 of a name ("qal perfect"), -1 when none.
int GetVerbParsing(const QString &text);
bool IsVerbParsingCode(int number, bool nt);
// The addendum "_WigramConcordance.Exp" of the debug folder from the numbered
// comparison lines: per number left over in the translation, its verses.
void FixMissingNumbers(const QStringList &errors);

} // namespace CheckStrongsNumber
