// The text layout engine: the measuring pass, repaints from any line, keys,
// the pointer, links and words, verses and the scroll bar. Layout is pinned to
// DejaVu Sans at 24 pixels (a 28-pixel line, a 8-pixel space).
#include "lite/data/core/Global.h"
#include "lite/data/db/DataBase.h"
#include "lite/tests/TextTestSupport.h"
#include "lite/ui/text/Canvas.h"
#include "lite/ui/text/Fonts.h"
#include "lite/ui/text/TextBox.h"

#include <QTest>

namespace {

using namespace Global::FC;
using LiteTest::TextTest;

// Turns a format code into a one-character string, so that `+` between codes and text joins
// strings instead of adding integers.
QString C(char16_t code) { return QString(QChar(code)); }
// Puts the number between two VerseHighlight marks, so a verse adds two marks to the text. Tests
// that count marks, such as the first visible verse, depend on that pair.
QString Verse(int n, const QString &text) { return C(VerseHighlight) + QString::number(n) + C(VerseHighlight) + " " + text; }

// A text with every paragraph kind, every style toggle, verse labels,
// Strong's pairs and Greek and Hebrew runs.
QString RichText()
{
    // The text opens with two new lines, which the box strips, so token positions count from the
    // hanging paragraph's mark. It closes with a format character; texts that end in a plain word
    // are covered by the leading new lines test.
    return C(NewLine) + C(NewLine) + C(HangingIndentParagraph) +
           "  A hanging paragraph with two leading spaces, long enough to run over several lines." + C(NewLine) +
           C(QuotedParagraph) + " A quoted paragraph that goes on a little." + C(NewLine) + C(FootnoteParagraph) +
           "A footnote paragraph that also runs over the end of its line." + C(NewLine) + C(BlockParagraph) +
           "A block paragraph." + C(NewLine) + C(IndentedParagraph) +
           "      An indented paragraph whose later lines come three spaces back." + C(NewLine) +
           C(UndefinedParagraph) + Verse(1, "In the beginning " + C(StrongsNumbers) + "7225" + C(StrongsNumbers) +
                                                " God" + C(StrongsNumbers) + "430" + C(StrongsNumbers) +
                                                " created the heaven and the earth. ") +
           Verse(2, "And the earth was " + C(Italic) + "without form," + C(Italic) + " and " + C(Latin) + "void" +
                        C(Latin) + "; and " + C(SmallFont) + "darkness" + C(SmallFont) + " was upon the face of the " +
                        C(LargeFont) + "deep" + C(StrongsNumbers) + "8415" + C(StrongsNumbers) + C(LargeFont) +
                        ". ") +
           Verse(3, C(KyvBold) + "And God said," + C(KyvBold) + " " + C(KyvBoldUnderline) + "Let there be" +
                        C(KyvBoldUnderline) + " " + C(Underline) + "light:" + C(Underline) + " and " + C(Bold) +
                        "there" + C(Bold) + " was light" + C(FootnoteIndicator) + "{or, a light}" +
                        C(FootnoteIndicator) + ". ") +
           Verse(4, "Greek " + C(Greek) + "logos kai " + C(Greek) + " Hebrew " + C(Hebrew) + "brayt" + C(Hebrew) +
                        " and " + C(Version) + "the module's own" + C(Version) + " letters; " + C(VariableFormat) +
                        C(PoetryFormat) + "then an em dash\u2014and an en dash\u2013done. ") +
           C(NewLine) + C(FixedFormatParagraph) + "fixed   format" + C(FixedFormat) + " text " + C(FixedFormat) +
           "back" + C(NewLine) + C(FixedFormat) + "and plain again at the end of the text." + C(Version);
}

// Layout only measures: TextBoxInitial fills LineControl, and a test must call Canvas_Paint before
// it reads TextControl. Global settings are changed through Settings, usually before Layout,
// because line breaks are decided while measuring.
class TextBoxTest : public TextTest {
protected:
    void TearDown() override
    {
        // The hooks are global and the tests' lambdas capture locals by reference. They must be
        // replaced here, before another test can paint and call into a finished test's variables.
        TextBox::Hooks() = TextBox::THooks{};
        TextTest::TearDown();
    }

