#pragma once
// Sorting the items of list boxes and check-list boxes in place, keeping the
// selected item and its distance from the top line.
class QListWidget;

namespace Common {

// Returns the new index of the selected item.
int SortListBox(QListWidget *listBox);
// The same, and every item keeps its check mark.
int SortCheckListBox(QListWidget *checkListBox);

} // namespace Common
