// The main window's private messages, timers, activation, frame moves and
// maximising, and its close.
#include "shell/ui/Quorvel.h"

#include "core/Colours.h"
#include "core/CommonScreen.h"
#include "platform/Dialogs.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/NeighbourServices.h"
#include "core/Services.h"
#include "core/Shutdown.h"
#include "core/WinSysLog.h"
#include "core/WinSysMessages.h"
#include "core/ui/VBUi.h"
#include "shell/ShellHooks.h"
#include "shell/FrameTimers.h"
#include "textwin/Audio.h"
#include "textwin/FloatHover.h"
#include "textwin/ui/MdiCTL.h"
#include "textwin/ui/Tiling.h"
#include "textwin/ui/Mdicform.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QWindowStateChangeEvent>

bool TMdiForm::FrameMessage(uint32_t Msg)
{
    using namespace WinSys;
    FrameHooks::THooks &hooks = FrameHooks::Hooks();
    switch (Msg) {
    case CM_ExecuteDictionary:
        RunCommand(miViewDictionary);
        return true;
    case CM_ExecuteAccounting:
        if (hooks.BookkeepingInstalled())
            hooks.ReturnToBooks();
        return true;
    case CM_ExecuteBackup:
        RunCommand(miToolsDirectoryBackup);
        return true;
    case CM_ExecuteVerseList:
        RunCommand(miEditVerseList);
        return true;
    case CM_ShutDown:
        close();
        return true;
    case CM_SetChildrenVisible:
        MdiCTL::SetChildrenVisible(true);
        return true;
    case CM_EditorClose:
        hooks.DirectoryBackupEditorClosed();
        return true;
    case CM_DirectoryBackup:
        hooks.DirectoryBackupStep();
        return true;
    default:
        return false;
    }
}

// ------------------------------------------------------------------ timers

void TMdiForm::ConnectFrameEvents()
{
    connect(CloseTimer, &QTimer::timeout, this, &TMdiForm::CloseTimerTimer);
    connect(FloatTimer, &QTimer::timeout, this, &TMdiForm::FloatTimerTimer);
    connect(FloatTimerDelay, &QTimer::timeout, this, &TMdiForm::FloatTimerDelayTimer);
    connect(BringToFrontTimer, &QTimer::timeout, this, &TMdiForm::BringToFrontTimerTimer);
    connect(BringToFrontChildTimer, &QTimer::timeout, this, &TMdiForm::BringToFrontChildTimerTimer);
    // The text-window registry starts this timer; the frame's handler is the
    // one connected, so that it runs once a tick.
    BringToFrontChildTimer->setProperty("MdiCTLConnected", true);
    connect(DeskTopTimer, &QTimer::timeout, this, &TMdiForm::SaveDesktopTimerTimer);
    connect(SaveDesktopTimer, &QTimer::timeout, this, &TMdiForm::SaveDesktopTimerTimer);
    FrameTimers::Start(BringToFrontTimer);
    FrameTimers::Start(DeskTopTimer);
    ConnectFloatingWindows();

    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            AppOnActivate();
        else if (AppActivationFlg)
            AppOnDeActivate();
    });
    auto watchScreen = [this](QScreen *screen) {
        connect(screen, &QScreen::availableGeometryChanged, this, [this] { DisplayChange(); });
    };
    for (QScreen *screen : QGuiApplication::screens())
        watchScreen(screen);
    connect(qApp, &QGuiApplication::screenAdded, this, [this, watchScreen](QScreen *screen) {
        watchScreen(screen);
        DisplayChange();
    });
    connect(qApp, &QGuiApplication::screenRemoved, this, [this] { DisplayChange(); });
    Services::ShellQueries.BringFormToFront.Set([this](int kind, bool editorFirst) { BringFormToFront(kind, editorFirst); });
}

