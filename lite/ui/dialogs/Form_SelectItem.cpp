/*
 * Fills a list with dictionary entries and turns a choice of line into a dictionary entry on
 * screen. FormInitialSelectItem records the dictionary and first entry, so that FirstEntry plus a
 * row gives the entry index from then on. A click or row change runs SelectItemChange, which
 * settles on a line with a target and calls CmdOKClick; that reads the key through
 * GetSelectedItem, shows the entry and closes the form. DctCtl is borrowed, so ForgetDictionaries
 * must run before the dictionaries are freed.
 */
#include "lite/ui/dialogs/Form_SelectItem.h"

#include "lite/data/core/DbConfiguration.h"
#include "lite/data/core/Global.h"
#include "lite/ui/text/PaintDictionary.h"
#include "lite/ui/user/History.h"

#include <QApplication>
#include <QListWidget>

namespace {

// The rows of the item picker's own controls.
const FM::TRescaleTable kSelectItemRows = {{"SelectionAreaPanel", 0, 0, 420, 595}, {"SelectItem", 10, 10, 400, 575}};

} // namespace

TFormSelectItem::TFormSelectItem(QWidget *owner) : TExitDialog(owner, "FormSelectItem", kSelectItemRows, 20)
{
    Global::TRoutine trace("Form_SelectItem.FormCreate");
    SelectionAreaPanel = Forms_Modal::MakeControl<QWidget>(BasePanel, "SelectionAreaPanel");
    SelectItem = Forms_Modal::MakeControl<QListWidget>(SelectionAreaPanel, "SelectItem");
    // Both signals are needed: clicking the row that is already current changes no row and gives
    // only itemClicked.
    QObject::connect(SelectItem, &QListWidget::itemClicked, this, [this] { SelectItemChange(); });
    QObject::connect(SelectItem, &QListWidget::currentRowChanged, this, [this] { SelectItemChange(); });
    FinishCreate();
}

void TFormSelectItem::FormInitialSelectItem(TDctCtl *dctCtl, int first, int last)
{
    Global::TRoutine trace("Form_SelectItem.FormInitialSelectItem");
    if (first == FirstEntry && dctCtl == DctCtl)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FirstEntry = first;
    DctCtl = dctCtl;
    QStringList keys;
    for (int i = first; dctCtl && i <= last; ++i)
        keys << dctCtl->TextKey(i);
    // Filling the list can move the current row, and an unblocked signal would choose an entry at
    // once.
    const QSignalBlocker blocker(SelectItem);
    FM::FMControlBeginUpdate(SelectItem);
    SelectItem->clear();
    SelectItem->addItems(keys);
    SelectItem->setCurrentRow(-1);
    FM::FMControlEndUpdate(SelectItem);
    QApplication::restoreOverrideCursor();
}

bool TFormSelectItem::HasTarget(int line) const
{
    // A key holds the module index times 100000 plus the note number: 300125 is module 3, note
    // 125, while 300000 has no target.
    return DctCtl && DctCtl->BinaryKeys(FirstEntry + line) % 100000 != 0;
}

void TFormSelectItem::SelectItemChange()
{
    const int selected = SelectItem->currentRow();
    if (choosing_ || selected < 0 || !DctCtl)
        return;
    int found = -1;
    for (int i = selected; i < SelectItem->count() && found < 0; ++i)
        if (HasTarget(i))
            found = i;
    for (int i = selected - 1; i >= 0 && found < 0; --i)
        if (HasTarget(i))
            found = i;
    if (found < 0)
        return;
    // setCurrentRow signals a row change and so re-enters this method; the flag makes that inner
    // call return before it can choose a second time.
    choosing_ = true;
    if (SelectItem->currentRow() != found)
        SelectItem->setCurrentRow(found);
    choosing_ = false;
    CmdOKClick();
}

int TFormSelectItem::GetSelectedItem(QString &moduleAbr)
{
    moduleAbr.clear();
    if (!DctCtl)
        return -1;
    const int key = DctCtl->BinaryKeys(FirstEntry + SelectItem->currentRow());
    moduleAbr = DctCtl->Modules.value(key / 100000);
    DctCtl = nullptr;
    DbConfiguration::TDBConfiguration *catalogue = DbConfiguration::Current();
    return catalogue && !moduleAbr.isEmpty() && catalogue->FindModuleAbr(moduleAbr) ? key % 100000 : -1;
}

void TFormSelectItem::CmdOKClick()
{
    if (Form_Main::FormMain && Form_Main::FormMain->FindCurrentPaintClass()) {
        QString moduleAbr;
        const int note = GetSelectedItem(moduleAbr);
        if (note != -1)
            PaintDictionary::ShowDictionaryEntry(moduleAbr, note);
    }
    CmdTerminate(1);
}

void TFormSelectItem::CmdExitClick()
{
    // Clearing must not signal a choice, and FirstEntry of -1 makes the next request fill the list
    // afresh.
    const QSignalBlocker blocker(SelectItem);
    SelectItem->clear();
    FirstEntry = -1;
    CmdTerminate(2);
}

void TFormSelectItem::CmdTerminate(int result)
{
    History::PushCurrentState(15);
    Forms_Modal::DestroyModalForm(mfFormSelectItem, result);
}

namespace Form_SelectItem {

void ForgetDictionaries()
{
    if (auto *form = static_cast<TFormSelectItem *>(Forms_Modal::Form(mfFormSelectItem))) {
        form->DctCtl = nullptr;
        form->FirstEntry = -1;
    }
}

} // namespace Form_SelectItem
