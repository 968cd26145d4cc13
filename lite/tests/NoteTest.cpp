// Text note sets: where a note lies, cutting it out of its file, its
// conversion to internal text, fast-index files, the note map and smart
// scrolling; and a commentary written by kyv's own note-set code, read back
// through the catalogue.
#include "lite/data/core/DBGlobal.h"
#include "lite/data/core/DbConfiguration.h"
#include "lite/data/core/Global.h"
#include "lite/data/db/DBNote.h"
#include "lite/data/db/DataBase.h"
#include "lite/tests/LiteTestSupport.h"

#include <QDir>
#include <QFile>

namespace {

using LiteTest::ReaderTest;

// Lines of a note's internal text are ended by this one mark, whatever line breaks its file had.
const QChar NL(Global::FC::NewLine);
// Turns each bar into the internal line mark, so L(" a| b|") is two ended lines. A text that needs
// a real bar can't be written this way.
QString L(const QString &text)
{
    QString out = text;
    out.replace(QLatin1Char('|'), NL);
    return out;
}

// Writes small commentary sets into a scratch folder and opens them. The databases belong to the
// fixture, so a test may hold references to several sets at once, but the path in root_ is that of
// the set opened last.
class NoteTest : public ReaderTest {
protected:
    // A commentary set Name (control folder Name00) with Radix; its database.
    TDataBase &OpenSet(const QString &name, int radix, bool smartScrolling = false)
    {
        // Each call overwrites root_, so paths expected for one set have to be compared before the
        // next set is opened.
        root_ = LiteTest::ScratchDir(name);
        EXPECT_TRUE(QDir().mkpath(root_ + "/" + name + "00"));
        // The first arg fills both places marked %1, the next ones fill %2 and %3. OpenSet("Tst",
        // 50) thus writes ModuleAbr=Tst, Title=Tst, Radix=50 and SmartScrolling=0.
        const QString control = QStringLiteral("ModuleAbr=%1\r\nTitle=%1\r\nNoteType=ntNTS\r\nRadix=%2\r\n"
                                               "ModuleCode=Notes\r\nSmartScrolling=%3\r\n")
                                    .arg(name)
                                    .arg(radix)
                                    .arg(smartScrolling ? 1 : 0);
        EXPECT_TRUE(LiteTest::WriteAll(root_ + "/" + name + "00/v03000", control.toLatin1()));
        // The vector holds pointers, so when it grows the databases stay where they are and
        // references returned earlier remain valid.
        databases_.push_back(std::make_unique<TDataBase>());
        // The set is opened by its path without the 00; the control file just written lies in the
        // folder with it.
        EXPECT_TRUE(databases_.back()->Open(root_ + "/" + name));
        return *databases_.back();
    }
    void TearDown() override
    {
        // The databases go before the base fixture is taken down. Left to the destructor, they
        // would outlive ReaderTest::TearDown.
        databases_.clear();
        ReaderTest::TearDown();
    }

