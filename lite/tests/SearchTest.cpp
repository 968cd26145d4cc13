// Occurrence lists and the search engine: the stored list form on byte
// fixtures, the list operations, and queries on the King James module whose
// verse lists are counted again over Kyv's verse dump of the same text.
#include "lite/data/core/DBGlobal.h"
#include "lite/data/core/Global.h"
#include "lite/data/db/DBSearch.h"
#include "lite/data/db/DataBase.h"
#include "lite/tests/LiteTestSupport.h"

#include <QFile>
#include <QRegularExpression>

#include <functional>
#include <memory>

namespace {

using LiteTest::ReaderTest;
using List = QList<qint32>;

QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int v : values)
        bytes += char(v);
    return bytes;
}

class OccurrenceListTest : public ReaderTest {};

TEST_F(OccurrenceListTest, StoredListsDecode)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        int totalVerses;
        List expected;
    };
    const Case cases[] = {
        {"absolute then steps", Bytes({0x81, 0x00, 0x05, 0x02}), 31102, {3, 1, 6, 8}},
        {"two-byte absolute", Bytes({0xFF, 0x7F}), 31102, {1, 127 + 127 * 128}},
        {"three-byte absolutes over 32767 verses", Bytes({0x81, 0x00, 0x01, 0x03, 0x82, 0x01, 0x02}), 70000,
         {3, 32769, 32772, 2 + 128 + 65536}},
        {"a later absolute restarts the steps", Bytes({0x8A, 0x00, 0x01, 0x85, 0x00, 0x01}), 31102, {4, 10, 11, 5, 6}},
        {"zero length", QByteArray(), 31102, {0}},
    };
    for (const Case &c : cases) {
        List list;
        DBRead::ExpandList(c.bytes, c.totalVerses, "/m/Xref.Dat", list);
        EXPECT_EQ(list, c.expected) << c.name;
    }
}

// A damaged list is an error naming the file, never a read past its bytes.
TEST_F(OccurrenceListTest, DamagedListsAreErrorsNamingTheFile)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        int totalVerses;
        const char *text;
    };
    const Case cases[] = {
        {"old format", Bytes({0x05, 0x81, 0x00}), 31102, "obsolete format"},
        {"cut inside a two-byte absolute", Bytes({0x81, 0x00, 0x03, 0x82}), 31102, "cut off"},
        {"cut inside a three-byte absolute", Bytes({0x81, 0x00, 0x01, 0x82, 0x00}), 40000, "cut off"},
        {"past the last verse", Bytes({0x81, 0x00, 0x7F}), 100, "Invalid Verse Number in verse 128"},
        {"verse 0", Bytes({0x80, 0x00}), 31102, "Invalid Verse Number in verse 0"},
    };
    for (const Case &c : cases) {
        List list;
        EXPECT_THROW(DBRead::ExpandList(c.bytes, c.totalVerses, "/m/Xref.Dat", list), SystemError) << c.name;
        const QStringList shown = LiteTest::ShownTexts(**dialogs_);
        ASSERT_FALSE(shown.isEmpty()) << c.name;
        EXPECT_TRUE(shown.last().contains("/m/Xref.Dat")) << shown.last().toStdString();
        EXPECT_TRUE(shown.last().contains(QLatin1String(c.text))) << shown.last().toStdString();
    }
}

TEST_F(OccurrenceListTest, ListsAreCutToTheRangeAndTheTestament)
{
    List range{3, 5, 23146, 31000};
    DBRead::PurgeVersesInXrefList(range, 23146, 31102);
    EXPECT_EQ(range, (List{2, 23146, 31000}));
    List whole{3, 5, 23146, 31000};
    DBRead::PurgeVersesInXrefList(whole, 1, 31102);
    EXPECT_EQ(whole, (List{3, 5, 23146, 31000}));

    struct Case {
        List list;
        bool hebrew;
        List expected;
    };
    for (const Case &c : {Case{{2, 10, 25000}, true, {1, 10}}, Case{{2, 10, 25000}, false, {1, 25000}},
                          Case{{2, 24000, 25000}, false, {2, 24000, 25000}}, Case{{2, 24000, 25000}, true, {0}},
                          Case{{0}, true, {0}}}) {
        List list = c.list;
        DBRead::PurgeVerses(list, 23146, c.hebrew);
        EXPECT_EQ(list, c.expected) << c.hebrew;
    }
}

