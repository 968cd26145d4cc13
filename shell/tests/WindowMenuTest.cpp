// The Window menu with real text windows over the King James module: the
// window list and its separator, Close All saving the desktop, the four-pane
// layout putting the new-window switch aside and back, and projector mode
// turning the desktop into one large-print window and back, the user's
// screen-reader mode with it; what the text windows' keys ask of the main
// window (Ctrl+F1, Ctrl+F6), and its tool bar.
#include "shell/tests/PickerFixture.h"
#include "shell/Desktop.h"
#include "shell/DesktopFile.h"
#include "shell/DesktopLoad.h"
#include "shell/DesktopState.h"
#include "shell/ShellCommands.h"
#include "shell/ui/DesktopWindows.h"
#include "shell/ui/ResourceUi.h"
#include "shell/ui/WindowMenu.h"
#include "textwin/ui/MdicformKeys.h"
#include "textwin/ui/RichBox.h"
#include "textwin/ui/Tiling.h"

#include "core/Colours.h"
#include "core/Initial.h"
#include "core/NeighbourServices.h"
#include "textwin/TextBox.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QActionGroup>
#include <QWindow>
#include <QDir>
#include <QEventLoop>
#include <QTimer>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QToolButton>

namespace WindowMenuTestUnit {

using namespace PickerFixture;

class WindowMenuTest : public TPickerTest {
protected:
    void SetUp() override
    {
        TPickerTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        savedTitle = Initial::ApplicationTitle();
        Initial::SetApplicationTitle("Valdrune");
        DesktopWindows::Install();
        QDir().mkpath(Desktop::GetDeskTopPath());
        form->DeskTopTitle = "Study";
        form->FormShowExitCompleted = true;
        WindowMenu::Screens().ScreenCount.Set([] { return 1; });
    }
    void TearDown() override
    {
        TPickerTest::TearDown();
        DesktopState::Current() = DesktopFile::TDesktop();
        Initial::SetApplicationTitle(savedTitle);
    }
    QAction *Bar() const
    {
        for (QAction *top : form->menuBar()->actions())
            if (top->objectName() == "mnuWindow")
                for (QAction *item : top->menu()->actions())
                    if (item->objectName() == "WindowBar2")
                        return item;
        return nullptr;
    }
    TMdiChild *NewPassage(int verse)
    {
        const bool saved = form->NewWindowFlg;
        form->NewWindowFlg = true;
        TMdiChild *child = Passage(verse);
        form->NewWindowFlg = saved;
        // A new window refuses a close for a moment; the test comes later than that.
        if (child)
            child->CloseFlg = true;
        return child;
    }
    int SavedWindows(const QString &title) const
    {
        QStringList lines;
        DesktopFile::LoadDesktopLines(Desktop::GetDeskTopPathAndFileName(title), lines);
        return int(lines.filter(QRegularExpression("^FormId=")).size());
    }

    QString savedTitle;
};

TEST_F(WindowMenuTest, TheWindowListFollowsTheOpenWindows)
{
    ASSERT_NE(Bar(), nullptr);
    EXPECT_FALSE(Bar()->isVisible());
    TMdiChild *child = NewPassage(John3v16);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(form->WindowCount, 1);
    EXPECT_TRUE(Bar()->isVisible());
    QAction *item = WindowMenu::WindowListItem(*form, child);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), child->FormCaption);
    EXPECT_FALSE(item->text().isEmpty());

    child->Frame()->showMinimized();
    item->trigger();
    EXPECT_FALSE(child->Frame()->isMinimized());

    MdiCTL::MdiCloseAll(true);
    QApplication::processEvents();
    EXPECT_EQ(form->WindowCount, 0);
    EXPECT_FALSE(Bar()->isVisible()) << "no window left: the separator goes";
    EXPECT_EQ(WindowMenu::WindowListItem(*form, child), nullptr);
}

