// The printer renderer on a recording canvas at 144 pixels per inch: a
// character of a 10-point font is 10 pixels wide and a line 20 pixels high,
// the margins are one inch, a line 6.5 inches (936 pixels), the page 10
// inches of text (1440 pixels) unless a case makes it smaller.
#include "textwin/tests/TestOptions.h"

#include "core/Services.h"
#include "platform/Dialogs.h"
#include "textwin/MwpCntrl.h"
#include "textwin/PrintRTF.h"

#include <gtest/gtest.h>

#include <functional>

namespace PrintRTFTestUnit {

constexpr int Margin = 144;  // one inch
constexpr int Pitch = 20;    // one line of 10-point text

class PrintRTFTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseTestOptions();
        TOpt &opt = KyvTypes::Opt;
        opt.LeftMargin = 10;
        opt.TopMargin = 6;
        opt.LineSize = 65;
        opt.PageSize = 66;
        opt.PrinterFixedFontName = "DejaVu Sans Mono";
        canvas.Font.Name = "DejaVu Serif";
    }
    void TearDown() override { TextWin::ResetServices(); }

    // Lines through a fresh run; Prepare adjusts the renderer after PrintStart.
    void Render(const QStringList &lines, const std::function<void(TPrintRTF &)> &prepare = {})
    {
        TPrintRTF renderer(&canvas);
        ASSERT_TRUE(renderer.PrinterOpenFlg);
        renderer.PrintStart();
        if (prepare)
            prepare(renderer);
        for (const QString &line : lines)
            renderer.PrintText(line);
        renderer.PrintEnd();
        pages = renderer.Pages();
    }

    // Everything drawn, without separators (adjacent tokens read as one text).
    QString Joined() const
    {
        QString all;
        for (const auto &drawn : canvas.Drawn)
            all += drawn.Text;
        return all;
    }

    const TRecordingCanvas::TDrawn *Find(const QString &text) const
    {
        for (const auto &drawn : canvas.Drawn)
            if (drawn.Text == text)
                return &drawn;
        return nullptr;
    }

    TRecordingCanvas canvas;
    int pages = 0;
    Platform::TScopedScriptedDialogs dialogs;
};

// What single lines print, read as one text.
TEST_F(PrintRTFTest, WordsAndEscapesOfOneLine)
{
    const struct {
        QString line;
        QString printed;
    } cases[] = {
        {"a\\\\b", "a\\b"},                                   // an escaped backslash
        {"\\{x", "{x"},                                       // an escaped brace
        {"\\} ", "} "},                                       // printed once, with one blank
        {"\\u001488  next", QString(QChar(0x05D0)) + "next"}, // one letter, both blanks eaten
        {"\\tab x", "tabx"},                                  // not a word of the subset
        {"\\deff0 x", "deff0x"},
        {"\\ql \\ltrpar \\b1 Genesis 1\\b0 \\qr \\rtlpar", "Genesis 1"},  // direction words dropped
        {"{\\b1 plain }\r\n", "plain "},                      // braces and line ends dropped
        {"\\rtf1\\ansi\\ansicpg1252\\plain\\slmult1\\sl240 x", "x"},
    };
    for (const auto &c : cases) {
        canvas.Drawn.clear();
        Render({c.line});
        EXPECT_EQ(Joined(), c.printed) << c.line.toStdString();
    }
}

// "\b", "\i" and "\ul": a number other than 0 turns the style on, 0 or no
// number turns it off.
TEST_F(PrintRTFTest, StyleWordsTurnOnWithANumberOnly)
{
    const struct {
        QString word;
        std::function<bool(const TPrintFont &)> style;
    } cases[] = {
        {"\\b", [](const TPrintFont &f) { return f.Bold; }},
        {"\\i", [](const TPrintFont &f) { return f.Italic; }},
        {"\\ul", [](const TPrintFont &f) { return f.Underline; }},
    };
    for (const auto &c : cases) {
        canvas.Drawn.clear();
        const QString w = c.word;
        Render({w + "1 on1" + w + "0 off1" + w + "1 on2" + w + " off2" + w + "2 on3"});
        ASSERT_EQ(canvas.Drawn.size(), 5) << w.toStdString();
        const bool expected[] = {true, false, true, false, true};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(c.style(canvas.Drawn[i].Font), expected[i]) << w.toStdString() << " " << i;
    }
}