    QString root_;
    std::vector<std::unique_ptr<TDataBase>> databases_;
};

TEST_F(NoteTest, NoteFilesFollowRadixAndSpan)
{
    TDataBase &set = OpenSet("Tst", 50);
    // The file number is the note rounded down to a multiple of Radix: 12345 gives 12300, 2999
    // gives 2950. The folder number is the thousands at which a span of 3000 notes starts, so 2999
    // is still in 00, 3000 is in 03 and 31102 is in 30.
    const struct {
        int note;
        const char *file;
    } cases[] = {{0, "Tst00/v00000"}, {49, "Tst00/v00000"}, {50, "Tst00/v00050"}, {2999, "Tst00/v02950"},
                 {3000, "Tst03/v03000"}, {12345, "Tst12/v12300"}, {31102, "Tst30/v31100"}};
    for (const auto &c : cases)
        EXPECT_EQ(DBNote::GetPathForTextNote(set, c.note, DBVersionText::ntNTS), root_ + "/" + c.file) << c.note;
    // The kind of note changes only the letter before the number, here g in place of v.
    EXPECT_EQ(DBNote::GetPathForTextNote(set, 7, DBVersionText::ntGRK), root_ + "/Tst00/g00000");

    TDataBase &four = OpenSet("Four", 4);
    // With Radix 4 a folder spans 1000 notes, so 1000 already lies in 01, while 999 rounds down to
    // 996 in 00.
    EXPECT_EQ(DBNote::GetPathForTextNote(four, 1000, DBVersionText::ntNTS), root_ + "/Four01/v01000");
    EXPECT_EQ(DBNote::GetPathForTextNote(four, 999, DBVersionText::ntNTS), root_ + "/Four00/v00996");
    EXPECT_TRUE((**dialogs_).Shown().isEmpty());
}

TEST(NoteTextTest, NotesAreCutOutOfTheirFile)
{
    // A note starts at a line that begins with its five-digit number and runs to the next such
    // line. Text lines begin with a blank, which is how a number within a note is told from a
    // header.
    const QString file = "00005 <2024/05/01 10:30>\r\n line a\r\n line b\r\n"
                         "00006 <2024/05/01 10:30>\r\n other\r\n"
                         "00007 <2024/05/01 10:30>\r\n a\r\n \r\n\r\n b\r\n"
                         "00008 <2024/05/01 10:30>\r\n"
                         "00009 <2024/05/01 10:30>\r\n see 00012\r\n"
                         "00010 <2024/05/01 10:30>";
    const struct {
        int note;
        QString text;
    } cases[] = {
        {5, L(" line a| line b|")},   // the header at the very start of the file
        {6, L(" other|")},
        {7, L(" a| || b|")},          // a line of one blank and an empty line stay in the note
        {8, QString()},               // a header without lines
        {12, QString()},              // a number inside a line is no header
        {10, QString()},              // a header with nothing after it
        {11, QString()},
    };
    // A null QString equals an empty one, so the cases with QString() ask only that there is no
    // text, not which of the two comes back.
    for (const auto &c : cases)
        EXPECT_EQ(DBNote::ExtractNote(file, c.note), c.text) << c.note;
    // The breaks may be line feeds without carriage returns; the result has the internal mark
    // either way.
    EXPECT_EQ(DBNote::ExtractNote("00004 x\n a\n00005 y\n b", 4), L(" a|")) << "line feeds alone";
}

TEST(NoteTextTest, ConversionToInternalText)
{
    // Four rules in one string: the escape \~ becomes one code, a blank at the start of a line is
    // dropped, an unknown escape such as \q loses only its backslash, and both \r\n and \n become
    // a single line mark.
    EXPECT_EQ(DBNote::ConvertNoteToInternalFormat(L("a\\~b| c\\qd\r\ne\n f")), L("a") + QChar(0xFF4B) + L("b|cqd|e|f"));
    EXPECT_EQ(DBNote::ConvertNoteToInternalFormat("\\&x\\@"), QString(QChar(0xFF47)) + "x" + QChar(0xFF54));
    // A backslash at the very end has no character to escape and stays as it is.
    EXPECT_EQ(DBNote::ConvertNoteToInternalFormat("end\\"), QStringLiteral("end\\"));

    // The first line is the header and is dropped up to its line mark; the remaining lines lose
    // their leading blank.
    EXPECT_EQ(DBNote::ConvertFileToNote(L("x00001 header| first| second|")), L("first|second|"));
    EXPECT_EQ(DBNote::ConvertFileToNote(QStringLiteral("only a header")), QString());
}

TEST_F(NoteTest, CommentaryNumberingAndTheNoteMap)
{
    TDataBase &set = OpenSet("Com", 50);
    // Notes count the New Testament first: verse 23146 is note 1 and 31102 is note 31102 - 23145 =
    // 7957. The Old Testament follows, so verse 1 is note 7958 and verse 23145 is note 31102.
    // Numbers outside 1 to 31102 give -1.
    const struct {
        int verse, note;
    } numbering[] = {{23146, 1}, {31102, 7957}, {1, 7958}, {23145, 31102}, {0, -1}, {31103, -1}};
    for (const auto &c : numbering)
        EXPECT_EQ(DBNote::MapVerseNumberForNotes(set, c.verse), c.note) << c.verse;

    EXPECT_FALSE(DBNote::IsNoteForVerseNumber(set, 23146)) << "no map";
    // One bit for each note, the highest bit of a byte first: 0x81 has its first and last bits
    // set, for notes 1 and 8, and 0x40 has the second bit of the next byte, for note 10.
    set.IndexMap = QByteArray("\x81\x40", 2); // notes 1, 8 and 10
    // Verse 23145 + note maps back to that note number. Notes 17 to 24 would be in a third byte,
    // which this map doesn't have, and they count as absent.
    for (int note = 1; note <= 24; ++note)
        EXPECT_EQ(DBNote::IsNoteForVerseNumber(set, 23145 + note), note == 1 || note == 8 || note == 10) << note;
    // Verse 1 is note 7958, whose bit would be in byte 7957 / 8 = 994, far past the two bytes
    // present.
    EXPECT_FALSE(DBNote::IsNoteForVerseNumber(set, 1)) << "a byte beyond the map counts as 0";
    EXPECT_FALSE(DBNote::IsNoteForVerseNumber(set, 0));

    EXPECT_EQ(DBNote::NoteSuffix(DBVersionText::ntHEB), QStringLiteral("h"));
    EXPECT_EQ(DBNote::NoteSuffix(DBVersionText::ntIMG), QStringLiteral(" "));
    // Only the picture kind has no letter: it returns a blank and shows the message. The Hebrew
    // call before it shows nothing, hence exactly one.
    ASSERT_EQ((**dialogs_).Shown().size(), 1);
    EXPECT_TRUE(LiteTest::ShownTexts(**dialogs_)[0].startsWith("DBNotes.NoteType: Invalid NoteType:  <3>"));
}

TEST_F(NoteTest, SmartScrollingStopsAtTheChaptersFirstVerse)
{
    TDataBase bible;
    ASSERT_TRUE(bible.Open(LiteTest::FixturesDir() + "/KJV"));
    TDataBase &set = OpenSet("Com", 50, true);
    // Builds a fresh map for each case, so no note of an earlier case remains. 31104 is 31102
    // rounded up to a multiple of 8, which gives 3888 bytes, and the last note falls in the last
    // of them.
    auto withNotesOn = [&set](const QList<int> &verses) {
        set.IndexMap = QByteArray(31104 / 8, '\0');
        for (int verse : verses) {
            const int note = DBNote::MapVerseNumberForNotes(set, verse);
            // The bit is added with OR because verses near each other can share a byte. Verse 3 is
            // note 7960: byte 7959 / 8 = 994, remainder 7, so the bit is 0x80 >> 7 = 0x01.
            set.IndexMap[(note - 1) / 8] = char(set.IndexMap[(note - 1) / 8] | (0x80 >> ((note - 1) % 8)));
        }
    };
    // Genesis 1 has 31 verses, so 32 is the first verse of chapter 2 and 31 the last one before
    // it.
    const int gen1_1 = 1, gen2_1 = 32;
    const struct {
        const char *what;
        QList<int> notes;
        int from, found;
    } cases[] = {
        {"a note on verse 3", {3, 7}, 5, 3},
        {"a note on verse 1 only before", {gen1_1, 7}, 5, 1},
        {"no note before in the chapter", {7, 31}, 5, 5},
        {"the verse itself", {5}, 5, 5},
        {"the chapter before does not count", {31}, gen2_1 + 4, gen2_1 + 4},
    };
    // Confirms that the flag was read from the control file; without it the search returns the
    // verse it was given.
    ASSERT_TRUE(set.Version.Flag(DBVersion::Offset::SmartScrollingFlg));
    for (const auto &c : cases) {
        withNotesOn(c.notes);
        EXPECT_EQ(DBNote::FindVerseWithNote(set, &bible, c.from), c.found) << c.what;
    }
    EXPECT_EQ(DBNote::FindVerseWithNote(set, nullptr, 5), 5) << "no Bible";
    EXPECT_EQ(DBNote::FindVerseWithNote(set, &bible, 0), 0);
    // With smart scrolling on, this map would lead verse 5 back to verse 3. The same map in a set
    // with the flag off leaves it at 5, so only the flag makes the difference.
    withNotesOn({3});
    TDataBase &plain = OpenSet("Plain", 50, false);
    plain.IndexMap = set.IndexMap;
    EXPECT_EQ(DBNote::FindVerseWithNote(plain, &bible, 5), 5) << "smart scrolling off";
}

// Through the catalogue: the set's associated Bible, else the default version.
TEST_F(NoteTest, SmartScrollingFindsItsBibleThroughTheCatalogue)
{
    // Two sets that differ in one point: Com names an associated Bible, Sec names none and depends
    // on the default version.
    ASSERT_TRUE(QDir().mkpath(DataFolder() + "Com00"));
    ASSERT_TRUE(LiteTest::WriteAll(DataFolder() + "Com00/v03000",
                                   "ModuleAbr=Com\r\nNoteType=ntNTS\r\nModuleCode=Notes\r\nSmartScrolling=1\r\n"
                                   "AssociatedBibleVersion=Gen\r\n"));
    ASSERT_TRUE(QDir().mkpath(DataFolder() + "Sec00"));
    ASSERT_TRUE(LiteTest::WriteAll(DataFolder() + "Sec00/v03000",
                                   "ModuleAbr=Sec\r\nNoteType=ntNTS\r\nModuleCode=Notes\r\nSmartScrolling=1\r\n"));
    // The folder name Gen matches both the association in Com's control file and the default
    // version set further down.
    ASSERT_TRUE(LiteTest::CopyFolder(LiteTest::FixturesDir() + "/Marks", DataFolder() + "Gen"));
    DbConfiguration::TDBConfiguration catalogue;
    for (const char *name : {"Com", "Sec"}) {
        TDataBase *set = catalogue.GetDatabaseForModule(name);
        ASSERT_NE(set, nullptr);
        // The map is put into the object the catalogue hands out, and the checks below ask the
        // catalogue again. They work only because it returns the same database for the same module
        // each time.
        set->IndexMap = QByteArray(31104 / 8, '\0');
        const int note = DBNote::MapVerseNumberForNotes(*set, 3);
        set->IndexMap[(note - 1) / 8] = char(0x80 >> ((note - 1) % 8));
    }
    DBGlobal::SetDefaultVersion(QString());
    // Com needs no default version, since its own association leads to the Bible. Sec, asked next,
    // has neither and stays at verse 5 until Gen becomes the default.
    EXPECT_EQ(DBNote::FindVerseWithNote(*catalogue.GetDatabaseForModule("Com"), 5), 3);
    EXPECT_EQ(DBNote::FindVerseWithNote(*catalogue.GetDatabaseForModule("Sec"), 5), 5) << "no Bible to count with";
    DBGlobal::SetDefaultVersion(QStringLiteral("Gen"));
    EXPECT_EQ(DBNote::FindVerseWithNote(*catalogue.GetDatabaseForModule("Sec"), 5), 3);
    // The default version is global, so it is put back to what the test began with.
    DBGlobal::SetDefaultVersion(QString());
    EXPECT_TRUE((**dialogs_).Shown().isEmpty());
}

TEST_F(NoteTest, FastIndexFilesComeFirst)
{
    TDataBase &set = OpenSet("Lex", 50);
    // Fast-index files lie in the folder named like the set, without the 00 of the control folder.
    ASSERT_TRUE(QDir().mkpath(root_ + "/Lex"));
    ASSERT_TRUE(LiteTest::WriteAll(root_ + "/Lex/x23146", "x23146 header\r\n prepared\r\n second\r\n"));
    EXPECT_EQ(DBNote::GetFastIndexPath(set, 23146), root_ + "/Lex/x23146");
    EXPECT_EQ(DBNote::GetFastIndexPath(set, 23147), QString());
    // No numbered text file exists for this note, so the text can only come from the fast-index
    // file, with its header line dropped and the leading blanks removed.
    EXPECT_EQ(set.GetTextForNote(23146), L("prepared|second|"));
}

// The commentary of the fixtures, written by kyv's note-set code.
TEST_F(NoteTest, AKyvCommentaryReadsBackThroughTheCatalogue)
{
    ASSERT_TRUE(LiteTest::CopyFolder(LiteTest::FixturesDir() + "/Notes", DataFolder()));
    DbConfiguration::TDBConfiguration catalogue;
    // The name is found regardless of case, and the module found is the one the three getters
    // below describe.
    ASSERT_TRUE(catalogue.FindModuleAbr("com"));
    EXPECT_EQ(catalogue.GetModuleTitle(), QStringLiteral("Fixture Commentary on the Bible"));
    EXPECT_FALSE(catalogue.GetModuleBinary());
    EXPECT_EQ(catalogue.GetModulePath(), DataFolder() + "Com");
    TDataBase *set = catalogue.GetDatabaseForModule("Com");
    ASSERT_NE(set, nullptr);
    // These marks stand inside the note text. The Hebrew one is on both sides of its word, the
    // Greek one appears once, before the rest of the line.
    const QChar hebrew(Global::FC::Hebrew), greek(Global::FC::Greek);
    const struct {
        const char *where;
        int verse;
        QString text;
    } cases[] = {
        {"Gen 1:1", 1, "In the " + QString(hebrew) + "beginning" + hebrew + L(" was the Word.||A second paragraph.|")},
        {"Mal 4:6", 23145, "The last verse " + QString(greek) + L(" of the Old Testament.|")},
        {"Matt 1:1", 23146, L("The book of the generation of Jesus Christ.|")},
        {"John 3:16", 26137, L("For God so loved the world x that he gave.|")},
        {"Rev 22:21", 31102, L("The grace of our Lord.|Amen.|")},
        {"Gen 1:2", 2, QString()},
        {"Matt 1:2", 23147, QString()},
    };
    // The expected text serves twice: a verse with text must have its bit set in the map, and one
    // without must not. An index that disagrees with the text files fails here.
    for (const auto &c : cases) {
        EXPECT_EQ(set->GetTextForNote(c.verse), c.text) << c.where;
        EXPECT_EQ(DBNote::IsNoteForVerseNumber(*set, c.verse), !c.text.isEmpty()) << c.where;
    }
    EXPECT_TRUE((**dialogs_).Shown().isEmpty());
}

} // namespace
