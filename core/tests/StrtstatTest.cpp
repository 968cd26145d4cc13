// The progress window: nested steps, delayed showing, step times.
#include "core/KyvTypes.h"
#include "core/Msgs.h"
#include "core/Strtstat.h"
#include "core/WinSysLog.h"
#include "core/tests/MessageFileFixture.h"
#include "core/ui/StartupStatus.h"
#include "testing/TestSupport.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QScopeGuard>
#include <gtest/gtest.h>
#include <memory>

using namespace Strtstat;

namespace {

// Runs the progress steps on a clock that moves only when a test changes it, with numbered
// captions in place of real ones. SetUp only prepares the unit; a test must call
// InitialStartupStatus itself before steps have an effect.
class Progress : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = KyvTest::ScratchDir("progress") + "/";
        env = std::make_unique<MsgsTest::TMsgsEnvironment>(dir);
        WinSys::SetStartupLogPath(dir);
        QStringList captions;
        // Each caption carries its own index, so an expected text shows which entry a step uses:
        // "Caption 11" is the one for cpLoadingText.
        for (int i = 0; i < TInitializeCaptionsCount; ++i)
            captions.append(QStringLiteral("Caption %1").arg(i));
        captions.append("/*");
        const QString file = MsgsTest::WriteMessageFile(
            dir + "Messages.Tst", MsgsTest::MessageFileLines({{Msgs::ControlInitialization, captions}}));
        ASSERT_EQ(Msgs::LoadMessages(file, false), Msgs::lmLoaded);
        SetClock([this] { return now; });
        InitializationStrtStat();
    }
    void TearDown() override
    {
        // Some tests leave a step open, so this also has to cope with a window that still exists.
        // It comes before the clock and the view factory are taken away, and both of those hold a
        // pointer to the fixture.
        FinalStartupStatus();
        SetClock(nullptr);
        SetViewFactory(nullptr);
        WinSys::SetStartupLogPath(QString());
        env.reset();
    }
    QString Log() const { return QString::fromLatin1(KyvTest::ReadAll(dir + "Startup.Log")); }
    // Steps are shown in the real window; Shown is the last one made.
    void ShowInWidget()
    {
        SetViewFactory([this] {
            auto view = std::make_unique<TStartupStatus>();
            // Ownership goes to the caller of the factory. The bare pointer is good only while the
            // window exists, so tests must not use it after the outermost step has ended.
            shown = view.get();
            return view;
        });
    }

    QString dir;
    TStartupStatus *shown = nullptr;
    std::unique_ptr<MsgsTest::TMsgsEnvironment> env;
    // In milliseconds: adding 12345 is logged as 12.3 seconds.
    int64_t now = 1000;
};

} // namespace

TEST_F(Progress, NothingHappensBeforeTheMachineryIsOn)
{
    // InitialStartupStatus has not been called, so begin, status and end are all accepted and
    // ignored.
    ProgressFormBegin(cpLoadingText, "x");
    ProgressFormStatus("status", true);
    ProgressFormEnd(cpLoadingText);
    EXPECT_FALSE(WindowExists());
    EXPECT_FALSE(IsProgressForm());
}

TEST_F(Progress, ShortStepNeverShowsTheWindow)
{
    InitialStartupStatus();
    ProgressFormBegin(cpLoadingText, "Genesis");
    EXPECT_TRUE(WindowExists());
    EXPECT_EQ(WindowCaption(), "Caption 11 <Genesis>");
    // Until a status is given, the caption with its detail stands in for it.
    EXPECT_EQ(WindowStatus(), "Caption 11 <Genesis>");
    EXPECT_FALSE(WindowVisible());
    // The window is made hidden and the timer is to show it later. Here the step ends first, so
    // the window goes without having been seen.
    EXPECT_TRUE(DisplayTimerActive());
    ProgressFormStatus("Reading", false);
    ProgressFormEnd(cpLoadingText);
    EXPECT_FALSE(WindowExists());
    EXPECT_FALSE(IsProgressForm());
}

TEST_F(Progress, StatusThatStandsShowsTheWindow)
{
    InitialStartupStatus();
    ProgressFormBegin(cpLoadingText);
    // Calls the timer's handler directly, so the test need not wait for the delay.
    DisplayTimerTimer();
    EXPECT_TRUE(WindowVisible());
    EXPECT_FALSE(DisplayTimerActive());
}

TEST_F(Progress, ConfigureSystemShowsAtOnce)
{
    InitialStartupStatus();
    // This step doesn't wait for the timer, unlike cpLoadingText above.
    ProgressFormBegin(cpConfigureSystem);
    EXPECT_TRUE(WindowVisible());
}

TEST_F(Progress, ForcedStatusShowsAtOnce)
{
    InitialStartupStatus();
    ProgressFormBegin(cpLoadingText);
    // The second argument asks for the window at once, even though the step itself would wait.
    ProgressFormStatus("now", true);
    EXPECT_TRUE(WindowVisible());
}

