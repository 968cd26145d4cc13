/*
 * Lets the user split a check list's items between an available list and a chosen list, and writes
 * the choice back as ticks. FormInit stores the caller's list and reads the captions, and has to
 * run before the form shows, because the first showEvent fills both lists from that stored
 * pointer. Clicks and Space then move items between the two lists without touching the caller's
 * list. Only OK changes its ticks; Exit leaves them as they were. The caller's list is held as a
 * bare pointer, so it must outlive the form.
 */
#include "core/ui/MultiSelect.h"

#include "core/IOLibSignal.h"
#include "core/Msgs.h"
#include "core/ui/CommonForms.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

namespace {

// Design at 100 %: client 484 x 309, both lists 450 wide.
constexpr int DesignWidth = 484;
constexpr int DesignHeight = 309;
constexpr int ListLeft = 17;
constexpr int ListWidth = 450;
constexpr int ListHeight = 105;
constexpr int ButtonWidth = 80;
constexpr int ButtonHeight = 25;
constexpr int ButtonTop = 274;

// The three buttons stand 10 apart (112, 202, 292) and end at 372, which leaves 112 free on either
// side of the 484 wide form.
QRect ButtonAt(int left) { return QRect(left, ButtonTop, ButtonWidth, ButtonHeight); }

// A form message that is neither listed here nor FormSelectSearchItems makes FormInit signal a
// missing form, so a new window that uses the selector needs its message added here.
bool UsesSelectionHelp(Msgs::TMessageId id)
{
    using namespace Msgs;
    switch (id) {
    case FormPrintSelectGreek:
    case FormPrintSelectHebrew:
    case FormPrintSelectNotes:
    case FormPrintSelectVersions:
    case FormSelectAlternateVersions:
    case FormSelectDictionaries:
    case FormSelectGreekLexicon:
    case FormSelectHebrewLexicon:
    case FormSelectLibrary:
    case FormSelectNotes:
    case FormSelectShowTabs:
    case FormSelectTopicsBooks:
    case FormSelectVersions: return true;
    default: return false;
    }
}

// Selects Row, or the last item when Row is past the end (none when empty).
void SelectRowOrLast(QListWidget *list, int row)
{
    // Taking the last item empties the list, and the row computed below would then be -1.
    if (list->count() == 0)
        return;
    // With five items and row 4 taken, four are left and min(4, 3) selects row 3. Taken from the
    // middle, the same row number already means the item that followed.
    list->setCurrentRow(std::min(row, list->count() - 1));
}

void SelectFirst(QListWidget *list)
{
    if (list->count() > 0)
        list->setCurrentRow(0);
}

// Moves the selection by Step within List, never past either end.
void MoveSelection(QListWidget *list, int step)
{
    // Without this, the upper bound below would be -1, under the lower bound 0, which std::clamp
    // does not allow.
    if (list->count() == 0)
        return;
    // With no current row (-1), a step either way lands on row 0: -2 and 0 both clamp to 0.
    const int row = std::clamp(list->currentRow() + step, 0, list->count() - 1);
    list->setCurrentRow(row);
}

} // namespace

TMultiSelect::TMultiSelect(QWidget *parent) : VB::TVBDialog(parent)
{
    setObjectName(QStringLiteral("MultiSelect"));
    resize(DesignWidth, DesignHeight);
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(2);
    Panel1->setGeometry(0, 0, DesignWidth, DesignHeight);
    SelectFromLab = new QLabel(Panel1);
    SelectFromLab->setObjectName(QStringLiteral("SelectFromLab"));
    SelectFromLab->setGeometry(ListLeft, 8, ListWidth, 20);
    SelectFrom = new QListWidget(Panel1);
    SelectFrom->setObjectName(QStringLiteral("SelectFrom"));
    SelectFrom->setGeometry(ListLeft, 30, ListWidth, ListHeight);
    SelectedLab = new QLabel(Panel1);
    SelectedLab->setObjectName(QStringLiteral("SelectedLab"));
    SelectedLab->setGeometry(ListLeft, 140, ListWidth, 20);
    Selected = new QListWidget(Panel1);
    Selected->setObjectName(QStringLiteral("Selected"));
    Selected->setGeometry(ListLeft, 162, ListWidth, ListHeight);
    SelectFromLab->setBuddy(SelectFrom);
    SelectedLab->setBuddy(Selected);
    CmdOK = VB::DialogButton(Panel1, "CmdOK", QStringLiteral("OK*"), ButtonAt(112));
    CmdExit = VB::DialogButton(Panel1, "CmdExit", QStringLiteral("Exit*"), ButtonAt(202));
    CmdHelp = VB::DialogButton(Panel1, "CmdHelp", QStringLiteral("Help*"), ButtonAt(292));

    // A mouse press makes the clicked item current before itemClicked arrives, so the handlers can
    // work from the current row alone, just as they do for Space.
    connect(SelectFrom, &QListWidget::itemClicked, this, [this] { SelectFromClick(); });
    connect(Selected, &QListWidget::itemClicked, this, [this] { SelectedClick(); });
    connect(CmdOK, &QPushButton::clicked, this, &TMultiSelect::CmdOKClick);
    connect(CmdExit, &QPushButton::clicked, this, &TMultiSelect::CmdExitClick);
    connect(CmdHelp, &QPushButton::clicked, this, &TMultiSelect::CmdHelpClick);
}

TMultiSelect::~TMultiSelect() = default;

