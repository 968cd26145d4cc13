#pragma once
// The search-results window: a search runs on a module and its found verses
// are shown as one text, each with its reference, the words that made the
// verse a hit highlighted. Only verses whose hits the present view shows are
// listed; at most the first 256 found verses are looked at.
#include <QList>
#include <QString>

class TDataBase;
class TPaint;
struct TSearchCtl;

namespace PaintSearch {

// Runs Text on Database over Low..High into Paint (SearchVerses, ChapterText,
// the text box); false when nothing was found or nothing of it is shown.
bool ProcessSearch(TPaint &paint, TDataBase *database, int low, int high, const QString &text, bool &phraseMode);

// Appends the shown verses of List (element 0 the count) to the painter's
// text, marked by the search entries First..Count; false when none is shown.
bool FormatVerses(TPaint &paint, TDataBase &database, const QList<qint32> &list, bool strongs, bool phraseMode,
                  const QList<TSearchCtl> &ctls, int first, int count);

// Drops the Strong's codes of Vector (element 0 the count) that the search
// did not mark: marked codes are negative and stay.
void EliminateStrongsNumbersNotInSearch(QList<qint32> &vector, int strongsBase);

} // namespace PaintSearch
