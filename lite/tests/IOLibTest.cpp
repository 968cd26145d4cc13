// The reader's files and folders: the file object, whole files, names and folders.
#include "lite/data/core/IOLib.h"
#include "lite/tests/LiteTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using LiteTest::ReaderTest;

// Gives each test a scratch folder and the base fixture's dialogs_, which collects the messages
// the library would show. The tests count these messages, so a call that fails silently or reports
// twice is noticed.
class IOLibTest : public ReaderTest {
protected:
    void SetUp() override
    {
        // The base class prepares the reader first; its SetUp is not called automatically once it
        // is overridden.
        ReaderTest::SetUp();
        dir_ = LiteTest::ScratchDir(QStringLiteral("files"));
    }
    QString dir_;
};

TEST_F(IOLibTest, ReadBlockAtTheLastByteZeroFills)
{
    ASSERT_TRUE(LiteTest::WriteAll(dir_ + "/data.bin", "0123456789"));
    IOLib::TIOCtl io;
    ASSERT_TRUE(IOLib::Open(io, dir_ + "/data.bin", IOLib::fmInputBinary));
    EXPECT_EQ(io.FileSize, 10);
    QByteArray bytes;
    // Asks for 10 bytes at offset 9 of a 10-byte file. One byte is there; the other nine are
    // filled with zeros and the read still succeeds.
    EXPECT_TRUE(IOLib::ReadBlock(io, bytes, 10, 9));
    EXPECT_EQ(bytes, QByteArray("9\0\0\0\0\0\0\0\0\0", 10));
    // Filled with 'x' beforehand, so that zeros at the end prove the block was cleared and not
    // just left alone.
    char buffer[4] = {'x', 'x', 'x', 'x'};
    ASSERT_TRUE(IOLib::Seek(io, 8));
    EXPECT_TRUE(IOLib::ReadBlock(io, buffer, 4));
    // The explicit length is needed, because the constructor would otherwise stop at the first
    // zero byte.
    EXPECT_EQ(QByteArray(buffer, 4), QByteArray("89\0\0", 4));
    EXPECT_TRUE((**dialogs_).Shown().isEmpty());
}

TEST_F(IOLibTest, SeekToTheFileSizeIsRefused)
{
    ASSERT_TRUE(LiteTest::WriteAll(dir_ + "/data.bin", "0123456789"));
    IOLib::TIOCtl io;
    ASSERT_TRUE(IOLib::Open(io, dir_ + "/data.bin", IOLib::fmInputBinary));
    // Valid offsets run from 0 to the size minus 1, so 10 is already outside a 10-byte file. Each
    // refusal shows one message.
    EXPECT_FALSE(IOLib::Seek(io, 10));
    EXPECT_FALSE(IOLib::Seek(io, -1));
    const QStringList shown = LiteTest::ShownTexts(**dialogs_);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("IOLib.Seek  Error Seeking  File path: <") + dir_ +
                                    "/data.bin> File Mode: (Input Binary) File size: 10 At Offset 10"))
        << shown[0].toStdString();
}

TEST_F(IOLibTest, OversizeWriteBlockWritesNothing)
{
    IOLib::TIOCtl io;
    ASSERT_TRUE(IOLib::Open(io, dir_ + "/out.bin", IOLib::fmOutputBinary));
    // The size asked for is checked against the array before anything is written. Four bytes of a
    // three-byte array are refused whole, not cut to three, so the file begins with the "ab" of
    // the next call.
    EXPECT_FALSE(IOLib::WriteBlock(io, QByteArray("abc"), 4));
    EXPECT_TRUE(IOLib::WriteBlock(io, QByteArray("abc"), 2));
    EXPECT_TRUE(IOLib::WriteString(io, QStringLiteral("é")));
    // A null string is refused and reported, which makes the second of the two messages.
    EXPECT_FALSE(IOLib::WriteString(io, QString()));
    // Closed before reading back, so that buffered bytes are in the file by then.
    io.CloseFile();
    EXPECT_EQ(LiteTest::ReadAll(dir_ + "/out.bin"), QByteArray("ab\xE9\x00", 4));
    const QStringList shown = LiteTest::ShownTexts(**dialogs_);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].contains(QStringLiteral(" Size: 4 Attempt to write area larger than the variable.")));
}

