// The pop-up hover state machine on a test clock: the main window's hover
// and block timers are replaced by a clock the test advances, the text under
// the pointer by a table of links by x coordinate, and the pop-up window by
// plain objects pushed on the stack.
#include "textwin/Audio.h"
#include "textwin/FloatExt.h"
#include "textwin/FloatHover.h"
#include "core/Msgs.h"
#include "core/Strtstat.h"
#include "core/WinSysLog.h"
#include "core/tests/MessageFileFixture.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QObject>

#include <array>
#include <memory>
#include <optional>

namespace FloatHoverTestUnit {

using FloatHover::ftHover;

// A long job's progress window with one step under way: the start-up status
// machinery on, its captions from a message file of the test's own, a view
// that draws nothing.
class TProgressStep {
public:
    // Leaves a cpLoadDesktop step open, which is what IsProgressForm reports for as long as this
    // object lives.
    explicit TProgressStep(const QString &Folder) : env_(Folder)
    {
        WinSys::SetStartupLogPath(Folder);
        QStringList captions;
        for (int i = 0; i < TInitializeCaptionsCount; ++i)
            captions.append(QStringLiteral("Caption %1").arg(i));
        captions.append(QStringLiteral("/*"));
        const QString file = MsgsTest::WriteMessageFile(
            Folder + QStringLiteral("Messages.Tst"),
            MsgsTest::MessageFileLines({{Msgs::ControlInitialization, captions}}));
        EXPECT_EQ(Msgs::LoadMessages(file, false), Msgs::lmLoaded);
        // The factory is set before the status machinery starts, so the blank view is the one it
        // gets.
        Strtstat::SetViewFactory([] { return std::make_unique<TBlankView>(); });
        Strtstat::InitializationStrtStat();
        Strtstat::InitialStartupStatus();
        Strtstat::ProgressFormBegin(cpLoadDesktop);
    }
    // Undoes the constructor backwards: the step ends, then the status, and only then is the view
    // factory taken away.
    ~TProgressStep()
    {
        Strtstat::ProgressFormEnd(cpLoadDesktop);
        Strtstat::FinalStartupStatus();
        Strtstat::SetViewFactory(nullptr);
        WinSys::SetStartupLogPath(QString());
    }

private:
    struct TBlankView : Strtstat::TStartupStatusView {
        void SetCaption(const QString &) override {}
        void SetStatus(const QString &) override {}
        void PrepareStep() override {}
        void SetVisible(bool) override {}
        void BringToFront() override {}
        void SetBusyCursor(bool) override {}
    };
    // As a member it is built before the constructor's body loads the messages, and it is
    // destroyed after the destructor's body has ended the status.
    MsgsTest::TMsgsEnvironment env_;
};
using FloatHover::ftBlock;
using FloatHover::TextWindowHoverDelay;
using FloatHover::TOpened;
using FloatHover::State;
using FloatHover::ResetState;
using FloatHover::MouseMoveRtn;
using FloatHover::KeyBoardFloatingWindow;
using FloatHover::IsFloatingWindowLookup;
using FloatHover::FloatTimerExpired;
using FloatHover::FloatTimerKeyboardExpired;
using FloatHover::HideAllFloatingWindows;
using FloatHover::DeleteFloatingWindows;
using FloatHover::PopupDestroyed;
using FloatHover::FloatingWindowKeyBoardDelay;
using FloatHover::EditorKeyDownStatus;
using FloatHover::IsFloatingWindow;
using FloatHover::FloatID;
using FloatHover::TopFloatingWindow;
// A reference, not a copy: what a test sets here is what the hover code calls.
auto &Hooks = FloatHover::Hooks;

// The two timers as the main window runs them: a repeating timer whose
// next tick is one interval after the last, unless its handler restarts or
// stops it.
class TTestClock {
public:
    // The timer ids index the two arrays directly, so ftHover and ftBlock have to be 0 and 1. The
    // lambdas hold this, so the hooks must be replaced or reset before the clock goes.
    TTestClock()
    {
        Hooks.TimerRunning.Set([this](int t) { return due_[t].has_value(); });
        Hooks.TimerRestart.Set([this](int t, int ms) {
            interval_[t] = ms;
            due_[t] = now_ + ms;
        });
        Hooks.TimerStop.Set([this](int t) { due_[t].reset(); });
    }
    qint64 Now() const { return now_; }
    // Runs the ticks that fall due up to and including the end time, earliest first. A delay of
    // 2000 is thus still pending after Advance(1999) and fires on a further Advance(1).
    void Advance(qint64 ms)
    {
        const qint64 end = now_ + ms;
        for (;;) {
            int next = -1;
            // Only a strictly earlier time replaces the choice, so when both timers are due at the
            // same moment the hover timer goes first.
            for (int t : {ftHover, ftBlock})
                if (due_[t] && *due_[t] <= end && (next < 0 || *due_[t] < *due_[next]))
                    next = t;
            if (next < 0)
                break;
            // Time moves to the tick before its handler runs, so a restart made in the handler
            // counts from the tick and not from the end of the advance.
            now_ = *due_[next];
            // The next tick is entered before the handler is called, so a stop or restart in the
            // handler has the last word.
            due_[next] = now_ + interval_[next];
            if (next == ftHover)
                FloatTimerExpired();
            else
                FloatTimerKeyboardExpired();
        }
        now_ = end;
    }
    bool Running(int t) const { return due_[t].has_value(); }

private:
    qint64 now_ = 0;
    std::array<std::optional<qint64>, 2> due_;
    std::array<int, 2> interval_{0, 0};
};

class FloatHoverTest : public ::testing::Test {
protected:
    // The table test also calls this by hand for each row, so it must clear whatever a row
    // recorded as well as set the hooks.
    void SetUp() override
    {
        ResetState();
        clock = std::make_unique<TTestClock>();
        lookup = wordLookup = true;
        modal = false;
        // Audio state is shared by the process, and an active player would keep hovers from
        // arming.
        Audio::State().AudioActive = false;
        failCreations = 0;
        focused = nullptr;
        shownAt.clear();
        shownCaret.clear();
        fromKeyboard.clear();
        Hooks.LookupChecked.Set([this] { return lookup; });
        Hooks.SetLookupChecked.Set([this](bool on) { lookup = on; });
        Hooks.WordLookupChecked.Set([this] { return wordLookup; });
        Hooks.SetWordLookupChecked.Set([this](bool on) { wordLookup = on; });
        Hooks.IsModalForm.Set([this] { return modal; });
        Hooks.ActiveForm.Set([this] { return &callerForm; });
        Hooks.FocusForm.Set([this](QObject *form) { focused = form; });
        // The link under the pointer is found by the pointer's x.
        Hooks.Classify.Set([this](QObject *, THT &ht, TNoteType, TNotePtr, int) {
            // The x comes from the hover state, not from an argument, so this also checks that the
            // state holds the pointer's place. An x missing from the table, such as 99, gives no
            // link and stands for plain text.
            const QString link = links.value(State().FloatCaret.X);
            // Called for plain text too: that is how leaving a link makes the last hypertext
            // empty.
            const int r = FloatExt::SetTrueReturnValue(link);
            ht.NoteModifier = link;
            return link.isEmpty() ? 0 : r;
        });
        Hooks.OpenPopup.Set([this] {
            TOpened opened;
            // Each failure counts down and asks for another try, so failCreations = 1 fails once
            // and then succeeds.
            if (failCreations > 0) {
                --failCreations;
                opened.Retry = true;
                return opened;
            }
            opened.Popup = new QObject;
            // The object's name is the link it was opened for, which lets Stack() list the pop-ups
            // by link.
            opened.Popup->setObjectName(State().FloatHT.NoteModifier);
            // Time, caret and keyboard flag are noted at the moment of opening, since the hover
            // code may change its state right afterwards.
            shownAt.append(clock->Now());
            shownCaret.append(State().FloatCaret.X);
            fromKeyboard.append(State().FloatFromKeyboard);
            return opened;
        });
        links = {{10, QStringLiteral("Joh 3:16")}, {20, QStringLiteral("Ge 1:1")}};
    }
    void TearDown() override
    {
        // Pop-ups are closed while the hooks still answer. The hooks are let go last, because
        // their lambdas point into this fixture.
        HideAllFloatingWindows(QStringLiteral("test"));
        ResetState();
        for (Services::THookBase *hook :
             std::initializer_list<Services::THookBase *>{&Hooks.TimerRunning, &Hooks.TimerRestart, &Hooks.TimerStop,
                                                          &Hooks.LookupChecked, &Hooks.SetLookupChecked,
                                                          &Hooks.WordLookupChecked, &Hooks.SetWordLookupChecked,
                                                          &Hooks.IsModalForm,
                                                          &Hooks.Classify, &Hooks.OpenPopup,
                                                          &Hooks.SetHandCursor, &Hooks.ActiveForm, &Hooks.FocusForm})
            hook->Reset();
    }

