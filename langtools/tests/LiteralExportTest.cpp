// The literal translation export: the repairs of a note, the parsing keys,
// the dash emphasis, and a run over a small "_Analytical" written with the engine.
#include "langtools/LiteralExport.h"

#include "engine/tests/NoteSetFixture.h"

#include "core/debug.h"
#include "engine/DLLNotes.h"
#include "langtools/AnalyticalTools.h"
#include "platform/Dialogs.h"
#include "platform/StringList.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace LiteralExport;

namespace LiteralExportTestData {

// Tests how a note becomes a line of the literal export, first step by step on plain lists of
// lines, then as a whole. A note holds word lines such as this one, then \+ for prose or \= for
// poetry, then the literal lines, and the steps find the literal by that mark. The whole run
// writes notes through the engine, calls ExtractLiteral for a range of verses and reads back the
// work files and the dialogs shown.
const QString Word = QStringLiteral("\\~bi/blov\\~ book \\!<976>\\! {n-nsf}");

} // namespace LiteralExportTestData

using namespace LiteralExportTestData;

TEST(LiteralRepairs, FixAnalyticalTable)
{
    // The flag does not mean that the text differs. It is true in the cases where a *** message or
    // a ■ was put in; removed indents, a dropped "pausal" and an added blank are repairs made
    // silently, with false.
    const struct {
        const char *name;
        QStringList note;
        QStringList fixed;
        bool changed;
    } cases[] = {
        {"a clean note", {Word, "\\+", "the book"}, {Word, "\\+", "the book"}, false},
        {"indents of 3 and 6 pass", {"   " + Word, "\\+", "      the book"}, {Word, "\\+", "the book"}, false},
        {"an indent of 4", {"    " + Word, "\\+", "the book"}, {Word + "***Indent-Formatted", "\\+", "the book"}, true},
        {"a prose mark inside a line", {Word, "\\+", "the \\+ book"}, {Word, "\\+", "the \\+ book***Format-1"}, true},
        {"a poetry mark inside a line", {Word, "\\+", "the \\= book"}, {Word, "\\+", "the \\= book***Format-2"}, true},
        {"a blank literal line", {Word, "\\+", "the book", ""}, {Word, "\\+", "the book", "***Blank"}, true},
        {"poetry lines are indented", {Word, "\\=", "the hills", "  the trees"}, {Word, "\\=", "   the hills", "   the trees"},
         false},
        // a "pausal" after a line break goes with the break
        {"pausal goes", {Word, "\\+", "the book pausal", "pausal of it"}, {Word, "\\+", "the book of it"}, false},
        {"a mark after a Strong's number", {Word, "\\+", "the book \\!<976>\\!{n-nsf}"},
         {Word, "\\+", "the book \\!<976>\\!■{n-nsf}"}, true},
        {"no mark with a comment in the note", {Word, "\\+", "the book \\!<976>\\!{n-nsf} {§ note}"},
         {Word, "\\+", "the book \\!<976>\\!{n-nsf} {§ note}"}, false},
        {"a brace before a Strong's mark gets a blank", {Word, "\\+", "the book {n-nsf}<976>"},
         {Word, "\\+", "the book {n-nsf} <976>"}, false},
    };
    for (const auto &c : cases) {
        // FixAnalytical edits the list it is given, so each case works on a copy of its note.
        QStringList lines = c.note;
        EXPECT_EQ(FixAnalytical(lines, "Mt 1:1"), c.changed) << c.name;
        EXPECT_EQ(lines, c.fixed) << c.name << ": " << lines.join('|').toStdString();
    }
}

TEST(LiteralRepairs, ANoteWithoutLiteralIsReported)
{
    Platform::TScopedScriptedDialogs dialogs;
    QStringList lines = {"no word lines here"};
    // The result is false although the note can't be used: nothing was flagged in it, and the
    // dialog alone tells of the trouble.
    EXPECT_FALSE(FixAnalytical(lines, "Mt 1:1"));
    ASSERT_EQ(dialogs->Shown().size(), 1);
    EXPECT_EQ(dialogs->Shown()[0].Text, "Analytical.StartOfLiteral Result undefined for noteset for: Mt 1:1");
}

