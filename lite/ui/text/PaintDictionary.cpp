/*
 * A looked-up word is trimmed and lower-cased, then searched for in a sorted index, and the match
 * either opens as one note or goes to the item picker as a run of entries. Indexes are read on
 * first need and kept in one shared list; positions and pointers into it hold until the list is
 * cleared. A Strong's number takes its own path: it becomes one integer with Hebrew raised by
 * 10000, the integer picks the lexicon database, and the entry is formatted into a painter on the
 * lexicons tab. Where a tap changes the page directly, the current state goes into the history
 * first and the painter is refreshed last.
 */
#include "lite/ui/text/PaintDictionary.h"

#include "lite/data/core/Common.h"
#include "lite/data/core/DBGlobal.h"
#include "lite/data/core/DbConfiguration.h"
#include "lite/data/core/Global.h"
#include "lite/data/db/DBFontsMap.h"
#include "lite/data/db/DBVersionText.h"
#include "lite/data/db/DataBase.h"
#include "lite/ui/dialogs/Form_SelectItem.h"
#include "lite/ui/main/Form_Main.h"
#include "lite/ui/main/TabControl.h"
#include "lite/ui/text/Format.h"
#include "lite/ui/text/Paint.h"
#include "lite/ui/text/Producers.h"
#include "lite/ui/user/Forms_Modal.h"
#include "lite/ui/user/History.h"
#include "lite/ui/user/User.h"

#include <vector>

// With a hyper-index open the two lists stay empty, so every accessor has to ask HyperIndex first.
int TDctCtl::Count() const { return HyperIndex ? HyperIndex->Count : int(_BinaryKeys.size()); }

int TDctCtl::BinaryKeys(int i) const { return HyperIndex ? HyperIndex->Key(i) : _BinaryKeys.value(i); }

void TDctCtl::TextKeys(int i, QString &s) const { s = HyperIndex ? HyperIndex->Line(i) : _TextKeys.value(i); }

QString TDctCtl::TextKey(int i) const
{
    QString s;
    TextKeys(i, s);
    return s;
}

bool TDctCtl::IsPrimaryIndexEntry(int i) const
{
    if (HyperIndex)
        return HyperIndex->IsPrimaryIndexEntry(i);
    // value() gives an empty string outside the list, so an index out of range counts as not
    // primary. "Aaron" is primary, " rod of" is a sub-entry.
    const QString key = _TextKeys.value(i);
    return !key.isEmpty() && !key.startsWith(QLatin1Char(' '));
}

