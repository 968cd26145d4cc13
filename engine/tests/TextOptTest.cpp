// The frequent-word cache: saving, loading in both forms, lookups and damage.
#include "engine/BibleDat.h"
#include "engine/TextOpt.h"
#include "platform/Dialogs.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

namespace {

class TextOptTest : public ::testing::Test {
protected:
    QString Folder(const QString &name) { return KyvTest::ScratchDir(name) + "/"; }
    QStringList Reported() const
    {
        QStringList texts;
        for (const auto &request : dialogs->Shown())
            texts << request.Text;
        return texts;
    }

    static TTextOpt Sample(const QString &thirdWord)
    {
        TTextOpt cache;
        cache.Count = 130;
        cache.Key[128] = 300;
        cache.Key[129] = 410;
        cache.Key[130] = 999;
        cache.CaseType[129] = 1;
        cache.Words[128] = "and";
        cache.Words[129] = "Jesus";
        cache.Words[130] = thirdWord;
        return cache;
    }

    mutable Platform::TScopedScriptedDialogs dialogs;
};

} // namespace

TEST_F(TextOptTest, AnsiCacheRoundTrip)
{
    const QString folder = Folder("textopt-ansi");
    ASSERT_TRUE(Sample("unto").SaveCache(folder));
    EXPECT_EQ(KyvTest::ReadAll(folder + "TextOpt.Dat").size(), 13444);
    TTextOpt loaded;
    ASSERT_TRUE(loaded.LoadCache(folder));
    EXPECT_EQ(loaded.Count, 130);
    quint8 caseType = 9;
    QString text;
    ASSERT_TRUE(loaded.FindCacheToken(410, caseType, text));
    EXPECT_EQ(caseType, 1);
    EXPECT_EQ(text, "Jesus");
    ASSERT_TRUE(loaded.FindCacheToken(999, caseType, text));
    EXPECT_EQ(text, "unto");
    EXPECT_EQ(caseType, 0);
    EXPECT_FALSE(loaded.FindCacheToken(411, caseType, text));
    EXPECT_FALSE(loaded.FindCacheToken(127, caseType, text));
    EXPECT_TRUE(Reported().isEmpty());
}

// A loaded cache makes a word only when it is asked for. Words asked for and
// words not asked for save back to the same bytes, in both forms; the cache
// keeps the words it loaded when the file changes afterwards, and an emptied
// cache finds none.
TEST_F(TextOptTest, ALoadedCacheGivesItsWordsFromTheBytesItRead)
{
    for (const QString &third : {QStringLiteral("unto"), QStringLiteral("\u03BB\u03CC\u03B3\u03BF\u03C2")}) {
        const QString folder = Folder("textopt-lazy");
        ASSERT_TRUE(Sample(third).SaveCache(folder));
        const QByteArray written = KyvTest::ReadAll(folder + "TextOpt.Dat");
        TTextOpt loaded;
        ASSERT_TRUE(loaded.LoadCache(folder));
        EXPECT_TRUE(loaded.Words[129].isEmpty());
        quint8 caseType = 0;
        QString text;
        ASSERT_TRUE(loaded.FindCacheToken(410, caseType, text));
        EXPECT_EQ(text, "Jesus");
        EXPECT_EQ(loaded.Words[129], "Jesus");

        const QString again = Folder("textopt-lazy-again");
        ASSERT_TRUE(loaded.SaveCache(again));
        EXPECT_EQ(KyvTest::ReadAll(again + "TextOpt.Dat"), written);

        ASSERT_TRUE(Sample("other").SaveCache(folder));
        ASSERT_TRUE(loaded.FindCacheToken(999, caseType, text));
        EXPECT_EQ(text, third);
        ASSERT_TRUE(loaded.FindCacheToken(300, caseType, text));
        EXPECT_EQ(text, "and");

        loaded.Clear();
        EXPECT_FALSE(loaded.FindCacheToken(300, caseType, text));
        EXPECT_TRUE(loaded.Word(128).isEmpty());
    }
    EXPECT_TRUE(Reported().isEmpty());
}

// The words of a new cache are made at the first write: until then every
// slot reads empty, through the cache and through a constant view of it.
TEST_F(TextOptTest, ANewCacheReadsEveryWordEmptyUntilOneIsWritten)
{
    TTextOpt cache;
    const TTextOpt &view = cache;
    EXPECT_TRUE(view.Words[200].isEmpty());
    EXPECT_TRUE(cache.Word(200).isEmpty());
    cache.Clear();
    EXPECT_TRUE(view.Words[1023].isEmpty());
    cache.Words[200] = "unto";
    EXPECT_EQ(view.Words[200], "unto");
    EXPECT_TRUE(view.Words[201].isEmpty());
    cache.Words.fill("x");
    EXPECT_EQ(view.Words[128], "x");
    cache.Clear();
    EXPECT_TRUE(view.Words[200].isEmpty());
    EXPECT_TRUE(view.Words[128].isEmpty());
}

