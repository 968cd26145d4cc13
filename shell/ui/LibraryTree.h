#pragma once
// A library shown as a tree (the widget half of unit LibCtl): the library
// modules offered, the outline of the chosen one loaded into the tree (one
// node per outline line, its depth from the tabs), and the chosen node
// followed: a heading opens or closes, a link opens its target.
#include "core/KyvTypes.h"
#include "search/ui/Dctnry.h"
#include "shell/ui/ShellUiHooks.h"

class QTreeWidget;

namespace LibraryTree {

bool ShowLibrary(TNoteType &NoteType, TNotePtr &NotePtr, int &NoteNmbr, TLibrary &Lib);
bool ShowLibraryForModule(TNoteType NoteType, TNotePtr NotePtr, int NoteNmbr, TLibrary &Lib);
// The absolute index of the selected node (the title is 0), -1 when none.
int LibraryItemIndex(QTreeWidget *Tree);
bool LibraryExec(TNoteType &NoteType, TNotePtr &NotePtr, int NoteNmbr, TLibrary &Lib);

void Install();

} // namespace LibraryTree
