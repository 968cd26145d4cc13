/*
 * Gives Windows-style file calls on top of POSIX ones. A handle is the descriptor itself; OpenFile
 * records its path in a table, and the entry lasts until CloseFile. Share modes are kept as locks
 * on marker bytes of the file, and DeleteFile and MoveFile look at the same locks to refuse a file
 * in use. A failure usually leaves its code in a per-thread variable, to be read before a later
 * call replaces it.
 */
#include "platform/FileApi.h"

#include "platform/FileFaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

using FileFaults::Op;

// Success does not reset this, except in OpenFile, so it has a meaning only after a call has
// reported failure.
thread_local int t_lastError = 0;

// Paths of the open handles, for the fault hook.
QHash<FileHandle, QString> &OpenPaths()
{
    // ReadFile, WriteFile, SeekFile and CloseFile accept a handle only while it is in this table.
    static QHash<FileHandle, QString> paths;
    return paths;
}

// Share state lives in read locks on single bytes far beyond any data:
// holding byte k says "this handle has read access" (k = 0), "has write
// access" (1), "denies others reading" (2), "denies others writing" (3).
constexpr off_t kShareBase = off_t(1) << 62;
// HasRead and HasWrite must stay neighbours: IsFileOpen tests both with one range of length 2.
enum ShareByte : off_t { HasRead = 0, HasWrite = 1, DeniesRead = 2, DeniesWrite = 3 };

QByteArray Native(const QString &path) { return QFile::encodeName(path); }

// Asks whether a write lock could be placed, because that collides with read locks of others.
// These locks belong to the open file and not to the process, so a second handle in the same
// process counts as another, while the handle's own locks do not. A query that fails counts as not
// held.
bool ByteHeldByOthers(int fd, off_t byte, off_t length = 1)
{
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = kShareBase + byte;
    lock.l_len = length;
    if (fcntl(fd, F_OFD_GETLK, &lock) != 0)
        return false;
    return lock.l_type != F_UNLCK;
}

