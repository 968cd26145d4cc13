#include "core/SafeSave.h"

#include "core/IOLibFileDates.h"
#include "core/WinSysFiles.h"
#include "core/WinSysLog.h"
#include "core/WinSysNames.h"
#include "platform/FileApi.h"
#include "platform/FindFiles.h"

#include <QFile>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace SafeSave {

namespace {

// Two stamps closer than this may read as one on a file system that keeps
// times to two seconds.
constexpr qint64 kStampDistanceMs = 2000;

// One file of a set on its way in.
struct TSwap {
    QString Temp;
    QString Target;       // as the caller spells it
    QString Destination;  // the old file's name on disk, or Target's spelling
    QString Backup;
    bool HadTarget = false;
    bool BackedUp = false;
    bool MovedIn = false;
};

TSwap Prepare(const QString &temp, const QString &target)
{
    TSwap swap;
    swap.Temp = temp;
    swap.Target = target;
    const QString existing = WinSys::ResolveFileName(target);
    swap.HadTarget = QFileInfo(existing).isFile();
    swap.Destination = swap.HadTarget ? existing : WinSys::ResolveFolderOf(target);
    swap.Backup = swap.Destination + kBackupSuffix;
    return swap;
}

// A second name for the old file: the target itself stays in place.
bool KeepBackup(const QString &target, const QString &backup)
{
    WinSys::FileDelete(backup, false);
    if (::link(QFile::encodeName(target).constData(), QFile::encodeName(backup).constData()) == 0)
        return true;
    return QFile::copy(target, backup);
}

// A time for the new files that no old file of the set has.
QDateTime SaveStamp(const QList<TSwap> &set)
{
    QList<QDateTime> old;
    for (const TSwap &swap : set)
        if (swap.HadTarget)
            old.append(Platform::GetLastWriteTime(swap.Destination));
    std::sort(old.begin(), old.end());
    QDateTime stamp = QDateTime::currentDateTimeUtc();
    for (const QDateTime &time : std::as_const(old))
        if (time.isValid() && qAbs(time.msecsTo(stamp)) < kStampDistanceMs)
            stamp = time.addMSecs(kStampDistanceMs);
    return stamp;
}

void RemoveTemps(const QList<TSwap> &set)
{
    for (const TSwap &swap : set)
        WinSys::FileDelete(swap.Temp, false);
}

// The first backup goes last: without the others it marks nothing.
void RemoveBackups(const QList<TSwap> &set)
{
    for (auto swap = set.crbegin(); swap != set.crend(); ++swap)
        if (swap->BackedUp)
            WinSys::FileDelete(swap->Backup, false);
}

// Puts the old files back in place of the ones moved in; true when the old
// set is whole again.
bool PutBack(QList<TSwap> &set)
{
    bool whole = true;
    for (TSwap &swap : set) {
        if (!swap.MovedIn)
            continue;
        if (swap.BackedUp) {
            if (WinSys::SysMoveFileEx(swap.Backup, swap.Destination))
                swap.BackedUp = false;
            else
                whole = false;
        } else if (!swap.HadTarget) {
            WinSys::FileDelete(swap.Destination, false);
        }
    }
    return whole;
}

// KeepOldFile: the old file of a one-file set stays as its ".Bak".
bool SwapSet(QList<TSwap> &set, bool keepOldFile = false)
{
    const bool needsBackups = set.size() > 1 || keepOldFile;
    if (needsBackups) {
        for (TSwap &swap : set) {
            if (swap.HadTarget && !(swap.BackedUp = KeepBackup(swap.Destination, swap.Backup))) {
                RemoveTemps(set);
                RemoveBackups(set);
                return false;
            }
        }
        if (set.size() > 1) {
            const QDateTime stamp = SaveStamp(set);
            for (const TSwap &swap : std::as_const(set))
                Platform::SetLastWriteTime(swap.Temp, stamp);
        }
    }
    bool moved = true;
    for (TSwap &swap : set) {
        swap.MovedIn = WinSys::SysMoveFileEx(swap.Temp, swap.Destination);
        if (!(moved = swap.MovedIn))
            break;
    }
    if (moved) {
        if (!keepOldFile)
            RemoveBackups(set);
        // The names on disk take the spelling asked for; only now, so that a
        // backup's name still matches its file while a put-back may need it.
        for (const TSwap &swap : std::as_const(set))
            WinSys::FileCreateCaseSensitiveFileName(swap.Target);
        return true;
    }
    RemoveTemps(set);
    if (PutBack(set)) {
        RemoveBackups(set);
    } else {
        QStringList kept;
        for (const TSwap &swap : std::as_const(set))
            if (swap.BackedUp)
                kept << swap.Backup;
        WinSys::StartupLogWithTime(QStringLiteral("SafeSave: the old files could not be put back; kept for the next "
                                                  "load: <") + kept.join(QStringLiteral("> <")) + QLatin1Char('>'));
    }
    return false;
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

// The process id in a temporary name of TempNameBeside ("<name>-<pid>-<n>.$$$");
// 0 when the name has none.
qint64 TempOwner(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("-(\\d+)-\\d+\\.\\$\\$\\$$"));
    const QRegularExpressionMatch match = pattern.match(name);
    return match.hasMatch() ? match.captured(1).toLongLong() : 0;
}

bool ProcessRuns(qint64 pid)
{
    if (pid == ::getpid())
        return true;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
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

bool SwapIntoPlace(const QString &temp, const QString &target)
{
    QList<TSwap> set{Prepare(temp, target)};
    return SwapSet(set);
}

bool SwapIntoPlaceKeepingBackup(const QString &temp, const QString &target)
{
    QList<TSwap> set{Prepare(temp, target)};
    return SwapSet(set, true);
}

bool ReplaceFile(const QString &target, const QByteArray &bytes)
{
    const QString temp = TempNameBeside(target);
    return WriteNewFile(temp, bytes) && SwapIntoPlace(temp, target);
}

bool ReplaceFiles(const QList<TNewFile> &files)
{
    QList<TSwap> set;
    for (const TNewFile &file : files) {
        set.append(Prepare(TempNameBeside(file.Target), file.Target));
        if (!WriteNewFile(set.last().Temp, file.Bytes)) {
            RemoveTemps(set);
            return false;
        }
    }
    return SwapSet(set);
}

bool RecoverInterruptedSet(const QStringList &targets)
{
    if (targets.isEmpty())
        return false;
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

int RemoveLeftoverTemps(const QString &folder)
{
    const QDir dir(folder);
    const QDateTime old = QDateTime::currentDateTimeUtc().addSecs(-kOrphanTempSeconds);
    int removed = 0;
    for (const QFileInfo &info : Platform::EntryInfoList(dir, {QStringLiteral("*.$$$")}, QDir::Files | QDir::Hidden)) {
        const qint64 owner = TempOwner(info.fileName());
        // Another copy of the program may be writing it right now.
        const bool orphan = owner > 0 ? !ProcessRuns(owner) : info.lastModified().toUTC() < old;
        if (orphan && QFile::remove(info.filePath()))
            ++removed;
    }
    if (removed > 0)
        WinSys::StartupLog(QStringLiteral("SafeSave: removed ") + QString::number(removed) +
                           QStringLiteral(" temporary files of interrupted saves in <") + folder + QLatin1Char('>'));
    return removed;
}

} // namespace SafeSave
