#include "translation/ui/TranslationUiInstall.h"

#include "core/KyvTypes.h"
#include "core/MainForm.h"
#include "notes/SmartMse.h"
#include "notes/ui/SmartMseMemo.h"
#include "shell/FrameHooks.h"
#include "shell/ShellCommands.h"
#include "translation/TranslationHooks.h"
#include "translation/ui/LanguageConversionForm.h"
#include "translation/ui/LanguageTranslationToolForm.h"

#include <QCursor>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QWidget>

namespace Translation {

namespace {

// The press reaches the workbench before the memo moves its caret: the
// position under the mouse is where the stretch goes.
int MousePosition(QPlainTextEdit *Memo)
{
    const QPoint point = Memo->viewport()->mapFromGlobal(QCursor::pos());
    if (Memo->viewport()->rect().contains(point))
        return Memo->cursorForPosition(point).position();
    return Memo->textCursor().selectionStart();
}

// The workbench edits translation note sets, never the analytical module,
// so its moves take the plain rules.
void InstallSmartMouse()
{
    TranslationHooks::THooks &hooks = TranslationHooks::Hooks();
    hooks.SmartMouseClear.Set([] { SmartMse::SmartMouseClear(); });
    hooks.SmartMouseDown.Set([](QObject *, QPlainTextEdit *Memo, int Button, int Shift, bool) {
        if (!Memo)
            return false;
        SmartMse::SetMousePosition(MousePosition(Memo));
        SmartMse::TMemoText text(Memo);
        return SmartMse::SmartMouseDown(text, Button, false, Shift);
    });
    hooks.SmartMouseUp.Set([](QObject *, QPlainTextEdit *Memo, int Button, int Shift, bool, const QString &ModuleAbr) {
        if (!Memo)
            return false;
        SmartMse::TMemoText text(Memo);
        return SmartMse::SmartMouseUp(text, Button, ModuleAbr, false, Shift);
    });
}

} // namespace

TLanguageTranslationToolForm *ToolsLanguageTranslationClick(QObject *Sender)
{
    TLanguageTranslationToolForm *form = TLanguageTranslationToolForm::Instance();
    if (!form) {
        QWidget *owner = Sender && MdiForm ? qobject_cast<QWidget *>(MdiForm->WindowObject()) : nullptr;
        form = new TLanguageTranslationToolForm(owner);
    }
    form->show();
    form->raise();
    form->activateWindow();
    return form;
}

TLanguageConversionForm *ToolsLanguageConversionClick()
{
    TLanguageConversionForm *form = TLanguageConversionForm::Instance();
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
    InstallSmartMouse();
    FrameHooks::Hooks().CloseTranslationWorkbench.Set([] {
        TLanguageTranslationToolForm *form = TLanguageTranslationToolForm::Instance();
        return !form || form->CloseBeforeShutDown();
    });
}

} // namespace Translation
