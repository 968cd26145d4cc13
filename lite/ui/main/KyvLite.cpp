#include "lite/ui/main/KyvLite.h"

#include "lite/data/core/DbConfiguration.h"
#include "lite/data/core/Debug.h"
#include "lite/data/db/DataBase.h"
#include "lite/data/core/Global.h"
#include "lite/ui/main/Form_Main.h"
#include "lite/ui/main/SystemClipboard.h"
#include "platform/Dialogs.h"
#include "platform/Termination.h"

TLiteApplication::TLiteApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    SystemClipboard::Install();
}

bool TLiteApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const TModuleDamaged &damage) {
        HandleModuleDamage(damage);
    } catch (const std::exception &e) {
        HandleException(KyvLite::ExceptionMessage(e));
    } catch (...) {
        HandleException(QStringLiteral("Unknown exception"));
    }
    return false;
}

void TLiteApplication::HandleModuleDamage(const TModuleDamaged &damage)
{
    // The module's fault, not the reader's: one message and the module left
    // out, without the report of a fault in the reader.
    if (DbConfiguration::TDBConfiguration *catalogue = DbConfiguration::Current()) {
        try {
            catalogue->LeaveOutModule(damage.Module, damage.Cause());
            return;
        } catch (...) {
        }
    }
    HandleException(KyvLite::ExceptionMessage(damage));
}

void TLiteApplication::HandleException(const QString &message)
{
    try {
        const Form_Main::TExceptionEvent event = Form_Main::ExceptionEvent();
        if (event) {
            event(message);
            return;
        }
        // The plain report for every exception after the first.
        Debug::AppendLogLine(QStringLiteral("Unhandled exception: ") + message, true);
        Platform::TDialogRequest request;
        request.Kind = Platform::TDialogKind::SystemErrorBox;
        request.Type = Platform::TDialogType::Error;
        request.Text = message;
        request.Buttons = Platform::dbOK;
        Platform::Dialogs().Show(request);
    } catch (...) {
        // A report that fails itself must not take the event loop down.
    }
}

namespace KyvLite {

QString ExceptionMessage(const std::exception &e)
{
    // The reports name the cause: "KyvLite Runtime Error" alone leaves the
    // reader of the error file guessing which file or verse failed.
    if (const auto *error = dynamic_cast<const SystemError *>(&e))
        return error->Cause().isEmpty() ? error->Message() : error->Message() + QStringLiteral(": ") + error->Cause();
    return QString::fromLocal8Bit(e.what());
}

int ProgramBlock(const std::function<std::unique_ptr<TFormMain>()> &create)
{
    std::unique_ptr<TFormMain> form;
    int code = 0;
    try {
        form = create();
        TFormMain *window = form.get();
        Platform::InstallTerminationHandler([window] {
            if (!window->FormShutDown)
                window->close();
            QCoreApplication::quit();
        });
        window->FormCreate();
        if (!window->FormShutDown) {
            window->show();
            code = QApplication::exec();
            window->CloseForm();
        }
    } catch (const std::exception &e) {
        WriteErrorReport(QStringLiteral("*KyvLite*: ") + ExceptionMessage(e));
        code = 1;
    } catch (...) {
        WriteErrorReport(QStringLiteral("*KyvLite*: Unknown exception"));
        code = 1;
    }
    Platform::InstallTerminationHandler([] { QCoreApplication::quit(); });
    form.reset();
    return code;
}

} // namespace KyvLite
