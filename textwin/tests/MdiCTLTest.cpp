// The child-window registry: activation order, dense z-order numbers, the
// back-to-front walk, the activation block, the screen-reader limit and the
// window mode, in both window modes.
#include "textwin/tests/MdiTestHost.h"

#include "core/IOLibSignal.h"
#include "core/NeighbourServices.h"

#include <QMdiSubWindow>
#include <QTimer>

namespace {

// The cursor handed to GetChild starts at 0 and comes back holding the z-order number of the
// window returned, so each call finds the next window further forward. When no window is left the
// call returns false and the pointer is null, which the check after the loop confirms.
QList<TMdiChild *> BackToFront()
{
    QList<TMdiChild *> order;
    int cursor = 0;
    TMdiChild *child = nullptr;
    while (MdiCTL::GetChild(cursor, child)) {
        EXPECT_EQ(cursor, child->ChildZOrder);
        order.append(child);
    }
    EXPECT_EQ(child, nullptr);
    return order;
}

QList<int> ZOrders(const QList<TMdiChild *> &children)
{
    QList<int> numbers;
    for (TMdiChild *child : children)
        numbers.append(child->ChildZOrder);
    return numbers;
}

} // namespace

using MdiCTLTest = MdiFixture;

TEST_P(MdiCTLTest, AnEmptyRegistryHasNothingToWalk)
{
    int cursor = 0;
    // A non-null junk pointer, only compared and never followed: the null seen afterwards proves
    // that a failing GetChild writes its out parameter.
    TMdiChild *child = reinterpret_cast<TMdiChild *>(this);
    EXPECT_FALSE(MdiCTL::GetChild(cursor, child));
    EXPECT_EQ(child, nullptr);
    EXPECT_EQ(cursor, 0);
    EXPECT_EQ(MdiCTL::ActiveChild(), nullptr);
    EXPECT_EQ(MdiCTL::GetActiveChild(), nullptr);
    EXPECT_EQ(MdiCTL::GetChildCount(), 0);
    EXPECT_EQ(MdiCTL::GetChildren(0), nullptr);
}

TEST_P(MdiCTLTest, WindowsAreWalkedBackToFrontAndActivationRenumbersThem)
{
    TMdiChild *a = Make();
    TMdiChild *b = Make();
    TMdiChild *c = Make();
    EXPECT_EQ(MdiCTL::GetChildCount(), 3);
    // A new window goes to the front, so creation order is also the back-to-front order.
    EXPECT_EQ(BackToFront(), (QList<TMdiChild *>{a, b, c}));
    EXPECT_EQ(ZOrders({a, b, c}), (QList<int>{1, 2, 3}));
    EXPECT_EQ(MdiCTL::ActiveChild(), c);
    EXPECT_EQ(MdiCTL::GetActiveChild(), c);

    // Activation moves a to the front and closes the gap it leaves: b drops from 2 to 1, c from 3
    // to 2, and a takes 3. The host's highest number stays 3 instead of growing to 4.
    MdiCTL::SetChildActive(a, QStringLiteral("test"));
    EXPECT_EQ(BackToFront(), (QList<TMdiChild *>{b, c, a}));
    EXPECT_EQ(ZOrders({b, c, a}), (QList<int>{1, 2, 3}));
    EXPECT_EQ(host->MdiZOrder, 3);
    EXPECT_EQ(MdiCTL::ActiveChild(), a);
    // GetChildren counts positions from 0 at the back, while FindChildFormWithZOrder takes the
    // z-order number, which starts at 1. Position 0 is therefore b and number 2 is c.
    EXPECT_EQ(MdiCTL::GetChildren(0), b);
    EXPECT_EQ(MdiCTL::FindChildFormWithZOrder(2), c);
    EXPECT_EQ(MdiCTL::FindChildFormWithZOrder(4), nullptr);
}

