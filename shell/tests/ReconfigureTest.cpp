// The extra module folders in User.Ini, the dialog that edits them and the
// developer's tool choice.
#include "core/MsgIds.h"
#include "core/NeighbourServices.h"
#include "core/tests/MessageFileFixture.h"
#include "shell/Configur.h"
#include "shell/Reconfigure.h"
#include "shell/Startup.h"
#include "shell/ui/ReconfigureUi.h"
#include "shell/ui/SelectTool.h"
#include "testing/TestSupport.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QKeyEvent>
#include <QCoreApplication>
#include <QApplication>
#include <QFontMetrics>
#include <gtest/gtest.h>

#include <memory>

namespace ReconfigureTestUnit {

// Drives the stored folder list, its editing dialog and the tool chooser in a scratch directory,
// where the folder tests write a User.Ini of their own and compare its exact bytes afterwards.
// SetUp saves the global options, sets the language, loads the messages and starts the
// configuration; TearDown removes the hooks and ends the configuration before it puts the options
// back. The reset hook notes its argument in the shared list of resets, so a test can tell whether
// accepting or leaving the dialog asked for a reset.
class ReconfigureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = KyvTest::ScratchDir("reconfigure");
        env = std::make_unique<MsgsTest::TMsgsEnvironment>(root + "/");
        savedOpt = KyvTypes::Opt;
        KyvTypes::Opt.Language = "Eng";
        // The copy must lie in the scratch directory under the extension of the language just set,
        // before the messages are loaded.
        QFile::copy(MsgsTest::ShippedMessageFile(), root + "/Messages.Eng");
        ASSERT_TRUE(Startup::Loadmsgs());
        Configur::InitializationConfigur();
        Services::ShellQueries.ToolsResetProgramClick.Set([this](bool ask) {
            resets << ask;
            return true;
        });
    }
    void TearDown() override
    {
        // The hook's lambda captures the fixture, so it has to go before the fixture does; a later
        // call would otherwise write into a destroyed list.
        Services::ShellQueries.ToolsResetProgramClick.Reset();
        SelectTool::ResetHooks();
        Configur::FinalizationConfigur();
        env.reset();
        KyvTypes::Opt = savedOpt;
    }

    QString Ini() const { return root + "/User.Ini"; }
    // A failed ASSERT_TRUE returns from this helper only: the test is marked as failed, but its
    // remaining lines still run.
    void WriteIni(const QByteArray &bytes) { ASSERT_TRUE(KyvTest::WriteAll(Ini(), bytes)); }
    // Creates the folder and returns its path with a closing slash, the form in which the dialog
    // lists folders: a typed root/b is listed as root/b/.
    QString Folder(const QString &name)
    {
        QDir().mkpath(root + "/" + name);
        return root + "/" + name + "/";
    }
    bool Shown(const QString &text) const
    {
        for (const QString &caption : env->Captions())
            if (caption.contains(text))
                return true;
        return false;
    }

    QString root;
    std::unique_ptr<MsgsTest::TMsgsEnvironment> env;
    TOpt savedOpt;
    QList<bool> resets;
};

TEST_F(ReconfigureTest, AGapInTheKeysEndsTheList)
{
    WriteIni("[Install]\r\nLanguage=Eng\r\n[KyvRefWk.Lst]\r\n0=/a/\r\n2=/c/\r\n");
    // The entry put in beforehand shows that loading replaces the caller's list instead of adding
    // to it. Key 1 is missing, so reading stops after key 0 and /c/ under key 2 is not reached.
    QStringList folders{"stale"};
    Reconfigure::LoadAdditionalKYVDirectories(folders);
    EXPECT_EQ(folders, QStringList{"/a/"});
}

TEST_F(ReconfigureTest, TheOldListFileMovesIntoUserIniAndGoes)
{
    WriteIni("[Install]\r\nLanguage=Eng\r\n");
    // The blank line must not use up a number, since a gap in the keys would end the list at the
    // next read. The two folders therefore get keys 0 and 1, although one line ends in CR LF and
    // the other in LF alone.
    ASSERT_TRUE(KyvTest::WriteAll(root + "/KyvRefWk.Lst", "/one/\r\n\r\n/two/\n"));
    QStringList folders;
    Reconfigure::LoadAdditionalKYVDirectories(folders);
    EXPECT_EQ(folders, QStringList({"/one/", "/two/"}));
    EXPECT_FALSE(QFile::exists(root + "/KyvRefWk.Lst"));
    EXPECT_EQ(KyvTest::ReadAll(Ini()), "[Install]\r\nLanguage=Eng\r\n[KyvRefWk.Lst]\r\n0=/one/\r\n1=/two/\r\n");
    // The old list file is deleted by now, so the second load can get the folders only from the
    // new section.
    folders.clear();
    Reconfigure::LoadAdditionalKYVDirectories(folders);
    EXPECT_EQ(folders, QStringList({"/one/", "/two/"})) << "read back from User.Ini";
}

