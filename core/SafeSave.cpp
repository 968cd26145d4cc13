#include "core/SafeSave.h"

#include "core/SafeSaveJournal.h"

#include "core/IOLibFileDates.h"
#include "core/WinSysFiles.h"
#include "core/WinSysLog.h"
#include "core/WinSysNames.h"
#include "platform/FileApi.h"
#include "platform/FindFiles.h"

#include <QFile>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SafeSave {

namespace {

// A temporary name of TempNameBeside ("<name>-<pid>-<n>.$$$"): the process
// id, 0 when the name has none, and the name of its target.
const QRegularExpression &TempPattern()
{
    static const QRegularExpression pattern(QStringLiteral("-(\\d+)-\\d+\\.\\$\\$\\$$"));
    return pattern;
}

bool SameFile(const QString &a, const QString &b)
{
    struct stat first = {};
    struct stat second = {};
    return ::stat(QFile::encodeName(a).constData(), &first) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

bool ShareOneStamp(const QStringList &paths)
{
    const QDateTime first = Platform::GetLastWriteTime(paths.first());
    if (!first.isValid())
        return false;
    return std::all_of(paths.begin(), paths.end(),
                       [&](const QString &path) { return Platform::GetLastWriteTime(path) == first; });
}

// Some targets of a set have their backups and others not: every backup is
// made before the first move, so the save died before its moves (a backup is
// still its file's second name) or after all of them while removing the
// backups (the new files share the set's stamp). Either way the set on disk
// is whole and the lone backups are stale; any other backup is kept.
void RemoveLoneBackups(const QStringList &targets, const QStringList &files, const QStringList &backups)
{
    QStringList present;
    for (const QString &target : targets)
        present << WinSys::ResolveFileName(target);
    const bool finished =
        std::all_of(present.begin(), present.end(), [](const QString &f) { return QFileInfo(f).isFile(); }) &&
        ShareOneStamp(present);
    for (qsizetype i = 0; i < backups.size(); ++i)
        if (QFileInfo(files[i]).isFile() && (finished || SameFile(backups[i], files[i])))
            WinSys::FileDelete(backups[i], false);
}

// A temporary file of an older release names no process: one that old
// belongs to no save still running.
constexpr int kOrphanTempSeconds = 600;

} // namespace

namespace {
bool WriteFileAs(const QString &path, const QByteArray &bytes, Platform::FileDisposition disposition);
} // namespace

QString TempNameBeside(const QString &target)
{
    // The process id keeps two copies of the program on one folder apart;
    // the count keeps this process's own temporary files apart.
    static std::atomic<quint64> count{0};
    const QString name = WinSys::ExtractFileName(target) + QLatin1Char('-') + QString::number(::getpid()) +
                         QLatin1Char('-') + QString::number(++count) + QStringLiteral(".$$$");
    return WinSys::PathCombine(WinSys::ExtractFilePath(target), name);
}

bool WriteNewFile(const QString &path, const QByteArray &bytes)
{
    return WriteFileAs(path, bytes, Platform::FileDisposition::CreateNew);
}

bool WriteWholeFile(const QString &path, const QByteArray &bytes)
{
    return WriteFileAs(path, bytes, Platform::FileDisposition::CreateAlways);
}

namespace {

bool WriteFileAs(const QString &path, const QByteArray &bytes, Platform::FileDisposition disposition)
{
    const Platform::FileHandle handle = Platform::OpenFile(path, Platform::FileAccess::Write,
                                                           Platform::FileShare::Exclusive, disposition);
    if (handle == Platform::kInvalidHandle)
        return false;
    bool written = true;
    for (qsizetype at = 0; written && at < bytes.size(); at += kWriteBlock) {
        const qint64 count = qMin<qint64>(kWriteBlock, bytes.size() - at);
        written = Platform::WriteFile(handle, bytes.constData() + at, count) == count;
    }
    written = written && Platform::FlushFile(handle);
    int failure = written ? 0 : Platform::GetLastError();
    written = Platform::CloseFile(handle) && written;
    if (!written) {
        if (failure == 0)
            failure = Platform::GetLastError();
        Platform::DeleteFile(path);
        // The reason the caller reports (a full disk) is the write's, not the clean-up's.
        Platform::SetLastError(failure);
    }
    return written;
}

} // namespace

bool WriteNewFileUnflushed(const QString &path, const QByteArray &bytes)
{
    const Platform::FileHandle handle = Platform::OpenFile(path, Platform::FileAccess::Write,
                                                           Platform::FileShare::Exclusive,
                                                           Platform::FileDisposition::CreateNew);
    if (handle == Platform::kInvalidHandle)
        return false;
    bool written = true;
    for (qint64 at = 0; written && at < bytes.size(); at += kWriteBlock) {
        const qint64 count = qMin<qint64>(kWriteBlock, bytes.size() - at);
        written = Platform::WriteFile(handle, bytes.constData() + at, count) == count;
    }
    written = Platform::CloseFile(handle) && written;
    if (!written)
        Platform::DeleteFile(path);
    return written;
}

namespace {

// Waits until the file's bytes are on the disk.
bool SyncFile(const QString &path)
{
    const Platform::FileHandle handle = Platform::OpenFile(path, Platform::FileAccess::Read,
                                                           Platform::FileShare::DenyNone,
                                                           Platform::FileDisposition::OpenExisting);
    if (handle == Platform::kInvalidHandle)
        return false;
    const bool synced = Platform::FlushFile(handle);
    return Platform::CloseFile(handle) && synced;
}

// Waits until every file written so far on the file system that holds Path
// is on the disk: one wait for hundreds of files, where a wait for each file
// costs a disk round trip apiece. False when the system cannot (the caller
// then waits file by file) or a write failed.
bool SyncFileSystemOf(const QString &path)
{
    const int handle = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (handle < 0)
        return false;
    const bool synced = ::syncfs(handle) == 0;
    ::close(handle);
    return synced;
}

} // namespace

bool FlushWritten(const QStringList &paths, QString &failed)
{
    QList<dev_t> synced;
    for (const QString &path : paths) {
        struct stat info = {};
        const bool found = ::stat(QFile::encodeName(path).constData(), &info) == 0;
        if (found && synced.contains(info.st_dev))
            continue;
        if (found && SyncFileSystemOf(path)) {
            synced << info.st_dev;
            continue;
        }
        if (!SyncFile(path)) {
            failed = path;
            return false;
        }
    }
    return true;
}

void TakePermissions(const QString &old, const QString &made)
{
    struct stat oldInfo = {};
    struct stat madeInfo = {};
    if (::lstat(QFile::encodeName(old).constData(), &oldInfo) != 0 || !S_ISREG(oldInfo.st_mode) ||
        ::lstat(QFile::encodeName(made).constData(), &madeInfo) != 0 || !S_ISREG(madeInfo.st_mode))
        return;
    if ((oldInfo.st_mode & 0777) != (madeInfo.st_mode & 0777))
        ::chmod(QFile::encodeName(made).constData(), oldInfo.st_mode & 0777);
}

bool SwapIntoPlace(const QString &temp, const QString &target)
{
    // One rename: the target is whole before it and after it.
    const QString existing = WinSys::ResolveFileName(target);
    const QString destination = QFileInfo(existing).isFile() ? existing : WinSys::ResolveFolderOf(target);
    if (QFileInfo(existing).isFile())
        TakePermissions(existing, temp);
    if (!WinSys::SysMoveFileEx(temp, destination)) {
        const int failure = Platform::GetLastError();
        WinSys::FileDelete(temp, false);
        Platform::SetLastError(failure);
        return false;
    }
    WinSys::FileCreateCaseSensitiveFileName(target);
    return true;
}

namespace {

// Temps (written whole) replace their targets as one set; KeepOld: each old
// file stays as its target's ".Bak".
bool SwapTogether(const QStringList &temps, const QStringList &targets, bool keepOld)
{
    TFileSet set;
    for (qsizetype i = 0; i < temps.size(); ++i) {
        const QString existing = WinSys::ResolveFileName(targets[i]);
        const QString destination = QFileInfo(existing).isFile() ? existing : WinSys::ResolveFolderOf(targets[i]);
        set.Add(temps[i], destination, keepOld ? destination + kBackupSuffix : QString());
    }
    if (!set.Commit()) {
        const int failure = Platform::GetLastError();
        for (const QString &temp : temps)
            WinSys::FileDelete(temp, false);
        Platform::SetLastError(failure);
        return false;
    }
    set.Finish();
    // The names on disk take the spelling asked for.
    for (const QString &target : targets)
        WinSys::FileCreateCaseSensitiveFileName(target);
    return true;
}

} // namespace

bool SwapIntoPlaceKeepingBackup(const QString &temp, const QString &target)
{
    return SwapTogether({temp}, {target}, true);
}

bool ReplaceFile(const QString &target, const QByteArray &bytes)
{
    const QString temp = TempNameBeside(target);
    return WriteNewFile(temp, bytes) && SwapIntoPlace(temp, target);
}

bool ReplaceFiles(const QList<TNewFile> &files)
{
    QStringList temps, targets;
    for (const TNewFile &file : files) {
        temps << TempNameBeside(file.Target);
        targets << file.Target;
        if (!WriteNewFile(temps.last(), file.Bytes)) {
            const int failure = Platform::GetLastError();
            for (const QString &temp : std::as_const(temps))
                WinSys::FileDelete(temp, false);
            Platform::SetLastError(failure);
            return false;
        }
    }
    // One file alone is one rename.
    return temps.size() == 1 ? SwapIntoPlace(temps.first(), targets.first()) : SwapTogether(temps, targets, false);
}

bool RecoverInterruptedSet(const QStringList &targets)
{
    if (targets.isEmpty())
        return false;
    // A set saved through its journal is finished or undone from it.
    if (RecoverFileSets(WinSys::ExtractFilePath(targets.first())) > 0)
        return true;
    QStringList files;
    QStringList backups;
    bool everyBackup = true;
    for (const QString &target : targets) {
        const QString backup = WinSys::ResolveFileName(target + kBackupSuffix);
        if (!QFileInfo(backup).isFile()) {
            everyBackup = false;
            continue;
        }
        backups << backup;
        files << backup.chopped(kBackupSuffix.size());
    }
    if (backups.isEmpty())
        return false;
    if (!everyBackup) {
        RemoveLoneBackups(targets, files, backups);
        return false;
    }
    const bool whole = std::all_of(files.begin(), files.end(), [](const QString &f) { return QFileInfo(f).isFile(); }) &&
                       ShareOneStamp(files);
    if (whole) {
        for (auto backup = backups.crbegin(); backup != backups.crend(); ++backup)
            WinSys::FileDelete(*backup, false);
        return false;
    }
    for (qsizetype i = 0; i < files.size(); ++i) {
        // A file that was never replaced still is its backup's other name.
        if (SameFile(backups[i], files[i]))
            WinSys::FileDelete(backups[i], false);
        else
            WinSys::SysMoveFileEx(backups[i], files[i]);
    }
    return true;
}

int RemoveDeadRunTemps(const QString &folder, const QString &prefix, bool recursive)
{
    int removed = 0;
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return 0;
    // The names are matched here: a name filter would be compiled to a
    // regular expression at every start.
    const QString pattern = prefix + QStringLiteral("*.$$$");
    QDirIterator it(folder, QDir::Files | QDir::Hidden,
                    recursive ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    // A file a journal of its folder or of Folder names is the journal's
    // (its recovery could not finish yet): it stays for the next.
    QHash<QString, QStringList> named;
    const QStringList namedAtRoot = NamedByJournals(folder);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!Platform::MatchesNameFilter(it.fileName(), pattern, Qt::CaseInsensitive))
            continue;
        const QRegularExpressionMatch match = TempPattern().match(it.fileName());
        if (!match.hasMatch() || ProcessRuns(match.captured(1).toLongLong()))
            continue;
        const QString dir = it.fileInfo().absolutePath();
        if (!named.contains(dir))
            named.insert(dir, NamedByJournals(dir));
        const QString absolute = it.fileInfo().absoluteFilePath();
        if (named.value(dir).contains(absolute) || namedAtRoot.contains(absolute))
            continue;
        if (Platform::DeleteFile(path))
            ++removed;
    }
    if (removed > 0)
        WinSys::StartupLog(QStringLiteral("SafeSave: removed ") + QString::number(removed) +
                           QStringLiteral(" temporary files of interrupted runs in <") + folder + QLatin1Char('>'));
    return removed;
}

