#pragma once
// Drives and disk space. Linux has no drive letters: every drive probe answers
// "absent" (so a path that names a drive, "C:...", is not found and no search
// of drives finds anything), while free space and cluster size are read for
// the file system that holds a path.
#include <QChar>
#include <QString>
#include <QtGlobal>

namespace IOLib {

// True when Path begins with a drive letter and a colon.
bool IsDrivePath(const QString &path);
bool IsDriveExists(QChar letter);
// Free bytes for Path; -1 for a network path ("//server/...") or a drive
// letter, since no drive exists.
qint64 GetDiskFreeSpace(const QString &path);
// The space one small file takes in Dir, at least 4096.
int GetDiskClusterSize(const QString &dir);

} // namespace IOLib

namespace DriveExistsEx {
bool IsDriveExistsEx(QChar letter);
} // namespace DriveExistsEx

namespace WinSys {
// The drive probe's answer (no drive type, despite the name).
bool SysGetDriveType(QChar letter);
void SysGetDriveTypeClear();
} // namespace WinSys
