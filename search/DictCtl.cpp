/*
 * Loads the headword indices of dictionary modules into a cache, resolves their entries to notes,
 * and converts and sorts index text for editing. An index number combines a slot and an entry as
 * slot * 100000 + entry; slot 0 is the module itself and higher slots stand for modules named in
 * "$Index" lines. LoadDictionary writes those names and its findings about order and script into
 * the cache key, where GetDictionaryItem and DictionaryTypeOfKey read them back. The cache belongs
 * to the main form, its objects are owned entry lists, and without a main form there is no cache.
 * SortDictionary runs external text through the internal form and back.
 */
#include "search/DictCtl.h"

#include "core/Common.h"
#include "core/DllMisc.h"
#include "core/IOLibSignal.h"
#include "core/MainForm.h"
#include "core/Services.h"
#include "core/StrPos.h"
#include "core/Strtstat.h"
#include "core/UniCode.h"
#include "core/VirtualKeys.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "engine/DLLHT.h"
#include "engine/DLLNotes.h"
#include "platform/StringList.h"
#include "search/GrkHeb.h"

#include <QStringList>

namespace DictCtl {

namespace {

const QString IndexHeader = QStringLiteral("$Index");
const QString LibraryHeader = QStringLiteral("$Library");
const QString GreekCode = QStringLiteral("\\~");
const QString HebrewCode = QStringLiteral("\\^");
// Separates an artificial sort key from the text that SortDictionary restores after sorting.
const QString SortMark = QStringLiteral("~@$");

// The catalogue's selection is put back on every path.
struct TModuleInfo {
    bool Installed = false;
    TNoteType NoteType = ntUndefined;
    TNotePtr NotePtr = TNotePtrNone;
    int NoteIndex = 0;
};

TModuleInfo FindInstalled(const QString &module)
{
    TModuleInfo info;
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue || module.isEmpty())
        return info;
    if (catalogue->FindModule(module)) {
        info.Installed = true;
        info.NoteType = catalogue->GetModuleNoteType();
        info.NotePtr = catalogue->GetModuleNotePtr();
        info.NoteIndex = catalogue->GetModuleNoteIndex();
    }
    // The fields are copied out before this call, and it also runs when the module was not found,
    // so each search begun is ended.
    catalogue->EndAccess();
    return info;
}

// "GREEK" and "HEBREW" stand for the user's default lexicons.
QString MapLexiconName(const QString &module)
{
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue)
        return module;
    const TNoteType kind = BibleFil::CompareModuleAbr(module, QStringLiteral("GREEK")) == 0    ? GRK
                           : BibleFil::CompareModuleAbr(module, QStringLiteral("HEBREW")) == 0 ? HEB
                                                                                               : ntUndefined;
    if (kind == ntUndefined)
        return module;
    // Without a named default the given name is passed on, and a later FindInstalled decides
    // whether such a module exists.
    const QString name = catalogue->Name(kind, catalogue->GetModuleDefault(kind));
    return name.isEmpty() ? module : name;
}

// The Bible a verse number of the module is counted in: the module itself
// for a Bible, the default Bible for a commentary; -1 for other kinds.
TNotePtr ReferenceBible(const TModuleInfo &info)
{
    if (!info.Installed)
        return -1;
    if (info.NoteType == VSN)
        return info.NotePtr;
    if (info.NoteType == NTS && BibleFil::BibleCtl)
        return BibleFil::BibleCtl->GetModuleDefault(VSN);
    return -1;
}

// Five digits are a minimum: 123 becomes "00123", while 200123 (slot 2, entry 123) keeps its six.
QString PadNumber(qint64 number) { return QString::number(number).rightJustified(5, QLatin1Char('0')); }

void ProgressEvery1000(int line, int count)
{
    if (line % 1000 == 0)
        Strtstat::ProgressFormStatus(QString::number(line) + QLatin1Char('/') + QString::number(count));
}