TEST_F(OccurrenceListTest, ListOperations)
{
    using Op = std::function<void(List &, const List &)>;
    struct Case {
        const char *name;
        Op op;
        List target, other, expected;
    };
    const Case cases[] = {
        {"or", DBSearch::ListOr, {3, 1, 5, 9}, {3, 2, 5, 10}, {5, 1, 2, 5, 9, 10}},
        {"or into empty", DBSearch::ListOr, {0}, {2, 4, 6}, {2, 4, 6}},
        {"and", DBSearch::ListAnd, {4, 1, 5, 9, 12}, {3, 5, 6, 12}, {2, 5, 12}},
        {"and with empty", DBSearch::ListAnd, {2, 1, 5}, {0}, {0}},
        {"not", DBSearch::ListNot, {4, 1, 5, 9, 12}, {3, 5, 6, 12}, {2, 1, 9}},
        {"near 2", [](List &t, const List &o) { DBSearch::ListProximity(t, o, 2); }, {3, 10, 20, 40},
         {4, 1, 12, 19, 50}, {4, 10, 12, 19, 20}},
    };
    for (const Case &c : cases) {
        List target = c.target;
        c.op(target, c.other);
        EXPECT_EQ(target, c.expected) << c.name;
    }
}

// The King James module, opened once for the queries.
class SearchTest : public ReaderTest {
protected:
    static void TearDownTestSuite()
    {
        database_.reset();
        words_.clear();
    }
    void SetUp() override
    {
        ReaderTest::SetUp();
        if (!database_) {
            database_ = std::make_unique<TDataBase>();
            ASSERT_TRUE(database_->Open(LiteTest::FixturesDir() + "/KJV"));
            QFile file(LiteTest::FixturesDir() + "/KJV.verses.txt");
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            static const QRegularExpression word("[\\p{L}\\p{N}]+(?:['\u2019][\\p{L}]+)?");
            words_ = {QStringList()};
            for (const QByteArray &line : file.readAll().split('\n')) {
                if (line.isEmpty())
                    continue;
                QStringList words;
                for (auto it = word.globalMatch(QString::fromUtf8(line.mid(line.indexOf('\t') + 1))); it.hasNext();)
                    words << it.next().captured();
                words_ << words;
            }
        }
        ASSERT_EQ(words_.size(), 31103);
        DBGlobal::GlobalData().ViewStrongsNumbers = false;
    }

    static DBSearch::TSearchResult Search(const QString &text, bool phrase)
    {
        DBSearch::TSearchResult result;
        DBSearch::ExecuteSearch(*database_, text, 1, 31102, nullptr, phrase, result);
        return result;
    }
    // The verses of the dump in which Test holds for the verse's words.
    static List Count(const std::function<bool(const QStringList &)> &test)
    {
        List list{0};
        for (int n = 1; n < words_.size(); ++n)
            if (test(words_.at(n)))
                list << n;
        list[0] = qint32(list.size() - 1);
        return list;
    }
    static std::function<bool(const QStringList &)> Has(const std::function<bool(const QString &)> &word)
    {
        return [word](const QStringList &words) { return std::any_of(words.begin(), words.end(), word); };
    }
    static std::function<bool(const QString &)> Is(const QString &w)
    {
        return [w](const QString &word) { return word.compare(w, Qt::CaseInsensitive) == 0; };
    }
    // The words of a verse in a row, compared without case.
    static std::function<bool(const QStringList &)> Phrase(const QStringList &phrase)
    {
        return [phrase](const QStringList &words) {
            for (qsizetype i = 0; i + phrase.size() <= words.size(); ++i) {
                bool all = true;
                for (qsizetype k = 0; k < phrase.size() && all; ++k)
                    all = phrase[k] == "*" || words[i + k].compare(phrase[k], Qt::CaseInsensitive) == 0;
                if (all)
                    return true;
            }
            return false;
        };
    }
    static List Operate(List a, const List &b, void (*op)(List &, const List &))
    {
        op(a, b);
        return a;
    }

    static std::unique_ptr<TDataBase> database_;
    static QList<QStringList> words_;
};

std::unique_ptr<TDataBase> SearchTest::database_;
QList<QStringList> SearchTest::words_;

