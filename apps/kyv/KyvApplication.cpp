#include "apps/kyv/KyvApplication.h"

#include "core/AppException.h"
#include "core/IOLibSignal.h"
#include "core/WinSysLog.h"

TKyvApplication::TKyvApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool TKyvApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const SystemError &error) {
        ReportAbandonedHandler(error);
        return false;
    }
}

void TKyvApplication::ReportAbandonedHandler(const SystemError &error)
{
    // Signal logged the error when it raised it; this line says what became of it.
    WinSys::StartupLogWithTime(QStringLiteral("Kyv: the event handler was abandoned after an error; the program goes on: ") +
                               error.Message());
    AppException::Handle(error.Message());
}
