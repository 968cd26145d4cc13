// The whole-installation backup file: its bytes, a round trip through fresh
// data folders, and damaged files that must be refused before anything is
// written.
#include "InstallFixture.h"
#include "SmallDisk.h"

#include "core/tests/MessageFileFixture.h"

#include "core/WinSysFiles.h"
#include "core/NeighbourServices.h"
#include "install/BackupRestoreKYVOnComputer.h"
#include "install/Setup2.h"
#include "install/ui/BackupRestoreTargetDirectory.h"
#include "shell/Configur.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QPushButton>
#include <QTimer>

#include <QDirIterator>
#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>

#include <cerrno>
#include <cstring>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

using namespace BackupRestoreKYVOnComputer;
using namespace ArchiveTest;
using namespace SmallDisk;

namespace {

class ComputerBackupTest : public InstallTest {
protected:
    void SetUp() override
    {
        InstallTest::SetUp();
        target_ = Made("/Target/");
    }

    static void Put(const QString &path, const QByteArray &bytes, const QDateTime &when = QDateTime())
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        ASSERT_TRUE(KyvTest::WriteAll(path, bytes));
        if (when.isValid())
            SetTime(path, when);
    }

    // Every file under Folder with its last-write time.
    static QMap<QString, QDateTime> Times(const QString &folder)
    {
        QMap<QString, QDateTime> times;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            times.insert(QDir(folder).relativeFilePath(path), QFileInfo(path).lastModified());
        }
        return times;
    }

    // Data folders of their own, as on another computer.
    void FreshFolders()
    {
        KyvTypes::UDPath = Made("/User2/");
        KyvTypes::SDPath = Made("/Shared2/");
    }

    static constexpr qint32 kDataSize = std::numeric_limits<qint32>::min();
    static QByteArray Record(const QString &name, const QByteArray &data, qint32 size = kDataSize)
    {
        TFileHeader header;
        header.StoredName = name;
        header.Size = size == kDataSize ? qint32(data.size()) : size;
        header.DateTime = 0x73C058A9;
        return EncodeFileHeader(header) + data;
    }

    static QByteArray Count(quint32 n) { return QByteArray(reinterpret_cast<const char *>(&n), 4); }
    static quint32 Crc32(const QByteArray &bytes)
    {
        return quint32(::crc32(0, reinterpret_cast<const Bytef *>(bytes.constData()), uInt(bytes.size())));
    }

    QString target_;
};

const QDateTime May9 = QDateTime(QDate(2024, 5, 9), QTime(14, 30));

} // namespace

TEST_F(ComputerBackupTest, NamesTheFileByDateAndKeepsAChosenBackupFile)
{
    struct Case {
        const char *path;
        const char *expected;
    } cases[] = {
        {"/backups", "/backups/ValdruneComputerBackup24-05-09_14.30.KYV"},
        {"/backups/", "/backups/ValdruneComputerBackup24-05-09_14.30.KYV"},
        {"/old/valdrunecomputerbackup23-01-02_08.05.KYV", "/old/valdrunecomputerbackup23-01-02_08.05.KYV"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetBackupPathAndFilename(c.path, May9), c.expected) << c.path;
    // A backup file the user renamed is the file, not a folder to add to.
    const QString renamed = target_ + "before the move.kyv";
    Put(renamed, "backup");
    EXPECT_EQ(GetBackupPathAndFilename(renamed, May9), renamed);
}

TEST_F(ComputerBackupTest, WritesTheRecordsByteForByte)
{
    Put(KyvTypes::UDPath + "Notes/t00001", "ab", May9);
    Put(KyvTypes::SDPath + "x.Txt", "c", May9);
    const TRunResult run = BackupTarget(target_, false, {}, May9);
    ASSERT_TRUE(run.Ok) << run.Error.toStdString();
    EXPECT_EQ(run.File, target_ + "ValdruneComputerBackup24-05-09_14.30.KYV");
    EXPECT_EQ(FilesIn(target_), QStringList{"ValdruneComputerBackup24-05-09_14.30.KYV"});
    // N = 2; "-Notes\t00001" (13 units): 16 + 26 = 42, size 2, DOS date
    // 2024/05/09 (0x58A9) low and 14:30 (0x73C0) high; then "+x.Txt".
    const QByteArray expected = QByteArray::fromHex("02000000"
                                                    "2a000000" "02000000" "a958c073" "0d000000"
                                                    "2d004e006f007400650073005c00740030003000300030003100"
                                                    "6162"
                                                    "1c000000" "01000000" "a958c073" "06000000"
                                                    "2b0078002e00540078007400"
                                                    "63");
    // Then the checksum record: the mark, N, the CRC-32 of each record
    // (header and bytes) and its own.
    const QByteArray first = expected.mid(4, 42 + 2), second = expected.mid(4 + 44);
    QByteArray checksums = QByteArray("KYVCRC01") + Count(2) + Count(Crc32(first)) + Count(Crc32(second));
    checksums += Count(Crc32(checksums));
    EXPECT_EQ(KyvTest::ReadAll(run.File).toHex(), (expected + checksums).toHex());
}

// One flipped byte anywhere in a stored file, its name or its date is
// refused with the file named, before the data folders change; a backup
// written before the checksums (the records alone) still restores, and a
// damaged checksum record is refused.
TEST_F(ComputerBackupTest, AFlippedByteIsRefusedNamingItsFile)
{
    Put(KyvTypes::UDPath + "Notes/Notes00/v00001", "00001\r\n In the beginning\r\n", May9);
    Put(KyvTypes::SDPath + "KJV/Text.Dat", QByteArray(5000, 't'), May9);
    const TRunResult run = BackupTarget(target_, false, {}, May9);
    ASSERT_TRUE(run.Ok) << run.Error.toStdString();
    const QByteArray sound = KyvTest::ReadAll(run.File);
    const qsizetype text = sound.indexOf(QByteArray(100, 't'));
    const qsizetype note = sound.indexOf("00001\r\n In");
    // "-Notes00\v00001": 14 units of name after 16 bytes of header.
    const qsizetype noteHeader = note - (16 + 2 * 14);
    const qsizetype trailer = sound.indexOf("KYVCRC01");
    ASSERT_GT(text, 0);
    ASSERT_GT(note, 0);
    ASSERT_GT(trailer, text);
    FreshFolders();
    Put(KyvTypes::SDPath + "KJV/Text.Dat", "the live text", May9);
    const auto userTree = Tree(KyvTypes::UDPath);
    const auto sharedTree = Tree(KyvTypes::SDPath);
    struct Case {
        const char *what;
        qsizetype at;
        const char *named;
    } cases[] = {
        {"a byte of the module's text", text + 2500, "KJV/Text.Dat"},
        {"a byte of the note", note + 10, "Notes00/v00001"},
        {"a byte of the note's date", noteHeader + 8, "Notes00/v00001"},
        {"a byte of the checksum record", trailer + 13, "checksum record"},
    };
    const QString file = target_ + "ValdruneComputerBackup.KYV";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray damaged = sound;
        damaged[c.at] = char(damaged[c.at] ^ 0x10);
        Put(file, damaged);
        const TRunResult back = RestoreTarget(file);
        EXPECT_FALSE(back.Ok);
        EXPECT_TRUE(back.Error.contains(c.named)) << back.Error.toStdString();
        EXPECT_TRUE(Tree(KyvTypes::UDPath) == userTree);
        EXPECT_TRUE(Tree(KyvTypes::SDPath) == sharedTree);
    }
    // The records alone, as an older backup holds them, or as a damaged one
    // whose record was cut off: refused unless the user accepts it unchecked.
    Put(file, sound.left(trailer));
    const TRunResult cut = RestoreTarget(file);
    EXPECT_FALSE(cut.Ok);
    EXPECT_TRUE(cut.Error.contains("no checksum record")) << cut.Error.toStdString();
    EXPECT_TRUE(Tree(KyvTypes::SDPath) == sharedTree);
    QStringList asked;
    const TRunResult declined = RestoreTarget(file, {}, [&](const QString &f) { asked << f; return false; });
    EXPECT_FALSE(declined.Ok);
    EXPECT_EQ(asked, QStringList{file});
    EXPECT_TRUE(Tree(KyvTypes::SDPath) == sharedTree);
    // The form's question says No by default.
    {
        Platform::TScopedScriptedDialogs boxes;
        EXPECT_FALSE(AskRestoreUnchecked(file));
        ASSERT_EQ(boxes->Shown().size(), 1);
        EXPECT_EQ(Platform::DefaultAnswer(boxes->Shown().first()), Platform::dbNo);
    }
    const TRunResult old = RestoreTarget(file, {}, [](const QString &) { return true; });
    ASSERT_TRUE(old.Ok) << old.Error.toStdString();
    EXPECT_EQ(KyvTest::ReadAll(KyvTypes::SDPath + "KJV/Text.Dat"), QByteArray(5000, 't'));
    EXPECT_EQ(old.Files, 2);
}