TEST_F(ReconfigureTest, SavingRewritesTheWholeSectionAndKeepsTheOthers)
{
    WriteIni("[KyvRefWk.Lst]\r\n0=/old/\r\n1=/older/\r\n2=/oldest/\r\n[Registry]\r\nFlag=1\r\n");
    ASSERT_TRUE(Reconfigure::SaveAdditionalKYVDirectories({"/new/"}));
    // The section is taken out and written again at the end, which is why [Registry] now comes
    // first. A leftover 1=/older/ would follow the new key 0 without a gap and be read as a second
    // folder.
    EXPECT_EQ(KyvTest::ReadAll(Ini()), "[Registry]\r\nFlag=1\r\n[KyvRefWk.Lst]\r\n0=/new/\r\n");
}

TEST_F(ReconfigureTest, SavingRewritesASectionThatTheFileHoldsTwice)
{
    // The second copy's folders would come back at the next read.
    WriteIni("[KyvRefWk.Lst]\r\n0=/a/\r\n[Registry]\r\nFlag=1\r\n[KyvRefWk.Lst]\r\n1=/removed/\r\n");
    ASSERT_TRUE(Reconfigure::SaveAdditionalKYVDirectories({"/a/"}));
    QStringList folders;
    Reconfigure::LoadAdditionalKYVDirectories(folders);
    EXPECT_EQ(folders, QStringList{"/a/"});
    // Both copies are gone and one section follows the untouched [Registry].
    EXPECT_EQ(KyvTest::ReadAll(Ini()), "[Registry]\r\nFlag=1\r\n[KyvRefWk.Lst]\r\n0=/a/\r\n");
}

TEST_F(ReconfigureTest, AddingAMissingFolderShowsTheInvalidFolderMessage)
{
    WriteIni("[Install]\r\nLanguage=Eng\r\n");
    TReconfigure form;
    EXPECT_FALSE(form.Advanced->isEnabled()) << "an empty list starts with the advanced part off";
    EXPECT_TRUE(form.CmdAdvanced->isEnabled());
    form.CmdAdvanced->click();
    EXPECT_TRUE(form.Advanced->isEnabled());
    EXPECT_FALSE(form.CmdAdvanced->isEnabled());
    // This folder is never created, so adding it must fail, leaving the list empty and the typed
    // text in place.
    form.Directory->setEditText(root + "/missing");
    form.CmdAdd->click();
    EXPECT_TRUE(Shown("Invalid Folder")) << "the message's title, no internal name";
    EXPECT_TRUE(form.Folders().isEmpty());
    EXPECT_EQ(form.Directory->currentText(), root + "/missing") << "the typed folder stays for mending";
}

// The form is laid out: its buttons are as high as their text needs, not
// shrunk to a few pixels by fitting their font to a size they never had.
TEST_F(ReconfigureTest, EveryButtonHoldsItsText)
{
    WriteIni("[Install]\r\nLanguage=Eng\r\n");
    TReconfigure form;
    form.show();
    // Sizes mean something only after the form is shown and its pending layout events have run.
    QApplication::processEvents();
    for (QPushButton *button : form.findChildren<QPushButton *>()) {
        const QFontMetrics metrics(button->font());
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_GE(metrics.height(), 10) << "a readable font";
        EXPECT_GE(button->height(), metrics.height());
        // The ampersand marks the shortcut letter and takes no room on the button. It is removed
        // from a copy, because remove changes the string it is called on.
        EXPECT_GE(button->width(), metrics.horizontalAdvance(QString(button->text()).remove('&')));
        EXPECT_LE(button->height(), 60);
    }
}

