// The paragraph tests of notes, on small notes written as their lines.
#include "engine/NoteParagraph.h"

#include "core/KyvTypes.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace NoteParagraph;

// A note's lines (a list cannot be copied, so it comes owned).
std::unique_ptr<TStringList> Lines(const QStringList &text)
{
    // The list lives as long as the returned pointer. Where a test writes *Lines(...) inside a
    // call, it lasts to the end of that statement, so the function may use it but nothing may keep
    // it.
    auto lines = std::make_unique<TStringList>();
    lines->AddStrings(text);
    return lines;
}

TEST(NoteParagraphTest, LeadsCountTheBlanksBehindTheBodyBlank)
{
    EXPECT_EQ(LeadingSpaces(QString()), 0);
    EXPECT_EQ(LeadingSpaces(QStringLiteral("x")), 0);
    // Four blanks stand before the letter. The first belongs to every body line and is not
    // counted, which leaves 3; LeadingSpacesEx counts all 4.
    EXPECT_EQ(LeadingSpaces(QStringLiteral("    a")), 3);
    EXPECT_EQ(LeadingSpacesEx(QStringLiteral("    a")), 4);
    EXPECT_EQ(LeadingSpaces(QStringLiteral("     ")), 4);
    EXPECT_TRUE(IsMacStyleParagraph(QStringLiteral(" a \u00B6 b")));
    // Only the marker at the start is taken away; a later one is text and stays.
    EXPECT_EQ(DeleteMacStyleParagraphMarker(QStringLiteral("\u00B6a\u00B6")), QStringLiteral("a\u00B6"));
    // After C++ escaping the text is \@\\1. so two codes in a row are removed. A line of codes
    // alone becomes empty.
    EXPECT_EQ(StripLeadingFormattingCodes(QStringLiteral("\\@\\\\1.")), QStringLiteral("1."));
    EXPECT_EQ(StripLeadingFormattingCodes(QStringLiteral("\\@")), QString());
}

TEST(NoteParagraphTest, FormatTypeComesFromTheFirstTwoLines)
{
    // The leads of the two lines decide. Leads 4 and 0 make a first-line indent of 4, and 2 and 6
    // a base of 2 with a hang of 4. Leads 3 and 4 differ by one, which is still flat. So is a
    // first lead of 12 over 0: an indent that deep counts as the base. A single line has nothing
    // to compare with and is flat.
    struct Case {
        QStringList lines;
        int type, base, hang, firstIndent;
    } cases[] = {
        {{"     first", " second"}, pfFirstLineIndent, 0, 0, 4},
        {{"    first", "     second"}, pfFlat, 3, 0, 0},
        {{"   first", "       second"}, pfHangingIndent, 2, 4, 0},
        {{QString(13, u' ') + "first", " second"}, pfFlat, 12, 0, 0},
        {{"   only"}, pfFlat, 2, 0, 0},
    };
    for (const Case &c : cases) {
        // No result may stay at -1, so each of the three has to be written even where it is 0.
        int hang = -1, firstIndent = -1, base = -1;
        EXPECT_EQ(NoteFormatType(*Lines(c.lines), 0, hang, firstIndent, base), c.type) << c.lines.join('|').toStdString();
        EXPECT_EQ(base, c.base) << c.lines.join('|').toStdString();
        EXPECT_EQ(hang, c.hang) << c.lines.join('|').toStdString();
        EXPECT_EQ(firstIndent, c.firstIndent) << c.lines.join('|').toStdString();
    }
}

TEST(NoteParagraphTest, ListLabels)
{
    // Accepted are up to two digits, a small letter with a bracket, capital Roman numerals with a
    // point, and the dash and bullet. A formatting code in front does not matter.
    for (const char *label : {"1.", "12)", "a)", "1a2)", "(b)", "IV.", "A)", "-", "\u2022", "\\@1."})
        EXPECT_TRUE(NoteHangingIndentCheck(QString::fromUtf8(label))) << label;
    // These lie just past the limits: three digits, small Roman numerals, a capital letter with a
    // point or in full brackets, and a number with no mark after it.
    for (const char *other : {"123.", "iv.", "ab)", "A.", "!!1.", "!!-", "word", "1", "(B)", "", "a1b2c", "xii)"})
        EXPECT_FALSE(NoteHangingIndentCheck(QString::fromUtf8(other))) << other;
}