// The first token of an external line read quote-aware, and where the rest
// of the line (after a closing quote) starts.
void SplitExternalToken(const QString &line, QString &token, QString &rest)
{
    // The line "ABC-Gen 1:1" word, with the quotes as shown, gives the token ABC-Gen 1:1 and a
    // rest that starts with the blank before word. Callers put a number directly before that rest,
    // so the blank must stay. Without a closing quote the token runs to the end of the line.
    qsizetype start = 0;
    while (start < line.size() && line[start].isSpace())
        ++start;
    qsizetype end = start;
    if (start < line.size() && line[start] == u'"') {
        const qsizetype close = line.indexOf(QLatin1Char('"'), start + 1);
        end = close < 0 ? line.size() : close;
        token = line.mid(start + 1, end - start - 1);
    } else {
        while (end < line.size() && !line[end].isSpace())
            ++end;
        token = line.mid(start, end - start);
    }
    rest = line.mid(end);
    if (rest.startsWith(QLatin1Char('"')))
        rest.remove(0, 1);
}

bool IsExternalTokenStart(const QString &token)
{
    // Only ASCII letters and digits, a quote, "-" and "_" can open an entry; a line starting with
    // "$" is refused.
    if (token.isEmpty())
        return false;
    const QChar c = token[0];
    return c == u'"' || c == u'-' || c == u'_' || (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') ||
           (c >= u'A' && c <= u'Z');
}

bool IsNumber(const QString &text)
{
    // The conversion alone would also accept a sign or leading white space; the test of the first
    // character rules out "-5" and "+5".
    bool ok = false;
    text.toLongLong(&ok);
    return ok && !text.isEmpty() && text[0].isDigit();
}

QString LoadPrefix(const QString &module, int noteNmbr)
{
    return QStringLiteral("DictCtl:LoadDictionary - Dictionary=") + module + QStringLiteral(" NoteNmbr=") +
           QString::number(noteNmbr) + QLatin1Char(' ');
}

} // namespace

QString BuildKey(const QString &Module, int NoteNmbr)
{
    // The blank at the end keeps the search for "3 ABC " from hitting the key of a module ABCD.
    return QString::number(NoteNmbr) + QLatin1Char(' ') + Module + QLatin1Char(' ');
}

bool IsIndexHeader(const QString &Line, const QString &Header)
{
    // The header may stand behind a separate "\." token, in which case the second token is the one
    // compared.
    QString first = DllMisc::Token(Line, 1);
    if (first == QLatin1String("\\."))
        first = DllMisc::Token(Line, 2);
    return first.compare(Header, Qt::CaseInsensitive) == 0;
}

bool IsDictionary(const QString &Line) { return IsIndexHeader(Line, IndexHeader); }

// Either header may open an index, but only "$Index" lines assign slots, so LoadDictionary tests
// with this first and with IsDictionary afterwards.
bool IsIndex(const QString &Line) { return IsDictionary(Line) || IsIndexHeader(Line, LibraryHeader); }

// The result is null as long as there is no main form, so it has to be tested before use.
TStringList *Cache() { return MdiForm ? MdiForm->DictionaryIndices : nullptr; }

TStringList *CachedEntries(int Index)
{
    TStringList *cache = Cache();
    if (!cache || Index < 0 || Index >= cache->Count())
        return nullptr;
    // The object value of a cache line is the pointer to its entry list, stored as an integer by
    // AddToCache.
    return reinterpret_cast<TStringList *>(cache->Objects(Index));
}

int FindCached(const QString &Key)
{
    TStringList *cache = Cache();
    if (!cache)
        return -1;
    // Keys are compared by their beginning because LoadDictionary appends slot modules and marks
    // after the part made by BuildKey.
    for (int i = 0; i < cache->Count(); ++i)
        if (cache->Strings(i).startsWith(Key))
            return i;
    return -1;
}

// Takes ownership of Entries in either case: the cache keeps the list, or it is deleted here when
// there is no cache.
int AddToCache(const QString &Key, TStringList *Entries)
{
    TStringList *cache = Cache();
    if (!cache) {
        delete Entries;
        return -1;
    }
    return cache->AddObject(Key, reinterpret_cast<qintptr>(Entries));
}

