/*
 * Lists the root folders of mounted removable media, or the folders a test has set in their place.
 * Both setters and MountedVolumes share the one optional list that TestVolumes holds.
 */
#include "platform/RemovableVolumes.h"

#include <QStorageInfo>

#include <algorithm>
#include <optional>

namespace Platform::RemovableVolumes {

namespace {

std::optional<QStringList> &TestVolumes()
{
    // No value means the real mounts are asked; an empty list is a value and means no volumes.
    static std::optional<QStringList> volumes;
    return volumes;
}

QString WithSlash(const QString &Path) { return Path.endsWith(u'/') ? Path : Path + QLatin1Char('/'); }

bool IsRemovableMountPoint(const QString &Root)
{
    // The closing slash matters: "/media/usb" matches, "/media" itself and "/mediabox" do not.
    return Root.startsWith(QLatin1String("/media/")) || Root.startsWith(QLatin1String("/run/media/"));
}

} // namespace

QStringList MountedVolumes()
{
    QStringList roots;
    if (TestVolumes()) {
        for (const QString &root : *TestVolumes())
            roots << WithSlash(root);
        return roots;
    }
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady() && IsRemovableMountPoint(volume.rootPath()))
            roots << WithSlash(volume.rootPath());
    std::sort(roots.begin(), roots.end());
    return roots;
}

void SetVolumesForTesting(const QStringList &Roots) { TestVolumes() = Roots; }

void ResetVolumes() { TestVolumes().reset(); }

} // namespace Platform::RemovableVolumes
