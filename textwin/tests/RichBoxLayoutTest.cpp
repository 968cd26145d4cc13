// Layout of the text box: the pen, line breaks, indents, italic padding,
// vertical centring, the RTF subset's escapes and the plain text.
#include "textwin/tests/RichBoxFixture.h"

#include "core/Services.h"
#include "testing/TestSupport.h"
#include "textwin/TextBox.h"
#include "textwin/ui/MwpCntrlBox.h"
#include "textwin/ui/TextWinUiInstall.h"

#include <QDir>
#include <QPainter>

namespace {

const QString Words =
    "one two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen sixteen "
    "seventeen eighteen nineteen twenty";

} // namespace

TEST_F(RichBoxTest, ShortDocumentDropsTheLineScrollBarAndUsesTheFullWidth)
{
    Show({"short\\par "});
    EXPECT_FALSE(box->IsScrollBarActive());
    EXPECT_EQ(box->CanvasWidth(), 400);
    ASSERT_EQ(box->LinesInRichBox(), 1);
    EXPECT_EQ(box->TokenText(0), "short");
    EXPECT_EQ(Token(0).Location, QPoint(0, 0));
}

TEST_F(RichBoxTest, LinesBreakAtTheLastBlankThatFits)
{
    box->resize(200, 300);
    Show({Words + "\\par "});
    const int margin = box->TextBoxMargin();
    const int available = box->CanvasWidth() - 2 * margin;
    ASSERT_GT(box->LinesInRichBox(), 3);
    int penOfLine = 0;
    int line = 0;
    for (int i = 0; i <= box->HighTokenControl(); ++i) {
        const TTokenControl &t = Token(i);
        const bool blank = box->TokenText(i) == " ";
        if (t.TextBoxLineControlPtr != line) {
            // A new line starts with a word that did not fit after the last
            // blank of the line before.
            ASSERT_EQ(t.TextBoxLineControlPtr, line + 1);
            EXPECT_FALSE(blank) << i;
            EXPECT_EQ(box->TokenText(i - 1), " ") << "line " << line << " ends at a blank";
            EXPECT_GT(penOfLine + t.TextSize.x(), available) << box->TokenText(i).toStdString();
            EXPECT_EQ(t.Location.x(), 0);
            line = t.TextBoxLineControlPtr;
            penOfLine = 0;
        }
        if (!blank && penOfLine > 0) {
            EXPECT_LE(penOfLine + t.TextSize.x(), available) << box->TokenText(i).toStdString();
        }
        EXPECT_EQ(t.Location.x(), penOfLine);
        penOfLine += t.TextSize.x();
    }
}

TEST_F(RichBoxTest, BlankAtTheEndOfAFullLineStaysOnThatLine)
{
    // The line holds exactly "aaaa bbbb" and its blank; "cccc" wraps.
    const int margin = 3;
    const int fit = Width("aaaa") + Width(" ") + Width("bbbb") + Width(" ");
    box->resize(fit + 2 * margin, 300);
    Show({"aaaa bbbb cccc\\par "});
    ASSERT_EQ(box->TextBoxMargin(), margin);
    const int blank = Find(" ", Find("bbbb"));
    EXPECT_EQ(Token(blank).TextBoxLineControlPtr, 0);
    EXPECT_EQ(Token(Find("cccc")).TextBoxLineControlPtr, 1);
    EXPECT_EQ(Token(Find("cccc")).Location.x(), 0);
}

TEST_F(RichBoxTest, TokensAfterTheBreakCandidateMoveWithTheWrappedWord)
{
    // "zz" bold and "zz" plain form one word in two tokens; the second does
    // not fit, so both go to the next line together.
    const int margin = 3;
    QFont bold("DejaVu Sans");
    bold.setPixelSize(16);
    bold.setBold(true);
    bold.setKerning(false);
    const int boldWidth = QFontMetrics(bold).horizontalAdvance("zz");
    const int fit = Width("xxxx") + Width(" ") + Width("yyyy") + Width(" ") + boldWidth + 1;
    box->resize(fit + 2 * margin, 300);
    Show({"xxxx yyyy \\b1 zz\\b0 zz end\\par "});
    const int first = Find("zz");
    const int second = Find("zz", first + 1);
    ASSERT_GE(second, 0);
    EXPECT_EQ(Token(first).TextBoxLineControlPtr, 1);
    EXPECT_EQ(Token(second).TextBoxLineControlPtr, 1);
    EXPECT_EQ(Token(first).Location.x(), 0);
    EXPECT_EQ(Token(second).Location.x(), boldWidth);
    EXPECT_EQ(Token(first).Location.y(), Token(second).Location.y());
    EXPECT_GT(Token(first).Location.y(), Token(Find("xxxx")).Location.y());
}

