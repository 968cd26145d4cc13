// The capital rules, skip lists, split lines and grammar symbols of the
// analytical batch checks, and the chapter-by-chapter comparison of
// "_Analytical" with "_AnalyticalCompare" over sets written with the engine.
#include "langtools/AnalyticalTools.h"
#include "langtools/GreekParsingChecks.h"
#include "langtools/Interlinear.h"
#include "langtools/LiteralCompare.h"

#include "engine/tests/NoteSetFixture.h"

#include "core/debug.h"
#include "engine/DLLNotes.h"
#include "platform/Dialogs.h"
#include "platform/StringList.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace AnalyticalTools;

namespace AnalyticalToolsTestData {

// A Greek word line: the word between its \~ marks, the English, the number and the grammar group
// in braces. It stands first in each note of ANote, so the rule checks have to get past it to
// reach the literal text.
const QString AnWordLine = QStringLiteral("\\~bi/blov\\~ The book \\!<976>\\! {N-NSF}");

// Builds the smallest note the rules work on, with the literal text last and the flow mark just
// before it. The default mark is the prose one; a case about poetry passes "\\=" instead.
QStringList ANote(const QString &literal, const QString &flow = QStringLiteral("\\+"))
{
    // The order matters: CheckFirstLetterOfVerse reads both the flow mark and the literal from
    // this one list.
    return {AnWordLine, flow, literal};
}

} // namespace AnalyticalToolsTestData

using namespace AnalyticalToolsTestData;

// Each row gives the end of one verse and the start of the next and says whether the case of the
// first letter passes. The comma rows show the rule works both ways: "The book" after "In the
// beginning," fails just as "the book" after "In the beginning." does.
TEST(AnalyticalRules, FirstLetterOfAVerse)
{
    // Several rows override the punctuation before the verse. Mt 2:1 fails with "the book"
    // although the verse before ends in a comma, because a first verse wants a capital; Mt 10:3
    // passes with a small letter after a full stop because it is on the skip list. A brace group
    // is looked past on both sides: "who is he? {§ a note}" still counts as ending in a question
    // mark.
    const struct {
        const char *name;
        const char *previous; // literal of the verse before; "" for no note
        const char *literal;
        const char *reference;
        const char *flow;
        bool passes;
    } cases[] = {
        {"after a full stop a capital", "In the beginning.", "The book", "Mt 1:2", "\\+", true},
        {"after a full stop a small letter", "In the beginning.", "the book", "Mt 1:2", "\\+", false},
        {"after a comma a small letter", "In the beginning,", "the book", "Mt 1:2", "\\+", true},
        {"after a comma a capital", "In the beginning,", "The book", "Mt 1:2", "\\+", false},
        {"a colon lets either case pass", "and he said:", "the book", "Mt 1:2", "\\+", true},
        {"a colon lets either case pass (capital)", "and he said:", "The book", "Mt 1:2", "\\+", true},
        {"a question mark behind a brace group", "who is he? {§ a note}", "the book", "Mt 1:2", "\\+", false},
        {"the first verse of a chapter wants a capital", "and he went,", "the book", "Mt 2:1", "\\+", false},
        {"an opening quote wants a capital", "and he said,", "“the book", "Mt 1:2", "\\+", false},
        {"an opening quote with a capital", "and he said,", "“The book", "Mt 1:2", "\\+", true},
        {"poetry wants a capital", "and the trees,", "the hills", "Mt 1:2", "\\=", false},
        {"poetry in italics marks", "and the trees,", "The hills", "Mt 1:2", "\\@\\=\\@", true},
        {"the skip list", "In the beginning.", "the book", "Mt 10:3", "\\+", true},
        {"a line with \"I \" passes", "In the beginning.", "and I said", "Mt 1:2", "\\+", true},
        {"no previous note", "", "the book", "Mt 1:2", "\\+", true},
        {"an alternate verse id", "In the beginning.", "(2:3) the book", "Mt 1:2", "\\+", true},
        {"a brace group before the first letter", "In the beginning,", "{§ The note} and the book", "Mt 1:2", "\\+",
         true},
        {"a leading Hebrew token is dropped", "In the beginning,", "\\@\\^B\\^\\@ and the book", "Mt 1:2", "\\+", true},
    };
    for (const auto &c : cases) {
        // An empty string has to become an empty list, not a note whose literal is empty, since
        // the empty list is how the check is told there is no verse before.
        const QStringList previous =
            QString::fromUtf8(c.previous).isEmpty() ? QStringList() : ANote(QString::fromUtf8(c.previous));
        EXPECT_EQ(CheckFirstLetterOfVerse(ANote(QString::fromUtf8(c.literal), QString::fromUtf8(c.flow)), previous,
                                          QString::fromUtf8(c.reference)),
                  c.passes)
            << c.name;
    }
}