void ParseDictionaryLine(const QString &Line, QString &Headword, int &Number, int &Slot)
{
    // Positions are 1-based with the note format's blank at position 1; the
    // number ends at the first blank of positions 7 to 10.
    auto blankAt = [&](int position) { return position > Line.size() || Line[position - 1] == u' '; };
    // The line " 00123 word" has its blank at position 7, giving 5 digits, number 123 and slot 0.
    // In " 200123 word" it is at position 8, giving 6 digits and slot 2. A position past the end
    // counts as blank, so a bare number has an empty headword.
    int digits = 9;
    for (int count = 5; count <= 8; ++count)
        if (blankAt(count + 2)) {
            digits = count;
            break;
        }
    bool ok = false;
    Number = Line.mid(1, digits).toInt(&ok);
    if (!ok)
        Number = 0;
    // Only the right end is trimmed. A second blank after the number stays as the first character
    // of the headword, and that is how a subordinate entry is recognised.
    Headword = StrPos::TrimRight(Line.mid(digits + 2));
    Slot = Number / 100000;
}

bool IsSortedForSearch(const TStringList &Entries, bool SystemDictionary, bool &Compared)
{
    // Stays false when no headword qualified for the test, so that a result of true for an empty
    // comparison can be told from a real one.
    Compared = false;
    QString previous;
    for (int i = 0; i < Entries.Count(); ++i) {
        // Header and text lines carry object 0 and are passed over, as are headwords of one
        // character and subordinate entries with a leading blank.
        if (Entries.Objects(i) == 0)
            continue;
        const QString &headword = Entries.Strings(i);
        if (headword.size() <= 1 || headword.startsWith(QLatin1Char(' ')))
            continue;
        const QString head = Common::LocateStringHead(SystemDictionary, headword);
        // Equal neighbours are in order; only a step downwards makes the list unsorted.
        if (Compared && QString::compare(previous, head, Qt::CaseSensitive) > 0)
            return false;
        Compared = true;
        previous = head;
    }
    return true;
}

int LoadDictionary(const QString &Module, int NoteNmbr, bool LookupOnly, bool OnlyInstalled)
{
    // The module must be installed even for a cached index, so a removed module yields -1 although
    // its entries may still be held.
    const TModuleInfo module = FindInstalled(Module);
    if (!module.Installed || !Cache())
        return -1;
    const QString prefix = LoadPrefix(Module, NoteNmbr);
    QString key = BuildKey(Module, NoteNmbr);
    const int cached = FindCached(key);
    // With LookupOnly this returns -1 for an index that is not loaded, without opening the note.
    if (cached >= 0 || LookupOnly)
        return cached;

    QString header;
    if (!DLLNotes::NoteOpen(module.NoteType, module.NotePtr, NoteNmbr, header))
        return -1;
    // Closes the note on every return from here on. It is declared after the successful NoteOpen,
    // so a failed open is not closed.
    struct TCloser {
        ~TCloser() { DLLNotes::NoteCls(); }
    } closer;

    auto entries = std::make_unique<TStringList>();
    // Element n tells whether the module of slot n is installed; slot 0, the dictionary itself, is
    // accepted from the start.
    QList<bool> accepted{true};
    int headers = 0;
    int added = 0;
    int lineCount = 0;
    TDictionaryType type = dtNormal;
    QString line;
    while (DLLNotes::NoteGet(line, true)) {
        line.remove(QStringLiteral("!!"));
        if (lineCount == 0) {
            line.remove(QStringLiteral(" \\. "));
            if (!IsIndex(line)) {
                IOLib::SignalContinue(prefix + QStringLiteral("Missing Dictionary/Library Header -  Dictionary Assumed for ") +
                                      Module);
                return -1;
            }
        }
        line = GrkHeb::ConvertKYVGreekHebrewToUnicode(line);
        // A single code anywhere sets the type for the whole dictionary. If both kinds occur, the
        // last one met decides, and within one line that is Hebrew.
        if (line.contains(GreekCode)) {
            line.remove(GreekCode);
            type = dtGreek;
        }
        if (line.contains(HebrewCode)) {
            line.remove(HebrewCode);
            type = dtHebrew;
        }
        // Note lines have a blank in first place, so the second character tells a "$" header, a
        // numbered entry and plain text apart.
        const QChar second = line.size() < 2 ? QChar(u' ') : line[1];
        ++lineCount;
        if (second == u'$') {
            if (IsDictionary(line)) {
                ++headers;
                // The first "$Index" line counted gives no slot; the following ones take slots 1,
                // 2 and so on.
                if (headers > 1) {
                    const QString slotModule = MapLexiconName(DllMisc::Token(line, 3));
                    if (OnlyInstalled)
                        accepted << FindInstalled(slotModule).Installed;
                    // The order of these names is the slot order: GetDictionaryItem finds slot n
                    // as word n + 2 of the key, after the note number and the module.
                    key += QLatin1Char(' ') + slotModule;
                }
            } else {
                entries->AddObject(line, 0);
            }
            continue;
        }
        if (!second.isDigit()) {
            // Text lines stay in the list with object 0, which marks them as no entry.
            entries->AddObject(line, 0);
            continue;
        }
        QString headword;
        int number = 0;
        int slot = 0;
        ParseDictionaryLine(line, headword, number, slot);
        // Slots are checked against the headers read so far, so a "$Index" line has to stand
        // before the entries that use it.
        if (OnlyInstalled) {
            if (slot >= accepted.size()) {
                IOLib::SignalContinue(prefix + QStringLiteral("Invalid entry ignored ") + line);
                return -1;
            }
            if (!accepted[slot])
                continue;
        }
        // The number is stored with its slot still in it; GetDictionaryItem takes the two apart.
        entries->AddObject(headword, number);
        ++added;
    }
    if (added == 0) {
        IOLib::SignalContinue(prefix + QStringLiteral("No index entries in dictionary index! Fix and recompile module!"));
        return -1;
    }
    // The headword list is searched by bisection when this says sorted, so
    // every main headword is judged with the comparator of that search.
    bool compared = false;
    const bool systemDictionary = Services::Shell.IsSystemDictionary(module.NoteType, module.NotePtr);
    const bool sorted = IsSortedForSearch(*entries, systemDictionary, compared);
    // " \$" requires that headwords were really compared; a list with none to compare gets " \U"
    // like an unsorted one.
    key += sorted && compared ? QStringLiteral(" \\$") : QStringLiteral(" \\U");
    if (type == dtGreek)
        key += QStringLiteral(" \\G");
    else if (type == dtHebrew)
        key += QStringLiteral(" \\H");
    // From here the cache owns the list. On the earlier returns the unique_ptr frees it.
    return AddToCache(key, entries.release());
}