TEST_F(SearchTest, WordsAndOperatorsGiveTheVersesOfTheText)
{
    // The King James module folds LORD and GOD into Lord and God; a module
    // without that flag keeps them apart.
    const bool fold = database_->Version.Flag(DBVersion::Offset::LordGodFlg);
    const auto as = [fold](const QString &x) {
        return [fold, x](const QString &w) {
            const bool same = w.compare(x, Qt::CaseInsensitive) == 0;
            return fold ? same : (x == x.toUpper() ? w == x : same && w != x.toUpper());
        };
    };
    const auto love = Count(Has(Is("love")));
    const auto god = Count(Has(as("God")));
    const auto peace = Count(Has(Is("peace")));
    const auto hate = Count(Has(Is("hate")));
    const auto lord = Count(Has(as("LORD")));
    const auto loveAndGod = Operate(love, god, DBSearch::ListAnd);
    struct Case {
        const char *query;
        List expected;
    };
    const Case cases[] = {
        {"love", love},
        {"LORD", lord},
        {"love & God | peace", Operate(loveAndGod, peace, DBSearch::ListOr)},
        {"love ~ hate", Operate(love, hate, DBSearch::ListNot)},
        {"love @0 God", loveAndGod},
        {"love @-3 God", loveAndGod},
        {"love @x God", loveAndGod},
        {"love @31102 peace", Operate(love, peace, DBSearch::ListOr)},
    };
    EXPECT_EQ(Search("love God", false).Verses, loveAndGod);
    for (const Case &c : cases) {
        ASSERT_GT(c.expected[0], 0) << c.query;
        for (const bool phrase : {false, true}) {
            const auto result = Search(c.query, phrase);
            EXPECT_EQ(result.Verses, c.expected) << c.query << (phrase ? " as phrase" : "");
        }
    }
}

TEST_F(SearchTest, NotOperandsAreNeverMarked)
{
    const auto result = Search("love ~ hate", false);
    ASSERT_EQ(result.CtlCount, 1);
    const QString love = database_->SearchKey(result.Ctls[1].LowWordId);
    EXPECT_EQ(love, "Love");
    for (int i = 1; i <= result.Verses[0]; i += 7) {
        List vector = database_->GetBinaryTextVectorForVerse(result.Verses[i]);
        EXPECT_GT(DBSearch::CheckVerseTextForWordOrPhrase(*database_, vector, result.Ctls, 1, result.CtlCount, false), 0);
        for (int k = 1; k <= vector[0]; ++k) {
            if (vector[k] < 0) {
                EXPECT_EQ(database_->SearchKey(-vector[k]), "Love");
            }
        }
    }
}

TEST_F(SearchTest, PhrasesAndGaps)
{
    struct Case {
        const char *query;
        List expected;
    };
    const Case cases[] = {
        {"in the beginning", Count(Phrase({"in", "the", "beginning"}))},
        {"the son of man", Count(Phrase({"the", "son", "of", "man"}))},
        {"the * of man", Count(Phrase({"the", "*", "of", "man"}))},
        {"in ... beginning", Count([](const QStringList &w) {
             const auto in = std::find_if(w.begin(), w.end(), Is("in"));
             return in != w.end() && std::any_of(in + 1, w.end(), Is("beginning"));
         })},
    };
    for (const Case &c : cases) {
        ASSERT_GT(c.expected[0], 0) << c.query;
        EXPECT_EQ(Search(c.query, true).Verses, c.expected) << c.query;
    }
}

