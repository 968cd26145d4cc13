// The search engine on small module folders: the edge cases, the saved word
// description, and damaged occurrence lists. The King James searches are in
// CompiledKjvSearchTest.cpp.
#include "EngineFixture.h"

#include "core/IOLibSignal.h"
#include "core/NeighbourServices.h"
#include "engine/DLLSrch.h"
#include "engine/DLLVTxt.h"
#include "engine/DLLSrchArea.h"
#include "engine/VersionStd.h"

#include <limits>
#include <vector>

namespace {

// Words as the test modules store them: runs of letters, first letter raised.
QStringList WordsOf(const QString &verse)
{
    QStringList words;
    QString word;
    const auto flush = [&] {
        if (!word.isEmpty())
            words.append(word.at(0).toUpper() + word.mid(1).toLower());
        word.clear();
    };
    for (QChar c : verse) {
        if (c.isLetter())
            word.append(c);
        else
            flush();
    }
    flush();
    return words;
}

QStringList TokenizedVerses(const QStringList &verses)
{
    QStringList out;
    out.reserve(verses.size());
    for (const QString &verse : verses)
        out.append(WordsOf(verse).join(QLatin1Char(' ')));
    return out;
}

struct TVersionChange {
    bool strongs = false;
};

// Makes the module's searches case-insensitive (as compiled modules are)
// and, when asked, gives it Strong's numbers.
void AdjustVersion(const QString &folder, const TVersionChange &change)
{
    TDBControl version;
    ASSERT_TRUE(version.VersionLoad(folder, folder));
    version.SetCaseSensitiveSearchesFlg(false);
    if (change.strongs) {
        version.SetStrongsNumbersFlg(true);
        version.SetStrongsBase(60000);
    }
    ASSERT_TRUE(version.VersionSave(folder));
}

QList<qint32> Verses(const TVerseListArray &result)
{
    if (result.isEmpty())
        return {};
    return result.mid(1, result[0]);
}

class SearchTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        DLLSrch::ClearRange();
        Services::ShellQueries.SearchUserVerseList.Reset();
    }

    void TearDown() override
    {
        EngineTest::TearDown();
    }

    // A module of the given verses, selected as the current Bible.
    void UseModule(const QString &abbr, const QStringList &verses, const TVersionChange &change = {})
    {
        auto source = Source(abbr, TokenizedVerses(verses));
        source.StrongsIndex = change.strongs;
        AddModule(source);
        AdjustVersion(Folder(abbr), change);
        ASSERT_TRUE(DLLCalls::SetMdsPtr(VSN, 0, {}, 1));
    }

    int Search(const QString &query, TVerseListArray &list, bool phrase = false)
    {
        return DLLSrch::DoSearch(query, list, phrase);
    }

    QList<qint32> Found(const QString &query, bool phrase = false)
    {
        TVerseListArray list;
        const int result = Search(query, list, phrase);
        EXPECT_EQ(result, DLLSrch::srFound) << query.toStdString() << " " << DLLSrch::LastSearchError().toStdString();
        return Verses(list);
    }
};

// ---------------------------------------------------------------- small modules

TEST_F(SearchTest, OccurrenceListBytesDecodeToTheirVerses)
{
    QStringList verses(1200, QStringLiteral("filler"));
    for (int v : {5, 6, 200, 1000})
        verses[v - 1] = QStringLiteral("filler zebra");
    UseModule("ZEB", verses);
    bool exact = false;
    const qint32 code = DLLSrch::Find("Zebra", exact);
    ASSERT_TRUE(exact);
    DLLVrsn::ReadFil(code - 257);
    const QByteArray bytes = DLLVrsn::DRead(ModuleLayout::ftXref, quint16(DLLVrsn::CurrentWord.XrefLength),
                                            DLLVrsn::CurrentWord.XrefOffset);
    EXPECT_EQ(bytes.toHex(), QByteArray("850001c801e807"));
    EXPECT_EQ(Found("zebra"), (QList<qint32>{5, 6, 200, 1000}));
}

