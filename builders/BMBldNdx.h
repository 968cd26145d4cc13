#pragma once
// Index markers proposed from a word list. The note set's control folder
// holds "Index.Dat", a list of capitalised words (one per line, its first
// token); every paragraph of the set that names one of them gets the marker
// line " &&& " + word + " - " at its end, unless the paragraph already
// indexes that word. The editor then writes the descriptions, and the index
// builder (BmFmtNdx) collects the markers.
#include <QString>
#include <QStringList>

namespace BMBldNdx {

// The tool action on the set named in the runner's source-path box; false
// when the catalogue does not hold it.
bool InsertIndexEntriesFromListIntoNoteset();
// Inserts the markers into the lines of one note file; true when any was.
// Words is sorted by code units.
bool ProcessNoteSet(QStringList &lines, const QStringList &words);
// The index of Text in SortedList (code-unit order, exact), -1 when absent.
int IsInList(const QStringList &sortedList, const QString &text);
bool IsStartOfParagraph(const QStringList &lines, int index);
// The word list file's lines reduced to their first tokens and sorted.
QStringList PrepareWordList(const QStringList &lines);

void RegisterBuilder();

} // namespace BMBldNdx
