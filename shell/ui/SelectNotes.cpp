#include "shell/ui/SelectNotes.h"

#include "core/HelpIds.h"
#include "core/MainForm.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/ui/CommonForms.h"
#include "engine/BibleFil.h"
#include "engine/CommonModuleQueries.h"
#include "shell/Resource.h"
#include "shell/ui/DesktopManager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

struct TSelectNotesTabKind {
    TNoteType NoteType;
    QSet<TModuleCode> Codes;
};

const TSelectNotesTabKind SelectNotesTabKinds[TSelectNotes::TabCount] = {
    {VSN, {mcBible, mcNonStdBible, mcApocrypha, mcKoran}},
    {VSN, {mcBible}},
    {NTS, {mcNotes, mcXrefs, mcThemes, mcQuietTimeDiary}},
    {TPC, {mcBook, mcLanguageTranslation, mcDailyDevotional, mcDailyDevotionalMorningEvening}},
    {TPC, {mcLibraryIndex}},
    {TPC, {mcDictionary}},
    {GRK, {mcGreek}},
    {HEB, {mcHebrew}},
    {VSN, {mcBible, mcGreek, mcHebrew, mcNotes, mcXrefs, mcApocrypha, mcKoran, mcBibleText, mcThemes,
           mcNonStdBibleText, mcApocryphaText, mcKoranText}},
};
const char *const SelectNotesTabFallback[TSelectNotes::TabCount] = {"Bibles",       "Parallel Bibles", "Commentaries",
                                                         "Notes",        "Library",         "Dictionaries",
                                                         "Greek Lexicons", "Hebrew Lexicons", "Window Tabs"};

TBibleCtl &SelectNotesCatalogue() { return *BibleFil::BibleCtl; }

bool SelectNotesHasModule(TNoteType type, TNotePtr ptr)
{
    const bool found = SelectNotesCatalogue().FindModuleType(type, ptr);
    SelectNotesCatalogue().EndAccess();
    return found;
}

bool SelectNotesHasTopic(const QSet<TModuleCode> &codes)
{
    bool found = false;
    for (TNotePtr ptr = 0; !found && SelectNotesCatalogue().FindModuleType(TPC, ptr); ++ptr)
        found = codes.contains(SelectNotesCatalogue().GetModuleCode());
    SelectNotesCatalogue().EndAccess();
    return found;
}

// The catalogue's default module of logical tab Tab.
TNotePtr SelectNotesDefaultOf(int tab)
{
    switch (tab) {
    case 4: return SelectNotesCatalogue().DefaultLibrary();
    case 5: return SelectNotesCatalogue().DefaultDictionary();
    default: return SelectNotesCatalogue().GetModuleDefault(SelectNotesTabKinds[tab].NoteType);
    }
}

} // namespace

