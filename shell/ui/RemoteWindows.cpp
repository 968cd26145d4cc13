#include "shell/ui/RemoteWindows.h"

#include "core/ui/ModalForms.h"
#include "engine/DLLCalls.h"
#include "shell/FServer.h"
#include "shell/ui/Quorvel.h"
#include "textwin/ui/MdiCTL.h"
#include "textwin/ui/Mdicform.h"

#include <QAction>
#include <QApplication>
#include <QPointer>

namespace RemoteWindows {

namespace RemoteWindowsUnit {

QString CurrentPassage()
{
    for (int i = 0; i < MdiCTL::GetChildCount(); ++i) {
        TMdiChild *child = MdiCTL::GetChildren(i);
        if (child && child->FormId == ctVSN)
            return DLLCalls::VrsToRef(VSN, child->NotePtr, child->CurrentVerse(), fmXrefStandard);
    }
    return QString();
}

// A passage window of a Bible version follows the verse; without one nothing
// moves and no window opens.
void SyncToVerseNumber(TMdiForm &form, int verse)
{
    if (form.isMinimized())
        form.showNormal();
    for (int i = 0; i < MdiCTL::GetChildCount(); ++i)
        if (TMdiChild *child = MdiCTL::GetChildren(i))
            if (QWidget *frame = child->Frame(); frame && frame->isMinimized())
                frame->showNormal();
    TMdiChild *child = nullptr;
    if (MdiCTL::FindChild(ctVSN, ctVSN, {VSN}, child, true) && child)
        child->FormSync(verse);
}

void ServeMinimised(TMdiForm &form)
{
    form.RunCommand(miWindowCloseAllWindows);
    if (QAction *panel = form.MenuItem(miWindowResourcesMenu); panel && panel->isChecked())
        form.RunCommand(miWindowResourcesMenu);
    form.showMinimized();
}

void CloseProgram(TMdiForm &form)
{
    form.showNormal();
    form.close();
}

} // namespace RemoteWindowsUnit

using namespace RemoteWindowsUnit;

void Install(TMdiForm &Form)
{
    FServer::TWindowHooks &hooks = FServer::WindowHooks();
    hooks.CurrentPassage.Set(&CurrentPassage);
    hooks.SyncToVerseNumber.Set([&Form](TNotePtr, int verse) { SyncToVerseNumber(Form, verse); });
    // Closing every window under a running modal form would delete the code
    // that waits on the form: that waits until the form is answered.
    QPointer<TMdiForm> form(&Form);
    hooks.ServeMinimised.Set([form] {
        ModalForms::OutsideModalLoops([form] {
            if (form)
                ServeMinimised(*form);
        });
    });
    // The client's "Reply: CloseServer" goes out before the program ends.
    hooks.CloseProgram.Set([form] {
        ModalForms::AfterThisEvent([form] {
            if (form)
                CloseProgram(*form);
        });
    });
    hooks.State.Set([&Form]() -> TMdiFormState * { return &Form; });
}

void Uninstall() { FServer::ResetWindowHooks(); }

} // namespace RemoteWindows
