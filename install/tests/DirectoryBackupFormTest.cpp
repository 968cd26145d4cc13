// The directory backup form driven offscreen: the generation root found above
// the target, Start to the compared state (with a picture), Edit closing the
// form and the editor's close bringing it back with Execute, the messages for
// a missing source and for nothing to copy, Execute without an executor, and
// Exit deleting the batch while the backup reminders stay.
#include "DirBackupFixture.h"

#include "core/KyvTypes.h"
#include "core/ui/VBUi.h"
#include "install/UserBackup.h"
#include "install/ui/DirectoryBackup.h"
#include "install/ui/BackupRestoreTargetDirectory.h"
#include "core/KeyRtns.h"
#include "platform/Dialogs.h"
#include "textwin/ui/MdiChildHooks.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace {

// Keep.Txt is the same on both sides, so a test that adds nothing leaves Start with nothing to
// copy, and a test that needs a command puts its own file into the source.
class DirectoryBackupForm_ : public DirBackupTest {
protected:
    void SetUp() override
    {
        DirBackupTest::SetUp();
        // This seeds one reminder with an edit after the last backup. Tests expect the list size
        // to be still 1 after Exit or a failed run, so a backup that wrongly clears reminders
        // shows up.
        UserBackup::WriteModuleUpdateData("\"Notes LastBackupDate 2024/05/01 LastEditDate 2024/05/10\"");
        Put(source_, "Keep.txt", "kept", At(8, 0));
        Put(target_, "Keep.txt", "kept", At(8, 0));
    }
    void TearDown() override
    {
        // The reminders, the editor hook and the folder picker live outside the fixture object.
        // The hook and picker lambdas capture test locals or this, so they must go before the next
        // test runs.
        UserBackup::ClearBackupReminderList();
        MdiChildHooks::Display.BasicEditorFormInit.Reset();
        TDirectoryBackup::SetFolderPicker(nullptr);
        DirBackupTest::TearDown();
    }

    // Goes through the edit text, as typing would, so that the form reacts to both changes before
    // Start is pressed.
    void Choose(TDirectoryBackup &form, const QString &source, const QString &target)
    {
        form.SourceDirectory()->setEditText(source);
        form.TargetDirectory()->setEditText(target);
    }

    // Collects the messages the form shows, so that a test can check their number, text and
    // caption.
    Platform::TScopedScriptedDialogs dialogs_;
};

// Keeps the row order, so that a test can check which result comes first.
QStringList Items(const QListWidget *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

} // namespace

// A fresh form (no folder history) backs the user data folder up into the
// folder backups go to, never into itself.
TEST_F(DirectoryBackupForm_, AFreshFormHasATargetApartFromItsSource)
{
    // This has to come before the form is built, because the folder boxes are already filled when
    // the constructor returns.
    KeyRtns::KeyClearStack();
    TDirectoryBackup form;
    // Cleaning the paths removes a trailing slash, so "a/b/" and "a/b" compare equal.
    const QString source = QDir::cleanPath(form.SourceDirectory()->currentText());
    const QString target = QDir::cleanPath(form.TargetDirectory()->currentText());
    EXPECT_EQ(source, QDir::cleanPath(KyvTypes::UDPath));
    // The check below would also pass if the default backup folder were the user data folder
    // itself; this one rules that out.
    EXPECT_NE(source, target);
    EXPECT_EQ(target, QDir::cleanPath(TBackupRestoreTargetDirectory::DefaultBackupFolder()));
}

TEST_F(DirectoryBackupForm_, ATargetBelowAGenerationRootBecomesTheRoot)
{
    const QString root = Made("/Generations/");
    const QString below = Made("/Generations/2024-05-17_13.40/");
    // The control file lies in the root and not in the dated folder, so the form has to look
    // upwards from the path typed in.
    Put(root, "GenerationControl.Txt", "3 " + source_.toUtf8() + "\r\n", At(13, 40));
    TDirectoryBackup form;
    form.TargetDirectory()->setEditText(below);
    EXPECT_EQ(form.TargetDirectory()->currentText(), root);
    EXPECT_EQ(DirBkup::State().TargetPath, root);
    // For a generation root the sources come from the control file, so the form must not let the
    // user choose another one.
    EXPECT_FALSE(form.SourceDirectory()->isEnabled());
    EXPECT_FALSE(form.CmdSetSource()->isEnabled());
    EXPECT_TRUE(form.UseLatestGeneration()->isEnabled());
    // A plain folder again: the sources come back.
    form.TargetDirectory()->setEditText(target_);
    EXPECT_EQ(DirBkup::State().TargetPath, target_);
    EXPECT_TRUE(form.SourceDirectory()->isEnabled());
    EXPECT_FALSE(form.UseLatestGeneration()->isEnabled());
}

