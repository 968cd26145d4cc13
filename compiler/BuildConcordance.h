#pragma once
// The concordance side lists a build leaves in the user data folder: every
// word made of letters alone with its verse references ("ConcordanceEntries.Txt"),
// the words left out of that list because they occur nowhere or in more than
// 2000 verses ("ConcordanceExcludedItemsWithCounts.Txt"), and every such word
// with its verse count ("ConcordanceSummaryWithCounts.Txt").
#include <QList>
#include <QString>
#include <QStringList>

class TDBControl;

namespace BuildConcordance {

constexpr int kMostVerses = 2000;

void BuildConcordanceInitialization();
// Adds one word of the merge with its ascending verse (or note) numbers.
void BuildCondanceEntry(const QString &word, const QList<qint32> &verses);
// Sorts and saves the three lists in the user data folder and frees them;
// false when a file cannot be written.
bool BuildConcordanceFinal();
// Frees the lists unsaved (a failed merge).
void BuildConcordanceDiscard();

// The verses as compact references in Module: "Ge 1:1-3,5 2:4 Ex 3:2" (a run
// of consecutive verses of one chapter is its first and last verse).
QString VerseReferences(const TDBControl &module, const QList<qint32> &verses);

} // namespace BuildConcordance
