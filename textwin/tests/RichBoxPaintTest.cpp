// Painting and life cycle: the debounce timer, the back buffer, right-to-left
// rectangles, the live-box list and the table dump.
#include "textwin/tests/RichBoxFixture.h"

#include "core/ui/CommonControls.h"
#include "testing/TestSupport.h"

#include <QFile>
#include <QResizeEvent>

namespace {

bool HasInk(const QImage &image, const QRect &area, QRgb background)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) != background)
                return true;
    return false;
}

} // namespace

TEST_F(RichBoxTest, FirstPaintComesAHundredMillisecondsAfterTheShow)
{
    Show({"painted text\\par "});
    EXPECT_TRUE(box->IsPaintPending());
    EXPECT_EQ(box->GetTimerInterval(), 100);
    EXPECT_EQ(box->PaintCount(), 0);
    // A busy machine may run the timer late, never early: wait for the paint
    // rather than for a fixed time.
    WaitFor([&] { return box->PaintCount() >= 1; });
    EXPECT_EQ(box->PaintCount(), 1);
    EXPECT_EQ(box->GetTimerInterval(), 1);
    // Later requests in a burst give one paint, a millisecond after the last.
    for (int i = 0; i < 10; ++i)
        box->DebouncePaintMessages("test");
    WaitFor([&] { return box->PaintCount() >= 2; });
    Wait(20);
    EXPECT_EQ(box->PaintCount(), 2);
}

TEST_F(RichBoxTest, PaintNowFlushesOnlyAPendingPaint)
{
    Show({"text\\par "});
    box->PaintRichBoxNow();
    EXPECT_EQ(box->PaintCount(), 1);
    EXPECT_FALSE(box->IsPaintPending());
    box->PaintRichBoxNow();
    EXPECT_EQ(box->PaintCount(), 1);
}

TEST_F(RichBoxTest, BackBufferHoldsTheVisibleTokens)
{
    Show({"visible words\\par "});
    box->PaintRichBoxNow();
    const QImage &canvas = box->Canvas();
    ASSERT_EQ(canvas.size(), QSize(400, 300));
    const QRgb background = canvas.pixel(399, 299);
    const TTokenControl &word = Token(Find("visible"));
    EXPECT_TRUE(HasInk(canvas, QRect(word.Location, QSize(word.TextSize.x(), word.TextSize.y())), background));
    EXPECT_FALSE(HasInk(canvas, QRect(0, 100, 400, 100), background));
    EXPECT_EQ(box->GetTokenControlLastDisplayPtr(), box->HighTokenControl());
}

// A box cleared and sized again and again before it is first painted makes
// its picture once it is drawn on or shown: in the colour the last fill of
// the whole box gave it at that size, else in the box's own colour.
TEST_F(RichBoxTest, AFillOfTheWholeBoxBeforeThePictureIsMadeGivesThePictureItsColour)
{
    const TColor red = 0x0000FF, green = 0x00FF00, blue = 0xFF0000;
    const QRgb own = Common::ToQColor(box->GetColour()).rgb();
    auto expectAll = [](const QImage &canvas, QRgb colour, const char *when) {
        for (const QPoint at : {QPoint(canvas.width() - 1, 0), QPoint(canvas.width() - 1, canvas.height() - 1),
                                 QPoint(canvas.width() / 2, canvas.height() / 2)})
            EXPECT_EQ(canvas.pixel(at), colour) << when;
    };
    box->resize(300, 200);
    box->CanvasFillRect("test", QRect(0, 0, 300, 200), red);
    box->resize(400, 300);
    box->resize(300, 200);
    ASSERT_EQ(box->Canvas().size(), QSize(300, 200));
    expectAll(box->Canvas(), Common::ToQColor(red).rgb(), "back at the size of the red fill");

    box->resize(350, 250);
    box->CanvasFillRect("test", QRect(0, 0, 350, 250), blue);
    box->CanvasFillRect("test", QRect(10, 10, 20, 20), green);
    ASSERT_EQ(box->Canvas().size(), QSize(350, 250));
    expectAll(box->Canvas(), Common::ToQColor(blue).rgb(), "blue, then a green part");
    EXPECT_EQ(box->Canvas().pixel(15, 15), Common::ToQColor(green).rgb());

    // Another size without a fill of the whole box: the box's own colour.
    box->resize(320, 240);
    box->CanvasFillRect("test", QRect(0, 0, 10, 10), green);
    expectAll(box->Canvas(), own, "a new size");
    box->CanvasClear();
    box->resize(330, 240);
    expectAll(box->Canvas(), own, "cleared, then sized again");
}