TEST_F(Progress, NestedStepRestoresTheOuterCaptionAndStatus)
{
    InitialStartupStatus();
    ProgressFormBegin(cpLoadDesktop);
    ProgressFormStatus("Window 3", false);
    ProgressFormBegin(cpLoadDictionary, "Easton");
    EXPECT_EQ(WindowCaption(), "Caption 15 <Easton>");
    ProgressFormStatus("Entry 9", false);
    // An end that is not the innermost step is ignored.
    ProgressFormEnd(cpLoadDesktop);
    EXPECT_EQ(WindowCaption(), "Caption 15 <Easton>");
    ProgressFormEnd(cpLoadDictionary);
    // The outer step was begun without a detail, so its caption has no part in angle brackets. Its
    // own last status comes back too, not that of the inner step.
    EXPECT_EQ(WindowCaption(), "Caption 21");
    EXPECT_EQ(WindowStatus(), "Window 3");
    EXPECT_TRUE(IsProgressForm());
    ProgressFormEnd(cpLoadDesktop);
    EXPECT_FALSE(WindowExists());
}

TEST_F(Progress, SkippedStepIgnoresItsStatusLines)
{
    InitialStartupStatus();
    ProgressFormBegin(cpLoadDesktop);
    ProgressFormStatus("outer", false);
    // This step is a skipped one: it leaves the outer caption standing and its status lines are
    // dropped. It still needs its own end, or the outer step would stay silent.
    ProgressFormBegin(cpBibleControl);
    ProgressFormStatus("inner", false);
    EXPECT_EQ(WindowStatus(), "outer");
    EXPECT_EQ(WindowCaption(), "Caption 21");
    ProgressFormEnd(cpBibleControl);
    // The outer step reports again once the skipped one has ended.
    ProgressFormStatus("outer again", false);
    EXPECT_EQ(WindowStatus(), "outer again");
}

TEST_F(Progress, StepTimesAreLoggedAboveOneSecond)
{
    InitialStartupStatus();
    ProgressFormBegin(cpSaving);
    now += 1040;
    ProgressFormEnd(cpSaving);
    // Must be checked before the longer step runs, because the log keeps growing. 1040 ms is 1.0
    // seconds when rounded to tenths and leaves no line; 1060 ms is 1.1 and does.
    EXPECT_FALSE(Log().contains("Elapsed Time"));

    ProgressFormBegin(cpSaving);
    now += 1060;
    ProgressFormEnd(cpSaving);
    EXPECT_TRUE(Log().contains("*** StrtStat.ProgressFormEnd Caption 12<Caption 12> Elapsed Time: 1.1 Seconds."));

    // Times a piece of work without a progress step; the name and the text of the log line come
    // from the end call.
    TimeEventBegin();
    now += 12345;
    TimeEventEnd("Unit.Routine", "work");
    EXPECT_TRUE(Log().contains("*** Unit.Routine work Elapsed Time: 12.3 Seconds."));
}

TEST_F(Progress, WidgetShowsCaptionAndStatus)
{
    ShowInWidget();
    InitialStartupStatus();
    ProgressFormBegin(cpConfigureSystem, "folders");
    // Stops the test here if no window was made, since the lines below read through the pointer.
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->windowTitle(), "Caption 7 <folders>");
    ProgressFormStatus("Checking the module folders", false);
    EXPECT_EQ(shown->SystemStatus->text(), "Checking the module folders");
    // A status naming a folder shows its name as spelled, never as markup.
    ProgressFormStatus("Checking <b>notes</b>", false);
    EXPECT_EQ(shown->SystemStatus->text(), "Checking <b>notes</b>");
    EXPECT_EQ(shown->SystemStatus->textFormat(), Qt::PlainText);
    EXPECT_EQ(shown->FakeNotRespondingMessage->textFormat(), Qt::PlainText);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->FakeNotRespondingMessage->text(), "");
    ProgressFormEnd(cpConfigureSystem);
    EXPECT_FALSE(WindowExists());
}

TEST_F(Progress, HourglassWhileAStepRuns)
{
    ShowInWidget();
    InitialStartupStatus();
    // The override cursor belongs to the whole application, so one left over from elsewhere would
    // spoil the checks below.
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    ProgressFormBegin(cpLoadingText, "outer");
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    ProgressFormBegin(cpSaving, "inner");
    ProgressFormEnd(cpSaving);
    // Ending the inner step must not take away the hourglass of the outer one; it goes with the
    // last end.
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    ProgressFormEnd(cpLoadingText);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(Progress, StatusFontFollowsTheMonitorScaling)
{
    ShowInWidget();
    const int32_t factor = KyvTypes::Opt.FScalingFactor;
    // Put the global back even when an assertion below ends the test early.
    const auto restore = qScopeGuard([factor] { KyvTypes::Opt.FScalingFactor = factor; });
    // Set before the step makes its window, so the test covers the font a new window gets, not a
    // change while it is open.
    KyvTypes::Opt.FScalingFactor = 150;
    InitialStartupStatus();
    ProgressFormBegin(cpSaving);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->SystemStatus->font().pointSize(), 18);
    EXPECT_EQ(shown->FakeNotRespondingMessage->font().pointSize(), 18);
    ProgressFormEnd(cpSaving);
}
