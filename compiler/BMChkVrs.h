#pragma once
// The verse check run before a module is tokenized: every source file is read
// once to confirm that its verse ids are well formed, complete and in order,
// and that brackets, quotes and variant bars are balanced.
#include "core/KyvTypes.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace BMChkVrs {

// Counts of the eight bracket pairs, opening and closing side by side:
// "<" ">", "[[" "]]", "[" "]", "(" ")", double quotes, "{" "}", "«" "»", "|" "|".
struct TBracketCounters {
    std::array<int, 16> Count{};
    void Clear() { Count.fill(0); }
};
// The program-wide counters (they carry a book's or a whole text's counts).
TBracketCounters &Counters();

// One source file of the module and the book (from 0) its verse ids belong to.
struct TSourceFile {
    QString Path;
    int Book = 0;
};
// The module's source files, read alike by the verse check, the tokenizer and
// the text maker: those "Books.Inp" in the control folder lists, else the
// Source folder's file of each book. False, with the reason logged, when the
// list cannot be read or lists more files than the module has books.
bool SourceFiles(QList<TSourceFile> &files);

// The list file (FileName, such as "Replace.Lst") to use for a module: its
// stem with the module's language abbreviation as extension, in the module's
// note control folder, then in the user data folder; else the plain name in
// the note control folder; else the plain name in the user data folder.
QString GetFileNameForList(TNoteType noteType, TNotePtr notePtr, const QString &fileName);

bool CheckVerses();
bool BuildInputFile();
bool CheckBook(const QString &file, int bookIndex);
// True when an error was reported.
bool CheckBrackets(TBracketCounters &counters, const QString &verseId, const QString &line, const QString &ref);
bool CheckVerse(QString &id, const QString &line);
bool IsValidVerseIdFormat(const QString &id, QChar separator);
int CheckForMissingVerses(const QString &abbreviation, QStringList &list);

} // namespace BMChkVrs
