/*
 * Fills two lists from the module catalogue for the tab on show and writes the ticks and the
 * chosen default back. All tabs share these two lists, so SelectItemChange first saves the tab
 * being left through SetDefaults, while its rows are still there, and only then refills them with
 * LoadForm or LoadShowTabs. previousTab_ remembers which tab the rows belong to, and -1 means
 * there is nothing to save. CmdExitClick makes the last save. Each row carries its module's
 * pointer and abbreviation, so saving never depends on the text shown. filling_ must be true while
 * code changes ticks, or each tick would count as the user's.
 */
#include "shell/ui/SelectNotes.h"

#include "core/HelpIds.h"
#include "core/MainForm.h"
#include "core/Msgs.h"
#include "core/StrngLstHelpers.h"
#include "core/ui/CommonControls.h"
#include "core/ui/CommonForms.h"
#include "engine/BibleFil.h"
#include "engine/CommonModuleQueries.h"
#include "notes/Markup.h"
#include "shell/Configur.h"
#include "shell/DictLib.h"
#include "shell/Resource.h"
#include "shell/Startup.h"
#include "shell/ui/DesktopManager.h"
#include "shell/ui/ResourceUi.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// NoteType is the catalogue type a tab walks and Codes narrows that walk, so several tabs can
// share one type.
struct TSelectNotesTabKind {
    TNoteType NoteType;
    QSet<TModuleCode> Codes;
    Msgs::TMessageId Caption;
    Msgs::TMessageId Items;
};

// The position in this table is the logical tab number that the literals 0 to 8 refer to, so rows
// can't be reordered on their own. Tabs 3, 4 and 5 all walk TPC and are told apart by Codes alone.
// For row 8 only Codes and the messages count when loading, since LoadShowTabs walks VSN and NTS
// itself.
const TSelectNotesTabKind SelectNotesTabKinds[TSelectNotes::TabCount] = {
    {VSN, {mcBible, mcNonStdBible, mcApocrypha, mcKoran}, Msgs::FormSelectVersionsSubMenu, Msgs::FormSelectVersions},
    {VSN, {mcBible}, Msgs::FormSelectAlternateVersionsSubMenu, Msgs::FormSelectAlternateVersions},
    {NTS, {mcNotes, mcXrefs, mcThemes, mcQuietTimeDiary}, Msgs::FormSelectNotesSubMenu, Msgs::FormSelectNotes},
    {TPC,
     {mcBook, mcLanguageTranslation, mcDailyDevotional, mcDailyDevotionalMorningEvening},
     Msgs::FormSelectTopicsBooksSubMenu,
     Msgs::FormSelectTopicsBooks},
    {TPC, {mcLibraryIndex}, Msgs::FormSelectLibrarySubMenu, Msgs::FormSelectLibrary},
    {TPC, {mcDictionary}, Msgs::FormSelectDictionariesSubMenu, Msgs::FormSelectDictionaries},
    {GRK, {mcGreek}, Msgs::FormSelectGreekLexiconSubMenu, Msgs::FormSelectGreekLexicon},
    {HEB, {mcHebrew}, Msgs::FormSelectHebrewLexiconSubMenu, Msgs::FormSelectHebrewLexicon},
    {VSN,
     {mcBible, mcGreek, mcHebrew, mcNotes, mcXrefs, mcApocrypha, mcKoran, mcBibleText, mcThemes, mcNonStdBibleText,
      mcApocryphaText, mcKoranText},
     Msgs::FormSelectShowTabsSubMenu,
     Msgs::FormSelectShowTabs},
};
// Used for a tab whose line is absent from the message; the order must match SelectNotesTabKinds.
const char *const SelectNotesTabFallback[TSelectNotes::TabCount] = {
    "Bibles", "Parallel Bibles", "Commentaries", "Notes", "Library", "Dictionaries", "Greek Lexicons",
    "Hebrew Lexicons", "Window Tabs"};

// What a list row carries besides its text.
constexpr int SelectNotesPtrRole = Qt::UserRole;
constexpr int SelectNotesTypeRole = Qt::UserRole + 1;
constexpr int SelectNotesAbbrRole = Qt::UserRole + 2;

// Rows are gathered and sorted as plain values before any list item is made.
struct TSelectNotesRow {
    QString Text;
    TNotePtr Ptr = -1;
    TNoteType Type = VSN;
    QString Abbr;
    bool Checked = false;
};