namespace {

// A name beside Target, clearly not the live file's, for what an interrupted
// save left of it: "<name>.Interrupted", numbered when taken.
QString LeftoverName(const QString &target)
{
    QString name = target + kInterruptedSuffix;
    for (int n = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n)
        name = target + kInterruptedSuffix + QLatin1Char('-') + QString::number(n);
    return name;
}

} // namespace

int RemoveLeftoverTemps(const QString &folder)
{
    // Sets replaced together are finished or undone first: their journals
    // name which temporary file is whose.
    RecoverFileSets(folder);
    const QDir dir(folder);
    const QStringList named = NamedByJournals(folder);
    const QDateTime old = QDateTime::currentDateTimeUtc().addSecs(-kOrphanTempSeconds);
    int removed = 0;
    for (const QFileInfo &info : Platform::EntryInfoList(dir, {QStringLiteral("*.$$$")}, QDir::Files | QDir::Hidden)) {
        if (named.contains(info.absoluteFilePath()))
            continue;
        const QRegularExpressionMatch match = TempPattern().match(info.fileName());
        const qint64 owner = match.hasMatch() ? match.captured(1).toLongLong() : 0;
        // Another copy of the program may be writing it right now.
        const bool orphan = owner > 0 ? !ProcessRuns(owner) : info.lastModified().toUTC() < old;
        if (!orphan)
            continue;
        // A temporary file no journal names may have been cut short: it never
        // becomes the live file. Where the live file is missing it may still
        // be all that is left of it, so it stays, under a name that says
        // what it is.
        const QString target = match.hasMatch() ? dir.filePath(info.fileName().left(match.capturedStart())) : QString();
        if (!target.isEmpty() && !QFileInfo::exists(WinSys::ResolveFileName(target))) {
            const QString aside = LeftoverName(target);
            if (Platform::MoveFile(info.filePath(), aside, false))
                WinSys::StartupLog(QStringLiteral("SafeSave: the temporary file <") + info.filePath() +
                                   QStringLiteral("> of an interrupted save is kept as <") + aside + QLatin1Char('>'));
            continue;
        }
        if (QFile::remove(info.filePath()))
            ++removed;
    }
    if (removed > 0)
        WinSys::StartupLog(QStringLiteral("SafeSave: removed ") + QString::number(removed) +
                           QStringLiteral(" temporary files of interrupted saves in <") + folder + QLatin1Char('>'));
    return removed;
}

} // namespace SafeSave