// The pop-ups' hover runs on the window's two timers and reads its two
// lookup options.
void TMdiForm::ConnectFloatingWindows()
{
    auto &hover = FloatHover::Hooks;
    // The hooks outlive a window that tests make and free: a gone window has
    // no timers and no options.
    const QPointer<TMdiForm> self(this);
    auto timer = [self](int which) -> QTimer * {
        if (!self)
            return nullptr;
        return which == FloatHover::ftHover ? self->FloatTimer : self->FloatTimerDelay;
    };
    hover.TimerRunning.Set([timer](int which) { return FrameTimers::IsRunning(timer(which)); });
    hover.TimerRestart.Set([timer](int which, int ms) { FrameTimers::Restart(timer(which), ms); });
    hover.TimerStop.Set([timer](int which) { FrameTimers::Stop(timer(which)); });
    auto checked = [self](int id) {
        QAction *item = self ? self->MenuItem(id) : nullptr;
        return item && item->isChecked();
    };
    auto check = [self](int id, bool on) {
        if (QAction *item = self ? self->MenuItem(id) : nullptr)
            item->setChecked(on);
    };
    hover.LookupChecked.Set([checked] { return checked(miOptionsFloatingWindowLookup); });
    hover.WordLookupChecked.Set([checked] { return checked(miOptionsFloatingWindowWordLookup); });
    hover.SetLookupChecked.Set([check](bool on) { check(miOptionsFloatingWindowLookup, on); });
    hover.SetWordLookupChecked.Set([check](bool on) { check(miOptionsFloatingWindowWordLookup, on); });
}

void TMdiForm::CloseTimerTimer() { close(); }

void TMdiForm::FloatTimerTimer() { FloatHover::FloatTimerExpired(); }

void TMdiForm::FloatTimerDelayTimer() { FloatHover::FloatTimerKeyboardExpired(); }

void TMdiForm::BringToFrontTimerTimer()
{
    // The routine brings a modal form forward when one is due; from then on
    // the timer runs at its longer interval.
    VB::BringToFrontRtn(this, nullptr);
    FrameTimers::Restart(BringToFrontTimer, VB::BringToFrontInterval());
}

void TMdiForm::BringToFrontChildTimerTimer()
{
    FrameTimers::Stop(BringToFrontChildTimer);
    try {
        MdiCTL::BringToFrontChildTimerTimer();
    } catch (...) {
        // A window that went away meanwhile: nothing to bring forward.
    }
}

void TMdiForm::SaveDesktopTimerTimer()
{
    if (!EnvLoaded || shuttingDown_ || closed_) {
        WinSys::StartupLog(QStringLiteral("TMdiForm.SaveDesktopTimerTimer: not saved (start-up or shut-down)"));
        return;
    }
    FrameTimers::Restart(SaveDesktopTimer, 300000);
    const QString path = Services::Shell.GetDeskTopPathAndFileName(DeskTopTitle);
    if (!Services::IOLibFiles.IsFileReadOnly(path))
        Services::Shell.EnvDeskTopSave(path, QStringLiteral("TMdiForm.SaveDesktopTimerTimer"));
}

// ------------------------------------------------------- front and focus

void TMdiForm::BringFormToFront(int SenderKind, bool EditorFirst)
{
    Q_UNUSED(SenderKind);
    if (!FormShowExitCompleted)
        return;
    raise();
    activateWindow();
    if (EditorFirst && Services::NotesQueries.BasicEditorBringToFront())
        return;
    if (TMdiChild *child = MdiCTL::GetActiveChild())
        Tiling::ChildBringToFront(child, QStringLiteral("TMdiForm.BringFormToFront"));
}

void TMdiForm::SetFocusOnMainMenuBar()
{
    // The text windows are windows of their own: the menu bar answers the
    // keyboard (a menu's letter, Alt with it) only once the main window is
    // the active one, so a focus given inside it alone would leave the keys
    // in the text window.
    raise();
    activateWindow();
    if (QMenuBar *bar = menuBar(); bar && bar->isVisible() && !bar->actions().isEmpty())
        bar->setFocus(Qt::MenuBarFocusReason);
    else if (ToolBarArea && ToolBarArea->isVisible())
        ToolBarArea->setFocus();
    else
        setFocus();
}

// ------------------------------------------------ maximise, move, display

