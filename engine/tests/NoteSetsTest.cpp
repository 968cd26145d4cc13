/*
 * Checks text note sets from end to end: numbering, file layout, reading, writing, export, the
 * presence map and write batches. A verse number is first mapped to a header number, which picks
 * the block file by the set's radix; that one block is held in a buffer, edited there and written
 * at a flush or when another block is needed. The map has one bit for each note and must agree
 * with the files. Buffer, maps and cache are program-wide, so a test that wants to see the disk
 * resets them before it reads again. Fault hooks make chosen file operations fail, to show that
 * edits survive.
 */
#include "NoteSetFixture.h"

#include "core/CommonNoteSets.h"
#include "core/StrngLst.h"
#include "engine/BibleDatServices.h"
#include "engine/BibleFilNoteControl.h"
#include "engine/DLLCalls.h"
#include "engine/DLLCallsHT.h"
#include "engine/DLLNotes.h"

#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QScopeGuard>

#include "platform/FileApi.h"
#include "platform/FileFaults.h"

using namespace DLLNotes;

namespace {

// The fixed clock of these tests; it appears as <2024/05/01 10:30> in note headers and in the
// recovery file's name.
const QDateTime Stamp(QDate(2024, 5, 1), QTime(10, 30));
constexpr int Genesis1_1 = 1;
// Verse 26137 is header number 2992, since New Testament verses lose 23145.
constexpr int John3_16 = 26137;

QStringList Lines(const TStringList &list) { return list.ToQStringList(); }

void Fill(TStringList &list, const QStringList &lines) { list.SetLines(lines); }

class NoteSetTest : public NoteSetCatalogueTest {
protected:
    void SetUp() override
    {
        NoteSetCatalogueTest::SetUp();
        // Set after the base SetUp, which resets the notes' hooks and would drop an earlier clock.
        DLLNotes::Hooks().Now.Set([] { return Stamp; });
    }

    // Takes a verse number, not a header number. The empty time stamp makes the engine use the Now
    // hook. Mind the order of the flags: flush comes before append here, but after it in
    // NoteTextWrite.
    bool Write(TNotePtr set, int verse, const QStringList &text, bool flush = false, bool append = false)
    {
        TStringList lines;
        Fill(lines, text);
        return NoteTextWrite(NTS, set, verse, lines, QString(), append, flush);
    }

    QStringList Read(TNotePtr set, int verse, QString *header = nullptr)
    {
        TStringList lines;
        QString stamp;
        // A verse without a note counts as a successful read that gives no lines, so callers
        // compare with an empty list.
        EXPECT_TRUE(NoteTextRead(NTS, set, verse, stamp, lines));
        if (header)
            *header = stamp;
        return Lines(lines);
    }

