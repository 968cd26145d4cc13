/*
 * Executes the lines of a backup batch, either in the foreground with callbacks into the form or
 * on a worker thread. Both runners load and sort the batch, then work from its last line up,
 * deleting lines as they are done; about once a second they write the remaining lines back, so
 * that an interrupted run can be taken up again. ExecCommand carries out a single line and returns
 * an empty text for success or a message for the copy-error list; an error does not end the run.
 * DoCopyCreate joins an earlier worker, then raises the running flag before it starts the new one,
 * and the worker lowers the flag when its work is over.
 */
#include "install/ExecCommand.h"

#include "bookkeeping/BkRtns.h"
#include "core/IOLibFolders.h"
#include "core/IOLibSignal.h"
#include "core/Msgs.h"
#include "core/SafeSave.h"
#include "core/StrngLst.h"
#include "core/StrngLstFiles.h"
#include "core/Tools.h"
#include "core/WinSys.h"
#include "core/WinSysFiles.h"
#include "core/WinSysLog.h"
#include "core/WinSysMessages.h"
#include "install/BackupCheckpoint.h"
#include "install/GenerationControl.h"
#include "install/KyvBkUp.h"
#include "install/Pictures.h"
#include "platform/Messages.h"
#include "platform/StringList.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMutex>
#include <QPointer>

