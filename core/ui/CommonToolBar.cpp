/*
 * Forwards the button routines to hooks kept in one function-local static, built at first use, and
 * posts the dictionary command, so DoClick returns before the main window handles it.
 */
#include "core/ui/CommonToolBar.h"

#include "core/MainForm.h"
#include "core/WinSysCalls.h"
#include "core/WinSysMessages.h"

#include <QAction>

namespace Common {

TToolBarRoutines &ToolBarRoutines()
{
    static TToolBarRoutines routines;
    return routines;
}

void SetButtons() { ToolBarRoutines().SetButtons(); }

void SetButtonsForFloatingWindowLookups() { ToolBarRoutines().SetButtonsForFloatingWindowLookups(); }

void DoClick(const QAction *MenuItem)
{
    if (!MenuItem || !MenuItem->isEnabled() || !MdiForm)
        return;
    WinSys::SysPostMessage(MdiForm->WindowObject(), WinSys::CM_ExecuteDictionary, 0, 0);
}

} // namespace Common