// A token drawn again while the box has no picture at its size and the whole
// box is about to be drawn (a window set up, then sized) makes no picture of
// its own: the paint that follows draws the token with the rest. With a
// picture at its size and no paint to come, the token is drawn at once.
TEST_F(RichBoxTest, ATokenRedrawnBeforeTheFirstPaintAtANewSizeWaitsForThatPaint)
{
    Show({"visible words\\par "});
    box->PaintRichBoxNow();
    const int i = Find("visible");
    // As a shown box is sized (a hidden one hears of it when shown).
    box->resize(360, 280);
    QResizeEvent sized(QSize(360, 280), QSize(400, 300));
    QCoreApplication::sendEvent(box, &sized);
    ASSERT_TRUE(box->IsPaintPending());
    ASSERT_FALSE(box->HasPictureAtItsSize());
    const int paints = box->PaintCount();
    box->PaintRichBoxToken(i);
    EXPECT_FALSE(box->HasPictureAtItsSize());
    EXPECT_TRUE(box->IsPaintPending());

    box->PaintRichBoxNow();
    EXPECT_EQ(box->PaintCount(), paints + 1);
    ASSERT_TRUE(box->HasPictureAtItsSize());
    const QRgb background = box->Canvas().pixel(359, 279);
    QRect word;
    ASSERT_TRUE(box->TokenDisplayRectangle(i, 0, word));
    EXPECT_TRUE(HasInk(box->Canvas(), word, background));

    box->CanvasFillRect("test", word, box->GetColour());
    ASSERT_FALSE(HasInk(box->Canvas(), word, background));
    ASSERT_FALSE(box->IsPaintPending());
    box->PaintRichBoxToken(i);
    EXPECT_TRUE(HasInk(box->Canvas(), word, background));
    EXPECT_EQ(box->PaintCount(), paints + 1);
}

// A box with nothing to draw (an empty note) is painted without a picture of
// its own: it shows in its colour, and the picture is made in that colour
// once something draws on it. Text loaded later is drawn as ever.
TEST_F(RichBoxTest, ABoxWithNothingToDrawShowsItsColourWithoutAPicture)
{
    Show({"\\par "});
    box->PaintRichBoxNow();
    EXPECT_EQ(box->PaintCount(), 1);
    EXPECT_FALSE(box->HasPictureAtItsSize());
    const QRgb own = Common::ToQColor(box->GetColour()).rgb();
    const QImage shown = box->grab().toImage();
    ASSERT_FALSE(shown.isNull());
    for (const QPoint at : {QPoint(0, 0), QPoint(shown.width() / 2, shown.height() / 2),
                             QPoint(shown.width() / 4, shown.height() - 1)})
        EXPECT_EQ(shown.pixel(at), own) << at.x() << "," << at.y();
    EXPECT_FALSE(box->HasPictureAtItsSize());
    const QImage &canvas = box->Canvas();
    EXPECT_FALSE(HasInk(canvas, canvas.rect(), own));

    Show({"visible words\\par "});
    box->PaintRichBoxNow();
    ASSERT_TRUE(box->HasPictureAtItsSize());
    QRect word;
    ASSERT_TRUE(box->TokenDisplayRectangle(Find("visible"), 0, word));
    EXPECT_TRUE(HasInk(box->Canvas(), word, own));
    EXPECT_FALSE(HasInk(box->Canvas(), QRect(0, 150, 300, 100), own));
}

TEST_F(RichBoxTest, TestModePaintsNoText)
{
    box->SetTestMode(true);
    Show({"invisible words\\par "});
    box->PaintRichBoxNow();
    const QImage &canvas = box->Canvas();
    EXPECT_FALSE(HasInk(canvas, canvas.rect(), canvas.pixel(0, 0)));
}