// The Window menu shows the synchronised scrolling's check mark and the
// radio mark of the tile in use as it opens, however the state was set (a
// desktop, the start-up); the menu item turns the scrolling on and off.
TEST_F(WindowMenuTest, TheWindowMenuMarksFollowSyncScrollingAndTheTile)
{
    QMenu *menu = nullptr;
    for (QAction *top : form->menuBar()->actions())
        if (top->objectName() == "mnuWindow")
            menu = top->menu();
    ASSERT_NE(menu, nullptr);
    QAction *sync = form->MenuItem(miWindowSynchroniseScrolling);
    ASSERT_NE(sync, nullptr);
    const struct {
        bool sync;
        TWinState tile;
        TMenuItems tileItem;
    } cases[] = {
        {true, wsCustomCascade, miWindowTileCustomCascade},
        {false, wsCascade, miWindowTileCascade},
        {true, wsKyvStyle, miWindowTileKyvStyle},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.tile));
        form->SetSyncScrolling(c.sync);
        form->MdiWinState = c.tile;
        emit menu->aboutToShow();
        EXPECT_TRUE(sync->isCheckable());
        EXPECT_EQ(sync->isChecked(), c.sync);
        QAction *tile = form->MenuItem(c.tileItem);
        ASSERT_NE(tile, nullptr);
        EXPECT_TRUE(tile->isChecked());
        ASSERT_NE(tile->actionGroup(), nullptr);
        EXPECT_TRUE(tile->actionGroup()->isExclusive()) << "drawn with a radio mark";
        for (QAction *other : tile->actionGroup()->actions())
            if (other != tile)
                EXPECT_FALSE(other->isChecked()) << other->objectName().toStdString();
    }
    form->SetSyncScrolling(false);
    emit menu->aboutToShow();
    sync->trigger();
    EXPECT_TRUE(form->GetSyncScrolling());
    EXPECT_TRUE(sync->isChecked()) << "the click sets the mark";
    sync->trigger();
    EXPECT_FALSE(form->GetSyncScrolling());
    EXPECT_FALSE(sync->isChecked());
}

// In the plain frame every text window is transient for the main window, so
// that a window manager keeps it above the main window when that is clicked
// or a menu or dialog opens over it.
TEST_F(WindowMenuTest, TextWindowsStayAboveTheMainWindow)
{
    // The first window is made while the main window is still hidden, as at
    // start-up; the second once it shows.
    QList<TMdiChild *> children;
    for (int verse : {John3v16, Genesis1v1}) {
        if (TMdiChild *child = NewPassage(verse)) {
            child->show();
            children << child;
        }
        form->show();
    }
    ASSERT_EQ(children.size(), 2);
    ASSERT_NE(form->windowHandle(), nullptr);
    for (TMdiChild *child : children) {
        ASSERT_TRUE(child->isWindow());
        ASSERT_NE(child->windowHandle(), nullptr);
        EXPECT_EQ(child->windowHandle()->transientParent(), form->windowHandle());
        // X11 writes the transient parent only for a window of dialog type;
        // the window keeps the buttons of a normal one.
        EXPECT_EQ(child->windowType(), Qt::Dialog);
        EXPECT_TRUE(child->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_TRUE(child->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    }
}

// A start where a form shows before the main window (after a reset, a
// restore, with the opening screen on): the text windows the desktop opens
// come up while the frame is hidden, when the window manager cannot tie them
// to it. Once the frame shows they are shown again, each with the frame as
// its owner, in their order, so a click on the frame leaves them in front.
TEST_F(WindowMenuTest, TextWindowsShownBeforeTheFrameAreTiedToItOnceItShows)
{
    QDialog first;
    first.show();
    QApplication::processEvents();
    first.hide();
    form->hide();
    QList<TMdiChild *> children;
    for (int verse : {John3v16, Genesis1v1})
        if (TMdiChild *child = NewPassage(verse)) {
            child->Frame()->show();
            children << child;
        }
    ASSERT_EQ(children.size(), 2);
    QApplication::processEvents();

    // Shows after the frame's own show are what the window manager sees with the owner.
    struct TShowsAfterFrame : QObject {
        QWidget *frame;
        QHash<QObject *, int> shows;
        explicit TShowsAfterFrame(QWidget *f) : frame(f) {}
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Show && frame->isVisible() && watched != frame)
                ++shows[watched];
            return false;
        }
    } watch(form.get());
    for (TMdiChild *child : children)
        child->Frame()->installEventFilter(&watch);
    const QWidget *activeBefore = MdiCTL::GetActiveForm();
    form->ShowFrameWithChildren();
    QApplication::processEvents();
    for (TMdiChild *child : children) {
        child->Frame()->removeEventFilter(&watch);
        EXPECT_TRUE(child->Frame()->isVisible());
        EXPECT_EQ(watch.shows.value(child->Frame()), 1) << "shown again once the frame is up";
        ASSERT_NE(child->windowHandle(), nullptr);
        EXPECT_EQ(child->windowHandle()->transientParent(), form->windowHandle());
    }
    EXPECT_EQ(MdiCTL::GetActiveForm(), activeBefore) << "the windows keep their order";
    EXPECT_EQ(MdiCTL::ShowChildrenAgainAboveOwner(), 2);
}