    // A text box over a canvas of Width x Height with that writing area.
    struct TBox {
        // The canvas is declared before the box, so it is destroyed after it; the box draws on
        // this canvas through the window's pointer.
        TCanvas canvas;
        TTextBox box;
    };
    std::unique_ptr<TBox> Layout(const QString &text, int width, int height,
                                 DBVersionText::TNoteType noteType = DBVersionText::ntNTS, QRectF area = {})
    {
        // The pair lives on the heap so that the canvas address given to the box stays the same
        // when the result is returned to the test.
        auto b = std::make_unique<TBox>();
        b->canvas.SetSize(QSize(width, height));
        TWindow window;
        window.Canvas = &b->canvas;
        // A default area has zero width and height and counts as null, which makes the whole
        // canvas the writing area.
        window.WritingArea = area.isNull() ? QRectF(0, 0, width, height) : area;
        b->box.TextBoxInitial(window, QStringLiteral("KJV"), noteType, text);
        return b;
    }

    // The tokens a box draws from line Line.
    static QList<TTextControl> PageFrom(TTextBox &box, int line)
    {
        // The start line has to be set before the paint, which draws from it. The list is returned
        // by value, so a later repaint of the same box leaves the caller's tokens alone.
        box.SetLineCtlIndex(line);
        box.Canvas_Paint(true);
        return box.TextControl;
    }

    static bool StartsAtVerse(const TTextBox &box, int line)
    {
        // A line may begin at the verse mark or one character past it, so both the character at
        // SelStart and the one before it are searched: a start of 5 looks at characters 4 and 5, a
        // start of 0 only at character 0.
        const int start = box.LineControl[line].SelStart;
        return box.Text.mid(std::max(0, start - 1), start == 0 ? 1 : 2).contains(QChar(VerseHighlight));
    }

