#pragma once
// Text note sets: notes kept by Kyv as text files. The set's folders are its
// module path with two digits appended (one folder per span of notes), each
// note file holds Radix consecutive notes and is named by the note type's
// letter and the five-digit number of its first note. A note is a header line
// that starts with its five-digit number, then its lines, each with a leading
// blank. Commentaries number their notes New Testament first. A fast-index
// file "x" + five digits in the module folder holds one prepared note; the
// note map marks the notes that exist, one bit per note, most significant
// bit first.
#include "lite/data/db/DBVersionText.h"

#include <QString>

class TDataBase;

namespace DBNote {

QString GetTextForTextNote(TDataBase &database, int n, DBVersionText::TNoteType noteType);
// The path of note N's fast-index file; empty when there is none.
QString GetFastIndexPath(const TDataBase &database, int n);
// The note of a fast-index file's text (line ends already U+FF47).
QString ConvertFileToNote(const QString &text);
QString GetPathForTextNote(const TDataBase &database, int n, DBVersionText::TNoteType noteType);
// The note number of verse N; -1 for an invalid verse.
int MapVerseNumberForNotes(const TDataBase &database, int n);
bool IsNoteForVerseNumber(const TDataBase &database, int verse);
// Smart scrolling: the nearest verse at or before N in its chapter that has
// a note, else N. Verse arithmetic from Bible (the set's associated Bible or
// the default version); N itself when there is none.
int FindVerseWithNote(const TDataBase &database, const TDataBase *bible, int n);
// The same with the Bible from the catalogue: the set's associated Bible when
// the catalogue has it, else the default version.
int FindVerseWithNote(const TDataBase &database, int n);
// The note N cut out of a note file's text; empty when it is not there.
QString ExtractNote(const QString &text, int n);
QString ConvertNoteToInternalFormat(const QString &text);
// "g", "h", "t" or "v"; any other note type is reported and gives a blank.
QString NoteSuffix(DBVersionText::TNoteType noteType);

} // namespace DBNote