// The return value says whether the text ends a sentence, and loose says that either case may
// follow. The colon is the row where both are true, which is what lets both colon rows of the
// first-letter test pass.
TEST(AnalyticalRules, SentenceEnds)
{
    // Closing quotes, brace groups and a trailing "\\!" are looked past to find the punctuation:
    // "he went.”" ends a sentence, while "he went”" has no stop behind the quote and does not.
    const struct {
        const char *text;
        bool required;
        bool loose;
    } cases[] = {
        {"he went.", true, false}, {"he went?", true, false},   {"he went!", true, false},
        {"he said:", true, true},  {"he went;", false, false},  {"he went,", false, false},
        {"he went”", false, false}, {"he went.”", true, false}, {"he went. {n-nsm}", true, false},
        {"he went.\\!", true, false}, {"", false, false},
    };
    for (const auto &c : cases) {
        // Starts as true, the opposite of what most rows expect, so a call that leaves the
        // argument unset fails the row instead of passing by chance.
        bool loose = true;
        EXPECT_EQ(IsUppercaseRequired(QString::fromUtf8(c.text), loose), c.required) << c.text;
        EXPECT_EQ(loose, c.loose) << c.text;
    }
}

TEST(AnalyticalRules, CapitalsInsideAVerse)
{
    // Only text between the first and second "\^" (and so on) is examined.
    EXPECT_EQ(CheckVerseForCaps(ANote("He went. then he came")), 0);
    // (inside italics a Hebrew marker does not make a word line)
    const QStringList note = ANote("\\@\\^He went. then he came\\^\\@");
    // The result is a position counted from one in the text LiteralText returns, which leaves zero
    // free to mean that nothing was found. The check below therefore takes one off before it cuts
    // out "then", the small letter after "He went.".
    const int at = CheckVerseForCaps(note);
    ASSERT_GT(at, 0);
    EXPECT_EQ(LiteralText(note).mid(at - 1, 4), "then");
    // The stop inside the braces is ignored, so the small "x" after "note." is no error. The
    // capitals after the full stop, the question mark and the opening quote are as they should be.
    EXPECT_EQ(CheckVerseForCaps(ANote("\\@\\^He went. Then he came? “Who {§ note. x} Is it\\^\\@")), 0);
    // Here the stop and the small letter lie between two marked stretches, outside both, so
    // nothing is reported although the same words inside one stretch would be.
    EXPECT_EQ(CheckVerseForCaps(ANote("\\@\\^He went\\^. then \\^he came\\^\\@")), 0);
    // An opening quote does not hide the small letter behind it: "is" still follows the question
    // mark.
    EXPECT_GT(CheckVerseForCaps(ANote("\\@\\^Who? “is\\^\\@")), 0);
}

