#include "core/IOLibDrives.h"

#include "core/IOLibFileDates.h"
#include "core/WinSysFiles.h"
#include "core/WinSysHandles.h"
#include "core/WinSysNames.h"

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
        folder = slash <= 0 ? QStringLiteral("/") : folder.left(slash);
    }
    return folder;
}

} // namespace

bool IsDrivePath(const QString &path)
{
    return path.size() >= 2 && path[1] == QLatin1Char(':') && path[0].isLetter() && path[0].unicode() < 128;
}

bool IsDriveExists(QChar letter) { return DriveExistsEx::IsDriveExistsEx(letter); }

qint64 GetDiskFreeSpace(const QString &path)
{
    if (path.startsWith(QLatin1String("//")) || path.startsWith(QLatin1String("\\\\")) || IsDrivePath(path))
        return -1;
    const QString folder = NearestExistingFolder(path.isEmpty() ? QDir::currentPath() : path);
    if (folder.isEmpty())
        return -1;
    QStorageInfo storage(folder);
    storage.refresh();
    return storage.isValid() ? storage.bytesAvailable() : -1;
}

int GetDiskClusterSize(const QString &dir)
{
    constexpr int kSmallest = 4096;
    const QString file =
        WinSys::PathCombine(dir, GetTempFileName(QStringLiteral("ClusterSize"), QStringLiteral("IOLib.GetDiskClusterSize")));
    const WinSys::FileHandle handle = WinSys::F_Open(file, WinSys::kOpenWrite, true);
    if (!WinSys::F_IsValidFileHandle(handle))
        return kSmallest;
    const qint64 before = GetDiskFreeSpace(dir);
    WinSys::F_Write(handle, " ", 1);
    Platform::FlushFile(handle);
    WinSys::F_Close(handle);
    const qint64 after = GetDiskFreeSpace(dir);
    WinSys::FileDelete(file, true);
    if (before < 0 || after < 0)
        return kSmallest;
    const qint64 taken = before - after;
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
