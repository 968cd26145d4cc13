/*
 * Generates two note sets from the topics modules, a merged dictionary index and a library of
 * linked pages, and puts together composite entries for words that several dictionaries explain.
 * Installing a module only raises a rebuild flag in the settings; BuildSystemDictionaryAndLibrary
 * later reads the flags, gathers the modules once and writes the sets. Both builders register the
 * set in the catalogue first, because its number is needed to find and write the note files. A
 * composite entry is one shared list, refilled at each build and reached through a special entry
 * number in the system dictionary. InitialDictLib and FinalDictLib carry that list from one run to
 * the next.
 */
#include "textwin/FloatHover.h"
#include "shell/DictLib.h"

#include "core/Common.h"
#include "core/CommonDocuments.h"
#include "core/CommonNoteSets.h"
#include "core/DllMisc.h"
#include "core/IOLibSignal.h"
#include "core/KyvTypes.h"
#include "core/MainForm.h"
#include "core/Msgs.h"
#include "core/MsgIds.h"
#include "core/NeighbourServices.h"
#include "core/Services.h"
#include "core/StrPos.h"
#include "core/StrngLstFiles.h"
#include "core/Strtstat.h"
#include "core/UniCode.h"
#include "engine/BibleDat.h"
#include "compiler/BuildServices.h"
#include "engine/BibleFil.h"
#include "engine/BibleFilNoteControl.h"
#include "engine/DLLNotes.h"
#include "notes/Editrtns.h"
#include "platform/StringList.h"
#include "search/DictCtl.h"
#include "shell/Configur.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace DictLib {

namespace {

// The file in UDPath that holds the composite entry between two runs.
const QString CompositeFileName = QStringLiteral("SysLib$$");

// The remembered number of the system dictionary, -1 while unknown. It is handed out by reference
// so that the getter can fill it and the forgetting function can reset it.
TNotePtr &SystemDictionaryPtr()
{
    static TNotePtr ptr = -1;
    return ptr;
}

// The only owner of the composite list. CompositeDictionaryEntry creates it on demand and
// FinalDictLib deletes it; pointers given out elsewhere are borrowed.
TStringList *&CompositeList()
{
    static TStringList *list = nullptr;
    return list;
}

// A missing or empty setting counts as not set. Only the first character is looked at, so "1", "T"
// and "true" all pass.
bool FlagIsSet(const QString &key)
{
    const QString value = Configur::IniRegistryRead(key);
    return !value.isEmpty() && (value[0] == u'1' || value[0] == u'T' || value[0] == u't');
}

// The abbreviations of a message line from its second token on.
QStringList TokensFromSecond(const QStringList &lines, int index)
{
    // For a line "Skip AAA BBB" the result is AAA and BBB: the first token is a label. A message
    // with too few lines gives an empty list, so callers need not check its length.
    QStringList tokens;
    if (index >= lines.size())
        return tokens;
    for (int n = 2;; ++n) {
        const QString token = DllMisc::Token(lines[index], n);
        if (token.isEmpty())
            return tokens;
        tokens << token;
    }
}

// Uses the catalogue's own comparison of abbreviations, so that a name matches here exactly when
// it would match there.
bool ContainsAbr(const QStringList &list, const QString &abr)
{
    for (const QString &entry : list)
        if (BibleFil::CompareModuleAbr(entry, abr) == 0)
            return true;
    return false;
}

// An abbreviation the catalogue does not know is reported but still adds an item with default
// values, so the list has one item for each call.
void AddItem(TItems &items, const QString &abbreviation)
{
    TItem item;
    QString categories;
    TLanguageCode language = lcEnglish;
    {
        // The lookup lives only inside this block. What is needed is copied out first, and the
        // categories and the language name are worked out after it has ended.
        const BibleFil::TModuleLookup entry(abbreviation, BibleFil::TModuleLookup::AnyEntry);
        if (!entry) {
            IOLib::SignalContinue(QStringLiteral("DictLib:AddItem Module not found <") + abbreviation +
                                  QLatin1Char('>'));
            items << item;
            return;
        }
        item.ModuleAbr = entry->GetModuleAbr();
        item.ModuleNotePtr = entry->GetModuleNotePtr();
        item.ModuleTitle = entry->GetModuleTitle();
        if (entry->GetModuleDBCode() == dbText)
            item.ModuleTitle += QStringLiteral(" (Text)");
        item.ModuleAuthor = entry->GetModuleAuthor();
        // The library pages use the author as a heading, and an empty one would leave works
        // standing under a blank line.
        if (item.ModuleAuthor.isEmpty())
            item.ModuleAuthor = QStringLiteral("***");
        categories = entry->GetModuleCategories();
        item.ModuleCode = entry->GetModuleCode();
        item.ModuleNoteIndex = entry->GetModuleNoteIndex();
        language = entry->GetModuleLanguageCode();
    }
    BibleDat::ConvertToInternalCategories(categories, item.ModuleAbr, item.ModuleCategories);
    // English is held as an empty name throughout the library pages; SelectLanguage and
    // BuildLanguage depend on that.
    item.ModuleLanguage = language == lcEnglish ? QString() : BibleFil::LanguageName(language);
    items << item;
}

// The indentation fix on the headwords of an external index: a headword
// that repeats the entry before it ("love of God" after "love") becomes an
// indented sub-entry of it. The quoted first token stays as it is.
void IndentSubEntries(TStringList &index)
{
    // Splits each line into its quoted token and its headword, lets the shared routine indent the
    // headwords alone, and joins them again. In a line like "AB-3" love, with the quotes present,
    // the cut falls after the blank behind the second quote; qMin covers a line that ends at that
    // quote.
    TStringList heads;
    QStringList prefixes;
    for (int i = 0; i < index.Count(); ++i) {
        const QString &line = index[i];
        const qsizetype close = line.startsWith(QLatin1Char('"')) ? line.indexOf(QLatin1Char('"'), 1) : -1;
        const bool entry = i > 0 && close > 0;
        const qsizetype cut = entry ? qMin(close + 2, line.size()) : 0;
        prefixes << line.left(cut);
        heads.AddObject(line.mid(cut), entry ? 1 : 0);
    }
    FixDictionaryEntriesIndentation(heads);
    for (int i = 0; i < index.Count(); ++i)
        index.Put(i, prefixes[i] + heads[i]);
}

} // namespace

