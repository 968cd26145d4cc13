/*
 * Runs the dialog in three uses, chosen by FormId. FormInit records the request and FormShowRtn
 * fills the list, picks the starting row and text, and sets the captions. CmdOKClick turns the
 * chosen line back into NoteType and NotePtr, then hands the typed text to the action of the use.
 * The actions resolve that text into NtsRng through the engine and open an editor or a note
 * window, reusing one where RefreshBox finds it. NoteType and NotePtr are shared by all these
 * steps, so the module must be settled before a range is resolved.
 */
#include "shell/ui/ItemPicker.h"

#include "core/CommonDocuments.h"
#include "core/CommonScreen.h"
#include "core/HelpIds.h"
#include "core/MainForm.h"
#include "core/Msgs.h"
#include "core/ui/CommonForms.h"
#include "core/ui/KeyRtnsUi.h"
#include "core/ui/VCL_FM.h"
#include "engine/CommonModuleQueries.h"
#include "engine/DLLCalls.h"
#include "search/DictCtl.h"
#include "shell/ui/PickerSupport.h"
#include "textwin/ui/DispNote.h"
#include "textwin/ui/MdiCTL.h"
#include "textwin/ui/Tiling.h"
#include "textwin/ui/Mdicform.h"
#include "textwin/ui/RichBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace ItemPickerUnit {

// What differs between the uses: the form id that selects the entry, its help page, the history
// its typed items are kept in, and the note type assumed when no window supplies one.
struct TUse {
    Msgs::TMessageId FormId;
    int Help;
    TKeyType History;
    TNoteType DefaultType;
};

// Edit, definitions, topics: the index of each use's remembered row.
constexpr TUse Uses[3] = {
    {Msgs::FormEditTopicBookLexicon, Msgs::HelpEditModule, ksTopics, TPC},
    {Msgs::FormViewDefinitions, Msgs::HelpViewDefinition, ksDefinitions, GRK},
    {Msgs::FormViewTopicsBook, Msgs::HelpViewTopic, ksTopics, TPC},
};

} // namespace ItemPickerUnit

// Handed out by reference so that the actions can write their row straight into it. The rows are
// static and so outlive the single dialog.
std::array<int, 3> &TShowTopics::RememberedRows()
{
    // One entry for each entry of Uses, in the same order; a new use needs a place in both.
    static std::array<int, 3> rows{-1, -1, -1};
    return rows;
}

TShowTopics::TShowTopics(QWidget *parent) : VB::TVBDialog(parent)
{
    setObjectName(QStringLiteral("ShowTopics"));
    resize(520, 260);
    TopicsLab = PickerSupport::MakeLabel(this, "TopicsLab", {12, 8, 380, 18});
    Topics = PickerSupport::MakeList(this, "Topics", {12, 28, 380, 150});
    TopicItemLab = PickerSupport::MakeLabel(this, "TopicItemLab", {12, 184, 240, 18});
    TopicItem = new QComboBox(this);
    TopicItem->setObjectName(QStringLiteral("TopicItem"));
    TopicItem->setEditable(true);
    // Pressing Enter must not add the raw text to the drop-down list; the history is written by
    // CmdOKClick, after an item has been accepted.
    TopicItem->setInsertPolicy(QComboBox::NoInsert);
    TopicItem->setGeometry(12, 204, 240, 24);
    NewWindow = new QCheckBox(this);
    NewWindow->setObjectName(QStringLiteral("NewWindow"));
    NewWindow->setGeometry(262, 204, 130, 22);
    CmdOK = VB::DialogButton(this, "CmdOK", QStringLiteral("OK*"), QRect(410, 28, 96, 25));
    CmdExit = VB::DialogButton(this, "CmdExit", QStringLiteral("Exit*"), QRect(410, 62, 96, 25));
    CmdHelp = VB::DialogButton(this, "CmdHelp", QStringLiteral("Help*"), QRect(410, 96, 96, 25));
    CmdReadMe = VB::DialogButton(this, "CmdReadMe", QStringLiteral("Read Me"), QRect(410, 130, 96, 25));
    CmdOK->setDefault(true);
    connect(CmdOK, &QPushButton::clicked, this, &TShowTopics::CmdOKClick);
    connect(CmdExit, &QPushButton::clicked, this, &TShowTopics::CmdExitClick);
    connect(CmdHelp, &QPushButton::clicked, this, &TShowTopics::CmdHelpClick);
    connect(CmdReadMe, &QPushButton::clicked, this, &TShowTopics::CmdReadMeClick);
    connect(Topics, &QListWidget::itemClicked, this, [this] { TopicsClick(); });
    connect(Topics, &QListWidget::itemDoubleClicked, this, [this] { TopicsDblClick(); });
}