TEST_P(MdiCTLTest, ActivatingTheFrontWindowKeepsItInFrontAndClosesTheGaps)
{
    TMdiChild *a = Make();
    TMdiChild *b = Make();
    TMdiChild *c = Make();
    // The numbers are spread out by hand, with the host's counter matching the highest. Although c
    // is already in front, activating it must still renumber: 2, 5, 9 become 1, 2, 3 and the
    // counter falls from 9 to 3.
    a->ChildZOrder = 2;
    b->ChildZOrder = 5;
    c->ChildZOrder = 9;
    host->MdiZOrder = 9;
    MdiCTL::SetChildActive(c, QStringLiteral("test"));
    EXPECT_EQ(ZOrders({a, b, c}), (QList<int>{1, 2, 3}));
    EXPECT_EQ(host->MdiZOrder, 3);
    EXPECT_EQ(MdiCTL::ActiveChild(), c);
}

TEST_P(MdiCTLTest, NeighboursAreCyclicAndOneWindowIsItsOwnNeighbour)
{
    TMdiChild *a = Make();
    QWidget *next = nullptr;
    QWidget *previous = nullptr;
    ASSERT_TRUE(MdiCTL::GetChildNextAndPrevious(a, next, previous));
    EXPECT_EQ(next, a);
    EXPECT_EQ(previous, a);

    TMdiChild *b = Make();
    TMdiChild *c = Make();
    // The ring is a, b, c: going back from a wraps round to c, and going on from c wraps round to
    // a.
    ASSERT_TRUE(MdiCTL::GetChildNextAndPrevious(a, next, previous));
    EXPECT_EQ(next, b);
    EXPECT_EQ(previous, c);
    ASSERT_TRUE(MdiCTL::GetChildNextAndPrevious(c, next, previous));
    EXPECT_EQ(next, a);
    EXPECT_EQ(previous, b);

    QWidget stranger;
    // Both out parameters still hold windows from the call before, so the nulls show that a failed
    // lookup clears them.
    EXPECT_FALSE(MdiCTL::GetChildNextAndPrevious(&stranger, next, previous));
    EXPECT_EQ(next, nullptr);
    EXPECT_EQ(previous, nullptr);
}

TEST_P(MdiCTLTest, DeletingTheLastWindowRaisesTheMainWindowOtherwiseActivationWaits)
{
    TMdiChild *a = Make();
    TMdiChild *b = Make();
    // Until its close delay has passed a window refuses to close, and the closes asserted below
    // would fail.
    PassCloseDelay();

    Services::ClearCalls();
    ASSERT_TRUE(b->Frame()->close());
    // The window has left the registry, but its object lives on until the deferred delete runs, so
    // b can still be used below.
    EXPECT_FALSE(MdiCTL::IsMdiChild(b));
    EXPECT_FALSE(Services::Calls().contains("Quorvel.BringFormToFront"));
    // FormClose lifts the block itself unless all windows are closing;
    // DeleteChild alone leaves it for the main window's timer.
    MdiCTL::AddChild(b);
    MdiCTL::DeleteChild(b);
    EXPECT_TRUE(MdiCTL::IsActivateLocked());
    EXPECT_TRUE(host->BringToFrontChildTimer->isActive());
    EXPECT_EQ(host->BringToFrontChildTimer->interval(), 100);
    MdiCTL::SetChildActive(b, QStringLiteral("blocked"));
    EXPECT_EQ(MdiCTL::ActiveChild(), a) << "activation waits while blocked";
    // The timer's handler is called directly instead of waiting out the 100 ms. It lifts the
    // activation block and stops the timer.
    MdiCTL::BringToFrontChildTimerTimer();
    EXPECT_FALSE(MdiCTL::IsActivateLocked());
    EXPECT_FALSE(host->BringToFrontChildTimer->isActive());

    Services::ClearCalls();
    // With a gone the registry is empty, and only then is the main window brought to the front.
    // The recorded calls were cleared just before, so the entry must come from this close.
    ASSERT_TRUE(a->Frame()->close());
    EXPECT_EQ(MdiCTL::GetChildCount(), 0);
    EXPECT_TRUE(Services::Calls().contains("Quorvel.BringFormToFront"));
}