void UnLoadDictionary(const QString &Module, int NoteNmbr)
{
    const int index = FindCached(BuildKey(Module, NoteNmbr));
    if (index < 0)
        return;
    // The list must be freed while the index still points at it; Delete then moves the later lines
    // down, so cache indices kept from before are no longer valid.
    delete CachedEntries(index);
    Cache()->Delete(index);
}

void UnloadDictionaries()
{
    TStringList *cache = Cache();
    if (!cache)
        return;
    // Clearing the cache alone would drop the pointers without freeing the lists behind them.
    for (int i = 0; i < cache->Count(); ++i)
        delete CachedEntries(i);
    cache->Clear();
}

bool GetDictionaryItem(const QString &Key, THT &HT)
{
    // On entry NoteNmbr is the combined number: 200123 becomes note 123 and slot 2, whose module
    // is word 4 of the key. For slot 0 the type and pointer in HT stay as the caller set them.
    const int number = HT.NoteNmbr;
    HT.NoteNmbr = number % 100000;
    const int slot = number / 100000;
    if (slot == 0)
        return true;
    const TModuleInfo module = FindInstalled(DllMisc::Token(Key, slot + 2));
    if (!module.Installed)
        return false;
    HT.NoteType = module.NoteType;
    HT.NotePtr = module.NotePtr;
    return true;
}