TEST_F(IOLibTest, TextModesReadAndWriteLines)
{
    // Made on the heap because Close takes a pointer and sets it to null. The test itself never
    // deletes the object.
    IOLib::TIOCtl *out = new IOLib::TIOCtl;
    ASSERT_TRUE(IOLib::Open(*out, dir_ + "/lines.txt", IOLib::fmOutputText));
    IOLib::PutLine(*out, QStringLiteral("one"));
    IOLib::PutLine(*out, QStringLiteral("two"));
    IOLib::Close(out);
    EXPECT_EQ(out, nullptr);
    // Each line ends in CR LF on every platform, hence the 10 bytes reported further down: 3 + 2 +
    // 3 + 2.
    EXPECT_EQ(LiteTest::ReadAll(dir_ + "/lines.txt"), QByteArray("one\r\ntwo\r\n"));

    IOLib::TIOCtl in;
    // Asks for the name in capitals. The file is found in any case, and FilePath then holds the
    // name as it is on disk. The line number is -1 until a line has been read.
    ASSERT_TRUE(IOLib::Open(in, dir_ + "/LINES.TXT", IOLib::fmInputText));
    EXPECT_EQ(in.ToString(), QStringLiteral(" File path: <") + dir_ + "/lines.txt> File Mode: (Input Text) LineNo: -1 File size: 10");
    QString line;
    EXPECT_TRUE(IOLib::GetLine(in, line));
    EXPECT_EQ(line, QStringLiteral("one"));
    EXPECT_EQ(IOLib::GetLine(in), QStringLiteral("two"));
    // At the end of the file GetLine gives false and also empties the string, so "one" from the
    // earlier read does not linger.
    EXPECT_FALSE(IOLib::GetLine(in, line));
    EXPECT_EQ(line, QString());
}

TEST_F(IOLibTest, CloseAllOpenFilesClosesEveryObject)
{
    ASSERT_TRUE(LiteTest::WriteAll(dir_ + "/a.bin", "a"));
    IOLib::TIOCtl a, b;
    ASSERT_TRUE(IOLib::Open(a, dir_ + "/a.bin", IOLib::fmInputBinary));
    ASSERT_TRUE(IOLib::Open(b, dir_ + "/b.txt", IOLib::fmOutputText));
    EXPECT_EQ(IOLib::OpenFileCount(), 2);
    // The library keeps track of its open file objects. They are closed but not destroyed: a and b
    // still exist, now in the mode fmNotOpen.
    IOLib::CloseAllOpenFiles();
    EXPECT_EQ(IOLib::OpenFileCount(), 0);
    EXPECT_EQ(a.FileMode, IOLib::fmNotOpen);
    EXPECT_TRUE(QFile::exists(dir_ + "/b.txt"));
}

TEST_F(IOLibTest, FilenamesByPatternInAnyCase)
{
    // The extensions differ in more than case, so the files stay distinct on file systems that
    // ignore case. "KYVMsgsEng" has no dot and must not match "KYVMsgs.*".
    for (const char *name : {"KYVMsgs.Eng", "kyvmsgs.ger", "KYVMSGS.FRE", "KYVMsgsEng", "Other.Eng"})
        ASSERT_TRUE(LiteTest::WriteAll(dir_ + "/" + name, "x"));
    // A folder whose name fits the pattern, to show that folders are left out of the file list.
    QDir().mkpath(dir_ + "/KYVMsgs.dir");
    const QStringList files = IOLib::DirectoryFilenames(dir_, QStringLiteral("KYVMsgs.*"));
    // The order ignores case too: Eng, FRE, ger. Sorting by character code would put "KYVMSGS.FRE"
    // first.
    EXPECT_EQ(files, (QStringList{dir_ + "/KYVMsgs.Eng", dir_ + "/KYVMSGS.FRE", dir_ + "/kyvmsgs.ger"}));
    // "*.*" takes all five files, including the one without a dot.
    EXPECT_EQ(IOLib::DirectoryFilenames(dir_, QStringLiteral("*.*")).size(), 5);
    EXPECT_EQ(IOLib::DirectoryNames(dir_), QStringList{QStringLiteral("KYVMsgs.dir")});
    EXPECT_TRUE(IOLib::DirectoryFilenames(dir_ + "/none", QStringLiteral("*.*")).isEmpty());
    // The missing folder gives an empty list and one message; the earlier calls gave none.
    EXPECT_EQ(LiteTest::ShownTexts(**dialogs_).size(), 1);
}