namespace DirExec {

namespace {

constexpr int kCommandRoom = 131072;

QMutex g_recyclerLock;
TRecycler g_recycler;
TMessageTarget g_messageTarget;
// Guards only the g_thread pointer; waiting for the thread is done outside this lock.
QMutex g_threadLock;
TDirThread *g_thread = nullptr;

bool Recycle(const QString &file)
{
    // The function is copied under the lock and called outside it, so a slow recycler, or one that
    // calls SetRecycler, does not hold up or block on the lock.
    TRecycler recycler;
    {
        QMutexLocker lock(&g_recyclerLock);
        recycler = g_recycler;
    }
    return recycler ? recycler(file) : WinSys::SysSendToRecycleBin(file);
}

QString Clean(const QString &path) { return QDir::cleanPath(QDir::fromNativeSeparators(path)); }

// The message with its argument, logged and not shown; never empty, so that a
// failed line is always counted as one.
QString Error(int id, const QString &arg)
{
    const QString text = Msgs::ErrMsgRtn(id, arg, true, false);
    return text.isEmpty() ? arg : text;
}

// The copy of a bookkeeping file: the newer of the two replaces the older, in
// either direction; equal times leave both alone.
bool CopyBooksFile(const QString &source, const QString &destination)
{
    const QDateTime from = WinSys::FileLastWriteTime(source);
    const QDateTime to = WinSys::FileLastWriteTime(destination);
    // With no valid time on either side there is nothing to copy, and the line counts as failed.
    // With just one valid time, that file is copied to the other side, even when this means back
    // to the source.
    if (!from.isValid() && !to.isValid())
        return false;
    if (!to.isValid())
        return WinSys::FileCopy(source, destination, false);
    if (!from.isValid())
        return WinSys::FileCopy(destination, source, false);
    // Compared in whole seconds, so files written at 10:00:00.1 and 10:00:00.9 count as equal and
    // the line succeeds without a copy.
    const qint64 a = from.toSecsSinceEpoch();
    const qint64 b = to.toSecsSinceEpoch();
    if (a > b)
        return WinSys::FileCopy(source, destination, false);
    if (b > a)
        return WinSys::FileCopy(destination, source, false);
    return true;
}

// Target was written after Source (by more than the two seconds a FAT disk
// rounds a time to): a copy over it would lose work, as when an old
// generation is restored over a live folder that changed since.
bool IsNewerThan(const QString &target, const QString &source)
{
    const QDateTime to = WinSys::FileLastWriteTime(target);
    const QDateTime from = WinSys::FileLastWriteTime(source);
    // With a source of 10:00:00, a target of 10:00:02 is not newer but one of 10:00:03 is. An
    // invalid time on either side gives false, so the ordinary copy goes ahead.
    return to.isValid() && from.isValid() && to.toSecsSinceEpoch() > from.toSecsSinceEpoch() + 2;
}

// The newer file goes to the trash, as a deleted one does, before the copy
// replaces it; false when it could not be moved there.
bool KeepNewerFile(const QString &file, const TExecContext &context)
{
    // The recycler's result is not used; whether the file is gone from its place decides.
    Recycle(file);
    if (!QFileInfo::exists(file)) {
        WinSys::StartupLog(QStringLiteral("DirBkup: a newer file was moved to the trash before an older copy replaced it <") +
                           file + u'>');
        return true;
    }
    Msgs::ErrMsgRtn(Msgs::ErrorSendToRecycleBin, file, true, context.Foreground);
    return false;
}

void Post(QObject *target)
{
    if (target)
        Platform::PostWindowMessage(target, WinSys::CM_DirectoryBackup, 0, 0);
}

} // namespace

// Folders are cleaned once here, so that IsInsideRunFolders can compare them as plain text; blank
// entries are dropped.
QStringList RunFolders(const QStringList &sources, const QString &target)
{
    QStringList folders;
    for (const QString &folder : sources)
        if (!folder.trimmed().isEmpty())
            folders << Clean(folder);
    if (!target.trimmed().isEmpty())
        folders << Clean(target);
    return folders;
}

bool IsInsideRunFolders(const QString &path, const QStringList &folders)
{
    // A relative path would depend on the process's working folder, so it is refused.
    if (path.isEmpty() || QDir::isRelativePath(QDir::fromNativeSeparators(path)))
        return false;
    // Cleaning takes out ".." before the comparison: D:/Bk/../x becomes D:/x and so does not pass
    // as lying inside D:/Bk.
    const QString clean = Clean(path);
    for (const QString &folder : folders) {
        if (folder.isEmpty())
            continue;
        if (clean.compare(folder, Qt::CaseInsensitive) == 0)
            return true;
        // The slash keeps D:/Bk from matching D:/Bk2/a.txt. A drive root such as D:/ already ends
        // in one, and a second would match nothing.
        const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
        if (clean.startsWith(prefix, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// Shows the lines done out of the total: 200 in all with 50 left gives "150/200".
QString ProgressText(int total, int left) { return QString::number(total - left) + u'/' + QString::number(total); }

void SetRecycler(TRecycler recycler)
{
    QMutexLocker lock(&g_recyclerLock);
    g_recycler = std::move(recycler);
}

void SetMessageTarget(TMessageTarget target) { g_messageTarget = std::move(target); }

QString ExecCommand(const QString &line, const TExecContext &context)
{
    const QString word = Tools::Token(line, 1);
    const QString first = Tools::Token(line, 2);
    const QString second = Tools::Token(line, 3);
    const QString key = word.toLower();
    const bool known = key == u"copy" || key == u"ren" || key == u"del" || key == u"delete" || key == u"md" ||
                       key == u"mkdir" || key == u"rd" || key == u"rmdir" || key == u"rem";
    if (!known)
        return Error(Msgs::ErrorInvalidCommand, word.isEmpty() ? QStringLiteral("(empty line)") : word);
    // Both words are accepted and do nothing. They return before the folder test, so the words of
    // a remark are not taken for paths.
    if (key == u"rem" || key == u"ren")
        return QString();
    // A path of the line that leaves the run's folders: the line is refused.
    for (const QString &path : {first, second}) {
        // Many commands have just one path; whether a missing one matters is decided further down,
        // command by command.
        if (path.isEmpty())
            continue;
        if (!IsInsideRunFolders(path, context.RunFolders))
            return Error(Msgs::ErrorInvalidCommand, word + QStringLiteral(" <") + path +
                                                        QStringLiteral("> lies outside the backup's folders"));
    }
    if (first.isEmpty())
        return Error(Msgs::ErrorInvalidCommand, word);
    if (key == u"del" || key == u"delete") {
        // A bookkeeping file is not deleted by a batch line; the line counts as done.
        if (BkRtns::IsAccountingFile(first))
            return QString();
        // A file that is already gone counts as deleted, so a line repeated after a resume raises
        // no error.
        if (QFileInfo::exists(first))
            Recycle(first);
        // A file that could not go to the trash is reported here, on screen only in the
        // foreground, but the empty result keeps it out of the copy-error list.
        if (QFileInfo::exists(first))
            Msgs::ErrMsgRtn(Msgs::ErrorSendToRecycleBin, first, true, context.Foreground);
        return QString();
    }
    if (key == u"md" || key == u"mkdir") {
        // A failed creation is accepted when the folder is already there, as when the line is run
        // again after a resume.
        if (!IOLib::MakeDir(first) && !QFileInfo(first).isDir())
            return Error(Msgs::ErrorCreateDirectory, word + QStringLiteral(" <") + first + u'>');
        uint16_t y, mo, d, h, mi, s;
        // The optional second path is a folder whose time the new folder takes over; without a
        // readable time the folder is still made and the line succeeds.
        if (!second.isEmpty() && WinSys::GetDirectoryTime(second, y, mo, d, h, mi, s))
            WinSys::SetDirectoryTime(first, y, mo, d, h, mi, s);
        return QString();
    }
    if (key == u"rd" || key == u"rmdir") {
        // Only an empty folder goes.
        QDir().rmdir(first);
        return QString();
    }
    // Copy.
    if (second.isEmpty())
        return Error(Msgs::ErrorInvalidCommand, word);
    bool copied = false;
    QString status;
    try {
        // The order of the tests matters: pictures to be renamed and bookkeeping files have their
        // own handling and so never reach the check for a newer target.
        if (Pictures::IsRenamePicture(first, second)) {
            copied = Pictures::RenamePicture(first, second);
        } else if (BkRtns::IsAccountingFile(second)) {
            copied = CopyBooksFile(first, second);
        } else if (IsNewerThan(second, first) && !KeepNewerFile(second, context)) {
            status = QStringLiteral("the newer file could not be kept in the trash, so it was not replaced");
        } else {
            // Also reached after a newer destination went to the trash: KeepNewerFile then
            // returned true, which makes the condition above false.
            copied = WinSys::FileCopy(first, second, true);
        }
        // Keeps a reason already set above and otherwise tells a missing source from a failed
        // copy.
        if (!copied && status.isEmpty())
            status = !QFileInfo::exists(first) ? QStringLiteral("source not found")
                                               : QStringLiteral("not copied to <") + second + u'>';
    } catch (const std::exception &error) {
        // The exception becomes an ordinary failed line, so the rest of the batch still runs.
        copied = false;
        status = QString::fromLocal8Bit(error.what());
    }
    if (copied)
        return QString();
    return Error(Msgs::ErrorCopyingFile,
                 word + QStringLiteral(" <") + first + QStringLiteral("> Copy Status: ") + status);
}

// ---------------------------------------------------------------- foreground

bool CmdExecForeground(const QString &batch, const QString &target, int itemIndex,
                       const DirBkup::TForegroundView &view)
{
    using namespace DirBkup;
    InitializationDirBkup();
    // A resumed backup: what the killed run was copying is copied again.
    SafeSave::RemoveDeadRunTemps(target, QString(), true);
    TStringList &commands = *FileCommands();
    commands.Clear();
    commands.SetCapacity(kCommandRoom);
    TExecContext context;
    // The folders the run may touch are fixed before the first line; ExecCommand refuses paths
    // outside them.
    context.RunFolders = RunFolders(State().Sources, target);
    context.Foreground = true;
    const int total = State().CommandTotal;
    int count = 0;
    if (view.AddResult)
        view.AddResult(State().RunStamp);
    if (LoadBatch(commands, batch)) {
        KyvBkUp::SortBatch(commands);
        count = commands.Count();
        QElapsedTimer timer;
        timer.start();
        // Going from the end means that deleting a line moves no other, and that what is left in
        // the list is exactly what is still to do.
        for (int i = count - 1; i >= 0; --i) {
            // The save comes before line i is executed, so line i is still in the file. After a
            // kill, the lines done since the last save are run again, which is why commands must
            // bear repeating.
            if (timer.elapsed() > 1000) {
                timer.restart();
                if (view.Status)
                    view.Status(ProgressText(total, i + 1));
                if (view.SaveState)
                    view.SaveState();
                StrngLst::SaveToFile(commands, batch, false);
            }
            const QString error = ExecCommand(commands.Strings(i), context);
            if (!error.isEmpty()) {
                if (view.AddResult)
                    view.AddResult(error);
                CopyErrorsAdd(error);
            }
            commands.Delete(i);
        }
    }
    if (view.Status)
        view.Status(ProgressText(total, 0));
    // An index of -1 stands for a new generation, which is recorded only here, after the lines
    // have been run.
    if (itemIndex == -1 && GenerationControl::GenerationEnable(*DirBkup::GenerationControl(), target))
        GenerationControl::GenerationUpdate(*DirBkup::GenerationControl(), target, State().TotalSize);
    WinSys::FileDelete(batch, true);
    if (view.AddResult) {
        // The count is the number of lines after sorting, failed ones included.
        view.AddResult(State().SummaryPrefix + u' ' + QString::number(count));
        view.AddResult(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_hh.mm")));
        for (const QString &item : ShowNewFiles())
            view.AddResult(item);
    }
    return true;
}

// ---------------------------------------------------------------- background

void CmdExecBackground(const QString &batch, const QString &target, int itemIndex, const QStringList &runFolders,
                       QObject *messageTarget, const DirBkup::TBackupState &state)
{
    using namespace DirBkup;
    SetProgressText(QString());
    Post(messageTarget);
    SafeSave::RemoveDeadRunTemps(target, QString(), true);
    TStringList &commands = *FileCommands();
    commands.Clear();
    commands.SetCapacity(kCommandRoom);
    TExecContext context;
    context.RunFolders = runFolders;
    const int total = state.CommandTotal;
    bool internalError = false;
    if (LoadBatch(commands, batch)) {
        KyvBkUp::SortBatch(commands);
        QElapsedTimer timer;
        timer.start();
        // The stop flag is read between lines, so a command under way is finished before the
        // worker stops.
        while (commands.Count() > 0 && !IsStopRequested()) {
            const int j = commands.Count() - 1;
            const QString error = ExecCommand(commands.Strings(j), context);
            commands.Delete(j);
            if (!error.isEmpty())
                CopyErrorsAdd(error);
            // With 10 lines, j is 9 and 9 must remain after the delete; another count means the
            // list was changed in some other way, so its index can no longer be trusted.
            if (commands.Count() != j) {
                const QString text = QStringLiteral("DirBkup.CmdExecBackground: Error j=") + QString::number(j) +
                                     QStringLiteral(" FileCommands.Count=") + QString::number(commands.Count());
                WinSys::StartupLog(text);
                // Queued to the application object, so the message is raised on that object's
                // thread and not on the worker; the text is captured by value because this
                // function goes on.
                QMetaObject::invokeMethod(qApp, [text] { IOLib::SignalContinue(text); }, Qt::QueuedConnection);
                internalError = true;
                break;
            }
            if (timer.elapsed() > 1000) {
                timer.restart();
                SetProgressText(ProgressText(total, commands.Count()) + QStringLiteral("  "));
                // The worker does not touch the form, so the checkpoint is saved from the state it
                // was given. Unlike in the foreground, the line just executed is already off the
                // list.
                Checkpoint::FormStateSaveWithoutForm(state);
                StrngLst::SaveToFile(commands, batch, false);
                Post(messageTarget);
            }
        }
    }
    if (IsStopRequested() || internalError) {
        // The rest of the batch and the checkpoint stay for the resume.
        SetProgressText(ProgressText(total, commands.Count()) + QStringLiteral("  "));
        Checkpoint::FormStateSaveWithoutForm(state);
        StrngLst::SaveToFile(commands, batch, false);
    } else {
        SetProgressText(ProgressText(total, 0) + QStringLiteral("  "));
    }
    Post(messageTarget);
    if (!IsStopRequested() && !internalError) {
        if (itemIndex == -1 && GenerationControl::GenerationEnable(*DirBkup::GenerationControl(), target))
            GenerationControl::GenerationUpdate(*DirBkup::GenerationControl(), target, state.TotalSize);
        if (commands.Count() == 0)
            WinSys::FileDelete(batch, true);
        SetProgressText(QString());
    }
    // Lowered only after the last use of the lists and the batch file, because others wait on this
    // flag before they remove them. The message follows, so its receiver finds the run ended.
    SetRunning(false);
    Post(messageTarget);
}

TDirThread::TDirThread(const QString &backupFile, const QString &targetPath, int itemIndex,
                       const QStringList &runFolders, QObject *messageTarget, const DirBkup::TBackupState &state)
    : BackupFile(backupFile), TargetPath(targetPath), ItemIndex(itemIndex), RunFolders_(runFolders),
      MessageTarget(messageTarget), State_(state)
{
}

void TDirThread::run()
{
    // An exception leaving a QThread's run would end the program, and a running flag left up would
    // keep ResetDirectoryBackup and FinalizationDirBkup waiting for ever.
    try {
        CmdExecBackground(BackupFile, TargetPath, ItemIndex, RunFolders_, MessageTarget, State_);
    } catch (...) {
        WinSys::StartupLog(QStringLiteral("DirBkup.CmdExecBackground ended by an error <") + BackupFile + u'>');
        DirBkup::SetRunning(false);
        Post(MessageTarget);
    }
}

void WaitForWorker()
{
    TDirThread *thread = nullptr;
    {
        // Taking the pointer and clearing it in one locked step means that of two callers only one
        // waits for the thread and deletes it.
        QMutexLocker lock(&g_threadLock);
        thread = g_thread;
        g_thread = nullptr;
    }
    if (thread) {
        // A QThread must not be destroyed while it runs, so the wait has to come before the
        // delete.
        thread->wait();
        delete thread;
    }
}

bool DoCopyCreate(const QString &batch, const QString &target, int itemIndex)
{
    // The runs share one command list, so an earlier worker must have ended before a new one fills
    // it.
    WaitForWorker();
    DirBkup::InitializationDirBkup();
    // Without a target the run works the same, since Post skips a null one.
    QObject *messageTarget = g_messageTarget ? g_messageTarget() : nullptr;
    auto *thread = new TDirThread(batch, target, itemIndex, RunFolders(DirBkup::State().Sources, target),
                                  messageTarget, DirBkup::State());
    {
        QMutexLocker lock(&g_threadLock);
        g_thread = thread;
    }
    // Raised before the start: a very short run could otherwise lower the flag first, and it would
    // then stay up with no worker behind it.
    DirBkup::SetRunning(true);
    thread->start();
    return true;
}

void InstallHooks()
{
    DirBkup::Hooks().DoCopyCreate.Set(&DoCopyCreate);
    DirBkup::Hooks().CmdExecForeground.Set(&CmdExecForeground);
    // Gives DirBkup the means to join and delete the worker at a reset or at the program's end.
    DirBkup::SetWorkerWait(&WaitForWorker);
}

} // namespace DirExec
