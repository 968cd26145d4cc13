// Module archives: the format's fields, the writer's volume sets and their
// failures, and the reader on sound, legacy, damaged and hostile archives.
#include "ArchiveTestSupport.h"

#include "install/BackupArchive.h"
#include "platform/Dialogs.h"

using namespace ArchiveTest;
using namespace ArcTypes;

namespace {

// Gives each test a scratch folder with a source module and an archive target. Pack writes the
// source as archive volumes, and the tests then read them back, damage them or compare them with
// an older set.
class ModuleArchiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = KyvTest::ScratchDir(QStringLiteral("archive"));
        source_ = root_ + QStringLiteral("/KJV/");
        target_ = root_ + QStringLiteral("/Backups/");
        QDir().mkpath(target_);
    }

    // Packs the source folder into archive Name with small volumes.
    bool Pack(const QString &name, TBackupCompression compression, qint64 volumeSize = kVolumeSize,
              const QString &title = QStringLiteral("King James Version"))
    {
        QStringList names;
        QDirIterator it(source_, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            names.append(QDir(source_).relativeFilePath(it.next()));
        // The directory iterator promises no order. Sorting fixes the order of the entries in the
        // archive, and tests that compute byte offsets or expect damage in a certain volume depend
        // on it.
        names.sort();
        TBackupArchive writer(target_, name, compression, title);
        writer.SetVolumeSize(volumeSize);
        writer.ArcInit();
        for (const QString &file : std::as_const(names)) {
            if (!writer.ArcHeader(source_, file, VSN, 0) || !writer.ArcCopy(source_ + file))
                break;
        }
        // ArcEnd is called after a failed file as well, since it ends the set and gives the final
        // result. The error text is copied because the writer is gone when Pack returns.
        const bool done = writer.ArcEnd();
        error_ = writer.ErrorText();
        return done;
    }

    QString root_, source_, target_, error_;
    Platform::TScopedScriptedDialogs dialogs_;
};

} // namespace

TEST(ArchiveFormat, CrcIsModbus)
{
    const QByteArray check = "123456789";
    // 0x4B37 is the published check value of CRC-16/MODBUS for the digits 1 to 9.
    EXPECT_EQ(ArchiveCrc(check.constData(), check.size(), kCrcStart), 0x4B37);
    // With no bytes the start value comes back unchanged, and the null pointer is not read.
    EXPECT_EQ(ArchiveCrc(nullptr, 0, kCrcStart), 0xFFFF);
    // Continued from chunk to chunk it gives the same value.
    EXPECT_EQ(ArchiveCrc(check.constData() + 4, 5, ArchiveCrc(check.constData(), 4, kCrcStart)), 0x4B37);
}

TEST(ArchiveFormat, TitleRecordSizeFollowsTheTitleLength)
{
    // The lengths sit on both sides of each limit. Two bytes of a record are not title text, so 48
    // characters fill a record of 50 and 254 fill one of 256; with 255 the encoder returns an
    // empty record.
    struct Case {
        int length;
        int recordSize; // 0: refused
    } cases[] = {{0, 50}, {1, 50}, {48, 50}, {49, 256}, {254, 256}, {255, 0}};
    for (const Case &c : cases) {
        const QByteArray record = EncodeTitleRecord(QString(c.length, u'T'));
        EXPECT_EQ(record.size(), c.recordSize) << c.length;
        // A refused record is empty and has no key byte to look at.
        if (c.recordSize == 0)
            continue;
        EXPECT_EQ(uint8_t(record[0]), c.recordSize == 50 ? kShortTitleKey : kLongTitleKey);
        bool named = false;
        EXPECT_EQ(DecodeTitleRecord(record, named), QString(c.length, u'T'));
        // An empty title still gets a full short record; only the flag tells the reader that no
        // title was given.
        EXPECT_EQ(named, c.length > 0);
    }
}

