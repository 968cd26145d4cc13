// Arranging real text windows in both window modes: the child area measured
// on the main window, the layouts applied, the four-pane layout closing
// surplus windows, the default layout's first use, the re-entry guard, and
// the custom cascade remembering and raising; a picture of the four panes
// over the King James module and a note set.
#include "textwin/tests/KjvNoteSetFixture.h"

#include "platform/StringList.h"
#include "testing/TestSupport.h"
#include "textwin/ui/RichBox.h"
#include "textwin/ui/Tiling.h"
#include "core/ui/VBUi.h"
#include "textwin/tests/FakeAudioPlayer.h"
#include "textwin/ui/MultiMedWindow.h"

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QTimer>

namespace TilingTestUnit {

std::string Show(const WinSys::TWindow &r)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.L).arg(r.T).arg(r.W).arg(r.H).toStdString();
}

bool Same(const WinSys::TWindow &a, const WinSys::TWindow &b)
{
    return a.L == b.L && a.T == b.T && a.W == b.W && a.H == b.H;
}

// Records each raise of the widget it watches under the widget's name.
class TZOrderWatch : public QObject {
public:
    TZOrderWatch(QStringList &Order, QString Name) : order_(Order), name_(std::move(Name)) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ZOrderChange)
            order_ << name_;
        return QObject::eventFilter(watched, event);
    }

private:
    QStringList &order_;
    QString name_;
};

class TilingTest : public MdiFixture {
protected:
    void SetUp() override
    {
        MdiFixture::SetUp();
        Tiling::InstallTiling();
        host->CustomCascadeTypes = &cascades;
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        host->CustomCascadeTypes = nullptr;
        MdiFixture::TearDown();
    }

    WinSys::TWindow Area() const { return Tiling::GetWindowChildSize(QStringLiteral("test")); }

    // The live windows in the registry's order (back to front).
    static QList<TMdiChild *> Windows()
    {
        QList<TMdiChild *> list;
        for (int i = 0; i < MdiCTL::GetChildCount(); ++i)
            if (TMdiChild *child = MdiCTL::GetChildren(i); child && child->IsLive())
                list << child;
        return list;
    }

    static bool Gone(const QPointer<TMdiChild> &child) { return !child || child->QuitFlg; }

    TStringList cascades;
};


// A form that holds the keyboard stays in front of the text windows: the
// desktop's windows stand when a first-start form comes up, and a text
// window that then raises itself (as one does when it focuses its text)
// is followed by the form; the same for a modal form. On a plain frame only:
// in MDI mode the text windows live inside the main window.
TEST_P(TilingTest, AFormThatHoldsTheKeyboardStaysInFrontOfTheTextWindows)
{
    if (GetParam())
        GTEST_SKIP() << "MDI text windows live inside the main window";
    MdiCTL::InstallServiceHooks();
    VB::InstallServiceHooks();
    TMdiChild *kjv = Make(ctVSN, 1);
    TMdiChild *notes = Make(ctVSN, 2);
    QCoreApplication::processEvents();
    QStringList order;
    TZOrderWatch kjvWatch(order, QStringLiteral("KJV")), notesWatch(order, QStringLiteral("Notes"));
    kjv->installEventFilter(&kjvWatch);
    notes->installEventFilter(&notesWatch);

    VB::TVBDialog whatsNew(host.get());
    whatsNew.setWindowTitle(QStringLiteral("What is New"));
    TZOrderWatch formWatch(order, QStringLiteral("form"));
    whatsNew.installEventFilter(&formWatch);
    whatsNew.show();
    whatsNew.activateWindow();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &whatsNew);
    order.clear();
    kjv->raise();
    notes->raise();
    QCoreApplication::processEvents();
    EXPECT_EQ(order, QStringList({"KJV", "Notes", "form"})) << "the first-start form ends in front";
    whatsNew.close();

    // A modal form, while a text window raises itself under it.
    order.clear();
    auto *modal = new VB::TVBDialog;
    modal->installEventFilter(&formWatch);
    QTimer::singleShot(50, [&] {
        order.clear();
        kjv->raise();
        QTimer::singleShot(50, [&] {
            QApplication::activeModalWidget()->close();
        });
    });
    VB::ShowForm(modal);
    EXPECT_GE(order.size(), 2);
    EXPECT_EQ(order.value(0), QStringLiteral("KJV"));
    EXPECT_EQ(order.value(1), QStringLiteral("form")) << "the modal form ends in front";
    Services::ResetAll();
}