// A backup never holds backup files kept in the data folders, and the
// form's first folder lies outside the data it backs up.
TEST_F(ComputerBackupTest, BackupFilesAreNotBackedUpAndTheDefaultFolderIsOutside)
{
    Put(KyvTypes::UDPath + "User.Ini", "[Configure]\r\n");
    Put(KyvTypes::UDPath + "ValdruneComputerBackup24-05-08_10.00.KYV", QByteArray(3000, 'b'));
    Put(KyvTypes::UDPath + "ValdruneComputerBackup24-05-09_14.30.KYV-77-1.$$$", "half a backup");
    Put(KyvTypes::UDPath + "Notes/ValdruneComputerBackup.txt", "a note of the user's");
    EXPECT_EQ(ListFiles(true), QStringList({KyvTypes::UDPath + "Notes/ValdruneComputerBackup.txt",
                                            KyvTypes::UDPath + "User.Ini"}));
    const TRunResult first = BackupTarget(KyvTypes::UDPath, true, {}, May9);
    ASSERT_TRUE(first.Ok) << first.Error.toStdString();
    const TRunResult second = BackupTarget(KyvTypes::UDPath, true, {}, May9.addSecs(60));
    ASSERT_TRUE(second.Ok) << second.Error.toStdString();
    EXPECT_EQ(second.Files, 2);
    EXPECT_EQ(QFileInfo(second.File).size(), QFileInfo(first.File).size()) << "the second does not hold the first";

    const QString folder = TBackupRestoreTargetDirectory::DefaultBackupFolder();
    EXPECT_TRUE(folder.endsWith("/Valdrune Backups/")) << folder.toStdString();
    EXPECT_FALSE(folder.startsWith(KyvTypes::UDPath));
    EXPECT_FALSE(folder.startsWith(KyvTypes::SDPath));
    TBackupRestoreTargetDirectory form(true);
    if (form.TargetDirectory()->count() == 0)
        EXPECT_EQ(form.TargetDirectory()->currentText(), folder);
}

TEST_F(ComputerBackupTest, JustUserDataLeavesTheSharedFolderOut)
{
    Put(KyvTypes::UDPath + "User.Ini", "[Configure]\r\n");
    Put(KyvTypes::SDPath + "KJV/Version.Dat", "version");
    const TRunResult run = BackupTarget(target_, true, {}, May9);
    ASSERT_TRUE(run.Ok) << run.Error.toStdString();
    EXPECT_EQ(run.Files, 1);
    const QByteArray bytes = KyvTest::ReadAll(run.File);
    EXPECT_TRUE(bytes.contains(QByteArray("-\0U", 3)));
    EXPECT_FALSE(bytes.contains(QByteArray("+\0", 2)));
}

TEST_F(ComputerBackupTest, EmptyFoldersGiveAnEmptyBackupThatRestoresNothing)
{
    const TRunResult run = BackupTarget(target_, false, {}, May9);
    ASSERT_TRUE(run.Ok);
    EXPECT_EQ(KyvTest::ReadAll(run.File).left(12), Count(0) + "KYVCRC01");
    FreshFolders();
    const TRunResult back = RestoreTarget(run.File);
    EXPECT_TRUE(back.Ok) << back.Error.toStdString();
    EXPECT_EQ(back.Files, 0);
    EXPECT_TRUE(Tree(KyvTypes::UDPath).isEmpty());
    EXPECT_TRUE(Tree(KyvTypes::SDPath).isEmpty());
}

