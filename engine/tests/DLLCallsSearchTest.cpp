// Search hits, the word wheel and right-to-left reversal, on the King James
// module compiled by our own compiler and on small texts.
#include "CompiledKjvFixture.h"

#include "core/DllMisc.h"
#include "engine/DLLCallsSearch.h"
#include "engine/DLLSrch.h"

#include <QRegularExpression>

namespace {

using namespace DLLCallsSearch;

TEST(DLLCallsSearchReverseTest, CharactersAndWords)
{
    struct Case {
        QString text;
        bool characters, words;
        QString expected;
    } cases[] = {
        {"abc def", true, false, "fed cba"},
        {"one two  three", false, true, "three two one"},
        // Quotes do not group: each word keeps the quote it carried.
        {"a \"b c\" d", false, true, "d c\" \"b a"},
        {"ab cd", true, true, "ba dc"},
        {"", true, true, ""},
    };
    for (const Case &c : cases) {
        QString text = c.text;
        Reverse(text, c.characters, c.words);
        EXPECT_EQ(text, c.expected) << c.text.toStdString();
    }
}

TEST(DLLCallsSearchReverseTest, FootnotesOfRightToLeftText)
{
    EXPECT_EQ(FormatFootnoteForHebrew(QStringLiteral("{a b\\@\\@c}")), QStringLiteral("{ c \\@\\@ b a}"));
    EXPECT_EQ(FormatFootnoteForHebrew(QStringLiteral("x y {one two} z {three}")),
              QStringLiteral("x y { two one} z { three}"));
    // An unclosed brace is copied as it stands.
    EXPECT_EQ(FormatFootnoteForHebrew(QStringLiteral("x {open")), QStringLiteral("x {open"));
    EXPECT_EQ(FormatFootnoteForHebrew(QString()), QString());
}

class DLLCallsSearchKjvTest : public CompiledKjvTest {
protected:
    TVerseListArray Query(const QString &words)
    {
        TVerseListArray list;
        EXPECT_EQ(DLLSrch::SearchWd(VSN, 0, {}, words, list), DLLSrch::srFound);
        return list;
    }

