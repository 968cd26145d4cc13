// The generation control file editor: choosing folders of a backup source
// writes the header of a new generation root; an existing root is read back.
#include "install/ui/GenerationControlFile.h"
#include "core/StrngLstFiles.h"
#include "install/DirBkup.h"
#include "platform/StringList.h"

#include "DirBackupFixture.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

namespace {

class GenerationFormTest : public DirBackupTest {};

TEST_F(GenerationFormTest, TickingFoldersAndOKWritesTheHeader)
{
    Made(QStringLiteral("/Source/Bible Notes/"));
    Made(QStringLiteral("/Source/Letters/"));
    Made(QStringLiteral("/Source/Sermons/"));
    const QString root = Made(QStringLiteral("/Generations/"));
    TManageGenerationControlFile form;
    form.GenerationPath()->setEditText(root);
    EXPECT_FALSE(form.CmdOK()->isEnabled());
    form.GenerationFilesToBackupPath()->setEditText(source_);
    ASSERT_EQ(form.Directories()->count(), 3);
    form.Directories()->item(0)->setCheckState(Qt::Checked);
    form.Directories()->item(2)->setCheckState(Qt::Checked);
    ASSERT_EQ(form.DirectoriesForBackup()->count(), 2);
    EXPECT_TRUE(form.CmdOK()->isEnabled());
    form.GenerationNumber()->setValue(4);
    form.CmdOKClick();
    TStringList control;
    ASSERT_TRUE(StrngLst::LoadFromFile(control, root + DirBkup::GenerationControlFileName, false));
    ASSERT_EQ(control.Count(), 1);
    EXPECT_EQ(control[0], QStringLiteral("4 \"") + source_ + QStringLiteral("Bible Notes/\" ") + source_ +
                              QStringLiteral("Sermons/"));

    // Opened again on that root, the form shows the chosen folders ticked.
    TManageGenerationControlFile again;
    again.GenerationPath()->setEditText(root);
    EXPECT_EQ(again.GenerationNumber()->value(), 4);
    ASSERT_EQ(again.DirectoriesForBackup()->count(), 2);
    ASSERT_EQ(again.Directories()->count(), 3);
    EXPECT_EQ(again.Directories()->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(again.Directories()->item(1)->checkState(), Qt::Unchecked);
    EXPECT_FALSE(again.GenerationFilesToBackupPath()->isEnabled());
}

// The generations' own folder, beside the sources, is not offered.
TEST_F(GenerationFormTest, TheGenerationFolderIsNoSource)
{
    Made(QStringLiteral("/Source/Letters/"));
    const QString root = Made(QStringLiteral("/Source/Generations/"));
    TManageGenerationControlFile form;
    form.GenerationPath()->setEditText(root);
    form.GenerationFilesToBackupPath()->setEditText(source_);
    ASSERT_EQ(form.Directories()->count(), 1);
    EXPECT_EQ(form.Directories()->item(0)->text(), QStringLiteral("Letters"));
}

} // namespace
