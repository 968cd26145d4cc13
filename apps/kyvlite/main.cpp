// KyvLite: the companion reader of the modules that Kyv prepares.
//
// KYV_DIALOG_ANSWERS, when set, answers every box from a comma-separated list
// of buttons ("OK,Yes") instead of showing it, and logs each answer in
// KYVLite.Log: batch runs and the tests that start the reader as a process.
#include "lite/data/core/Debug.h"
#include "lite/ui/main/Form_Main.h"
#include "lite/ui/main/KyvLite.h"
#include "platform/Dialogs.h"
#include "platform/ui/WidgetDialogs.h"

#include <memory>

namespace {

class TLoggedScriptedDialogs : public Platform::TDialogService {
public:
    explicit TLoggedScriptedDialogs(const QString &script) : answers_(Platform::TScriptedDialogs::FromScript(script)) {}
    Platform::TDialogButton Show(const Platform::TDialogRequest &request) override
    {
        const Platform::TDialogButton answer = answers_->Show(request);
        Debug::AppendLogLine(QStringLiteral("Dialog answered ") + Platform::ButtonName(answer) +
                                 QStringLiteral(": ") + request.Text,
                             true);
        return answer;
    }

private:
    std::unique_ptr<Platform::TScriptedDialogs> answers_;
};

} // namespace

int main(int argc, char **argv)
{
    TLiteApplication app(argc, argv);
    std::unique_ptr<Platform::TDialogService> dialogs;
    if (qEnvironmentVariableIsSet("KYV_DIALOG_ANSWERS"))
        dialogs = std::make_unique<TLoggedScriptedDialogs>(qEnvironmentVariable("KYV_DIALOG_ANSWERS"));
    else
        dialogs = std::make_unique<Platform::TWidgetDialogs>();
    Platform::SetDialogService(dialogs.get());
    const int code = KyvLite::ProgramBlock([] { return std::make_unique<TFormMain>(); });
    Platform::SetDialogService(nullptr);
    return code;
}