// Only raises requests; nothing is built here. A dictionary asks for both sets because the library
// lists it too. The result says whether the library was requested.
bool UpdateDictionaryAndLibrary(TModuleCode Code)
{
    bool set = false;
    switch (Code) {
    case mcBook:
    case mcDictionary:
    case mcLanguageTranslation:
    case mcDailyDevotional:
    case mcDailyDevotionalMorningEvening:
        Configur::IniRegistryWrite(QStringLiteral("RebuildSystemLibrary"), QStringLiteral("1"));
        set = true;
        break;
    default:
        break;
    }
    if (Code == mcDictionary)
        Configur::IniRegistryWrite(QStringLiteral("RebuildSystemDictionary"), QStringLiteral("1"));
    return set;
}

void BuildSystemDictionaryAndLibrary()
{
    // Both flags are read before any work, so that without a request the costly walk through the
    // modules is avoided. One list of modules serves both builders.
    const bool dictionary = FlagIsSet(QStringLiteral("RebuildSystemDictionary"));
    const bool library = FlagIsSet(QStringLiteral("RebuildSystemLibrary"));
    if (!dictionary && !library)
        return;
    TItems items = GetTopicModules();
    // The request is withdrawn only after the dictionary was built or found to have no sources. A
    // failed build keeps it, and the next call tries again.
    if (dictionary && BuildSystemDictionary(items, SystemDictionaryName))
        Configur::IniRegistryWrite(QStringLiteral("RebuildSystemDictionary"), QStringLiteral("0"));
    if (library) {
        BuildSystemLibrary(items, SystemLibraryName, QStringList());
        Configur::IniRegistryWrite(QStringLiteral("RebuildSystemLibrary"), QStringLiteral("0"));
    }
}

void BuildSystemDictionaryAndLibraryForModule(const QString &ModuleAbr)
{
    // Rebuilding waits until the main window has been shown completely. The lookup below is closed
    // before the rebuild starts, since that walks the whole catalogue itself.
    if (!MdiForm || !MdiForm->FormShowExitCompleted || !BibleFil::BibleCtl)
        return;
    TModuleCode code;
    {
        const BibleFil::TModuleLookup entry(ModuleAbr, BibleFil::TModuleLookup::AnyEntry);
        if (!entry)
            return;
        code = entry->GetModuleCode();
    }
    if (code != mcDictionary && code != mcLibraryIndex)
        return;
    UpdateDictionaryAndLibrary(code);
    BuildSystemDictionaryAndLibrary();
}

// Builds sets under other names from the chosen modules alone. It does not read or change the
// rebuild flags, and it asks for the sets even when no chosen module fits, so that the handheld
// gets a valid empty one.
void BuildSystemDictionaryAndLibraryPDA(const QStringList &ChosenModules, const QString &DictionaryName,
                                        const QString &LibraryName)
{
    TItems items;
    for (const TItem &item : GetTopicModules())
        if (ChosenModules.contains(item.ModuleAbr, Qt::CaseInsensitive))
            items << item;
    BuildSystemDictionary(items, DictionaryName, true);
    BuildSystemLibrary(items, LibraryName, ChosenModules, true);
}