    QString FileText(const QString &relative) const
    {
        return QString::fromUtf8(KyvTest::ReadAll(data_ + relative));
    }

};

TEST_F(NoteSetTest, CommentaryNumberingPutsTheNewTestamentFirst)
{
    const TNotePtr set = CreateSet("Com", 50);
    // The New Testament, verses 23146 to 31102, takes numbers 1 to 7957 (31102 - 23145 = 7957).
    // The Old Testament follows, so verse 1 becomes 1 + 7957 = 7958. Number 0 stays 0.
    EXPECT_EQ(NoteMap(NTS, set, 23146), 1);
    EXPECT_EQ(NoteMap(NTS, set, 1), 7958);
    EXPECT_EQ(NoteMap(NTS, set, 31102), 7957);
    EXPECT_EQ(NoteMap(NTS, set, 0), 0);
    EXPECT_EQ(NoteMapHeaderNoToNoteNmbr(NTS, set, 7958), 1);
    EXPECT_EQ(NoteMapHeaderNoToNoteNmbr(NTS, set, 1), 23146);
    EXPECT_EQ(NoteMapHeaderNoToNoteNmbr(NTS, set, 7957), 31102);
    // Lexicon notes are not renumbered.
    EXPECT_EQ(NoteMap(GRK, 0, 5), 5);
    EXPECT_TRUE(IsNoteNmbrSameAsHeaderNmbr(NTS, set, 1, 7958));
    // The mappings must leave no module pointer behind on the stack.
    EXPECT_EQ(DLLCalls::MdsPtrStackDepth(), 0);
}

// A file is named after the first note of its block, note - note % radix: 2999 gives 2950 with
// radix 50, and 999 gives 996 with radix 4. Folders change every 3000 notes with radix 50 and
// every 1000 with radix 4, and are numbered in thousands. Picture folders change every 200 notes
// and are numbered in hundreds, so 1234 falls in the span from 1200 and lands in Pic12.
TEST_F(NoteSetTest, NoteFilesAndFoldersFollowRadixAndSpan)
{
    const TNotePtr com = CreateSet("Com", 50);
    const TNotePtr four = CreateSet("Four", 4);
    const TNotePtr pictures = CreateSet("Pic", 50, mcImages);
    struct Case {
        TNoteType type;
        TNotePtr set;
        int note;
        QString file;
    };
    const QList<Case> cases = {
        {NTS, com, 0, "Com00/v00000"},    {NTS, com, 49, "Com00/v00000"},   {NTS, com, 50, "Com00/v00050"},
        {NTS, com, 2999, "Com00/v02950"}, {NTS, com, 3000, "Com03/v03000"}, {NTS, com, 31102, "Com30/v31100"},
        {NTS, four, 1000, "Four01/v01000"}, {NTS, four, 999, "Four00/v00996"},
        {IMG, pictures, 199, "Pic00/i00150"}, {IMG, pictures, 200, "Pic02/i00200"},
        {IMG, pictures, 1234, "Pic12/i01200"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NotePth(c.type, c.set, c.note), data_ + c.file) << c.note;
    // Called for what it leaves in the shared Notes record: the five-digit key and the name of the
    // single note. Note 1 of a commentary is Matthew 1:1, not Genesis 1:1.
    NotePth(NTS, com, 1);
    EXPECT_EQ(DLLInit::Notes.notekey, "00001");
    EXPECT_EQ(DLLInit::Notes.notefile, "Mt1.1");
    NotePth(IMG, pictures, 1234);
    // For a picture the name holds its own number, 1234, while the path returned holds the
    // block's, 1200.
    EXPECT_EQ(DLLInit::Notes.notefile, "i01234");
    // A pointer with no registered set gives an empty path.
    EXPECT_EQ(NotePth(NTS, 7, 1), "");
}

TEST_F(NoteSetTest, ValidNoteNumbers)
{
    const TNotePtr com = CreateSet("Com", 50);
    EXPECT_TRUE(NoteChk(NTS, com, 0));
    EXPECT_TRUE(NoteChk(NTS, com, 31102));
    EXPECT_FALSE(NoteChk(NTS, com, 31103));
    EXPECT_FALSE(NoteChk(NTS, com, -1));
    // A number in range is not enough: the set must be registered too.
    EXPECT_FALSE(NoteChk(NTS, com + 1, 5));
    // Stepping wraps round within 0 to the last note: forward from 5 of 5 gives 0, and back from 0
    // gives 5.
    EXPECT_EQ(NoteIncr(5, true, 5), 0);
    EXPECT_EQ(NoteIncr(0, false, 5), 5);
    EXPECT_EQ(NoteIncr(3, true, 5), 4);
    EXPECT_TRUE(IsNoteFile("v00050"));
    // The name needs a letter and five digits; four digits are refused.
    EXPECT_FALSE(IsNoteFile("v0005"));
}

// IsHeader also repairs the line it is given. Text in the first column that is no header gets the
// leading blank of a body line, as "0012" does with only four digits. Lines that are empty or
// already indented stay as they are, and so does an escape character followed by five digits.
TEST_F(NoteSetTest, HeaderLines)
{
    struct Case {
        QString line;
        bool header;
        QString after;
    };
    const QList<Case> cases = {
        {"00123abc", true, "00123abc"}, {"0012", false, " 0012"},   {"@@@@@", true, "@@@@@"},
        {" 00123", false, " 00123"},    {"", false, ""},             {"-1234 x", true, "-1234 x"},
        {QString(QChar(0x1B)) + "00123", false, QString(QChar(0x1B)) + "00123"},
        {QString(QChar(0x1B)) + "ab", false, " " + QString(QChar(0x1B)) + "ab"},
    };
    for (Case c : cases) {
        // A copy is passed because the call may change it, and the messages below still need the
        // original.
        QString line = c.line;
        EXPECT_EQ(IsHeader(line), c.header) << c.line.toStdString();
        EXPECT_EQ(line, c.after) << c.line.toStdString();
    }
}

TEST_F(NoteSetTest, TimeStamps)
{
    EXPECT_EQ(CreateNoteTimeStamp(Stamp), "<2024/05/01 10:30>");
    EXPECT_EQ(AddNoteTimeStampDelimiters("2024/05/01 10:30"), "<2024/05/01 10:30>");
    // Delimiters are added only to a stamp of exactly 16 characters; 15 or 17 come back unchanged.
    EXPECT_EQ(AddNoteTimeStampDelimiters("2024/05/01 10:3"), "2024/05/01 10:3");
    EXPECT_EQ(AddNoteTimeStampDelimiters("2024/05/01 10:300"), "2024/05/01 10:300");
    EXPECT_EQ(DeleteNoteTimeStampDelimiters("<2024/05/01 10:30>"), "2024/05/01 10:30");
    // Likewise the brackets stay when the text between them is not a full stamp.
    EXPECT_EQ(DeleteNoteTimeStampDelimiters("<2024/05/01 10:3>"), "<2024/05/01 10:3>");
    // Dashes in the date become slashes here, but the extraction below does not accept a bare
    // stamp with dashes.
    EXPECT_EQ(GetDateAndTimeFromTimeStamp("<2024-05-01 10:30>"), "2024/05/01 10:30");
    EXPECT_EQ(ExtractNoteTimeStampFromHeader("00001-Mt1.1 <2024/05/01 10:30>"), "<2024/05/01 10:30>");
    // Blanks inside the brackets and after them are dropped.
    EXPECT_EQ(ExtractNoteTimeStampFromHeader("00001 < 2024/05/01 10:30>  "), "<2024/05/01 10:30>");
    EXPECT_EQ(ExtractNoteTimeStampFromHeader("00012 2024/05/01 10:30"), "<2024/05/01 10:30>");
    EXPECT_EQ(ExtractNoteTimeStampFromHeader("00012 2024-05-01 10:30"), "");
    EXPECT_EQ(ExtractNoteTimeStampFromHeader("00012"), "");
    DLLNotes::Hooks().Now.Set([] { return QDateTime(QDate(2025, 1, 2), QTime(3, 4)); });
    // The stamp is replaced by the current time and the note number in front is kept.
    EXPECT_EQ(NoteHeaderTimeStampUpdate("03056 <2024/05/01 10:30>"), "03056 <2025/01/02 03:04>");
}

TEST_F(NoteSetTest, CommentaryRoundTripWithRadix50)
{
    const TNotePtr set = CreateSet("Com", 50);
    ASSERT_TRUE(Write(set, Genesis1_1, {"In the beginning", "", "created"}));
    // John lies in another block than Genesis, so this write sends the Genesis block to disk; the
    // flush below writes John's.
    ASSERT_TRUE(Write(set, John3_16, {"For God so loved"}));
    EXPECT_TRUE(NoteTextFlushNoteBuffer());

    // Header 7958 belongs to block 7950 in the folder that starts at 6000. The empty line is
    // stored as a single blank, which keeps it a body line.
    EXPECT_EQ(FileText("Com06/v07950"), "07958-Ge1.1 <2024/05/01 10:30>\r\n In the beginning\r\n \r\n created\r\n");
    EXPECT_EQ(FileText("Com00/v02950"), "02992-Joh3.16 <2024/05/01 10:30>\r\n For God so loved\r\n");
    const QByteArray map = KyvTest::ReadAll(data_ + "Com.Map");
    ASSERT_EQ(map.size(), Common::NoteMapFileBytes);
    // Every bit is checked, so a stray bit fails the test as well as a missing one.
    for (int note = 1; note <= 31104; ++note)
        ASSERT_EQ(Common::NoteMapTestBit(map, note), note == 2992 || note == 7958) << note;
    EXPECT_EQ(map.mid(Common::NoteMapBytes), QByteArray("\x50\x00", 2));

    // A map built afresh from the note files must equal, byte for byte, the one kept up to date by
    // the writes.
    QFile::remove(data_ + "Com.Map");
    Common::BldNoteMap("Com", 50, {}, data_);
    EXPECT_EQ(KyvTest::ReadAll(data_ + "Com.Map"), map);

    // Drops the buffer and the maps, so what follows is read from disk.
    NoteTextReset();
    FreeNoteMaps();
    QString header;
    EXPECT_EQ(Read(set, Genesis1_1, &header), QStringList({"In the beginning", "", "created"}));
    EXPECT_EQ(header, "<2024/05/01 10:30>");
    EXPECT_EQ(Read(set, John3_16), QStringList({"For God so loved"}));
    // NoteMTst takes the header number, while Read takes the verse number.
    EXPECT_TRUE(NoteMTst(NTS, set, 7958));
    EXPECT_FALSE(NoteMTst(NTS, set, 7959));
}

TEST_F(NoteSetTest, RadixFourSetSurvivesTheSameRoundTrip)
{
    const TNotePtr set = CreateSet("Four", 4);
    ASSERT_TRUE(Write(set, Genesis1_1, {"In the beginning"}));
    ASSERT_TRUE(Write(set, John3_16, {"For God so loved"}, true));
    // With radix 4 the block of 7958 starts at 7956 (7958 % 4 = 2), and 2992 starts a block
    // itself.
    EXPECT_EQ(FileText("Four07/v07956"), "07958-Ge1.1 <2024/05/01 10:30>\r\n In the beginning\r\n");
    EXPECT_EQ(FileText("Four02/v02992"), "02992-Joh3.16 <2024/05/01 10:30>\r\n For God so loved\r\n");
    const QByteArray map = KyvTest::ReadAll(data_ + "Four.Map");
    EXPECT_TRUE(Common::NoteMapTestBit(map, 7958));
    EXPECT_TRUE(Common::NoteMapTestBit(map, 2992));

    QFile::remove(data_ + "Four.Map");
    Common::BldNoteMap("Four", 4, {}, data_);
    // Only the note bits are compared, not the bytes after them.
    EXPECT_EQ(KyvTest::ReadAll(data_ + "Four.Map").left(Common::NoteMapBytes), map.left(Common::NoteMapBytes));

    NoteTextReset();
    EXPECT_EQ(Read(set, Genesis1_1), QStringList({"In the beginning"}));
    EXPECT_EQ(Read(set, John3_16), QStringList({"For God so loved"}));
}

TEST_F(NoteSetTest, ExportLinesBeginWithReferenceAndTimeStamp)
{
    const TNotePtr set = CreateSet("Com", 50);
    ASSERT_TRUE(Write(set, Genesis1_1, {"In the beginning"}));
    ASSERT_TRUE(Write(set, John3_16, {"For God so loved", "the world"}, true));
    // The range is in verse numbers and the export follows them: Genesis comes before John,
    // although John has the lower header number in the files.
    TStringList *exported = NoteSetToExpFile("Com", 1, 31102);
    ASSERT_NE(exported, nullptr);
    EXPECT_EQ(Lines(*exported), QStringList({"$$$ Ge 1:1 <2024/05/01 10:30>", "In the beginning",
                                             "$$$ Joh 3:16 <2024/05/01 10:30>", "For God so loved", "the world"}));
    EXPECT_TRUE(QFile::exists(data_ + "Com00/Com.Exp"));

    TStringList note;
    int position = 0;
    EXPECT_TRUE(NoteTextReadFromEXP(*exported, note, "Joh 3:16", position));
    EXPECT_EQ(Lines(note), QStringList({"For God so loved", "the world"}));
    EXPECT_EQ(position, 5);
    // A start before the first line must be harmless when the reference is not found.
    position = -3;
    EXPECT_FALSE(NoteTextReadFromEXP(*exported, note, "Joh 3:17", position));
    // The caller owns the list that NoteSetToExpFile returns and has to free it.
    StrngLst::TStringListFreeAndNil(exported);

    const auto exportedLine1 = [] {
        TStringList *again = NoteSetToExpFile("Com", 1, 31102);
        const QString line = again->Strings(1);
        StrngLst::TStringListFreeAndNil(again);
        return line;
    };
    // Unchanged set: the saved text is loaded, not rebuilt from the notes.
    ASSERT_TRUE(KyvTest::WriteAll(data_ + "Com00/Com.Exp", "$$$ Ge 1:1 <2024/05/01 10:30>\r\nas saved\r\n"));
    EXPECT_EQ(exportedLine1(), "as saved");
    // A note changed since the text was made, written out or still in the
    // buffer, makes it again.
    ASSERT_TRUE(Write(set, Genesis1_1, {"changed and flushed"}, true));
    EXPECT_EQ(exportedLine1(), "changed and flushed");
    // Not flushed, so the note files still hold the older text; the export has to take the buffer
    // into account.
    ASSERT_TRUE(Write(set, Genesis1_1, {"changed in the buffer"}));
    EXPECT_EQ(exportedLine1(), "changed in the buffer");
}

// The separator has a single token before its time stamp, where a reference has book and verse.
// Neither a number with a trailing blank nor a real reference may match it.
TEST_F(NoteSetTest, OneTokenSeparatorNeverMatchesATwoPartKey)
{
    TStringList exp;
    Fill(exp, {"$$$ 03056 <2024/05/01 10:30>", "text"});
    TStringList note;
    int position = 0;
    EXPECT_FALSE(NoteTextReadFromEXP(exp, note, "03056 ", position));
    EXPECT_FALSE(NoteTextReadFromEXP(exp, note, "Ge 1:1", position));
}

TEST_F(NoteSetTest, FailedFlushReportsAndKeepsTheEdits)
{
    const TNotePtr set = CreateSet("Com", 50);
    // A nonzero result makes the operation fail with that error code, and 0 lets it go ahead. Only
    // writes into folder Com06 fail, so the rest of the set still works.
    Platform::FileFaults::SetHook([](Platform::FileFaults::Op op, const QString &path) {
        return op == Platform::FileFaults::Op::Write && path.contains("/Com06/") ? 5 : 0;
    });
    EXPECT_FALSE(Write(set, Genesis1_1, {"kept"}, true));
    EXPECT_TRUE(NoteControl().ChangedFlg);
    EXPECT_FALSE(Shown().isEmpty());
    // Moving to another block must not lose the edit either.
    TStringList lines;
    QString header;
    // John is in another block, so the buffer must be written before it can load that one. The
    // write fails, and the read is refused rather than the edit dropped.
    EXPECT_FALSE(NoteTextRead(NTS, set, John3_16, header, lines));
    EXPECT_EQ(Read(set, Genesis1_1), QStringList({"kept"}));
    // The reset may only follow a successful flush; otherwise it would throw away the sole copy of
    // the edit.
    EXPECT_FALSE(NoteTextFlushNoteBufferAndReset());
    EXPECT_TRUE(NoteControl().ChangedFlg);

    Platform::FileFaults::SetHook({});
    // The same edit, still in the buffer, is written once the disk accepts it.
    EXPECT_TRUE(NoteTextFlushNoteBuffer());
    EXPECT_FALSE(NoteControl().ChangedFlg);
    EXPECT_TRUE(FileText("Com06/v07950").endsWith(" kept\r\n"));
}

// A failed flush names the note file and the cause in plain words; a caller
// that shows its own message gets the two and the engine only logs.
TEST_F(NoteSetTest, AFailedFlushNamesTheFileAndTheCause)
{
    const TNotePtr set = CreateSet("Com", 50);
    ASSERT_TRUE(Write(set, Genesis1_1, {"first"}, true));
    Platform::FileFaults::SetHook([](Platform::FileFaults::Op op, const QString &path) {
        return op == Platform::FileFaults::Op::Write && path.contains("/Com06/") ? Platform::WinError::DiskFull : 0;
    });
    const int before = int(Shown().size());
    EXPECT_FALSE(Write(set, Genesis1_1, {"kept"}, true));
    // Exactly one message for one failure.
    ASSERT_EQ(int(Shown().size()), before + 1) << Shown().join("\n").toStdString();
    const QString text = Shown().last();
    EXPECT_TRUE(text.contains("Com06/v07950") && text.contains("The disk is full.")) << text.toStdString();
    // The message is for the user, so it must not name a unit of the program.
    EXPECT_FALSE(text.contains("DLLNotes")) << text.toStdString();
    {
        // While this object lives the caller reports failures itself: the engine shows nothing and
        // leaves path and cause in LastNoteSaveFailure. The record starts out empty although a
        // flush has just failed, so what is read below belongs to the next flush.
        const TCallerReportsSaveFailure reportedByCaller;
        EXPECT_TRUE(LastNoteSaveFailure().Path.isEmpty());
        EXPECT_FALSE(NoteTextFlushNoteBuffer());
        EXPECT_EQ(int(Shown().size()), before + 1);
        EXPECT_TRUE(LastNoteSaveFailure().Path.endsWith("Com06/v07950")) << LastNoteSaveFailure().Path.toStdString();
        EXPECT_EQ(LastNoteSaveFailure().Cause, "The disk is full.");
    }
    Platform::FileFaults::SetHook({});
    EXPECT_TRUE(NoteTextFlushNoteBuffer());
    // A successful flush clears the record.
    EXPECT_TRUE(LastNoteSaveFailure().Path.isEmpty());
}

TEST_F(NoteSetTest, FlushIntoAFolderThatCannotBeMade)
{
    const TNotePtr set = CreateSet("Com", 50);
    // A new set has only folder 00, so the first note of block 7950 needs Com06 made before its
    // file can be written.
    Platform::FileFaults::SetHook([](Platform::FileFaults::Op op, const QString &path) {
        return op == Platform::FileFaults::Op::MakeFolder && path.contains("Com06") ? 5 : 0;
    });
    EXPECT_FALSE(Write(set, Genesis1_1, {"kept"}, true));
    EXPECT_TRUE(NoteControl().ChangedFlg);
    EXPECT_EQ(Read(set, Genesis1_1), QStringList({"kept"}));
    EXPECT_FALSE(Shown().isEmpty());
}

// Notes 12 and 49 share block 0 and stay in memory, with no file yet. Note 50 starts the next
// block, and loading that block is what writes the first file. The stamp is passed without
// brackets and gets them in the header.
TEST_F(NoteSetTest, BufferHoldsOneBlock)
{
    const TNotePtr set = CreateSet("Lex", 50, mcGreek);
    auto write = [&](int n, const QString &text) {
        TStringList lines;
        Fill(lines, {text});
        return NoteTextWrite(GRK, set, n, lines, "2024/05/01 10:30", false, false);
    };
    ASSERT_TRUE(write(12, "twelve"));
    EXPECT_EQ(NoteControl().NoteLow, 0);
    ASSERT_TRUE(write(49, "forty-nine"));
    EXPECT_TRUE(NoteControl().ChangedFlg);
    EXPECT_FALSE(QFile::exists(data_ + "Lex00/g00000"));
    ASSERT_TRUE(write(50, "fifty"));
    EXPECT_EQ(NoteControl().NoteLow, 50);
    EXPECT_EQ(FileText("Lex00/g00000"), "00012 <2024/05/01 10:30>\r\n twelve\r\n00049 <2024/05/01 10:30>\r\n forty-nine\r\n");
}

// A flow-control line in the first column belongs to the note above it; a
// new note goes before the next header, never before that line.
TEST_F(NoteSetTest, NewNoteGoesBeforeTheNextHeaderOnly)
{
    const TNotePtr set = CreateSet("Lex", 50, mcGreek);
    const QString file = data_ + "Lex00/g00000";
    QDir().mkpath(data_ + "Lex00");
    const QStringList note1{"00001 <2024/05/01 10:30>", " first line", "\\page", " after the page break"};
    const QStringList note10{"00010 <2024/05/01 10:30>", " ten"};
    // Written behind the engine's back before it first loads this block; "\page" stands in the
    // first column without being a header.
    KyvTest::WriteAll(file, ((note1 + note10).join("\r\n") + "\r\n").toUtf8());
    TStringList lines;
    Fill(lines, {"five"});
    // Note 5 has to land between headers 1 and 10, after the two lines that follow "\page".
    ASSERT_TRUE(NoteTextWrite(GRK, set, 5, lines, "2024/06/01 08:00", false, true));
    // The flush gives the page break the leading blank of a body line.
    const QStringList note1AsSaved{"00001 <2024/05/01 10:30>", " first line", " \\page", " after the page break"};
    EXPECT_EQ(FileText("Lex00/g00000"),
              (note1AsSaved + QStringList{"00005 <2024/06/01 08:00>", " five"} + note10).join("\r\n") + "\r\n");

    // Replacing note 1 replaces its whole body, the page break included.
    Fill(lines, {"one"});
    ASSERT_TRUE(NoteTextWrite(GRK, set, 1, lines, "2024/06/01 08:00", false, true));
    EXPECT_EQ(FileText("Lex00/g00000"), QStringList({"00001 <2024/06/01 08:00>", " one", "00005 <2024/06/01 08:00>",
                                                     " five", "00010 <2024/05/01 10:30>", " ten", ""})
                                            .join("\r\n"));
}

// The buffer is freed at program end: when it cannot be written back, its
// lines go to a file in the user data folder and the message says where.
TEST_F(NoteSetTest, FailedFlushAtProgramEndKeepsTheNotesInARecoveryFile)
{
    const TNotePtr set = CreateSet("Com", 50);
    Platform::FileFaults::SetHook([](Platform::FileFaults::Op op, const QString &path) {
        return op == Platform::FileFaults::Op::Write && path.contains("/Com06/") ? 5 : 0;
    });
    // This succeeds because nothing is flushed yet; the failure comes only when the engine shuts
    // down.
    ASSERT_TRUE(Write(set, Genesis1_1, {"not lost"}));
    FinalizationDLLNotes();
    Platform::FileFaults::SetHook({});
    // The name joins the block file's name with the time from the Now hook, seconds included.
    const QString recovery = KyvTypes::UDPath + "Unsaved notes v07950 20240501-103000.Txt";
    EXPECT_EQ(QString::fromUtf8(KyvTest::ReadAll(recovery)), "07958-Ge1.1 <2024/05/01 10:30>\r\n not lost\r\n");
    EXPECT_TRUE(WasShown("they were written to <" + recovery + ">")) << Shown().join("\n").toStdString();
    // Started again so that the fixture's tear-down finds the engine as SetUp left it.
    InitializationDLLNotes();
}

TEST_F(NoteSetTest, WritingEdgeCases)
{
    const TNotePtr set = CreateSet("Com", 50);
    // Verse 0 maps to note 0; the write is refused and the buffer is not marked as changed.
    EXPECT_FALSE(Write(set, 0, {"verse 0 is note 0, which is never stored"}));
    EXPECT_FALSE(NoteControl().ChangedFlg);
    ASSERT_TRUE(Write(set, Genesis1_1, {"first"}, true));
    const QStringList before = Lines(*NoteControl().Note);

    // An empty note that does not exist: nothing changes.
    ASSERT_TRUE(Write(set, 2, {}));
    EXPECT_EQ(Lines(*NoteControl().Note), before);
    EXPECT_FALSE(NoteControl().ChangedFlg);

    // Appending keeps the old lines first.
    DLLNotes::Hooks().Now.Set([] { return QDateTime(QDate(2024, 6, 1), QTime(8, 0)); });
    ASSERT_TRUE(Write(set, Genesis1_1, {"second"}, false, true));
    QString header;
    EXPECT_EQ(Read(set, Genesis1_1, &header), QStringList({"first", "second"}));
    // Appending renews the time stamp of the whole note.
    EXPECT_EQ(header, "<2024/06/01 08:00>");

    // Deleting the last note of a file deletes the file at the flush.
    ASSERT_TRUE(Write(set, Genesis1_1, {}, true));
    // The map bit has to go together with the file, or the map would announce a note that cannot
    // be read.
    EXPECT_FALSE(QFile::exists(data_ + "Com06/v07950"));
    EXPECT_FALSE(Common::NoteMapTestBit(KyvTest::ReadAll(data_ + "Com.Map"), 7958));
}

TEST_F(NoteSetTest, DamagedLinesAreRepairedAtTheFlush)
{
    // Verse 31095 is note 31095 - 23145 = 7950, the first of the same block, so its insertion
    // never passes the damaged lines.
    const TNotePtr set = CreateSet("Com", 50);
    QDir().mkpath(data_ + "Com06");
    KyvTest::WriteAll(data_ + "Com06/v07950", "07958-Ge1.1 <2024/05/01 10:30>\r\nabc\r\n@@@@@\r\n");
    // Note 7950 (the last verses of the New Testament) sorts before the damage.
    ASSERT_TRUE(Write(set, 31095, {"late"}, true));
    const QString text = FileText("Com06/v07950");
    EXPECT_TRUE(text.startsWith("07950-")) << text.toStdString();
    EXPECT_TRUE(text.endsWith(" late\r\n07958-Ge1.1 <2024/05/01 10:30>\r\n abc\r\n @@@@@\r\n")) << text.toStdString();
    // Line numbers count from 0 in the buffer after the insertion: the new header and its text are
    // 0 and 1, header 7958 is 2, "abc" is 3.
    EXPECT_TRUE(WasShown("Corrupted Noteset <" + data_ + "Com06/v07950> Line No. 3 Text <abc>"));
    // IsHeader alone accepts "@@@@@" as a header, but the flush treats it as damage and indents
    // it.
    EXPECT_TRUE(WasShown("Line No. 4 Text <@@@@@>"));
    EXPECT_TRUE(QFile::exists(KyvTypes::UDPath + "Note.Txt"));
}

TEST_F(NoteSetTest, WholeNotesAndTheLineReader)
{
    const TNotePtr set = CreateSet("Com", 50);
    ASSERT_TRUE(Write(set, Genesis1_1, {"In the beginning", "\\&"}, true));
    ASSERT_TRUE(Write(set, 2, {" "}, true));
    TStringList lines;
    EXPECT_TRUE(NoteRead(NTS, set, Genesis1_1, lines));
    EXPECT_EQ(Lines(lines), QStringList({"In the beginning", "\\&"}));
    const int shownBefore = int(Shown().size());
    // A missing note is an ordinary result: the call returns false and shows no message.
    EXPECT_FALSE(NoteRead(NTS, set, 3, lines)); // no such note
    EXPECT_EQ(int(Shown().size()), shownBefore);

    QString header;
    ASSERT_TRUE(NoteOpen(NTS, set, Genesis1_1, header));
    EXPECT_EQ(header, "<2024/05/01 10:30>");
    QString line;
    // The line reader keeps the leading blank that NoteRead strips. With false as second argument,
    // this line comes back between double bars.
    ASSERT_TRUE(NoteGet(line, true));
    EXPECT_EQ(line, " In the beginning");
    ASSERT_TRUE(NoteGet(line, false));
    EXPECT_EQ(line, "|| \\&||");
    EXPECT_FALSE(NoteGet(line, true)); // the next header ends the note
    // Reading past the end stays at the end and does not run on into note 2.
    EXPECT_FALSE(NoteGet(line, true));

    // The buffer still holds the old block and would hide the file written next, so it is dropped
    // first.
    NoteTextReset();
    KyvTest::WriteAll(data_ + "Com06/v07950", "07960-Ge1.3 <2024/05/01 10:30>\r\n");
    // Verse 3 is note 7960, whose header is there but has no body; that reads like a missing note.
    EXPECT_FALSE(NoteRead(NTS, set, 3, lines)); // a header without lines
    EXPECT_EQ(int(Shown().size()), shownBefore);
}

// A blank line inside a note holds one blank in the file; a line left empty
// there (as other tools write it) is still a line of the note, whose end is
// the next header: the note reads whole, and a save writes it back whole.
TEST_F(NoteSetTest, AnEmptyLineInsideANoteIsAnEmptyLineOfIt)
{
    const TNotePtr set = CreateSet("Com", 50);
    QDir().mkpath(data_ + "Com06");
    KyvTest::WriteAll(data_ + "Com06/v07950", "07958-Ge1.1 <2024/05/01 10:30>\r\n First.\r\n\r\n Second.\r\n"
                                              "\r\n\r\n Third.\r\n\r\n"
                                              "07959-Ge1.2 <2024/05/01 10:30>\r\n Next.\r\n");
    TStringList lines;
    ASSERT_TRUE(NoteRead(NTS, set, Genesis1_1, lines));
    // The empty line between "Third." and the next header is not part of the result; those between
    // text lines are.
    EXPECT_EQ(Lines(lines), QStringList({"First.", "", "Second.", "", "", "Third."}));
    ASSERT_TRUE(NoteRead(NTS, set, 2, lines));
    EXPECT_EQ(Lines(lines), QStringList({"Next."}));

    ASSERT_TRUE(NoteRead(NTS, set, Genesis1_1, lines));
    lines.Put(0, "First, saved.");
    ASSERT_TRUE(NoteTextWrite(NTS, set, Genesis1_1, lines, QString(), false, true));
    NoteTextReset();
    ASSERT_TRUE(NoteRead(NTS, set, Genesis1_1, lines));
    EXPECT_EQ(Lines(lines), QStringList({"First, saved.", "", "Second.", "", "Third."}));
    EXPECT_EQ(Read(set, 2), QStringList({"Next."}));
}

// The mark "\&" is taken out at the start of a note, after leading blanks, which stay, or straight
// after the title passed in. After other text, such as "ab", it remains.
TEST_F(NoteSetTest, SuppressingTheFirstLineBreak)
{
    EXPECT_EQ(SuppressFirstBlankLineInNote("\\&text", ""), "text");
    EXPECT_EQ(SuppressFirstBlankLineInNote(" \\&text", ""), " text");
    EXPECT_EQ(SuppressFirstBlankLineInNote("ab\\&text", ""), "ab\\&text");
    EXPECT_EQ(SuppressFirstBlankLineInNote("Title:\\&text", "Title:"), "Title:text");
}

TEST_F(NoteSetTest, UnbalancedClosingBracketsSurviveTheReplacementTable)
{
    // A table whose one entry takes closing brackets out.
    const auto emptyTable = qScopeGuard([] { DLLCalls::ResetReps(); });
    DLLCalls::HTRep(DLLCalls::Kinds({DLLCalls::stVerseText}), "]", "", "", DLLCalls::fhNoChange);
    DLLCalls::HTSelect(DLLCalls::Kinds({DLLCalls::stVerseText}));
    QString line = "a [b] c] [[d]]";
    NoteFmt(line);
    // The bracket closing "[b" is removed by the table; the one after "c" has no partner and
    // stays, and so does the doubled pair around "d".
    EXPECT_EQ(line, "a [b c] [[d]]");
}

TEST_F(NoteSetTest, CacheKeepsOnlyLongNotesAndAtMost21)
{
    for (int i = 0; i < 30; ++i)
        NoteCacheAdd(NTS, 0, i, QString(2049, 'x'));
    EXPECT_EQ(NoteCacheCount(), 21);
    QString text;
    EXPECT_TRUE(NoteCacheLookup(NTS, 0, 29, text));
    // With 21 places for 30 notes, the first one added has been pushed out and the last one is
    // still there.
    EXPECT_FALSE(NoteCacheLookup(NTS, 0, 0, text));
}

TEST_F(NoteSetTest, EraseKeepsTheControlFile)
{
    const TNotePtr set = CreateSet("Com", 50);
    ASSERT_TRUE(Write(set, Genesis1_1, {"x"}));
    ASSERT_TRUE(Write(set, John3_16, {"y"}, true));
    EXPECT_TRUE(NoteErase("Com"));
    // The control file is named like a note file, but note 3000 itself would be in Com03, so
    // v03000 in folder 00 cannot be a block of notes.
    EXPECT_TRUE(QFile::exists(data_ + "Com00/v03000"));
    EXPECT_FALSE(QFile::exists(data_ + "Com00/v02950"));
    EXPECT_FALSE(QFile::exists(data_ + "Com06/v07950"));
}

// Every file under the data folder with its bytes.
QMap<QString, QByteArray> FilesUnder(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Keys are relative to the folder, and the map sorts them, so two snapshots compare equal
        // whatever order the directory is listed in.
        files.insert(path.mid(folder.size()), KyvTest::ReadAll(path));
    }
    return files;
}

// A batch keeps the files the buffer leaves in memory, reads them back from
// there, and writes them, with the map, only at its commit: the same bytes
// as note-by-note flushes, and no temporary file left.
TEST_F(NoteSetTest, ABatchWritesItsFilesAndTheMapOnlyAtItsCommit)
{
    const TNotePtr set = CreateSet("Com", 50);
    {
        TNoteWriteBatch batch;
        ASSERT_TRUE(Write(set, Genesis1_1, {"In the beginning", "", "created"}));
        ASSERT_TRUE(Write(set, John3_16, {"For God so loved"}));
        // Back to the first block, which is only in memory.
        EXPECT_EQ(Read(set, Genesis1_1), QStringList({"In the beginning", "", "created"}));
        // Verse 26138 is note 2993, in John 3:16's block. That block was left in memory only, so
        // it must come back from there or the earlier note would be lost.
        ASSERT_TRUE(Write(set, John3_16 + 1, {"For God sent not"}));
        // Inside a batch a flush succeeds by handing the block to the batch.
        EXPECT_TRUE(NoteTextFlushNoteBuffer());
        EXPECT_FALSE(QFile::exists(data_ + "Com06/v07950")) << "nothing reaches the disk before the commit";
        EXPECT_FALSE(QFile::exists(data_ + "Com00/v02950"));
        EXPECT_FALSE(Common::NoteMapTestBit(KyvTest::ReadAll(data_ + "Com.Map"), 7958));
        EXPECT_TRUE(NoteMTst(NTS, set, 7958)) << "the map in memory has the batch's notes";
        ASSERT_TRUE(batch.Commit());
    }
    EXPECT_FALSE(IsNoteWriteBatchOpen());
    EXPECT_EQ(FileText("Com06/v07950"), "07958-Ge1.1 <2024/05/01 10:30>\r\n In the beginning\r\n \r\n created\r\n");
    EXPECT_EQ(FileText("Com00/v02950"), "02992-Joh3.16 <2024/05/01 10:30>\r\n For God so loved\r\n"
                                        "02993-Joh3.17 <2024/05/01 10:30>\r\n For God sent not\r\n");
    const QByteArray map = KyvTest::ReadAll(data_ + "Com.Map");
    for (int note : {2992, 2993, 7958})
        EXPECT_TRUE(Common::NoteMapTestBit(map, note)) << note;
    EXPECT_FALSE(Common::NoteMapTestBit(map, 2994));
    // Names ending in "$$$" are the temporary files of the commit.
    for (const QString &name : FilesUnder(data_).keys())
        EXPECT_FALSE(name.endsWith("$$$")) << name.toStdString();
    NoteTextReset();
    FreeNoteMaps();
    EXPECT_EQ(Read(set, John3_16), QStringList({"For God so loved"}));
    // A note the batch emptied takes its file with it.
    {
        TNoteWriteBatch batch;
        ASSERT_TRUE(Write(set, Genesis1_1, {}));
        ASSERT_TRUE(batch.Commit());
    }
    EXPECT_FALSE(QFile::exists(data_ + "Com06/v07950"));
    EXPECT_FALSE(Common::NoteMapTestBit(KyvTest::ReadAll(data_ + "Com.Map"), 7958));
}

// A batch discarded, or one whose files cannot all be written, leaves every
// file of the set as it was, and the notes read as they were.
TEST_F(NoteSetTest, ABatchDiscardedOrFailingLeavesTheSetAsItWas)
{
    const TNotePtr set = CreateSet("Com", 50);
    ASSERT_TRUE(Write(set, Genesis1_1, {"as it was"}));
    ASSERT_TRUE(Write(set, John3_16, {"For God so loved"}, true));
    // Taken after the flush, so it holds the finished note files, the control file and the map.
    const QMap<QString, QByteArray> before = FilesUnder(data_);
    ASSERT_TRUE(before.contains("Com.Map"));
    // The second of the two files (in path order) cannot be written.
    const auto failSecond = [](Platform::FileFaults::Op op, const QString &path) {
        return op == Platform::FileFaults::Op::Write && path.contains("/Com06/") ? 28 : 0;
    };
    // First a batch that ends without Commit, which discards it, then one whose commit fails. Both
    // start from the same set, so the second also shows that the first left nothing behind.
    for (bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "commit failing" : "discard");
        {
            TNoteWriteBatch batch;
            ASSERT_TRUE(Write(set, Genesis1_1, {"changed"}));
            ASSERT_TRUE(Write(set, John3_16 + 1, {"added"}));
            ASSERT_TRUE(Write(set, Genesis1_1 + 1, {"added too"}));
            if (commit) {
                Platform::FileFaults::SetHook(failSecond);
                EXPECT_FALSE(batch.Commit());
                // Removed before the batch ends, so the checks below run with a working disk.
                Platform::FileFaults::SetHook({});
                EXPECT_FALSE(Shown().isEmpty());
            }
        }
        EXPECT_FALSE(IsNoteWriteBatchOpen());
        // Compares names as well as bytes: a leftover temporary file or a changed map would show.
        EXPECT_EQ(FilesUnder(data_), before);
        EXPECT_EQ(Read(set, Genesis1_1), QStringList({"as it was"}));
        EXPECT_EQ(Read(set, John3_16 + 1), QStringList());
        // The map in memory has to lose the batch's bits as well, here the one for John 3:17.
        EXPECT_FALSE(NoteMTst(NTS, set, 2993));
    }
}

} // namespace

