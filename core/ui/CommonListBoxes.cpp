/*
 * Sorts list items by their text without moving the items: texts and check marks are copied into a
 * TStringList, SortStrings orders it, and the result is written back row by row. Anything else
 * stored on an item therefore stays at its row. Both public functions share this path and differ
 * only in carrying the check marks.
 */
#include "core/ui/CommonListBoxes.h"

#include "core/Common.h"

#include <QListWidget>
#include <QScrollBar>

namespace Common {

namespace {

int SortItems(QListWidget *listBox, bool keepChecks)
{
    if (!listBox)
        return -1;
    const int oldIndex = listBox->currentRow();
    if (listBox->count() < 2)
        return oldIndex;
    const int oldTop = listBox->verticalScrollBar() ? listBox->verticalScrollBar()->value() : 0;

    listBox->setUpdatesEnabled(false);
    TStringList lines;
    for (int i = 0; i < listBox->count(); ++i) {
        const QListWidgetItem *item = listBox->item(i);
        // The check mark travels in the line's object slot.
        lines.AddObject(item->text(), keepChecks ? qintptr(item->checkState()) : 0);
    }
    const int newIndex = SortStrings(lines, oldIndex);
    for (int i = 0; i < lines.Count(); ++i) {
        QListWidgetItem *item = listBox->item(i);
        item->setText(lines[i]);
        if (keepChecks)
            item->setCheckState(Qt::CheckState(lines.Objects(i)));
    }
    if (newIndex >= 0)
        listBox->setCurrentRow(newIndex);
    if (newIndex != oldIndex && listBox->verticalScrollBar())
        listBox->verticalScrollBar()->setValue(std::max(newIndex + oldTop - oldIndex, 0));
    listBox->setUpdatesEnabled(true);
    return newIndex;
}

} // namespace

int SortListBox(QListWidget *listBox)
{
    return SortItems(listBox, false);
}

int SortCheckListBox(QListWidget *checkListBox)
{
    return SortItems(checkListBox, true);
}

} // namespace Common
