#pragma once
// The Window menu beyond the arrangements: the list of open windows after
// its separator, Close All (which saves the desktop first), the quick-study
// panel's item, and the View menu's projector mode, which turns the current
// desktop into one large-print window for presenting and back.
#include "core/Services.h"
#include "shell/ui/ShellUiHooks.h"

#include <QString>

class QAction;
class QObject;
class TMdiForm;

namespace WindowMenu {

// The quick-study panel's own routines, which the program installs in the
// hooks of WindowMenu::Panel() (shell/ui/ShellUiHooks.h).
void SwitchPanelOn();
void ShowPanelLibraryPage();
void ShowPanelFavouritesPage();

// The text windows' list items, after the separator "WindowBar2".
void WindowListAdd(TMdiForm &Form, QObject *Child, const QString &Caption);
void WindowListDelete(TMdiForm &Form, QObject *Child);
void WindowListUpdate(TMdiForm &Form, QObject *Child, const QString &Caption);
// The list item of Child; null when it has none.
QAction *WindowListItem(TMdiForm &Form, QObject *Child);
// Brings the window of a list item forward.
void WindowListClick(QObject *Child);

void WindowCloseAllWindowsClick(TMdiForm &Form);
void WindowResourcesMenuClick(TMdiForm &Form);

// Turns projector mode on or off (the item's check mark says which).
void ViewProjectorModeClick(TMdiForm &Form);
// The projector's text: the family asked for and how many times larger.
constexpr const char *ProjectorFontName = "Tahoma";
constexpr int ProjectorFontScale = 4;
// The screens the desktop has (the routine of Screens().ScreenCount).
int ScreensOnOffer();

// Installs the handlers and the text windows' list hooks.
void Install(TMdiForm &Form);

} // namespace WindowMenu
