/*
 * Loads and saves string lists as real files in scratch folders and compares exact bytes, since
 * most of the rules concern encodings. A load picks the encoding for the whole file or line by
 * line, and what it learnt about the bytes of each line carries over to a later save of the same
 * list to the same path. Saves write a temporary file ending in .$$$ and then put it in place of
 * the target. The failure tests therefore hook writes to that name and check that the old file
 * survives. The raw functions stand apart: they write one byte per character and refuse text that
 * does not fit.
 */
#include "core/SafeSave.h"
#include "core/StrngLstFiles.h"
#include "core/tests/FileTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <csignal>
#include <gtest/gtest.h>

using namespace StrngLst;

namespace {

QStringList Lines(const TStringList &list) { return list.ToQStringList(); }

// Hands back the list it was given, so that a test can fill it and pass it to a save in one
// expression.
TStringList &Fill(TStringList &list, const QStringList &lines)
{
    list.SetLines(lines);
    return list;
}

TEST(StrngLstFiles, OneAccentedLetterSavesWithAByteOrderMark)
{
    const QString dir = KyvTest::ScratchDir("bom");
    TStringList list;
    ASSERT_TRUE(SaveToFile(Fill(list, {"caf\u00e9"}), dir + "/a.txt", true));
    // The literal is split after \xBF because a hex escape takes in every hex digit that follows,
    // and the letters of "caf" are all hex digits.
    EXPECT_EQ(KyvTest::ReadAll(dir + "/a.txt"), QByteArray("\xEF\xBB\xBF" "caf\xC3\xA9\r\n"));
    // The same flag adds no mark to pure ASCII text, so the last argument permits a byte-order
    // mark and does not force one.
    ASSERT_TRUE(SaveToFile(Fill(list, {"plain", "ascii"}), dir + "/b.txt", true));
    EXPECT_EQ(KyvTest::ReadAll(dir + "/b.txt"), QByteArray("plain\r\nascii\r\n"));
}

TEST(StrngLstFiles, LoadDetectsEachEncoding)
{
    const QString dir = KyvTest::ScratchDir("encodings");
    // The UTF-16 rows give their length (12 and 6 bytes) because they contain zero bytes, at which
    // a QByteArray built from a plain C string would end. The cp1252 row has \x93 and \x94, which
    // become the curly quotes U+201C and U+201D. An empty file is a successful load of no lines.
    struct Case {
        const char *name;
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"utf8bom.txt", QByteArray("\xEF\xBB\xBF" "\xC3\xA9t\xC3\xA9\r\nx"), {"\u00e9t\u00e9", "x"}},
        {"utf8.txt", QByteArray("\xC3\xA9t\xC3\xA9\nx\n"), {"\u00e9t\u00e9", "x"}},
        {"cp1252.txt", QByteArray("caf\xE9 \x93q\x94\r\n"), {"caf\u00e9 \u201cq\u201d"}},
        {"utf16le.txt", QByteArray("\xFF\xFE" "a\0\xE9\0\r\0\n\0b\0", 12), {"a\u00e9", "b"}},
        {"utf16be.txt", QByteArray("\xFE\xFF\0a\0\xE9", 6), {"a\u00e9"}},
        {"nbsp.txt", QByteArray("a\xC2\xA0" "b"), {"a b"}},
        {"empty.txt", QByteArray(), {}},
    };
    for (const Case &c : cases) {
        const QString path = FileTest::Make(dir, c.name, c.bytes);
        TStringList list;
        EXPECT_TRUE(LoadFromFileExtended(list, path)) << c.name;
        EXPECT_EQ(Lines(list), c.lines) << c.name;
    }
}

TEST(StrngLstFiles, InvalidUtf8LoadsAsWindows1252)
{
    const QString dir = KyvTest::ScratchDir("cp1252");
    // \xEF would open a three-byte UTF-8 character, but the "v" after it cannot continue one, so
    // the bytes are not UTF-8. In Windows-1252, \x80 is the euro sign.
    const QString path = FileTest::Make(dir, "Notes.Lst", "na\xEFve \x80 \xE9\r\n");
    TStringList list;
    EXPECT_TRUE(LoadFromFile(list, path));
    EXPECT_EQ(Lines(list), QStringList({"na\u00efve \u20ac \u00e9"}));
}

