// The portable-device layer: one table of operations run on the in-memory
// device and on GIO over a scratch folder (GIO's local backend) that stands
// for a phone with two storages. GIO is reached as the program reaches it,
// through the device module built beside this test binary; without the
// module (missing, damaged) no device is listed and the reason is kept.
#include "platform/PortableDevices.h"
#include "platform/ProgramModule.h"
#include "testing/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using Platform::TDeviceInfo;
using Platform::TPortableDevices;

// A device with two storages behind one of the two layers.
struct TDeviceUnderTest {
    // Shared ownership, because the in-memory device is made as its own type and the other set is
    // handed out by a module object that is gone before the test begins.
    std::shared_ptr<TPortableDevices> Devices;
    QString DeviceID;
    QString Internal, Card;   // storage identifiers
};

// Runs each TEST_P twice, with false for the in-memory device and true for GIO. Both must give the
// same answers, so a rule added to one layer has to be kept by the other. The tests speak in paths
// below a storage and never depend on how a layer forms its identifiers.
class PortableDevicesTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        // The slash is part of the value, since file and folder names are appended to it directly.
        local = KyvTest::ScratchDir("portabledevices") + "/";
        if (GetParam()) {
            const QString phone = local + "Phone/";
            ASSERT_TRUE(QDir().mkpath(phone + "Internal shared storage"));
            ASSERT_TRUE(QDir().mkpath(phone + "SD card"));
            const QString uri = QUrl::fromLocalFile(phone).toString();
            // The module object ends with this branch while the devices it made are used for the
            // whole test, so they must not depend on its lifetime.
            Platform::TDeviceModule module(Platform::ProgramModuleFolder());
            ASSERT_TRUE(module.Load()) << module.ErrorText().toStdString();
            device.Devices = module.CreateDevices({{"Pixel 7", uri}});
            EXPECT_TRUE(device.Devices->ErrorText().isEmpty());
        } else {
            auto fake = std::make_shared<Platform::TFakePortableDevices>();
            fake->AddDevice("usb:001,004", "Pixel 7", {"Internal shared storage", "SD card"});
            device.Devices = fake;
        }
        const QList<TDeviceInfo> storages = device.Devices->Storages();
        // The test stops here unless there are exactly two storages, because the loop below would
        // otherwise leave an identifier empty and the later paths would begin with a bare slash.
        ASSERT_EQ(storages.size(), 2);
        // The identifiers are taken from the listing and sorted by storage name, so the order in
        // which a layer lists them does not matter.
        for (const TDeviceInfo &storage : storages) {
            device.DeviceID = storage.DeviceID;
            (storage.StorageName == "SD card" ? device.Card : device.Internal) = storage.StorageID;
        }
    }
    QString Path(const QString &names) const { return device.Internal + "/" + names; }
    // Puts Bytes at Path through a local file.
    bool Put(const QString &path, const QByteArray &bytes)
    {
        const QString file = local + "upload.bin";
        EXPECT_TRUE(KyvTest::WriteAll(file, bytes));
        bool copied = false;
        // The return value says whether the device could be asked, and copied whether the file
        // arrived. The call stands on the left of the && so that copied is set before it is read.
        return device.Devices->FileCopyTo(device.DeviceID, file, path, copied) && copied;
    }
    QByteArray Get(const QString &path)
    {
        const QString file = local + "download.bin";
        // The last download is removed first, so its bytes cannot pass for those of this copy. A
        // file that was not copied reads as an empty array, the same as an empty file.
        QFile::remove(file);
        bool copied = false;
        EXPECT_TRUE(device.Devices->FileCopyFrom(device.DeviceID, file, path, copied));
        return copied ? KyvTest::ReadAll(file) : QByteArray();
    }
    QStringList Names(const QString &path, bool folders)
    {
        // The call fills both lists. The wanted one is sorted, which lets tests compare it with a
        // fixed list whatever order the device gave.
        QStringList dirs, files;
        EXPECT_TRUE(device.Devices->SubDirectoriesAndFiles(device.DeviceID, path, dirs, files));
        (folders ? dirs : files).sort();
        return folders ? dirs : files;
    }

    QString local;
    TDeviceUnderTest device;
};

TEST_P(PortableDevicesTest, TwoStoragesGiveDeviceAndStorageLines)
{
    QStringList titles;
    for (const TDeviceInfo &storage : device.Devices->Storages())
        titles << storage.Title();
    titles.sort();
    EXPECT_EQ(titles, QStringList({"Pixel 7 - Internal shared storage", "Pixel 7 - SD card"}));
}

