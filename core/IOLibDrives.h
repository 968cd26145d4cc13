#pragma once
// Drives and disk space. Linux has no drive letters: every drive probe answers
// "absent" (so a path that names a drive, "C:...", is not found and no search
// of drives finds anything), while free space and cluster size are read for
// the file system that holds a path.
#include <QChar>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

namespace IOLib {

// True when Path begins with a drive letter and a colon.
bool IsDrivePath(const QString &path);
bool IsDriveExists(QChar letter);
// Free bytes for Path; -1 for a network path ("//server/...") or a drive
// letter, since no drive exists.
qint64 GetDiskFreeSpace(const QString &path);
// The path lies on a program disc: it has the disc's folder layout
// (IsDVDPath), or its file system is a disc's or is mounted read-only, so
// nothing there can be deleted or replaced.
bool IsOnProgramDisc(const QString &path);
// The space one small file takes in Dir, at least 4096.
int GetDiskClusterSize(const QString &dir);

// The probe that stands for drive letters: the roots of the mounted volumes,
// removable ones first (the folders in /media/$USER, /run/media/$USER and
// /mnt), then the other mounted file systems, each root once, with "/".
QStringList MountedVolumeRoots();
// Replaces the probe (tests give fake volume roots); empty restores it.
using TVolumeProbe = std::function<QStringList()>;
void SetVolumeProbe(TVolumeProbe probe);
// True when Path lies on one of the removable volumes' folders.
bool IsRemovableVolumePath(const QString &path);
// Replaces the free-space query behind GetDiskFreeSpace (tests make it fail);
// empty restores it.
using TFreeSpaceProbe = std::function<qint64(const QString &path)>;
void SetFreeSpaceProbe(TFreeSpaceProbe probe);

} // namespace IOLib

namespace DriveExistsEx {
bool IsDriveExistsEx(QChar letter);
} // namespace DriveExistsEx

namespace WinSys {
// The drive probe's answer (no drive type, despite the name).
bool SysGetDriveType(QChar letter);
void SysGetDriveTypeClear();
} // namespace WinSys