    // The height and the window's item stay fixed, so only x, the keys and the delay make a
    // difference between moves.
    bool Move(int x, TShiftState shift = {}, int delay = TextWindowHoverDelay)
    {
        return MouseMoveRtn(&box, &form, shift, x, 5, VSN, 0, 43, delay);
    }
    QStringList Stack() const
    {
        QStringList names;
        // A null entry still gets a name, so the list is as long as the stack.
        for (const auto &p : State().FloatingWindows)
            names << (p ? p->objectName() : QStringLiteral("<gone>"));
        return names;
    }

    std::unique_ptr<TTestClock> clock;
    // Separate objects, so a test can tell that the focus went to callerForm, which the ActiveForm
    // hook reports as active.
    QObject box, form, callerForm;
    QObject *focused = nullptr;
    QMap<int, QString> links;
    bool lookup = true, wordLookup = true, modal = false;
    int failCreations = 0;
    QList<qint64> shownAt;
    QList<int> shownCaret;
    QList<bool> fromKeyboard;
};

TEST_F(FloatHoverTest, TheLookupOptionAndShiftDecideWhetherAHoverArms)
{
    // Shift alone turns the option round: it opens when the option is off and prevents opening
    // when it is on. Ctrl with Shift spoils that, and the middle button makes no difference.
    struct TCase {
        const char *name;
        bool option;
        TShiftState shift;
        bool opens;
    };
    const TCase cases[] = {
        {"option off, no key", false, {}, false},
        {"option off, Shift alone", false, {ssShift}, true},
        {"option off, Shift and Ctrl", false, {ssShift, ssCtrl}, false},
        {"option on, no key", true, {}, true},
        {"option on, Shift held", true, {ssShift}, false},
        {"option on, middle button only", true, {ssMiddle}, true},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a fresh state by hand, on top of the calls the test framework makes, so
        // SetUp and TearDown must both bear being repeated.
        SetUp();
        lookup = c.option;
        EXPECT_EQ(Move(10, c.shift), c.opens);
        clock->Advance(TextWindowHoverDelay - 1);
        EXPECT_TRUE(shownAt.isEmpty());
        clock->Advance(1);
        EXPECT_EQ(shownAt.size(), c.opens ? 1 : 0);
        TearDown();
    }
}

TEST_F(FloatHoverTest, AHeldKeyCancelsAPendingHoverAndStartsTheBlock)
{
    ASSERT_TRUE(Move(10));
    clock->Advance(500);
    EXPECT_FALSE(Move(10, {ssShift}));
    EXPECT_FALSE(clock->Running(ftHover));
    EXPECT_TRUE(clock->Running(ftBlock));
    // Long enough for the block to end too: the cancelled hover must not come back.
    clock->Advance(5000);
    EXPECT_TRUE(shownAt.isEmpty());
}

TEST_F(FloatHoverTest, TheSameLinkKeepsThePendingTimer)
{
    ASSERT_TRUE(Move(10));
    // 1500 ms before the second move and 500 after it make 2000. Had that move restarted the
    // timer, the pop-up would have come at 3500.
    clock->Advance(1500);
    EXPECT_TRUE(Move(10));
    clock->Advance(500);
    ASSERT_EQ(shownAt, QList<qint64>{2000});
    EXPECT_EQ(Stack(), QStringList{"Joh 3:16"});
}

TEST_F(FloatHoverTest, AnotherLinkClosesOpenPopupsAndRestartsTheDelay)
{
    ASSERT_TRUE(Move(10));
    clock->Advance(2000);
    ASSERT_EQ(Stack(), QStringList{"Joh 3:16"});
    clock->Advance(2000); // the block after the pop-up has ended
    ASSERT_TRUE(Move(20));
    EXPECT_TRUE(Stack().isEmpty());
    // The move came at 4000, so the second pop-up is due at 6000; at 5999 only the first has been
    // recorded.
    clock->Advance(1999);
    EXPECT_EQ(shownAt.size(), 1);
    clock->Advance(1);
    EXPECT_EQ(Stack(), QStringList{"Ge 1:1"});
}

TEST_F(FloatHoverTest, MovingToAnotherLinkWhilePendingOpensWhereThePointerIs)
{
    ASSERT_TRUE(Move(10));
    // The first link's hover still had 1000 ms to go. The new link starts over and opens at 3000.
    clock->Advance(1000);
    ASSERT_TRUE(Move(20));
    clock->Advance(2000);
    ASSERT_EQ(Stack(), QStringList{"Ge 1:1"});
    // The hover of the first link ended on the move; the pop-up still opens
    // at the pointer, not at a forgotten (-1) position.
    EXPECT_EQ(shownCaret, QList<int>{20});
}

TEST_F(FloatHoverTest, MovesAreIgnoredForTwoSecondsAfterAPopupShows)
{
    ASSERT_TRUE(Move(10));
    clock->Advance(2000);
    ASSERT_EQ(shownAt.size(), 1);
    // The pop-up showed at 2000 and the block lasts until 4000, so this move at 3999 is ignored
    // and the one at 4000 counts.
    clock->Advance(1999);
    EXPECT_FALSE(Move(20));
    EXPECT_FALSE(clock->Running(ftHover));
    EXPECT_EQ(Stack(), QStringList{"Joh 3:16"}); // nothing changed during the block
    clock->Advance(1);
    EXPECT_TRUE(Move(20));
}

TEST_F(FloatHoverTest, PlainTextEndsTheHoverAndForgetsTheLastLink)
{
    ASSERT_TRUE(Move(10));
    EXPECT_FALSE(Move(99));
    EXPECT_TRUE(FloatExt::LastHyperText().isEmpty());
    EXPECT_TRUE(clock->Running(ftBlock));
    clock->Advance(5000);
    EXPECT_TRUE(shownAt.isEmpty());
}

TEST_F(FloatHoverTest, AModalFormClosesAllAndBusyStatesArmNothing)
{
    ASSERT_TRUE(Move(10));
    // The pop-up opens at 2000 and its block ends at 4000. The refusals below therefore come from
    // the modal form and the busy states, not from the block.
    clock->Advance(4000);
    ASSERT_EQ(Stack().size(), 1);
    modal = true;
    EXPECT_FALSE(Move(20));
    EXPECT_TRUE(Stack().isEmpty());
    modal = false;

    {
        // The braces bound the job: the step ends when this object is destroyed, before the audio
        // check.
        TProgressStep step(KyvTest::ScratchDir(QStringLiteral("hover-progress")) + QLatin1Char('/'));
        ASSERT_TRUE(Strtstat::IsProgressForm());
        EXPECT_FALSE(Move(20));
        EXPECT_FALSE(clock->Running(ftHover));
    }
    ASSERT_FALSE(Strtstat::IsProgressForm());
    Audio::State().AudioActive = true;
    EXPECT_FALSE(Move(20));
    EXPECT_FALSE(clock->Running(ftHover));
    Audio::State().AudioActive = false;
    clock->Advance(5000);
    EXPECT_EQ(shownAt.size(), 1);
}

TEST_F(FloatHoverTest, CtrlEnterOpensAfterAShortDelayWhateverTheOptions)
{
    lookup = false;
    wordLookup = false;
    int key = 13;
    // Enter with Shift is no request, so the key is left for the editor. With Ctrl it is used up,
    // which is shown by key becoming 0.
    EXPECT_FALSE(KeyBoardFloatingWindow(&box, &form, key, {ssShift}, TCaret{10, 5, 0}, VSN, 0, 43));
    EXPECT_EQ(key, 13);
    EXPECT_TRUE(KeyBoardFloatingWindow(&box, &form, key, {ssCtrl}, TCaret{10, 5, 0}, VSN, 0, 43));
    EXPECT_EQ(key, 0);
    // The options do not matter to the keyboard request, and they must read the same after it as
    // before.
    EXPECT_FALSE(lookup);
    EXPECT_FALSE(wordLookup);
    clock->Advance(99);
    EXPECT_TRUE(shownAt.isEmpty());
    clock->Advance(1);
    ASSERT_EQ(fromKeyboard, QList<bool>{true});
    // The flag was true when the pop-up opened, as the record shows, and is cleared once it has.
    EXPECT_FALSE(State().FloatFromKeyboard);
}

TEST_F(FloatHoverTest, CtrlEnterOnPlainTextLeavesTheKey)
{
    // There is no link at x 99, so Enter stays available to the editor even with Ctrl.
    int key = 13;
    EXPECT_FALSE(KeyBoardFloatingWindow(&box, &form, key, {ssCtrl}, TCaret{99, 5, 0}, VSN, 0, 43));
    EXPECT_EQ(key, 13);
    EXPECT_FALSE(State().FloatFromKeyboard);
}

TEST_F(FloatHoverTest, AKeyInTheEditorBlocksPopupsForTwoSeconds)
{
    FloatingWindowKeyBoardDelay();
    clock->Advance(1999);
    EXPECT_FALSE(Move(10));
    clock->Advance(1);
    EXPECT_TRUE(Move(10));
}

TEST_F(FloatHoverTest, AKeyHeldInTheEditorKeepsThePopupClosed)
{
    ASSERT_TRUE(Move(10));
    // The key goes down while a hover is pending. The tick at 2000 then opens nothing and ends the
    // hover instead of waiting for the key to come up.
    EditorKeyDownStatus(true);
    clock->Advance(2000);
    EXPECT_TRUE(shownAt.isEmpty());
    EXPECT_FALSE(clock->Running(ftHover));
    // Releases the key again so that the held state does not reach later tests.
    EditorKeyDownStatus(false);
}

TEST_F(FloatHoverTest, APopupThatCannotBeMadeIsTriedAgainAtTheNextTick)
{
    // The first try fails at 2000 and the timer keeps running, so the second try comes one
    // interval later, at 4000.
    failCreations = 1;
    ASSERT_TRUE(Move(10));
    clock->Advance(2000);
    EXPECT_TRUE(shownAt.isEmpty());
    EXPECT_TRUE(clock->Running(ftHover));
    clock->Advance(2000);
    EXPECT_EQ(shownAt, QList<qint64>{4000});
}

TEST_F(FloatHoverTest, NothingToShowEndsTheHover)
{
    // An answer with neither a pop-up nor Retry means there is nothing to show, and the hover
    // stops rather than trying again.
    Hooks.OpenPopup.Set([] { return TOpened{}; });
    ASSERT_TRUE(Move(10));
    clock->Advance(2000);
    EXPECT_FALSE(clock->Running(ftHover));
    EXPECT_FALSE(IsFloatingWindow());
}

TEST_F(FloatHoverTest, StackedPopupsCloseFromTheTopAndTheLastGivesTheFocusBack)
{
    ASSERT_TRUE(Move(10));
    clock->Advance(2000);
    QObject *first = TopFloatingWindow();
    ASSERT_TRUE(first);
    // A click on a link in the first pop-up stacks a second one over it.
    auto *second = new QObject;
    State().FloatingWindows.append(second);
    // The number is the index of the top pop-up: 1 with two on the stack, -1 with none.
    EXPECT_EQ(FloatID(QStringLiteral("Float")), "Float 1");

    // Closes what lies above the given pop-up and keeps that one.
    DeleteFloatingWindows(QStringLiteral("test"), first);
    EXPECT_EQ(TopFloatingWindow(), first);
    // A plain object does not report its own end, so its destroyed signal is tied to
    // PopupDestroyed. That call empties the stack and returns the focus to the form that was
    // active.
    QObject::connect(first, &QObject::destroyed, [first] { PopupDestroyed(first); });
    delete first;
    EXPECT_FALSE(IsFloatingWindow());
    EXPECT_EQ(focused, &callerForm);
    EXPECT_EQ(FloatID(QStringLiteral("Float")), "Float -1");
}

TEST_F(FloatHoverTest, IsFloatingWindowLookupDropsTheMiddleButtonAndShift)
{
    lookup = false;
    // The key set is both input and output. With the option off, Shift is the key that asks for
    // the lookup, so it is taken out together with the middle button.
    TShiftState shift{ssShift, ssMiddle};
    EXPECT_TRUE(IsFloatingWindowLookup(shift));
    EXPECT_TRUE(shift.IsEmpty());
    lookup = true;
    // With the option on, Shift is left in the set, although the answer is still true. A hover
    // with Shift held fails to arm in that case, as the table of key states shows.
    shift = {ssShift};
    EXPECT_TRUE(IsFloatingWindowLookup(shift));
    EXPECT_EQ(shift, TShiftState{ssShift});
    modal = true;
    EXPECT_FALSE(IsFloatingWindowLookup(shift));
}

} // namespace FloatHoverTestUnit
