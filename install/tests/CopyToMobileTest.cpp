// Copying the staging folder to a phone, on the in-memory device: what goes,
// what stays, the file database on the device, and a copy that resumes.
#include "core/KyvTypes.h"
#include "core/Services.h"
#include "install/CopyToMobile.h"
#include "platform/Dialogs.h"
#include "testing/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using namespace CopyToMobile;

// Sets up a staging folder with two modules and an in-memory phone with one storage, so that a
// test can run Copy and look at what the phone then holds. The view's callbacks capture this: they
// add to status and progress, and they read configured as it stands at the moment of the call, so
// a test can change the selected modules between two copies.
class CopyToMobileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = KyvTest::ScratchDir("copytomobile") + "/";
        staging = folder + "ValdruneLite/";
        // Both paths are global to the program. Their old values are kept here, UDPath first, and
        // put back in TearDown; otherwise later tests would go on using this test's scratch
        // folder.
        saved = {KyvTypes::UDPath, KyvTypes::SDPath};
        KyvTypes::UDPath = folder + "user/";
        KyvTypes::SDPath = folder + "shared/";
        QDir().mkpath(KyvTypes::UDPath);
        QDir().mkpath(KyvTypes::SDPath);
        // The product path outlives a single copy and belongs to no object of this fixture.
        // Without a reset, the root folder that one test falls back to could carry over into the
        // next.
        ResetDeviceProductPath();
        storage = devices.AddDevice("usb:001,007", "Pixel 7", {"Internal shared storage"}).value(0);
        info = {"usb:001,007", storage, "Pixel 7", "Internal shared storage"};
        // The reader's own files beside the modules, and two modules.
        Put("KYVLite.Ini", "[Modules]\r\nKJV\r\n");
        Put("KJV/Text.Dat", QByteArray(150000, 't'));
        Put("KJV/Version.Dat", QByteArray(1424, 'v'));
        Put("KJV/x00001.Dat", "fast index");
        Put("Easton/Text.Dat", "dictionary text");
        Put("Easton/Version.Dat", QByteArray(1424, 'e'));
        configured = {"KJV", "Easton"};
        view.Status = [this](const QString &text) { status << text; };
        view.Progress = [this](int percent) { progress << percent; };
        view.SelectModule = [this](const QString &module) { return configured.contains(module); };
    }
    void TearDown() override
    {
        KyvTypes::UDPath = saved.first;
        KyvTypes::SDPath = saved.second;
        ResetDeviceProductPath();
        Services::ResetAll();
    }
    // Writes or overwrites a staged file and gives it one fixed time, so a second Put of the same
    // name changes the size but not the time. A failed assertion returns from this helper alone;
    // the calling test goes on.
    void Put(const QString &name, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(staging + name).path());
        ASSERT_TRUE(KyvTest::WriteAll(staging + name, bytes));
        // Staged long before the copy: a device object's own time never
        // matches it.
        QFile file(staging + name);
        // Setting the time needs an open file, and ReadWrite keeps the bytes just written where
        // WriteOnly would empty the file.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2024, 1, 2), QTime(10, 0)), QFileDevice::FileModificationTime));
    }
    bool Copy() { return CopyFilesToMobile(devices, staging, &info, view); }
    QString Product() const { return "Android/data/org.valdrune.lite/files/Valdrune/"; }
    // Gives the paths below the product folder with its prefix cut off, so the long path to
    // KJV/Text.Dat becomes just that; folders keep their closing slash. It sees nothing of a copy
    // that fell back to the root, so that test reads the device's whole tree.
    QStringList ProductTree()
    {
        QStringList below;
        for (const QString &path : devices.Tree(storage))
            if (path.startsWith(Product()) && path != Product())
                below << path.mid(Product().size());
        return below;
    }
    // Reads the database from the device rather than the copy in staging, so the tests see what a
    // later copy would find on the phone.
    QStringList DeviceDatabase()
    {
        return FileDatabaseParse(QString::fromUtf8(devices.Data(info.DeviceID, PortableDevicePath(storage, FileDatabaseName))));
    }

    Platform::TFakePortableDevices devices;
    Platform::TDeviceInfo info;
    QString folder, staging, storage;
    QStringList configured, status;
    QList<int> progress;
    TCopyView view;
    std::pair<QString, QString> saved;
};

