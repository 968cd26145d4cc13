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
    for (const TCase &t : cases)
        EXPECT_EQ(PlainText(t.markup), t.plain) << t.markup.toStdString();
}
