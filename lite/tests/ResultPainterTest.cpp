// The search-results and cross-reference painters over the link fixture's
// catalogue: found verses shown with their hits highlighted (at most the
// first 256, only those with shown hits, only the searched Strong's numbers),
// cross-reference notes turned into verse lists, and verse lists with module
// switches and ranges.
#include "lite/data/core/DBGlobal.h"
#include "lite/data/core/Global.h"
#include "lite/data/db/DBSearch.h"
#include "lite/data/db/DataBase.h"
#include "lite/tests/LinkFixture.h"
#include "lite/ui/text/Fonts.h"
#include "lite/ui/text/Paint.h"
#include "lite/ui/text/PaintSearch.h"
#include "lite/ui/text/PaintXrefs.h"
#include "lite/ui/user/User.h"

#include <QDir>
#include <QRegularExpression>

namespace {

// The same character opens and closes a highlighted word, so the helpers below read these marks in
// pairs.
const QChar ResultPainterHit(Global::FC::KyvBoldUnderline);
const QChar ResultPainterParagraph(Global::FC::NewLine);

// The references of a painter's text ("Joh 3:16", ...), in order.
QStringList ResultPainterReferences(const QString &text)
{
    // U+FF57 stands on both sides of a reference. The book part may hold blanks, so a book name
    // with a number in front matches too. Each match uses up its closing mark, so that mark can't
    // open a false match over the text up to the next reference.
    static const QRegularExpression reference(QStringLiteral("\uFF57([^\uFF57]+ \\d+:\\d+)\uFF57"));
    QStringList found;
    for (auto it = reference.globalMatch(text); it.hasNext();)
        found << it.next().captured(1);
    return found;
}

// The highlighted words of a painter's text.
QStringList ResultPainterHits(const QString &text)
{
    // Marks are taken two at a time. The search goes on behind the closing mark; starting at it
    // would return the plain text between two hits as a hit. An opening mark without a partner
    // ends the loop and adds nothing.
    QStringList hits;
    for (qsizetype at = text.indexOf(ResultPainterHit); at >= 0;) {
        const qsizetype end = text.indexOf(ResultPainterHit, at + 1);
        if (end < 0)
            break;
        hits << text.mid(at + 1, end - at - 1);
        at = text.indexOf(ResultPainterHit, end + 1);
    }
    return hits;
}

class ResultPainterTest : public LiteTest::LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        // A fatal assertion in the base set-up returns only from that function, so it has to be
        // asked for here before the folder and the catalogue are used.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(QFile::link(LiteTest::FixturesDir() + "/Marks", DataFolder() + "Mks"));
        // The system cross references: the note of a verse holds its
        // references; New Testament verses are numbered first.
        const int firstNT = V(39, 1, 1);
        // Notes are counted from the first New Testament verse: Matthew 1:1 would have note 1,
        // hence the "+ 1" after the subtraction. John 3:1 gets one line with two references, John
        // 4:2 two lines, the first with a remark after its reference.
        ASSERT_TRUE(LiteTest::WriteNoteSet(DataFolder(), "Xrf", "Xrefs", "ntNTS", "v",
                                           {{V(42, 3, 1) - firstNT + 1, {"#3:16 5:1"}},
                                            {V(42, 4, 2) - firstNT + 1, {"#16 *compare the next", "#Gen 1:1"}}}));
        MakeCatalogue();
        // This flag is shared by the whole process, so it is set to a known value here; the
        // Strong's test later checks that searches leave it off.
        DBGlobal::GlobalData().ViewStrongsNumbers = false;
        User::Settings().FDefaultVersion = "KJV";
    }
    void TearDown() override
    {
        Fonts::EmptyFontCache();
        LinkTest::TearDown();
    }
    std::unique_ptr<TPaint> Painter(const char *module, TWindowId id)
    {
        return std::make_unique<TPaint>(module, DBVersionText::ntVSN, id, nullptr);
    }
    QStringList Refs(std::initializer_list<std::tuple<int, int, int>> verses)
    {
        // The expected texts come from the KJV module's own naming, trimmed, so they don't repeat
        // its abbreviations by hand. Books count from 0: {42, 3, 16} is John 3:16.
        QStringList refs;
        for (const auto &[b, c, v] : verses)
            refs << Db("KJV")->VerseNumberToPassage(V(b, c, v), TDataBase::pfVersionAbbreviation, false).trimmed();
        return refs;
    }
};