    // Every word of the verse's source, as the hit text marks it.
    static QStringList MarkedWords(const QString &hit)
    {
        QStringList words;
        static const QRegularExpression marked(QStringLiteral("\\\\_([^\\\\]*)\\\\_"));
        for (auto it = marked.globalMatch(hit); it.hasNext();)
            words << it.next().captured(1);
        return words;
    }
};

TEST_F(DLLCallsSearchKjvTest, HitsMarkEveryOccurrenceAndNothingElse)
{
    const TVerseListArray list = Query(QStringLiteral("God"));
    for (int verse = 1; verse <= 5; ++verse) {
        QString text;
        const int result = VerseSch(VSN, 0, verse, {}, text, list, fmXref, true, true, {});
        const int occurrences = int(KyvTest::KjvVerses()[verse - 1].count(QStringLiteral("God")));
        if (occurrences == 0) {
            EXPECT_EQ(result, vsNoMatch) << verse;
            EXPECT_TRUE(text.isEmpty()) << verse;
            continue;
        }
        ASSERT_EQ(result, vsMatch) << verse;
        EXPECT_EQ(MarkedWords(text), QStringList(occurrences, QStringLiteral("God"))) << text.toStdString();
        EXPECT_TRUE(text.startsWith(QStringLiteral("||\\!\uFF43Ge 1:") + QString::number(verse))) << text.toStdString();
        EXPECT_TRUE(DLLInit::SearchHitText.isEmpty());
    }
}

TEST_F(DLLCallsSearchKjvTest, MatchTestsAndRefusals)
{
    const TVerseListArray list = Query(QStringLiteral("God"));
    EXPECT_EQ(VerseHit(VSN, 0, 1, {}, list, {}), vsMatch);
    EXPECT_TRUE(DLLInit::SearchHitText.isEmpty());
    // Gen 1:13 has no "God".
    EXPECT_EQ(VerseHit(VSN, 0, 13, {}, list, {}), vsNoMatch);
    QString text = QStringLiteral("old");
    EXPECT_EQ(VerseSch(VSN, 0, 1, {}, text, TVerseListArray{1}, fmXref, true, true, {}), vsNoMatch);
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(VerseSch(VSN, 0, 1, {}, text, list, fmXref, false, true, {}), vsMatch);
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(VerseSch(VSN, 0, 99999, {}, text, list, fmXref, true, true, {}), vsInvalidNumber);
}

// A search window restored with its desktop shows its saved search before
// any search of the new run has made the search area: the hits are marked as
// they were.
TEST_F(DLLCallsSearchKjvTest, SavedSearchShowsBeforeAnySearchOfTheRun)
{
    TVerseListArray list = Query(QStringLiteral("God"));
    DLLSrch::SrchUnld(list);
    QString before;
    ASSERT_EQ(VerseSch(VSN, 0, 1, {}, before, list, fmXref, true, true, {}), vsMatch);

    // The work areas as a new run has them: no search area yet.
    DLLInit::FreeWorkAreas();
    DLLInit::Initial();
    ASSERT_FALSE(DLLInit::ListArea);
    QString text;
    ASSERT_EQ(VerseSch(VSN, 0, 1, {}, text, list, fmXref, true, true, {}), vsMatch);
    EXPECT_EQ(text, before);
    EXPECT_EQ(MarkedWords(text), QStringList{QStringLiteral("God")});
    // Saving a search before any search has nothing to save but its flags.
    DLLInit::FreeWorkAreas();
    DLLInit::Initial();
    TVerseListArray none{0};
    DLLSrch::SrchUnld(none);
    EXPECT_EQ(none.size(), 3);
}

TEST_F(DLLCallsSearchKjvTest, BoldTurnsToItalicsAfterThePrefix)
{
    // "LORD" is not bold in this module; the hit code itself stays.
    const TVerseListArray list = Query(QStringLiteral("light"));
    QString text;
    ASSERT_EQ(VerseSch(VSN, 0, 4, {}, text, list, fmXref, true, true, {}), vsMatch);
    EXPECT_FALSE(text.contains(QLatin1String("\\\\"))) << text.toStdString();
    EXPECT_EQ(MarkedWords(text).size(), 2) << text.toStdString();
}

// The words of the module after the first one with Letter, read one by one
// from Tokens.Dat, that share Letter and the Soundex code.
QStringList PlainWalk(QChar letter, int soundex)
{
    QStringList found;
    const TKyv &kyv = DLLVrsn::MdsPtr->Kyv;
    for (int i = 0; i < kyv.indexsize; ++i) {
        DLLVrsn::ReadFil(i);
        const QString &w = kyv.TokenString;
        if (!w.isEmpty() && w[0] == letter && DllMisc::Soundex(w) == soundex)
            found << w;
    }
    return found;
}

TEST_F(DLLCallsSearchKjvTest, WordWheelGivesTheSoundAlikesOfALetter)
{
    for (const QString &start : {QStringLiteral("sabath"), QStringLiteral("Zion"), QStringLiteral("abraham")}) {
        QString word = start;
        ASSERT_EQ(WordSX(VSN, 0, word, true), wxFound);
        QString fixed = start;
        DLLSrch::FixWord(fixed);
        EXPECT_EQ(word, fixed.left(1));
        QStringList wheel;
        int result = wxFound;
        while ((result = WordSX(VSN, 0, word, false)) == wxFound)
            wheel << word;
        EXPECT_TRUE(result == wxOtherLetter || result == wxEndOfList) << start.toStdString();
        EXPECT_EQ(wheel, PlainWalk(fixed[0], DllMisc::Soundex(fixed))) << start.toStdString();
        EXPECT_FALSE(wheel.isEmpty());
    }
}

TEST_F(DLLCallsSearchKjvTest, WordWheelStartingPastEveryWordReadsNothing)
{
    QString word = QString(QChar(0xFFEE)) + QStringLiteral("x");
    ASSERT_EQ(WordSX(VSN, 0, word, true), wxFound);
    EXPECT_EQ(WordSX(VSN, 0, word, false), wxEndOfList);
    EXPECT_EQ(WordSX(VSN, 0, word, false), wxEndOfList);
}

} // namespace