    static int LineOf(const TTextBox &box, int selStart)
    {
        int line = 0;
        for (int l = 0; l < box.LineControl.size(); ++l)
            if (box.LineControl[l].SelStart <= selStart)
                line = l;
        return line;
    }
};

TEST_F(TextBoxTest, RepaintingFromEveryRecordedLineDrawsTheMeasuredLines)
{
    const QString text = RichText();
    // Both boxes have the same width, so their lines must break alike. Only the height differs:
    // 6000 pixels give room to draw the whole text in one paint, 300 pixels show a page.
    auto tall = Layout(text, 420, 6000);
    auto page = Layout(text, 420, 300);
    ASSERT_GT(page->box.LineCtlEnd, 20);
    // Ten whole lines of 28 pixels fit into 300, and one is held back, which gives 9.
    EXPECT_EQ(page->box.LinesPerScreen, 300 / 28 - 1);
    ASSERT_EQ(tall->box.LineControl.size(), page->box.LineControl.size());
    for (int l = 0; l < page->box.LineControl.size(); ++l)
        ASSERT_EQ(tall->box.LineControl[l].SelStart, page->box.LineControl[l].SelStart) << l;

    // The whole text drawn at once; each page must be a slice of it.
    const QList<TTextControl> all = PageFrom(tall->box, 0);
    const QString dump = tall->box.ToStringTextControl().join('\n');
    for (int l = 0; l <= page->box.LineCtlEnd; ++l) {
        const QList<TTextControl> drawn = PageFrom(page->box, l);
        ASSERT_FALSE(drawn.isEmpty()) << "line " << l;
        // The line records come from the measuring pass. A repaint that appended its own would
        // shift the line numbers used by scrolling and verse lookup.
        EXPECT_EQ(page->box.LineControl.size(), tall->box.LineControl.size()) << "a repaint added records";
        // Exactly the tokens of lines l .. l + LinesPerScreen, moved up by one distance.
        QList<TTextControl> expected;
        for (const TTextControl &t : all) {
            const int line = LineOf(tall->box, t.SelStart);
            if (line >= l && line <= l + page->box.LinesPerScreen)
                expected << t;
        }
        ASSERT_FALSE(expected.isEmpty());
        // Above the first drawn token stand only the empty lines the measuring put there.
        const float top = expected[0].Y - drawn[0].Y;
        for (TTextControl &t : expected)
            t.Y -= top;
        // A mismatch in count ends the test here, because the loop below indexes both lists with
        // the same k.
        ASSERT_EQ(drawn.size(), expected.size()) << "line " << l;
        for (int k = 0; k < drawn.size(); ++k) {
            // X must match exactly as well, since a page that starts in the middle of a paragraph
            // has to restore the indent and fonts in force at that line from its record.
            EXPECT_EQ(drawn[k].SelStart, expected[k].SelStart) << "line " << l;
            EXPECT_EQ(drawn[k].X, expected[k].X) << "line " << l << " token " << drawn[k].SelStart;
            EXPECT_EQ(drawn[k].Y, expected[k].Y) << "line " << l << " token " << drawn[k].SelStart;
        }
    }
    const QImage image = page->canvas.Image();
    // The loop left the page at the last line, so it is painted again from the top before the
    // picture is taken.
    PageFrom(page->box, 0);
    EXPECT_FALSE(LiteTest::SavePicture(page->canvas.Image(), QStringLiteral("TextBoxRichText.png")).isEmpty());
    PageFrom(tall->box, 0);
    EXPECT_FALSE(LiteTest::SavePicture(tall->canvas.Image().copy(0, 0, 420, 1100),
                                       QStringLiteral("TextBoxRichTextWhole.png"))
                     .isEmpty())
        << dump.toStdString();
}

struct IndentCase {
    char16_t paragraph;
    // Number of spaces typed before the first word.
    int leading;
    // Indent of the second line, in widths of the initial font's space, counted from the writing
    // area's left edge.
    int continuation;
};

// Both lines count from the writing area's left edge, which a window keeps
// a few pixels off the canvas's edge.
TEST_F(TextBoxTest, ParagraphsIndentTheirFirstLineBySpacesAndLaterLinesByTheirKind)
{
    // The later lines depend on the kind as well as on the leading spaces: hanging goes from 2 to
    // 5, block keeps 2, and indented steps back three but stops at the edge, so 6 gives 3 and 2
    // gives 0 instead of -1.
    const IndentCase cases[] = {
        {HangingIndentParagraph, 2, 5}, {QuotedParagraph, 2, 3},   {FootnoteParagraph, 7, 3},
        {BlockParagraph, 2, 2},         {IndentedParagraph, 6, 3}, {IndentedParagraph, 2, 0},
        {BlockParagraph, 0, 0},         {FixedFormatParagraph, 4, 4},
    };
    // The second pass moves the left edge to 5 and narrows the area by as much, so the right edge
    // stays at 300. An indent counted from the canvas's edge would pass at 0 and fail at 5.
    for (const float left : {0.0f, 5.0f}) {
        for (const IndentCase &c : cases) {
            const QString text = C(c.paragraph) + QString(c.leading, ' ') +
                                 "word word word word word word word word word word word word word word" + C(NewLine);
            auto b = Layout(text, 300, 400, DBVersionText::ntNTS, QRectF(left, 0, 300 - left, 400));
            TTextBox &box = b->box;
            ASSERT_GE(box.LineCtlEnd, 1);
            box.Canvas_Paint(true);
            const float space = box.SpaceWidth;
            EXPECT_EQ(space, 8.0f);
            // The first word stands after the leading spaces, the first of line 2 at the continuation indent.
            const int firstWord = 1 + c.leading;
            // The value -1 matches none of the expected positions, so a token that was not drawn
            // fails the checks below.
            float firstX = -1, secondX = -1;
            for (const TTextControl &t : box.TextControl) {
                if (t.SelStart == firstWord)
                    firstX = t.X;
                if (t.SelStart == box.LineControl[1].SelStart)
                    secondX = t.X;
            }
            const QString name = Global::FormatCodeToString(QChar(c.paragraph)) + " " + QString::number(c.leading) +
                                 " from " + QString::number(left);
            // A fixed-format paragraph's spaces are as wide as its own font's.
            const float step = c.paragraph == FixedFormatParagraph ? box.TextControl[1].X - box.TextControl[0].X : space;
            // The tolerance is one pixel for each leading space, because whole-pixel token
            // positions may drift a little over several spaces. With no leading spaces the match
            // must be exact.
            EXPECT_NEAR(firstX, left + c.leading * step, c.leading) << name.toStdString();
            EXPECT_EQ(secondX, left + c.continuation * space) << name.toStdString();
            // The record keeps the typed count of leading spaces, not the continuation indent: a
            // hanging paragraph stores 2 although its second line stands at 5.
            EXPECT_EQ(box.LineControl[1].Indent, c.leading) << name.toStdString();
        }
    }
}

TEST_F(TextBoxTest, MoreThan255LeadingSpacesClampTheIndent)
{
    // 300 spaces of 8 pixels take 2400, so the first line fits into 6000 without wrapping. The
    // second line names no paragraph kind of its own and goes on with the block paragraph and its
    // indent.
    auto b = Layout(C(BlockParagraph) + QString(300, ' ') + "word" + C(NewLine) + "next", 6000, 400);
    ASSERT_GE(b->box.LineControl.size(), 2);
    // The count is capped at 255 and does not wrap round to 300 - 256 = 44, so "next" is drawn at
    // 255 * 8 = 2040 pixels.
    EXPECT_EQ(b->box.LineControl.last().Indent, 255);
    b->box.Canvas_Paint(true);
    EXPECT_EQ(b->box.TextControl.last().X, 255 * b->box.SpaceWidth);
}

TEST_F(TextBoxTest, LeadingNewLinesAreDroppedAndANewLineAfterAWordStartsOneLine)
{
    auto b = Layout(C(NewLine) + C(NewLine) + C(NewLine) + "first" + C(NewLine) + "second third", 400, 300);
    TTextBox &box = b->box;
    // The new lines are removed from the stored text itself, so SelStart counts from "first": the
    // inner new line is character 5, "second" starts at 6 and "third" at 13.
    EXPECT_EQ(box.Text, "first" + C(NewLine) + "second third");
    EXPECT_EQ(box.LineControl.size(), 2);
    box.Canvas_Paint(true);
    // The last word of a text that ends without a format character is drawn too.
    ASSERT_EQ(box.ToStringTextControl(),
              (QStringList{"0 SelStart: 0 (X,Y) 0 0", "1 SelStart: 6 (X,Y) 0 28", "2 SelStart: 13 (X,Y) 93 28"}));
    EXPECT_EQ(box.ToStringLineControl(),
              (QStringList{"0 SelStart: 0 Style: Default Indent: 0 ParaStyle: <UndefinedParagraph>",
                           "1 SelStart: 6 Style: Default Indent: 0 ParaStyle: <UndefinedParagraph>"}));
}

TEST_F(TextBoxTest, VersesStartOnNewLinesWhenTheSettingIsOnButTheFirstStaysOnTheFirstLine)
{
    const QString text = Verse(1, "a ") + Verse(2, "b ") + Verse(3, "c ") + C(Version);
    for (bool on : {true, false}) {
        // Set before Layout, because TextBoxInitial already breaks the text into lines.
        Settings([on](auto &s) { s.StartVersesOnNewLine = on; });
        auto b = Layout(text, 400, 300);
        b->box.Canvas_Paint(true);
        EXPECT_EQ(b->box.LineControl.size(), on ? 3 : 1) << on;
        EXPECT_EQ(b->box.TextControl[0].X, 0) << on;
        EXPECT_EQ(b->box.TextControl[0].Y, 0) << on;
        for (int v = 1; v <= 3; ++v)
            EXPECT_EQ(b->box.FindLineCtlIndexForVerseIndex(v), on ? v - 1 : 0) << on << v;
    }
    // A verse after text on the first line starts the second line.
    Settings([](auto &s) { s.StartVersesOnNewLine = true; });
    auto b = Layout("Before " + Verse(1, "a ") + C(Version), 400, 300);
    EXPECT_EQ(b->box.LineControl.size(), 2);
}

TEST_F(TextBoxTest, ItalicTokensGetAQuarterLetterOfRoomAndBoldScreenTextMakesAllBold)
{
    auto b = Layout(C(Italic) + "slanted " + C(Italic) + "upright", 600, 300);
    TTextBox &box = b->box;
    box.Canvas_Paint(true);
    ASSERT_EQ(box.TextControl.size(), 2);
    quint16 style = 0;
    // The italic font is fetched to rebuild the expected position: the eight letter widths of
    // "slanted ", plus a quarter of the average letter width, rounded to a whole pixel. The next
    // token starts there, clear of the slant.
    const TFonts *italic = Fonts::FindFont("DejaVu Sans", Fonts::fsItalic, 0x0400, 24);
    float width = 0;
    for (QChar c : QStringLiteral("slanted "))
        width += italic->LetterWidth[c.unicode()];
    EXPECT_EQ(box.TextControl[1].X, std::round(width + italic->AverageLetterWidth / 4));
    EXPECT_EQ(Fonts::GetInitialFont(style)->FontStyle, 0);

    // The setting changes between two repaints: the text is measured afresh with bold fonts.
    const float before = box.TextControl[1].X;
    Settings([](auto &s) { s.BoldScreenText = true; });
    box.Canvas_Paint(true);
    EXPECT_TRUE(box.InitialFont->FontStyle & Fonts::fsBold);
    // Line records hold their own font pointer, so after the setting changes they have to be
    // renewed too; a page starting at an old record would otherwise be drawn in the plain font.
    for (const TLineControl &line : box.LineControl)
        EXPECT_TRUE(line.CurrentFont->Font().bold());
    // The second token moves right only if the first was measured with the wider bold letters, so
    // this catches a repaint that swaps the font but keeps the old widths.
    EXPECT_GT(box.TextControl[1].X, before);
}

TEST_F(TextBoxTest, ATokenWiderThanTheLineIsBrokenWithNoEmptyLineAndNothingPastTheEdge)
{
    const QString token = QString(200, 'W');
    int picture = 0;
    // The long token comes alone, after a word already on the line, in a paragraph whose later
    // lines are indented, and in italics, where the extra room counts against the line width too.
    for (const QString &text : {token, "short " + token + " end", C(HangingIndentParagraph) + "  " + token + " end",
                                C(Italic) + token + C(Italic)}) {
        // The writing area is 250 pixels wide on a canvas of 400, which leaves a strip of 150
        // pixels on the right where overflow would show.
        auto b = Layout(text, 400, 1200, DBVersionText::ntNTS, QRectF(0, 0, 250, 1200));
        TTextBox &box = b->box;
        box.Canvas_Paint(true);
        // Every line holds more than spaces.
        for (int l = 0; l < box.LineControl.size(); ++l) {
            bool found = false;
            for (const TTextControl &t : box.TextControl)
                found = found || (LineOf(box, t.SelStart) == l && t.Y == l * 28 && box.Text[t.SelStart] != ' ');
            EXPECT_TRUE(found) << "line " << l << " is empty";
        }
        // A lower bound that takes the letter as at least 20 pixels wide: 200 * 20 / 250 = 16
        // lines.
        EXPECT_GE(box.LineControl.size(), 200 * 20 / 250);
        const QImage image = b->canvas.Image();
        LiteTest::SavePicture(image, QStringLiteral("TextBoxLongToken%1.png").arg(++picture));
        // Counts the pixels in the strip right of the writing area that differ from the expected
        // background colour. Checking the image catches glyph edges that token positions alone
        // would not show.
        int past = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 250; x < image.width(); ++x)
                past += image.pixel(x, y) != 0xFFFFFFE0;
        EXPECT_EQ(past, 0) << box.ToStringTextControl().join('\n').toStdString();
        // A repaint from any line breaks the token at the same places.
        const QList<TTextControl> whole = box.TextControl;
        for (int l = 1; l < box.LineControl.size(); ++l) {
            box.SetLineCtlIndex(l);
            box.Canvas_Paint(true);
            ASSERT_FALSE(box.TextControl.isEmpty());
            EXPECT_EQ(box.TextControl[0].SelStart, box.LineControl[l].SelStart);
        }
    }
}