TEST_F(ResultPainterTest, OfManyFoundVersesTheFirst256WithHitsShow)
{
    auto paint = Painter("KJV", wiSearch);
    bool phrase = false;
    ASSERT_TRUE(PaintSearch::ProcessSearch(*paint, Db("KJV"), 1, 31102, "the", phrase));
    // Element 0 of a verse list is the count and the verses follow from element 1. More than 300
    // finds make sure that the limit of 256 is really reached.
    EXPECT_GT(paint->SearchVerses[0], 300);
    // The limit cuts only the shown text: both lists keep every found verse.
    EXPECT_EQ(paint->HyperTextVerses, paint->SearchVerses);
    EXPECT_EQ(paint->OriginalCaption, "the");
    EXPECT_EQ(paint->CurrentSearchText, "the");
    const QStringList refs = ResultPainterReferences(paint->ChapterText);
    ASSERT_EQ(refs.size(), 256);
    EXPECT_EQ(refs.first(), Refs({{0, 1, 1}}).first());
    // With the count in element 0, index 256 is the 256th found verse. It is the last one shown
    // only if none of the verses before it was passed over for lack of a hit.
    EXPECT_EQ(refs.last(), Db("KJV")->VerseNumberToPassage(paint->SearchVerses[256], TDataBase::pfVersionAbbreviation,
                                                           false).trimmed());
    // A hit must be the whole word in either case, such as "The" at the start of a verse, and not
    // the first letters of "them".
    for (const QString &hit : ResultPainterHits(paint->ChapterText))
        EXPECT_EQ(hit.compare("the", Qt::CaseInsensitive), 0) << hit.toStdString();
}

TEST_F(ResultPainterTest, PhrasesMarkTheirWordsAndAMissingWordKeepsThePage)
{
    auto paint = Painter("KJV", wiSearch);
    bool phrase = true;
    ASSERT_TRUE(PaintSearch::ProcessSearch(*paint, Db("KJV"), 1, 31102, "only begotten son", phrase));
    EXPECT_TRUE(ResultPainterReferences(paint->ChapterText).contains(Refs({{42, 3, 16}}).first()));
    const QStringList hits = ResultPainterHits(paint->ChapterText);
    ASSERT_FALSE(hits.isEmpty());
    // Each word of the phrase carries its own pair of marks, so a hit is one of the three words
    // and not the phrase as a whole.
    for (const QString &hit : hits)
        EXPECT_TRUE(QStringList({"only", "begotten", "son"}).contains(hit.toLower())) << hit.toStdString();

    // A search that finds nothing leaves the page and its verses as they were.
    const QString page = paint->ChapterText;
    const QList<qint32> verses = paint->SearchVerses;
    phrase = false;
    EXPECT_FALSE(PaintSearch::ProcessSearch(*paint, Db("KJV"), 1, 31102, "zzyzx", phrase));
    EXPECT_EQ(paint->ChapterText, page);
    EXPECT_EQ(paint->SearchVerses, verses);
    // The search text belongs to the page as well: a search without a result must not replace it,
    // or text and verses would no longer fit together.
    EXPECT_EQ(paint->CurrentSearchText, "only begotten son");
    EXPECT_FALSE(PaintSearch::ProcessSearch(*paint, nullptr, 1, 31102, "love", phrase));
    EXPECT_EQ(paint->ChapterText, page);
}

