// The main window's timers on a virtual clock, its close with unsaved editor
// text, posted private messages, maximising and display changes, and frame
// moves dragging top-level text windows along.
#include "shell/FrameHooks.h"
#include "shell/FrameTimers.h"
#include "shell/tests/MainWindowFixture.h"

#include "core/CommonScreen.h"
#include "core/NeighbourServices.h"
#include "core/Services.h"
#include "core/WinSysCalls.h"
#include "core/WinSysMessages.h"
#include "textwin/ui/SelWp.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

class FrameTest : public TMainWindowTest {
protected:
    // The order matters: the clock must exist before the base class builds the form, because
    // BringToFrontTimer already runs from creation and has to tick on virtual time. The service
    // hooks come after the base set-up, and the call record is emptied last so that calls made
    // while the form was built cannot satisfy a test's check.
    void SetUp() override
    {
        clock = std::make_unique<FrameTimers::TVirtualClock>();
        TMainWindowTest::SetUp();
        Services::Shell.GetDeskTopPathAndFileName.Set([this](const QString &name) { return root + "/" + name + ".Dsk"; });
        // Reporting success lets the caller carry on as after a real save, while the noted time is
        // all the tests need.
        Services::Shell.EnvDeskTopSave.Set([this](const QString &, const QString &) {
            saves << clock->Now();
            return true;
        });
        // A close runs the program's shut-down, whose last step frees every
        // registered list; the test's message file stays its fixture's.
        Services::StrngLst.FinalStngLst.Set([] {});
        Services::ClearCalls();
    }
    // The clock goes last, after the base tear-down and after the save hook that reads it through
    // this fixture. A hook set by a test belongs in this list or must be reset in the test itself,
    // or it would leak into the next one.
    void TearDown() override
    {
        TMainWindowTest::TearDown();
        FrameHooks::Hooks().EditorHasUnsavedText.Reset();
        FrameHooks::Hooks().EditorSave.Reset();
        FrameHooks::Hooks().EditorDiscard.Reset();
        FrameHooks::Hooks().BookkeepingInstalled.Reset();
        Services::Shell.GetDeskTopPathAndFileName.Reset();
        Services::Shell.EnvDeskTopSave.Reset();
        Services::WinSysOs.MonitorWorkArea.Reset();
        Services::StrngLst.FinalStngLst.Reset();
        clock.reset();
    }

    std::unique_ptr<FrameTimers::TVirtualClock> clock;
    QList<qint64> saves;
};

// The two timers work together. Start-up ends at 240000, so the long timer would be due at 540000,
// but the short one saves at 360000 and pushes it to 660000, the save at 480000 pushes it to
// 780000, and so on. Five saves in 600000 ms therefore all come from the short timer; a save that
// failed to restart the long one would add an entry at 540000.
TEST_F(FrameTest, DesktopSavesEvery120000MsOnceStartUpIsDone)
{
    // Before the start-up desktop is applied nothing is saved.
    clock->Advance(240000);
    EXPECT_TRUE(saves.isEmpty());
    form->EnvLoaded = true;
    FrameTimers::Start(form->SaveDesktopTimer); // the end of start-up
    clock->Advance(600000);
    // The 120000 ms timer saves; every save restarts the 300000 ms one, so
    // that one never comes due.
    EXPECT_EQ(saves, QList<qint64>({360000, 480000, 600000, 720000, 840000}));
    EXPECT_EQ(form->SaveDesktopTimer->interval(), 300000);
}

// With the short timer stopped, nothing restarts the long one early, so its own period shows. The
// step to 299999 and then by 1 pins the exact due time, and the second save at 600000 shows that
// it repeats.
TEST_F(FrameTest, SaveTimerFiresOnlyAfter300000MsWithoutASave)
{
    form->EnvLoaded = true;
    FrameTimers::Stop(form->DeskTopTimer);
    FrameTimers::Restart(form->SaveDesktopTimer, 300000);
    clock->Advance(299999);
    EXPECT_TRUE(saves.isEmpty());
    clock->Advance(1);
    EXPECT_EQ(saves, QList<qint64>({300000}));
    clock->Advance(300000);
    EXPECT_EQ(saves, QList<qint64>({300000, 600000}));
}

