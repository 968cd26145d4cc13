#include "shell/ui/StudyCommands.h"

#include "core/KyvTypes.h"
#include "core/MsgIds.h"
#include "core/ui/VBUi.h"
#include "shell/ShellCommands.h"
#include "shell/ui/ItemPicker.h"
#include "shell/ui/PassagePicker.h"
#include "shell/ui/Quorvel.h"

namespace StudyCommandsUnit {

// A picker that already did its work while it was prepared (one topical
// module presses OK at once) is not shown.
template <class Picker> void ShowPicker(Picker *Dialog, const StudyCommands::TFormRequest &Request)
{
    Dialog->FormInit(Request.Sender, Msgs::TMessageId(Request.Mode));
    if (Dialog->Done)
        delete Dialog;
    else
        VB::ShowForm(Dialog);
}

void ShowRequestedForm(const StudyCommands::TFormRequest &Request)
{
    QWidget *owner = MdiForm ? qobject_cast<QWidget *>(MdiForm->WindowObject()) : nullptr;
    if (Request.Form == QLatin1String("TShowPass"))
        ShowPicker(new TShowPass(owner), Request);
    else if (Request.Form == QLatin1String("TShowTopics"))
        ShowPicker(new TShowTopics(owner), Request);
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
    Handler(miViewTopic).Set(dialog("TShowTopics", Msgs::FormViewTopicsBook));
    Handler(miViewDefinition).Set(dialog("TShowTopics", Msgs::FormViewDefinitions));
    Handler(miEditModule).Set(dialog("TShowTopics", Msgs::FormEditTopicBookLexicon));
}

} // namespace StudyCommands