// Collects the topics modules in title order. The walk only notes down names, in two groups; the
// details are looked up by AddItem after the walk has ended, because those lookups would disturb
// the walk's current module.
TItems GetTopicModules()
{
    DictCtl::UnloadDictionaries();
    TItems items;
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue)
        return items;
    TStringList compiled, text;
    QStringList compiledNames;
    TModuleHandle handle = -1;
    while (catalogue->GetNextModuleHandle(handle)) {
        catalogue->SetModuleHandle(handle);
        if (!catalogue->ValidHeader() || catalogue->GetModuleNoteType() != TPC)
            continue;
        const QString abr = catalogue->GetModuleAbr();
        // The text before the separator is the sort key, title then author, and the abbreviation
        // behind it is recovered after sorting. A control character serves as separator because it
        // does not occur in ordinary titles.
        const QString line = catalogue->GetModuleTitle() + catalogue->GetModuleAuthor() + QLatin1Char('\x1f') + abr;
        if (catalogue->GetModuleDBCode() == dbBinary) {
            compiled.Add(line);
            compiledNames << abr;
        } else {
            text.Add(line);
        }
    }
    catalogue->EndAccess();
    // Generated sets are left out of the text modules, since otherwise a rebuild would take its
    // own earlier output as a source.
    const QStringList skipped{SystemLibraryName, SystemDictionaryName, QStringLiteral("PPCLib"),
                              QStringLiteral("PPCDct"), QStringLiteral("KYVLib"), QStringLiteral("KYVDct")};
    TStringList all;
    all.AddStrings(compiled);
    for (int i = 0; i < text.Count(); ++i) {
        const QString abr = text[i].section(QLatin1Char('\x1f'), 1);
        if (ContainsAbr(skipped, abr))
            continue;
        // A text module named with a leading underscore is passed over when its compiled partner
        // exists: "_ABC" is dropped if "ABC" was found, so the same work is not listed twice.
        if (abr.startsWith(QLatin1Char('_')) && ContainsAbr(compiledNames, abr.mid(1)))
            continue;
        all.Add(text[i]);
    }
    all.Sort();
    for (int i = 0; i < all.Count(); ++i)
        AddItem(items, all[i].section(QLatin1Char('\x1f'), 1));
    return items;
}

void FixDictionaryEntriesIndentation(TStringList &Lines)
{
    QString lastMain = QStringLiteral("*");
    for (int i = 1; i < Lines.Count(); ++i) {
        const QString line = Lines[i];
        const QString blanks(lastMain.size(), u' ');
        if (line.startsWith(lastMain + QLatin1Char(' ')))
            Lines.Put(i, blanks + line.mid(lastMain.size()));
        else if (line.startsWith(lastMain + QStringLiteral(", ")))
            Lines.Put(i, blanks + line.mid(lastMain.size() + 1));
        else if (Lines.Objects(i) != 0)
            lastMain = line;
    }
}

// Merges the indexes of the dictionaries in Items into one sorted index whose lines name their
// source. Items is changed: a module the control message forces in gets the dictionary code. True
// also covers the case of nothing to merge; false means that the set could not be sorted,
// registered or written.
bool BuildSystemDictionary(TItems &Items, const QString &Name, bool EvenEmpty)
{
    QStringList control;
    Msgs::GetMessageList(Msgs::ControlSystemDictionary, control);
    QStringList excluded{SystemDictionaryName, QStringLiteral("PPCDct"), QStringLiteral("KYVDct")};
    excluded << TokensFromSecond(control, 2);
    const QStringList forced = TokensFromSecond(control, 3);

    // Counted before the progress display starts, so that this early return needs no matching end.
    int dictionaries = 0;
    for (const TItem &item : Items)
        dictionaries += item.ModuleCode == mcDictionary || ContainsAbr(forced, item.ModuleAbr);
    if (dictionaries == 0 && !EvenEmpty)
        return true; // nothing to merge: the old set stays, the request is done

    Strtstat::ProgressFormBegin(cpCreateSystemDictionarySysDct);
    TStringList combined;
    QString used;
    bool first = true;
    for (TItem &item : Items) {
        if (ContainsAbr(forced, item.ModuleAbr))
            item.ModuleCode = mcDictionary;
        if (item.ModuleCode != mcDictionary || ContainsAbr(excluded, item.ModuleAbr) ||
            item.ModuleAbr.startsWith(QLatin1Char('_')))
            continue;
        TStringList index;
        // An index of one line is a heading without entries and adds nothing.
        if (!Editrtns::Edit_FormLoadTextFile(index, QString(), etNoteSet, TPC, item.ModuleNotePtr,
                                             item.ModuleNoteIndex) ||
            index.Count() <= 1)
            continue;
        const QString text = index.Text();
        if (text.contains(QStringLiteral("\\~")) || text.contains(QStringLiteral("\\^")))
            continue;
        used += QLatin1Char(' ') + item.ModuleAbr;
        IndentSubEntries(index);
        for (int i = first ? 0 : 1; i < index.Count(); ++i) {
            QString line = index[i];
            line.remove(QChar(0x00A7));
            if (i > 0)
                line += QStringLiteral("  [") + item.ModuleAbr + QLatin1Char(']');
            combined.AddObject(line, index.Objects(i));
        }
        // Set here and not at the top of the loop, so that skipped modules do not use up the
        // heading.
        first = false;
    }
    Strtstat::ProgressFormEnd(cpCreateSystemDictionarySysDct);
    if (combined.Count() == 0 && !EvenEmpty)
        return true;
    // A set without entries is its index's heading alone, as the notes
    // editor writes the index of a dictionary that has none yet.
    if (combined.Count() == 0)
        combined.Add(QStringLiteral("$Index"));
    else if (!DictCtl::SortDictionary(combined, Name, 0, true)) {
        IOLib::SignalContinue(QStringLiteral("DictLib:BuildSystemDictionary - the merged index of ") + Name +
                              QStringLiteral(" could not be sorted; the rebuild stays requested"));
        return false;
    }
    DictCtl::ConvertToInternalDictionary(combined, Name);
    const QString sources = used.isEmpty() ? QString() : QStringLiteral(" (") + used.trimmed() + QLatin1Char(')');
    // The names of the merged modules go into the title, for example " (ABC XYZ)". Registration
    // must come before the writing because it supplies the note number.
    const TNotePtr notePtr = RegisterSystemSet(Name, mcDictionary, control.value(1) + sources);
    if (notePtr < 0)
        return false;
    // Buffered notes are written out before the old file is removed; a flush after that could
    // bring old text back.
    DLLNotes::NoteTextFlushNoteBufferAndReset();
    const QString path = DLLNotes::NotePth(TPC, notePtr, 0);
    if (!path.isEmpty())
        QFile::remove(path);
    if (!DLLNotes::NoteTextWrite(TPC, notePtr, 0, combined, QString(), false, true))
        return false;
    // Registering may have given the set a new number, so the remembered one is dropped. Sets
    // built under a handheld name do not concern it.
    if (BibleFil::CompareModuleAbr(Name, SystemDictionaryName) == 0)
        ForgetSystemDictionaryNotePtr();
    DictCtl::UnloadDictionaries();
    return true;
}

