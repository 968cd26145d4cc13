// The installer's operations of several files, killed at each of their
// steps: Back Up Modules over an older backup of the same name (one volume
// and many), then the start's recovery and a restore of whatever backup the
// folder holds; and the device copy of a module into the companion reader's
// folder, then the start's recovery. After each, every file is wholly old or
// wholly new and nothing the run made beside its targets is left.
#include "testing/CrashPoints.h"

#include "core/CommonNoteSets.h"
#include "core/KyvTypes.h"
#include "core/Services.h"
#include "engine/BibleFil.h"
#include "engine/BibleFilNoteControl.h"
#include "install/ArcTypes.h"
#include "install/BackupArchive.h"
#include "install/InstallServices.h"
#include "install/PDASync.h"
#include "install/RestoreArchive.h"
#include "platform/Dialogs.h"
#include "testing/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <gtest/gtest.h>

// A namespace of its own: the test files are compiled as one unit.
namespace CrashPointInstallRows {

using TSnapshot = KyvTest::TFolderSnapshot;

QStringList Leftovers(const TSnapshot &snapshot)
{
    QStringList left;
    for (const QString &name : snapshot.keys())
        if (KyvTest::IsCrashLeftover(name) || name.contains(QStringLiteral(".$$$")))
            left << name;
    return left;
}

void WriteFiles(const QString &folder, const QMap<QString, QByteArray> &files)
{
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(folder + it.key()).absolutePath()));
        ASSERT_TRUE(KyvTest::WriteAll(folder + it.key(), it.value()));
    }
}

// The files of the backup set in Folder, read as a restore reads them; empty
// with Ok false when the folder holds no readable set.
QMap<QString, QByteArray> RestoreFrom(const QString &folder, const QString &arcName, bool &ok)
{
    QMap<QString, QByteArray> files;
    QString first = folder + arcName + QStringLiteral(".101");
    if (!QFileInfo::exists(first))
        first = folder + arcName + QStringLiteral(".801");
    TRestoreArchive reader(first);
    reader.AskNextVolume = [](const QString &) { return false; };
    ok = reader.ArcInit() && reader.ArcHeader();
    while (ok) {
        QByteArray bytes;
        ok = reader.ArcCreate([&](const char *data, qint64 count) {
            bytes.append(data, count);
            return true;
        });
        if (!ok)
            break;
        files.insert(reader.Archive().AName, bytes);
        if (!reader.MoreEntries())
            break;
        ok = reader.ArcHeader();
    }
    reader.ArcEnd();
    return files;
}