// Black and white: "\cf18" underlines, any other colour ends it. In colour,
// a number beyond the document's colour table changes nothing.
TEST_F(PrintRTFTest, ColourWordsInBlackAndWhiteAndInColour)
{
    Render({"\\cf18 word\\cf17 after"});
    ASSERT_EQ(canvas.Drawn.size(), 2);
    EXPECT_TRUE(canvas.Drawn[0].Font.Underline);
    EXPECT_FALSE(canvas.Drawn[1].Font.Underline);
    EXPECT_EQ(canvas.Drawn[0].Font.Colour, 0u);

    canvas.Drawn.clear();
    Render({"{\\colortbl;\\red255\\green0\\blue0;}", "\\cf1 red\\cf99 still\\cf-1 again\\cf0 black"},
           [](TPrintRTF &r) { r.PrintInColour = true; });
    ASSERT_EQ(canvas.Drawn.size(), 4);
    EXPECT_EQ(canvas.Drawn[0].Font.Colour, RGBColour(255, 0, 0));
    EXPECT_EQ(canvas.Drawn[1].Font.Colour, RGBColour(255, 0, 0)) << "\\cf99 is outside the table";
    EXPECT_EQ(canvas.Drawn[2].Font.Colour, RGBColour(255, 0, 0)) << "\\cf-1 is outside the table";
    EXPECT_EQ(canvas.Drawn[3].Font.Colour, 0u);
    EXPECT_FALSE(canvas.Drawn[0].Font.Underline);
}

// The document header of the program's writers: its words are followed, its
// font table read, nothing of it printed.
TEST_F(PrintRTFTest, DocumentHeaderPrintsNothingAndSetsTheFont)
{
    TextWin::Services().ModuleFontName.Set([](int) { return QStringLiteral("DejaVu Sans"); });
    TextWin::Services().ModuleFontId.Set([](int) { return 10; });
    const QString header = MwpCntrl::BuildRTFHeaderText(
        true, "DejaVu Serif", "DejaVu Sans Mono", 11, {}, 0, {}, wcPassageWindow,
        [](const QString &face) { return "\\froman\\fprq2 " + face; });
    TPrintRTF renderer(&canvas);
    renderer.PrintStart();
    renderer.PrintLongString(header);
    renderer.PrintText("\\f4 fixed\\f1 body\\f77 unknown");
    renderer.PrintEnd();
    EXPECT_EQ(Joined(), "fixedbodyunknown") << "the header prints nothing";
    ASSERT_EQ(canvas.Drawn.size(), 3);
    EXPECT_EQ(canvas.Drawn[0].Font.Name, "DejaVu Sans Mono");
    EXPECT_EQ(canvas.Drawn[1].Font.Name, "DejaVu Serif");
    EXPECT_EQ(canvas.Drawn[2].Font.Name, "DejaVu Serif") << "an unknown font number is ignored";
    EXPECT_EQ(canvas.Drawn[1].Font.Size, 11);
}

// A line "\par " alone is printed at once; a longer one waits for the next
// line, whose paragraph words it takes.
TEST_F(PrintRTFTest, ParagraphLinesAreHeld)
{
    TPrintRTF renderer(&canvas);
    renderer.PrintStart();
    renderer.PrintText("one");
    renderer.PrintText("\\par ");
    renderer.PrintText("two");
    ASSERT_NE(Find("two"), nullptr);
    EXPECT_EQ(Find("two")->Y, Margin + Pitch) << "the paragraph ended at once";

    renderer.PrintText("\\par held");
    EXPECT_EQ(Find("held"), nullptr) << "held until the next line";
    renderer.PrintText("\\fi-360\\li720 next");
    ASSERT_NE(Find("held"), nullptr);
    // The held line took "\fi-360\li720": 720 twips = 72 pixels, less 36.
    EXPECT_EQ(Find("held")->X, Margin + 72 - 36);
    EXPECT_EQ(Find("held")->Y, Margin + 2 * Pitch);

    renderer.PrintText("\\par last");
    renderer.PrintEnd();
    ASSERT_NE(Find("last"), nullptr) << "the end prints a held line";
}