TEST_F(ComputerBackupTest, RestoresEqualTreesAndTimesIntoFreshFolders)
{
    QByteArray big(3 * kCopyBuffer / 2 + 17, '\0');
    for (int i = 0; i < big.size(); ++i)
        big[i] = char(i * 7 + i / 251);
    Put(KyvTypes::UDPath + "User.Ini", "[Configure]\r\nUserLanguage=Eng\r\n", May9.addDays(-3));
    Put(KyvTypes::UDPath + "Notes/Notes00/t00001", "In the beginning\r\n", May9.addSecs(-7));
    Put(KyvTypes::UDPath + "Notes/Notes00/t00002", QByteArray(), May9);
    Put(KyvTypes::UDPath + QString::fromUtf8("Desktops/Études.Dsk"), "desk", May9);
    Put(KyvTypes::SDPath + "KJV/Text.Dat", big, May9.addDays(-400));
    const auto userTree = Tree(KyvTypes::UDPath);
    const auto sharedTree = Tree(KyvTypes::SDPath);
    const auto userTimes = Times(KyvTypes::UDPath);
    const auto sharedTimes = Times(KyvTypes::SDPath);

    QList<int> seen;
    const TRunResult run = BackupTarget(target_, false, [&](int done, int) {
        seen << done;
        return true;
    });
    ASSERT_TRUE(run.Ok) << run.Error.toStdString();
    EXPECT_EQ(run.Files, 5);
    EXPECT_EQ(seen.last(), 5);

    FreshFolders();
    const TRunResult back = RestoreTarget(run.File);
    ASSERT_TRUE(back.Ok) << back.Error.toStdString();
    EXPECT_EQ(back.Files, 5);
    EXPECT_TRUE(Tree(KyvTypes::UDPath) == userTree);
    EXPECT_TRUE(Tree(KyvTypes::SDPath) == sharedTree);
    for (const auto &[times, folder] : {std::pair{userTimes, KyvTypes::UDPath}, std::pair{sharedTimes, KyvTypes::SDPath}}) {
        const auto restored = Times(folder);
        ASSERT_EQ(restored.keys(), times.keys());
        for (auto it = times.begin(); it != times.end(); ++it)
            EXPECT_LE(qAbs(it.value().secsTo(restored.value(it.key()))), 2) << it.key().toStdString();
    }
}

TEST_F(ComputerBackupTest, DamagedFilesAreRefusedBeforeAnythingIsWritten)
{
    const QString outside = root_ + "/x";
    Put(outside, "keep me");
    const QByteArray good = Record("-good.Txt", "good");
    struct Case {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"parent name", Count(2) + good + Record("-../x", "bad")},
        {"absolute name", Count(2) + good + Record("+/etc/x", "bad")},
        {"climbing name", Count(2) + good + Record("-a/../../x", "bad")},
        {"empty name", Count(2) + good + Record("-", "bad")},
        {"name of 256", Count(2) + good + Record("-" + QString(255, 'n'), "bad")},
        {"header 600", Count(2) + good + [] {
             QByteArray r = Record("-bad", "bad");
             r[0] = char(600 & 0xFF);
             r[1] = char(600 >> 8);
             return r;
         }()},
        {"header unlike its name", Count(2) + good + [] {
             QByteArray r = Record("-bad", "bad");
             r[12] = 3;
             return r;
         }()},
        {"size past end", Count(2) + good + Record("-bad", "bad", 4000)},
        {"negative size", Count(2) + good + Record("-bad", "bad", -5)},
        {"last record cut", (Count(2) + good + Record("-bad", "bad")).chopped(1)},
        {"more records than written", Count(3) + good + Record("-bad", "bad")},
        {"file then folder of that name", Count(3) + good + Record("-Notes", "bad") + Record("-Notes\\Gen.Nte", "bad")},
        {"folder then file of that name", Count(3) + good + Record("-Notes\\Gen.Nte", "bad") + Record("-Notes", "bad")},
        {"file where this computer has a folder", Count(2) + good + Record("+Bible", "bad")},
        {"folder ending in a space", Count(2) + good + Record("+Bible \\KJV.Ctl", "bad")},
        {"name without its folder sign", Count(2) + good + Record("Notes00\\x", "bad")},
        {"negative count", Count(0xFFFFFFFF)},
        {"no count", QByteArray("\x01\x00", 2)},
    };
    QDir().mkpath(KyvTypes::SDPath + "Bible");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = target_ + "ValdruneComputerBackup.KYV";
        Put(file, c.bytes);
        const TRunResult run = RestoreTarget(file);
        EXPECT_FALSE(run.Ok);
        EXPECT_TRUE(run.Error.contains(file)) << run.Error.toStdString();
        EXPECT_TRUE(Tree(KyvTypes::UDPath).isEmpty());
        EXPECT_TRUE(Tree(KyvTypes::SDPath).isEmpty());
        EXPECT_EQ(KyvTest::ReadAll(outside), "keep me");
    }
    // The same records without the bad one restore.
    const QString file = target_ + "ValdruneComputerBackup.KYV";
    Put(file, Count(1) + good);
    EXPECT_TRUE(RestoreTarget(file, {}, [](const QString &) { return true; }).Ok);
    EXPECT_EQ(KyvTest::ReadAll(KyvTypes::UDPath + "good.Txt"), "good");
}

