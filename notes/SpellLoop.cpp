/*
 * Walks note lines word by word and stops where the user must decide. Run cuts a line into tokens
 * and returns at an unknown or repeated word; the caller then uses a command such as Skip, Add or
 * ReplaceWord and calls Run again, which goes on after that word. position_ counts tokens of the
 * prepared line, while searchFrom_ and selStart_ are offsets in the original line, so a command
 * that edits the line has to adjust both kinds. Words passed by Skip, Add and Ignore are held in
 * temporary_, which is consulted along with the dictionaries.
 */
#include "notes/SpellLoop.h"

#include "compiler/BMBldMod.h"
#include "core/CommonMarkup.h"
#include "core/NeighbourServices.h"
#include "core/UniCode.h"
#include "notes/Spell.h"
#include "notes/SpellLine.h"
#include "platform/StringList.h"

#include <algorithm>

namespace SpellLoop {

namespace {

const QChar kApostrophe(0x2019);

bool isLetters(const QString &s)
{
    if (s.isEmpty())
        return false;
    for (const QChar c : s)
        if (!c.isLetter())
            return false;
    return true;
}

bool hasDigit(const QString &s)
{
    for (const QChar c : s)
        if (c.isDigit())
            return true;
    return false;
}

// A list that does not exist yet counts as one without the word.
bool inList(const TStringList *list, const QString &word)
{
    return list && Spell::FindWord(word, *list) >= 0;
}

// The binary search relies on the list being in CompareWords order, which insertSorted keeps up.
bool inSorted(const QStringList &list, const QString &word)
{
    const auto at = std::lower_bound(list.begin(), list.end(), word,
                                     [](const QString &a, const QString &b) { return Spell::CompareWords(a, b) < 0; });
    return at != list.end() && *at == word;
}

void insertSorted(QStringList &list, const QString &word)
{
    const auto at = std::lower_bound(list.begin(), list.end(), word,
                                     [](const QString &a, const QString &b) { return Spell::CompareWords(a, b) < 0; });
    if (at == list.end() || *at != word)
        list.insert(at, word);
}

// Exchanges both letters in one pass, so "sv" becomes "vs"; two plain replacements in a row would
// turn both into the same letter.
QString swapSV(const QString &word)
{
    QString result = word;
    for (QChar &c : result) {
        if (c == u's')
            c = u'v';
        else if (c == u'v')
            c = u's';
    }
    return result;
}

QString reversed(const QString &word)
{
    QString result = word;
    std::reverse(result.begin(), result.end());
    return result;
}

} // namespace

// An opening mark sets the language and a closing one returns to standard text. Without a mark the
// current language stays, which carries it over the words between the two marks.
TNoteLanguage SetLanguage(const QString &Codes, bool Opening, TNoteLanguage Current)
{
    if (Codes.contains(QLatin1String("\\;")))
        return Opening ? nlLatin : nlStandard;
    if (Codes.contains(QLatin1String("\\~")))
        return Opening ? nlGreek : nlStandard;
    if (Codes.contains(QLatin1String("\\^")))
        return Opening ? nlHebrew : nlStandard;
    return Current;
}

// "3:16" and "1,000" pass; "4th" fails for its letters and "," for want of a digit.
bool IsValidNumber(const QString &Word)
{
    if (!hasDigit(Word))
        return false;
    for (const QChar c : Word)
        if (!c.isDigit() && c != u'/' && c != u'.' && c != u':' && c != u',')
            return false;
    return true;
}

// Catches a word that starts in lower case and has a capital later, such as "tHe"; "The" and "THE"
// are not caught.
bool IsMixedCaseScanningError(const QString &Word, TNoteLanguage Language)
{
    if (Language == nlHebrew || Word.isEmpty() || hasDigit(Word) || !UniCode::IsLower(Word[0]))
        return false;
    for (const QChar c : Word)
        if (UniCode::IsUpper(c))
            return true;
    return false;
}

QStringList SortPossiblesByScore(const QString &Word, const QStringList &Possibles, int Count)
{
    QStringList scored;
    // For a word of five letters, possibles of one to nine characters are kept.
    for (const QString &possible : Possibles)
        if (std::abs(possible.size() - Word.size()) <= 4)
            scored.append(Spell::ScoreWord(Word, possible) + possible);
    // The score has a fixed width of five digits, so text order is also number order, and equal
    // scores fall back on the word itself. The digits are cut off again below.
    std::stable_sort(scored.begin(), scored.end(),
                     [](const QString &a, const QString &b) { return TStringList::CompareText(a, b) < 0; });
    QStringList result;
    for (int i = 0; i < scored.size() && i < Count; ++i)
        result.append(scored[i].mid(5));
    return result;
}

// ---------------------------------------------------------------- the loop

TSpellLoop::TSpellLoop(const QStringList &Lines, int BaseLineNo)
    : Lines(Lines), baseLineNo_(BaseLineNo), lineIndex_(BaseLineNo)
{
}

void TSpellLoop::takeLine()
{
    // Flow control is read from the raw line, and the poetry state holds over the following lines
    // until another control line changes it.
    const QString &line = Lines[lineIndex_];
    if (Common::IsDocumentFlowControl(line.trimmed()))
        inPoetry_ = Common::IsPoetryControl(line.trimmed());
    tokens_ = SpellLine::Tokens(SpellLine::PrepareLine(line));
    lineTaken_ = true;
}

// Finds the word in the original line, not the prepared one, whose offsets may differ. It starts
// at searchFrom_ so that a word occurring twice is not found at its earlier place again.
bool TSpellLoop::locate(const QString &Word, int &At) const
{
    if (Word.isEmpty() || lineIndex_ >= Lines.size())
        return false;
    const qsizetype found = Lines[lineIndex_].indexOf(Word, searchFrom_);
    if (found < 0)
        return false;
    At = int(found);
    return true;
}

bool TSpellLoop::isInLanguageList(const QString &Word) const
{
    const Spell::TSpellLists &lists = Spell::Lists();
    switch (language_) {
    case nlStandard:
        return inList(lists.SystemSpellDictionary, Word);
    case nlGreek:
        return inList(lists.GreekSpellDictionary, Word);
    case nlHebrew:
        // A Hebrew word counts as known in any of four forms: as written, with s and v exchanged,
        // reversed, or both.
        return inList(lists.HebrewSpellDictionary, Word) || inList(lists.HebrewSpellDictionary, swapSV(Word)) ||
               inList(lists.HebrewSpellDictionary, reversed(Word)) ||
               inList(lists.HebrewSpellDictionary, swapSV(reversed(Word)));
    case nlLatin:
        return inList(lists.LatinSpellDictionary, Word) || (Options.IsLatinWord && Options.IsLatinWord(Word));
    }
    return false;
}

bool TSpellLoop::lookupWordInDictionaries(const QString &Word, const QString &NormalCase) const
{
    const Spell::TSpellLists &lists = Spell::Lists();
    // The form as written is tried too, because a name may be listed only with its capital. The
    // user and temporary lists count in every language.
    QStringList forms{Word};
    if (NormalCase != Word)
        forms.append(NormalCase);
    for (const QString &form : std::as_const(forms))
        if (isInLanguageList(form) || inList(lists.UserSpellDictionary, form) || inSorted(temporary_, form))
            return true;
    return false;
}

bool TSpellLoop::isPassedOver(const QString &Token) const
{
    if (Token.contains(QLatin1String("!!")) || Services::NotesQueries.IsWebSite(Token))
        return true;
    if (Options.IgnoreNumbersFilenamesInternetAddresses &&
        (hasDigit(normalCase_) || Token.contains(u'\\') || (normalCase_.size() > 1 && UniCode::IsUpper(normalCase_))))
        return true;
    if (IsValidNumber(processed_))
        return true;
    if (Options.IsBookAbbreviation && Options.IsBookAbbreviation(normalCase_))
        return true;
    // In poetry a word with an apostrophe, such as a shortened form, is not questioned.
    return inPoetry_ && Token.contains(kApostrophe);
}

void TSpellLoop::collectPossibles()
{
    possibles_.clear();
    // stopLanguage_ is tested and not language_, which Run has already moved past the word's
    // closing mark.
    if (stopLanguage_ != nlStandard)
        return;
    const Spell::TSpellLists &lists = Spell::Lists();
    const QString key = Options.Russian ? Spell::RussianMailSoundex(processed_) : Spell::MailSoundex(processed_);
    QStringList found;
    if (lists.SystemSpellDictionarySoundex)
        Spell::FindMisspelledPossibles(key, *lists.SystemSpellDictionarySoundex, found, QString());
    if (lists.UserSpellDictionarySoundex)
        Spell::FindMisspelledPossibles(key, *lists.UserSpellDictionarySoundex, found, QStringLiteral("(U)"));
    possibles_ = SortPossiblesByScore(processed_, found, Options.MaxDisplayCount);
}

TStop TSpellLoop::Run()
{
    repeated_ = false;
    possibles_.clear();
    if (lineIndex_ < baseLineNo_)
        lineIndex_ = baseLineNo_;
    if (lineIndex_ >= Lines.size()) {
        finished_ = true;
        return TStop::Finished;
    }
    // The line is read again: the user may have changed it at the stop.
    takeLine();
    for (;;) {
        ++position_;
        const QString token = position_ <= tokens_.size() ? tokens_[position_ - 1] : QString();
        // Tokens are never empty, so an empty one means the line is used up. The offsets start
        // afresh for the next line, but previousWord_ stays.
        if (token.isEmpty()) {
            position_ = 0;
            searchFrom_ = 0;
            previousStart_ = -1;
            ++lineIndex_;
            if (Options.Progress)
                Options.Progress(lineIndex_, int(Lines.size()));
            // A cancel takes effect only here, between lines, and is cleared so that a later Run
            // is not ended by it.
            if (cancelled_) {
                cancelled_ = false;
                finished_ = true;
                return TStop::Finished;
            }
            if (lineIndex_ >= Lines.size()) {
                finished_ = true;
                return TStop::Finished;
            }
            takeLine();
            continue;
        }
        // PrepareLine has deleted the other marked tokens, so what arrives here held "!!_". It is
        // not checked, only remembered as the previous word.
        if (token.contains(QLatin1String("!!"))) {
            previousWord_ = QString(token).remove(QLatin1String("!!"));
            continue;
        }
        const QString raw = SpellLine::PrepareWord(token);
        int tokenAt = -1;
        const bool located = locate(raw, tokenAt);
        // A repeat must match in case and consist of letters alone. In "ha-ha" the second "ha"
        // follows a hyphen and not a blank, so it is passed over; "had had" and "that that" go on
        // to the ordinary check.
        if (token == previousWord_ && isLetters(previousWord_)) {
            const bool blankBefore = located && tokenAt > 0 && Lines[lineIndex_][tokenAt - 1] == u' ';
            if (blankBefore && token != QLatin1String("had") && token != QLatin1String("that")) {
                repeated_ = true;
                stopLanguage_ = language_;
                wordToCheck_ = token;
                // The selection spans both words: for "the the" starting at 4, the second is at 8
                // and the length is 8 + 3 - 4 = 7. previousStart_ then moves to the second word,
                // where DeleteSecondOfRepeated expects it.
                selStart_ = previousStart_ >= 0 ? previousStart_ : tokenAt;
                selLength_ = tokenAt + int(raw.size()) - selStart_;
                previousStart_ = tokenAt;
                searchFrom_ = tokenAt + int(raw.size());
                return TStop::RepeatedWord;
            }
            if (!blankBefore) {
                if (located)
                    searchFrom_ = tokenAt + int(raw.size());
                continue;
            }
        }

        QString word = raw, before, after;
        BMBldMod::Stripper(word, before, after, u'}', u'{');
        // Drops a one-letter elision and a possessive ending: "l’homme" is checked as "homme" and
        // "God’s" as "God".
        if (word.size() > 2) {
            if (word[1] == kApostrophe)
                word = word.mid(2);
            if (word.endsWith(QStringLiteral("\u2019s")) || word.endsWith(QStringLiteral("\u2019S")))
                word.chop(2);
        }
        normalCase_ = word;
        language_ = SetLanguage(before, true, language_);
        processed_ = language_ == nlHebrew ? word : UniCode::ToLower(word);
        wordToCheck_ = token;
        previousWord_ = token;
        int wordAt = -1;
        // Must come before searchFrom_ is moved past the token, or the word would be missed. The
        // bare word is selected if found, else the whole token, else nothing.
        if (locate(normalCase_, wordAt)) {
            selStart_ = wordAt;
            selLength_ = int(normalCase_.size());
        } else {
            selStart_ = located ? tokenAt : searchFrom_;
            selLength_ = located ? int(raw.size()) : 0;
        }
        previousStart_ = located ? tokenAt : selStart_;
        if (located)
            searchFrom_ = std::max(searchFrom_, tokenAt + int(raw.size()));
        if (processed_.isEmpty() || processed_ == QLatin1String("i.e")) {
            // Every way on to the next word applies the closing mark; if one left it out, the
            // words after it would still be looked up in the foreign list.
            language_ = SetLanguage(after, false, language_);
            continue;
        }
        stopLanguage_ = language_;
        // Decided before the look-up, which would find "tHe" under its lower-case form "the". Such
        // a word also skips the automatic replacement and the exemptions, so it stops the loop.
        const bool mixedCase = IsMixedCaseScanningError(normalCase_, language_);
        if (!mixedCase && lookupWordInDictionaries(processed_, normalCase_)) {
            language_ = SetLanguage(after, false, language_);
            continue;
        }
        const QString automatic = mixedCase ? QString() : Spell::AutoReplacement(processed_);
        if (!automatic.isEmpty()) {
            replaceAt(automatic, false);
            language_ = SetLanguage(after, false, language_);
            continue;
        }
        if (!mixedCase && isPassedOver(token)) {
            language_ = SetLanguage(after, false, language_);
            continue;
        }
        language_ = SetLanguage(after, false, language_);
        collectPossibles();
        return TStop::UnknownWord;
    }
}

// ---------------------------------------------------------------- commands

void TSpellLoop::checkpointDo(const QString &Word)
{
    if (lineIndex_ >= Lines.size())
        return;
    // Has to be called before the line is edited, since the copy kept here is what CheckpointUnDo
    // puts back. The oldest checkpoints drop out beyond the limit.
    checkpoints_.append({Word, Lines[lineIndex_], lineIndex_});
    while (checkpoints_.size() > kMaxCheckpoints)
        checkpoints_.removeFirst();
}

void TSpellLoop::addTemporary(const QString &Word)
{
    insertSorted(temporary_, Word);
    insertSorted(temporaryKeys_, Spell::MailSoundex(Word) + u' ' + UniCode::ToLower(Word));
}

bool TSpellLoop::IsTemporaryWord(const QString &Word) const { return inSorted(temporary_, Word); }

void TSpellLoop::Skip()
{
    checkpointDo(processed_);
    addTemporary(processed_);
}

void TSpellLoop::Add(bool CapitaliseFirstLetter)
{
    // With the capital wanted, "paul" is stored as "Paul"; otherwise the lower-case form goes in.
    // Only the lists in memory change here, and userChanged_ records it.
    QString word = processed_;
    if (CapitaliseFirstLetter && !normalCase_.isEmpty())
        word = UniCode::ToUpper(normalCase_.left(1)) + normalCase_.mid(1);
    checkpointDo(word);
    const Spell::TSpellLists &lists = Spell::Lists();
    if (lists.UserSpellDictionary && lists.UserSpellDictionarySoundex) {
        Spell::AddWord(word, *lists.UserSpellDictionary, *lists.UserSpellDictionarySoundex);
        userChanged_ = true;
    }
    addTemporary(word);
}

void TSpellLoop::Ignore()
{
    checkpointDo(processed_);
    // In standard text the word is marked "!!" in the line itself, so PrepareLine will delete it
    // on later readings. In other languages only the temporary list remembers it.
    if (stopLanguage_ == nlStandard)
        replaceAt(QStringLiteral("!!") + normalCase_, false);
    addTemporary(processed_);
}

void TSpellLoop::lineChanged(const QString &Before)
{
    // Call this after the new line is stored. With position_ at 3, replacing "alot" by "a lot"
    // gives 4, so both new words are passed; marking or deleting a word gives 2, so the next Run
    // takes the word that moved up to third place.
    const int delta = int(SpellLine::Tokens(SpellLine::PrepareLine(Lines[lineIndex_])).size()) -
                      int(SpellLine::Tokens(SpellLine::PrepareLine(Before)).size());
    position_ = std::max(0, position_ + delta);
}

void TSpellLoop::replaceAt(const QString &Replacement, bool rememberPair)
{
    QString r = Replacement.trimmed();
    const QString word = normalCase_;
    if (word.isEmpty() || lineIndex_ >= Lines.size())
        return;
    const bool marked = r.contains(QLatin1String("!!"));
    // A single ASCII letter is left alone, except "o" or when it is being marked with "!!".
    if (word.size() == 1 && word[0].unicode() < 128 && word != QLatin1String("o") && !marked)
        return;
    // A pair is remembered only if the word has none yet, so an earlier choice is not overwritten.
    if (rememberPair && !marked && Spell::AutoReplacement(processed_).isEmpty())
        Spell::AddReplacement(processed_, r);
    const QString before = Lines[lineIndex_];
    const QChar first = UniCode::ToLower(word[0]);
    qsizetype at = -1;
    // Looks for the first letter in either case, from the selection on; without one the line stays
    // unchanged.
    for (qsizetype i = std::max(0, selStart_); i < before.size(); ++i)
        if (UniCode::ToLower(before[i]) == first) {
            at = i;
            break;
        }
    if (at < 0)
        return;
    const QString there = before.mid(at, word.size());
    // The replacement takes on the case found in the line: "TEH" gives "THE" and "Teh" gives
    // "The". After a leading "!!" the capital goes to the third character.
    if (there.size() > 1 && UniCode::IsUpper(there)) {
        r = UniCode::ToUpper(r);
    } else if (UniCode::IsUpper(there[0])) {
        const int letter = r.startsWith(QLatin1String("!!")) ? 2 : 0;
        if (letter < r.size())
            r[letter] = UniCode::ToUpper(r[letter]);
    }
    QString line = before;
    line.replace(at, word.size(), r);
    Lines[lineIndex_] = line;
    selStart_ = int(at);
    selLength_ = int(r.size());
    // Moving past the new text keeps the next search from finding a word inside it.
    searchFrom_ = int(at + r.size());
    lineChanged(before);
}

void TSpellLoop::ReplaceWord(const QString &R) { replaceAt(R, true); }

void TSpellLoop::DeleteFirstOfRepeated()
{
    if (!repeated_ || lineIndex_ >= Lines.size())
        return;
    const QString before = Lines[lineIndex_];
    qsizetype end = selStart_;
    while (end < before.size() && before[end] != u' ')
        ++end;
    // One blank goes with the word, so "the the cat" becomes "the cat" and the kept word starts
    // where the deleted one did.
    if (end < before.size())
        ++end;
    QString line = before;
    line.remove(selStart_, end - selStart_);
    Lines[lineIndex_] = line;
    searchFrom_ = selStart_;
    repeated_ = false;
    lineChanged(before);
}

void TSpellLoop::DeleteSecondOfRepeated()
{
    if (!repeated_ || lineIndex_ >= Lines.size())
        return;
    const QString before = Lines[lineIndex_];
    qsizetype start = previousStart_;
    qsizetype end = start;
    while (end < before.size() && before[end] != u' ')
        ++end;
    // Here the blanks before the word go and the one after it stays, which again leaves single
    // spacing.
    while (start > 0 && before[start - 1] == u' ')
        --start;
    QString line = before;
    line.remove(start, end - start);
    Lines[lineIndex_] = line;
    searchFrom_ = int(start);
    repeated_ = false;
    lineChanged(before);
}

void TSpellLoop::RestartLine()
{
    position_ = 0;
    searchFrom_ = 0;
    previousStart_ = -1;
    // Otherwise the line's first word could be compared with the word read before the restart.
    previousWord_.clear();
}

bool TSpellLoop::CheckpointUnDo()
{
    if (checkpoints_.isEmpty())
        return false;
    // Takes back the latest command: the word leaves the user, temporary and replacement lists,
    // the line gets its old text, and checking resumes at that line's start, even after the loop
    // had finished.
    const TCheckPoint point = checkpoints_.takeLast();
    const Spell::TSpellLists &lists = Spell::Lists();
    if (lists.UserSpellDictionary && lists.UserSpellDictionarySoundex)
        Spell::RemoveWord(point.MisSpelledWord, *lists.UserSpellDictionary, *lists.UserSpellDictionarySoundex);
    temporary_.removeAll(point.MisSpelledWord);
    const QString lower = UniCode::ToLower(point.MisSpelledWord);
    temporary_.removeAll(lower);
    // Counts down because removing an entry shifts those behind it. The word starts at 5, after
    // the four-character key and its blank.
    for (int i = int(temporaryKeys_.size()) - 1; i >= 0; --i)
        if (temporaryKeys_[i].mid(5) == lower)
            temporaryKeys_.removeAt(i);
    Spell::RemoveReplacement(point.MisSpelledWord);
    if (point.LineNo < Lines.size() && Lines[point.LineNo] != point.Line)
        Lines[point.LineNo] = point.Line;
    lineIndex_ = point.LineNo;
    finished_ = false;
    language_ = nlStandard;
    RestartLine();
    return true;
}

QStringList TSpellLoop::LookUp(const QString &Pattern) const
{
    const QString pattern = UniCode::ToLower(Pattern.trimmed());
    // The prefix is the part before the first wildcard: 3 for "lov?d*". A pattern that is empty or
    // starts with a wildcard has none and finds nothing.
    qsizetype prefix = pattern.size();
    for (const QChar wildcard : {QChar(u'*'), QChar(u'?')}) {
        const qsizetype at = pattern.indexOf(wildcard);
        if (at >= 0)
            prefix = std::min(prefix, at);
    }
    if (prefix < 1)
        return {};
    QStringList found;
    const Spell::TSpellLists &lists = Spell::Lists();
    if (lists.SystemSpellDictionary)
        Spell::FindLookupPossibles(pattern, int(prefix), *lists.SystemSpellDictionary, found);
    if (lists.UserSpellDictionary)
        Spell::FindLookupPossibles(pattern, int(prefix), *lists.UserSpellDictionary, found);
    TStringList temporary;
    temporary.SetLines(temporary_);
    Spell::FindLookupPossibles(pattern, int(prefix), temporary, found);
    std::stable_sort(found.begin(), found.end(),
                     [](const QString &a, const QString &b) { return TStringList::CompareText(a, b) < 0; });
    return found;
}

} // namespace SpellLoop