TEST_F(WindowMenuTest, WindowsLeftUnshownAtStartUpComeUpWithTheFrame)
{
    // A message box shown while the frame is still hidden (a start-up
    // report) can leave the desktop's windows unshown; showing the frame
    // brings them up all the same.
    form->hide();
    TMdiChild *child = NewPassage(John3v16);
    ASSERT_NE(child, nullptr);
    child->Frame()->hide();
    QApplication::processEvents();
    ASSERT_FALSE(child->Frame()->isVisible());
    form->ShowFrameWithChildren();
    QApplication::processEvents();
    EXPECT_TRUE(child->Frame()->isVisible());
}

TEST_F(WindowMenuTest, CloseAllSavesTheDesktopAndEmptiesTheList)
{
    NewPassage(Genesis1v1);
    NewPassage(John3v16);
    ASSERT_EQ(form->WindowCount, 2);
    form->RunCommand(miWindowCloseAllWindows);
    QApplication::processEvents();
    EXPECT_EQ(SavedWindows("Study"), 2);
    EXPECT_EQ(form->DeskTopTitle, Desktop::EnvDeskTopDefaults());
    EXPECT_EQ(MdiCTL::GetChildCount(), 0);
    EXPECT_EQ(form->WindowCount, 0);
    EXPECT_FALSE(Bar()->isVisible());
    EXPECT_TRUE(QFile::exists(Desktop::GetDeskTopPathAndFileName(Desktop::EnvDeskTopDefaults())));
}

TEST_F(WindowMenuTest, ALockedDesktopIsNotOverwrittenByCloseAll)
{
    NewPassage(Genesis1v1);
    ASSERT_TRUE(DesktopLoad::SaveCurrentDesktop());
    NewPassage(John3v16);
    const QString path = Desktop::GetDeskTopPathAndFileName("Study");
    ASSERT_TRUE(Desktop::SetDesktopLocked(path, true));
    form->RunCommand(miWindowCloseAllWindows);
    EXPECT_TRUE(Shown("Desktop marked ReadOnly, not saved: " + path));
    Desktop::SetDesktopLocked(path, false);
    EXPECT_EQ(SavedWindows("Study"), 1);
}

// Entering the four panes puts the new-window switch aside; leaving them
// brings it back, whichever way it was set.
TEST_F(WindowMenuTest, TheFourPanesGiveTheNewWindowSwitchBack)
{
    for (const bool before : {true, false}) {
        SCOPED_TRACE(before);
        form->NewWindowFlg = before;
        form->RunCommand(miWindowTileKyvStyle);
        EXPECT_EQ(form->MdiWinState, wsKyvStyle);
        form->NewWindowFlg = !before;
        form->RunCommand(miWindowTileDefault);
        EXPECT_EQ(form->MdiWinState, wsDefault);
        EXPECT_EQ(form->NewWindowFlg, before);
        EXPECT_EQ(form->MenuItem(miWindowOpenNewWindow)->isChecked(), before);
        EXPECT_TRUE(form->MenuItem(miWindowTileDefault)->isChecked());
        EXPECT_FALSE(form->MenuItem(miWindowTileKyvStyle)->isChecked());
    }
}