TEST_P(TilingTest, TheChildAreaIsTheClientAreaRightOfThePanel)
{
    QWidget *client = host->centralWidget();
    if (host->Area)
        client = host->Area->viewport();
    const QPoint origin = GetParam() ? QPoint() : client->mapToGlobal(QPoint());
    const int widthMargin = GetParam() ? 5 : 0;
    const WinSys::TWindow area = Area();
    EXPECT_TRUE(Same(area, {origin.x(), origin.y(), client->width() - widthMargin, client->height() - 5})) << Show(area);
    host->ResourcesFormWidth = -150;
    EXPECT_TRUE(Same(Area(), area)) << "a hidden panel takes no room";
    host->ResourcesFormWidth = 150;
    EXPECT_TRUE(Same(Area(), {area.L + 150, area.T, area.W - 150, area.H})) << Show(Area());
    EXPECT_EQ(Tiling::ScaleFormWidth(client->width()), client->width() - 150);
    host->ResourcesFormWidth = 0;
}

TEST_P(TilingTest, HorizontalAndVerticalLayoutsPlaceEveryWindow)
{
    host->MdiWinState = wsHorizontal;
    Make();
    Make();
    Make();
    Tiling::TileWindow();
    const WinSys::TWindow a = Area();
    const QList<TMdiChild *> windows = Windows();
    ASSERT_EQ(windows.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Same(Tiling::ChildBounds(windows[i]), {a.L, a.T + i * a.H / 3, a.W, a.H / 3}))
            << i << Show(Tiling::ChildBounds(windows[i]));

    host->MdiWinState = wsVertical;
    Tiling::TileWindow();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Same(Tiling::ChildBounds(windows[i]), {a.L + i * a.W / 3, a.T, a.W / 3, a.H}))
            << i << Show(Tiling::ChildBounds(windows[i]));
}

TEST_P(TilingTest, FourPanesCloseSurplusWindows)
{
    host->MdiWinState = wsCustomCascade;
    QPointer<TMdiChild> rear = Make();
    QPointer<TMdiChild> front = Make();
    PassCloseDelay();
    host->MdiWinState = wsKyvStyle;
    host->KyvStyleHeight = 0;
    host->KyvStyleWidth = 300;
    Tiling::TileWindow();
    FlushDeletes();
    EXPECT_TRUE(Gone(rear)) << "switching closes the passage window further back";
    ASSERT_FALSE(Gone(front));
    const WinSys::TWindow usable = Tiling::GetWindowSize(QStringLiteral("test"));
    EXPECT_EQ(host->KyvStyleHeight, usable.H - usable.H * 900 / 1000) << "a height of 0 is raised to 10 %";
    const WinSys::TWindow a = Area();
    EXPECT_TRUE(Same(Tiling::ChildBounds(front), {a.L + 300, a.T, a.W - 300, a.H}))
        << "alone: the upper right at full height " << Show(Tiling::ChildBounds(front));

    // A new window whose pane is taken closes the older one.
    PassCloseDelay();
    QPointer<TMdiChild> newer = Make();
    FlushDeletes();
    EXPECT_TRUE(Gone(front));
    EXPECT_FALSE(Gone(newer));
    EXPECT_TRUE(Same(Tiling::ChildBounds(newer), {a.L + 300, a.T, a.W - 300, a.H})) << Show(Tiling::ChildBounds(newer));
}