// Marks: Gen 1:2 holds Hebrew 776 and 8414. Searching one shows that one
// only, whatever the view; the view flags stay as they were.
TEST_F(ResultPainterTest, AStrongsSearchShowsOnlyTheSearchedNumbers)
{
    TDataBase *marks = Db("Mks");
    ASSERT_NE(marks, nullptr);
    auto paint = Painter("Mks", wiSearch);
    for (bool view : {false, true}) {
        marks->FIncludeStrongsNumbers = view;
        // A number is found with or without its leading zero: "8414" is typed without it, "0776"
        // with it. The page shows both with the zero.
        for (const auto &[query, shown, hidden] :
             {std::tuple{"8414", "08414", "0776"}, std::tuple{"0776", "0776", "08414"}}) {
            bool phrase = false;
            ASSERT_TRUE(PaintSearch::ProcessSearch(*paint, marks, 1, 31102, query, phrase)) << query;
            EXPECT_EQ(ResultPainterReferences(paint->ChapterText).size(), 1) << query;
            EXPECT_TRUE(paint->ChapterText.contains(shown)) << query;
            EXPECT_FALSE(paint->ChapterText.contains(hidden)) << query << " " << view;
            // Only the numbers are filtered; the words of the verse stay.
            EXPECT_TRUE(paint->ChapterText.contains("without form")) << query;
            EXPECT_EQ(marks->FIncludeStrongsNumbers, view);
            EXPECT_FALSE(DBGlobal::GlobalData().ViewStrongsNumbers);
        }
    }
}

TEST_F(ResultPainterTest, EliminatingStrongsNumbersKeepsMarkedCodesAndWords)
{
    // Element 0 counts the six codes behind it. With 5000 as the first Strong's code, 5000 and
    // 5002 go, which leaves a count of 4. The limit itself is removed too, while -5001 stays
    // because a negative code is a marked one.
    QList<qint32> vector{6, 10, 5000, -5001, 11, 5002, -12};
    PaintSearch::EliminateStrongsNumbersNotInSearch(vector, 5000);
    EXPECT_EQ(vector, (QList<qint32>{4, 10, -5001, 11, -12}));
    QList<qint32> empty{0};
    PaintSearch::EliminateStrongsNumbersNotInSearch(empty, 5000);
    EXPECT_EQ(empty, QList<qint32>{0});
}

TEST_F(ResultPainterTest, CrossReferenceNotesBecomeReferenceTexts)
{
    const QString P(ResultPainterParagraph);
    const QChar L(0xFF51);
    struct Case {
        QString note;
        const char *expected;
    };
    // The book "Joh" and chapter 3 complete what a reference leaves out: "#16" becomes "Joh 3:16",
    // while "#1.2" gets the book only. A remark from "*" on is dropped, and a note without
    // references gives one blank, not an empty text.
    const Case cases[] = {
        {"#3:16 5:1\\", " Joh 3:16 5:1 "},
        {"#16", " Joh 3:16"},
        {"#Gen 1:1", " Gen 1:1"},
        {"#1.2", " Joh 1.2"},
        {"#16 *see the next" + P + "#Gen 1:1", " Joh 3:16  Gen 1:1"},
        // Consecutive reference lines are one group: only the first is completed.
        {"#16" + P + "#17", " Joh 3:16 17"},
        {"#4:1  4:2", " Joh 4:1 4:2"},
        {"#4:1" + QString(QChar(0xFF50)) + "rest", " Joh 4:1"},
        // A reference inside link text is taken as it stands and starts no group.
        {"see " + QString(L) + "#Gen 2:1" + L + " #5:1", " Gen 2:1 Joh 5:1"},
        {"no references", " "},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PaintXrefs::ExtractAllXrefsFromNote(c.note, "Joh", 3), QString(c.expected)) << c.note.toStdString();
    // The answer covers only the line at the given position: a "#" behind the paragraph mark
    // doesn't count, nor does one inside link text.
    EXPECT_TRUE(PaintXrefs::IsXrefLine("a #b", 0));
    EXPECT_FALSE(PaintXrefs::IsXrefLine("a" + P + "#b", 0));
    EXPECT_FALSE(PaintXrefs::IsXrefLine("a " + QString(L) + "#b" + L, 0));
}