int TMdiForm::WindowMaximizeRestore()
{
    WindowMaximized = !WindowMaximized;
    if (WindowMaximized) {
        const QRect work(Common::ScreenLeft(), Common::ScreenTop(), Common::ScreenWidth(), Common::ScreenHeight());
        const QRect frame = frameGeometry();
        if (frame != work && !work.isEmpty()) {
            // The frame (with its border) covers the work area.
            const QRect inner = geometry();
            setGeometry(work.adjusted(inner.left() - frame.left(), inner.top() - frame.top(),
                                      inner.right() - frame.right(), inner.bottom() - frame.bottom()));
        }
    }
    Common::SetMainFormCaption();
    return 0;
}

void TMdiForm::WindowSizeAndPositionSave()
{
    PreviousWindow = {x(), y(), width(), height()};
}

void TMdiForm::WindowSizeAndPositionRestore()
{
    const QRect previous(PreviousWindow.L, PreviousWindow.T, PreviousWindow.W, PreviousWindow.H);
    if (QRect(x(), y(), width(), height()) != previous)
        setGeometry(previous);
}

void TMdiForm::SysCommand(TSysCommand Command)
{
    FrameHooks::THooks &hooks = FrameHooks::Hooks();
    if (Command == scMinimize) {
        hooks.EditorMinimize();
        MdiCTL::SetChildrenVisible(false);
        WindowMaximized = !WindowMaximized;
        return;
    }
    if (WindowMaximized) {
        WindowMaximizeRestore();
    } else {
        if (Command == scRestore)
            WindowMaximized = !WindowMaximized;
        WindowMaximizeRestore();
        FormTop = y();
        FormLeft = x();
    }
    if (Command == scRestore) {
        MdiCTL::SetChildrenVisible(true);
        hooks.EditorRestore();
        BringFormToFront(0, true);
    }
}

void TMdiForm::FormMove()
{
    if (MdiCTL::IsMdiApplication() || !FormShowExitCompleted)
        return;
    if (isMinimized() || isMaximized() || (y() == FormTop && x() == FormLeft))
        return;
    MdiCTL::FormMove(y() - FormTop, x() - FormLeft);
    FormTop = y();
    FormLeft = x();
}

void TMdiForm::DisplayChange()
{
    Common::UpdateScreenSize();
    if (WindowMaximized) {
        WindowMaximized = false;
        WindowMaximizeRestore();
    } else {
        Tiling::TileWindow();
    }
}

// -------------------------------------------------------------- activation

void TMdiForm::AppOnActivate()
{
    AppActivationFlg = true;
    Common::UpdateScreenSize();
    if (!Services::Compile.SystemToolsActive()) {
        QWidget *active = MdiCTL::GetActiveForm();
        switch (MdiCTL::FormType(active)) {
        case 1:
            Services::NotesQueries.BasicEditorBringToFront();
            break;
        case 2:
            if (TMdiChild *child = MdiCTL::MdiCheck(active)) {
                child->setFocus();
                Tiling::ChildBringToFront(child, QStringLiteral("TMdiForm.AppOnActivate"));
            }
            break;
        default:
            break;
        }
        Colours::SetWinColours();
        Services::Shell.AutoLoadModules();
        VB::BringModalFormToFront();
    }
    FrameHooks::Hooks().DirectoryBackupActive(true);
}

void TMdiForm::AppOnDeActivate()
{
    SmartMouseMoveFlg = false;
    Services::TextWindowQueries.HideAllFloatingWindows(QStringLiteral("TMdiForm.AppOnDeActivate"));
    Colours::GetWinColours();
    AppActivationFlg = false;
    FrameHooks::Hooks().DirectoryBackupActive(false);
}

// ------------------------------------------------------------------ events

// The bounds a desktop saves: where the window is, on whichever monitor.
// A maximised or minimised window keeps the bounds it had before.
void TMdiForm::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    // geometry() is what setGeometry() places; x() and y() are the frame's.
    if (!WindowMaximized && windowState() == Qt::WindowNoState) {
        WindowLeft = geometry().x();
        WindowTop = geometry().y();
    }
    FormMove();
}