TEST_F(TextBoxTest, PageKeysScrollAndStopWithAScreenLeft)
{
    QString text;
    for (int i = 0; i < 60; ++i)
        text += "line " + QString::number(i) + C(NewLine);
    auto b = Layout(text, 400, 300);
    TTextBox &box = b->box;
    const int perScreen = box.LinesPerScreen; // 9
    ASSERT_EQ(perScreen, 9);
    // The 60 new lines end 60 lines, and the last one opens an empty line, which makes 61 records
    // with indexes 0 to 60.
    ASSERT_EQ(box.LineControl.size(), 61);
    using namespace Canvas::VK;
    struct KeyCase {
        int from, key;
        Qt::KeyboardModifiers shift;
        int to;
        bool used;
    };
    // A page step is 9 lines and is clamped at both ends: 3 - 9 gives 0, and 45 + 9 = 54 is held
    // to 61 - 9 = 52. A key can count as used without moving, as Next at 52 and Return do, while
    // End and 'A' are left to others.
    const KeyCase cases[] = {
        {perScreen, Prior, Qt::NoModifier, 0, true},
        {perScreen + 1, Prior, Qt::NoModifier, 1, true},
        {3, Up, Qt::NoModifier, 0, true},
        {20, Left, Qt::NoModifier, 11, true},
        {0, Next, Qt::NoModifier, 9, true},
        {0, Right, Qt::NoModifier, 9, true},
        {45, Down, Qt::NoModifier, 61 - 9, true},
        {52, Next, Qt::NoModifier, 52, true},
        {30, Home, Qt::NoModifier, 0, true},
        {30, Return, Qt::NoModifier, 30, true},
        {30, End, Qt::NoModifier, 30, false},
        {30, 'A', Qt::NoModifier, 30, false},
        // Without a window that steps chapters, Ctrl changes nothing.
        {20, Prior, Qt::ControlModifier, 11, true},
    };
    for (const KeyCase &c : cases) {
        box.SetLineCtlIndex(c.from);
        EXPECT_EQ(box.Canvas_KeyDown(c.key, c.shift), c.used) << c.from << " " << c.key;
        EXPECT_EQ(box.FLineCtlIndex, c.to) << c.from << " " << c.key;
    }
    bool chapters = true;
    // The lambda holds a reference to a local of this test, which is valid because TearDown
    // replaces the hooks as soon as the body is done.
    TextBox::Hooks().IsControlPageWindow = [&] { return chapters; };
    EXPECT_EQ(box.KeyAction(Prior, Qt::ControlModifier), TTextBox::kaPreviousChapter);
    EXPECT_EQ(box.KeyAction(Down, Qt::ControlModifier), TTextBox::kaNextChapter);
    box.SetLineCtlIndex(20);
    EXPECT_TRUE(box.Canvas_KeyDown(Next, Qt::ControlModifier));
    EXPECT_EQ(box.FLineCtlIndex, 20);

    // The scroll bar: a release within 1 percent or in the last half screen moves nothing.
    EXPECT_TRUE(box.IsScrollBar());
    EXPECT_EQ(box.ScrollBarValue(30), 50.0f);
    EXPECT_EQ(box.ScrollBarSliderSize(600), 90.0f);
    box.SetLineCtlIndex(30);
    EXPECT_FALSE(box.ScrollBarFinalPosition(51.0f)); // line 31: 1 percent away
    EXPECT_EQ(box.FLineCtlIndex, 30);
    EXPECT_FALSE(box.ScrollBarFinalPosition(95.0f)); // line 57: in the last half screen
    EXPECT_EQ(box.FLineCtlIndex, 30);
    EXPECT_TRUE(box.ScrollBarFinalPosition(20.0f));
    EXPECT_EQ(box.FLineCtlIndex, 12);
    EXPECT_FALSE(box.ScrollBarPosition(20.0f)); // not a Bible text
}

