#pragma once
// The citation footnotes of a note set gathered into one sorted list,
// "Footnote.Dat" in the set's control folder, so that an editor can check
// the citations against each other. Each footnote is filed under a key made
// of its work's title and its book, chapter and section numbers; brace
// errors, malformed cross references and citations that run backwards
// within one work are reported.
#include <QString>
#include <QStringList>

namespace BmFootnotes {

// The tool action on the set named in the runner's source-path box; false
// (nothing done) when the catalogue does not hold it.
bool ExtractFootnotesFromNoteSet();
// The lines of "Footnote.Dat" for the merged lines of a set, before the
// sort check.
QStringList ExtractFootnotes(const QStringList &lines);
void GetSortKey(const QString &footnote, QString &key);
void FixNumbers(const QString &text, QString &result);
bool SkipFootnote(const QString &text);
void FootNoteSortCheck(QStringList &lines);

void RegisterBuilder();

} // namespace BmFootnotes