TEST_P(TilingTest, TheDefaultLayoutsFirstUseHalvesTheAreaAndOpensNewWindows)
{
    host->MdiWinState = wsDefault;
    host->DefaultHeight = 0;
    host->NewWindowFlg = false;
    TMdiChild *passage = Make();
    TMdiChild *notes = Make(ctNTS, 1, NTS, 0);
    Tiling::TileWindow();
    const WinSys::TWindow a = Area();
    EXPECT_EQ(host->DefaultHeight, a.H / 2);
    EXPECT_TRUE(host->NewWindowFlg);
    EXPECT_TRUE(Services::Calls().contains("TMdiForm.ActivateResourcePanel"));
    EXPECT_TRUE(Same(Tiling::ChildBounds(passage), {a.L, a.T, a.W, a.H / 2})) << Show(Tiling::ChildBounds(passage));
    EXPECT_TRUE(Same(Tiling::ChildBounds(notes), {a.L, a.T + a.H / 2, a.W, a.H - a.H / 2}))
        << Show(Tiling::ChildBounds(notes));
}

TEST_P(TilingTest, ArrangingIgnoresCallsMadeWhileItRuns)
{
    host->MdiWinState = wsHorizontal;
    Make();
    Make();
    // The main window's tab button is told at the start of each arranging:
    // a call made from there, while the arranging runs, is ignored.
    int runs = 0;
    Tiling::MainFrame().EnableTabWindowButton.Set([&](bool) {
        ++runs;
        EXPECT_TRUE(Tiling::IsTiling());
        if (runs < 3)
            Tiling::TileWindow();
    });
    Tiling::TileWindow();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(Tiling::IsTiling());
}

TEST_P(TilingTest, OneGeometrySetterThatDefersTheRepaint)
{
    TMdiChild *child = Make();
    const WinSys::TWindow a = Area();
    const WinSys::TWindow rect{a.L + 10, a.T + 20, 300, 250};
    child->RefreshTimer->Stop();
    EXPECT_TRUE(Tiling::ChildSetBounds(child, rect));
    EXPECT_TRUE(Same(Tiling::ChildBounds(child), rect));
    EXPECT_TRUE(child->RefreshTimer->Enabled()) << "the repaint waits 200 ms";
    EXPECT_EQ(child->RefreshTimer->Interval(), 200);
    child->RefreshTimer->Stop();
    EXPECT_FALSE(Tiling::ChildSetBounds(child, rect));
    EXPECT_FALSE(child->RefreshTimer->Enabled());

    Tiling::ChildSetBounds(child, {a.L + a.W, a.T + a.H + 40, 100, 100});
    // The window's resize handler may already have clamped it.
    Tiling::AdjustFormDimensions(child);
    EXPECT_FALSE(Tiling::AdjustFormDimensions(child));
    EXPECT_TRUE(Same(Tiling::ChildBounds(child), {a.L + a.W - 200, a.T + a.H - 200, 200, 200}))
        << Show(Tiling::ChildBounds(child));
}

TEST_P(TilingTest, TheCustomCascadeRemembersEachKindsRectangle)
{
    host->MdiWinState = wsCustomCascade;
    const WinSys::TWindow a = Area();
    QPointer<TMdiChild> first = Make();
    const WinSys::TWindow rect{a.L + 40, a.T + 30, 420, 260};
    Tiling::ChildSetBounds(first, rect);
    PassCloseDelay();
    first->Frame()->close();
    FlushDeletes();
    ASSERT_EQ(cascades.Count(), 1);
    EXPECT_EQ(cascades[0], QStringLiteral("ccVsn %1 %2 260 420").arg(MdiCTL::ChildFormTopExternal(a.T + 30)).arg(a.L + 40));

    // The next passage window takes it; a second one cascades from the first.
    TMdiChild *second = Make();
    EXPECT_TRUE(Same(Tiling::ChildBounds(second), rect)) << Show(Tiling::ChildBounds(second));
    TMdiChild *third = Make();
    const WinSys::TWindow cascaded = Tiling::ChildBounds(third);
    EXPECT_GT(cascaded.L, rect.L);
    EXPECT_EQ(cascaded.L - rect.L, cascaded.T - rect.T);

    // Another window of the kind is open: the line keeps its place, takes the size.
    Tiling::ChildSetBounds(third, {a.L + 100, a.T + 100, 500, 300});
    Tiling::CustomCascadeRemember(third);
    EXPECT_EQ(cascades[0], QStringLiteral("ccVsn %1 %2 300 500").arg(MdiCTL::ChildFormTopExternal(a.T + 30)).arg(a.L + 40));

    // The first window after a desktop load opens at the remembered rectangle.
    for (TMdiChild *child : Windows())
        delete child->Frame();
    FlushDeletes();
    host->EnvLoaded = true;
    TMdiChild *made2 = MdiCTL::MdiMake(nullptr, ctVSN, 0, {}, VSN, 0);
    ASSERT_NE(made2, nullptr);
    made << made2;
    EXPECT_EQ(host->ChildLeft, a.L + 40);
    EXPECT_EQ(host->ChildTop, a.T + 30);
    EXPECT_EQ(host->ChildWidth, 500);
    EXPECT_EQ(host->ChildHeight, 300);
}

