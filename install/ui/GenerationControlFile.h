#pragma once
// Tools > Generation Control File (TManageGenerationControlFile): makes a
// folder a generation root by writing "GenerationControl.Txt" with the
// maximum number of generations and the folders to back up.
#include "core/ui/VBUi.h"

#include <QString>
#include <QStringList>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

class TManageGenerationControlFile : public VB::TVBDialog {
    Q_OBJECT
public:
    explicit TManageGenerationControlFile(QWidget *parent = nullptr);

    // The folder picker (tests answer it): the chosen folder, empty when cancelled.
    using TFolderPicker = std::function<QString(QWidget *Parent, const QString &Start)>;
    static void SetFolderPicker(TFolderPicker picker);

    QComboBox *GenerationPath() const { return GenerationPath_; }
    QComboBox *GenerationFilesToBackupPath() const { return GenerationFilesToBackupPath_; }
    QSpinBox *GenerationNumber() const { return GenerationNumber_; }
    QListWidget *Directories() const { return Directories_; }
    QListWidget *DirectoriesForBackup() const { return DirectoriesForBackup_; }
    QPushButton *CmdOK() const { return CmdOK_; }
    QPushButton *CmdSelectAll() const { return CmdSelectAll_; }
    QPushButton *CmdClearAll() const { return CmdClearAll_; }

    void GenerationPathChange();
    void UpdateDirectories();
    void CmdEnable();
    void CmdSelectAllClick();
    void CmdClearAllClick();
    void PopupDeleteClick();
    void CmdOKClick();

private:
    void BrowseGenerationPath();
    void BrowseFilesToBackupPath();
    QStringList Chosen() const;
    void SetChosen(QStringList folders);

    QComboBox *GenerationPath_ = nullptr;
    QComboBox *GenerationFilesToBackupPath_ = nullptr;
    QLabel *GenerationFilesToBackupPathLab_ = nullptr;
    QPushButton *CmdBrowseGenerationPath_ = nullptr;
    QPushButton *CmdBrowseFilesToBackupPath_ = nullptr;
    QSpinBox *GenerationNumber_ = nullptr;
    QListWidget *Directories_ = nullptr;
    QListWidget *DirectoriesForBackup_ = nullptr;
    QPushButton *CmdSelectAll_ = nullptr;
    QPushButton *CmdClearAll_ = nullptr;
    QPushButton *CmdOK_ = nullptr;
    QPushButton *CmdCancel_ = nullptr;
    QPushButton *CmdHelp_ = nullptr;
    bool updating_ = false;
};

namespace GenerationControlForm {
// Tools > Generation Control File.
void ToolsGenerationControlFile();
} // namespace GenerationControlForm