// Looks from Index onwards for further entries with the same first word and, if at least two links
// result, fills the composite list and turns NotePtr and Index to it. On false both stay as the
// caller gave them and the ordinary entry is to be shown.
bool BuildCompositeDictionaryEntry(TNoteType NoteType, TNotePtr &NotePtr, TStringList *Lines, const QString &Key,
                                   int &Index, const QString &Headword)
{
    Q_UNUSED(NoteType);
    if (!Lines || Index < 0 || Index >= Lines->Count())
        return false;
    const bool system = IsSystemDictionary(TPC, NotePtr);
    const QString word = UniCode::ToLower(Headword);
    // Takes the lower-case text up to the first blank or comma, so "love, brotherly" gives "love".
    // A Headword of several words therefore never matches. In the system dictionary the source
    // mark is cut off first.
    auto firstWord = [&](int position) {
        QString head = (*Lines)[Common::LocateItem(*Lines, position)];
        if (system)
            head = SystemDictionaryEntry(head);
        const qsizetype cut = head.indexOf(QRegularExpression(QStringLiteral("[ ,]")));
        return UniCode::ToLower(cut < 0 ? head : head.left(cut));
    };
    int last = Index;
    for (int p = Index + 1; p < Lines->Count(); ++p) {
        // The index is sorted, so the first larger word ends the search; a smaller one is stepped
        // over. For "love", a following "love, brotherly" extends the run and "lovely" stops it.
        const int order = QString::compare(firstWord(p), word, Qt::CaseSensitive);
        if (order > 0)
            break;
        if (order == 0)
            last = p;
    }
    if (last <= Index)
        return false;
    const QString display = word.isEmpty() ? word : word.left(1).toUpper() + word.mid(1);
    QStringList links;
    for (int p = Index; p <= last; ++p) {
        QString line = (*Lines)[p];
        const qsizetype bracket = line.indexOf(QStringLiteral("  ["));
        if (bracket >= 0)
            line.truncate(bracket);
        line = StrPos::TrimRight(line);
        // An indented sub-entry lost its main word when the index was built and would mean nothing
        // in a link: "     of God" becomes "Love, of God". Lines that carry their own word stay as
        // they are.
        if (line.compare(display, Qt::CaseInsensitive) != 0 && (line.isEmpty() || line.startsWith(QLatin1Char(' '))))
            line = display + QStringLiteral(", ") + line.trimmed();
        // The object packs two values: 300042 is entry 42 of the module at position 3, whose name
        // is token 5 of Key, as the names start at token 2. An entry of 0 leads nowhere and is
        // passed over.
        const qintptr number = Lines->Objects(p);
        const int entry = int(number % 100000);
        if (entry == 0)
            continue;
        const QString module = DllMisc::Token(Key, int(number / 100000) + 2);
        // The entry number is padded to five places so that the text sort below also puts numbers
        // in order: 42 comes before 113, which it would not do unpadded.
        QString link = QStringLiteral("\\\\==> ") + module + QStringLiteral(" <") + line + QStringLiteral("> ") +
                       QString::number(entry).rightJustified(5, QLatin1Char(' ')) + QStringLiteral("\\\\");
        link.remove(QLatin1Char('*'));
        links << link;
    }
    links.sort();
    links.removeDuplicates();
    TStringList &composite = CompositeDictionaryEntry();
    // Emptied before the number of links is checked. After a refusal no earlier word's links
    // remain for GetCompositeDictionaryEntry to hand out.
    composite.Clear();
    if (links.size() <= 1)
        return false;
    composite.Add(QStringLiteral("\\="));
    composite.AddStrings(links);
    // This pair of values is what IsCompositeDictionaryEntry tests, so both must be set together.
    NotePtr = GetSystemDictionaryNotePtr();
    Index = CompositeEntry;
    return true;
}


// ---- the system library