// One bad byte no longer turns a file's UTF-8 lines into "cafÃ©": each line
// is read in its own encoding.
TEST(StrngLstFiles, AFileOfMixedEncodingsIsReadLineByLine)
{
    const QString dir = KyvTest::ScratchDir("mixed");
    // The rows cover LF, CRLF and CR alone as line ends, because splitting has to come before the
    // choice of encoding. In cut.txt the lone \xC3 has no continuation byte before the line end,
    // so it is read as the single ANSI character U+00C3. In bom.txt the mark does not force UTF-8
    // on the second line.
    struct Case {
        const char *name;
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"lf.txt", QByteArray("caf\xC3\xA9\ncaf\xE9\n\xE2\x80\x9Cq\xE2\x80\x9D\n"),
         {"caf\u00e9", "caf\u00e9", "\u201cq\u201d"}},
        {"crlf.txt", QByteArray("\x93q\x94\r\n\r\nna\xC3\xAFve"), {"\u201cq\u201d", "", "na\u00efve"}},
        {"cr.txt", QByteArray("a\xE9\rb\xC3\xA9\r"), {"a\u00e9", "b\u00e9"}},
        {"bom.txt", QByteArray("\xEF\xBB\xBF" "\xC3\xA9t\xC3\xA9\r\n\xE9t\xE9\r\n"), {"\u00e9t\u00e9", "\u00e9t\u00e9"}},
        {"cut.txt", QByteArray("ok\r\n\xC3\r\n"), {"ok", "\u00c3"}},
    };
    for (const Case &c : cases) {
        TStringList list;
        EXPECT_TRUE(LoadFromFile(list, FileTest::Make(dir, c.name, c.bytes))) << c.name;
        EXPECT_EQ(Lines(list), c.lines) << c.name;
    }
}