TEST_F(SearchTest, WildcardsMatchTheirWordsOnly)
{
    const auto begins = [](const QString &x) {
        return [x](const QString &w) { return w.startsWith(x, Qt::CaseInsensitive); };
    };
    struct Case {
        const char *query;
        QRegularExpression pattern;
        List expected;
    };
    const QRegularExpression::PatternOption i = QRegularExpression::CaseInsensitiveOption;
    const Case cases[] = {
        {"love*", QRegularExpression("^love", i), Count(Has(begins("love")))},
        {"*ness", QRegularExpression("ness$", i),
         Count(Has([](const QString &w) { return w.endsWith("ness", Qt::CaseInsensitive); }))},
        {"l?ve", QRegularExpression("^l.ve$", i),
         Count(Has([](const QString &w) { return w.size() == 4 && QRegularExpression("^l.ve$", QRegularExpression::CaseInsensitiveOption).match(w).hasMatch(); }))},
        {"*ight*", QRegularExpression("ight", i),
         Count(Has([](const QString &w) { return w.contains("ight", Qt::CaseInsensitive); }))},
    };
    for (const Case &c : cases)
        for (const bool phrase : {false, true}) {
            SCOPED_TRACE(std::string(c.query) + (phrase ? " as phrase" : ""));
            const auto result = Search(c.query, phrase);
            EXPECT_EQ(result.Verses, c.expected);
            ASSERT_EQ(result.CtlCount, 1) << "a wildcard stays one word";
            // Every marked word of every found verse matches the pattern.
            for (int n = 1; n <= result.Verses[0]; ++n) {
                List vector = database_->GetBinaryTextVectorForVerse(result.Verses[n]);
                ASSERT_GT(DBSearch::CheckVerseTextForWordOrPhrase(*database_, vector, result.Ctls, 1, 1, phrase), 0);
                for (int k = 1; k <= vector[0]; ++k) {
                    if (vector[k] < 0) {
                        ASSERT_TRUE(c.pattern.match(database_->SearchKey(-vector[k])).hasMatch())
                            << database_->SearchKey(-vector[k]).toStdString() << " in verse " << result.Verses[n];
                    }
                }
            }
        }
    EXPECT_FALSE(database_->SearchKey(database_->FirstNormalToken).isEmpty());
    // «l?ve» matches words of its own length only (no "Lover").
    const auto wildcard = Search("l?ve", false);
    for (int id : wildcard.Ctls[1].WordIds)
        EXPECT_EQ(database_->SearchKey(id).size(), 4) << database_->SearchKey(id).toStdString();
}

// Beside "|" a missing word empties its own operand, as in Kyv: the words
// around it without an operator, a phrase or a hyphenated word find nothing,
// the "or" finds its other operands, an "and" with an empty operand finds
// nothing, and a query of missing words only finds nothing.
TEST_F(SearchTest, AnOrWithAMissingWordFindsItsOtherOperandsOnly)
{
    const List love = Search("love", false).Verses;
    const List peace = Search("peace", false).Verses;
    ASSERT_GT(love[0], 0);
    const struct {
        const char *query;
        List expected;
    } cases[] = {
        {"love | qqzzx", love},
        {"qqzzx | love", love},
        {"qqzzx love | peace", peace},
        {"love qqzzx | peace", peace},
        {"peace | love qqzzx", peace},
        {"in the qqzzx | love", love},
        {"love-qqzzx | peace", peace},
        {"peace | qqzzx-love", peace},
        {"love & qqzzx | peace", peace},
        {"love & peace qqzzx | love", love},
        {"love ~ qqzzx | peace", Operate(love, peace, DBSearch::ListOr)},
        {"qqzzx | zzqqx", List{0}},
    };
    for (const auto &c : cases)
        for (const bool phrase : {false, true})
            EXPECT_EQ(Search(c.query, phrase).Verses, c.expected) << c.query << (phrase ? " as phrase" : "");
    // The found words are marked; the missing one has no entry, nor do the
    // found words of its emptied operand.
    for (const char *query : {"qqzzx | love", "peace qqzzx | love", "love | in the qqzzx", "peace-qqzzx | love"}) {
        const auto result = Search(query, false);
        ASSERT_EQ(result.CtlCount, 1) << query;
        EXPECT_EQ(database_->SearchKey(result.Ctls[1].LowWordId), "Love") << query;
    }
}

TEST_F(SearchTest, AMissingWordStopsTheSearch)
{
    for (const char *query : {"qqzzx", "love qqzzx", "qqzzx*", "*qqzzx", "q?zzx"}) {
        bool phrase = false;
        DBSearch::TSearchResult result;
        EXPECT_FALSE(DBSearch::ExecuteSearch(*database_, query, 1, 31102, nullptr, phrase, result)) << query;
        EXPECT_TRUE(result.Verses.isEmpty()) << query;
        EXPECT_EQ(result.CtlCount, 0) << query;
    }
    bool phrase = true;
    DBSearch::TSearchResult result;
    EXPECT_FALSE(DBSearch::ExecuteSearch(*database_, "  ", 1, 31102, nullptr, phrase, result));
    EXPECT_FALSE(phrase) << "an empty search clears phrase mode";
}

