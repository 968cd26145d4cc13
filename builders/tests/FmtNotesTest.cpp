// Commentary note order and the notes map, on working files written here.
#include "builders/BMFmtNotes.h"
#include "builders/tests/BuilderTestSupport.h"

#include "compiler/BuildServices.h"

#include <QDir>
#include <QFile>

namespace {

class FmtNotes : public BuilderTest {
protected:
    void SetUp() override
    {
        BuilderTest::SetUp();
        TSystemTools &t = runner();
        t.Working = scratch->folder + "/work/";
        t.Destination = scratch->folder + "/dest/";
        QDir().mkpath(t.Working);
        QDir().mkpath(t.Destination);
    }
    // A working file of notes 0..Total of the note files (internal headers
    // one above), each holding the line " note n".
    void writeWorking(int total)
    {
        QStringList lines;
        for (int n = 0; n <= total; ++n)
            lines << QStringLiteral("%1 \x1F").arg(n + 1, 5, 10, QLatin1Char('0')) << " note " + QString::number(n);
        BuildServices::SaveToFile(lines, runner().Working + "TCM");
    }
    // Which note of the note files each header of the rewritten file holds
    // (0 for an empty note).
    QList<int> order()
    {
        QStringList lines;
        BuildServices::LoadFromFile(lines, runner().Working + "TCM");
        QList<int> notes;
        for (const QString &line : lines) {
            if (line.startsWith(u' '))
                notes.last() = line.mid(6).toInt();
            else
                notes << 0;
        }
        return notes;
    }
};

TEST_F(FmtNotes, OldTestamentFirstKeepsTheNumbersAndSavesThePreamble)
{
    BMBldNts::Run().TotalVerses = 5;
    BMBldNts::Run().FirstNTVerseBase = 1;
    writeWorking(5);
    ASSERT_TRUE(BMBldNts::FmtNotes("TCM"));
    EXPECT_EQ(order(), QList<int>({1, 2, 3, 4, 5}));
    QStringList copyright;
    ASSERT_TRUE(BuildServices::LoadFromFile(copyright, runner().Destination + "Copyrite.Dat"));
    EXPECT_EQ(copyright, QStringList({" note 0"}));
}

TEST_F(FmtNotes, NewTestamentFirstMovesTheNotes)
{
    // Ten verses, the New Testament's three first: notes 8..10 become 1..3.
    BMBldNts::Run().TotalVerses = 10;
    BMBldNts::Run().FirstNTVerseBase = 4;
    writeWorking(10);
    ASSERT_TRUE(BMBldNts::FmtNotes("TCM"));
    EXPECT_EQ(order(), QList<int>({8, 9, 10, 1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(FmtNotes, TheFullBibleWithTheNewTestamentFirst)
{
    BMBldNts::Run().TotalVerses = 31102;
    BMBldNts::Run().FirstNTVerseBase = 7958;
    writeWorking(31102);
    ASSERT_TRUE(BMBldNts::FmtNotes("TCM"));
    const QList<int> notes = order();
    ASSERT_EQ(notes.size(), 31102);
    EXPECT_EQ(notes[1 - 1], 23146);
    EXPECT_EQ(notes[7957 - 1], 31102);
    EXPECT_EQ(notes[7958 - 1], 1);
    EXPECT_EQ(notes[31102 - 1], 23145);
}

TEST_F(FmtNotes, NoteFilesNumberedAsTheEngineReadsKeepTheirNumbers)
{
    // The definition's default for a commentary (the first New Testament
    // verse of Bible order) means note files numbered New Testament first,
    // as the note buffer writes them and the engine reads the records: a
    // move would put every note against another verse.
    BMBldNts::Run().TotalVerses = 31102;
    BMBldNts::Run().FirstNTVerseBase = 23146;
    writeWorking(31102);
    ASSERT_TRUE(BMBldNts::FmtNotes("TCM"));
    const QList<int> notes = order();
    ASSERT_EQ(notes.size(), 31102);
    for (int n : {1, 7957, 7958, 23145, 23146, 31102})
        EXPECT_EQ(notes[n - 1], n);
    QStringList copyright;
    ASSERT_TRUE(BuildServices::LoadFromFile(copyright, runner().Destination + "Copyrite.Dat"));
    EXPECT_EQ(copyright, QStringList({" note 0"}));
}

TEST_F(FmtNotes, WhichFirstVersesMeanNotesInCompiledOrder)
{
    // A commentary is read in commentary numbering; a Bible text becomes a
    // Bible, read in Bible order, so only F = 1 keeps its numbers.
    struct {
        int first, total;
        TModuleCode code;
        bool kept;
    } cases[] = {{1, 31102, mcNotes, true},     {23146, 31102, mcNotes, true},    {7958, 31102, mcNotes, false},
                 {4, 10, mcNotes, false},       {8, 10, mcNotes, true},           {6, 10, mcNotes, false},
                 {7, 10, mcNotes, true},        {1, 31102, mcBibleText, true},    {23146, 31102, mcBibleText, false},
                 {7958, 31102, mcBibleText, false}, {8, 10, mcBibleText, false}, {1, 10, mcNonStdBibleText, true}};
    for (const auto &c : cases)
        EXPECT_EQ(BMBldNts::IsInCompiledOrder(c.first, c.total, c.code), c.kept)
            << c.first << " of " << c.total << " code " << int(c.code);
}

TEST_F(FmtNotes, ABibleTextGoesIntoBibleOrder)
{
    // The note files of a Bible text are numbered New Testament first, as
    // the note buffer writes them: Matthew 1:1 is note 1, Genesis 1:1 note
    // 7958. The compiled Bible reads verse v as record v.
    BMBldNts::Run().TotalVerses = 31102;
    BMBldNts::Run().FirstNTVerseBase = 23146;
    BMBldNts::Run().ModuleCode = mcBibleText;
    writeWorking(31102);
    ASSERT_TRUE(BMBldNts::FmtNotes("TCM"));
    const QList<int> notes = order();
    ASSERT_EQ(notes.size(), 31102);
    EXPECT_EQ(notes[1 - 1], 7958) << "Genesis 1:1";
    EXPECT_EQ(notes[23145 - 1], 31102) << "Malachi 4:6";
    EXPECT_EQ(notes[23146 - 1], 1) << "Matthew 1:1";
    EXPECT_EQ(notes[31102 - 1], 7957) << "Revelation 22:21";
}

TEST_F(FmtNotes, NonStandardBibleTextsWriteNoCopyright)
{
    BMBldNts::Run().TotalVerses = 3;
    BMBldNts::Run().FirstNTVerseBase = 1;
    BMBldNts::Run().ModuleCode = mcNonStdBibleText;
    writeWorking(3);
    ASSERT_TRUE(BMBldNts::FmtNotes("TCM"));
    EXPECT_FALSE(QFile::exists(runner().Destination + "Copyrite.Dat"));
}

TEST_F(FmtNotes, NotesMapHasABitPerNoteWithText)
{
    struct {
        TModuleCode code;
        TNoteType type;
        QStringList working;
        QByteArray start;   // the first bytes expected
        int size;           // -1: no Index.Dat
    } cases[] = {
        {mcNotes, NTS, {"00001", " text \x1F", "00002", "00003"}, QByteArray("\x80\x00", 2), 3888},
        {mcNotes, NTS, {"00001", " ", "00002", " Index Optimised", "00009", "x \x1F"}, QByteArray("\x40\x80", 2), 3888},
        {mcXrefs, NTS, {"00008", "a", "00016", "b"}, QByteArray("\x01\x01", 2), 3888},
        {mcBibleText, NTS, {"00001", " text \x1F"}, QByteArray(), -1},
    };
    for (const auto &c : cases) {
        BMBldNts::Run().ModuleCode = c.code;
        BMBldNts::Run().NoteType = c.type;
        BMBldNts::Run().TotalVerses = 31102;
        QFile::remove(runner().Destination + "Index.Dat");
        BuildServices::SaveToFile(c.working, runner().Working + "TCM");
        ASSERT_TRUE(BMBldNts::BuildNotesMap("TCM"));
        EXPECT_FALSE(QFile::exists(runner().Working + "TCM.Map")) << "the map file goes";
        if (c.size < 0) {
            EXPECT_FALSE(QFile::exists(runner().Destination + "Index.Dat"));
            continue;
        }
        const QByteArray map = KyvTest::ReadAll(runner().Destination + "Index.Dat");
        EXPECT_EQ(map.size(), c.size);
        EXPECT_EQ(map.left(c.start.size()), c.start) << c.working.join("|").toStdString();
        EXPECT_EQ(map.mid(c.start.size()).count('\0'), map.size() - c.start.size());
    }
}

TEST_F(FmtNotes, AMissingWorkingFileFails)
{
    EXPECT_FALSE(BMBldNts::BuildNotesMap("TCM"));
    EXPECT_FALSE(BMBldNts::FmtNotes("TCM"));
    EXPECT_TRUE(logged().contains("Unable to Open Notes File " + runner().Working + "TCM"));
}

} // namespace
