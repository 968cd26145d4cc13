/*
 * Shows a dialog that prints shifted test lines and lets the user confirm that the printer works.
 * The constructor asks the SelectedPrinter hook for a name and keeps it in PrinterPort. CmdOKClick
 * prints through a canvas from the MakeCanvas hook and starts a one-second timer, whose
 * WatchDogTimer shows the falling count. CmdPrinterClick stores PrinterPort in the options and
 * calls the OptSave hook. InstallHooks connects these hooks to the real printer, options and save
 * functions.
 */
#include "install/ui/Tstprint.h"

#include "core/HookGroup.h"
#include "core/KyvTypes.h"
#include "core/Msgs.h"
#include "core/ui/CommonForms.h"
#include "shell/Startup.h"
#include "textwin/PrintRTF.h"
#include "textwin/ui/PrintFraming.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace Tstprint {

// TestString has 64 characters, so I = 1 gives it unchanged and I = 3 gives ".," followed by its
// first 62 characters, ending in "9".
QString TestLine(int I)
{
    const qsizetype n = TestString.size();
    return (TestString.right(I - 1) + TestString).left(n);
}

std::unique_ptr<TPrintCanvas> PrinterCanvas() { return std::make_unique<TPrinterCanvas>(); }

// An index outside the current printer list falls back to the system's default printer. Where
// there is none the name is empty, and the form then neither shows nor records a printer.
QString ConfiguredPrinter()
{
    const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
    const int index = KyvTypes::Opt.PrinterIndex;
    if (index >= 0 && index < printers.size())
        return printers[index].printerName();
    return QPrinterInfo::defaultPrinter().printerName();
}

void SaveOptions() { Startup::OptSave(); }

THooks &Hooks()
{
    // Built on the first call, so the hooks exist even when another static object reaches for them
    // during start-up.
    static THooks hooks;
    return hooks;
}

namespace {
const Services::THookGroup TstprintHooksGroup([] { Hooks(); });
}

void ResetHooks()
{
    Hooks().MakeCanvas.Reset();
    Hooks().SelectedPrinter.Reset();
    Hooks().OptSave.Reset();
}

void InstallHooks()
{
    Hooks().MakeCanvas.Set(&PrinterCanvas);
    Hooks().SelectedPrinter.Set(&ConfiguredPrinter);
    Hooks().OptSave.Set(&SaveOptions);
}

} // namespace Tstprint

TTstPrinter::TTstPrinter(QWidget *parent) : VB::TVBDialog(parent)
{
    setObjectName(QStringLiteral("TstPrinter"));
    const QStringList lines = Msgs::FormMessageLines(Msgs::FormTestPrinter);
    // Read once: a hook set later does not change the caption or PrinterPort of a form already
    // built.
    PrinterPort = Tstprint::Hooks().SelectedPrinter();
    QString caption = Msgs::FormMessageLine(lines, 1, QStringLiteral("Test Printer")) + QStringLiteral(" (PRN)");
    if (!PrinterPort.isEmpty())
        caption += QStringLiteral(" <") + PrinterPort + u'>';
    setWindowTitle(caption);
    QStringList messages;
    Msgs::GetMessageList(Msgs::ControlPrinterMessages, messages);
    // Entry 0 of the list is passed over. value() gives an empty string past the end, so a short
    // list leaves the later texts empty.
    for (int i = 0; i < 4; ++i)
        msg[i] = messages.value(i + 1);
    if (msg[0].isEmpty())
        msg[0] = QStringLiteral("Printing will start in %1 seconds.");

    auto *layout = new QVBoxLayout(this);
    PrintHelpLbl = new QLabel(Msgs::FormMessageLine(lines, 2, QString()), this);
    PrintHelpLbl->setObjectName(QStringLiteral("PrintHelpLbl"));
    PrintHelpLbl->setWordWrap(true);
    PrintStatusLbl = new QLabel(this);
    PrintStatusLbl->setObjectName(QStringLiteral("PrintStatusLbl"));
    layout->addWidget(PrintHelpLbl);
    layout->addWidget(PrintStatusLbl);
    auto *buttons = new QHBoxLayout;
    CmdPrinter = new QPushButton(Msgs::FormMessageLine(lines, 3, QStringLiteral("Printer OK")), this);
    CmdPrinter->setObjectName(QStringLiteral("CmdPrinter"));
    CmdOK = new QPushButton(QStringLiteral("OK"), this);
    CmdOK->setObjectName(QStringLiteral("CmdOk"));
    CmdExit = new QPushButton(QStringLiteral("Cancel"), this);
    CmdExit->setObjectName(QStringLiteral("CmdExit"));
    CmdHelp = new QPushButton(QStringLiteral("&Help"), this);
    CmdHelp->setObjectName(QStringLiteral("CmdHelp"));
    buttons->addWidget(CmdPrinter);
    buttons->addStretch();
    for (QPushButton *b : {CmdOK, CmdExit, CmdHelp})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    WatchDog = new QTimer(this);
    WatchDog->setInterval(1000);
    connect(WatchDog, &QTimer::timeout, this, &TTstPrinter::WatchDogTimer);
    connect(CmdOK, &QPushButton::clicked, this, &TTstPrinter::CmdOKClick);
    connect(CmdPrinter, &QPushButton::clicked, this, &TTstPrinter::CmdPrinterClick);
    connect(CmdExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(CmdHelp, &QPushButton::clicked, this, [] { Msgs::TB_Help(Msgs::HelpTestPrinter); });
    Common::SetFormDefaults(this);
}

void TTstPrinter::CmdOKClick()
{
    State = fsSpooler;
    const std::unique_ptr<TPrintCanvas> canvas = Tstprint::Hooks().MakeCanvas();
    {
        // The inner block destroys the renderer before the count-down starts. The canvas is
        // declared outside it because the renderer works on a raw pointer to it.
        TPrintRTF renderer(canvas.get());
        if (renderer.PrinterOpenFlg) {
            // The first tick comes a second later and shows 59; after a failed open it shows 0.
            TimeValue = 60;
            renderer.PrintStart();
            for (int i = 1; i <= Tstprint::TestLines; ++i) {
                renderer.PrintText(Tstprint::TestLine(i));
                renderer.PrintText(QStringLiteral("\\par "));
            }
            renderer.PrintEnd();
        } else
            TimeValue = 1;
    }
    WatchDog->start(1000);
}

void TTstPrinter::WatchDogTimer()
{
    --TimeValue;
    const QString count = QString::number(TimeValue);
    // The replacement works on a copy, so msg[0] keeps its "%1" for the next tick. A text without
    // the placeholder gets the count appended after a space.
    PrintStatusLbl->setText(msg[0].contains(QLatin1String("%1")) ? QString(msg[0]).replace(QLatin1String("%1"), count)
                                                                 : msg[0] + u' ' + count);
}

void TTstPrinter::CmdPrinterClick()
{
    WatchDog->stop();
    // Only a printer the caption named is recorded: without one the
    // configured printer stays as it is.
    if (!PrinterPort.isEmpty()) {
        KyvTypes::Opt.PrinterForKYV = PrinterPort;
        Tstprint::Hooks().OptSave();
    }
    accept();
}