// The close stops only the long timer. The short one still ticks five times in the 600000 ms that
// follow, so the guard against saving has to sit in the save path and not in the timer.
TEST_F(FrameTest, NothingIsSavedOnceTheCloseHasBegun)
{
    form->EnvLoaded = true;
    FrameTimers::Start(form->SaveDesktopTimer);
    form->close();
    EXPECT_FALSE(FrameTimers::IsRunning(form->SaveDesktopTimer));
    // The 120000 ms timer is never stopped by the close; its ticks save nothing.
    EXPECT_TRUE(FrameTimers::IsRunning(form->DeskTopTimer));
    clock->Advance(600000);
    EXPECT_TRUE(saves.isEmpty());
}

// The timer's handler is called directly, so no clock is involved. The second call, with the
// read-only answer taken away, proves that the first was held back by that answer alone and that a
// refused save does not block later ones.
TEST_F(FrameTest, ReadOnlyDesktopIsNotWritten)
{
    form->EnvLoaded = true;
    Services::IOLibFiles.IsFileReadOnly.Set([](const QString &) { return true; });
    form->SaveDesktopTimerTimer();
    Services::IOLibFiles.IsFileReadOnly.Reset();
    EXPECT_TRUE(saves.isEmpty());
    form->SaveDesktopTimerTimer();
    EXPECT_EQ(saves.size(), 1);
}

// One form goes through four close attempts in a row, and each depends on the state the one before
// it left. Only the first attempt is refused without a question; from the second on the queued
// dialog answer decides. The Closed signal is counted to show that a refused close does not
// announce itself.
TEST_F(FrameTest, CloseWithUnsavedEditorTextAsksOnTheSecondTry)
{
    FrameHooks::THooks &hooks = FrameHooks::Hooks();
    hooks.EditorHasUnsavedText.Set([] { return true; });
    bool saved = false, discarded = false, saveWorks = false;
    hooks.EditorSave.Set([&] {
        saved = true;
        return saveWorks;
    });
    hooks.EditorDiscard.Set([&] { discarded = true; });
    int closed = 0;
    QObject::connect(form.get(), &TMdiForm::Closed, [&] { ++closed; });

    // First: message 153, the editor forward, the program stays.
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(Shown("The note editor has changes that are not saved")) << env->Shown().join('\n').toStdString();
    EXPECT_TRUE(Services::Calls().contains("BasicEd.BasicEditorBringToFront"));
    EXPECT_EQ(closed, 0);

    // Second: asked; Cancel keeps the program open and the text.
    env->ClearShown();
    env->Dialogs().Queue(Platform::dbCancel);
    EXPECT_FALSE(form->close());
    EXPECT_EQ(env->Shown().size(), 1);
    EXPECT_FALSE(saved || discarded);
    EXPECT_EQ(closed, 0);

    // Yes with a save that fails: still open.
    env->Dialogs().Queue(Platform::dbYes);
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(saved);
    EXPECT_EQ(closed, 0);

    // No: the text is dropped on purpose and the program closes.
    env->Dialogs().Queue(Platform::dbNo);
    EXPECT_TRUE(form->close());
    EXPECT_TRUE(discarded);
    EXPECT_EQ(closed, 1);
}

// The first close is expected to fail even though the save would work: the question comes only on
// the second try, and there Yes with a successful save lets the window go.
TEST_F(FrameTest, CloseWithASuccessfulSave)
{
    FrameHooks::THooks &hooks = FrameHooks::Hooks();
    hooks.EditorHasUnsavedText.Set([] { return true; });
    hooks.EditorSave.Set([] { return true; });
    EXPECT_FALSE(form->close());
    env->Dialogs().Queue(Platform::dbYes);
    EXPECT_TRUE(form->close());
}