TEST_F(RichBoxTest, WordWiderThanTheLineStaysAtTheLineStart)
{
    box->resize(60, 300);
    Show({"supercalifragilistic next\\par "});
    EXPECT_EQ(Token(0).TextBoxLineControlPtr, 0);
    EXPECT_EQ(Token(0).Location.x(), 0);
    EXPECT_EQ(Token(Find("next")).TextBoxLineControlPtr, 1);
}

TEST_F(RichBoxTest, HangingIndentStartsAtTheMarginAndWrapsAtItsIndent)
{
    box->resize(200, 300);
    Show({"\\li360\\fi-360 " + Words + "\\par "});
    const int margin = box->TextBoxMargin();
    ASSERT_GT(box->LinesInRichBox(), 2);
    EXPECT_EQ(Token(0).Location.x(), margin);
    for (int l = 1; l < box->LinesInRichBox(); ++l)
        EXPECT_EQ(Token(box->LineControl()[l].TokenControlPtr).Location.x(), 25 + margin) << "line " << l;
}

TEST_F(RichBoxTest, EmptyParagraphKeepsOneLineOfThePreviousHeight)
{
    Show({"first\\par ", "\\par ", "third\\par "});
    ASSERT_EQ(box->LinesInRichBox(), 3);
    const TLineControl &empty = box->LineControl()[1];
    EXPECT_EQ(empty.LineHeight, box->LineControl()[0].LineHeight);
    EXPECT_EQ(Token(empty.TokenControlPtr).SelLength, 0);
    EXPECT_EQ(Token(Find("third")).Location.y(), 2 * box->LineControl()[0].LineHeight);
}

TEST_F(RichBoxTest, ItalicPaddingSurvivesOnlyBeforeUprightTextAndAtTheLineEnd)
{
    Show({"\\i1 one two\\i0 three \\i1 last\\par "});
    const int pad = (Width(" ", 12, true) + 3) / 4;
    ASSERT_GT(pad, 0);
    const TTokenControl &one = Token(Find("one"));
    const TTokenControl &two = Token(Find("two"));
    const TTokenControl &three = Token(Find("three"));
    const TTokenControl &last = Token(Find("last"));
    // Two italic words with a blank between: the first loses its padding.
    EXPECT_EQ(one.XCordAdjust, 0);
    EXPECT_EQ(one.TextSize.x(), Width("one", 12, true));
    // An italic word followed directly by upright text keeps it.
    EXPECT_EQ(two.XCordAdjust, pad);
    EXPECT_EQ(two.TextSize.x(), Width("two", 12, true) + pad);
    EXPECT_EQ(three.Location.x(), two.Location.x() + two.TextSize.x());
    // An italic word that ends the line keeps it too.
    EXPECT_EQ(last.XCordAdjust, pad);
}

TEST_F(RichBoxTest, SmallTextIsCentredInATallerLine)
{
    Show({"\\fs20 small \\fs32 big\\par "});
    const TTokenControl &small = Token(Find("small"));
    const TTokenControl &big = Token(Find("big"));
    ASSERT_GT(big.TextSize.y(), small.TextSize.y());
    EXPECT_EQ(box->LineControl()[0].LineHeight, big.TextSize.y());
    EXPECT_EQ(small.YCordAdjust, (big.TextSize.y() - small.TextSize.y()) / 2);
    EXPECT_EQ(big.YCordAdjust, 0);
}

TEST_F(RichBoxTest, ControlWordsEscapesAndBraces)
{
    Show({"\\b1 x\\b y back\\\\slash \\{in\\} a { b } caf\\u000233  z\\xyz\\par "});
    EXPECT_TRUE(box->FontControl()[Token(Find("x")).FontControlPtr].Style.Contains(fsBold));
    EXPECT_FALSE(box->FontControl()[Token(Find("y")).FontControlPtr].Style.Contains(fsBold));
    EXPECT_EQ(box->TokenText(Find("back") + 1), "\\slash");
    EXPECT_GE(Find("{in"), 0);
    EXPECT_GE(Find("}"), 0);
    EXPECT_EQ(Find("{"), -1);
    const int accented = Find(QString(QChar(0xE9)));
    ASSERT_GE(accented, 0);
    EXPECT_EQ(box->TokenText(accented + 1), "z");
    // An unknown control word is shown without its backslash.
    EXPECT_GE(Find("xyz"), 0);
    const QString plain = RemoveControlCharactersFromText(box->Text());
    EXPECT_TRUE(plain.contains(QString("caf") + QChar(0xE9) + "z")) << plain.toStdString();
}