TEST_F(PrintRTFTest, FixFirstParagraphLineTakesTheNextLinesWords)
{
    const struct {
        QString held, next, heldAfter, nextAfter;
    } cases[] = {
        {"\\par \\fi-100\\li100 text", "\\fi-360\\li360 more", "\\par \\fi-360\\li360 text", "more"},
        {"\\par first words", "\\fi-360\\li360 more", "\\par \\fi-360\\li360 first words", "more"},
        {"\\par first", "no words", "\\par first", "no words"},
        {"\\par first", "\\fi0", "\\par first", "\\fi0"},  // no blank after the word: no prefix
    };
    for (const auto &c : cases) {
        QString held = c.held, next = c.next;
        TPrintRTF::FixFirstParagraphLine(held, next);
        EXPECT_EQ(held, c.heldAfter) << c.held.toStdString();
        EXPECT_EQ(next, c.nextAfter) << c.next.toStdString();
    }
}

// A blank that would open a wrapped line or a new page is not printed.
TEST_F(PrintRTFTest, NoBlankOpensAWrappedLineOrAPage)
{
    KyvTypes::Opt.PageSize = 14;  // 8 sixths of text: 192 pixels
    const QString longWord(93, u'A');
    Render({longWord + " " + longWord + " B", "\\par ", "\\par ", "\\par ", "\\par ", "\\par ", "\\par ",
            "\\par ", longWord + " C"});
    for (const auto &drawn : canvas.Drawn)
        EXPECT_NE(drawn.Text, " ") << "at " << drawn.X << "," << drawn.Y;
    ASSERT_NE(Find("B"), nullptr);
    EXPECT_EQ(Find("B")->X, Margin);
    EXPECT_EQ(Find("B")->Y, Margin + 2 * Pitch);
    ASSERT_NE(Find("C"), nullptr);
    EXPECT_EQ(Find("C")->Page, 2);
    EXPECT_EQ(Find("C")->Y, Margin) << "the wrapped word opens page 2";
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(canvas.Pages, 2);
}

// The title: the first "%n" is the page number; the title is bold, and the
// body begins a line below it.
TEST_F(PrintRTFTest, PageTitleNumbersTheFirstPlaceholderOnly)
{
    KyvTypes::Opt.PageSize = 10;  // 4 sixths: 96 pixels
    Render({"body", "\\par ", "\\par ", "\\par ", "\\par ", "\\par ", "next"},
           [](TPrintRTF &r) { r.SetPageTitle("Page %n of %n"); });
    EXPECT_EQ(canvas.PageTexts(1).join(QString()), "Page 1 of %nbody");
    EXPECT_EQ(canvas.PageTexts(2).join(QString()), "Page 2 of %nnext");
    EXPECT_TRUE(Find("Page")->Font.Bold);
    EXPECT_FALSE(Find("body")->Font.Bold) << "the body keeps its own style";
    EXPECT_EQ(Find("body")->Y, Margin + Pitch);

    // No title: the body starts at the top of the text area.
    canvas.Drawn.clear();
    Render({"body"});
    EXPECT_EQ(Find("body")->Y, Margin);
}

// A page title written as the print dialog writes it: centred, the page
// number at the right.
TEST_F(PrintRTFTest, CentredAndRightAlignedRuns)
{
    Render({"first", "\\par ", "\\qc Title\\qr 7"});
    ASSERT_EQ(canvas.Drawn.size(), 3);
    EXPECT_EQ(canvas.Drawn[1].Text, "Title");
    EXPECT_EQ(canvas.Drawn[1].X, Margin + (936 - 50) / 2);
    EXPECT_EQ(canvas.Drawn[2].Text, "7");
    EXPECT_EQ(canvas.Drawn[2].X, Margin + 936 - 10);

    // "\qc" at a line's end leaves the pen in the middle for the next line.
    canvas.Drawn.clear();
    Render({"first", "\\par ", "\\qc", "x"});
    ASSERT_NE(Find("x"), nullptr);
    EXPECT_EQ(Find("x")->X, Margin + 936 / 2);
}

TEST_F(PrintRTFTest, PageBreakBeforeAnyTextMakesNoEmptyPage)
{
    Render({"\\page", "first", "\\page", "second"});
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(canvas.Pages, 2);
    EXPECT_EQ(Find("first")->Page, 1);
    EXPECT_EQ(Find("second")->Page, 2);
}