TEST_F(SearchTest, PhraseSkipsNothingButTheWordsBetween)
{
    UseModule("PHR", {"the big red dog ran", "the red big dog", "big red", "red dog big", "big cat red dog"});
    EXPECT_EQ(Found("big red dog", true), (QList<qint32>{1}));
    EXPECT_EQ(Found("big red dog"), (QList<qint32>{1, 2, 4, 5}));
    // A gap of any number of words, and of exactly one word.
    EXPECT_EQ(Found("big ... dog", true), (QList<qint32>{1, 2, 5}));
    EXPECT_EQ(Found("big * red", true), (QList<qint32>{5}));
    // A phrase followed by an operator and a further term.
    EXPECT_EQ(Found("big red & dog", true), (QList<qint32>{1}));
}

TEST_F(SearchTest, OperatorsOnEmptySides)
{
    UseModule("OPS", {"alpha beta", "beta gamma", "gamma delta", "alpha"});
    TVerseListArray list;
    EXPECT_EQ(Found("alpha | gamma"), (QList<qint32>{1, 2, 3, 4}));
    EXPECT_EQ(Found("alpha ~ beta"), (QList<qint32>{4}));
    EXPECT_EQ(Found("beta @1 delta"), (QList<qint32>{2, 3}));
    EXPECT_EQ(Found("alpha & delta"), QList<qint32>{});
    // An unknown word before "|" leaves the other side.
    EXPECT_EQ(Found("zzzz | delta"), (QList<qint32>{3}));
    EXPECT_EQ(Search("zzzz | yyyy", list), DLLSrch::srFailed);
    EXPECT_EQ(Found(""), QList<qint32>{});
}

TEST_F(SearchTest, ResultCarriesTheWordDescription)
{
    UseModule("DSC", {"one two", "two three"});
    TVerseListArray list;
    ASSERT_EQ(Search("two & three", list), DLLSrch::srFound);
    ASSERT_EQ(list.value(0), 1);
    const int k = (list[2] - 1) / 8;
    EXPECT_EQ(k, 2);
    EXPECT_EQ(list[3], 0);                          // flags: word search, no Strong's
    ASSERT_EQ(list.size(), 4 + 8 * k);
    // Nodes lowest index first: the second node, then the first (index 62196).
    const qint32 *first = list.constData() + 4 + 8;
    EXPECT_EQ(first[DLLSrch::Area::wlink], DLLSrch::Area::NodeIndex(2));
    EXPECT_EQ(first[DLLSrch::Area::wkey], 1);
    EXPECT_EQ(first[DLLSrch::Area::wmarker], DLLSrch::Area::NodeMarker);
    EXPECT_EQ(list[4 + DLLSrch::Area::wkey], 1026);   // second group: 1024 later
}

TEST_F(SearchTest, OldDescriptionIsMovedUpOrRejected)
{
    UseModule("OLD", {"one two", "two three"});
    TVerseListArray list;
    ASSERT_EQ(Search("one two", list), DLLSrch::srFound);
    // The same two nodes as an older, smaller area linked them.
    const int n = list[0];
    list[n + 3 + 8 + DLLSrch::Area::wlink] = DLLSrch::Area::NodeIndex(2) - 31102;
    DLLSrch::SrchLoad("test", list, false);
    EXPECT_EQ(DLLSrch::Area::Field(DLLSrch::Area::NodeIndex(1), DLLSrch::Area::wlink), DLLSrch::Area::NodeIndex(2));
    // A link that points outside the description is an error, not a wild read.
    list[n + 3 + 8 + DLLSrch::Area::wlink] = 100;
    EXPECT_THROW(DLLSrch::SrchLoad("test", list, false), SystemError);
}

TEST_F(SearchTest, StrongsNumbersSearchTheirTestament)
{
    UseModule("STR", {"alpha", "beta"}, {true});
    EXPECT_EQ(Found("01"), (QList<qint32>{1}));
    EXPECT_EQ(Found("03"), (QList<qint32>{1, 2}));
    // Without a leading zero and below 6000 the number is Greek: New Testament only.
    EXPECT_EQ(Found("3"), QList<qint32>{});
}