TEST_F(RichBoxTest, VerseNumberMarkerIsAnAttributeNotAText)
{
    const QChar verse(0xFF43);
    Show({QString(verse) + "16" + verse + " For God\\par "});
    const int number = Find("16");
    ASSERT_GE(number, 0);
    EXPECT_EQ(Token(number).Attribute, verse);
    EXPECT_EQ(Token(number).Column, 2);
    EXPECT_EQ(Find(QString(verse)), -1);
}

TEST_F(RichBoxTest, PlainTextCarriesParagraphAndFontMarkers)
{
    Show({"first\\par ", "second \\b1 bold\\par "});
    const QString expected = QChar(0xFF42) + QString("first") + QChar(0xFF41) + "second" + " " + QChar(0xFF42) + "bold";
    EXPECT_EQ(box->Text(), expected);
    // From a position inside a token, until the text is longer than asked.
    EXPECT_EQ(box->GetTextBoxText(2, 3), QChar(0xFF42) + QString("rst"));
    EXPECT_EQ(box->GetTextBoxText(2, 4), QChar(0xFF42) + QString("rst") + QChar(0xFF41) + "second");
    EXPECT_EQ(box->GetTextSize(), 16);
}

TEST_F(RichBoxTest, LineParagraphNumbersFollowVersionsPerVerse)
{
    Show({"v1a\\par ", "v1b\\par ", "v2a\\par ", "v2b\\par "}, 2);
    ASSERT_EQ(box->LinesInRichBox(), 4);
    EXPECT_EQ(box->LineControl()[0].LineParagraphNo, 1);
    EXPECT_EQ(box->LineControl()[1].LineParagraphNo, 1);
    EXPECT_EQ(box->LineControl()[2].LineParagraphNo, 4);
    box->SetBaseParagraphNo(100);
    EXPECT_EQ(box->LineControlToExternalParagraphNo(2), 101);
    EXPECT_EQ(box->ExternalParagraphNoToLineControlPtr(101), 2);
    EXPECT_EQ(box->IsValidParagraphNo(102), -1);
    EXPECT_EQ(box->ExternalParagraphAndLineNumberOffsetToLineControlPtr(101, 1), 3);
    EXPECT_EQ(box->ExternalParagraphAndLineNumberOffsetToLineControlPtr(101, 9), 3);
}

TEST_F(RichBoxTest, HebrewWordInsideAnEnglishLineReadsRightToLeft)
{
    const QString hebrew = QString::fromUtf8("\u05D1\u05E8\u05D0\u05E9\u05D9\u05EA");   // bereshit, consonants
    Show({"In the beginning \\f2 " + hebrew + "\\f1  God created\\par "});
    const int at = Find(hebrew);
    ASSERT_GE(at, 0);
    const TTokenControl &t = Token(at);
    EXPECT_GT(t.Location.x(), Token(Find("beginning")).Location.x());
    EXPECT_LT(t.Location.x(), Token(Find("God")).Location.x());
    EXPECT_EQ(t.TextSize.x(), Width(hebrew));
    box->PaintRichBoxNow();

    const QImage shown = box->Canvas().copy(t.Location.x(), t.Location.y() + t.YCordAdjust, t.TextSize.x(), t.TextSize.y());
    QFont font("DejaVu Sans");
    font.setPixelSize(16);
    font.setKerning(false);
    const QColor background(0xFF, 0xFF, 0xD4);
    auto render = [&](const QString &text) {
        QImage image(shown.size(), QImage::Format_RGB32);
        image.fill(background);
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(0, QFontMetrics(font).ascent()), text);
        return image;
    };
    // The first letter (bet) is at the right end, as a Hebrew reader reads.
    EXPECT_EQ(shown, render(QChar(0x202E) + hebrew + QChar(0x202C)));
    EXPECT_NE(shown, render(QChar(0x202D) + hebrew + QChar(0x202C)));
}