namespace {

// Stands in the list of languages for the page that takes works in every language. It must differ
// from every real language name.
const QString Consolidated = QStringLiteral("ConsolidatedLanguageLibrary");

// The link names the module as its second token, which is where PurgeItems looks for it.
QString BuildLibraryKey(const TItem &item)
{
    return QStringLiteral("\\\\==> ") + item.ModuleAbr + QLatin1Char(' ') + QString::number(item.ModuleNoteIndex) +
           QStringLiteral("\\\\");
}

QString BuildLanguage(const QString &language)
{
    return language.isEmpty() ? QString() : QStringLiteral(" [") + language + QLatin1Char(']');
}

bool SelectLanguage(const QString &pageLanguage, const QString &itemLanguage)
{
    return pageLanguage == Consolidated || pageLanguage == itemLanguage;
}

// An empty filter means no restriction, not that nothing is allowed.
bool IsModuleInFilterList(const QString &abr, const QStringList &filter)
{
    return filter.isEmpty() || filter.contains(abr, Qt::CaseInsensitive);
}

// Gives one entry per page, the all-languages page first. English and French works give three
// pages, English sorting first as the empty name. If there is only one language its own page would
// repeat the first, so it is dropped.
QStringList GetLanguages(const TItems &items)
{
    QStringList languages;
    for (const TItem &item : items)
        if (!languages.contains(item.ModuleLanguage))
            languages << item.ModuleLanguage;
    languages.sort();
    languages.prepend(Consolidated);
    if (languages.size() == 2)
        languages.removeLast();
    return languages;
}

// Lists works under author headings, two blanks before an author and four before a title. A
// negative category takes every work. The chosen list points into items, which must stay unchanged
// while it is in use.
void BuildSystemLibraryByAuthor(const TItems &items, QStringList &list, int category, const QString &pageLanguage)
{
    QList<const TItem *> chosen;
    for (const TItem &item : items)
        if (SelectLanguage(pageLanguage, item.ModuleLanguage) &&
            (category < 0 || item.ModuleCategories.contains(category)))
            chosen << &item;
    std::stable_sort(chosen.begin(), chosen.end(), [](const TItem *a, const TItem *b) {
        const int byAuthor = TStringList::CompareText(a->ModuleAuthor, b->ModuleAuthor);
        if (byAuthor != 0)
            return byAuthor < 0;
        // The link is part of the second key, so two works with the same author and title still
        // have a fixed order.
        return TStringList::CompareText(a->ModuleTitle + QLatin1Char(' ') + BuildLibraryKey(*a),
                                        b->ModuleTitle + QLatin1Char(' ') + BuildLibraryKey(*b)) < 0;
    });
    QString author;
    bool first = true;
    for (const TItem *item : chosen) {
        // The first flag forces a heading for the first work even if its author were empty, like
        // the starting value of author.
        if (first || item->ModuleAuthor != author) {
            list << QStringLiteral("  ") + item->ModuleAuthor;
            author = item->ModuleAuthor;
            first = false;
        }
        list << QStringLiteral("    ") + item->ModuleTitle + QLatin1Char(' ') + BuildLibraryKey(*item);
    }
}

// The language of a catalogued module as the pages name it (empty for English).
QString ModuleLanguageName(const QString &abr, bool &found)
{
    // For an unknown module the result is the empty name, the same as for English. The caller must
    // therefore look at found before using it.
    const BibleFil::TModuleLookup entry(abr, BibleFil::TModuleLookup::AnyEntry);
    found = entry.Found();
    const TLanguageCode code = found ? entry->GetModuleLanguageCode() : lcEnglish;
    return code == lcEnglish ? QString() : BibleFil::LanguageName(code);
}

void PurgeItems(QStringList &lines, const QStringList &filter, const QString &pageLanguage)
{
    // Goes backwards so that removing a line does not shift those still to be visited. The first
    // four lines are the page's fixed head, whose links lead to the library itself, and are kept
    // out of this.
    for (int i = int(lines.size()) - 1; i >= 4; --i) {
        const qsizetype link = lines[i].indexOf(QStringLiteral("\\\\"));
        if (link < 0)
            continue;
        const QString abr = DllMisc::Token(lines[i].mid(link), 2);
        bool found = false;
        const QString language = ModuleLanguageName(abr, found);
        // A fixed link stays on the page of its module's language.
        if (!found || !IsModuleInFilterList(abr, filter) || !SelectLanguage(pageLanguage, language))
            lines.removeAt(i);
    }
}

int IndentOf(const QString &line)
{
    int n = 0;
    while (n < line.size() && line[n] == u' ')
        ++n;
    return n;
}

// Removes headings with nothing under them: one stays only if the next line is a link or is
// indented deeper. Removing a heading can leave another one bare, so the caller repeats the call
// until it returns false.
bool PurgeHeadings(QStringList &lines)
{
    bool deleted = false;
    for (int i = int(lines.size()) - 1; i >= 4; --i) {
        if (lines[i].contains(QStringLiteral("\\\\")))
            continue;
        const bool keep = i + 1 < lines.size() &&
                          (lines[i + 1].contains(QStringLiteral("\\\\")) || IndentOf(lines[i]) < IndentOf(lines[i + 1]));
        if (!keep) {
            lines.removeAt(i);
            deleted = true;
        }
    }
    return deleted;
}

// The order of the steps matters. Fixed links are thinned out first, then category lines are
// replaced by their works, and only then are empty headings removed; earlier, a category line
// would itself look like an empty heading.
void BuildSystemLibraryByContent(const TItems &items, QStringList &lines, const QStringList &filter,
                                 const QString &pageLanguage)
{
    PurgeItems(lines, filter, pageLanguage);
    for (int i = int(lines.size()) - 1; i >= 0; --i) {
        const QString first = DllMisc::Token(lines[i], 1);
        bool isNumber = false;
        // A line that starts with a valid category number is a placeholder. The digit test is
        // needed because toInt also accepts a sign, so "-5" would otherwise pass as a number.
        const int category = first.toInt(&isNumber);
        if (!isNumber || first.isEmpty() || !first[0].isDigit() || Msgs::IsValidCategory(category) < 0)
            continue;
        const QString indent = lines[i].left(DllMisc::TokenPos(lines[i], 1) - 1);
        const QString modifier = DllMisc::Token(lines[i], 2);
        QStringList replacement;
        if (modifier.isEmpty()) {
            for (const TItem &item : items)
                if (SelectLanguage(pageLanguage, item.ModuleLanguage) && item.ModuleCategories.contains(category) &&
                    IsModuleInFilterList(item.ModuleAbr, filter))
                    replacement << indent + item.ModuleTitle + BuildLanguage(item.ModuleLanguage) + QLatin1Char(' ') +
                                       BuildLibraryKey(item);
        } else if (modifier == QLatin1String("WorksByAuthorAndTitle")) {
            QStringList listing;
            BuildSystemLibraryByAuthor(items, listing, category, pageLanguage);
            // The listing already has two blanks before each author, so two are taken from the
            // placeholder's indent. With an indent of four, authors start at column four and
            // titles two further in.
            for (const QString &line : listing)
                replacement << indent.mid(2) + line;
        } else {
            IOLib::SignalContinue(QStringLiteral("Invalid Modifer <") + modifier + QLatin1Char('>'));
        }
        // The placeholder goes in every case, even if no work belongs to it. The new lines are
        // inserted last to first at the same place, which leaves them in their proper order.
        lines.removeAt(i);
        for (int r = int(replacement.size()) - 1; r >= 0; --r)
            lines.insert(i, replacement[r]);
    }
    while (PurgeHeadings(lines)) {
    }
}

// Keeps the order of items, which GetTopicModules has sorted by title. Each line starts with a
// quoted target such as "ABC-7", which ConvertToInternalDictionary turns into the internal form.
void BuildSystemLibraryByTitle(const TItems &items, TStringList &list, const QString &pageLanguage,
                               const QString &name)
{
    list.Clear();
    list.Add(QStringLiteral("$Index"));
    for (const TItem &item : items) {
        if (!SelectLanguage(pageLanguage, item.ModuleLanguage))
            continue;
        const QString work = item.ModuleAuthor.isEmpty() ? item.ModuleTitle
                                                         : item.ModuleTitle + QStringLiteral(" - ") + item.ModuleAuthor;
        list.Add(QLatin1Char('"') + item.ModuleAbr + QLatin1Char('-') + QString::number(item.ModuleNoteIndex) +
                 QStringLiteral("\" ") + work + BuildLanguage(item.ModuleLanguage));
    }
    DictCtl::ConvertToInternalDictionary(list, name);
}

bool WriteNote(TNotePtr notePtr, int noteNmbr, const QStringList &lines)
{
    TStringList list;
    list.SetLines(lines);
    return DLLNotes::NoteTextWrite(TPC, notePtr, noteNmbr, list, QString(), false, true);
}

} // namespace

