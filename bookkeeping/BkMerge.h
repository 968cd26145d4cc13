#pragma once
// Consolidation of a fiscal year's monthly files into one file each, and
// the helpers that carry a books file's entries into another file (unit
// BkMerge): taking off an old brought-forward block, dating the first entry
// that remains, and heading a month's text with its file name.
#include <QString>
#include <QStringList>

class TStringList;

namespace BkMerge {

// When a line holds Marker, deletes the lines from the top to the first such
// line and gives its first token in Date (else Date is empty); in every case
// then deletes the "???" lines.
void PurgeEntries(TStringList &Lines, const QString &Marker, QString &Date);
// Gives the first entry line a full date: a day or month-and-day token is
// completed from the left with Date, any other first token gets Date in
// front. An empty Date or a list without an entry changes nothing.
void AddDateToFirstEntry(TStringList &Lines, const QString &Date);
// "*", "* " + the bare file name, "*" on top, unless the text begins with a
// comment line or is empty.
void AddHeader(TStringList &Lines, const QString &FileName);

// Consolidates the months of the fiscal year up to the selected one: books,
// each bank account's statements and the travel logs become one file each
// under the name of their last month; the monthly files and the downloads
// go to the trash. A month whose text repeats an earlier month of the same
// kind is refused, naming both, and nothing changes. Every merged file is
// written beside its target first, so a failed write also changes nothing;
// then the merged files go in and the months leave the folder as one set
// (BkSave), and only after it the months go to the trash. True when the
// year was consolidated.
bool MergeBooks();
// True when the two texts are the same, line for line: a month copied onto
// the next one.
bool CheckForDuplicateFiles(const TStringList &Earlier, const TStringList &Next);
// The major codes of the valid accounts that files beginning with Prefix
// name, appended to Codes when not yet there.
void GetFilesForPrefix(const QString &Prefix, QStringList &Codes);

} // namespace BkMerge