// Three Hebrew words inside an English line: the run reads right to left as a
// whole (its first word at its right end), keeps its place in the line, and
// punctuation at its ends stays on the English side of the run.
TEST_F(RichBoxTest, HebrewRunInsideAnEnglishLineReadsRightToLeftAsOneRun)
{
    const QString w1 = QString::fromUtf8("\u05D1\u05E8\u05D0\u05E9\u05D9\u05EA");   // bereshit
    const QString w2 = QString::fromUtf8("\u05D1\u05E8\u05D0");                      // bara
    const QString w3 = QString::fromUtf8("\u05D0\u05DC\u05D4\u05D9\u05DD");         // elohim
    const QString run = w1 + " " + w2 + " " + w3;
    struct Case {
        QString open;
        QString close;
    };
    for (const Case &c : {Case{"", ""}, Case{"(", "),"}}) {
        SCOPED_TRACE(("ends <" + c.open + "> <" + c.close + ">").toStdString());
        Show({"In the beginning \\f2 " + c.open + run + c.close + "\\f1  God created\\par "});
        const int i1 = Find(w1), i2 = Find(w2, i1 + 1), i3 = Find(w3, i2 + 1);
        ASSERT_GE(i1, 0);
        ASSERT_GT(i2, i1);
        ASSERT_GT(i3, i2);
        const int x1 = Token(i1).Location.x(), x2 = Token(i2).Location.x(), x3 = Token(i3).Location.x();
        const int blank = Width(" ");
        // Right to left: w3, blank, w2, blank, w1 from left to right.
        EXPECT_EQ(x2, x3 + Width(w3) + blank);
        EXPECT_EQ(x1, x2 + Width(w2) + blank);
        // The run starts where its first token would have started.
        const int start = Token(Find("beginning")).Location.x() + Width("beginning") + blank + Width(c.open);
        EXPECT_EQ(x3, start);
        const int end = x1 + Width(w1);
        if (!c.open.isEmpty()) {
            EXPECT_EQ(Token(Find(c.open)).Location.x() + Width(c.open), x3);
            EXPECT_EQ(Token(Find(c.close)).Location.x(), end);
        }
        EXPECT_GE(Token(Find("God")).Location.x(), end + Width(c.close));

        // Painted, each word of the run reads right to left where the run put it.
        box->PaintRichBoxNow();
        QFont font("DejaVu Sans");
        font.setPixelSize(PointsToPixels(12));
        font.setKerning(false);
        for (int i : {i1, i2, i3}) {
            const TTokenControl &t = Token(i);
            const QImage shown = box->Canvas().copy(t.Location.x(), t.Location.y() + t.YCordAdjust, t.TextSize.x(), t.TextSize.y());
            QImage expected(shown.size(), QImage::Format_RGB32);
            expected.fill(QColor(0xFF, 0xFF, 0xD4));
            QPainter painter(&expected);
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(QPoint(0, QFontMetrics(font).ascent()), QChar(0x202E) + box->TokenText(i) + QChar(0x202C));
            painter.end();
            EXPECT_EQ(shown, expected) << i;
        }
    }
    // A picture for the eye: the English line with its Hebrew run.
    const QString dir = KyvTest::BinaryDir() + "/textwin/pictures";
    QDir().mkpath(dir);
    ASSERT_TRUE(box->Canvas().copy(0, 0, 400, 60).save(dir + "/HebrewRun.png"));
}

TEST_F(RichBoxTest, FontTableGrowsAndIsReusedAcrossLayouts)
{
    Show({"a \\b1 b \\i1 c \\b0 d\\par "});
    const int fonts = int(box->FontControl().size());
    ASSERT_GE(fonts, 4);
    box->SetLines(box->Lines());
    EXPECT_EQ(box->FontControl().size(), fonts);
    EXPECT_EQ(box->FontNameTable().value(10), "DejaVu Serif");
    EXPECT_GE(box->TokenControlCapacity(), 16384);
}

TEST_F(RichBoxTest, CentredAndRightAlignedText)
{
    Show({"\\qc Title\\par ", "\\qr right\\par "});
    const TTokenControl &title = Token(Find("Title"));
    EXPECT_EQ(title.Location.x(), (400 - Width("Title")) / 2);
    const TTokenControl &right = Token(Find("right"));
    EXPECT_EQ(right.Location.x(), 400 - Width("right"));
    EXPECT_EQ(right.TextBoxLineControlPtr, 1);
}

