#pragma once
// The directory backup form TDirectoryBackup (Tools > Directory Backup):
// Start compares the source and target trees and writes the batch
// "KyvBackup.Bat" (install/KyvBkUp.h); Edit opens the batch in the note
// editor and the form comes back when the editor closes; Execute hands the
// batch to the executor. What must outlive the form is in the backup state
// (install/DirBkup.h) and the checkpoint.
//
// States: idle (Start enabled), compared (Execute when there are commands,
// Edit when the target was not empty or the rewrite for an identical backup
// left lines), editing (form closed), running, finished (only Exit).
#include "core/ui/VBUi.h"
#include "install/DirBkup.h"

#include <QString>
#include <QStringList>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTimer;

class TDirectoryBackup : public VB::TVBDialog {
    Q_OBJECT
public:
    explicit TDirectoryBackup(QWidget *parent = nullptr);
    ~TDirectoryBackup() override;

    // The folder picker (tests answer it): the chosen folder, empty when cancelled.
    using TFolderPicker = std::function<QString(QWidget *Parent, const QString &Start)>;
    static void SetFolderPicker(TFolderPicker picker);

    QComboBox *SourceDirectory() const { return SourceDirectory_; }
    QComboBox *TargetDirectory() const { return TargetDirectory_; }
    QPushButton *CmdStartExec() const { return CmdStartExec_; }
    QPushButton *CmdStart() const { return CmdStart_; }
    QPushButton *CmdEdit() const { return CmdEdit_; }
    QPushButton *CmdExec() const { return CmdExec_; }
    QPushButton *CmdCancel() const { return CmdCancel_; }
    QPushButton *CmdExit() const { return CmdExit_; }
    QPushButton *CmdSetSource() const { return CmdSetSource_; }
    QPushButton *CmdSetTarget() const { return CmdSetTarget_; }
    QCheckBox *QuickCheck() const { return QuickCheck_; }
    QCheckBox *UpdateOnlyTarget() const { return UpdateOnlyTarget_; }
    QCheckBox *RunCopiesInBackground() const { return RunCopiesInBackground_; }
    QCheckBox *UseLatestGeneration() const { return UseLatestGeneration_; }
    QListWidget *GenerationNames() const { return GenerationNames_; }
    QLabel *GenerationNamesLab() const { return GenerationNamesLab_; }
    QLabel *Status() const { return Status_; }

    void FormRestart();
    void TargetDirectoryChange();
    void CmdSetSourceClick();
    void CmdSetTargetClick();
    void CmdStartClick();
    void CmdStartExecClick();
    void CmdEditClick();
    void CmdExecClick();
    void CmdExitClick();
    void CmdCancelClick();
    void UseLatestGenerationClick();
    // The results are shown; only Exit is left.
    void FormDirectoryBackupForegroundComplete();

    DirBkup::TFormState FormState() const;
    void SetFormState(const DirBkup::TFormState &state);

protected:
    void reject() override;

private:
    void FormBackground();
    QStringList GetBackupDirectories() const;
    void ShowGenerations();
    void ShowStatus(const QString &text);
    void AddRunResults();

    QComboBox *SourceDirectory_ = nullptr;
    QComboBox *TargetDirectory_ = nullptr;
    QLabel *SourceDirectoryLab_ = nullptr;
    QLabel *TargetDirectoryLab_ = nullptr;
    QPushButton *CmdSetSource_ = nullptr;
    QPushButton *CmdSetTarget_ = nullptr;
    QPushButton *CmdStartExec_ = nullptr;
    QPushButton *CmdStart_ = nullptr;
    QPushButton *CmdEdit_ = nullptr;
    QPushButton *CmdExec_ = nullptr;
    QPushButton *CmdCancel_ = nullptr;
    QPushButton *CmdExit_ = nullptr;
    QPushButton *CmdHelp_ = nullptr;
    QCheckBox *QuickCheck_ = nullptr;
    QCheckBox *UpdateOnlyTarget_ = nullptr;
    QCheckBox *RunCopiesInBackground_ = nullptr;
    QCheckBox *UseLatestGeneration_ = nullptr;
    QListWidget *GenerationNames_ = nullptr;
    QLabel *GenerationNamesLab_ = nullptr;
    QLabel *Status_ = nullptr;
    QTimer *BringToFrontTimer_ = nullptr;
    QString startCaption_, execCaption_;
    bool closing_ = false;
};

namespace DirectoryBackupForm {

// Tools > Directory Backup: floating windows hidden, module files closed, the
// form shown modally.
void FormDirectoryBackupInitial();
// The note editor that showed the batch has closed: the form comes back with
// its state and Execute. Nothing when no batch was being edited.
void FormDirectoryBackupMessageEditorClose();
// True between Edit and the editor's close.
bool IsEditingBatch();
// The current "yyyy-mm-dd_hh.mm".
QString CurrentDateAndTime();

// The main window's status text that shows a background run's progress.
struct TStatusCaption {
    std::function<QString()> Get;
    std::function<void(const QString &Text)> Set;
};
void SetStatusCaptionAccess(TStatusCaption access);
// The main window's status text := the progress text.
void ShowBackupStatus();
// CM_DirectoryBackup from the worker: progress while it runs; once it has
// ended with its batch gone, the form with the results (once per run).
void FormDirectoryBackupMessageExec();
void FormDirectoryBackupBackgroundComplete();
// At the end of the main window's start-up: a broken-off run opens the form
// (Tools > Directory Backup) with Execute; leftovers alone are removed.
void FormDirectoryBackupResumeAfterStartup();
// True from a background run's start until its results were taken up.
bool IsBackgroundPending();

} // namespace DirectoryBackupForm
