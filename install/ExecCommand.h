#pragma once
// The directory backup's executor (units ExecCommand and DirThread): one batch
// line at a time, the run in the form (CmdExecForeground) and the run on the
// worker thread (TDirThread, CmdExecBackground).
//
// The batch is a text the user may edit, so every path of a line must lie in
// one of the run's folders (its sources and its target); a line that leaves
// them is refused with an error text naming it.
//
// Threads: from DoCopyCreate until the worker clears the running flag, the
// worker alone uses the command list, the batch file, the generation list and
// the copy errors. The progress text and the checkpoint are shared under the
// lock of DirBkup::CheckpointLock(); the worker reports only by posting
// CM_DirectoryBackup to the main window, never by touching a widget.
#include "install/DirBkup.h"

#include <QString>
#include <QStringList>
#include <QThread>

#include <functional>

class QObject;

namespace DirExec {

// What one line may touch and how it reports.
struct TExecContext {
    // The folders every path of a line must lie in (cleaned, absolute).
    QStringList RunFolders;
    // True on the main thread: a failed move to the trash is also shown.
    bool Foreground = false;
};

// The folders of a run: Sources and Target, each cleaned.
QStringList RunFolders(const QStringList &sources, const QString &target);
// True when Path (after cleaning) is one of Folders or lies below one.
bool IsInsideRunFolders(const QString &path, const QStringList &folders);

// Runs one batch line; the error text (logged, not shown), empty on success.
QString ExecCommand(const QString &line, const TExecContext &context);

// "n/m" of a run: n = Total - Left.
QString ProgressText(int total, int left);

// Moves a file to the trash; tests give a fake one. Empty restores the
// desktop's trash.
using TRecycler = std::function<bool(const QString &FileName)>;
void SetRecycler(TRecycler recycler);

// Where the worker's CM_DirectoryBackup goes (the main window); taken on the
// main thread when a run starts. Null: nothing is posted.
using TMessageTarget = std::function<QObject *()>;
void SetMessageTarget(TMessageTarget target);

// The run in the form. False when the batch could not be run at all.
bool CmdExecForeground(const QString &batch, const QString &target, int itemIndex,
                       const DirBkup::TForegroundView &view);

// The run on the worker (called by TDirThread::run).
// State is the worker's own copy of the backup state, taken at the start.
void CmdExecBackground(const QString &batch, const QString &target, int itemIndex, const QStringList &runFolders,
                       QObject *messageTarget, const DirBkup::TBackupState &state);

class TDirThread : public QThread {
public:
    TDirThread(const QString &backupFile, const QString &targetPath, int itemIndex, const QStringList &runFolders,
               QObject *messageTarget, const DirBkup::TBackupState &state);

protected:
    void run() override;

private:
    QString BackupFile;
    QString TargetPath;
    int ItemIndex;
    QStringList RunFolders_;
    QObject *MessageTarget;
    DirBkup::TBackupState State_;
};

// Starts the worker (the running flag is set by the caller); true when started.
bool DoCopyCreate(const QString &batch, const QString &target, int itemIndex);
// Waits until the worker has ended (the running flag cleared and the thread gone).
void WaitForWorker();

// Sets the executor's hooks.
void InstallHooks();

} // namespace DirExec