TSelectNotes::TSelectNotes(QWidget *parent) : VB::TVBDialog(parent)
{
    setObjectName(QStringLiteral("SelectNotes"));
    QStringList lines;
    if (Msgs::MessagesLoaded())
        Msgs::GetMessageList(Msgs::FormPreselectionMenu, lines);
    setWindowTitle(lines.value(0, QStringLiteral("Preselect Items")));

    TabIndexMap[0] = true;
    TabIndexMap[1] = SelectNotesHasModule(VSN, 1);
    TabIndexMap[2] = SelectNotesHasModule(NTS, 0);
    TabIndexMap[3] = SelectNotesHasTopic(SelectNotesTabKinds[3].Codes);
    TabIndexMap[4] = SelectNotesHasTopic(SelectNotesTabKinds[4].Codes);
    TabIndexMap[5] = SelectNotesHasTopic(SelectNotesTabKinds[5].Codes);
    TabIndexMap[6] = SelectNotesHasModule(GRK, 0);
    TabIndexMap[7] = SelectNotesHasModule(HEB, 0);
    TabIndexMap[8] = MdiForm && MdiForm->ShowWindowTabs;

    PageControl = new QTabWidget(this);
    // A hidden tab still takes its line of the message.
    for (int tab = 0; tab < TabCount; ++tab)
        if (TabIndexMap[tab])
            PageControl->addTab(new QWidget, lines.value(1 + tab, QString::fromLatin1(SelectNotesTabFallback[tab])));
    NtsPrompt = new QLabel(this);
    NtsList = new QListWidget(this);
    DefaultNoteSetLab = new QLabel(this);
    DefaultNoteSet = new QListWidget(this);
    CmdSelectAll = VB::DialogButton(this, "CmdSelectAll", lines.value(10, QStringLiteral("Select &All")) + " &1", {});
    CmdClearAll = VB::DialogButton(this, "CmdClearAll", lines.value(11, QStringLiteral("&Clear All")) + " &2", {});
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
    for (QPushButton *button : {CmdSelectAll, CmdClearAll})
        buttons->addWidget(button);
    buttons->addStretch();
    for (QPushButton *button : {CmdOK, CmdExit, CmdHelp})
        buttons->addWidget(button);
    auto *form = new QVBoxLayout(this);
    form->addWidget(PageControl);
    form->addLayout(lists, 1);
    form->addLayout(buttons);

    connect(PageControl, &QTabWidget::currentChanged, this, &TSelectNotes::SelectItemChange);
    connect(CmdOK, &QPushButton::clicked, this, &TSelectNotes::CmdExitClick);
    connect(CmdExit, &QPushButton::clicked, this, &TSelectNotes::CmdExitClick);
    connect(CmdHelp, &QPushButton::clicked, this, [] { Msgs::TB_Help(Msgs::HelpPreSelectItems); });
    connect(CmdSelectAll, &QPushButton::clicked, this, &TSelectNotes::CmdSelectAllClick);
    connect(CmdClearAll, &QPushButton::clicked, this, &TSelectNotes::CmdClearAllClick);
    Common::SetFormDefaults(this);
    SelectItemChange();
}

int TSelectNotes::Map2TabIndex(int Index) const
{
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
            PageControl->setCurrentIndex(i);
            return true;
        }
    return false;
}

void TSelectNotes::SelectItemChange()
{
    if (previousTab_ >= 0)
        SetDefaults(previousTab_);
    previousTab_ = ActiveTab();
    LoadTab(previousTab_);
}

