#pragma once
// The helpers that carry a books file's entries into another file (unit
// BkMerge): taking off an old brought-forward block, dating the first entry
// that remains, and heading a month's text with its file name.
class TStringList;
class QString;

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

} // namespace BkMerge
