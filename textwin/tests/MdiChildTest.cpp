// The child text window: closing under its close delay, lock and audio;
// its values; the messages of its text box; the synchronisation debounce.
#include "textwin/tests/MdiTestHost.h"

#include "core/IOLibSignal.h"
#include "core/WinSysLog.h"
#include "core/WinSysMessages.h"
#include "platform/Messages.h"
#include "testing/TestSupport.h"
#include "textwin/Audio.h"
#include "textwin/ui/RichBox.h"

#include <QFile>

namespace MdiChildTestUnit {

using namespace MdiChildHooks;

namespace {

// The message is handled before this returns, so a test can check its effect on the next line.
// Tests that use PostWindowMessage must deliver the queued events first.
intptr_t Send(TMdiChild *child, uint32_t msg, uintptr_t wParam, intptr_t lParam = 0)
{
    return Platform::SendWindowMessage(child, msg, wParam, lParam);
}

// A window that notes each time it asks the others to follow it (and still
// asks them), and that can be told to fail while it sets its caption.
class TWatchedChild : public TMdiChild {
public:
    using TMdiChild::TMdiChild;
    // The time is noted as well as the verse, because the debounce tests check when the request
    // was made and not only that it was made.
    void PaneSyncOthers(int VerseNo) override
    {
        Synced.append({WindowClock::Now(), VerseNo});
        TMdiChild::PaneSyncOthers(VerseNo);
    }
    void PaneKindFormTitle(int VerseNo) override
    {
        // The fault is raised before the base method runs, so the caption stays as it was. While
        // TitleFault is empty the window behaves normally.
        if (!TitleFault.isEmpty())
            IOLib::Signal(TitleFault);
        TMdiChild::PaneKindFormTitle(VerseNo);
    }
    QList<int> SyncedVerses() const
    {
        QList<int> verses;
        for (const auto &sync : Synced)
            verses.append(sync.second);
        return verses;
    }