// A UTF-8 file with a stray byte of another encoding in a line of UTF-8, or
// cut short inside a character, has that line listed as damaged; the line
// reads its UTF-8 characters as UTF-8 and the stray byte in the ANSI code
// page, so nothing of it is lost. So does a line of two-byte characters with
// a stray byte in a file with no other UTF-8, and a line that is not UTF-8
// in a file with the UTF-8 byte-order mark. A line without a UTF-8 character
// in a UTF-8 file without the mark, and every line of a file taken for ANSI,
// is an ANSI line and no damage, and a sound file lists nothing.
TEST(StrngLstFiles, DamagedUtf8LinesAreListedWithTheirLineNumbers)
{
    const QString dir = KyvTest::ScratchDir("damaged");
    struct Case {
        const char *name;
        QByteArray bytes;
        QStringList lines;
        // Line numbers count from 1, unlike the indices taken by Put and operator[].
        QList<int> damaged;
        // One reason serves all damaged lines of a row, and it stays empty where the list of
        // damaged lines is empty.
        const char *what;
    } cases[] = {
        {"stray.txt", QByteArray("00023 x\r\n \xE2\x80\x9CThis is now bone, caf\xE9.\xE2\x80\x9D\r\n"),
         {"00023 x", " \u201CThis is now bone, caf\u00E9.\u201D"}, {2}, "a byte that is not UTF-8 beside UTF-8 text"},
        {"stray-bom.txt", QByteArray("\xEF\xBB\xBF" "a\r\n\xC3\xA9t\xE9\r\n"), {"a", "\u00E9t\u00E9"}, {2},
         "a byte that is not UTF-8 beside UTF-8 text"},
        {"cut.txt", QByteArray("\xC3\xA9t\xC3\xA9\r\n \xE2\x80\x9CThis \xE2\x80"), {"\u00E9t\u00E9", " \u201CThis \u00E2\u20AC"},
         {2}, "the file ends inside a character"},
        {"cut-alone.txt", QByteArray("a\r\nb \xE2\x80"), {"a", "b \u00E2\u20AC"}, {2}, "the file ends inside a character"},
        {"cut-bom.txt", QByteArray("\xEF\xBB\xBF" "a\r\nb\xC3"), {"a", "b\u00C3"}, {2}, "the file ends inside a character"},
        // ANSI, and sound files.
        {"ansi.txt", QByteArray("na\xEFve \x80 \xE9\r\n\xC9T\xC9\xBB\r\n"), {"na\u00EFve \u20AC \u00E9", "\u00C9T\u00C9\u00BB"}, {}, ""},
        {"stray-two-byte.txt", QByteArray("Ruth said\r\n \xC2\xAB" "Don't urge me\xC2\xBB, caf\xE9\r\nend\r\n"),
         {"Ruth said", " \u00ABDon't urge me\u00BB, caf\u00E9", "end"}, {2}, "a byte that is not UTF-8 beside UTF-8 text"},
        {"ansi-in-bom.txt", QByteArray("\xEF\xBB\xBF" "\xC3\xA9\r\ncaf\xE9\r\ncaf\xE9"), {"\u00E9", "caf\u00E9", "caf\u00E9"},
         {2, 3}, "a byte that is not UTF-8 in a file marked UTF-8"},
        {"mixed.txt", QByteArray("caf\xC3\xA9\r\ncaf\xE9\r\n"), {"caf\u00E9", "caf\u00E9"}, {}, ""},
        {"ansi-end.txt", QByteArray("\xC3\xA9\r\ncaf\xE9\r\ncaf\xE9"), {"\u00E9", "caf\u00E9", "caf\u00E9"}, {}, ""},
        {"sound.txt", QByteArray("caf\xC3\xA9\r\n"), {"caf\u00E9"}, {}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TStringList list;
        const QString path = FileTest::Make(dir, c.name, c.bytes);
        EXPECT_TRUE(LoadFromFile(list, path));
        EXPECT_EQ(Lines(list), c.lines);
        QList<int> damaged;
        for (const TDamagedLine &line : DamagedLines(path)) {
            damaged << line.Line;
            EXPECT_EQ(line.What, c.what);
        }
        EXPECT_EQ(damaged, c.damaged);
    }
    // An unchanged damaged line is saved as the bytes it was read from.
    TStringList list;
    // This is the file the loop wrote for its first row. Saving the list after adding a line must
    // leave \xE9 as one byte between the three-byte quotes: turning it into \xC3\xA9 would alter a
    // line nobody touched.
    const QString path = dir + "/stray.txt";
    ASSERT_TRUE(LoadFromFile(list, path));
    list.Add("more");
    ASSERT_TRUE(SaveToFile(list, path, false));
    EXPECT_EQ(KyvTest::ReadAll(path),
              QByteArray("00023 x\r\n \xE2\x80\x9CThis is now bone, caf\xE9.\xE2\x80\x9D\r\nmore\r\n"));
}

// A save of a file read line by line writes every line nobody changed as
// the bytes it was read from, adds no byte-order mark, and writes a changed
// line as UTF-8 (in the ANSI code page when the file had no UTF-8 line).
TEST(StrngLstFiles, UnchangedLinesOfAMixedFileKeepTheirBytes)
{
    const QString dir = KyvTest::ScratchDir("mixed-save");
    struct Case {
        const char *name;
        QByteArray before;
        // An index from 0 for Put, or -1 to save the list as it was loaded.
        int changedLine;
        // Holds UTF-8 bytes, which is why the loop decodes it with fromUtf8. In greek.Dat the new
        // text is Greek, which Windows-1252 cannot hold, so that one line is written as UTF-8
        // although the file had no UTF-8 line. Its first line still keeps the single byte \xE9.
        const char *changedText;
        QByteArray after;
    } cases[] = {
        {"mixed.Dat", QByteArray("caf\xC3\xA9\r\ncaf\xE9\r\nplain\r\n"), 2, "plain caf\u00e9",
         QByteArray("caf\xC3\xA9\r\ncaf\xE9\r\nplain caf\xC3\xA9\r\n")},
        {"ansi.Dat", QByteArray("caf\xE9\r\n\x93q\x94\r\nplain\r\n"), 2, "plain \u00e9",
         QByteArray("caf\xE9\r\n\x93q\x94\r\nplain \xE9\r\n")},
        {"greek.Dat", QByteArray("caf\xE9\r\nplain\r\n"), 1, "\u03b1\u03b2",
         QByteArray("caf\xE9\r\n\xCE\xB1\xCE\xB2\r\n")},
        {"bom.Dat", QByteArray("\xEF\xBB\xBF" "\xC3\xA9\r\n\xE9\r\nx\r\n"), 2, "y",
         QByteArray("\xEF\xBB\xBF" "\xC3\xA9\r\n\xE9\r\ny\r\n")},
        {"untouched.Dat", QByteArray("a\xE9\r\nb\xC3\xA9\r\n"), -1, "",
         QByteArray("a\xE9\r\nb\xC3\xA9\r\n")},
    };
    for (const Case &c : cases) {
        const QString path = FileTest::Make(dir, c.name, c.before);
        TStringList list;
        ASSERT_TRUE(LoadFromFile(list, path)) << c.name;
        if (c.changedLine >= 0)
            list.Put(c.changedLine, QString::fromUtf8(c.changedText));
        // The flag that lets a save add a byte-order mark is set for every row, yet only bom.Dat,
        // which had the mark before, ends up with one.
        ASSERT_TRUE(SaveToFile(list, path, true)) << c.name;
        EXPECT_EQ(KyvTest::ReadAll(path), c.after) << c.name;
        // A second list reads the result back: the mixture of encodings on disk must still decode
        // to the text in memory, or each save would corrupt the next load.
        TStringList again;
        ASSERT_TRUE(LoadFromFile(again, path)) << c.name;
        EXPECT_EQ(Lines(again), Lines(list)) << c.name;
    }
}

// A file read whole in one encoding forgets an older line-by-line reading.
TEST(StrngLstFiles, AFileRewrittenInUtf8IsSavedAsUtf8Again)
{
    const QString dir = KyvTest::ScratchDir("mixed-forget");
    const QString path = FileTest::Make(dir, "a.Dat", QByteArray("caf\xE9\r\n"));
    TStringList list;
    ASSERT_TRUE(LoadFromFile(list, path));
    // The file is replaced behind the list's back by one that is wholly UTF-8. After the second
    // load the save adds the byte-order mark, which a remembered line-by-line reading would have
    // kept out, as in the rows of the test above.
    FileTest::Make(dir, "a.Dat", QByteArray("caf\xC3\xA9\r\n"));
    ASSERT_TRUE(LoadFromFile(list, path));
    ASSERT_TRUE(SaveToFile(list, path, true));
    EXPECT_EQ(KyvTest::ReadAll(path), QByteArray("\xEF\xBB\xBF" "caf\xC3\xA9\r\n"));
}

TEST(StrngLstFiles, LoadOfAMissingFileIsQuietlyFalse)
{
    FileTest::FastRetries retries;
    
    TStringList list;
    list.Add("old");
    EXPECT_FALSE(LoadFromFile(list, KyvTest::ScratchDir("none") + "/none.txt"));
    // The list is emptied even though the load fails, so a caller cannot fall back on the lines it
    // held before.
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_TRUE(FileTest::NothingShown());
}

TEST(StrngLstFiles, LoadDropsTheEndOfFileMark)
{
    const QString dir = KyvTest::ScratchDir("eof");
    TStringList list;
    // Alone after the last line end, the \x1A must not count as a further line. In the second file
    // it is attached to "two" and only the mark itself is cut off.
    EXPECT_TRUE(LoadFromFile(list, FileTest::Make(dir, "a.Txt", "one\r\n\x1A")));
    EXPECT_EQ(Lines(list), QStringList({"one"}));
    EXPECT_TRUE(LoadFromFile(list, FileTest::Make(dir, "b.Txt", "one\r\ntwo\x1A")));
    EXPECT_EQ(Lines(list), QStringList({"one", "two"}));
}

TEST(StrngLstFiles, RoundTripThroughAFile)
{
    const QString dir = KyvTest::ScratchDir("roundtrip");
    TStringList out;
    Fill(out, {"\u05d0\u05d1 Hebrew", "", "\u03b1\u03b2 Greek", "end"});
    // The folder Sub is not made by the test, so the save has to create it.
    ASSERT_TRUE(SaveToFile(out, dir + "/Sub/Round.Txt", true));
    TStringList in;
    // The path differs in case from the one saved, so the load must find the file regardless of
    // case, also on a file system that tells the two apart.
    ASSERT_TRUE(LoadFromFile(in, dir + "/sub/round.txt"));
    EXPECT_EQ(Lines(in), Lines(out));
    // Finding only Round.Txt also shows that the temporary file is gone after a successful save.
    EXPECT_EQ(QDir(dir + "/Sub").entryList(QDir::Files), QStringList({"Round.Txt"}));
}

TEST(StrngLstFiles, SaveToABareNameWritesNothing)
{
    TStringList list;
    // A name without a folder is refused outright. Otherwise the file would land in whatever the
    // current directory happens to be.
    EXPECT_FALSE(SaveToFile(Fill(list, {"x"}), "NoFolder.txt", false));
    EXPECT_FALSE(QFile::exists("NoFolder.txt"));
}

TEST(StrngLstFiles, RtfListSavesWithEscapesAsAscii)
{
    const QString dir = KyvTest::ScratchDir("rtf");
    TStringList list;
    ASSERT_TRUE(SaveToFile(Fill(list, {"{\\rtf\\ansi", "don\u2019t}"}), dir + "/a.rtf", true));
    EXPECT_EQ(KyvTest::ReadAll(dir + "/a.rtf"), QByteArray("{\\rtf\\ansi\r\ndon\\u008217  t}\r\n"));
    // The escaping applies to the bytes written and not to the list, so saving the same list twice
    // does not escape it twice.
    EXPECT_EQ(list[1], QString("don\u2019t}"));
}

TEST(StrngLstFiles, SaveReplacesTheOldFileAndLeavesNoBackup)
{
    const QString dir = KyvTest::ScratchDir("replace");
    const QString path = FileTest::Make(dir, "Paths.Ini", "old\r\n");
    TStringList list;
    ASSERT_TRUE(SaveToFile(Fill(list, {"new"}), path, true));
    EXPECT_EQ(KyvTest::ReadAll(path), QByteArray("new\r\n"));
    // The old file must not stay behind under another name. Keeping a copy is the job of the
    // separate swap tested at the end.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList({"Paths.Ini"}));
}

TEST(StrngLstFiles, FailedWriteKeepsTheOldFileAndReports)
{
    FileTest::FastRetries retries;
    const QString dir = KyvTest::ScratchDir("failwrite");
    const QString path = FileTest::Make(dir, "Keep.Txt", "old\r\n");
    // The hook returns the error an operation should fail with, or 0 to let it proceed. It fails
    // only writes to the temporary file, so the old text still being there shows that the target
    // is not written directly.
    Platform::FileFaults::SetHook([](Platform::FileFaults::Op op, const QString &p) {
        return op == Platform::FileFaults::Op::Write && p.endsWith(".$$$") ? Platform::WinError::DiskFull : 0;
    });
    TStringList list;
    EXPECT_FALSE(SaveToFile(Fill(list, {"new"}), path, true));
    EXPECT_EQ(KyvTest::ReadAll(path), QByteArray("old\r\n"));
    // A failed save must remove its temporary file as well as leave the target alone.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList({"Keep.Txt"}));
    EXPECT_TRUE(FileTest::ShownContains("The file <" + path + "> was not saved. The disk is full."));
}

TEST(StrngLstFiles, SecondWriteThatWorksIsLogged)
{
    FileTest::FastRetries retries;
    const QString dir = KyvTest::ScratchDir("retry1");
    // Counts the failures still to come and is captured by reference, so it has to outlive the
    // save. The decrement stands last in the condition, so other operations and other files do not
    // use it up: the first write of the temporary file fails, the second finds 0 and goes through.
    int failures = 1;
    Platform::FileFaults::SetHook([&](Platform::FileFaults::Op op, const QString &p) {
        return op == Platform::FileFaults::Op::Write && p.endsWith(".$$$") && failures-- > 0
                   ? Platform::WinError::SharingViolation
                   : 0;
    });
    TStringList list;
    EXPECT_TRUE(SaveToFile(Fill(list, {"x"}), dir + "/a.txt", true));
    EXPECT_TRUE(FileTest::LoggedContains("StrngLst.SaveToFile: saved <" + dir + "/a.txt> at attempt 2"));
}

// A save killed in the middle of writing leaves the old file whole: the child
// process dies while the second block of the temporary file is written.
TEST(StrngLstFilesDeathTest, SaveKilledHalfwayLeavesTheOldFileWhole)
{
    // In this style the child starts the test program afresh and runs the test again up to
    // EXPECT_EXIT, so the lines that prepare the folder and the old file are executed in both
    // processes.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QString dir = KyvTest::ScratchDir("killed");
    const QByteArray old = "the old text\r\nwhole\r\n";
    const QString path = FileTest::Make(dir, "Notes.Txt", old);
    EXPECT_EXIT(
        {
            int writes = 0;
            Platform::FileFaults::SetHook([&](Platform::FileFaults::Op op, const QString &p) {
                // The counter comes last so that only writes of the temporary file raise it. The
                // signal goes off in the hook of the second write, when the first block is already
                // on disk. The 20000 lines make well over 500000 characters, so that a second
                // block is needed; if none were written, the child would exit normally and the
                // test would fail.
                if (op == Platform::FileFaults::Op::Write && p.endsWith(".$$$") && ++writes == 2)
                    std::raise(SIGKILL);
                return 0;
            });
            TStringList list;
            for (int i = 0; i < 20000; ++i)
                list.Add(QString("line %1 of a long new text").arg(i));
            SaveToFile(list, path, true);
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    EXPECT_EQ(KyvTest::ReadAll(path), old);
    // The half-written temporary file is beside it, never in its place.
    const QStringList leftovers = QDir(dir).entryList({"*.$$$"}, QDir::Files);
    // Has to be an ASSERT, since the next line reads leftovers[0].
    ASSERT_EQ(leftovers.size(), 1);
    // Exactly one block shows that the child died between the two writes, not before the first or
    // after the last.
    EXPECT_EQ(QFileInfo(dir + "/" + leftovers[0]).size(), SafeSave::kWriteBlock);
}

TEST(StrngLstFiles, RawLoadCases)
{
    const QString dir = KyvTest::ScratchDir("raw");
    TStringList list;
    // The raw load answers true for a file of only two bytes but gives no lines, so true does not
    // mean that the list holds anything.
    EXPECT_TRUE(LoadFromFileRaw(list, FileTest::Make(dir, "two.dat", "ab")));
    EXPECT_TRUE(list.IsEmpty());
    // CR, LF and CRLF each end a line even when mixed in one file, and CRLF counts once: a, b, c
    // and d make four lines, not five.
    EXPECT_TRUE(LoadFromFileRaw(list, FileTest::Make(dir, "bytes.dat", "a\xE9\rb\nc\r\nd")));
    EXPECT_EQ(Lines(list), QStringList({"a\u00e9", "b", "c", "d"}));
    // Even a raw load honours the UTF-8 mark: \xC3\xA9 comes back as one character, where without
    // the mark it would be two.
    EXPECT_TRUE(LoadFromFileRaw(list, FileTest::Make(dir, "bom.dat", "\xEF\xBB\xBF\xC3\xA9!")));
    EXPECT_EQ(Lines(list), QStringList({"\u00e9!"}));
    // The map needs an entry for every 16-bit character value, because it is indexed by the
    // character itself. Filling it with upper case turns U+00E9 into U+00C9, so letters beyond
    // ASCII go through it too.
    TCharMap upper(65536);
    for (int c = 0; c < 65536; ++c)
        upper[size_t(c)] = QChar(char16_t(c)).toUpper().unicode();
    EXPECT_TRUE(LoadFromFileRaw(list, dir + "/bytes.dat", &upper));
    EXPECT_EQ(Lines(list), QStringList({"A\u00c9", "B", "C", "D"}));
    EXPECT_FALSE(LoadFromFileRaw(list, dir + "/none.dat"));
}

TEST(StrngLstFiles, RawSaveWritesOneBytePerCharacter)
{
    FileTest::FastRetries retries;
    
    const QString dir = KyvTest::ScratchDir("rawsave");
    TStringList list;
    EXPECT_TRUE(SaveToFileRaw(Fill(list, {"caf\u00e9", "x"}), dir + "/a.dat"));
    EXPECT_EQ(KyvTest::ReadAll(dir + "/a.dat"), QByteArray("caf\xE9\r\nx\r\n"));
    // The Hebrew letter U+05D0 does not fit one byte. The save is refused before a file exists,
    // instead of writing a substitute character.
    EXPECT_FALSE(SaveToFileRaw(Fill(list, {"\u05d0"}), dir + "/b.dat"));
    EXPECT_TRUE(FileTest::ShownContains("StrngLst.SaveToFileRaw: File contains unicode characters: <" + dir + "/b.dat>"));
    EXPECT_FALSE(QFile::exists(dir + "/b.dat"));
}

TEST(StrngLstFiles, MissingUnicodeHeaderChecks)
{
    FileTest::FastRetries retries;
    
    const QString dir = KyvTest::ScratchDir("header");
    TStringList list;
    // Two UTF-16 characters in little-endian order without a byte-order mark. The length is given
    // because of the zero bytes, which are what sets this file apart from plain text.
    const QString utf16 = FileTest::Make(dir, "u16.txt", QByteArray("a\0b\0", 4));
    list.Add("a");
    EXPECT_FALSE(LoadFromFileCheckForMissingUnicodeHeader(list, utf16));
    EXPECT_TRUE(FileTest::ShownContains("possible missing Unicode header: " + utf16));
    const QString shortFile = FileTest::Make(dir, "s.txt", "ab");
    EXPECT_TRUE(LoadFromFileCheckForMissingUnicodeHeader(list, shortFile));
    list.Clear();
    EXPECT_TRUE(LoadFromFileCheckForMissingUnicodeHeader(list, FileTest::Make(dir, "e.txt", "")));
    // The same two-byte file gave true above. Here the list was cleared and loaded from an empty
    // file first, and the answer is false, so the result depends on the state of the list as well
    // as on the file.
    EXPECT_FALSE(LoadFromFileCheckForMissingUnicodeHeader(list, shortFile));
}

TEST(StrngLstFiles, LoadFromFileExUsesTheListEncoding)
{
    const QString dir = KyvTest::ScratchDir("ex");
    const QString path = FileTest::Make(dir, "a.txt", "\xC3\xA9");
    TStringList list;
    list.SetDefaultEncoding(TTextEncoding::Utf8);
    EXPECT_TRUE(LoadFromFileEx(list, path));
    EXPECT_EQ(Lines(list), QStringList({"\u00e9"}));
    // No detection takes place here. The same bytes \xC3\xA9 are one letter when the list is set
    // to UTF-8 and two when it is set to ANSI, so the default encoding must be set before the
    // load.
    list.SetDefaultEncoding(TTextEncoding::Ansi);
    EXPECT_TRUE(LoadFromFileEx(list, path));
    EXPECT_EQ(Lines(list), QStringList({"\u00c3\u00a9"}));
    EXPECT_FALSE(LoadFromFileEx(list, dir + "/none"));
}

} // namespace

TEST(StrngLstFiles, SwapKeepingBackupLeavesTheOldFileBesideTheNew)
{
    const QString dir = KyvTest::ScratchDir("keepbak");
    const QString target = FileTest::Make(dir, "Messages.Dut", "old");
    // An earlier backup is in the way on purpose: it has to give way to the text being replaced,
    // so that the .Bak file is always one version behind the target.
    FileTest::Make(dir, "Messages.Dut.Bak", "older backup");
    const QString temp = FileTest::Make(dir, "new.$$$", "new");
    ASSERT_TRUE(SafeSave::SwapIntoPlaceKeepingBackup(temp, target));
    EXPECT_EQ(KyvTest::ReadAll(target), "new");
    EXPECT_EQ(KyvTest::ReadAll(target + ".Bak"), "old");
    // The temporary file is moved and not copied, so its path is gone after the swap.
    EXPECT_FALSE(QFileInfo::exists(temp));

    // The plain swap makes no copy, and leaves the kept one as it was.
    const QString temp2 = FileTest::Make(dir, "newer.$$$", "newer");
    ASSERT_TRUE(SafeSave::SwapIntoPlace(temp2, target));
    EXPECT_EQ(KyvTest::ReadAll(target), "newer");
    EXPECT_EQ(KyvTest::ReadAll(target + ".Bak"), "old");

    // Without an old file there is nothing to keep, and the swap still goes.
    const QString fresh = dir + "/Fresh.Txt";
    ASSERT_TRUE(SafeSave::SwapIntoPlaceKeepingBackup(FileTest::Make(dir, "fresh.$$$", "x"), fresh));
    EXPECT_EQ(KyvTest::ReadAll(fresh), "x");
    EXPECT_FALSE(QFileInfo::exists(fresh + ".Bak"));
}
