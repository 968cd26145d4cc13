#pragma once
// The form TBackupRestoreTargetDirectory of Tools > Backup Kyv and Tools >
// Restore Kyv: chooses the folder of a new whole-installation backup file, or
// the file to write back, and runs BackupRestoreKYVOnComputer.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

class TBackupRestoreTargetDirectory : public QDialog {
    Q_OBJECT
public:
    explicit TBackupRestoreTargetDirectory(bool backup, QWidget *parent = nullptr);

    QComboBox *TargetDirectory() const { return TargetDirectory_; }
    QCheckBox *BackupUserData() const { return BackupUserData_; }
    QPushButton *CmdOK() const { return CmdOK_; }
    QPushButton *CmdExit() const { return CmdExit_; }
    QLabel *CopyStatus() const { return CopyStatus_; }
    bool Succeeded() const { return succeeded_; }

    void CmdOKClick();
    // The folder a first backup goes to: "Valdrune Backups" in the user's
    // documents, never inside the data folders it backs up.
    static QString DefaultBackupFolder();

private:
    bool Progress(int done, int total);
    // Saves the main window's desktop as it is now (before a backup).
    void SaveOpenDesktop();

    bool BackupFlg = true;
    bool succeeded_ = false;
    bool running_ = false;
    bool cancelled_ = false;
    QLabel *TargetDirectoryLab_ = nullptr;
    QComboBox *TargetDirectory_ = nullptr;
    QLabel *CopyStatus_ = nullptr;
    QProgressBar *ProgressBar_ = nullptr;
    QCheckBox *BackupUserData_ = nullptr;
    QPushButton *CmdOK_ = nullptr;
    QPushButton *CmdExit_ = nullptr;
    QPushButton *CmdHelp_ = nullptr;
    QPushButton *CmdBrowse_ = nullptr;
};

namespace BackupRestoreKYVForm {

// Tools > Backup Kyv and Tools > Restore Kyv: close the modules, run the form
// modally, and reset the program after a run that succeeded.
bool BackupKyvOnComputer();
bool RestoreKYVOnComputer();

} // namespace BackupRestoreKYVForm