TEST_F(SearchTest, TheRangeBoundsEveryWord)
{
    const int firstNT = database_->Version.FirstNTVerseBase();
    bool phrase = false;
    DBSearch::TSearchResult result;
    ASSERT_TRUE(DBSearch::ExecuteSearch(*database_, "love", firstNT, 31102, nullptr, phrase, result));
    List expected = Count(Has(Is("love")));
    DBRead::PurgeVersesInXrefList(expected, firstNT, 31102);
    EXPECT_EQ(result.Verses, expected);
    const List range{3, 1, 5, expected[1]};
    ASSERT_TRUE(DBSearch::ExecuteSearch(*database_, "love", 1, 31102, &range, phrase, result));
    EXPECT_EQ(result.Verses, (List{1, expected[1]}));
}

class StrongsSearchTest : public ReaderTest {};

// Marks, like the King James module, folds LORD and GOD into Lord and God
// (Gen 1:5 has all four): each form finds both words of its pair.
TEST_F(StrongsSearchTest, CapitalsFoldWithTheFoldingFlag)
{
    TDataBase db;
    ASSERT_TRUE(db.Open(LiteTest::FixturesDir() + "/Marks"));
    ASSERT_TRUE(db.Version.Flag(DBVersion::Offset::LordGodFlg));
    struct Case {
        const char *query;
        List verses;
    };
    for (const auto &[query, verses] : {Case{"LORD", {1, 5}}, Case{"Lord", {1, 5}}, Case{"GOD", {2, 1, 5}},
                                         Case{"god", {2, 1, 5}}}) {
        bool phrase = false;
        DBSearch::TSearchResult result;
        ASSERT_TRUE(DBSearch::ExecuteSearch(db, query, 1, 31102, nullptr, phrase, result)) << query;
        ASSERT_EQ(result.Verses, verses) << query;
        List vector = db.GetBinaryTextVectorForVerse(5);
        EXPECT_EQ(DBSearch::CheckVerseTextForWordOrPhrase(db, vector, result.Ctls, 1, 1, false), 2) << query;
        for (int k = 1; k <= vector[0]; ++k) {
            if (vector[k] < 0) {
                EXPECT_EQ(db.SearchKey(-vector[k]).compare(QLatin1String(query), Qt::CaseInsensitive), 0) << query;
            }
        }
    }
}

// Kyv's answers to the queries of lite/tests/data/Queries.txt, kept by the
// fixture step beside the King James module: the reader finds the same
// verses, except where the two programs read a query differently (said per
// case below).
TEST_F(SearchTest, TheVersesEqualKyvsStoredAnswers)
{
    const QString folder = LiteTest::FixturesDir() + "/KJV.search/";
    QFile file(folder + "Queries.txt");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << folder.toStdString();
    const QStringList queries = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GE(queries.size(), 15);
    for (int n = 1; n <= queries.size(); ++n) {
        QString query = queries.at(n - 1).trimmed();
        // "[Mev] query" asks the modern translation compiled from lite/tests/data/Mev.
        std::unique_ptr<TDataBase> other;
        static const QRegularExpression onModule(QStringLiteral("^\\[([A-Za-z0-9]+)\\] (.*)$"));
        if (const auto m = onModule.match(query); m.hasMatch()) {
            other = std::make_unique<TDataBase>();
            ASSERT_TRUE(other->Open(LiteTest::FixturesDir() + "/" + m.captured(1))) << query.toStdString();
            query = m.captured(2);
        }
        const bool phrase = query.size() > 1 && query.startsWith(u'"') && query.endsWith(u'"');
        if (phrase)
            query = query.mid(1, query.size() - 2);
        DBSearch::TSearchResult result;
        if (other) {
            bool phraseMode = phrase;
            DBSearch::ExecuteSearch(*other, query, 1, other->Version.TotalVerses(), nullptr, phraseMode, result);
        }
        else
            result = Search(query, phrase);
        const QByteArray refused = LiteTest::ReadAll(folder + QString::number(n) + ".err");
        if (query == "love @-3 God") {
            // Kyv refuses "@-3" as no span, naming it as typed; here a distance
            // below 1 joins as "&".
            EXPECT_TRUE(refused.contains("\"@-3\"")) << refused.toStdString();
            EXPECT_EQ(result.Verses, Search("love & God", false).Verses);
            continue;
        }
        if (query == "~ God") {
            // Kyv reads a leading "~" as "every verse without"; here "~" is
            // only "and not" after a first operand, and nothing comes before
            // it. Kyv's answer is the verses the word leaves.
            EXPECT_TRUE(refused.isEmpty()) << refused.toStdString();
            EXPECT_EQ(LiteTest::ReadAll(folder + QString::number(n) + ".txt").count('\n'),
                      31102 - Search("God", false).Verses[0]);
            EXPECT_TRUE(result.Verses.isEmpty() || result.Verses[0] == 0);
            continue;
        }
        if (!refused.isEmpty()) {
            EXPECT_TRUE(result.Verses.isEmpty()) << query.toStdString() << ": Kyv refused it: " << refused.toStdString();
            continue;
        }
        List kyv{0};
        for (const QByteArray &line : LiteTest::ReadAll(folder + QString::number(n) + ".txt").split('\n'))
            if (!line.isEmpty())
                kyv << line.toInt();
        kyv[0] = qint32(kyv.size() - 1);
        EXPECT_EQ(result.Verses, kyv) << query.toStdString() << (phrase ? " (phrase)" : "");
    }
}

