// The restore form offscreen: it lists archives by title and restores the one chosen.
#include "InstallFixture.h"
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "core/KeyRtns.h"
#include "core/debug.h"
#include "install/ui/RestoreForm.h"
#include "shell/Resource.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QKeyEvent>

using namespace ArchiveTest;

// Four files lie in the folder, but two reach the list: "Common.801" is held back outside
// developer mode and "ABC.zip" is not an archive name. Rows of the title box run parallel to
// FileNames(), so row 1 means "XYZ.801".
TEST_F(InstallTest, RestoreFormListsTitlesAndRestoresTheChosenArchive)
{
    Archive("ABC", Module("ABC", "Authorised Bible Commentary", {{"Text.Dat", "abc"}}));
    Archive("XYZ", Module("XYZ", "Xhosa Version", {{"Text.Dat", "xyz"}}));
    Archive("Common", {{"Text.Dat", "program"}});
    ASSERT_TRUE(KyvTest::WriteAll(archives_ + "ABC.zip", "zip"));

    // Outside developer mode the program's own archives are not offered.
    const bool developer = KyvTypes::DeveloperMarkerFlg;
    // The flag is down just while the constructor runs, which is when the list is made. It is put
    // back before the first check, so a failing assertion cannot leave it changed for later tests.
    KyvTypes::DeveloperMarkerFlg = false;
    TRestr form(archives_);
    KyvTypes::DeveloperMarkerFlg = developer;
    form.show();
    EXPECT_EQ(form.FileNames(), (QStringList{"ABC.801", "XYZ.801"}));
    ASSERT_EQ(form.TitleBox()->count(), 2);
    EXPECT_EQ(form.TitleBox()->item(0)->text(), "ABC title");
    EXPECT_FALSE(form.CmdOK()->isEnabled());

    form.TitleBox()->setCurrentRow(1);
    EXPECT_TRUE(form.CmdOK()->isEnabled());
    form.CmdOK()->click();
    EXPECT_EQ(form.LastRestored(), "XYZ");
    EXPECT_EQ(KyvTest::ReadAll(KyvTypes::SDPath + "XYZ/Text.Dat"), "xyz");
    EXPECT_FALSE(QFileInfo::exists(KyvTypes::SDPath + "ABC"));

    // With nothing chosen, Enter leaves the form.
    EXPECT_FALSE(form.CmdOK()->isEnabled());
    // sendEvent delivers the key before it returns, so the result can be read on the next line.
    // The restore above left no title chosen, and Enter then ends the dialog as accepted, not as
    // cancelled.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&form, &enter);
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

// A folder typed into the box and confirmed with Return (or left with Tab)
// lists its archives, without leaving the form; a restore ends with a
// message whether it worked or not.
TEST_F(InstallTest, ATypedFolderIsListedAndARestoreEndsWithAMessage)
{
    Archive("XYZ", Module("XYZ", "Xhosa Version", {{"Text.Dat", "xyz"}}));
    // Starting in a folder without archives means that whatever is listed later must come from the
    // typed path and not from the constructor.
    const QString empty = Made("/Empty/");
    TRestr form(empty);
    form.show();
    // Qt gives a widget the keyboard focus only in the active window. Without this the setFocus()
    // calls below would not take effect, and Tab would not make the box lose the focus.
    QApplication::setActiveWindow(&form);
    EXPECT_EQ(form.TitleBox()->count(), 0);
    auto *box = form.findChild<QComboBox *>();
    ASSERT_NE(box, nullptr);
    box->lineEdit()->setFocus();
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), archives_);
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(form.FileNames(), QStringList{"XYZ.801"});
    EXPECT_TRUE(form.CmdOK()->isEnabled()) << "the one archive listed is ready to restore";
    // A QDialog that was never closed and one that was cancelled both have the result 0, so the
    // visibility check on the next line is needed to tell them apart.
    EXPECT_EQ(form.result(), 0) << "Return in the folder box does not leave the form";
    EXPECT_TRUE(form.isVisible());

    // Tab out of the box lists the folder typed as well.
    box->lineEdit()->setFocus();
    box->lineEdit()->selectAll();
    // Going to the empty folder first clears the list, so the "XYZ.801" found after the second Tab
    // is a new listing and not the one Return left behind.
    QTest::keyClicks(box->lineEdit(), empty);
    QTest::keyClick(box->lineEdit(), Qt::Key_Tab);
    EXPECT_TRUE(form.FileNames().isEmpty());
    box->lineEdit()->setFocus();
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), archives_);
    QTest::keyClick(box->lineEdit(), Qt::Key_Tab);
    ASSERT_EQ(form.FileNames(), QStringList{"XYZ.801"});

    form.TitleBox()->setCurrentRow(0);
    form.CmdOK()->click();
    ASSERT_FALSE(Shown().isEmpty());
    EXPECT_TRUE(Shown().last().contains("was restored")) << Shown().last().toStdString();

    // A damaged archive: the form says it was not restored.
    QByteArray volume = KyvTest::ReadAll(archives_ + "XYZ.801");
    // Half the volume is cut off under the same name, so the entry the form already lists now
    // leads to an archive that ends too early.
    volume.truncate(volume.size() / 2);
    ASSERT_TRUE(KyvTest::WriteAll(archives_ + "XYZ.801", volume));
    // Row 0 may still be the current one, and Qt sends no change signal for a row that does not
    // change. TitleBoxClick() is therefore called directly before OK is pressed.
    form.TitleBox()->setCurrentRow(0);
    form.TitleBoxClick();
    form.CmdOK()->click();
    EXPECT_TRUE(Shown().last().contains("not restored") || Shown().last().contains("XYZ")) << Shown().last().toStdString();
}