TBibleCtl &SelectNotesCatalogue() { return *BibleFil::BibleCtl; }

// Gives an empty list while no messages are loaded, so callers read lines with value() and a
// fallback instead of indexing.
QStringList SelectNotesLines(Msgs::TMessageId id)
{
    QStringList lines;
    if (Msgs::MessagesLoaded())
        Msgs::GetMessageList(id, lines);
    return lines;
}

// Pointers count from 0, so asking for pointer 1 asks whether the type has a second module.
bool SelectNotesHasModule(TNoteType type, TNotePtr ptr)
{
    const bool found = SelectNotesCatalogue().FindModuleType(type, ptr);
    SelectNotesCatalogue().EndAccess();
    return found;
}

// True when a topic module passes Accept (on its module code).
template <typename Accept>
bool SelectNotesHasTopic(Accept accept)
{
    bool found = false;
    // found is tested before the next search, so the walk stops at the first match; otherwise it
    // ends at the first pointer without a module.
    for (TNotePtr ptr = 0; !found && SelectNotesCatalogue().FindModuleType(TPC, ptr); ++ptr)
        found = accept(SelectNotesCatalogue().GetModuleCode());
    SelectNotesCatalogue().EndAccess();
    return found;
}

// The catalogue's default module of logical tab Tab.
TNotePtr SelectNotesDefaultOf(int tab)
{
    // Library and dictionaries share TPC with tab 3, so a default looked up by note type could not
    // tell them apart.
    switch (tab) {
    case 4: return SelectNotesCatalogue().DefaultLibrary();
    case 5: return SelectNotesCatalogue().DefaultDictionary();
    default: return SelectNotesCatalogue().GetModuleDefault(SelectNotesTabKinds[tab].NoteType);
    }
}

// The lists are sorted as the class library sorts a list box; rows of equal
// text keep their catalogue order.
void SelectNotesSort(QList<TSelectNotesRow> &rows)
{
    std::stable_sort(rows.begin(), rows.end(), [](const TSelectNotesRow &a, const TSelectNotesRow &b) {
        return StrngLst::StringCompareText(a.Text, b.Text) < 0;
    });
}

QListWidgetItem *SelectNotesAddRow(QListWidget *list, const TSelectNotesRow &row, bool checkable)
{
    // Giving the list to the constructor appends the item at once, so the setData and
    // setCheckState calls below already raise itemChanged. Callers therefore hold filling_ true.
    auto *item = new QListWidgetItem(row.Text, list);
    item->setData(SelectNotesPtrRole, row.Ptr);
    item->setData(SelectNotesTypeRole, int(row.Type));
    item->setData(SelectNotesAbbrRole, row.Abbr);
    if (checkable) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(row.Checked ? Qt::Checked : Qt::Unchecked);
    }
    return item;
}

void SelectNotesMoveSelection(QListWidget *list, int step)
{
    // std::clamp needs its upper bound not to be below the lower one, which an empty list would
    // break with -1. With five rows, a step down from row 4 gives 5 and is held at 4; with no
    // current row (-1), either step lands on row 0.
    if (list->count() == 0)
        return;
    list->setCurrentRow(std::clamp(list->currentRow() + step, 0, list->count() - 1));
}

} // namespace

