#pragma once
// Kyv's application object: the one guard at the event loop. A SystemError
// that leaves an event handler or a slot (a damaged file met while a form
// answers a click) is reported through the dialog service and the start-up
// log; the handler that raised it is abandoned, and the program goes on.
// Routines raise SystemError where the system cannot continue the operation
// at hand, never where the program cannot continue.
#include <QApplication>

class SystemError;

class TKyvApplication : public QApplication {
    Q_OBJECT

public:
    TKyvApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;

    // The report of an error that a handler left unhandled.
    static void ReportAbandonedHandler(const SystemError &error);
};
