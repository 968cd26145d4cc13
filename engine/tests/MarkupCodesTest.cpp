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
    };
    for (const TCase &t : cases)
        EXPECT_EQ(PlainText(t.markup), t.plain) << t.markup.toStdString();
}