// A folder link inside a data folder leads anywhere: a record whose path
// goes through one is refused before anything is written.
TEST_F(ComputerBackupTest, ARecordThroughAFolderLinkIsRefused)
{
    const QString outside = Made("/outside/");
    ASSERT_TRUE(QFile::link(outside, KyvTypes::UDPath + "LinkDir"));
    ASSERT_TRUE(QFile::link(outside, KyvTypes::SDPath + "Deep"));
    const QString file = target_ + "ValdruneComputerBackup.KYV";
    for (const char *name : {"-LinkDir\\planted.txt", "-LinkDir\\sub\\planted.txt", "+Deep\\planted.txt"}) {
        SCOPED_TRACE(name);
        Put(file, Count(2) + Record("-good.Txt", "good") + Record(QString::fromLatin1(name), "planted"));
        const TRunResult run = RestoreTarget(file, {}, [](const QString &) { return true; });
        EXPECT_FALSE(run.Ok);
        EXPECT_TRUE(run.Error.contains("passes through the link")) << run.Error.toStdString();
        EXPECT_TRUE(Tree(outside).isEmpty());
        EXPECT_FALSE(QFileInfo::exists(KyvTypes::UDPath + "good.Txt"));
    }
}

// The request server's secret stays on this computer.
TEST_F(ComputerBackupTest, TheServerSecretIsNotBackedUp)
{
    Put(KyvTypes::UDPath + "Server.Secret", "secret", May9);
    Put(KyvTypes::UDPath + "User.Ini", "[Configure]\r\n", May9);
    Put(KyvTypes::UDPath + "Notes00/Server.Secret", "a note set's file of that name", May9);
    EXPECT_EQ(ListFiles(false), (QStringList{KyvTypes::UDPath + "Notes00/Server.Secret", KyvTypes::UDPath + "User.Ini"}));
    const TRunResult run = BackupTarget(target_, false, {}, May9);
    ASSERT_TRUE(run.Ok) << run.Error.toStdString();
    EXPECT_FALSE(KyvTest::ReadAll(run.File).contains("secret"));
    EXPECT_EQ(run.Files, 2);
}

TEST_F(ComputerBackupTest, AFailedBackupLeavesNoFile)
{
    Put(KyvTypes::UDPath + "a.Txt", "a");
    Put(KyvTypes::UDPath + "b.Txt", "b");
    const TRunResult cancelled = BackupTarget(target_, false, [](int done, int) { return done < 1; }, May9);
    EXPECT_FALSE(cancelled.Ok);
    EXPECT_TRUE(FilesIn(target_).isEmpty());

    // A sparse file of 2 GB cannot be held by the size field.
    QFile huge(KyvTypes::UDPath + "Huge.Dat");
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize(kFileSizeLimit));
    huge.close();
    const TRunResult refused = BackupTarget(target_, false, {}, May9);
    EXPECT_FALSE(refused.Ok);
    EXPECT_TRUE(refused.Error.contains("Huge.Dat")) << refused.Error.toStdString();
    EXPECT_TRUE(FilesIn(target_).isEmpty());
}

// A backup onto a full disk names the backup file and the system's reason,
// not the file being copied into it as if that could not be read, and leaves
// nothing on the target: one large file (its write fails), many small ones
// (the file's buffer meets the full disk).
TEST_F(ComputerBackupTest, AFullTargetIsNamedAsFull)
{
    if (!OnSmallDisk(target_, 64 * 1024))
        return;
    const struct Case {
        const char *name;
        int files, size;
    } cases[] = {{"one large file", 1, 1 << 20}, {"many small files", 60, 3000}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(KyvTypes::UDPath).removeRecursively();
        for (int i = 0; i < c.files; ++i)
            Put(KyvTypes::UDPath + QStringLiteral("Notes/t%1").arg(i, 5, 10, QLatin1Char('0')), QByteArray(c.size, 'n'));
        const TRunResult run = BackupTarget(target_, true, {}, May9);
        EXPECT_FALSE(run.Ok);
        EXPECT_TRUE(run.Error.startsWith(run.File + " could not be written (" + DiskFull + ")")) << run.Error.toStdString();
        EXPECT_TRUE(FilesIn(target_).isEmpty()) << FilesIn(target_).join(' ').toStdString();
    }
    // As the user meets it: the form's message says so, and the form stays
    // open for another folder.
    TBackupRestoreTargetDirectory form(true);
    form.TargetDirectory()->setEditText(target_);
    form.CmdOKClick();
    EXPECT_FALSE(form.Succeeded());
    ASSERT_FALSE(Shown().isEmpty());
    EXPECT_TRUE(Shown().last().contains(target_ + "ValdruneComputerBackup")) << Shown().last().toStdString();
    EXPECT_TRUE(Shown().last().contains("could not be written (" + DiskFull + ")")) << Shown().last().toStdString();
    EXPECT_TRUE(FilesIn(target_).isEmpty());
}

// A restore onto a full disk names the file it could not write and the
// system's reason, and leaves the installation as it was, with no staged
// files left to fill the disk.
TEST_F(ComputerBackupTest, ARestoreOntoAFullDiskGivesTheCause)
{
    const QString disk = Made("/Disk");
    if (!OnSmallDisk(disk, 64 * 1024))
        return;
    const struct Case {
        const char *name;
        int files, size;
    } cases[] = {{"one large file", 1, 1 << 20}, {"many small files", 60, 3000}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The backup, written on a disk with room.
        KyvTypes::UDPath = Made("/Roomy/User/");
        KyvTypes::SDPath = Made("/Roomy/Shared/");
        for (int i = 0; i < c.files; ++i)
            Put(KyvTypes::SDPath + QStringLiteral("Big/Text%1.Dat").arg(i), QByteArray(c.size, 't'));
        Put(KyvTypes::UDPath + "User.Ini", "[Configure]\r\nUserLanguage=Eng\r\n");
        const TRunResult run = BackupTarget(target_, false, {}, May9);
        ASSERT_TRUE(run.Ok) << run.Error.toStdString();
        ASSERT_TRUE(QDir(root_ + "/Roomy").removeRecursively());

        // The installation on the small disk.
        KyvTypes::UDPath = disk + "/User/";
        KyvTypes::SDPath = disk + "/Shared/";
        QDir(KyvTypes::UDPath).removeRecursively();
        QDir(KyvTypes::SDPath).removeRecursively();
        Put(KyvTypes::UDPath + "User.Ini", "[Configure]\r\nUserLanguage=Deu\r\n");
        Put(KyvTypes::SDPath + "KJV/Text.Dat", "compiled text");
        const auto before = Tree(disk);
        const TRunResult back = RestoreTarget(run.File);
        EXPECT_FALSE(back.Ok);
        const QRegularExpression named(QRegularExpression::escape(KyvTypes::SDPath) + "Big/Text\\d+\\.Dat could not be " +
                                       "written \\(" + QRegularExpression::escape(DiskFull) + "\\)");
        EXPECT_TRUE(named.match(back.Error).hasMatch()) << back.Error.toStdString();
        EXPECT_TRUE(Tree(disk) == before) << Tree(disk).keys().join(' ').toStdString();
        EXPECT_EQ(QDir(KyvTypes::SDPath).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"KJV"});
        QFile::remove(run.File);
    }
}