TEST_F(WindowMenuTest, ProjectorModeShowsLargeTextAndGivesTheDesktopAndScreenReaderBack)
{
    form->resize(900, 600);
    form->show();
    Colours::SetDefaultColours();
    // The markup table the engine builds through the text windows.
    Services::TextWindowQueries.HTStrings.Set(&TextBox::HTStrings);
    KyvTypes::Opt.FontName = "DejaVu Serif";
    KyvTypes::Opt.SetFontSize(12);
    NewPassage(John3v16);
    NewPassage(Genesis1v1);
    ASSERT_TRUE(DesktopLoad::SaveCurrentDesktop());
    Configur::UserConfiguration.OptScreenReaderMode = true;
    const int size = KyvTypes::Opt.GetFontSize();
    const QString font = KyvTypes::Opt.FontName;

    form->RunCommand(miViewApplyProjectorOptions);
    EXPECT_TRUE(form->ProjectorModeFlg);
    EXPECT_TRUE(form->MenuItem(miViewApplyProjectorOptions)->isChecked());
    EXPECT_EQ(form->DeskTopTitle, "Study (Projector Mode)");
    EXPECT_EQ(KyvTypes::Opt.FontName, "Tahoma");
    EXPECT_EQ(KyvTypes::Opt.GetFontSize(), 4 * size);
    EXPECT_EQ(form->MdiWinState, wsSingleWindow);
    EXPECT_FALSE(Configur::UserConfiguration.OptScreenReaderMode);
    // The windows draw their text in the options record's font.
    for (int i = 0; i < MdiCTL::GetChildCount(); ++i)
        EXPECT_EQ(MdiCTL::GetChildren(i)->StoredChildFontSize(), 4 * size);
    QApplication::processEvents();
    // The text windows are windows of their own over the frame here: each is
    // drawn where it stands.
    TMdiChild *shown = MdiCTL::GetActiveChild();
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown->MWPBox, nullptr);
    // The window repaints 200 ms after its last resize.
    QEventLoop settle;
    QTimer::singleShot(500, &settle, &QEventLoop::quit);
    settle.exec();
    EXPECT_EQ(shown->FormId, ctVSN) << "a passage window comes first";
    EXPECT_TRUE(shown->MwpCntrl.MemoLines.join(' ').contains("God")) << "it shows its verses";
    shown->MWPBox->PaintRichBoxNow();
    QImage picture = form->grab().toImage();
    {
        QPainter painter(&picture);
        const QPoint origin = form->geometry().topLeft();
        painter.drawPixmap(shown->Frame()->geometry().topLeft() - origin, shown->Frame()->grab());
    }
    const QString folder = KyvTest::BinaryDir() + "/shell/pictures/";
    QDir().mkpath(folder);
    EXPECT_TRUE(picture.save(folder + "ProjectorMode.png"));
    std::cout << "picture: " << (folder + "ProjectorMode.png").toStdString() << std::endl;

    form->RunCommand(miViewApplyProjectorOptions);
    QApplication::processEvents();
    EXPECT_FALSE(form->ProjectorModeFlg);
    EXPECT_FALSE(form->MenuItem(miViewApplyProjectorOptions)->isChecked());
    EXPECT_EQ(form->DeskTopTitle, "Study");
    EXPECT_EQ(KyvTypes::Opt.FontName, font);
    EXPECT_EQ(KyvTypes::Opt.GetFontSize(), size);
    EXPECT_TRUE(Configur::UserConfiguration.OptScreenReaderMode) << "the user's screen-reader mode comes back";
    Configur::LoadUserConfiguration();
    EXPECT_TRUE(Configur::UserConfiguration.OptScreenReaderMode) << "and is saved";
    EXPECT_EQ(MdiCTL::GetChildCount(), 2) << "the earlier desktop is loaded again";
    EXPECT_TRUE(QFile::exists(Desktop::GetDeskTopPathAndFileName("Study (Projector Mode)")));
}

// Declining to open a locked desktop in projector mode changes nothing,
// the screen-reader mode included.
TEST_F(WindowMenuTest, ALockedDesktopDeclinedLeavesProjectorModeOff)
{
    NewPassage(John3v16);
    ASSERT_TRUE(DesktopLoad::SaveCurrentDesktop());
    const QString path = Desktop::GetDeskTopPathAndFileName("Study");
    ASSERT_TRUE(Desktop::SetDesktopLocked(path, true));
    Configur::UserConfiguration.OptScreenReaderMode = true;
    env->Dialogs().Queue(Platform::dbNo);
    form->RunCommand(miViewApplyProjectorOptions);
    Desktop::SetDesktopLocked(path, false);
    EXPECT_FALSE(form->ProjectorModeFlg);
    EXPECT_EQ(form->DeskTopTitle, "Study");
    EXPECT_TRUE(Configur::UserConfiguration.OptScreenReaderMode);
}

