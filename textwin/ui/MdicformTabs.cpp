/*
 * Fills the tab row of a text window with the modules it can show and switches the module when
 * another tab is chosen. ShowTabs sizes the panel, lets FillTabs write the new tabs over the old
 * ones from the front, then deletes the rest and lays the window out. FillTabs picks versions,
 * note sets or devotionals by the window's FormId and note type. Child->TabIndex names the tab
 * whose module is on display. During a change it lags behind the tab bar's current index, so
 * TabControlChanging can store the old tab's position before TabControlChange shows the new
 * module.
 */
#include "textwin/ui/MdicformTabs.h"

#include "core/MainForm.h"
#include "core/Services.h"
#include "engine/BibleFil.h"
#include "engine/CommonModuleQueries.h"
#include "platform/StringList.h"
#include "search/SrchXref.h"
#include "textwin/ui/DispNote.h"
#include "textwin/ui/MdiChildHooks.h"
#include "textwin/ui/Mdicform.h"
#include "textwin/ui/MdicformLayout.h"
#include "textwin/ui/MdicformSwitch.h"
#include "textwin/ui/MdicformToolBar.h"
#include "textwin/ui/RichBox.h"

#include <QAction>
#include <QSignalBlocker>
#include <QTabBar>

#include <algorithm>

using MdicformToolBar::ToolBarHooks;
using MdicformToolBar::ToolBarOf;

namespace MdicformTabs {

namespace {

bool IsBibleKind(TChildType kind) { return kind == ctXRF || kind == ctSCH || kind == ctVSN; }

QStringList &TabModules() { return Common::WindowTabModules(); }

bool SameAbbreviation(const QString &a, const QString &b) { return TStringList::CompareText(a, b) == 0; }

QString ModuleName(TNoteType noteType, TNotePtr notePtr)
{
    return BibleFil::BibleCtl ? BibleFil::BibleCtl->Name(noteType, notePtr) : QString();
}

// The tabs in alphabetical order, each keeping its stored position; the
// selected tab stays selected.
void SortTabs(TMdiChild *child, QTabBar *tabs, int count)
{
    struct TTab {
        QString Text;
        QVariant Data;
    };
    QList<TTab> sorted;
    for (int i = 0; i < count; ++i)
        sorted.append({tabs->tabText(i), tabs->tabData(i)});
    // The selection is remembered by text because sorting moves it: with B, A, C and TabIndex 0
    // the sorted row is A, B, C and TabIndex becomes 1. An index out of range gives an empty text,
    // and TabIndex is then left as it was.
    const QString selected = child->TabIndex >= 0 && child->TabIndex < count ? tabs->tabText(child->TabIndex) : QString();
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const TTab &a, const TTab &b) { return TStringList::CompareText(a.Text, b.Text) < 0; });
    for (int i = 0; i < count; ++i) {
        tabs->setTabText(i, sorted[i].Text);
        tabs->setTabData(i, sorted[i].Data);
        if (!selected.isEmpty() && sorted[i].Text == selected)
            child->TabIndex = i;
    }
}

void FillBibleTabs(TMdiChild *child, QTabBar *tabs, int &count, const QString &own)
{
    QAction *version = ToolBarHooks.PopMenuItem(child, MdicformToolBar::PopVrsn);
    if (!version || !version->isVisible())
        return;
    // The window's own version is always a tab, listed or not: the tab row
    // shows what the window shows.
    TabControlAdd(child, count, tabs, own, true);
    // The own version goes in first, so count is 1 and TabIndex 0 here; SortTabs corrects the
    // index once the other versions have joined.
    child->TabIndex = count - 1;
    for (QAction *item : ToolBarHooks.PopMenuVrsnList(child)) {
        const QString abbreviation = MdicformSwitch::CaptionAbbreviation(item->text());
        if (!SameAbbreviation(abbreviation, own) && item->isVisible())
            TabControlAdd(child, count, tabs, abbreviation, false);
    }
    SortTabs(child, tabs, count);
}

// A GRK or HEB window offers each visible item of its list, checked or not; otherwise an item
// needs its check mark unless it is the window's own module. If the own item is hidden it gets no
// tab, and TabIndex stays at the -1 set by FillTabs.
void FillNoteSetTabs(TMdiChild *child, QTabBar *tabs, int &count, const QString &own)
{
    const bool lexicon = child->NoteType == GRK || child->NoteType == HEB;
    for (QAction *item : std::as_const(child->var_popMenuNoteList)) {
        const QString abbreviation = MdicformSwitch::CaptionAbbreviation(item->text());
        const bool isOwn = SameAbbreviation(abbreviation, own);
        if (!(item->isChecked() || lexicon || isOwn) || !item->isVisible())
            continue;
        TabControlAdd(child, count, tabs, abbreviation, isOwn);
        if (isOwn)
            child->TabIndex = count - 1;
    }
    tabs->update();
}

