#pragma once
// Token-level checks of English note text that the note-set builder runs on
// every line of a selected note and the note editor runs on a paragraph: the
// orphan token (punctuation belonging to no word), "a"/"an" before a word,
// and "when"/"where" after a form of "to be". Positions are 1-based in the
// prepared text the check walked; 0 when nothing was found.
#include <QString>

namespace BMTextChecks {

// Runs the checks the run's note-edit flags enable; Message is the last
// check's finding (empty: none). Unless Silent, findings go to the build log.
void NoteEditCheck(const QString &text, bool indexNote, bool silent, QString &message);
void DoAnACheck(const QString &text, int &position, QString &message);
void DoGrammarCheck(const QString &text, int &position, QString &message);
bool WordRequiresAn(const QString &word);
// The addresses inside '"http://' quotations become blanks; the quotes stay.
void DeleteWebAddresses(const QString &text, QString &result);

} // namespace BMTextChecks