void TSelectNotes::LoadTab(int Tab)
{
    NtsList->clear();
    DefaultNoteSet->clear();
    listPtrs_.clear();
    listTypes_.clear();
    defaultPtrs_.clear();
    if (Tab < 0)
        return;
    const TSelectNotesTabKind &kind = SelectNotesTabKinds[Tab];
    const bool withDefault = Tab != 1 && Tab != 8;
    DefaultNoteSet->setVisible(withDefault);
    DefaultNoteSetLab->setVisible(withDefault);
    const TNotePtr defaultPtr = SelectNotesDefaultOf(Tab);
    auto add = [this](TNoteType type, TNotePtr ptr, bool ticked) {
        auto *item = new QListWidgetItem(SelectNotesCatalogue().TitleAndDate(type, ptr), NtsList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
        listPtrs_ << ptr;
        listTypes_ << type;
    };
    const QList<TNoteType> types = Tab == 8 ? QList<TNoteType>{VSN, NTS} : QList<TNoteType>{kind.NoteType};
    for (TNoteType type : types) {
        for (TNotePtr ptr = 0; SelectNotesCatalogue().FindModuleType(type, ptr); ++ptr) {
            const TModuleCode code = SelectNotesCatalogue().GetModuleCode();
            const bool selected = SelectNotesCatalogue().GetModuleSelected();
            const QString abbr = SelectNotesCatalogue().GetModuleAbr();
            SelectNotesCatalogue().EndAccess();
            if (!kind.Codes.contains(code) || ((Tab == 1 || Tab == 8) && !selected))
                continue;
            if (Tab == 8) {
                if (!abbr.startsWith(QLatin1Char('&')))
                    add(type, ptr, Common::IsWindowTabModule(abbr) >= 0);
                continue;
            }
            add(type, ptr, Tab == 1 ? KyvTypes::AlternateVersions.contains(ptr) : selected);
            if (withDefault && (Tab != 0 || code == mcBible)) {
                DefaultNoteSet->addItem(SelectNotesCatalogue().Title(type, ptr));
                defaultPtrs_ << ptr;
                if (ptr == defaultPtr)
                    DefaultNoteSet->setCurrentRow(DefaultNoteSet->count() - 1);
            }
        }
        SelectNotesCatalogue().EndAccess();
    }
    NtsList->setCurrentRow(NtsList->count() > 0 ? 0 : -1);
    CmdExit->setEnabled(NtsList->count() > 0 || DefaultNoteSet->count() > 0);
}

void TSelectNotes::SetDefaults(int Tab)
{
    if (Tab < 0 || !BibleFil::BibleCtl)
        return;
    TBibleCtl &catalogue = SelectNotesCatalogue();
    const TSelectNotesTabKind &kind = SelectNotesTabKinds[Tab];
    if (Tab != 1 && Tab != 8) {
        for (TNotePtr ptr = 0; catalogue.FindModuleType(kind.NoteType, ptr); ++ptr)
            if (kind.Codes.contains(catalogue.GetModuleCode()))
                catalogue.SetModuleSelected(false);
        catalogue.EndAccess();
    }
    const int chosen = Tab != 1 && Tab != 8 ? DefaultNoteSet->currentRow() : -1;
    const TNotePtr m = chosen >= 0 && chosen < defaultPtrs_.size() ? defaultPtrs_[chosen] : -1;
    // The default module stays ticked whatever the list says.
    const int defaultRow = m >= 0 ? int(listPtrs_.indexOf(m)) : -1;
    if (defaultRow >= 0)
        NtsList->item(defaultRow)->setCheckState(Qt::Checked);
    if (Tab == 1)
        KyvTypes::AlternateVersions.clear();
    if (Tab == 8 && MdiForm)
        MdiForm->WindowTabModules.clear();
    for (int row = 0; row < NtsList->count(); ++row) {
        if (NtsList->item(row)->checkState() != Qt::Checked || !catalogue.FindModuleType(listTypes_[row], listPtrs_[row]))
            continue;
        catalogue.SetModuleSelected(true);
        if ((Tab == 0 || Tab == 1) && catalogue.GetModuleCombined())
            Msgs::ErrMsgRtn(Msgs::WarningObsoleteDosCombinedModule, catalogue.GetModuleAbr());
        if (Tab == 1)
            KyvTypes::AlternateVersions << listPtrs_[row];
        if (Tab == 8)
            Common::AddWindowTabModule(catalogue.GetModuleAbr(), false);
        catalogue.EndAccess();
    }
    catalogue.EndAccess();
    switch (Tab) {
    case 0: {
        const TNotePtr bible = m >= 0 ? m : KyvTypes::CurrentBibleVersion;
        catalogue.SetModuleDefault(VSN, bible);
        catalogue.ReplaceDefaultNote(VSN, bible, 0);
        KyvTypes::CurrentBibleVersion = bible;
        TAltVersion kept;
        for (TNotePtr ptr : KyvTypes::AlternateVersions)
            if (ptr != bible && catalogue.FindModuleType(VSN, ptr) && catalogue.GetModuleSelected())
                kept << ptr;
        KyvTypes::AlternateVersions = kept;
        break;
    }
    case 1:
        KyvTypes::AlternateVersions.removeAll(KyvTypes::CurrentBibleVersion);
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
    catalogue.ChangeFlg = true;
    Services::RecordCall("Resource.ResourcesRefresh");
    Resource::Hooks().OptSave();
    Resource::Hooks().StatusLineUpdate();
}

void TSelectNotes::CmdSelectAllClick()
{
    for (int row = 0; row < NtsList->count(); ++row)
        NtsList->item(row)->setCheckState(Qt::Checked);
}

void TSelectNotes::CmdClearAllClick()
{
    for (int row = 0; row < NtsList->count(); ++row)
        NtsList->item(row)->setCheckState(Qt::Unchecked);
}

void TSelectNotes::CmdExitClick()
{
    SetDefaults(ActiveTab());
    previousTab_ = -1;
    Resource::Hooks().MdiUpdateChildren();
    hide();
    accept();
    DesktopManager::CreateNewDesktop();
}

namespace SelectNotes {

void ShowSelectNotes() { VB::ShowForm(new TSelectNotes); }

} // namespace SelectNotes
