// The four text helpers other subsystems call through the core's hooks.
#include "bookkeeping/BookkeepingInstall.h"
#include "bookkeeping/tests/BooksFixture.h"
#include "bookkeeping/MailRtns.h"
#include "core/NeighbourServices.h"
#include "platform/StringList.h"

#include <gtest/gtest.h>

using namespace MailRtns;

TEST(MailRtns, PaddingCutsToTheWidth)
{
    struct Case {
        QString text;
        int width;
        QString left, right;
    };
    const Case cases[] = {
        {"12345", 3, "123", "123"},   // a longer text keeps its beginning either way
        {"ab", 5, "   ab", "ab   "},
        {"abc", 3, "abc", "abc"},
        {"", 2, "  ", "  "},
        {"abc", 0, "", ""},
        {"abc", -4, "", ""},
    };
    for (const Case &c : cases) {
        // Zero and negative widths have to give an empty text rather than fail.
        EXPECT_EQ(PadL(c.text, c.width), c.left) << c.text.toStdString() << " " << c.width;
        EXPECT_EQ(PadR(c.text, c.width), c.right) << c.text.toStdString() << " " << c.width;
    }
}

TEST(MailRtns, LinesJoinedAndSplitAtBackslashes)
{
    // A backslash is the mark between joined lines, so one inside a line becomes a slash first,
    // and the blank at the line's end goes: a\b and c give a/b\c.
    TStringList lines;
    lines.Add("a\\b ");
    lines.Add("c");
    EXPECT_EQ(StringsToStr(&lines), "a/b\\c");
    EXPECT_EQ(StringsToStr(nullptr), "");
    TStringList none;
    EXPECT_EQ(StringsToStr(&none), "");

    TStringList pieces;
    pieces.Add("kept");
    // The pieces are added behind what the list already holds, and the separator at the end opens
    // one more, empty, piece.
    StrToStrings("a\\b\\", pieces, "\\");
    EXPECT_EQ(pieces.ToQStringList(), QStringList({"kept", "a", "b", ""})) << "an empty piece is a line too";
    StrToStrings("   ", pieces, "\\");
    EXPECT_EQ(pieces.Count(), 4) << "a blank text adds nothing";
    TStringList slashes;
    StrToStrings(" x/y ", slashes, "\\");
    EXPECT_EQ(slashes.ToQStringList(), QStringList({"x/y"})) << "trimmed, and \"/\" stays";
}

TEST(MailRtns, InstalledIntoTheCoreHooks)
{
    // The hooks are shared by the whole test program, so they are put back before the test, which
    // must not find an earlier installation, and again at its end.
    Services::ResetAll();
    Bookkeeping::InstallServices();
    EXPECT_FALSE(Services::BookkeepingQueries.PadR.IsStandIn());
    EXPECT_EQ(Services::BookkeepingQueries.PadR("abcdef", 3), "abc");
    // PadLine leaves a text longer than the width whole, where PadR cuts it.
    EXPECT_EQ(Services::BookkeepingQueries.PadLine("abcdef", 3), "abcdef");
    TStringList lines;
    Services::BookkeepingQueries.StrToStrings("p\\q", lines, "\\");
    EXPECT_EQ(Services::BookkeepingQueries.StringsToStr(&lines), "p\\q");
    EXPECT_TRUE(Services::BookkeepingQueries.GetRtfCodesForMarginSettings(false, "").contains("\\margl"));
    Services::ResetAll();
}
