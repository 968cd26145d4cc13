#pragma once
// The restore form TRestr ("Restore Backups"): lists the module archives of
// a folder by title and restores the one chosen (or, in developer mode, all
// of them). The work is done by TRestore (install/Restore.h); the form only
// lists, chooses and reports.
#include "install/Restore.h"

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

class TRestr : public QDialog {
    Q_OBJECT
public:
    // Lists Folder (the default backup-and-restore folder when empty).
    explicit TRestr(const QString &folder = QString(), QWidget *parent = nullptr);
    ~TRestr() override;

    // The archive files listed, in step with the title lines.
    const QStringList &FileNames() const { return FileNames_; }
    QListWidget *TitleBox() const { return TitleBox_; }
    QPushButton *CmdOK() const { return CmdOK_; }
    QPushButton *CmdExit() const { return CmdExit_; }
    QPushButton *CmdRestoreAll() const { return CmdRestoreAll_; }
    QLabel *Status() const { return Status_; }
    // The module restored last; empty when none.
    const QString &LastRestored() const { return lastRestored_; }
    // The folder listed.
    const QString &Folder() const { return folder_; }

    void RS_DirectoryChange(const QString &folder);
    void TitleBoxClick();
    void CmdOKClick();
    void CmdRestoreAllClick();
    void CmdExitClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void UpdateTitleBox();

    QComboBox *RS_Directory_ = nullptr;
    QListWidget *TitleBox_ = nullptr;
    QPushButton *CmdBrowse_ = nullptr;
    QPushButton *CmdOK_ = nullptr;
    QPushButton *CmdOKExit_ = nullptr;
    QPushButton *CmdExit_ = nullptr;
    QPushButton *CmdHelp_ = nullptr;
    QPushButton *CmdRestoreAll_ = nullptr;
    QLabel *Status_ = nullptr;
    QStringList FileNames_;
    QString folder_;
    QString File_name;
    QString lastRestored_;
    bool restoredNotes_ = false;
    bool accountRestored_ = false;
    bool CancelFlg = false;
};

namespace RestoreForm {

// Shows the restore form modally (Tools > Restore).
void ToolsRestoreBackups();

} // namespace RestoreForm