    QList<std::pair<qint64, int>> Synced;
    QString TitleFault;
};

} // namespace

using MdiChildTest = MdiFixture;

TEST_P(MdiChildTest, AWindowRefusesToCloseUntilItsCloseTimerHasFired)
{
    const QString logFolder = KyvTest::ScratchDir(QStringLiteral("mdichild-log"));
    // The log is redirected before the first close attempt, since the refusal itself is what
    // should appear in it.
    WinSys::SetStartupLogPath(logFolder);
    QPointer<TMdiChild> child = Make();
    // The close timer runs for 2000 ms, and this stops one millisecond short of it. The single
    // millisecond added below makes it fire and set CloseFlg.
    WindowClock::Advance(1999);
    EXPECT_FALSE(child->Frame()->close());
    EXPECT_TRUE(MdiCTL::IsMdiChild(child));
    EXPECT_FALSE(child->CloseFlg);
    const QByteArray log = KyvTest::ReadAll(WinSys::GetStartupLogPath());
    WinSys::SetStartupLogPath(QString());
    EXPECT_TRUE(log.contains("MdiChild.AllowWindowClose False Close")) << log.toStdString();

    WindowClock::Advance(1);
    EXPECT_TRUE(child->CloseFlg);
    int closed = 0;
    // Counts the signal rather than just noting it, so a close that announced itself twice would
    // fail.
    QObject::connect(child, &TMdiChild::Closed, [&closed] { ++closed; });
    EXPECT_TRUE(child->Frame()->close());
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(MdiCTL::IsMdiChild(child));
    EXPECT_TRUE(child->QuitFlg);
    // The text box goes during the close, whereas the window object stays readable until the
    // deferred deletes are flushed.
    EXPECT_EQ(child->MWPBox, nullptr);
    FlushDeletes();
    EXPECT_TRUE(child.isNull()) << "a closed window is freed";
}

TEST_P(MdiChildTest, AtProgramEndANewWindowClosesWithoutItsDelay)
{
    QPointer<TMdiChild> child = Make();
    // The watch has to be in place before the main window closes, because it is what makes the
    // closing known to the registry.
    MdiCTL::WatchMainWindow();
    EXPECT_FALSE(MdiCTL::IsMainWindowClosing());
    host->close();
    EXPECT_TRUE(MdiCTL::IsMainWindowClosing());
    // Closing the main window may already have taken the child with it, so it is closed here only
    // if it is still listed. The clock was not advanced, which means its close delay is still
    // running.
    if (child && MdiCTL::IsMdiChild(child))
        EXPECT_TRUE(child->Frame()->close()) << "the program is ending";
    EXPECT_FALSE(MdiCTL::IsMdiChild(child));
}

TEST_P(MdiChildTest, ALockedWindowRefusesToCloseAndSaysWhySilentlyDuringADesktopUpdate)
{
    TMdiChild *child = Make();
    child->setWindowTitle(QStringLiteral("Genesis 1"));
    child->LockedWindowFlg = true;
    child->LockedWindowMsg = QStringLiteral("This window is locked.");
    // With the delay over, the lock is the only reason left for refusing.
    PassCloseDelay();
    // An answer is queued in advance for the message box that the refused close brings up.
    dialogs->Queue(Platform::dbOK);
    EXPECT_FALSE(child->Frame()->close());
    ASSERT_EQ(dialogs->Shown().size(), 1);
    EXPECT_EQ(dialogs->Shown()[0].Text, "This window is locked.");
    EXPECT_TRUE(dialogs->Shown()[0].Caption.startsWith("Genesis 1")) << dialogs->Shown()[0].Caption.toStdString();

    // Between the begin and end calls the lock still refuses the close but shows no message, so
    // the count of boxes stays at 1.
    host->DesktopBeginUpdate();
    EXPECT_FALSE(child->Frame()->close());
    EXPECT_EQ(dialogs->Shown().size(), 1) << "no box while a desktop is rebuilt";
    host->DesktopEndUpdate();
    EXPECT_TRUE(MdiCTL::IsMdiChild(child));

    // The lock is lifted so that active audio alone causes the next refusal.
    child->LockedWindowFlg = false;
    Audio::State().AudioActive = true;
    EXPECT_FALSE(child->Frame()->close()) << "audio keeps the window, silently";
    EXPECT_EQ(dialogs->Shown().size(), 1);
    // The audio state is shared by the whole program. It must be reset for the close below to
    // succeed and so that it does not leak into other tests.
    Audio::State().AudioActive = false;
    EXPECT_TRUE(child->Frame()->close());
}

TEST_P(MdiChildTest, ClosingAWindowActivatesTheWindowThatOpenedIt)
{
    TMdiChild *opener = Make();
    // The opener is the only window at this point, so its number is 1. The opened window stores
    // that number to find its way back.
    const int openerZ = MdiCTL::SetChildCallerZOrder(opener);
    TMdiChild *opened = Make();
    opened->ChildCallerZOrder = openerZ;
    TMdiChild *other = Make();
    // The order is now opener 1, other 2, opened 3. Going by z-order alone, closing the front
    // window would activate other; the stored caller number makes it the opener instead.
    MdiCTL::SetChildActive(opened, QStringLiteral("test"));
    PassCloseDelay();
    ASSERT_TRUE(opened->Frame()->close());
    EXPECT_EQ(MdiCTL::ActiveChild(), opener);
    EXPECT_FALSE(MdiCTL::IsActivateLocked());
    EXPECT_TRUE(MdiCTL::IsMdiChild(other));
}

TEST_P(MdiChildTest, ValuesOfTheWindow)
{
    TMdiChild *child = Make();
    // Without alternate versions paragraph and verse are the same number. With two alternates a
    // verse takes three paragraphs, after one leading paragraph: 2 to 4 belong to verse 1, 5 to 7
    // to verse 2, 8 to 10 to verse 3. That is why 4 gives 1, 5 gives 2 and 9 gives 3.
    struct {
        int versions; // alternate versions
        int paragraph;
        int verse;
    } const cases[] = {{0, 1, 1}, {0, 7, 7}, {2, 1, 1}, {2, 4, 1}, {2, 5, 2}, {2, 9, 3}, {1, 4, 2}};
    for (const auto &c : cases) {
        // The same window serves all cases, so the alternates of the case before must go first.
        child->AltVersionID.clear();
        for (int i = 0; i < c.versions; ++i)
            child->AltVersionID.append(i + 1);
        EXPECT_EQ(child->NumberOfVersions(), c.versions + 1);
        EXPECT_EQ(child->AltNumber(c.paragraph), c.verse) << c.versions << " " << c.paragraph;
    }

    child->SetNoteNmbr(12);
    child->SetNoteNmbr(-2);
    EXPECT_EQ(child->GetNoteNmbr(), 12) << "below -1 is ignored";
    // -1 is the lowest number accepted, so it replaces the 12 that -2 left alone.
    child->SetNoteNmbr(-1);
    EXPECT_EQ(child->GetNoteNmbr(), -1);
    child->SetNoteNmbr(0);
    EXPECT_EQ(child->GetNoteNmbr(), 0);

    child->NotePtr = 3;
    // 3 is not among the alternates, which shows that the result comes from NotePtr and not from
    // this list.
    child->AltVersionID = {1, 2};
    EXPECT_EQ(child->CurrentVersion(), 3) << "with alternate versions the window's own version";
}

TEST_P(MdiChildTest, TheTextSizeStepsUntilItShowsAndStopsAtItsBounds)
{
    TMdiChild *child = Make();
    // The size is kept between 6 and 72: 70 + 5 would be 75 and stops at 72, 7 - 3 would be 4 and
    // stops at 6. The steps of 1000 check that a huge delta ends at the bound too.
    struct {
        int from;
        int delta;
        int to;
    } const cases[] = {{12, 1, 13}, {12, -1, 11}, {70, 5, 72}, {72, 1, 72}, {7, -3, 6}, {6, -1, 6}, {12, -1000, 6},
                       {12, 1000, 72}};
    for (const auto &c : cases) {
        child->SetChildFontSize(c.from);
        child->AddToChildFontSize(c.delta);
        EXPECT_EQ(child->GetChildFontSize(), c.to) << c.from << " " << c.delta;
    }
}

// A reload puts the slice's pointer at the text box's scroll position: a
// pointer left where the test put it shows that no reload ran.
TEST_P(MdiChildTest, ReloadRequestsReachThePaneOnlyInBibleWindowsOutsideProjectorMode)
{
    constexpr int untouched = -7;
    TMdiChild *notes = Make(ctNTS, 1, NTS, 0);
    notes->IndexPtr = untouched;
    Send(notes, WinSys::CM_RichBoxReloadThreshhold, sdScrollDown);
    EXPECT_EQ(notes->IndexPtr, untouched);

    TMdiChild *passage = Make(ctVSN, 1);
    ASSERT_NE(passage->MWPBox, nullptr);
    passage->IndexPtr = untouched;
    host->ProjectorModeFlg = true;
    Send(passage, WinSys::CM_RichBoxReloadThreshhold, sdScrollDown);
    EXPECT_EQ(passage->IndexPtr, untouched) << "no reload in projector mode";
    host->ProjectorModeFlg = false;
    // The direction arrives with a further bit set, and the reload must run all the same.
    Send(passage, WinSys::CM_RichBoxReloadThreshhold, 0x100 | sdScrollUp);
    EXPECT_EQ(passage->IndexPtr, passage->MWPBox->GetScrollBarPosition()) << "the pane reloaded the slice";
    // Each begin of an update during the reload was matched by an end; a count left above 0 would
    // show an unbalanced pair.
    EXPECT_EQ(passage->UpdateCount, 0);
}

TEST_P(MdiChildTest, AJumpOnTheExtremeScrollBarKeepsHistoryReloadsAndSynchronises)
{
    auto *passage = Make<TWatchedChild>(ctVSN, 1);
    // Other windows follow only when the window's own switch and the main switch are both on.
    passage->SetSyncScrolling(true);
    host->SetSyncScrolling(true);
    passage->Synced.clear();
    // Creating the window may already have stored history, so the entries of the jump are counted
    // from here.
    const qsizetype history = passage->State.size();

    // The verse to jump to travels in lParam. The place being left is saved first, then the slice
    // is loaded at the new verse, and that verse is saved in turn.
    Send(passage, WinSys::CM_RichBoxReloadThreshhold, sdReinitialize, 23146);
    ASSERT_EQ(passage->State.size(), history + 2)
        << "once before the reload, once as the window follows the verse";
    EXPECT_EQ(passage->State[history].TopicNmbr, 1) << "the verse before the jump";
    EXPECT_EQ(passage->State.last().TopicNmbr, 23146);
    EXPECT_EQ(passage->GetNoteNmbr(), 23146);
    EXPECT_EQ(passage->IndexPtr, 23146) << "the slice was loaded again at the verse";
    EXPECT_TRUE(passage->Synced.isEmpty());
    // The jump goes through the same 400 ms debounce as ordinary scrolling, so nothing was
    // recorded until now.
    WindowClock::Advance(400);
    EXPECT_EQ(passage->SyncedVerses(), QList<int>{23146}) << "the others follow after the pause";
}

TEST_P(MdiChildTest, SyncRequestsNeedTheMainSwitch)
{
    auto *passage = Make<TWatchedChild>(ctVSN, 1);
    passage->SetSyncScrolling(true);
    passage->Synced.clear();
    passage->IndexPtr = 5;
    Platform::PostWindowMessage(passage, WinSys::CM_RichBoxSyncScroll, 40, 0);
    // A posted message waits in the queue, and this delivers it at once without running an event
    // loop.
    QCoreApplication::sendPostedEvents(passage);
    EXPECT_EQ(passage->IndexPtr, 5) << "with the main switch off nothing changes";
    EXPECT_FALSE(passage->SyncScrollingDebounceTimer->Enabled());

    host->SetSyncScrolling(true);
    Platform::PostWindowMessage(passage, WinSys::CM_RichBoxSyncScroll, 40, 0);
    QCoreApplication::sendPostedEvents(passage);
    EXPECT_EQ(passage->IndexPtr, 40);
    EXPECT_EQ(passage->PreviousIndexPtr, 40);
    WindowClock::Advance(400);
    EXPECT_EQ(passage->SyncedVerses(), QList<int>{40});
    // The index equals PreviousIndexPtr, so the request is dropped before the debounce starts, and
    // advancing the clock adds no second entry.
    Send(passage, WinSys::CM_RichBoxSyncScroll, 40);
    WindowClock::Advance(400);
    EXPECT_EQ(passage->SyncedVerses(), QList<int>{40}) << "the same index again asks nothing";
}

TEST_P(MdiChildTest, AShortTextRaisesTheReloadSizesInProportion)
{
    TMdiChild *passage = Make(ctVSN, 1);
    // The cases fit a load limit of paragraphs * 800 / ratio and a threshold of a quarter of that.
    // With 10 paragraphs, a ratio of 400 gives 20 and 5, and 200 gives 40 and 10. Limit and
    // threshold are judged separately: in the second case 50 stays because it exceeds 20, while 3
    // rises to 5.
    struct {
        int limit, threshold, ratio, newLimit, newThreshold;
    } const cases[] = {
        {0, 0, 400, 20, 5},     // two screens: twice the paragraphs, half of them
        {50, 3, 400, 50, 5},    // each only when larger
        {0, 0, 200, 40, 10},    // one full screen
        {7, 9, 0, 7, 9},        // a ratio of 0 says nothing: unchanged
    };
    for (const auto &c : cases) {
        // The handler only ever raises these sizes, so each case must set them afresh or the
        // larger values of an earlier case would remain.
        passage->MwpCntrl.MemoLines = QStringList(10, QStringLiteral("p"));
        passage->MwpCntrl.MemoLoadLimit = c.limit;
        passage->MwpCntrl.MemoThreshHold = c.threshold;
        Send(passage, WinSys::CM_RichBoxAdjustThreshHold, uintptr_t(c.ratio));
        EXPECT_EQ(passage->MwpCntrl.MemoLoadLimit, c.newLimit) << c.ratio;
        EXPECT_EQ(passage->MwpCntrl.MemoThreshHold, c.newThreshold) << c.ratio;
    }
}

TEST_P(MdiChildTest, TenQuickStepsGiveOneSynchronisationAfterTheLast)
{
    auto *passage = Make<TWatchedChild>(ctVSN, 1);
    passage->SetSyncScrolling(true);
    host->SetSyncScrolling(true);
    QList<std::pair<qint64, int>> &synced = passage->Synced;
    synced.clear();
    const qint64 start = WindowClock::Now();
    // The steps come 30 ms apart, well inside the 400 ms wait, so each one restarts the wait and
    // replaces the verse to be sent.
    for (int step = 1; step <= 10; ++step) {
        passage->SyncScrollingDebounce(100 + step);
        WindowClock::Advance(30);
    }
    // The tenth step happens at start + 270, although the clock already stands at start + 300
    // after the loop. The one request is therefore due at start + 670 and carries verse 110.
    const qint64 last = start + 9 * 30;
    WindowClock::Advance(1000);
    ASSERT_EQ(synced.size(), 1);
    EXPECT_EQ(synced[0].first, last + 400);
    EXPECT_EQ(synced[0].second, 110);

    // A key release while a synchronisation waits puts it 600 ms after the release.
    synced.clear();
    passage->SyncScrollingDebounce(7);
    WindowClock::Advance(100);
    const qint64 release = WindowClock::Now();
    // Without the release the request would come 400 ms after the step. The release at 100 ms
    // moves it to 700 ms after the step, and 599 ms later it must still be waiting.
    passage->SyncScrollingKeyUp();
    WindowClock::Advance(599);
    EXPECT_TRUE(synced.isEmpty());
    WindowClock::Advance(1);
    ASSERT_EQ(synced.size(), 1);
    EXPECT_EQ(synced[0].first, release + 600);
    passage->SyncScrollingKeyUp();
    WindowClock::Advance(1000);
    EXPECT_EQ(synced.size(), 1) << "a key release alone asks nothing";

    // While audio is read the others follow at once.
    passage->AudioProcessing = true;
    passage->SyncScrollingDebounce(8);
    // The clock has not moved since the call, so this second entry was made without any wait.
    ASSERT_EQ(synced.size(), 2);
    EXPECT_EQ(synced[1].second, 8);
}

TEST_P(MdiChildTest, TheWindowsSwitchFollowsItsMenuItemAndTheCaptionShowsIt)
{
    // This flag is shared by the whole program. It is set to a known value for the caption checks
    // and put back at the end.
    const bool developer = KyvTypes::DeveloperMarkerFlg;
    KyvTypes::DeveloperMarkerFlg = false;
    TMdiChild *passage = Make(ctVSN, 1);
    passage->FormCaption = QStringLiteral("KJV Genesis 1");
    EXPECT_FALSE(passage->GetSyncScrolling());
    passage->PopMenuSyncScrollClick();
    EXPECT_TRUE(passage->GetSyncScrolling());
    EXPECT_TRUE(host->GetSyncScrolling()) << "the main switch is turned on with it";
    EXPECT_EQ(passage->windowTitle(), "KJV Genesis 1 Sync Scroll");
    // Disabling the item alone changes nothing here. The next SetSyncScrolling call, even with
    // true, turns the switch off, and the caption changes from the scroll note to the mark for a
    // window out of step.
    passage->PopMenuSyncScroll->setEnabled(false);
    passage->SetSyncScrolling(true);
    EXPECT_FALSE(passage->GetSyncScrolling()) << "a disabled item cannot be switched on";
    EXPECT_EQ(passage->windowTitle(), "KJV Genesis 1~") << "a Bible window out of step says so";
    KyvTypes::DeveloperMarkerFlg = developer;
}

TEST_P(MdiChildTest, AnErrorInAHandlerIsReportedAndTheWindowGoesOn)
{
    auto *passage = Make<TWatchedChild>(ctVSN, 1);
    passage->TitleFault = QStringLiteral("damaged slice");
    // The report quotes the window's caption, so it is set to something the check below can
    // recognise.
    passage->setWindowTitle(QStringLiteral("KJV"));
    TextWin::Services().Reported.clear();
    Send(passage, WinSys::CM_RichBoxUpdateTitle, 3);
    ASSERT_EQ(TextWin::Services().Reported.size(), 1);
    EXPECT_TRUE(TextWin::Services().Reported[0].startsWith("MdiCForm.WndProc <Child.Caption(KJV)> damaged slice"))
        << TextWin::Services().Reported[0].toStdString();
    // The index is stored before the caption is built, so it keeps its new value although the
    // caption failed.
    EXPECT_EQ(passage->IndexPtr, 3);
    EXPECT_TRUE(MdiCTL::IsMdiChild(passage));
}

TEST_P(MdiChildTest, CloseFormClosesTheWindowFromTheMessageLoop)
{
    QPointer<TMdiChild> child = Make(ctSCH, 1);
    // A close asked for by message is still subject to the close delay.
    PassCloseDelay();
    Platform::PostWindowMessage(child, WinSys::CM_CloseForm, 0, 0);
    // Posting only queues the request, so the window is still listed until its events are
    // delivered.
    EXPECT_TRUE(MdiCTL::IsMdiChild(child));
    QCoreApplication::sendPostedEvents(child);
    EXPECT_FALSE(MdiCTL::IsMdiChild(child));
    FlushDeletes();
    EXPECT_TRUE(child.isNull());
}

// A query for the verses without a word lists verses, not hits.
TEST_P(MdiChildTest, ASearchWindowWithoutASearchBecomesACrossReferenceWindow)
{
    // The search text is read while the window is created, so it has to be set before Make. The
    // window turns into a cross-reference window, but SearchFormId still remembers that it was
    // asked for as a search window.
    host->search_text = QStringLiteral("~ love");
    TMdiChild *child = Make(ctSCH, 1);
    EXPECT_EQ(child->FormId, ctXRF);
    EXPECT_EQ(child->SearchFormId, ctSCH);
    EXPECT_EQ(child->WindowType, wcXrefsWindow);
    host->search_text = QStringLiteral("love");
    child = Make(ctSCH, 1);
    EXPECT_EQ(child->FormId, ctSCH);
    EXPECT_EQ(child->WindowType, wcSearchWindow);
}

TEST_P(MdiChildTest, MaximisingAMinimisedWindowThroughTheSystemDoesNothing)
{
    TMdiChild *child = Make(ctVSN, 1);
    ASSERT_FALSE(child->WindowMaximized);
    // WindowMaximized is the window's own record and is separate from the state Qt keeps. Going
    // from minimised to maximised must leave both unset.
    child->Frame()->setWindowState(Qt::WindowMinimized);
    child->Frame()->setWindowState(Qt::WindowMaximized);
    EXPECT_FALSE(child->WindowMaximized);
    EXPECT_FALSE(child->Frame()->windowState() & Qt::WindowMaximized);
    // Back to normal first, because a maximise request counts only when it does not come from the
    // minimised state.
    child->Frame()->setWindowState(Qt::WindowNoState);
    child->Frame()->setWindowState(Qt::WindowMaximized);
    EXPECT_TRUE(child->WindowMaximized) << "the window's own maximise runs instead";
    EXPECT_FALSE(child->Frame()->windowState() & Qt::WindowMaximized);
}

// The two modes appear as separate tests with the suffixes Plain and Mdi, so a failure shows at
// once which window mode it belongs to.
INSTANTIATE_TEST_SUITE_P(Modes, MdiChildTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) { return info.param ? "Mdi" : "Plain"; });

} // namespace MdiChildTestUnit
