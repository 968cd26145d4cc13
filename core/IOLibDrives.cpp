/*
 * Answers questions about volumes and free space by asking the file system that holds a path. The
 * path need not exist: NearestExistingFolder climbs to the closest folder that does, and the mount
 * behind it gives the free bytes or the read-only state. Two replaceable probes stand in front of
 * the real volume list and the real free-space query; GetDiskClusterSize feels the second one too,
 * because it measures through GetDiskFreeSpace. Drive-letter questions end in IsDriveExistsEx,
 * which is constantly false.
 */
#include "core/IOLibDrives.h"

#include "core/IOLibFileDates.h"
#include "core/WinSysFiles.h"
#include "core/WinSysHandles.h"
#include "core/WinSysNames.h"
#include "platform/MountInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace IOLib {

namespace {

QString NearestExistingFolder(const QString &path)
{
    QString folder = WinSys::UnMakePath(WinSys::ResolveFileName(path));
    while (!folder.isEmpty() && !QFileInfo(folder).isDir()) {
        const qsizetype slash = folder.lastIndexOf(QLatin1Char('/'));
        // Cuts one part per round: with only "/home/a" present, "/home/a/new/f" becomes
        // "/home/a/new", then "/home/a". A slash at position 0 or none at all leads to "/", which
        // exists and ends the loop.
        folder = slash <= 0 ? QStringLiteral("/") : folder.left(slash);
    }
    return folder;
}

TVolumeProbe &VolumeProbe()
{
    // A static inside the function is made on first use, so a probe can be set before this file's
    // own globals would be ready.
    static TVolumeProbe probe;
    return probe;
}

TFreeSpaceProbe &FreeSpaceProbe()
{
    static TFreeSpaceProbe probe;
    return probe;
}

// Where desktops mount removable media for the user, and the classic place
// for hand-made mounts.
QStringList RemovableMediaFolders()
{
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("LOGNAME");
    QStringList folders;
    if (!user.isEmpty())
        folders << QStringLiteral("/media/") + user << QStringLiteral("/run/media/") + user;
    folders << QStringLiteral("/mnt");
    return folders;
}

QString WithSlash(const QString &folder) { return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'); }

QStringList ProbeVolumes()
{
    QStringList roots;
    for (const QString &folder : RemovableMediaFolders())
        for (const QString &name : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            roots << WithSlash(folder + QLatin1Char('/') + name);
    // The root file system holds the system itself, not the documents a
    // link written for another computer's drive may name.
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady() && !volume.isRoot())
            roots << WithSlash(volume.rootPath());
    // Keeps the first of equal entries, so a removable volume that is also listed as mounted stays
    // in the leading group.
    roots.removeDuplicates();
    return roots;
}

} // namespace

QStringList MountedVolumeRoots() { return VolumeProbe() ? VolumeProbe()() : ProbeVolumes(); }

void SetVolumeProbe(TVolumeProbe probe) { VolumeProbe() = std::move(probe); }

bool IsRemovableVolumePath(const QString &path)
{
    // The added slash keeps "/mnt2/x" from passing as a path under "/mnt".
    for (const QString &folder : RemovableMediaFolders())
        if (path.startsWith(folder + QLatin1Char('/')))
            return true;
    return false;
}

void SetFreeSpaceProbe(TFreeSpaceProbe probe) { FreeSpaceProbe() = std::move(probe); }

bool IsDrivePath(const QString &path)
{
    // The limit of 128 leaves ASCII letters only, since isLetter also accepts letters of other
    // scripts.
    return path.size() >= 2 && path[1] == QLatin1Char(':') && path[0].isLetter() && path[0].unicode() < 128;
}

bool IsDriveExists(QChar letter) { return DriveExistsEx::IsDriveExistsEx(letter); }

qint64 GetDiskFreeSpace(const QString &path)
{
    // These forms are refused before the probe is asked, so a replaced probe does not see them.
    if (path.startsWith(QLatin1String("//")) || path.startsWith(QLatin1String("\\\\")) || IsDrivePath(path))
        return -1;
    if (FreeSpaceProbe())
        return FreeSpaceProbe()(path);
    const QString folder = NearestExistingFolder(path.isEmpty() ? QDir::currentPath() : path);
    if (folder.isEmpty())
        return -1;
    return Platform::MountInfo::AvailableBytes(folder);
}

bool IsOnProgramDisc(const QString &path)
{
    if (IsDVDPath(path))
        return true;
    const QString folder = NearestExistingFolder(path);
    if (folder.isEmpty())
        return false;
    const std::optional<Platform::MountInfo::TMount> mount = Platform::MountInfo::MountOf(folder);
    // Without a known mount the answer is false, and the path is treated as ordinary storage.
    return mount && (mount->ReadOnly || Platform::MountInfo::IsDiscFileSystem(mount->FileSystem));
}

int GetDiskClusterSize(const QString &dir)
{
    constexpr int kSmallest = 4096;
    const QString file =
        WinSys::PathCombine(dir, GetTempFileName(QStringLiteral("ClusterSize"), QStringLiteral("IOLib.GetDiskClusterSize")));
    const WinSys::FileHandle handle = WinSys::F_Open(file, WinSys::kOpenWrite, true);
    if (!WinSys::F_IsValidFileHandle(handle))
        return kSmallest;
    // Taken after the file is opened, so that the difference covers the written byte and not the
    // creation of the file.
    const qint64 before = GetDiskFreeSpace(dir);
    WinSys::F_Write(handle, " ", 1);
    // The byte has to reach the disk before the second reading, or the file system may not have
    // given it a block yet.
    Platform::FlushFile(handle);
    WinSys::F_Close(handle);
    const qint64 after = GetDiskFreeSpace(dir);
    WinSys::FileDelete(file, true);
    if (before < 0 || after < 0)
        return kSmallest;
    const qint64 taken = before - after;
    // A drop of 8192 bytes gives 8192. Other programs may write or delete meanwhile, so a
    // negative, small or huge difference falls back to 4096; the upper bound of 1 GiB also keeps
    // the cast to int in range.
    return taken > kSmallest && taken < (qint64(1) << 30) ? int(taken) : kSmallest;
}

} // namespace IOLib

namespace DriveExistsEx {
bool IsDriveExistsEx(QChar) { return false; }
} // namespace DriveExistsEx

namespace WinSys {
bool SysGetDriveType(QChar letter) { return DriveExistsEx::IsDriveExistsEx(letter); }
void SysGetDriveTypeClear() {}
} // namespace WinSys