class CrashPointInstall : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = KyvTest::ScratchDir(QStringLiteral("crash-install"));
        saved_ = {KyvTypes::UDPath, KyvTypes::SDPath, KyvTypes::HDPath};
        KyvTypes::UDPath = root_ + QStringLiteral("/User/");
        KyvTypes::SDPath = root_ + QStringLiteral("/Shared/");
        KyvTypes::HDPath = root_ + QStringLiteral("/Program/");
        for (const QString &folder : {KyvTypes::UDPath, KyvTypes::SDPath, KyvTypes::HDPath})
            QDir().mkpath(folder);
    }
    void TearDown() override
    {
        Services::ResetAll();
        KyvTypes::UDPath = saved_[0];
        KyvTypes::SDPath = saved_[1];
        KyvTypes::HDPath = saved_[2];
    }

    // Module backups: the older set (OldVolume bytes a volume) is in the
    // backup folder, the run writes a new set of the same name (NewVolume
    // bytes a volume). After a kill, the start's recovery, then a restore
    // from the folder gives the old files or the new ones.
    void RunBackupRow(qint64 oldVolume, qint64 newVolume, ArcTypes::TBackupCompression compression)
    {
        // The backups go into the user data folder (the form's first choice).
        const QString backups = KyvTypes::UDPath;
        const QString source = root_ + QStringLiteral("/Source/KJV/");
        const QMap<QString, QByteArray> oldFiles{{QStringLiteral("Text.Dat"), QByteArray(30'000, 'o')},
                                                 {QStringLiteral("Version.Dat"), "old version"}};
        const QMap<QString, QByteArray> newFiles{{QStringLiteral("Text.Dat"), QByteArray(40'000, 'n')},
                                                 {QStringLiteral("Index.Dat"), QByteArray(3000, '\x11')},
                                                 {QStringLiteral("Version.Dat"), "new version"}};
        const auto pack = [=](qint64 volume, ArcTypes::TBackupCompression kind) {
            QStringList names = QDir(source).entryList(QDir::Files, QDir::Name);
            TBackupArchive writer(backups, QStringLiteral("KJV"), kind, QStringLiteral("King James Version"));
            writer.SetVolumeSize(volume);
            writer.FreeSpace = [](const QString &) { return qint64(-1); };
            writer.ArcInit();
            for (const QString &name : std::as_const(names))
                if (!writer.ArcHeader(source, name, VSN, 0) || !writer.ArcCopy(source + name))
                    break;
            return writer.ArcEnd();
        };
        QDir(source).removeRecursively();
        WriteFiles(source, oldFiles);
        ASSERT_TRUE(pack(oldVolume, ArcTypes::bcOff));
        QDir(source).removeRecursively();
        WriteFiles(source, newFiles);
        const TSnapshot before = KyvTest::SnapshotOf(backups);
        ASSERT_TRUE(pack(newVolume, compression));
        const TSnapshot after = KyvTest::SnapshotOf(backups);
        ASSERT_NE(before, after);

        KyvTest::TCrashCase crash;
        crash.Name = QStringLiteral("module backup");
        crash.Prepare = [=] { KyvTest::PutBack(backups, before); };
        crash.Run = [=] { pack(newVolume, compression); };
        // The backup folder is this fixture's, which the start's folder
        // history does not name: the next backup's own recovery runs.
        crash.Recover = [] { Installer::RecoverAtStart(); };
        crash.Check = [=](int step, bool killed) {
            const TSnapshot now = KyvTest::SnapshotOf(backups);
            EXPECT_EQ(Leftovers(now), QStringList()) << step;
            EXPECT_TRUE(now == before || now == after) << step << ": " << QStringList(now.keys()).join(u' ').toStdString();
            if (!killed)
                EXPECT_EQ(now, after);
            bool ok = false;
            const QMap<QString, QByteArray> restored = RestoreFrom(backups, QStringLiteral("KJV"), ok);
            EXPECT_TRUE(ok) << step;
            EXPECT_TRUE(restored == oldFiles || restored == newFiles) << step;
        };
        const KyvTest::TCrashResult result = KyvTest::RunAtEveryCrashPoint(crash);
        EXPECT_TRUE(result.Finished);
        EXPECT_GT(result.Steps, 2);
        RecordProperty("steps", result.Steps);
    }

    QString root_;
    QStringList saved_;
    Platform::TScopedScriptedDialogs dialogs_;
};

// One volume over an older set of three.
TEST_F(CrashPointInstall, ModuleBackupOverAnOlderSetOfThreeVolumes)
{
    RunBackupRow(12'000, ArcTypes::kVolumeSize, ArcTypes::bcOn);
}

// Four volumes over an older set of one.
TEST_F(CrashPointInstall, MultiVolumeModuleBackup)
{
    RunBackupRow(ArcTypes::kVolumeSize, 12'000, ArcTypes::bcOff);
}

// The device copy of a compiled module with a fast index (so a hyper-index
// pair) over the module the reader has: the reader's folder and the user
// data folder after a kill and a start.
TEST_F(CrashPointInstall, DeviceCopyOfAModule)
{
    const QByteArray hadXdg = qgetenv("XDG_DATA_HOME");
    const bool xdgSet = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", (root_ + QStringLiteral("/xdg")).toUtf8());
    BibleFil::BibleCtl = new TBibleCtl;
    BibleFil::InstallNoteSetCatalogue();

    // Old and new files differ in size as well as bytes: the copy skips a
    // file whose size and time match, and two writes may share a clock tick.
    const QString module = root_ + QStringLiteral("/Source/Dct/");
    WriteFiles(module, {{QStringLiteral("Text.Dat"), "the new text of the dictionary"},
                        {QStringLiteral("x00100"), "Dictionary index\r\n $Index 1 KJV\r\n 12 Abraham\r\n 5 Isaac\r\n"}});
    TBibleCtl &catalogue = *BibleFil::BibleCtl;
    catalogue.AddModuleWithModuleCode(QStringLiteral("Dct"), mcDictionary);
    catalogue.SetModuleCode(mcDictionary);
    catalogue.SetModuleDBCode(dbBinary);
    catalogue.SetModulePath(module);
    catalogue.EndAccess();

    const QString reader = root_ + QStringLiteral("/xdg/ValdruneLite/");
    WriteFiles(reader, {{QStringLiteral("Dct/Text.Dat"), "old text"},
                        {QStringLiteral("Dct/x00100"), "Dictionary index\r\n $Index 1 KJV\r\n 3 Sarah\r\n"},
                        {QStringLiteral("Dct/y00100.Dat"), "old pair data"},
                        {QStringLiteral("Dct/y00100.Ext"), "old pair modules"}});
    // The reader's folder and the user data folder (the local halves).
    const QString watched = root_ + QStringLiteral("/watched");
    QDir().mkpath(watched);
    const QString user = KyvTypes::UDPath;
    const auto snapshot = [=] {
        TSnapshot both;
        const TSnapshot r = KyvTest::SnapshotOf(reader), u = KyvTest::SnapshotOf(user);
        for (auto it = r.cbegin(); it != r.cend(); ++it)
            both.insert(QStringLiteral("reader/") + it.key(), it.value());
        for (auto it = u.cbegin(); it != u.cend(); ++it)
            both.insert(QStringLiteral("user/") + it.key(), it.value());
        return both;
    };
    const TSnapshot readerBefore = KyvTest::SnapshotOf(reader), userBefore = KyvTest::SnapshotOf(user);
    const TSnapshot before = snapshot();
    {
        PDASync::TPDATransfer transfer;
        ASSERT_TRUE(transfer.CopyDirectory(QStringLiteral("Dct")));
    }
    Installer::RecoverAtStart();
    const TSnapshot after = snapshot();
    ASSERT_NE(before, after);
    EXPECT_EQ(KyvTest::ReadAll(reader + QStringLiteral("Dct/y00100.Ext")), "KJV\r\n");

    KyvTest::TCrashCase crash;
    crash.Name = QStringLiteral("device copy");
    crash.Prepare = [=] {
        KyvTest::PutBack(reader, readerBefore);
        KyvTest::PutBack(user, userBefore);
    };
    crash.Run = [] {
        PDASync::TPDATransfer transfer;
        transfer.CopyDirectory(QStringLiteral("Dct"));
    };
    crash.Recover = [] { Installer::RecoverAtStart(); };
    crash.Check = [=](int step, bool killed) {
        const TSnapshot now = snapshot();
        EXPECT_EQ(Leftovers(now), QStringList()) << step;
        EXPECT_TRUE(now == before || now == after) << step << ": " << QStringList(now.keys()).join(u' ').toStdString();
        if (!killed)
            EXPECT_EQ(now, after);
    };
    const KyvTest::TCrashResult result = KyvTest::RunAtEveryCrashPoint(crash);
    EXPECT_TRUE(result.Finished);
    EXPECT_GT(result.Steps, 2);
    RecordProperty("steps", result.Steps);

    Common::ResetNoteSetCatalogue();
    delete BibleFil::BibleCtl;
    BibleFil::BibleCtl = nullptr;
    if (xdgSet)
        qputenv("XDG_DATA_HOME", hadXdg);
    else
        qunsetenv("XDG_DATA_HOME");
}

} // namespace CrashPointInstallRows