TEST_F(WindowMenuTest, TheSecondMonitorIsOfferedOnlyWithExactlyTwoScreens)
{
    for (const int screens : {1, 2, 3}) {
        SCOPED_TRACE(screens);
        WindowMenu::Screens().ScreenCount.Set([screens] { return screens; });
        const int asked = int(env->Shown().size());
        if (screens == 2)
            env->Dialogs().Queue(Platform::dbNo);
        form->RunCommand(miViewApplyProjectorOptions);
        EXPECT_EQ(Shown("second monitor"), screens == 2);
        EXPECT_EQ(env->Shown().size() > asked, screens == 2);
        EXPECT_EQ(env->Dialogs().Pending(), 0);
        form->RunCommand(miViewApplyProjectorOptions);
        env->ClearShown();
    }
}

// Reading a desktop ends projector mode without going back to the desktop
// of before: the check mark goes, and the text font and the user's
// screen-reader mode come back.
// A desktop read and saved start after start keeps its windows' histories
// as they were: a restored window gets its history back, and restoring (or
// the passage window syncing it) never pushes its note again.
TEST_F(WindowMenuTest, RestoredHistoriesStayAsTheyWereStartAfterStart)
{
    const TNotePtr set = Commentary();
    form->SetSyncScrolling(true);
    ASSERT_NE(NewPassage(John3v16), nullptr);
    TMdiChild *notes = MdiCTL::TB_Note(nullptr, "ENG", BibleFil::ModuleCodeToNoteType(mcNotes), set, John3v16,
                                       QString(), false);
    ASSERT_NE(notes, nullptr);
    QApplication::processEvents();
    const auto stacks = [&] {
        QStringList lines;
        DesktopFile::LoadDesktopLines(Desktop::GetDeskTopPathAndFileName(form->DeskTopTitle), lines);
        return lines.filter(QRegularExpression("^NoteStack="));
    };
    ASSERT_TRUE(DesktopLoad::SaveCurrentDesktop());
    const QStringList first = stacks();
    ASSERT_EQ(first.size(), 2) << "a passage and a notes window";
    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE(start);
        for (int i = 0; i < MdiCTL::GetChildCount(); ++i)
            MdiCTL::GetChildren(i)->CloseFlg = true;
        ASSERT_TRUE(DesktopLoad::LoadDesktop("Study", false));
        QApplication::processEvents();
        ASSERT_TRUE(DesktopLoad::SaveCurrentDesktop());
        EXPECT_EQ(stacks(), first);
    }
}

TEST_F(WindowMenuTest, LoadingADesktopEndsProjectorMode)
{
    NewPassage(John3v16);
    ASSERT_TRUE(DesktopLoad::SaveCurrentDesktop());
    form->DeskTopTitle = "Other";
    ASSERT_TRUE(DesktopLoad::SaveCurrentDesktop());
    Configur::UserConfiguration.OptScreenReaderMode = true;
    const int size = KyvTypes::Opt.GetFontSize();
    const QString font = KyvTypes::Opt.FontName;
    form->RunCommand(miViewApplyProjectorOptions);
    ASSERT_TRUE(form->ProjectorModeFlg);
    ASSERT_EQ(form->DeskTopTitle, "Other (Projector Mode)");

    ASSERT_TRUE(DesktopLoad::LoadDesktop("Study", false));
    QApplication::processEvents();
    EXPECT_FALSE(form->ProjectorModeFlg);
    EXPECT_FALSE(form->MenuItem(miViewApplyProjectorOptions)->isChecked());
    EXPECT_EQ(form->DeskTopTitle, "Study");
    EXPECT_EQ(KyvTypes::Opt.FontName, font);
    EXPECT_EQ(KyvTypes::Opt.GetFontSize(), size);
    EXPECT_TRUE(Configur::UserConfiguration.OptScreenReaderMode);

    // Projector mode starts again from here as usual.
    form->RunCommand(miViewApplyProjectorOptions);
    EXPECT_TRUE(form->ProjectorModeFlg);
    EXPECT_EQ(form->DeskTopTitle, "Study (Projector Mode)");
}

TEST_F(WindowMenuTest, ACaptionChangeReachesTheWindowList)
{
    TMdiChild *child = NewPassage(John3v16);
    ASSERT_NE(child, nullptr);
    child->FormCaptionSet("  Renamed  ");
    QAction *item = WindowMenu::WindowListItem(*form, child);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "Renamed");
}

