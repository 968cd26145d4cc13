#pragma once
// The reader's program block and its application object. No exception
// crosses the event loop: the application catches what an event handler
// lets escape, hands the first one to the main window's exception handler
// and reports later ones in a plain logged box; the program block writes
// an exception that escapes the main window's creation to the error report.
#include <QApplication>

#include <functional>
#include <memory>

class TFormMain;
class TModuleDamaged;

class TLiteApplication : public QApplication {
    Q_OBJECT
public:
    TLiteApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;

    // What an escaped exception leads to: the attached exception event, or
    // the plain report once that is gone.
    static void HandleException(const QString &message);
    // A module found damaged as it was read: the catalogue leaves it out
    // with one message (the plain report when there is no catalogue).
    static void HandleModuleDamage(const TModuleDamaged &damage);
};

namespace KyvLite {

// Runs the program block: makes the main window (through Create), runs its
// creation and the event loop inside the guard; the exit code of the process.
int ProgramBlock(const std::function<std::unique_ptr<TFormMain>()> &create);

// The message of an exception as the reports show it.
QString ExceptionMessage(const std::exception &e);

} // namespace KyvLite