TEST(LiteralRepairs, PoetryLines)
{
    // The first letter of the text must be a capital. Before it an &, an opening quote, a \^ word
    // and a whole {parsing} are skipped, so the N in {N} does not count.
    EXPECT_TRUE(IsValidPoetryLine("The hills"));
    EXPECT_FALSE(IsValidPoetryLine("the hills"));
    EXPECT_TRUE(IsValidPoetryLine("&“The hills"));
    EXPECT_TRUE(IsValidPoetryLine("\\^x\\^ {n-m} The"));
    EXPECT_FALSE(IsValidPoetryLine("{N} the"));
    // An empty line has no first letter to object to and passes.
    EXPECT_TRUE(IsValidPoetryLine(""));
}

TEST(LiteralRepairs, ParsingKeysExpanded)
{
    // Each entry gives a title, the key, an empty line and the description.
    const TParsingDescriptions descriptions = MakeParsingDescriptions({
        {"Noun", "n-nsf", "", "noun nominative singular feminine"},
        {"Particle", "prt", "", "particle"},
        {"X", "x", "", "indeclinable"},
        {"too short", "y"},
    });
    // The entry with only two lines has no description and is left out.
    ASSERT_EQ(descriptions.Lines.size(), 3);
    QStringList notFound;
    // "prt-x" is no key itself but splits at the hyphen into two known ones, each in its own
    // braces. The § comment and the unknown "zz-q x" stay as they were.
    EXPECT_EQ(ExpandFootnotes("the book {n-nsf} {§ a note} {zz-q x} {prt-x}", "Mt 1:1", descriptions, true, notFound),
              "the book {noun nominative singular feminine} {§ a note} {zz-q x} {particle} {indeclinable}");
    // Only the part before the blank is listed, followed by the place, and the § comment is not
    // taken for a missing key.
    EXPECT_EQ(notFound, QStringList{"zz-q Mt 1:1"});
    notFound.clear();
    // the New Testament splits are not applied in the Old
    EXPECT_EQ(ExpandFootnotes("{prt-x}", "Ge 1:1", descriptions, false, notFound), "{prt-x}");
    EXPECT_EQ(notFound, QStringList{"prt-x Ge 1:1"});
}

TEST(LiteralRepairs, DashEmphasis)
{
    // The word before the dash goes and the one after it is set between \% marks when the two are
    // the same or the first is "he", "they" or "you". A capital on the dropped word passes to the
    // next, as in "You—go" giving "Go". Another word, such as "man", or a dash at the end changes
    // nothing.
    const struct {
        const char *line;
        const char *emphasized;
        bool error;
    } cases[] = {
        {"the holy—holy place", "the \\%holy\\% place", false},
        {"the Holy—holy place", "the \\%Holy\\% place", false},
        {"and he—went away", "and \\%went\\% away", true},
        {"he said, “they—went", "he said, “\\%went\\%", true},
        {"“You—go away", "“\\%Go\\% away", false},
        {"“you—go away", "“\\%go\\% away", false},
        {"the man—went away", "the man—went away", false},
        {"he went—", "he went—", false},
    };
    for (const auto &c : cases) {
        QStringList lines = {QString::fromUtf8(c.line)};
        QStringList errors;
        EmphasizeText(lines, errors, "Ge 2:3");
        EXPECT_EQ(lines[0], QString::fromUtf8(c.emphasized)) << c.line;
        // "he" and "they" are dropped like "you", but the verse is reported as well.
        EXPECT_EQ(errors.isEmpty(), !c.error) << c.line;
    }
    QStringList untouched = {"the holy—holy place"};
    QStringList errors;
    // The line changed at Ge 2:3 above is left alone in this verse, so the place given decides
    // too.
    EmphasizeText(untouched, errors, "Eze 16:19");
    EXPECT_EQ(untouched[0], "the holy—holy place");
}

TEST(LiteralRepairs, OpeningQuotesMoveToTheNextLine)
{
    QStringList lines = {"he said, “", "“ go ‘", "away"};
    QStringList errors;
    EmphasizeText(lines, errors, "Ge 2:3");
    // An opening quote at the end of a line moves to the start of the next, and the blank beside
    // it goes. The middle line receives one and passes one on, which gives "““go" and "‘away".
    EXPECT_EQ(lines, (QStringList{"he said,", "““go", "‘away"}));
    EXPECT_TRUE(errors.isEmpty());
    QStringList last = {"he said, “"};
    EmphasizeText(last, errors, "Ge 2:3");
    // With no line to move to, the quote stays and the place is reported.
    EXPECT_EQ(last, QStringList{"he said, “"});
    EXPECT_EQ(errors, QStringList{"#Ge 2:3"});
}