TSelectNotes::TSelectNotes(QWidget *parent) : VB::TVBDialog(parent)
{
    setObjectName(QStringLiteral("SelectNotes"));
    const QStringList lines = SelectNotesLines(Msgs::FormPreselectionMenu);
    setWindowTitle(lines.value(0, QStringLiteral("Preselect Items")));

    // Shown unconditionally, so the tab bar is never empty and there is a tab to load at the
    // start.
    TabIndexMap[0] = true;
    // Parallel Bibles make sense only beside another one, hence the test for a second VSN module.
    TabIndexMap[1] = SelectNotesHasModule(VSN, 1);
    TabIndexMap[2] = SelectNotesHasModule(NTS, 0);
    TabIndexMap[3] = SelectNotesHasTopic([](TModuleCode code) { return code != mcDictionary && code != mcLibraryIndex; });
    TabIndexMap[4] = SelectNotesHasTopic([](TModuleCode code) { return code == mcLibraryIndex; });
    TabIndexMap[5] = SelectNotesHasTopic([](TModuleCode code) { return code == mcDictionary; });
    TabIndexMap[6] = SelectNotesHasModule(GRK, 0);
    TabIndexMap[7] = SelectNotesHasModule(HEB, 0);
    TabIndexMap[8] = MdiForm && MdiForm->ShowWindowTabs;

    // The pages are empty widgets: the control serves as a tab bar only, and the lists below it
    // are refilled for each tab.
    PageControl = new QTabWidget(this);
    // A hidden tab still takes its line of the message.
    for (int tab = 0; tab < TabCount; ++tab)
        if (TabIndexMap[tab])
            PageControl->addTab(new QWidget, lines.value(1 + tab, QString::fromLatin1(SelectNotesTabFallback[tab])));
    NtsPrompt = new QLabel(this);
    NtsList = new QListWidget(this);
    NtsPrompt->setBuddy(NtsList);
    DefaultNoteSetLab = new QLabel(this);
    DefaultNoteSet = new QListWidget(this);
    DefaultNoteSetLab->setBuddy(DefaultNoteSet);
    // The message line is a label, so its colon is dropped before the shortcut is added: "Select
    // Items:" becomes "Select Items &1".
    const QString selectItems = SelectNotesLines(Msgs::FormAddSupplementaryCD).value(1, QStringLiteral("Select Items:"));
    CmdSelectItems = VB::DialogButton(this, "CmdSelectItems", QString(selectItems).remove(QLatin1Char(':')) + " &1", {});
    CmdSelectAll = VB::DialogButton(this, "CmdSelectAll", lines.value(10, QStringLiteral("Select All")) + " &2", {});
    CmdClearAll = VB::DialogButton(this, "CmdClearAll", lines.value(11, QStringLiteral("Clear All")) + " &3", {});
    CmdOK = VB::DialogButton(this, "CmdOK", QStringLiteral("OK"), {});
    CmdExit = VB::DialogButton(this, "CmdExit", QStringLiteral("Exit"), {});
    CmdHelp = VB::DialogButton(this, "CmdHelp", QStringLiteral("Help"), {});
    auto *lists = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(NtsPrompt);
    left->addWidget(NtsList);
    auto *right = new QVBoxLayout;
    right->addWidget(DefaultNoteSetLab);
    right->addWidget(DefaultNoteSet);
    lists->addLayout(left);
    lists->addLayout(right);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {CmdSelectItems, CmdSelectAll, CmdClearAll})
        buttons->addWidget(button);
    buttons->addStretch();
    for (QPushButton *button : {CmdOK, CmdExit, CmdHelp})
        buttons->addWidget(button);
    auto *form = new QVBoxLayout(this);
    form->addWidget(PageControl);
    form->addLayout(lists, 1);
    form->addLayout(buttons);

    // The lists see their keys before the dialog keys and Qt's tabbing do,
    // whether or not the dialog is on screen.
    NtsList->installEventFilter(this);
    DefaultNoteSet->installEventFilter(this);
    connect(NtsList, &QListWidget::itemChanged, this, &TSelectNotes::NtsListItemChanged);
    // Connected only after the tabs are added, because adding the first one changes the current
    // index and would call SelectItemChange before the lists exist. The call at the end of the
    // constructor does the first load instead.
    connect(PageControl, &QTabWidget::currentChanged, this, &TSelectNotes::SelectItemChange);
    connect(CmdOK, &QPushButton::clicked, this, &TSelectNotes::CmdExitClick);
    connect(CmdExit, &QPushButton::clicked, this, &TSelectNotes::CmdExitClick);
    connect(CmdHelp, &QPushButton::clicked, this, [] { Msgs::TB_Help(Msgs::HelpPreSelectItems); });
    connect(CmdSelectItems, &QPushButton::clicked, this, &TSelectNotes::CmdSelectItemsClick);
    connect(CmdSelectAll, &QPushButton::clicked, this, &TSelectNotes::CmdSelectAllClick);
    connect(CmdClearAll, &QPushButton::clicked, this, &TSelectNotes::CmdClearAllClick);
    Common::SetFormDefaults(this);
    SelectItemChange();
}

int TSelectNotes::Map2TabIndex(int Index) const
{
    // Index is counted down only on shown tabs, because && skips the decrement for hidden ones.
    // With tabs 1 and 4 hidden, Index 3 drops to 2 at tab 0, 1 at tab 2 and 0 at tab 3, so tab 5
    // is returned. An Index of -1 never meets 0 and gives -1.
    for (int tab = 0; tab < TabCount; ++tab)
        if (TabIndexMap[tab] && Index-- == 0)
            return tab;
    return -1;
}