// MultiSelect false keeps at most one item chosen. The check list is only remembered here; its
// items are read when the form is first shown.
void TMultiSelect::FormInit(QListWidget *MultiCheckList, Msgs::TMessageId SelectType, bool MultiSelect)
{
    if (UsesSelectionHelp(SelectType)) {
        HelpNo = Msgs::HelpVIPreSelectItems;
    } else if (SelectType == Msgs::FormSelectSearchItems) {
        HelpNo = Msgs::HelpVISearchSelect;
    } else {
        // The selector still works; only its help topic is the general one.
        HelpNo = Msgs::HelpVIPreSelectItems;
        IOLib::SignalContinue(QStringLiteral("MultiSelect:FormInit - Missing form: ") + Msgs::MessageName(SelectType));
    }
    CheckList = MultiCheckList;
    MultiSelection = MultiSelect;
    // The three texts are read in sequence: the form's message first, then the next message twice.
    // Another message fetched in between, or a changed order, would put the wrong text in the
    // caption or over a list.
    setWindowTitle(Msgs::GetMessage(SelectType));
    SelectFromLab->setText(Msgs::GetMessage(Msgs::mgNextMessage));
    SelectedLab->setText(Msgs::GetMessage(Msgs::mgNextMessage));
    Msgs::ClearExcessMessageLines();
}

// Copies only the texts, so the caller's items stay where they are. An item that is partially
// checked counts as not ticked.
void TMultiSelect::FormShowRtn()
{
    SelectFrom->clear();
    Selected->clear();
    if (CheckList) {
        for (int i = 0; i < CheckList->count(); ++i) {
            const QListWidgetItem *item = CheckList->item(i);
            const bool ticked = item->checkState() == Qt::Checked;
            // With single choice the first ticked item wins. If B and D are both ticked, B is
            // chosen and D goes to the available list, so OK will untick D.
            if (ticked && (MultiSelection || Selected->count() == 0))
                Selected->addItem(item->text());
            else
                SelectFrom->addItem(item->text());
        }
    }
    SelectFirst(SelectFrom);
    SelectFirst(Selected);
    Common::SetFormDefaults(this);
}

void TMultiSelect::showEvent(QShowEvent *event)
{
    // A form can get more than one show event, and filling the lists again would throw away the
    // moves the user has made since the first.
    if (!shown_) {
        shown_ = true;
        FormShowRtn();
    }
    VB::TVBDialog::showEvent(event);
}

// Works the same for mouse and Space. For example, with single choice, available A, B, C and
// chosen X, taking B gives chosen B, X; X then goes back, leaving A, C, X, and row 1 now selects
// C.
void TMultiSelect::SelectFromClick()
{
    // An empty list has current row -1, so Space in it does nothing.
    const int row = SelectFrom->currentRow();
    if (row < 0)
        return;
    // takeItem gives up ownership of the item and insertItem takes it over, so the same object
    // moves and nothing has to be deleted.
    Selected->insertItem(0, SelectFrom->takeItem(row));
    // One choice only: the one chosen before goes back to the end of the list.
    if (!MultiSelection && Selected->count() > 1)
        SelectFrom->addItem(Selected->takeItem(1));
    // Selects the newcomer at the top, so that going to the other list and pressing Space undoes
    // the move.
    Selected->setCurrentRow(0);
    SelectRowOrLast(SelectFrom, row);
}

// The way back has no single-choice case, since it can only shorten the chosen list. It may leave
// that list empty, and OK then unticks everything.
void TMultiSelect::SelectedClick()
{
    const int row = Selected->currentRow();
    if (row < 0)
        return;
    SelectFrom->insertItem(0, Selected->takeItem(row));
    SelectFrom->setCurrentRow(0);
    SelectRowOrLast(Selected, row);
}

// Clears every tick first and then sets those chosen, so items moved back to the available list
// end up unticked. Items are found again by their text, as the two lists keep no link to the
// caller's rows.
void TMultiSelect::CmdOKClick()
{
    if (CheckList) {
        // The caller's list is not silenced: code connected to its itemChanged signal sees a tick
        // that is kept go off and come on again.
        for (int i = 0; i < CheckList->count(); ++i)
            CheckList->item(i)->setCheckState(Qt::Unchecked);
        for (int s = 0; s < Selected->count(); ++s) {
            const QString text = Selected->item(s)->text();
            for (int i = 0; i < CheckList->count(); ++i) {
                if (CheckList->item(i)->text() == text) {
                    CheckList->item(i)->setCheckState(Qt::Checked);
                    break;
                }
            }
        }
    }
    accept();
}

void TMultiSelect::CmdExitClick() { reject(); }

void TMultiSelect::CmdHelpClick() { Msgs::TB_Help(HelpNo); }

// Space and the arrows are handled here and not passed on, so the list widget's own use of these
// keys does not run as well. Modifiers are not looked at.
bool TMultiSelect::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == SelectFrom || watched == Selected)) {
        // The cast holds because watched was just found to be one of the two lists.
        auto *list = static_cast<QListWidget *>(watched);
        const auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Space:
            if (list == SelectFrom)
                SelectFromClick();
            else
                SelectedClick();
            return true;
        case Qt::Key_Up: MoveSelection(list, -1); return true;
        case Qt::Key_Down: MoveSelection(list, 1); return true;
        default: break;
        }
    }
    return VB::TVBDialog::eventFilter(watched, event);
}

// ShowForm frees the form, so the pointer must not be used after that call. The result is already
// in the check list by then.
void DoMultiSelect(QListWidget *CheckListBox, Msgs::TMessageId SelectType, bool MultiSelect, QWidget *Owner)
{
    auto *form = new TMultiSelect(Owner);
    form->FormInit(CheckListBox, SelectType, MultiSelect);
    VB::ShowForm(form);
}
