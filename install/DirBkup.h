#pragma once
// The one directory backup (unit DirBkup): its program-wide state, its lists,
// the copy-error list "KyvCopyErrors.Txt", the new-files list
// "KyvNewFiles.Txt", the rewrite of the batch for a backup identical to the
// source, and the backup reminders a run covers. The form is TDirectoryBackup
// (install/ui/DirectoryBackup.h); the listing and comparison are in KyvBkUp.
//
// The batch executor and its background thread are DirExec's
// (install/ExecCommand.h), the checkpoint that carries the form's state across
// its closing is Checkpoint's (install/BackupCheckpoint.h) and the generation
// folders are GenerationControl's (install/GenerationControl.h).
#include "install/InstallHooks.h"

#include <QString>
#include <QStringList>

#include <functional>

class QMutex;
class TStringList;

namespace DirBkup {

inline const QString BatchFileName = QStringLiteral("KyvBackup.Bat");
inline const QString CopyErrorsFileName = QStringLiteral("KyvCopyErrors.Txt");
inline const QString NewFilesFileName = QStringLiteral("KyvNewFiles.Txt");
inline const QString GenerationControlFileName = QStringLiteral("GenerationControl.Txt");

// The state of the one directory backup. The worker of a background run owns
// it from its start until it clears the running flag.
struct TBackupState {
    QString BatchPath;          // user data folder + "KyvBackup.Bat"; empty until set
    QString TargetPath;         // the target, or the generation root
    QString RunStamp;           // "yyyy-mm-dd_hh.mm" of the run's first Execute
    qint64 TotalSize = 0;       // the sources' size in whole clusters
    int CommandTotal = 0;       // batch lines written by Start
    QString SavedStatusCaption; // the main window's status text before a run
    QString ExecutionCaption;   // the list's label during and after a run
    QString NothingToDoText;
    QString SummaryPrefix;
    // "! path {Damaged}" for each damaged file Start found, for the results.
    QStringList DamagedItems;
    // The folders the run's lines may touch besides the target (set at Execute).
    QStringList Sources;
    // The generation entry chosen at the run's first Execute (-1: a new one).
    int RunItemIndex = -1;
};
TBackupState &State();
// Texts empty, numbers 0, flags off, the command list emptied.
void FormInitializeStaticVariables();

// The flags the listing, the worker and the program's end share.
bool IsDirectoryBackupCancel();
void SetDirectoryBackupCancel(bool cancel);
bool IsRunning();
void SetRunning(bool running);
bool IsStopRequested();
void SetStopRequested(bool stop);
// The progress text of a background run, copied and replaced under one lock.
QString ProgressText();
void SetProgressText(const QString &text);
// The one lock over the progress text and the checkpoint (never held while
// the other is taken).
QMutex &SharedLock();
// Waits for the worker of a background run to end (set by the executor).
void SetWorkerWait(std::function<void()> wait);
void JoinWorker();
// Tools > Reset Program: a background run is stopped and waited for, then the
// backup's files are removed.
void ResetDirectoryBackup();

// The lists the program's start makes and its end frees (null outside).
TStringList *FileCommands();
TStringList *GenerationControl();
TStringList *CopyErrors();
void InitializationDirBkup();
// Sets the stop flag, waits for a running worker, frees the lists.
void FinalizationDirBkup();
// At the main window's creation: nothing to do here (an interrupted run is
// taken up again by the checkpoint's resume).
void InitialDirectoryBackup();

// Reads a batch or list file (UTF-8, with or without its byte-order mark;
// CR LF or LF) as it stands: no character of a path is converted. False when
// the file cannot be read.
bool LoadBatch(TStringList &lines, const QString &path);

// The user data folder joined with the batch's name.
QString DefaultBatchPath();
QString CopyErrorsPath();
// True while the batch file exists.
bool IsDirectoryBackupInProgress();

// Appends Text to the copy-error list and saves the whole list.
void CopyErrorsAdd(const QString &text);
// The copy-error list read back from its file; false when there is none.
bool LoadCopyErrors();

// ---- new files

// After Start: every "Copy" line of the batch whose destination does not
// exist adds "source size"; the "Count: n Size: s" line goes on top, and the
// list is saved as "KyvNewFiles.Txt" in the debug folder. Repeated Starts add
// to the list until the form exits (FreeNewFiles).
void ListNewFiles(const QString &batchPath);
// After a run: the items for the results list (an empty item, then at most 26
// lines, each "+ "); lines above 100000 bytes get " ***", and the list is
// saved again with "…" + its path added when marked or 26 lines or more.
QStringList ShowNewFiles();
const TStringList *NewFiles();
void FreeNewFiles();

// Damaged files (equal name, stamp and size, different contents) found by the
// last Start, for the results: "! " + path + " {Damaged}".
QStringList DamagedFileItems(const QString &batchPath);

// ---- the identical backup

// Rewrites the batch so that the target becomes a copy of the source: a copy
// back into the source becomes a copy from the source's file, or "Del" for a
// file only the target has; bookkeeping files keep their lines. TargetText is
// the form's target folder. The result is the line count, 0 when the batch
// cannot be read.
int EliminateSourceUpdates(const QString &batchPath, const QString &targetText);

// ---- backup reminders

// Every module in the backup-reminder list whose folder lies in one of
// Folders is removed, and the user configuration saved when one was.
void DeleteUserBackupReminder(const QStringList &folders);

// ---- generations

// Root joined with "GenerationControl.Txt" when that file exists, else empty.
QString GenerationControlPath(const QString &root);
bool IsGeneration(const QString &root);
// The folders named on the control list's first line (tokens 2, 3, ...).
QStringList GenerationSourceFolders(const TStringList &control);

// ---- the checkpoint, the executor and the generation folders

// What the checkpoint keeps: the form's controls and the backup state.
struct TFormState {
    TBackupState Backup;
    QString SourceText;
    QString TargetText;
    bool QuickCheck = true;
    bool UpdateOnlyTarget = true;
    bool RunCopiesInBackground = true;
    bool UseLatestGeneration = false;
    bool UseLatestGenerationEnabled = false;
    bool SourceEnabled = true;
    QStringList GenerationNames;
    int GenerationIndex = -1;
    QString GenerationNamesLabel;
    bool StartEnabled = false;
    bool StartExecEnabled = false;
    bool EditEnabled = false;
    bool ExecEnabled = false;
};

// A foreground run reports into the form through these.
struct TForegroundView {
    std::function<void(const QString &Item)> AddResult;
    std::function<void(const QString &Text)> Status;
    // Saves the checkpoint with the form's state (about once a second).
    std::function<void()> SaveState;
};

// The executor's hooks (DirBkup::Hooks()) are in install/InstallHooks.h.

// Ends a backup: deletes the batch, the copy errors and the checkpoint, and
// empties the copy-error list. Nothing while a background run is active.
void FormDirectoryBackupReset();

// The "not available" text of the hooks' stand-ins.
QString NotAvailableText();

} // namespace DirBkup