TEST_F(ComputerBackupTest, AFileThatGrowsAfterTheListingIsCopiedAsOpened)
{
    Put(KyvTypes::UDPath + "a.Txt", "a");
    Put(KyvTypes::UDPath + "Startup.Log", "line 1\r\n");
    const TRunResult run = BackupTarget(target_, false, [](int done, int) {
        // "Startup.Log" sorts before "a.Txt": it is the first file opened.
        if (done == 0) {
            QFile log(KyvTypes::UDPath + "Startup.Log");
            EXPECT_TRUE(log.open(QIODevice::Append));
            log.write("line 2\r\n");
        }
        return true;
    });
    ASSERT_TRUE(run.Ok) << run.Error.toStdString();
    FreshFolders();
    ASSERT_TRUE(RestoreTarget(run.File).Ok);
    EXPECT_EQ(KyvTest::ReadAll(KyvTypes::UDPath + "Startup.Log"), "line 1\r\nline 2\r\n");
    EXPECT_EQ(KyvTest::ReadAll(KyvTypes::UDPath + "a.Txt"), "a");
}

TEST_F(ComputerBackupTest, ARestoreCancelledPartwayLeavesTheInstallationAsItWas)
{
    Put(KyvTypes::UDPath + "User.Ini", "[Configure]\r\nUserLanguage=Eng\r\n", May9.addDays(-3));
    Put(KyvTypes::UDPath + "Notes/Notes00/t00001", "In the beginning\r\n", May9);
    Put(KyvTypes::UDPath + "Notes/Notes00/t00002", "God created\r\n", May9);
    Put(KyvTypes::SDPath + "KJV/Text.Dat", "compiled text", May9.addDays(-400));
    const TRunResult run = BackupTarget(target_, false, {}, May9);
    ASSERT_TRUE(run.Ok) << run.Error.toStdString();

    // The installation goes on after the backup: a setting changes, the
    // notes are removed, a module gets a new file.
    Put(KyvTypes::UDPath + "User.Ini", "[Configure]\r\nUserLanguage=Deu\r\n", May9.addDays(2));
    ASSERT_TRUE(QDir(KyvTypes::UDPath + "Notes").removeRecursively());
    Put(KyvTypes::SDPath + "KJV/Text.Dat", "compiled again", May9.addDays(1));
    Put(KyvTypes::SDPath + "KJV/Version.Dat", "version", May9.addDays(1));
    const auto userTree = Tree(KyvTypes::UDPath);
    const auto sharedTree = Tree(KyvTypes::SDPath);
    const auto userTimes = Times(KyvTypes::UDPath);

    // Records in order: Notes/.../t00001, t00002, User.Ini, then KJV/Text.Dat.
    // Cancelled once three of the four are written (a new folder, two new
    // files and a replaced one) and at the last one.
    for (const int stopAt : {3, 1}) {
        SCOPED_TRACE(stopAt);
        const TRunResult back = RestoreTarget(run.File, [stopAt](int done, int) { return done < stopAt; });
        EXPECT_FALSE(back.Ok);
        EXPECT_TRUE(back.Error.contains("cancelled")) << back.Error.toStdString();
        EXPECT_TRUE(Tree(KyvTypes::UDPath) == userTree);
        EXPECT_TRUE(Tree(KyvTypes::SDPath) == sharedTree);
        EXPECT_EQ(Times(KyvTypes::UDPath), userTimes);
        EXPECT_FALSE(QFileInfo::exists(KyvTypes::UDPath + "Notes")) << "the folders it made are removed";
    }

    // Left to run, the same backup restores.
    const TRunResult back = RestoreTarget(run.File);
    ASSERT_TRUE(back.Ok) << back.Error.toStdString();
    EXPECT_EQ(KyvTest::ReadAll(KyvTypes::UDPath + "User.Ini"), "[Configure]\r\nUserLanguage=Eng\r\n");
    EXPECT_EQ(KyvTest::ReadAll(KyvTypes::SDPath + "KJV/Text.Dat"), "compiled text");
    EXPECT_EQ(FilesIn(KyvTypes::UDPath + "Notes/Notes00").size(), 2);
    EXPECT_EQ(FilesIn(KyvTypes::SDPath + "KJV"), QStringList({"Text.Dat", "Version.Dat"}));
}

// Back Up Valdrune saves the desktop of the windows open now first: the
// backup holds them, not the desktop as it was last saved.
TEST_F(ComputerBackupTest, TheBackupHoldsTheWindowsOpenNow)
{
    const QString desktop = KyvTypes::UDPath + "Desktops/Study.Usr";
    Put(desktop, "[Desktop]\r\nWindow=KJV Joh 3:16\r\n", May9);
    MsgsTest::TTestMainForm main;
    main.EnvLoaded = true;
    main.DeskTopTitle = "Study";
    QStringList saves;
    Services::Shell.GetDeskTopPathAndFileName.Set(
        [](const QString &name) { return KyvTypes::UDPath + "Desktops/" + name + ".Usr"; });
    Services::Shell.EnvDeskTopSave.Set([&saves](const QString &file, const QString &) {
        saves << file;
        return KyvTest::WriteAll(file, "[Desktop]\r\nWindow=KJV Joh 4:1\r\n");
    });
    TBackupRestoreTargetDirectory form(true);
    form.TargetDirectory()->setEditText(target_);
    form.CmdOKClick();
    ASSERT_TRUE(form.Succeeded()) << Shown().join(" | ").toStdString();
    EXPECT_EQ(saves, QStringList{desktop});
    const QString file = form.TargetDirectory()->currentText();
    FreshFolders();
    const TRunResult back = RestoreTarget(file);
    ASSERT_TRUE(back.Ok) << back.Error.toStdString();
    EXPECT_EQ(KyvTest::ReadAll(KyvTypes::UDPath + "Desktops/Study.Usr"), "[Desktop]\r\nWindow=KJV Joh 4:1\r\n");
}