TEST_F(TextBoxTest, VersesAndLinesConvertBothWaysAndTheScrollBarShowsVerses)
{
    Settings([](auto &s) { s.StartVersesOnNewLine = true; });
    QString text;
    for (int v = 1; v <= 30; ++v)
        text += Verse(v, "Some words of a verse that fill more than one line of the box. ");
    auto b = Layout(text + C(Version), 300, 300, DBVersionText::ntVSN);
    TTextBox &box = b->box;
    ASSERT_GT(box.LineCtlEnd, 40);
    // Verse lookups take a number from 1, while the way back gives an index from 0, hence v - 1.
    for (int v = 1; v <= 30; ++v) {
        const int line = box.FindLineCtlIndexForVerseIndex(v);
        EXPECT_EQ(box.FindVerseNumberIndexForLineCtlIndex(line), v - 1) << v;
        // The line starts at the verse number's mark or just inside it.
        EXPECT_TRUE(StartsAtVerse(box, line)) << v;
    }
    // Input that matches nothing falls back to 0 in both directions: a verse the text lacks and a
    // negative line.
    EXPECT_EQ(box.FindLineCtlIndexForVerseIndex(99), 0);
    EXPECT_EQ(box.FindVerseNumberIndexForLineCtlIndex(-1), 0);
    QString caption;
    TextBox::Hooks().SetCaption = [&](const QString &c) {
        caption = c;
        return true;
    };
    // Moving the slider only announces the verse; it returns true here because the note type is
    // ntVSN, while the ntNTS box in the page key test gets false.
    EXPECT_TRUE(box.ScrollBarPosition(50.0f));
    // Repeats the steps behind the caption: percentage to line, line to verse boundary, then the
    // verse index plus one, shown against the 30 verses.
    const int snapped = box.ScrollBarLineCtlIndexOnVerseBoundary(box.ScrollBarLineCtlIndex(50));
    EXPECT_EQ(caption, QString::number(box.FindVerseNumberIndexForLineCtlIndex(snapped) + 1) + "/30");
    // The release snaps to the line where a verse number stands.
    box.SetLineCtlIndex(0);
    EXPECT_TRUE(box.ScrollBarFinalPosition(50.0f));
    EXPECT_TRUE(StartsAtVerse(box, box.FLineCtlIndex));
    // The first visible verse, found and set.
    box.SetFindFirstVisibleVerseIndex(2 * 7);
    box.Canvas_Paint(true);
    EXPECT_EQ(box.FLineCtlIndex, box.FindLineCtlIndexForVerseIndex(8));
    // The page begins just inside the eighth verse's opening mark, which is counted.
    EXPECT_EQ(box.GetFindFirstVisibleVerseIndex(), 15);
}

