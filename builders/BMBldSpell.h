#pragma once
// Word lists from the word tables of compiled modules: a system spelling
// dictionary merged from one or more modules ("Spell" + Name + ".Dct", with
// its empty user companion "User" + Name + ".Dct"), made the active one; and
// a module's unique words split by their first letter into three text
// lists, optionally each capitalised word with the first and last places
// where it occurs.
#include <QString>
#include <QStringList>

namespace BMBldSpell {

// Modules: blank-separated abbreviations; Name: the dictionary's name, a
// plain file-name part (anything else is refused and nothing is written).
bool CreateSpellingDictionary(const QString &modules, const QString &name);
// Appends the module's words: capitalised ones in lower case, lower-case
// ones as they are, nothing else.
void GetWordListForModule(const QString &module, QStringList &words);
// The tool action on the runner's Source module, into its Destination.
bool CreateUniqueWordList();
// The place list of Word in Module ("***" when the search fails).
void GetReferenceForToken(const QString &word, const QString &module, QString &places);
void GetLastTwoTokens(const QString &text, QString &lastTwo);

void RegisterBuilder();

} // namespace BMBldSpell
