#pragma once
// The backup form TBackup (Tools > Backup): lists what can be backed up
// (modules, bookkeeping clients, the desktops), takes a target folder, a
// range and a from-date, and writes the chosen line's archive through
// Backup::TBackupRun (install/Backup.h).
#include "core/KyvTypes.h"
#include "install/ui/InstallUiHooks.h"

#include <QDialog>
#include <QStringList>

namespace Backup {
class TBackupRun;
}
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TBackup : public QDialog {
    Q_OBJECT
public:
    explicit TBackup(QWidget *parent = nullptr);

    QListWidget *NoteNames() const { return NoteNames_; }
    QComboBox *BK_Directory() const { return BK_Directory_; }
    QLineEdit *RangeText() const { return RangeText_; }
    QComboBox *BackupFromDate() const { return BackupFromDate_; }
    QCheckBox *BackupTextSubdirectories() const { return BackupTextSubdirectories_; }
    QPushButton *CmdOK() const { return CmdOK_; }
    // The archive volumes the last backup wrote.
    const QStringList &Written() const { return written_; }

    void BackupSelectModules();
    void NoteNamesClick();
    // Hides the form, asks the range dialog for a range of the default
    // Bible starting from the range typed, and takes the one chosen.
    void CmdSetRangeClick();
    QString RangeTextValue() const;
    bool IsSetRangeEnabled() const;
    void BK_DirectoryChange();
    void CmdOKClick();
    void CmdExitClick();
    // Developers: every module of the program disc's "Bible*" folders, each
    // into a folder of that name in the target folder.
    void CmdBackupDVDClick();
    QPushButton *CmdBackupDVD() const { return CmdBackupDVD_; }

private:
    void AddModules(TNoteType noteType, QStringList &lines);
    // A module by its abbreviation (a list line, or none: then its title).
    bool BackupOneModule(Backup::TBackupRun &run, const QString &abbr, const QString &line, QString &range);

    QListWidget *NoteNames_ = nullptr;
    QComboBox *BK_Directory_ = nullptr;
    QLineEdit *RangeText_ = nullptr;
    QComboBox *BackupFromDate_ = nullptr;
    QCheckBox *ShowTextModules_ = nullptr;
    QCheckBox *BackupTextSubdirectories_ = nullptr;
    QPushButton *CmdSetRange_ = nullptr;
    QPushButton *CmdBrowse_ = nullptr;
    QPushButton *CmdOK_ = nullptr;
    QPushButton *CmdBackupDVD_ = nullptr;
    QPushButton *CmdOKExit_ = nullptr;
    QPushButton *CmdExit_ = nullptr;
    QPushButton *CmdHelp_ = nullptr;
    QLabel *Status_ = nullptr;
    QStringList AccountPaths, AccountClients;
    QString SystemDictionariesCaption_, UserDictionariesCaption_;
    QStringList written_;
};

namespace BackupForm {

// The form's range dialog hook (BackupForm::Hooks()) is in
// install/ui/InstallUiHooks.h.

// Shows the backup form modally (Tools > Backup, the reminders).
void ToolsBackup();

} // namespace BackupForm