TEST_F(ResultPainterTest, TheCrossReferencesOfAVerse)
{
    auto paint = Painter("KJV", wiXrefs);
    ASSERT_TRUE(PaintXrefs::ProcessCrossReferences(*paint, Db("KJV"), V(42, 3, 1)));
    // Two verses, then their numbers. Only the counted part is compared, so the list may be
    // longer.
    EXPECT_EQ(paint->XrefVerses.mid(0, 3), (QList<int>{2, V(42, 3, 16), V(42, 5, 1)}));
    EXPECT_EQ(ResultPainterReferences(paint->ChapterText), Refs({{42, 3, 16}, {42, 5, 1}}));
    EXPECT_EQ(paint->Caption, Refs({{42, 3, 1}}).first());

    ASSERT_TRUE(PaintXrefs::ProcessCrossReferences(*paint, Db("KJV"), V(42, 4, 2)));
    // "#16" takes the chapter of the verse it belongs to, here John 4. The references keep the
    // order of the note, so Genesis comes after John.
    EXPECT_EQ(ResultPainterReferences(paint->ChapterText), Refs({{42, 4, 16}, {0, 1, 1}}));

    // A verse without a note: no references, the caption still names the verse.
    EXPECT_FALSE(PaintXrefs::ProcessCrossReferences(*paint, Db("KJV"), V(42, 6, 1)));
    EXPECT_EQ(paint->Caption, Refs({{42, 6, 1}}).first());
    // A dictionary's window has no cross references.
    auto dictionary = Painter("Dict", wiXrefs);
    EXPECT_FALSE(PaintXrefs::ProcessCrossReferences(*dictionary, Db("Dict"), V(42, 3, 1)));
    EXPECT_TRUE(dictionary->ChapterText.isEmpty());
    EXPECT_EQ(dictionary->XrefVerses.value(0), 0);
}

TEST_F(ResultPainterTest, VerseListsWithRangesModulesAndTheLimit)
{
    auto paint = Painter("KJV", wiHypertextXrefs);
    // The count of 3 covers the 0 as well, which marks a range between its neighbours: 100, 0, 104
    // shows the five verses 100 to 104.
    ASSERT_TRUE(PaintXrefs::ProcessCrossReferences(*paint, Db("KJV"), {3, 100, 0, 104}, false, "KJV"));
    QStringList expected;
    for (int v = 100; v <= 104; ++v)
        expected << Db("KJV")->VerseNumberToPassage(v, TDataBase::pfVersionAbbreviation, false).trimmed();
    EXPECT_EQ(ResultPainterReferences(paint->ChapterText), expected);
    EXPECT_EQ(paint->Caption, "KJV");

    QList<qint32> many{200};
    for (int v = 1; v <= 200; ++v)
        many << v;
    ASSERT_TRUE(PaintXrefs::ProcessCrossReferences(*paint, Db("KJV"), many, false, "KJV"));
    // Verse lists stop at 127 entries, and here the count itself is cut, unlike the lists of a
    // search.
    EXPECT_EQ(paint->HyperTextVerses.value(0), 127);
    EXPECT_EQ(ResultPainterReferences(paint->ChapterText).size(), 127);

    // -h switches to the module of handle h: Gen 1:2 of Marks, with its own text.
    const qint32 handle = Db("Mks")->FDBHandle;
    // The handle must not be 0: its negative would then be the 0 that marks a range.
    ASSERT_GT(handle, 0);
    ASSERT_TRUE(PaintXrefs::ProcessCrossReferences(*paint, Db("KJV"), {3, 1, -handle, 2}, true, QString()));
    EXPECT_EQ(paint->XrefVerses.mid(0, 4), (QList<int>{3, 1, -handle, 2}));
    EXPECT_TRUE(paint->ChapterText.contains("without form"));
    // The switch counts as an entry but shows no reference: verse 1 comes from the KJV, verse 2
    // from Marks.
    EXPECT_EQ(ResultPainterReferences(paint->ChapterText).size(), 2);
    // A list with a count of 0 has nothing to show and reports false.
    EXPECT_FALSE(PaintXrefs::ProcessCrossReferences(*paint, Db("KJV"), {0}, true, QString()));
}

} // namespace