int TSelectNotes::ActiveTab() const { return Map2TabIndex(PageControl->currentIndex()); }

bool TSelectNotes::SelectTab(int Tab)
{
    for (int i = 0; i < PageControl->count(); ++i)
        if (Map2TabIndex(i) == Tab) {
            // A real change of index raises currentChanged, so the tab being left is saved and the
            // new one loaded; selecting the tab already active does neither.
            PageControl->setCurrentIndex(i);
            return true;
        }
    return false;
}

QString TSelectNotes::RowModule(int Row) const
{
    // item() gives null for a row out of range, which turns into an empty abbreviation.
    const QListWidgetItem *item = NtsList->item(Row);
    return item ? item->data(SelectNotesAbbrRole).toString() : QString();
}

void TSelectNotes::SelectItemChange()
{
    // The tab bar has already moved on, but the lists still hold the old tab's rows; loading first
    // would save the new rows under the old number.
    if (previousTab_ >= 0)
        SetDefaults(previousTab_);
    const int tab = ActiveTab();
    previousTab_ = tab;
    if (tab < 0)
        return;
    // A screen reader reads the module list through the dialog's own keys;
    // outside that mode the list is in the tab order.
    NtsList->setFocusPolicy(Configur::UserConfiguration.OptScreenReaderMode ? Qt::NoFocus : Qt::StrongFocus);
    // Parallel Bibles and window tabs are plain sets of ticks with no single default.
    const bool withDefault = tab != 1 && tab != 8;
    // Without the default list, NtsList takes its room.
    DefaultNoteSet->setVisible(withDefault);
    DefaultNoteSetLab->setVisible(withDefault);
    // Both ids must be set before SetCaptions, which reads them; CmdSelectItemsClick uses the
    // second one later.
    CaptionMessage = SelectNotesTabKinds[tab].Caption;
    SelectedItemsMessage = SelectNotesTabKinds[tab].Items;
    if (tab == 8)
        LoadShowTabs();
    else
        LoadForm(tab, tab == 1 ? SelectNotesCatalogue().GetModuleDefault(VSN) : SelectNotesDefaultOf(tab));
    SetCaptions();
    const bool items = NtsList->count() > 0;
    // OK is left enabled, so it still closes the dialog when both lists are empty.
    CmdExit->setEnabled(items || DefaultNoteSet->count() > 0);
    CmdSelectItems->setEnabled(items);
    NtsList->setEnabled(items);
    if (items)
        NtsList->setFocus();
}

void TSelectNotes::LoadForm(int Tab, TNotePtr DefaultModule)
{
    const TSelectNotesTabKind &kind = SelectNotesTabKinds[Tab];
    QList<TSelectNotesRow> rows, defaults;
    TBibleCtl &catalogue = SelectNotesCatalogue();
    // Runs through consecutive pointers and ends at the first one the catalogue doesn't have. Each
    // module found is closed inside the loop, and the EndAccess after it follows the search that
    // failed.
    for (TNotePtr ptr = 0; catalogue.FindModuleType(kind.NoteType, ptr); ++ptr) {
        // Code, tick and abbreviation belong to the module just found, so they are copied before
        // EndAccess; the titles are fetched later by type and pointer.
        const TModuleCode code = catalogue.GetModuleCode();
        const bool selected = catalogue.GetModuleSelected();
        const QString abbr = catalogue.GetModuleAbr();
        catalogue.EndAccess();
        if (!kind.Codes.contains(code) || Markup::IsSystemMarkup(kind.NoteType, ptr))
            continue;
        // Only Bibles already ticked in the catalogue can be parallel ones. Coming from tab 0, its
        // ticks have just been saved, so this list reflects them.
        if (Tab == 1 && !selected)
            continue;
        const QString title = catalogue.Title(kind.NoteType, ptr);
        // A tick here means membership of AlternateVersions; on the other tabs it is the
        // catalogue's selected flag.
        if (Tab == 1)
            rows << TSelectNotesRow{title, ptr, kind.NoteType, abbr, KyvTypes::AlternateVersions.contains(ptr)};
        else
            rows << TSelectNotesRow{catalogue.TitleAndDate(kind.NoteType, ptr), ptr, kind.NoteType, abbr, selected};
        // Tab 0 lets the user tick Apocrypha, Koran and non-standard Bibles too, but only an
        // mcBible module can become the default Bible.
        if (Tab != 0 || code == mcBible)
            defaults << TSelectNotesRow{title, ptr, kind.NoteType, abbr, false};
    }
    catalogue.EndAccess();
    // Held until both lists are full; otherwise each row added with a tick would open a window tab
    // through NtsListItemChanged.
    filling_ = true;
    NtsList->clear();
    DefaultNoteSet->clear();
    // The first module in catalogue order stays the selected one.
    const TNotePtr first = rows.isEmpty() ? -1 : rows.constFirst().Ptr;
    SelectNotesSort(rows);
    SelectNotesSort(defaults);
    // Every row is added in the initialiser of the if; the condition only decides which one
    // becomes current.
    for (const TSelectNotesRow &row : rows)
        if (QListWidgetItem *item = SelectNotesAddRow(NtsList, row, true); row.Ptr == first)
            NtsList->setCurrentItem(item);
    // If DefaultModule has no row, none is made current here, and SetDefaults reads a missing
    // current item as no default chosen.
    for (const TSelectNotesRow &row : defaults)
        if (QListWidgetItem *item = SelectNotesAddRow(DefaultNoteSet, row, false); row.Ptr == DefaultModule)
            DefaultNoteSet->setCurrentItem(item);
    filling_ = false;
}

