#include "core/SafeSaveJournal.h"

#include "core/SafeSave.h"
#include "core/WinSysFiles.h"
#include "core/WinSysLog.h"
#include "core/WinSysNames.h"
#include "platform/FileApi.h"
#include "platform/FileFaults.h"
#include "platform/FileNameResolver.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SafeSave {

namespace {

using Platform::FileFaults::Op;

const QByteArray kJournalHeader = "Valdrune file set 1";
const QByteArray kEndMark = "end";
const QByteArray kCommitMark = "commit";
const QByteArray kRollbackMark = "rollback";

QString WithoutSlash(QString path)
{
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

QString Absolute(const QString &path)
{
    return path.isEmpty() ? QString() : WithoutSlash(QFileInfo(path).absoluteFilePath());
}

bool Exists(const QString &path)
{
    return !path.isEmpty() && (QFileInfo::exists(path) || QFileInfo(path).isSymLink());
}

bool IsPlainFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && !info.isSymLink();
}

// The two names are one file (as after a link or an interrupted rename), a
// symbolic link compared as itself.
bool SameDirectoryEntry(const QString &a, const QString &b)
{
    struct stat first = {};
    struct stat second = {};
    return ::lstat(QFile::encodeName(a).constData(), &first) == 0 &&
           ::lstat(QFile::encodeName(b).constData(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// "device:inode" of an entry (not following a link); empty when missing.
QByteArray IdOf(const QString &path)
{
    struct stat info = {};
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return QByteArray::number(quint64(info.st_dev)) + ':' + QByteArray::number(quint64(info.st_ino));
}

std::atomic<bool> g_folderExchange{true};

QByteArray BootId()
{
    QFile file(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}

// The fields of /proc/<pid>/stat after the name (field 3, the state, first;
// empty when the process is gone). The name in field 2 may hold blanks and
// brackets, so the count starts after its last ")".
QList<QByteArray> StatFieldsOf(qint64 pid)
{
    QFile file(QStringLiteral("/proc/") + QString::number(pid) + QStringLiteral("/stat"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray stat = file.readAll();
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return {};
    return stat.mid(close + 2).split(' ');
}

// Field 22 of /proc/<pid>/stat: the twentieth after the name.
quint64 StartTimeOf(qint64 pid)
{
    const QList<QByteArray> fields = StatFieldsOf(pid);
    return fields.size() > 19 ? fields[19].toULongLong() : 0;
}

// A rename that the fault hook of the file layer sees (and a crash test
// counts); a file's waits out a moment of sharing (a synchronisation service
// reading it) as every save does.
bool Move(const QString &from, const QString &to, bool replace)
{
    const QFileInfo source(from);
    if (source.isFile() && !source.isSymLink() && (replace || !Exists(to)))
        return WinSys::SysMoveFileEx(from, to);
    return Platform::MoveFile(from, to, replace);
}

// File or folder with everything in it; true when nothing is left.
bool RemoveEntry(const QString &path)
{
    if (!Exists(path))
        return true;
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink()) {
        if (Platform::FileFaults::Inject(Op::RemoveFolder, path) != 0)
            return false;
        return QDir(path).removeRecursively();
    }
    if (Platform::DeleteFile(path))
        return true;
    // A read-only old copy still goes: it is the program's own.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    return Platform::DeleteFile(path);
}

// The old Target is kept under Kept: a file as a second name of itself, so
// that Target is never missing while the new one moves over it; a folder (or
// a file on a file system without links) moved aside.
bool KeepOld(const QString &target, const QString &kept)
{
    if (IsPlainFile(target)) {
        if (Platform::FileFaults::Inject(Op::Move, target) != 0)
            return false;
        if (::link(QFile::encodeName(target).constData(), QFile::encodeName(kept).constData()) == 0)
            return true;
    }
    return Move(target, kept, false);
}

// A name beside Target for its old copy: a temporary file's name, and for a
// folder the same name hidden, so that no scan of the folder takes it for a
// module.
QString KeptName(const QString &target, bool folder)
{
    const QString temp = TempNameBeside(target);
    if (!folder)
        return temp;
    return WinSys::PathCombine(WinSys::ExtractFilePath(temp), QLatin1Char('.') + WinSys::ExtractFileName(temp));
}

QString JournalName(const QString &folder)
{
    static std::atomic<quint64> count{0};
    return WinSys::PathCombine(WinSys::MakePath(folder), QStringLiteral(".FileSet-") + QString::number(::getpid()) +
                                                             QLatin1Char('-') + QString::number(++count) +
                                                             kJournalSuffix);
}

// The journal's name in its folder reaches the disk with it.
void SyncFolder(const QString &folder)
{
    const int handle = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
        return;
    ::fsync(handle);
    ::close(handle);
}

bool AppendToFile(const QString &path, const QByteArray &bytes, Platform::FileDisposition disposition)
{
    const Platform::FileHandle handle = Platform::OpenFile(path, Platform::FileAccess::Write,
                                                           Platform::FileShare::Exclusive, disposition);
    if (handle == Platform::kInvalidHandle)
        return false;
    bool written = Platform::SeekFile(handle, Platform::HandleFileSize(handle)) >= 0 &&
                   Platform::WriteFile(handle, bytes.constData(), bytes.size()) == bytes.size() &&
                   Platform::FlushFile(handle);
    written = Platform::CloseFile(handle) && written;
    return written;
}

QByteArray Field(const QString &path) { return QUrl::toPercentEncoding(path, "/"); }
QString FromField(const QByteArray &field) { return QUrl::fromPercentEncoding(field); }

// ---------------------------------------------------------------- one entry

// The new folder already stands at the target (exchanged), and the old one
// still under the new one's name.
bool ExchangedAndNotAside(const TFileSet::TEntry &entry)
{
    return !entry.NewId.isEmpty() && Exists(entry.New) && !Exists(entry.Kept) && IdOf(entry.Target) == entry.NewId;
}

bool SwapIn(const TFileSet::TEntry &entry)
{
    // A target that only goes is moved aside whole.
    if (entry.New.isEmpty())
        return !Exists(entry.Target) || Move(entry.Target, entry.Kept, false);
    // A folder over a folder: one exchange, and the target is never missing;
    // the old folder then goes aside under its kept name.
    if (!entry.NewId.isEmpty() && g_folderExchange && Exists(entry.Target) && !Exists(entry.Kept) &&
        Platform::ExchangePaths(entry.New, entry.Target))
        return Move(entry.New, entry.Kept, false);
    if (entry.HadTarget && Exists(entry.Target) && !KeepOld(entry.Target, entry.Kept))
        return false;
    return Move(entry.New, entry.Target, true);
}

// Makes an entry old again, from any point of its swap. Live: the new entry
// goes back under its own name for its owner; otherwise it is removed.
bool RollBack(const TFileSet::TEntry &entry, bool live)
{
    // Stopped between the exchange and the move aside: the old folder goes
    // to its kept name first, and the set is where two renames leave it.
    if (ExchangedAndNotAside(entry) && !Move(entry.New, entry.Kept, false))
        return false;
    bool ok = true;
    const bool newMovedIn = !entry.New.isEmpty() && !Exists(entry.New) && Exists(entry.Target);
    if (Exists(entry.Kept)) {
        if (SameDirectoryEntry(entry.Kept, entry.Target)) {
            ok = RemoveEntry(entry.Kept);
        } else if (entry.OwnNew && IsPlainFile(entry.Kept) && (IsPlainFile(entry.Target) || !Exists(entry.Target))) {
            // One rename puts the old file back over the new one.
            ok = Move(entry.Kept, entry.Target, true);
        } else {
            // A new entry with nowhere to go back to is removed.
            if (newMovedIn && Move(entry.Target, entry.New, false))
                ok = true;
            else
                ok = entry.OwnNew ? RemoveEntry(entry.Target) : !Exists(entry.Target);
            ok = ok && Move(entry.Kept, entry.Target, true);
        }
    } else if (!entry.HadTarget && newMovedIn) {
        ok = Move(entry.Target, entry.New, false) || RemoveEntry(entry.Target);
    }
    if (!live && entry.OwnNew && !entry.New.isEmpty())
        ok = RemoveEntry(entry.New) && ok;
    return ok;
}

// Finishes the swap of an entry from any point after the commit mark.
bool RollForward(const TFileSet::TEntry &entry)
{
    // The new folder is in: what lies under its own name is the old one.
    if (ExchangedAndNotAside(entry))
        return Move(entry.New, entry.Kept, false);
    if (!entry.New.isEmpty() && Exists(entry.New)) {
        if (Exists(entry.Target) && !Exists(entry.Kept) && !KeepOld(entry.Target, entry.Kept))
            return false;
        return Move(entry.New, entry.Target, true);
    }
    if (entry.New.isEmpty() && Exists(entry.Target) && !Exists(entry.Kept))
        return Move(entry.Target, entry.Kept, false);
    return true;
}

// After every swap: the kept copy goes, or takes the name the caller keeps.
bool FinishEntry(const TFileSet::TEntry &entry)
{
    if (!Exists(entry.Kept) || SameDirectoryEntry(entry.Kept, entry.Target))
        return true;
    if (entry.KeepAs.isEmpty())
        return RemoveEntry(entry.Kept);
    const QFileInfo keepAs(entry.KeepAs);
    if (keepAs.isDir() && !keepAs.isSymLink() && !RemoveEntry(entry.KeepAs))
        return false;
    return Move(entry.Kept, entry.KeepAs, true);
}

// ---------------------------------------------------------------- journals

struct TJournal {
    qint64 Pid = 0;
    quint64 Start = 0;
    QByteArray Boot;
    QList<TFileSet::TEntry> Entries;
    bool Complete = false, Committed = false, RolledBack = false;
};

TJournal ReadJournal(const QString &path)
{
    TJournal journal;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return journal;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields[0] == "owner" && fields.size() >= 4) {
            journal.Pid = fields[1].toLongLong();
            journal.Start = fields[2].toULongLong();
            journal.Boot = fields[3];
        } else if (fields[0] == "entry" && fields.size() >= 7) {
            journal.Entries.append({FromField(fields[1]), FromField(fields[2]), FromField(fields[3]),
                                    FromField(fields[4]), fields[5] == "1", fields[6] == "1",
                                    fields.size() >= 8 ? fields[7] : QByteArray()});
        } else if (line == kEndMark) {
            journal.Complete = true;
        } else if (line == kCommitMark) {
            journal.Committed = journal.Complete;
        } else if (line == kRollbackMark) {
            journal.RolledBack = true;
        }
    }
    // A journal killed before its first line names its owner by its name
    // (".FileSet-<pid>-<n>.Jnl").
    if (journal.Pid == 0) {
        static const QRegularExpression owner(QStringLiteral("^\\.FileSet-(\\d+)-\\d+"));
        const QRegularExpressionMatch match = owner.match(QFileInfo(path).fileName());
        journal.Pid = match.hasMatch() ? match.captured(1).toLongLong() : 0;
    }
    return journal;
}

// The journals of this process's sets still under way (committed, not yet
// finished or undone): those of its sets that gave up are recovered like a
// dead run's.
QSet<QString> &OwnJournals()
{
    static QSet<QString> journals;
    return journals;
}

QMutex &OwnJournalsLock()
{
    static QMutex lock;
    return lock;
}

void SetOwnJournal(const QString &path, bool underWay)
{
    const QMutexLocker locker(&OwnJournalsLock());
    if (underWay)
        OwnJournals().insert(path);
    else
        OwnJournals().remove(path);
}

bool OwnerRuns(const TJournal &journal, const QString &path)
{
    if (journal.Pid <= 0 || (!journal.Boot.isEmpty() && journal.Boot != BootId()))
        return false;
    if (journal.Pid == ::getpid() && journal.Start == OwnStartTime()) {
        const QMutexLocker locker(&OwnJournalsLock());
        return OwnJournals().contains(path);
    }
    return ProcessRuns(journal.Pid, journal.Start);
}

// Every opening of a module looks here, and nearly always finds nothing: the
// folder's names are read straight from it, and only a hidden name is made a
// string and compared (as it is, not through a wildcard, which Qt would make
// a regular expression). Whatever is not a folder counts, in name order.
QStringList JournalsIn(const QString &folder)
{
    QStringList names;
    Platform::ForEachNameInFolder(folder, [&names](const char *entry) {
        if (entry[0] != '.')
            return;
        const QString name = QFile::decodeName(entry);
        if (name.startsWith(QLatin1String(".FileSet-"), Qt::CaseInsensitive) &&
            name.endsWith(kJournalSuffix, Qt::CaseInsensitive))
            names << name;
    });
    if (names.isEmpty())
        return names;
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int order = a.compare(b, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    });
    QStringList found;
    const QDir dir(folder);
    for (const QString &name : std::as_const(names))
        if (!QFileInfo(dir.filePath(name)).isDir())
            found << dir.filePath(name);
    return found;
}

bool Recover(const QString &path, const TJournal &journal)
{
    bool ok = true;
    if (journal.Committed && !journal.RolledBack) {
        for (const TFileSet::TEntry &entry : journal.Entries)
            ok = RollForward(entry) && ok;
        if (ok)
            for (const TFileSet::TEntry &entry : journal.Entries)
                ok = FinishEntry(entry) && ok;
    } else if (journal.RolledBack) {
        for (auto entry = journal.Entries.crbegin(); entry != journal.Entries.crend(); ++entry)
            ok = RollBack(*entry, false) && ok;
    } else {
        // Nothing was swapped before the commit mark: only the set's own new
        // entries go.
        for (const TFileSet::TEntry &entry : journal.Entries)
            if (entry.OwnNew)
                ok = RemoveEntry(entry.New) && ok;
    }
    if (ok)
        ok = Platform::DeleteFile(path);
    WinSys::StartupLog(QStringLiteral("SafeSave: ") +
                       (journal.Committed && !journal.RolledBack ? QStringLiteral("finished")
                                                                 : QStringLiteral("undid")) +
                       QStringLiteral(" the interrupted replacement of ") + QString::number(journal.Entries.size()) +
                       QStringLiteral(" entries of <") + path + QLatin1Char('>') +
                       (ok ? QString() : QStringLiteral("; not all of it, the journal stays for the next start")));
    return ok;
}

} // namespace

// ---------------------------------------------------------------- TFileSet

TFileSet::TFileSet(const QString &journalFolder) : journalFolder_(journalFolder) {}

TFileSet::~TFileSet()
{
    if (committed_ && asideOnly_)
        Undo();
    else if (committed_)
        Finish();
}

void TFileSet::Add(const QString &newEntry, const QString &target, const QString &keepAs)
{
    Q_ASSERT(!committed_);
    TEntry entry;
    entry.New = Absolute(newEntry);
    // An existing target keeps the spelling it has on the disk.
    const QString spelled = Absolute(target);
    const QString existing = WinSys::ResolveFileName(spelled);
    entry.Target = Exists(existing) ? Absolute(existing) : spelled;
    entry.KeepAs = Absolute(keepAs);
    const bool folder = QFileInfo(entry.Target).isDir() || (!entry.New.isEmpty() && QFileInfo(entry.New).isDir());
    entry.Kept = Absolute(KeptName(entry.Target, folder));
    entries_.append(entry);
}

void TFileSet::AddAside(const QString &target)
{
    Add(QString(), target);
    static std::atomic<quint64> count{0};
    entries_.last().Kept = entries_.last().Target + kAsideSuffix + QLatin1Char('-') + QString::number(::getpid()) +
                           QLatin1Char('-') + QString::number(++count);
    asideOnly_ = true;
}

void TFileSet::AddExisting(const QString &entry, const QString &target)
{
    Add(entry, target);
    entries_.last().OwnNew = false;
}

bool TFileSet::WriteJournal()
{
    const QString folder = journalFolder_.isEmpty() ? WinSys::ExtractFilePath(entries_.first().Target) : journalFolder_;
    journal_ = JournalName(folder);
    SetOwnJournal(journal_, true);
    QByteArray text = kJournalHeader + '\n';
    text += "owner\t" + QByteArray::number(::getpid()) + '\t' + QByteArray::number(OwnStartTime()) + '\t' + BootId() +
            '\n';
    for (const TEntry &entry : std::as_const(entries_))
        text += "entry\t" + Field(entry.New) + '\t' + Field(entry.Target) + '\t' + Field(entry.Kept) + '\t' +
                Field(entry.KeepAs) + '\t' + (entry.HadTarget ? '1' : '0') + '\t' + (entry.OwnNew ? '1' : '0') +
                (entry.NewId.isEmpty() ? QByteArray() : '\t' + entry.NewId) + '\n';
    text += kEndMark + '\n';
    // Whatever becomes of the run, the set is undone.
    if (asideOnly_)
        text += kRollbackMark + '\n';
    if (!AppendToFile(journal_, text, Platform::FileDisposition::CreateNew)) {
        Platform::DeleteFile(journal_);
        SetOwnJournal(journal_, false);
        journal_.clear();
        return false;
    }
    SyncFolder(folder);
    return true;
}

bool TFileSet::AppendMark(const char *mark)
{
    return AppendToFile(journal_, QByteArray(mark) + '\n', Platform::FileDisposition::OpenExisting);
}

bool TFileSet::Commit()
{
    Q_ASSERT(!committed_);
    if (entries_.isEmpty())
        return true;
    QStringList made;
    for (TEntry &entry : entries_) {
        entry.HadTarget = Exists(entry.Target);
        const QFileInfo target(entry.Target), newEntry(entry.New);
        const bool folders = entry.HadTarget && target.isDir() && !target.isSymLink() && !entry.New.isEmpty() &&
                             newEntry.isDir() && !newEntry.isSymLink();
        entry.NewId = folders ? IdOf(entry.New) : QByteArray();
        if (entry.New.isEmpty())
            continue;
        made << entry.New;
        if (entry.OwnNew && entry.HadTarget)
            TakePermissions(entry.Target, entry.New);
    }
    QString unsynced;
    if (!FlushWritten(made, unsynced)) {
        WinSys::StartupLog(QStringLiteral("SafeSave: <") + unsynced +
                           QStringLiteral("> did not reach the disk; its replacement is not made"));
        return false;
    }
    if (!WriteJournal())
        return false;
    if (!AppendMark("commit")) {
        Platform::DeleteFile(journal_);
        SetOwnJournal(journal_, false);
        journal_.clear();
        return false;
    }
    committed_ = true;
    for (qsizetype i = 0; i < entries_.size(); ++i) {
        if (SwapIn(entries_[i]))
            continue;
        const int failure = Platform::GetLastError();
        if (!Undo())
            WinSys::StartupLog(QStringLiteral("SafeSave: a failed replacement could not be undone; the journal <") +
                               journal_ + QStringLiteral("> stays for the next start"));
        Platform::SetLastError(failure);
        return false;
    }
    return true;
}

bool TFileSet::ReplacedAny() const
{
    return std::any_of(entries_.begin(), entries_.end(), [](const TEntry &e) { return e.HadTarget; });
}

bool TFileSet::Finish()
{
    if (!committed_)
        return true;
    committed_ = false;
    bool ok = true;
    for (const TEntry &entry : std::as_const(entries_))
        ok = FinishEntry(entry) && ok;
    if (ok)
        ok = Platform::DeleteFile(journal_);
    SetOwnJournal(journal_, false);
    if (!ok)
        WinSys::StartupLog(QStringLiteral("SafeSave: the old entries of a replacement could not all be removed; "
                                          "the journal <") +
                           journal_ + QStringLiteral("> stays for the next start"));
    return ok;
}

bool TFileSet::Undo()
{
    if (!committed_)
        return true;
    committed_ = false;
    // From here a recovery undoes the set as well.
    AppendMark("rollback");
    bool ok = true;
    for (auto entry = entries_.crbegin(); entry != entries_.crend(); ++entry)
        ok = RollBack(*entry, true) && ok;
    if (ok)
        ok = Platform::DeleteFile(journal_);
    SetOwnJournal(journal_, false);
    return ok;
}

// ---------------------------------------------------------------- recovery

int RecoverFileSets(const QString &folder)
{
    int recovered = 0;
    for (const QString &path : JournalsIn(folder)) {
        const TJournal journal = ReadJournal(path);
        // Another copy of the program (or this one) is in the middle of it.
        if (OwnerRuns(journal, path))
            continue;
        Recover(path, journal);
        ++recovered;
    }
    return recovered;
}

QStringList NamedByJournals(const QString &folder)
{
    QStringList names;
    for (const QString &path : JournalsIn(folder))
        for (const TFileSet::TEntry &entry : ReadJournal(path).Entries)
            names << entry.New << entry.Target << entry.Kept << entry.KeepAs;
    names.removeAll(QString());
    return names;
}

void SetFolderExchange(bool allowed) { g_folderExchange = allowed; }

quint64 OwnStartTime() { return StartTimeOf(::getpid()); }

bool ProcessRuns(qint64 pid, quint64 start)
{
    if (pid == ::getpid())
        return start == 0 || start == OwnStartTime();
    if (::kill(pid_t(pid), 0) != 0 && errno != EPERM)
        return false;
    // A killed process that its parent has not reaped yet still answers
    // kill(pid, 0), but it will never finish its work: its journal is left
    // to the recovery as any dead owner's is.
    const QList<QByteArray> fields = StatFieldsOf(pid);
    if (!fields.isEmpty() && (fields[0] == "Z" || fields[0] == "X" || fields[0] == "x"))
        return false;
    return start == 0 || (fields.size() > 19 && fields[19].toULongLong() == start);
}

} // namespace SafeSave