TEST_F(TextBoxTest, VersionTextIsDrawnInTheModulesOwnFamily)
{
    TDataBase db;
    db.Version.MutableVersionExt().FontFamily = QStringLiteral("DejaVu Sans Mono");
    QString asked;
    // In place before Layout, so the module's family is known when the text is measured. The
    // database is a local of the test and outlives the painting done here.
    TextBox::Hooks().FindDatabase = [&](const QString &abbreviation) {
        asked = abbreviation;
        return &db;
    };
    auto b = Layout("plain " + C(Version) + "own " + C(Version) + "plain", 600, 300);
    b->box.Canvas_Paint(true);
    EXPECT_EQ(asked, "KJV");
    bool mono = false;
    for (int i = 0; i < Fonts::FontCount(); ++i)
        mono = mono || (Fonts::FontAt(i)->FontFamily == "DejaVu Sans Mono" && Fonts::FontAt(i)->KyvStyle == 0x0008);
    EXPECT_TRUE(mono);
    // "own " in the fixed-pitch family: four letters of one width.
    const TFonts *own = Fonts::FindFont("DejaVu Sans Mono", 0, 0x0008, 24);
    // The Version marks split the text but are not tokens themselves, which leaves "plain ", "own
    // " and "plain".
    ASSERT_EQ(b->box.TextControl.size(), 3);
    // The fourth letter is the trailing space, which belongs to the token; in a fixed-pitch family
    // it is as wide as 'o'.
    EXPECT_EQ(b->box.TextControl[2].X - b->box.TextControl[1].X, std::round(4 * own->LetterWidth['o']));
}