// Two columns: a full first column goes on in the second, at the height of
// the first column's first body line; a full second column opens a page.
TEST_F(PrintRTFTest, TwoColumnsFillTheSecondColumnAtTheFirstBodyLine)
{
    KyvTypes::Opt.PageSize = 14;  // 192 pixels
    QStringList lines;
    for (const char *word : {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q",
                             "r", "s", "t", "u", "v"}) {
        lines << QString::fromLatin1(word) << "\\par ";
    }
    Render(lines, [](TPrintRTF &r) {
        r.SetPageTitle("\\qc T");
        r.SetColumns(true);
    });
    const int columnWidth = (936 - 14) / 2;
    ASSERT_NE(Find("a"), nullptr);
    EXPECT_EQ(Find("a")->X, Margin);
    EXPECT_EQ(Find("a")->Y, Margin + Pitch) << "below the title";
    // 192 pixels hold the title and nine lines (y 20..180) in a column.
    ASSERT_NE(Find("j"), nullptr);
    EXPECT_EQ(Find("j")->X, Margin + columnWidth + 14);
    EXPECT_EQ(Find("j")->Y, Margin + Pitch);
    EXPECT_EQ(Find("j")->Page, 1);
    ASSERT_NE(Find("s"), nullptr);
    EXPECT_EQ(Find("s")->Page, 2);
    EXPECT_EQ(Find("s")->X, Margin);
    EXPECT_EQ(canvas.PageTexts(2).first(), "T") << "a new page has its title";
    EXPECT_EQ(Find("T")->X, Margin + (936 - 10) / 2) << "the title is centred over both columns";
}

// Right to left: a token is mirrored in the line; Hebrew keeps its stored
// order unless the stored text is reversed. Left to right, Hebrew stored in
// reading order is drawn reversed.
TEST_F(PrintRTFTest, RightToLeftMirrorsTokens)
{
    const QString hebrew = QString(QChar(0x05D0)) + QChar(0x05D1);
    const QString reversed = QString(QChar(0x05D1)) + QChar(0x05D0);
    Render({hebrew}, [](TPrintRTF &r) { r.SetPrintDirection(prRightToLeft); });
    ASSERT_EQ(canvas.Drawn.size(), 1);
    EXPECT_EQ(canvas.Drawn[0].Text, hebrew);
    EXPECT_EQ(canvas.Drawn[0].X, Margin + 936 - 20);

    canvas.Drawn.clear();
    TextWin::Services().ReverseHebrewTextFlg.Set([] { return true; });
    Render({hebrew}, [](TPrintRTF &r) { r.SetPrintDirection(prRightToLeft); });
    EXPECT_EQ(canvas.Drawn[0].Text, reversed);

    canvas.Drawn.clear();
    TextWin::Services().ReverseHebrewTextFlg.Set([] { return false; });
    Render({hebrew + " ab"});
    EXPECT_EQ(Joined(), reversed + " ab");
}

// Smaller text keeps the line pitch and sits lower; the base size comes from
// the first "\fs".
TEST_F(PrintRTFTest, SmallerTextKeepsThePitch)
{
    Render({"\\fs20 base\\fs16 small", "\\par ", "\\fs20 next"});
    EXPECT_EQ(Find("base")->Y, Margin);
    EXPECT_EQ(Find("small")->Y, Margin + 4) << "20 - 16 half points lower";
    EXPECT_EQ(Find("small")->Font.Size, 8);
    EXPECT_EQ(Find("next")->Y, Margin + Pitch);
}

// Test mode lays out without touching the canvas.
TEST_F(PrintRTFTest, TestModeDrawsNothing)
{
    TPrintRTF renderer(&canvas);
    renderer.SetTestMode(true);
    renderer.PrintStart();
    for (const QString line : {"one", "\\page", "two"})
        renderer.PrintText(line);
    renderer.PrintEnd();
    EXPECT_TRUE(canvas.Drawn.isEmpty());
    EXPECT_EQ(canvas.Documents, 0);
    EXPECT_EQ(renderer.Pages(), 2) << "pages are still counted";
}

// A printer that cannot be reached: the message, and nothing printed.
TEST_F(PrintRTFTest, UnreachablePrinterIsReported)
{
    canvas.Refuse = true;
    TPrintRTF renderer(&canvas);
    EXPECT_FALSE(renderer.PrinterOpenFlg);
    EXPECT_EQ(dialogs->Shown().size(), 1);
    EXPECT_EQ(canvas.Documents, 0);
}

} // namespace PrintRTFTestUnit
