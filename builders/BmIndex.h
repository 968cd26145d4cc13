#pragma once
// The index note of a dictionary or book kept as a text note set. The first
// text line of every topic carries its headwords in bold; they become the
// lines of the set's index note ("$Index", then number + blank + headword),
// sorted for a dictionary, in topic order for a book. Topics whose titles
// name Bible references also give a verse index, written as the note export
// text module + "Index.Exp" in the user data folder.
#include <QString>
#include <QStringList>

namespace BmIndex {

// The tool action on the runner's Source module; true when the index note
// was written.
bool BuildDictionaryIndex();

// The index lines ("$Index" first) of the note files Files (the control
// file first, skipped), leaving out note IndexNote. Phrases: bold spans of
// several words are headwords too.
QStringList CollectIndexLines(const QStringList &files, int indexNote, bool phrases);
// The headwords (bold spans) of Text.
void GetDictionaryEntries(const QString &text, bool phrases, QStringList &entries);
// One headword as the index stores it.
QString CleanHeadword(const QString &headword);
void Reposition_The_An_A_InIndexLine(const QString &line, QString &result);
// The verse index of the index lines (after "$Index"); "#" is removed from
// every line it reads.
QStringList CreateVerseIndex(QStringList &indexLines, const QString &module);

void RegisterBuilder();

} // namespace BmIndex