TEST(NoteParagraphTest, WhichLabelsHang)
{
    // Numbered and lettered labels always hang; "-" only over a deeper,
    // listed, empty or missing next line; the bullet never.
    EXPECT_TRUE(NoteHangingIndent(QStringLiteral("1."), nullptr, 0));
    // No list is given here, and the answer for this label does not need one.
    EXPECT_FALSE(NoteHangingIndent(QStringLiteral("\u2022"), nullptr, 0));
    const auto flat = Lines({" - first", " plain"});
    EXPECT_FALSE(NoteHangingIndent(QStringLiteral("-"), flat.get(), 0));
    EXPECT_TRUE(NoteHangingIndent(QStringLiteral("1."), flat.get(), 0));
    const auto deeper = Lines({" - first", "     deeper"});
    EXPECT_TRUE(NoteHangingIndent(QStringLiteral("-"), deeper.get(), 0));
    const auto listed = Lines({" - first", " 2. next"});
    EXPECT_TRUE(NoteHangingIndent(QStringLiteral("-"), listed.get(), 0));
    const auto blank = Lines({" - first", ""});
    EXPECT_TRUE(NoteHangingIndent(QStringLiteral("-"), blank.get(), 0));
    // Index 1 is the last line of the list, so there is no next line to look at and the dash
    // hangs.
    EXPECT_TRUE(NoteHangingIndent(QStringLiteral("-"), flat.get(), 1));
}

TEST(NoteParagraphTest, BlockQuotes)
{
    const QString open(QChar(0x201C)), close(QChar(0x201D));
    // The quotation may run over several lines, as long as it opens the paragraph and closes at
    // its very end.
    EXPECT_TRUE(IsBlockQuoteParagraph(*Lines({" " + open + "Quoted", " words." + close}), 0));
    // The block may follow a code line such as \+ or an empty line, but not running text, as the
    // fifth case shows.
    EXPECT_TRUE(IsBlockQuoteParagraph(*Lines({" \\+", " " + open + "Quoted." + close}), 1));
    EXPECT_TRUE(IsBlockQuoteParagraph(*Lines({" text", "", " " + open + "Quoted." + close}), 2));
    EXPECT_FALSE(IsBlockQuoteParagraph(*Lines({" " + open + "One " + open + "two." + close}), 0));
    EXPECT_FALSE(IsBlockQuoteParagraph(*Lines({" text", " " + open + "Quoted." + close}), 1));
    EXPECT_FALSE(IsBlockQuoteParagraph(*Lines({" " + open + "Not closed at the end" + close + " here"}), 0));
    // An index past the end is answered with false.
    EXPECT_FALSE(IsBlockQuoteParagraph(*Lines({" " + open + "x" + close}), 5));
}

TEST(NoteParagraphTest, LastLineOfParagraph)
{
    const auto lines = Lines({" one", " two", "", " three", " \\-", " four"});
    // The index given need not be the last line; the search goes forward from it and stops before
    // an empty line or a line such as \- that starts something new.
    EXPECT_EQ(LastLineOfParagraph(*lines, 0), 1);
    // An empty line is a paragraph of its own.
    EXPECT_EQ(LastLineOfParagraph(*lines, 2), 2);
    EXPECT_EQ(LastLineOfParagraph(*lines, 3), 3);
    EXPECT_EQ(LastLineOfParagraph(*lines, 5), 5);
    // An index beyond the list is brought back to its last line, 5.
    EXPECT_EQ(LastLineOfParagraph(*lines, 9), 5);
}