TEST_F(RichBoxTest, RightToLeftMirrorsTokenRectangles)
{
    box->SetBiDiMode(true);
    Show({"\\li0 word other\\par "});
    const int i = Find("other");
    const TTokenControl &t = Token(i);
    QRect rect;
    ASSERT_TRUE(box->TokenDisplayRectangle(i, 0, rect));
    EXPECT_EQ(rect.right() + 1, 400 - t.Location.x());
    EXPECT_EQ(rect.left(), 400 - t.Location.x() - t.TextSize.x());
    box->PaintRichBoxNow();
    const QImage &canvas = box->Canvas();
    // The first word is drawn at the right edge.
    EXPECT_TRUE(HasInk(canvas, QRect(400 - Token(0).TextSize.x(), 0, Token(0).TextSize.x(), 15), canvas.pixel(0, 290)));
    EXPECT_FALSE(HasInk(canvas, QRect(0, 0, 20, 15), canvas.pixel(0, 290)));
}

TEST_F(RichBoxTest, DestroyingTwiceReportsTheMissingBox)
{
    EXPECT_TRUE(TRichBox::IsRichBoxExists(box));
    box->DestroyControl();
    EXPECT_FALSE(TRichBox::IsRichBoxExists(box));
    EXPECT_TRUE(TextWin::Services().Reported.isEmpty());
    box->DestroyControl();
    EXPECT_EQ(TextWin::Services().Reported, QStringList{"TRichBox.DestroyControl: Richbox not found"});
}

TEST_F(RichBoxTest, ShowingWithoutRowsPerVerseIsReportedAndUsesOne)
{
    box->HookRichBoxCreate("test", wcNoteWindow);
    box->SetLines({TestHeader(), "note text\\par ", "}"});
    box->HookRichBoxShow("test");
    EXPECT_EQ(TextWin::Services().Reported, QStringList{"RichBox.HookRichBoxShow ScrollBarSmallChange not set"});
    EXPECT_EQ(box->GetScrollBarSmallChange(), 1);
    EXPECT_TRUE(box->IsTextBoxLoaded());
}

TEST_F(RichBoxTest, NothingIsLaidOutBeforeTheFirstShow)
{
    box->HookRichBoxCreate("test", wcNoteWindow);
    box->SetLines({TestHeader(), "not yet\\par ", "}"});
    EXPECT_EQ(box->HighTokenControl(), -1);
    box->SetScrollBarSmallChange(1);
    box->HookRichBoxShow("test");
    EXPECT_GE(box->HighTokenControl(), 0);
}

TEST_F(RichBoxTest, ReloadEmptiesTheLayout)
{
    Show({"some text\\par "});
    box->HookRichBoxReload("test");
    EXPECT_EQ(box->HighTokenControl(), -1);
    EXPECT_FALSE(box->IsTextBoxLoaded());
}

TEST_F(RichBoxTest, ResizeLaysOutAgain)
{
    Show({"one two three four five six seven eight nine ten\\par "});
    owner->show();
    const int lines = box->LinesInRichBox();
    box->resize(120, 300);
    EXPECT_GT(box->LinesInRichBox(), lines);
}

TEST_F(RichBoxTest, TableDumpNamesVerseNumbers)
{
    TextWin::Services().DebugFolder = KyvTest::ScratchDir("dump");
    const QChar verse(0xFF43);
    Show({QString(verse) + "16" + verse + " For God\\par "});
    box->DumpTables("test");
    const QString dump = QString::fromUtf8(KyvTest::ReadAll(TextWin::Services().DebugFolder + "/LC.Txt"));
    EXPECT_TRUE(dump.contains("***Font Name Table"));
    EXPECT_TRUE(dump.contains("***Line Control Table"));
    EXPECT_TRUE(dump.contains("T=<16>")) << dump.toStdString();
    EXPECT_TRUE(dump.contains(" Verse No."));
    EXPECT_TRUE(dump.contains("      0123456789 0123456789 0123456789 0123456789 0123456789"));
}

TEST_F(RichBoxTest, FormTooSmallWhenTheTextDoesNotFit)
{
    Show({"a few words\\par "});
    EXPECT_FALSE(box->IsFormTooSmall());
    box->resize(30, 10);
    EXPECT_TRUE(box->IsFormTooSmall());
}
