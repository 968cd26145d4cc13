/*
 * Opens text files as lists of lines and follows them through writing, reading and closing.
 * OpenList enters a list in a register of open lists that is searched by path without regard to
 * case, and the mode decides whether lines are read or put. A permanent list reaches the disk when
 * it is closed, while a temporary one stays in memory after writing until it has been read and
 * closed. The register is shared by all tests, so the fixture has to leave it empty after each
 * one.
 */
#include "core/StrngLstLineFiles.h"
#include "core/tests/FileTestSupport.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace StrngLst;

namespace {

class LineFiles : public ::testing::Test {
protected:
    void SetUp() override { dir = KyvTest::ScratchDir("lines"); }
    void TearDown() override
    {
        // Several tests end with lists still open and rely on this call. Without it the next test
        // would find them in the register.
        CloseAllLists();
        EXPECT_EQ(OpenListCount(), 0);
    }
    QString dir;
    // As a member it lasts for the whole test and TearDown too, so messages from the closing there
    // are still covered.
    FileTest::FastRetries reports;
};

TEST_F(LineFiles, WriteThenReadAPermanentFile)
{
    TStrngLst *out = nullptr;
    ASSERT_TRUE(OpenList(dir + "/Out.Lst", ioOutputText, out, kfPermanent));
    EXPECT_TRUE(PutLine("first", out));
    EXPECT_TRUE(PutLine("second", out));
    // Add goes round PutLine, so RecordCount stays at 2, but the line is still measured and saved.
    out->Add("not counted");
    EXPECT_EQ(out->RecordCount, 2);
    // The three texts have 5, 6 and 11 characters, and three line ends of two characters add 6,
    // which makes 28.
    EXPECT_EQ(out->Size(), 5 + 6 + 11 + 6);
    EXPECT_TRUE(CloseList(out));
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(KyvTest::ReadAll(dir + "/Out.Lst"), QByteArray("first\r\nsecond\r\nnot counted\r\n"));

    TStrngLst *in = nullptr;
    ASSERT_TRUE(OpenList(dir + "/out.lst", ioInputText, in, kfPermanent));
    QString line;
    EXPECT_TRUE(GetLine(line, in));
    EXPECT_EQ(line, QString("first"));
    // Shows the path as it was passed to OpenList, not as the file is spelled on disk, and counts
    // lines from 1.
    EXPECT_EQ(in->Location(), "File: " + dir + "/out.lst Line: 1");
    EXPECT_TRUE(GetLine(line, in));
    EXPECT_TRUE(GetLine(line, in));
    // The first false comes after the last line has been delivered, not together with it. The
    // variable is emptied then, so an old line cannot be taken for a new one.
    EXPECT_FALSE(GetLine(line, in));
    EXPECT_EQ(line, QString());
    EXPECT_TRUE(CloseList(in));
}

TEST_F(LineFiles, TemporaryFilesStayInMemory)
{
    TStrngLst *out = nullptr;
    ASSERT_TRUE(OpenList(dir + "/Work.Tmp", ioOutputText, out, kfTemporary));
    PutLine("kept in memory", out);
    // CloseList sets out to null, so the address is kept here to show that the later open returns
    // the same object and not a copy.
    TStrngLst *handle = out;
    EXPECT_TRUE(CloseList(out));
    EXPECT_EQ(FastInputOpen(dir + "/WORK.TMP"), handle);
    // 14 characters and a line end of 2.
    EXPECT_EQ(ListFileSize(dir + "/work.tmp"), 16);

    TStrngLst *in = nullptr;
    ASSERT_TRUE(OpenList(dir + "/work.tmp", ioInputText, in, kfTemporary));
    EXPECT_EQ(in, handle);
    QString line;
    EXPECT_TRUE(GetLine(line, in));
    EXPECT_EQ(line, QString("kept in memory"));
    // Closing after reading ends the life of a temporary list. From here on handle must only be
    // compared, not followed.
    EXPECT_TRUE(CloseList(in));
    EXPECT_EQ(FastInputOpen(dir + "/work.tmp"), nullptr);
    EXPECT_TRUE(QDir(dir).entryList(QDir::Files).isEmpty());
}

TEST_F(LineFiles, GetLineOnAnOutputListIsFalseAtOnce)
{
    TStrngLst *out = nullptr;
    ASSERT_TRUE(OpenList(dir + "/o.txt", ioOutputText, out, kfPermanent));
    PutLine("x", out);
    QString line = "unchanged?";
    // The answer is false from the first call on, although the list holds a line, and the caller's
    // string is emptied all the same.
    EXPECT_FALSE(GetLine(line, out));
    EXPECT_FALSE(GetLine(line, out));
    EXPECT_TRUE(line.isEmpty());
}

TEST_F(LineFiles, AppendKeepsTheOldLines)
{
    FileTest::Make(dir, "log.txt", "one\r\n");
    TStrngLst *list = nullptr;
    ASSERT_TRUE(OpenList(dir + "/log.txt", ioAppendText, list, kfPermanent));
    PutLine("two", list);
    EXPECT_TRUE(CloseList(list));
    EXPECT_EQ(KyvTest::ReadAll(dir + "/log.txt"), QByteArray("one\r\ntwo\r\n"));
}

TEST_F(LineFiles, OutputKeepsTheOldFileUntilTheClose)
{
    FileTest::Make(dir, "data.txt", "old\r\n");
    TStrngLst *list = nullptr;
    ASSERT_TRUE(OpenList(dir + "/data.txt", ioOutputText, list, kfPermanent));
    // Opening for output does not truncate the file, so a program that stops before the close
    // leaves the old text in place.
    EXPECT_EQ(KyvTest::ReadAll(dir + "/data.txt"), QByteArray("old\r\n"));
    PutLine("new", list);
    EXPECT_TRUE(CloseList(list));
    EXPECT_EQ(KyvTest::ReadAll(dir + "/data.txt"), QByteArray("new\r\n"));
}

TEST_F(LineFiles, RawFilesReadAndWriteBytes)
{
    FileTest::Make(dir, "raw.dat", "a\xE9\r\nb\r\n");
    TStrngLst *in = nullptr;
    ASSERT_TRUE(OpenList(dir + "/raw.dat", ioInputTextRaw, in, kfPermanent));
    QString line;
    GetLine(line, in);
    // One byte per character in both directions: \xE9 is read as U+00E9 here and written back as
    // \xE9 below.
    EXPECT_EQ(line, QString("a\u00e9"));
    CloseList(in);
    TStrngLst *out = nullptr;
    ASSERT_TRUE(OpenList(dir + "/raw2.dat", ioOutputTextRaw, out, kfPermanent));
    PutLine("\u00e9t\u00e9", out);
    EXPECT_TRUE(CloseList(out));
    EXPECT_EQ(KyvTest::ReadAll(dir + "/raw2.dat"), QByteArray("\xE9t\xE9\r\n"));
}

TEST_F(LineFiles, MissingInputAndReadOnlyOutputFail)
{
    // Deliberately not a real address: a failed open must set the pointer to null, or callers that
    // test it would follow garbage. It must not be used before that.
    TStrngLst *list = reinterpret_cast<TStrngLst *>(1);
    EXPECT_FALSE(OpenList(dir + "/none.txt", ioInputText, list, kfPermanent));
    EXPECT_EQ(list, nullptr);
    const QString locked = FileTest::Make(dir, "ro.txt", "x\r\n");
    ASSERT_TRUE(Platform::SetFileAttributes(locked, Platform::FileAttribute::ReadOnly));
    // The refusal comes at the open, before lines are collected that could not be saved at the
    // close.
    EXPECT_FALSE(OpenList(locked, ioOutputText, list, kfPermanent));
    Platform::SetFileAttributes(locked, 0);
}

TEST_F(LineFiles, RereadingStartsAgainAtTheFirstLine)
{
    FileTest::Make(dir, "r.txt", "a\r\nb\r\n");
    TStrngLst *list = nullptr;
    ASSERT_TRUE(OpenList(dir + "/r.txt", ioInputText, list, kfPermanent));
    QString line;
    GetLine(line, list);
    GetLine(line, list);
    // Unlike CloseList this leaves the pointer usable and only goes back to the start, so reading
    // continues without another OpenList.
    CloseListForRereading(list);
    GetLine(line, list);
    EXPECT_EQ(line, QString("a"));
}

TEST_F(LineFiles, CloseAllTemporaryListsDiscardsThemUnwritten)
{
    TStrngLst *temp = nullptr;
    TStrngLst *kept = nullptr;
    ASSERT_TRUE(OpenList(dir + "/t.txt", ioOutputText, temp, kfTemporary));
    ASSERT_TRUE(OpenList(dir + "/p.txt", ioOutputText, kept, kfPermanent));
    PutLine("t", temp);
    PutLine("p", kept);
    // Takes no pointer and so cannot clear temp, which must not be used after this call. The
    // permanent list stays open and is written by CloseAllLists.
    CloseAllTemporaryLists();
    EXPECT_EQ(OpenListCount(), 1);
    CloseAllLists();
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList({"p.txt"}));
}

