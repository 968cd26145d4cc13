/*
 * Reads, replaces and dates files for the build, reporting every failure as a plain false without
 * a message.
 */
#include "compiler/BuildFileIO.h"

#include <QDateTime>
#include <QFile>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/stat.h>

namespace BuildFileIO {

bool ReadFileBytes(const QString &path, QByteArray &bytes)
{
    bytes.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    // The error state is checked after the read, since readAll itself gives no failure result; on
    // false the bytes may hold just a part of the file.
    return file.error() == QFileDevice::NoError;
}

bool WriteFileBytes(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A short write is cancelled, so the file already at the path stays as it was.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool CreateEmptyFile(const QString &path)
{
    return WriteFileBytes(path, QByteArray());
}

bool SetFolderDate(const QString &folder, const QDate &date)
{
    if (!date.isValid())
        return false;
    // Midnight is taken in the local time zone, so the stored seconds for one date differ between
    // zones.
    const qint64 seconds = QDateTime(date, QTime(0, 0)).toSecsSinceEpoch();
    struct timespec times[2];
    times[0].tv_sec = times[1].tv_sec = time_t(seconds);
    times[0].tv_nsec = times[1].tv_nsec = 0;
    return utimensat(AT_FDCWD, QFile::encodeName(folder).constData(), times, 0) == 0;
}

} // namespace BuildFileIO
