#pragma once
// The printer test form TTstPrinter (unit Tstprint). Print sends a page of
// 45 lines, each the test string turned right by one more place, through the
// program's RTF printer (a PDF file where no printer exists), and starts a
// count-down; "Printer OK" records the printer the caption names as the
// program's printer.
#include "core/Services.h"
#include "core/ui/VBUi.h"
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

// The program's printer canvas, the printer the options name (the system's
// default when they name none) and the options' save.
std::unique_ptr<TPrintCanvas> PrinterCanvas();
QString ConfiguredPrinter();
void SaveOptions();

// What the form reaches outside itself. The installer's installation sets
// the program's routines above; the stand-ins are the same routines, and a
// test puts its own double in with Set().
struct THooks {
    // The canvas the test page is printed on.
    Services::THook<std::unique_ptr<TPrintCanvas>()> MakeCanvas{"Tstprint.MakeCanvas", &PrinterCanvas};
    // The name of the selected printer; empty when none is selected.
    Services::THook<QString()> SelectedPrinter{"Tstprint.SelectedPrinter", &ConfiguredPrinter};
    // Saves the options record.
    Services::VoidHook OptSave{"Tstprint.OptSave", &SaveOptions};
};
THooks &Hooks();
// Every hook back to its stand-in.
void ResetHooks();
// Sets the hooks to the program's routines.
void InstallHooks();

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
