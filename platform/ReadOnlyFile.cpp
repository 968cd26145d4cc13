/*
 * Opens a file through plain system calls and reads it, keeping the descriptor, the size and the
 * last error number as its whole state. The constructor either takes ownership of an open
 * descriptor or leaves fd_ at -1 with error_ set, and the reading methods check for that first.
 * ReadAll is built on Read, whose short count means end of file.
 */
#include "platform/ReadOnlyFile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

TReadOnlyFile::TReadOnlyFile(const QString &path)
{
    if (path.isEmpty()) {
        error_ = ENOENT;
        return;
    }
    int fd;
    do
        fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        error_ = errno;
        return;
    }
    // Zeroed so that a failed fstat does not look like a directory and errno is the error kept.
    // The check is needed because a read-only open of a directory succeeds.
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        error_ = S_ISDIR(info.st_mode) ? EISDIR : errno;
        ::close(fd);
        return;
    }
    fd_ = fd;
    // Pipes and devices count as size 0, which ReadAll takes as a guess only.
    size_ = S_ISREG(info.st_mode) ? qint64(info.st_size) : 0;
}

TReadOnlyFile::~TReadOnlyFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

qint64 TReadOnlyFile::Read(char *buffer, qint64 count)
{
    if (fd_ < 0) {
        error_ = EBADF;
        return -1;
    }
    qint64 done = 0;
    while (done < count) {
        const ssize_t n = ::read(fd_, buffer + done, size_t(count - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error_ = errno;
            return -1;
        }
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

QByteArray TReadOnlyFile::ReadAll(bool &ok)
{
    ok = false;
    QByteArray bytes;
    if (fd_ < 0) {
        error_ = EBADF;
        return bytes;
    }
    // The size is only a first guess: a file that grows while it is read (or
    // one of the system's, which tell no size) is read to its end.
    qsizetype have = 0;
    // The spare byte lets one pass prove the end: 100 bytes leave a buffer of 101 unfilled. With
    // size 0 and 5 bytes to read, the buffer grows 1, 2, 4, 8.
    bytes.resize(qsizetype(std::max<qint64>(size_, 0)) + 1);
    for (;;) {
        if (have == bytes.size())
            bytes.resize(bytes.size() * 2);
        const qint64 n = Read(bytes.data() + have, bytes.size() - have);
        if (n < 0) {
            bytes.truncate(have);
            return bytes;
        }
        have += qsizetype(n);
        if (have < bytes.size())
            break;
    }
    bytes.truncate(have);
    ok = true;
    return bytes;
}

QString TReadOnlyFile::ErrorString() const
{
    return error_ == 0 ? QString() : QString::fromLocal8Bit(std::strerror(error_));
}

} // namespace Platform
