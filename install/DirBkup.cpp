/*
 * Keeps what the form, the listing and a background run share: atomic flags, a progress text
 * behind a mutex, and string lists. The batch file on disk is the common input: LoadBatch reads it
 * for the new-file list, the damaged-file list and the rewrite in EliminateSourceUpdates, and its
 * mere existence marks a backup as in progress. The executor plugs itself in through Hooks and
 * SetWorkerWait, so this code can join a worker without knowing its thread class.
 * ResetDirectoryBackup and FinalizationDirBkup raise the stop flag, wait for the running flag to
 * fall, join the thread, and only then delete or free.
 */
#include "install/DirBkup.h"
#include "core/HookGroup.h"

#include "bookkeeping/BkRtns.h"
#include "core/KyvTypes.h"
#include "core/Msgs.h"
#include "core/StrngLst.h"
#include "core/StrngLstFiles.h"
#include "core/Tools.h"
#include "core/WinSysFiles.h"
#include "core/WinSysLog.h"
#include "core/WinSysNames.h"
#include "core/debug.h"
#include "engine/BibleFil.h"
#include "install/BackupCheckpoint.h"
#include "install/UserBackup.h"
#include "platform/StringList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>

#include <atomic>
#include <optional>

namespace DirBkup {

namespace {

// The flags are atomic because two threads use them without a lock: g_stop carries the request to
// the worker, and g_running falls when the worker has finished with the shared lists.
std::atomic<bool> g_cancel{false};
std::atomic<bool> g_running{false};
std::atomic<bool> g_stop{false};
QMutex g_progressLock;
QString g_progressText;

TStringList *g_fileCommands = nullptr;
TStringList *g_generationControl = nullptr;
TStringList *g_copyErrors = nullptr;
TStringList *g_newFiles = nullptr;

// Each owner text is passed both when its list is created and when it is freed; one constant keeps
// the two calls identical.
const QString kFileCommandsOwner = QStringLiteral("DirBkup.InitializationDirBkup.FileCommands");
const QString kGenerationOwner = QStringLiteral("DirBkup.InitializationDirBkup:Generation");
const QString kCopyErrorsOwner = QStringLiteral("DirBkup.InitializationDirBkup.CopyErrors");
const QString kNewFilesOwner = QStringLiteral("DirBkup.ListNewFiles:NewFiles");

constexpr qint64 kLargeNewFile = 100000;
constexpr int kNewFilesShown = 26;

QString WithSeparator(const QString &folder) { return folder.endsWith(u'/') ? folder : folder + u'/'; }

// ListNewFiles writes the size as the last word of a line, so spaces in the path do no harm:
// "C:/My Files/a.txt 1200" gives "1200".
QString LastToken(const QString &line) { return line.section(u' ', -1, -1, QString::SectionSkipEmpty); }

} // namespace

QString NotAvailableText() { return QStringLiteral("This tool is not available in this version of the program."); }

// ---------------------------------------------------------------- state

TBackupState &State()
{
    static TBackupState state;
    return state;
}

// Lowers g_running without waiting for a worker, so it must be called only while no background run
// is active. The command list may still be null here, before InitializationDirBkup.
void FormInitializeStaticVariables()
{
    State() = TBackupState();
    g_cancel = false;
    g_running = false;
    g_stop = false;
    SetProgressText(QString());
    if (g_fileCommands)
        g_fileCommands->Clear();
}

bool IsDirectoryBackupCancel() { return g_cancel; }
void SetDirectoryBackupCancel(bool cancel) { g_cancel = cancel; }
bool IsRunning() { return g_running; }
void SetRunning(bool running) { g_running = running; }
bool IsStopRequested() { return g_stop; }
void SetStopRequested(bool stop) { g_stop = stop; }

// QMutex is not recursive: a caller that holds this lock and calls ProgressText or SetProgressText
// would block itself for good.
QMutex &SharedLock() { return g_progressLock; }

namespace {
std::function<void()> g_workerWait;
} // namespace

void SetWorkerWait(std::function<void()> wait) { g_workerWait = std::move(wait); }

void JoinWorker()
{
    if (g_workerWait)
        g_workerWait();
}

QString ProgressText()
{
    // The caller gets its own copy, taken under the lock, and may keep using it while the worker
    // sets the next text.
    QMutexLocker lock(&g_progressLock);
    return g_progressText;
}

void SetProgressText(const QString &text)
{
    QMutexLocker lock(&g_progressLock);
    g_progressText = text;
}

TStringList *FileCommands() { return g_fileCommands; }
TStringList *GenerationControl() { return g_generationControl; }
TStringList *CopyErrors() { return g_copyErrors; }

// May be called repeatedly: a list is created only while its pointer is null, so the copy-error
// functions and both runners call this first without losing content.
void InitializationDirBkup()
{
    if (!g_fileCommands)
        g_fileCommands = StrngLst::TStringListCreate(kFileCommandsOwner);
    if (!g_generationControl)
        g_generationControl = StrngLst::TStringListCreate(kGenerationOwner);
    if (!g_copyErrors)
        g_copyErrors = StrngLst::TStringListCreate(kCopyErrorsOwner);
}

void FinalizationDirBkup()
{
    // The order matters: a worker uses the command and copy-error lists until it lowers g_running,
    // so freeing them earlier would leave it with dangling pointers.
    g_stop = true;
    while (g_running)
        QThread::msleep(10);
    // The running flag falls shortly before the thread function returns, so the thread itself
    // still has to be joined.
    if (g_workerWait)
        g_workerWait();
    StrngLst::TStringListFreeAndNil(kFileCommandsOwner, g_fileCommands);
    StrngLst::TStringListFreeAndNil(kGenerationOwner, g_generationControl);
    StrngLst::TStringListFreeAndNil(kCopyErrorsOwner, g_copyErrors);
    FreeNewFiles();
    // Lowered again, or a later background run would stop at its first check.
    g_stop = false;
}

void InitialDirectoryBackup() {}

QString DefaultBatchPath() { return WinSys::PathCombine(KyvTypes::UDPath, BatchFileName); }
QString CopyErrorsPath() { return WinSys::PathCombine(KyvTypes::UDPath, CopyErrorsFileName); }

bool IsDirectoryBackupInProgress()
{
    const QString batch = State().BatchPath.isEmpty() ? DefaultBatchPath() : State().BatchPath;
    return QFileInfo::exists(batch);
}

bool LoadBatch(TStringList &lines, const QString &path)
{
    // Cleared before the file is opened, so a failed read leaves an empty list and not the lines
    // of an earlier batch.
    lines.Clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QString text = QString::fromUtf8(file.readAll());
    // A mark left in place would become part of the first line's command word, and that command
    // would not be recognised.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList all = text.split(u'\n');
    // Only the empty piece after the final line break is dropped: "a\nb\n" gives two lines, while
    // "a\n\n" gives "a" and one empty line. An empty file gives no lines.
    if (!all.isEmpty() && all.last().isEmpty())
        all.removeLast();
    lines.SetLines(all);
    return true;
}

// ---------------------------------------------------------------- copy errors

void CopyErrorsAdd(const QString &text)
{
    InitializationDirBkup();
    // The whole list is written again at each error, so the file is current even when the run is
    // cut short.
    g_copyErrors->Add(text);
    if (!StrngLst::SaveToFile(*g_copyErrors, CopyErrorsPath(), false))
        WinSys::StartupLog(QStringLiteral("DirBkup.CopyErrorsAdd not saved <") + CopyErrorsPath() + u'>');
}

bool LoadCopyErrors()
{
    InitializationDirBkup();
    g_copyErrors->Clear();
    return LoadBatch(*g_copyErrors, CopyErrorsPath());
}

// ---------------------------------------------------------------- new files

void ListNewFiles(const QString &batchPath)
{
    if (!g_newFiles)
        g_newFiles = StrngLst::TStringListCreate(kNewFilesOwner);
    // The Count line of an earlier call is taken off first; otherwise it would be counted as a
    // file and a second one would be put above it.
    if (g_newFiles->Count() > 0 && g_newFiles->Strings(0).startsWith(QLatin1String("Count: ")))
        g_newFiles->Delete(0);
    TStringList batch;
    if (!LoadBatch(batch, batchPath))
        return;
    qint64 sum = 0;
    for (int i = 0; i < batch.Count(); ++i) {
        const QString &line = batch[i];
        if (!line.contains(QLatin1String("Copy")))
            continue;
        // Token 1 is the command, 2 the source and 3 the destination. A destination already on
        // disk means the line replaces a file, so it is not a new one.
        const QString destination = Tools::Token(line, 3);
        if (destination.isEmpty() || QFileInfo::exists(destination))
            continue;
        const QString source = Tools::Token(line, 2);
        // A negative length is taken as 0, so it cannot lower the sum.
        const qint64 size = std::max<qint64>(0, WinSys::FileLength(source));
        g_newFiles->Add(source + u' ' + QString::number(size));
        sum += size;
    }
    g_newFiles->Insert(0, QStringLiteral("Count: ") + QString::number(g_newFiles->Count()) + QStringLiteral(" Size: ") +
                              QString::number(sum));
    StrngLst::SaveToFile(*g_newFiles, debug::DebugPathAndFileName(NewFilesFileName), false);
}

QStringList ShowNewFiles()
{
    const QString file = debug::DebugPathAndFileName(NewFilesFileName);
    // Removes the file ListNewFiles wrote; it is written again below only when a line was marked
    // or the list is long.
    WinSys::FileDelete(file, false);
    QStringList items;
    if (!g_newFiles || g_newFiles->Count() == 0)
        return items;
    items << QString();
    for (int i = 0; i < g_newFiles->Count() && i < kNewFilesShown; ++i)
        items << QStringLiteral("+ ") + g_newFiles->Strings(i);
    bool marked = false;
    for (int i = 0; i < g_newFiles->Count(); ++i) {
        bool number = false;
        // A line marked by an earlier call ends in "***", which is not a number, so it is not
        // marked twice.
        const qint64 size = LastToken(g_newFiles->Strings(i)).toLongLong(&number);
        // The comparison is strict: 100000 bytes stay unmarked, 100001 are marked.
        if (number && size > kLargeNewFile) {
            g_newFiles->Put(i, g_newFiles->Strings(i) + QStringLiteral(" ***"));
            marked = true;
        }
    }
    // With exactly 26 lines all of them were shown, and the file is still written and its path
    // added.
    if (marked || g_newFiles->Count() >= kNewFilesShown) {
        StrngLst::SaveToFile(*g_newFiles, file, false);
        items << QChar(0x2026) + file;
    }
    return items;
}

const TStringList *NewFiles() { return g_newFiles; }

void FreeNewFiles() { StrngLst::TStringListFreeAndNil(kNewFilesOwner, g_newFiles); }

QStringList DamagedFileItems(const QString &batchPath)
{
    QStringList items;
    TStringList batch;
    if (!LoadBatch(batch, batchPath))
        return items;
    for (int i = 0; i < batch.Count(); ++i)
        if (batch[i].endsWith(QLatin1String(" {Damaged}")))
            items << QStringLiteral("! ") + Tools::Token(batch[i], 3) + QStringLiteral(" {Damaged}");
    return items;
}

// ---------------------------------------------------------------- identical backup

int EliminateSourceUpdates(const QString &batchPath, const QString &targetText)
{
    TStringList batch;
    if (!LoadBatch(batch, batchPath))
        return 0;
    for (int i = 0; i < batch.Count(); ++i) {
        const QString line = batch[i];
        if (line.left(4).compare(QLatin1String("Copy"), Qt::CaseInsensitive) != 0)
            continue;
        const QString source = Tools::Token(line, 2);
        const QString destination = Tools::Token(line, 3);
        // A bookkeeping file needs no turning round: the executor compares the two times itself
        // and lets the newer file win in either direction.
        if (BkRtns::IsAccountingFile(source))
            continue;
        const QString folder = WinSys::ExtractFilePath(destination);
        const bool intoTarget = folder.left(targetText.size()).compare(targetText, Qt::CaseInsensitive) == 0;
        // With target D:/Bk, a copy from D:/Bk/a.txt to C:/Src/a.txt fails this test and is
        // rewritten. If C:/Src/a.txt exists, the line becomes a copy from there to D:/Bk/a.txt; if
        // not, it becomes a Del of D:/Bk/a.txt.
        if (intoTarget)
            continue;
        // The copy would go back into the source: the source's file goes over
        // the target's, and a file only the target has is removed.
        if (WinSys::File_Exists(destination))
            batch.Put(i, QStringLiteral("Copy \"") + destination + QStringLiteral("\" \"") + source + u'"');
        else
            batch.Put(i, QStringLiteral("Del \"") + source + u'"');
    }
    // A rewrite that could not be saved gives 0 as well, just like an unreadable batch.
    if (!StrngLst::SaveToFile(batch, batchPath, true))
        return 0;
    return batch.Count();
}

// ---------------------------------------------------------------- reminders

void DeleteUserBackupReminder(const QStringList &folders)
{
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue || folders.isEmpty())
        return;
    // Cleaned, in lower case and ending in a slash, so that the prefix test below matches whole
    // folder names: "c:/bible/" covers "c:/bible/kjv/" but not "c:/bible2/".
    QStringList covered;
    for (const QString &folder : folders)
        if (!folder.trimmed().isEmpty())
            covered << WithSeparator(QDir::cleanPath(folder)).toLower();
    // The names are gathered first, so that no reminder is removed while the list is being walked.
    QStringList names;
    for (const UserBackup::TModuleData &record : UserBackup::List())
        names << record.ModuleName;
    bool removed = false;
    for (const QString &name : names) {
        QString path;
        {
            // The lookup lives only in this inner block and has ended before the reminder is
            // removed below.
            const BibleFil::TModuleLookup entry(name, BibleFil::TModuleLookup::AnyEntry);
            if (!entry)
                continue;
            path = WithSeparator(QDir::cleanPath(entry->GetModulePath())).toLower();
        }
        for (const QString &folder : covered) {
            if (path.startsWith(folder)) {
                // The restore's removal: the run backs the module's folder up.
                UserBackup::ModuleUpdatedByRestore(name);
                removed = true;
                break;
            }
        }
    }
    // One save covers all the removals, and none is made when nothing was removed.
    if (removed)
        Services::Shell.SaveUserConfiguration();
}