namespace PaintDictionary {

namespace {

constexpr QChar kNewLine(Global::FC::NewLine);

// The list holds pointers rather than the dictionaries themselves, so a TDctCtl handed out earlier
// stays where it is when a later load makes the list grow.
std::vector<std::unique_ptr<TDctCtl>> &Dictionaries()
{
    static std::vector<std::unique_ptr<TDctCtl>> list;
    return list;
}

// The nearest primary entry at or before I; -1 when there is none.
int LocateClosestTextKey(const TDctCtl &dictionary, int i)
{
    while (i >= 0 && !dictionary.IsPrimaryIndexEntry(i))
        --i;
    return i;
}

// Word against the start of Key: its leading letters and digits (Prefix), else as many characters as Word has.
int CompareKey(const QString &word, const QString &key, bool prefix)
{
    // With prefix set, the key "Aaron, rod" is cut to "Aaron", so the word has to equal the whole
    // leading word of the key. Without it, "Aar" is compared with "Aar" and a partly typed word
    // matches.
    const int length = prefix ? SystemDictionaryEntrySize(key) : int(word.size());
    return Common::CompareText(word, key.left(length));
}

} // namespace

std::unique_ptr<TDctCtl> LoadDictionary(const QString &moduleAbr, int moduleIndex)
{
    Global::TRoutine trace("PaintDictionary.LoadDictionary");
    DbConfiguration::TDBConfiguration *catalogue = DbConfiguration::Current();
    TDataBase *database = catalogue ? catalogue->GetDatabaseForModule(moduleAbr, false) : nullptr;
    if (!database)
        return nullptr;
    auto dictionary = std::make_unique<TDctCtl>();
    dictionary->ModuleAbr = moduleAbr;
    dictionary->ModuleIndex = moduleIndex;
    if (DBHyperIndex::IsHyperIndex(moduleAbr, moduleIndex)) {
        auto index = std::make_unique<TDBHyperIndex>();
        // A damaged pair is refused; the index note itself still serves.
        if (index->Open(moduleAbr, moduleIndex)) {
            // Copied before the move, because index no longer points to anything afterwards.
            dictionary->Modules = index->Modules;
            dictionary->HyperIndex = std::move(index);
            return dictionary;
        }
    }
    const QString note = database->GetTextForNote(moduleIndex);
    // Lines end with the paragraph mark; a last line without one is read too.
    const QStringList lines = note.split(kNewLine, Qt::SkipEmptyParts);
    int i = 0;
    // Only the leading $Index lines count; i keeps its place for the entry loop below. A line
    // without a module name still takes a slot, filled with the module itself, since the slots
    // after it would otherwise shift and entry keys would point into the wrong module.
    for (; i < lines.size() && Common::Token(lines.at(i), 1).startsWith(QLatin1String("$Index")); ++i) {
        const QString module = Common::Token(lines.at(i), 3);
        dictionary->Modules << (module.isEmpty() ? moduleAbr : module);
    }
    if (dictionary->Modules.isEmpty())
        dictionary->Modules << moduleAbr;
    for (; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        // Only the first blank separates key and text. "100012 Aaron" gives the text "Aaron",
        // while a second blank after the number stays in the text and marks the line as a
        // sub-entry.
        const qsizetype blank = line.indexOf(QLatin1Char(' '));
        const QString key = blank < 0 ? line : line.left(blank);
        bool ok = false;
        const int number = key.toInt(&ok);
        // A line whose key is not a number, is negative or overflows an int is left out of both
        // lists, which must stay parallel.
        if (!ok || number < 0)
            continue;
        dictionary->_BinaryKeys << number;
        dictionary->_TextKeys << (blank < 0 ? QString() : line.mid(blank + 1));
    }
    if (dictionary->_BinaryKeys.isEmpty())
        return nullptr;
    return dictionary;
}

// Returns a position in the shared list. A failed load is not remembered, so the next call tries
// to read the index again.
int FindDictionary(const QString &moduleAbr, int moduleIndex)
{
    auto &list = Dictionaries();
    for (int i = int(list.size()) - 1; i >= 0; --i)
        if (list[size_t(i)]->ModuleIndex == moduleIndex && Common::CompareModuleAbr(list[size_t(i)]->ModuleAbr, moduleAbr) == 0)
            return i;
    std::unique_ptr<TDctCtl> loaded = LoadDictionary(moduleAbr, moduleIndex);
    if (!loaded)
        return -1;
    list.push_back(std::move(loaded));
    return int(list.size()) - 1;
}

// Accepts the -1 of FindDictionary and answers null for it. The list keeps ownership of the
// result.
TDctCtl *Dictionary(int index)
{
    auto &list = Dictionaries();
    return index >= 0 && index < int(list.size()) ? list[size_t(index)].get() : nullptr;
}

void FreeAndNilAllDictionaries()
{
    // The picker is given a bare pointer to a dictionary in this list, so it has to let go before
    // the dictionaries are destroyed.
    Form_SelectItem::ForgetDictionaries();
    Dictionaries().clear();
}

int DictionaryCount() { return int(Dictionaries().size()); }

int SystemDictionaryEntrySize(const QString &key)
{
    int n = 0;
    while (n < key.size() && DBFontsMap::IsLocalTokenCharacter(key.at(n)))
        ++n;
    return n;
}

// Halves the range down to two neighbours, then walks back from the upper one to the first match;
// the index must be sorted by its primary entries. With Aaron, Abel, Cain and the word "Abel", mid
// is 1 and hi becomes 1; the walk matches entry 1, finds Aaron smaller and stops, so the result is
// 1.
int LocateTextKey(const TDctCtl &dictionary, const QString &word, bool prefix)
{
    const int count = dictionary.Count();
    if (count == 0 || word.isEmpty())
        return -1;
    int lo = 0, hi = count - 1;
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        // The middle may fall on a sub-entry, which has no place in the sort order, so its
        // headword is compared instead.
        const int primary = LocateClosestTextKey(dictionary, mid);
        if (primary >= 0 && Common::CompareText(word, dictionary.TextKey(primary)) > 0)
            lo = mid;
        else
            hi = mid;
    }
    // The walk back compares entry 0 like every other, so the first headword can be found.
    int result = -1;
    for (int i = hi; i >= 0; --i) {
        // Moving i itself to the headword skips the sub-entries in between. After a match the walk
        // goes on, so the earliest of several equal headwords wins.
        i = LocateClosestTextKey(dictionary, i);
        if (i < 0)
            break;
        const int c = CompareKey(word, dictionary.TextKey(i), prefix);
        if (c == 0)
            result = i;
        else if (c > 0)
            break;
    }
    return result;
}