// Writes three notes for each language page: contents, works by author and works by title. Page 2
// uses notes 100, 101 and 102. False means that nothing could be started or that at least one note
// was not written.
bool BuildSystemLibrary(const TItems &Items, const QString &Name, const QStringList &Filter, bool EvenEmpty)
{
    if (Items.isEmpty() && !EvenEmpty)
        return false;
    const QStringList languages = GetLanguages(Items);
    QStringList pattern;
    Msgs::GetMessageList(Msgs::ControlSystemLibraryByContent, pattern);
    if (pattern.size() < 5)
        return false;
    const QString title = pattern.takeFirst();
    const TNotePtr notePtr = RegisterSystemSet(Name, mcLibraryIndex, title);
    if (notePtr < 0)
        return false;
    Strtstat::ProgressFormBegin(cpCreateSystemLibrarySysLib);
    DLLNotes::NoteTextFlushNoteBufferAndReset();
    // Clears the files at every fiftieth note up to 2850, the step being the Radix that
    // RegisterSystemSet gives the set. Pages of languages that have since disappeared would
    // otherwise stay behind.
    for (int n = 0; n <= 2850; n += 50) {
        const QString path = DLLNotes::NotePth(TPC, notePtr, n);
        if (!path.isEmpty())
            QFile::remove(path);
    }
    QStringList authorHead;
    Msgs::GetMessageList(Msgs::ControlSystemLibraryByAuthor, authorHead);
    bool written = true;
    for (int page = 0; page < languages.size(); ++page) {
        const int base = 50 * page;
        const QString language = languages[page];
        QStringList lines = pattern;
        // Puts in the links to the author and title notes of the same page: on page 1 these are 51
        // and 52. This is done before the contents are filled in, while the lines still have their
        // places from the pattern.
        lines[2].replace(lines[2].indexOf(QStringLiteral("&1")), 2, QString::number(base + 1));
        lines[3].replace(lines[3].indexOf(QStringLiteral("&2")), 2, QString::number(base + 2));
        lines[2].replace(QStringLiteral("&0"), Name);
        lines[3].replace(QStringLiteral("&0"), Name);
        BuildSystemLibraryByContent(Items, lines, Filter, language);
        if (page > 0) {
            const qsizetype link = lines[2].indexOf(QStringLiteral("\\\\"));
            const QString shown = language.isEmpty() ? BibleFil::LanguageName(lcEnglish) : language;
            if (link >= 0)
                lines[2].insert(link, QStringLiteral(" [") + shown + QStringLiteral("] "));
            lines.removeAt(1);
        } else if (languages.size() >= 2) {
            for (int k = int(languages.size()) - 1; k >= 1; --k) {
                const QString shown = languages[k].isEmpty() ? BibleFil::LanguageName(lcEnglish) : languages[k];
                lines.insert(2, QStringLiteral("  ") + shown + QStringLiteral(" \\\\==> ") + Name + QLatin1Char(' ') +
                                    QString::number(50 * k) + QStringLiteral("\\\\"));
            }
        } else {
            lines.removeAt(1);
        }
        // The write stands before the && so that it runs even after an earlier failure; the other
        // way round, one failed note would stop all later ones.
        written = WriteNote(notePtr, base, lines) && written;
        QStringList authors = authorHead;
        BuildSystemLibraryByAuthor(Items, authors, -1, language);
        written = WriteNote(notePtr, base + 1, authors) && written;
        TStringList titles;
        BuildSystemLibraryByTitle(Items, titles, language, Name);
        written = DLLNotes::NoteTextWrite(TPC, notePtr, base + 2, titles, QString(), false, true) && written;
    }
    Strtstat::ProgressFormEnd(cpCreateSystemLibrarySysLib);
    DictCtl::UnloadDictionaries();
    return written;
}

