/*
 * Provides a bare main window that ties the program's start-up and shut-down to the event loop.
 * The constructor registers the window and posts itself a message; when that message arrives,
 * event() runs the remaining start-up. A shut-down message closes the window, and the first close
 * runs the shut-down routine.
 */
#include "core/ui/MdiFormStandIn.h"

#include "core/Services.h"
#include "core/Shutdown.h"
#include "core/WinSysCalls.h"
#include "core/WinSysLog.h"
#include "core/WinSysMessages.h"
#include "core/ui/ShellStartupStandIn.h"

#include <QCloseEvent>
#include <QTimer>

TMdiForm::TMdiForm(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MdiForm"));
    setWindowTitle(QStringLiteral("Valdrune"));
    resize(800, 600);
    MdiForm = this;
    WinSys::StartupLog(QStringLiteral("TMdiForm.FormCreate"));
    // The rest of the start-up runs once the window exists and the loop runs.
    WinSys::SysPostMessage(this, WinSys::CM_Initialization, 0, 0);
}

TMdiForm::~TMdiForm()
{
    // The global is cleared only if it still points here, so a window registered later keeps its
    // place.
    if (MdiForm == this)
        MdiForm = nullptr;
}

void TMdiForm::KillTimers()
{
    for (QTimer *timer : findChildren<QTimer *>())
        timer->stop();
}

void TMdiForm::MinimizeForErrorBox()
{
    // The whole state is kept, so a maximized window comes back maximized. Each call overwrites
    // it, so a restore belongs between two calls.
    stateBeforeErrorBox_ = windowState();
    setWindowState(windowState() | Qt::WindowMinimized);
}

void TMdiForm::RestoreAfterErrorBox() { setWindowState(stateBeforeErrorBox_); }

void TMdiForm::BringToFrontForSecondCopy()
{
    if (isMinimized())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

void TMdiForm::SignalMultiInstance()
{
    ++secondCopyRequests_;
    WinSys::StartupLog(QStringLiteral("TMdiForm.SignalMultiInstance: brought to the front by a second copy"));
    Services::Shell.AutoLoadModules();
}

bool TMdiForm::event(QEvent *event)
{
    if (event->type() == Platform::TMessageEvent::MessageType()) {
        auto *message = static_cast<Platform::TMessageEvent *>(event);
        if (message->Msg == WinSys::CM_Initialization) {
            ShellStartupStandIn::RunMessageStartup(*this);
            FormShowExitCompleted = true;
            WinSys::StartupLog(QStringLiteral("TMdiForm.CM_Initialization"));
        } else if (message->Msg == WinSys::CM_ShutDown) {
            close();
        }
        // Every posted program message counts as handled, including numbers not listed above; none
        // reaches QMainWindow.
        return true;
    }
    return QMainWindow::event(event);
}

void TMdiForm::closeEvent(QCloseEvent *event)
{
    if (!closed_) {
        // Set before the shut-down runs, so a further close event arriving meanwhile does not
        // start it again.
        closed_ = true;
        Shutdown::MainFormClose();
        WinSys::StartupLog(QStringLiteral("TMdiForm.FormClose"));
    }
    event->accept();
}