void TSelectNotes::LoadShowTabs()
{
    const TSelectNotesTabKind &kind = SelectNotesTabKinds[8];
    QList<TSelectNotesRow> rows;
    TBibleCtl &catalogue = SelectNotesCatalogue();
    // Bibles and notes go into one list although their pointers both start at 0, so a pointer
    // alone doesn't identify a row here.
    for (TNoteType type : {VSN, NTS}) {
        for (TNotePtr ptr = 0; catalogue.FindModuleType(type, ptr); ++ptr) {
            const TModuleCode code = catalogue.GetModuleCode();
            const bool selected = catalogue.GetModuleSelected();
            const QString abbr = catalogue.GetModuleAbr();
            catalogue.EndAccess();
            // Control entries ("&...") never get a window tab.
            if (selected && kind.Codes.contains(code) && !abbr.startsWith(QLatin1Char('&')))
                rows << TSelectNotesRow{catalogue.TitleAndDate(type, ptr), ptr, type, abbr,
                                        Common::IsWindowTabModule(abbr) >= 0};
        }
        catalogue.EndAccess();
    }
    filling_ = true;
    NtsList->clear();
    // Emptied although it is hidden on this tab, because SelectItemChange counts its rows when it
    // enables Exit.
    DefaultNoteSet->clear();
    const TNotePtr first = rows.isEmpty() ? -1 : rows.constFirst().Ptr;
    // The type is kept with the pointer so that VSN 0 and NTS 0 are not confused when the current
    // row is set.
    const TNoteType firstType = rows.isEmpty() ? VSN : rows.constFirst().Type;
    SelectNotesSort(rows);
    for (const TSelectNotesRow &row : rows)
        if (QListWidgetItem *item = SelectNotesAddRow(NtsList, row, true); row.Ptr == first && row.Type == firstType)
            NtsList->setCurrentItem(item);
    filling_ = false;
}

void TSelectNotes::SetCaptions()
{
    const QStringList lines = SelectNotesLines(CaptionMessage);
    const QStringList items = SelectNotesLines(SelectedItemsMessage);
    if (!lines.isEmpty())
        setWindowTitle(lines[0]);
    NtsPrompt->setText(lines.value(1, items.value(1)));
    DefaultNoteSetLab->setText(lines.value(2, DefaultNoteSetLab->text()));
    if (lines.size() > 3)
        CmdSelectItems->setText(lines[3] + " &1");
}

