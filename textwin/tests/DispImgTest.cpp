// The image window's picture: read by content in the four formats and
// without an extension, the window fitted to it, panning by a click, and the
// page rectangle it prints in.
#include "textwin/tests/TestPictures.h"
#include "textwin/ui/DispImg.h"
#include "textwin/ui/PrintFraming.h"

#include "testing/TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace DispImgTestUnit {

using TestPictures::kGif;
using TestPictures::Picture;

// These tests need no module or main window: a plain widget takes the place of the image window.
// Save writes a picture into the scratch folder, Show loads it into the form through
// DispImg::ShowPicture, and ImageViewOf finds the view that was put there.
class DispImgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = KyvTest::ScratchDir("dispimg");
        // The form starts at a size no test picture has, so a matching size afterwards comes from
        // the fitting. It is shown because a scroll bar of a hidden window never counts as
        // visible.
        form.resize(300, 200);
        form.show();
    }

    QString Save(const QString &name, const QImage &image, const char *format)
    {
        const QString path = dir + "/" + name;
        EXPECT_TRUE(image.save(path, format)) << name.toStdString();
        return path;
    }

    // The area is the room the window may take; a picture larger than it gets scroll bars.
    // ShowPicture returns false and fills error on failure, and events are processed before the
    // view is handed out so that its layout is final.
    TImageView *Show(const QString &path, const QRect &area = QRect(0, 0, 800, 600))
    {
        QString error;
        EXPECT_TRUE(DispImg::ShowPicture(&form, path, area, error)) << error.toStdString();
        QApplication::processEvents();
        return DispImg::ImageViewOf(&form);
    }

    QString dir;
    QWidget form;
};