// Sub-entries always belong to the run, and so do further headwords with the same leading word.
// From "Aaron" at 4, with " rod of" at 5, "Aaron, sons" at 6 and "Abel" at 7, the result is 6. The
// result equals first when nothing follows in the run.
int FindLastEntry(const TDctCtl &dictionary, const QString &word, int first)
{
    int last = first;
    for (int i = first + 1; i < dictionary.Count(); ++i) {
        if (dictionary.IsPrimaryIndexEntry(i) && CompareKey(word, dictionary.TextKey(i), true) != 0)
            break;
        last = i;
    }
    return last;
}

QString PrepareWordForLookup(const QString &word)
{
    QString s = word;
    s.replace(QLatin1Char('-'), QLatin1Char(' '));
    const auto letterOrDigit = [](QChar c) { return c.isLetterOrNumber(); };
    // Trimming comes before the apostrophe tests, which look at fixed positions from either end.
    // "(Abraham's," becomes "Abraham's", then "Abraham", then lower case. A word without a letter
    // or digit ends up empty, and LocateTextKey finds nothing for it.
    while (!s.isEmpty() && !letterOrDigit(s.front()))
        s.remove(0, 1);
    while (!s.isEmpty() && !letterOrDigit(s.back()))
        s.chop(1);
    const auto apostrophe = [](QChar c) { return c == QChar(0x27) || c == QChar(0x2019); };
    // An elided article ("l'homme") goes with its apostrophe.
    if (s.size() > 2 && apostrophe(s.at(1)))
        s.remove(0, 2);
    // A possessive ending ("Abraham's") goes: the apostrophe and the letter after it.
    if (s.size() - 1 > 2 && apostrophe(s.at(s.size() - 2)))
        s.chop(2);
    return DBFontsMap::ToLocalLower(s);
}

void ShowDictionaryEntry(const QString &moduleAbr, int noteNumber)
{
    Global::TRoutine trace("PaintDictionary.ShowDictionaryEntry");
    TFormMain *form = Form_Main::FormMain;
    if (!form)
        return;
    TPaint *paint = form->SelectOrAddWindowsTabForModule(wiDictionaries, moduleAbr);
    if (!paint)
        return;
    Producers::ProcessBook(*paint, Paint::Database(moduleAbr), noteNumber);
    paint->Refresh();
}

// False means only that the dictionary could not be loaded; a word without an entry returns true
// and shows nothing.
bool ProcessDictionary(TPaint *paint, const QString &word)
{
    Global::TRoutine trace("PaintDictionary.ProcessDictionary");
    const int index = FindDictionary(QStringLiteral("KYVDct"), 0);
    TDctCtl *dictionary = Dictionary(index);
    if (!dictionary)
        return false;
    const QString prepared = PrepareWordForLookup(word);
    const int first = LocateTextKey(*dictionary, prepared, true);
    if (first < 0)
        return true;
    const int last = FindLastEntry(*dictionary, prepared, first);
    if (last <= first) {
        History::PushCurrentState(16);
        const int key = dictionary->BinaryKeys(first);
        // A key of 200015 means note 15 of the module in slot 2.
        ShowDictionaryEntry(dictionary->Modules.value(key / 100000), key % 100000);
        if (paint)
            paint->Refresh();
        return true;
    }
    if (auto *form = static_cast<TFormSelectItem *>(Forms_Modal::CreateModalForm(mfFormSelectItem))) {
        form->FormInitialSelectItem(dictionary, first, last);
        Forms_Modal::ShowModalForm(mfFormSelectItem, form);
    }
    return true;
}

