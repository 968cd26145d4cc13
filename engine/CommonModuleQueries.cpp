/*
 * Answers small questions about a module by selecting its catalogue entry, reading one property
 * and releasing the selection again. WithEntry carries that cycle, and a module without an entry
 * yields the fallback its caller passes. The path functions build on it to find numbered files in
 * a module's note-control folder. The tab functions share one list reached through a hook, and the
 * hypertext functions prepare engine strings before choosing their output targets.
 * UpDateConfiguration handles the catalogue selection itself, because it reads, reloads and
 * re-registers an entry in several steps. InstallModuleQueryHooks connects some of these functions
 * to the core services.
 */
#include "engine/CommonModuleQueries.h"

#include "core/HookGroup.h"

#include "core/Common.h"
#include "core/DllMisc.h"
#include "core/IOLibSignal.h"
#include "core/Msgs.h"
#include "core/NeighbourServices.h"
#include "core/Services.h"
#include "core/UniCode.h"
#include "core/WinSysLog.h"
#include "engine/BibleDat.h"
#include "engine/BibleDatServices.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "engine/DLLCallsHT.h"
#include "engine/DLLNotes.h"
#include "engine/DLLVrsn.h"
#include "platform/StringList.h"

#include <QDir>
#include <QFileInfo>

namespace Common {

namespace {

// Runs Read on the catalogue entry of (NoteType, NotePtr) when there is
// one; Otherwise when there is not. The selection is released either way.
template <class T, class F>
T WithEntry(TNoteType noteType, TNotePtr notePtr, T otherwise, F &&read)
{
    // Without a catalogue every query built on this gives its fallback, so callers need no check
    // of their own.
    if (!BibleFil::BibleCtl)
        return otherwise;
    TBibleCtl &catalogue = *BibleFil::BibleCtl;
    T value = otherwise;
    if (catalogue.FindModuleType(noteType, notePtr))
        value = read(catalogue);
    // The value is copied out before this release, so a reader must return data and not something
    // that depends on the entry staying selected.
    catalogue.EndAccess();
    return value;
}

QString NoteControlPath(TNoteType noteType, TNotePtr notePtr)
{
    return WithEntry<QString>(noteType, notePtr, QString(),
                              [](TBibleCtl &catalogue) { return catalogue.GetModuleNoteControlPath(); });
}

QString FirstFileNamed(const QString &folder, const QString &pattern)
{
    // An empty path given to QDir means the working directory, so without this test a module that
    // has no folder would match unrelated files there.
    if (folder.isEmpty())
        return QString();
    // Sorting by name makes the choice repeatable when several extensions share one stem.
    const QStringList names = QDir(folder).entryList({pattern}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    return names.isEmpty() ? QString() : names.first();
}

// The output targets of each text-box kind.
DLLCalls::TStringTypes TargetsOf(TTextBox box)
{
    using namespace DLLCalls;
    switch (box) {
    case tbVerse: return Kinds({stVerseText, stVerseNote, stItalics, stFootNote});
    case tbNote: return Kinds({stVerseNote, stFootNote, stNoteText});
    case tbNoteSearch: return Kinds({stNotesDataBaseSearch, stVerseNote, stFootNote, stNoteText});
    case tbClipBoard: return Kinds({stVerseNote, stItalics, stFootNote, stClipboard});
    case tbVerseNoItalics: return Kinds({stVerseText, stVerseNote});
    case tbNoteNoFootNotes: return Kinds({stVerseNote, stNoteText});
    case tbNoteSearchNoFootNotes: return Kinds({stNotesDataBaseSearch, stVerseNote, stNoteText});
    case tbClipBoardNoItalics: return Kinds({stVerseNote, stClipboard});
    case tbEditor: return Kinds({stEditor});
    // A kind outside the list adds no targets of its own; HTXTBOX still adds the formatted and
    // rich-text ones.
    default: return 0;
    }
}

} // namespace

TModuleQueryHooks &ModuleQueryHooks()
{
    static TModuleQueryHooks hooks;
    return hooks;
}

namespace {
const Services::THookGroup ModuleQueryHooksGroup([] { ModuleQueryHooks(); });
}

void ResetModuleQueryHooks()
{
    TModuleQueryHooks &hooks = ModuleQueryHooks();
    hooks.MenuBookNames.Reset();
    hooks.MenuCaptions.Reset();
    hooks.WindowTabModules.Reset();
}

// Hands out the hook's own list by reference, so appending or removing through it changes what all
// later callers see. The hook must supply a list, since its result is dereferenced directly.
QStringList &WindowTabModules() { return *ModuleQueryHooks().WindowTabModules(); }

bool IsDevotional(TModuleCode code) { return code == mcDailyDevotional || code == mcDailyDevotionalMorningEvening; }

bool IsDevotional(TNoteType noteType, TNotePtr notePtr)
{
    // The type test comes first, so the catalogue is not searched for any type other than TPC.
    return noteType == TPC &&
           WithEntry(noteType, notePtr, false, [](TBibleCtl &c) { return IsDevotional(c.GetModuleCode()); });
}

bool IsHebrewBible(TNoteType noteType, TNotePtr notePtr)
{
    return WithEntry(noteType, notePtr, false, [](TBibleCtl &c) {
        for (const char *name : {"BHC", "BHCM", "BHVP", "BHVPM"})
            if (BibleFil::CompareModuleAbr(c.GetModuleAbr(), QLatin1String(name)) == 0)
                return true;
        return false;
    });
}

bool IsModuleUseSpecialFont(TNoteType noteType, TNotePtr notePtr)
{
    return WithEntry(noteType, notePtr, false, [](TBibleCtl &c) { return c.GetModuleUseSpecialFont(); });
}

bool IsModuleCatalogued(TNoteType noteType, TNotePtr notePtr)
{
    // The reader ignores the entry: it runs only when one was found, and that alone is the answer.
    return WithEntry(noteType, notePtr, false, [](TBibleCtl &) { return true; });
}

TCodePage ModuleCodePage(TNoteType noteType, TNotePtr notePtr)
{
    return WithEntry(noteType, notePtr, CDPG_English, [](TBibleCtl &c) { return c.GetModuleCodePage(); });
}

bool ModuleSquareBracketsAsBrackets(TNoteType noteType, TNotePtr notePtr)
{
    return WithEntry(noteType, notePtr, false,
                     [](TBibleCtl &c) { return c.GetModuleBibleSquareBracketsAsBrackets(); });
}

bool ReverseTextFlg(TNoteType noteType, TNotePtr notePtr)
{
    return WithEntry(noteType, notePtr, false, [](TBibleCtl &c) { return c.GetModuleReverseText(); });
}

bool SelectItem(TNoteType noteType, TNotePtr notePtr)
{
    // Types that come after VSN in the enumeration count as selected without a catalogue lookup.
    if (noteType > VSN)
        return true;
    return WithEntry(noteType, notePtr, false, [](TBibleCtl &c) { return c.GetModuleSelected(); });
}

bool PersonalNotes(TNoteType noteType, TNotePtr notePtr)
{
    return WithEntry(noteType, notePtr, false,
                     [](TBibleCtl &c) { return UniCode::ToLower(c.GetModuleAbr()) == QLatin1String("notes"); });
}

// Chooses between the module's stored font and the user's text font. A special-font module gets
// its own font whatever its language. Otherwise a module in language HEB gets its own only as type
// VSN, and in other languages only the abbreviations known to IsHebrewBible do. A HEB module of
// another type without a special font therefore shows in Opt.FontName.
QString SetDisplayFont(TNoteType noteType, TNotePtr notePtr)
{
    const QString textFont = KyvTypes::Opt.FontName;
    // IsHebrewBible selects and releases an entry itself, so it is asked before the selection
    // below opens and not from inside the reader.
    const bool hebrewBible = IsHebrewBible(noteType, notePtr);
    return WithEntry(noteType, notePtr, textFont, [&](TBibleCtl &c) {
        const QString own = c.GetModuleStoredFontName();
        if (c.GetModuleUseSpecialFont())
            return own;
        const QString language = BibleFil::LanguageAbr(c.GetModuleLanguageCode());
        if (UniCode::SysSameText(language, QStringLiteral("HEB")))
            return noteType == VSN ? own : textFont;
        return hebrewBible ? own : textFont;
    });
}

TLanguageCode GetLanguageCode(const QString &name)
{
    // All abbreviations are tried before any full name, so an abbreviation match wins over a name
    // match. Languages with an empty abbreviation are skipped, or an empty argument would match
    // the first of them.
    for (int i = 0; i < TLanguageCodeCount; ++i)
        if (!BibleFil::LanguageAbr(TLanguageCode(i)).isEmpty() &&
            UniCode::SysSameText(BibleFil::LanguageAbr(TLanguageCode(i)), name))
            return TLanguageCode(i);
    for (int i = 0; i < TLanguageCodeCount; ++i)
        if (UniCode::SysSameText(BibleFil::LanguageName(TLanguageCode(i)), name))
            return TLanguageCode(i);
    return lcUndefined;
}

bool IsEnglishInterface() { return UniCode::SysSameText(KyvTypes::Opt.Language, QStringLiteral("Eng")); }

// Returns the path without its extension, and only if a matching file exists: for n = 12 the
// folder is searched for "i12.*" and the result ends in "i12". The dot in the pattern keeps i123
// from matching. Folder and stem are joined directly, so the folder must already end in a
// separator.
QString GetImagePath(TNoteType noteType, TNotePtr notePtr, int n)
{
    const QString folder = NoteControlPath(noteType, notePtr);
    const QString stem = QStringLiteral("i") + DllMisc::FmtDec(n);
    return FirstFileNamed(folder, stem + QStringLiteral(".*")).isEmpty() ? QString() : folder + stem;
}

// Unlike GetImagePath this keeps the extension of the file found, because the whole name is
// appended to the folder.
QString GetMultiMediaPath(TNoteType noteType, TNotePtr notePtr, int n)
{
    const QString folder = NoteControlPath(noteType, notePtr);
    const QString name = FirstFileNamed(folder, QStringLiteral("m") + DllMisc::FmtDec(n) + QStringLiteral(".*"));
    return name.isEmpty() ? QString() : folder + name;
}

// Looks for a map module in the interface language, then for MapENG, then for entry 0 of type IMG.
// When all three fail the type is ntUndefined and the pointer -1, while n still holds 193, so
// callers must test the type or pointer.
void GetTestImage(TNoteType &noteType, TNotePtr &notePtr, int &n)
{
    n = 193;
    for (const QString &map : {QStringLiteral("Map") + KyvTypes::Opt.Language, QStringLiteral("MapENG")}) {
        if (const BibleFil::TModuleLookup found(map); found) {
            noteType = TPC;
            notePtr = found->GetModuleNotePtr();
            return;
        }
    }
    if (WithEntry(IMG, 0, false, [](TBibleCtl &) { return true; })) {
        noteType = IMG;
        notePtr = 0;
        return;
    }
    noteType = ntUndefined;
    notePtr = -1;
}

// Builds a title such as "(KJV-ASV)" from the main module and its alternatives, which are looked
// up as type VSN. An uncatalogued alternative still leaves its dash, followed by nothing. The
// reference is added only for type VSN and a noteNmbr other than -1.
QString AddVersionNames(TNoteType noteType, TNotePtr notePtr, const TAltVersion &altVersions, int noteNmbr)
{
    const auto abbreviationOf = [](TNoteType type, TNotePtr ptr) {
        return WithEntry<QString>(type, ptr, QString(), [](TBibleCtl &c) { return c.GetModuleAbr(); });
    };
    QString title = u'(' + abbreviationOf(noteType, notePtr);
    for (TNotePtr version : altVersions)
        title += u'-' + abbreviationOf(VSN, version);
    if (noteNmbr != -1 && noteType == VSN)
        title += u' ' + DLLCalls::VrsToRef(noteType, notePtr, noteNmbr, ModuleQueryHooks().MenuBookNames());
    return title + u')';
}

namespace {

QStringList &WindowKindNames()
{
    static QStringList names;
    return names;
}

} // namespace

QString AddWindowName(TChildType childType, TNoteType noteType, const QString &caption)
{
    QStringList &names = WindowKindNames();
    // The list is loaded on first use and again after ForgetWindowKindNames has emptied it.
    if (names.isEmpty())
        Msgs::GetMessageList(Msgs::ControlWindowNames, names);
    // value() gives an empty string for a kind beyond the list, so a short list leads to empty
    // brackets and not to an index failure.
    const QString line = names.value(childType);
    // A line with an empty second token has one name for every note type, in token 1. Otherwise
    // the name depends on the type, with type 0 taking token 2, type 1 token 3 and so on.
    const QString name = DllMisc::Token(line, 2).isEmpty() ? DllMisc::Token(line, 1) : DllMisc::Token(line, noteType + 2);
    return caption + QStringLiteral(" [") + name + u']';
}

void ForgetWindowKindNames() { WindowKindNames().clear(); }

int IsWindowTabModule(const QString &abbreviation)
{
    const QStringList &tabs = WindowTabModules();
    for (int i = 0; i < tabs.size(); ++i)
        if (BibleFil::CompareModuleAbr(tabs[i], abbreviation) == 0)
            return i;
    return -1;
}

void AddWindowTabModule(const QString &abbreviation, bool ask)
{
    // Testing for the tab first keeps duplicates out and spares the user a question about a module
    // already listed.
    if (IsWindowTabModule(abbreviation) >= 0)
        return;
    if (ask && !Msgs::QueryMessage(Msgs::QueryAddModuleToShowTabsList, abbreviation))
        return;
    WindowTabModules().append(abbreviation);
}

void RemoveWindowTabModule(const QString &abbreviation)
{
    const int at = IsWindowTabModule(abbreviation);
    if (at < 0)
        return;
    QStringList &tabs = WindowTabModules();
    // The last tab fills the gap, so the order is not kept: removing B from A, B, C, D leaves A,
    // D, C. When the removed tab is itself the last, the assignment changes nothing and only the
    // removal counts.
    tabs[at] = tabs.last();
    tabs.removeLast();
}

bool HTPARSE(const QString &text, THT &ht, TNoteType noteType, TNotePtr versionPtr, TNotePtr notePtr)
{
    if ((noteType == NTS || noteType == VSN) && versionPtr != -1) {
        // Only type VSN can use versionPtr as the Bible here; NTS falls back to the current Bible,
        // as does a version the catalogue does not hold. The result of the call below is dropped,
        // so it matters only for what it leaves set in the engine before HTGet parses the link.
        const bool bibleFound = noteType == VSN && WithEntry(VSN, versionPtr, false, [](TBibleCtl &) { return true; });
        DLLCalls::ReferenceToBookNumber(VSN, bibleFound ? versionPtr : KyvTypes::CurrentBibleVersion, 1);
    }
    if (!DLLCalls::HTGet(text, ht, noteType, versionPtr, notePtr))
        return false;
    // Element 0 of xrefs is the number of entries that follow, so note 5 without verses becomes
    // {1, 5}.
    const bool noVerses = ht.xrefs.isEmpty() || ht.xrefs[0] <= 0;
    if (noVerses && ht.NoteNmbr > 0)
        ht.xrefs = {1, ht.NoteNmbr};
    return true;
}

void HTCOPY(TVerseListArray &verses, const THT &ht)
{
    // Verses uses the same layout as xrefs, with the count in element 0, so an empty list first
    // needs that slot.
    if (verses.isEmpty())
        verses.append(0);
    const TVerseListArray &list = ht.xrefs;
    if (list.isEmpty())
        return;
    // The stated count is capped by the entries really present, so a list shorter than it claims
    // is not read past its end.
    const int count = qMin<int>(list[0], int(list.size()) - 1);
    const auto append = [&verses](int verse) {
        verses.append(verse);
        verses[0] = int(verses.size() - 1);
    };
    for (int i = 1; i <= count; ++i) {
        if (list[i] != 0) {
            // The list {3, 5, 0, 9} gives 5, then 6 to 8 at the zero, then 9. Added to {1, 3} that
            // makes {6, 3, 5, 6, 7, 8, 9}. A zero in the first or last place has no neighbour on
            // one side and is skipped.
            append(list[i]);
        } else if (i > 1 && i < count) {
            for (int v = list[i - 1] + 1; v < list[i + 1]; ++v)
                append(v);
        }
    }
}

bool HTXTBOX(TNoteType noteType, TNotePtr notePtr, TTextBox box, int fontSize, int fixedSize, bool toClipboard,
             bool /*flag2*/)
{
    const bool known = WithEntry(noteType, notePtr, false, [](TBibleCtl &) { return true; });
    if (!known) {
        IOLib::SignalContinue(QStringLiteral("Common.HTXTBox: NoteType: ") + Services::ShellQueries.NoteTypeToStr(noteType) +
                              QStringLiteral(" NotePtr: ") + Services::ShellQueries.NotePtrToStr(noteType, notePtr) +
                              QStringLiteral(" Not Found"));
        return false;
    }
    // The strings are set up with these sizes before HTSelect below chooses the targets.
    Services::TextWindowQueries.HTStrings(fontSize, fixedSize, false, noteType, notePtr);
    using namespace DLLCalls;
    TStringTypes targets = TargetsOf(box);
    // The editor box keeps its single target, so toClipboard has no effect on it.
    if (box != tbEditor) {
        targets |= Kinds({stFormatted, stRichText});
        if (toClipboard)
            targets |= Kinds({stClipboard});
    }
    // Greek is masked out last, so italics go whichever box kind asked for them.
    const bool greek = WithEntry(noteType, notePtr, false, [](TBibleCtl &c) { return c.GetModuleCodePage() == CDPG_Greek; });
    if (greek)
        targets &= TStringTypes(~Kinds({stItalics}));
    HTSelect(targets);
    return true;
}

void HTPRT(TNoteType noteType, TNotePtr notePtr)
{
    Services::TextWindowQueries.HTStrings(KyvTypes::Opt.GetFontSize(), KyvTypes::Opt.GetFixedFontSize(), false, noteType,
                                          notePtr);
    DLLCalls::HTSelect(DLLCalls::Kinds({DLLCalls::stUnformattedPrinting}));
}

// Steps back from verseNo to the nearest verse for which NoteMTst holds. If verse 103 is the third
// of its chapter, 103, 102 and 101 are tried, and the search ends at 101 because its verse number
// is 1. With smart scrolling off only verseNo itself is tried, and types other than NTS give -1 at
// once.
int SmartNoteMTst(TNoteType noteType, TNotePtr notePtr, int verseNo)
{
    if (noteType != NTS)
        return -1;
    for (int verse = verseNo; verse >= 1; --verse) {
        if (DLLCalls::NoteMTst(noteType, notePtr, verse))
            return verse;
        if (!DLLCalls::SmartScrollingFlag(noteType, notePtr))
            return -1;
        bool isDefault = true;
        const TNotePtr bible = DLLCalls::GetAssociatedBibleVersion(noteType, notePtr, isDefault);
        if (DLLCalls::ReferenceToVerseNumber(VSN, bible, verse) <= 1)
            return -1;
    }
    return -1;
}

bool UpDateConfiguration(const QString &module, bool rebuild)
{
    TBibleCtl &catalogue = *BibleFil::BibleCtl;
    if (!catalogue.FindModule(module)) {
        catalogue.EndAccess();
        WinSys::StartupLog(QStringLiteral("UPDT: Module not found: ") + module);
        return false;
    }
    // Path and header state are read while the entry is selected, since the selection is released
    // before the version is loaded.
    QString folder = catalogue.GetModulePath();
    if (!folder.endsWith(u'/'))
        folder += u'/';
    const bool active = catalogue.GetModuleHeader() == mhActiveHeader;
    catalogue.EndAccess();

    TDBControl version;
    if (!version.VersionLoad(folder, folder)) {
        WinSys::StartupLog(QStringLiteral("UPDT: LoadVersion failed for module: ") + module);
        return false;
    }
    // The catalogue reads the version data it registers from the engine's
    // current record; the loaded one stands in for the call.
    bool added = false;
    {
        // The scope ends with this block, before version is destroyed, so the engine's current
        // record does not outlive the data it points to.
        const BibleDatServices::TCurrentVersionScope current(&version);
        // An active entry carries the abbreviation from the loaded data while it is registered;
        // after a successful registration the name passed in is set again.
        if (active && catalogue.FindModule(module)) {
            catalogue.SetModuleAbr(version.ModuleAbr());
            catalogue.EndAccess();
        }
        added = catalogue.AddModuleFromVersionData(folder);
    }
    if (added && catalogue.GetModuleHandle() >= 0)
        catalogue.SetModuleAbr(module);
    // The flags follow the code of the entry just registered, so it is asked
    // while the entry is still the current one.
    const bool flagged =
        rebuild && catalogue.GetModuleHandle() >= 0 && Services::ShellQueries.UpdateDictionaryAndLibrary();
    catalogue.EndAccess();
    // The rebuild waits until the selection has been released, which is why the answer was kept in
    // flagged.
    if (flagged)
        Services::ShellQueries.BuildSystemDictionaryAndLibrary();
    WinSys::StartupLog(QStringLiteral("UPDT: LoadVersion OK for module: ") + module);
    return true;
}

void InstallModuleQueryHooks()
{
    Services::Common.GetMultiMediaPath.Set(&GetMultiMediaPath);
    Services::Common.ModuleNoteControlPath.Set([](const QString &abbreviation) {
        const BibleFil::TModuleLookup found(abbreviation);
        return found ? found->GetModuleNoteControlPath() : QString();
    });
    // Each pointer is tested in turn, so the answer is false while no module or version is open.
    Services::Common.IsCurrentModuleEnglish.Set([] {
        return DLLVrsn::MdsPtr && DLLVrsn::MdsPtr->Version && DLLVrsn::MdsPtr->Version->CodePage() == CDPG_English;
    });
    // The hook passes the flag before the fixed size and HTXTBOX takes them the other way round,
    // so the two are swapped here. The flag becomes toClipboard.
    Services::CoreQueries.HTXTBOX.Set([](TNoteType noteType, TNotePtr notePtr, int box, int fontSize, bool flag,
                                         int fixedSize, int) {
        return HTXTBOX(noteType, notePtr, TTextBox(box), fontSize, fixedSize, flag, false);
    });
}

} // namespace Common