// ---- the export over note sets

namespace LiteralExportTestData {

// Runs the export on real note sets in the catalogue of the base class, with Write to fill them
// and Lines to read a result.
class ExtractLiteralTest : public NoteSetCatalogueTest {
protected:
    void SetUp() override
    {
        NoteSetCatalogueTest::SetUp();
        debug::InitializationDebug();
    }
    void TearDown() override
    {
        debug::FinalizationDebug();
        NoteSetCatalogueTest::TearDown();
    }
    void Write(const QString &abbr, int verse, const QStringList &text)
    {
        // The set is made on first use and kept, so later verses go into the same one.
        if (!sets_.contains(abbr))
            sets_[abbr] = CreateSet(abbr, 4);
        TStringList lines;
        lines.SetLines(text);
        // The fixed time stamp comes back in the $$$ heading of the verse, where the expected
        // lines contain it.
        ASSERT_TRUE(DLLNotes::NoteTextWrite(NTS, sets_[abbr], verse, lines, "2026/12/16 05:00", false, true));
    }
    static QStringList Lines(const QString &name)
    {
        QStringList lines;
        AnalyticalTools::LoadWorkFile(lines, name);
        return lines;
    }
    // Sets made so far, by abbreviation.
    QHash<QString, TNotePtr> sets_;
};

} // namespace LiteralExportTestData

TEST_F(ExtractLiteralTest, WithoutTheAnalyticalModuleTheLastExportStays)
{
    // Stands for the result of an earlier run, while no "_Analytical" set is created.
    AnalyticalTools::SaveWorkFile({"$$$ Ps 23:1 <2026/12/15 05:00>", "\\& The LORD is my shepherd;"},
                                  QStringLiteral("_Literal.Exp"));
    Platform::TScopedScriptedDialogs dialogs;
    ExtractLiteral("Ps 23:1", "Ps 23:4");
    // The old lines must still be there, so the set has to be looked for before the export file is
    // overwritten.
    EXPECT_EQ(Lines("_Literal.Exp"), (QStringList{"$$$ Ps 23:1 <2026/12/15 05:00>", "\\& The LORD is my shepherd;"}));
    ASSERT_FALSE(dialogs->Shown().isEmpty());
    EXPECT_TRUE(dialogs->Shown().last().Text.contains(QStringLiteral("_Analytical")));
}