TEST_F(DispImgTest, FourFormatsAndNoExtensionAreReadByContent)
{
    const QImage image = Picture(40, 30);
    // The Save calls run while the table is built, so these files exist before the loop. The GIF
    // is only named here and is written just after.
    const struct {
        const char *stem;
        QString written;
        QSize size;
    } cases[] = {
        {"i00001", Save("i00001.Bmp", image, "BMP"), {40, 30}},
        {"i00002", Save("i00002.png", image, "PNG"), {40, 30}},
        {"i00003", Save("i00003.JPG", image, "JPEG"), {40, 30}},
        {"i00004", dir + "/i00004.gif", {1, 1}},
        {"i00005", Save("i00005", image, "PNG"), {40, 30}},
    };
    ASSERT_TRUE(KyvTest::WriteAll(dir + "/i00004.gif", kGif));
    for (const auto &c : cases) {
        // The path goes in as a stem and comes back with the extension that was found, or
        // unchanged when the file has none.
        QString path = dir + "/" + c.stem;
        ASSERT_TRUE(DispImg::DispImg_GetImagePath(path)) << c.stem;
        EXPECT_EQ(path, c.written) << c.stem;
        TImageView *view = Show(path);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->Image().size(), c.size) << c.stem;
    }
    EXPECT_EQ(QDir(dir).entryList({"Tmp.Bmp"}, QDir::Files), QStringList()) << "no temporary copy";
    // A failed lookup also empties the path, so a caller can't go on with the old stem.
    QString missing = dir + "/i00009";
    EXPECT_FALSE(DispImg::DispImg_GetImagePath(missing));
    EXPECT_EQ(missing, "");

    QFile::remove(dir + "/bad.png");
    ASSERT_TRUE(KyvTest::WriteAll(dir + "/bad.png", "not a picture"));
    QString error;
    // The file is there but can't be decoded: ShowPicture must return false and say why in error.
    EXPECT_FALSE(DispImg::ShowPicture(&form, dir + "/bad.png", QRect(0, 0, 800, 600), error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(DispImgTest, ASmallPictureSetsTheClientAreaWithoutBars)
{
    TImageView *view = Show(Save("small.png", Picture(120, 90), "PNG"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->viewport()->size(), QSize(120, 90));
    EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(view->verticalScrollBar()->isVisible());
}

TEST_F(DispImgTest, AWidePictureGetsAHorizontalBarAndAClickPans)
{
    TImageView *view = Show(Save("wide.png", Picture(1600, 100), "PNG"), QRect(0, 0, 800, 600));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(view->verticalScrollBar()->isVisible());
    // The form has to grow by the height of the bar; otherwise the bar would cover the lower edge
    // of the picture.
    EXPECT_EQ(view->viewport()->height(), 100) << "the bar is added below the picture";
    // The width is measured, not assumed, since a frame may take a few pixels of the 800.
    const int w = view->viewport()->width();
    ASSERT_LT(w, 1600);

    // A click is read as a place in the whole picture and that place is centred. With w = 800, a
    // click at 400 means 400 * 1600 / 800 = 800, so the bar goes to 800 - 400 = 400. The tolerance
    // of 2 covers the halving of an odd width.
    DispImg::DispImg_FormMouseDown(view, Qt::LeftButton, QPoint(w / 2, 50));
    const int left = view->horizontalScrollBar()->value();
    EXPECT_NEAR(left + w / 2, 800, 2) << "a click in the middle centres the picture's middle";
    // Centring the left edge would need a negative position, so the bar stops at 0.
    DispImg::DispImg_FormMouseDown(view, Qt::LeftButton, QPoint(0, 50));
    EXPECT_EQ(view->horizontalScrollBar()->value(), 0);
    // With the left button a click this far right would move the bar to its other end, so a value
    // still at 0 shows that the button was checked.
    DispImg::DispImg_FormMouseDown(view, Qt::RightButton, QPoint(w - 1, 50));
    EXPECT_EQ(view->horizontalScrollBar()->value(), 0) << "only the left button pans";

    // Copy takes the form, and the clipboard must hold the whole picture, not just the part in
    // view.
    DispImg::DispImg_Copy(&form);
    EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(1600, 100));
}

TEST(DispImgPrint, PageRectangle)
{
    // The margins are one inch each side: 2550 - 2 * 300 = 1950 pixels. Small pictures grow by
    // whole factors only: 1950 / 975 = 2 and 1950 / 650 = 3, while 1900 goes into 1950 just once
    // and keeps its size. A picture that is too wide shrinks in proportion: 3900 by 390 becomes
    // 1950 by 195.
    const int dpi = 300, page = 2550;   // 8.5 inches; 1950 pixels between the margins
    const struct {
        const char *name;
        QSize picture;
        QRect expected;
    } cases[] = {
        {"half the printable width: twice its size", {975, 100}, {300, 300, 1950, 200}},
        {"a third: three times", {650, 50}, {300, 300, 1950, 150}},
        {"a little under: as it is", {1900, 40}, {300, 300, 1900, 40}},
        {"too wide: fitted to the printable width", {3900, 390}, {300, 300, 1950, 195}},
        {"empty", {0, 0}, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DispImg::PrintRect(c.picture, page, dpi, dpi), c.expected) << c.name;
}

TEST(DispImgPrint, APictureWiderThanThePagePrintsFitted)
{
    const QString dir = KyvTest::ScratchDir("dispimg-print");
    PrintFraming::SetPdfOutputFile(dir + "/wide.pdf");
    QString error;
    ASSERT_TRUE(PrintFraming::SelectPrinter(0, error)) << error.toStdString();
    QPrinter &printer = PrintFraming::Printer();
    QList<QRect> drawn;
    // PrintFrame gives a reference to a replaceable function, so the present one is copied to be
    // called from the wrapper and put back afterwards.
    DispImg::TPrintFrame saved = DispImg::PrintFrame();
    // The wrapper still prints through the saved frame and only adds a record after each drawing,
    // so the PDF is a real one and drawn counts the pages drawn.
    DispImg::PrintFrame() = [&drawn, saved](QPrinter &p, const std::function<void(QPainter &)> &draw) {
        return saved(p, [&](QPainter &painter) {
            draw(painter);
            drawn << painter.transform().mapRect(QRect(0, 0, 1, 1));
        });
    };
    const QImage wide = Picture(20000, 100);
    EXPECT_TRUE(DispImg::PrintImage(wide, printer, false));
    // Restored straight after printing, since the wrapper refers to the local list drawn.
    DispImg::PrintFrame() = saved;
    EXPECT_EQ(drawn.size(), 1);
    EXPECT_GT(QFileInfo(dir + "/wide.pdf").size(), 1000) << "the page is not empty";
    const QRect page = printer.pageLayout().fullRectPixels(printer.resolution());
    const QRect rect = DispImg::PrintRect(wide.size(), page.width(), printer.logicalDpiX(), printer.logicalDpiY());
    EXPECT_EQ(rect.width(), page.width() - 2 * printer.logicalDpiX());
    // A very flat picture must not shrink to nothing. At 300 dots an inch and 1950 printable
    // pixels, 100 rows become 100 * 1950 / 20000, a little under 10.
    EXPECT_GT(rect.height(), 0);
    PrintFraming::ReleasePrinter();
    PrintFraming::SetPdfOutputFile(QString());
}

} // namespace DispImgTestUnit