namespace {

TEST_F(NoteSetTest, SingleBitUpdatesWriteOneByteOfTheMap)
{
    const TNotePtr set = CreateSet("Com", 50);
    EXPECT_TRUE(NoteMSet(NTS, set, 9, false));
    QByteArray map = KyvTest::ReadAll(data_ + "Com.Map");
    ASSERT_EQ(map.size(), Common::NoteMapFileBytes);
    // Note 1 is the highest bit of byte 0, so note 9 is the highest bit of byte 1: (9 - 1) / 8 = 1
    // with remainder 0, which gives 0x80.
    EXPECT_EQ(quint8(map[1]), 0x80);
    EXPECT_TRUE(NoteMTst(NTS, set, 9));
    // The last argument true clears the bit.
    EXPECT_TRUE(NoteMSet(NTS, set, 9, true));
    EXPECT_EQ(quint8(KyvTest::ReadAll(data_ + "Com.Map")[1]), 0);
    EXPECT_FALSE(NoteMTst(NTS, set, 9));
    // An unregistered set has no map to change.
    EXPECT_FALSE(NoteMSet(NTS, set + 5, 9, false));
}

TEST_F(NoteSetTest, MostRecentlyUsedMapComesFirst)
{
    const TNotePtr first = CreateSet("One", 50);
    const TNotePtr second = CreateSet("Two", 50);
    // The first test of a note brings its set's map into the list, at the front.
    EXPECT_FALSE(NoteMTst(NTS, first, 1));
    EXPECT_FALSE(NoteMTst(NTS, second, 1));
    ASSERT_EQ(DLLInit::Notes.notemap.size(), 2);
    EXPECT_EQ(DLLInit::Notes.notemap[0]->notemapid, second);
    EXPECT_TRUE(NoteMapp(first));
    EXPECT_EQ(DLLInit::Notes.notemap[0]->notemapid, first);
    // An unknown set still gets an entry, a null one at the front. Code that uses notemap[0] must
    // therefore look at the result of NoteMapp first.
    EXPECT_FALSE(NoteMapp(42));
    EXPECT_EQ(DLLInit::Notes.notemap.size(), 3);
    EXPECT_EQ(DLLInit::Notes.notemap[0], nullptr);
}

TEST_F(NoteSetTest, TheUsersNoteSetIsHighlighted)
{
    CreateSet("Com", 50);
    const TNotePtr notes = CreateSet("Notes", 50);
    EXPECT_TRUE(IsNoteHightlightModule("Notes"));
    // The name is compared without regard to case.
    EXPECT_TRUE(IsNoteHightlightModule("NOTES"));
    EXPECT_FALSE(IsNoteHightlightModule("Com"));
    EXPECT_TRUE(IsNoteHightlightModule(NTS, notes));
    EXPECT_FALSE(IsNoteHightlightModule(NTS, notes - 1));
    // The pointer counts only together with the note type: the same number as GRK is not the
    // user's set.
    EXPECT_FALSE(IsNoteHightlightModule(GRK, notes));
}

} // namespace

