#include "shell/ui/StudyCommands.h"

#include "core/KyvTypes.h"
#include "core/MsgIds.h"
#include "core/ui/VBUi.h"
#include "shell/ShellCommands.h"
#include "shell/ui/PassagePicker.h"
#include "shell/ui/Quorvel.h"

namespace StudyCommandsUnit {

void ShowRequestedForm(const StudyCommands::TFormRequest &Request)
{
    QWidget *owner = MdiForm ? qobject_cast<QWidget *>(MdiForm->WindowObject()) : nullptr;
    if (Request.Form == QLatin1String("TShowPass")) {
        auto *dialog = new TShowPass(owner);
        dialog->FormInit(Request.Sender, Msgs::TMessageId(Request.Mode));
        VB::ShowForm(dialog);
    }
}

} // namespace StudyCommandsUnit

namespace StudyCommands {

Services::THook<void(const TFormRequest &)> &FormFactory()
{
    static Services::THook<void(const TFormRequest &)> factory("StudyCommands.FormFactory",
                                                               &StudyCommandsUnit::ShowRequestedForm);
    return factory;
}

void Install(TMdiForm &Form)
{
    Q_UNUSED(Form);
    using ShellCommands::Handler;
    const auto dialog = [](const char *form, int mode) {
        return [form, mode](QObject *sender) { FormFactory()({QLatin1String(form), mode, false, sender}); };
    };
    Handler(miViewPassage).Set(dialog("TShowPass", Msgs::FormViewPassage));
    Handler(miViewNote).Set(dialog("TShowPass", Msgs::FormViewNotes));
    Handler(miEditNote).Set(dialog("TShowPass", Msgs::FormEditNotes));
}

} // namespace StudyCommands
