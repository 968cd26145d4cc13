// The directory backup form with its executor, checkpoint and generations
// installed: a run in the form shows its results, and a generation target
// writes a dated folder that gets its final name at the end.
#include "DirBackupFixture.h"

#include "install/BackupCheckpoint.h"
#include "install/ExecCommand.h"
#include "install/GenerationControl.h"
#include "install/ui/DirectoryBackup.h"
#include "install/ui/GenerationControlFile.h"
#include "platform/Dialogs.h"
#include "textwin/ui/MdiChildHooks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

namespace {

class DirectoryBackupRun : public DirBackupTest {
protected:
    void SetUp() override
    {
        DirBackupTest::SetUp();
        DirExec::InstallHooks();
        // Fixes the time that names a new generation: 17 May 2024, 9:30 becomes the folder
        // 2024-05-17_09.30, which the tests can then look for by name.
        GenerationControl::SetClock([] { return QDateTime(QDate(2024, 5, 17), QTime(9, 30)); });
    }
    void TearDown() override
    {
        // An empty function takes the fixed clock out again, so later tests do not inherit its
        // date.
        GenerationControl::SetClock({});
        DirBackupTest::TearDown();
        auto &hooks = DirBkup::Hooks();
        // The list holds base class pointers, so hooks with different signatures can be reset in
        // one loop. They are global and would otherwise stay installed for the next test.
        for (Services::THookBase *hook : std::initializer_list<Services::THookBase *>{
                 &hooks.DoCopyCreate, &hooks.CmdExecForeground})
            hook->Reset();
        DirBkup::SetWorkerWait({});
    }
    static QStringList Items(const QListWidget *list)
    {
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->item(i)->text();
        return items;
    }
    Platform::TScopedScriptedDialogs dialogs_;
};

TEST_F(DirectoryBackupRun, AForegroundRunCopiesAndShowsItsResults)
{
    Put(source_, QStringLiteral("Notes/John.Txt"), "In the beginning was the Word", At(9, 0));
    Put(source_, QStringLiteral("Letters/Paul.Txt"), "Grace to you", At(9, 5));
    TDirectoryBackup form;
    form.SourceDirectory()->setEditText(source_);
    form.TargetDirectory()->setEditText(target_);
    // Run in the foreground, so that the copies and results are complete when the Execute click
    // returns.
    form.RunCopiesInBackground()->setChecked(false);
    form.CmdStartClick();
    // Stops here if Start produced no batch, since the later checks would then say nothing about
    // the run.
    ASSERT_TRUE(form.CmdExec()->isEnabled());
    form.CmdExecClick();
    EXPECT_EQ(KyvTest::ReadAll(target_ + QStringLiteral("Notes/John.Txt")), QByteArray("In the beginning was the Word"));
    EXPECT_TRUE(QFileInfo::exists(target_ + QStringLiteral("Letters/Paul.Txt")));
    EXPECT_FALSE(QFileInfo::exists(BatchPath()));
    EXPECT_FALSE(Checkpoint::IsFormStateRestore());
    EXPECT_TRUE(form.CmdExit()->isEnabled());
    // Two files were put into the source, so the results must show a count of 2. The blank before
    // it keeps a number such as 12 from passing.
    EXPECT_TRUE(Items(form.GenerationNames()).join(u'\n').contains(QStringLiteral(" 2")));
    EXPECT_TRUE(Items(form.GenerationNames()).join(u'\n').contains(QStringLiteral("Files processed: ")));
    const QString pictures = KyvTest::ScratchDir(QStringLiteral("directory-backup-run"));
    form.grab().toImage().save(pictures + QStringLiteral("/TDirectoryBackup-results.png"));
}

TEST_F(DirectoryBackupRun, AGenerationTargetGetsADatedFolder)
{
    Put(source_, QStringLiteral("Notes/John.Txt"), "In the beginning", At(9, 0));
    const QString root = Made(QStringLiteral("/Generations/"));
    // Names Notes/ as the source. The test sets no source in the form, so what is copied has to
    // come from this control file.
    ASSERT_TRUE(GenerationControl::CreateGenerationControlFile(root, 3, {source_ + QStringLiteral("Notes/")}));
    TDirectoryBackup form;
    form.TargetDirectory()->setEditText(root);
    form.RunCopiesInBackground()->setChecked(false);
    form.CmdStartClick();
    ASSERT_TRUE(form.CmdExec()->isEnabled());
    form.CmdExecClick();
    // The source's last folder name is kept below the dated folder: John.Txt from Notes/ arrives
    // as Notes/John.Txt and not directly in the generation.
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("2024-05-17_09.30/Notes/John.Txt")));
    // The .Bak name must be gone once the run has ended, because the folder then carries its final
    // name.
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("2024-05-17_09.30.Bak")));

    TManageGenerationControlFile editor;
    editor.GenerationPath()->setEditText(root);
    const QString pictures = KyvTest::ScratchDir(QStringLiteral("directory-backup-run"));
    editor.grab().toImage().save(pictures + QStringLiteral("/TManageGenerationControlFile.png"));
    // The 3 written by CreateGenerationControlFile comes back through the editor, so writer and
    // reader agree on the file's layout.
    EXPECT_EQ(editor.GenerationNumber()->value(), 3);
}

} // namespace

