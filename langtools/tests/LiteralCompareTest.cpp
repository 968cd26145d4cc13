// The review marks in the verses of the literal translation.
#include "langtools/LiteralCompare.h"

#include "engine/tests/NoteSetFixture.h"

#include "core/debug.h"
#include "core/tests/MessageFileFixture.h"
#include "langtools/AnalyticalTools.h"
#include "core/KyvTypes.h"
#include "engine/DLLNotes.h"
#include "platform/StringList.h"

#include <QDateTime>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

using LiteralCompare::FlagUniqueWords;

namespace LiteralCompareTestData {

// Tests the two uses of LiteralCompare: marking review words in a single verse, and comparing the
// literal translation in "_Analytical" with the AV, RSV, NKJV, NIV and NLT. FlagUniqueWords takes
// its words from "Compare.Txt", which WriteReview fills, and keeps the list between calls, so the
// fixture resets it before and after a test. The report tests write note sets, set
// KyvTypes::UserVerseList, run CompareVersionsWithLiteral and read the work files back. The
// LiteralWords tests call the word routines directly and need no fixture.
class FlagUniqueWordsTest : public NoteSetCatalogueTest {
protected:
    void SetUp() override
    {
        // The base class goes first, since CreateSet below works on the catalogue it prepares.
        NoteSetCatalogueTest::SetUp();
        debug::InitializationDebug();
        LiteralCompare::ResetReviewList();
        // Marks are expected for this set alone; the second has a similar name and must stay
        // unmarked.
        literal_ = CreateSet("Literal", 4);
        other_ = CreateSet("LiteralNotes", 4);
    }
    // Undoes SetUp in reverse, with the base class last.
    void TearDown() override
    {
        LiteralCompare::ResetReviewList();
        debug::FinalizationDebug();
        NoteSetCatalogueTest::TearDown();
    }
    // Replaces the whole review list. A failed ASSERT leaves only this helper, and the calling
    // test runs on.
    static void WriteReview(const QByteArray &text)
    {
        // The file is closed when this object goes out of scope, so the text is on disk before the
        // caller asks for marks.
        QFile file(AnalyticalTools::WorkFile("Compare.Txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    // Carries the desktop title that decides whether verses are marked at all.
    MsgsTest::TTestMainForm main_;
    TNotePtr literal_ = -1;
    TNotePtr other_ = -1;
};

// Verses are numbered straight through the Bible from 1, so Ge 1:10 is simply 10.
const int Genesis1_1 = 1;
const int Genesis1_10 = 10;
const int John3_16 = 26137;

} // namespace LiteralCompareTestData

using namespace LiteralCompareTestData;

TEST_F(FlagUniqueWordsTest, OtherTitlesPassTheTextAndReadNothing)
{
    // The listed word does stand in the verse, so a title wrongly let through would show up as a
    // mark.
    WriteReview("*Ge 1:1\r\nbeginning\r\n");
    const QString verse = "In the beginning God created the heaven and the earth.";
    for (const char *title : {"Study", "Vudazoredi Vadaz Evevazir ", "vudazoredi vadaz evevazir"}) {
        main_.DeskTopTitle = QString::fromLatin1(title);
        EXPECT_EQ(FlagUniqueWords(NTS, literal_, Genesis1_1, verse), verse) << title;
    }
    // No load at all shows that the title is tested before the file is touched.
    EXPECT_EQ(LiteralCompare::ReviewListLoads(), 0);
}

TEST_F(FlagUniqueWordsTest, ListedWordsAreMarkedAndMissingOnesAppended)
{
    main_.DeskTopTitle = LiteralCompare::ReviewDesktopTitle;
    // The block of Joh 3:16 runs to the end of the file.
    WriteReview("*Ge 1:10 ***\r\nseas\r\n*Ge 1:1 ***\r\nBeginning\r\nthe\r\n\r\n*Joh 3:16\r\nloved\r\nworld\r\nsheep\r\n");
    // Case is ignored, as "Beginning" in the list marks "beginning". Only the first "the" gets its
    // asterisk; the one before heaven stays plain.
    EXPECT_EQ(FlagUniqueWords(NTS, literal_, Genesis1_1, "In the beginning God created the heaven."),
              "In *the *beginning God created the heaven.");
    // This block stands before that of Ge 1:1 in the file, so blocks need not follow verse order.
    EXPECT_EQ(FlagUniqueWords(NTS, literal_, Genesis1_10, "And God called the dry land Earth; the seas"),
              "And God called the dry land Earth; the *seas");
    // "sheep" is not in the verse and is added at the end without an asterisk, while "world" is
    // found despite its comma.
    EXPECT_EQ(FlagUniqueWords(NTS, literal_, John3_16, "For God so loved the world,"),
              "For God so *loved the *world, sheep");
    // another verse, another module
    EXPECT_EQ(FlagUniqueWords(NTS, literal_, 2, "And the earth"), "And the earth");
    EXPECT_EQ(FlagUniqueWords(NTS, other_, Genesis1_1, "In the beginning"), "In the beginning");
    // Five calls, including those for a verse without a block and for the other set, shared one
    // reading of the file.
    EXPECT_EQ(LiteralCompare::ReviewListLoads(), 1);

    // read again only when the file's time changes
    WriteReview("*Ge 1:1\r\nGod\r\n");
    QFile file(AnalyticalTools::WorkFile("Compare.Txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Both writes may fall within the same tick of the file clock, so the time is pushed a minute
    // ahead to make the change certain to show.
    file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
    file.close();
    // within the second the list stands as read
    EXPECT_EQ(FlagUniqueWords(NTS, literal_, Genesis1_1, "In the beginning God"), "In *the *beginning God");
    // Waits out the second during which the file's time is not looked at again.
    QThread::msleep(1100);
    // The new list has replaced the old one entirely: God is marked, "the" and "beginning" no
    // longer are.
    EXPECT_EQ(FlagUniqueWords(NTS, literal_, Genesis1_1, "In the beginning God"), "In the beginning *God");
    EXPECT_EQ(LiteralCompare::ReviewListLoads(), 2);
}

TEST_F(FlagUniqueWordsTest, NoReviewListNoMarks)
{
    main_.DeskTopTitle = LiteralCompare::ReviewDesktopTitle;
    EXPECT_EQ(FlagUniqueWords(NTS, literal_, Genesis1_1, "In the beginning"), "In the beginning");
    // The missing file was noted just now, so the next look comes only after a second has passed.
    QThread::msleep(1100);
    // a developer's "Compare.txt" is the same file
    QFile file(debug::DebugFolder() + "Compare.txt");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The asterisk stands behind the place here instead of before it, and the block is still
    // found.
    file.write("Ge 1:1 *\r\nbeginning\r\n");
    file.close();
    EXPECT_EQ(FlagUniqueWords(NTS, literal_, Genesis1_1, "In the beginning"), "In the *beginning");
}

TEST(LiteralWords, ExtractWords)
{
    // Words come out in lower case with "shalt" and "wilt" turned into "shall" and "will", and &
    // and brackets separate words. A run of dashes shrinks to one, and a dash is dropped at the
    // start or after a word with a raised letter.
    const struct {
        const char *text;
        const char *words;
    } cases[] = {
        {"Thou shalt not kill.", "thou shall not kill"},
        {"He wilt go - and - - come", "he will go - and - come"},
        {"- first", "first"},
        {"God - and", "god - and"},
        {"came\u1d33 - go", "came\u1d33 go"},
        {"the man&woman (said)", "the man woman said"},
        {"he came\u1d33 quickly", "he came\u1d33 quickly"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LiteralCompare::ExtractWords({QString::fromUtf8(c.text)}).join(u' '), QString::fromUtf8(c.words))
            << c.text;
    // With false the raised letter is taken off; by default it stays on its word.
    EXPECT_EQ(LiteralCompare::ExtractWords({QString::fromUtf8("he came\u1d33")}, false).join(u' '), "he came");
    QStringList similar, different;
    // Only words of the first list are sorted, so "start", found in the second alone, appears in
    // neither result.
    LiteralCompare::CompareVersion({"in", "the", "beginning"}, {"the", "start"}, similar, different);
    EXPECT_EQ(similar, (QStringList{"the"}));
    EXPECT_EQ(different, (QStringList{"in", "beginning"}));
    LiteralCompare::CompareVersion({"in"}, {}, similar, different);
    // An empty version yields no differences instead of calling all words different. It also shows
    // that the results are replaced, as "in" and "beginning" were left from the call before.
    EXPECT_TRUE(different.isEmpty());
}

TEST(LiteralWords, DumpWrapsAt80AndCountsMarks)
{
    QStringList words;
    for (int k = 0; k < 20; ++k)
        words << QStringLiteral("word%1").arg(k);
    words << QString::fromUtf8("came\u1d33") << "word3*";
    QStringList out;
    const int equal =
        LiteralCompare::DumpVersionWords(words, {"word3", QString::fromUtf8("\u1d33")}, "Literal: ", out);
    // The return value is not the figure in brackets: 2 comes back, while the report ends in (3)
    // and three words carry a ■.
    EXPECT_EQ(equal, 2);
    ASSERT_EQ(out.size(), 2);
    EXPECT_TRUE(out[0].startsWith("   ***Literal:  word0 word1 word2 word3■ word4"));
    // a line is written as soon as it runs past 80 characters
    EXPECT_GT(out[0].size(), 80 + 3);
    // One more word can overrun by at most 7 characters, a blank and a word such as "word10"; the
    // 3 allows for the leading blanks.
    EXPECT_LE(out[0].size(), 80 + 3 + 7);
    // A listed word has its ■ behind it, a word with a listed raised letter has it in front.
    EXPECT_TRUE(out[1].endsWith(QString::fromUtf8(" ■came\u1d33 word3*■ (3)"))) << out[1].toStdString();
    // the marks are gone from the list again
    EXPECT_EQ(words.last(), "word3*");
}

TEST_F(FlagUniqueWordsTest, AnEmptyUserListGivesEmptyReports)
{
    const TVerseListArray saved = KyvTypes::UserVerseList;
    // The first element is the count of verses, so {0} is an empty list.
    KyvTypes::UserVerseList = {0};
    CreateSet("_Analytical", 4);
    LiteralCompare::CompareVersionsWithLiteral();
    QStringList combined;
    AnalyticalTools::LoadWorkFile(combined, "Combined.txt");
    // The headings are written with their zero counts even when no verse was compared.
    EXPECT_EQ(combined, (QStringList{"***Exactly The Same Words*** (0)", "", "***Different Words*** (0)", "",
                                     "***Possible Future Errors*** (0)"}));
    // These files must exist after a run that found nothing to put in them.
    for (const char *name : {"Similar.Lst", "Difference.Txt", "Future.Lst", "And.Txt", "Commas.Lst", "Parse.Lst"})
        EXPECT_TRUE(QFile::exists(AnalyticalTools::WorkFile(name))) << name;
    KyvTypes::UserVerseList = saved;
}

TEST_F(FlagUniqueWordsTest, OneVerseAgainstTheVersions)
{
    const int verse = 23146;
    // Makes a new set on each call, so an abbreviation is written once in this test.
    const auto write = [this](const QString &abbr, const QStringList &text) {
        const TNotePtr set = CreateSet(abbr, 4);
        TStringList lines;
        lines.SetLines(text);
        ASSERT_TRUE(DLLNotes::NoteTextWrite(NTS, set, 23146, lines, "2026/12/16 05:00", false, true));
    };
    // A word line, the \+ that starts the literal, then the literal itself, which is the part
    // compared.
    write("_Analytical", {"\\~bi/blov\\~ book \\!<976>\\! {n-nsf}", "\\+", "The scroll, of origins; of Jesus shall come"});
    write("AV", {"The book of the generation of Jesus Christ, and he shall come and go"});
    write("RSV", {"The book of the genealogy of Jesus Christ"});
    write("NKJV", {"The scroll of origins of Jesus Christ will come"});
    write("NIV", {"This is the genealogy of Jesus who will come"});
    write("NLT", {"This is a record of the ancestors of Jesus"});
    const TVerseListArray saved = KyvTypes::UserVerseList;
    KyvTypes::UserVerseList = {1, verse};
    LiteralCompare::CompareVersionsWithLiteral();
    KyvTypes::UserVerseList = saved;
    const auto lines = [](const char *name) {
        QStringList out;
        AnalyticalTools::LoadWorkFile(out, name);
        return out;
    };
    // the literal has a semicolon the NKJV lacks
    ASSERT_FALSE(lines("Commas.Lst").isEmpty());
    EXPECT_TRUE(lines("Commas.Lst")[0].startsWith("#Mt 1:1 * (")) << lines("Commas.Lst")[0].toStdString();
    // The figures before the slashes are the literal's one comma and one semicolon, those after
    // them the NKJV's none.
    EXPECT_TRUE(lines("Commas.Lst")[0].endsWith(" Literal/NKJV 1/0 1/0"));
    // "scroll" and "origins" come from neither the AV nor the RSV, but the NKJV has them
    EXPECT_EQ(lines("Similar.Lst"), QStringList{"#Mt 1:1"});
    // value(0) gives an empty string for an empty list, so a missing report fails the check
    // instead of stopping the program.
    EXPECT_TRUE(lines("Similar.Txt").value(0).endsWith(" Mt 1:1 scroll origins")) << lines("Similar.Txt").join('\n').toStdString();
    // fewer "and"s than the AV
    EXPECT_EQ(lines("And.Lst"), QStringList{"#Mt 1:1"});
    // "shall" against the NKJV's "will"
    EXPECT_EQ(lines("Future.Lst"), QStringList{"#Mt 1:1"});
    QStringList combined = lines("Combined.txt");
    EXPECT_EQ(combined.value(0), "***Exactly The Same Words*** (1)");
}

TEST_F(FlagUniqueWordsTest, SubjunctivesOtherWordsWordingAndParsingPlacement)
{
    const auto write = [this](const QString &abbr, const QStringList &text) {
        const TNotePtr set = CreateSet(abbr, 4);
        TStringList lines;
        lines.SetLines(text);
        ASSERT_TRUE(DLLNotes::NoteTextWrite(NTS, set, 23147, lines, "2026/12/16 05:00", false, true));
    };
    // The parsing with the suffix 3ms is repeated in the literal behind "house", and "gone"
    // carries a raised letter; both are there to be reported.
    write("_Analytical", {"\\^tyib\\^ house \\!<1004>\\! {ncmsc-3ms-sf}", "\\+",
                          QString::fromUtf8("that he had gone\u1d33 journeying to the house {ncmsc-3ms-sf}")});
    write("AV", {"that he went to the house"});
    write("RSV", {"that he went to the house"});
    write("NKJV", {"that he went to the house"});
    write("NIV", {"that he went to the house"});
    write("NLT", {"that he went to the house"});
    const TVerseListArray saved = KyvTypes::UserVerseList;
    KyvTypes::UserVerseList = {1, 23147};
    LiteralCompare::CompareVersionsWithLiteral();
    KyvTypes::UserVerseList = saved;
    const auto lines = [](const char *name) {
        QStringList out;
        AnalyticalTools::LoadWorkFile(out, name);
        return out;
    };
    // "gone" carries a subjunctive symbol and no modal word
    EXPECT_EQ(lines("Subjunctive.Lst"), QStringList{"#Mt 1:2"});
    // "had" and "journeying" are in neither the NKJV nor the AV
    EXPECT_EQ(lines("Others.Lst"), QStringList{"#Mt 1:2"});
    const QString others = lines("Others.Txt").join('\n');
    // In the report the ■ stands behind the word that the two versions lack.
    EXPECT_TRUE(others.contains("had■")) << others.toStdString();
    EXPECT_TRUE(others.contains("journeying■")) << others.toStdString();
    // long words the AV lacks, and the NKJV lacks them too
    EXPECT_EQ(lines("DifVer.Lst"), QStringList{"#Mt 1:2"});
    // a pronominal suffix after a word that is no pronoun
    EXPECT_EQ(lines("Parse.Lst"), QStringList{"#Mt 1:2"});
    // For a misplaced parsing the ■ stands before the brace.
    EXPECT_TRUE(lines("Parse.Txt").join('\n').contains(QString::fromUtf8("■{ncmsc-3ms-sf}")))
        << lines("Parse.Txt").join('\n').toStdString();
}

// The footnote, verb-symbol and plain-comparison reports: a verse whose note
// holds a broken footnote mark and whose literal has a suspect "-ing" verb is
// listed in "Footnotes.Lst" and "Verbs.Lst", a sound verse in neither; the
// plain comparison with the NKJV gives one histogram line a verse count.
TEST_F(FlagUniqueWordsTest, FootnoteVerbAndPlainComparisonReports)
{
    // Takes pairs of verse and text, so that both verses go into the one set it creates.
    const auto write = [this](const QString &abbr, const QList<std::pair<int, QStringList>> &notes) {
        const TNotePtr set = CreateSet(abbr, 4);
        for (const auto &[verse, text] : notes) {
            TStringList lines;
            lines.SetLines(text);
            ASSERT_TRUE(DLLNotes::NoteTextWrite(NTS, set, verse, lines, "2026/12/16 05:00", false, true));
        }
    };
    const QString broken = QStringLiteral("{\uFFFD*}");
    write("_Analytical", {{23146, {"\\~bi/blov\\~ book \\!<976>\\! {n-nsf}", "\\+",
                                   QString::fromUtf8("The book of the genealogy ") + broken + " of Jesus \u1d38walking"}},
                          {23147, {"\\~bi/blov\\~ book \\!<976>\\! {n-nsf}", "\\+", "The book of the genealogy"}}});
    // These four agree with the literal apart from its marks, which leaves the NKJV as the source
    // of the difference in the histogram.
    for (const char *abbr : {"AV", "RSV", "NIV", "NLT"})
        write(abbr, {{23146, {"The book of the genealogy of Jesus walking"}}, {23147, {"The book of the genealogy"}}});
    // the NKJV words the first verse differently
    write("NKJV", {{23146, {"The record of the ancestry of Jesus walking"}}, {23147, {"The book of the genealogy"}}});
    const TVerseListArray saved = KyvTypes::UserVerseList;
    KyvTypes::UserVerseList = {2, 23146, 23147};
    LiteralCompare::CompareVersionsWithLiteral();
    KyvTypes::UserVerseList = saved;
    const auto lines = [](const char *name) {
        QStringList out;
        AnalyticalTools::LoadWorkFile(out, name);
        return out;
    };
    EXPECT_EQ(lines("Footnotes.Lst"), QStringList{"#Mt 1:1"});
    ASSERT_EQ(lines("Verbs.Lst").size(), 1);
    // Blanks are removed first, so the check does not depend on how the place is spaced.
    EXPECT_EQ(lines("Verbs.Lst")[0].remove(u' '), "#Mt1:1");
    const QStringList similar = lines("Similar.Txt");
    const qsizetype plain = similar.indexOf("Compare NKVJ with Literal words");
    // indexOf gives -1 for a missing heading, and the loop below would then start at the wrong
    // line.
    ASSERT_GE(plain, 0) << similar.join('\n').toStdString();
    QStringList histogram;
    // The histogram begins two lines below the heading and ends at the first line that is not a
    // percentage.
    for (qsizetype n = plain + 2; n < similar.size() && similar[n].startsWith("Percentage"); ++n)
        histogram << similar[n];
    // every verse counted once in the histogram
    int share = 0;
    for (const QString &line : histogram) {
        EXPECT_TRUE(line.endsWith("% of 2 verses checked")) << line.toStdString();
        // Takes the number between ": " and the first percent sign, 50 from "different: 50% of 2
        // verses checked".
        share += line.section(": ", 1).section('%', 0, 0).toInt();
    }
    EXPECT_EQ(share, 100) << histogram.join('\n').toStdString();
    // Mt 1:2 reads alike in both and is one verse of two, hence 50%; Mt 1:1 with "record" and
    // "ancestry" falls under another count.
    EXPECT_TRUE(histogram.contains("Percentage of verses with 0 Words different: 50% of 2 verses checked"))
        << histogram.join('\n').toStdString();
}