void Initialize() { Dictionaries().clear(); }
void Finalize() { Dictionaries().clear(); }

} // namespace PaintDictionary

namespace PaintLexicon {

int ProcessStrongNumber(const QString &text)
{
    // Greek is tested first, so a text valid for both would be taken as Greek. "2316" gives 2316,
    // "0430" gives 10430.
    if (DBSearch::IsValidStrongsGreekNumber(text))
        return DBSearch::ToStrongsNumber(text);
    if (DBSearch::IsValidStrongsHebrewNumber(text))
        return DBSearch::ToStrongsNumber(text) + 10000;
    return -1;
}

TDataBase *GetLexiconForStrongNumber(int number, const QString &moduleAbr)
{
    DbConfiguration::TDBConfiguration *catalogue = DbConfiguration::Current();
    if (!catalogue)
        return nullptr;
    const bool hebrew = number >= 10000;
    constexpr int mcGreek = 2, mcHebrew = 3;
    // GetModuleCode takes no module and answers for the one FindModuleAbr has just found, so the
    // order of the two tests matters.
    if (catalogue->FindModuleAbr(moduleAbr) && catalogue->GetModuleCode() == (hebrew ? mcHebrew : mcGreek))
        return catalogue->GetDatabaseForModule(moduleAbr, false);
    const DBGlobal::TDBGlobalData &global = DBGlobal::GlobalData();
    const QString lexicon = hebrew ? global.DefaultHebrewLexicon : global.DefaultGreekLexicon;
    return lexicon.isEmpty() ? nullptr : catalogue->GetDatabaseForModule(lexicon, false);
}

bool ProcessLexicon(const QString &link)
{
    Global::TRoutine trace("PaintLexicon.ProcessLexicon-A");
    TFormMain *form = Form_Main::FormMain;
    DbConfiguration::TDBConfiguration *catalogue = DbConfiguration::Current();
    if (!form || !catalogue || link.size() < 2)
        return false;
    constexpr int mcBible = 0;
    if (!catalogue->FindModuleAbr(form->FindCurrentModuleAbr()) || catalogue->GetModuleCode() != mcBible)
        return false;
    // Drops the bracket at each end: "<2316>" has six characters, and the four from position 1
    // remain. The size test above keeps this length from going negative.
    const int number = ProcessStrongNumber(link.mid(1, link.size() - 2));
    TSubTab *tab = form->FindTabItem(wiLexicons);
    TDataBase *lexicon = tab && number >= 0 ? GetLexiconForStrongNumber(number, tab->text()) : nullptr;
    if (!lexicon)
        return false;
    // Pushed only once a lexicon is known, so a tap that leads nowhere adds no history step.
    History::PushCurrentState(17);
    TPaint *paint = form->SelectOrAddWindowsTabForModule(wiLexicons, lexicon->FDBModuleAbr);
    User::Settings().SetCurrentStrongsNumber(number);
    if (!paint)
        return false;
    const bool shown = ProcessLexicon(*paint, number);
    paint->Refresh();
    return shown;
}

bool ProcessLexicon(TPaint &paint, int number)
{
    Global::TRoutine trace("PaintLexicon.ProcessLexicon-B");
    paint.CurrentNoteNmbr = number;
    User::Settings().SetCurrentStrongsNumber(number);
    const bool hebrew = number >= 10000;
    // The painter and the settings keep the raised number, but the lexicon's notes are numbered
    // without it: 10430 reads note 430.
    const int note = hebrew ? number - 10000 : number;
    TDataBase *database = Paint::Database(paint.ModuleAbr);
    QString text = database ? database->GetTextForNote(note) : QString();
    Format::InsertFormatCodes(text, paint.ChapterText);
    paint.Caption = Format::FormatCaption(paint.ModuleAbr, note);
    if (paint.TextBox)
        paint.TextBox->TextBoxInitial(paint.Window, paint.ModuleAbr, hebrew ? DBVersionText::ntHEB : DBVersionText::ntGRK,
                                      paint.ChapterText);
    return true;
}

} // namespace PaintLexicon