int LookUpParsingNote(const QString &Parsing)
{
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    const TModuleInfo parsings = FindInstalled(QStringLiteral("_AnalyticalParsings"));
    if (!catalogue || !parsings.Installed || parsings.NoteType != TPC)
        return -1;
    // The index is loaded before the search, and a failure ends the function while the default
    // dictionary is still untouched.
    if (LoadDictionary(QStringLiteral("_AnalyticalParsings"), parsings.NoteIndex, false, true) < 0)
        return -1;
    const TNotePtr before = catalogue->DefaultDictionary();
    // The search runs with the parsings as default dictionary. There must be no return between
    // this line and the one that restores the user's choice.
    catalogue->SetDefaultDictionary(parsings.NotePtr);
    THT ht;
    const bool found = DLLHT::NoteDictionary(ht, Parsing);
    catalogue->SetDefaultDictionary(before);
    // A hit counts only if it lies in the parsings module itself; one that leads to another module
    // gives -1.
    return found && ht.NoteType == TPC && ht.NotePtr == parsings.NotePtr ? ht.NoteNmbr : -1;
}

bool ConvertToInternalDictionary(TStringList &Lines, const QString &Module)
{
    Strtstat::ProgressFormBegin(cpConvertToInternalDictionary, Module);
    // Slot 0 is the module being edited. Other modules get the next slot when they first appear,
    // so numbering follows the order in the text.
    QStringList slotModules{Module};
    const int count = Lines.Count();
    for (int i = 1; i < count; ++i) {
        ProgressEvery1000(i, count);
        const QString line = StrPos::TrimRight(Lines[i]);
        QString token;
        QString rest;
        SplitExternalToken(line, token, rest);
        if (!IsExternalTokenStart(line.trimmed()) || token.isEmpty()) {
            // Faulty lines are marked in place and not removed, so the line index written behind
            // the mark stays right during the loop.
            Lines.Put(i, line + QStringLiteral("ERR==>") + QString::number(i));
            continue;
        }
        int slot = 0;
        QString entry = token;
        const qsizetype dash = token.indexOf(QLatin1Char('-'));
        // A dash after at least one character ends a module name: a first "ABC-12" opens slot 1
        // and becomes 100012. A dash in first place names no module and is dropped, leaving the
        // entry in slot 0.
        if (dash >= 1) {
            const QString module = token.left(dash);
            entry = token.mid(dash + 1);
            slot = -1;
            for (int s = 0; s < slotModules.size() && slot < 0; ++s)
                if (BibleFil::CompareModuleAbr(slotModules[s], module) == 0)
                    slot = s;
            if (slot < 0) {
                slot = int(slotModules.size());
                slotModules << module;
            }
        } else if (entry.startsWith(QLatin1Char('-'))) {
            entry.remove(0, 1);
        }
        bool ok = false;
        qint64 number = entry.toLongLong(&ok);
        if (!ok) {
            number = 0;
            // An entry that is no number is read as a passage reference, which works only if the
            // slot's module has a Bible to count in. Otherwise number stays 0 and the line is
            // marked.
            const TNotePtr bible = ReferenceBible(FindInstalled(MapLexiconName(slotModules[slot])));
            if (bible >= 0)
                number = DLLCalls::ReferencePassageToVerseNumber(VSN, bible, entry);
            ok = number >= 1;
        }
        // After a module name, 100000 or more would run into the next slot. A bare number may be
        // that large, since it can already contain its slot.
        if (!ok || number < 0 || (dash >= 1 && number >= 100000)) {
            Lines.Put(i, QStringLiteral("00000      ERR==>") + line);
            continue;
        }
        Lines.Put(i, PadNumber(qint64(slot) * 100000 + number) + rest);
    }
    // The headers go in after the loop so that they don't shift the lines being converted; slot s
    // ends up at line s, below the opening header.
    for (int s = 1; s < slotModules.size(); ++s)
        Lines.Insert(s, IndexHeader + QLatin1Char(' ') + QString::number(s) + QLatin1Char(' ') + slotModules[s]);
    Strtstat::ProgressFormEnd(cpConvertToInternalDictionary);
    return true;
}

