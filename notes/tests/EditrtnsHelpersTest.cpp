// The editor's small text helpers: commas, paragraph marks, indentation,
// and loading a file that is not there.
#include "notes/Editrtns.h"

#include "notes/EditCheck.h"
#include "platform/Dialogs.h"
#include "platform/StringList.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace Editrtns;

// Checks the small text helpers on short inputs, without a Bible engine. Some return a new string,
// while Edit_FormatCommas and Edit_FormatParagraphNumbers change the caller's list in place, so
// those tests read the list back after the call. The file loader reports failure through its
// return value and through the last error kept by EditCheck, which has to be read before another
// error replaces it.
TEST(EditrtnsHelpers, CommasMoveBehindClosingMarks)
{
    struct TCommaCase {
        const char *Line;
        const char *Formatted;
    };
    // A comma passes a whole run of closing marks at once: in the last case it moves behind three
    // of them. With a blank or the end of the line after it, it stays where it is.
    const TCommaCase cases[] = {
        {"he said \u201Cgo,\u201D and went", "he said \u201Cgo\u201D, and went"},
        {"(see above,) then", "(see above), then"},
        {"\\@word,\\@ next", "\\@word\\@, next"},
        {"one, two", "one, two"},
        {"end,", "end,"},
        {"a,\u2019\u201D) b", "a\u2019\u201D), b"},
    };
    for (const TCommaCase &c : cases)
        EXPECT_EQ(Edit_FormatCommasLine(QString::fromUtf8(c.Line)), QString::fromUtf8(c.Formatted)) << c.Line;
    TStringList lines;
    lines.SetLines({QStringLiteral("(a,) b"), QStringLiteral("plain")});
    Edit_FormatCommas(lines);
    EXPECT_EQ(lines.ToQStringList(), QStringList({QStringLiteral("(a), b"), QStringLiteral("plain")}));
}

TEST(EditrtnsHelpers, ParagraphMarksAreAddedOnce)
{
    QStringList lines = {QStringLiteral(" Heading"),      QString(), QStringLiteral(" First paragraph runs"),
                         QStringLiteral(" on here."),     QString(), QStringLiteral(" Second paragraph."),
                         QString(),                       QStringLiteral(" Third paragraph."),
                         QStringLiteral(" last line.")};
    TWorkSpace ws;
    ws.Lines = &lines;
    Edit_FormatParagraphNumbers(ws, 0);
    // The copy is taken between the two runs, as the second works on the same list. The count of
    // "$$" lines must be above 0, or a routine that did nothing would pass the comparison.
    const QStringList once = lines;
    EXPECT_GT(once.count(QStringLiteral("$$")), 0);
    EXPECT_TRUE(IsModuleContainParagraphNumbers(once));
    Edit_FormatParagraphNumbers(ws, 0);
    EXPECT_EQ(lines, once);
}

TEST(EditrtnsHelpers, Indentation)
{
    EXPECT_EQ(Edit_StrIndent(QStringLiteral("   text")), QStringLiteral("   "));
    // A line of blanks alone has no text to indent, so its indent is empty, not four blanks.
    EXPECT_EQ(Edit_StrIndent(QStringLiteral("    ")), QString());
    EXPECT_EQ(Edit_StrIndent(QString()), QString());
    // The two leading blanks stay, inner runs shrink to one and trailing blanks go.
    EXPECT_EQ(Edit_DeleteExtraneousSpacesAndPreserveIndent(QStringLiteral("  a   b  c  ")), QStringLiteral("  a b c"));
    EXPECT_EQ(Edit_DeleteExtraneousSpacesAndPreserveIndent(QStringLiteral("   ")), QString());
}

TEST(EditrtnsHelpers, AFileThatCannotBeReadIsReported)
{
    Platform::TScopedScriptedDialogs dialogs;
    TStringList lines;
    const QString missing = KyvTest::ScratchDir(QStringLiteral("editrtns-load")) + QStringLiteral("/Missing.Txt");
    EXPECT_FALSE(Edit_FormLoadTextFile(lines, missing, etFile, ntUndefined, -1, 0));
    // The error names the full path that was asked for, not just the file name.
    EXPECT_EQ(EditCheck::LastErrorId(), Msgs::ErrorInvalidPrintFileName);
    EXPECT_EQ(EditCheck::LastErrorArgument(), missing);

    const QString file = KyvTest::ScratchDir(QStringLiteral("editrtns-load")) + QStringLiteral("/Tabbed.Txt");
    // The tab must survive loading, and the closing line end must not add an empty second line.
    ASSERT_TRUE(KyvTest::WriteAll(file, "one\ttwo\r\n"));
    EXPECT_TRUE(Edit_FormLoadTextFile(lines, file, etFile, ntUndefined, -1, 0));
    EXPECT_EQ(lines.ToQStringList(), QStringList({QStringLiteral("one\ttwo")}));
}

} // namespace