TEST_F(SearchTest, DamagedStrongsListIsReported)
{
    UseModule("BAD", {"alpha", "beta"}, {true});
    // Break the Strong's lists at the end of Xref.Dat: verse numbers the module lacks.
    DLLCalls::ShutDownAllDatabases();
    const QString xref = Folder("BAD") + QStringLiteral("Xref.Dat");
    QByteArray bytes = KyvTest::ReadAll(xref);
    for (qsizetype i = bytes.size() - 5; i < bytes.size(); ++i)
        bytes[i] = char(0x85);
    ASSERT_TRUE(KyvTest::WriteAll(xref, bytes));
    ASSERT_TRUE(DLLCalls::SetMdsPtr(VSN, 0, {}, 1));
    TVerseListArray list;
    EXPECT_EQ(Search("03", list), DLLSrch::srFailed);
    EXPECT_TRUE(DLLSrch::LastSearchError().contains("Strong's number 03")) << DLLSrch::LastSearchError().toStdString();
    EXPECT_TRUE(DLLSrch::LastSearchError().contains("Xref.Dat"));
    // Even beside "|", damage is not passed over.
    EXPECT_EQ(Search("alpha | 03", list), DLLSrch::srFailed);
}

TEST_F(SearchTest, WordHelpers)
{
    UseModule("HLP", {"alpha beta"});
    EXPECT_EQ(DLLSrch::WildCompare("L!rd", "Lord"), 0);
    EXPECT_EQ(DLLSrch::WildCompare("Lord", "Lord "), 0);
    EXPECT_LT(DLLSrch::WildCompare("Lo", "Lord"), 0);
    EXPECT_GT(DLLSrch::WildCompare("Lz", "La"), 0);
    QString word = "gREAT";
    DLLSrch::FixWord(word);
    EXPECT_EQ(word, "Great");
    word = "LORDS";
    DLLSrch::FixWord(word);
    EXPECT_EQ(word, "LORDS");
    bool exact = false;
    EXPECT_EQ(DLLSrch::Find("Alpha", exact), 257 + 1);   // after the end-of-record token
    EXPECT_TRUE(exact);
    EXPECT_EQ(DLLSrch::Find("Alphz", exact), 257 + 2);
    EXPECT_FALSE(exact);
    // Hot tokens fill slots 5, 6 and 7; the empty slots after them are not words.
    EXPECT_EQ(DLLSrch::HotList("Alpha"), 6);
    EXPECT_EQ(DLLSrch::HotList("Beta"), 7);
    EXPECT_EQ(DLLSrch::HotList("Gamma"), -1);
    EXPECT_EQ(DLLSrch::HotList(""), -1);
}


TEST_F(SearchTest, EngineCallsSelectTheModuleFirst)
{
    UseModule("CAL", {"alpha beta", "beta gamma"});
    DLLCalls::ShutDownAllDatabases();
    TVerseListArray list;
    EXPECT_EQ(DLLSrch::SearchWd(VSN, 0, {}, "gamma beta", list), DLLSrch::srFound);
    EXPECT_EQ(Verses(list), (QList<qint32>{2}));
    EXPECT_EQ(DLLSrch::SearchPh(VSN, 0, {}, "gamma beta", list), DLLSrch::srFound);
    EXPECT_EQ(Verses(list), QList<qint32>{});
    EXPECT_EQ(DLLSrch::SearchPh(VSN, 0, {}, "beta gamma", list), DLLSrch::srFound);
    EXPECT_EQ(Verses(list), (QList<qint32>{2}));
    EXPECT_EQ(list.value(2), 1 + 8 * 2);
    EXPECT_EQ(list.value(3), 1);   // flags: a phrase search
}

TEST_F(SearchTest, WordsMatchWithoutRegardToCase)
{
    UseModule("CAS", {"Alphabet soup", "the alpha and the omega", "ALPHABETIC order"});
    EXPECT_EQ(Found("ALPHA"), (QList<qint32>{2}));
    EXPECT_EQ(Found("alpha*"), (QList<qint32>{1, 2, 3}));
    EXPECT_EQ(Found("*BET"), (QList<qint32>{1}));
    EXPECT_EQ(Found("*phab*"), (QList<qint32>{1, 3}));
    EXPECT_EQ(Found("?mega"), (QList<qint32>{2}));
    EXPECT_EQ(Found("alph?"), (QList<qint32>{2}));
}