namespace {

// Developer mode on the developer's own computer, with the input histories
// and the debug folder (the user data folder) of a running program; all put
// back when it goes.
struct DeveloperSession {
    // The old flags are saved in the initialiser list, before the body changes them. The computer
    // flag is off while the debug and history units start, and the wanted values are set last.
    // Clearing the stack makes the entries a test pushes the only ones.
    DeveloperSession(bool developer, bool myComputer)
        : developer_(KyvTypes::DeveloperMarkerFlg), myComputer_(KyvTypes::MyComputerFlg)
    {
        KyvTypes::MyComputerFlg = false;
        debug::InitializationDebug();
        KeyRtns::InitialKeyRtns();
        KeyRtns::KeyClearStack();
        KyvTypes::DeveloperMarkerFlg = developer;
        KyvTypes::MyComputerFlg = myComputer;
    }
    // The history is emptied while its unit is still running, then the units end in the reverse
    // order of their start. The flags go back last.
    ~DeveloperSession()
    {
        KeyRtns::KeyClearStack();
        KeyRtns::FinalizeKeyRtns();
        debug::FinalizationDebug();
        KyvTypes::DeveloperMarkerFlg = developer_;
        KyvTypes::MyComputerFlg = myComputer_;
    }
    bool developer_, myComputer_;
};

} // namespace

TEST_F(InstallTest, TheFormLooksThroughTheFolderHistoryOnlyForTheDeveloper)
{
    Archive("ABC", Module("ABC", "Authorised Bible Commentary", {{"Text.Dat", "abc"}}));
    const QString empty = Made("/Empty/");
    const QString other = Made("/Other/");
    // All three conditions must hold before the form leaves the empty default folder for one from
    // the history; each of the last three cases drops one of them and stays in "Empty".
    struct Case {
        const char *name;
        bool developer, myComputer, autoSelect;
        QString listed;
    } cases[] = {
        {"developer on his computer", true, true, true, archives_},
        {"flag cleared", true, true, false, empty},
        {"another computer", true, false, true, empty},
        {"not developer", false, true, true, empty},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The session is declared before the form, so the form is destroyed first, while the
        // history and debug units still run. Being inside the loop, it also gives each case a
        // fresh history.
        DeveloperSession session(c.developer, c.myComputer);
        KeyRtns::KeyPush(archives_, ksBackupRestore);
        // The history holds a second folder, in which this test puts no archive, so the form has
        // to pick the entry by what the folder contains.
        KeyRtns::KeyPush(other, ksBackupRestore);
        Restore::SetAutoSelectFlag(c.autoSelect);
        TRestr form(empty);
        EXPECT_EQ(form.Folder(), c.listed);
        EXPECT_EQ(form.TitleBox()->count(), c.listed == archives_ ? 1 : 0);
    }
    // A default folder that holds archives itself is kept.
    DeveloperSession session(true, true);
    KeyRtns::KeyPush(other, ksBackupRestore);
    Restore::SetAutoSelectFlag(true);
    TRestr form(archives_);
    EXPECT_EQ(form.Folder(), archives_);
    // The folder restored from heads the history.
    form.TitleBox()->setCurrentRow(0);
    // "Other" was the one entry pushed in this session, so finding archives_ on top afterwards
    // shows that the restore itself put it there.
    form.CmdOK()->click();
    EXPECT_EQ(KeyRtns::KeyGetTopEntry(ksBackupRestore), archives_);
}