// Sends real Qt mouse events through a shown panel into the box and records what the box reports
// through its hooks. A test calls Show first, since the points it presses are taken from the
// tokens drawn there.
class PointerTest : public TextBoxTest {
protected:
    void SetUp() override
    {
        TextBoxTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so it has to be asked
        // for before a panel is built on a half-prepared fixture.
        if (HasFatalFailure())
            return;
        panel_ = std::make_unique<TCanvasPanel>();
        panel_->resize(400, 300);
        panel_->show();
        panel_->OnMouseDown = [this](auto b, auto m, float x, float y) { box_.Canvas_MouseDown(b, m, x, y); };
        panel_->OnMouseMove = [this](auto m, float x, float y) { box_.Canvas_MouseMove(m, x, y); };
        panel_->OnMouseUp = [this](auto b, auto m, float x, float y) { box_.Canvas_MouseUp(b, m, x, y); };
        auto &hooks = TextBox::Hooks();
        // The answer tells the box whether the link was taken. While take_ is false the box goes
        // on to its next candidate, so links_ shows the order in which they are offered.
        hooks.ProcessHypertext = [this](TTextBox &, const QString &s) {
            links_ << s;
            return take_;
        };
        hooks.SearchButton = [this](TTextBox &, const QString &w) { searches_ << w; };
        hooks.IsControlPageWindow = [] { return true; };
    }
    void TearDown() override
    {
        // The panel goes first, so its mouse handlers can no longer call the box while the hooks
        // are being reset.
        panel_.reset();
        TextBoxTest::TearDown();
    }
    void Show(const QString &text)
    {
        TWindow window;
        window.Canvas = &panel_->Canvas();
        window.Panel = panel_.get();
        window.WritingArea = QRectF(0, 0, 400, 300);
        box_.TextBoxInitial(window, "KJV", DBVersionText::ntNTS, text);
        // The paint fills TextControl, which At searches for a token's place.
        box_.Canvas_Paint(true);
    }
    // A point inside the drawn token that starts at SelStart.
    QPoint At(int selStart)
    {
        for (const TTextControl &t : box_.TextControl)
            if (t.SelStart == selStart)
                return QPoint(int(t.X) + 3, int(t.Y) + 5);
        // ASSERT macros need a function returning void, so the failure is only recorded and the
        // test goes on with the point (0, 0).
        ADD_FAILURE() << "no token at " << selStart;
        return {};
    }
    // Press, move and release with the left button. Equal or close points make a tap, distant ones
    // a swipe.
    void Drag(QPoint from, QPoint to)
    {
        QTest::mousePress(panel_.get(), Qt::LeftButton, {}, from);
        QTest::mouseMove(panel_.get(), to);
        QTest::mouseRelease(panel_.get(), Qt::LeftButton, {}, to);
    }

    std::unique_ptr<TCanvasPanel> panel_;
    TTextBox box_;
    QStringList links_, searches_;
    bool take_ = false;
};

