/*
 * Supplies the start-up sequence with its user interaction. Install puts these routines into the
 * hooks of Startup::Ui(), and the sequence runs them from there. Answers travel back through a
 * return value, the saved user configuration, or RejectFlg in the main window's state.
 */
#include "shell/ui/StartupUi.h"

#include "core/IOLibSignal.h"
#include "core/KyvTypes.h"
#include "core/Msgs.h"
#include "core/StrngLst.h"
#include "core/WinSysLog.h"
#include "core/ui/LanguageForm.h"
#include "platform/Dialogs.h"
#include "shell/Configur.h"
#include "shell/ConfigureUserSystem.h"
#include "shell/MdiFormState.h"

#include <QCoreApplication>

namespace StartupUi {

int ChooseLanguage()
{
    // When the form sees no need to ask, its OK routine runs unseen, so the choice is applied by
    // the same path as a user's click. A SystemError is logged and becomes -1.
    try {
        TLanguage form;
        const int count = form.Choice().Count();
        if (form.ShouldShow())
            form.exec();
        else
            form.CmdOKClick();
        return count;
    } catch (const SystemError &error) {
        WinSys::StartupLog(error.Message());
        return -1;
    }
}

void ShowOpeningNotice(TMdiFormState &State)
{
    // The first message line becomes the caption and the rest the body; with no lines both stay
    // empty.
    TStringList lines;
    Msgs::GetMessageList(Msgs::StatusConsumerLicence, lines);
    Platform::TDialogRequest request;
    request.Kind = Platform::TDialogKind::MessageDialog;
    request.Type = Platform::TDialogType::Information;
    request.Caption = lines.Count() > 0 ? lines.Strings(0) : QString();
    QStringList text;
    for (int i = 1; i < lines.Count(); ++i)
        text.append(lines.Strings(i));
    request.Text = text.join(QLatin1Char('\n'));
    request.Buttons = Platform::dbYes | Platform::dbNo | Platform::dbHelp;
    request.DefaultButton = Platform::dbYes;
    request.PersonOnly = true;
    // Only Help loops. Closing without Yes or No leaves RejectFlg as it was and saves nothing.
    for (;;) {
        const Platform::TDialogButton answer = Platform::Dialogs().Show(request);
        if (answer == Platform::dbHelp) {
            Msgs::TB_Help(Msgs::HelpTutorial);
            continue;
        }
        if (answer == Platform::dbYes) {
            Configur::UserConfiguration.OptDoNotShowSplashMenu = true;
            Configur::SaveUserConfiguration();
            State.RejectFlg = false;
        } else if (answer == Platform::dbNo) {
            State.RejectFlg = true;
        }
        return;
    }
}

void ConfigureUserSystemDefaults(TMdiFormState &State)
{
    ConfigureUserSystem::CmdOKClick(State, ConfigureUserSystem::FormCreate());
    WinSys::StartupLog(QStringLiteral("ConfigureUserSystem: first-install options taken as offered"));
}

void Install()
{
    Startup::TStartupUi &ui = Startup::Ui();
    ui.ChooseLanguage.Set(&ChooseLanguage);
    ui.ShowOpeningNotice.Set(&ShowOpeningNotice);
    ui.ShowConfigureUserSystem.Set(&ConfigureUserSystemDefaults);
    ui.FormShow.Set([] { QCoreApplication::processEvents(); });
}

} // namespace StartupUi
