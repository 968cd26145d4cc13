// The desktop manager driven offscreen: the entries each page lists, the
// lock toggle, the daily desktop, delete into the trash, and a create over an
// existing desktop that asks first. Questions are answered from a script.
#include "shell/ui/DesktopManager.h"

#include "core/Initial.h"
#include "core/KeyRtns.h"
#include "shell/Desktop.h"
#include "shell/DesktopLoad.h"
#include "shell/DesktopState.h"
#include "shell/MdiFormState.h"
#include "shell/tests/DesktopTestSupport.h"
#include "shell/tests/ShellTestSupport.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

namespace {

using DesktopTesting::TFakeMdiForm;

// Runs the desktop manager's dialog without a user: a test fills the scratch folder, calls
// FormInit with the page it wants, selects entries, sends the click signal or presses OK, and
// checks the files, the main window's title and the dialog's own state. SetUp leaves four desktops
// with Alpha as the current one, which matters because the pages leave out the current, the
// default or the locked desktop by different rules. HOME and XDG_DATA_HOME point into the scratch
// folder while a test runs, so deleted desktops land in a trash there.
class DesktopManagerTest : public ::testing::Test {
protected:
    explicit DesktopManagerTest(const QList<Platform::TDialogButton> &answers = {}) : install("DesktopManager", answers) {}

    ShellTest::TScratchInstall install;
    TFakeMdiForm form;
    QString savedTitle = Initial::ApplicationTitle();
    // A null array means the variable was not set, which differs from set but empty; TearDown uses
    // the difference to choose between removing it and writing it back.
    QByteArray savedXdg = qgetenv("XDG_DATA_HOME");
    QByteArray savedHome = qgetenv("HOME");