bool ConvertToExternalDictionary(TStringList &Lines, const QString &Module)
{
    Strtstat::ProgressFormBegin(cpConvertToExternalDictionary, Module);
    QStringList slotModules{Module};
    // The header lines are taken off here; a bare "$Index" names no module, the others supply the
    // slots in their order.
    while (Lines.Count() > 0 && IsDictionary(Lines[0])) {
        const QString module = DllMisc::Token(Lines[0], 3);
        if (!module.isEmpty())
            slotModules << module;
        Lines.Delete(0);
    }
    // Looked up once per slot, so the loop over the entries needs no catalogue search.
    QList<TNotePtr> bibles;
    for (const QString &module : slotModules)
        bibles << ReferenceBible(FindInstalled(MapLexiconName(module)));
    const int count = Lines.Count();
    for (int i = 0; i < count; ++i) {
        ProgressEvery1000(i, count);
        const QString line = Lines[i];
        const QString token = DllMisc::Token(line, 1);
        if (!IsNumber(token))
            continue;
        const qint64 number = token.toLongLong();
        // TokenPos counts from 1; the blank after the number is no part of rest.
        const int position = DllMisc::TokenPos(line, 1) - 1;
        const QString rest = line.mid(position + token.size() + 1);
        qint64 slot = number / 100000;
        if (slot >= slotModules.size())
            slot = 0;
        const int entry = int(number % 100000);
        QString reference = QString::number(entry);
        // Modules counted in verses show a reference in place of the number; if none can be made,
        // the number stays.
        if (bibles[slot] >= 0) {
            const QString text = DLLCalls::VrsToRef(VSN, bibles[slot], entry, fmXref);
            if (!text.isEmpty())
                reference = text;
        }
        // The quotes hold a reference with blanks together as one token, which SplitExternalToken
        // reads back.
        Lines.Put(i, QLatin1Char('"') + slotModules[slot] + QLatin1Char('-') + reference + QStringLiteral("\" ") + rest);
    }
    // One bare header is enough, because each entry now carries its module name.
    if (Lines.Count() > 0)
        Lines.Insert(0, IndexHeader);
    Strtstat::ProgressFormEnd(cpConvertToExternalDictionary);
    return true;
}

namespace {

bool IsEntryLine(const QString &line)
{
    // A number without any text behind it does not count as an entry.
    return IsNumber(DllMisc::Token(line, 1)) && !DllMisc::Token(line, 2).isEmpty();
}

// Leading characters that are not word characters go, one at least kept.
QString StripLeadingPunctuation(const QString &key)
{
    qsizetype start = 0;
    while (key.size() - start > 1 && !UniCode::IsTokenCharacter(key[start]))
        ++start;
    return key.mid(start);
}

} // namespace

bool SortDictionary(TStringList &Lines, const QString &Module, int NoteNmbr, bool IgnoreLeadingPunctuation)
{
    // The work is done on a copy; Lines is replaced only at the end.
    TStringList work;
    work.Assign(Lines);
    if (!ConvertToInternalDictionary(work, Module))
        return false;
    // The cached index is dropped, so the next LoadDictionary reads the module again.
    UnLoadDictionary(Module, NoteNmbr);
    Strtstat::ProgressFormBegin(cpSortDictionary, Module);
    for (int i = work.Count() - 1; i >= 1; --i)
        if (!IsEntryLine(work[i]) && !IsDictionary(work[i]))
            work.Delete(i);

    // Starting at 10000 keeps the counter at five digits up to 99999, so its text order is the
    // original order of the lines.
    int counter = 10000;
    // Lines before the first entry, the "$Index" headers among them, get a key starting with
    // blanks and so sort ahead of the headwords.
    QString runningKey = QStringLiteral(" ");
    QString lastMain;
    const int count = work.Count();
    for (int i = 0; i < count; ++i) {
        ProgressEvery1000(i, count);
        QString line = work[i];
        line.remove(QStringLiteral("!!"));
        line.prepend(QLatin1Char(' '));
        if (line.size() < 2 || !line[1].isDigit()) {
            ++counter;
            work.Put(i, runningKey + QLatin1Char(' ') + QString::number(counter) + SortMark + line.mid(1));
            continue;
        }
        QString headword;
        int number = 0;
        int slot = 0;
        ParseDictionaryLine(line, headword, number, slot);
        if (headword.isEmpty())
            continue;
        QString key;
        if (headword.startsWith(QLatin1Char(' '))) {
            ++counter;
            // A subordinate entry sorts by its main headword plus the counter: " of Noah" under
            // "Ark" becomes "Ark 10005~@$ of Noah" and stays behind "Ark" in its old order.
            key = lastMain + QLatin1Char(' ') + QString::number(counter) + SortMark + headword;
        } else {
            lastMain = headword;
            key = headword;
        }
        runningKey = key;
        work.Put(i, key);
        // The number travels as the line's object, so the sort moves it together with its key.
        work.PutObject(i, number);
    }
    if (IgnoreLeadingPunctuation) {
        for (int i = 0; i < work.Count(); ++i) {
            const QString key = work[i];
            // Keys that already contain the mark are left alone: the restoring loop cuts at the
            // first mark, and a second one would remain in the text.
            if (key.contains(SortMark, Qt::CaseInsensitive))
                continue;
            const QString stripped = StripLeadingPunctuation(key);
            // "(Ark" becomes "Ark~@$(Ark": sorted under A, with the original spelling kept behind
            // the mark.
            if (stripped != key)
                work.Put(i, stripped + SortMark + key);
        }
    }
    work.Sort();
    for (int i = 0; i < work.Count(); ++i) {
        const QString key = work[i];
        const qsizetype mark = key.indexOf(SortMark);
        const QString text = mark < 0 ? key : key.mid(mark + SortMark.size());
        // Headers return without a number and must stand at the top again, because
        // ConvertToExternalDictionary reads them only from there.
        work.Put(i, IsDictionary(text) ? text : PadNumber(work.Objects(i)) + QLatin1Char(' ') + text);
    }
    Strtstat::ProgressFormEnd(cpSortDictionary);
    const bool result = ConvertToExternalDictionary(work, Module);
    Lines.Assign(work);
    return result;
}