TEST_P(MdiCTLTest, TwiceAddedOrUnlistedFormsAreReportedAndIgnored)
{
    TMdiChild *a = Make();
    a->setWindowTitle(QStringLiteral("Genesis 1"));
    // Emptied here so that the list compared at the end holds just the two reports provoked below.
    TextWin::Services().Reported.clear();
    MdiCTL::AddChild(a);
    EXPECT_EQ(MdiCTL::GetChildCount(), 1);
    QWidget stranger;
    stranger.setWindowTitle(QStringLiteral("Stranger"));
    MdiCTL::DeleteChild(&stranger);
    EXPECT_EQ(MdiCTL::GetChildCount(), 1);
    EXPECT_EQ(TextWin::Services().Reported,
              (QStringList{"MdiCtl.AddChild: Form already in list: Genesis 1",
                           "MdiCtl.DeleteChild: Form not in list: Stranger"}));
}

TEST_P(MdiCTLTest, ScreenReaderModeKeepsElevenEntriesClosingTheLeastRecentlyActivated)
{
    Services::Shell.ScreenReaderMode.Set([] { return true; });
    QWidget editor;
    // Only this one widget counts as an editor. It takes a place in the registry but is not a
    // window the limit may close.
    Services::NotesQueries.IsBasicEditorForm.Set([&editor](QObject *form) { return form == &editor; });
    // Held in a QPointer because this window is expected to be deleted, and the pointer then turns
    // null by itself.
    QPointer<TMdiChild> first = Make();
    MdiCTL::AddChild(&editor);
    // One text window, one editor and these nine make 11 entries, exactly the limit, so nothing is
    // closed yet.
    for (int i = 0; i < 9; ++i)
        Make();
    ASSERT_EQ(MdiCTL::GetChildCount(), 11);
    EXPECT_EQ(MdiCTL::FormType(&editor), 1);
    EXPECT_EQ(MdiCTL::FormType(first), 2);
    EXPECT_EQ(MdiCTL::FormType(host.get()), 0);
    // The limit works by closing a window, and a window still inside its close delay would refuse.
    PassCloseDelay();

    // The twelfth entry pushes out the oldest text window, which brings the count back to 11.
    Make();
    EXPECT_EQ(MdiCTL::GetChildCount(), 11);
    FlushDeletes();
    EXPECT_TRUE(first.isNull()) << "the least recently activated text window closed";
    EXPECT_TRUE(MdiCTL::IsMdiChild(&editor)) << "an editor counts but is not closed";
    // The editor is a local object, so it is taken out before it is destroyed. Otherwise the
    // registry would be left with a pointer to a dead widget.
    MdiCTL::DeleteChild(&editor);
}

TEST_P(MdiCTLTest, ADamagedValidityTagIsAnInternalError)
{
    TMdiChild *a = Make();
    a->MdiFormTitle = QStringLiteral("MdiChilD");
    int cursor = 0;
    TMdiChild *child = nullptr;
    // A wrong tag and an empty tag are treated differently: the wrong one throws, the empty one
    // makes the walk pass over the window.
    EXPECT_THROW(MdiCTL::GetChild(cursor, child), SystemError);
    a->MdiFormTitle.clear();
    EXPECT_FALSE(MdiCTL::GetChild(cursor, child)) << "a window without its tag is skipped";
    a->MdiFormTitle = TMdiChild::ValidTitle;
}

TEST_P(MdiCTLTest, QueriesAboutOtherFormsFallBackToTheDefaults)
{
    QWidget stranger;
    // Values that differ from what a missing form might give by chance: a form outside the
    // registry gets its font size from the options and its scroll switch from the host.
    KyvTypes::Opt.SetFontSize(15);
    host->SetSyncScrolling(true);
    EXPECT_EQ(MdiCTL::SetChildCallerZOrder(&stranger), 0);
    EXPECT_EQ(MdiCTL::GetChildFontSize(&stranger), 15);
    EXPECT_TRUE(MdiCTL::SetSyncScrolling(&stranger));
    EXPECT_EQ(MdiCTL::MdiCheck(&stranger), nullptr);

    TMdiChild *a = Make();
    Make();
    // The window's own size now wins over the 15 in the options, until SetChildrenFontSize
    // overwrites it in the windows themselves.
    a->SetChildFontSize(20);
    EXPECT_EQ(MdiCTL::SetChildCallerZOrder(a), 1);
    EXPECT_EQ(MdiCTL::GetChildFontSize(a), 20);
    EXPECT_FALSE(MdiCTL::SetSyncScrolling(a)) << "a window's own switch is inherited";
    EXPECT_EQ(MdiCTL::MdiCheck(a), a);
    MdiCTL::SetChildrenFontSize(11);
    EXPECT_EQ(a->GetChildFontSize(), 11);
}

