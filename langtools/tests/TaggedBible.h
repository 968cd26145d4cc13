#pragma once
// A King James Bible tagged with Strong's numbers, and Wigram's concordance
// made from the same numbers, for the Strong's number check on real text.
//
// No tagged King James text is at hand, so the numbers are made up by a
// fixed rule: each word of three letters or more that is not a common small
// word gets a number from its spelling (the same word always gets the same
// number; Hebrew numbers in the Old Testament, Greek ones in the New), once
// per verse; an Old Testament word ending in "ed", "eth" or "ing" carries a
// verb parsing code after its number. The small added words "is" and "was"
// stand in italics without a number, as added words do in a tagged text.
// The text keeps the King James wording, its verse counts and its size.
//
// The tagged source compiles through the program's own compiler into a Bible
// module kept under the build tree's fixtures, once per tagged text and
// compiler; the concordance entries go through the note writer into a
// topical note set.
#include "core/KyvTypes.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

namespace TaggedBible {

using TNumbers = QList<int>;
using TVerseNumbers = QList<TNumbers>; // index = absolute verse (0 unused)

struct TTagged {
    QMap<QString, QString> Books; // source file (book abbreviation) -> "c:v text" lines
    TVerseNumbers Numbers;        // each verse's numbers in text order, a verb's parsing code after it
    QString Error;
};

// Which chapters to take; every chapter when empty.
using TKeep = std::function<bool(const QString &book, int chapter)>;

// The King James source (KjvModule::SourceFolder) tagged.
TTagged Tag(const QString &kjvSource, const TKeep &keep = {});

// The number a word gets (0: none) and its verb parsing code (0: none).
int NumberOf(const QString &word, bool newTestament);
int ParsingOf(const QString &word, bool newTestament);

// One verse tagged: the text and its numbers.
QString TagVerse(const QString &text, bool newTestament, TNumbers &numbers);

// The concordance notes (10000 + n Greek, 20000 + n Hebrew) listing each
// number's verses: "#" lines of references, a Hebrew entry's first line its
// number and word, its verbs' verses in "* " parsing sections.
QMap<int, QStringList> ConcordanceEntries(const TVerseNumbers &numbers);

// Writes the entries into a note set through the note writer.
bool WriteEntries(TNoteType type, TNotePtr notePtr, const QMap<int, QStringList> &entries, QString *error = nullptr);

// The tagged source compiled as Bible module NAME into a folder under the
// build tree's fixtures, made once per tagged text and compiler. The folder
// (ends in "/"), or empty with Error.
QString Compile(const QString &name, const TTagged &tagged, QString *error = nullptr);

} // namespace TaggedBible
