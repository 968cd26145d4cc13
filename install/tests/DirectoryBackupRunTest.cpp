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
        Checkpoint::InstallHooks();
        GenerationControl::InstallHooks();
        GenerationControl::SetClock([] { return QDateTime(QDate(2024, 5, 17), QTime(9, 30)); });
    }
    void TearDown() override
    {
        GenerationControl::SetClock({});
        DirBackupTest::TearDown();
        auto &hooks = DirBkup::Hooks();
        for (Services::THookBase *hook : std::initializer_list<Services::THookBase *>{
                 &hooks.DoCopyCreate, &hooks.CmdExecForeground, &hooks.FormStateSave, &hooks.FormStateRestore,
                 &hooks.IsFormStateRestore, &hooks.FormStateDelete, &hooks.GenerationEnable, &hooks.GenerationLoad,
                 &hooks.GetGenerationBackupPath, &hooks.GenerationUpdate})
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
    form.RunCopiesInBackground()->setChecked(false);
    form.CmdStartClick();
    ASSERT_TRUE(form.CmdExec()->isEnabled());
    form.CmdExecClick();
    EXPECT_EQ(KyvTest::ReadAll(target_ + QStringLiteral("Notes/John.Txt")), QByteArray("In the beginning was the Word"));
    EXPECT_TRUE(QFileInfo::exists(target_ + QStringLiteral("Letters/Paul.Txt")));
    EXPECT_FALSE(QFileInfo::exists(BatchPath()));
    EXPECT_FALSE(Checkpoint::IsFormStateRestore());
    EXPECT_TRUE(form.CmdExit()->isEnabled());
    EXPECT_TRUE(Items(form.GenerationNames()).join(u'\n').contains(QStringLiteral(" 2")));
    const QString pictures = KyvTest::ScratchDir(QStringLiteral("directory-backup-run"));
    form.grab().toImage().save(pictures + QStringLiteral("/TDirectoryBackup-results.png"));
}

TEST_F(DirectoryBackupRun, AGenerationTargetGetsADatedFolder)
{
    Put(source_, QStringLiteral("Notes/John.Txt"), "In the beginning", At(9, 0));
    const QString root = Made(QStringLiteral("/Generations/"));
    ASSERT_TRUE(GenerationControl::CreateGenerationControlFile(root, 3, {source_ + QStringLiteral("Notes/")}));
    TDirectoryBackup form;
    form.TargetDirectory()->setEditText(root);
    form.RunCopiesInBackground()->setChecked(false);
    form.CmdStartClick();
    ASSERT_TRUE(form.CmdExec()->isEnabled());
    form.CmdExecClick();
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("2024-05-17_09.30/Notes/John.Txt")));
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("2024-05-17_09.30.Bak")));

    TManageGenerationControlFile editor;
    editor.GenerationPath()->setEditText(root);
    const QString pictures = KyvTest::ScratchDir(QStringLiteral("directory-backup-run"));
    editor.grab().toImage().save(pictures + QStringLiteral("/TManageGenerationControlFile.png"));
    EXPECT_EQ(editor.GenerationNumber()->value(), 3);
}

} // namespace