TShowTopics::~TShowTopics() = default;

// Finds the position in Uses, which is also the position in RememberedRows.
int TShowTopics::UseIndex() const
{
    for (int i = 0; i < 3; ++i)
        if (ItemPickerUnit::Uses[i].FormId == FormId)
            return i;
    // An id that is not in the table counts as the topic view, so the result is a valid index in
    // both arrays.
    return 2;
}

void TShowTopics::FormInit(QObject *Sender, Msgs::TMessageId Form, const QStringList &EditFileList)
{
    SenderType = Sender;
    FormId = Form;
    EditFile = EditFileList;
    FormShowRtn();
}

// Prepares the dialog in a fixed order: use, starting module, list, captions, text, then
// selection. LoadModules compares each module with NoteType and NotePtr, so both must have their
// values before the list is filled.
void TShowTopics::FormShowRtn()
{
    using ItemPickerUnit::Uses;
    DLLCalls::SetMdsPtr(VSN, KyvTypes::CurrentBibleVersion, KyvTypes::DataBaseOptions, 0);
    NoteType = ntUndefined;
    NotePtr = -1;
    // Replaces an unknown id by the one of the topic view, so the comparisons below and the switch
    // in CmdOKClick meet only the three known uses.
    FormId = Uses[UseIndex()].FormId;
    const ItemPickerUnit::TUse &use = Uses[UseIndex()];
    HelpNo = use.Help;
    KeyStack = use.History;

    // The window the dialog starts from: its selection, its lexicon or book and item.
    QString selected;
    int childItem = 0;
    TMdiChild *active = MdiCTL::GetActiveChild();
    fromChild_ = active != nullptr;
    if (active) {
        // The text is copied before RemoveSelection takes the selection away from the window.
        if (active->MWPBox && active->MWPBox->isEnabled() && !active->MWPBox->GetSelText().isEmpty()) {
            selected = active->MWPBox->GetSelText().trimmed();
            active->RemoveSelection();
        }
        // Only a module the use lists: a lexicon window gives no topic.
        const bool listed = FormId == Msgs::FormViewTopicsBook ? active->NoteType == TPC
                            : FormId == Msgs::FormViewDefinitions
                                ? active->NoteType == GRK || active->NoteType == HEB
                                : active->NoteType == GRK || active->NoteType == HEB || active->NoteType == TPC;
        // For a window of another kind NoteType stays undefined and childItem 0, and the defaults
        // below take over.
        if (listed) {
            NoteType = active->NoteType;
            NotePtr = active->NotePtr;
            childItem = active->GetNoteNmbr();
        }
    }

    const bool editing = FormId == Msgs::FormEditTopicBookLexicon;
    NewWindow->setVisible(!editing);
    NewWindow->setEnabled(!editing);
    if (FormId == Msgs::FormViewDefinitions && NoteType == ntUndefined)
        NoteType = GRK;
    if (FormId == Msgs::FormViewTopicsBook) {
        NoteType = TPC;
        // Put in before the history is loaded; it is read back into start further down, and a
        // selection or the window's item number still replaces it.
        TopicItem->setEditText(QStringLiteral("INDEX"));
    }
    if (NoteType == ntUndefined)
        NoteType = use.DefaultType;
    // No window supplied a module, so the catalogue's default for this use becomes the one to
    // preselect.
    if (NotePtr == -1 && BibleFil::BibleCtl)
        NotePtr = BibleFil::BibleCtl->GetModuleDefault(use.DefaultType);
    Topics->clear();
    if (editing) {
        LoadModules(true, TPC);
        LoadModules(true, GRK);
        LoadModules(true, HEB);
    } else if (FormId == Msgs::FormViewDefinitions) {
        LoadModules(false, GRK);
        LoadModules(false, HEB);
    } else {
        LoadModules(false, TPC);
    }
    // The module the dialog starts on, found again after sorting.
    const QString current = Topics->currentItem() ? Topics->currentItem()->text() : QString();
    Topics->sortItems();

    // Each mgNextMessage request takes the next text of the message begun with FormId, so these
    // calls must keep their order. The Read Me caption is the last; editing does not fetch it, and
    // ClearExcessMessageLines drops what is left.
    setWindowTitle(Msgs::GetMessage(FormId));
    VCL_FM::SetCaptionForLabel(TopicsLab, Msgs::GetMessage(Msgs::mgNextMessage), Topics);
    VCL_FM::SetCaptionForLabel(TopicItemLab, Msgs::GetMessage(Msgs::mgNextMessage), TopicItem);
    VCL_FM::SetCaptionForCheckBox(NewWindow, Msgs::GetMessage(Msgs::mgNextMessage));
    CmdReadMe->setVisible(!editing);
    CmdReadMe->setEnabled(!editing);
    if (!editing)
        VCL_FM::SetCaptionForButton(CmdReadMe, Msgs::GetMessage(Msgs::mgNextMessage));
    Msgs::ClearExcessMessageLines();

    // The four panes reuse their windows: no new window from here.
    if (MdiForm && MdiForm->MdiWinState == wsKyvStyle) {
        NewWindow->setVisible(false);
        NewWindow->setEnabled(false);
        NewWindow->setChecked(false);
    } else {
        NewWindow->setChecked(MdiForm && MdiForm->NewWindowFlg);
    }

    // Loading the history works on the same combo box, so the text is saved first and put back
    // afterwards.
    const QString start = TopicItem->currentText();
    KeyRtns::KeyLoadComboBox(TopicItem, KeyStack, false);
    if (!start.isEmpty())
        TopicItem->setEditText(start);
    Common::SetFormDefaults(this);

    // Selected text wins over the window's item number. It says nothing about the module, so in
    // that case the row is still chosen by the rules further down.
    bool childModuleShown = false;
    if (!selected.isEmpty()) {
        TopicItem->setEditText(selected);
    } else if (childItem > 0) {
        TopicItem->setEditText(QString::number(childItem));
        const QString title = BibleFil::BibleCtl ? BibleFil::BibleCtl->Title(NoteType, NotePtr) : QString();
        const QList<QListWidgetItem *> found = Topics->findItems(title, Qt::MatchExactly);
        if (!found.isEmpty()) {
            Topics->setCurrentItem(found.first());
            childModuleShown = true;
        }
    }

    // With nothing to choose from, the dialog closes itself. The call is queued because FormInit
    // is still running; it takes effect when control is back in the event loop.
    if (Topics->count() == 0) {
        CmdOK->setEnabled(false);
        QMetaObject::invokeMethod(this, &TShowTopics::CmdExitClick, Qt::QueuedConnection);
        return;
    }
    // The remembered row comes first, then the row LoadModules marked, then the first row. A
    // remembered row 5 in a list that now has 4 lines is out of range and is passed over.
    if (!childModuleShown) {
        const int remembered = RememberedRows()[UseIndex()];
        const QList<QListWidgetItem *> found =
            current.isEmpty() ? QList<QListWidgetItem *>() : Topics->findItems(current, Qt::MatchExactly);
        if (remembered >= 0 && remembered < Topics->count())
            Topics->setCurrentRow(remembered);
        else if (!found.isEmpty())
            Topics->setCurrentItem(found.first());
        else {
            // Only a provisional value: CmdOKClick sets NotePtr again from the text of the chosen
            // line.
            NotePtr = 0;
            Topics->setCurrentRow(0);
        }
    }
    Topics->scrollToItem(Topics->currentItem());
    if (QLineEdit *edit = TopicItem->lineEdit())
        edit->selectAll();
    // A single topic module leaves no choice, so OK is carried out at once. Done may therefore
    // already be true when FormInit returns.
    if (Topics->count() == 1 && NoteType == TPC)
        CmdOKClick();
}