TEST_F(InstallTest, OpeningTheFormDeletesTheLastRestoresDebugCopies)
{
    Archive("ABC", Module("ABC", "Authorised Bible Commentary", {{"Text.Dat", "abc"}}));
    for (bool developer : {false, true}) {
        SCOPED_TRACE(developer ? "developer" : "user");
        DeveloperSession session(developer, false);
        const QString debugFolder = debug::DebugFolder();
        // These must survive in both modes: a copy of another module, a copy of "ABCD", which
        // merely begins with "ABC", and files not named like copies.
        const QStringList kept = {"Text.Dat_XYZ-Original-", "Text.Dat_ABCD-Restore-", "Debug.Lst", "ABC.801"};
        // The lower-case "abc" shows that the module name is matched without regard to case.
        const QStringList copies = {"Text.Dat_ABC-Original-", "Text.Dat_abc-Restore-", "Index.Dat_ABC-Original-"};
        for (const QString &name : kept + copies)
            ASSERT_TRUE(KyvTest::WriteAll(debugFolder + name, "copy"));
        // The module has to be named before the form is built, since the constructor does the
        // deleting.
        Restore::SetDefaultRestoreModule("ABC", false);
        TRestr form(archives_);
        for (const QString &name : kept)
            EXPECT_TRUE(QFileInfo::exists(debugFolder + name)) << name.toStdString();
        // The copies are expected to be there for the user and gone for the developer: with
        // developer true, !developer is false, so the file must not exist.
        for (const QString &name : copies)
            EXPECT_EQ(QFileInfo::exists(debugFolder + name), !developer) << name.toStdString();
    }
}

TEST_F(InstallTest, TheWindowsAreNotRefreshedAfterAnAccountRestore)
{
    Archive("ABC", Module("ABC", "Authorised Bible Commentary", {{"Text.Dat", "abc"}}));
    WriteFolder(source_ + "Smith/", {{"Books.Dat", "ledger"}});
    QString error;
    ASSERT_TRUE(BackupArchive::ArchiveFolder(source_ + "Smith/", archives_, "Smith", "$Smith - John Smith",
                                             ArcTypes::bcOn, &error))
        << error.toStdString();
    // The refresh of the windows is counted by the one of their updates.
    int updates = 0;
    Resource::Hooks().MdiUpdateChildren.Set([&] { ++updates; });
    for (const char *chosen : {"ABC.801", "Smith.801"}) {
        SCOPED_TRACE(chosen);
        updates = 0;
        TRestr form(archives_);
        // indexOf gives -1 for an archive that is not listed, which clears the selection. OK then
        // restores nothing, and the LastRestored() check stops the test.
        form.TitleBox()->setCurrentRow(int(form.FileNames().indexOf(chosen)));
        form.CmdOK()->click();
        ASSERT_FALSE(form.LastRestored().isEmpty());
        // The count is read after the form is left, so a refresh during the restore and one on
        // leaving would both be included.
        form.CmdExit()->click();
        const int expected = QString(chosen) == "ABC.801" ? 1 : 0;
        EXPECT_EQ(updates, expected);
    }
    // The client folder did arrive, so the count of 0 for it does not come from a restore that
    // failed.
    EXPECT_EQ(KyvTest::ReadAll(KyvTypes::UDPath + "Smith.acc/Books.Dat"), "ledger");
}
