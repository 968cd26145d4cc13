/*
 * Hooks the translation forms into the shell: InstallUiServices registers two command handlers and
 * a close hook, and each looks up the form's current instance when called, so no form pointer is
 * kept here.
 */
#include "translation/ui/TranslationUiInstall.h"

#include "core/KyvTypes.h"
#include "core/MainForm.h"
#include "shell/FrameHooks.h"
#include "shell/ShellCommands.h"
#include "translation/ui/LanguageConversionForm.h"
#include "translation/ui/LanguageTranslationToolForm.h"

#include <QWidget>

namespace Translation {

TLanguageTranslationToolForm *ToolsLanguageTranslationClick(QObject *Sender)
{
    TLanguageTranslationToolForm *form = TLanguageTranslationToolForm::Instance();
    if (!form) {
        // A null MdiForm, or a window object that is not a QWidget, also leaves the form without
        // an owner.
        QWidget *owner = Sender && MdiForm ? qobject_cast<QWidget *>(MdiForm->WindowObject()) : nullptr;
        form = new TLanguageTranslationToolForm(owner);
    }
    form->show();
    // show() alone does not bring an already visible window to the front.
    form->raise();
    form->activateWindow();
    return form;
}

TLanguageConversionForm *ToolsLanguageConversionClick()
{
    TLanguageConversionForm *form = TLanguageConversionForm::Instance();
    // Ownership here does not depend on how the command was invoked.
    if (!form)
        form = new TLanguageConversionForm(MdiForm ? qobject_cast<QWidget *>(MdiForm->WindowObject()) : nullptr);
    form->show();
    form->raise();
    form->activateWindow();
    return form;
}

void InstallUiServices()
{
    ShellCommands::Handler(miToolsLanguageTranslation).Set([](QObject *sender) { ToolsLanguageTranslationClick(sender); });
    ShellCommands::Handler(miToolsLanguageConversion).Set([](QObject *) { ToolsLanguageConversionClick(); });
    FrameHooks::Hooks().CloseTranslationWorkbench.Set([] {
        TLanguageTranslationToolForm *form = TLanguageTranslationToolForm::Instance();
        // With no workbench this yields true without creating one; otherwise the form's own answer
        // is passed on.
        return !form || form->CloseBeforeShutDown();
    });
}

} // namespace Translation