void TSelectNotes::SetDefaults(int Tab)
{
    if (Tab < 0 || !BibleFil::BibleCtl)
        return;
    TBibleCtl &catalogue = SelectNotesCatalogue();
    const TSelectNotesTabKind &kind = SelectNotesTabKinds[Tab];
    // The ticks are cleared for this tab's codes only, so saving dictionaries leaves the library's
    // ticks alone although both are TPC. Tabs 1 and 8 skip this because their ticks mean something
    // else: a Bible not used as a parallel one must stay selected.
    if (Tab != 1 && Tab != 8) {
        for (TNotePtr ptr = 0; catalogue.FindModuleType(kind.NoteType, ptr); ++ptr)
            if (kind.Codes.contains(catalogue.GetModuleCode()))
                catalogue.SetModuleSelected(false);
        catalogue.EndAccess();
    }
    const QListWidgetItem *chosen = Tab != 1 && Tab != 8 ? DefaultNoteSet->currentItem() : nullptr;
    const TNotePtr m = chosen ? chosen->data(SelectNotesPtrRole).toInt() : -1;
    // The default module stays ticked whatever the list says.
    if (chosen) {
        const QString abbr = chosen->data(SelectNotesAbbrRole).toString();
        // Must come before the saving loop, which reads the check marks; filling_ keeps this tick
        // from opening a window tab.
        filling_ = true;
        for (int row = 0; row < NtsList->count(); ++row)
            if (BibleFil::CompareModuleAbr(RowModule(row), abbr) == 0)
                NtsList->item(row)->setCheckState(Qt::Checked);
        filling_ = false;
    }
    // Cleared here and rebuilt from the ticked rows below, so the new order is that of the sorted
    // list.
    if (Tab == 1)
        KyvTypes::AlternateVersions.clear();
    if (Tab == 8 && MdiForm)
        MdiForm->WindowTabModules.clear();
    for (int row = 0; row < NtsList->count(); ++row) {
        const QListWidgetItem *item = NtsList->item(row);
        // FindModule makes the row's module the current one, and the calls up to EndAccess act on
        // it. Unticked rows need no write, as their flag was cleared above where the tab owns it.
        if (item->checkState() != Qt::Checked || !catalogue.FindModule(RowModule(row)))
            continue;
        catalogue.SetModuleSelected(true);
        if ((Tab == 0 || Tab == 1) && catalogue.GetModuleCombined())
            Msgs::ErrMsgRtn(Msgs::WarningObsoleteDosCombinedModule, catalogue.GetModuleAbr());
        if (Tab == 1)
            KyvTypes::AlternateVersions << item->data(SelectNotesPtrRole).toInt();
        if (Tab == 8)
            Common::AddWindowTabModule(catalogue.GetModuleAbr(), false);
        catalogue.EndAccess();
    }
    catalogue.EndAccess();
    switch (Tab) {
    case 0: {
        // With nothing chosen, the current Bible stays the default.
        const TNotePtr bible = m >= 0 ? m : KyvTypes::CurrentBibleVersion;
        catalogue.SetModuleDefault(VSN, bible);
        catalogue.ReplaceDefaultNote(VSN, bible, 0);
        KyvTypes::CurrentBibleVersion = bible;
        TAltVersion kept;
        // Needs the ticks already written by the loop above, since it drops parallel Bibles that
        // are no longer selected, and the new default itself. With {2, 5}, default 5 and 2 still
        // selected, {2} remains.
        for (TNotePtr ptr : KyvTypes::AlternateVersions)
            if (ptr != bible && catalogue.FindModuleType(VSN, ptr) && catalogue.GetModuleSelected())
                kept << ptr;
        KyvTypes::AlternateVersions = kept;
        break;
    }
    case 1:
        // The default Bible must not run parallel to itself.
        KyvTypes::AlternateVersions.removeAll(KyvTypes::CurrentBibleVersion);
        // Deletes at position 1 until the call fails, leaving position 0, where case 0 puts the
        // default Bible. The parallel ones are then added from 1 on: {3, 7} go to positions 1 and
        // 2.
        while (catalogue.DeleteDefaultNote(VSN, 1)) {
        }
        for (qsizetype i = 0; i < KyvTypes::AlternateVersions.size(); ++i)
            if (catalogue.FindModuleType(VSN, KyvTypes::AlternateVersions[i]))
                catalogue.AddDefaultNote(VSN, int(i) + 1, catalogue.GetModuleAbr());
        break;
    case 2:
    case 6:
    case 7:
    case 3:
        if (m >= 0) {
            catalogue.SetModuleDefault(kind.NoteType, m);
            // Books go to position 1 because position 0 of TPC is where case 5 puts the
            // dictionary; the other types have one default, at 0.
            catalogue.ReplaceDefaultNote(kind.NoteType, m, Tab == 3 ? 1 : 0);
        }
        break;
    case 4: catalogue.SetDefaultLibrary(m); break;
    case 5:
        catalogue.SetDefaultDictionary(m);
        if (m >= 0)
            catalogue.ReplaceDefaultNote(TPC, m, 0);
        break;
    default: break;
    }
    catalogue.EndAccess();
    // Set whenever a save gets this far, as the old and new states are not compared.
    catalogue.ChangeFlg = true;
    ResourceUi::ResourcesRefresh();
    Startup::OptSave();
    Resource::Hooks().StatusLineUpdate();
}

