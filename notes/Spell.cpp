/*
 * Keeps the spelling word lists on disk and in memory, looks words up in them and ranks
 * suggestions for misspelled ones. A word list (.Dct) is paired with a key file (.Ctl) that groups
 * its words by sound; the update functions rebuild changed pairs and then empty the lists in
 * memory, which makes LoadAllDictionaries read them again. For a suggestion, SoundexFor turns a
 * word into a key, FindMisspelledPossibles gathers the words filed under that key, and ScoreWord
 * rates them. Lookups are binary searches, so a list must stay in CompareWords order. The shared
 * lists exist from InitializationSpell until FinalizationSpell.
 */
#include "notes/Spell.h"

#include "compiler/BMBldMod.h"
#include "core/Common.h"
#include "core/IOLibFileDates.h"
#include "core/IOLibFolders.h"
#include "core/IOLibSignal.h"
#include "core/NeighbourServices.h"
#include "core/SafeSave.h"
#include "core/Services.h"
#include "core/StrngLst.h"
#include "core/WinSysLog.h"
#include "core/StrngLstFiles.h"
#include "core/Strtstat.h"
#include "core/UniCode.h"
#include "core/WinSysFiles.h"
#include "core/WinSysNames.h"
#include "engine/DLLVrsn.h"
#include "notes/SpellLine.h"
#include "platform/FileApi.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace Spell {

namespace {

// The pointers in it are null until InitializationSpell has run, so the functions below test one
// of them before they use the set.
TSpellLists g_lists;
TReplaceList g_replaceListUS;

// These lists are used without a key file and do not count as a system dictionary that Spell Check
// could run on.
const char *const kOriginalLanguageNames[] = {"Greek.Dct", "Hebrew.Dct", "Latin.Dct"};

QString registryRead(const QString &key) { return Services::ShellQueries.IniRegistryRead(key); }
void registryWrite(const QString &key, const QString &value) { Services::ShellQueries.IniRegistryWrite(key, value); }

// The folder is not part of the key, so two files of the same name in different folders share one
// remembered date.
QString fileNameKey(const QString &path)
{
    return QStringLiteral("CreationDate_") + QFileInfo(path).fileName();
}

// Last-write time to the second; empty when the file is missing.
QString lastWriteStamp(const QString &path)
{
    // The stamp is in UTC, so a change of time zone or summer time does not make an untouched file
    // look changed.
    const QFileInfo info(path);
    if (!info.isFile())
        return QString();
    return info.lastModified().toUTC().toString(QStringLiteral("yyyyMMddHHmmss"));
}

QStringList toList(const TStringList &list) { return list.ToQStringList(); }

// The order must be strict: two equal neighbours already count as disorder, which sends a list
// with duplicates through SortUnique.
bool isOrdered(const TStringList &list)
{
    for (int i = 1; i < list.Count(); ++i)
        if (CompareWords(list[i - 1], list[i]) >= 0)
            return false;
    return true;
}

// Sorting costs a full copy of the list, so a list already in strict order is left as it is. Such
// a list also keeps words that differ in case alone, for example "God" and "god", whereas
// SortUnique would keep just one of them.
void ensureOrdered(TStringList &list)
{
    if (isOrdered(list))
        return;
    QStringList words = toList(list);
    SortUnique(words);
    list.SetLines(words);
}

// Case sensitivity is set at creation because the searches here compare with case, and capitals
// sort before small letters.
TStringList *create(const char *name)
{
    auto *list = StrngLst::TStringListCreate(QStringLiteral("Spell.InitializationSpell:") + QLatin1String(name));
    list->SetCaseSensitive(true);
    return list;
}

void clear(TStringList *list)
{
    if (list)
        list->Clear();
}

// Maps a small letter to its sound group. A blank means the letter has no weight in the key, and a
// character returned unchanged, such as "w", belongs to no group; keyOf skips both. Digits become
// "a" to "j" so that they cannot be mistaken for the group codes "1" to "6": "0" gives "a", "9"
// gives "j".
QChar latinCode(QChar c)
{
    switch (c.unicode()) {
    case u'a': case u'e': case u'h': case u'i': case u'o': case u'u': case u'y': case u' ':
        return u' ';
    case u'b': case u'f': case u'p': case u'v':
        return u'1';
    case u'c': case u'g': case u'j': case u'k': case u'q': case u's': case u'z': case u'x':
        return u'2';
    case u'd': case u't':
        return u'3';
    case u'l':
        return u'4';
    case u'm': case u'n':
        return u'5';
    case u'r':
        return u'6';
    default:
        if (c >= u'0' && c <= u'9')
            return QChar(u'a' + (c.unicode() - u'0'));
        return c;
    }
}

// The Cyrillic counterpart of latinCode, with a further group "7". A character that is not in the
// table falls through to latinCode, so Latin words and digits in a Russian list still get a usable
// key.
QChar cyrillicCode(QChar c)
{
    // Built once, on the first call, and only read afterwards.
    static const QHash<char16_t, char16_t> table = [] {
        QHash<char16_t, char16_t> t;
        const auto put = [&t](const char16_t *letters, char16_t code) {
            for (const char16_t *p = letters; *p; ++p)
                t.insert(*p, code);
        };
        put(u"\u0443\u0435\u044B\u0430\u043E\u044D\u044F\u0438\u044E\u044C\u044A\u0451 ", u' ');
        put(u"\u0431\u043F\u0444\u0432", u'1');
        put(u"\u0441\u0446\u0437\u043A\u0433\u0445", u'2');
        put(u"\u0442\u0434", u'3');
        put(u"\u043B\u0439", u'4');
        put(u"\u043C\u043D", u'5');
        put(u"\u0440", u'6');
        put(u"\u0436\u0448\u0449\u0447", u'7');
        return t;
    }();
    const auto found = table.constFind(c.unicode());
    if (found != table.constEnd())
        return QChar(found.value());
    return latinCode(c);
}

// A Cyrillic letter held as its Windows-1251 byte read as a Windows-1252
// character (U+00C0..U+00FF, U+00A8, U+00B8) as the Unicode letter.
QChar cyrillicFrom1251(QChar c)
{
    // Capital and small byte ranges both end on the small Cyrillic letters, since keys are made
    // from lower case. Lowering the text beforehand is not enough: U+00D7 has no lower-case form,
    // yet it stands for a capital letter here and must give U+0447, the same as U+00F7.
    const char16_t u = c.unicode();
    if (u >= 0xE0 && u <= 0xFF)
        return QChar(char16_t(0x0430 + (u - 0xE0)));
    if (u >= 0xC0 && u <= 0xDF)
        return QChar(char16_t(0x0430 + (u - 0xC0)));
    if (u == 0xB8 || u == 0xA8)
        return QChar(char16_t(0x0451));
    return c;
}

// Builds a four-character key: the first letter as it stands, then the codes of up to three later
// letters, filled up with "0". "word" gives "w630": "o" is weightless, "w" is kept as the first
// letter, "r" is 6 and "d" is 3. The fixed length matters, because RemoveWord cuts a key record at
// the fifth character.
QString keyOf(const QString &word, QChar (*code)(QChar), bool appendSeven)
{
    QString key;
    // A word with no letters still gets a key of full length, so records keep their shape.
    if (word.isEmpty())
        return QStringLiteral("0000");
    key += word[0];
    for (qsizetype i = 1; i < word.size() && key.size() < 4; ++i) {
        const QChar c = word[i];
        // Only a repeated letter is dropped, not a repeated code: in "back" both "c" and "k"
        // count, which gives "b220".
        if (c == word[i - 1])
            continue;
        const QChar mapped = code(c);
        if (mapped == c)
            continue;
        // The code "7" is accepted only for the Cyrillic table, the one that hands it out.
        const bool digitCode = mapped >= u'1' && mapped <= (appendSeven ? u'7' : u'6');
        const bool numberCode = mapped >= u'a' && mapped <= u'j';
        if (digitCode || numberCode)
            key += mapped;
    }
    while (key.size() < 4)
        key += u'0';
    return key;
}

QString fold(const QString &s) { return UniCode::ExtendedAnsiToAnsi(s); }

QString firstToken(const QString &s)
{
    const qsizetype blank = s.indexOf(u' ');
    return blank < 0 ? s : s.left(blank);
}

// Word lists are read as they stand: no typewriter punctuation is turned
// typographic (a word saved as "wife's" must load as "wife's").
bool loadLines(TStringList &lines, const QString &path)
{
    lines.Clear();
    if (path.isEmpty())
        return false;
    const QString resolved = WinSys::ResolveFileName(path);
    if (!QFileInfo(resolved).isFile())
        return false;
    if (!StrngLst::LoadFromFileExtended(lines, resolved))
        return false;
    while (!lines.IsEmpty() && lines[lines.Count() - 1].isEmpty())
        lines.Delete(lines.Count() - 1);
    return true;
}

bool saveLines(const QStringList &lines, const QString &path)
{
    TStringList out;
    out.SetLines(lines);
    return StrngLst::SaveToFile(out, path, true);
}

} // namespace