TEST_P(TilingTest, OfTwoEqualWindowsTheFartherEndsOnTop)
{
    host->MdiWinState = wsCustomCascade;
    const WinSys::TWindow a = Area();
    TMdiChild *far = Make();
    TMdiChild *near = Make();
    Tiling::ChildSetBounds(far, {a.L + 120, a.T + 90, 300, 250});
    Tiling::ChildSetBounds(near, {a.L + 10, a.T + 10, 300, 250});
    ASSERT_EQ(Windows(), QList<TMdiChild *>({far, near})) << "the newer window starts on top";
    Tiling::CustomCascadeSetWindowPosition();
    EXPECT_EQ(Windows(), QList<TMdiChild *>({near, far}));
    if (QMdiArea *area = MdiCTL::MdiArea())
        EXPECT_EQ(static_cast<QWidget *>(area->subWindowList(QMdiArea::StackingOrder).constLast()), far->Frame());
}

// Leaving the custom cascade remembers a rectangle for every kind of window
// shown at its own size; a window maximised by its own command leaves its
// kind's line alone.
TEST_P(TilingTest, LeavingTheCustomCascadeStoresOnlyWindowsThatAreNotMaximised)
{
    host->MdiWinState = wsCustomCascade;
    const WinSys::TWindow a = Area();
    TMdiChild *passage = Make();
    TMdiChild *search = Make(ctSCH, 1, VSN, 0);
    TMdiChild *xref = Make(ctXRF, 1, VSN, 0);
    Tiling::ChildSetBounds(passage, {a.L + 10, a.T + 20, 300, 200});
    Tiling::ChildSetBounds(search, {a.L + 50, a.T + 60, 320, 210});
    Tiling::ChildSetBounds(xref, {a.L + 90, a.T + 100, 340, 220});
    search->WindowMaximized = true;
    QCoreApplication::processEvents();
    cascades.Clear();
    ASSERT_EQ(Tiling::ChildBounds(passage).W, 300);

    Tiling::SetWindowMode(wsHorizontal);
    EXPECT_EQ(host->MdiWinState, wsHorizontal);
    // Each line is the window's rectangle as it stands (a window may have
    // kept a size of its own).
    EXPECT_EQ(cascades.ToQStringList(), QStringList({Tiling::CustomCascadeWriteValue(ccVsn, Tiling::ChildBounds(passage)),
                                                     Tiling::CustomCascadeWriteValue(ccXrf, Tiling::ChildBounds(xref))}))
        << cascades.ToQStringList().join(" | ").toStdString();
}

// Picking the custom cascade while it is on applies its positions to the
// windows where they stand: nothing is cascaded anew, and the larger windows
// are raised first.
TEST_P(TilingTest, PickingTheCustomCascadeAgainKeepsTheWindowsWhereTheyStand)
{
    host->MdiWinState = wsCustomCascade;
    const WinSys::TWindow a = Area();
    TMdiChild *small = Make();
    TMdiChild *large = Make();
    TMdiChild *medium = Make();
    const WinSys::TWindow smallRect{a.L + 200, a.T + 100, 300, 200}, largeRect{a.L + 10, a.T + 10, 400, 300},
        mediumRect{a.L + 40, a.T + 40, 350, 250};
    Tiling::ChildSetBounds(small, smallRect);
    Tiling::ChildSetBounds(large, largeRect);
    Tiling::ChildSetBounds(medium, mediumRect);
    QCoreApplication::processEvents();
    ASSERT_EQ(Windows(), QList<TMdiChild *>({small, large, medium}));
    Tiling::SetWindowMode(wsCustomCascade);
    EXPECT_EQ(host->MdiWinState, wsCustomCascade);
    EXPECT_TRUE(Same(Tiling::ChildBounds(small), smallRect)) << Show(Tiling::ChildBounds(small));
    EXPECT_TRUE(Same(Tiling::ChildBounds(large), largeRect)) << Show(Tiling::ChildBounds(large));
    EXPECT_TRUE(Same(Tiling::ChildBounds(medium), mediumRect)) << Show(Tiling::ChildBounds(medium));
    EXPECT_EQ(Windows(), QList<TMdiChild *>({large, medium, small})) << "back to front";
}