TEST_F(SearchTest, UserVerseListTakesThePlaceOfTheRange)
{
    UseModule("USR", {"alpha beta", "beta gamma", "gamma delta", "alpha"});
    const TVerseListArray saved = KyvTypes::SearchVerseList;
    KyvTypes::SearchVerseList = {2, 2, 4};
    Services::ShellQueries.SearchUserVerseList.Set([] { return true; });
    DLLSrch::SetRange(3, 3);   // ignored while the user list is searched
    EXPECT_EQ(Found("alpha"), (QList<qint32>{4}));
    EXPECT_EQ(Found("~ alpha"), (QList<qint32>{2}));
    Services::ShellQueries.SearchUserVerseList.Reset();
    KyvTypes::SearchVerseList = saved;
    DLLSrch::ClearRange();
    // A doubled "~" negates twice.
    EXPECT_EQ(Found("~ ~ alpha"), (QList<qint32>{1, 4}));
}


TEST_F(SearchTest, WildcardPhraseMarksEachMatchingWordByItsOwnCode)
{
    // Every word of this module is a hot token, written in the text by its own code.
    UseModule("HOT", {"the big dog", "thee big dog", "their dog big", "them dog"});
    EXPECT_EQ(Found("the* big", true), (QList<qint32>{1, 2}));
    EXPECT_EQ(Found("*e*"), (QList<qint32>{1, 2, 3, 4}));
    EXPECT_EQ(Found("*em"), (QList<qint32>{4}));
    EXPECT_EQ(Found("*e* dog", true), (QList<qint32>{3, 4}));
    EXPECT_EQ(Found("th?? dog", true), (QList<qint32>{4}));
}

// ---------------------------------------------------------------- the query as typed

TEST_F(SearchTest, AQueryWithoutAWordIsRefused)
{
    UseModule("NOW", {"the big dog", "a small cat"});
    for (const char *query : {"*", "**", "...", "\"* *\"", "\u2026", "* \u2026 *", "~ *"}) {
        TVerseListArray list;
        EXPECT_EQ(Search(QString::fromUtf8(query), list), DLLSrch::srFailed) << query;
        EXPECT_TRUE(DLLSrch::LastSearchError().contains("holds no word")) << query << ": "
                                                                           << DLLSrch::LastSearchError().toStdString();
    }
    // A gap beside a word is still a gap, and "?" is a letter of a word.
    EXPECT_EQ(Found("big * dog"), (QList<qint32>{1}));
    EXPECT_EQ(Found("???"), (QList<qint32>{1, 2}));
    EXPECT_EQ(Found("a ... cat", true), (QList<qint32>{2}));
}

TEST_F(SearchTest, ErrorsNameTheWordAsTyped)
{
    UseModule("NAM", {"the horse", "faith without works"});   // no word with "'s"
    const struct {
        const char *Query;
        const char *Named;
    } cases[] = {
        {"*'s", "\"*'s\""},              // the apostrophe stays with its word
        {"faith @-3 works", "\"@-3\""},  // a minus sign makes no span
        {"faith @-x works", "\"@-x\""},
        {"big-zzz", "\"big-zzz\""},      // a hyphenated word is named whole
        {"horse & Beth-el-zzz", "\"Beth-el-zzz\""},
    };
    for (const auto &c : cases) {
        TVerseListArray list;
        EXPECT_EQ(Search(QString::fromUtf8(c.Query), list), DLLSrch::srFailed) << c.Query;
        EXPECT_TRUE(DLLSrch::LastSearchError().contains(QString::fromUtf8(c.Named)))
            << c.Query << ": " << DLLSrch::LastSearchError().toStdString();
    }
}

TEST_F(SearchTest, ASuffixWithAnApostropheFindsEitherApostrophe)
{
    // The test modules keep letters only, so the apostrophes are written here.
    UseModule("APO", {"the horse"});
    QString error;
    EXPECT_EQ(DLLSrch::Area::SplitQuery("*'s", error), QStringList{"*'s"});
    EXPECT_EQ(DLLSrch::Area::SplitQuery(u"*\u2019s"_qs, error), QStringList{u"*\u2019s"_qs});
    EXPECT_EQ(DLLSrch::Area::SplitQuery("* 's", error), (QStringList{"*", "s"}));
}