// ---------------------------------------------------------------- names

QString GetSystemSpellDictionaryPath()
{
    return KyvTypes::SDPath + QStringLiteral("SpellSys/");
}

QString GetUserSpellDictionaryPath() { return KyvTypes::UDPath + QStringLiteral("SpellUsr/"); }

// Empty when no dictionary has been chosen; LoadDictionary takes an empty path as a failure and
// clears its lists.
QString GetSystemSpellDictionaryPathAndFileName()
{
    const QString name = registryRead(QStringLiteral("SystemSpellingDictionaryFileName"));
    return name.isEmpty() ? QString() : WinSys::ResolveFileName(GetSystemSpellDictionaryPath() + name);
}

// A missing or blank setting falls back to the default name, so unlike the system dictionary the
// user dictionary has a file name even before one is chosen.
QString UserSpellingDictionaryFileName()
{
    const QString name = registryRead(QStringLiteral("UserSpellingDictionaryFileName")).trimmed();
    return name.isEmpty() ? QLatin1String(DefaultUserSpellingDictionaryFileName) : name;
}

QString GetUserSpellDictionaryPathAndFileName()
{
    return WinSys::ResolveFileName(GetUserSpellDictionaryPath() + UserSpellingDictionaryFileName());
}

// Replaces the last four characters, so the path must end in a dot and three letters:
// "SpellRUS.Dct" becomes "SpellRUS.Ctl".
QString GetDictionaryControlFileName(const QString &DctPath)
{
    return DctPath.left(DctPath.size() - 4) + QStringLiteral(".Ctl");
}

// The replacement list follows the chosen user dictionary: the first four characters of its base
// name are cut off and the rest goes into the new name. "UserFr.Dct" gives "SpellRep.Fr.Lst", and
// a base name of four characters gives plain "SpellRep.Lst".
QString GetUserSpellDictionaryReplacePath()
{
    const QString base = QFileInfo(UserSpellingDictionaryFileName()).completeBaseName();
    const QString rest = base.mid(4);
    return GetUserSpellDictionaryPath() +
           (rest.isEmpty() ? QStringLiteral("SpellRep.Lst") : QStringLiteral("SpellRep.") + rest + QStringLiteral(".Lst"));
}

bool IsSpellingDictionaryFileName(const QString &FileName)
{
    return FileName.endsWith(QLatin1String(".Dct"), Qt::CaseInsensitive);
}

