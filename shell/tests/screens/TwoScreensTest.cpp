// Two monitors side by side (Qt's offscreen platform with the screens of
// TwoScreens.json: a primary of 1280 x 800 at the origin, a second of
// 1024 x 768 to its right). Forms open on the monitor that holds the main
// window; a desktop saved on the second monitor goes back there, and to the
// primary when the second is gone.
#include "shell/tests/MainWindowFixture.h"

#include "core/ui/FormScalingUi.h"
#include "shell/DesktopFile.h"
#include "shell/ui/DesktopWindows.h"
#include "textwin/ui/TextBoxPlacement.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>

namespace TwoScreensTestUnit {

namespace {

using DesktopFile::TScreenArea;

QScreen *Second()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (QScreen *screen : screens)
        if (screen != QGuiApplication::primaryScreen())
            return screen;
    return nullptr;
}

TScreenArea AreaOf(const QScreen *screen)
{
    const QRect r = screen->availableGeometry();
    return {r.height(), r.left(), r.top(), r.width()};
}

} // namespace

class TwoScreensTest : public TMainWindowTest {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::screens().size(), 2) << "run with QT_QPA_PLATFORM=offscreen:configfile=TwoScreens.json";
        TMainWindowTest::SetUp();
    }
    // The main window shown inside Screen's work area.
    void ShowMainWindowOn(const QScreen *screen)
    {
        const QRect area = screen->availableGeometry();
        form->setGeometry(area.left() + 40, area.top() + 30, 700, 500);
        form->show();
        QCoreApplication::processEvents();
        ASSERT_EQ(form->screen(), screen);
    }
};

TEST_F(TwoScreensTest, FormsOpenAndScaleOnTheMonitorOfTheMainWindow)
{
    QScreen *second = Second();
    ASSERT_NE(second, nullptr);
    for (QScreen *screen : {QGuiApplication::primaryScreen(), second}) {
        ShowMainWindowOn(screen);
        const QRect area = screen->availableGeometry();
        // The work area forms are fitted and scaled to, and the desktop's.
        const WinSys::TWindow work = FormScaling::ScreenWorkArea();
        EXPECT_EQ(QRect(work.L, work.T, work.W, work.H), area) << screen->name().toStdString();
        EXPECT_EQ(DesktopWindows::ScreenWorkArea(), AreaOf(screen));

        QDialog dialog;
        dialog.resize(300, 200);
        TextBox::CentreForm(&dialog, form.get());
        dialog.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(dialog.screen(), screen) << dialog.geometry().x();
        EXPECT_TRUE(area.contains(dialog.geometry())) << dialog.geometry().x() << "," << dialog.geometry().y();
        form->hide();
    }
}

TEST_F(TwoScreensTest, MonitorsAreListedPrimaryFirst)
{
    const QList<TScreenArea> areas = DesktopWindows::ScreenWorkAreas();
    ASSERT_EQ(areas.size(), 2);
    EXPECT_EQ(areas[0], AreaOf(QGuiApplication::primaryScreen()));
    EXPECT_EQ(areas[1], AreaOf(Second()));
}

TEST_F(TwoScreensTest, TheMainWindowTakesItsBoundsOnTheirMonitorOrThePrimary)
{
    QScreen *second = Second();
    ASSERT_NE(second, nullptr);
    const QRect area = second->availableGeometry();
    form->WindowMaximized = false;
    form->WindowLeft = area.left() + 100;
    form->WindowTop = area.top() + 40;
    form->WindowWidth = 600;
    form->WindowHeight = 450;
    DesktopWindows::PlaceMainWindow(*form);
    form->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(form->screen(), second);
    EXPECT_EQ(form->geometry(), QRect(area.left() + 100, area.top() + 40, 600, 450));

    // Moved by the user: the bounds a desktop saves follow.
    form->move(area.left() + 200, area.top() + 60);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->WindowLeft, area.left() + 200);
    EXPECT_EQ(form->WindowTop, area.top() + 60);

    // On the monitor it stands on the window stays where the user put it.
    form->WindowLeft = area.left() + 10;
    DesktopWindows::PlaceMainWindow(*form);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->geometry().topLeft(), QPoint(area.left() + 200, area.top() + 60));

    // Bounds of a monitor that is gone: the primary's corner, the size kept.
    form->WindowLeft = area.right() + 500;
    DesktopWindows::PlaceMainWindow(*form);
    QCoreApplication::processEvents();
    const QRect primary = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(form->screen(), QGuiApplication::primaryScreen());
    EXPECT_EQ(form->geometry(), QRect(primary.topLeft(), QSize(600, 450)));

    // Maximised on the second monitor: its whole work area.
    form->WindowMaximized = true;
    form->WindowLeft = area.left() + 200;
    DesktopWindows::PlaceMainWindow(*form);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->geometry(), area);
    EXPECT_EQ(form->WindowLeft, area.left() + 200) << "a maximised window keeps the bounds it had";
}

// A desktop written with the main window on the second monitor, read back
// through its file with the monitors there are now.
TEST_F(TwoScreensTest, ADesktopSavedOnTheSecondMonitorGoesBackThereOrToThePrimary)
{
    QScreen *second = Second();
    ASSERT_NE(second, nullptr);
    const TScreenArea saved = AreaOf(second);
    DesktopFile::TDesktop desktop;
    desktop.Title = QStringLiteral("Evening Study");
    desktop.Screen = saved;
    desktop.MdiLeft = saved.Left + 100;
    desktop.MdiTop = saved.Top + 50;
    desktop.MdiWidth = 800;
    desktop.MdiHeight = 600;
    desktop.HasMdiWidth = true;
    const QString path = root + "/Evening Study.Usr";
    ASSERT_TRUE(DesktopFile::SaveDesktopLines(path, DesktopFile::WriteDesktop(desktop)));
    QStringList lines;
    ASSERT_TRUE(DesktopFile::LoadDesktopLines(path, lines));

    // Both monitors there: the same place, nothing rescaled.
    DesktopFile::TReadContext both;
    both.CurrentScreen = AreaOf(QGuiApplication::primaryScreen());
    both.Screens = DesktopWindows::ScreenWorkAreas();
    const DesktopFile::TReadResult there = DesktopFile::ReadDesktop(lines, both);
    ASSERT_FALSE(there.Damaged);
    EXPECT_EQ(there.Desktop.MdiLeft, saved.Left + 100);
    EXPECT_EQ(there.Desktop.MdiTop, saved.Top + 50);
    EXPECT_EQ(there.Desktop.MdiWidth, 800);
    EXPECT_EQ(second->availableGeometry().contains(QPoint(there.Desktop.MdiLeft, there.Desktop.MdiTop)), true);

    // The primary alone: on it, scaled from the second monitor's size to its.
    DesktopFile::TReadContext one = both;
    one.Screens = {AreaOf(QGuiApplication::primaryScreen())};
    const DesktopFile::TReadResult back = DesktopFile::ReadDesktop(lines, one);
    ASSERT_FALSE(back.Damaged);
    const QRect primary = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(primary.contains(QPoint(back.Desktop.MdiLeft, back.Desktop.MdiTop)))
        << back.Desktop.MdiLeft << "," << back.Desktop.MdiTop;
    EXPECT_EQ(back.Desktop.MdiLeft, primary.left() + 100 * primary.width() / saved.Width);
    EXPECT_EQ(back.Desktop.MdiWidth, 800 * primary.width() / saved.Width);
    EXPECT_LE(back.Desktop.MdiLeft + back.Desktop.MdiWidth, primary.left() + primary.width());
}

} // namespace TwoScreensTestUnit