bool IsCompositeDictionaryEntry(int Entry) { return Entry == CompositeEntry; }

bool IsCompositeDictionaryEntry(TNoteType NoteType, TNotePtr NotePtr, int Entry)
{
    // The entry number is compared first, so ordinary entries do not cause a catalogue lookup.
    return Entry == CompositeEntry && NoteType == TPC && NotePtr == GetSystemDictionaryNotePtr();
}

// The pointer is borrowed and its content lasts only until the next composite entry is built. Null
// means that the entry is not the composite one or that none has been built.
TStringList *GetCompositeDictionaryEntry(TNoteType NoteType, TNotePtr NotePtr, int Entry)
{
    if (!IsCompositeDictionaryEntry(NoteType, NotePtr, Entry) || CompositeDictionaryEntry().Count() == 0)
        return nullptr;
    return &CompositeDictionaryEntry();
}

TStringList &CompositeDictionaryEntry()
{
    // Created at first use, and again if it is asked for after FinalDictLib has deleted it.
    if (!CompositeList())
        CompositeList() = new TStringList;
    return *CompositeList();
}

TNotePtr GetSystemDictionaryNotePtr()
{
    TNotePtr &ptr = SystemDictionaryPtr();
    // Only a successful lookup is remembered. While the dictionary does not exist, each call looks
    // again, so that it is found as soon as it has been built.
    if (ptr < 0) {
        const BibleFil::TModuleLookup entry(SystemDictionaryName, BibleFil::TModuleLookup::AnyEntry);
        if (entry && entry->GetModuleNoteType() == TPC)
            ptr = entry->GetModuleNotePtr();
    }
    return ptr;
}

void ForgetSystemDictionaryNotePtr() { SystemDictionaryPtr() = -1; }

namespace {
// Compares the name in the catalogue and not a remembered number, so the answer stays right after
// a set was registered again. A number without a name is never a match.
bool IsNamedSet(TNoteType noteType, TNotePtr notePtr, const QString &name)
{
    if (noteType != TPC || !BibleFil::BibleCtl)
        return false;
    const QString abr = BibleFil::BibleCtl->Name(noteType, notePtr);
    return !abr.isEmpty() && BibleFil::CompareModuleAbr(abr, name) == 0;
}
} // namespace

bool IsSystemDictionary(TNoteType NoteType, TNotePtr NotePtr)
{
    return IsNamedSet(NoteType, NotePtr, SystemDictionaryName);
}

bool IsSystemLibrary(TNoteType NoteType, TNotePtr NotePtr) { return IsNamedSet(NoteType, NotePtr, SystemLibraryName); }

// Two blanks before the bracket are required: "love  [ABC]" gives "love", while a bracket after a
// single blank belongs to the headword and stays.
QString SystemDictionaryEntry(const QString &Line)
{
    const qsizetype bracket = Line.indexOf(QStringLiteral("  ["));
    return bracket < 0 ? Line : Line.left(bracket);
}

void InitializeNoteControl(TNoteControl &NoteControl, const QString &ModuleAbr, TModuleCode ModuleCode)
{
    // Resets every field first, so the values set afterwards must stay behind this call.
    BibleFil::InitNotesCtl(NoteControl);
    NoteControl.ModuleAbr = ModuleAbr;
    NoteControl.ModuleCode = ModuleCode;
    NoteControl.NoteType = BibleFil::ModuleCodeToNoteType(ModuleCode);
    NoteControl.AssociatedBibleVersion.clear();
}

