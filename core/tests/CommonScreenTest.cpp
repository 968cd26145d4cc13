// Screen, window and control helpers of the main window.
#include "core/CommonScreen.h"
#include "core/KyvTypes.h"
#include "core/MainForm.h"
#include "core/NeighbourServices.h"
#include "core/Services.h"
#include "core/WinSysLog.h"
#include "core/tests/FileTestSupport.h"
#include "core/tests/MessageFileFixture.h"
#include "testing/TestSupport.h"

#include <QDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A main window whose frame the test moves.
class TMovingMainForm : public MsgsTest::TTestMainForm {
public:
    // The frame is a plain member, so a test can put the window anywhere without a real window
    // system.
    QRect FrameGeometry() const override { return frame; }
    // Counts the calls, so a test can tell a window that was left alone from one that was moved to
    // where it already stood.
    void MoveTo(int left, int top) override
    {
        frame.moveTo(left, top);
        ++moves;
    }
    // The starting frame lies wholly on the first monitor set up by the fixture.
    QRect frame{100, 100, 800, 600};
    int moves = 0;
};

class CommonScreen : public ::testing::Test {
protected:
    CommonScreen()
    {
        // The remembered work area outlives a single test, so it is cleared before and after each
        // one.
        Common::ResetScreenState();
        // Two monitors side by side, each with a panel of 40 pixels at the top.
        Services::WinSysOs.MonitorWorkArea.Set([](QPoint p) {
            if (QRect(0, 0, 1920, 1080).contains(p))
                return QRect(0, 40, 1920, 1040);
            if (QRect(1920, 0, 1280, 1024).contains(p))
                return QRect(1920, 40, 1280, 984);
            // A null rectangle means that the point lies on no monitor.
            return QRect();
        });
    }
    // Runs after the locals of the test are gone. The clock and some of the service hooks refer to
    // such locals, so they have to be taken out here before another test could call them.
    ~CommonScreen() override
    {
        Common::ResetScreenState();
        Services::ResetAll();
        WinSys::SetClock(nullptr);
    }
    FileTest::FastRetries retries;
};

TEST_F(CommonScreen, WorkAreaIsRememberedUntilUpdateScreenSize)
{
    WinSys::TWindow area;
    Common::GetDesktopWindowSize(area); // no main window: the primary screen, not remembered
    EXPECT_EQ(area.W, 1280);

    // The form is not passed to any of the calls; its existence is what makes it the main window
    // from here on.
    TMovingMainForm form;
    Common::GetDesktopWindowSize(area);
    EXPECT_EQ(QList<int>({area.L, area.T, area.W, area.H}), QList<int>({0, 40, 1920, 1040}));
    // The frame is now within 1920 to 3199, the span of the second monitor, but the width stays
    // 1920 until UpdateScreenSize asks again.
    form.frame.moveTo(2000, 100); // onto the second monitor
    EXPECT_EQ(Common::ScreenWidth(), 1920);
    Common::UpdateScreenSize();
    EXPECT_EQ(Common::ScreenLeft(), 1920);
    EXPECT_EQ(Common::ScreenTop(), 40);
    EXPECT_EQ(Common::ScreenWidth(), 1280);
    EXPECT_EQ(Common::ScreenHeight(), 984);
    EXPECT_EQ(form.moves, 0);
}

TEST_F(CommonScreen, WindowOffEveryScreenGoesBackToTheOrigin)
{
    TMovingMainForm form;
    // No monitor contains this point, so the hook answers with a null rectangle. The window is
    // then moved once to 0,0 and the area is taken from the first monitor.
    form.frame.moveTo(-5000, -5000);
    WinSys::TWindow area;
    Common::GetDesktopWindowSize(area);
    EXPECT_EQ(form.moves, 1);
    EXPECT_EQ(form.frame.topLeft(), QPoint(0, 0));
    EXPECT_EQ(area.W, 1920);
    EXPECT_TRUE(retries.Shown("Error in Common.GetDesktopWindowSize.Screen.MonitorFromPoint: Mdiform.Left -5000 "
                              "MdiForm.Right -5000"));
}

TEST_F(CommonScreen, SetLineNumberTable)
{
    // The text is split at the first hyphen and both halves are trimmed. What follows must be a
    // number as a whole: "x-1-2" leaves "1-2", which is none, so the line is 0.
    const struct {
        const char *text;
        const char *result;
        int line;
    } table[] = {
        {"Psalms-23", "Psalms", 23}, {"abc", "abc", 0}, {"a-b", "a", 0},   {" Gen 1 - 7 ", "Gen 1", 7},
        {"x-1-2", "x", 0},           {"-5", "", 5},     {"", "", 0},
    };
    for (const auto &row : table) {
        // Starts at -1 so that a call which fails to set the line cannot pass for one that set it
        // to 0.
        int line = -1;
        EXPECT_EQ(Common::SetLineNumber(row.text, line), row.result) << row.text;
        EXPECT_EQ(line, row.line) << row.text;
    }
}

