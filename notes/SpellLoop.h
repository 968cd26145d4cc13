#pragma once
// The spelling checker's word loop, without its window: it walks the lines
// of a note word by word, looks each word up in the dictionary of its
// language (standard, Greek, Hebrew or Latin, switched by the markup codes
// around the word), replaces words of the automatic replacement list, and
// stops at a repeated word or an unknown one. The commands of the dialog
// (skip, add, ignore, replace, delete one of a repeated pair, undo) change
// the lines and the dictionaries; Run() then goes on from where it stopped.
//
// The dictionaries are Spell::Lists(); the words skipped or added while the
// dialog is open are the loop's own temporary dictionary.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace SpellLoop {

enum TNoteLanguage { nlStandard, nlGreek, nlHebrew, nlLatin };
enum class TStop { Finished, RepeatedWord, UnknownWord };

// A word added, skipped or ignored, with its line as it stood before.
struct TCheckPoint {
    QString MisSpelledWord;
    QString Line;
    int LineNo = 0;
};
inline constexpr int kMaxCheckpoints = 51;

struct TOptions {
    bool IgnoreNumbersFilenamesInternetAddresses = false;
    int MaxDisplayCount = 24;
    // Sound keys by the Cyrillic table (the system dictionary is "SpellRUS.Dct").
    bool Russian = false;
    // A book abbreviation of the current Bible (passed over); none when null.
    std::function<bool(const QString &Word)> IsBookAbbreviation;
    // The Latin parser's look-up; none when null.
    std::function<bool(const QString &Word)> IsLatinWord;
    // Called when the loop takes a new line (index, count).
    std::function<void(int Line, int Count)> Progress;
};

// The language the codes before (Opening) or after a word switch to.
TNoteLanguage SetLanguage(const QString &Codes, bool Opening, TNoteLanguage Current);
// Digits with "/", ".", ":" and "," between.
bool IsValidNumber(const QString &Word);
// A capital inside a word that begins with a small letter (no digits).
bool IsMixedCaseScanningError(const QString &Word, TNoteLanguage Language);
// Possibles scored against Word, nearest first, cut to Count; those whose
// length differs from the word's by more than 4 are dropped.
QStringList SortPossiblesByScore(const QString &Word, const QStringList &Possibles, int Count);

class TSpellLoop {
public:
    explicit TSpellLoop(const QStringList &Lines = {}, int BaseLineNo = 0);

    QStringList Lines;
    TOptions Options;

    // Start: goes on from the last stop until the next one.
    TStop Run();

    // The stop: the line, and the word's (or the repeated pair's) place in it.
    int LineIndex() const { return lineIndex_; }
    int SelStart() const { return selStart_; }
    int SelLength() const { return selLength_; }
    QString WordToCheck() const { return wordToCheck_; }
    QString ProcessedWordToCheck() const { return processed_; }
    QString NormalCaseProcessedWordToCheck() const { return normalCase_; }
    TNoteLanguage NoteLanguage() const { return stopLanguage_; }
    const QStringList &Possibles() const { return possibles_; }
    bool Finished() const { return finished_; }

    // Commands at a stop (the caller runs Run() after them).
    void Skip();
    void Add(bool CapitaliseFirstLetter);
    void Ignore();
    // The word at the stop becomes R (its capitals kept); the pair goes into
    // the automatic replacement list unless R is marked "!!".
    void ReplaceWord(const QString &R);
    void DeleteFirstOfRepeated();
    void DeleteSecondOfRepeated();
    // Edit: the line is read again from its start at the next Run().
    void RestartLine();
    // The last check point undone; false when there is none.
    bool CheckpointUnDo();
    const QList<TCheckPoint> &Checkpoints() const { return checkpoints_; }
    // Ends a Run() in progress at the next line (from its progress call).
    void Cancel() { cancelled_ = true; }
    // Whether the user dictionary gained a word.
    bool UserSpellDictionaryChanged() const { return userChanged_; }

    // Word-pattern look-up ("*" and "?") in the system, user and temporary
    // dictionaries; empty without a character before the first wildcard.
    QStringList LookUp(const QString &Pattern) const;
    bool IsTemporaryWord(const QString &Word) const;

private:
    void takeLine();
    bool lookupWordInDictionaries(const QString &Word, const QString &NormalCase) const;
    bool isInLanguageList(const QString &Word) const;
    bool isPassedOver(const QString &Token) const;
    void collectPossibles();
    void checkpointDo(const QString &Word);
    void addTemporary(const QString &Word);
    void replaceAt(const QString &R, bool rememberPair);
    void lineChanged(const QString &Before);
    bool locate(const QString &Word, int &At) const;

    int baseLineNo_ = 0;
    int lineIndex_ = 0;
    int position_ = 0;
    bool lineTaken_ = false;
    bool finished_ = false;
    bool inPoetry_ = false;
    QStringList tokens_;
    int searchFrom_ = 0;
    int selStart_ = 0, selLength_ = 0;
    int previousStart_ = -1;
    QString previousWord_;
    QString wordToCheck_, processed_, normalCase_;
    TNoteLanguage language_ = nlStandard;
    TNoteLanguage stopLanguage_ = nlStandard;
    bool repeated_ = false;
    QStringList possibles_;
    QList<TCheckPoint> checkpoints_;
    QStringList temporary_;      // in the dictionaries' order
    QStringList temporaryKeys_;
    bool userChanged_ = false;
    bool cancelled_ = false;
};

} // namespace SpellLoop