// ---------------------------------------------------------------- generations

QString GenerationControlPath(const QString &root)
{
    // An empty QDir path means the current directory, so without this test a blank root would
    // search the program's working folder.
    if (root.trimmed().isEmpty())
        return QString();
    // The name is found without regard to case, as on the file systems the
    // control file may come from.
    const QDir dir(root);
    for (const QString &name : dir.entryList(QDir::Files))
        if (name.compare(GenerationControlFileName, Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    return QString();
}

bool IsGeneration(const QString &root) { return !GenerationControlPath(root).isEmpty(); }

QStringList GenerationSourceFolders(const TStringList &control)
{
    QStringList folders;
    if (control.Count() == 0)
        return folders;
    // Token 1 is passed over, and the first empty token ends the loop: a line with a first word
    // and two folders gives those two folders.
    for (int n = 2;; ++n) {
        const QString token = Tools::Token(control[0], n);
        if (token.isEmpty())
            break;
        folders << token;
    }
    return folders;
}

// ---------------------------------------------------------------- hooks

THooks::THooks()
    : DoCopyCreate("DirBkup.DoCopyCreate",
                   [](const QString &, const QString &, int) {
                       // Runs while no executor has been set in the hook: the user is told, and
                       // false tells the caller that no run was started.
                       Msgs::MessageBox(NotAvailableText());
                       return false;
                   }),
      CmdExecForeground("DirBkup.CmdExecForeground",
                        [](const QString &, const QString &, int, const TForegroundView &) {
                            Msgs::MessageBox(NotAvailableText());
                            return false;
                        })
{
}

THooks &Hooks()
{
    // Built at the first call, so code that sets a hook during program start does not depend on
    // the order in which static objects are built.
    static THooks hooks;
    return hooks;
}
const Services::THookGroup HooksGroup([] { Hooks(); });

void ResetDirectoryBackup()
{
    if (IsRunning()) {
        g_stop = true;
        while (g_running)
            QThread::msleep(10);
        g_stop = false;
    }
    // Needed even when no run is active: a finished worker's thread object stays until it is
    // joined.
    if (g_workerWait)
        g_workerWait();
    // Must come after the wait: a stopped worker still writes the remaining batch and the
    // checkpoint, and would bring back files deleted too early.
    FormDirectoryBackupReset();
}

void FormDirectoryBackupReset()
{
    // An active worker still saves the batch and the checkpoint about once a second, so they are
    // left alone.
    if (IsRunning())
        return;
    const QString batch = State().BatchPath.isEmpty() ? DefaultBatchPath() : State().BatchPath;
    // While this file exists, IsDirectoryBackupInProgress reports a backup.
    WinSys::FileDelete(batch, false);
    WinSys::FileDelete(CopyErrorsPath(), false);
    Checkpoint::FormStateDelete();
    if (g_copyErrors)
        g_copyErrors->Clear();
}

} // namespace DirBkup