// Documents come from modules and notes: a number no document should hold is
// clamped to the range of its use instead of overflowing the layout's sums.
TEST_F(RichBoxTest, OddNumbersOfControlWordsAreClampedToTheRangeOfTheirUse)
{
    box->HookRichBoxCreate("test", wcPassageWindow);
    QString header = TestHeader();
    header.replace("\\red255\\green0\\blue0;", "\\red255\\green99999999\\blue-7;");
    box->SetLines({header,
                   "\\cf2 yellow \\fs2147483647 huge\\fs-40 tiny\\fs24 \\par ",
                   "\\li99999999 far\\par ",
                   "\\pard\\fi-99999999 back\\par ",
                   "\\pard\\u099999  unit\\par ",
                   "}"});
    box->SetScrollBarSmallChange(1);
    box->HookRichBoxShow("test");
    const auto fontOf = [&](const QString &text) { return box->FontControl()[Token(Find(text)).FontControlPtr]; };
    EXPECT_EQ(fontOf("yellow").Colour, RGBColour(255, 255, 0));
    EXPECT_EQ(fontOf("huge").Size, PrntRTF::MaxFontPoints);
    EXPECT_EQ(fontOf("tiny").Size, 1);
    EXPECT_EQ(Token(Find("far")).Location.x(), PrntRTF::MaxIndentTwips * 100 / 1440 + box->TextBoxMargin());
    EXPECT_EQ(Token(Find("back")).Location.x(), -PrntRTF::MaxIndentTwips * 100 / 1440);
    EXPECT_GE(Find(QString(QChar(0xFFFF))), 0);
}

TEST_F(RichBoxTest, ShutDownFreesTheFontCachesOfTheLayout)
{
    Show({"plain \\b1 bold\\b0  \\i1 italic\\par "});
    ASSERT_GE(TRichBox::SharedFontCacheCount(), 3);
    TextWin::InstallUiServices();
    Services::TextWindows.FinalRichBox();
    Services::TextWindows.FinalRichBox.Reset();
    Services::TextWindows.InitialRichBox.Reset();
    EXPECT_EQ(TRichBox::SharedFontCacheCount(), 0);
    // A box still open keeps its own share and lays out again.
    const int width = Token(Find("bold")).TextSize.x();
    Show({"plain \\b1 bold\\b0  \\i1 italic\\par "});
    EXPECT_EQ(Token(Find("bold")).TextSize.x(), width);
}

// A window's fonts as its module asks for them: a note set with a font of its
// own shows its notes in that font, not in the font of the window's Bible; a
// Bible with its own font shows in it; a note set without one takes the user's.
TEST_F(RichBoxTest, ANoteSetWithAFontOfItsOwnShowsItsNotesInIt)
{
    KyvTypes::Opt.FontName = "DejaVu Sans";
    TextWin::TServices &s = TextWin::Services();
    bool own = true;
    s.ModuleExists.Set([](TNoteType, int) { return true; });
    s.ModuleCodePage.Set([](TNoteType, int) { return CDPG_English; });
    s.ModuleUsesSpecialFont.Set([&own](TNoteType, int) { return own; });
    // The catalogue's display font: the module's own when it has one.
    s.DisplayFontName.Set([&own](TNoteType type, int) {
        return !own ? KyvTypes::Opt.FontName : type == VSN ? QStringLiteral("DejaVu Sans Mono") : QStringLiteral("DejaVu Serif");
    });
    // The window's Bible (font 10).
    s.ModuleFontName.Set([](int) { return QStringLiteral("DejaVu Sans Mono"); });
    s.ModuleFontId.Set([](int) { return 10; });
    const auto shownIn = [&](TNoteType type, int ptr) {
        const TWindowTypes kind = type == VSN ? wcPassageWindow : wcNoteWindow;
        TMwpCntrl cntrl;
        MwpCntrl::MWPBox_FormInit(box, cntrl, false, 0, {}, type, ptr, kind, false);
        QString text = TextBox::FontReset(false, type, ptr) + "Words\\par ";
        MwpCntrl::MWPBox_ParaInsert(cntrl, cntrl.MemoMaxParaNo, text);
        MwpCntrl::MWPBox_FormEnd(box, cntrl, kind, 1, 0, 0);
        const int words = Find("Words");
        return words < 0 ? QString() : box->FontControl()[Token(words).FontControlPtr].Name;
    };
    EXPECT_EQ(shownIn(NTS, 2).toStdString(), "DejaVu Serif");
    EXPECT_EQ(shownIn(VSN, 0).toStdString(), "DejaVu Sans Mono");
    own = false;
    EXPECT_EQ(shownIn(NTS, 2).toStdString(), "DejaVu Sans");
}