void FillDevotionalTabs(TMdiChild *child, QTabBar *tabs, int &count)
{
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue)
        return;
    for (TNotePtr index = 0;; ++index) {
        if (!catalogue->FindModuleType(child->NoteType, index)) {
            catalogue->EndAccess();
            return;
        }
        // What is needed from the entry is read before EndAccess. The branch that finds no further
        // module calls EndAccess too, so each pass ends the access it began.
        const bool offered = Common::IsDevotional(catalogue->GetModuleCode()) && catalogue->GetModuleSelected();
        const QString abbreviation = catalogue->GetModuleAbr();
        catalogue->EndAccess();
        if (!offered)
            continue;
        const bool isOwn = index == child->NotePtr;
        TabControlAdd(child, count, tabs, abbreviation, isOwn);
        if (isOwn)
            child->TabIndex = count - 1;
    }
}

// Measures whatever text the box holds at the moment, so it has to run before another module is
// loaded. Without a box the position is 0.
int FirstVisiblePosition(TMdiChild *child)
{
    if (!TRichBox::IsRichBoxExists(child->MWPBox))
        return 0;
    return child->MWPBox->LineNumberToSelStart(child->MWPBox->GetFirstVisibleLineNumber());
}

} // namespace

void UseMainWindowTabList()
{
    // MdiForm is looked up at each query, so this may be registered before the main window exists.
    // Until then the queries get an empty list, which TabControlAdd takes as no restriction; it is
    // static because its address is handed out.
    Common::ModuleQueryHooks().WindowTabModules.Set([] {
        static QStringList none;
        return MdiForm ? &MdiForm->WindowTabModules : &none;
    });
}

int FillTabs(TMdiChild *Child)
{
    QTabBar *tabs = ToolBarOf(Child)->TabControl;
    // QTabBar makes the first tab added to an empty bar current and emits currentChanged;
    // unblocked, that would start a change of module in the middle of the refill.
    const QSignalBlocker quiet(tabs);
    // A refill writes modules over tabs in a new order; each module keeps the
    // position stored when its tab was left, not the one of the tab it lands on.
    QList<std::pair<QString, QVariant>> stored;
    for (int i = 0; i < tabs->count(); ++i)
        stored.append({tabs->tabText(i), tabs->tabData(i)});
    Child->TabIndex = -1;
    int count = 0;
    if (IsBibleKind(Child->FormId)) {
        FillBibleTabs(Child, tabs, count, ModuleName(VSN, Child->GetVersionId()));
    } else if (Child->FormId == ctNTS) {
        if (Child->NoteType == GRK || Child->NoteType == HEB || Child->NoteType == NTS)
            FillNoteSetTabs(Child, tabs, count, ModuleName(Child->NoteType, Child->NotePtr));
        else if (Common::IsDevotional(Child->NoteType, Child->NotePtr))
            FillDevotionalTabs(Child, tabs, count);
    }
    // The fillers rewrite texts without regard to whose data a tab holds, so the data is matched
    // again by abbreviation: a module moved from tab 2 to tab 0 takes its position along. A module
    // that had no tab before gets an invalid QVariant, which StoredTabPosition reports as 0.
    for (int i = 0; i < count && i < tabs->count(); ++i) {
        QVariant data;
        for (const auto &[text, position] : stored)
            if (SameAbbreviation(text, tabs->tabText(i)))
                data = position;
        tabs->setTabData(i, data);
    }
    if (Child->TabIndex >= 0 && Child->TabIndex < tabs->count())
        tabs->setCurrentIndex(Child->TabIndex);
    return count;
}

void ShowTabs(TMdiChild *Child)
{
    if (!Child)
        return;
    MdicformToolBar::TChildToolBar *bar = ToolBarOf(Child);
    MdicformToolBar::FormControls_ResizeTabControl(bar->TabControl, bar->TabControlPanel, Child->width(),
                                                   Child->DefaultTabHeight);
    // The panel must have been resized first, since that shows or hides it. isVisible() would also
    // be false while the window itself is not yet on screen, and the tabs would be lost.
    const int count = bar->TabControlPanel->isHidden() ? 0 : FillTabs(Child);
    TabControlDelete(count, bar->TabControl);
    if (count == 0)
        Child->TabIndex = -1;
    MdicformLayout::Form_Resize(Child);
}

void TabControlAdd(const TMdiChild *Child, int &Count, QTabBar *Tabs, const QString &Abr, bool Force)
{
    const bool admitted = TabModules().isEmpty() || (Child->NoteType != NTS && Child->NoteType != VSN) || Force ||
                          Common::IsWindowTabModule(Abr) >= 0;
    if (!admitted)
        return;
    const QSignalBlocker quiet(Tabs);
    // The search includes the tab at Count itself, a leftover of the previous fill: if it already
    // reads Abr it is kept and Count steps past it.
    for (int i = 0; i <= Count && i < Tabs->count(); ++i)
        if (SameAbbreviation(Tabs->tabText(i), Abr)) {
            ++Count;
            return;
        }
    if (Count < Tabs->count()) {
        Tabs->setTabText(Count, Abr);
        ++Count;
    } else {
        Tabs->addTab(Abr);
        Count = Tabs->count();
    }
}