TEST(AnalyticalRules, SkipLists)
{
    // The references from 1Ch 11 try a run of verses: 27, 30 and 33 are skipped, and 34 in the
    // next loop is not, which fixes where the run ends.
    for (const char *r : {"Ge 25:15", "1Ch 11:27", "1Ch 11:30", "1Ch 11:33", "Ne 12:5", "Heb 11:40"})
        EXPECT_TRUE(IsFirstLetterSkip(r)) << r;
    for (const char *r : {"1Ch 11:34", "Ne 12:8", "Ge 1:1"})
        EXPECT_FALSE(IsFirstLetterSkip(r)) << r;
    for (const char *r : {"Ge 19:20", "Re 14:13", "Joh 13:3"})
        EXPECT_TRUE(IsSkipCheckVerseForCaps(r)) << r;
    // The verse right after the skipped Re 14:13, so an entry cannot spread to its neighbour
    // unnoticed.
    EXPECT_FALSE(IsSkipCheckVerseForCaps("Re 14:14"));
}

// A line counts as split when its first real character is punctuation or a closing brace left over
// from the line before. Leading spaces, italics marks, "\\%" groups and complete brace groups are
// passed over first, so "{n-nsm}, and" is split at its comma but "{n-nsm} and" is not.
TEST(AnalyticalRules, SplitLines)
{
    // The "!!" rows are the exception: a line that begins so is not split, even with a bracketed
    // stop right after it. An empty line is not split either.
    const struct {
        const char *line;
        bool split;
    } cases[] = {
        {", and the hills", true},
        {"and the hills", false},
        {"   . and", true},
        {"\\@, and\\@", true},
        {"} and the hills", true},
        {"{n-nsm} and", false},
        {"{n-nsm}, and", true},
        {"!!\\@(.)\\@ and", false},
        {"!! and", false},
        {"!!", false},
        {"\\%x\\%, and", true},
        {"“and", false},
        {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CheckForSplitLine(QString::fromUtf8(c.line)), c.split) << c.line;
}

// The second argument is a verse number, and it decides the Testament: 1 is Ge 1:1 and 23146 is Mt
// 1:1, the same numbers the chapter tests write their notes under. The result holds the symbols
// that do not belong there, so an empty string means the text passed.
TEST(AnalyticalRules, GrammarSymbolsOfTheWrongTestament)
{
    // "ᵃ" belongs to the New Testament, "ᴬ" to the Old, "²" to both.
    EXPECT_EQ(CheckForValidGrammarSymbol(QString::fromUtf8("went\u1d2c and came\u1d43 \u00b2"), 23146),
              QString::fromUtf8("\u1d2c"));
    EXPECT_EQ(CheckForValidGrammarSymbol(QString::fromUtf8("went\u1d2c and came\u1d43 \u00b2"), 1),
              QString::fromUtf8("\u1d43"));
    EXPECT_EQ(CheckForValidGrammarSymbol(QString::fromUtf8("went\u00b2"), 1), "");
}

TEST(AnalyticalRules, BatchHeaders)
{
    // The last entry has the three signs but no space and reference after them. It must not count
    // as a header, which is why the search from index 3 finds nothing.
    const QStringList exp = {"$$$ Ge 1:1 <2026/12/16 05:00>", "a", "$$$ Ge 1:2 <2026/12/16 05:00>", "b", "$$$x"};
    EXPECT_EQ(FindBatchHeader(exp, 0), 0);
    // The search includes its start index: from 0 it stops at once on the header there, and from 1
    // it passes over "a" and stops at 2.
    EXPECT_EQ(FindBatchHeader(exp, 1), 2);
    EXPECT_EQ(FindBatchHeader(exp, 3), -1);
    EXPECT_EQ(FindBatchHeader(exp, QStringLiteral("Ge 1:2")), 2);
    EXPECT_EQ(FindBatchHeader(exp, QStringLiteral("Ge 1:3")), -1);
}

// ---- the chapter check over real note sets

namespace {

// Gives each test its own catalogue of note sets, in which a module exists once Set or Write has
// named it. A test writes the working copy "_AnalyticalCompare" and the module "_Analytical", runs
// a tool with its dialogs answered by script, then reads the work files the tool left.
class ChapterCheckTest : public NoteSetCatalogueTest {
protected:
    void SetUp() override
    {
        // The base fixture comes up first and, in TearDown, goes down last, so the debug unit and
        // the version query live inside its lifetime.
        NoteSetCatalogueTest::SetUp();
        debug::InitializationDebug();
        // A fixed version text, because the chapter check writes it as the first line of its log
        // and the expected lists compare that line word for word.
        SetProgramVersionQuery([] { return QStringLiteral("Version: 9.1 (test)"); });
    }
    void TearDown() override
    {
        // The query is set for the whole process, so it is cleared here to keep it from reaching
        // tests outside this fixture.
        SetProgramVersionQuery({});
        debug::FinalizationDebug();
        NoteSetCatalogueTest::TearDown();
    }
    // Creates the set on first use and hands back the same one afterwards. Creating it is a side
    // effect tests rely on: a call with the result dropped is enough to make a module exist
    // without notes.
    TNotePtr Set(const QString &abbr)
    {
        if (!sets_.contains(abbr))
            sets_[abbr] = CreateSet(abbr, 4);
        return sets_[abbr];
    }
    // Writes one note under its verse number, replacing an earlier note there. The fixed time
    // stamp shows up in the export headers, so the sync error test can expect them exactly. A
    // failed assertion leaves this helper but not the test that called it.
    void Write(const QString &abbr, int verse, const QStringList &text)
    {
        TStringList lines;
        lines.SetLines(text);
        ASSERT_TRUE(DLLNotes::NoteTextWrite(NTS, Set(abbr), verse, lines, QStringLiteral("2026/12/16 05:00"), false, true));
    }
    // Reads the work file anew on each call, so a test sees what the latest run left there.
    static QStringList Lines(const QString &name)
    {
        QStringList lines;
        LoadWorkFile(lines, name);
        return lines;
    }

    // Sets by abbreviation. The test framework builds a new fixture object for each test, so no
    // set is carried from one test to the next.
    QHash<QString, TNotePtr> sets_;
};

// Ge 1:1 and 1:2 of the working copy and of the module.
QStringList Genesis1(const QString &literal, const QString &verb = QStringLiteral("created"))
{
    // Tests change these lines by index: 0 is the verse text, 1 and 2 are word lines with the verb
    // in the second, 3 is the flow mark and 4 the literal. In an export the header comes first and
    // moves each of them down by one.
    return {"In the beginning God created the heaven and the earth.",
            "\\^tyviar:B;\\^ In_the_beginning \\!<7225>\\! {prep n-f}",
            "\\^arDB\\^ " + verb + " \\!<1254>\\! \\!(8804)\\! {qal pf}",
            "\\+",
            literal};
}

} // namespace

// Mt 1:1 with its Greek word line.
QStringList Matthew1(const QString &greek)
{
    // Just the Greek varies. Two such notes have the same English, which makes the comparison
    // report a changed word line without a changed translation.
    return {"The book of the generation of Jesus Christ.", "\\~" + greek + "\\~ The book \\!<976>\\! {N-NSF}", "\\+",
            "The book"};
}

// Ge 1:1 is the same in both sets and must stay out of the log. The other three verses each differ
// in their own way, and one run has to sort them into the full list, the verbs-only list and the
// verse list.
TEST_F(ChapterCheckTest, DifferencesLoggedAndListedWithVerbs)
{
    Write("_AnalyticalCompare", 1, Genesis1("In the beginning God created"));
    Write("_AnalyticalCompare", 2, Genesis1("And the earth"));
    Write("_AnalyticalCompare", 3, Genesis1("And God said"));
    Write("_AnalyticalCompare", 23146, Matthew1("bi/blov"));
    Write("_Analytical", 1, Genesis1("In the beginning God created"));
    // a verb's English changed in Ge 1:2, a Hebrew word changed in Ge 1:3,
    // the Greek word of Mt 1:1, and a symbol of the New Testament in Ge 1:3
    Write("_Analytical", 2, Genesis1("And the earth", "made"));
    // The changed Hebrew letter and the added symbol sit in the same word line, so one verse tries
    // the comparison and the grammar symbol check together.
    QStringList third = Genesis1("And God said");
    third[1].replace("tyviar:B;", "tyviar:X;");
    third[1].replace("beginning", QString::fromUtf8("beginning\u1d43"));
    Write("_Analytical", 3, third);
    Write("_Analytical", 23146, Matthew1("bi/bloi"));

    // The scripted answers are used up in order. No declines the literal check that comes before
    // the comparison, and OK closes the closing message.
    Platform::TScopedScriptedDialogs dialogs({Platform::dbNo, Platform::dbOK});
    AnalyticalChapterCheck("Ge 1:1", "Mt 1:1");

    // The star marks the first place where the two English texts differ: "created" and "made"
    // differ at once, "In_the_beginning" just at its end. For Mt 1:1 the texts are equal, so both
    // stars stand at the end and the raw lines are logged as well. Each Genesis note takes six
    // export lines with its header, so three of them fill 18 and the Greek word line is the 21st.
    const QStringList expected = {
        "Version: 9.1 (test)",
        "*** All Changes ***",
        "",
        "Ge 1:2",
        "2 Before: *created",
        "2 After:  *made",
        QString::fromUtf8("Invalid Grammar Symbol(s) <\u1d43>"),
        "Ge 1:3",
        "2 Before: In_the_beginning*",
        QString::fromUtf8("2 After:  In_the_beginning*\u1d43"),
        "*** Error Mt 1:1 Before 21 After 21",
        "   1 Before <\\~bi/blov\\~ The book \\!<976>\\! {N-NSF}>",
        "   1 After  <\\~bi/bloi\\~ The book \\!<976>\\! {N-NSF}>",
        "Mt 1:1",
        "2 Before: The book*",
        "2 After:  The book*",
        "",
        "*** Only Verbs Changes ***",
        "",
        "Ge 1:2",
        "3 Before: *created",
        "3 After:  *made",
        "Changes: 5",
        "Verb Changes: 1",
    };
    EXPECT_EQ(Lines("Errors.Txt"), expected);
    // One entry for each differing verse, however many changes it holds: three entries here
    // against five changes in the log.
    EXPECT_EQ(Lines("Verses.Lst"), (QStringList{"#Ge 1:2", "#Ge 1:3", "#Mt 1:1"}));
    ASSERT_FALSE(dialogs->Shown().isEmpty());
    EXPECT_TRUE(dialogs->Shown().last().Text.startsWith("3 Differences in List <"))
        << dialogs->Shown().last().Text.toStdString();
}

TEST_F(ChapterCheckTest, SyncErrorStopsTheWalk)
{
    Write("_AnalyticalCompare", 1, Genesis1("In the beginning"));
    Write("_AnalyticalCompare", 2, Genesis1("And the earth"));
    Write("_Analytical", 1, Genesis1("In the beginning"));
    Write("_Analytical", 3, Genesis1("And God said"));
    Platform::TScopedScriptedDialogs dialogs({Platform::dbNo, Platform::dbOK});
    AnalyticalChapterCheck("Ge 1:1", "Ge 1:3");
    const QStringList log = Lines("Errors.Txt");
    // Guards the indexing below. The first three lines are the version, the heading and an empty
    // line, so the error starts at index 3.
    ASSERT_GE(log.size(), 6);
    EXPECT_EQ(log[3], "*** Sync Error Ge 1:2 Before 6 After 6");
    EXPECT_EQ(log[4], "   Before <$$$ Ge 1:2 <2026/12/16 05:00>>");
    EXPECT_EQ(log[5], "   After  <$$$ Ge 1:3 <2026/12/16 05:00>>");
}

// The module's export has three lines, the header and two of the note, while the copy's goes on.
// At index 3 the copy still has its verb line and the module has nothing, so the log must name the
// end of the file instead of reading past it.
TEST_F(ChapterCheckTest, AShortAfterExportEndsTheWalk)
{
    Write("_AnalyticalCompare", 1, Genesis1("In the beginning"));
    // the module's only note stops after its first word line
    Write("_Analytical", 1, Genesis1("In the beginning").mid(0, 2));
    Platform::TScopedScriptedDialogs dialogs({Platform::dbNo, Platform::dbOK});
    AnalyticalChapterCheck("Ge 1:1", "Ge 1:1");
    const QStringList log = Lines("Errors.Txt");
    ASSERT_GE(log.size(), 6) << log.join('\n').toStdString();
    EXPECT_EQ(log[3], "*** Sync Error Ge 1:1 Before 3 After 3 (end of _Analytical.Txt verse)");
    EXPECT_EQ(log[4], "   Before <\\^arDB\\^ created \\!<1254>\\! \\!(8804)\\! {qal pf}>");
    EXPECT_EQ(log[5], "   After  <end of _Analytical.Txt>");
}

// Three runs over unchanged notes. The first makes the exports, the second must read a newer
// hand-edited one, and the third must replace it once it looks older than the module.
TEST_F(ChapterCheckTest, AnExportNewerThanItsModuleIsReused)
{
    Write("_AnalyticalCompare", 1, Genesis1("In the beginning"));
    Write("_Analytical", 1, Genesis1("In the beginning"));
    {
        Platform::TScopedScriptedDialogs dialogs({Platform::dbNo, Platform::dbOK});
        AnalyticalChapterCheck("Ge 1:1", "Ge 1:1");
    }
    ASSERT_TRUE(QFile::exists(WorkFile("_Analytical.Txt")));
    // A hand edit of the export, dated after the module, is what the next run reads.
    QStringList edited = Lines("_Analytical.Txt");
    // Index 3 is the verb's word line, one further than in the note because of the header. The
    // notes still say "created" on both sides, so a reported "made" can come from this edit alone.
    edited[3].replace("created", "made");
    ASSERT_TRUE(SaveWorkFile(edited, "_Analytical.Txt"));
    {
        QFile file(WorkFile("_Analytical.Txt"));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Qt sets a file time just on an open file. An hour ahead makes the export newer than the
        // module whatever the clock's resolution, and the block closes the file before the next
        // run reads it.
        file.setFileTime(QDateTime::currentDateTime().addSecs(3600), QFileDevice::FileModificationTime);
    }
    EXPECT_FALSE(IsModuleUpdate("_Analytical", WorkFile("_Analytical.Txt")));
    {
        Platform::TScopedScriptedDialogs dialogs({Platform::dbNo, Platform::dbOK});
        AnalyticalChapterCheck("Ge 1:1", "Ge 1:1");
    }
    EXPECT_TRUE(Lines("Errors.Txt").contains("2 After:  *made"));
    // Dated before the module, it is made again from the notes.
    {
        QFile file(WorkFile("_Analytical.Txt"));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Ten hours back, well before the module was written in this test, so the export counts as
        // out of date.
        file.setFileTime(QDateTime::currentDateTime().addSecs(-36000), QFileDevice::FileModificationTime);
    }
    EXPECT_TRUE(IsModuleUpdate("_Analytical", WorkFile("_Analytical.Txt")));
    {
        Platform::TScopedScriptedDialogs dialogs({Platform::dbNo, Platform::dbOK});
        AnalyticalChapterCheck("Ge 1:1", "Ge 1:1");
    }
    EXPECT_FALSE(Lines("Errors.Txt").contains("2 After:  *made"));
}

TEST_F(ChapterCheckTest, LiteralCheckFailureSkipsTheComparison)
{
    // Ge 1:2 begins with a capital after a verse that ends in a comma.
    Write("_Analytical", 1, Genesis1("In the beginning God created,"));
    Write("_Analytical", 2, Genesis1("And the earth"));
    // The copy has no Ge 1:2. That does not matter here, because the failed literal check ends the
    // run before the two sets are compared.
    Write("_AnalyticalCompare", 1, Genesis1("In the beginning God created,"));
    // Yes accepts the literal check that the other chapter tests decline, and the two OKs answer
    // the messages that follow.
    Platform::TScopedScriptedDialogs dialogs({Platform::dbYes, Platform::dbOK, Platform::dbOK});
    AnalyticalChapterCheck("Ge 1:1", "Ge 1:2");
    const QStringList log = Lines("Errors.Txt");
    EXPECT_TRUE(log.contains("#Ge 1:2   *** Wrong Case INSIDE of verse  Lower case required <Ge 1:2>"))
        << log.join('\n').toStdString();
    EXPECT_FALSE(log.contains("*** All Changes ***"));
    EXPECT_TRUE(Lines("Verses.Lst").contains("#Ge 1:2"));
    bool incomplete = false;
    // Looks through all the messages because the order in which they appear is not part of this
    // check.
    for (const auto &shown : dialogs->Shown())
        incomplete = incomplete || (shown.Text == "Check INCOMPLETE" && shown.Caption == "Parsings");
    EXPECT_TRUE(incomplete);
}

TEST_F(ChapterCheckTest, SplitPoetryLineAndFootnoteSigns)
{
    QStringList poetry = Genesis1("The hills");
    // Replaces the prose flow mark with the poetry one. The line added next makes a second literal
    // line that begins with a comma, which is what the split check looks for.
    poetry[3] = "\\=";
    poetry << ", and the trees";
    Write("_Analytical", 1, poetry);
    // The sign in the text has no footnote to go with it, so the pair is incomplete.
    QStringList footnote = Genesis1("In the beginning¹ God");
    Write("_Analytical", 2, footnote);
    QStringList verses, log;
    CheckAnalyticalWithLiteral("_Analytical", 1, 2, verses, log);
    EXPECT_TRUE(log.contains("Ge 1:1 Split Line: <, and the trees>")) << log.join('\n').toStdString();
    EXPECT_TRUE(log.contains("Ge 1:2 Missing footnote or footnote marker")) << log.join('\n').toStdString();
    // The total is compared with the size of the verse list, not a fixed number, so the two
    // outputs have to agree. The spelling is that of the logged line.
    EXPECT_EQ(log.last(), "Diferences: " + QString::number(verses.size()));
    EXPECT_TRUE(verses.contains("#Ge 1:1"));
    EXPECT_TRUE(verses.contains("#Ge 1:2"));
}

TEST_F(ChapterCheckTest, OldTestamentCapitalsInsideAVerse)
{
    // a small letter after a full stop between Hebrew markers (in italics,
    // so that the line stays literal text)
    Write("_Analytical", 1, Genesis1("\\@\\^In the beginning. god created\\^\\@"));
    Write("_Analytical", 2, Genesis1("And the earth"));
    {
        Platform::TScopedScriptedDialogs dialogs;
        EXPECT_TRUE(CheckOldTestamentVerbsForCorrectGrammarSymbols("Ge 1:1", "Ge 1:2"));
        ASSERT_FALSE(dialogs->Shown().isEmpty());
        EXPECT_TRUE(dialogs->Shown().last().Text.startsWith("Errors: 1\n   Error Log: "))
            << dialogs->Shown().last().Text.toStdString();
    }
    // Compares the whole file, so the clean second verse must add nothing to it.
    EXPECT_EQ(Lines("Errors.Txt"), QStringList{"#Ge 1:1   *** Wrong Case INSIDE of verse  Lower case required <Ge 1:1>"});
    EXPECT_EQ(Lines("Verses.Lst"), QStringList{"#Ge 1:1"});

    // Overwrites the faulty note, so the second run covers the same range with nothing to report.
    Write("_Analytical", 1, Genesis1("In the beginning God created"));
    Platform::TScopedScriptedDialogs dialogs;
    CheckOldTestamentVerbsForCorrectGrammarSymbols("Ge 1:1", "Ge 1:2");
    ASSERT_FALSE(dialogs->Shown().isEmpty());
    EXPECT_EQ(dialogs->Shown().last().Text, "No Errors Found");
    // The first run left an error log. A run without errors has to remove it, or the old report
    // would look like the result of the new run.
    EXPECT_FALSE(QFile::exists(WorkFile("Errors.Txt")));
}

// Items 1, 2, 6, 7 and 8 of the menu on an installation without their modules:
// each says which module it needs and stops before it deletes or writes a
// report.
TEST_F(ChapterCheckTest, ToolsWithoutTheirModulesStopAtTheStart)
{
    // Reports from an earlier run, put there so that a tool which clears its output before it
    // looks for its module is caught.
    ASSERT_TRUE(SaveWorkFile({"an earlier report"}, "Errors.Txt"));
    ASSERT_TRUE(SaveWorkFile({"#Ge 1:1"}, "Verses.Lst"));
    ASSERT_TRUE(SaveWorkFile({"an earlier comparison"}, "Similar.Txt"));
    ASSERT_TRUE(SaveWorkFile({"an earlier check"}, "ParseErrors3588.Txt"));
    const QString folder = QFileInfo(WorkFile("Errors.Txt")).absolutePath();
    // Takes down each file of the work folder as name and content, sorted by name. Comparing two
    // such lists shows a deleted, added or changed file alike.
    const auto files = [&folder] {
        QStringList contents;
        for (const QString &name : QDir(folder).entryList(QDir::Files, QDir::Name)) {
            QFile file(folder + u'/' + name);
            contents << name + u'=' + (file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString());
        }
        return contents;
    };
    const QStringList before = files();
    const struct {
        const char *item;
        std::function<void()> run;
        const char *shown;
    } cases[] = {
        {"1 chapter check", [] { AnalyticalChapterCheck("Ge 1:1", "Re 22:21"); },
         "AnalyticalTools.AnalyticalChapterCheck: Module not found: _Analytical"},
        {"2 exhaustive New Testament check", [] { Interlinear::ExhaustiveCheckAnalyticalNT("Mt 1:1", "Re 22:21"); },
         "Interlinear.ExhaustiveCheckAnalyticalNT: Module not found: _Analytical"},
        {"6 Old Testament verbs", [] { CheckOldTestamentVerbsForCorrectGrammarSymbols("Ge 1:1", "Mal 4:6"); },
         "AnalyticalTools.CheckOldTestamentVerbsForCorrectGrammarSymbols: Module not found: _Analytical"},
        {"7 versions with the literal", [] { LiteralCompare::CompareVersionsWithLiteral(); },
         "LiteralCompare.CompareVersionsWithLiteral: Module not found: _Analytical"},
        {"8 definite article", [] { GreekParsingChecks::CheckForDefiniteArticleErrors(); },
         "GreekParsingChecks.CheckForDefiniteArticleErrors: Module not found: _Analytical"},
    };
    // Each tool gets a fresh dialog script, so exactly one message means it stopped at the missing
    // module without asking or reporting anything more. The folder is compared after each one,
    // which ties a change to the tool named in the trace.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        Platform::TScopedScriptedDialogs dialogs;
        c.run();
        ASSERT_EQ(dialogs->Shown().size(), 1);
        EXPECT_EQ(dialogs->Shown()[0].Text, QString::fromUtf8(c.shown));
        EXPECT_EQ(files(), before);
    }
    // With the module and without its working copy the chapter check names
    // the copy.
    Set("_Analytical");
    Platform::TScopedScriptedDialogs dialogs;
    AnalyticalChapterCheck("Ge 1:1", "Re 22:21");
    ASSERT_EQ(dialogs->Shown().size(), 1);
    EXPECT_EQ(dialogs->Shown()[0].Text, "AnalyticalTools.AnalyticalChapterCheck: Module not found: _AnalyticalCompare");
    // The snapshot is older than the module just created, so this also needs the module's own
    // files to lie outside the listed work files.
    EXPECT_EQ(files(), before);
}
