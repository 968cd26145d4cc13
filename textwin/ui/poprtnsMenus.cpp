/*
 * Builds the pop-up menu of a text window for the role the window has at the moment. PopView
 * starts from a fixed table of items and roles, hides what the window's modules can't offer, and
 * then fills the submenus of notes, versions and earlier topics through the PopLoad functions.
 * These reuse the actions kept in the window's item lists, so an entry counts as filled when it is
 * enabled, not because it exists. The lookups rely on that to decide in PopMenuRefresh whether a
 * window's menu is set up again.
 */
#include "textwin/ui/poprtnsMenus.h"

#include "core/VirtualKeys.h"
#include "core/WinSysCalls.h"
#include "engine/BibleFil.h"
#include "engine/CommonModuleQueries.h"
#include "engine/DLLCalls.h"
#include "textwin/ui/Clpbrd.h"
#include "textwin/ui/DispTxt.h"
#include "textwin/ui/MdiCTL.h"
#include "textwin/ui/MdiChildHooks.h"
#include "textwin/ui/MdicformPopup.h"
#include "textwin/ui/Mdicform.h"

#include <QMenu>

#include <array>

namespace poprtns {

namespace {

// Rows by standard item, columns by role (TControlMessage): x shown, - hidden.
// Part of the program: nothing changes it while it runs.
constexpr std::array<const char *, PopIndex::PopMenuCount> ViewTable{{
    "xxxxxx", //  0 PopMenuNext
    "xxxxxx", //  1 PopMenuPrevious
    "x-xxxx", //  2 PopMenuNote
    "x---xx", //  3 PopMenuContext
    "xxxxxx", //  4 PopMenuVerseList
    "x--xxx", //  5 PopMenuXrefs
    "---xxx", //  6 PopMenuThemes
    "xxxxxx", //  7 PopMenuCopy
    "---xxx", //  8 PopMenuVrsn
    "---xxx", //  9 PopMenuStrongs
    "xxxxxx", // 10 PopMenuCopyAppend
    "xxxxxx", // 11 PopMenuHelp
    "---xxx", // 12 PopMenuFootnotes
    "---xxx", // 13 PopMenuVariants
    "xxx---", // 14 PopMenuUser
    "xxxxxx", // 15 PopMenuCopyWindow
    "------", // 16 PopMenuPaste
    "xxxxxx", // 17 PopMenuPrintWindow
    "xxxxxx", // 18 PopMenuEdit
    "------", // 19 PopMenuWordWrap
    "xxxxxx", // 20 PopMenuCopyRTF
    "x-xxxx", // 21 PopMenuRotateCarousel
    "xxxxxx", // 22 PopMenuAltVrsn
    "xxx---", // 23 PopMenuSearch
    "------", // 24 PopMenuMaximizeRestore
    "x-xxxx", // 25 PopMenuSyncScroll
    "xxxxxx", // 26 PopMenuCopyAppendRTF
    "---xxx", // 27 PopMenuReadCurrentVerse
    "---xxx", // 28 PopMenuStartReadingFromCurrentVerse
    "--x---", // 29 PopMenuPronounceWord
    "xxxxxx", // 30 PopMenuBookMark
    "----xx", // 31 PopMenuWordCount
    "---xxx", // 32 PopMenuShowPrimaryVersion
    "x--x--", // 33 PopMenuNextBook
    "x--x--", // 34 PopMenuNextChapter
    "x--x--", // 35 PopMenuPreviousBook
    "x--x--", // 36 PopMenuPreviousChapter
    "---x--", // 37 PopMenuParagraphMode
    "----xx", // 38 PopMenuReadContinuously
    "xxxxxx", // 39 PopMenuWindowList
    "---x-x", // 40 PopMenuAnnotate
    "-x----", // 41 PopMenuLibrary
}};

// The digit shortcuts, built once at start-up.
std::array<std::array<QKeySequence, 10>, 5> ShortCuts;
// Lets PopShortCut build the table itself when it is asked before InitialPopRtns has run.
bool ShortCutsBuilt = false;

// The modules are visited by index until the first index the catalogue
// lacks; MaxIndex bounds a damaged catalogue.
struct TEntry {
    QString Abbreviation;
    QString Title;
    bool Selected = false;
};

// Copies out one catalogue entry. False means there is no such index, which ends the callers'
// loops; entry then still holds the values of the one before.
bool ReadEntry(TNoteType noteType, TNotePtr index, TEntry &entry)
{
    if (!BibleFil::BibleCtl)
        return false;
    TBibleCtl &catalogue = *BibleFil::BibleCtl;
    const bool found = catalogue.FindModuleType(noteType, index);
    if (found) {
        entry.Abbreviation = catalogue.GetModuleAbr();
        entry.Title = entry.Abbreviation + QStringLiteral(" - ") + catalogue.GetModuleTitle();
        entry.Selected = catalogue.GetModuleSelected();
    }
    // Closes the access after a failed search as well, and only once the fields have been copied.
    catalogue.EndAccess();
    return found;
}

// Every entry unchecked, non-default, hidden, disabled and without shortcut.
void ResetItems(const TPopItems &items)
{
    for (QAction *item : items) {
        item->setChecked(false);
        item->setVisible(false);
        item->setEnabled(false);
        item->setShortcut(QKeySequence());
    }
    // All entries of a list are made under the same submenu, so the first one's parent is enough.
    // Without this the default of the last filling would stay marked when the new one has none.
    if (!items.isEmpty())
        if (auto *menu = qobject_cast<QMenu *>(items.first()->parent()))
            menu->setDefaultAction(nullptr);
}

QMenu *SubmenuOf(TMdiChild *child, int index)
{
    // value() gives null for an index outside the list, so a menu not yet set up yields no submenu
    // instead of a bad access.
    QAction *item = child->var_popMenu.value(index);
    return item ? item->menu() : nullptr;
}

// Entry Position of Items, made under Parent when needed.
QAction *NextItem(TPopItems &items, int position, QMenu *parent, const TPopClick &onClick)
{
    // An action from an earlier filling is reused with the click handler it got when it was made;
    // onClick is connected for new actions only. Callers ask for positions 0, 1, 2 and so on
    // without gaps, so an appended action lands at the position asked for.
    if (position < items.size())
        return items[position];
    auto *item = new QAction(parent);
    item->setCheckable(true);
    parent->addAction(item);
    if (onClick)
        QObject::connect(item, &QAction::triggered, parent, [item, onClick] { onClick(item); });
    items.append(item);
    return item;
}

void Fill(QAction *item, int tag, const QString &caption, const QKeySequence &shortCut)
{
    // The tag is what a click handler can read back from the action. The check mark is left to the
    // caller, since ResetItems has cleared it.
    item->setData(tag);
    if (item->text() != caption)
        item->setText(caption);
    item->setShortcut(shortCut);
    item->setVisible(true);
    item->setEnabled(true);
}

void Show(QAction *item, bool value)
{
    if (!item)
        return;
    // Visible and enabled always change together, because the list functions read the enabled
    // state as "this entry is in use".
    item->setVisible(value);
    item->setEnabled(value);
}

// The feature bits of the window's version and of every alternate version.
quint8 VersionFeatures(TMdiChild *child)
{
    // Returns before the push below, so that push and pop stay paired.
    if (child->NoteType != VSN || !BibleFil::BibleCtl)
        return 0;
    // Reading a version's attributes makes it the engine's current module;
    // the menu leaves the current module as it found it.
    DLLCalls::MdsPtrPush();
    auto attributes = [](TNotePtr version) -> quint8 {
        // A version the catalogue doesn't hold adds no features and is never opened.
        const bool known = BibleFil::BibleCtl->FindModuleType(VSN, version);
        BibleFil::BibleCtl->EndAccess();
        return known ? DLLCalls::VrsAttr(VSN, version) : 0;
    };
    quint8 features = attributes(child->GetVersionId());
    // The bits are joined, so one alternate version with Strong's numbers is enough to keep that
    // item although the main version has none.
    for (const TNotePtr alternate : child->AltVersionID)
        features |= attributes(alternate);
    DLLCalls::MdsPtrPop();
    return features;
}

TCodePage CatalogueCodePage(TNotePtr version)
{
    // A version that can't be found counts as English, and so doesn't stop copying.
    TCodePage codePage = CDPG_English;
    if (BibleFil::BibleCtl && BibleFil::BibleCtl->FindModuleType(VSN, version))
        codePage = BibleFil::BibleCtl->GetModuleCodePage();
    if (BibleFil::BibleCtl)
        BibleFil::BibleCtl->EndAccess();
    return codePage;
}

// The copy items copy plain text of the code pages the clipboard texts are
// made for: English, Greek and Hebrew.
bool CopyableCodePages(TMdiChild *child)
{
    auto copyable = [](TCodePage c) { return c == CDPG_English || c == CDPG_Greek || c == CDPG_Hebrew; };
    if (!copyable(CatalogueCodePage(child->GetVersionId())))
        return false;
    // One alternate version in another code page is enough to rule out copying, as the verses are
    // copied together with it.
    for (const TNotePtr alternate : child->AltVersionID)
        if (!copyable(CatalogueCodePage(alternate)))
            return false;
    return true;
}

bool ModuleReverseText(TNoteType noteType, TNotePtr notePtr)
{
    return Common::ReverseTextFlg(noteType, notePtr);
}

// -1 when there is no themes module, which makes PopView hide the themes item.
TNotePtr ThemesModule() { return BibleFil::BibleCtl ? BibleFil::BibleCtl->GetModuleThemes() : -1; }

} // namespace

QKeySequence PopShortCut(TPopShift Shift, int Digit)
{
    if (!ShortCutsBuilt)
        InitialPopRtns();
    // A digit or family outside the table gives an empty sequence, which means no shortcut.
    if (Digit < 0 || Digit > 9 || int(Shift) > int(psCtrlShift))
        return QKeySequence();
    return ShortCuts[Shift][Digit];
}

void InitialPopRtns()
{
    // The position of a prefix is its row in ShortCuts, and PopShortCut uses the TPopShift value
    // as that row, so both orders must agree. Row 1 with digit 3 gives "Ctrl+3".
    static const std::array<const char *, 5> prefixes{{"Alt+", "Ctrl+", "Shift+", "Ctrl+Alt+", "Ctrl+Shift+"}};
    for (int family = 0; family < 5; ++family)
        for (int digit = 0; digit < 10; ++digit)
            ShortCuts[family][digit] =
                QKeySequence(QLatin1String(prefixes[family]) + QString::number(digit), QKeySequence::PortableText);
    ShortCutsBuilt = true;
}

bool PopViewShown(int Item, TControlMessage Msg)
{
    if (Item < 0 || Item >= PopIndex::PopMenuCount || int(Msg) >= TControlMessageCount)
        return false;
    // The row is the item and the character within it the role: row 2 is "x-xxxx", so the note
    // item is hidden for role 1 and shown for the other five.
    return ViewTable[Item][Msg] == 'x';
}

void PopView(TMdiChild *Child, TControlMessage Msg)
{
    using namespace PopIndex;
    // The items below are reached by fixed index, so a menu that is not completely set up is left
    // alone.
    if (!Child || Child->var_popMenu.size() != PopMenuCount)
        return;
    Child->MsgNo = Msg;
    std::array<bool, PopMenuCount> shown{};
    for (int item = 0; item < PopMenuCount; ++item)
        shown[item] = PopViewShown(item, Msg);

    // From here on the tests only take items away; what the table hides stays hidden until the
    // items are applied.
    const quint8 features = VersionFeatures(Child);
    if (!(features & DLLCalls::vaStrongs))
        shown[PopMenuStrongs] = false;
    if (!(features & DLLCalls::vaFootNotes))
        shown[PopMenuFootnotes] = false;
    if (!(features & DLLCalls::vaVariants))
        shown[PopMenuVariants] = false;
    if (ThemesModule() == -1)
        shown[PopMenuThemes] = false;

    // The marks follow the window's options even for hidden items, so they are right whenever an
    // item is shown. An action has to be checkable to show its mark.
    auto mark = [&](int item, bool value) {
        Child->var_popMenu[item]->setCheckable(true);
        Child->var_popMenu[item]->setChecked(value);
    };
    mark(PopMenuStrongs, Child->Options.Contains(dbStrongs));
    mark(PopMenuFootnotes, Child->Options.Contains(dbFootNotes));
    mark(PopMenuVariants, Child->Options.Contains(dbVariants));
    mark(PopMenuWordWrap, Child->WordWrapFlg);

    // Only the two plain text copy items go; the RTF ones stay as the table has them.
    if ((Msg == cmPassageMenu || Msg == cmSearchMenu || Msg == cmCrossReferencesmenu) && !CopyableCodePages(Child)) {
        shown[PopMenuCopy] = false;
        shown[PopMenuCopyAppend] = false;
    }
    if (Child->NotesBar)
        Child->NotesBar->setVisible(Child->FormId != ctNTS);
    if (Child->FormId == ctSCH && Child->NoteType != VSN) {
        shown[PopMenuVrsn] = false;
        shown[PopMenuAltVrsn] = false;
    }
    // The collected choices reach the actions here. Later steps change the actions directly,
    // because they depend on what is visible and on whether a submenu got entries.
    for (int item = 0; item < PopMenuCount; ++item)
        Show(Child->var_popMenu[item], shown[item]);
    // Points into the window's own list, so nothing below may add or remove main items.
    QAction *const *items = Child->var_popMenu.constData();

    if (Child->NoteType == VSN) {
        const TModuleCode code = DispTxt::ModuleCode(VSN, Child->NotePtr);
        // A module of the verse type need not be a Bible. Any other kind loses the verse list,
        // note and cross reference items, and mcNonStdBible also loses the version items and the
        // carousel.
        if (code != mcBible) {
            Show(items[PopMenuVerseList], false);
            Show(items[PopMenuNote], false);
            Show(items[PopMenuXrefs], false);
        }
        if (code == mcNonStdBible) {
            Show(items[PopMenuVrsn], false);
            Show(items[PopMenuAltVrsn], false);
            Show(items[PopMenuRotateCarousel], false);
        }
    }

    // The submenu is filled only when its item is still visible, which saves walking the
    // catalogue. Greek and Hebrew windows list modules of their own type, all others list notes.
    if (items[PopMenuNote]->isVisible()) {
        const TNoteType noteType = Child->NoteType == GRK || Child->NoteType == HEB ? Child->NoteType : NTS;
        const bool any = PopLoadNotes(Child, noteType, Child->GetNoteNmbr(), Child->var_popMenuNoteList,
                                      [Child](QAction *item) { MdicformPopup::Commands.PopMenuNoteClick(Child, item); });
        if (!any)
            Show(items[PopMenuNote], false);
    }
    Show(items[PopMenuWindowList],
         PopLoadWindowList(Child, Child->var_PopMenuWindowList, [Child](QAction *item) {
             MdicformPopup::Commands.PopMenuWindowListClick(Child, item);
         }));
    if (items[PopMenuAltVrsn]->isVisible()) {
        PopLoadVersions(Child, Child->var_popMenuAltVrsnList, Child->GetVersionId(), Child->GetVersionId(),
                        Child->AltVersionID, true,
                        [Child](QAction *item) { MdicformPopup::Commands.PopMenuAltVrsnClick(Child, item); });
        // A list that isn't empty may hold nothing but disabled entries from an earlier filling.
        // Entries are filled from the front, so the first one tells whether there are any now.
        Show(items[PopMenuAltVrsn],
             !Child->var_popMenuAltVrsnList.isEmpty() && Child->var_popMenuAltVrsnList.first()->isEnabled());
    }
    if (items[PopMenuVrsn]->isVisible()) {
        PopLoadVersions(Child, Child->var_popMenuVrsnList, Child->GetVersionId(), Child->GetVersionId(), {}, false,
                        [Child](QAction *item) { MdicformPopup::Commands.PopMenuVrsnClick(Child, item); });
        Show(items[PopMenuVrsn], !Child->var_popMenuVrsnList.isEmpty() && Child->var_popMenuVrsnList.first()->isEnabled());
    }

    // Tested after the alternate versions are loaded, because an empty list has hidden the item by
    // now. For Bibles, notes and themes the cross reference item is switched on here even in roles
    // whose table row hides it.
    if (items[PopMenuAltVrsn]->isVisible()) {
        const TModuleCode code = DispTxt::ModuleCode(Child->NoteType, Child->NotePtr);
        if (code != mcBible && code != mcNotes && code != mcThemes) {
            Show(items[PopMenuNote], false);
            Show(items[PopMenuXrefs], false);
        } else {
            Show(items[PopMenuXrefs], true);
        }
    }
    if (Clpbrd::IsEditorTarget()) {
        Show(items[PopMenuCopyWindow], false);
        Show(items[PopMenuCopyAppend], false);
        Show(items[PopMenuCopyAppendRTF], false);
    }
    // Modules with reversed text lose the same three copy items as an editor target; for all
    // others N2 is shown when the window has it.
    if (ModuleReverseText(Child->NoteType, Child->NotePtr)) {
        Show(items[PopMenuCopyWindow], false);
        Show(items[PopMenuCopyAppend], false);
        Show(items[PopMenuCopyAppendRTF], false);
    } else if (Child->N2) {
        Show(Child->N2, true);
    }
    // Comes last, when the visibility of the copy items has been settled.
    MdicformPopup::InitialClipboardFunctions(Child);
}

bool PopLoadNotes(TMdiChild *Child, TNoteType NoteType, int NoteNmbr, TPopItems &Items, const TPopClick &OnClick)
{
    QMenu *parent = SubmenuOf(Child, PopIndex::PopMenuNote);
    if (!parent || !BibleFil::BibleCtl)
        return false;
    // Everything is cleared first, so entries left over when the list gets shorter stay hidden and
    // disabled behind the filled ones.
    ResetItems(Items);
    const TNotePtr defaultModule = BibleFil::BibleCtl->GetModuleDefault(NoteType);
    int count = 0;
    int tabs = 0;
    TEntry entry;
    for (TNotePtr index = 0; index <= TNotePtrMax && ReadEntry(NoteType, index, entry); ++index) {
        // A skipped module uses up no position: if modules 0, 1 and 3 qualify, they become entries
        // 0, 1 and 2.
        if (!Common::SelectItem(NoteType, index) || BibleFil::IsInstallationModule(entry.Abbreviation))
            continue;
        QAction *item = NextItem(Items, count, parent, OnClick);
        QKeySequence shortCut;
        // The first ten listed modules that are window tabs get Ctrl+0 to Ctrl+9 in catalogue
        // order. Other modules use up no digit.
        if (Common::IsWindowTabModule(entry.Abbreviation) >= 0 && tabs < 10)
            shortCut = PopShortCut(psCtrl, tabs++);
        // The tag is the position in the list, not the module index; PopLookup gets back to the
        // module through the caption.
        Fill(item, count, entry.Title, shortCut);
        // With a note number, the mark shows which modules have that note.
        bool checked = false;
        if (NoteType == NTS)
            checked = NoteNmbr > 0 && Common::SmartNoteMTst(NTS, index, NoteNmbr) > 0;
        else
            checked = NoteNmbr > 0 && DLLCalls::NoteMTst(NoteType, index, NoteNmbr);
        // The default module becomes the menu's default entry. Without a note number it is also
        // the only one checked.
        if (index == defaultModule) {
            parent->setDefaultAction(item);
            if (NoteNmbr <= 0)
                checked = true;
        }
        item->setChecked(checked);
        ++count;
    }
    return count > 0;
}

void PopLoadVersions(TMdiChild *Child, TPopItems &Items, TNotePtr DefaultVersion, TNotePtr Version,
                     const TAltVersion &AltVersions, bool IsAlt, const TPopClick &OnClick)
{
    Q_UNUSED(DefaultVersion);
    QMenu *parent = SubmenuOf(Child, IsAlt ? PopIndex::PopMenuAltVrsn : PopIndex::PopMenuVrsn);
    if (!parent)
        return;
    ResetItems(Items);
    int count = 0;
    int tabs = 0;
    TEntry entry;
    for (TNotePtr index = 0; index <= TNotePtrMax && ReadEntry(VSN, index, entry); ++index) {
        // The alternate list takes every selected version; the other list also asks PopVrsnCheck,
        // which compares with the window's own version.
        if (!entry.Selected || (!IsAlt && !PopVrsnCheck(index, Version)))
            continue;
        QAction *item = NextItem(Items, count, parent, OnClick);
        QKeySequence shortCut;
        // The two lists use different keys, Alt for alternate versions and Shift for the other
        // list, so the same digit can serve both.
        if (Common::IsWindowTabModule(entry.Abbreviation) >= 0 && tabs < 10)
            shortCut = PopShortCut(IsAlt ? psAlt : psShift, tabs++);
        Fill(item, count, entry.Title, shortCut);
        item->setChecked(IsAlt && AltVersions.contains(index));
        ++count;
    }
}

bool PopLoadWindowList(TMdiChild *Child, TPopItems &Items, const TPopClick &OnClick)
{
    QMenu *parent = SubmenuOf(Child, PopIndex::PopMenuWindowList);
    if (!parent)
        return false;
    ResetItems(Items);
    int count = 0;
    // Runs from the newest end of the list backwards, and the tag keeps the index in State. With
    // three states of which number 1 has no caption, the entries carry tags 2 and 0 and get
    // Ctrl+Shift+0 and Ctrl+Shift+1.
    for (int index = int(Child->State.size()) - 1; index >= 0; --index) {
        const QString &caption = Child->State[index].TopicCaption;
        if (caption.isEmpty())
            continue;
        QAction *item = NextItem(Items, count, parent, OnClick);
        Fill(item, index, caption, count < 10 ? PopShortCut(psCtrlShift, count) : QKeySequence());
        ++count;
    }
    return count > 0;
}

int PopLookup(TNotePtr NotePtr, const TPopItems &Items)
{
    for (int position = 0; position < Items.size(); ++position) {
        // Filled entries stand in front, so the first disabled one ends the list. Captions behind
        // it are left from an earlier filling and must not match.
        if (!Items[position]->isEnabled())
            break;
        if (PopNotePtr(Items[position]->text()) == NotePtr)
            return position;
    }
    return -1;
}

// Gives the position of the last module only when all of them are listed. One missing module gives
// -1, and so does an empty list.
int PopLookups(const QList<TNotePtr> &NotePtrs, const TPopItems &Items)
{
    int position = -1;
    for (const TNotePtr notePtr : NotePtrs) {
        position = PopLookup(notePtr, Items);
        if (position < 0)
            return -1;
    }
    return position;
}

void PopMenuRefresh()
{
    int cursor = -1;
    TMdiChild *child = nullptr;
    while (MdiCTL::GetChild(cursor, child)) {
        if (!child || !child->IsLive())
            continue;
        // Stays true for image windows and for note windows on a module of another type than NTS.
        // The lookups below search the lists as they were last filled.
        bool rebuild = true;
        if (child->FormId == ctNTS) {
            rebuild = child->NoteType != NTS || PopLookup(child->NotePtr, child->var_popMenuNoteList) >= 0;
        } else if (child->FormId != ctIMG) {
            // The version list never holds the window's own version; every
            // selected version is in the alternate list.
            QList<TNotePtr> versions{child->GetVersionId()};
            versions.append(child->AltVersionID);
            rebuild = PopLookups(versions, child->var_popMenuAltVrsnList) >= 0;
        }
        // A window whose module or versions are not all found keeps the menu it has.
        if (rebuild)
            MdicformPopup::PopMenuSetup(child);
    }
}

bool PopShiftF10(QMenu *Menu, int &Key, TShiftState Shift)
{
    // F10 counts only with Shift and no other modifier, while the menu key works with any.
    const bool shiftF10 = Key == VirtualKeys::VK_F1 + 9 && Shift == TShiftState{ssShift};
    if (!Menu || (!shiftF10 && Key != VirtualKeys::VK_APPS))
        return false;
    qint32 x = 0;
    qint32 y = 0;
    WinSys::SysGetCursorPos(x, y);
    // popup returns at once, without waiting for a choice.
    Menu->popup(QPoint(x, y));
    // Zero tells the caller that the key has been used up; when the function returns false, Key is
    // unchanged.
    Key = 0;
    return true;
}

} // namespace poprtns