TNotePtr RegisterSystemSet(const QString &Name, TModuleCode Code, const QString &Title)
{
    if (!BibleFil::BibleCtl)
        return -1;
    TNoteControl control;
    InitializeNoteControl(control, Name, Code);
    // BuildSystemLibrary counts on this value: it starts a page at every fiftieth note and removes
    // old files in the same step.
    control.Radix = 50;
    // A system set is in no library category (none of the message file's
    // numbers), so no content page lists it; it carries none, rather than a
    // number outside the list that every later reading reports as unknown.
    control.Categories.clear();
    control.Author = QStringLiteral("Valdrune");
    control.Title = Title;
    TBibleCtl &catalogue = *BibleFil::BibleCtl;
    const QString path = KyvTypes::UDPath + Name;
    // The control file is saved first and the module is added to the catalogue only if that
    // worked, so the catalogue does not list a set without one.
    if (!BibleFil::SaveNotesCtl(path + QStringLiteral("00/") + TBibleCtl::GetModuleSuffix(control.NoteType) +
                                    QStringLiteral("03000"),
                                control) ||
        !catalogue.AddModuleFromNoteControlData(control, path)) {
        catalogue.EndAccess();
        return -1;
    }
    // The module just added is the current one. It is marked and its number is read before the
    // access ends.
    catalogue.SetModuleSelected(true);
    const TNotePtr notePtr = catalogue.GetModuleNotePtr();
    catalogue.EndAccess();
    return notePtr;
}

void DeleteModuleFromSystem(const QString &ModuleAbr)
{
    if (!BibleFil::BibleCtl)
        return;
    // Path and handle are copied out before the entry is deleted, since afterwards the catalogue
    // can no longer supply them.
    QString folder;
    TModuleHandle handle;
    {
        const BibleFil::TModuleLookup entry(ModuleAbr, BibleFil::TModuleLookup::AnyEntry);
        if (!entry)
            return;
        folder = entry->GetModuleNoteControlPath();
        handle = entry->GetModuleHandle();
    }
    BibleFil::BibleCtl->DeleteEntry(handle);
    if (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    // The test for an empty path matters: QDir takes an empty path as the working directory, which
    // exists and would be sent to the recycle bin.
    if (!folder.isEmpty() && QDir(folder).exists())
        Common::SendToRecycleBin(folder);
}

// Loads nothing unless word lookup is switched on and a default is set. Name and index are copied
// before the access ends, as loading may use the catalogue itself.
bool LoadDefaultDictionary()
{
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!FloatHover::Hooks.WordLookupChecked() || !catalogue || catalogue->DefaultDictionary() < 0)
        return false;
    if (!catalogue->FindModuleType(TPC, catalogue->DefaultDictionary())) {
        catalogue->EndAccess();
        return false;
    }
    const QString abbreviation = catalogue->GetModuleAbr();
    const int noteIndex = catalogue->GetModuleNoteIndex();
    catalogue->EndAccess();
    return DictCtl::LoadDictionary(abbreviation, noteIndex, false, true) >= 0;
}

void InitialDictLib()
{
    TStringList &composite = CompositeDictionaryEntry();
    composite.Clear();
    const QString file = KyvTypes::UDPath + CompositeFileName;
    // The file is removed once it has been read, so an entry is restored only once and an old one
    // does not come back after a run that saved none.
    if (QFile::exists(file)) {
        StrngLst::LoadFromFile(composite, file);
        QFile::remove(file);
    }
}

void FinalDictLib()
{
    // Taken by reference so that the shared pointer itself is cleared after the deletion. An empty
    // list writes no file.
    TStringList *&list = CompositeList();
    if (list && list->Count() > 0)
        StrngLst::SaveToFile(*list, KyvTypes::UDPath + CompositeFileName, true);
    delete list;
    list = nullptr;
}

void InstallServiceHooks()
{
    // Other units reach these functions through the hooks and need not depend on this one. Until
    // this has run, the hooks do not lead here.
    Services::ShellQueries.BuildCompositeDictionaryEntry.Set(&BuildCompositeDictionaryEntry);
    Services::ShellQueries.BuildSystemDictionaryAndLibrary.Set(&BuildSystemDictionaryAndLibrary);
    BuildServices::BuildSystemDictionaryAndLibraryForModule.Set(&BuildSystemDictionaryAndLibraryForModule);
    // This hook passes no module, so it works on the catalogue's current one; the caller must have
    // found it first. Without a catalogue or a current module the answer is false.
    Services::ShellQueries.UpdateDictionaryAndLibrary.Set([] {
        TBibleCtl *catalogue = BibleFil::BibleCtl;
        return catalogue && catalogue->GetModuleHandle() >= 0 && UpdateDictionaryAndLibrary(catalogue->GetModuleCode());
    });
    Services::ShellQueries.DeleteModuleFromSystem.Set(&DeleteModuleFromSystem);
    Services::ShellQueries.GetCompositeDictionaryEntry.Set(
        [](TNoteType noteType, TNotePtr notePtr, int entry) { return GetCompositeDictionaryEntry(noteType, notePtr, entry); });
    Services::Shell.IsSystemDictionary.Set(&IsSystemDictionary);
    Services::Shell.SystemDictionaryEntry.Set(&SystemDictionaryEntry);
}

} // namespace DictLib
