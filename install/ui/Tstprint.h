#pragma once
// The printer test form TTstPrinter (unit Tstprint). Print sends a page of
// 45 lines, each the test string turned right by one more place, through the
// program's RTF printer (a PDF file where no printer exists), and starts a
// count-down; "Printer OK" records the printer the caption names as the
// program's printer.
#include "core/ui/VBUi.h"
#include "install/ui/InstallUiHooks.h"
#include "textwin/PrintCanvas.h"

#include <memory>

class QLabel;
class QPushButton;
class QTimer;

namespace Tstprint {

inline const QString TestString = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.,");
constexpr int TestLines = 45;
// Line I (1-based): the last I - 1 characters of the test string, then the
// test string, cut to its length.
QString TestLine(int I);

// The form's hooks (Tstprint::Hooks()) are in install/ui/InstallUiHooks.h.

} // namespace Tstprint

class TTstPrinter : public VB::TVBDialog {
    Q_OBJECT

public:
    enum TState { fsBegin, fsSpooler, fsLpt1, fsLpt2 };

    explicit TTstPrinter(QWidget *parent = nullptr);

    QLabel *PrintHelpLbl = nullptr;
    QLabel *PrintStatusLbl = nullptr;
    QPushButton *CmdOK = nullptr;
    QPushButton *CmdExit = nullptr;
    QPushButton *CmdHelp = nullptr;
    QPushButton *CmdPrinter = nullptr;
    QTimer *WatchDog = nullptr;

    int TimeValue = 0;
    TState State = fsBegin;
    // The printer the caption names; what "Printer OK" records.
    QString PrinterPort;
    QString msg[4];

    void CmdOKClick();
    void WatchDogTimer();
    void CmdPrinterClick();
};