TEST(NoteParagraphTest, FirstLinesOfParagraphs)
{
    struct Case {
        QString line;
        TTextType type;
    } cases[] = {
        {" \\-", ttTable},
        {" \\&Psalm", ttPoetryLine},
        {" \\=", ttPoetry},
        {" {a} a footnote", ttFootNote},
    };
    for (const Case &c : cases) {
        const auto lines = Lines({c.line, " more text follows"});
        // The type goes in as the kind in force and comes out as the kind found, so it is set
        // afresh for each case.
        TTextType type = ttProse;
        EXPECT_TRUE(IsParagraph(*lines, 1, 0, type, ttProse)) << c.line.toStdString();
        EXPECT_EQ(type, c.type) << c.line.toStdString();
    }
    // A plain first line that is not the last is no paragraph of its own kind.
    TTextType type = ttProse;
    EXPECT_FALSE(IsParagraph(*Lines({" plain", " more"}), 1, 0, type, ttProse));
}

TEST(NoteParagraphTest, LaterLinesOfProse)
{
    // Indexes count from 0 while lineInParagraph counts from 1. The line "deep" has 6 blanks and
    // so a lead of 5, against 0 for the line after it; that drop of 5 starts a paragraph at index
    // 4.
    const auto lines = Lines({" Opening line", " 1. item", " third line", "      deep", " back out",
                                     "", " after blank", " \u00B6 marked", " #Gen 1:1", " prose again"});
    struct Case {
        int index, lineInParagraph;
        bool starts;
        TTextType typeAfter;
    } cases[] = {
        {1, 2, true, ttProse},   // hangs from a label
        {2, 3, false, ttProse},  // an ordinary continuation
        {4, 5, true, ttProse},   // the line before is deeper by more than two
        {5, 6, true, ttProse},   // an empty line in prose
        {6, 7, true, ttProse},   // the line before is empty
        {7, 8, true, ttProse},   // a pilcrow
        {8, 2, true, ttXref},    // a cross-reference line
    };
    for (const Case &c : cases) {
        TTextType type = ttProse;
        EXPECT_EQ(IsParagraph(*lines, c.lineInParagraph, c.index, type, ttProse), c.starts) << c.index;
        EXPECT_EQ(type, c.typeAfter) << c.index;
    }
    // A cross-reference does not carry on by itself: the plain line after it starts a new
    // paragraph and turns the type back to prose.
    TTextType type = ttXref;
    EXPECT_TRUE(IsParagraph(*lines, 2, 9, type, ttProse));
    EXPECT_EQ(type, ttProse);
}

TEST(NoteParagraphTest, FootnotesAndQuotesInsideNotes)
{
    const QString open(QChar(0x201C)), close(QChar(0x201D));
    const auto lines = Lines({" Text", " {1} note after text", "", " {2} note after blank", " {3} next note",
                                     "", " " + open + "A quote." + close});
    // A footnote marker begins a footnote paragraph even straight after text.
    TTextType type = ttProse;
    EXPECT_TRUE(IsParagraph(*lines, 2, 1, type, ttProse));
    EXPECT_EQ(type, ttFootNote);
    // The call above left ttFootNote here, so prose has to be restored to test the footnote after
    // a blank by itself.
    type = ttProse;
    EXPECT_TRUE(IsParagraph(*lines, 2, 3, type, ttProse));
    EXPECT_EQ(type, ttFootNote);
    // The type is left at ttFootNote on purpose: one note directly follows another, and each
    // starts its own paragraph.
    EXPECT_TRUE(IsParagraph(*lines, 2, 4, type, ttFootNote));
    EXPECT_EQ(type, ttFootNote);
    // An empty line ends footnote mode.
    EXPECT_TRUE(IsParagraph(*lines, 3, 5, type, ttFootNote));
    EXPECT_EQ(type, ttProse);
    EXPECT_TRUE(IsParagraph(*lines, 2, 6, type, ttProse));
    // The quotation stands behind an empty line and ends with its closing mark, so it meets the
    // block-quote conditions tested above.
    EXPECT_EQ(type, ttQuote);
}

} // namespace