// The tool bar follows the main window's switch, and the main window lays
// itself out afterwards.
TEST_P(TilingTest, TheToolBarFollowsTheMainWindowsSwitch)
{
    bool on = false;
    QList<bool> shown;
    QStringList order;
    Tiling::MainFrame().ToolBarSwitch.Set([&] { return on; });
    Tiling::MainFrame().ShowToolBar.Set([&](bool visible) {
        shown << visible;
        order << QStringLiteral("show");
    });
    Tiling::MainFrame().FormResize.Set([&] { order << QStringLiteral("resize"); });
    Tiling::TileToolBar();
    on = true;
    Tiling::TileToolBar();
    EXPECT_EQ(shown, QList<bool>({false, true}));
    EXPECT_EQ(order, QStringList({"show", "resize", "show", "resize"}));
    Tiling::MainFrame().ToolBarSwitch.Reset();
    Tiling::MainFrame().ShowToolBar.Reset();
    Tiling::MainFrame().FormResize.Reset();
}

// Arranging the icons raises the minimised windows and gives the window
// that was active the focus back.
TEST_P(TilingTest, TileMinimizedRaisesTheMinimisedWindows)
{
    TMdiChild *other = Make();
    TMdiChild *minimised = Make();
    TMdiChild *active = Make();
    minimised->Frame()->showMinimized();
    QCoreApplication::processEvents();
    MdiCTL::SetChildActive(active, QStringLiteral("test"));
    Tiling::ChildBringToFront(other, QStringLiteral("test"));
    MdiCTL::SetChildActive(active, QStringLiteral("test"));
    Tiling::TileMinimized();
    EXPECT_EQ(Windows(), QList<TMdiChild *>({other, minimised, active}))
        << "back to front: the minimised window comes up, and the window the user was in stays on top";
    EXPECT_EQ(MdiCTL::ActiveMdiChildForm(), active) << "the next command goes to the window the user was in";
    QWidget *focus = active->window()->focusWidget();
    EXPECT_TRUE(focus == active || active->isAncestorOf(focus)) << "the active window has the focus back";
    minimised->Frame()->showNormal();
}

// The media player plays over the text windows: arranging them brings it to
// the front after the layout, and then the window that was active comes
// back on top of the others.
TEST_P(TilingTest, ArrangingBringsTheMediaPlayerToTheFront)
{
    AudioPlayer::SetPlayerFactory([] { return std::make_unique<TFakeAudioPlayer>(); });
    host->MdiWinState = wsHorizontal;
    TMdiChild *other = Make();
    TMdiChild *active = Make();
    MdiCTL::SetChildActive(active, QStringLiteral("test"));
    MultiMedWindow::MultiMediaFormInit("/n/m00001.mp3", "");
    TMultiMedia *player = MultiMedWindow::MultiMediaInstance();
    ASSERT_NE(player, nullptr);
    QStringList order;
    TZOrderWatch watch(order, QStringLiteral("player")), watchActive(order, QStringLiteral("active window")),
        watchOther(order, QStringLiteral("other window"));
    player->installEventFilter(&watch);
    active->Frame()->installEventFilter(&watchActive);
    other->Frame()->installEventFilter(&watchOther);
    Tiling::TileWindow();
    // A window already on top of its siblings is not raised again.
    ASSERT_FALSE(order.isEmpty());
    EXPECT_EQ(order.first(), QStringLiteral("player"));
    EXPECT_FALSE(order.contains(QStringLiteral("other window")));
    EXPECT_EQ(Windows().constLast(), active);
    if (QMdiArea *area = MdiCTL::MdiArea())
        EXPECT_EQ(static_cast<QWidget *>(area->subWindowList(QMdiArea::StackingOrder).constLast()), active->Frame());
    player->removeEventFilter(&watch);
    active->Frame()->removeEventFilter(&watchActive);
    other->Frame()->removeEventFilter(&watchOther);
    MultiMedWindow::MultiMediaClose();
    AudioPlayer::ResetPlayer();
}