// Naming a file never renames one: the valid name is only computed.
TEST_F(IOLibTest, AFileWithForbiddenCharactersKeepsItsName)
{
    const QString odd = dir_ + "/a'b%.txt";
    ASSERT_TRUE(LiteTest::WriteAll(odd, "kept\r\n"));
    EXPECT_EQ(IOLib::CreateValidFileName(odd), dir_ + "/a_b_.txt");
    // Angle brackets become square ones, and the other forbidden characters become one underscore
    // each: four of them here. The folder part of the path is left alone.
    EXPECT_EQ(IOLib::CreateValidFileName(dir_ + "/<x>:\"|`.txt"), dir_ + "/[x]____.txt");
    EXPECT_TRUE(QFile::exists(odd));
    EXPECT_FALSE(QFile::exists(dir_ + "/a_b_.txt"));
    QStringList lines;
    EXPECT_TRUE(IOLib::LoadFromFile(lines, odd));
    EXPECT_EQ(lines, QStringList{QStringLiteral("kept")});
    IOLib::TIOCtl io;
    ASSERT_TRUE(IOLib::Open(io, odd, IOLib::fmInputText));
    // Open must use the name as given. Had it used the computed name, the file would not be found.
    EXPECT_EQ(io.FilePath, odd);
    EXPECT_TRUE(QFile::exists(odd));
}

// A file where a folder should go may be the user's: reported, never deleted.
TEST_F(IOLibTest, AFileInAFoldersWaySurvives)
{
    ASSERT_TRUE(LiteTest::WriteAll(dir_ + "/KYVDct00", "user's file"));
    EXPECT_FALSE(IOLib::DirectoryCreate(dir_ + "/KYVDct00"));
    // Here the file stands in the middle of the path. That fails as well, with a message of its
    // own.
    EXPECT_FALSE(IOLib::DirectoryCreate(dir_ + "/KYVDct00/sub"));
    EXPECT_EQ(LiteTest::ReadAll(dir_ + "/KYVDct00"), QByteArray("user's file"));
    const QStringList shown = LiteTest::ShownTexts(**dialogs_);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("IOLib.DirectoryCreate: Error creating directory: ") + dir_ +
                                    "/KYVDct00/"));
    // Missing parent folders are made along the way, and a slash at the end does no harm.
    EXPECT_TRUE(IOLib::DirectoryCreate(dir_ + "/new/deeper/"));
    EXPECT_TRUE(QFileInfo(dir_ + "/new/deeper").isDir());
}

