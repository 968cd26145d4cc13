// The mount table: which mount holds a path, its file system and whether it
// is read-only, from a fixture in the kernel's mountinfo form.
#include "platform/MountInfo.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// The fifth field is the mount point and the sixth holds the mount's own options. The number of
// fields after that varies (shared:1 in one line, nothing in the STICK line), so the file system
// must be found from the lone hyphen. A space in a mount point is written as octal 040. The last
// line does not parse and must not disturb the others.
const QByteArray kMountInfo =
    "22 1 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw\n"
    "35 22 0:30 / /home rw,nosuid shared:20 - ext4 /dev/sda3 rw\n"
    "40 22 11:0 / /media/anna/KYV\\040DISC ro,nosuid,nodev master:5 - iso9660 /dev/sr0 ro\n"
    "41 22 8:17 / /media/anna/STICK rw,nosuid - vfat /dev/sdb1 rw\n"
    "42 22 8:18 / /mnt/backup ro,relatime - ext4 /dev/sdc1 rw\n"
    "43 41 0:40 / /media/anna/STICK/inner rw - udf /dev/sr1 rw\n"
    "not a mountinfo line\n";

TEST(MountInfo, ThePathsMountIsTheLongestMountPointAboveIt)
{
    // /homework begins with the text /home but is not below it, so it belongs to the root mount.
    // /mnt/backup has ro among its mount options and rw after the hyphen, and still counts as
    // read-only.
    const struct {
        const char *Path;
        const char *MountPoint;
        const char *FileSystem;
        bool ReadOnly;
    } cases[] = {
        {"/usr/share", "/", "ext4", false},
        {"/home/anna/Notes", "/home", "ext4", false},
        {"/homework", "/", "ext4", false},
        {"/media/anna/KYV DISC/Kyv/Win32/Setup", "/media/anna/KYV DISC", "iso9660", true},
        {"/media/anna/STICK", "/media/anna/STICK", "vfat", false},
        {"/media/anna/STICK/inner/x", "/media/anna/STICK/inner", "udf", false},
        {"/mnt/backup/../backup/a", "/mnt/backup", "ext4", true},
    };
    for (const auto &c : cases) {
        const auto mount = Platform::MountInfo::MountOf(QString::fromUtf8(c.Path), kMountInfo);
        ASSERT_TRUE(mount.has_value()) << c.Path;
        EXPECT_EQ(mount->MountPoint, QString::fromUtf8(c.MountPoint)) << c.Path;
        EXPECT_EQ(mount->FileSystem, QString::fromUtf8(c.FileSystem)) << c.Path;
        EXPECT_EQ(mount->ReadOnly, c.ReadOnly) << c.Path;
    }
    // Neither a relative path nor an empty table yields a mount, and the result is then an empty
    // optional.
    EXPECT_FALSE(Platform::MountInfo::MountOf(QStringLiteral("relative/path"), kMountInfo).has_value());
    EXPECT_FALSE(Platform::MountInfo::MountOf(QStringLiteral("/home"), QByteArray()).has_value());
}

TEST(MountInfo, DiscsAreTheirFileSystemsAndThisProcessHasARootMount)
{
    EXPECT_TRUE(Platform::MountInfo::IsDiscFileSystem(QStringLiteral("iso9660")));
    EXPECT_TRUE(Platform::MountInfo::IsDiscFileSystem(QStringLiteral("udf")));
    EXPECT_FALSE(Platform::MountInfo::IsDiscFileSystem(QStringLiteral("vfat")));
    // Without a table argument the running system's own mounts are used, so these lines need a
    // temporary folder that is not on a disc and has free space. A folder that does not exist
    // gives -1, which keeps it apart from a full file system.
    const auto mount = Platform::MountInfo::MountOf(QDir::tempPath());
    ASSERT_TRUE(mount.has_value());
    EXPECT_FALSE(Platform::MountInfo::IsOnDisc(QDir::tempPath()));
    EXPECT_GT(Platform::MountInfo::AvailableBytes(QDir::tempPath()), 0);
    EXPECT_EQ(Platform::MountInfo::AvailableBytes(QStringLiteral("/no/such/folder/here")), -1);
}

} // namespace