TEST_P(PortableDevicesTest, FoldersAreMadeOneLevelAtATime)
{
    TPortableDevices &d = *device.Devices;
    EXPECT_TRUE(d.DirectoryCreate(device.DeviceID, Path("Android")));
    // Download does not exist yet at this point. The same path succeeds two lines further on, once
    // its parent is there, so the refusal is about the missing level and not the name.
    EXPECT_FALSE(d.DirectoryCreate(device.DeviceID, Path("Download/Valdrune"))) << "two levels at once";
    EXPECT_TRUE(d.DirectoryCreate(device.DeviceID, Path("Download")));
    EXPECT_TRUE(d.DirectoryCreate(device.DeviceID, Path("Download/Valdrune")));
    EXPECT_TRUE(d.DirectoryCreate(device.DeviceID, Path("Android"))) << "an existing folder counts as made";
    EXPECT_EQ(Names(device.Internal, true), QStringList({"Android", "Download"}));
    // The second storage has its own tree: the folder made here appears under Card, and the names
    // under Internal are not mixed in.
    EXPECT_TRUE(d.DirectoryCreate(device.DeviceID, device.Card + "/Valdrune"));
    EXPECT_EQ(Names(device.Card, true), QStringList({"Valdrune"}));
}

TEST_P(PortableDevicesTest, OnlyEmptyFoldersAreDeleted)
{
    TPortableDevices &d = *device.Devices;
    ASSERT_TRUE(d.DirectoryCreate(device.DeviceID, Path("KJV")));
    ASSERT_TRUE(Put(Path("KJV/Text.Dat"), "text"));
    // Starts as true so that the false checked below must have been written by the call. A refusal
    // because the folder is not empty is an answer and not an error: the method returns true and
    // sets deleted to false.
    bool deleted = true;
    EXPECT_TRUE(d.DirectoryDelete(device.DeviceID, Path("KJV"), deleted));
    EXPECT_FALSE(deleted);
    EXPECT_TRUE(d.FileDelete(device.DeviceID, Path("KJV"), deleted));
    EXPECT_FALSE(deleted) << "a folder is no file";
    // With its one file gone the folder is empty, and the same DirectoryDelete that was refused
    // above now succeeds.
    EXPECT_TRUE(d.FileDelete(device.DeviceID, Path("KJV/Text.Dat"), deleted));
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(d.DirectoryDelete(device.DeviceID, Path("KJV"), deleted));
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(Names(device.Internal, true).isEmpty());
}

TEST_P(PortableDevicesTest, CopyingOntoAFileReplacesIt)
{
    TPortableDevices &d = *device.Devices;
    ASSERT_TRUE(d.DirectoryCreate(device.DeviceID, Path("KJV")));
    ASSERT_TRUE(Put(Path("KJV/Version.Dat"), "old version"));
    // Three full pieces and 17 bytes more make the copy loop run past a piece boundary and end on
    // a short piece. The size check would also catch a last piece that was dropped or padded.
    const QByteArray large(3 * TPortableDevices::PieceSize + 17, 'x');
    ASSERT_TRUE(Put(Path("KJV/Version.Dat"), large));
    EXPECT_EQ(Get(Path("KJV/Version.Dat")), large);
    EXPECT_EQ(Names(Path("KJV"), false), QStringList({"Version.Dat"})) << "one object, no temporary left";
    QDateTime modified;
    qint64 size = -1;
    EXPECT_TRUE(d.FileDateTimeSize(device.DeviceID, Path("KJV/Version.Dat"), modified, size));
    EXPECT_EQ(size, large.size());
    EXPECT_TRUE(modified.isValid());
    // An empty file has no piece to send, yet the object must still be created, which Put confirms
    // through copied.
    ASSERT_TRUE(Put(Path("KJV/Empty.Dat"), QByteArray()));
    EXPECT_EQ(Get(Path("KJV/Empty.Dat")), QByteArray());
}