TEST_F(CopyToMobileTest, FirstCopySendsEveryModuleFileAndTheDatabase)
{
    ASSERT_TRUE(Copy());
    // KYVLite.Ini lies in staging beside the modules but is missing from this list: files outside
    // a module folder are not sent.
    EXPECT_EQ(ProductTree(), QStringList({"Easton/", "Easton/Text.Dat", "Easton/Version.Dat", "FileSizeDateTime.Txt",
                                          "KJV/", "KJV/Text.Dat", "KJV/Version.Dat", "KJV/x00001.Dat"}));
    EXPECT_EQ(devices.Data(info.DeviceID, PortableDevicePath(storage, "KJV/Text.Dat")), QByteArray(150000, 't'));
    const QStringList database = DeviceDatabase();
    // Two Easton files and three of KJV make five lines; the database has none for itself. The
    // lines are in key order, which puts KJV's Text.Dat at index 2, and what follows its second
    // blank is a time of twelve digits, as in 202401021530.
    ASSERT_EQ(database.size(), 5);
    EXPECT_TRUE(database[2].startsWith("Valdrune\\KJV\\Text.Dat 150000 ")) << database[2].toStdString();
    EXPECT_EQ(database[2].section(' ', 2).size(), 12);
    EXPECT_EQ(progress.last(), 100);
    EXPECT_TRUE(QFileInfo::exists(staging + "FileSizeDateTime.Txt"));
    EXPECT_TRUE(QFileInfo::exists(staging + "MobileFileSizeDateTime.Txt"));
    EXPECT_TRUE(QFileInfo::exists(KyvTypes::SDPath + "FileSizeDateTime.Txt"));
    EXPECT_FALSE(QFileInfo::exists(KyvTypes::UDPath + "FileSizeDateTime.Txt")) << "the upload copy is removed";
}

TEST_F(CopyToMobileTest, SecondCopySendsNothingAndTouchingAFileSendsItAlone)
{
    ASSERT_TRUE(Copy());
    const int writes = devices.WritesDone;
    ASSERT_TRUE(Copy());
    EXPECT_EQ(devices.WritesDone - writes, 1) << "only the database goes back";
    // The time is the same as before, so the change from 1424 to 1500 bytes is what marks this
    // file as new.
    Put("KJV/Version.Dat", QByteArray(1500, 'w'));
    const int before = devices.WritesDone;
    ASSERT_TRUE(Copy());
    EXPECT_EQ(devices.WritesDone - before, 3) << "the file, the database after it, the database at the end";
    EXPECT_EQ(devices.Data(info.DeviceID, PortableDevicePath(storage, "KJV/Version.Dat")), QByteArray(1500, 'w'));
}

TEST_F(CopyToMobileTest, AModuleGoneFromStagingLeavesTheDeviceButTheReadersFilesStay)
{
    ASSERT_TRUE(Copy());
    // The reader's own folder and settings on the device.
    ASSERT_TRUE(devices.DirectoryCreate(info.DeviceID, PortableDevicePath(storage, "Bookmarks")));
    const QString settings = folder + "lite.ini";
    ASSERT_TRUE(KyvTest::WriteAll(settings, "[Reader]\r\n"));
    bool copied = false;
    ASSERT_TRUE(devices.FileCopyTo(info.DeviceID, settings, PortableDevicePath(storage, "KYVLite.Ini"), copied));
    // Easton stays in configured, so its absence from staging alone must cause the removal.
    // Bookmarks and KYVLite.Ini are not in staging either, but no copy ever sent them, and they
    // must survive.
    ASSERT_TRUE(QDir(staging + "Easton").removeRecursively());
    ASSERT_TRUE(Copy());
    EXPECT_EQ(ProductTree(), QStringList({"Bookmarks/", "FileSizeDateTime.Txt", "KJV/", "KJV/Text.Dat",
                                          "KJV/Version.Dat", "KJV/x00001.Dat", "KYVLite.Ini"}));
    // The lines must go together with the files, or the database would list files that the phone
    // no longer has.
    for (const QString &line : DeviceDatabase())
        EXPECT_FALSE(line.contains("Easton")) << line.toStdString();
}

TEST_F(CopyToMobileTest, AnUnconfiguredModuleIsNeitherSentNorRemoved)
{
    configured = {"KJV"};
    ASSERT_TRUE(Copy());
    EXPECT_FALSE(ProductTree().contains("Easton/"));
    configured = {"KJV", "Easton"};
    ASSERT_TRUE(Copy());
    // Easton is now on the phone and staged but no longer selected. Deselecting only stops the
    // sending; it must not count as the module being gone.
    configured = {"KJV"};
    ASSERT_TRUE(Copy());
    EXPECT_TRUE(ProductTree().contains("Easton/Text.Dat")) << "still in the staging folder: kept";
}

TEST_F(CopyToMobileTest, ALevelThatCannotBeMadeSendsToTheProductFolderAtTheRoot)
{
    devices.RefuseFolders = {"Android"};
    ASSERT_TRUE(Copy());
    EXPECT_EQ(DeviceProductPath(), QStringList({"Valdrune"}));
    EXPECT_TRUE(devices.Tree(storage).contains("Valdrune/KJV/Text.Dat"));
    // The Android folder could be made from here on, yet the product folder must stay where the
    // first copy put it, or the phone would end up with two sets of modules.
    devices.RefuseFolders.clear();
    ASSERT_TRUE(Copy());
    EXPECT_FALSE(devices.Tree(storage).contains("Android/")) << "the later copies go there as well";
}