// Ctrl+F6 in a text window gives the quick-study panel the focus, only
// while the panel is switched on.
TEST_F(WindowMenuTest, CtrlF6FocusesTheQuickStudyPanelWhileItIsOn)
{
    form->EnvLoaded = true;
    form->show();
    TMdiChild *child = NewPassage(John3v16);
    ASSERT_NE(child, nullptr);
    TResourcePanel *panel = ResourceUi::Panel();
    ASSERT_NE(panel, nullptr);
    const auto focused = [&] { return QApplication::focusWidget() == panel || panel->window()->focusWidget() == panel; };
    const int ctrlF6 = VirtualKeys::VK_F1 + 5;
    int key = ctrlF6;
    MdicformKeys::FormKeyDown(child, nullptr, key, TShiftState{ssCtrl});
    EXPECT_FALSE(focused()) << "the panel is off";

    ShellCommands::Handler(miWindowResourcesMenu)(nullptr);
    QApplication::processEvents();
    ASSERT_TRUE(form->MenuItem(miWindowResourcesMenu)->isChecked());
    key = ctrlF6;
    MdicformKeys::FormKeyDown(child, nullptr, key, TShiftState{ssCtrl});
    EXPECT_EQ(key, 0);
    EXPECT_TRUE(focused());
    ShellCommands::Handler(miWindowResourcesMenu)(nullptr);
}

// Ctrl+F1 in a text window clicks the main window's first tool-bar button.
TEST_F(WindowMenuTest, CtrlF1ClicksTheFirstToolBarButton)
{
    TMdiChild *child = NewPassage(John3v16);
    ASSERT_NE(child, nullptr);
    ASSERT_FALSE(form->Buttons.isEmpty());
    form->Buttons[0].ButtonMap = miViewMeditationAid;
    form->MenuItem(miViewMeditationAid)->setEnabled(true);
    int runs = 0;
    ShellCommands::Handler(miViewMeditationAid).Set([&](QObject *) { ++runs; });
    int key = VirtualKeys::VK_F1;
    MdicformKeys::FormKeyDown(child, nullptr, key, TShiftState{ssCtrl});
    EXPECT_EQ(key, 0);
    EXPECT_EQ(runs, 1);
}

// The four panes have no room for the quick-study panel, and their links
// follow on a double click.
TEST_F(WindowMenuTest, TheFourPanesHideTheQuickStudyPanelAndWantDoubleClicks)
{
    form->EnvLoaded = true;
    form->show();
    ShellCommands::Handler(miWindowResourcesMenu)(nullptr);
    QApplication::processEvents();
    TResourcePanel *panel = ResourceUi::Panel();
    ASSERT_TRUE(panel && panel->isVisible());
    form->DoubleClickFlg = false;
    form->RunCommand(miWindowTileKyvStyle);
    EXPECT_EQ(form->MdiWinState, wsKyvStyle);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(form->MenuItem(miWindowResourcesMenu)->isChecked());
    EXPECT_TRUE(form->DoubleClickFlg);
    EXPECT_FALSE(MdicformKeys::Hooks.DoubleClickFlg.IsStandIn());
    EXPECT_TRUE(MdicformKeys::Hooks.DoubleClickFlg());
}

// The tool bar is shown and enabled exactly when the main window's switch
// says so, and the client area takes the room.
TEST_F(WindowMenuTest, TheToolBarFollowsTheSwitch)
{
    form->EnvLoaded = true;
    form->show();
    QApplication::processEvents();
    const int withBar = form->ClientArea->height();
    form->ShowToolBarFlg = false;
    Tiling::TileToolBar();
    QApplication::processEvents();
    EXPECT_FALSE(form->ToolBarArea->isVisible());
    EXPECT_GT(form->ClientArea->height(), withBar);
    form->ShowToolBarFlg = true;
    Tiling::TileToolBar();
    QApplication::processEvents();
    EXPECT_TRUE(form->ToolBarArea->isVisible());
    EXPECT_TRUE(form->ToolBarArea->isEnabled());
    EXPECT_EQ(form->ClientArea->height(), withBar);
    EXPECT_TRUE(ShellCommands::IsBuilt(miWindowArrangeIcons));
}

} // namespace WindowMenuTestUnit