// Each message is checked twice: before the event loop runs its command must not have been called,
// and after processEvents it must have been. That keeps the posting asynchronous, so a poster can
// finish its own work before the command starts.
TEST_F(FrameTest, PostedMessagesReachTheirCommands)
{
    bool installed = false;
    FrameHooks::Hooks().BookkeepingInstalled.Set([&] { return installed; });
    struct {
        uint32_t msg;
        const char *call;
    } cases[] = {{WinSys::CM_ExecuteDictionary, "TMdiForm.ViewDictionaryClick"},
                 {WinSys::CM_ExecuteVerseList, "TMdiForm.EditVerseListClick"},
                 {WinSys::CM_ExecuteBackup, "TMdiForm.ToolsDirectoryBackupClick"},
                 {WinSys::CM_EditorClose, "DirBkup.EditorClosed"},
                 {WinSys::CM_DirectoryBackup, "DirBkup.ProcessPendingStep"}};
    for (const auto &c : cases) {
        Services::ClearCalls();
        WinSys::SysPostMessage(form.get(), c.msg, 0, 0);
        EXPECT_FALSE(Services::Calls().contains(c.call)) << "posted, not sent";
        QCoreApplication::processEvents();
        EXPECT_TRUE(Services::Calls().contains(c.call)) << c.call << ": " << Services::Calls().join(",").toStdString();
    }
    // The accounting command asks the installed hook when its message arrives. The hook reads the
    // local flag by reference, so flipping it between the two posts changes the answer without
    // setting the hook again.
    Services::ClearCalls();
    WinSys::SysPostMessage(form.get(), WinSys::CM_ExecuteAccounting, 0, 0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(Services::Calls().contains("BkExec.ShowBooksProcess"));
    installed = true;
    WinSys::SysPostMessage(form.get(), WinSys::CM_ExecuteAccounting, 0, 0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Services::Calls().contains("BkExec.ShowBooksProcess"));

    int closed = 0;
    QObject::connect(form.get(), &TMdiForm::Closed, [&] { ++closed; });
    WinSys::SysPostMessage(form.get(), WinSys::CM_ShutDown, 0, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(closed, 1);
}

TEST_F(FrameTest, MaximiseFitsTheWorkAreaAndFollowsADisplayChange)
{
    QRect work(0, 0, 1200, 800);
    // The lambda refers to the local rectangle, so assigning a new one later acts as a display
    // change. The screen size is updated only after the hook is in place, so that it is measured
    // with this area.
    Services::WinSysOs.MonitorWorkArea.Set([&](QPoint) { return work; });
    Common::UpdateScreenSize();
    form->FormShowExitCompleted = true;
    form->setGeometry(100, 100, 500, 300);
    form->SysCommand(TMdiForm::scMaximize);
    EXPECT_TRUE(form->WindowMaximized);
    EXPECT_EQ(form->frameGeometry(), work);

    work = QRect(0, 0, 1600, 900);
    // A maximised frame has to be fitted again by the display change itself: it grows from
    // 1200x800 to 1600x900 while the maximised flag stays set.
    form->DisplayChange();
    EXPECT_TRUE(form->WindowMaximized);
    EXPECT_EQ(form->frameGeometry(), work);

    // Maximise again: back to normal, the bounds stay.
    form->SysCommand(TMdiForm::scMaximize);
    EXPECT_FALSE(form->WindowMaximized);
    EXPECT_EQ(form->frameGeometry(), work);
    // Minimise and restore of a frame that is not maximised.
    form->SysCommand(TMdiForm::scMinimize);
    form->SysCommand(TMdiForm::scRestore);
    EXPECT_FALSE(form->WindowMaximized);
    // The size and place kept for desktops.
    form->setGeometry(10, 20, 700, 500);
    form->WindowSizeAndPositionSave();
    form->setGeometry(50, 60, 300, 200);
    form->WindowSizeAndPositionRestore();
    EXPECT_EQ(form->geometry(), QRect(10, 20, 700, 500));
    Common::UpdateScreenSize();
}

// Minimising and restoring the main window takes a hover pop-up away.
TEST_F(FrameTest, AWindowStateChangeHidesTheHoverPopUps)
{
    QStringList hidden;
    Services::TextWindowQueries.HideAllFloatingWindows.Set([&](const QString &caller) { hidden << caller; });
    form->FormShowExitCompleted = true;
    form->show();
    form->setWindowState(Qt::WindowMinimized);
    EXPECT_TRUE(hidden.contains(QStringLiteral("TMdiForm.WindowStateChange"))) << hidden.join(", ").toStdString();
    // Emptied between the two changes, so that the restore has to hide the pop-ups by itself and
    // cannot pass on the entry left by minimising.
    hidden.clear();
    form->setWindowState(Qt::WindowNoState);
    EXPECT_TRUE(hidden.contains(QStringLiteral("TMdiForm.WindowStateChange"))) << hidden.join(", ").toStdString();
    Services::TextWindowQueries.HideAllFloatingWindows.Reset();
}

// FormMove works from the difference between the frame's position and the one kept in FormLeft and
// FormTop, then keeps the new position. With 100 kept and the frame at 110, the text window goes
// from 300 to 310 and FormLeft becomes 110. Without that update the same distance would be added
// again on the next move.
TEST_F(FrameTest, MovingTheFrameMovesTopLevelTextWindows)
{
    QWidget text;
    text.setGeometry(300, 200, 400, 300);
    MdiCTL::AddChild(&text);
    form->FormShowExitCompleted = true;
    form->move(100, 100);
    form->FormTop = form->y();
    form->FormLeft = form->x();
    form->move(110, 100);
    form->FormMove();
    EXPECT_EQ(text.pos(), QPoint(310, 200));
    EXPECT_EQ(form->FormLeft, 110);
    // In MDI mode the children live inside the frame and stay.
    MdiCTL::SetMdiApplication(true);
    // This move is 20 pixels past the kept 110, so a text window that still followed would end at
    // 330.
    form->move(130, 100);
    form->FormMove();
    EXPECT_EQ(text.pos(), QPoint(310, 200));
    MdiCTL::SetMdiApplication(false);
    // The text window lives on this function's stack, so it is taken off the child list before it
    // is destroyed.
    MdiCTL::DeleteChild(&text);
}

// The word-processor choice works on the window's own switch, which desktops
// save; it starts off.
TEST_F(FrameTest, AutomaticPasteIsTheWindowsSwitch)
{
    EXPECT_FALSE(form->AutomaticPasteIntoWordProcessor);
    form->AutomaticPasteIntoWordProcessor = true;
    EXPECT_TRUE(SelWp::AutomaticPaste());
    SelWp::SetAutomaticPaste(false);
    EXPECT_FALSE(form->AutomaticPasteIntoWordProcessor);
    EXPECT_FALSE(SelWp::AutomaticPaste());
}

// The updates nest by counting: after two begins and one end an update is still open. The third
// end is one more than the begins, and it must not leave the form looking as if an update were
// under way.
TEST_F(FrameTest, DesktopUpdateCount)
{
    EXPECT_FALSE(form->IsDesktopUpdate());
    form->DesktopBeginUpdate();
    form->DesktopBeginUpdate();
    form->DesktopEndUpdate();
    EXPECT_TRUE(form->IsDesktopUpdate());
    form->DesktopEndUpdate();
    form->DesktopEndUpdate();
    EXPECT_FALSE(form->IsDesktopUpdate());
}

} // namespace

namespace {

// The first tick at 1000 ms changes the timer's own interval to 2000 and keeps it running, whereas
// the child timer, started at that moment, is finished within the next 100 ms.
TEST_F(FrameTest, BringToFrontTimerSlowsAfterItsFirstTick)
{
    EXPECT_TRUE(FrameTimers::IsRunning(form->BringToFrontTimer)) << "running from creation";
    EXPECT_EQ(form->BringToFrontTimer->interval(), 1000);
    clock->Advance(1000);
    EXPECT_TRUE(FrameTimers::IsRunning(form->BringToFrontTimer));
    EXPECT_EQ(form->BringToFrontTimer->interval(), 2000);
    // The child timer is one-off: it stops itself once it has run.
    FrameTimers::Start(form->BringToFrontChildTimer);
    clock->Advance(100);
    EXPECT_FALSE(FrameTimers::IsRunning(form->BringToFrontChildTimer));
}

// The hook has to hear exactly one true and then one false, so a repeated or missing notice fails
// the list comparison. SmartMouseMoveFlg is set by hand in between to show that losing activation
// clears it.
TEST_F(FrameTest, ActivationTellsTheDirectoryBackup)
{
    QList<bool> told;
    FrameHooks::Hooks().DirectoryBackupActive.Set([&](bool active) { told << active; });
    form->AppOnActivate();
    EXPECT_TRUE(form->AppActivationFlg);
    EXPECT_TRUE(Services::Calls().contains("TMdiForm.AutoLoadModules"));
    form->SmartMouseMoveFlg = true;
    form->AppOnDeActivate();
    EXPECT_FALSE(form->AppActivationFlg);
    EXPECT_FALSE(form->SmartMouseMoveFlg);
    EXPECT_TRUE(Services::Calls().contains("Float.HideAllFloatingWindows"));
    EXPECT_EQ(told, QList<bool>({true, false}));
    FrameHooks::Hooks().DirectoryBackupActive.Reset();
}

} // namespace