TEST_F(LineFiles, RenameMovesAPermanentFile)
{
    FileTest::Make(dir, "old.txt", "x\r\n");
    TStrngLst *list = nullptr;
    ASSERT_TRUE(OpenList(dir + "/old.txt", ioInputText, list, kfPermanent));
    // Moves the file on disk and changes the path of the list together, while the list is still
    // open.
    RenameStrngLstPath(dir + "/new.txt", list);
    EXPECT_EQ(list->Path, dir + "/new.txt");
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList({"new.txt"}));
}

TEST_F(LineFiles, ClosingAListThatIsNotOpenRaises)
{
    // A list that did not come from OpenList is not in the register, and closing it raises an
    // error. A null pointer is accepted as already closed.
    TStrngLst stray;
    TStrngLst *pointer = &stray;
    EXPECT_THROW(CloseList(pointer), SystemError);
    TStrngLst *none = nullptr;
    EXPECT_TRUE(CloseList(none));
}

TEST_F(LineFiles, TagsCountTheOpenings)
{
    TStrngLst *a = nullptr;
    TStrngLst *b = nullptr;
    OpenList(dir + "/a.txt", ioOutputText, a, kfTemporary);
    OpenList(dir + "/b.txt", ioOutputText, b, kfTemporary);
    // The tag is text that holds a number, one higher for each opening. Only the difference is
    // checked, because earlier tests have opened lists too.
    EXPECT_EQ(b->Tag.toInt(), a->Tag.toInt() + 1);
    EXPECT_TRUE(IsInputFile(ioInputTextRaw));
    EXPECT_FALSE(IsInputFile(ioAppendText));
}

TEST_F(LineFiles, DebugDumpNamesThePosition)
{
    TStrngLst *list = nullptr;
    OpenList(dir + "/d.txt", ioOutputText, list, kfPermanent);
    PutLine("x", list);
    EXPECT_EQ(DebugStrngLst(list), "Path <" + dir + "/d.txt> Position=1073741823");
    // The list has not been closed yet, so its lines are already on disk by the time the call for
    // the debug text has returned.
    EXPECT_EQ(KyvTest::ReadAll(dir + "/d.txt"), QByteArray("x\r\n"));
}

} // namespace