    void SetUp() override
    {
        MdiForm = &form;
        form.MdiLoaded = true;
        Initial::SetApplicationTitle("Valdrune");
        KeyRtns::InitialKeyRtns();
        // The trash of a home that holds the desktops.
        qputenv("HOME", install.root.toUtf8());
        qputenv("XDG_DATA_HOME", (install.root + "/xdg").toUtf8());
        QDir().mkpath(install.root + "/xdg");
        QDir().mkpath(Desktop::GetDeskTopPath());
        for (const QString &title : {QString("Valdrune DeskTop"), QString("Alpha"), QString("Beta"), QString("Gamma")})
            Put(title, 1);
        form.DeskTopTitle = "Alpha";
    }
    void TearDown() override
    {
        MdiForm = nullptr;
        Services::ResetAll();
        KeyRtns::FinalizeKeyRtns();
        DesktopState::Current() = DesktopFile::TDesktop();
        Initial::SetApplicationTitle(savedTitle);
        qputenv("HOME", savedHome);
        if (savedXdg.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", savedXdg);
    }

    static void Put(const QString &title, int run)
    {
        ASSERT_TRUE(KyvTest::WriteAll(Desktop::GetDeskTopPathAndFileName(title),
                                      QStringLiteral("RunNumber=%1\r\nDeskTop=%2\r\n").arg(run).arg(title).toUtf8()));
    }
    // Makes a new manager for each call, so no selection or page change is carried from one list
    // to the next.
    static QStringList Listed(TDeskTopAction mode)
    {
        TDeskTops manager;
        manager.FormInit(mode);
        return manager.Titles();
    }
    // Selecting an entry in code does not send itemClicked, so the helper sends it, as a mouse
    // click would, with the entry that Select made current.
    static void Click(TDeskTops &manager, const QString &title)
    {
        ASSERT_TRUE(manager.Select(title)) << title.toStdString();
        QListWidgetItem *item = manager.DeskTopList->currentItem();
        emit manager.DeskTopList->itemClicked(item);
    }
};

TEST_F(DesktopManagerTest, EachPageListsItsDesktops)
{
    const QString gamma = Desktop::GetDeskTopPathAndFileName("Gamma");
    ASSERT_TRUE(Desktop::SetDesktopLocked(gamma, true));
    // Has no valid desktop lines, so it is missing from all the lists below, yet the file must
    // stay.
    ASSERT_TRUE(KyvTest::WriteAll(Desktop::GetDeskTopPathAndFileName("Broken"), "garbage\r\n"));

    const QStringList all{"Alpha", "Beta", "Gamma", "Valdrune DeskTop"};
    EXPECT_EQ(Listed(dtLoad), all);
    EXPECT_EQ(Listed(dtDelete), (QStringList{"Beta", "Valdrune DeskTop"}));   // not the current one, not a locked one
    EXPECT_EQ(Listed(dtLock), (QStringList{"Alpha", "Beta", "Gamma"}));       // never the default one
    for (TDeskTopAction mode : {dtRename, dtSaveAs, dtMerge})
        EXPECT_EQ(Listed(mode), (QStringList{"Alpha", "Beta", "Valdrune DeskTop"})) << int(mode);
    EXPECT_TRUE(QFile::exists(Desktop::GetDeskTopPathAndFileName("Broken"))); // reported and kept

    TDeskTops manager;
    manager.FormInit(dtLoad);
    // isVisibleTo is used because the dialog is not shown in this test, and isVisible would be
    // false for all its children.
    EXPECT_TRUE(manager.CmdDefault->isVisibleTo(&manager));
    EXPECT_TRUE(manager.CmdOK->isEnabled()); // the current desktop is selected
    // The tab index and the action are the same number, so changing the tab changes DeskTopType,
    // and the one list widget moves to the new page. Item 2 is Gamma, the third of Alpha, Beta and
    // Gamma.
    manager.PageControl->setCurrentIndex(dtLock);
    EXPECT_EQ(manager.DeskTopType, dtLock);
    EXPECT_FALSE(manager.CmdDefault->isVisibleTo(&manager));
    EXPECT_EQ(manager.DeskTopList->parentWidget(), manager.PageControl->widget(dtLock));
    EXPECT_TRUE(manager.DeskTopList->item(2)->text().endsWith("(Locked)"));
    Desktop::SetDesktopLocked(gamma, false);
}

// Shown at its own size, the form has every page's tab in view (no scroll
// arrows) and a caption that names the pattern without the folders.
TEST_F(DesktopManagerTest, ShowsAllEightTabsAndNoFolderInItsCaption)
{
    TDeskTops manager;
    manager.FormInit(dtLoad);
    manager.show();
    // Lets the pending layout events run; before that the tab rectangles and the arrows'
    // visibility need not show the final state.
    QApplication::processEvents();
    EXPECT_TRUE(manager.windowTitle().endsWith(QStringLiteral(" <*.Usr>"))) << manager.windowTitle().toStdString();
    EXPECT_FALSE(manager.windowTitle().contains(u'/')) << manager.windowTitle().toStdString();
    QTabBar *tabs = manager.PageControl->tabBar();
    ASSERT_EQ(tabs->count(), 8);
    for (int i = 0; i < tabs->count(); ++i)
        EXPECT_TRUE(tabs->rect().contains(tabs->tabRect(i))) << tabs->tabText(i).toStdString() << " is out of view";
    for (QToolButton *arrow : tabs->findChildren<QToolButton *>())
        EXPECT_FALSE(arrow->isVisible()) << "a scroll arrow shows";
    EXPECT_LE(manager.frameGeometry().width(), 1024);
}

// Put wrote RunNumber=1 too, so the number of lines is what proves the save: Put's file has two. A
// save refuses a locked file, and once Alpha is locked the current title moves on to the default
// desktop.
TEST_F(DesktopManagerTest, LockingTheCurrentDesktopSavesItFirst)
{
    TDeskTops manager;
    manager.FormInit(dtLock);
    Click(manager, "Alpha");
    const QString alpha = Desktop::GetDeskTopPathAndFileName("Alpha");
    EXPECT_TRUE(Desktop::IsDesktopLocked(alpha));
    QStringList lines;
    ASSERT_TRUE(DesktopFile::LoadDesktopLines(alpha, lines));
    EXPECT_EQ(lines.value(0), "RunNumber=1"); // the working state was written (run 0 + 1)
    EXPECT_TRUE(lines.contains("DeskTop=Alpha"));
    EXPECT_GT(lines.size(), 10);
    EXPECT_EQ(form.DeskTopTitle, "Valdrune DeskTop");
    Click(manager, "Alpha"); // a second click unlocks
    EXPECT_FALSE(Desktop::IsDesktopLocked(alpha));
}

// With Beta and Gamma gone, the default desktop and Alpha are two entries and OK stays disabled;
// Beta makes three.
TEST_F(DesktopManagerTest, DailyNeedsThreeEntries)
{
    for (const QString &title : {QString("Beta"), QString("Gamma")})
        QFile::remove(Desktop::GetDeskTopPathAndFileName(title));
    {
        TDeskTops manager;
        manager.FormInit(dtDaily);
        EXPECT_EQ(manager.DeskTopList->count(), 2);
        EXPECT_FALSE(manager.CmdOK->isEnabled());
    }
    Put("Beta", 1);
    TDeskTops manager;
    manager.FormInit(dtDaily);
    EXPECT_TRUE(manager.CmdOK->isEnabled());
    Click(manager, "Beta");
    manager.CmdOK->click();
    QString title, date;
    ASSERT_TRUE(Desktop::ReadDailyDesktop(title, date));
    EXPECT_EQ(title, "Beta");
    // A new choice starts with a date no day can match, so the next start takes it as not yet
    // opened.
    EXPECT_EQ(date, "0000/00/00");

    // The daily desktop clicked again means none.
    TDeskTops again;
    again.FormInit(dtDaily);
    EXPECT_EQ(again.DeskTopList->currentRow(), again.Titles().indexOf("Beta"));
    // Sent directly, because the daily desktop is already the current row.
    emit again.DeskTopList->itemClicked(again.DeskTopList->currentItem());
    again.CmdOK->click();
    EXPECT_FALSE(QFile::exists(Desktop::DailyDesktopPath()));
}

TEST_F(DesktopManagerTest, DeleteEndsInTheTrash)
{
    // The marker says beta and the file is Beta: the names are compared without regard to case, so
    // the delete still removes the marker.
    ASSERT_TRUE(Desktop::WriteDailyDesktop("beta", "2026/01/01"));
    TDeskTops manager;
    manager.FormInit(dtDelete);
    Click(manager, "Beta");
    manager.CmdOK->click();
    EXPECT_FALSE(QFile::exists(Desktop::GetDeskTopPathAndFileName("Beta")));
    EXPECT_TRUE(QFile::exists(install.root + "/xdg/Trash/files/Beta.Usr"));
    EXPECT_FALSE(QFile::exists(Desktop::DailyDesktopPath()));
    EXPECT_FALSE(manager.Titles().contains("Beta"));
}

TEST_F(DesktopManagerTest, RenameKeepsTheDailyMarker)
{
    ASSERT_TRUE(Desktop::WriteDailyDesktop("Beta", "2026/01/01"));
    TDeskTops manager;
    manager.FormInit(dtRename);
    EXPECT_FALSE(manager.CmdOK->isEnabled());
    Click(manager, "Beta");
    EXPECT_EQ(manager.NewDeskTopName->text(), "Beta");
    // The spaces are trimmed and the colon becomes an underscore, giving Bet_a2, and the marker
    // gets the cleaned name, not the typed one.
    manager.NewDeskTopName->setText(" Bet:a2 ");
    manager.CmdOK->click();
    EXPECT_TRUE(QFile::exists(Desktop::GetDeskTopPathAndFileName("Bet_a2"))); // cleaned for a file name
    QString title, date;
    ASSERT_TRUE(Desktop::ReadDailyDesktop(title, date));
    EXPECT_EQ(title, "Bet_a2");
}

class DesktopManagerCreateTest : public DesktopManagerTest {
protected:
    DesktopManagerCreateTest() : DesktopManagerTest({Platform::dbNo, Platform::dbYes}) {}
};

// No leaves the file and the title alone and the dialog usable, so the second press asks again
// about the same name; Yes overwrites Beta and makes it current.
TEST_F(DesktopManagerCreateTest, CreateOverAnExistingNameAsks)
{
    const QString beta = Desktop::GetDeskTopPathAndFileName("Beta");
    const QByteArray before = KyvTest::ReadAll(beta);
    TDeskTops manager;
    manager.FormInit(dtCreate);
    EXPECT_FALSE(manager.CmdOK->isEnabled());
    EXPECT_FALSE(manager.DeskTopList->isVisibleTo(&manager));
    manager.NewDeskTopName->setText("Beta");
    EXPECT_TRUE(manager.CmdOK->isEnabled());
    manager.CmdOK->click(); // answered No
    EXPECT_EQ(KyvTest::ReadAll(beta), before);
    EXPECT_EQ(form.DeskTopTitle, "Alpha");
    EXPECT_TRUE(install.Shown("already exists"));
    manager.CmdOK->click(); // answered Yes
    EXPECT_NE(KyvTest::ReadAll(beta), before);
    EXPECT_EQ(form.DeskTopTitle, "Beta");
}

} // namespace
