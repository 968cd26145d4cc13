#pragma once
// The menu builders of unit poprtns: which of the 42 standard items a text
// window's pop-up menu shows for its role and its module's features
// (PopView), the four submenus of note sets, versions, alternate versions and
// the window's history with their digit shortcuts, the item that names a
// module, the rebuild of every window's menu after a note set was made, and
// opening a menu from the keyboard.
//
// Submenu entries are made when first needed and then reused: before each
// fill every entry is unchecked, made non-default, hidden, disabled and
// stripped of its shortcut, so the filled entries are the enabled ones at
// the head of the list. An entry's data is its position in the list (for
// the history: the history entry's index).
#include "core/VirtualKeys.h"
#include "textwin/poprtns.h"

#include <QKeySequence>
#include <QList>

#include <functional>

class QAction;
class QMenu;
class TMdiChild;

using TPopItems = QList<QAction *>;

namespace poprtns {

// The five digit-shortcut families: note sets Ctrl, versions Shift,
// alternate versions Alt, history Ctrl+Shift.
enum TPopShift : uint8_t { psAlt = 0, psCtrl = 1, psShift = 2, psCtrlAlt = 3, psCtrlShift = 4 };
// The shortcut of Digit (0..9) in family Shift; empty for other digits.
QKeySequence PopShortCut(TPopShift Shift, int Digit);
// Builds the shortcut table (program start-up).
void InitialPopRtns();

// The visibility table: whether role Msg shows standard item Item.
bool PopViewShown(int Item, TControlMessage Msg);

// Sets up the window's standard items and submenus for role Msg.
void PopView(TMdiChild *Child, TControlMessage Msg);

using TPopClick = std::function<void(QAction *Item)>;
// The note sets (or lexicons) of NoteType, checked where they have item
// NoteNmbr; true when any was listed.
bool PopLoadNotes(TMdiChild *Child, TNoteType NoteType, int NoteNmbr, TPopItems &Items, const TPopClick &OnClick);
// The selected versions; the version list (IsAlt false) only those that may
// be shown instead of Version, the alternate list checks AltVersions.
void PopLoadVersions(TMdiChild *Child, TPopItems &Items, TNotePtr DefaultVersion, TNotePtr Version,
                     const TAltVersion &AltVersions, bool IsAlt, const TPopClick &OnClick);
// The window's history from the newest entry; true when any.
bool PopLoadWindowList(TMdiChild *Child, TPopItems &Items, const TPopClick &OnClick);

// The position of the first filled entry whose caption names module
// NotePtr, -1 when none.
int PopLookup(TNotePtr NotePtr, const TPopItems &Items);
// PopLookup of each in turn: -1 as soon as one is missing (and for none),
// else the position of the last.
int PopLookups(const QList<TNotePtr> &NotePtrs, const TPopItems &Items);

// Rebuilds the menus of the windows whose lists still hold their modules.
void PopMenuRefresh();

// Shift+F10 (Shift alone) or the menu key (with any modifiers), as virtual-key
// codes, opens Menu at the mouse pointer and clears Key (true); other keys
// pass (false).
bool PopShiftF10(QMenu *Menu, int &Key, TShiftState Shift);

} // namespace poprtns