// A read lock lets several handles hold the same byte at once. The call does not wait.
bool HoldByte(int fd, off_t byte)
{
    struct flock lock = {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = kShareBase + byte;
    lock.l_len = 1;
    return fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

bool Wants(FileAccess access, bool write)
{
    if (write)
        return access != FileAccess::Read;
    return access != FileAccess::Write;
}

// The first two tests ask whether others deny what this handle wants, the last two whether others
// already have what it would deny. For example, a reader that denies writing holds bytes 0 and 3:
// a second reader with DenyNone passes, but a writer finds byte 3 held and is refused.
bool ShareConflicts(int fd, FileAccess access, FileShare share)
{
    if (Wants(access, false) && ByteHeldByOthers(fd, DeniesRead))
        return true;
    if (Wants(access, true) && ByteHeldByOthers(fd, DeniesWrite))
        return true;
    if (share == FileShare::Exclusive && ByteHeldByOthers(fd, HasRead))
        return true;
    if (share != FileShare::DenyNone && ByteHeldByOthers(fd, HasWrite))
        return true;
    return false;
}

// There is no matching release, since the system drops the locks when the handle is closed.
void HoldShare(int fd, FileAccess access, FileShare share)
{
    if (Wants(access, false))
        HoldByte(fd, HasRead);
    if (Wants(access, true))
        HoldByte(fd, HasWrite);
    if (share == FileShare::Exclusive)
        HoldByte(fd, DeniesRead);
    if (share != FileShare::DenyNone)
        HoldByte(fd, DeniesWrite);
}

// Returns false so that a caller can fail in one statement; callers with another result add it
// after a comma.
bool Fail(int code)
{
    t_lastError = code;
    return false;
}

// Must directly follow the failed call, before anything else can change errno.
bool FailErrno() { return Fail(WinErrorFromErrno(errno)); }

// Tells a missing file from a missing folder, which ENOENT alone does not: for "/a/b/c.txt" the
// answer is FileNotFound if "/a/b" is a folder, otherwise PathNotFound.
int MissingCode(const QString &path)
{
    const QString parent = QFileInfo(path).absolutePath();
    return QFileInfo(parent).isDir() ? WinError::FileNotFound : WinError::PathNotFound;
}

// Only the owner's write bit counts; it plays the part of the Windows read-only attribute.
bool IsReadOnlyMode(mode_t mode) { return (mode & S_IWUSR) == 0; }

int OpenFlags(FileAccess access, FileDisposition disposition)
{
    int flags = O_CLOEXEC;
    // Write handles are opened for reading as well, so that they can hold
    // their share locks; the program never reads through them.
    flags |= access == FileAccess::Read ? O_RDONLY : O_RDWR;
    // O_TRUNC is left out on purpose for CreateAlways: opening would then empty the file before
    // the share check had run.
    if (disposition != FileDisposition::OpenExisting)
        flags |= O_CREAT;
    if (disposition == FileDisposition::CreateNew)
        flags |= O_EXCL | O_NOFOLLOW;
    return flags;
}

// QFile::copy does not overwrite, so an existing target has to go first.
bool CopyFileContents(const QString &from, const QString &to)
{
    QFile::remove(to);
    return QFile::copy(from, to);
}

} // namespace

int GetLastError() { return t_lastError; }

void SetLastError(int code) { t_lastError = code; }

QString SystemErrorText(int code)
{
    switch (code) {
    case WinError::FileNotFound: return QStringLiteral("The system cannot find the file specified.");
    case WinError::PathNotFound: return QStringLiteral("The system cannot find the path specified.");
    case WinError::TooManyOpenFiles: return QStringLiteral("The system cannot open the file.");
    case WinError::AccessDenied: return QStringLiteral("Access is denied.");
    case WinError::InvalidHandle: return QStringLiteral("The handle is invalid.");
    case WinError::NotSameDevice: return QStringLiteral("The system cannot move the file to a different disk drive.");
    case WinError::WriteFault: return QStringLiteral("The system cannot write to the specified device.");
    case WinError::ReadFault: return QStringLiteral("The system cannot read from the specified device.");
    case WinError::SharingViolation:
        return QStringLiteral("The process cannot access the file because it is being used by another process.");
    case WinError::DiskFull: return QStringLiteral("There is not enough space on the disk.");
    case WinError::InvalidName:
        return QStringLiteral("The filename, directory name, or volume label syntax is incorrect.");
    case WinError::DirNotEmpty: return QStringLiteral("The directory is not empty.");
    case WinError::AlreadyExists: return QStringLiteral("Cannot create a file when that file already exists.");
    case WinError::InvalidParameter: return QStringLiteral("The parameter is incorrect.");
    case WinError::InvalidWindowHandle: return QStringLiteral("Invalid window handle.");
    case WinError::InvalidOplockProtocol:
        return QStringLiteral("An invalid oplock acknowledgment was received by the system.");
    default: return QString();
    }
}

// Unlisted errors become AccessDenied, so an unknown failure is not mistaken for success.
int WinErrorFromErrno(int error)
{
    switch (error) {
    case 0: return WinError::Success;
    case ENOENT: return WinError::FileNotFound;
    case ENOTDIR: return WinError::PathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return WinError::AccessDenied;
    case EMFILE:
    case ENFILE: return WinError::TooManyOpenFiles;
    case EBADF: return WinError::InvalidHandle;
    case EXDEV: return WinError::NotSameDevice;
    case ENOSPC: return WinError::DiskFull;
    case ENOTEMPTY: return WinError::DirNotEmpty;
    case EEXIST: return WinError::AlreadyExists;
    case ENAMETOOLONG: return WinError::InvalidName;
    case EAGAIN: return WinError::SharingViolation;
    default: return WinError::AccessDenied;
    }
}

FileHandle OpenFile(const QString &path, FileAccess access, FileShare share, FileDisposition disposition)
{
    if (path.isEmpty())
        return Fail(WinError::PathNotFound), kInvalidHandle;
    if (const int code = FileFaults::Inject(Op::Open, path))
        return Fail(code), kInvalidHandle;
    const QByteArray native = Native(path);
    struct stat info = {};
    const bool exists = ::stat(native.constData(), &info) == 0;
    // POSIX would open a folder for reading, so it is refused here.
    if (exists && S_ISDIR(info.st_mode))
        return Fail(WinError::AccessDenied), kInvalidHandle;
    // Checked by hand because a privileged user could open the file for writing despite its mode.
    if (exists && access != FileAccess::Read && IsReadOnlyMode(info.st_mode))
        return Fail(WinError::AccessDenied), kInvalidHandle;
    if (!exists && disposition == FileDisposition::OpenExisting)
        return Fail(MissingCode(path)), kInvalidHandle;

    const int fd = ::open(native.constData(), OpenFlags(access, disposition), 0666);
    if (fd < 0) {
        // ENOENT can still come up when creating a file, namely when its folder is missing.
        const int code = errno == ENOENT ? MissingCode(path) : WinErrorFromErrno(errno);
        return Fail(code), kInvalidHandle;
    }
    if (ShareConflicts(fd, access, share)) {
        ::close(fd);
        return Fail(WinError::SharingViolation), kInvalidHandle;
    }
    // The order matters: conflicts are tested first, then the locks are taken, and only then is
    // the file emptied. A refused CreateAlways therefore leaves the contents as they were.
    HoldShare(fd, access, share);
    if (disposition == FileDisposition::CreateAlways && ::ftruncate(fd, 0) != 0) {
        const int code = WinErrorFromErrno(errno);
        ::close(fd);
        return Fail(code), kInvalidHandle;
    }
    OpenPaths().insert(fd, path);
    t_lastError = 0;
    return fd;
}

// Repeats short reads, so fewer bytes than asked for means the end of the file was reached, and 0
// that nothing was left. After an error the result is -1 even if some bytes had been read and the
// position has moved.
qint64 ReadFile(FileHandle handle, char *buffer, qint64 count)
{
    if (!OpenPaths().contains(handle))
        return Fail(WinError::InvalidHandle), -1;
    if (const int code = FileFaults::Inject(Op::Read, OpenPaths().value(handle)))
        return Fail(code), -1;
    qint64 total = 0;
    while (total < count) {
        const ssize_t got = ::read(handle, buffer + total, size_t(count - total));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return FailErrno(), -1;
        if (got == 0)
            break;
        total += got;
    }
    return total;
}

// The system may take only part of the data: if it accepts 60 of 100 bytes, the next round writes
// the other 40. After an error, earlier parts may already be in the file.
qint64 WriteFile(FileHandle handle, const char *buffer, qint64 count)
{
    if (!OpenPaths().contains(handle))
        return Fail(WinError::InvalidHandle), -1;
    if (const int code = FileFaults::Inject(Op::Write, OpenPaths().value(handle)))
        return Fail(code), -1;
    qint64 total = 0;
    while (total < count) {
        const ssize_t put = ::write(handle, buffer + total, size_t(count - total));
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            return FailErrno(), -1;
        total += put;
    }
    return total;
}

// The offset counts from the start and may lie past the end; the file grows only when something is
// written there.
qint64 SeekFile(FileHandle handle, qint64 offset)
{
    if (!OpenPaths().contains(handle))
        return Fail(WinError::InvalidHandle), -1;
    const off_t at = ::lseek(handle, off_t(offset), SEEK_SET);
    if (at < 0)
        return FailErrno(), -1;
    return qint64(at);
}

// Does not consult the path table; a bad descriptor shows up as EBADF, which becomes
// InvalidHandle.
qint64 FilePosition(FileHandle handle)
{
    const off_t at = ::lseek(handle, 0, SEEK_CUR);
    if (at < 0)
        return FailErrno(), -1;
    return qint64(at);
}

qint64 HandleFileSize(FileHandle handle)
{
    struct stat info = {};
    if (::fstat(handle, &info) != 0)
        return FailErrno(), -1;
    return qint64(info.st_size);
}

// Waits until the system has passed the file's data to the device, so it can be slow.
bool FlushFile(FileHandle handle)
{
    if (::fsync(handle) != 0)
        return FailErrno();
    return true;
}

// Leaves the position where it was. A size above the current one extends the file with zero bytes.
bool TruncateFile(FileHandle handle, qint64 size)
{
    if (::ftruncate(handle, off_t(size)) != 0)
        return FailErrno();
    return true;
}

bool CloseFile(FileHandle handle)
{
    // The entry goes before the close, because Linux frees the descriptor number even when close
    // reports an error and may give it to another file. A second CloseFile on the handle thus ends
    // with InvalidHandle.
    if (!OpenPaths().remove(handle))
        return Fail(WinError::InvalidHandle);
    if (::close(handle) != 0)
        return FailErrno();
    return true;
}

// Creates missing parents too, and succeeds when the folder already exists.
bool CreateFolderPath(const QString &folder)
{
    if (const int code = FileFaults::Inject(Op::MakeFolder, folder))
        return Fail(code);
    if (QDir().mkpath(folder))
        return true;
    return Fail(WinError::PathNotFound);
}

// Removes only an empty folder; one with contents is reported as DirNotEmpty.
bool RemoveFolder(const QString &folder)
{
    if (const int code = FileFaults::Inject(Op::RemoveFolder, folder))
        return Fail(code);
    if (::rmdir(Native(folder).constData()) != 0)
        return FailErrno();
    return true;
}

// Looks at the link itself, so a link whose target is gone still counts.
bool IsSymLink(const QString &path)
{
    struct stat info = {};
    return ::lstat(Native(path).constData(), &info) == 0 && S_ISLNK(info.st_mode);
}

// The probe opens the file anew, so handles of this same process are found as well. Only handles
// that hold the marker locks are seen, and a file that cannot be opened for reading counts as not
// open.
bool IsFileOpen(const QString &path)
{
    const int fd = ::open(Native(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = ByteHeldByOthers(fd, HasRead, 2);
    ::close(fd);
    return held;
}

bool DeleteFile(const QString &path)
{
    if (const int code = FileFaults::Inject(Op::Delete, path))
        return Fail(code);
    struct stat info = {};
    // lstat makes a link be judged and deleted as itself, leaving its target alone.
    if (::lstat(Native(path).constData(), &info) != 0)
        return Fail(errno == ENOENT ? MissingCode(path) : WinErrorFromErrno(errno));
    if (S_ISDIR(info.st_mode))
        return Fail(WinError::AccessDenied);
    // unlink depends on the folder's permissions and ignores the file's own mode and open handles,
    // so both Windows rules are applied here.
    if (!S_ISLNK(info.st_mode) && IsReadOnlyMode(info.st_mode))
        return Fail(WinError::AccessDenied);
    if (S_ISREG(info.st_mode) && IsFileOpen(path))
        return Fail(WinError::SharingViolation);
    if (::unlink(Native(path).constData()) != 0)
        return FailErrno();
    return true;
}

// Swaps the two names in one atomic step, so neither is missing in between. Both must exist on the
// same file system. The fault hook is asked about the first path only.
bool ExchangePaths(const QString &first, const QString &second)
{
    if (const int code = FileFaults::Inject(Op::Move, first))
        return Fail(code);
    if (::renameat2(AT_FDCWD, Native(first).constData(), AT_FDCWD, Native(second).constData(), RENAME_EXCHANGE) == 0)
        return true;
    return FailErrno();
}

bool MoveFile(const QString &from, const QString &to, bool replaceExisting)
{
    if (const int code = FileFaults::Inject(Op::Move, from))
        return Fail(code);
    struct stat source = {};
    if (::lstat(Native(from).constData(), &source) != 0)
        return Fail(errno == ENOENT ? MissingCode(from) : WinErrorFromErrno(errno));
    if (S_ISREG(source.st_mode) && IsFileOpen(from))
        return Fail(WinError::SharingViolation);
    struct stat target = {};
    const bool targetExists = ::lstat(Native(to).constData(), &target) == 0;
    // Equal inode and device mean both names lead to one file, as when only the letter case
    // changes on a file system that ignores case. That is not a target in the way.
    const bool sameFile = targetExists && target.st_ino == source.st_ino && target.st_dev == source.st_dev;
    if (targetExists && !sameFile) {
        // rename would replace an existing file without asking, so the refusals have to come
        // before it.
        if (!replaceExisting || S_ISDIR(target.st_mode))
            return Fail(WinError::AlreadyExists);
        if (IsReadOnlyMode(target.st_mode) && !S_ISLNK(target.st_mode))
            return Fail(WinError::AccessDenied);
        if (S_ISREG(target.st_mode) && IsFileOpen(to))
            return Fail(WinError::SharingViolation);
    }
    if (::rename(Native(from).constData(), Native(to).constData()) == 0)
        return true;
    // EXDEV means the paths lie on different file systems. Only then is the move done as copy and
    // delete, and not for folders.
    if (errno != EXDEV)
        return FailErrno();
    if (S_ISDIR(source.st_mode))
        return Fail(WinError::NotSameDevice);
    if (!CopyFileContents(from, to))
        return Fail(WinError::WriteFault);
    // The copy would otherwise carry the time of copying. The result is not checked, so a failure
    // here does not stop the move.
    CopyLastWriteTime(from, to);
    // The source goes last, so a failed copy does not cost the original.
    if (::unlink(Native(from).constData()) != 0)
        return FailErrno();
    return true;
}

// Follows links, so apart from the name test for Hidden a link reports its target's attributes.
// Normal is given only when no other attribute applies.
quint32 GetFileAttributes(const QString &path)
{
    struct stat info = {};
    if (path.isEmpty() || ::stat(Native(path).constData(), &info) != 0) {
        Fail(path.isEmpty() ? WinError::PathNotFound : MissingCode(path));
        return FileAttribute::Invalid;
    }
    quint32 attributes = 0;
    if (S_ISDIR(info.st_mode))
        attributes |= FileAttribute::Directory;
    if (IsReadOnlyMode(info.st_mode))
        attributes |= FileAttribute::ReadOnly;
    if (QFileInfo(path).fileName().startsWith(QLatin1Char('.')))
        attributes |= FileAttribute::Hidden;
    if (attributes == 0)
        attributes = FileAttribute::Normal;
    return attributes;
}

// Acts on ReadOnly alone and ignores the other attributes. Setting it turns mode 0664 into 0444;
// clearing it gives back only the owner's bit, hence 0644.
bool SetFileAttributes(const QString &path, quint32 attributes)
{
    if (const int code = FileFaults::Inject(Op::SetAttributes, path))
        return Fail(code);
    struct stat info = {};
    const QByteArray native = Native(path);
    if (::stat(native.constData(), &info) != 0)
        return Fail(errno == ENOENT ? MissingCode(path) : WinErrorFromErrno(errno));
    mode_t mode = info.st_mode & 07777;
    if (attributes & FileAttribute::ReadOnly) {
        mode &= ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH);
    } else if (IsReadOnlyMode(info.st_mode)) {
        mode |= S_IWUSR;
    }
    if (mode != (info.st_mode & 07777) && ::chmod(native.constData(), mode) != 0)
        return FailErrno();
    return true;
}

QDateTime GetLastWriteTime(const QString &path)
{
    struct stat info = {};
    if (::stat(Native(path).constData(), &info) != 0) {
        Fail(MissingCode(path));
        return QDateTime();
    }
    // Drops what is finer than a millisecond.
    const qint64 ms = qint64(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000;
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

// The change time is part of the stamp because it moves even when a program sets the modified time
// back. On failure the stamp is empty, and neither the last error nor the changed value is
// touched.
QByteArray FileStamp(const QString &path, qint64 *changed)
{
    struct stat info = {};
    if (::stat(Native(path).constData(), &info) != 0)
        return QByteArray();
    const auto ns = [](const timespec &t) { return qint64(t.tv_sec) * 1000000000 + t.tv_nsec; };
    if (changed)
        *changed = ns(info.st_ctim) / 1000000;
    // "device:inode:size:modified:changed" in decimal, written into one
    // buffer: a module opening makes three of these.
    char text[5 * 21];
    // A value takes at most 20 characters, so five values and four colons make 104, which fits the
    // 105 bytes.
    char *at = text;
    const auto put = [&](auto value, bool last) {
        at = std::to_chars(at, text + sizeof text - 1, value).ptr;
        if (!last)
            *at++ = ':';
    };
    put(quint64(info.st_dev), false);
    put(quint64(info.st_ino), false);
    put(qint64(info.st_size), false);
    put(ns(info.st_mtim), false);
    put(ns(info.st_ctim), true);
    return QByteArray(text, at - text);
}

bool SetLastWriteTime(const QString &path, const QDateTime &time)
{
    if (const int code = FileFaults::Inject(Op::SetTime, path))
        return Fail(code);
    if (!time.isValid())
        return Fail(WinError::InvalidName);
    const qint64 ms = time.toMSecsSinceEpoch();
    struct timespec times[2];
    times[0].tv_sec = 0;
    // Leaves the access time as it is.
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = time_t(ms / 1000);
    times[1].tv_nsec = long(ms % 1000) * 1000000;
    // The nanoseconds must not be negative, so a time before 1970 borrows a second: -1500 ms
    // splits into -1 s and -500000000 ns, and becomes -2 s and 500000000 ns.
    if (ms < 0 && times[1].tv_nsec != 0) {
        times[1].tv_sec -= 1;
        times[1].tv_nsec += 1000000000;
    }
    if (::utimensat(AT_FDCWD, Native(path).constData(), times, 0) != 0)
        return FailErrno();
    return true;
}

bool CopyLastWriteTime(const QString &from, const QString &to)
{
    if (const int code = FileFaults::Inject(Op::SetTime, to))
        return Fail(code);
    struct stat info = {};
    if (::stat(Native(from).constData(), &info) != 0)
        return FailErrno();
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    // Passes the time on in full nanoseconds, where GetLastWriteTime followed by SetLastWriteTime
    // would keep only milliseconds.
    times[1] = info.st_mtim;
    if (::utimensat(AT_FDCWD, Native(to).constData(), times, 0) != 0)
        return FailErrno();
    return true;
}

} // namespace Platform
