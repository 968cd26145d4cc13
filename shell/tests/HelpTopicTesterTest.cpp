// The help-topic tester: stepping through the topics, the defective list in
// Help.Err, and the unused-name check on a small work folder of sources.
#include "shell/ui/HelpTopicTester.h"

#include "core/HelpIds.h"
#include "core/MsgIds.h"
#include "shell/Configur.h"
#include "shell/tests/MainWindowFixture.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace HelpTopicTesterTestUnit {

// Runs the help-topic tester dialog by clicking its buttons and reading back its list, its
// indicator and the Help.Err file it leaves. For the unused-name check the fixture writes a small
// source tree and stores its path in the configuration, which the dialog has taken over by the
// time it is built, so the folder must be prepared before the tester is created. Without such a
// folder the check's button stays disabled.
class HelpTopicTesterTest : public TMainWindowTest {
protected:
    QString HelpErr() const { return KyvTypes::UDPath + "Help.Err"; }
    // A work folder with the project file and one source naming Text.
    QString WorkFolder(const QByteArray &text)
    {
        const QString folder = root + "/work/";
        QDir(folder).removeRecursively();
        QDir().mkpath(folder + "core");
        QDir().mkpath(folder + "build/asan");
        KyvTest::WriteAll(folder + "CMakeLists.txt", "project(Valdrune)\n");
        KyvTest::WriteAll(folder + "core/Uses.cpp", text);
        // Files the check must not read: the name tables and the build tree.
        KyvTest::WriteAll(folder + "core/MsgIds.cpp", "FormAboutBox FormCustom HelpAboutHelp");
        KyvTest::WriteAll(folder + "build/asan/Generated.cpp", "FormAboutBox HelpAboutHelp");
        // Stored without its final slash; the obsolete check's test expects the dialog's FilePath
        // to have it back.
        Configur::IniRegistryWrite("DeveloperSourceFolder", folder.chopped(1));
        return folder;
    }
};

// The indicator shows the row counted from zero and the last row's number, so "0/154" stands for
// the first of 155 topics. Pass moves one row on, and from row 154 it wraps round to 0.
TEST_F(HelpTopicTesterTest, PassOnTheLastRowGoesBackToTheFirst)
{
    TTestOnlineHelps tester(form.get());
    ASSERT_EQ(tester.HelpList->count(), Msgs::HelpIdCount);
    EXPECT_EQ(tester.HelpList->item(0)->text(), "Help Contents");
    EXPECT_EQ(tester.Indicator->text(), "0/154");
    tester.CmdPass->click();
    EXPECT_EQ(tester.Indicator->text(), "1/154");
    tester.HelpList->setCurrentRow(154);
    tester.CmdPass->click();
    EXPECT_EQ(tester.HelpList->currentRow(), 0);
    EXPECT_EQ(tester.Indicator->text(), "0/154");
    EXPECT_FALSE(tester.CmdObsolete->isEnabled()) << "no work folder";
}

// Fail notes row 3 and moves on to row 4, and Exit then writes the one noted name in place of the
// old content, not after it. The file from the first block is what the second block needs: an exit
// with nothing noted has to delete it, so that no outdated list stays behind.
TEST_F(HelpTopicTesterTest, ExitKeepsTheDefectiveListOrRemovesTheOldOne)
{
    KyvTest::WriteAll(HelpErr(), "old\r\n");
    {
        TTestOnlineHelps tester(form.get());
        tester.HelpList->setCurrentRow(3);
        tester.CmdFail->click();
        EXPECT_EQ(tester.Indicator->text(), "4/154");
        tester.CmdExit->click();
    }
    EXPECT_EQ(QString::fromLatin1(KyvTest::ReadAll(HelpErr())).trimmed(), Msgs::HelpName(3));
    {
        TTestOnlineHelps tester(form.get());
        tester.CmdExit->click();
    }
    EXPECT_FALSE(QFile::exists(HelpErr()));
}

// Only a neighbouring letter joins a name to a longer word: "formcustom_x" still counts as a use,
// "xformcustom" does not. In "formcustomeditor formcustom;" the first hit fails, so the search has
// to go on to the second instead of giving up.
TEST_F(HelpTopicTesterTest, WholeWordsForMessagesAndAnyOccurrenceForHelpTopics)
{
    const struct {
        const char *text, *name;
        bool found;
    } cases[] = {{"msgs::formcustom)", "formcustom", true},   {"formcustomeditor", "formcustom", false},
                 {"xformcustom", "formcustom", false},        {"formcustomeditor formcustom;", "formcustom", true},
                 {"formcustom_x", "formcustom", true},        {"", "formcustom", false}};
    for (const auto &c : cases)
        EXPECT_EQ(HelpTopicTester::ContainsWord(c.text, c.name), c.found) << c.text;
}

// "FormCustom" appears only inside "FormCustomEditor": unused. "HelpSetupEditor"
// appears only inside a longer name: used. Names in the name tables and the
// build tree do not count.
TEST_F(HelpTopicTesterTest, ObsoleteCheckReadsTheWorkFolder)
{
    const QString folder = WorkFolder("Msgs::FormCustomEditor; Msgs::HelpSetupEditorPage; Msgs::FormWindowsResources;");
    TTestOnlineHelps tester(form.get());
    EXPECT_EQ(tester.FilePath, folder);
    ASSERT_TRUE(tester.CmdObsolete->isEnabled());
    // Puts "Help Contents" on the list by hand, so that its absence after the check proves that
    // the check clears earlier entries.
    tester.CmdFail->click();
    tester.CmdObsolete->click();
    const QStringList found = tester.Defective();
    EXPECT_FALSE(found.contains("Help Contents")) << "the list starts afresh";
    EXPECT_TRUE(found.contains("FormCustom"));
    EXPECT_FALSE(found.contains("FormCustomEditor"));
    EXPECT_FALSE(found.contains("FormWindowsResources"));
    EXPECT_FALSE(found.contains("HelpSetupEditor"));
    EXPECT_TRUE(found.contains("HelpAboutHelp")) << "only the name table and the build tree name it";
    EXPECT_TRUE(found.contains("FormAboutBox"));
    // No source in the work folder names this message, yet it must not be reported, so the check
    // treats some names as used without finding them.
    EXPECT_FALSE(found.contains(Msgs::MessageName(Msgs::ControlCmdButtons)));
    EXPECT_EQ(HelpTopicTester::SourceFiles(folder), QStringList({"core/Uses.cpp"}));
}

} // namespace HelpTopicTesterTestUnit