TEST_F(CopyToMobileTest, EmptyFilesAreCopiedAndTheProgressIsWhole)
{
    ASSERT_TRUE(QDir(staging).removeRecursively());
    Put("Empty/Text.Dat", QByteArray());
    Put("Empty/Version.Dat", QByteArray());
    configured = {"Empty"};
    Platform::TScopedScriptedDialogs noQuestions;
    ASSERT_TRUE(Copy());
    EXPECT_EQ(ProductTree(), QStringList({"Empty/", "Empty/Text.Dat", "Empty/Version.Dat", "FileSizeDateTime.Txt"}));
    // Both files are empty, so there are no bytes to take a percentage of; the reports must still
    // say 100 and not come from a division by zero.
    EXPECT_EQ(progress, QList<int>({100, 100}));
}

TEST_F(CopyToMobileTest, ADeviceLostMidwayKeepsWhatWasDoneAndTheNextCopyResumes)
{
    // Three writes go: two files and the database after the first.
    devices.DisconnectAfterWrites = 3;
    EXPECT_FALSE(Copy());
    devices.SetConnected(info.DeviceID, true);
    const QStringList done = DeviceDatabase();
    // Easton/Version.Dat was the third write, but the connection went before a database naming it
    // could follow. The phone has the file and the database does not, so the next copy sends it
    // again: 5 files less 1 listed leaves 4.
    EXPECT_EQ(done.size(), 1);
    EXPECT_EQ(LineKey(done.value(0)), "Valdrune\\Easton\\Text.Dat");
    const int before = devices.WritesDone;
    ASSERT_TRUE(Copy());
    EXPECT_EQ(DeviceDatabase().size(), 5);
    // Four files were left: each goes with a database after it, and one at the end.
    EXPECT_EQ(devices.WritesDone - before, 4 * 2 + 1);
}

TEST_F(CopyToMobileTest, NothingHappensWithoutADeviceEntry)
{
    // Having no device counts as nothing to do, not as a failure, so the result is true.
    EXPECT_TRUE(CopyFilesToMobile(devices, staging, nullptr, view));
    EXPECT_FALSE(IsMTPDevice(nullptr));
    EXPECT_TRUE(devices.Tree(storage).isEmpty());
}

TEST(FileDatabase, KeysWithBlanksAreQuotedAndFoundAgain)
{
    QStringList list;
    FileDatabaseAdd(list, FileDatabaseKey("KJV", "Text.Dat"), "10", "202401021530");
    FileDatabaseAdd(list, FileDatabaseKey("My Notes", "t00001.Dat"), "5", "202401021531");
    FileDatabaseAdd(list, FileDatabaseKey("Easton", "Text.Dat"), "7", "202401021532");
    // The key is already there, so its line is replaced: the size goes from 10 to 11 and the list
    // stays at three lines.
    FileDatabaseAdd(list, FileDatabaseKey("KJV", "Text.Dat"), "11", "202401021533");
    // The order follows the bare key. Sorting whole lines would put the quoted one first, since a
    // quotation mark sorts before a letter.
    EXPECT_EQ(list, QStringList({"Valdrune\\Easton\\Text.Dat 7 202401021532", "Valdrune\\KJV\\Text.Dat 11 202401021533",
                                 "\"Valdrune\\My Notes\\t00001.Dat\" 5 202401021531"}));
    QString size, date;
    // Callers look up the key without quotation marks; these belong to the written line only.
    EXPECT_TRUE(FileDatabaseSizeDateTime(list, "Valdrune\\My Notes\\t00001.Dat", size, date));
    EXPECT_EQ(size, "5");
    EXPECT_EQ(date, "202401021531");
    // A failed look-up must also clear the size left by the one before, so that an old value
    // cannot pass for a result.
    EXPECT_FALSE(FileDatabaseSizeDateTime(list, "Valdrune\\KJV\\Missing.Dat", size, date));
    EXPECT_TRUE(size.isEmpty());
    EXPECT_EQ(FileDatabaseParse(list.join("\r\n")), list);
    EXPECT_EQ(FileDatabaseFind({}, "x"), -1);
    // A key written twice is known once, by its last line.
    EXPECT_EQ(FileDatabaseParse("K 1 202401010000\r\nA 2 202401010000\r\nK 3 202401010000\r\n\"open 4\r\n"),
              QStringList({"A 2 202401010000", "K 3 202401010000"}));
}

} // namespace
