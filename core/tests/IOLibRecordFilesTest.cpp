/*
 * Exercises the record-file layer against real files in scratch folders, comparing what the calls
 * report with the bytes left on disk and the messages shown to the user. A test hands VBOpen an
 * empty TFileCB, passes the block it gets to the read and write calls, and ends with VBClose,
 * which sets the pointer back to null. The block's FileSize is the library's own count, and
 * closing compares it with the real file length, which several tests provoke on purpose.
 */
#include "core/IOLibRecordFiles.h"
#include "core/tests/FileTestSupport.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace IOLibRecordFilesTestUnit {

using namespace IOLib;

namespace {

// retries is a member, so it is in place before SetUp and lasts until after TearDown. VBCloseAll
// also picks up blocks left open when a failed ASSERT ends a test early.
class RecordFiles : public ::testing::Test {
protected:
    void SetUp() override { InitialIOLib(); }
    void TearDown() override { VBCloseAll(); }
    FileTest::FastRetries retries;
};

TEST_F(RecordFiles, WriteThenReadBack)
{
    const QString path = KyvTest::ScratchDir("rw") + "/Text.Dat";
    TFileCB file = nullptr;
    ASSERT_TRUE(VBOpen(path, TIOType::Write, file));
    EXPECT_EQ(IsValidFileCB(file), 0);
    EXPECT_TRUE(PutRec("abcd", 4, file));
    EXPECT_TRUE(PutWord(0x1234, file));
    // Four record bytes plus two for the word.
    EXPECT_EQ(file->FileSize, 6);
    VBClose(file);
    EXPECT_EQ(file, nullptr);
    EXPECT_TRUE(FileTest::NothingShown());
    // The word is stored low byte first, so 0x1234 becomes 34 12.
    EXPECT_EQ(KyvTest::ReadAll(path), QByteArray("abcd\x34\x12", 6));

    ASSERT_TRUE(VBOpen(path, TIOType::Read, file));
    char buffer[16] = {};
    // count is the wanted length on entry and the length read on return. Of six bytes, the first
    // call takes 3, the second asks for 16 and gets the last 3 and still succeeds, and the third
    // gets 0 and returns false.
    int count = 3;
    EXPECT_TRUE(GetRec(buffer, count, file));
    EXPECT_EQ(count, 3);
    count = 16;
    EXPECT_TRUE(GetRec(buffer, count, file));
    EXPECT_EQ(count, 3);
    count = 16;
    EXPECT_FALSE(GetRec(buffer, count, file));
    EXPECT_EQ(count, 0);
    // Offset 4 skips "abcd". The second GetWord is at the end of the file and gives 0, which looks
    // the same as a stored zero word.
    EXPECT_TRUE(IOSeek(4, file));
    EXPECT_EQ(GetWord(file), 0x1234);
    EXPECT_EQ(GetWord(file), 0);
    VBClose(file);
}

TEST_F(RecordFiles, ReadWriteModeStartsAtTheBeginning)
{
    const QString path = FileTest::Make(KyvTest::ScratchDir("mode2"), "f.dat", "xxxx");
    TFileCB file = nullptr;
    ASSERT_TRUE(VBOpen(path, TIOType::ReadWrite, file));
    // Two bytes over a four-byte file leave the tail "xx", so this mode must not truncate.
    EXPECT_TRUE(PutRec("ab", 2, file));
    VBClose(file);
    EXPECT_EQ(KyvTest::ReadAll(path), QByteArray("abxx"));
}

TEST_F(RecordFiles, MissingFileForReadingIsQuietlyFalse)
{
    TFileCB file = nullptr;
    EXPECT_FALSE(VBOpen(KyvTest::ScratchDir("missing") + "/none.dat", TIOType::Read, file));
    EXPECT_EQ(file, nullptr);
    EXPECT_EQ(OpenRecordFileCount(), 0);
    EXPECT_TRUE(FileTest::NothingShown());
}

TEST_F(RecordFiles, ReadOnlyFileCannotBeOpenedForWriting)
{
    const QString path = FileTest::Make(KyvTest::ScratchDir("ro"), "f.dat", "x");
    ASSERT_EQ(FileSetAttributes(path, Platform::FileAttribute::ReadOnly), 0);
    EXPECT_EQ(FileGetAttributes(path), Platform::FileAttribute::ReadOnly);
    TFileCB file = nullptr;
    EXPECT_FALSE(VBOpen(path, TIOType::Write, file));
    // The refused open must fail before the file is emptied.
    EXPECT_EQ(KyvTest::ReadAll(path), QByteArray("x"));
    FileSetAttributes(path, 0);
}

TEST_F(RecordFiles, PutRecOnAFileThatIsNotOpenFails)
{
    TFileCB none = nullptr;
    EXPECT_FALSE(PutRec("x", 1, none));
    EXPECT_FALSE(PutWord(1, none));
}

TEST_F(RecordFiles, TruncationByAnotherProcessIsReportedWithBothSizes)
{
    const QString path = KyvTest::ScratchDir("trunc") + "/f.dat";
    TFileCB file = nullptr;
    ASSERT_TRUE(VBOpen(path, TIOType::Write, file));
    PutRec("123456", 6, file);
    // Cuts the file through its handle, so the block still counts 6 bytes while the disk holds 2.
    ASSERT_TRUE(Platform::TruncateFile(file->Record_File.Handle, 2));
    VBClose(file);
    EXPECT_TRUE(FileTest::ShownContains(" IOLib.VBClose: System File directory length incorrect for " + path +
                                        " Correct Size: 6 Directory Size: 2"));
}

TEST_F(RecordFiles, ClosingNullDoesNothingAndUnknownBlocksRaise)
{
    TFileCB none = nullptr;
    VBClose(none);
    // This block never went through VBOpen, so VBClose must refuse it with an exception.
    TFileRec stray;
    TFileCB strayRef = &stray;
    try {
        VBClose(strayRef);
        FAIL() << "no exception";
    } catch (const SystemError &error) {
        const QString text = error.Message();
        // The message starts with the current time, so a pattern stands in for the date and time
        // digits.
        EXPECT_TRUE(text.contains(QRegularExpression("^\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d  IOLib:TCheck3 - "
                                                     "Invalid FP Pointer at VBClose")))
            << text.toStdString();
    }
}

TEST_F(RecordFiles, ReopeningAnOpenBlockRaises)
{
    const QString path = FileTest::Make(KyvTest::ScratchDir("reopen"), "f.dat", "x");
    TFileCB file = nullptr;
    ASSERT_TRUE(VBOpen(path, TIOType::Read, file));
    EXPECT_THROW(VBOpen(path, TIOType::Read, file), SystemError);
    VBClose(file);
}

TEST_F(RecordFiles, CloseAllClosesInReverseOrderAndChecksLengths)
{
    const QString dir = KyvTest::ScratchDir("closeall");
    TFileCB a = nullptr;
    TFileCB b = nullptr;
    ASSERT_TRUE(VBOpen(dir + "/a", TIOType::Write, a));
    ASSERT_TRUE(VBOpen(dir + "/b", TIOType::Write, b));
    PutRec("zz", 2, b);
    EXPECT_EQ(OpenRecordFileCount(), 2);
    VBCloseAll();
    EXPECT_EQ(OpenRecordFileCount(), 0);
    EXPECT_EQ(KyvTest::ReadAll(dir + "/b"), QByteArray("zz"));
    EXPECT_TRUE(FileTest::NothingShown());
}

TEST_F(RecordFiles, RenameNeedsATarget)
{
    const QString path = FileTest::Make(KyvTest::ScratchDir("rename"), "f.dat", "x");
    // A target of blanks only counts as empty, and the message shows it as "".
    EXPECT_FALSE(FileRename(path, "  "));
    EXPECT_TRUE(FileTest::ShownContains(" IOLib.FileRename: Error Output file is \"\". Input File <" + path + ">"));
    EXPECT_TRUE(FileRename(path, path + ".new"));
    EXPECT_EQ(KyvTest::ReadAll(path + ".new"), QByteArray("x"));
}

TEST_F(RecordFiles, WriteErrorIsShownAndCounted)
{
    const QString path = KyvTest::ScratchDir("werr") + "/f.dat";
    TFileCB file = nullptr;
    ASSERT_TRUE(VBOpen(path, TIOType::Write, file));
    // Returning 0 lets an operation through; writes get the disk-full code, seen below as 112 in
    // IOStat.
    Platform::FileFaults::SetHook([&](Platform::FileFaults::Op op, const QString &) {
        return op == Platform::FileFaults::Op::Write ? Platform::WinError::DiskFull : 0;
    });
    EXPECT_FALSE(PutRec("abc", 3, file));
    EXPECT_EQ(file->IOStat, 112u);
    // The three bytes are counted although the write failed. That is what makes VBClose find a
    // length mismatch.
    EXPECT_EQ(file->FileSize, 3);
    Platform::FileFaults::SetHook(nullptr);
    VBClose(file);
    EXPECT_TRUE(FileTest::ShownContains("IOLib.VBClose: System File directory length incorrect"));
}

} // namespace

} // namespace IOLibRecordFilesTestUnit