// The verses of a module's source, one a line, in verse order: the King
// James text the fixture step read, or the one book of a small module of
// lite/tests/data.
QStringList SourceVerses(const QString &module)
{
    QStringList source;
    if (module == QLatin1String("KJV"))
        return LiteTest::KingJamesSourceVerses();
    for (const QString &line :
         QString::fromUtf8(LiteTest::ReadAll(QStringLiteral(LITE_SOURCE_DIR "/lite/tests/data/") + module + "/Ge"))
             .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        source << line.mid(line.indexOf(u' ') + 1);
    return source;
}

// The verses of Source that hold Pattern, as a verse list (element 0 the count).
List VersesHolding(const QStringList &source, const QRegularExpression &pattern)
{
    List verses{0};
    for (int n = 1; n <= source.size(); ++n)
        if (source.at(n - 1).contains(pattern))
            verses << n;
    verses[0] = qint32(verses.size() - 1);
    return verses;
}

// A hyphenated word is the phrase of its parts, and a word after "\u00BF" is
// the word: each query finds exactly the verses whose source text holds it
// (in any case, never as a part of a longer word), counted here from the
// source files. The parts of a hyphenated word stand side by side whatever
// punctuation stands between them, as Kyv reads them too: "God-ward" is also
// "the man of God, ward over against ward" (Ne 12:24).
TEST_F(SearchTest, HyphenatedWordsAndWordsAfterMarksFindEveryVerseOfTheirSource)
{
    struct Case {
        const char *module;
        QString query;
        QStringList sourceParts;
        int verses;
    };
    const Case cases[] = {
        {"KJV", QStringLiteral("loving-kindness"), {"loving", "kindness"}, 26},
        {"KJV", QStringLiteral("God-ward"), {"God", "ward"}, 4},
        {"KJV", QStringLiteral("Loving\u2010kindness"), {"loving", "kindness"}, 26},
        {"Mev", QStringLiteral("father-in-law"), {"father", "in", "law"}, 2},
        {"Mev", QStringLiteral("\u00BFQui\u00E9n"), {"Qui\u00E9n"}, 2},
        {"Mev", QStringLiteral("\u201C\u00BFqui\u00E9n"), {"Qui\u00E9n"}, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.query.toStdString());
        const QRegularExpression pattern(QStringLiteral("(?<!\\p{L})") +
                                             c.sourceParts.join(QStringLiteral("[^\\p{L}\\p{N}]+")) +
                                             QStringLiteral("(?!\\p{L})"),
                                         QRegularExpression::CaseInsensitiveOption);
        const List expected = VersesHolding(SourceVerses(QLatin1String(c.module)), pattern);
        ASSERT_EQ(expected[0], c.verses);
        TDataBase db;
        ASSERT_TRUE(db.Open(LiteTest::FixturesDir() + "/" + c.module));
        for (const bool phrase : {false, true}) {
            DBSearch::TSearchResult result;
            bool phraseMode = phrase;
            DBSearch::ExecuteSearch(db, c.query, 1, db.Version.TotalVerses(), nullptr, phraseMode, result);
            EXPECT_EQ(result.Verses, expected) << (phrase ? "phrase" : "word");
        }
    }
    // The parts of a hyphenated word must stand side by side: Mev Ge 38:26
    // holds "father", "in" and "law" apart.
    TDataBase mev;
    ASSERT_TRUE(mev.Open(LiteTest::FixturesDir() + "/Mev"));
    DBSearch::TSearchResult apart;
    bool phrase = false;
    DBSearch::ExecuteSearch(mev, QStringLiteral("father & law"), 1, mev.Version.TotalVerses(), nullptr, phrase, apart);
    EXPECT_TRUE(apart.Verses.contains(mev.PassageToVerseNumber(QStringLiteral("Ge 38:26"))));
}

// A word with an apostrophe finds the verses whose source text holds it,
// counted here from the source files with either apostrophe and in any case,
// as Kyv's search does: the query may type "'" where the text has "’" and
// the other way round.
TEST_F(SearchTest, WordsWithApostrophesFindEveryVerseOfTheirSource)
{
    struct Case {
        const char *module;
        QString query;
        const char *sourceWord;
        int verses;
    };
    const Case cases[] = {
        {"KJV", QStringLiteral("LORD's"), "LORD.s", 131},
        {"KJV", QStringLiteral("lord\u2019s"), "LORD.s", 131},
        {"KJV", QStringLiteral("brother\u2019s"), "brother.s", 31},
        {"KJV", QStringLiteral("brother's"), "brother.s", 31},
        {"Mev", QStringLiteral("don't"), "don.t", 4},
        {"Mev", QStringLiteral("Don\u2019t"), "don.t", 4},
        {"Mev", QStringLiteral("brother's"), "brother.s", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.query.toStdString());
        const QStringList source = SourceVerses(QLatin1String(c.module));
        const QRegularExpression word(QStringLiteral("(?<!\\p{L})") +
                                          QString::fromLatin1(c.sourceWord).replace(u'.', QStringLiteral("['\u2019]")) +
                                          QStringLiteral("(?!\\p{L})"),
                                      QRegularExpression::CaseInsensitiveOption);
        const List expected = VersesHolding(source, word);
        ASSERT_EQ(expected[0], c.verses);

        TDataBase db;
        ASSERT_TRUE(db.Open(LiteTest::FixturesDir() + "/" + c.module));
        DBSearch::TSearchResult result;
        bool phrase = false;
        DBSearch::ExecuteSearch(db, c.query, 1, db.Version.TotalVerses(), nullptr, phrase, result);
        EXPECT_EQ(result.Verses, expected);
    }
}

// Marks: Hebrew 430 in Gen 1:1, Hebrew 776 and 8414 in Gen 1:2, Greek 26 in
// Gen 1:5 (its New Testament starts there). A number of 6000 or more is
// Hebrew whether or not it is written with its "0".

TEST_F(StrongsSearchTest, NumbersSearchTheirTestamentAndLeaveTheViewAlone)
{
    TDataBase db;
    ASSERT_TRUE(db.Open(LiteTest::FixturesDir() + "/Marks"));
    DBGlobal::GlobalData().ViewStrongsNumbers = false;
    const bool include = db.FIncludeStrongsNumbers;
    struct Case {
        const char *query;
        bool found;
        List verses;
    };
    for (const Case &c : {Case{"0430", true, {1, 1}}, Case{"430", false, {0}}, Case{"26", true, {1, 5}},
                          Case{"026", false, {0}}, Case{"8414", true, {1, 2}}, Case{"08414", true, {1, 2}},
                          Case{"2717", false, {}}, Case{"3250", false, {}},
                          Case{"9000", false, {}}}) {
        bool phrase = false;
        DBSearch::TSearchResult result;
        EXPECT_EQ(DBSearch::ExecuteSearch(db, c.query, 1, 31102, nullptr, phrase, result), c.found) << c.query;
        EXPECT_EQ(result.Verses, c.verses) << c.query;
        if (c.found) {
            EXPECT_TRUE(result.Strongs) << c.query;
            List vector = db.GetBinaryTextVectorForVerse(result.Verses[1]);
            db.FIncludeStrongsNumbers = true;
            vector = db.GetBinaryTextVectorForVerse(result.Verses[1]);
            db.FIncludeStrongsNumbers = include;
            EXPECT_EQ(DBSearch::CheckVerseTextForWordOrPhrase(db, vector, result.Ctls, 1, 1, false), 1) << c.query;
        }
        EXPECT_FALSE(DBGlobal::GlobalData().ViewStrongsNumbers) << c.query;
        EXPECT_EQ(db.FIncludeStrongsNumbers, include) << c.query;
    }
}

} // namespace