// Appends the modules of one type, asking for the numbers 0, 1, 2 and so on until the catalogue
// has no more. A module left out by a test is skipped without ending the walk.
void TShowTopics::LoadModules(bool Editable, TNoteType Type)
{
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue)
        return;
    for (TNotePtr notePtr = 0; catalogue->FindModuleType(Type, notePtr); ++notePtr) {
        // Both values belong to the module just found, so they are read before EndAccess and
        // before the next catalogue call.
        const QString abbreviation = catalogue->GetModuleAbr();
        const TDataBaseType dbType = catalogue->GetModuleDBCode();
        catalogue->EndAccess();
        if (!Common::SelectItem(Type, notePtr))
            continue;
        // When the dialog was opened without an active text window, editing offers text databases
        // only.
        if (Editable && !fromChild_ && dbType != dbText)
            continue;
        // The system library is reached through the library, never as a topic.
        if (!Editable && Type == TPC && abbreviation == QLatin1String("SysLib"))
            continue;
        Topics->addItem(catalogue->Title(Type, notePtr));
        // The line just added is the last one, so after the fifth addItem this selects row 4.
        if (Type == NoteType && notePtr == NotePtr)
            Topics->setCurrentRow(Topics->count() - 1);
    }
    catalogue->EndAccess();
}

