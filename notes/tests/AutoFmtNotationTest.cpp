// Reference notation rules: verse styles, superscript verse numbers,
// verse-list lines, verse-text markers and preformatted rows.
#include "notes/AutoFmtNotation.h"

#include "core/NeighbourServices.h"
#include "notes/tests/AutoFmtTestLines.h"
#include "platform/StringList.h"

#include <gtest/gtest.h>

using namespace AutoFmt;
using AutoFmtTest::NoteLines;

// Checks the rules that rewrite reference notation as plain text, with no Bible module behind
// them. Most tests pass one string in and compare the string that comes back. FormatVerseLinks and
// BoldVerseText change a list of lines in place instead, so there the list itself is compared
// after the call. Four backslashes in a literal are two in the note, the code that opens and
// closes bold text and links.
TEST(AutoFmtNotation, VerseStyles)
{
    // English turns a dot between numbers into a colon even after a colon. French leaves the dot
    // in "3:16.18", as its colon is already there. German reads the first comma as the colon and a
    // later dot as a comma, so "3,16.18" gives "3:16,18", while the second comma of "1,5,7" stays.
    const struct {
        TVerseStyle style;
        const char *in, *out;
    } cases[] = {
        {vsEnglish, " Joh 3.16 ", "Joh 3:16"}, {vsEnglish, "Joh 3:16.18", "Joh 3:16:18"},
        {vsFrench, "Joh 3.16", "Joh 3:16"},    {vsFrench, "Joh 3:16.18", "Joh 3:16.18"},
        {vsGerman, "3,16.18", "3:16,18"},      {vsGerman, "3:16", "3:16"},
        {vsGerman, "Joh 3, 16", "Joh 3:16"},   {vsGerman, "1,5,7", "1:5,7"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatVerseStyleToEnglish(QLatin1String(c.in), c.style), QLatin1String(c.out)) << c.in;
}

TEST(AutoFmtNotation, TheMainWindowsStyleDecides)
{
    // The overload without a style asks this hook. The hook is global, so it is reset below, or
    // later tests would run in German style.
    Services::ShellQueries.AutoFormatVerseStyleToEnglish.Set([] { return int(vsGerman); });
    EXPECT_EQ(FormatVerseStyleToEnglish(QStringLiteral("Joh 3,16.18")), QStringLiteral("Joh 3:16,18"));
    Services::ShellQueries.AutoFormatVerseStyleToEnglish.Reset();
}

TEST(AutoFmtNotation, ForeignPassageKeepsOneColonPerToken)
{
    EXPECT_EQ(FormatForeignPassage(QStringLiteral("1:5:7")), QStringLiteral("1:5,7"));
    // The count of colons starts again with a new token: "5:7" becomes "5,7" because "1 :" came
    // before it, but "2:3" keeps its colon.
    EXPECT_EQ(FormatForeignPassage(QStringLiteral("Gen 1 : 5:7 and 2:3")), QStringLiteral("Gen 1:5,7 and 2:3"));
}

TEST(AutoFmtNotation, SuperscriptVerseNumbers)
{
    // The step from a plain digit to a superscript one marks where the verse starts, so a colon
    // goes between 3 and 16.
    EXPECT_EQ(FormatMixedUnicodeReferencesToEnglish(QStringLiteral("John 3\u00B9\u2076 says")),
              QStringLiteral("John 3:16 says"));
    EXPECT_EQ(FormatMixedUnicodeReferencesToEnglish(QStringLiteral("\"Ps 23\u00B9.\u00B2\"")),
              QStringLiteral("\"Ps 23:1,2\""));
    // Here the change runs the other way: plain digits and letters after "GK-N" become
    // superscript.
    EXPECT_EQ(FormatMixedUnicodeReferencesToEnglish(QStringLiteral("GK-N12ab")),
              QStringLiteral("GK-N\u00B9\u00B2\u1D43\u1D47"));
    EXPECT_EQ(FormatMixedUnicodeReferencesToEnglish(QStringLiteral("a\u2009b")), QStringLiteral("a b"));
}

TEST(AutoFmtNotation, VerseListLinesBecomeOneLinkOnTheLineAbove)
{
    // The first line has no line above to join, so its link gets a line of its own with a leading
    // blank. The two verse lines in the middle end up in one link on the paragraph line, whose
    // trailing blanks go first; five lines become three.
    QStringList lines = {QStringLiteral("# Gen 1:1"), QStringLiteral("Paragraph text  "),
                         QStringLiteral("  #Exo 2:3"), QStringLiteral("#Lev 4:5 #Num 6:7"),
                         QStringLiteral("Next")};
    TWorkSpace workSpace;
    workSpace.Lines = &lines;
    FormatVerseLinks(workSpace);
    EXPECT_EQ(lines, (QStringList{QStringLiteral(" {\\\\#Gen 1:1\\\\}"),
                                  QStringLiteral("Paragraph text {\\\\#Exo 2:3 Lev 4:5  Num 6:7\\\\}"),
                                  QStringLiteral("Next")}));
}

TEST(AutoFmtNotation, StripVerseHyperLinks)
{
    // A pair of codes is dropped where "#" follows the opening one; plain bold keeps its codes.
    EXPECT_EQ(StripVerseHyperLinks(QStringLiteral("see \\\\#Gen 1:1\\\\ and \\\\bold\\\\")),
              QStringLiteral("see Gen 1:1 and \\\\bold\\\\"));
}

TEST(AutoFmtNotation, BoldVerseText)
{
    // Two "[]" make an even number, so they turn into bold codes. "Verse 5" becomes "Ver. 5" and
    // moves in front of the bold part, and the "\@" codes inside it go. The empty line after "\-"
    // is removed too.
    auto lines = NoteLines({QStringLiteral("[]Verse 5 In the \\@beginning\\@[]"), QString(), QStringLiteral("\\-"),
                            QString(), QStringLiteral("after ??? text")});
    BoldVerseText(*lines);
    EXPECT_EQ(lines->ToQStringList(), (QStringList{QStringLiteral("Ver. 5 \\\\In the beginning\\\\"), QString(),
                                                   QStringLiteral("\\-"), QStringLiteral("after  text")}));

    // An odd number of markers: no bold, but "???" goes and "??" is a marker.
    auto odd = NoteLines({QStringLiteral("one ?? two [] three[] x???")});
    BoldVerseText(*odd);
    EXPECT_EQ((*odd)[0], QStringLiteral("one [] two [] three[] x"));
}

TEST(AutoFmtNotation, VerseTextMarkers)
{
    EXPECT_TRUE(IsVerseTextMarker(QStringLiteral("a [] b")));
    EXPECT_TRUE(IsVerseTextMarker(QStringLiteral("a ?? b")));
    // "!!" right before a marker stops it from counting as one.
    EXPECT_FALSE(IsVerseTextMarker(QStringLiteral("a !![] b")));
    EXPECT_FALSE(IsVerseTextMarker(QStringLiteral("a !!??? b")));
    EXPECT_FALSE(IsVerseTextMarker(QStringLiteral("plain")));
}

TEST(AutoFmtNotation, PreformattedRows)
{
    // Rows above the first "\-" count as preformatted, rows after it flow, and "\+" switches back.
    auto lines = NoteLines({QStringLiteral("text"), QStringLiteral("\\-"), QStringLiteral("flowing"),
                            QStringLiteral("\\+"), QStringLiteral("kept")});
    EXPECT_TRUE(IsInFormattedTextByRow(*lines, 0));
    EXPECT_FALSE(IsInFormattedTextByRow(*lines, 2));
    EXPECT_TRUE(IsInFormattedTextByRow(*lines, 4));
    // "text\r\n\\-\r\n" puts position 8 on row 2.
    EXPECT_FALSE(IsInFormattedText(*lines, 8));
    EXPECT_TRUE(IsInFormattedText(*lines, 0));
    // "$$" on the first line makes the note preformatted as a whole, so "\-" no longer has an
    // effect on row 2.
    auto strongs = NoteLines({QStringLiteral("$$ _ x"), QStringLiteral("\\-"), QStringLiteral("row")});
    EXPECT_TRUE(IsInFormattedTextByRow(*strongs, 2));
    EXPECT_FALSE(IsInFormattedTextByRow(*NoteLines({}), 0));
}
