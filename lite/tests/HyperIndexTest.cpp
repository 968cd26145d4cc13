// Hyper-index pairs made by the tests' encoder and read back through the
// catalogue's module folders, sound and damaged.
#include "lite/data/core/Common.h"
#include "lite/data/db/DBHyperIndex.h"
#include "lite/tests/LinkFixture.h"

#include <QFile>

namespace {

// Works on pair number 25 of the dictionary module. The .Dat file holds entries and texts, the
// .Ext file the module lines that the keys refer to.
class HyperIndexTest : public LiteTest::LinkTest {
protected:
    QString Folder() { return DataFolder() + "Dict00"; }
    QString DatPath() { return Folder() + "/" + Common::MakeNoteFileName(QLatin1Char('y'), 25) + ".Dat"; }
    // The order of the modules matters: a key divided by 100000 is the index of its module line,
    // so 0 is "Own" and 3 is "ModC".
    bool Write(const QList<LiteTest::THyperEntry> &entries, const QStringList &modules = {"Own", "ModA", "ModB", "ModC"})
    {
        return LiteTest::WriteHyperIndex(Folder(), 25, entries, modules);
    }
};

TEST_F(HyperIndexTest, EntriesReadBackWithTheirModules)
{
    // 63 characters is the longest text an entry can have, because a locator stores offset * 64 +
    // length.
    const QString long63 = QString(62, QLatin1Char('x')) + "y";
    ASSERT_TRUE(Write({{300042, "Aaron"}, {42, "Abel"}, {7, " Abel, son of Adam"}, {100001, long63}, {5, ""}}));
    QString dat, ext;
    // The abbreviation is found in any case: "dict" leads to the folder of "Dict".
    DBHyperIndex::HyperPaths("dict", 25, dat, ext);
    EXPECT_EQ(dat, DataFolder() + "Dict00/y00025.Dat");
    EXPECT_EQ(ext, DataFolder() + "Dict00/y00025.Ext");
    ASSERT_TRUE(DBHyperIndex::IsHyperIndex("Dict", 25));

    TDBHyperIndex index;
    ASSERT_TRUE(index.Open("Dict", 25));
    ASSERT_EQ(index.Count, 5);
    EXPECT_EQ(index.Modules, (QStringList{"Own", "ModA", "ModB", "ModC"}));
    // The texts begin after a 4-byte count and 8 bytes for each entry: 4 + 5 * 8 = 44.
    EXPECT_EQ(index.IndexDataOffsetInBytes, 44);
    const struct {
        int key;
        QString line;
        bool primary;
    } expected[] = {
        {300042, "Aaron  [ModC]", true},
        {42, "Abel", true},
        {7, " Abel, son of Adam", false},
        {100001, long63 + "  [ModA]", true},
        {5, "", true},
    };
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(index.Key(i), expected[i].key) << i;
        EXPECT_EQ(index.Line(i), expected[i].line) << i;
        EXPECT_EQ(index.IsPrimaryIndexEntry(i), expected[i].primary) << i;
    }
    // Indexes outside 0 to Count - 1 give 0 or an empty string.
    EXPECT_EQ(index.Key(5), 0) << "past the count";
    EXPECT_EQ(index.Line(-1), QString());
}

TEST_F(HyperIndexTest, AnEmptyPairOpensWithNoEntries)
{
    ASSERT_TRUE(Write({}));
    TDBHyperIndex index;
    // A pair with no entries is valid. Open succeeds with a count of 0, unlike a refused pair,
    // where Open gives false.
    ASSERT_TRUE(index.Open("Dict", 25));
    EXPECT_EQ(index.Count, 0);
    EXPECT_EQ(index.Line(0), QString());
}

TEST_F(HyperIndexTest, OneFileMissingIsNoHyperIndex)
{
    ASSERT_TRUE(Write({{1, "A"}}));
    for (const char *extension : {".Ext", ".Dat"}) {
        const QString path = Folder() + "/y00025" + extension;
        const QByteArray kept = LiteTest::ReadAll(path);
        ASSERT_TRUE(QFile::remove(path));
        EXPECT_FALSE(DBHyperIndex::IsHyperIndex("Dict", 25)) << extension;
        TDBHyperIndex index;
        EXPECT_FALSE(index.Open("Dict", 25)) << extension;
        // Puts the removed file back, so that the next round lacks the other file alone.
        ASSERT_TRUE(LiteTest::WriteAll(path, kept));
    }
    EXPECT_FALSE(DBHyperIndex::IsHyperIndex("NoSuch", 25)) << "a module outside the catalogue";
    QString dat, ext;
    DBHyperIndex::HyperPaths("NoSuch", 25, dat, ext);
    EXPECT_TRUE(dat.isEmpty() && ext.isEmpty());
}

// A count beyond the file, a locator past the text area or a key naming no
// module line refuses the pair; nothing is read past its bytes.
TEST_F(HyperIndexTest, DamagedPairsAreRefused)
{
    const QByteArray good = LiteTest::EncodeHyperIndex({{1, "Alpha"}, {200002, "Beta"}});
    // The layout is a 4-byte count, two keys at offsets 4 and 8, two locators at 12 and 16, then
    // "AlphaBeta" at two bytes a character: 9 * 2 = 18.
    ASSERT_EQ(good.size(), 4 + 16 + 18);
    // Returns a copy of the sound file with one 32-bit word replaced, lowest byte first. Each case
    // thus differs from the sound file in one place.
    const auto withWord = [&good](int offset, quint32 value) {
        QByteArray bytes = good;
        for (int i = 0; i < 4; ++i)
            bytes[offset + i] = char(value >> (8 * i));
        return bytes;
    };
    const struct {
        const char *what;
        QByteArray bytes;
        bool opens;
    } cases[] = {
        {"sound", good, true},
        {"empty", QByteArray(), false},
        {"three bytes", QByteArray("\x01\x00\x00", 3), false},
        {"count beyond the file", withWord(0, 3), false},
        {"a huge count", withWord(0, 0x7FFFFFFF), false},
        {"a negative count", withWord(0, 0xFFFFFFFF), false},
        {"a smaller count reads a key as a locator", withWord(0, 1), false},
        {"locator past the text", withWord(16, 9 * 64 + 5), false},
        {"length past the text", withWord(16, 5 * 64 + 5), false},
        {"one text over the whole area", withWord(16, 0 * 64 + 9), true},
        {"a huge locator", withWord(12, 0xFFFFFFFF), false},
        {"a key past the module lines", withWord(8, 900001), false},
        {"a negative key", withWord(4, 0xFFFFFFF0), false},
        {"text area cut", good.left(good.size() - 2), false},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(LiteTest::WriteAll(DatPath(), c.bytes));
        ASSERT_TRUE(LiteTest::WriteAll(Folder() + "/y00025.Ext", "Own\r\nModA\r\nModB\r\n"));
        TDBHyperIndex index;
        EXPECT_EQ(index.Open("Dict", 25), c.opens) << c.what;
        if (c.opens) {
            for (int i = 0; i < index.Count; ++i)
                EXPECT_FALSE(index.Line(i).isEmpty()) << c.what;
        } else {
            // A refused pair must not leave a count behind, or a caller looping to Count would
            // read entries that were never accepted.
            EXPECT_EQ(index.Count, 0) << c.what;
        }
    }
    EXPECT_TRUE(Log().contains("Hyper-index refused: " + DatPath())) << Log().toStdString();
}

} // namespace
