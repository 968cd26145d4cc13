#include "textwin/OpenTypeLayout.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace OpenTypeLayoutTestUnit {

using namespace OpenTypeLayout;

namespace {

// Big-endian words, as the font tables store them.
QByteArray Words(std::initializer_list<int> words)
{
    QByteArray bytes;
    for (int w : words) {
        bytes.append(char((w >> 8) & 0xFF));
        bytes.append(char(w & 0xFF));
    }
    return bytes;
}

// A layout table (GSUB or GPOS, version 1.0) with one feature Tag that uses
// one lookup of Type whose single subtable is Subtable.
QByteArray LayoutTable(const char *tag, int type, const QByteArray &subtable)
{
    // header 10 bytes | feature list at 10: count, record (tag, offset 8), feature (params, 1 index 0)
    // | lookup list at 24: count, offset 4 | lookup at 28: type, flags, 1 subtable at offset 8 | subtable at 36
    QByteArray table = Words({1, 0, 0, 10, 24});
    table += Words({1});
    table += QByteArray(tag, 4);
    table += Words({8, 0, 1, 0});
    table += Words({1, 4});
    table += Words({type, 0, 1, 8});
    table += subtable;
    return table;
}

std::vector<int> Marked(const std::vector<bool> &glyphs)
{
    std::vector<int> marked;
    for (std::size_t g = 0; g < glyphs.size(); ++g)
        if (glyphs[g])
            marked.push_back(int(g));
    return marked;
}

} // namespace

TEST(OpenTypeLayout, LigatureRulesOfADefaultFeatureMarkTheirFirstGlyphs)
{
    // Ligature substitution format 1; coverage (format 1) at offset 6 lists glyphs 5 and 9.
    const QByteArray ligatures = Words({1, 6, 0, 1, 2, 5, 9});
    std::vector<bool> glyphs;
    ASSERT_TRUE(AddShapingStartGlyphs(LayoutTable("liga", 4, ligatures), false, {}, glyphs));
    EXPECT_EQ(Marked(glyphs), (std::vector<int>{5, 9}));
}

TEST(OpenTypeLayout, FeaturesThatAreOffByDefaultAndKerningAddNothing)
{
    const QByteArray single = Words({1, 6, 0, 1, 1, 20});
    for (const char *tag : {"smcp", "onum", "ss01", "dlig"}) {
        std::vector<bool> glyphs;
        ASSERT_TRUE(AddShapingStartGlyphs(LayoutTable(tag, 1, single), false, {}, glyphs)) << tag;
        EXPECT_TRUE(Marked(glyphs).empty()) << tag;
    }
    std::vector<bool> glyphs;
    ASSERT_TRUE(AddShapingStartGlyphs(LayoutTable("kern", 2, single), true, {}, glyphs));
    EXPECT_TRUE(Marked(glyphs).empty());
}

TEST(OpenTypeLayout, CoverageRangesAndExtensionLookupsAreFollowed)
{
    // Single substitution format 1 with a coverage of format 2: glyphs 30..32.
    const QByteArray rangeSubtable = Words({1, 6, 0, 2, 1, 30, 32, 0});
    std::vector<bool> glyphs;
    ASSERT_TRUE(AddShapingStartGlyphs(LayoutTable("ccmp", 1, rangeSubtable), false, {}, glyphs));
    EXPECT_EQ(Marked(glyphs), (std::vector<int>{30, 31, 32}));

    // An extension (type 7) pointing 8 bytes on to a ligature subtable.
    const QByteArray extension = Words({1, 4, 0, 8}) + Words({1, 6, 0, 1, 1, 44});
    glyphs.clear();
    ASSERT_TRUE(AddShapingStartGlyphs(LayoutTable("liga", 7, extension), false, {}, glyphs));
    EXPECT_EQ(Marked(glyphs), (std::vector<int>{44}));
}

TEST(OpenTypeLayout, ChainedRulesStartAtTheirFirstInputGlyph)
{
    // Chained context format 3: one backtrack coverage (glyph 7), one input
    // coverage (glyph 8), no lookahead, no lookups.
    const QByteArray chained = Words({3, 1, 14, 1, 20, 0, 0}) + Words({1, 1, 7}) + Words({1, 1, 8});
    std::vector<bool> glyphs;
    ASSERT_TRUE(AddShapingStartGlyphs(LayoutTable("calt", 6, chained), false, {}, glyphs));
    EXPECT_EQ(Marked(glyphs), (std::vector<int>{8}));

    // The same rule in the positioning table is type 8; cursive attachment (3) marks its coverage.
    glyphs.clear();
    ASSERT_TRUE(AddShapingStartGlyphs(LayoutTable("curs", 8, chained), true, {}, glyphs));
    EXPECT_EQ(Marked(glyphs), (std::vector<int>{8}));
}