TEST_F(ExtractLiteralTest, PsalmPoetryTitlesKeysAndAMissingLiteral)
{
    const QString hebrew = QStringLiteral("\\^hwhy\\^ LORD \\!<3068>\\! {n-pr}");
    // The parsing keys are themselves notes, one key to a verse, in the same four lines as above.
    Write("_AnalyticalParsings", 1, {"Proper noun", "n-pr", "", "proper noun"});
    Write("_Analytical", AnalyticalTools::VerseOf("Ps 23:1"),
          {hebrew, "\\=", "«A Psalm of David (23:1).»", "The LORD {n-pr} is my shepherd;", "I shall not want."});
    Write("_Analytical", AnalyticalTools::VerseOf("Ps 23:2"),
          {hebrew, "\\=", "He makes me lie down {§ kept} {qq-z}", "beside still waters."});
    // With neither \+ nor \= this note has no literal to export.
    Write("_Analytical", AnalyticalTools::VerseOf("Ps 23:3"), {"no word lines"});
    // Prose after poetry, so the export has to change its line marks between the verses.
    Write("_Analytical", AnalyticalTools::VerseOf("Ps 23:4"), {hebrew, "\\+", "Even though I walk—walk"});

    Platform::TScopedScriptedDialogs dialogs;
    ExtractLiteral("Ps 23:1", "Ps 23:4");

    // Poetry lines begin with \&, prose lines do not, and a lone \& and an empty line stand
    // between the two. Ps 23:3 has no heading at all. The line starting with a small "beside" is
    // still exported, with its message behind it.
    const QStringList expected = {
        "$$$ Ps 23:1 <2026/12/16 05:00>",
        "\\& «A Psalm of David (23:1).»",
        "\\& The LORD {proper noun} is my shepherd;",
        "\\& I shall not want.",
        "$$$ Ps 23:2 <2026/12/16 05:00>",
        "\\& He makes me lie down {§ kept} {qq-z}",
        "\\& beside still waters. *** Invalid Case at Start of Line",
        "\\&",
        "$$$ Ps 23:4 <2026/12/16 05:00>",
        "",
        "Even though I \\%walk\\%",
    };
    EXPECT_EQ(Lines("_Literal.Exp"), expected) << Lines("_Literal.Exp").join('\n').toStdString();
    EXPECT_EQ(Lines("ParseNotFound.Txt"), QStringList{"qq-z Ps 23:2"});
    EXPECT_TRUE(Lines("Verses.Lst").contains("#Ps 23:2"));
    EXPECT_EQ(Lines("AnalyticalParsings.Txt"), QStringList{"n-pr proper noun"});
    int missing = 0;
    for (const auto &shown : dialogs->Shown())
        missing += shown.Text.startsWith("Analytical.StartOfLiteral Result undefined for noteset for: Ps 23:3");
    // Counts through all dialogs, so a second report of the same verse would fail just as none
    // would.
    EXPECT_EQ(missing, 1);
    bool poetry = false;
    for (const auto &shown : dialogs->Shown())
        poetry = poetry || shown.Text == "Poetry Errors in Literal flagged with ***";
    // One message for the whole run is looked for, wherever it stands among the others.
    EXPECT_TRUE(poetry);
}

TEST_F(ExtractLiteralTest, NewTestamentTitlesRepairsAndEmphasisErrors)
{
    const int mt1 = AnalyticalTools::VerseOf("Mt 1:1");
    // Holds what the export has to take out: angle and round brackets in the title and in the
    // footnote, and the $$ before "of". "he—said" is there to raise an emphasis error.
    Write("_Analytical", mt1,
          {Word, "\\+", "«The book <of> (the) generation»", "of Jesus Christ \\!\uFFFD<the> (son)\uFFFD\\! $$of David",
           "and he—said"});
    // an indent of four blanks is flagged and the note goes to the repaired export
    Write("_Analytical", mt1 + 1, {"    " + Word, "\\+", "Abraham begat Isaac;"});
    Platform::TScopedScriptedDialogs dialogs;
    ExtractLiteral("Mt 1:1", "Mt 1:2");
    // The bracketed words remain without their brackets. Mt 1:2 reads clean because its message
    // was put on the word line, which is not exported here.
    const QStringList expected = {
        "$$$ Mt 1:1 <2026/12/16 05:00>",
        "«The book of the generation»",
        "of Jesus Christ \\!\uFFFDthe son\uFFFD\\! of David",
        "and \\%said\\%",
        "$$$ Mt 1:2 <2026/12/16 05:00>",
        "Abraham begat Isaac;",
    };
    EXPECT_EQ(Lines("_Literal.Exp"), expected) << Lines("_Literal.Exp").join('\n').toStdString();
    // Dropping "he" lists only the verse where it happened.
    EXPECT_EQ(Lines("Errors.Lst"), QStringList{"#Mt 1:1"});
    const QStringList repaired = Lines("_Analytical.Exp");
    // A heading and the three lines of the flagged note; Mt 1:1 needed no mark and is not in the
    // repaired export.
    ASSERT_EQ(repaired.size(), 4) << repaired.join('\n').toStdString();
    EXPECT_EQ(repaired[0], "$$$ Mt 1:2 <2026/12/16 05:00>");
    EXPECT_EQ(repaired[1], Word + "***Indent-Formatted");
    // Read as raw bytes, since the blank after # and the line ending are part of what is checked.
    QFile verses(AnalyticalTools::WorkFile("Verses.Lst"));
    ASSERT_TRUE(verses.open(QIODevice::ReadOnly));
    EXPECT_EQ(verses.readAll(), QByteArray("# Mt 1:2\r\n"));
    // No literal line here has a key in braces, and without an unknown key the file is not made.
    EXPECT_FALSE(QFile::exists(AnalyticalTools::WorkFile("ParseNotFound.Txt")));
}
