#pragma once
// The analytical tool menu (AnalyticalNTCheck): the batch checks and builders
// of the analytical module's editors, chosen from one MultipleChoice list.
// The desktop dispatcher opens it for a desktop whose title holds "Analytical".
//
// An item whose routine is not built is left out of the list; the captions
// keep their numbers, so an item is always found by the same number.
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace AnalyticalMenu {

constexpr int ItemCount = 11;

// The routine of each item 1..11 (index 0 unused); an empty one is not shown.
using TItemRoutine = std::function<void()>;
std::array<TItemRoutine, ItemCount + 1> &Items();
// The routines of every item.
void InstallItems();
void ResetItems();

// The fixed captions of items 1..11 (index 0 unused) and of "Exit".
const QStringList &Captions();
extern const QString MenuTitle;

// Shows the menu (hourglass while it is up and while the item runs) and runs
// the chosen item; Exit or closing the menu runs nothing.
void AnalyticalNTCheck();

} // namespace AnalyticalMenu