TEST_F(SearchTest, AHyphenatedWordIsAPhraseOfItsParts)
{
    UseModule("HYP", {"Jacob went up to Beth-el and built an altar",
                      "Beth-lehem in Judah, where El dwelt",
                      "el and beth and altar",
                      "his father-in-law came to him",
                      "his son-in-law and his father",
                      "in the law of his father",
                      "the altar at Beth el"});
    QString error;
    EXPECT_EQ(DLLSrch::Area::SplitQuery("Beth-el", error), (QStringList{"Beth", "-", "el"}));
    EXPECT_EQ(DLLSrch::Area::SplitQuery("big -dog - cat-", error), (QStringList{"big", "dog", "cat"}));
    EXPECT_EQ(Found("Beth-el"), (QList<qint32>{1, 7}));
    EXPECT_EQ(Found("Beth el"), (QList<qint32>{1, 2, 3, 7}));   // two words anywhere
    EXPECT_EQ(Found("father-in-law"), (QList<qint32>{4}));
    EXPECT_EQ(Found("father in law"), (QList<qint32>{4, 5, 6}));
    // The other words of its group stand anywhere; operators keep their sense.
    EXPECT_EQ(Found("altar Beth-el"), (QList<qint32>{1, 7}));
    EXPECT_EQ(Found("Jacob Beth-el"), (QList<qint32>{1}));
    EXPECT_EQ(Found("Beth-el | Judah"), (QList<qint32>{1, 2, 7}));
    EXPECT_EQ(Found("Judah | Beth-el"), (QList<qint32>{1, 2, 7}));
    // In a phrase the parts are words of the phrase.
    EXPECT_EQ(Found("up to Beth-el", true), (QList<qint32>{1}));
    EXPECT_EQ(Found("son-in-law and", true), (QList<qint32>{5}));

    // The saved description marks the parts side by side, not every "el".
    TVerseListArray list;
    ASSERT_EQ(Search("Beth-el", list), DLLSrch::srFound);
    DLLSrch::SrchLoad("test", list, false);
    DLLVTxt::Getext(VSN, 0, 1);
    EXPECT_GT(DLLSrch::CheckTxt(), 0);
    DLLVTxt::Getext(VSN, 0, 3);
    EXPECT_EQ(DLLSrch::CheckTxt(), 0);
}

// ---------------------------------------------------------------- the work area

TEST_F(SearchTest, AWildcardMatchingEveryWordOfALargeVocabularyFits)
{
    // 9000 words ending in "s" between 9000 ending in "t", one a verse: a
    // node for each match (they are never neighbours) is more than the
    // smallest area holds beside its lists.
    QStringList verses;
    for (int i = 0; i < 9000; ++i) {
        const QString stem = QStringLiteral("q") + QChar(u'a' + i / 676) + QChar(u'a' + i / 26 % 26) + QChar(u'a' + i % 26);
        verses << stem + QStringLiteral("s") << stem + QStringLiteral("t");
    }
    UseModule("BIG", verses);
    EXPECT_EQ(Found("*s").size(), 9000);
    EXPECT_EQ(Found("q???s").size(), 9000);
    EXPECT_EQ(Found("q*").size(), 18000);
    EXPECT_GE(int(DLLInit::ListArea->size()), DLLSrch::Area::SearchAreaSize(18000, 18000));
}