void TShowTopics::TopicsClick()
{
    // isVisibleTo asks whether the button would show with the dialog, so it also works before the
    // dialog is on screen. In editing the button is hidden and stays disabled.
    CmdReadMe->setEnabled(CmdReadMe->isVisibleTo(this));
    TopicItem->setFocus();
}

void TShowTopics::TopicsDblClick() { CmdOKClick(); }

// Leaves the dialog open when no module can be found for the line or when the action fails;
// otherwise it closes.
void TShowTopics::CmdOKClick()
{
    QListWidgetItem *item = Topics->currentItem();
    if (!item || !PickerSupport::ModuleOfLine(item->text(), NoteType, NotePtr))
        return;
    // Where the box is disabled, in editing and in the four-pane style, the user's stored choice
    // is left as it was.
    if (MdiForm && NewWindow->isEnabled())
        MdiForm->NewWindowFlg = NewWindow->isChecked();
    const QString typed = TopicItem->currentText();
    DialogText = typed.trimmed();
    // Empty text closes the dialog with Done still false and nothing added to the history.
    if (DialogText.isEmpty()) {
        PickerSupport::ClosePicker(this);
        return;
    }
    bool ok = false;
    switch (FormId) {
    case Msgs::FormEditTopicBookLexicon: ok = CmdEditModule(); break;
    case Msgs::FormViewDefinitions: ok = CmdViewDefinition(); break;
    default: ok = CmdViewTopic(); break;
    }
    FailFlg = !ok;
    if (!ok) {
        // The text goes back as it was typed, untrimmed, so that the user can correct it.
        TopicItem->setEditText(typed);
        TopicItem->setFocus();
        return;
    }
    // Reached only after success, so refused items do not enter the history.
    KeyRtns::KeyPush(DialogText, KeyStack);
    Done = true;
    PickerSupport::ClosePicker(this);
}

void TShowTopics::CmdExitClick() { PickerSupport::ExitPicker(this); }

void TShowTopics::CmdHelpClick() { Msgs::TB_Help(HelpNo); }

void TShowTopics::CmdReadMeClick()
{
    if (QListWidgetItem *item = Topics->currentItem())
        Common::ShowModuleReadme(item->text());
    // Brings the picker back to the front after the call that shows the module's document.
    raise();
    activateWindow();
}