namespace {

// Start into a generation chosen in the list, then Edit; the program ends
// and starts again before Execute. The run writes into the chosen
// generation and renames none.
TEST_F(DirectoryBackupRun, AGenerationChosenAtStartIsKeptAcrossARestartBeforeExecute)
{
    const QString root = Made(QStringLiteral("/Generations/"));
    ASSERT_TRUE(GenerationControl::CreateGenerationControlFile(root, 3, {source_ + QStringLiteral("Notes/")}));
    // Oldest first, while the form lists the newest first. Row 0 is generations[2] and row 2 is
    // generations[0]; the middle one has index 1 in both orders.
    const QStringList generations{"2024-05-14_09.00", "2024-05-15_09.00", "2024-05-16_09.00"};
    // Each generation holds an older John.Txt with other contents, so the copy is due and it shows
    // afterwards which folder was written to.
    for (const QString &name : generations)
        Put(root + name + u'/', QStringLiteral("Notes/John.Txt"), "old", At(8, 0).addDays(-3));
    Put(source_, QStringLiteral("Notes/John.Txt"), "In the beginning", At(9, 0));
    MdiChildHooks::Display.BasicEditorFormInit.Set(
        [](QObject *, TNoteType, TNotePtr, int, const QString &, const QString &, int, int, TEditorSource) {
            return nullptr;
        });
    {
        TDirectoryBackup form;
        form.TargetDirectory()->setEditText(root);
        form.RunCopiesInBackground()->setChecked(false);
        ASSERT_EQ(Items(form.GenerationNames()).size(), 3);
        // Newest first: the second entry is the generation of 15 May.
        form.GenerationNames()->setCurrentRow(1);
        // The row has to be chosen before Start, because the batch is made for the generation
        // selected at that moment.
        ASSERT_TRUE(form.GenerationNames()->currentItem()->text().startsWith(generations[1]));
        form.CmdStartClick();
        ASSERT_TRUE(form.CmdEdit()->isEnabled());
        form.CmdEditClick();
    }
    MdiChildHooks::Display.BasicEditorFormInit.Reset();
    ASSERT_TRUE(QFileInfo::exists(BatchPath()));

    // The program ends and starts again: only the files remain.
    DirBkup::FinalizationDirBkup();
    // Drops the state held in memory. Without this the next form could be filled from it, and the
    // test would pass without the files being read.
    Checkpoint::ForgetSavedState();
    DirBkup::InitializationDirBkup();
    DirBkup::FormInitializeStaticVariables();

    TDirectoryBackup form;
    ASSERT_TRUE(form.CmdExec()->isEnabled());
    // No folder or row was set on this form, so the restored row shows that the choice itself was
    // saved.
    EXPECT_EQ(form.GenerationNames()->currentRow(), 1);
    form.CmdExecClick();
    EXPECT_EQ(KyvTest::ReadAll(root + generations[1] + QStringLiteral("/Notes/John.Txt")),
              QByteArray("In the beginning"));
    // No generation took the day's name: the newest keeps its own.
    for (const QString &name : generations)
        EXPECT_TRUE(QFileInfo::exists(root + name)) << name.toStdString();
    // This is the name the fixed clock would give to a new generation, so its absence shows that
    // none was begun or renamed.
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("2024-05-17_09.30")));
    // The newest generation, row 0, keeps its old text: the run did not fall back to the top of
    // the list.
    EXPECT_EQ(KyvTest::ReadAll(root + generations[2] + QStringLiteral("/Notes/John.Txt")), QByteArray("old"));
}

} // namespace