// The form writes a backup (the program goes on as it was) and restores it
// (the program says it closes and closes without saving its desktop over
// the restored one, the catalogue to be built again): a desktop's bookmark
// survives both. Exit during a restore stops it with nothing changed and the
// form stays open. Pictures of both forms are kept for a look.
TEST_F(ComputerBackupTest, TheFormWritesAndRestoresAndExitStopsARestore)
{
    Put(KyvTypes::UDPath + "User.Ini", "[Configure]\r\nUserLanguage=Eng\r\n", May9);
    Put(KyvTypes::SDPath + "KJV/Text.Dat", "compiled text", May9.addDays(-400));
    const QString desktop = KyvTypes::UDPath + "Desktops/Study.Usr";
    const QByteArray marked = "[Desktop]\r\nBookMark=Ge 1:1 In the beginning\r\n";
    Put(desktop, marked, May9);
    int resets = 0;
    Services::ShellQueries.ToolsResetProgramClick.Set([&resets](bool) {
        ++resets;
        return true;
    });
    const QString pictures = KyvTest::ScratchDir(QStringLiteral("computer-backup-form"));
    QString file;
    {
        TBackupRestoreTargetDirectory form(true);
        form.TargetDirectory()->setEditText(target_);
        form.show();
        form.grab().toImage().save(pictures + "/TBackupRestoreTargetDirectory-backup.png");
        form.CmdOKClick();
        ASSERT_TRUE(form.Succeeded()) << Shown().join(" | ").toStdString();
        EXPECT_EQ(resets, 0) << "a backup resets nothing";
        EXPECT_FALSE(KyvTypes::ReconfigureOnShutDown) << "nor closes the program";
        ASSERT_FALSE(Shown().isEmpty());
        EXPECT_TRUE(Shown().last().contains("backed up to")) << Shown().last().toStdString();
        EXPECT_EQ(KyvTest::ReadAll(desktop), marked);
        file = form.TargetDirectory()->currentText();
        EXPECT_TRUE(file.startsWith(target_ + "ValdruneComputerBackup")) << file.toStdString();
        EXPECT_EQ(FilesIn(target_), QStringList{QFileInfo(file).fileName()});
    }

    Put(KyvTypes::UDPath + "User.Ini", "[Configure]\r\nUserLanguage=Deu\r\n", May9.addDays(1));
    Put(desktop, "[Desktop]\r\n", May9.addDays(1));
    const auto before = Tree(KyvTypes::UDPath);
    TBackupRestoreTargetDirectory form(false);
    form.TargetDirectory()->setEditText(file);
    form.show();
    form.grab().toImage().save(pictures + "/TBackupRestoreTargetDirectory-restore.png");
    EXPECT_FALSE(form.BackupUserData()->isEnabled());
    QTimer::singleShot(0, form.CmdExit(), &QPushButton::click);
    form.CmdOKClick();
    EXPECT_FALSE(form.Succeeded());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(resets, 0);
    EXPECT_FALSE(KyvTypes::ReconfigureOnShutDown);
    EXPECT_TRUE(Tree(KyvTypes::UDPath) == before);
    ASSERT_FALSE(Shown().isEmpty());
    EXPECT_TRUE(Shown().last().contains("restore cancelled")) << Shown().last().toStdString();

    // OK again, left to run.
    form.CmdOKClick();
    EXPECT_TRUE(form.Succeeded());
    EXPECT_EQ(resets, 0) << "no reset: it would bring the default desktop";
    EXPECT_TRUE(KyvTypes::ReconfigureOnShutDown) << "the program closes and builds its catalogue again";
    KyvTypes::ReconfigureOnShutDown = false;
    EXPECT_TRUE(Shown().last().contains("closes now")) << Shown().last().toStdString();
    EXPECT_TRUE(Shown().last().contains("start it again")) << Shown().last().toStdString();
    EXPECT_EQ(KyvTest::ReadAll(desktop), marked) << "the backup's desktop with its bookmark";
    EXPECT_EQ(KyvTest::ReadAll(KyvTypes::UDPath + "User.Ini"), "[Configure]\r\nUserLanguage=Eng\r\n");
    // The close saves the settings it holds: not over the restored ones.
    Configur::UserConfiguration.OptLanguage = QStringLiteral("Deu");
    EXPECT_TRUE(Configur::SaveUserConfiguration());
    Configur::IniRegistryWrite(QStringLiteral("LoadDefaultDesktop"), QStringLiteral("1"));
    EXPECT_EQ(KyvTest::ReadAll(KyvTypes::UDPath + "User.Ini"), "[Configure]\r\nUserLanguage=Eng\r\n");
    Configur::KeepRestoredSettings(false);
}

