#pragma once
// The mounted file systems as the kernel lists them (/proc/self/mountinfo):
// which one holds a path, its type and whether it is mounted read-only.
// Program discs (CD, DVD) are the "iso9660" and "udf" file systems.
#include <QByteArray>
#include <QString>

#include <optional>

namespace Platform::MountInfo {

struct TMount {
    QString MountPoint;  // without a trailing "/" except for "/" itself
    QString FileSystem;  // "ext4", "iso9660", ...
    bool ReadOnly = false;
};

// The mount that holds Path (absolute, "/"-separated; need not exist), from
// the text of a mountinfo file: the one with the longest mount point that
// is Path or a folder above it; the last such line wins (a later mount hides
// an earlier one on the same point). None for a relative path or no line.
std::optional<TMount> MountOf(const QString &Path, const QByteArray &MountInfoText);
// The same from this process's mount table.
std::optional<TMount> MountOf(const QString &Path);

// The file system is a disc's ("iso9660", "udf").
bool IsDiscFileSystem(const QString &FileSystem);
// Path lies on a mounted disc.
bool IsOnDisc(const QString &Path);
// Bytes an ordinary user may still write on the file system that holds
// Folder (statvfs); -1 when it cannot be asked.
qint64 AvailableBytes(const QString &Folder);

} // namespace Platform::MountInfo