bool DictionaryKeyMove(int Key, int WindowSize, int Count, TDictionaryPage &Page)
{
    // An empty list gives 0, so both values of the page become 0 and not -1.
    const int last = qMax(Count - 1, 0);
    int step = 0;
    switch (Key) {
    case VirtualKeys::VK_PRIOR:
        step = -WindowSize;
        break;
    case VirtualKeys::VK_NEXT:
        step = WindowSize;
        break;
    case VirtualKeys::VK_UP:
        step = -1;
        break;
    case VirtualKeys::VK_DOWN:
        step = 1;
        break;
    default:
        return false;
    }
    // Both values move by the same step but are limited separately: with 10 entries, a window of
    // 8, Top 0 and Selected 5, page down gives Top 8 and Selected 9. A key that moves nothing at
    // the end still counts as handled.
    Page.Top = qBound(0, Page.Top + step, last);
    Page.Selected = qBound(0, Page.Selected + step, last);
    return true;
}

int DictionaryFindText(const TStringList &Items, bool Sorted, const QString &Text, TNoteType NoteType,
                       TNotePtr NotePtr)
{
    if (Items.Count() == 0)
        return -1;
    const QString lower = UniCode::ToLower(Text);
    // Without an order to rely on, the first item containing the text anywhere is taken, ignoring
    // case.
    if (!Sorted) {
        for (int i = 0; i < Items.Count(); ++i)
            if (UniCode::ToLower(Items[i]).contains(lower))
                return i;
        return -1;
    }
    int found = Common::LocateString(NoteType, NotePtr, Items, Text);
    // A negative result is otherwise turned into a position by its absolute value. For -1 the
    // comparison with the first item decides between 1, when the text sorts after it, and 0.
    if (found == -1)
        found = QString::compare(lower, UniCode::ToLower(Items[0]), Qt::CaseSensitive) > 0 ? 1 : 0;
    return qAbs(found);
}

TDictionaryType DictionaryTypeOfKey(const QString &Key)
{
    // Reads the mark that LoadDictionary appended; it writes at most one of the two.
    if (Key.contains(QStringLiteral(" \\H")))
        return dtHebrew;
    if (Key.contains(QStringLiteral(" \\G")))
        return dtGreek;
    return dtNormal;
}

TDictionaryType SetDictionaryType(int CacheIndex)
{
    TStringList *cache = Cache();
    // The -1 of a failed load can be passed in directly and gives dtNormal.
    if (!cache || CacheIndex < 0 || CacheIndex >= cache->Count())
        return dtNormal;
    return DictionaryTypeOfKey(cache->Strings(CacheIndex));
}

} // namespace DictCtl