namespace {

TEST_F(NoteSetTest, VersesWithANoteInTheDefaultCommentaryAreBold)
{
    const TNotePtr com = CreateSet("Com", 50);
    // Highlighting looks only at the default commentary, so Com has to be made the default first.
    BibleFil::BibleCtl->SetModuleDefault(NTS, com);
    ASSERT_TRUE(Write(com, Genesis1_1, {"note"}, true));
    EXPECT_EQ(NoteHighLight("Ge 1:1", Genesis1_1, false), "\\\\Ge 1:1\\\\");
    EXPECT_EQ(NoteHighLight("Ge 1:2", 2, false), "Ge 1:2");
    // The flag true gives bold without a note; bold is the pair of backslashes on either side.
    EXPECT_EQ(NoteHighLight("Ge 1:2", 2, true), "\\\\Ge 1:2\\\\");
}

TEST_F(NoteSetTest, SearchExtractKeepsTheParagraphsWithHits)
{
    const qint32 s = 99;
    // Slot 0 of both lists holds the number of entries after it, here 12, and each hit flag stands
    // at the index of its code. The flag at index 5 marks code 21, so the paragraph 20 21 is kept.
    QList<qint32> codes{12, 10, 11, s, 20, 21, s, 30, 31, s, 40, 41, s};
    QList<qint32> hits{12, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    NoteSearchExtract(codes, hits, s);
    // The result opens and closes with a separator and its count is renewed; the hit moves with
    // its code from index 5 to 3.
    EXPECT_EQ(codes, QList<qint32>({4, s, 20, 21, s}));
    EXPECT_EQ(hits, QList<qint32>({4, 0, 0, 1, 0}));

    // Touching paragraphs run on into one.
    codes = {12, 10, 11, s, 20, 21, s, 30, 31, s, 40, 41, s};
    hits = {12, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0};
    NoteSearchExtract(codes, hits, s);
    // Both neighbours have a hit, so the separator between them is dropped: two separators and
    // four codes make 6.
    EXPECT_EQ(codes, QList<qint32>({6, s, 20, 21, 30, 31, s}));

    // At most four paragraphs, and never more than 300 codes.
    codes = {0};
    hits = {0};
    // Six paragraphs of 100 codes, each with a hit in the middle. The four allowed would already
    // hold 400 codes, so the limit of 300 decides.
    for (int p = 0; p < 6; ++p) {
        for (int w = 0; w < 100; ++w) {
            codes << 1000 + w;
            hits << (w == 50 ? 1 : 0);
        }
        codes << s;
        hits << 0;
    }
    // The count leaves out slot 0 itself.
    codes[0] = hits[0] = qint32(codes.size() - 1);
    NoteSearchExtract(codes, hits, s);
    EXPECT_EQ(codes[0], 300);
    EXPECT_EQ(codes.size(), 301);
    EXPECT_EQ(codes[1], s);
    // The cut still leaves room for the closing separator.
    EXPECT_EQ(codes.last(), s);

    // No hit: nothing changes.
    codes = {3, 1, 2, s};
    hits = {3, 0, 0, 0};
    NoteSearchExtract(codes, hits, s);
    EXPECT_EQ(codes, QList<qint32>({3, 1, 2, s}));
}

} // namespace

namespace {

TEST_F(NoteSetTest, RetryPathsDropADiscFolderLevelOrFallBackToEnglish)
{
    // Language and disc path are program-wide settings; both are set back at the end.
    const QString savedLanguage = KyvTypes::Opt.Language;
    KyvTypes::CDPath = "/disc/";
    KyvTypes::Opt.Language = "Eng";
    QString path = "/disc/BooksGer/v00000";
    // Below the disc path the language ending of the folder is dropped, so BooksGer becomes Books.
    EXPECT_TRUE(NoteRetry(path));
    EXPECT_EQ(path, "/disc/Books/v00000");
    path = "/elsewhere/BooksGer/v00000";
    // Off the disc and with English already chosen there is nothing left to try, and the path must
    // stay unchanged.
    EXPECT_FALSE(NoteRetry(path));
    EXPECT_EQ(path, "/elsewhere/BooksGer/v00000");
    KyvTypes::Opt.Language = "Ger";
    // With another language chosen, its folder ending is exchanged for the English one.
    EXPECT_TRUE(NoteRetry(path));
    EXPECT_EQ(path, "/elsewhere/BooksEng/v00000");
    KyvTypes::CDPath.clear();
    KyvTypes::Opt.Language = savedLanguage;
}

} // namespace

namespace {

void SetWriteTime(const QString &path, const QDateTime &time)
{
    QFile file(path);
    // ReadWrite keeps the contents, where opening for writing only would empty the file; the time
    // can only be set on an open file.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite)) << path.toStdString();
    ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
}

QDateTime WriteTime(const QString &path) { return QFileInfo(path).lastModified(); }

} // namespace

// A map older than a note is built again when the set is opened; the set's
// control file among the notes of folder 00 is no note, and a start that
// writes it leaves the map alone.
TEST_F(NoteSetTest, OnlyANoteNewerThanTheMapBuildsItAgain)
{
    const TNotePtr set = CreateSet("Com", 50);
    ASSERT_TRUE(Write(set, Genesis1_1, {"In the beginning."}, true));
    const QString map = data_ + "Com.Map";
    const QString note = NotePth(NTS, set, NoteMap(NTS, set, Genesis1_1));
    // An hour back, so every time set below is still in the past and a map built during the test
    // is newer than them all.
    const QDateTime then = QDateTime::currentDateTime().addSecs(-3600);
    SetWriteTime(note, then.addSecs(-60));
    SetWriteTime(map, then);
    // Drops buffer, open note, maps and cache, so the next lookup goes to the disk as after a
    // program start.
    const auto reopen = [] {
        NoteTextReset();
        NoteCls();
        FreeNoteMaps();
        FreeNoteCache();
    };

    // Ten minutes newer than the map, yet it must not count as a changed note.
    SetWriteTime(data_ + "Com00/v03000", then.addSecs(600));
    reopen();
    // This lookup loads the map and with it makes the age check. Unlike the NoteMTst used above it
    // takes the verse number: 1 is Genesis 1:1 here, not note 1.
    EXPECT_TRUE(DLLCalls::NoteMTst(NTS, set, Genesis1_1));
    EXPECT_EQ(WriteTime(map), then) << "a newer control file built the map again";

    SetWriteTime(note, then.addSecs(1200));
    reopen();
    EXPECT_TRUE(DLLCalls::NoteMTst(NTS, set, Genesis1_1));
    // The map stood 20 minutes behind the note; a rebuilt one carries the present time, about 40
    // minutes after the note's.
    EXPECT_GT(WriteTime(map), then.addSecs(1200)) << "a newer note left the map as it was";
}