TEST_F(DirectoryBackupForm_, StartEditAndTheEditorsCloseBringTheFormBackWithExecute)
{
    // The one file missing from the target, so the batch must hold exactly one Copy line; the
    // identical Keep.Txt adds none.
    Put(source_, "Notes/John.Txt", "notes", At(14, 0));
    QString editedFile;
    // Starts at a value other than the esFormPost expected below, so the check fails if the editor
    // hook is never called.
    TEditorSource editorSource = esForm;
    // Stands in for the editor: it notes which file it was asked to open and for whom, and returns
    // no window.
    MdiChildHooks::Display.BasicEditorFormInit.Set(
        [&](QObject *, TNoteType, TNotePtr, int, const QString &file, const QString &, int, int, TEditorSource source) {
            editedFile = file;
            editorSource = source;
            return nullptr;
        });
    {
        // The block destroys this form after Edit, so the form that comes back later has to be
        // built from saved state and not from this object.
        TDirectoryBackup form;
        form.show();
        // Idle: a batch left from before is gone, Start is offered.
        EXPECT_TRUE(form.CmdStart()->isEnabled());
        EXPECT_TRUE(form.CmdStartExec()->isEnabled());
        EXPECT_FALSE(form.CmdExec()->isEnabled());
        EXPECT_FALSE(form.CmdEdit()->isEnabled());
        Choose(form, source_, target_);
        form.CmdStartClick();
        // Compared.
        EXPECT_TRUE(form.CmdExec()->isEnabled());
        EXPECT_TRUE(form.CmdEdit()->isEnabled());
        EXPECT_FALSE(form.CmdStart()->isEnabled());
        EXPECT_EQ(BatchLines(BatchPath()),
                  QStringList({"Copy \"" + source_ + "Notes/John.Txt\" \"" + target_ + "Notes/John.Txt\""}));
        EXPECT_EQ(DirBkup::State().CommandTotal, 1);
        const QString pictures = KyvTest::ScratchDir(QStringLiteral("directory-backup-form"));
        form.grab().toImage().save(pictures + "/TDirectoryBackup-compared.png");

        // Edit ends the form with Accepted and leaves the batch file in place, since the editor is
        // to open it.
        form.CmdEditClick();
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_FALSE(form.isVisible());
    }
    EXPECT_EQ(editedFile, BatchPath());
    EXPECT_EQ(editorSource, esFormPost);
    EXPECT_TRUE(DirectoryBackupForm::IsEditingBatch());
    EXPECT_TRUE(QFileInfo::exists(BatchPath()));

    // The editor closed: the form comes back modally with Execute.
    bool seen = false;
    // The editor's close runs the form modally and does not return until it ends. The lambda is
    // therefore queued first and runs inside the modal event loop.
    QTimer::singleShot(0, [&] {
        ASSERT_FALSE(VB::ModalForms().isEmpty());
        auto *back = qobject_cast<TDirectoryBackup *>(VB::ModalForms().last());
        ASSERT_NE(back, nullptr);
        // Set after the ASSERTs because a failed one leaves just the lambda; the check on seen
        // then fails in the test body too.
        seen = true;
        EXPECT_TRUE(back->CmdExec()->isEnabled());
        EXPECT_FALSE(back->CmdEdit()->isEnabled());
        EXPECT_FALSE(back->CmdStart()->isEnabled());
        // Nobody typed these folders into the new form; they come from the state kept at Edit.
        EXPECT_EQ(back->SourceDirectory()->currentText(), source_);
        EXPECT_EQ(back->TargetDirectory()->currentText(), target_);
        EXPECT_EQ(DirBkup::State().CommandTotal, 1);
        EXPECT_TRUE(QFileInfo::exists(BatchPath()));
        // Ends the modal loop. Without it the call below would never return.
        back->CmdExitClick();
    });
    DirectoryBackupForm::FormDirectoryBackupMessageEditorClose();
    EXPECT_TRUE(seen);
    EXPECT_FALSE(DirectoryBackupForm::IsEditingBatch());
    // Exit deleted the batch and kept the reminders.
    EXPECT_FALSE(QFileInfo::exists(BatchPath()));
    // Exit must drop the saved form state along with the batch, or the next form would open in the
    // compared state.
    EXPECT_FALSE(Checkpoint::IsFormStateRestore());
    EXPECT_EQ(UserBackup::List().size(), 1);

    // Another editor's close brings nothing back.
    seen = false;
    DirectoryBackupForm::FormDirectoryBackupMessageEditorClose();
    EXPECT_FALSE(seen);
}