INSTANTIATE_TEST_SUITE_P(Modes, TilingTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) { return info.param ? "Mdi" : "Frame"; });

class TilingPictureTest : public KjvNoteSetFixture {};

TEST_P(TilingPictureTest, FourPanesWithAPassageCrossReferencesAndANote)
{
    constexpr int Genesis1v1 = 1, John1v1 = 26046, John3v16 = 26137;
    Tiling::InstallTiling();
    host->resize(1000, 700);
    QCoreApplication::processEvents();
    host->MdiWinState = wsKyvStyle;
    Tiling::TileKYVStyleInitial();
    host->KyvStyleNoteWidth = Tiling::GetWindowChildSize(QStringLiteral("test")).W / 2;

    const TNotePtr set = CreateSet(QStringLiteral("Com"), mcNotes);
    Write(NTS, set, John3v16, {"For God so loved the world: a note on John 3:16.", "A second line of the note."});
    TMdiChild *passage = MdiCTL::TB_Text(nullptr, John3v16, 0, {}, {});
    MdiCTL::TB_Xref(nullptr, {3, Genesis1v1, John1v1, John3v16}, 0, John3v16, {}, {}, false, false, QString());
    auto *xref = qobject_cast<TMdiChild *>(host->Child);
    TMdiChild *note = MdiCTL::TB_Note(nullptr, QString(), NTS, set, John3v16, QString(), false);
    ASSERT_TRUE(passage && xref && note);
    made << passage << xref << note;
    Tiling::TileWindow();
    QCoreApplication::processEvents();

    const WinSys::TWindow a = Tiling::GetWindowChildSize(QStringLiteral("test"));
    const int upper = host->KyvStyleHeight;
    const int left = host->KyvStyleWidth;
    const int noteWidth = host->KyvStyleNoteWidth;
    EXPECT_TRUE(Same(Tiling::ChildBounds(xref), {a.L, a.T, left, upper})) << Show(Tiling::ChildBounds(xref));
    EXPECT_TRUE(Same(Tiling::ChildBounds(passage), {a.L + left, a.T, a.W - left, upper}))
        << Show(Tiling::ChildBounds(passage));
    EXPECT_TRUE(Same(Tiling::ChildBounds(note), {a.L + a.W - noteWidth, a.T + upper, noteWidth, a.H - upper}))
        << Show(Tiling::ChildBounds(note));

    EXPECT_TRUE(xref->MwpCntrl.MemoLines.join(QString()).contains("In the beginning"));
    EXPECT_TRUE(note->MwpCntrl.MemoLines.join(QString()).contains("a note on John 3:16"));

    // The main window with its windows where they stand, once their
    // deferred repaints have run.
    MdiCTL::SetChildrenVisible(true);
    WindowClock::Advance(1000);
    QCoreApplication::processEvents();
    // A box paints from its own timer; the picture wants what it shows now.
    for (TMdiChild *child : {xref, passage, note})
        if (child->MWPBox)
            child->MWPBox->PaintRichBoxNow();
    QImage picture = host->grab().toImage();
    if (!GetParam()) {
        QPainter painter(&picture);
        const QPoint origin = host->geometry().topLeft();
        for (TMdiChild *child : {xref, passage, note})
            painter.drawPixmap(child->Frame()->geometry().topLeft() - origin, child->Frame()->grab());
    }
    const QString folder = KyvTest::BinaryDir() + QStringLiteral("/textwin/pictures");
    QDir().mkpath(folder);
    ASSERT_TRUE(picture.save(folder + QStringLiteral("/FourPanes%1.png").arg(GetParam() ? "Mdi" : "Frame")));
}

INSTANTIATE_TEST_SUITE_P(Modes, TilingPictureTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) { return info.param ? "Mdi" : "Frame"; });

} // namespace TilingTestUnit