namespace {

// The user's umask of most systems for the test, put back after it.
struct TUmask022 {
    mode_t saved = ::umask(022);
    ~TUmask022() { ::umask(saved); }
};

int ModeOf(const QString &path)
{
    struct stat info = {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

} // namespace

// Backups hold the user's notes, diary, books and settings: under the usual
// umask each backup file is the user's alone, and so is each folder the
// program makes for backups, while a folder the user chose keeps its mode
// and a replaced file never keeps a wider one.
TEST_F(ComputerBackupTest, BackupsAndTheFoldersMadeForThemAreTheUsersAlone)
{
    const TUmask022 umask;
    Put(KyvTypes::UDPath + "User.Ini", "[Configure]\r\n", May9);
    Put(KyvTypes::UDPath + "Diary/Diary.Txt", "a private day", May9);
    Put(source_ + "MYMOD/Text.Dat", "compiled text");
    Put(source_ + "MYMOD/MyNote.txt", "the user's note");

    // Back Up Valdrune as the user runs it, into a folder that does not exist
    // yet (nor its parent).
    const QString made = root_ + "/Documents/Valdrune Backups/";
    {
        TBackupRestoreTargetDirectory form(true);
        form.TargetDirectory()->setEditText(made);
        form.CmdOKClick();
        ASSERT_TRUE(form.Succeeded()) << Shown().join(" | ").toStdString();
    }
    const QStringList written = FilesIn(made);
    ASSERT_EQ(written.size(), 1);
    // Back Up Modules into a new folder: the module archive's writer.
    const QString modules = root_ + "/Module Backups/";
    QString error;
    ASSERT_TRUE(BackupArchive::ArchiveFolder(source_ + "MYMOD/", modules, "MYMOD", "My module", ArcTypes::bcOn, &error))
        << error.toStdString();
    // Into a folder the user made and opened: it stays as the user made it.
    ASSERT_TRUE(QFile::setPermissions(target_, QFile::permissions(target_) | QFileDevice::ReadOther |
                                                    QFileDevice::ExeOther | QFileDevice::ReadGroup | QFileDevice::ExeGroup));
    const int chosen = ModeOf(target_);
    const TRunResult intoChosen = BackupTarget(target_, false, {}, May9);
    ASSERT_TRUE(intoChosen.Ok) << intoChosen.Error.toStdString();

    const struct Row {
        const char *what;
        QString path;
        int mode;
    } rows[] = {
        {"the whole-installation backup", made + written.first(), 0600},
        {"the folder made for it", made, 0700},
        {"the folder made above it", root_ + "/Documents", 0700},
        {"the module archive", modules + "MYMOD.801", 0600},
        {"the folder made for module archives", modules, 0700},
        {"a backup into a chosen folder", intoChosen.File, 0600},
        {"the chosen folder", target_, chosen},
    };
    for (const Row &row : rows)
        EXPECT_EQ(ModeOf(row.path), row.mode) << row.what << " " << row.path.toStdString();
    EXPECT_EQ(chosen & 0055, 0055);

    // A backup that replaces one of the same name: a private one stays
    // private, and one an older release left readable by all becomes private.
    const struct Replaced {
        const char *what;
        int before;
    } replaced[] = {{"a private backup", 0600}, {"a backup readable by all", 0644}};
    for (const Replaced &r : replaced) {
        SCOPED_TRACE(r.what);
        ASSERT_EQ(::chmod(QFile::encodeName(intoChosen.File).constData(), mode_t(r.before)), 0);
        ASSERT_TRUE(BackupTarget(intoChosen.File, false, {}, May9).Ok);
        EXPECT_EQ(ModeOf(intoChosen.File), 0600);
        ASSERT_EQ(::chmod(QFile::encodeName(modules + "MYMOD.801").constData(), mode_t(r.before)), 0);
        ASSERT_TRUE(BackupArchive::ArchiveFolder(source_ + "MYMOD/", modules, "MYMOD", "My module", ArcTypes::bcOn, &error))
            << error.toStdString();
        EXPECT_EQ(ModeOf(modules + "MYMOD.801"), 0600);
    }
}

namespace {

// A backup file as the program writes it (records, then the checksum
// record) holding Files (stored name -> bytes), all dated May 9.
QByteArray BackupBytes(const QList<std::pair<QString, QByteArray>> &files)
{
    const auto put = [](quint32 n) { return QByteArray(reinterpret_cast<const char *>(&n), 4); };
    const auto crc = [](const QByteArray &b) {
        return quint32(::crc32(0, reinterpret_cast<const Bytef *>(b.constData()), uInt(b.size())));
    };
    QByteArray bytes = put(quint32(files.size()));
    QByteArray checksums = QByteArray("KYVCRC01") + put(quint32(files.size()));
    for (const auto &[name, data] : files) {
        TFileHeader header;
        header.StoredName = name;
        header.Size = qint32(data.size());
        header.DateTime = 0x73C058A9;
        const QByteArray record = EncodeFileHeader(header) + data;
        bytes += record;
        checksums += put(crc(record));
    }
    checksums += put(crc(checksums));
    return bytes + checksums;
}

// What set-up wrote into the data folders of an installation whose folders
// were Program, User and Shared: its launchers and shared-path files, by
// stored name.
QList<std::pair<QString, QByteArray>> SetUpPathRecords(const QString &program, const QString &user, const QString &shared)
{
    QList<std::pair<QString, QByteArray>> records;
    for (const Setup2::TBatchFile &file : Setup2::BatchFiles(program, user, shared)) {
        if (file.Path.startsWith(user))
            records.append({u'-' + file.Path.mid(user.size()), Setup2::BatchFileBytes(file)});
        else if (file.Path.startsWith(shared))
            records.append({u'+' + file.Path.mid(shared.size()), Setup2::BatchFileBytes(file)});
    }
    records.append({"-SDPath.Txt", (shared + "\r\n").toUtf8()});
    records.append({"+SDPath.Txt", (shared + "\r\n").toUtf8()});
    return records;
}

} // namespace

// Set-up's launchers and shared-path files name this installation's folders:
// a backup leaves them out (a user's own file of such a name, or one deeper
// in the folder, goes in as any other).
TEST_F(ComputerBackupTest, SetUpsPathFilesAreNotBackedUp)
{
    const QString user = KyvTypes::UDPath, shared = KyvTypes::SDPath;
    for (const auto &[name, bytes] : SetUpPathRecords(KyvTypes::HDPath, user, shared))
        Put((name.startsWith(u'-') ? user : shared) + name.mid(1), bytes, May9);
    Put(user + "User.Ini", "[Configure]\r\n", May9);
    Put(user + "Notes/Go.Bat", "cd \"/home/me/notes\"\r\n", May9);
    Put(shared + "GOUSER.BAT", "echo a batch file of the user's own\r\ncd \"/home/me\"\r\n", May9);
    EXPECT_EQ(ListFiles(false), (QStringList{user + "Notes/Go.Bat", user + "User.Ini", shared + "GOUSER.BAT"}));
    const TRunResult run = BackupTarget(target_, false, {}, May9);
    ASSERT_TRUE(run.Ok) << run.Error.toStdString();
    EXPECT_EQ(run.Files, 3);
    EXPECT_FALSE(KyvTest::ReadAll(run.File).contains(QByteArray("S\0D\0P\0a\0t\0h\0", 12)));
}

// A backup an earlier release wrote holds set-up's path files of the old
// installation. Restored into a profile whose shared folder cannot be written
// (kyv started without set-up: the shared folder where only the system may
// write), the user's records come back, the old paths stay out, and the user
// is told what was not restored and why. Shared records that are data stay
// out with the folder's reason; a backup of shared records alone fails,
// naming that reason.
TEST_F(ComputerBackupTest, ARestoreWithoutAWritableSharedFolderBringsTheUsersRecordsBack)
{
    // The folder that holds the shared folder cannot be written: for a user,
    // one of the system's; for the administrator, who may write every
    // folder, a file system mounted read-only.
    const QString system = Made("/System/");
    const bool administrator = ::geteuid() == 0;
    if (administrator && !OnSmallDisk(system, 64 * 1024, true))
        return;
    const QString denied = QString::fromLocal8Bit(std::strerror(administrator ? EROFS : EACCES));
    QList<std::pair<QString, QByteArray>> records =
        SetUpPathRecords("/home/old/.local/lib/Valdrune/", "/home/old/.local/share/Valdrune/", "/home/old/Shared/");
    records.append(std::pair<QString, QByteArray>{"-User.Ini", "[Configure]\r\nUserLanguage=Eng\r\n"});
    records.append(std::pair<QString, QByteArray>{"-Notes00\\Notes.Map", "map of the user's notes"});
    const QString pathsOnly = target_ + "ValdruneComputerBackup-paths.KYV";
    Put(pathsOnly, BackupBytes(records));
    records.append(std::pair<QString, QByteArray>{"+KJV\\Text.Dat", "compiled text"});
    records.append(std::pair<QString, QByteArray>{"+KJV\\Xref.Dat", "cross references"});
    const QString withModule = target_ + "ValdruneComputerBackup-module.KYV";
    Put(withModule, BackupBytes(records));
    const QString sharedOnly = target_ + "ValdruneComputerBackup-shared.KYV";
    Put(sharedOnly, BackupBytes({{"+KJV\\Text.Dat", "compiled text"}}));

    // A fresh profile: no user data folder yet, the shared folder in a
    // folder the user may not write.
    KyvTypes::UDPath = root_ + "/Fresh/Valdrune/";
    KyvTypes::SDPath = system + "Valdrune/";
    if (!administrator)
        ASSERT_TRUE(QFile::setPermissions(system, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const auto unlock = qScopeGuard(
        [&] { QFile::setPermissions(system, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner); });

    const TRunResult paths = RestoreTarget(pathsOnly);
    ASSERT_TRUE(paths.Ok) << paths.Error.toStdString();
    EXPECT_EQ(paths.Files, 2);
    EXPECT_TRUE(Tree(KyvTypes::UDPath) == (QMap<QString, QByteArray>{{"User.Ini", "[Configure]\r\nUserLanguage=Eng\r\n"},
                                                                      {"Notes00/Notes.Map", "map of the user's notes"}}))
        << Tree(KyvTypes::UDPath).keys().join(' ').toStdString();
    ASSERT_EQ(paths.Skipped.size(), 1);
    for (const char *name : {"Go.Bat (user data folder)", "SDPath.Txt (user data folder)", "GoUser.Bat (shared data folder)",
                             "Go.Bat (shared data folder)", "SDPath.Txt (shared data folder)"})
        EXPECT_TRUE(paths.Skipped.first().contains(name)) << paths.Skipped.first().toStdString();

    QDir(KyvTypes::UDPath).removeRecursively();
    const TRunResult module = RestoreTarget(withModule);
    ASSERT_TRUE(module.Ok) << module.Error.toStdString();
    EXPECT_EQ(module.Files, 2);
    EXPECT_EQ(Tree(KyvTypes::UDPath).keys(), (QStringList{"Notes00/Notes.Map", "User.Ini"}));
    ASSERT_EQ(module.Skipped.size(), 2);
    EXPECT_EQ(module.Skipped.last(), "2 files of the shared data folder <" + KyvTypes::SDPath +
                                         ">, KJV (2 files): that folder cannot be written (" + denied + ")");
    EXPECT_FALSE(QFileInfo::exists(KyvTypes::SDPath));

    const TRunResult shared = RestoreTarget(sharedOnly);
    EXPECT_FALSE(shared.Ok);
    EXPECT_TRUE(shared.Error.contains("cannot be made (" + denied + ")")) << shared.Error.toStdString();

    // As the user meets it: the form's box says what stayed out and why.
    QDir(KyvTypes::UDPath).removeRecursively();
    {
        TBackupRestoreTargetDirectory form(false);
        form.TargetDirectory()->setEditText(withModule);
        form.CmdOKClick();
        EXPECT_TRUE(form.Succeeded());
    }
    KyvTypes::ReconfigureOnShutDown = false;
    Configur::KeepRestoredSettings(false);
    ASSERT_FALSE(Shown().isEmpty());
    EXPECT_TRUE(Shown().last().contains("Not restored:")) << Shown().last().toStdString();
    EXPECT_TRUE(Shown().last().contains("cannot be written (" + denied + ")")) << Shown().last().toStdString();
    EXPECT_TRUE(Shown().last().contains("closes now")) << Shown().last().toStdString();
    EXPECT_EQ(KyvTest::ReadAll(KyvTypes::UDPath + "User.Ini"), "[Configure]\r\nUserLanguage=Eng\r\n");
}
