// The Hebrew-to-English verse table and the passage rewrite, read against
// the King James module compiled by our own compiler.
#include "CompiledKjvFixture.h"

#include "engine/HebrewVerseMapping.h"
#include "platform/StringList.h"

using HebrewVerseMapping::MapHebrewVerseNumberToEnglishVerseNumber;

namespace {

// Walks the whole table once and keeps only the difference between the English and the Hebrew
// number. A run is a stretch of one constant shift other than 0, so a step from -1 to -2, as at
// 14694 and 14695, starts a new run, while a return to 0 ends one uncounted.
TEST(HebrewVerseMappingTable, RunsAndChangedEntries)
{
    HebrewVerseMapping::InitializationHebrewVerseMapping();
    int changed = 0, runs = 0, previousShift = 0;
    for (int n = 1; n <= HebrewVerseMapping::MappedVerses; ++n) {
        const int shift = MapHebrewVerseNumberToEnglishVerseNumber(n) - n;
        changed += shift != 0;
        runs += shift != 0 && shift != previousShift;
        previousShift = shift;
    }
    EXPECT_EQ(changed, 1774);
    EXPECT_EQ(runs, 111);
    const struct {
        int hebrew, english;
    } cases[] = {
        {1, 1},         {929, 929},     {930, 929},     {961, 960},     {962, 962},     {1712, 1716},
        {4246, 4231},   {10755, 10754}, {10756, 10756}, {10757, 10757}, {10758, 10757}, {14694, 14693},
        {14695, 14693}, {22913, 22909}, {31102, 31102},
    };
    // Two Hebrew verses may share one English verse: 929 and 930 both give 929.
    for (const auto &c : cases)
        EXPECT_EQ(MapHebrewVerseNumberToEnglishVerseNumber(c.hebrew), c.english) << c.hebrew;
    for (int outside : {0, -1, 31103})
        EXPECT_THROW(MapHebrewVerseNumberToEnglishVerseNumber(outside), ERangeError) << outside;
}

// Asking for the option also consumes it: every line holding the word, in either case and with
// other text around it, is taken out, so the second call finds nothing.
TEST(HebrewVerseMappingTable, OptionLine)
{
    TStringList lines;
    lines.SetLines({QStringLiteral("/width 60"), QStringLiteral("  /MapHeb"), QStringLiteral("x /mapheb y")});
    EXPECT_TRUE(HebrewVerseMapping::IsHebrewVerseMapping(lines));
    EXPECT_EQ(lines.ToQStringList(), QStringList{QStringLiteral("/width 60")});
    EXPECT_FALSE(HebrewVerseMapping::IsHebrewVerseMapping(lines));
}

class HebrewPassageTest : public CompiledKjvTest {
protected:
    void SetUp() override
    {
        // A skip or fatal failure in the base SetUp returns only from that function, hence the
        // check before a module is used.
        CompiledKjvTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(DLLCalls::SetMdsPtr(VSN, 0, {}, 1));
        HebrewVerseMapping::InitializationHebrewVerseMapping();
    }

    QString Converted(const TVerseListArray &verses, const QString &reference)
    {
        // The result starts out filled, so an empty answer proves that the call cleared it.
        THT passage;
        passage.xrefs = verses;
        QString result = QStringLiteral("left over");
        HebrewVerseMapping::ConvertHebrewVerseNumberToEnglishVerseNumbering(passage, reference, result);
        return result;
    }
};

TEST_F(HebrewPassageTest, PassagesAreRewrittenInEnglishNumbering)
{
    // Genesis 32:1 in Hebrew numbering is 31:55 in English (the module
    // writes Genesis "Ge" and Matthew "Mt").
    const int gen32_1 = DLLCalls::ReferencePassageToVerseNumber(VSN, 0, QStringLiteral("Gen 32:1"));
    ASSERT_EQ(gen32_1, 930);
    // A list starts with its count, and a 0 between two verses makes them a range. {3, 931, 0,
    // 935} maps to 930-934, which is 32:1-5. A passage that no shift touches keeps the caller's
    // text, "Gen" included; a changed one is written anew with the module's abbreviations.
    const struct {
        TVerseListArray verses;
        const char *reference;
        const char *result;
    } cases[] = {
        {{1, 1}, "Gen 1:1", "Gen 1:1"},
        {{3, 1, 0, 5}, "Gen 1:1-5", "Gen 1:1-5"},
        {{1, 930}, "Gen 32:1", "Ge 31:55"},
        {{3, 931, 0, 935}, "Gen 32:2-6", "Ge 32:1-5"},
        {{3, 929, 0, 932}, "Gen 31:55-32:3", "Ge 31:55-32:2"},
        {{3, 932, 0, 935}, "Gen 32:3-6", "Ge 32:2-5"},
        {{2, 931, 932}, "Gen 32:2,3", "Ge 32:1,2"},
        {{2, 932, 934}, "Gen 32:3,5", "Ge 32:2,4"},
        {{2, 930, 23146}, "x", "Ge 31:55 Mt 1:1"},
        {{1, 31103}, "Gen 99:1", "Gen 99:1 ???"},
        {{0}, "Gen 1:1", ""},
        {{}, "Gen 1:1", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Converted(c.verses, c.reference), QString::fromUtf8(c.result)) << c.reference;
    // Only verse 31103, past the end of the table, is reported; the empty lists pass in silence.
    ASSERT_EQ(Reported().size(), 1);
    EXPECT_TRUE(Reported().first().contains(QStringLiteral("Range Check for passage <Gen 99:1> Process manually.")));
}

} // namespace
