#pragma once
// Mounted removable volumes (USB sticks, memory cards), where the system
// once tried drive letters: the file systems mounted under /media or
// /run/media (where the desktop mounts removable media for the user), ready
// and writable in principle, in the order of their root paths. Tests put a
// list of folders in their place.
#include <QStringList>

namespace Platform::RemovableVolumes {

// Root folders of the mounted removable volumes, each ending in "/".
QStringList MountedVolumes();

// Tests: these folders stand in for the mounted volumes (an empty list
// means none is mounted) until ResetVolumes.
void SetVolumesForTesting(const QStringList &Roots);
void ResetVolumes();

} // namespace Platform::RemovableVolumes
