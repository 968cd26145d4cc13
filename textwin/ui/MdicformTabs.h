#pragma once
// The row of version or note-set tabs of a text window (part of unit
// Mdicform): which modules become tabs, and what a change of tab does. Each
// tab's text is a module abbreviation and its data the text position of the
// window's first visible line when the tab was left.
#include <QString>

class QTabBar;
class TMdiChild;

namespace MdicformTabs {

// Refills the tabs when the tab panel is shown (none otherwise) and lays the
// window out again.
void ShowTabs(TMdiChild *Child);
// The tabs of the window's module kind, whether or not the panel is shown;
// the number of tabs filled (tabs beyond it are left for ShowTabs to delete).
int FillTabs(TMdiChild *Child);
// Puts Abr at tab Count (or appends it) unless a tab up to Count holds it
// already; only listed modules, unless the list is empty, the window is
// neither a Bible nor a note-set window, or Force.
void TabControlAdd(const TMdiChild *Child, int &Count, QTabBar *Tabs, const QString &Abr, bool Force);
void TabControlDelete(int Count, QTabBar *Tabs);

// The tab being left remembers where the window stood.
void TabControlChanging(TMdiChild *Child);
// The chosen tab's module is shown (the current item goes to the history).
void TabControlChange(TMdiChild *Child);
// Screen-reader mode: leaving the tab row opens the next tab instead.
void TabControlExit(TMdiChild *Child);

// Selects tab Index without running the change.
void SelectTabQuietly(TMdiChild *Child, int Index);
// The stored position of the tab showing Abr; -1 when there is no such tab.
int StoredTabPosition(TMdiChild *Child, const QString &Abr);

// The tab list of the main window becomes the list the module queries read
// and extend (Common::IsWindowTabModule, AddWindowTabModule).
void UseMainWindowTabList();

} // namespace MdicformTabs