// itemChanged covers any change to an item, so the tick itself is checked. Unticking removes no
// window tab here; on tab 8 SetDefaults rebuilds the whole set from the ticks.
void TSelectNotes::NtsListItemChanged(QListWidgetItem *Item)
{
    // A module the user ticks gets its window tab straight away.
    if (!filling_ && Item && Item->checkState() == Qt::Checked)
        Common::AddWindowTabModule(Item->data(SelectNotesAbbrRole).toString(), false);
}

void TSelectNotes::SelectNextTab()
{
    const int next = PageControl->currentIndex() + 1;
    // The index change runs SelectItemChange, which saves the tab being left and puts the focus
    // into NtsList when it has rows.
    if (next < PageControl->count())
        PageControl->setCurrentIndex(next);
    else
        CmdSelectItems->setFocus(Qt::TabFocusReason);
}

bool TSelectNotes::NtsListKeyDown(int Key)
{
    switch (Key) {
    case Qt::Key_Up: SelectNotesMoveSelection(NtsList, -1); return true;
    case Qt::Key_Down: SelectNotesMoveSelection(NtsList, 1); return true;
    case Qt::Key_Space:
        // filling_ is false here, so a tick made with space counts as the user's and opens a
        // window tab.
        if (QListWidgetItem *item = NtsList->currentItem())
            item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        return true;
    case Qt::Key_Tab:
        // Asks whether the list is hidden within the dialog, which gives the right answer even
        // before the dialog itself is shown.
        if (DefaultNoteSet->isVisibleTo(this))
            DefaultNoteSet->setFocus(Qt::TabFocusReason);
        else
            SelectNextTab();
        return true;
    default: return false;
    }
}

bool TSelectNotes::DefaultNoteSetKeyDown(int Key)
{
    // Other keys, arrows included, are left to the list's own handling.
    if (Key != Qt::Key_Tab)
        return false;
    SelectNextTab();
    return true;
}

bool TSelectNotes::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == NtsList || watched == DefaultNoteSet)) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Combinations such as Ctrl+Down go on to Qt. The keypad modifier is let through because
        // keypad arrows carry it.
        if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
            if (watched == NtsList ? NtsListKeyDown(key->key()) : DefaultNoteSetKeyDown(key->key()))
                return true;
        }
    }
    return VB::TVBDialog::eventFilter(watched, event);
}

void TSelectNotes::CmdSelectItemsClick()
{
    if (NtsList->count() > 0)
        Common::DoCheckList(NtsList, SelectedItemsMessage, true, this);
}

void TSelectNotes::CmdSelectAllClick()
{
    // Ticking under filling_ changes the marks only, without opening a window tab per row; the
    // catalogue is written when the tab is saved.
    filling_ = true;
    for (int row = 0; row < NtsList->count(); ++row)
        NtsList->item(row)->setCheckState(Qt::Checked);
    filling_ = false;
}

void TSelectNotes::CmdClearAllClick()
{
    // The default module's tick comes back on saving, because SetDefaults sets it again before it
    // reads the rows.
    filling_ = true;
    for (int row = 0; row < NtsList->count(); ++row)
        NtsList->item(row)->setCheckState(Qt::Unchecked);
    filling_ = false;
}

void TSelectNotes::CmdExitClick()
{
    // The active tab has not been left, so no tab change has saved it yet.
    SetDefaults(ActiveTab());
    // With no previous tab, a later SelectItemChange would load without saving a second time.
    previousTab_ = -1;
    Resource::Hooks().MdiUpdateChildren();
    hide();
    // Comes after SetDefaults, which may just have changed the default dictionary.
    DictLib::LoadDefaultDictionary();
    ResourceUi::ResourcesRefresh();
    accept();
    DesktopManager::CreateNewDesktop();
}

namespace SelectNotes {

void ShowSelectNotes()
{
    // Without a main form, or if its window object is no widget, the dialog simply has no parent.
    QWidget *owner = MdiForm ? qobject_cast<QWidget *>(MdiForm->WindowObject()) : nullptr;
    VB::ShowForm(new TSelectNotes(owner));
}

} // namespace SelectNotes