TEST_P(PortableDevicesTest, NamesAreMatchedWholeWithoutRegardToCase)
{
    TPortableDevices &d = *device.Devices;
    // Bibles is made before Bible, so a search that accepted a name merely beginning with the
    // wanted one could stop at the wrong folder. The different contents show which of the two was
    // reached.
    ASSERT_TRUE(d.DirectoryCreate(device.DeviceID, Path("Bibles")));
    ASSERT_TRUE(d.DirectoryCreate(device.DeviceID, Path("Bible")));
    ASSERT_TRUE(Put(Path("Bibles/Text.Dat"), "in Bibles"));
    ASSERT_TRUE(Put(Path("Bible/Text.Dat"), "in Bible"));
    EXPECT_EQ(Get(Path("bible/TEXT.DAT")), "in Bible");
    EXPECT_EQ(Get(Path("BIBLES/text.dat")), "in Bibles");
    Platform::TDeviceObject object;
    EXPECT_FALSE(d.Locate(device.DeviceID, Path("Bib"), object));
    // The file is Text.Dat, and the name without its extension must not find it.
    EXPECT_FALSE(d.Locate(device.DeviceID, Path("Bible/Text"), object));
    // A missing object leaves the local file alone.
    ASSERT_TRUE(KyvTest::WriteAll(local + "keep.bin", "kept"));
    bool copied = true;
    // A missing object is reported with a true return and copied set to false. The local file must
    // therefore not be opened for writing before the object has been found, or "kept" would be
    // lost.
    EXPECT_TRUE(d.FileCopyFrom(device.DeviceID, local + "keep.bin", Path("Bible/None.Dat"), copied));
    EXPECT_FALSE(copied);
    EXPECT_EQ(KyvTest::ReadAll(local + "keep.bin"), "kept");
}

// The second argument turns the parameter into a readable suffix, Fake or Gio, in the names of the
// tests.
INSTANTIATE_TEST_SUITE_P(Layers, PortableDevicesTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) { return info.param ? "Gio" : "Fake"; });

// The faults of the in-memory device.
TEST(FakePortableDevices, FaultsOfARealDevice)
{
    Platform::TFakePortableDevices fake;
    // AddDevice returns the storage identifiers in a list, and value(0) gives an empty string if
    // there is none, where an index would be out of range.
    const QString storage = fake.AddDevice("usb:1", "Tablet", {"Storage"}).value(0);
    const QString file = KyvTest::ScratchDir("fakedevice") + "/f.bin";
    ASSERT_TRUE(KyvTest::WriteAll(file, QByteArray(200000, 'a')));
    ASSERT_TRUE(fake.DirectoryCreate("usb:1", storage + "/M"));
    bool copied = false;
    ASSERT_TRUE(fake.FileCopyTo("usb:1", file, storage + "/M/f.bin", copied));
    ASSERT_TRUE(copied);

    // A write failing midway leaves the old file whole and no temporary.
    ASSERT_TRUE(KyvTest::WriteAll(file, QByteArray(200000, 'b')));
    // The new content is 200000 bytes, so the write breaks off after 70000, with part of the data
    // already sent. The old file is all "a" and the new one all "b", which makes a mixture
    // visible. The next copy works without a reset, so the fault strikes once.
    fake.FailWriteAfter = 70000;
    EXPECT_TRUE(fake.FileCopyTo("usb:1", file, storage + "/M/f.bin", copied));
    EXPECT_FALSE(copied);
    EXPECT_EQ(fake.Data("usb:1", storage + "/M/f.bin"), QByteArray(200000, 'a'));
    EXPECT_EQ(fake.Tree(storage), QStringList({"M/", "M/f.bin"}));

    // A device that cannot rename gets the old file deleted, then the new one.
    fake.CanRename = false;
    // Without renaming, the new data cannot simply take the old name, so the outcome is checked
    // through the content and through the tree, which must again hold a single file.
    EXPECT_TRUE(fake.FileCopyTo("usb:1", file, storage + "/M/f.bin", copied));
    EXPECT_TRUE(copied);
    EXPECT_EQ(fake.Data("usb:1", storage + "/M/f.bin"), QByteArray(200000, 'b'));
    EXPECT_EQ(fake.Tree(storage), QStringList({"M/", "M/f.bin"}));

    // A delete refused twice goes on the third try; refused three times it fails.
    bool deleted = false;
    // The number is how many deletes the device turns down. With 2 the third try gets through;
    // with 3 the tries run out, and the method returns true with deleted set to false.
    fake.RefuseDeletes = 2;
    EXPECT_TRUE(fake.FileDelete("usb:1", storage + "/M/f.bin", deleted));
    EXPECT_TRUE(deleted);
    fake.RefuseDeletes = 3;
    EXPECT_TRUE(fake.DirectoryDelete("usb:1", storage + "/M", deleted));
    EXPECT_FALSE(deleted);

    // After the device is unplugged the calls return false, unlike the refused delete above, which
    // returned true with deleted set to false. Callers can thus tell a lost device from a refusal.
    fake.SetConnected("usb:1", false);
    EXPECT_TRUE(fake.Storages().isEmpty()) << "no device: no line beside the staging folder";
    EXPECT_FALSE(fake.DirectoryCreate("usb:1", storage + "/N"));
    EXPECT_FALSE(fake.FileDelete("usb:1", storage + "/M", deleted));
}

