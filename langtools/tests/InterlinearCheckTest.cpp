// The line rules of the New Testament check and its run over note sets
// written with the engine.
#include "langtools/Interlinear.h"

#include "engine/tests/NoteSetFixture.h"

#include "core/KyvTypes.h"
#include "core/debug.h"
#include "engine/DLLNotes.h"
#include "langtools/AnalyticalTools.h"
#include "platform/Dialogs.h"
#include "platform/StringList.h"

#include <gtest/gtest.h>

using namespace Interlinear;

namespace InterlinearCheckTestData {

// A line that passes every rule: Greek between \~ marks, English, Strong's number, then parsing in
// braces. The expected values below spell out its text, for instance the TR1995Fmt result and the
// logged Mt 1:2 entry, so changing the number or the parsing here breaks them.
const QString Book = QStringLiteral("\\~bi/blov\\~ book \\!<976>\\! {n-nsf}");

} // namespace InterlinearCheckTestData

using namespace InterlinearCheckTestData;

// With an empty TR line there is nothing to compare against, so these rows cover only what a
// reading shows by itself. An empty message means the line passes. The first row passes with
// neither number nor parsing because its Greek is empty.
TEST(NTLineRules, ReadingOnItsOwn)
{
    const struct {
        const char *reading;
        const char *message;
    } cases[] = {
        {"\\~\\~ x", ""},
        {"\\~bi/blov book \\!<976>\\! {N-NSF}", "Missing _ for blank in Greek in _TR1995 and/or _Analytical"},
        {"\\~bi/blov\\~ book {N-NSF}", "Missing Strong's Number"},
        {"\\~bi/blov\\~ book \\!<976>\\!", "Missing Parsing Data"},
        {"\\~bi/blov\\~ book {N-NSF} \\!<976>\\!", "Strongs and parsing data in wrong order"},
        {"\\~Kai\\~ And \\!<2532>\\! {CONJ}", "Kai should be lower case"},
        {"\\~bi/blov\\~ book_\\!<976>\\! {N-NSF}", "Missing space before \\!"},
        {"\\~oi)=da\\~ I know \\!<1492>\\! \\!(5715)\\! {V-RAI-1S}",
         "Missing \"+did\" or \"+has\" or \"+have\" or \"+was\" or \"+were\" or \"had\" before \"know\" <\\~oi)=da\\~ I "
         "know \\!<1492>\\! \\!(5715)\\! {V-RAI-1S}> + = ᵇ"},
        {"\\~oi)=da\\~ I ᵇknow \\!<1492>\\! \\!(5715)\\! {V-RAI-1S}", ""},
        {"\\~e)leu/somai\\~ I will come \\!<2064>\\! \\!(5695)\\! {V-FDI-1S}",
         "Use \"Shall\" instead of \"Will\" for 1st Person Indicative Future"},
        {"\\~e)leu/setai\\~ he shall come \\!<2064>\\! \\!(5695)\\! {V-FDI-3S}",
         "Use \"Will\" instead of \"Shall\" for 2nd and 3rd Person Indicative Future"},
        {"\\~e)leu/sesqe\\~ you shall come \\!<2064>\\! \\!(5695)\\! {V-FDI-2P}",
         "Use \"Will\" instead of \"Shall\" for 2nd and 3rd Person Indicative Future"},
        {"\\~e)leu/somai\\~ I shall come \\!<2064>\\! \\!(5695)\\! {V-FDI-1S}", ""},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, and the streamed reading tells which row
    // failed. Both sides are decoded as UTF-8 because the readings and messages hold symbols such
    // as ᵇ.
    for (const auto &c : cases)
        EXPECT_EQ(CheckNTAnaltyicalLine(QString::fromUtf8(c.reading), QString(), true), QString::fromUtf8(c.message))
            << c.reading;
}

// The Greek is compared without its accents, so the mismatch row reports biblov for bi/blov, while
// the parsing is reported in lower case. A word between \@ marks does not count as a translation,
// but a lone _ does, and it needs no aorist symbol either.
TEST(NTLineRules, ReadingAgainstTheTR)
{
    // The english flag switches the case rule: Book against book gives "Mixed case" when it is
    // true and nothing when it is false. God passes with the flag on, in line with IsSkipCaseCheck
    // accepting 2316.
    const struct {
        const char *reading;
        const char *tr;
        bool english;
        const char *message;
    } cases[] = {
        {"\\~bi/blov\\~ book \\!<976>\\! {N-NSF}", "\\~bi/blov\\~ book \\!<976>\\! {N-NSF}", true, ""},
        {"\\~bi/blov\\~ book \\!<976>\\! {N-NSF}", "\\~lo/gov\\~ word \\!<3056>\\! {N-NSM}", true,
         "Corrupted Text TR1995 <\\~logov\\~> Analytical <\\~biblov\\~> TR Line <\\~lo/gov\\~ word \\!<3056>\\! "
         "{N-NSM}> Analytical Line <\\~bi/blov\\~ book \\!<976>\\! {N-NSF}>"},
        {"\\~a>\\~ x \\!<1>\\! {N-NSF}", "\\~a>\\~ x \\!<1>\\! {N-NSF}", true, "Invalid Greek Accents"},
        {"\\~bi/blov\\~ book \\!<976>\\! {N-NSF}", "\\~bi/blov\\~ book \\!<976>\\! {N-GSF}", true,
         "Corrupted Parsing TR1995 <{n-gsf}> Analytical <{n-nsf}> for <\\~bi/blov\\~ book \\!<976>\\! {N-NSF}>"},
        {"\\~bi/blov\\~ \\@the\\@ \\!<976>\\! {N-NSF}", "\\~bi/blov\\~ book \\!<976>\\! {N-NSF}", true,
         "Missing English translation <\\~bi/blov\\~ \\@the\\@ \\!<976>\\! {N-NSF}>"},
        {"\\~bi/blov\\~ Book \\!<976>\\! {N-NSF}", "\\~bi/blov\\~ book \\!<976>\\! {N-NSF}", true,
         "Mixed case <\\~bi/blov\\~ Book \\!<976>\\! {N-NSF}>"},
        {"\\~bi/blov\\~ Book \\!<976>\\! {N-NSF}", "\\~bi/blov\\~ book \\!<976>\\! {N-NSF}", false, ""},
        {"\\~qeo/v\\~ God \\!<2316>\\! {N-NSM}", "\\~qeo/v\\~ God \\!<2316>\\! {N-NSM}", true, ""},
        {"\\~bi/blov\\~ book, \\!<976>\\! {N-NSF}", "\\~bi/blov\\~ book \\!<976>\\! {N-NSF}", true,
         "English Translation contains punctuation <book,>"},
        {"\\~tou\\~ of the \\!<3588>\\! {T-GSM}", "\\~tou\\~ of the \\!<3588>\\! {T-GSM}", true,
         "Missing \"&\" on \"of\" (\"&\" only on NOUN or PRONOUN)"},
        {"\\~tou\\~ &of the \\!<3588>\\! {T-GSM}", "\\~tou\\~ of the \\!<3588>\\! {T-GSM}", true, ""},
        {"\\~elqe\\~ come \\!<2064>\\! \\!(5628)\\! {V-2AAM-2S}", "\\~elqe\\~ come \\!<2064>\\! \\!(5628)\\! {V-2AAM-2S}",
         true, "Missing Aorist Imperative or Infinitive  symbol ᵏ or ⁱ or ˡ <\\~elqe\\~ come \\!<2064>\\! \\!(5628)\\! "
               "{V-2AAM-2S}>"},
        {"\\~elqe\\~ _ \\!<2064>\\! \\!(5628)\\! {V-2AAM-2S}", "\\~elqe\\~ come \\!<2064>\\! \\!(5628)\\! {V-2AAM-2S}",
         true, ""},
        {"\\~elqe\\~ ᵏcome \\!<2064>\\! \\!(5628)\\! {V-2AAM-2S}", "\\~elqe\\~ come \\!<2064>\\! \\!(5628)\\! {V-2AAM-2S}",
         true, ""},
        {"\\~elqh|\\~ he may come \\!<2064>\\! \\!(5632)\\! {V-2AAS-3S}",
         "\\~elqh|\\~ he may come \\!<2064>\\! \\!(5632)\\! {V-2AAS-3S}", true,
         "Aorist Subjunctive contains \"may\" not \"might\" or \"ᵒmay\""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CheckNTAnaltyicalLine(QString::fromUtf8(c.reading), QString::fromUtf8(c.tr), c.english),
                  QString::fromUtf8(c.message))
            << c.reading;
}

TEST(NTLineRules, Helpers)
{
    // The leading asterisk goes, the bare 976 gets its \!<...>\! marks, and whatever follows the
    // closing brace is cut off.
    EXPECT_EQ(TR1995Fmt("*\\~bi/blov\\~ book 976 {n-nsf} ??? left over"), Book);
    // Position decides the wrapping: the first bare number is set in angle brackets, the second in
    // round ones.
    EXPECT_EQ(TR1995Fmt("\\~e)lqe/\\~ come 2064 5628 {V}"), "\\~e)lqe/\\~ come \\!<2064>\\! \\!(5628)\\! {V}");
    EXPECT_TRUE(CheckNTAnaltyicalGreekOn("*\\~a\\~ x"));
    // An unclosed \~ gives false at the start of a line, yet true in the next case, where other
    // text stands before it. Counting the marks alone would not tell the two apart.
    EXPECT_FALSE(CheckNTAnaltyicalGreekOn("\\~a x"));
    EXPECT_TRUE(CheckNTAnaltyicalGreekOn("x \\~a"));
    EXPECT_TRUE(IsParsingDone(Book));
    EXPECT_FALSE(IsParsingDone("\\~bi/blov\\~ book \\!<976>\\! {Noun}"));
    // A bracketed second reading counts as well: one unfinished {Noun} inside it makes the whole
    // line unfinished, although the main reading is done.
    EXPECT_FALSE(IsParsingDone(Book + " [\\~bi/blov\\~ book \\!<976>\\! {Noun}]"));
    EXPECT_TRUE(IsSkipCaseCheck("\\!<2316>\\!"));
    EXPECT_FALSE(IsSkipCaseCheck("\\!<976>\\!"));
    EXPECT_TRUE(IsSkipCheckVerse("Heb 9:3"));
    EXPECT_FALSE(IsSkipCheckVerse("Heb 9:4"));

    // The typographic apostrophe is dropped both before and after the s, and the list is changed
    // in place.
    QStringList lines = {"The son’s book and the sons’ house"};
    RemovePossessives(lines);
    EXPECT_EQ(lines[0], "The sons book and the sons house");

    // Only the text after the \+ line matters here. A number there passes when parsing follows it;
    // otherwise the number itself is returned, marks included, as with 976 in the next case.
    EXPECT_EQ(CheckStrongsForParsing({Book, "\\+", "the book \\!<976>\\! {n-nsf} of"}), "");
    EXPECT_EQ(CheckStrongsForParsing({Book, "\\+", "the book \\!<976>\\! of"}), "\\!<976>\\!");
    EXPECT_EQ(CheckStrongsForParsing({Book, "\\+", "came \\!(5627)\\! to"}), "\\!(5627)\\!");
    // Not every number in round brackets needs parsing: 5719 passes where 5627 is returned.
    EXPECT_EQ(CheckStrongsForParsing({Book, "\\+", "is \\!(5719)\\! here"}), "");
}

// Opening and closing marks are compared by count, and ASCII quotes, which have no direction, are
// reported when one is left over: two pass, one does not. The report names only the kind that is
// out of balance.
TEST(NTLineRules, QuoteCounts)
{
    const struct {
        const char *text;
        const char *report;
    } cases[] = {
        {"“a” ‘b’ \"c\"", ""},
        {"“a” “b", "Before chapter: OpeningDoubleQuote: 2 ClosingDoubleQuote: 1"},
        {"‘a", "Before chapter: OpeningSingleQuote: 1 ClosingSingleQuote: 0"},
        {"“a \"b", "Before chapter: Ascii Quote: 1"},
    };
    for (const auto &c : cases) {
        // The first tally runs without a reset, so a new TQuotes must start with all counts at
        // zero.
        TQuotes quotes;
        QuotesTally(quotes, QString::fromUtf8(c.text));
        EXPECT_EQ(QuotesCheck(quotes), QString::fromUtf8(c.report)) << c.text;
        // After an unbalanced tally the reset has to bring back an empty report, or the counts
        // would carry over into the next use.
        QuotesReset(quotes);
        EXPECT_EQ(QuotesCheck(quotes), "");
    }
}

TEST(NTLineRules, UnaccentedGreek)
{
    QStringList lines = {"header", Book, "\\~biblov\\~ book \\!<976>\\! {N-NSF}", "\\~mou\\~ my \\!<3450>\\! {P-1GS}",
                         "\\+", "the book"};
    EXPECT_EQ(IsUnaccentedGreek(lines), 2);
    EXPECT_TRUE(lines[2].endsWith(" *** U*N*A*C*C*E*N*T*E*D G*R*E*E*K"));
    EXPECT_EQ(lines[3], "\\~mou\\~ my \\!<3450>\\! {P-1GS}");
    QStringList zero = {"\\~biblov\\~ book \\!<0>\\! {N-NSF}"};
    // With nothing to report the result is -1, since 0 would be a valid index.
    EXPECT_EQ(IsUnaccentedGreek(zero), -1);
}

TEST(NTLineRules, NoteAgainstTheTR1995Note)
{
    // The number of Mt 1:1 in the engine's verse numbering; the run tests below write that verse
    // under the same number.
    const int verse = 23146;
    QString header, line;
    // another header: no line rule runs
    QStringList note = {"Mt 1:1 x", Book, "\\+", "the book"};
    EXPECT_FALSE(CheckNTAnaltyical(note, {"Mt 1:1", Book}, verse, header, line));
    // The check writes its findings into the note it was given, here at the end of the header
    // line.
    EXPECT_EQ(note[0], "Mt 1:1 x *** ERROR Header");
    EXPECT_TRUE(header.startsWith("Interlinear.CheckNTAnaltyical Header not found for "));
    // an Old Testament verse is not checked
    EXPECT_TRUE(CheckNTAnaltyical(note, {"y"}, 1, header, line));
    // a missing 1611 reading, and a "_TR1995" line left without a partner
    note = {"Mt 1:1", Book};
    const QStringList tr = {"Mt 1:1", Book + " [\\~bi/blov\\~ book 976 {n-nsf}]", "\\~ge/nesewv\\~ of generation 1078 {n-gsf}"};
    EXPECT_FALSE(CheckNTAnaltyical(note, tr, verse, header, line));
    // The TR line without a partner is added to the note, so it grows from two lines to three.
    // This must be an ASSERT, because note[2] is read next. The added line shows 1078 already
    // wrapped in its marks.
    ASSERT_EQ(note.size(), 3);
    EXPECT_TRUE(note[1].contains(" *** ERROR  Missing 1611 reading in Analytical <")) << note[1].toStdString();
    EXPECT_EQ(note[2], "*** ERROR Missing line in Analytical <\\~ge/nesewv\\~ of generation \\!<1078>\\! {n-gsf}>");
    EXPECT_TRUE(line.startsWith("Interlinear.CheckNTAnaltyical Missing line in Analytical for "));
    // a blank line of the note is passed over once
    note = {"Mt 1:1", "", Book};
    // The blank line must not shift the pairing: Book is still compared with Book, and no missing
    // line is reported.
    EXPECT_TRUE(CheckNTAnaltyical(note, {"Mt 1:1", Book}, verse, header, line)) << line.toStdString();
}

// ---- the run over the New Testament

namespace InterlinearCheckTestData {

// Builds real note sets through the engine, so that the whole run can be tested from stored notes
// to the files it writes.
class NTCheckTest : public NoteSetCatalogueTest {
protected:
    void SetUp() override
    {
        NoteSetCatalogueTest::SetUp();
        debug::InitializationDebug();
        // The run replaces this global list, so it is saved here and put back in TearDown;
        // otherwise one test's result would leak into the next.
        savedSearch_ = KyvTypes::SearchVerseList;
    }
    void TearDown() override
    {
        KyvTypes::SearchVerseList = savedSearch_;
        debug::FinalizationDebug();
        NoteSetCatalogueTest::TearDown();
    }
    // Creates the set on the first write for an abbreviation and reuses it afterwards, so several
    // verses land in the same set. A failed ASSERT leaves only this helper, not the test that
    // called it.
    void Write(const QString &abbr, int verse, const QStringList &text)
    {
        if (!sets_.contains(abbr))
            sets_[abbr] = CreateSet(abbr, 4);
        TStringList lines;
        lines.SetLines(text);
        ASSERT_TRUE(DLLNotes::NoteTextWrite(NTS, sets_[abbr], verse, lines, "2026/12/16 05:00", false, true));
    }
    static QStringList Lines(const QString &name)
    {
        QStringList lines;
        AnalyticalTools::LoadWorkFile(lines, name);
        return lines;
    }
    QHash<QString, TNotePtr> sets_;
    TVerseListArray savedSearch_;
};

} // namespace InterlinearCheckTestData

TEST_F(NTCheckTest, OnlyFailingVersesAreListedAndTheSearchListCountIsKept)
{
    // Written to both sets, so that the Greek agrees with the TR and only the missing accent is
    // left to find.
    const QString unaccented = QStringLiteral("\\~biblov\\~ book \\!<976>\\! {n-nsf}");
    Write("_TR1995", 23146, {"Mt 1:1", Book});
    Write("_TR1995", 23147, {"Mt 1:2", Book});
    Write("_TR1995", 23148, {"Mt 1:3", unaccented});
    Write("_Analytical", 23146, {"Mt 1:1", Book, "\\+", "The book."});
    // a small letter after a full stop
    Write("_Analytical", 23147, {"Mt 1:2", Book, "\\+", "book."});
    Write("_Analytical", 23148, {"Mt 1:3", unaccented, "\\+", "Book"});
    // The first element is the count, followed by that many verse numbers: two verses, 5 and 6.
    // The run must replace them rather than add to them.
    KyvTypes::SearchVerseList = {2, 5, 6};
    // The scripted answers must be in place before the run starts, as it asks its questions while
    // working.
    Platform::TScopedScriptedDialogs dialogs({Platform::dbNo, Platform::dbOK});
    ExhaustiveCheckAnalyticalNT("Mt 1:1", "Mt 1:3");

    const QStringList log = Lines("Errors.Txt");
    const QStringList verses = Lines("Verses.Lst");
    EXPECT_TRUE(log.contains("*** Wrong Case for start of note Mt 1:2 Lower case required <Mt 1:2 " + Book +
                             " \\+ book.>"))
        << log.join('\n').toStdString();
    // The case rule spans two verses, so the entry names the verse before as well. Mt 1:3 starts
    // with a capital after the full stop of Mt 1:2 and therefore gets no such pair.
    EXPECT_TRUE(verses.contains("#Mt 1:1 Mt 1:2")) << verses.join('\n').toStdString();
    EXPECT_FALSE(verses.contains("#Mt 1:2 Mt 1:3")) << verses.join('\n').toStdString();
    EXPECT_TRUE(log.contains("BB-Unaccented Greek for Mt 1:3")) << log.join('\n').toStdString();
    // One verse, Mt 1:3. The case finding for Mt 1:2 reaches the log and the verse file but not
    // this list.
    EXPECT_EQ(KyvTypes::SearchVerseList, (TVerseListArray{1, 23148}));
    EXPECT_TRUE(log.last().startsWith("Errors For Arorist Verbs: ") || log.last().startsWith("Errors: "));
    ASSERT_FALSE(dialogs->Shown().isEmpty());
    EXPECT_TRUE(dialogs->Shown().last().Text.startsWith("Add Verse List of errors to list in User Verse Form also in file <"));
}

TEST_F(NTCheckTest, AShortNoteRunsCleanAndSkippedVersesLeaveNoTrace)
{
    // Three TR lines against a note holding only its header: the check has to cope with running
    // out of note lines.
    Write("_TR1995", 23146, {"Mt 1:1", Book, Book, Book});
    Write("_Analytical", 23146, {"Mt 1:1"});
    const int heb93 = AnalyticalTools::VerseOf("Heb 9:3");
    // Stops the test if the reference was not found, before the number is used to write a note.
    ASSERT_GT(heb93, 0);
    // Unaccented Greek, a capital in the reading and a small letter at the start of the text would
    // give the rules something to report, so silence about this verse shows that it was skipped.
    Write("_Analytical", heb93, {"Heb 9:3", "\\~biblov\\~ Book \\!<976>\\! {N-NSF}", "\\+", "book."});
    Platform::TScopedScriptedDialogs dialogs({Platform::dbNo, Platform::dbOK});
    ExhaustiveCheckAnalyticalNT("Mt 1:1", "Re 22:21");
    const QStringList log = Lines("Errors.Txt");
    EXPECT_FALSE(log.join('\n').contains("Heb 9:3")) << log.join('\n').toStdString();
    EXPECT_FALSE(Lines("Verses.Lst").join('\n').contains("Heb 9:3"));
    // The short note is still reported, which also proves that the log was written and that the
    // missing Heb 9:3 is not due to an empty file.
    EXPECT_TRUE(log.contains("AA+Interlinear.CheckNTAnaltyical Missing line in Analytical for Mt 1:1"))
        << log.join('\n').toStdString();
}
