#pragma once
// Module source from a plain Bible text: the form that the "bible -l0" program
// prints (a heading line "Book Chapter", then one verse a line, its number
// first) becomes a module definition ABBREV.Def for a standard 66-book Bible
// and one source file per book, named by the book's standard abbreviation,
// holding one "chapter:verse text" line per verse, and the notice file
// "Copyrite.Dat".
#include <QString>

namespace BibleTextSource {

struct TResult {
    bool Ok = false;
    QString Error;   // why it failed, naming the file
    int Books = 0;
    int Verses = 0;
};

// The rule for a module abbreviation, as messages state it.
inline constexpr char kAbbreviationRule[] = "an abbreviation is one word of letters, digits, \"-\" or \"_\", without blanks";
bool IsValidModuleAbbreviation(const QString &abbreviation);

TResult WriteModuleSource(const QString &textFile, const QString &abbreviation, const QString &outFolder,
                          const QString &title = QString());

// One verse as a source line: punctuation standing alone between blanks is
// marked as intended ("!!"), since the compiler otherwise reports it as an
// orphan.
QString SourceLine(int chapter, int verse, const QString &text);

} // namespace BibleTextSource