TEST_F(PointerTest, ATapWithinTwoSpacesGivesTheLinkOrTheWordAndLongerMovesSwipe)
{
    const QString text = "Said, " + C(StrongsNumbers) + "430" + C(StrongsNumbers) + " (light!) " + C(KyvBold) +
                         "bold link" + C(KyvBold) + " see #Gen 1:1 x* end " + C(NewLine);
    Show(text);
    const int strongs = text.indexOf("430");
    // A Strong's pair gives its opening mark and the number; not taken, the word goes next.
    Drag(At(strongs), At(strongs) + QPoint(2, 2));
    EXPECT_EQ(links_, (QStringList{C(StrongsNumbers) + "430", "430"}));
    // No link: the word under the pointer, its punctuation trimmed.
    links_.clear();
    // The press is 3 pixels inside the token and the release 4 further left, one pixel before its
    // start. That is well within two spaces, 16 pixels, and the pressed word is still the one
    // expected.
    Drag(At(text.indexOf("(light")), At(text.indexOf("(light")) + QPoint(-4, 5));
    EXPECT_EQ(links_, QStringList{"light"});
    links_.clear();
    // From here the first offer is accepted, so one entry is expected for a tap; a second would
    // mean the box went on after its link was taken.
    take_ = true;
    Drag(At(0), At(0));
    EXPECT_EQ(links_, QStringList{"Said"});
    // A "#" link: from the "#" to two characters before the "*".
    links_.clear();
    // The press lands in the middle of the link, so the box has to look back to the "#" and
    // forward to the "*". The "x" and the "*" are cut off, and the space after "1:1" stays.
    Drag(At(text.indexOf("1:1")), At(text.indexOf("1:1")));
    EXPECT_EQ(links_, QStringList{"#Gen 1:1 "});
    links_.clear();
    // The second word is pressed, yet the whole bold run comes back with its opening mark, which
    // lets the receiver tell what kind of link it is.
    Drag(At(text.indexOf("link")), At(text.indexOf("link")));
    EXPECT_EQ(links_, QStringList{C(KyvBold) + "bold link"});
    EXPECT_TRUE(searches_.isEmpty());

    // Wider than two spaces and at least as wide as tall: the search with the word at the release.
    links_.clear();
    Drag(At(0), At(text.indexOf("(light")) + QPoint(0, 4));
    EXPECT_EQ(searches_, QStringList{"light"});
    EXPECT_TRUE(links_.isEmpty());
}

TEST_F(PointerTest, AVerticalSwipeTurnsPagesOnTheRightAndChaptersOnTheLeft)
{
    QString text;
    for (int i = 0; i < 60; ++i)
        text += "line " + QString::number(i) + C(NewLine);
    Show(text);
    // Stands in for the window that owns the box and notes which key a swipe was turned into and
    // whether Ctrl was held.
    struct TKeyOwner : TTextBoxOwner {
        QList<QPair<int, bool>> keys;
        bool Canvas_KeyDown(int key, Qt::KeyboardModifiers shift) override
        {
            keys << qMakePair(key, bool(shift & Qt::ControlModifier));
            return true;
        }
        void Refresh() override {}
    } owner;
    box_.Paint = &owner;
    Drag(QPoint(300, 250), QPoint(290, 50)); // up on the right half
    Drag(QPoint(100, 50), QPoint(110, 250)); // down on the left half
    // 150 pixels across against 5 down, so it goes to the search hook and must add no key to the
    // owner's list.
    Drag(QPoint(250, 50), QPoint(100, 55));  // wide: a search
    // Cleared so that the last swipe reaches the box itself, and because the owner is a local that
    // dies before box_ does.
    box_.Paint = nullptr;
    using namespace Canvas::VK;
    // The panel is 400 wide, so x = 300 is the right half and x = 100 the left. Swiping up means
    // forward, the Down key; swiping down means back, the Up key, and the left half adds Ctrl for
    // chapters.
    EXPECT_EQ(owner.keys, (QList<QPair<int, bool>>{{Down, false}, {Up, true}}));
    EXPECT_EQ(searches_.size(), 1);
    // Without an owner the box turns its own page.
    Drag(QPoint(300, 250), QPoint(300, 50));
    EXPECT_EQ(box_.FLineCtlIndex, box_.LinesPerScreen);
}

TEST_F(TextBoxTest, APageOfJohnThreeFromTheKingJamesModule)
{
    TDataBase db;
    ASSERT_TRUE(db.Open(LiteTest::FixturesDir() + "/KJV"));
    // Books count from 0 here, so 42 is John, the 43rd book. The number it gives is one running
    // count, which lets the loop reach the next verses by adding v.
    const int first = db.BookChapterVerseToVerseNumber(42, 3, 16, false);
    QString text;
    for (int v = 0; v < 6; ++v)
        text += Verse(16 + v, db.GetVerseText(first + v));
    ASSERT_TRUE(text.contains("For God so loved the world"));
    auto b = Layout(text, 480, 640, DBVersionText::ntVSN, QRectF(10, 10, 470, 630));
    b->box.Canvas_Paint(true);
    // Six verses were laid out, so the last line belongs to index 5.
    EXPECT_EQ(b->box.FindVerseNumberIndexForLineCtlIndex(b->box.LineCtlEnd), 5);
    // The first token stands at the writing area's left edge, 10 pixels in, with no indent of its
    // own.
    EXPECT_EQ(b->box.TextControl[0].X, 10);
    const QString path = LiteTest::SavePicture(b->canvas.Image(), QStringLiteral("TextBoxJohn3.png"));
    EXPECT_FALSE(path.isEmpty());
}

} // namespace