bool IsOriginalLanguageDictionary(const QString &FileName)
{
    const QString name = QFileInfo(FileName).fileName();
    for (const char *original : kOriginalLanguageNames)
        if (name.compare(QLatin1String(original), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool IsRussianLanguageDictionary(const QString &FileName)
{
    return QFileInfo(FileName).fileName().compare(QLatin1String("SpellRUS.Dct"), Qt::CaseInsensitive) == 0;
}

// The whole name must match here, while the user archive is recognised by its name appearing
// anywhere in the text.
bool IsSpellingSystemArchive(const QString &Name)
{
    return Name.compare(QLatin1String("SpellSys"), Qt::CaseInsensitive) == 0;
}

bool IsSpellingUserArchive(const QString &Name) { return Name.contains(QLatin1String("SpellUsr"), Qt::CaseInsensitive); }

bool IsSpellingArchive(const QString &Name) { return IsSpellingSystemArchive(Name) || IsSpellingUserArchive(Name); }

// ---------------------------------------------------------------- keys

QString MailSoundex(const QString &Word)
{
    return keyOf(fold(UniCode::ToLower(Word.trimmed())), &latinCode, false);
}

QString RussianMailSoundex(const QString &Word)
{
    QString word = UniCode::ToLower(Word.trimmed());
    for (QChar &c : word)
        c = cyrillicFrom1251(c);
    // The Cyrillic table first: folding would turn the single-byte letters
    // into Latin ones.
    return keyOf(fold(word), &cyrillicCode, true);
}

// Keys can only be compared when they come from the same table, so the choice must depend on the
// dictionary file in the same way as in writeKeyFile.
QString SoundexFor(const QString &Word, const QString &DictionaryFileName)
{
    return IsRussianLanguageDictionary(DictionaryFileName) ? RussianMailSoundex(Word) : MailSoundex(Word);
}

// Counts the letters two words share, wherever they stand. A matched letter is taken out of b, so
// one letter there cannot serve twice: "letter" and "better" share five, "aa" and "a" share one.
int ScoreWordCountSimilarLetters(const QString &A, const QString &B)
{
    QString a = fold(A), b = fold(B);
    int count = 0;
    // Running from the end keeps the index right while letters are removed from a.
    for (qsizetype i = a.size() - 1; i >= 0; --i) {
        const qsizetype at = b.lastIndexOf(a[i]);
        if (at < 0)
            continue;
        b.remove(at, 1);
        a.remove(i, 1);
        ++count;
    }
    return count;
}

// Reduces a word to its skeleton: doubled letters and the listed weak letters go, but the first
// letter stays even if it is a vowel. "letter" becomes "ltr". A repeat is judged by the neighbour
// in S and not in the result, so "tat" gives "tt".
QString RemoveRedundantLetters(const QString &S)
{
    QString result;
    for (qsizetype i = 0; i < S.size(); ++i) {
        const QChar c = S[i];
        if (i > 0 && c == S[i - 1])
            continue;
        if (i > 0 && QStringLiteral("aeiouhy").contains(c))
            continue;
        result += c;
    }
    return UniCode::RemoveEuropeanAccentedVowels(result, 2);
}

// Gives a sort key in which a smaller value is a better suggestion. Each letter of difference in
// length costs 10000, and the closest kind of likeness found takes a bonus off. "recieve" against
// "receive" has equal length, differs in two positions and shares all seven letters, so it scores
// 10000 - 500 = "09500".
QString ScoreWord(const QString &Word, const QString &Candidate)
{
    // A candidate may carry a suffix after a blank, as FindMisspelledPossibles adds it; only the
    // word in front is rated.
    const QString candidate = firstToken(Candidate);
    const int difference = int(std::abs(Word.size() - candidate.size()));
    int bonus = 0;
    const auto differsInOnePosition = [&] {
        if (Word.size() != candidate.size())
            return false;
        int differing = 0;
        for (qsizetype i = 0; i < Word.size(); ++i)
            differing += Word[i] != candidate[i];
        return differing == 1;
    };
    // The tests run from the closest likeness to the loosest, and the first that holds decides.
    // With equal length an identical word after folding gives "00000", one wrong letter "05000",
    // equal skeletons "09950" and no likeness "10000".
    if (fold(Word) == fold(candidate)) {
        bonus = 10000;
    } else if (differsInOnePosition()) {
        bonus = 5000;
    } else if (ScoreWordCountSimilarLetters(Word, candidate) == Word.size()) {
        bonus = 500;
    } else {
        const QString word = RemoveRedundantLetters(Word), reduced = RemoveRedundantLetters(candidate);
        if (word == reduced)
            bonus = 50;
        else if (ScoreWordCountSimilarLetters(word, reduced) == word.size())
            bonus = 5;
    }
    // Five digits with leading zeros make text order equal to number order. The upper limit keeps
    // that width: a difference of nine letters without a bonus would come to 100000 and is held at
    // 99999.
    const int score = std::clamp(10000 * difference - bonus + 10000, 0, 99999);
    return QString::number(score).rightJustified(5, u'0');
}

// ---------------------------------------------------------------- order

int CompareWords(const QString &A, const QString &B) { return QString::compare(A, B, Qt::CaseSensitive); }

// Keeps one form of words that differ only in case and sorts the result. If no form is wholly
// lower case, the one later in CompareWords order stays: of "GOD" and "God" it is "God". The
// outcome therefore does not depend on the order in which the words came in.
void SortUnique(QStringList &Words)
{
    // Which case-insensitive twins exist, so that the lower-case form wins.
    QHash<QString, QString> chosen;
    chosen.reserve(Words.size());
    for (const QString &word : std::as_const(Words)) {
        const QString folded = word.toCaseFolded();
        auto found = chosen.find(folded);
        if (found == chosen.end()) {
            chosen.insert(folded, word);
            continue;
        }
        const QString &kept = found.value();
        const bool wordLower = word == word.toLower(), keptLower = kept == kept.toLower();
        if ((wordLower && !keptLower) || (wordLower == keptLower && CompareWords(word, kept) > 0))
            found.value() = word;
    }
    QStringList result;
    result.reserve(chosen.size());
    for (auto it = chosen.cbegin(); it != chosen.cend(); ++it)
        result.append(it.value());
    // The hash gives its values in no fixed order, so this sort is what makes the list searchable.
    std::sort(result.begin(), result.end(), [](const QString &a, const QString &b) { return CompareWords(a, b) < 0; });
    Words = result;
}

void SortUnique(TStringList &Words)
{
    QStringList words = toList(Words);
    SortUnique(words);
    Words.SetLines(words);
}

// ---------------------------------------------------------------- lists

TSpellLists &Lists() { return g_lists; }

// One list stands for the whole set: if it exists, the others do too, and a second call changes
// nothing.
void InitializationSpell()
{
    if (g_lists.SystemSpellDictionary)
        return;
    g_lists.AutoReplaceList[0] = create("AutoReplaceList[0]");
    g_lists.AutoReplaceList[1] = create("AutoReplaceList[1]");
    g_lists.GreekSpellDictionary = create("GreekSpellDictionary");
    g_lists.HebrewSpellDictionary = create("HebrewSpellDictionary");
    g_lists.LatinSpellDictionary = create("LatinSpellDictionary");
    g_lists.SystemSpellDictionary = create("SystemSpellDictionary");
    g_lists.SystemSpellDictionarySoundex = create("SystemSpellDictionarySoundex");
    g_lists.UserSpellDictionary = create("UserSpellDictionary");
    g_lists.UserSpellDictionarySoundex = create("UserSpellDictionarySoundex");
}

void FinalizationSpell()
{
    // Goes through the addresses of the pointers, so that the members themselves are passed on and
    // not copies of them.
    for (TStringList **list : {&g_lists.AutoReplaceList[0], &g_lists.AutoReplaceList[1], &g_lists.GreekSpellDictionary,
                               &g_lists.HebrewSpellDictionary, &g_lists.LatinSpellDictionary,
                               &g_lists.SystemSpellDictionary, &g_lists.SystemSpellDictionarySoundex,
                               &g_lists.UserSpellDictionary, &g_lists.UserSpellDictionarySoundex})
        StrngLst::TStringListFreeAndNil(*list);
    g_replaceListUS = {};
}

namespace {
// The state found by the last InitialSpell. A dictionary chosen or installed later is not seen
// here until that function runs again.
bool g_available = false;
}

// The Greek, Hebrew and Latin lists are passed over, so a folder with nothing else in it counts as
// having no dictionary.
bool AnySystemDictionaryFile()
{
    for (const QString &name : QDir(GetSystemSpellDictionaryPath()).entryList(QDir::Files))
        if (IsSpellingDictionaryFileName(name) && !IsOriginalLanguageDictionary(name))
            return true;
    return false;
}

// An empty text means that a dictionary is both installed and chosen. The folder and the setting
// are read afresh here, so the answer can be newer than IsSystemDictionaryInstalled.
QString NoDictionaryMessage()
{
    if (AnySystemDictionaryFile()) {
        if (!registryRead(QStringLiteral("SystemSpellingDictionaryFileName")).isEmpty())
            return QString();
        // A word list copied in and not chosen yet: the step the user guide
        // gives next.
        return QStringLiteral("A spelling dictionary is installed but not chosen yet, so Spell Check cannot run.\n\n"
                              "Choose it in Tools > Customise, Editor page.");
    }
    return QStringLiteral("No spelling dictionary is installed, so Spell Check cannot run.\n\n"
                          "Restore a spelling dictionary archive (Tools > Restore Modules) or make one from a "
                          "Bible with Create Spelling Dictionary in Conversion Tools, then choose it in "
                          "Tools > Customise, Editor page.");
}

// The setting is tested only for holding a name; whether that file can be read shows when
// LoadDictionary opens it.
bool InitialSpell()
{
    const bool anyDictionary = AnySystemDictionaryFile();
    const bool chosen = !registryRead(QStringLiteral("SystemSpellingDictionaryFileName")).isEmpty();
    g_available = anyDictionary && chosen;
    // Not chosen yet is a step of setting up, not an error: the start writes
    // it to the log, and Spell Check tells the user what to choose.
    if (anyDictionary && !chosen)
        WinSys::StartupLog(QStringLiteral("~~~InitialSpell Dictionary not installed or setup in Customize/Editor form."));
    return g_available;
}

bool IsSystemDictionaryInstalled() { return g_available; }

// Words and keys are emptied together, as one is of no use without the other. An empty word list
// is also the sign by which LoadAllDictionaries knows that it has to load.
void ClearSystemDictionary()
{
    clear(g_lists.SystemSpellDictionary);
    clear(g_lists.SystemSpellDictionarySoundex);
}

void ClearUserDictionary()
{
    clear(g_lists.UserSpellDictionary);
    clear(g_lists.UserSpellDictionarySoundex);
}

namespace {

bool writeKeyFile(const TStringList &words, const QString &DctPath, const QString &CtlPath);

// A key file holds one record for each word of its list (the word's key, a
// blank, the word in lower case), sorted. One cut short or damaged has
// fewer records, or a last record that is not a word's with its key.
bool keysMatchWords(const TStringList &Words, const TStringList &Keys, const QString &DctPath)
{
    QSet<QString> distinct;
    distinct.reserve(Words.Count());
    for (int i = 0; i < Words.Count(); ++i)
        distinct.insert(UniCode::ToLower(Words[i]));
    if (Keys.Count() != distinct.size())
        return false;
    if (Keys.IsEmpty())
        return true;
    const QString &last = Keys[Keys.Count() - 1];
    const qsizetype blank = last.indexOf(u' ');
    // The blank must have a key in front of it, so a position of 0 is refused just like no blank
    // at all.
    if (blank <= 0)
        return false;
    const QString word = last.mid(blank + 1);
    return distinct.contains(word) && SoundexFor(word, DctPath) == last.left(blank);
}

bool keyFileMatches(const TStringList &Words, const QString &DctPath)
{
    TStringList keys;
    return loadLines(keys, GetDictionaryControlFileName(DctPath)) && keysMatchWords(Words, keys, DctPath);
}

} // namespace

// Loads a word list with its keys and repairs the key file if it does not fit. The result tells
// only about the words: it is true even when the keys could not be made, since checking words
// works without suggestions. On false both lists are empty.
bool LoadDictionary(const QString &DctPath, TStringList &Words, TStringList &Keys)
{
    Words.SetCaseSensitive(true);
    Keys.SetCaseSensitive(true);
    if (DctPath.isEmpty() || !loadLines(Words, DctPath)) {
        Words.Clear();
        Keys.Clear();
        return false;
    }
    ensureOrdered(Words);
    const QString ctlPath = GetDictionaryControlFileName(DctPath);
    // Keys missing, cut short or damaged would make the suggestions vanish
    // without a word: they are made again from the list, or the user is told.
    if (!loadLines(Keys, ctlPath) || !keysMatchWords(Words, Keys, DctPath)) {
        Keys.Clear();
        if (!IsOriginalLanguageDictionary(DctPath)) {
            // The new file is read back and compared, so a write that reports success but leaves a
            // short file is noticed as well.
            if (writeKeyFile(Words, DctPath, ctlPath) && loadLines(Keys, ctlPath) &&
                keysMatchWords(Words, Keys, DctPath)) {
                WinSys::StartupLog(QStringLiteral("Spell.LoadDictionary: the key file <") + ctlPath +
                                   QStringLiteral("> did not match its word list and was made again"));
            } else {
                Keys.Clear();
                IOLib::SignalContinue(QStringLiteral("The spelling key file <") + ctlPath +
                                      QStringLiteral("> does not match its word list and could not be made "
                                                     "again: spelling suggestions from <") +
                                      DctPath + QStringLiteral("> are missing until it can."));
            }
        }
    }
    ensureOrdered(Keys);
    return true;
}

// A list already filled is left alone. A missing file leaves the list empty, so the next call
// tries again.
void LoadOrginalLanguageDictionaries(const QString &Path, TStringList &List)
{
    if (!List.IsEmpty())
        return;
    List.SetCaseSensitive(true);
    if (loadLines(List, WinSys::ResolveFileName(Path)))
        ensureOrdered(List);
}

void LoadAllDictionaries()
{
    // Without InitializationSpell there are no lists to fill, and the pointers below would be
    // null.
    if (!g_lists.SystemSpellDictionary)
        return;
    if (g_lists.SystemSpellDictionary->IsEmpty())
        LoadDictionary(GetSystemSpellDictionaryPathAndFileName(), *g_lists.SystemSpellDictionary,
                       *g_lists.SystemSpellDictionarySoundex);
    if (g_lists.UserSpellDictionary->IsEmpty())
        LoadDictionary(GetUserSpellDictionaryPathAndFileName(), *g_lists.UserSpellDictionary,
                       *g_lists.UserSpellDictionarySoundex);
    const QString folder = GetSystemSpellDictionaryPath();
    LoadOrginalLanguageDictionaries(folder + QStringLiteral("Greek.Dct"), *g_lists.GreekSpellDictionary);
    LoadOrginalLanguageDictionaries(folder + QStringLiteral("Hebrew.Dct"), *g_lists.HebrewSpellDictionary);
    LoadOrginalLanguageDictionaries(folder + QStringLiteral("Latin.Dct"), *g_lists.LatinSpellDictionary);
}

// ---------------------------------------------------------------- rebuilding

bool IsFileChanged(const QString &DctPath)
{
    const QString stamp = lastWriteStamp(DctPath);
    return !stamp.isEmpty() && stamp != registryRead(fileNameKey(DctPath));
}

void RememberFileDate(const QString &DctPath)
{
    registryWrite(fileNameKey(DctPath), lastWriteStamp(DctPath));
}

// Turns lines of text or a plain word list into sorted single words, in place. Tokens that are not
// alphabetic after stripping are dropped. False means that no word was left, and Lines is then
// empty, so a caller must not save it.
bool PrepareDictionaryData(TStringList &Lines)
{
    QStringList kept;
    QElapsedTimer shown;
    shown.start();
    const int count = Lines.Count();
    for (int i = 0; i < count; ++i) {
        // Progress is reported at most once a second, which keeps the display from slowing down a
        // long list.
        if (shown.elapsed() >= 1000) {
            Strtstat::ProgressFormStatus(QStringLiteral("Spell.PrepareDictionaryData ") + QString::number(i) + u'/' +
                                         QString::number(count));
            shown.restart();
        }
        const QStringList tokens = SpellLine::Tokens(SpellLine::PrepareLine(Lines[i]));
        for (const QString &token : tokens) {
            QString word = SpellLine::PrepareWord(token), before, after;
            BMBldMod::Stripper(word, before, after, u'}', u'{');
            if (word.isEmpty() || !UniCode::IsAlpha(word))
                continue;
            // A word alone on its line keeps its capitals, so a name in a word list survives.
            // Words from a line of several are lowered, since a capital there may only mark the
            // start of a sentence.
            kept.append(tokens.size() > 1 ? UniCode::ToLower(word) : word);
        }
    }
    Strtstat::ProgressFormStatus(QStringLiteral("Spell.PrepareDictionaryData Sort Begin"));
    SortUnique(kept);
    Strtstat::ProgressFormStatus(QStringLiteral("Spell.PrepareDictionaryData Sort End"));
    Lines.SetLines(kept);
    return !kept.isEmpty();
}

// Loads the list into Words and, if the file has changed since its remembered date, puts it in
// order and writes it back. An unchanged file is returned as read. False means that there are no
// words to work with or that saving failed.
bool CreateDictionaryFile(const QString &DctPath, TStringList &Words, bool OriginalLanguage)
{
    Words.SetCaseSensitive(true);
    if (!loadLines(Words, DctPath))
        return false;
    if (!IsFileChanged(DctPath))
        return !Words.IsEmpty();
    if (OriginalLanguage) {
        SortUnique(Words);
    } else if (!PrepareDictionaryData(Words)) {
        // A list read in a wrong encoding yields nothing: the user's file
        // stays as it is, and is not taken as rebuilt.
        IOLib::SignalContinue(QStringLiteral("Spell.CreateDictionaryFile: Dictionary contains no alphabetic words! File: <") +
                              DctPath + u'>');
        Words.Clear();
        return false;
    }
    if (Words.IsEmpty())
        return false;
    if (!StrngLst::SaveToFile(Words, DctPath, true))
        return false;
    // Must follow the save, which changes the write time. If it came first, the file would look
    // changed at the next start and be rebuilt again. After a failed save the old date stays, so
    // the work is tried again.
    RememberFileDate(DctPath);
    return true;
}

namespace {

// Writes one record for each distinct word, such as "w630 word". The order is by key first, which
// puts words of like sound next to each other for FindMisspelledPossibles.
bool writeKeyFile(const TStringList &words, const QString &DctPath, const QString &CtlPath)
{
    const bool russian = IsRussianLanguageDictionary(DctPath);
    QStringList keys;
    keys.reserve(words.Count());
    QElapsedTimer shown;
    shown.start();
    for (int i = 0; i < words.Count(); ++i) {
        if (shown.elapsed() >= 1000) {
            Strtstat::ProgressFormStatus(QStringLiteral("Spell.CreateSoundexFileForDictionaryFile ") + QString::number(i) +
                                         u'/' + QString::number(words.Count()));
            shown.restart();
        }
        const QString &word = words[i];
        keys.append((russian ? RussianMailSoundex(word) : MailSoundex(word)) + u' ' + UniCode::ToLower(word));
    }
    std::sort(keys.begin(), keys.end(), [](const QString &a, const QString &b) { return CompareWords(a, b) < 0; });
    // std::unique removes only neighbours, so it depends on the sort above. "God" and "god" both
    // give "g300 god" and end up as one record.
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return saveLines(keys, CtlPath);
}

} // namespace

bool CreateSoundexFileForDictionaryFile(const QString &DctPath, const QString &CtlPath)
{
    // Asked before CreateDictionaryFile runs, because that function remembers the new date, after
    // which the file no longer counts as changed and old keys could be kept.
    const bool changed = IsFileChanged(DctPath);
    TStringList words;
    if (!CreateDictionaryFile(DctPath, words, false))
        return false;
    const QFileInfo ctl(CtlPath);
    // A key file no older than its list is kept only when it matches it.
    if (!changed && ctl.isFile() && IOLib::CompareFileAge(CtlPath, DctPath, true) >= 0 &&
        keyFileMatches(words, DctPath))
        return true;
    return writeKeyFile(words, DctPath, CtlPath);
}

// Rebuilds the lists of a folder that have changed or lack their key file. True means at least one
// was dealt with successfully, which tells the caller to drop its copy in memory.
bool UpdateDictionaries(const QString &Folder)
{
    bool rebuilt = false;
    const QDir folder(Folder);
    for (const QString &name : folder.entryList(QDir::Files, QDir::Name)) {
        if (!IsSpellingDictionaryFileName(name))
            continue;
        const QString path = folder.filePath(name);
        const bool original = IsOriginalLanguageDictionary(name);
        // A list that is unchanged but has lost its keys must be handled too: its words are then
        // read as they stand and only the key file is written.
        const bool keysMissing = !original && !QFileInfo::exists(GetDictionaryControlFileName(path));
        if (!IsFileChanged(path) && !keysMissing)
            continue;
        Strtstat::ProgressFormBegin(original ? cpCreateSpellDictionary : cpCreateSpellControlDictionary,
                                    name);
        StrngLst::SetCursor(true);
        bool done = false;
        if (original) {
            TStringList words;
            done = CreateDictionaryFile(path, words, true);
        } else {
            done = CreateSoundexFileForDictionaryFile(path, GetDictionaryControlFileName(path));
        }
        StrngLst::SetCursor(false);
        Strtstat::ProgressFormEnd(original ? cpCreateSpellDictionary : cpCreateSpellControlDictionary);
        rebuilt = rebuilt || done;
    }
    return rebuilt;
}

bool UpdateSystemSpellingDictionaries() { return UpdateDictionaries(GetSystemSpellDictionaryPath()); }

bool UpdateUserDictionaries() { return UpdateDictionaries(GetUserSpellDictionaryPath()); }

void UpdateAllSpellingDictionaries()
{
    // Emptying the lists is enough to bring in the rebuilt files, as LoadAllDictionaries fills
    // empty lists from disk.
    if (UpdateUserDictionaries())
        ClearUserDictionary();
    if (UpdateSystemSpellingDictionaries())
        ClearSystemDictionary();
}

// Adds the words of NewFile to OldFile, which holds the result. A true result can also mean that
// nothing had to be written.
bool MergeSpellingDictionary(const QString &NewFile, const QString &OldFile)
{
    if (!QFileInfo(OldFile).isFile()) {
        // Nothing to merge with: the new list becomes the file.
        QFile in(NewFile);
        return in.open(QIODevice::ReadOnly) && SafeSave::ReplaceFile(OldFile, in.readAll());
    }
    // With equal contents no words need merging. NewFile takes over the older write time and that
    // date is remembered, so it does not count as changed.
    if (WinSys::FileCompare(NewFile, OldFile, false)) {
        Platform::SetLastWriteTime(NewFile, QFileInfo(OldFile).lastModified());
        RememberFileDate(NewFile);
        return true;
    }
    // The list in memory would otherwise hide the merged file, because a filled list is not loaded
    // again.
    ClearUserDictionary();
    TStringList oldWords, newWords;
    loadLines(oldWords, OldFile);
    if (!loadLines(newWords, NewFile))
        return false;
    const int before = oldWords.Count();
    QStringList merged = toList(oldWords) + toList(newWords);
    SortUnique(merged);
    // The file is left untouched if it already held these words in this order. Comparing the sizes
    // first spares the full comparison in the usual case of added words.
    if (merged.size() == before && merged == toList(oldWords))
        return true;
    // The new date is not remembered here, so the next update can see the list as changed and make
    // its keys anew.
    return saveLines(merged, OldFile);
}

// ---------------------------------------------------------------- searching

int FindWord(const QString &Word, const TStringList &List)
{
    int low = 0, high = List.Count() - 1;
    while (low <= high) {
        const int middle = low + (high - low) / 2;
        const int order = CompareWords(List[middle], Word);
        if (order == 0)
            return middle;
        if (order < 0)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return -low - 1;
}

// Finds the first entry that begins with Key, not just one of them, so a caller can walk forward
// from there through the whole group. It serves for sound keys and for plain word prefixes alike.
// A miss is coded as in FindWord.
int FindWordSoundex(const QString &Key, const TStringList &List)
{
    int low = 0, high = List.Count();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (CompareWords(List[middle].left(Key.size()), Key) < 0)
            low = middle + 1;
        else
            high = middle;
    }
    if (low < List.Count() && List[low].startsWith(Key))
        return low;
    return -low - 1;
}

void FindMisspelledPossibles(const QString &Key, const TStringList &KeyList, QStringList &Possibles,
                             const QString &Suffix)
{
    const int first = FindWordSoundex(Key, KeyList);
    if (first < 0)
        return;
    // Records with the same key stand together, so the first one with another key ends the search.
    for (int i = first; i < KeyList.Count() && KeyList[i].startsWith(Key); ++i) {
        const QString word = KeyList[i].mid(Key.size()).trimmed();
        Possibles.append(Suffix.isEmpty() ? word : word + u' ' + Suffix);
    }
}

// Lists the entries that fit a pattern, looking only at those that share its fixed beginning.
// "wo*d" with PrefixLength 2 starts at the first entry in "wo" and stops at the first whose two
// letters sort later. With PrefixLength 0 the prefix is empty and the whole list is searched.
void FindLookupPossibles(const QString &Pattern, int PrefixLength, const TStringList &List, QStringList &Possibles)
{
    const QString prefix = Pattern.left(PrefixLength);
    int at = FindWordSoundex(prefix, List);
    // A miss is turned into the insertion place. The entry there already sorts after the prefix,
    // so the loop ends at once.
    if (at < 0)
        at = -at - 1;
    const bool star = Pattern.contains(u'*');
    for (int i = at; i < List.Count(); ++i) {
        const QString &entry = List[i];
        if (CompareWords(entry.left(PrefixLength), prefix) > 0)
            break;
        // Without a star a pattern can only fit entries of its own length, which spares the dearer
        // comparison for the rest.
        if (!star && entry.size() != Pattern.size())
            continue;
        if (Common::WildStringCompare(entry, Pattern) == 0)
            Possibles.append(entry);
    }
}

// Inserts at the place the search reports, so both lists stay in order without a new sort. They
// must be in order beforehand. The key record is looked up on its own, because a word in another
// case may already have brought it in: "God" and "god" share one record.
void AddWord(const QString &Word, TStringList &Words, TStringList &Keys)
{
    const int at = FindWord(Word, Words);
    if (at < 0)
        Words.Insert(-at - 1, Word);
    const QString line = MailSoundex(Word) + u' ' + UniCode::ToLower(Word);
    const int keyAt = FindWord(line, Keys);
    if (keyAt < 0)
        Keys.Insert(-keyAt - 1, line);
}

void RemoveWord(const QString &Word, TStringList &Words, TStringList &Keys)
{
    const int at = FindWord(Word, Words);
    if (at >= 0)
        Words.Delete(at);
    const QString lower = UniCode::ToLower(Word);
    // Backwards, so that a deletion does not shift entries still to be looked at. The word begins
    // at 5, after four key characters and a blank; comparing the word part finds the record
    // whatever its key is.
    for (int i = Keys.Count() - 1; i >= 0; --i)
        if (Keys[i].mid(5) == lower || Keys[i].mid(5) == Word)
            Keys.Delete(i);
}

// ---------------------------------------------------------------- replacements

namespace {

// Quotes mark a replacement of several words. splitPair takes them off again, so the two must be
// changed together.
QString quotedIfBlank(const QString &s)
{
    return s.contains(u' ') ? u'"' + s + u'"' : s;
}

// "word replacement" or "word "replacement with blanks"".
bool splitPair(const QString &line, QString &word, QString &replacement)
{
    const QString trimmed = line.trimmed();
    const qsizetype blank = trimmed.indexOf(u' ');
    if (blank <= 0)
        return false;
    word = trimmed.left(blank);
    replacement = trimmed.mid(blank + 1).trimmed();
    // At least two characters are needed, so a single quotation mark is kept as the replacement
    // itself. A pair of quotes with nothing between them leaves an empty text, and the line is
    // refused.
    if (replacement.size() >= 2 && replacement.startsWith(u'"') && replacement.endsWith(u'"'))
        replacement = replacement.mid(1, replacement.size() - 2);
    return !replacement.isEmpty();
}

QString legacyWordsPath() { return KyvTypes::UDPath + QStringLiteral("SpellWrd.Lst"); }
QString legacyReplacementsPath() { return KyvTypes::UDPath + QStringLiteral("SpellRep.Lst"); }

} // namespace

// Fills two lists that run side by side: the word at an index is replaced by the text at the same
// index. Lines containing "!!" are skipped.
void LoadReplaceList()
{
    if (!g_lists.AutoReplaceList[0])
        return;
    TStringList &words = *g_lists.AutoReplaceList[0], &replacements = *g_lists.AutoReplaceList[1];
    words.Clear();
    replacements.Clear();
    TStringList lines;
    // While the older pair of files exists it is used instead of the newer single file. Line n of
    // one belongs to line n of the other, so reading stops at the end of the shorter one.
    if (QFileInfo::exists(legacyWordsPath())) {
        TStringList legacy;
        loadLines(lines, legacyWordsPath());
        loadLines(legacy, legacyReplacementsPath());
        for (int i = 0; i < lines.Count() && i < legacy.Count(); ++i)
            if (!lines[i].contains(QLatin1String("!!")) && !legacy[i].contains(QLatin1String("!!")))
                AddReplacement(lines[i].trimmed(), legacy[i].trimmed());
        return;
    }
    if (!loadLines(lines, GetUserSpellDictionaryReplacePath()))
        return;
    for (int i = 0; i < lines.Count(); ++i) {
        QString word, replacement;
        if (!lines[i].contains(QLatin1String("!!")) && splitPair(lines[i], word, replacement))
            AddReplacement(word, replacement);
    }
}

bool SaveReplaceList()
{
    if (!g_lists.AutoReplaceList[0])
        return false;
    const TStringList &words = *g_lists.AutoReplaceList[0], &replacements = *g_lists.AutoReplaceList[1];
    const bool legacy = QFileInfo::exists(legacyWordsPath());
    // With nothing to store and no file on disk none is created. If a file does exist, an emptied
    // list must still be written, or the removed pairs would come back at the next load.
    if (words.IsEmpty() && !legacy && !QFileInfo::exists(GetUserSpellDictionaryReplacePath()))
        return true;
    QStringList lines;
    for (int i = 0; i < words.Count(); ++i)
        lines.append(words[i] + u' ' + quotedIfBlank(replacements[i]));
    // Only the lines for the file are sorted. Sorting one of the two lists in memory would break
    // their pairing.
    std::sort(lines.begin(), lines.end(), [](const QString &a, const QString &b) { return CompareWords(a, b) < 0; });
    if (!IOLib::MakeDir(GetUserSpellDictionaryPath()) || !saveLines(lines, GetUserSpellDictionaryReplacePath()))
        return false;
    // The older files go only after the new one has been written, so a failed save loses nothing.
    // They have to go, because LoadReplaceList prefers them while they exist.
    if (legacy) {
        QFile::remove(legacyWordsPath());
        QFile::remove(legacyReplacementsPath());
    }
    return true;
}

// The comparison is exact, including case. An empty result means there is no replacement.
QString AutoReplacement(const QString &Word)
{
    if (!g_lists.AutoReplaceList[0])
        return QString();
    const TStringList &words = *g_lists.AutoReplaceList[0];
    for (int i = 0; i < words.Count(); ++i)
        if (words[i] == Word)
            return (*g_lists.AutoReplaceList[1])[i];
    return QString();
}

void AddReplacement(const QString &Word, const QString &Replacement)
{
    // The first replacement given for a word stays; to change it, call RemoveReplacement first.
    if (!g_lists.AutoReplaceList[0] || Word.isEmpty() || !AutoReplacement(Word).isEmpty())
        return;
    g_lists.AutoReplaceList[0]->Add(Word);
    g_lists.AutoReplaceList[1]->Add(Replacement);
}

void RemoveReplacement(const QString &Word)
{
    if (!g_lists.AutoReplaceList[0])
        return;
    TStringList &words = *g_lists.AutoReplaceList[0];
    for (int i = words.Count() - 1; i >= 0; --i)
        if (words[i] == Word) {
            words.Delete(i);
            // Deleted at the same index in the second list, or the later words would get their
            // neighbour's replacement.
            g_lists.AutoReplaceList[1]->Delete(i);
        }
}

// Writes the words and keys as they stand in memory, relying on AddWord and RemoveWord having kept
// them in order. On failure the reason goes to Error, which may be null.
bool SaveUserDictionary(QString *Error)
{
    const QString path = GetUserSpellDictionaryPathAndFileName();
    const auto fail = [Error](const QString &why) {
        if (Error)
            *Error = why;
        return false;
    };
    if (!g_lists.UserSpellDictionary || !g_lists.UserSpellDictionarySoundex)
        return fail(QStringLiteral("the spelling lists are not loaded"));
    if (!IOLib::MakeDir(GetUserSpellDictionaryPath()))
        return fail(QStringLiteral("the folder <") + GetUserSpellDictionaryPath() +
                    QStringLiteral("> could not be made"));
    if (!StrngLst::SaveToFile(*g_lists.UserSpellDictionary, path, false) ||
        !StrngLst::SaveToFile(*g_lists.UserSpellDictionarySoundex, GetDictionaryControlFileName(path), false))
        return fail(QStringLiteral("<") + path + QStringLiteral("> could not be written"));
    // Written in order with its keys: nothing to rebuild at the next start.
    RememberFileDate(path);
    return true;
}

// ---------------------------------------------------------------- US spellings

void LoadReplaceListUS()
{
    DLLVrsn::LoadReplaceList(GetSystemSpellDictionaryPath(), g_replaceListUS);
}

bool IsReplaceListUSLoaded() { return g_replaceListUS.Defined; }

// Null until a list has been loaded, so callers have to test the result before using it.
const TReplaceList *ReplaceListUS() { return g_replaceListUS.Defined ? &g_replaceListUS : nullptr; }

} // namespace Spell