TEST(OpenTypeLayout, UnknownOrDamagedTablesAreRefused)
{
    std::vector<bool> glyphs;
    EXPECT_TRUE(AddShapingStartGlyphs(QByteArray(), false, {}, glyphs)) << "a font without the table";
    // A coverage format that does not exist.
    EXPECT_FALSE(AddShapingStartGlyphs(LayoutTable("liga", 4, Words({1, 6, 0, 3, 1, 5})), false, {}, glyphs));
    // A lookup type the substitution table does not have.
    EXPECT_FALSE(AddShapingStartGlyphs(LayoutTable("liga", 9, Words({1, 6, 0, 1, 1, 5})), false, {}, glyphs));
    // Cut short inside the coverage.
    const QByteArray cut = LayoutTable("liga", 4, Words({1, 6, 0, 1, 3, 5}));
    EXPECT_FALSE(AddShapingStartGlyphs(cut, false, {}, glyphs));
    // Version 1.1 with feature variations.
    const QByteArray varied = Words({1, 1, 0, 14, 28, 0, 40}) + Words({0, 0});
    EXPECT_FALSE(AddShapingStartGlyphs(varied, false, {}, glyphs));
    EXPECT_FALSE(AddShapingStartGlyphs(Words({2, 0, 0, 10, 24}), false, {}, glyphs)) << "unknown major version";
}

TEST(OpenTypeLayout, MarkClassOfBothClassDefinitionFormats)
{
    // GDEF 1.0, glyph class definition at 12: format 1 from glyph 3, classes 1, 3, 2, 3.
    std::vector<bool> glyphs;
    ASSERT_TRUE(AddMarkGlyphs(Words({1, 0, 12, 0, 0, 0}) + Words({1, 3, 4, 1, 3, 2, 3}), glyphs));
    EXPECT_EQ(Marked(glyphs), (std::vector<int>{4, 6}));
    // Format 2: glyphs 10..12 class 3, 13..14 class 1.
    glyphs.clear();
    ASSERT_TRUE(AddMarkGlyphs(Words({1, 0, 12, 0, 0, 0}) + Words({2, 2, 10, 12, 3, 13, 14, 1}), glyphs));
    EXPECT_EQ(Marked(glyphs), (std::vector<int>{10, 11, 12}));
    glyphs.clear();
    EXPECT_TRUE(AddMarkGlyphs(Words({1, 0, 0, 0, 0, 0}), glyphs)) << "no class definition";
    EXPECT_FALSE(AddMarkGlyphs(Words({1, 0, 12, 0, 0, 0}) + Words({2, 2, 10}), glyphs)) << "cut short";
}

namespace {

std::vector<bool> Possible(std::initializer_list<int> glyphs)
{
    std::vector<bool> possible(300, false);
    for (int g : glyphs)
        possible[std::size_t(g)] = true;
    return possible;
}

} // namespace

TEST(OpenTypeLayout, RulesThatNeedAGlyphPlainTextLacksDoNotStart)
{
    // Chained context format 3: input glyph 8 followed by a glyph of the
    // lookahead coverage (glyph 99 only).
    const QByteArray chained = Words({3, 0, 1, 14, 1, 20, 0}) + Words({1, 1, 8}) + Words({1, 1, 99});
    std::vector<bool> glyphs;
    ASSERT_TRUE(AddShapingStartGlyphs(LayoutTable("ccmp", 6, chained), false, Possible({7, 8}), glyphs));
    EXPECT_TRUE(Marked(glyphs).empty());
    ASSERT_TRUE(AddShapingStartGlyphs(LayoutTable("ccmp", 6, chained), false, Possible({8, 99}), glyphs));
    EXPECT_EQ(Marked(glyphs), (std::vector<int>{8}));
}

TEST(OpenTypeLayout, ClassRulesStartOnlyWhereTheirClassesCanOccur)
{
    // Chained context format 2: glyphs 76 and 77 (input class 1) followed by a
    // glyph of lookahead class 2 (glyphs 200..210), as a font puts a dotless
    // form before accents.
    const QByteArray rules = Words({2, 30, 0, 38, 48, 2, 0, 16}) + Words({1, 4}) + Words({0, 1, 1, 2, 0}) +
                             Words({1, 2, 76, 77}) + Words({1, 76, 2, 1, 1}) + Words({2, 1, 200, 210, 2});
    std::vector<bool> glyphs;
    ASSERT_TRUE(AddShapingStartGlyphs(LayoutTable("ccmp", 6, rules), false, Possible({76, 77, 100}), glyphs));
    EXPECT_TRUE(Marked(glyphs).empty()) << "no glyph of class 2 in plain text";
    ASSERT_TRUE(AddShapingStartGlyphs(LayoutTable("ccmp", 6, rules), false, Possible({76, 205}), glyphs));
    EXPECT_EQ(Marked(glyphs), (std::vector<int>{76, 77}));
    glyphs.clear();
    ASSERT_TRUE(AddShapingStartGlyphs(LayoutTable("ccmp", 6, rules), false, {}, glyphs));
    EXPECT_EQ(Marked(glyphs), (std::vector<int>{76, 77})) << "any glyph possible";
}

} // namespace OpenTypeLayoutTestUnit