TEST(ArchiveFormat, HeaderFieldsAreLittleEndianAtTheirOffsets)
{
    TCarchive header{-7, 0x1402, 0x5A8B50AE, 123456};
    const QByteArray bytes = EncodeHeader(header);
    // Four bytes of name number, two of type, four of time and four of size, lowest byte first:
    // 123456 is 0x0001E240 and is stored as 40 e2 01 00.
    EXPECT_EQ(bytes.toHex(), "f9ffffff0214ae508b5a40e20100");
    const TCarchive back = DecodeHeader(bytes);
    EXPECT_EQ(back.CName, -7);
    EXPECT_EQ(back.CType, 0x1402);
    EXPECT_EQ(back.CDateTime, 0x5A8B50AE);
    EXPECT_EQ(back.CSize, 123456);
    // The legacy header has only two bytes for the name number, so the later fields start two
    // bytes earlier. The value f9 ff must be extended with its sign to give -7 and not 65529.
    const TCarchive legacy = DecodeLegacyHeader(QByteArray::fromHex("f9ff0214ae508b5a40e20100"));
    EXPECT_EQ(legacy.CName, -7);
    EXPECT_EQ(legacy.CSize, 123456);
}

TEST(ArchiveFormat, StoredNamesMustStayInsideTheirFolder)
{
    // Either slash may separate folders. Refused are a leading slash, a drive letter, the parts
    // "." and "..", an empty part (a doubled or trailing slash), an empty name and a control
    // character such as a tab.
    struct Case {
        const char *name;
        bool safe;
    } cases[] = {
        {"Text.Dat", true},       {"Sub\\Text.Dat", true}, {"Sub/Text.Dat", true}, {"..\\x", false},
        {"/x", false},            {"\\x", false},          {"c:\\x", false},       {"a\\..\\..\\x", false},
        {"a\\\\x", false},        {"a\\.\\x", false},      {"a\\", false},         {"", false},
        {"..", false},            {"a\tb", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsSafeStoredName(QString::fromUtf8(c.name)), c.safe) << c.name;
}

TEST(ArchiveFormat, VolumeSuffixes)
{
    // The suffix is 100 plus the volume number, and in the last volume of a set its first digit
    // becomes 8. Volume 150 is therefore 250 in the middle of a set and 850 at its end, not 950.
    EXPECT_EQ(VolumeSuffix(1, false), "101");
    EXPECT_EQ(VolumeSuffix(1, true), "801");
    EXPECT_EQ(VolumeSuffix(3, true), "803");
    EXPECT_EQ(VolumeSuffix(150, false), "250");
    EXPECT_EQ(VolumeSuffix(150, true), "850");
    // A set of one volume is first and last at once, so both 801 and 101 can begin a set.
    EXPECT_TRUE(IsFirstVolumeName("x/KJV.801"));
    EXPECT_TRUE(IsFirstVolumeName("x/KJV.101"));
    EXPECT_FALSE(IsFirstVolumeName("x/KJV.102"));
}

TEST_F(ModuleArchiveTest, FilesComeBackWholeInEveryForm)
{
    // An empty file, a length that is an exact multiple of the chunk, noise that hardly
    // compresses, a longer text, and a name with a subfolder and letters outside ASCII.
    const QMap<QString, QByteArray> files{
        {"Empty.Dat", {}},
        {"Chunks.Dat", Text(3 * kChunk)},
        {"Noise.Dat", Noise(10'000, 7)},
        {"Text.Dat", Text(50'000)},
        {QStringLiteral("Sub/Grüße.Txt"), "unicode name"},
    };
    WriteFolder(source_, files);
    struct Case {
        TBackupCompression compression;
        qint64 volumeSize;
        QStringList volumes;
    } cases[] = {
        {bcOn, kVolumeSize, {"KJV.801"}},
        {bcOff, kVolumeSize, {"KJV.801"}},
        {bcInternet, kInternetVolumeSize, {"KJV.801"}},
        {bcOff, 20'000, {"KJV.101", "KJV.102", "KJV.103", "KJV.804"}},
        {bcOn, 1'000, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.compression));
        // The target is emptied before each case, so the list of volumes below shows this set
        // alone.
        QDir(target_).removeRecursively();
        QDir().mkpath(target_);
        ASSERT_TRUE(Pack("KJV", c.compression, c.volumeSize)) << error_.toStdString();
        // The case with volumes of 1000 bytes gives no names, as it makes many; it is judged only
        // by what the reader returns.
        if (!c.volumes.isEmpty()) {
            EXPECT_EQ(FilesIn(target_), c.volumes);
        }
        // Only a set of one volume has a KJV.801. In a longer set the first volume is KJV.101, and
        // asking for the title of the absent KJV.801 gives an empty string.
        EXPECT_EQ(RestoreArchive::GetModuleTitle(target_ + "KJV.801").isEmpty(), c.volumes.size() != 1);
        const QString first = c.volumes.size() == 1 ? "KJV.801" : "KJV.101";
        const TReadBack back = ReadSet(target_ + first);
        ASSERT_TRUE(back.Ok) << back.Error.toStdString();
        EXPECT_EQ(back.Title, "King James Version");
        ASSERT_EQ(back.Entries.size(), files.size());
        for (const TEntry &entry : back.Entries) {
            EXPECT_EQ(entry.Bytes, files.value(entry.Name)) << entry.Name.toStdString();
            EXPECT_EQ(entry.NoteType, VSN);
            // The time stored with an entry is that of the source file, not the time of packing.
            EXPECT_EQ(quint32(entry.DateTime), WinSys::GetFileDateTime(source_ + entry.Name));
        }
    }
}

// A white picture as a user keeps beside a module: a BMP header, then
// 800 x 600 pixels of 0xFF (about 1.4 MB of one byte).
static QByteArray WhiteBmp(int width, int height)
{
    // BMP rows are padded to a multiple of four bytes. A width of 800 gives 2400 and needs no
    // padding; 801 would give 2403, rounded up to 2404.
    const int row = (width * 3 + 3) / 4 * 4;
    const int pixels = row * height;
    QByteArray bmp("BM");
    // Writes the bytes lowest first by shifting, as BMP wants them, whatever the byte order of the
    // machine.
    const auto put32 = [&](quint32 v) {
        for (int i = 0; i < 4; ++i)
            bmp.append(char((v >> (8 * i)) & 0xFF));
    };
    const auto put16 = [&](quint16 v) { bmp.append(char(v & 0xFF)).append(char(v >> 8)); };
    // The calls below are the header in file order, so none may be moved. The file header of 14
    // bytes and the information header of 40 put the first pixel at offset 54, the number used
    // here and two calls further on.
    put32(54 + pixels);
    put32(0);
    put32(54);
    put32(40);
    put32(quint32(width));
    put32(quint32(height));
    put16(1);
    put16(24);
    put32(0);
    put32(quint32(pixels));
    put32(2835);
    put32(2835);
    put32(0);
    put32(0);
    return bmp + QByteArray(pixels, char(0xFF));
}

// Long runs of one byte: the coder keeps a string open across whole chunks,
// so a chunk's block may be empty; the reader takes it, and the set the
// writer wrote comes back byte for byte.
TEST_F(ModuleArchiveTest, LongRunsOfOneByteComeBackWhole)
{
    // Bytes 150,000 to 849,999 become zero and the total length stays 1,000,000, so the coder has
    // to go from noise into a long run and out of it again.
    QByteArray zeroRun = Noise(1'000'000, 21);
    zeroRun.replace(150'000, 700'000, QByteArray(700'000, '\0'));
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"Zeros.Dat", QByteArray(1 << 20, '\0')},
        {"Letters.Dat", QByteArray(1 << 20, 'a')},
        {"ZeroRun.Dat", zeroRun},
        {"Map01.bmp", WhiteBmp(800, 600)},
        {"Zeros576.Dat", QByteArray(576 * 1024, '\0')},
        {"Zeros608.Dat", QByteArray(608 * 1024, '\0')},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(source_).removeRecursively();
        QDir(target_).removeRecursively();
        QDir().mkpath(target_);
        // The ordinary text is packed with every case as a second entry. By name order it follows
        // Letters.Dat and Map01.bmp but precedes the Zero files, so a run is tried both before and
        // after it.
        WriteFolder(source_, {{c.name, c.bytes}, {"Text.Dat", Text(20'000)}});
        for (const TBackupCompression compression : {bcOn, bcOff}) {
            // The target is not emptied between the two compressions. The second set must replace
            // the first one completely, or the first name in the folder could belong to the older
            // set.
            ASSERT_TRUE(Pack("KJV", compression)) << error_.toStdString();
            const QStringList volumes = FilesIn(target_);
            ASSERT_FALSE(volumes.isEmpty());
            const TReadBack back = ReadSet(target_ + volumes.first());
            ASSERT_TRUE(back.Ok) << back.Error.toStdString();
            ASSERT_EQ(back.Entries.size(), 2);
            QMap<QString, QByteArray> restored;
            for (const TEntry &entry : back.Entries)
                restored.insert(entry.Name, entry.Bytes);
            // Comparing inside EXPECT_TRUE keeps a failure from printing a megabyte of bytes.
            EXPECT_TRUE(restored.value(QString::fromLatin1(c.name)) == c.bytes);
            EXPECT_TRUE(restored.value("Text.Dat") == Text(20'000));
        }
    }
}

// An archive with an empty block, as earlier writers stored one, is read;
// an empty last block (the one that ends the stream) is damage.
TEST_F(ModuleArchiveTest, AnEmptyBlockIsReadAndAnEmptyLastBlockIsRefused)
{
    WriteFolder(source_, {{"Zeros.Dat", QByteArray(1 << 20, '\0')}});
    ASSERT_TRUE(Pack("KJV", bcOn)) << error_.toStdString();
    QByteArray volume = KyvTest::ReadAll(target_ + "KJV.801");
    // Title record, header, name "Zeros.Dat", then the blocks.
    int at = 50 + kHeaderSize + 9;
    bool sawEmpty = false;
    int lastLength = 0;
    // Walks the blocks, one for each chunk of the file. Each starts with a length of two bytes,
    // low byte first, and a length of zero moves the position on by those two bytes alone.
    for (int b = 0; b < (1 << 20) / kChunk; ++b) {
        // After the loop this holds the position of the last block's length field, which is needed
        // below to replace that block.
        lastLength = at;
        const int length = uint8_t(volume[at]) | (uint8_t(volume[at + 1]) << 8);
        sawEmpty = sawEmpty || length == 0;
        at += 2 + length;
    }
    EXPECT_TRUE(sawEmpty);
    EXPECT_EQ(at + 2, volume.size());   // the CRC ends the volume
    EXPECT_TRUE(ReadSet(target_ + "KJV.801").Ok);

    // The last block is cut out and a zero length is put in its place, while the CRC behind it
    // stays as it was. The error expected below names the block length, so the reader must notice
    // that before it compares the CRC.
    const int lastBlock = uint8_t(volume[lastLength]) | (uint8_t(volume[lastLength + 1]) << 8);
    volume.remove(lastLength, 2 + lastBlock);
    volume.insert(lastLength, QByteArray(2, '\0'));
    ASSERT_TRUE(KyvTest::WriteAll(target_ + "KJV.801", volume));
    const TReadBack back = ReadSet(target_ + "KJV.801");
    EXPECT_FALSE(back.Ok);
    EXPECT_TRUE(back.Error.contains("bad block length in Zeros.Dat")) << back.Error.toStdString();
}

TEST_F(ModuleArchiveTest, StoredNamesUseBackslashesAndLongNamesEndTheSet)
{
    // Stored names are paths: 255 bytes fit (a file name alone may not be that long).
    const QString longest = "Sub/" + QString(247, u'n') + ".Dat";
    // The longer name counts 4 + 247 + 4 = 255 bytes with its folder and extension, exactly the
    // limit.
    WriteFolder(source_, {{"Sub/A.Dat", "a"}, {longest, "b"}});
    ASSERT_TRUE(Pack("KJV", bcOff));
    const QByteArray volume = KyvTest::ReadAll(target_ + "KJV.801");
    // The volume holds the name with a backslash; the reader gives it back with a forward slash.
    EXPECT_TRUE(volume.contains("Sub\\A.Dat"));
    const TReadBack back = ReadSet(target_ + "KJV.801");
    ASSERT_TRUE(back.Ok) << back.Error.toStdString();
    ASSERT_EQ(back.Entries.size(), 2);
    EXPECT_EQ(back.Entries[0].Name, "Sub/A.Dat");
    EXPECT_EQ(back.Entries[1].Name, longest);

    // One byte more is refused, and the refused set leaves the older archive.
    const QByteArray before = KyvTest::ReadAll(target_ + "KJV.801");
    // One letter more makes 256 bytes. ArcHeader refuses the name and Pack stops there.
    WriteFolder(source_, {{"Sub/" + QString(248, u'n') + ".Dat", "c"}});
    EXPECT_FALSE(Pack("KJV", bcOff));
    EXPECT_TRUE(error_.startsWith("Backups.CmdOK NoteName longer than 255 characters <")) << error_.toStdString();
    EXPECT_EQ(FilesIn(target_), QStringList{"KJV.801"});
    EXPECT_EQ(KyvTest::ReadAll(target_ + "KJV.801"), before);
}

TEST_F(ModuleArchiveTest, NoteFilesAreStoredByNumber)
{
    // Number 99997 is the highest one the writer takes, and 99998 the first it refuses.
    WriteFolder(source_, {{"t00123", "topic"}, {"t99997", "last"}, {"t99998", "too far"}});
    TBackupArchive writer(target_, "TOP", bcOff, "Topics");
    writer.ArcInit();
    ASSERT_TRUE(writer.ArcHeader(source_, "t00123", TPC, 50));
    ASSERT_TRUE(writer.ArcCopy(source_ + "t00123"));
    ASSERT_TRUE(writer.ArcHeader(source_, "t99997", TPC, 50));
    ASSERT_TRUE(writer.ArcCopy(source_ + "t99997"));
    ASSERT_TRUE(writer.ArcEnd());
    const QByteArray volume = KyvTest::ReadAll(target_ + "TOP.801");
    // The title "Topics" fits the short record of 50 bytes, so the first header begins at offset
    // 50.
    const TCarchive first = DecodeHeader(volume.mid(50, kHeaderSize));
    EXPECT_EQ(first.CName, 123);
    // The low four bits of the type's high byte hold the kind of note, and the low byte holds the
    // subtype, here 50.
    EXPECT_EQ((first.CType >> 8) & 0xF, atTopic);
    EXPECT_EQ(first.CType & 0xFF, 50);
    const TReadBack back = ReadSet(target_ + "TOP.801");
    ASSERT_TRUE(back.Ok) << back.Error.toStdString();
    // The number is turned back into a file name with five digits: 123 becomes t00123.
    EXPECT_EQ(back.Entries[0].Name, "t00123");
    EXPECT_EQ(back.Entries[0].NoteType, TPC);
    EXPECT_EQ(back.Entries[0].SubType, 50);
    EXPECT_EQ(back.Entries[1].Name, "t99997");

    // 99998 is no note number: the set fails without raising, the older archive stays.
    TBackupArchive again(target_, "TOP", bcOff, "Topics");
    again.ArcInit();
    EXPECT_FALSE(again.ArcHeader(source_, "t99998", TPC, 50));
    EXPECT_TRUE(again.ErrorText().startsWith("Backup:ArcCHeader - Damaged archive at:"));
    EXPECT_FALSE(again.ArcEnd());
    EXPECT_EQ(KyvTest::ReadAll(target_ + "TOP.801"), volume);
}

TEST_F(ModuleArchiveTest, ANewSetReplacesTheOlderVolumesOnlyWhenComplete)
{
    WriteFolder(source_, {{"Text.Dat", Noise(50'000, 3)}});
    ASSERT_TRUE(Pack("KJV", bcOff, 20'000));
    // 50,000 bytes of noise stored without compression need three volumes of 20,000 bytes.
    EXPECT_EQ(FilesIn(target_), (QStringList{"KJV.101", "KJV.102", "KJV.803"}));
    WriteFolder(source_, {{"Text.Dat", "small now"}});
    ASSERT_TRUE(Pack("KJV", bcOff, 20'000));
    // The new set has one volume, so all three older ones must go. A KJV.803 left behind would
    // look like the end of the new set.
    EXPECT_EQ(FilesIn(target_), QStringList{"KJV.801"});

    // A write failure half-way (a file that shrinks under the writer) leaves no trace.
    TBackupArchive writer(target_, "KJV", bcOff, "K");
    writer.ArcInit();
    ASSERT_TRUE(writer.ArcHeader(source_, "Text.Dat", VSN, 0));
    // The file had nine bytes when ArcHeader saw it and has one when ArcCopy reads it, so the
    // entry cannot be completed.
    ASSERT_TRUE(KyvTest::WriteAll(source_ + "Text.Dat", "x"));
    EXPECT_FALSE(writer.ArcCopy(source_ + "Text.Dat"));
    EXPECT_FALSE(writer.ArcEnd());
    EXPECT_EQ(FilesIn(target_), QStringList{"KJV.801"});
    // The archive from the second Pack is still there and still readable after the failed run.
    EXPECT_EQ(ReadSet(target_ + "KJV.801").Entries.value(0).Bytes, "small now");
}

// A set that fails at its k-th volume leaves every volume of the older set
// (written while it ran, nothing was removed) and none of its own.
TEST_F(ModuleArchiveTest, AFailureAtALaterVolumeKeepsTheWholeOlderSet)
{
    WriteFolder(source_, {{"Text.Dat", Noise(50'000, 3)}});
    ASSERT_TRUE(Pack("KJV", bcOff, 20'000));
    const QStringList older{"KJV.101", "KJV.102", "KJV.803"};
    ASSERT_EQ(FilesIn(target_), older);
    QMap<QString, QByteArray> bytes;
    for (const QString &name : older)
        bytes.insert(name, KyvTest::ReadAll(target_ + name));
    WriteFolder(source_, {{"Text.Dat", Noise(70'000, 4)}});
    // 70,000 bytes of noise need at least four volumes of 20,000, so each of these failures falls
    // inside the set and not after its end.
    for (int failAt : {2, 3, 4}) {
        SCOPED_TRACE(failAt);
        TBackupArchive writer(target_, "KJV", bcOff, "K");
        writer.SetVolumeSize(20'000);
        int opened = 0;
        // The writer asks for the free space whenever it opens a volume, so the calls count the
        // volumes. With failAt 3, volumes 1 and 2 get -1, which means unknown and lets the writer
        // go on, and volume 3 gets 100 bytes, which is too little.
        writer.FreeSpace = [&](const QString &) { return ++opened < failAt ? qint64(-1) : qint64(100); };
        writer.ArcInit();
        // When the header already fails, the && skips the copy; ArcEnd must report the failure in
        // either case.
        EXPECT_FALSE(writer.ArcHeader(source_, "Text.Dat", VSN, 0) && writer.ArcCopy(source_ + "Text.Dat"));
        EXPECT_FALSE(writer.ArcEnd());
        EXPECT_EQ(FilesIn(target_), older);
        for (const QString &name : older)
            EXPECT_EQ(KyvTest::ReadAll(target_ + name), bytes.value(name)) << name.toStdString();
        // Equal bytes are not enough if a stray volume disturbs the order, so the older set is
        // also read from start to end.
        EXPECT_TRUE(ReadSet(target_ + "KJV.101").Ok);
    }
}

TEST_F(ModuleArchiveTest, ASeven_HundredthVolumeIsRefused)
{
    // 699 volumes of 400 bytes hold about 270 KB; a file of 300 KB needs more.
    WriteFolder(source_, {{"Big.Dat", Noise(300'000, 5)}});
    EXPECT_FALSE(Pack("BIG", bcOff, 400));
    // The limit comes from the suffixes: volume 699 has 799, and the next would have 800, in the
    // range that marks a last volume.
    EXPECT_TRUE(error_.contains("at most 699 volumes")) << error_.toStdString();
    // The volumes written before the limit was reached must be gone as well.
    EXPECT_TRUE(FilesIn(target_).isEmpty());
}

TEST_F(ModuleArchiveTest, LegacyArchivesWithAnsiNamesAreRead)
{
    // "Grüße" in Windows-1252, without the UTF-8 bit.
    const QList<TRawEntry> entries{{"Gr\xfc\xdf" "e.Txt", 0, 0x0400, "legacy data"}, {{}, 17, 0x0200, "topic 17"}};
    // The second argument asks for the legacy form. In the literal above, the name is split after
    // \xdf because the following e is a hexadecimal digit and would be read as part of the escape.
    ASSERT_TRUE(KyvTest::WriteAll(target_ + "OLD.801", RawVolume(entries, true)));
    const TReadBack back = ReadSet(target_ + "OLD.801");
    ASSERT_TRUE(back.Ok) << back.Error.toStdString();
    ASSERT_EQ(back.Entries.size(), 2);
    EXPECT_EQ(back.Entries[0].Name, QStringLiteral("Grüße.Txt"));
    EXPECT_EQ(back.Entries[0].Bytes, "legacy data");
    // This entry has no name, only the number 17, and its file name is built from that.
    EXPECT_EQ(back.Entries[1].Name, "t00017");
    EXPECT_EQ(back.Entries[1].NoteType, TPC);
    EXPECT_EQ(RestoreArchive::GetModuleTitle(target_ + "OLD.801"), "OLD");
}

TEST_F(ModuleArchiveTest, NamesLeavingTheFolderRefuseTheArchive)
{
    for (const char *name : {"..\\x", "/x", "c:\\x", "a\\..\\..\\x"}) {
        SCOPED_TRACE(name);
        // A harmless entry comes first, so the refusal happens in the middle of reading, and the
        // set as a whole still has to fail.
        const QList<TRawEntry> entries{{"Good.Dat", 0, 0x0400, "fine"}, {name, 0, 0x0400, "outside"}};
        ASSERT_TRUE(KyvTest::WriteAll(target_ + "BAD.801", RawVolume(entries, false)));
        const TReadBack back = ReadSet(target_ + "BAD.801");
        EXPECT_FALSE(back.Ok);
        EXPECT_TRUE(back.Error.contains("refused stored name")) << back.Error.toStdString();
        EXPECT_TRUE(back.Error.contains("BAD.801"));
    }
}

TEST_F(ModuleArchiveTest, DamageIsAnErrorNamingTheVolume)
{
    // A.Dat is text that compresses; B.Dat is noise that does not, which makes the set run to
    // three volumes.
    WriteFolder(source_, {{"A.Dat", Text(30'000)}, {"B.Dat", Noise(45'000, 9)}});
    ASSERT_TRUE(Pack("KJV", bcOn, 20'000));
    ASSERT_EQ(FilesIn(target_), (QStringList{"KJV.101", "KJV.102", "KJV.803"}));
    const QByteArray v1 = KyvTest::ReadAll(target_ + "KJV.101");
    const QByteArray v3 = KyvTest::ReadAll(target_ + "KJV.803");
    // Points at the two length bytes of the first block. Adding 1 reaches the high byte of that
    // length, and adding 40 a byte inside the block. The header starts at 50, and its byte 13 is
    // the top byte of the size, so 0x80 there makes the size negative.
    const int firstData = 50 + kHeaderSize + 5; // title, header, "A.Dat"

    struct Case {
        const char *what;
        std::function<void()> damage;
        const char *volume;
        const char *error;
    } cases[] = {
        {"flipped block byte", [&] { QByteArray v = v1; v[firstData + 40] = char(v[firstData + 40] ^ 0x55);
                                     KyvTest::WriteAll(target_ + "KJV.101", v); }, "KJV.", ""},
        {"block length", [&] { QByteArray v = v1; v[firstData + 1] = char(0x7F);
                               KyvTest::WriteAll(target_ + "KJV.101", v); }, "KJV.", ""},
        {"header size", [&] { QByteArray v = v1; v[50 + 13] = char(0x80);
                              KyvTest::WriteAll(target_ + "KJV.101", v); }, "KJV.101", "Corrupted header"},
        {"title key", [&] { QByteArray v = v1; v[0] = 0x11; KyvTest::WriteAll(target_ + "KJV.101", v); }, "KJV.", ""},
        {"last volume truncated", [&] { KyvTest::WriteAll(target_ + "KJV.803", v3.left(v3.size() - 7)); }, "KJV.803", ""},
        {"middle volume missing", [&] { QFile::remove(target_ + "KJV.102"); }, "KJV.102", "volume missing"},
        {"no last volume", [&] { QFile::rename(target_ + "KJV.803", target_ + "KJV.103"); }, "KJV.104", "volume missing"},
    };
    // In the last case KJV.803 is renamed to KJV.103. The reader then takes it for a middle volume
    // and looks for a fourth, which is why the error names KJV.104.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a freshly packed set. The source has not changed, so the bytes
        // saved in v1 and v3 still fit the other volumes.
        ASSERT_TRUE(Pack("KJV", bcOn, 20'000));
        c.damage();
        const TReadBack back = ReadSet(target_ + "KJV.101");
        EXPECT_FALSE(back.Ok);
        EXPECT_TRUE(back.Error.startsWith("Archive KJV, volume ")) << back.Error.toStdString();
        EXPECT_TRUE(back.Error.contains(c.volume)) << back.Error.toStdString();
        EXPECT_TRUE(back.Error.contains(c.error)) << back.Error.toStdString();
        // Clears renamed or cut volumes away, so that no case meets the damage of the one before.
        QDir(target_).removeRecursively();
        QDir().mkpath(target_);
    }
}

TEST_F(ModuleArchiveTest, AMissingVolumeIsAskedForUntilItComes)
{
    WriteFolder(source_, {{"A.Dat", Noise(30'000, 1)}});
    ASSERT_TRUE(Pack("KJV", bcOff, 20'000));
    // Takes the last volume out of the folder, so the reader gets to the end of KJV.101 and finds
    // nothing to go on with.
    ASSERT_TRUE(QFile::rename(target_ + "KJV.802", root_ + "/KJV.802"));
    TRestoreArchive reader(target_ + "KJV.101");
    int asked = 0;
    // The reader cannot know whether the absent volume is the last one, so it asks for KJV.102.
    // The answer true makes it look again, and it must then also accept KJV.802.
    reader.AskNextVolume = [&](const QString &volume) {
        EXPECT_TRUE(volume.endsWith("KJV.102"));
        ++asked;
        return QFile::rename(root_ + "/KJV.802", target_ + "KJV.802");
    };
    ASSERT_TRUE(reader.ArcInit() && reader.ArcHeader());
    EXPECT_TRUE(reader.ArcCreate({})) << reader.ErrorText().toStdString();
    // One question is enough once the volume is back.
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(reader.MoreEntries());
}

TEST_F(ModuleArchiveTest, ADiskWithoutRoomFailsTheSetAndUnknownSpaceGoesOn)
{
    WriteFolder(source_, {{"A.Dat", "a"}});
    // The order matters: the failing case runs first, while the folder is empty, so the check
    // below can expect no file at all. After a complete set, a failure would leave that KJV.801 in
    // place.
    struct Case {
        qint64 free;
        bool complete;
    } cases[] = {{1000, false}, {-1, true}, {40 * 1024, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.free);
        TBackupArchive writer(target_, "KJV", bcOff, "K");
        // Replaces the disk query: 1000 bytes are too few, -1 stands for unknown and does not stop
        // the writer, and 40 KB are enough for this set.
        writer.FreeSpace = [&](const QString &) { return c.free; };
        writer.ArcInit();
        EXPECT_EQ(writer.ArcHeader(source_, "A.Dat", VSN, 0) && writer.ArcCopy(source_ + "A.Dat"), c.complete);
        EXPECT_EQ(writer.ArcEnd(), c.complete);
        EXPECT_EQ(FilesIn(target_), c.complete ? QStringList{"KJV.801"} : QStringList{});
        if (!c.complete) {
            EXPECT_TRUE(writer.ErrorText().contains("not enough free space")) << writer.ErrorText().toStdString();
        }
    }
}