TEST_F(TextOptTest, UnicodeWordMakesTheWideForm)
{
    const QString folder = Folder("textopt-unicode");
    const QString logos = QStringLiteral("\u03BB\u03CC\u03B3\u03BF\u03C2");
    ASSERT_TRUE(Sample(logos).SaveCache(folder));
    EXPECT_EQ(KyvTest::ReadAll(folder + "TextOpt.Dat").size(), 21508);
    TTextOpt loaded;
    ASSERT_TRUE(loaded.LoadCache(folder));
    quint8 caseType = 0;
    QString text;
    ASSERT_TRUE(loaded.FindCacheToken(999, caseType, text));
    EXPECT_EQ(text, logos);
    ASSERT_TRUE(loaded.FindCacheToken(300, caseType, text));
    EXPECT_EQ(text, "and");
}

TEST_F(TextOptTest, CountOutsideTheSlotsMakesTheCacheUnusable)
{
    for (int count : {127, 1024}) {
        const QString folder = Folder(QStringLiteral("textopt-count-%1").arg(count));
        TTextOpt cache = Sample("unto");
        cache.Count = 130;
        ASSERT_TRUE(cache.SaveCache(folder));
        QByteArray bytes = KyvTest::ReadAll(folder + "TextOpt.Dat");
        ModuleLayout::SetU32(bytes, 0, quint32(count));
        ASSERT_TRUE(KyvTest::WriteAll(folder + "TextOpt.Dat", bytes));
        TTextOpt loaded;
        EXPECT_FALSE(loaded.LoadCache(folder)) << count;
        EXPECT_EQ(loaded.Count, 0);
    }
    // Below the first slot is a small module's empty cache; past the last
    // slot no compiler writes, so it is damage the user hears of.
    ASSERT_EQ(Reported().size(), 1);
    EXPECT_TRUE(Reported()[0].contains("textopt-count-1024/TextOpt.Dat")) << Reported()[0].toStdString();
    EXPECT_TRUE(Reported()[0].contains("it counts 1024 words")) << Reported()[0].toStdString();
}

TEST_F(TextOptTest, MissingFileIsReportedUnlessTheModuleIsLegacy)
{
    const QString folder = Folder("textopt-missing");
    TTextOpt cache;
    EXPECT_FALSE(cache.LoadCache(folder));
    ASSERT_EQ(Reported().size(), 1);
    EXPECT_EQ(Reported()[0], "Unable to Open File " + folder + "TextOpt.Dat");

    TDBControl legacy;
    legacy.LegacyVersion = true;
    TTextOpt legacyCache(&legacy);
    EXPECT_FALSE(legacyCache.LoadCache(folder));
    EXPECT_EQ(Reported().size(), 1);
}

TEST_F(TextOptTest, DamagedFileIsReportedByName)
{
    const QString folder = Folder("textopt-damaged");
    ASSERT_TRUE(Sample("unto").SaveCache(folder));
    const QByteArray bytes = KyvTest::ReadAll(folder + "TextOpt.Dat");
    ASSERT_TRUE(KyvTest::WriteAll(folder + "TextOpt.Dat", bytes.left(5000)));
    TTextOpt loaded;
    EXPECT_FALSE(loaded.LoadCache(folder));
    ASSERT_EQ(Reported().size(), 1);
    EXPECT_TRUE(Reported()[0].contains(folder + "TextOpt.Dat")) << Reported()[0].toStdString();
}

// The look-up is a binary search: keys out of order or below the first word
// code would hand out other words' text, so such a cache is refused.
TEST_F(TextOptTest, KeysOutOfOrderOrNoWordCodesAreDamage)
{
    const struct {
        int slot;
        qint32 key;
    } cases[] = {{129, 300}, {129, 200}, {128, 256}, {130, 0}};
    for (const auto &c : cases) {
        const QString folder = Folder(QStringLiteral("textopt-keys-%1-%2").arg(c.slot).arg(c.key));
        TTextOpt cache = Sample("unto");
        cache.Key[size_t(c.slot)] = c.key;
        ASSERT_TRUE(cache.SaveCache(folder));
        TTextOpt loaded;
        EXPECT_FALSE(loaded.LoadCache(folder)) << c.slot << " " << c.key;
        EXPECT_EQ(loaded.Count, 0);
        ASSERT_FALSE(Reported().isEmpty());
        EXPECT_TRUE(Reported().back().contains(QStringLiteral("slot %1").arg(c.slot))) << Reported().back().toStdString();
    }
    // Keys beyond the module's words are found once the word count is known.
    TTextOpt cache = Sample("unto");
    QString why;
    EXPECT_TRUE(cache.KeysBelow(999, why));
    EXPECT_FALSE(cache.KeysBelow(998, why));
    EXPECT_TRUE(why.contains("slot 130")) << why.toStdString();
}

TEST_F(TextOptTest, DumpListsEverySlot)
{
    const QString folder = Folder("textopt-dump");
    ASSERT_TRUE(Sample("unto").ToStrings(folder + "dump.txt"));
    const QString text = QString::fromUtf8(KyvTest::ReadAll(folder + "dump.txt"));
    EXPECT_EQ(text, "Count: 130\r\n128 300 LowerCase <and>\r\n129 410 UpperCase <Jesus>\r\n130 999 LowerCase <unto>\r\n");
}