void TMdiForm::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (!WindowMaximized && windowState() == Qt::WindowNoState) {
        WindowWidth = width();
        WindowHeight = height();
    }
    FormResize();
}

void TMdiForm::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !FormShowExitCompleted)
        return;
    // A hover pop-up stood over a place the window has left (minimised,
    // restored or maximised): it goes, as it does when the pointer leaves.
    Services::TextWindowQueries.HideAllFloatingWindows(QStringLiteral("TMdiForm.WindowStateChange"));
    if (inSysCommand_)
        return;
    const Qt::WindowStates before = static_cast<QWindowStateChangeEvent *>(event)->oldState();
    const Qt::WindowStates now = windowState();
    inSysCommand_ = true;
    if ((now & Qt::WindowMinimized) && !(before & Qt::WindowMinimized)) {
        SysCommand(scMinimize);
    } else if ((now & Qt::WindowMaximized) && !(before & Qt::WindowMaximized)) {
        // The frame's own maximise covers the work area; the system's is
        // taken back so that the two never disagree.
        setWindowState(now & ~Qt::WindowMaximized);
        SysCommand(WindowMaximized ? scRestore : scMaximize);
    } else if (!(now & (Qt::WindowMinimized | Qt::WindowMaximized)) &&
               (before & (Qt::WindowMinimized | Qt::WindowMaximized))) {
        SysCommand(scRestore);
    }
    inSysCommand_ = false;
}

// ------------------------------------------------------------------- close

bool TMdiForm::CloseAllowed()
{
    FrameHooks::THooks &hooks = FrameHooks::Hooks();
    const bool unsaved = hooks.EditorHasUnsavedText();
    if (closeRefusalArmed_ && (unsaved || Audio::IsAudioActive())) {
        closeRefusalArmed_ = false;
        if (unsaved) {
            Msgs::ErrMsgRtn(Msgs::ErrorShutDownEditor, QString());
            BringNoteEditorToFront();
        }
        return false;
    }
    // The workbench saves through the module's notes and its item index,
    // which the shut-down frees: it closes first, as the editor is asked
    // first.
    if (!unsaved)
        return hooks.CloseTranslationWorkbench();
    // After the one refusal the text is still not dropped without asking.
    Platform::TDialogRequest request;
    request.Type = Platform::TDialogType::Confirmation;
    request.Caption = QStringLiteral("Editor");
    request.Text = QStringLiteral("The note editor has changes that are not saved.\n"
                                  "Yes saves them, No closes without them, Cancel keeps the program open.");
    request.Buttons = Platform::dbYes | Platform::dbNo | Platform::dbCancel;
    // Unattended, the text is kept and the program stays open.
    request.DefaultButton = Platform::dbCancel;
    const Platform::TDialogButton answer = Platform::Dialogs().Show(request);
    if (answer == Platform::dbYes)
        return hooks.EditorSave() && hooks.CloseTranslationWorkbench();
    if (answer == Platform::dbNo) {
        hooks.EditorDiscard();
        return hooks.CloseTranslationWorkbench();
    }
    return false;
}

void TMdiForm::closeEvent(QCloseEvent *event)
{
    if (!closed_) {
        MdiCTL::SetAudioInterruptFlg(QStringLiteral("TMdiForm.FormClose"));
        if (!CloseAllowed()) {
            event->ignore();
            return;
        }
        closed_ = true;
        shuttingDown_ = true;
        for (QTimer *timer : {BringToFrontTimer, BringToFrontChildTimer, CloseTimer, FloatTimer, SaveDesktopTimer})
            FrameTimers::Stop(timer);
        Shutdown::MainFormClose();
        WindowTabModules.clear();
        WinSys::StartupLog(QStringLiteral("TMdiForm.FormClose"));
        if (KyvTypes::Userlevel(ulDeveloper))
            WinSys::StartupLog(QStringLiteral("*** Valdrune End *** ") +
                               QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    }
    event->accept();
    emit Closed();
}