// A search reads nothing in the list area it has not written itself: what
// an earlier search left there, or any value at all, gives every query the
// same verses, the same saved description and the same failure.
TEST_F(SearchTest, WhatTheAreaHeldBeforeNeverChangesASearch)
{
    UseModule("AREA", {"in the beginning was the word",    "and the word was with god",
                       "the light shineth in darkness",   "and the darkness comprehended it not",
                       "there was a man sent from god",   "the same came for a witness",
                       "he was not that light",           "that was the true light",
                       "he was in the world",             "the world was made by him",
                       "and the world knew him not",      "he came unto his own"});
    struct TQuery {
        const char *text;
        bool phrase;
    };
    const TQuery queries[] = {
        {"word", false},           {"the word", true},       {"was the", true},         {"light & world", false},
        {"light | god", false},    {"was ~ the", false},     {"~ world", false},        {"he @1 not", false},
        {"light @3 darkness", false}, {"wor*", false},       {"*ness", false},          {"w?s", false},
        {"the ... word", true},    {"the * word", true},     {"zebra", false},          {"zebra | god", false},
        {"god & zebra", false},    {"he was & not", true},   {"in the world | light", false},
    };
    struct TOutcome {
        int result;
        TVerseListArray list;
        QString error;
        bool operator==(const TOutcome &) const = default;
    };
    const auto run = [this](const TQuery &query) {
        TOutcome outcome;
        outcome.result = Search(QString::fromUtf8(query.text), outcome.list, query.phrase);
        outcome.error = DLLSrch::LastSearchError();
        return outcome;
    };
    // Each query first on an area just made (zero), then on an area filled
    // with values that read as counts, verses, "not loaded" or node links.
    DLLInit::ListArea.reset();
    ASSERT_EQ(run(queries[0]).result, DLLSrch::srFound);
    std::vector<TOutcome> fresh;
    for (const TQuery &query : queries) {
        DLLInit::ListArea.reset();
        fresh.push_back(run(query));
    }
    EXPECT_EQ(Verses(fresh[0].list), (QList<qint32>{1, 2}));
    EXPECT_EQ(Verses(fresh[4].list), (QList<qint32>{2, 3, 5, 7, 8}));
    EXPECT_EQ(fresh[14].result, DLLSrch::srFailed);
    for (const qint32 fill : {qint32(0x7F7F), qint32(-1), qint32(0), qint32(1), qint32(2), qint32(12), qint32(62204),
                              qint32(0x40000000), std::numeric_limits<qint32>::min()}) {
        for (size_t i = 0; i < std::size(queries); ++i) {
            DLLInit::ListInit();
            std::fill(DLLInit::ListArea->begin(), DLLInit::ListArea->end(), fill);
            EXPECT_EQ(run(queries[i]), fresh[i]) << queries[i].text << " after the area held " << fill;
        }
    }
    // After every other query, as a program searches one query after another.
    for (size_t i = 0; i < std::size(queries); ++i)
        for (size_t j = 0; j < std::size(queries); ++j) {
            run(queries[j]);
            EXPECT_EQ(run(queries[i]), fresh[i]) << queries[i].text << " after " << queries[j].text;
        }
    // A saved description loaded into an area that held something else marks
    // the same words.
    for (const qint32 fill : {qint32(0x7F7F), qint32(-1), qint32(1)}) {
        DLLInit::ListInit();
        std::fill(DLLInit::ListArea->begin(), DLLInit::ListArea->end(), fill);
        DLLSrch::SrchLoad("test", fresh[1].list, false);
        DLLVTxt::Getext(VSN, 0, 1);
        EXPECT_EQ(DLLSrch::CheckTxt(), 1) << fill;
    }
}

TEST_F(SearchTest, TheAreaSizeFollowsTheModule)
{
    using DLLSrch::Area::SearchAreaSize;
    EXPECT_EQ(SearchAreaSize(0, 0), TVerseListSize);
    EXPECT_GE(SearchAreaSize(28000, 31102), 2 * 31103 + 8 * 28000);
    // A damaged count asks for no more than a bounded area.
    EXPECT_EQ(SearchAreaSize(qint64(1) << 40, qint64(1) << 40), SearchAreaSize(qint64(1) << 20, 62204));
}

TEST_F(SearchTest, ADescriptionFromASmallerAreaIsMovedToThisOne)
{
    UseModule("MOV", {"one two", "two three"});
    TVerseListArray list;
    ASSERT_EQ(Search("one two", list), DLLSrch::srFound);
    DLLInit::ListInit(200000);   // as after a search of a module of many words
    ASSERT_EQ(DLLSrch::Area::Top(), 199999);
    DLLSrch::SrchLoad("test", list, false);
    EXPECT_EQ(DLLSrch::Area::Field(DLLSrch::Area::NodeIndex(1), DLLSrch::Area::wlink), DLLSrch::Area::NodeIndex(2));
    DLLVTxt::Getext(VSN, 0, 1);
    EXPECT_EQ(DLLSrch::CheckTxt(), 1);
}

} // namespace