TEST_F(DirectoryBackupForm_, AMissingSourceIsReportedAndNothingIsWritten)
{
    TDirectoryBackup form;
    // A folder below the test root that is never created.
    const QString missing = root_ + "/Nowhere/";
    Choose(form, missing, target_);
    form.CmdStartClick();
    // An ASSERT, because the next line indexes the first message and must not run on an empty
    // list.
    ASSERT_EQ(dialogs_->Shown().size(), 1);
    EXPECT_TRUE(dialogs_->Shown()[0].Text.contains(missing)) << dialogs_->Shown()[0].Text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(BatchPath()));
    EXPECT_FALSE(form.CmdStart()->isEnabled());
    EXPECT_FALSE(form.CmdExec()->isEnabled());
    // Choosing a folder again offers Start.
    TDirectoryBackup::SetFolderPicker([this](QWidget *, const QString &) { return source_; });
    // The picker set above returns source_ at once, so no folder dialog waits for a user.
    form.CmdSetSourceClick();
    EXPECT_EQ(form.SourceDirectory()->currentText(), source_);
    EXPECT_TRUE(form.CmdStart()->isEnabled());
}

TEST_F(DirectoryBackupForm_, NothingToCopySaysSoAndExits)
{
    TDirectoryBackup form;
    form.show();
    Choose(form, source_, target_);
    form.CmdStartClick();
    ASSERT_EQ(dialogs_->Shown().size(), 1);
    EXPECT_EQ(dialogs_->Shown()[0].Text, DirBkup::State().NothingToDoText);
    EXPECT_TRUE(dialogs_->Shown()[0].Caption.startsWith(form.windowTitle()));
    EXPECT_FALSE(form.isVisible());
    // A run with nothing to copy counts as Rejected, unlike Edit, which ends with Accepted.
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_FALSE(QFileInfo::exists(BatchPath()));
    EXPECT_EQ(UserBackup::List().size(), 1);
}

TEST_F(DirectoryBackupForm_, AnEmptyTargetLeavesEditOffWithoutTheIdenticalBackup)
{
    // With the target gone, Keep.Txt is the one file to copy, which gives the command total of 1
    // below.
    QDir(target_).removeRecursively();
    TDirectoryBackup form;
    form.UpdateOnlyTarget()->setChecked(false);
    Choose(form, source_, target_);
    form.CmdStartClick();
    EXPECT_TRUE(form.CmdExec()->isEnabled());
    EXPECT_FALSE(form.CmdEdit()->isEnabled());
    EXPECT_EQ(DirBkup::State().CommandTotal, 1);
    // The folder was removed at the start of the test, so choosing it and pressing Start must have
    // created it again.
    EXPECT_TRUE(QFileInfo::exists(target_));
}

TEST_F(DirectoryBackupForm_, ExecuteWithoutAnExecutorKeepsTheBatchAndTheReminders)
{
    Put(source_, "Notes/John.Txt", "notes", At(14, 0));
    TDirectoryBackup form;
    form.show();
    Choose(form, source_, target_);
    form.CmdStartClick();
    // No executor is installed for this fixture, so Execute can only report that and must leave
    // the compared state as it was.
    form.CmdExecClick();
    ASSERT_EQ(dialogs_->Shown().size(), 1);
    EXPECT_EQ(dialogs_->Shown()[0].Text, DirBkup::NotAvailableText());
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.CmdExec()->isEnabled());
    EXPECT_TRUE(form.CmdExit()->isEnabled());
    EXPECT_FALSE(DirBkup::IsRunning());
    EXPECT_TRUE(QFileInfo::exists(BatchPath()));
    EXPECT_EQ(UserBackup::List().size(), 1);
    // Cancel ends it like Exit.
    form.CmdCancelClick();
    EXPECT_FALSE(QFileInfo::exists(BatchPath()));
    // Cancel deletes the batch as Exit does, and also leaves the cancel flag set.
    EXPECT_TRUE(DirBkup::IsDirectoryBackupCancel());
}

