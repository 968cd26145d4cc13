/*
 * Copies the global settings between a TDesktop record and the running program, in both
 * directions. ApplyGlobals stores the record it is given as the current one and then spreads it
 * over the two form states, the options, the verse lists and the module catalogue; CaptureGlobals
 * starts from a copy of that current record and overwrites what the program holds. Modules are
 * numbers in memory and names in the record, converted by NotePtrToStr and StrToNotePtr. The
 * catalogue has one current module, which a find moves and the selection setters act on, so each
 * setter must directly follow its find. EnvConfigDefaults and SelectAllDevotionals then fill in or
 * add selections a desktop may not have made.
 */
#include "shell/DesktopState.h"
#include "shell/DesktopLoad.h"

#include "core/KeyRtns.h"
#include "core/MainForm.h"
#include "core/MsgIds.h"
#include "core/Services.h"
#include "core/Msgs.h"
#include "core/WinSysLog.h"
#include "engine/BibleFil.h"
#include "engine/CommonModuleQueries.h"
#include "shell/MdiFormState.h"
#include "shell/MenuCommands.h"
#include "shell/Configur.h"
#include "shell/SpellServices.h"
#include "textwin/TileGeometry.h"

#include <QFileInfo>

#include <algorithm>

namespace DesktopState {

using BibleFil::BibleCtl;

using DesktopFile::TDesktop;

namespace {

// A static inside the function is built on first use, so the record exists even when another unit
// asks for it during program start.
TDesktop &CurrentRecord()
{
    static TDesktop record;
    return record;
}

// The catalogue's entry of Name when it is a module of NoteType.
bool FindOfType(TNoteType noteType, const QString &name)
{
    // On success the found module is the catalogue's current one, and callers go straight on to
    // mark it or read its number. The type is tested as well because a name alone may belong to a
    // module of another type. Without a catalogue the answer is false.
    return BibleCtl && BibleCtl->FindModule(name) && BibleCtl->GetModuleNoteType() == noteType;
}

// A list the main window has not created reads as empty.
QStringList ToList(const TStringList *list) { return list ? list->ToQStringList() : QStringList(); }

// Replaces the whole content: AddStrings appends, so without Clear a second desktop's lines would
// pile up behind the first one's. A missing list is passed over.
void FromList(TStringList *list, const QStringList &lines)
{
    if (!list)
        return;
    list->Clear();
    list->AddStrings(lines);
}

// The remembered rectangles of the custom cascade: the main window keeps one
// line per kind of window, the desktop record one value each.
QStringList CascadeLines(const QList<DesktopFile::TDesktopCascade> &cascades)
{
    // Each rectangle is folded into the growing list through CustomCascadeUpdate. The braces take
    // Left, Top, Width, Height, which is not the order in which Cascades below fills the fields,
    // so keep the two apart when editing.
    QStringList lines;
    for (const DesktopFile::TDesktopCascade &c : cascades)
        TileGeometry::CustomCascadeUpdate(lines, c.Code,
                                          TileGeometry::CustomCascadeWriteValue(c.Code, {c.Left, c.Top, c.Width, c.Height}),
                                          false);
    return lines;
}

// The reverse of CascadeLines. A line from which no window kind can be read comes back as ccNone
// and is left out, so the result can be shorter than the input.
QList<DesktopFile::TDesktopCascade> Cascades(const QStringList &lines)
{
    QList<DesktopFile::TDesktopCascade> cascades;
    for (const QString &line : lines) {
        DesktopFile::TDesktopCascade c;
        WinSys::TWindow rect;
        TileGeometry::CustomCascadeReadValue(line, c.Code, rect);
        if (c.Code == ccNone)
            continue;
        c.Top = rect.T;
        c.Left = rect.L;
        c.Height = rect.H;
        c.Width = rect.W;
        cascades.append(c);
    }
    return cascades;
}

} // namespace

// The reference is writable: a change made through it is carried into the next CaptureGlobals, for
// every field that capture does not overwrite.
DesktopFile::TDesktop &Current() { return CurrentRecord(); }

// A negative number is answered before the catalogue is asked. Otherwise the module is made
// current, and a handle below zero afterwards means that the type has no module of that number.
QString NotePtrToStr(TNoteType noteType, TNotePtr notePtr)
{
    if (!BibleCtl || notePtr < 0)
        return QStringLiteral("-1");
    BibleCtl->FindModuleType(noteType, notePtr);
    if (BibleCtl->GetModuleHandle() < 0)
        return QStringLiteral("-1");
    return BibleCtl->GetModuleAbr();
}

// A name is tried before a number, so a module that is really called "12" wins over module number
// 12. Any success leaves the module current and selected; callers that only want the number get
// that mark too.
TNotePtr StrToNotePtr(TNoteType noteType, const QString &name)
{
    if (!BibleCtl || name.isEmpty() || name == QLatin1String("-1"))
        return -1;
    const QString module = DesktopFile::RemoveAliasNames(name);
    if (FindOfType(noteType, module)) {
        BibleCtl->SetModuleSelected(true);
        return BibleCtl->GetModuleNotePtr();
    }
    // EnvNumber is handed the value with an equals sign before it, so "12" is passed as "=12". The
    // number counts only from 0 up to one below the number of modules of the type: with 12 modules
    // "11" is accepted and "12" gives -1.
    const auto number = DesktopFile::EnvNumber(QStringLiteral("=") + name);
    if (number && *number >= 0 && *number < BibleCtl->IndexNoteTypesCount(noteType)) {
        BibleCtl->FindModuleType(noteType, *number);
        if (BibleCtl->GetModuleHandle() >= 0) {
            BibleCtl->SetModuleSelected(true);
            return *number;
        }
    }
    return -1;
}

namespace {

// The first topics module with Code (and selected, when asked); -1 for none.
// The dictionary and library the device copy builds for the handheld (empty
// ones for a user with Bibles only) are the device's, never this program's
// default: an empty one would be reported as damaged at every start.
bool IsDeviceSet(const QString &abbr)
{
    // Compared without regard to case, since the names may come from a desktop file as well as
    // from the catalogue.
    for (const char *device : {"PPCDct", "PPCLib", "KYVDct", "KYVLib"})
        if (abbr.compare(QLatin1String(device), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Walks the topics modules in number order and stops at the first match, which stays the current
// module. It uses the catalogue without a null test, so callers must have made sure that there is
// one.
TNotePtr FirstTopicsModule(TModuleCode code, bool selectedOnly)
{
    for (TNotePtr ptr = 0; ptr < BibleCtl->IndexNoteTypesCount(TPC); ++ptr) {
        BibleCtl->FindModuleType(TPC, ptr);
        if (BibleCtl->GetModuleHandle() >= 0 && BibleCtl->GetModuleCode() == code &&
            (!selectedOnly || BibleCtl->GetModuleSelected()) && !IsDeviceSet(BibleCtl->GetModuleAbr()))
            return ptr;
    }
    return -1;
}

} // namespace

// Meant to run after a desktop's own choices are in place: "SysLib" and "SysDct" replace whatever
// default was set, while the searches further down run only when there is still no default. With
// no catalogue both commands are hidden and nothing else happens.
void EnvConfigDefaults()
{
    if (!BibleCtl) {
        DesktopLoad::Hooks().ShowMenuItem(miLibraryIndicies, false);
        DesktopLoad::Hooks().ShowMenuItem(miViewDictionary, false);
        return;
    }
    // StrToNotePtr also marks each set as selected when it finds it, and gives -1 when the set has
    // not been built, which leaves the earlier default alone.
    const TNotePtr sysLib = StrToNotePtr(TPC, QStringLiteral("SysLib"));
    const TNotePtr sysDct = StrToNotePtr(TPC, QStringLiteral("SysDct"));
    if (sysLib >= 0)
        BibleCtl->SetDefaultLibrary(sysLib);
    if (sysDct >= 0)
        BibleCtl->SetDefaultDictionary(sysDct);
    if (BibleCtl->DefaultLibrary() < 0) {
        const TNotePtr library = FirstTopicsModule(mcLibraryIndex, false);
        if (library >= 0)
            BibleCtl->SetDefaultLibrary(library);
    }
    if (BibleCtl->DefaultDictionary() < 0) {
        // Two passes: a dictionary the user has selected is preferred, and only when there is none
        // does an unselected one serve.
        TNotePtr dictionary = FirstTopicsModule(mcDictionary, true);
        if (dictionary < 0)
            dictionary = FirstTopicsModule(mcDictionary, false);
        if (dictionary >= 0)
            BibleCtl->SetDefaultDictionary(dictionary);
    }
    // The defaults may come from a desktop or from the searches above, which have moved the
    // current module since. Each is therefore found again before it is marked, so that a default
    // is also a selected module.
    for (TNotePtr chosen : {BibleCtl->DefaultLibrary(), BibleCtl->DefaultDictionary()})
        if (chosen >= 0 && BibleCtl->FindModuleType(TPC, chosen))
            BibleCtl->SetModuleSelected(true);
    // Only fills a gap: a topics default that is already set stays. The type is checked after the
    // find because the default is stored by number within TPC, where the number of another type's
    // module would point to the wrong one.
    if (BibleCtl->GetModuleDefault(TPC) < 0 && BibleCtl->FindActiveModule(QStringLiteral("TOPICS")) &&
        BibleCtl->GetModuleNoteType() == TPC)
        BibleCtl->SetModuleDefault(TPC, BibleCtl->GetModuleNotePtr());
    // A negative version means that none is chosen, and one the catalogue cannot find is left
    // unmarked, so the versions' default is never set to a missing module here.
    if (KyvTypes::CurrentBibleVersion >= 0 && BibleCtl->FindModuleType(VSN, KyvTypes::CurrentBibleVersion)) {
        BibleCtl->SetModuleSelected(true);
        BibleCtl->SetModuleDefault(VSN, KyvTypes::CurrentBibleVersion);
    }
    BibleCtl->EndAccess();
    // Commands that would open nothing are not offered.
    DesktopLoad::Hooks().ShowMenuItem(miLibraryIndicies, BibleCtl->DefaultLibrary() >= 0);
    DesktopLoad::Hooks().ShowMenuItem(miViewDictionary, BibleCtl->DefaultDictionary() >= 0);
}

// Adds to the selection and takes nothing away from it. The find comes after the devotional test
// so that ptr is surely the current module when it is marked. The second bound keeps the loop
// within the numbers TNotePtr is meant to hold.
void SelectAllDevotionals()
{
    if (!BibleCtl)
        return;
    for (TNotePtr ptr = 0; ptr < BibleCtl->IndexNoteTypesCount(TPC) && ptr <= TNotePtrMax; ++ptr)
        if (Common::IsDevotional(TPC, ptr) && BibleCtl->FindModuleType(TPC, ptr))
            BibleCtl->SetModuleSelected(true);
    BibleCtl->EndAccess();
}

// Three outcomes matter to ApplyGlobals: miUndefined for a button that is meant to be empty,
// miUnknown for a name that no longer has a command and must be reported, and otherwise the
// command. Older spellings are translated on the way.
TMenuItems FunctionKeyNumber(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String("miUndefined") || name == QLatin1String("0"))
        return miUndefined;
    // The prefix "Utilities" has nine letters, so mid(9) keeps what follows it: "UtilitiesOptions"
    // is looked up as "ToolsOptions". A name starting with "DeskTop" gives the load command
    // whatever follows.
    QString item = name;
    if (item.startsWith(QLatin1String("Utilities")))
        item = QStringLiteral("Tools") + item.mid(9);
    if (item.startsWith(QLatin1String("DeskTop")))
        return miDeskTopLoad;
    if (item == QLatin1String("SearchWordorPhrase"))
        item = MenuCommands::ItemName(miSearchForPhrase);
    const TMenuItems command = MenuCommands::CommandOfItem(item);
    return command == miUndefined ? miUnknown : command;
}

// The inverse of FunctionKeyNumber. A hypertext button is written as "0" because its command is
// not stored by name: ApplyGlobals recognises it by its hypertext being filled in.
QString FunctionKeyName(TMenuItems command)
{
    if (command == miHypertext || command == miUndefined)
        return QStringLiteral("0");
    const QString item = MenuCommands::ItemName(command);
    return item.isEmpty() ? QStringLiteral("0") : item;
}

TBounds MainWindowBounds(const TDesktop &desktop, const DesktopFile::TScreenArea &screen)
{
    // The minimum is applied before the screen tests, so the tests see the size the window will
    // really have. A saved width of 500 counts as 640.
    TBounds b{desktop.MdiLeft, desktop.MdiTop, std::max(desktop.MdiWidth, 640), std::max(desktop.MdiHeight, 480)};
    // Without a saved width the saved position means little either, so all four values are
    // replaced by the screen's size at 0, 0.
    if (!desktop.HasMdiWidth)
        b = {0, 0, screen.Width, screen.Height};
    // On a screen 1920 wide starting at 0, Left 1500 and Width 640 reach 2140, so the window gets
    // Left 0 and Width 1920; Left 1280 ends exactly at 1920 and stays. Width and height are judged
    // separately. A screen size of 0 means unknown and skips the test.
    if (screen.Width > 0 && b.Left + b.Width > screen.Left + screen.Width) {
        b.Width = screen.Width;
        b.Left = screen.Left;
    }
    if (screen.Height > 0 && b.Top + b.Height > screen.Top + screen.Height) {
        b.Height = screen.Height;
        b.Top = screen.Top;
    }
    return b;
}

// Works on a copy and does not store the result, so Current() stays as it was until a record is
// applied or a caller assigns one.
TDesktop CaptureGlobals(const TMainForm &form, const TMdiFormState &state)
{
    TDesktop d = CurrentRecord();
    d.Windows.clear();
    d.Title = form.DeskTopTitle;
    d.RunNumber = state.RunNumber;
    d.ClientOriginYNonMidFormAdjust = form.ClientOriginYNonMidFormAdjust;
    d.MdiSyncFlg = form.SyncScrollingFlg;
    d.PowerUser = state.PowerUser;
    d.WinState = form.MdiWinState;
    d.MainMaximized = form.WindowMaximized;
    d.MdiTop = state.WindowTop;
    d.MdiLeft = state.WindowLeft;
    d.MdiWidth = state.WindowWidth;
    d.MdiHeight = state.WindowHeight;
    // Marks the four bounds as real values. Without it MainWindowBounds would ignore them at the
    // next load and fill the screen.
    d.HasMdiWidth = true;
    d.DefaultHeight = form.DefaultHeight;
    d.KyvStyleHeight = form.KyvStyleHeight;
    d.KyvStyleWidth = form.KyvStyleWidth;
    d.KyvStyleNoteWidth = form.KyvStyleNoteWidth;
    for (int i = 0; i < DesktopFile::kDefaultDirectoryCount; ++i)
        d.DefaultDirectories[i] = form.DefaultDirectory[i];
    d.WindowTabModules = form.WindowTabModules;
    d.MultiLineTabs = form.MultiLineTabs;
    d.ReverseHebrewText = state.ReverseHebrewTextFlg;
    d.ShowHints = form.ShowHintsFlg;
    d.ShowToolBar = state.ShowToolBarFlg;
    d.ShowWindowsToolBar = form.ShowWindowToolBarFlg;
    d.ShowStatusLine = state.ShowStatusLine;
    d.WordWrap = form.WordWrap;
    d.AutomaticPasteIntoWordProcessor = state.AutomaticPasteIntoWordProcessor;
    d.ShowTabs = form.ShowWindowTabs;
    d.CopyIncludeVerseNumbers = state.CopyIncludeVerseNumbers;
    d.CopyRTFMode = state.CopyRTFMode;
    // Without the dialog's settings the text read from the file is kept.
    if (DesktopLoad::Hooks().GetVersesToClipboardSettings.IsInstalled())
        d.VersesToClipboardSettings = DesktopLoad::Hooks().GetVersesToClipboardSettings();
    d.NewWindowFlg = form.NewWindowFlg;
    d.OpenAssociatedResources = state.OpenAssociatedResources;
    d.IconSize = state.IconSize;
    d.IconSizeSet = true;
    d.ProjectorMode = form.ProjectorModeFlg;
    d.SearchForWords = state.SearchForWords;
    d.SearchShowBiblesOnly = state.SearchShowBiblesOnly;
    // When the main window has no such list, the lines of the last record are kept instead of
    // being written as empty. The cascades and the bookmarks follow the same rule.
    if (form.SearchModules)
        d.SearchModules = ToList(form.SearchModules);
    if (form.CustomCascadeTypes)
        d.CustomCascades = Cascades(ToList(form.CustomCascadeTypes));
    d.ShowAlternateVersions = state.ShowAlternateVersions;
    // A list with the single value 0 is written for "no verses". ApplyGlobals likewise takes a
    // first value of 0 or less as an empty list.
    d.UserVerseList = KyvTypes::UserVerseList.isEmpty() ? TVerseListArray{0} : KyvTypes::UserVerseList;
    const QList<DesktopFile::TDesktopButton> previous = d.Buttons;
    d.Buttons.clear();
    for (int i = 0; i < state.Buttons.size(); ++i) {
        const TButtons &button = state.Buttons[i];
        if (button.ButtonMap == miUndefined)
            continue;
        DesktopFile::TDesktopButton written;
        written.Key = FunctionKeyName(button.ButtonMap);
        // The button's own key; without the main window's conversion the
        // text read for this button is kept.
        if (!DesktopLoad::Hooks().ShortCutToText.IsStandIn())
            written.ShortCut = DesktopLoad::Hooks().ShortCutToText(button.ButtonShortCut);
        else if (i < previous.size() && previous[i].Key == written.Key)
            written.ShortCut = previous[i].ShortCut;
        written.Icon = button.ButtonIcon;
        written.Hypertext = button.ButtonHypertext;
        written.Hint = button.ButtonHint;
        d.Buttons << written;
    }
    // Only the KeyEntry= lines go into the record. The heading and blank lines around them are put
    // back by ApplyGlobals, so keeping them here would double them.
    TStringList keys;
    KeyRtns::KeySaveKeyStacks(keys);
    d.KeyEntries.clear();
    for (const QString &line : keys.ToQStringList())
        if (line.startsWith(QLatin1String("KeyEntry=")))
            d.KeyEntries << line;
    // Without a catalogue no number can be turned into a name. The module names of the last record
    // then stay, rather than being overwritten with "-1".
    if (BibleCtl) {
        d.DefaultVersion = NotePtrToStr(VSN, KyvTypes::CurrentBibleVersion);
        d.DefaultAltVersions.clear();
        for (TNotePtr alt : KyvTypes::AlternateVersions)
            d.DefaultAltVersions << NotePtrToStr(VSN, alt);
        // No default is written as an empty name here and as "-1" in the notes below; StrToNotePtr
        // reads both as none.
        d.DefaultDictionary = BibleCtl->DefaultDictionary() >= 0 ? NotePtrToStr(TPC, BibleCtl->DefaultDictionary()) : QString();
        d.DefaultLibrary = BibleCtl->DefaultLibrary() >= 0 ? NotePtrToStr(TPC, BibleCtl->DefaultLibrary()) : QString();
        for (int type = 0; type < DesktopFile::kDefaultNotesCount; ++type) {
            const QString name = BibleCtl->FindDefaultNote(TNoteType(type), 0);
            d.DefaultNotes[type] = name.isEmpty() ? QStringLiteral("-1") : name;
        }
        for (QStringList &list : d.SelectedModules)
            list.clear();
        // A handle of -1 starts the walk at the first module. The walk makes each module current
        // in turn, so the handle found before it is put back for code that was in the middle of
        // using the catalogue.
        TModuleHandle handle = -1;
        const TModuleHandle before = BibleCtl->GetModuleHandle();
        while (BibleCtl->GetNextModuleHandle(handle)) {
            BibleCtl->SetModuleHandle(handle);
            const TNoteType type = BibleCtl->GetModuleNoteType();
            // The type is also the index into SelectedModules, so types from kSelectedTypes on
            // must be stopped here. What is recorded is the search domain mark, not the plain
            // selected mark, which other lookups set as a side effect.
            if (type < DesktopFile::kSelectedTypes && BibleCtl->GetModuleSelectedDomain())
                d.SelectedModules[type] << BibleCtl->GetModuleAbr();
        }
        BibleCtl->SetModuleHandle(before);
    }
    d.DefaultOptions = KyvTypes::DataBaseOptions;
    d.SourcePath = state.SourcePath;
    d.DestinationPath = state.DestinationPath;
    d.WorkingPath = state.WorkingPath;
    d.ControlPath = state.ControlPath;
    d.ControlParm = state.ControlParm;
    d.UseUSSpellings = KyvTypes::Opt.UseUSSpellingsFlg;
    d.SmartMouseMove = state.SmartMouseMoveFlg;
    d.MenuCaptions = state.MenuCaptions;
    d.MenuBookNames = state.MenuBookNames;
    d.IgnoreNumbersFilenamesInternetAddresses = state.IgnoreNumbersFilenamesInternetAddresses;
    d.DefaultRange = state.search_range;
    d.TextColours = KyvTypes::Opt.TextColor;
    d.BackgroundColours = KyvTypes::Opt.BackColor;
    d.HighlightColours = KyvTypes::Opt.HighlightColor;
    // The record holds the opposite of the option: it says whether wrapping is off.
    // ApplyEditorWrap turns it round again.
    d.EditorWrapEditorTextOff = !KyvTypes::Opt.PreferencesWrapEditorText;
    d.EditorWindowMaximized = state.EditorWindowMaximized;
    d.DoubleClick = state.DoubleClickFlg;
    d.EditorEnglishGrammarCheck = state.PreferencesEnglishGrammarCheck;
    d.EditorSearchOT = state.EditorSearchOT;
    d.EditorSearchNT = state.EditorSearchNT;
    d.AstroCalendarSettings = state.AstroCalendarSettings;
    d.LanguageTranslateValues = Services::Translation.GetLanguageFormValues();
    d.PersonalNotesFontName = KyvTypes::Opt.PersonalNotesFontName;
    // The dictionary names are read from the settings store, where ApplyGlobals also writes them;
    // neither form state holds them.
    d.SystemSpellingDictionary = Configur::IniRegistryRead(QStringLiteral("SystemSpellingDictionaryFileName"));
    d.UserSpellingDictionary = Configur::IniRegistryRead(QStringLiteral("UserSpellingDictionaryFileName"));
    d.ShowTextModulesOnly = state.ShowTextModulesOnlyFlg;
    d.EditorTop = state.EditorTop;
    d.EditorLeft = state.EditorLeft;
    d.EditorWidth = state.EditorWidth;
    d.EditorHeight = state.EditorHeight;
    if (form.BookMarks)
        d.BookMarks = ToList(form.BookMarks);
    return d;
}

// The order matters in places: the record is stored before anything else, lists are emptied before
// they are refilled, and projector mode ends before its flag is cleared. A module name the
// catalogue does not know leaves the present choice standing.
void ApplyGlobals(const TDesktop &d, TMainForm &form, TMdiFormState &state, bool merge)
{
    // The whole record is kept even when merging. The title and tool paths it then holds do no
    // harm, because CaptureGlobals takes those from the working state. If d is Current() itself,
    // the next line empties the caller's windows too.
    CurrentRecord() = d;
    CurrentRecord().Windows.clear();
    if (!merge) {
        form.DeskTopTitle = d.Title;
        state.SourcePath = d.SourcePath;
        state.DestinationPath = d.DestinationPath;
        state.WorkingPath = d.WorkingPath;
        state.ControlPath = d.ControlPath;
        state.ControlParm = d.ControlParm;
    }
    // The count never goes back: at run 120, a desktop saved at run 95 leaves it at 120.
    state.RunNumber = std::max(state.RunNumber, d.RunNumber);
    // Reading any desktop ends projector mode.
    if (form.ProjectorModeFlg)
        DesktopLoad::Hooks().EndProjectorMode();
    form.ProjectorModeFlg = false;
    form.ClientOriginYNonMidFormAdjust = d.ClientOriginYNonMidFormAdjust;
    form.SyncScrollingFlg = d.MdiSyncFlg;
    state.PowerUser = d.PowerUser;
    form.MdiWinState = d.WinState;
    form.WindowMaximized = d.MainMaximized;
    // The screen compared with is the one held in the record, so it must be filled in before this
    // call. If its sizes are 0, the bounds are not fitted to a screen.
    const DesktopFile::TScreenArea screen = d.Screen;
    const TBounds bounds = MainWindowBounds(d, screen);
    state.WindowLeft = bounds.Left;
    state.WindowTop = bounds.Top;
    state.WindowWidth = bounds.Width;
    state.WindowHeight = bounds.Height;
    form.DefaultHeight = d.DefaultHeight;
    form.KyvStyleHeight = d.KyvStyleHeight;
    form.KyvStyleWidth = d.KyvStyleWidth;
    form.KyvStyleNoteWidth = d.KyvStyleNoteWidth;
    // The remembered folders are offered by the file dialogs only; the
    // process's current directory is never changed by a desktop.
    for (int i = 0; i < DesktopFile::kDefaultDirectoryCount; ++i) {
        // Adds the closing slash that code joining a file name to the folder relies on. An empty
        // entry, or a folder that no longer exists on this machine, falls back to UDPath, so the
        // dialogs always start from a named folder.
        QString folder = d.DefaultDirectories[i];
        if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        form.DefaultDirectory[i] = folder.isEmpty() || !QFileInfo(folder).isDir() ? KyvTypes::UDPath : folder;
    }
    form.WindowTabModules = d.WindowTabModules;
    form.WindowTabModules.sort(Qt::CaseSensitive);
    form.MultiLineTabs = d.MultiLineTabs;
    state.ReverseHebrewTextFlg = d.ReverseHebrewText;
    form.ShowHintsFlg = d.ShowHints;
    state.ShowToolBarFlg = d.ShowToolBar;
    form.ShowWindowToolBarFlg = d.ShowWindowsToolBar;
    state.ShowStatusLine = d.ShowStatusLine;
    form.WordWrap = d.WordWrap;
    state.AutomaticPasteIntoWordProcessor = d.AutomaticPasteIntoWordProcessor;
    form.ShowWindowTabs = d.ShowTabs;
    state.CopyIncludeVerseNumbers = d.CopyIncludeVerseNumbers;
    state.CopyRTFMode = d.CopyRTFMode;
    DesktopLoad::Hooks().SetVersesToClipboardSettings(d.VersesToClipboardSettings);
    form.NewWindowFlg = d.NewWindowFlg;
    state.OpenAssociatedResources = d.OpenAssociatedResources;
    state.IconSize = d.IconSize;
    state.SearchForWords = d.SearchForWords;
    state.SearchShowBiblesOnly = d.SearchShowBiblesOnly;
    FromList(form.SearchModules, d.SearchModules);
    FromList(form.CustomCascadeTypes, CascadeLines(d.CustomCascades));
    state.ShowAlternateVersions = d.ShowAlternateVersions;
    KyvTypes::UserVerseList = d.UserVerseList;
    // The search list takes the user's verses only while it has none of its own, so a search range
    // already in use survives the load.
    if (KyvTypes::SearchVerseList.isEmpty() || KyvTypes::SearchVerseList.value(0) <= 0)
        KyvTypes::SearchVerseList = KyvTypes::UserVerseList;
    // Buttons: the function-key buttons keep their places; extra buttons are
    // the file's, an obsolete command's extra button is dropped.
    QList<TButtons> buttons;
    for (int i = 0; i < d.Buttons.size(); ++i) {
        const DesktopFile::TDesktopButton &written = d.Buttons[i];
        TButtons button = i < state.Buttons.size() ? state.Buttons[i] : TButtons{};
        // Filled-in hypertext decides over the key name, which is "0" for such a button. Text of
        // blanks alone counts as none.
        button.ButtonMap = written.Hypertext.trimmed().isEmpty() ? FunctionKeyNumber(written.Key) : miHypertext;
        button.ButtonHypertext = written.Hypertext.trimmed();
        button.ButtonHint = written.Hint;
        if (!DesktopLoad::Hooks().TextToShortCut.IsStandIn())
            button.ButtonShortCut = DesktopLoad::Hooks().TextToShortCut(written.ShortCut);
        // A button without an icon is named after its place counted from one: the fourth button,
        // with i at 3, gets "F4".
        button.ButtonIcon = written.Icon.isEmpty() ? QStringLiteral("F%1").arg(i + 1) : written.Icon;
        if (button.ButtonMap == miUnknown) {
            const QString line = QStringLiteral("FunctionKey=") + written.Key;
            WinSys::StartupLog(QStringLiteral("ENV: Obsolete Tool Bar Item: ") + line);
            Msgs::ErrMsgRtn(Msgs::ErrorObsoleteToolBar, line, false);
            // The first twelve places must stay filled, since dropping one would move every later
            // function key down by one. An obsolete command there gets the default for its place;
            // from the thirteenth on the button is left out.
            if (i >= 12)
                continue; // an extra button of a command that is gone
            button.ButtonMap = KyvTypes::DefaultButtonMap(i);
        }
        buttons << button;
    }
    // A desktop that lists no buttons leaves the present tool bar alone.
    if (!buttons.isEmpty())
        state.Buttons = buttons;
    TStringList keys;
    keys.Add(QStringLiteral("[KeyBoard Stack]"));
    keys.Add(QString());
    keys.AddStrings(d.KeyEntries);
    keys.Add(QString());
    KeyRtns::KeyLoadKeyStacks(keys, 1); // after the header and the line it skips
    if (BibleCtl) {
        const TNotePtr version = StrToNotePtr(VSN, d.DefaultVersion);
        if (version >= 0)
            KyvTypes::CurrentBibleVersion = version;
        // Emptied first, so alternates that the catalogue lacks vanish from the list. The main
        // version above is different: when its name is unknown the current one stays.
        KyvTypes::AlternateVersions.clear();
        for (const QString &alt : d.DefaultAltVersions) {
            const TNotePtr ptr = StrToNotePtr(VSN, alt);
            if (ptr >= 0)
                KyvTypes::AlternateVersions << ptr;
        }
        // A desktop saved while a device set was taken for the default
        // (before such sets were passed over) does not bring it back.
        const TNotePtr dictionary = IsDeviceSet(d.DefaultDictionary) ? -1 : StrToNotePtr(TPC, d.DefaultDictionary);
        if (dictionary >= 0)
            BibleCtl->SetDefaultDictionary(dictionary);
        const TNotePtr library = IsDeviceSet(d.DefaultLibrary) ? -1 : StrToNotePtr(TPC, d.DefaultLibrary);
        if (library >= 0)
            BibleCtl->SetDefaultLibrary(library);
        for (int type = 0; type < DesktopFile::kDefaultNotesCount; ++type) {
            const TNotePtr ptr = StrToNotePtr(TNoteType(type), d.DefaultNotes[type]);
            if (ptr >= 0)
                BibleCtl->SetModuleDefault(TNoteType(type), ptr);
        }
        // FindOfType leaves the module current, and both marks go to that one. Marks are only
        // added: a module that was selected before and is not named here stays selected.
        for (int type = 0; type < DesktopFile::kSelectedTypes; ++type)
            for (const QString &name : d.SelectedModules[type])
                if (FindOfType(TNoteType(type), DesktopFile::RemoveAliasNames(name))) {
                    BibleCtl->SetModuleSelected(true);
                    BibleCtl->SetModuleSelectedDomain(true);
                }
    }
    KyvTypes::DataBaseOptions = d.DefaultOptions;
    KyvTypes::Opt.UseUSSpellingsFlg = d.UseUSSpellings;
    state.SmartMouseMoveFlg = d.SmartMouseMove;
    state.MenuCaptions = d.MenuCaptions;
    state.MenuBookNames = d.MenuBookNames;
    state.IgnoreNumbersFilenamesInternetAddresses = d.IgnoreNumbersFilenamesInternetAddresses;
    // Before the main window has loaded, the search range is left as it is and the desktop's value
    // stays in the record only.
    if (form.MdiLoaded)
        state.search_range = d.DefaultRange;
    KyvTypes::Opt.TextColor = d.TextColours;
    KyvTypes::Opt.BackColor = d.BackgroundColours;
    KyvTypes::Opt.HighlightColor = d.HighlightColours;
    state.EditorWindowMaximized = d.EditorWindowMaximized;
    // The file may not mention the double click at all, which counts as on.
    state.DoubleClickFlg = d.DoubleClick.value_or(true);
    state.PreferencesEnglishGrammarCheck = d.EditorEnglishGrammarCheck;
    state.EditorSearchOT = d.EditorSearchOT;
    state.EditorSearchNT = d.EditorSearchNT;
    state.AstroCalendarSettings = d.AstroCalendarSettings;
    // The workbench's settings start from their defaults whatever the
    // desktop holds.
    Services::Translation.SetLanguageFormValues(QString());
    if (!d.LanguageTranslateValues.isEmpty())
        Services::Translation.SetLanguageFormValues(d.LanguageTranslateValues);
    if (!d.PersonalNotesFontName.isEmpty())
        KyvTypes::Opt.PersonalNotesFontName = d.PersonalNotesFontName;
    // A desktop names the dictionaries it was saved with: they become the
    // chosen ones, and the loaded lists are read again when next needed.
    if (!d.SystemSpellingDictionary.isEmpty()) {
        // The new name is stored before the loaded list is dropped, so that a reload triggered at
        // once already finds it. An empty name in the desktop changes nothing.
        Configur::IniRegistryWrite(QStringLiteral("SystemSpellingDictionaryFileName"), d.SystemSpellingDictionary);
        SpellServices::Hooks().ClearSystemDictionary();
    }
    if (!d.UserSpellingDictionary.isEmpty()) {
        Configur::IniRegistryWrite(QStringLiteral("UserSpellingDictionaryFileName"), d.UserSpellingDictionary);
        SpellServices::Hooks().ClearUserDictionary();
    }
    state.ShowTextModulesOnlyFlg = d.ShowTextModulesOnly;
    state.EditorTop = d.EditorTop;
    state.EditorLeft = d.EditorLeft;
    state.EditorWidth = d.EditorWidth;
    state.EditorHeight = d.EditorHeight;
    FromList(form.BookMarks, d.BookMarks);
}

void ApplyEditorWrap(const TDesktop &d, bool ReadToEnd)
{
    // A user's own editor font line carries the wrap flag, which a desktop
    // read at every start would otherwise switch off for good.
    if (Configur::IsEditorFontAssigned() && !KyvTypes::Userlevel(ulDeveloper))
        return;
    // With ReadToEnd false the result is off whatever the record says. With it true, a record
    // whose off flag is unset gives on, and one whose flag is set gives off.
    KyvTypes::Opt.PreferencesWrapEditorText = ReadToEnd && !d.EditorWrapEditorTextOff;
}

} // namespace DesktopState
