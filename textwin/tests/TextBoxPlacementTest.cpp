/*
 * Checks where a form lands over a main window or inside a given area, and that the installed
 * text-window services can be started and shut down. The expected places are worked out from the
 * sizes set in each test.
 */
#include "core/Services.h"
#include "textwin/MwpCntrl.h"
#include "textwin/TextWinInstall.h"
#include "textwin/ui/TextBoxPlacement.h"

#include <QWidget>

#include <gtest/gtest.h>

TEST(TextBoxPlacement, CentreFormOverTheMainWindow)
{
    QWidget mainWindow;
    mainWindow.setGeometry(100, 50, 800, 600);
    mainWindow.show();
    QWidget form;
    form.resize(400, 300);
    TextBox::CentreForm(&form, &mainWindow);
    EXPECT_EQ(form.frameGeometry().top(), mainWindow.frameGeometry().top() + (mainWindow.frameGeometry().height() - 300) / 2);
    EXPECT_EQ(form.frameGeometry().left(), mainWindow.frameGeometry().left() + (mainWindow.frameGeometry().width() - 400) / 2);
}

TEST(TextBoxPlacement, ChildAreaCentreAndBottomRight)
{
    QWidget form;
    form.resize(200, 100);
    // Half the spare room goes on each side: (600 - 200) / 2 = 200 across and (400 - 100) / 2 =
    // 150 down.
    TextBox::CentreChild(&form, QRect(10, 20, 600, 400));
    EXPECT_EQ(form.pos(), QPoint(10 + 200, 20 + 150));
    TextBox::BottomRightChild(&form, QRect(10, 20, 600, 400));
    EXPECT_EQ(form.pos(), QPoint(10 + 600 - 200, 400 - 100));
}

TEST(TextWinInstall, StartUpReachesTheStandardColours)
{
    // The service calls below go through what this installs, so it comes first.
    TextWin::InstallServices();
    Services::TextWindows.InitialMwpCntrl();
    EXPECT_EQ(MwpCntrl::StandardColours().count("\\red"), 16);
    MwpCntrl::IncorrectlyInstalledFonts() << "x";
    Services::TextWindows.FinalizationMwpControl();
    EXPECT_TRUE(MwpCntrl::IncorrectlyInstalledFonts().isEmpty());
}
