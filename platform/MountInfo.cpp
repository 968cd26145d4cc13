/*
 * Finds the mount behind a path by parsing the kernel's mount table, and asks for free space
 * separately through statvfs. The path is made absolute and its links are followed first; then
 * each line is split into fields, its mount point unescaped and compared with the path, and the
 * best match kept.
 */
#include "platform/MountInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <sys/statvfs.h>

namespace Platform::MountInfo {

namespace {

// Blanks, tabs, new lines and backslashes in a mount point are written as
// "\" and three octal digits.
QString Unescape(const QByteArray &field)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < field.size(); ++i) {
        // Three characters must follow the backslash: "\040" is octal for 32, a blank. "\777"
        // would be 511, more than a byte, so it stays as written.
        if (field.at(i) == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int value = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok && value < 256) {
                bytes.append(char(value));
                i += 3;
                continue;
            }
        }
        bytes.append(field.at(i));
    }
    return QString::fromLocal8Bit(bytes);
}

bool IsAtOrBelow(const QString &path, const QString &mountPoint)
{
    if (mountPoint == QLatin1String("/"))
        return true;
    // The added "/" keeps "/media/cd2" from counting as below "/media/cd".
    return path == mountPoint || path.startsWith(mountPoint + u'/');
}

} // namespace

std::optional<TMount> MountOf(const QString &Path, const QByteArray &MountInfoText)
{
    if (!QDir::isAbsolutePath(Path))
        return std::nullopt;
    const QString path = QDir::cleanPath(Path);
    std::optional<TMount> best;
    for (const QByteArray &line : MountInfoText.split('\n')) {
        // id parent major:minor root mount-point options [optional...] - type source super-options
        const QList<QByteArray> fields = line.simplified().split(' ');
        // The number of optional fields varies, so the type is found from the "-", at index 6 at
        // the earliest.
        const qsizetype separator = fields.indexOf("-");
        if (fields.size() < 6 || separator < 6 || separator + 1 >= fields.size())
            continue;
        TMount mount;
        mount.MountPoint = Unescape(fields.at(4));
        mount.FileSystem = QString::fromLatin1(fields.at(separator + 1));
        mount.ReadOnly = fields.at(5).split(',').contains("ro");
        if (!IsAtOrBelow(path, mount.MountPoint))
            continue;
        // For "/media/cd/a", "/media/cd" (9) beats "/" (1). Matches of equal length are the same
        // mount point, where ">=" lets the later line win.
        if (!best || mount.MountPoint.size() >= best->MountPoint.size())
            best = mount;
    }
    return best;
}

std::optional<TMount> MountOf(const QString &Path)
{
    QFile file(QStringLiteral("/proc/self/mountinfo"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // A path through a symbolic link lies where the link leads.
    QString path = QFileInfo(Path).absoluteFilePath();
    // Empty for a path that does not exist; the absolute path then serves.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (!canonical.isEmpty())
        path = canonical;
    return MountOf(path, file.readAll());
}

bool IsDiscFileSystem(const QString &FileSystem)
{
    return FileSystem == QLatin1String("iso9660") || FileSystem == QLatin1String("udf");
}

bool IsOnDisc(const QString &Path)
{
    const std::optional<TMount> mount = MountOf(Path);
    return mount && IsDiscFileSystem(mount->FileSystem);
}

qint64 AvailableBytes(const QString &Folder)
{
    struct statvfs volume {};
    if (Folder.isEmpty() || ::statvfs(QFile::encodeName(Folder).constData(), &volume) != 0)
        return -1;
    // Widened before multiplying, so the product is 64-bit: 1000 blocks of 4096 bytes give
    // 4096000.
    return qint64(volume.f_bavail) * qint64(volume.f_frsize);
}

} // namespace Platform::MountInfo