TEST_P(MdiCTLTest, AKeyWithoutModifiersStopsAudioInEveryWindow)
{
    TMdiChild *a = Make();
    TMdiChild *b = Make();
    a->AudioProcessing = true;
    int key = 40;
    // With the last argument true the key passes through unchanged and no window is flagged. With
    // false the key is consumed by setting it to 0, and both windows are flagged although only a
    // is processing audio.
    EXPECT_FALSE(MdiCTL::SetAudioInterruptFlg(QStringLiteral("test"), key, true));
    EXPECT_EQ(key, 40);
    EXPECT_FALSE(a->AudioInterruptFlg);
    EXPECT_TRUE(MdiCTL::SetAudioInterruptFlg(QStringLiteral("test"), key, false));
    EXPECT_EQ(key, 0);
    EXPECT_TRUE(a->AudioInterruptFlg);
    EXPECT_TRUE(b->AudioInterruptFlg);
    EXPECT_FALSE(MdiCTL::SetAudioInterruptFlgForButton(QStringLiteral("test"), false, false));

    host->Child = b;
    // The calls below go through the service hooks instead of MdiCTL itself, so the hooks have to
    // be installed first.
    MdiCTL::InstallServiceHooks();
    Services::TextWindows.MdiPrefixRoutine(QStringLiteral("TB_Text"));
    EXPECT_EQ(host->Child, nullptr);
    EXPECT_TRUE(Services::TextWindowQueries.IsMdiChild(a));
    EXPECT_EQ(Services::TextWindowQueries.FormType(b), 2);
}

TEST_P(MdiCTLTest, EachModeHoldsItsWindowsItsOwnWay)
{
    TMdiChild *a = Make();
    // The parameter is true for the MDI mode, where a window sits inside a QMdiSubWindow that
    // serves as its frame. In the plain mode the window is its own frame.
    if (GetParam()) {
        EXPECT_EQ(MdiCTL::MdiCaption(), " (Mdi)");
        EXPECT_EQ(MdiCTL::MdiArea(), host->Area);
        auto *frame = qobject_cast<QMdiSubWindow *>(a->Frame());
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(host->Area->subWindowList().contains(frame));
        EXPECT_EQ(frame->widget(), a);
        EXPECT_EQ(MdiCTL::GetClientAreaTop(), 0);
    } else {
        EXPECT_EQ(MdiCTL::MdiCaption(), " (non-MDI)");
        EXPECT_EQ(MdiCTL::MdiArea(), nullptr);
        EXPECT_EQ(a->Frame(), a);
        EXPECT_TRUE(a->isWindow());
        EXPECT_GE(MdiCTL::GetClientAreaTop(), host->geometry().top());
    }
    // Converting a top position outwards and back must give the same number in either mode,
    // whatever offset the mode applies.
    for (int top : {0, 37, 400})
        EXPECT_EQ(MdiCTL::ChildFormTopInternal(MdiCTL::ChildFormTopExternal(top)), top) << top;
    EXPECT_TRUE(a->Frame()->isVisible());
}

TEST_P(MdiCTLTest, ShowingAndHidingKeepsTheActivationOrder)
{
    TMdiChild *a = Make();
    TMdiChild *b = Make();
    // Puts a in front of b, an order that differs from creation order, so a show that activated
    // windows one after another would be noticed.
    MdiCTL::SetChildActive(a, QStringLiteral("test"));
    const bool changedHidden = MdiCTL::SetChildrenVisible(false);
    EXPECT_EQ(changedHidden, !GetParam()) << "only the plain frame hides its windows itself";
    MdiCTL::SetChildrenVisible(true);
    EXPECT_EQ(MdiCTL::ActiveChild(), a);
    EXPECT_EQ(MdiCTL::GetChildren(0), b);
}

// Runs each test above twice, and GetParam() tells which mode is in use. The lambda only supplies
// the readable suffix of the test name.
INSTANTIATE_TEST_SUITE_P(Modes, MdiCTLTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) { return info.param ? "Mdi" : "Plain"; });