TEST_F(DirectoryBackupForm_, ABackupEndedWhileItsBatchIsEditedDoesNotComeBack)
{
    Put(source_, "Notes/John.Txt", "notes", At(14, 0));
    MdiChildHooks::Display.BasicEditorFormInit.Set(
        [](QObject *, TNoteType, TNotePtr, int, const QString &, const QString &, int, int, TEditorSource) {
            return nullptr;
        });
    {
        TDirectoryBackup form;
        Choose(form, source_, target_);
        form.CmdStartClick();
        // From here the batch counts as being edited, although the form itself is destroyed at the
        // end of the block.
        form.CmdEditClick();
    }
    {
        // Opened from the menu meanwhile: the compared state, then Exit.
        TDirectoryBackup form;
        EXPECT_TRUE(form.CmdExec()->isEnabled());
        EXPECT_EQ(form.SourceDirectory()->currentText(), source_);
        // Exit ends the backup and with it the editing state, so the editor's close further down
        // has nothing to bring back.
        form.CmdExitClick();
    }
    bool opened = false;
    // A guard against hanging: if a form did come back modally, this rejects it and the test fails
    // instead of waiting for ever.
    QTimer::singleShot(0, [&] {
        opened = !VB::ModalForms().isEmpty();
        if (opened)
            qobject_cast<QDialog *>(VB::ModalForms().last())->reject();
    });
    DirectoryBackupForm::FormDirectoryBackupMessageEditorClose();
    // With no modal loop running, the queued lambda gets its turn here. It refers to the local
    // opened, so it must run before the test ends.
    QCoreApplication::processEvents();
    EXPECT_FALSE(opened);
    EXPECT_FALSE(DirectoryBackupForm::IsEditingBatch());
}

TEST_F(DirectoryBackupForm_, AForegroundRunShowsTheDamagedFilesWithItsResults)
{
    // The two texts differ in one letter, "shepherd" against "Shepherd", with equal length and
    // time. Only comparing the contents can tell them apart, so the test unticks QuickCheck.
    Put(source_, "Psalms.Txt", "The LORD is my shepherd", At(13, 40));
    Put(target_, "Psalms.Txt", "The LORD is my Shepherd", At(13, 40));
    QStringList ran;
    DirBkup::Hooks().CmdExecForeground.Set(
        [&](const QString &batch, const QString &target, int index, const DirBkup::TForegroundView &view) {
            // The index is expected to be -1 here, where the target is a plain folder without
            // generations.
            ran << batch << target << QString::number(index);
            view.AddResult("Backup summary: 1");
            return true;
        });
    TDirectoryBackup form;
    form.show();
    form.QuickCheck()->setChecked(false);
    // In the foreground the run is over when the Execute click returns, so the results can be
    // checked directly.
    form.RunCopiesInBackground()->setChecked(false);
    Choose(form, source_, target_);
    form.CmdStartClick();
    const QString damaged = "! " + target_ + "Psalms.Txt {Damaged}";
    EXPECT_EQ(DirBkup::State().DamagedItems, QStringList{damaged});
    form.CmdExecClick();
    // The hook refers to the local ran, so it has to be taken out while that list still exists.
    DirBkup::Hooks().CmdExecForeground.Reset();
    EXPECT_EQ(ran, QStringList({BatchPath(), target_, "-1"}));
    // The results, then the run's end: its count and time.
    const QStringList items = Items(form.GenerationNames());
    // Four rows: the executor's own line, the damaged file, the count and the time. On a mismatch
    // the rows are printed.
    ASSERT_EQ(items.size(), 4) << items.join(" | ").toStdString();
    EXPECT_EQ(items.mid(0, 2), QStringList({"Backup summary: 1", damaged}));
    EXPECT_TRUE(items[2].startsWith("Files processed: ")) << items[2].toStdString();
    EXPECT_FALSE(items[3].isEmpty());
    EXPECT_FALSE(QFileInfo::exists(BatchPath()));
    EXPECT_TRUE(form.CmdExit()->isEnabled());
    // The batch is used up after the run, so neither Start nor Execute is offered and Exit remains
    // available.
    EXPECT_FALSE(form.CmdStart()->isEnabled());
    EXPECT_FALSE(form.CmdExec()->isEnabled());
}
