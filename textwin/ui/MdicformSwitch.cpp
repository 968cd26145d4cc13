/*
 * Changes what a text window shows: another main version, alternate versions beside it, another
 * note set, or the next module in rotation. A choice from a submenu item or a tab is reduced to a
 * module abbreviation, looked up in the catalogue, and then either stored in the window and
 * followed by FormRefresh, or handed to MdiCTL to open elsewhere. The catalogue keeps a current
 * entry between a find and EndAccess, so its fields are copied out in between. DLLCalls::SetMdsPtr
 * likewise leaves its result in the shared DLLVrsn::MdsPtr, which is read before the next call.
 */
#include "textwin/ui/MdicformSwitch.h"

#include "core/MainForm.h"
#include "core/NeighbourServices.h"
#include "engine/BibleDat.h"
#include "engine/BibleFil.h"
#include "engine/CommonModuleQueries.h"
#include "engine/DLLCalls.h"
#include "engine/DLLVrsn.h"
#include "textwin/ui/Clpbrd.h"
#include "textwin/ui/MdiCTL.h"
#include "textwin/ui/MdicformTabs.h"
#include "textwin/ui/MdicformToolBar.h"
#include "textwin/ui/Mdicform.h"

#include <QAction>
#include <QFont>
#include <QSignalBlocker>
#include <QTabBar>

using MdicformToolBar::ToolBarHooks;