bool TShowTopics::CmdEditModule()
{
    // Stored before the text is checked, so the row is remembered even if the item is then
    // refused.
    RememberedRows()[UseIndex()] = Topics->currentRow();
    int line = 0;
    const QString text = Common::SetLineNumber(DialogText, line);
    // GetRange answers 0 on success and fills both ends of the range. Item 0 is accepted here;
    // only a negative start is refused.
    if (DLLCalls::GetRange(NoteType, NotePtr, text, NtsRng[0], NtsRng[1]) != 0 || NtsRng[0] < 0) {
        Msgs::ErrMsgRtn(Msgs::ErrorInvalidTopicRange, text);
        return false;
    }
    MdiCTL::TB_Edit(nullptr, etNoteSet, NoteType, NotePtr, NtsRng[0], QString(), QString(), line, 0, esForm);
    return true;
}

bool TShowTopics::CmdViewDefinition()
{
    RememberedRows()[UseIndex()] = Topics->currentRow();
    return ViewItem(DialogText, Msgs::ErrorInvalidDefinitionNumber);
}

// Replaces the word INDEX, in any letter case, by the number of the module's index note before the
// lookup. If that number is 12, ViewItem receives "12".
bool TShowTopics::CmdViewTopic()
{
    RememberedRows()[UseIndex()] = Topics->currentRow();
    QString text = DialogText;
    if (text.compare(QLatin1String("INDEX"), Qt::CaseInsensitive) == 0) {
        TBibleCtl *catalogue = BibleFil::BibleCtl;
        if (catalogue && catalogue->FindModuleType(NoteType, NotePtr))
            text = QString::number(catalogue->GetModuleNoteIndex());
        if (catalogue)
            catalogue->EndAccess();
    }
    NoteType = TPC;
    return ViewItem(text, Msgs::ErrorInvalidTopicNumber);
}

// Checks the item, then tries an existing window through RefreshBox. A null from there, for
// whatever reason, leads to TB_Note, so success depends only on the range being valid.
bool TShowTopics::ViewItem(const QString &Text, int ErrorId)
{
    if (DLLCalls::GetRange(NoteType, NotePtr, Text, NtsRng[0], NtsRng[1]) != 0 || NtsRng[0] < 0) {
        Msgs::ErrMsgRtn(ErrorId, Text);
        return false;
    }
    DispNote::WindowPositionSetToFirstLine(NoteType, NotePtr, NtsRng[0]);
    if (!RefreshBox(NewWindow->isEnabled() && NewWindow->isChecked(), ctNTS, NoteType, NtsRng[0], NotePtr))
        MdiCTL::TB_Note(nullptr, QString(), NoteType, NotePtr, NtsRng[0], QString(), false);
    return true;
}

TMdiChild *TShowTopics::RefreshBox(bool NewWindowFlag, TChildType Kind, TNoteType Type, int Item, TNotePtr Module)
{
    if (NewWindowFlag)
        return nullptr;
    // An index the dictionary window already holds opens there.
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (catalogue && catalogue->FindModuleType(Type, Module)) {
        const QString abbreviation = catalogue->GetModuleAbr();
        const int index = catalogue->GetModuleNoteIndex();
        catalogue->EndAccess();
        // Null is returned here on purpose: it makes ViewItem go on to TB_Note.
        if (DictCtl::Cache() && DictCtl::LoadDictionary(abbreviation, index, true, false) >= 0)
            return nullptr;
    } else if (catalogue) {
        catalogue->EndAccess();
    }
    const auto fits = [&](TMdiChild *c) {
        return c && c->IsLive() && !c->Frame()->isMinimized() && !c->IsWindowLocked() && c->FormId == Kind &&
               c->NoteType == Type;
    };
    TMdiChild *target = PickerSupport::ReusableWindow(fits);
    if (!target)
        return nullptr;
    // FormRefresh is given only the item number, so the window must already have its new module.
    target->NotePtr = Module;
    target->FormRefresh(Item);
    Tiling::ChildBringToFront(target, QStringLiteral("ShowTopics.RefreshBox"));
    return target;
}
