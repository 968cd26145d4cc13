#pragma once
// The verse check run before a module is tokenized: every source file is read
// once to confirm that its verse ids are well formed, complete and in order,
// and that brackets, quotes and variant bars are balanced.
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

bool CheckVerses();
bool BuildInputFile();
bool CheckBook(const QString &file, int bookIndex);
// True when an error was reported.
bool CheckBrackets(TBracketCounters &counters, const QString &verseId, const QString &line, const QString &ref);
bool CheckVerse(QString &id, const QString &line);
bool IsValidVerseIdFormat(const QString &id, QChar separator);
int CheckForMissingVerses(const QString &abbreviation, QStringList &list);

} // namespace BMChkVrs