namespace MdicformSwitch {

namespace {

// These three equal PopMenuStrongs, PopMenuFootnotes and PopMenuVariants in PopIndex; SetItemShown
// finds the items by position, so they must change together with that enum.
constexpr int PopStrongs = 9;
constexpr int PopFootnotes = 12;
constexpr int PopVariants = 13;

bool IsBibleKind(TChildType kind) { return kind == ctXRF || kind == ctSCH || kind == ctVSN; }

// The catalogue entry of a module: its abbreviation, kind and index.
struct TModuleEntry {
    // While this is false the other fields hold only their defaults, so callers test it before
    // using NotePtr or NoteType.
    bool Found = false;
    QString Abr;
    TModuleCode Code = mcUndefined;
    TNoteType NoteType = ntUndefined;
    TNotePtr NotePtr = -1;
};

// The catalogue must stand on an entry: call this only after a successful find and before
// EndAccess.
TModuleEntry ReadSelectedEntry(TBibleCtl &catalogue)
{
    TModuleEntry entry;
    entry.Found = true;
    entry.Abr = catalogue.GetModuleAbr();
    entry.Code = catalogue.GetModuleCode();
    entry.NoteType = catalogue.GetModuleNoteType();
    entry.NotePtr = catalogue.GetModuleNotePtr();
    return entry;
}

TModuleEntry ActiveModuleNamed(const QString &abbreviation)
{
    TModuleEntry entry;
    if (!BibleFil::BibleCtl || abbreviation.isEmpty())
        return entry;
    TBibleCtl &catalogue = *BibleFil::BibleCtl;
    if (catalogue.FindActiveModule(abbreviation))
        entry = ReadSelectedEntry(catalogue);
    // Ends the access whether or not the module was found; the entry is a copy and stays valid
    // afterwards.
    catalogue.EndAccess();
    return entry;
}

TModuleEntry ModuleAt(TNoteType noteType, TNotePtr notePtr)
{
    TModuleEntry entry;
    if (!BibleFil::BibleCtl)
        return entry;
    TBibleCtl &catalogue = *BibleFil::BibleCtl;
    if (catalogue.FindModuleType(noteType, notePtr))
        entry = ReadSelectedEntry(catalogue);
    catalogue.EndAccess();
    return entry;
}

// The name the request names: the item's caption, or the selected tab.
QString RequestedName(TMdiChild *child, QAction *sender)
{
    // An item gives the first word of its caption, a tab its whole text. With no tab selected the
    // index is -1 and the text empty, which ActiveModuleNamed answers with "not found", so the
    // callers change nothing.
    if (sender) {
        child->PopUpPtr = sender->data().toInt();
        return CaptionAbbreviation(sender->text());
    }
    QTabBar *tabs = MdicformToolBar::ToolBarOf(child)->TabControl;
    child->PopUpPtr = tabs->currentIndex();
    return tabs->tabText(tabs->currentIndex());
}

// The "Edit Note" tab stands for the notes editor while it takes the
// window's clipboard output: the editor comes to the front and the tabs stay.
bool EditorTabChosen(TMdiChild *child, QAction *sender, const QString &name)
{
    if (sender || !Clpbrd::IsEditorTarget())
        return false;
    // 18 is PopMenuEdit in PopIndex. Only first words are compared, so a tab "Edit Note" matches
    // an item captioned "&Edit".
    QAction *edit = ToolBarHooks.PopMenuItem(child, 18);
    if (!edit || CaptionAbbreviation(edit->text()) != name.section(u' ', 0, 0))
        return false;
    Services::NotesQueries.BasicEditorBringToFront();
    // The click has already moved the tab selection, although the window still shows its old
    // module; this puts it back on TabIndex, or on tab 1 when TabIndex is lower.
    MdicformTabs::SelectTabQuietly(child, qMax(child->TabIndex, 1));
    return true;
}

// V becomes the main version; it leaves the alternate versions.
void MakeMainVersion(TMdiChild *child, TNotePtr version)
{
    // Keeps the rule that the main version is not also an alternate: with alternates 2 and 5,
    // making 5 the main version leaves only 2.
    child->AltVersionID.removeAll(version);
    child->SetVersionId(version);
    child->NotePtr = child->GetVersionId();
}

void SetItemShown(TMdiChild *child, int index, bool shown)
{
    if (QAction *item = ToolBarHooks.PopMenuItem(child, index)) {
        item->setEnabled(shown);
        item->setVisible(shown);
    }
}

void MarkDefault(QAction *item, bool on)
{
    QFont font = item->font();
    font.setBold(on);
    item->setFont(font);
}

} // namespace

QString CaptionAbbreviation(const QString &Caption)
{
    // "&ABC Some Title" gives "ABC". The accelerator mark goes first, and empty sections are
    // skipped so that leading spaces do not yield an empty name.
    return QString(Caption).remove(u'&').section(u' ', 0, 0, QString::SectionSkipEmpty);
}

// Gives 0 when there is no catalogue or the version's record cannot be reached.
int VersionVerseCount(TNotePtr Version)
{
    if (!BibleFil::BibleCtl || !DLLCalls::SetMdsPtr(VSN, Version, {}, 0) || !DLLVrsn::MdsPtr ||
        !DLLVrsn::MdsPtr->Version)
        return 0;
    return DLLVrsn::MdsPtr->Version->TotalVerses();
}

// ------------------------------------------------------------------ versions

void PopMenuVrsnClick(TMdiChild *Child, QAction *Sender)
{
    if (!Child)
        return;
    const QString name = RequestedName(Child, Sender);
    if (EditorTabChosen(Child, Sender, name))
        return;
    const TModuleEntry chosen = ActiveModuleNamed(name);
    // A version the catalogue does not know is passed over without a word.
    if (!chosen.Found || chosen.NoteType != VSN)
        return;
    Common::AddWindowTabModule(chosen.Abr, true);

    // Only a menu item can open a new window; a tab click switches this window even while
    // NewWindowFlg is set. In the new-window case this window keeps its versions, and the chosen
    // one is dropped from a copy of the alternates.
    if (MdiForm && MdiForm->NewWindowFlg && Sender) {
        TAltVersion alternates = Child->AltVersionID;
        alternates.removeAll(chosen.NotePtr);
        if (Child->FormId == ctXRF || Child->FormId == ctSCH)
            MdiCTL::TB_Xref(nullptr, Child->VerseList, chosen.NotePtr, Child->CurrentVerse(), Child->Options,
                            alternates, Child->TSKXrefs, false, Child->VerseListTitle);
        else if (Child->FormId == ctVSN)
            MdiCTL::TB_Text(Child, Child->CurrentVerse(), chosen.NotePtr, alternates, Child->Options);
        return;
    }
    MakeMainVersion(Child, chosen.NotePtr);
    Child->FormRefresh(Child->GetNoteNmbr());
}

void PopMenuAltVrsnClick(TMdiChild *Child, QAction *Sender)
{
    if (!Child)
        return;
    // Without a sender the list stays as it is and only the refresh below runs, which
    // PopMenuShowPrimaryVersionClick relies on after clearing the list.
    if (Sender) {
        for (QAction *item : std::as_const(Child->var_popMenuAltVrsnList)) {
            if (item != Sender) {
                item->setChecked(false);
                MarkDefault(item, false);
                continue;
            }
            const TModuleEntry version = ActiveModuleNamed(CaptionAbbreviation(item->text()));
            if (!version.Found || version.NoteType != VSN)
                continue;
            // The window's list decides, not the item's check mark, which a
            // checkable item has already turned over when it runs.
            if (Child->AltVersionID.contains(version.NotePtr)) {
                Child->AltVersionID.removeAll(version.NotePtr);
                item->setChecked(false);
                MarkDefault(item, false);
            } else {
                Common::AddWindowTabModule(version.Abr, true);
                item->setChecked(true);
                // Tested before the append, so an alternate is set bold only when it is the first:
                // added to an empty list it is bold, added beside another it is not.
                MarkDefault(item, Child->AltVersionID.isEmpty());
                Child->AltVersionID.append(version.NotePtr);
            }
        }
    }
    Child->FormRefresh(Child->GetNoteNmbr());
}

void PopMenuShowPrimaryVersionClick(TMdiChild *Child)
{
    if (!Child)
        return;
    Child->AltVersionID.clear();
    PopMenuAltVrsnClick(Child, nullptr);
}

void SetVersionAttributes(TMdiChild *Child)
{
    if (!Child || !BibleFil::BibleCtl)
        return;
    bool strongs = false, footnotes = false, variants = false;
    // The main version must stay at index 0, because TotalVerses is taken from that record alone.
    // The three flags are combined over all versions, so an item shows if just one alternate
    // supports it.
    TAltVersion versions = {Child->GetVersionId()};
    versions += Child->AltVersionID;
    for (int i = 0; i < versions.size(); ++i) {
        if (!DLLCalls::SetMdsPtr(VSN, versions[i], {}, 0) || !DLLVrsn::MdsPtr || !DLLVrsn::MdsPtr->Version)
            continue;
        const TDBControl &record = *DLLVrsn::MdsPtr->Version;
        if (i == 0)
            Child->TotalVerses = record.TotalVerses();
        strongs = strongs || record.StrongsNumbersFlg();
        footnotes = footnotes || record.FootNotesFlg();
        variants = variants || record.AlternateReadingsFlg();
    }
    SetItemShown(Child, PopStrongs, strongs);
    SetItemShown(Child, PopFootnotes, footnotes);
    SetItemShown(Child, PopVariants, variants);
}

// ------------------------------------------------------------------ note sets

int DevotionalItemNumber(int NoteNmbr, TModuleCode To)
{
    // Two morning and evening items make one daily item: 5 and 6 both become 3. The way back gives
    // the first of the pair, so 3 becomes 5, and 6 does not survive a round trip.
    if (To == mcDailyDevotional)
        return (NoteNmbr + 1) / 2;
    if (To == mcDailyDevotionalMorningEvening)
        return NoteNmbr * 2 - 1;
    return NoteNmbr;
}

void PopMenuNoteClick(TMdiChild *Child, QAction *Sender)
{
    if (!Child)
        return;
    const QString name = RequestedName(Child, Sender);
    if (EditorTabChosen(Child, Sender, name))
        return;
    const TModuleEntry chosen = ActiveModuleNamed(name);
    if (!chosen.Found)
        return;
    // The number is converted only when the devotional kind differs from the one last recorded;
    // choosing another set of the same kind must not halve or double it again.
    if (Common::IsDevotional(chosen.Code) && chosen.Code != Child->DevotionalModuleCode) {
        Child->SetNoteNmbr(DevotionalItemNumber(Child->GetNoteNmbr(), chosen.Code));
        Child->DevotionalModuleCode = chosen.Code;
    }
    const int nearest = Common::SmartNoteMTst(Child->NoteType, chosen.NotePtr, Child->GetNoteNmbr());
    // Greek and Hebrew sets pass false. For other sets the flag depends on the set still shown,
    // not the chosen one, so this must run before NoteType and NotePtr change.
    if (chosen.NoteType == GRK || chosen.NoteType == HEB)
        Common::AddWindowTabModule(chosen.Abr, false);
    else
        Common::AddWindowTabModule(chosen.Abr, !Common::IsDevotional(Child->NoteType, Child->NotePtr));
    // Returns to the verse left by an earlier detour and clears the marker, so the return happens
    // once; -1 means no verse is waiting.
    if (Child->SmartNoteNmbr != -1) {
        Child->SetNoteNmbr(Child->SmartNoteNmbr);
        Child->SmartNoteNmbr = -1;
    }

    const int current = Child->GetNoteNmbr();
    // A window that is not a notes window cannot take the set itself, so the set is opened through
    // TB_Note whatever the new-window switch says.
    if ((MdiForm && MdiForm->NewWindowFlg && Sender) || Child->FormId != ctNTS) {
        MdiCTL::TB_Note(nullptr, Child->NoteLang, chosen.NoteType, chosen.NotePtr, current, QString(), false);
        return;
    }
    // The set is switched in place when no other verse is offered (-1) or the offer is the current
    // one. At verse 500 with 480 offered, the code below instead remembers 500 and opens the set
    // at 480.
    if (nearest == -1 || nearest == current) {
        Child->NoteType = chosen.NoteType;
        Child->NotePtr = chosen.NotePtr;
        Child->MwpCntrl.MemoSelLength = 0;
        // A stored position is restored before the refresh; a negative answer means there is none,
        // and the present position is left.
        if (chosen.NoteType == NTS) {
            const int stored = MdicformTabs::StoredTabPosition(Child, chosen.Abr);
            if (stored >= 0)
                Child->MwpCntrl.MemoSelStart = stored;
        }
        Child->FormRefresh(current);
        return;
    }
    // The chosen set has its note at an earlier verse: open it there, and
    // come back to this verse when the set changes again.
    Child->SmartNoteNmbr = current;
    // The value returned here is handed back to SetSyncScrolling once TB_Note has run.
    const bool sync = MdiForm && MdiForm->SyncScrollingDisable();
    MdiCTL::TB_Note(nullptr, Child->NoteLang, chosen.NoteType, chosen.NotePtr, nearest, QString(), false);
    if (MdiForm)
        MdiForm->SetSyncScrolling(sync);
    if (!Sender)
        MdicformTabs::SelectTabQuietly(Child, Child->TabIndex);
}

// ------------------------------------------------------------------ rotation

TNotePtr RotateUpdate(TNoteType NoteType, TNotePtr NotePtr, int NoteNmbr)
{
    if (!BibleFil::BibleCtl)
        return NotePtr;
    TBibleCtl &catalogue = *BibleFil::BibleCtl;
    const bool shownIsBook = NoteType == TPC && ModuleAt(NoteType, NotePtr).Code == mcBook;
    // Every index is visited at most once before the search comes round.
    const int limit = catalogue.Capacity() + 2;
    TNotePtr candidate = NotePtr;
    // The limit ends the search even if the starting index is never met again, as with a NotePtr
    // of -1, where counting starts at 0.
    for (int step = 0; step < limit; ++step) {
        ++candidate;
        bool exists = catalogue.FindModuleType(NoteType, candidate);
        // Past the last index the search wraps to 0: with modules 0 to 3 and 3 shown, 4 is missing
        // and 0 is tried next.
        if (!exists) {
            catalogue.EndAccess();
            candidate = 0;
            exists = catalogue.FindModuleType(NoteType, candidate);
        }
        // Back at the start, nothing else qualified. This comes before the selection test, so the
        // shown module is returned even if it is not selected.
        if (candidate == NotePtr) {
            catalogue.EndAccess();
            return NotePtr;
        }
        const bool selected = exists && catalogue.GetModuleSelected();
        catalogue.EndAccess();
        if (!selected)
            continue;
        // A topic module that is not a book accepts no candidate, so it stays as it is.
        if (NoteType == TPC && !shownIsBook)
            continue;
        if (NoteType == NTS && !DLLCalls::NoteMTst(NTS, candidate, NoteNmbr))
            continue;
        return candidate;
    }
    return NotePtr;
}

void RotateVersion(TMdiChild *Child)
{
    const TNotePtr start = Child->GetVersionId();
    const int extent = VersionVerseCount(start);
    // Only versions of the same extent: a New Testament alone does not
    // follow a whole Bible.
    TNotePtr next = start;
    do {
        // Each round continues from the last candidate, so versions of another length are stepped
        // over. If none matches, the search arrives at the start and the window is refreshed with
        // the same version.
        next = RotateUpdate(VSN, next, Child->GetNoteNmbr());
    } while (next != start && VersionVerseCount(next) != extent);
    MakeMainVersion(Child, next);
    Child->FormRefresh(Child->GetNoteNmbr());
}

void RotateNoteSet(TMdiChild *Child)
{
    const TNoteType type = Child->NoteType;
    if (type != GRK && type != HEB && type != TPC && type != NTS)
        return;
    Child->NotePtr = RotateUpdate(type, Child->NotePtr, Child->GetNoteNmbr());
    // The text position belonged to the previous set, so the next one starts at the top.
    Child->MwpCntrl.MemoSelStart = 0;
    const TModuleEntry shown = ModuleAt(type, Child->NotePtr);
    if (shown.Found)
        Common::AddWindowTabModule(shown.Abr, false);
    Child->FormRefresh(Child->GetNoteNmbr());
}

void RotateVersionNoteSet(TMdiChild *Child)
{
    if (!Child)
        return;
    if (IsBibleKind(Child->FormId))
        RotateVersion(Child);
    else if (Child->FormId == ctNTS)
        RotateNoteSet(Child);
}

void PopMenuRotateCarouselClick(TMdiChild *Child) { RotateVersionNoteSet(Child); }

} // namespace MdicformSwitch