// The program's devices come from the module beside it, loaded on first use.
TEST(DeviceModule, TheModuleBesideTheProgramGivesTheProgramsDevices)
{
    Platform::TDeviceModule &module = Platform::ProgramDeviceModule();
    EXPECT_EQ(module.FilePath(), QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("libkyvdevices.so"));
    // Drops any device layer set earlier, so that PortableDevices has to turn to the module.
    Platform::SetPortableDevices(nullptr);
    // The desktop's mounts: a machine without a phone lists none, and that is
    // no error.
    const QList<TDeviceInfo> storages = Platform::PortableDevices().Storages();
    EXPECT_TRUE(module.ErrorText().isEmpty()) << module.ErrorText().toStdString();
    EXPECT_TRUE(Platform::PortableDevices().ErrorText().isEmpty());
    for (const TDeviceInfo &storage : storages)
        EXPECT_TRUE(storage.DeviceID.startsWith("mtp:")) << storage.DeviceID.toStdString();
}

TEST(DeviceModule, AMissingOrDamagedModuleListsNoDeviceAndSaysWhy)
{
    const QString root = KyvTest::ScratchDir("device-module-bad");
    const QString empty = root + "/empty";
    const QString damaged = root + "/damaged";
    ASSERT_TRUE(QDir().mkpath(empty));
    // The phone folder really exists, so when the calls below fail it is for want of the module
    // and not of the folder.
    ASSERT_TRUE(QDir().mkpath(damaged + "/phone/Storage"));
    // A file with the right name but plain text inside is found and then fails to load, which must
    // give another reason than a missing file.
    ASSERT_TRUE(KyvTest::WriteAll(damaged + "/libkyvdevices.so", "not a library\n"));
    const QString file = root + "/f.bin";
    ASSERT_TRUE(KyvTest::WriteAll(file, "data"));

    const struct {
        QString folder;
        const char *reason;
    } cases[] = {
        {empty, "the device module is missing"},
        {damaged, "the device module does not load"},
        // A folder not given whole would be looked up from the working folder.
        {QStringLiteral("apps/kyv"), "the program's folder is not known"},
        {QString(), "the program's folder is not known"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        Platform::TDeviceModule module(c.folder);
        // Even without a module the result is an object and not null, so callers need no special
        // case: it lists nothing, refuses each operation and carries the module's error text.
        const std::shared_ptr<TPortableDevices> devices =
            module.CreateDevices({{"Phone", QUrl::fromLocalFile(damaged + "/phone").toString()}});
        ASSERT_NE(devices, nullptr);
        EXPECT_FALSE(module.Load()) << "a failed load stays failed";
        EXPECT_TRUE(module.ErrorText().startsWith("Portable devices cannot be reached: ")) << module.ErrorText().toStdString();
        EXPECT_TRUE(module.ErrorText().contains(c.reason)) << module.ErrorText().toStdString();
        EXPECT_EQ(devices->ErrorText(), module.ErrorText());
        EXPECT_TRUE(devices->Storages().isEmpty());
        const QString device = QUrl::fromLocalFile(damaged + "/phone").toString();
        EXPECT_FALSE(devices->Connect(device));
        EXPECT_FALSE(devices->DirectoryCreate(device, device + "/Storage/M"));
        // The output values start out filled, copied as true and the lists with one entry each. A
        // failing call has to reset them, or a caller that ignored the return value would go on
        // with old data.
        bool copied = true;
        EXPECT_FALSE(devices->FileCopyTo(device, file, device + "/Storage/f.bin", copied));
        EXPECT_FALSE(copied);
        QStringList dirs{"x"}, files{"y"};
        EXPECT_FALSE(devices->SubDirectoriesAndFiles(device, device + "/Storage", dirs, files));
        EXPECT_TRUE(dirs.isEmpty() && files.isEmpty());
    }
}

} // namespace