TEST_F(CommonScreen, SmallTests)
{
    const std::pair<const char *, bool> floppies[] = {{"b:\\x", true}, {"A:", true}, {"c:\\x", false}, {"", false},
                                                      {"/a/b", false}};
    for (auto [path, floppy] : floppies)
        EXPECT_EQ(Common::IsFloppyDrive(path), floppy) << path;
    EXPECT_TRUE(Common::QualityCheck(10));
    EXPECT_FALSE(Common::QualityCheck(11));
    EXPECT_FALSE(Common::IsScreenRecorderActive());
    // While no recorder is active, the two loaded checks agree to whatever name they are given.
    EXPECT_TRUE(Common::IsDesktopLoadedForScreenRecorder("Anything"));
    EXPECT_TRUE(Common::IsModuleLoadedForScreenRecorder("_MyNotes", 0));
}

TEST_F(CommonScreen, StatusPacingFollowsTheClock)
{
    QDateTime now = QDateTime(QDate(2024, 1, 1), QTime(12, 0));
    // The lambda reads now by reference, so changing the variable moves the time for the code
    // under test.
    WinSys::SetClock([&] { return now; });
    // An interval of 0 starts the measurement and answers false.
    EXPECT_FALSE(Common::IsStatusUpdate(0));
    now = now.addMSecs(600);
    EXPECT_FALSE(Common::IsStatusUpdate(1000));
    now = now.addMSecs(500);
    // 600 + 500 = 1100 ms have passed since the start. A true answer starts the measurement again,
    // which is why 999 ms more are not enough below.
    EXPECT_TRUE(Common::IsStatusUpdate(1000));
    now = now.addMSecs(999);
    EXPECT_FALSE(Common::IsStatusUpdate(1000));
    now = now.addMSecs(5000);
    EXPECT_FALSE(Common::IsStatusUpdate(0)); // restarts: the 5 s do not count
    now = now.addMSecs(10);
    EXPECT_FALSE(Common::IsStatusUpdate(1000));
}

TEST_F(CommonScreen, FailingMessageIsShownOnceThenLogged)
{
    // The first two calls are identical and share one dialog; the third differs in its last
    // parameter and gets its own. The log takes all three.
    Common::ErrorProcessingMessage("TMdiForm.WndProc", WinSys::CM_ShutDown, 1, 2);
    Common::ErrorProcessingMessage("TMdiForm.WndProc", WinSys::CM_ShutDown, 1, 2);
    Common::ErrorProcessingMessage("TMdiForm.WndProc", WinSys::CM_ShutDown, 1, 3);
    ASSERT_EQ(retries.dialogs->Shown().size(), 2);
    EXPECT_TRUE(retries.dialogs->Shown()[0].Text.contains("TMdiForm.WndProc: Error processing message: "));
    EXPECT_TRUE(retries.dialogs->Shown()[1].Text.contains("LParam: 3"));
    const QString log = QString::fromLatin1(KyvTest::ReadAll(retries.logDir + "/Startup.Log"));
    EXPECT_EQ(log.count("Error processing message"), 3);
}

TEST_F(CommonScreen, DefaultFoldersAndKeys)
{
    TMovingMainForm form;
    const QString dir = KyvTest::ScratchDir("defaults");
    Common::SaveDefaultDirectory(dir, ddBackupRestore);
    // A path on a floppy drive is not remembered, so the entry for ddEditNote stays empty.
    Common::SaveDefaultDirectory("a:\\floppy", ddEditNote);
    EXPECT_EQ(form.DefaultDirectory[ddBackupRestore], dir + "/");
    EXPECT_EQ(form.DefaultDirectory[ddEditNote], "");
    // The current folder belongs to the whole process and has to be put back for the tests that
    // follow.
    const QString before = QDir::currentPath();
    EXPECT_TRUE(Common::SetDefaultDirectory(ddBackupRestore));
    EXPECT_EQ(QDir::currentPath(), dir);
    QDir::setCurrent(before);

    bool projector = false;
    Services::ShellQueries.ProjectorMode.Set([&] { return projector; });
    const struct {
        bool projector;
        uint16_t key;
        WinSys::TShiftState shift;
        // With the projector on and no shift state, 33 becomes 37 and 34 becomes 39. ssCtrl or a
        // switched-off projector leaves the key as it is, and so does a key outside this pair.
        uint16_t result;
    } keys[] = {
        {true, 33, {}, 37}, {true, 34, {}, 39}, {true, 34, {WinSys::ssCtrl}, 34}, {false, 33, {}, 33}, {true, 40, {}, 40},
    };
    for (const auto &row : keys) {
        projector = row.projector;
        // A copy, because ProjectorModeKeys changes the key in place.
        uint16_t key = row.key;
        Common::ProjectorModeKeys(key, row.shift);
        EXPECT_EQ(key, row.result) << row.key;
    }

    QTimer timer;
    // Sets an interval without starting the timer, so the active state checked below comes from
    // SetTimerInterval.
    timer.setInterval(10);
    Common::SetTimerInterval(&timer, 300000);
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(timer.interval(), 300000);
}

TEST_F(CommonScreen, CaptionNamesProductVersionAndDeveloperFacts)
{
    TMovingMainForm form;
    Services::Common.IsDebugMode.Set([] { return true; });
    Common::SetMainFormCaption();
    EXPECT_TRUE(form.Caption.startsWith(KyvTypes::ProgramVersion) || form.Caption.contains(KyvTypes::ProgramVersion))
        << form.Caption.toStdString();
    EXPECT_TRUE(form.Caption.endsWith(" *Debug Mode*")) << form.Caption.toStdString();
}

} // namespace
