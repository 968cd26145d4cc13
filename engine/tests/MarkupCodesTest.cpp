// The markup vocabulary and the plain text a reader sees.
#include "engine/MarkupCodes.h"

#include <QList>
#include <QStringList>

#include <gtest/gtest.h>

using namespace MarkupCodes;

TEST(MarkupCodesTest, PairedCodesInTheirSharedOrder)
{
    const auto &codes = PairedCodes();
    const QStringList expected{"\\\\", "\\@", "\\%", "\\_", "\\~", "\\^", "\\;", "\\!", "\\$"};
    ASSERT_EQ(int(codes.size()), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(codes[size_t(i)], expected[i]);
    EXPECT_EQ(PairedCodeAt("a\\@b", 1), pcItalics);
    EXPECT_EQ(PairedCodeAt("a\\&b", 1), -1);
    EXPECT_EQ(PairedCodeAt("a\\", 1), -1);
    EXPECT_EQ(PairedCodeAt("\\$", 0), pcLarge);
}

TEST(MarkupCodesTest, PlainTextDropsCodesAndKeepsWords)
{
    struct TCase {
        QString markup, plain;
    };
    const QString c(ReferenceMark), d(StrongsMark);
    const QList<TCase> cases{
        {"||\\!" + c + "16" + c + " \\!For God \\@so\\@ loved\\&||", "16 For God so loved"},
        {"||In \\\\the\\\\ beginning{Or, at first}||", "In the beginning{Or, at first}"},
        {"God\\!<" + d + "0430>\\! said", "God<0430> said"},
        {"a" + QString(RecordEnd) + "b\\page c\\break d", "a b c d"},
        {"\\:12 x \\-y\\+ [[z]] <<q>>", "x y [z] \u00ABq\u00BB"},
        {"\\~logos\\~ \\^x\\^ \\;Deo\\; \\%u\\% \\_v\\_ \\$T\\$", "logos x Deo u v T"},
        // Blanks of every kind collapse to one and the ends are trimmed.
        {"  a \t b\u00A0\u00A0c" + QString(RecordEnd) + "\r\n", "a b c"},
        {"a||b|*c||||", "a b c"},
        // Single brackets, bars and a backslash that starts no code stay.
        {"a | b < c ] d > e [ f", "a | b < c ] d > e [ f"},
        {"x\\y end\\", "x\\y end\\"},
        // A module-font code without its blank runs to the end.
        {"word \\:7", "word"},
        {"", ""},
    };
    // One string used again for every case, longer and shorter ones in
    // turn, gives each case's text and nothing left of the one before.
    QString reused;
    for (const TCase &t : cases) {
        EXPECT_EQ(PlainText(t.markup), t.plain) << t.markup.toStdString();
        PlainTextInto(t.markup, reused);
        EXPECT_EQ(reused, t.plain) << t.markup.toStdString();
    }
    // A string another one shares is not written through.
    QString shared = QString::fromLatin1("unchanged text, long enough for the case");
    QString copy = shared;
    PlainTextInto(cases.first().markup, copy);
    EXPECT_EQ(shared, QStringLiteral("unchanged text, long enough for the case"));
    EXPECT_EQ(copy, cases.first().plain);
}

// Long runs of plain characters and single blanks are copied several at a
// time: whatever ends a run (two blanks, a code, a mark, a character outside
// ASCII, the end of the text) ends it at the same place in every position.
TEST(MarkupCodesTest, PlainTextOfLongRunsEndsEachRunWhereItsCharactersDo)
{
    struct TCase {
        QString markup, plain;
    };
    const QList<TCase> cases{
        {"In the beginning God created the heaven and the earth.", "In the beginning God created the heaven and the earth."},
        {"abcdefg  hijklmnop", "abcdefg hijklmnop"},
        {"abcdefgh  ijklmnop", "abcdefgh ijklmnop"},
        {"abcdefgh |*ijklmnop", "abcdefgh ijklmnop"},
        {"abcdefg \\@hijk\\@ lmnopqrs", "abcdefg hijk lmnopqrs"},
        {"abcdefg\thijklmno pq", "abcdefg hijklmno pq"},
        {"abcdefg[[hij]]klmnopq", "abcdefg[hij]klmnopq"},
        {u"abcd\u00E9fghijklmn opq"_qs, u"abcd\u00E9fghijklmn opq"_qs},
        {u"abcdefg\uFF21hijklmnop"_qs, u"abcdefg\uFF21hijklmnop"_qs},
        {"abcdefgh", "abcdefgh"},
        {"abcdefghi", "abcdefghi"},
        {"abcdefg ", "abcdefg"},
        {"abcdefgh ", "abcdefgh"},
        {"abcdefghi  ", "abcdefghi"},
        {"a b c d e f g h i j k", "a b c d e f g h i j k"},
        {"a b c d e f g h  i j k", "a b c d e f g h i j k"},
        {"abcdefghijklmnopqrstuvwxyz0123456789||", "abcdefghijklmnopqrstuvwxyz0123456789"},
        {"For God so loved the world, that he gave his only begotten Son|*x",
         "For God so loved the world, that he gave his only begotten Son x"},
        {"and the LORD said\\!<" + QString(StrongsMark) + "0559>\\! unto Moses",
         "and the LORD said<0559> unto Moses"},
    };
    for (const TCase &t : cases)
        EXPECT_EQ(PlainText(t.markup), t.plain) << t.markup.toStdString();
}

// Whatever ends a run of plain characters, at any place of a verse and with a
// second one at any distance after it: the plain text is the verse with the
// two pieces read as a reader sees them and the blanks collapsed.
TEST(MarkupCodesTest, PlainTextOfAVerseWithCodesAtEveryPlace)
{
    struct TPiece {
        QString markup, plain;
    };
    const QList<TPiece> pieces{
        {"\\@", ""},
        {"  ", " "},
        {"\t", " "},
        {"[[", "["},
        {">>", u"\u00BB"_qs},
        {"|*", " "},
        {"||", " "},
        {QString(ReferenceMark), ""},
        {QString(RecordEnd), " "},
        {u"\u2019"_qs, u"\u2019"_qs},
        {"\\!<" + QString(StrongsMark) + "0559>\\!", "<0559>"},
        {"<", "<"},
    };
    const QString verse = "In the beginning God created the heaven and the earth.";
    for (const TPiece &first : pieces) {
        for (qsizetype at = 0; at <= verse.size(); ++at) {
            for (qsizetype gap = 0; gap <= 20 && at + gap <= verse.size(); ++gap) {
                for (const TPiece &second : {TPiece{"", ""}, first, pieces[1]}) {
                    if (gap == 0 && second.markup == "<")
                        continue;   // "<<" is a guillemet
                    const QString markup = verse.left(at) + first.markup + verse.mid(at, gap) + second.markup +
                                           verse.mid(at + gap);
                    const QString plain =
                        (verse.left(at) + first.plain + verse.mid(at, gap) + second.plain + verse.mid(at + gap))
                            .simplified();
                    ASSERT_EQ(PlainText(markup), plain) << markup.toStdString();
                }
            }
        }
    }
    // A text that ends in the middle of a block, and one shorter than a block.
    for (qsizetype length = 0; length <= verse.size(); ++length)
        ASSERT_EQ(PlainText(verse.left(length)), verse.left(length).simplified()) << length;
}