TEST_F(ReconfigureTest, ExitLeavesUserIniAsItWas)
{
    const QByteArray before = "[Install]\r\nLanguage=Eng\r\n[KyvRefWk.Lst]\r\n0=" + Folder("a").toUtf8() + "\r\n";
    WriteIni(before);
    TReconfigure form;
    EXPECT_TRUE(form.Advanced->isEnabled()) << "a list with entries opens the advanced part";
    form.Directory->setEditText(root + "/b");
    // The folder is created after its name is typed: it has to exist only when the add button is
    // pressed.
    Folder("b");
    form.CmdAdd->click();
    EXPECT_EQ(form.Folders(), QStringList({root + "/a/", root + "/b/"}));
    EXPECT_TRUE(form.Directory->currentText().isEmpty());
    form.CmdExit->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    // The added folder was only in the dialog's list, so the bytes must match exactly, and no
    // reset may have been requested.
    EXPECT_EQ(KyvTest::ReadAll(Ini()), before);
    EXPECT_TRUE(resets.isEmpty());
}

TEST_F(ReconfigureTest, OkRewritesTheSectionInOrderAndResetsWithoutAsking)
{
    const QString a = Folder("a"), b = Folder("b"), c = Folder("c");
    WriteIni("[KyvRefWk.Lst]\r\n0=" + a.toUtf8() + "\r\n1=" + b.toUtf8() + "\r\n[Registry]\r\nFlag=1\r\n");
    TReconfigure form;
    EXPECT_FALSE(form.CmdDelete->isEnabled());
    QListWidgetItem *first = form.DirectoryList->item(0);
    form.DirectoryList->setCurrentItem(first);
    // Setting the current item does not send itemClicked, so the signal is emitted by hand to act
    // as the mouse click.
    emit form.DirectoryList->itemClicked(first);
    EXPECT_EQ(form.Directory->currentText(), a) << "a clicked entry is copied into the folder box";
    EXPECT_TRUE(form.CmdDelete->isEnabled());
    form.CmdDelete->click();
    EXPECT_FALSE(form.CmdDelete->isEnabled());
    // Enter adds the folder being typed instead of pressing OK.
    form.show();
    form.Directory->setEditText(c);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(form.Directory, &enter);
    EXPECT_EQ(form.Folders(), QStringList({b, c}));
    // The dialog is still open: the key was used up by the folder box and did not reach the
    // default button.
    EXPECT_NE(form.result(), QDialog::Accepted);
    form.CmdOK->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // With a deleted, b moves from key 1 to key 0 and the added c gets key 1, so the keys run on
    // without a gap.
    EXPECT_EQ(KyvTest::ReadAll(Ini()), "[Registry]\r\nFlag=1\r\n[KyvRefWk.Lst]\r\n0=" + b.toUtf8() + "\r\n1=" + c.toUtf8() + "\r\n");
    EXPECT_EQ(resets, QList<bool>{false});
}

TEST_F(ReconfigureTest, ToolChoiceStartsOnlyAChosenTool)
{
    QList<int> started;
    // The lambda refers to a local list that ends with the test; TearDown's ResetHooks removes it
    // before another test can call it.
    SelectTool::Hooks().RunTool.Set([&started](int tool) { started << tool; });
    {
        TSelectTool form;
        EXPECT_EQ(form.ToolList->count(), 0) << "outside the developer level";
        form.CmdOK->click();
        EXPECT_TRUE(started.isEmpty()) << "OK with nothing chosen only closes";
    }
    KyvTypes::DeveloperMarkerFlg = true;
    TSelectTool form;
    ASSERT_EQ(form.ToolList->count(), 32);
    EXPECT_TRUE(form.ToolList->item(0)->text().startsWith("1 "));
    EXPECT_EQ(form.SelectedTool(), 4) << "the fourth tool is chosen at first";
    // Rows count from 0 and tools from 1, so row 8 starts tool 9, just as the preselected tool 4
    // stands in row 3.
    form.ToolList->setCurrentRow(8);
    form.CmdOK->click();
    EXPECT_EQ(started, QList<int>{9});
    // Each text is a number, a space and a name; section(' ', 1) drops the number and leaves the
    // name to be checked for a leading star.
    for (int i = 0; i < form.ToolList->count(); ++i)
        EXPECT_FALSE(form.ToolList->item(i)->text().section(' ', 1).startsWith('*'));
}

} // namespace ReconfigureTestUnit