TEST_F(IOLibTest, TextEncodingsOnSaveAndLoad)
{
    struct Case {
        const char *name;
        QStringList lines;
        QByteArray bytes;
    };
    const QString greek = QStringLiteral("Ἐν ἀρχῇ ἦν ὁ λόγος");
    const QString hebrew = QStringLiteral("בְּרֵאשִׁית בָּרָא");
    // Saving picks the encoding from the text: Windows-1252 if every character fits, otherwise
    // UTF-8 with a leading mark. The euro sign is the single byte 0x80, while Greek and Hebrew
    // force UTF-8. Loading has to give back the same lines in each case.
    const Case cases[] = {
        {"ascii", {QStringLiteral("In the beginning")}, QByteArray("In the beginning\r\n")},
        {"windows-1252", {QStringLiteral("café – “x” €")}, QByteArray("caf\xE9 \x96 \x93x\x94 \x80\r\n")},
        {"greek and hebrew", {greek, hebrew}, QByteArray("\xEF\xBB\xBF") + (greek + "\r\n" + hebrew + "\r\n").toUtf8()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir_ + "/" + c.name + ".txt";
        ASSERT_TRUE(IOLib::SaveToFile(c.lines, path));
        EXPECT_EQ(LiteTest::ReadAll(path), c.bytes);
        QStringList back;
        ASSERT_TRUE(IOLib::LoadFromFile(back, path));
        EXPECT_EQ(back, c.lines);
    }
    // Reading: the mark decides, else valid UTF-8, else Windows-1252; LF or CR LF.
    struct Read {
        QByteArray bytes;
        QStringList lines;
    };
    const Read reads[] = {
        {QByteArray("caf\xC3\xA9\nx"), {QStringLiteral("café"), QStringLiteral("x")}},
        {QByteArray("caf\xE9\r\n\x80"), {QStringLiteral("café"), QStringLiteral("€")}},
        {QByteArray("\xFF\xFE" "a\0\xB1\x03", 6), {QStringLiteral("aα")}},
        {QByteArray("\xEF\xBB\xBF\xCE\xB1"), {QStringLiteral("α")}},
    };
    for (const Read &r : reads) {
        ASSERT_TRUE(LiteTest::WriteAll(dir_ + "/read.txt", r.bytes));
        QStringList back;
        ASSERT_TRUE(IOLib::LoadFromFile(back, dir_ + "/read.txt"));
        EXPECT_EQ(back, r.lines) << r.bytes.toHex().toStdString();
    }
}

TEST_F(IOLibTest, FailedSaveLeavesTheOldFileWhole)
{
    const QString path = dir_ + "/locked/keep.txt";
    // Saving also creates the missing folder "locked".
    ASSERT_TRUE(IOLib::SaveToFile({QStringLiteral("old")}, path));
    // Without write permission on the folder, no new file can be created in it and none renamed.
    QFile::setPermissions(dir_ + "/locked", QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const bool saved = IOLib::SaveToFile({QStringLiteral("new")}, path);
    // Restored before any check, because the skip and a failed assertion leave the test early and
    // the folder could then not be cleared.
    QFile::setPermissions(dir_ + "/locked", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Some users, such as root, are not bound by folder permissions. The save then succeeds and
    // there is no failure to examine.
    if (saved)
        GTEST_SKIP() << "the folder stays writable for this user";
    EXPECT_EQ(LiteTest::ReadAll(path), QByteArray("old\r\n"));
    EXPECT_TRUE(LiteTest::ShownTexts(**dialogs_).first().startsWith(QStringLiteral("IOLib.SaveToFile  Error saving to file: ")));
}

TEST_F(IOLibTest, DatesLengthsAndNames)
{
    // A missing file gets a date of zeros in the usual fixed-width form, so that plain string
    // comparison places it before real dates.
    EXPECT_EQ(IOLib::FileAgeSortDate(dir_ + "/missing"), QStringLiteral("0000:00:00-00:00:00"));
    EXPECT_EQ(IOLib::FileAgeFormattedDate(dir_ + "/missing"), QStringLiteral("Unknown"));
    ASSERT_TRUE(LiteTest::WriteAll(dir_ + "/dated.txt", "12345"));
    // Year, month, day, hour, minute and second without separators; 20240229133005 is 13:30:05 on
    // a leap day. The formatted date drops the seconds.
    ASSERT_TRUE(IOLib::FileAgeSetDate(dir_ + "/dated.txt", QStringLiteral("20240229133005")));
    EXPECT_EQ(IOLib::FileAgeSortDate(dir_ + "/dated.txt"), QStringLiteral("2024:02:29-13:30:05"));
    EXPECT_EQ(IOLib::FileAgeFormattedDate(dir_ + "/dated.txt"), QStringLiteral("February 29, 2024 13:30"));
    EXPECT_LT(IOLib::FileAgeSortDate(dir_ + "/missing"), IOLib::FileAgeSortDate(dir_ + "/dated.txt"));
    EXPECT_EQ(IOLib::FileLength(dir_ + "/DATED.TXT"), 5);
    // The dot in the folder name "a.b" must not be taken for the start of the extension. The
    // extension keeps its dot.
    EXPECT_EQ(IOLib::ExtractFileExtension(QStringLiteral("/a.b/c.Dat")), QStringLiteral(".Dat"));
    EXPECT_EQ(IOLib::ExtractFilePrefix(QStringLiteral("/a.b/c.Dat")), QStringLiteral("c"));
    // The folder "copy" does not exist yet; copying creates it.
    EXPECT_TRUE(IOLib::FileCopy(dir_ + "/dated.txt", dir_ + "/copy/dated.txt"));
    EXPECT_TRUE(IOLib::FileRename(dir_ + "/copy/dated.txt", dir_ + "/copy/renamed.txt"));
    // Fails because the rename before it has already taken the source away.
    EXPECT_FALSE(IOLib::FileRename(dir_ + "/copy/dated.txt", dir_ + "/copy/again.txt"));
    EXPECT_TRUE(IOLib::DirectoryRename(dir_ + "/copy", dir_ + "/moved"));
    EXPECT_TRUE(QFile::exists(dir_ + "/moved/renamed.txt"));
    // The folder still holds renamed.txt, so deleting it includes its contents.
    EXPECT_TRUE(IOLib::DirectoryDelete(dir_ + "/moved"));
    EXPECT_FALSE(QFileInfo::exists(dir_ + "/moved"));
}

} // namespace
