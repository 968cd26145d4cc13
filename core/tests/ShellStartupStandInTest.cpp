// The stand-in main window's title and menus from the shipped message file.
#include "core/KyvTypes.h"
#include "core/Language.h"
#include "core/Msgs.h"
#include "core/Strtstat.h"
#include "core/tests/MessageFileFixture.h"
#include "core/ui/ShellStartupStandIn.h"
#include "testing/TestSupport.h"

#include <QAction>
#include <QFile>
#include <QMainWindow>
#include <QPixmap>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>
#include <memory>

namespace {

class ShellStartup : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = KyvTest::ScratchDir("program") + "/";
        env = std::make_unique<MsgsTest::TMsgsEnvironment>(dir);
        QFile::copy(MsgsTest::ShippedMessageFile(), dir + "Messages.Eng");
        QFile::copy(MsgsTest::ShippedInstallFile(), dir + "Install.Msg");
        // Not a real language code, so finding "Eng" after the start-up shows that the start-up
        // chose it.
        KyvTypes::Opt.Language = "***";
        Strtstat::InitializationStrtStat();
    }
    void TearDown() override
    {
        Strtstat::FinalStartupStatus();
        Msgs::ResetHelp();
        // Opt is global; without this the language picked here would leak into later tests.
        KyvTypes::Opt = TOpt();
        env.reset();
    }
    QString dir;
    std::unique_ptr<MsgsTest::TMsgsEnvironment> env;
};

QStringList TopMenus(QMainWindow &window)
{
    QStringList titles;
    // Texts keep their "&" marks and menu bar order, so one joined string checks both.
    for (QAction *action : window.menuBar()->actions())
        titles.append(action->text());
    return titles;
}

} // namespace

TEST_F(ShellStartup, EnglishTitleAndMenusFromTheShippedFiles)
{
    QMainWindow window;
    ShellStartupStandIn::RunMessageStartup(window);
    // Any message shown means a file or text wasn't found, so the list is printed on failure.
    EXPECT_TRUE(env->Shown().isEmpty()) << env->Shown().join('\n').toStdString();
    EXPECT_EQ(KyvTypes::Opt.Language, "Eng");
    EXPECT_EQ(window.windowTitle(), "Valdrune 6.95.00.03");
    EXPECT_EQ(TopMenus(window).join('|'), "&File|&Edit|&View|&Library|&Audio|&Tools|&Window|&Help");

    // Actions are found by object name, which is "command" followed by the menu id.
    auto *exit = window.findChild<QAction *>(QStringLiteral("command%1").arg(miFileExit));
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->text(), "E&xit");
    EXPECT_TRUE(exit->isEnabled());
    auto *about = window.findChild<QAction *>(QStringLiteral("command%1").arg(miHelpAbout));
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->text(), "&About Valdrune");

    // Pictures to look at: the window with its menu bar, and the File menu.
    window.resize(640, 200);
    window.show();
    // The pictures are saved for viewing and aren't compared with anything.
    window.grab().save(KyvTest::BinaryDir() + "/kyv-main-window.png");
    auto *file = window.findChild<QMenu *>(QStringLiteral("menu%1").arg(mimnuFile));
    ASSERT_NE(file, nullptr);
    // The menu was never popped up, so it has to be given its proper size before it is drawn.
    file->adjustSize();
    file->grab().save(KyvTest::BinaryDir() + "/kyv-file-menu.png");
}

TEST_F(ShellStartup, CommandEntriesSplitCaptionAndDisplayTitle)
{
    // Loading has to succeed first, since MenuTitleLoad takes its texts from the loaded messages.
    ASSERT_TRUE(ShellStartupStandIn::LoadInterfaceMessages(nullptr));
    const ShellStartupStandIn::TMenuTitles titles = ShellStartupStandIn::MenuTitleLoad();
    EXPECT_TRUE(titles.Complete);
    ASSERT_EQ(titles.Captions.size(), 117);
    EXPECT_EQ(titles.WindowCaption, "Valdrune");
    // Menu ids start at 1 and the lists at 0, hence the - 1. The caption keeps its shortcut mark
    // and the display title has none; a menu heading such as mimnuFile has an empty display title.
    EXPECT_EQ(titles.Captions.at(miViewPassage - 1), "&Passage");
    EXPECT_EQ(titles.DisplayTitles.at(miViewPassage - 1), "Passage");
    EXPECT_EQ(titles.DisplayTitles.at(mimnuFile - 1), "");
}

TEST_F(ShellStartup, ShortCaptionMessageIsIncomplete)
{
    // The first text is the window caption, so three texts leave just two menu captions.
    QStringList body = {"Valdrune", "&File", "&Open"};
    // Replaces the shipped copy made in SetUp. The file itself is valid, so loading succeeds and
    // the shortage shows only in Complete.
    MsgsTest::WriteMessageFile(dir + "Messages.Eng",
                               MsgsTest::MessageFileLines({{Msgs::FormValdruneParentForm, body}}));
    ASSERT_TRUE(ShellStartupStandIn::LoadInterfaceMessages(nullptr));
    const ShellStartupStandIn::TMenuTitles titles = ShellStartupStandIn::MenuTitleLoad();
    EXPECT_FALSE(titles.Complete);
    EXPECT_EQ(titles.Captions.size(), 2);
}

TEST_F(ShellStartup, MissingMessageFileIsReported)
{
    // Takes away the copy made in SetUp, so the load must return false and show a message with the
    // full path.
    QFile::remove(dir + "Messages.Eng");
    EXPECT_FALSE(ShellStartupStandIn::LoadInterfaceMessages(nullptr));
    EXPECT_TRUE(env->Shown().contains("C-Message file not found: " + dir + "Messages.Eng"));
}