void TabControlDelete(int Count, QTabBar *Tabs)
{
    const QSignalBlocker quiet(Tabs);
    // Removing from the end leaves the kept indexes unchanged. A negative Count without qMax would
    // keep the condition true on an empty bar, and the loop would not end.
    while (Tabs->count() > qMax(0, Count))
        Tabs->removeTab(Tabs->count() - 1);
}

// Uses Child->TabIndex and not the bar's current index: when currentChanged arrives the bar has
// already moved on, while the box still shows the old module's text.
void TabControlChanging(TMdiChild *Child)
{
    QTabBar *tabs = ToolBarOf(Child)->TabControl;
    if (Child->TabIndex >= 0 && Child->TabIndex < tabs->count())
        tabs->setTabData(Child->TabIndex, FirstVisiblePosition(Child));
}

void TabControlChange(TMdiChild *Child)
{
    using MdiChildHooks::Display;
    using MdiChildHooks::Pane;
    QTabBar *tabs = ToolBarOf(Child)->TabControl;
    DispNote::DispNote_PushItem(Child);
    switch (Child->FormId) {
    case ctXRF:
    case ctSCH:
        Child->IndexPtr = qMax(Child->IndexPtr, 1);
        Child->SetNoteNmbr(SrchXref::VerseIndexToVerseNo(*Child, Child->IndexPtr));
        if (Child->SearchFormId == ctSCH) {
            // Every tab of a search window is the same search: its hits, its
            // word marked and its hit number, in the tab's version. The
            // window shows its own word, not the main window's last search.
            Child->FormId = ctSCH;
            // The main window's search text is replaced for the length of the call and put back
            // afterwards. Without a main window, or with an empty SearchText, nothing is replaced.
            QString *lastSearch = MdiForm ? &MdiForm->search_text : nullptr;
            const QString mainWindowSearch = lastSearch ? *lastSearch : QString();
            if (lastSearch && !Child->SearchText.isEmpty())
                *lastSearch = Child->SearchText;
            MdicformSwitch::PopMenuVrsnClick(Child, nullptr);
            if (lastSearch)
                *lastSearch = mainWindowSearch;
        } else {
            MdicformSwitch::PopMenuVrsnClick(Child, nullptr);
        }
        break;
    case ctVSN:
        MdicformSwitch::PopMenuVrsnClick(Child, nullptr);
        break;
    case ctNTS:
        DispNote::WindowPositionSave(Child);
        MdicformSwitch::PopMenuNoteClick(Child, nullptr);
        break;
    case ctIMG:
        break;
    }
    // Set last, so that the next TabControlChanging stores its position under the tab shown from
    // now on.
    Child->TabIndex = tabs->currentIndex();
}

void TabControlExit(TMdiChild *Child)
{
    QTabBar *tabs = ToolBarOf(Child)->TabControl;
    if (!Services::Shell.ScreenReaderMode() || !Child->LoadedFlg || tabs->count() == 0)
        return;
    // SelectTabQuietly keeps currentChanged from firing, so both halves of the change are run by
    // hand, once each and in the usual order.
    TabControlChanging(Child);
    // Wraps at the end: with three tabs and the last one current, 2 + 1 is not below 3 and the
    // next index is 0.
    const int next = tabs->currentIndex() + 1 < tabs->count() ? tabs->currentIndex() + 1 : 0;
    SelectTabQuietly(Child, next);
    TabControlChange(Child);
    tabs->setFocus();
}

// An index outside the row is ignored. Child->TabIndex is not changed here; in TabControlExit the
// TabControlChange that follows sets it.
void SelectTabQuietly(TMdiChild *Child, int Index)
{
    QTabBar *tabs = ToolBarOf(Child)->TabControl;
    const QSignalBlocker quiet(tabs);
    if (Index >= 0 && Index < tabs->count())
        tabs->setCurrentIndex(Index);
}

// A tab that exists but has not been left yet gives 0, which keeps it apart from the -1 of a
// missing tab.
int StoredTabPosition(TMdiChild *Child, const QString &Abr)
{
    QTabBar *tabs = ToolBarOf(Child)->TabControl;
    for (int i = 0; i < tabs->count(); ++i)
        if (SameAbbreviation(tabs->tabText(i), Abr))
            return tabs->tabData(i).isValid() ? tabs->tabData(i).toInt() : 0;
    return -1;
}

} // namespace MdicformTabs
