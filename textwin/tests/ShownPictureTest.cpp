// A text box's picture kept as drawing steps: played back it gives the pixels
// that drawing the same steps straight onto an image gives, and a fill drops
// what it hides, so redrawing the same words again and again (a highlight
// following the mouse) does not grow it.
#include "textwin/ui/ShownPicture.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

QFont SerifFont(int pixels, bool italic = false)
{
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPixelSize(pixels);
    font.setItalic(italic);
    return font;
}

} // namespace

TEST(ShownPicture, PlaysBackTheSamePixelsAsDrawingDirectly)
{
    const QSize size(320, 120);
    const QColor paper(255, 255, 204), ink(Qt::black), mark(0, 0, 160), highlight(51, 153, 255);
    QImage direct(size, QImage::Format_RGB32);
    direct.fill(paper);
    QPainter painter(&direct);
    TShownPicture shown;
    shown.Start(size, paper);

    struct Word {
        QString Text;
        QRect Cell;
        QFont Font;
        QColor Pen;
    };
    const Word words[] = {
        {QStringLiteral("For"), QRect(4, 4, 40, 24), SerifFont(18), ink},
        {QStringLiteral("God"), QRect(50, 4, 44, 24), SerifFont(18), mark},
        {QStringLiteral("so"), QRect(100, 4, 24, 24), SerifFont(18, true), ink},
        {QStringLiteral("16"), QRect(4, 40, 20, 14), SerifFont(11), ink},
        {QStringLiteral("בְּרֵאשִׁית"), QRect(30, 40, 90, 24), SerifFont(18), ink},
    };
    const auto draw = [&](const Word &word, const QColor &pen) {
        painter.setFont(word.Font);
        painter.setPen(pen);
        painter.drawText(QPoint(word.Cell.x(), word.Cell.y() + 18), word.Text);
        shown.Text(QPoint(word.Cell.x(), word.Cell.y() + 18), word.Text, word.Font, pen, word.Cell);
    };
    const auto fill = [&](const QRect &area, const QColor &colour) {
        painter.fillRect(area, colour);
        shown.Fill(area, colour);
    };
    for (const Word &word : words)
        draw(word, word.Pen);
    // "God" highlighted, then plain again; "so" highlighted and left so.
    fill(words[1].Cell, highlight);
    draw(words[1], Qt::white);
    fill(words[1].Cell, paper);
    draw(words[1], words[1].Pen);
    fill(words[2].Cell, highlight);
    draw(words[2], Qt::white);
    fill(QRect(200, 80, 100, 30), mark);
    painter.end();

    EXPECT_EQ(shown.Image(), direct);
    EXPECT_EQ(shown.Size(), size);
}

TEST(ShownPicture, AFillDropsWhatItHides)
{
    TShownPicture shown;
    shown.Start(QSize(200, 100), Qt::white);
    EXPECT_EQ(shown.StepCount(), 1);
    const QRect cell(10, 10, 40, 20);
    for (int round = 0; round < 100; ++round) {
        shown.Fill(cell, round % 2 ? Qt::white : Qt::blue);
        shown.Text(QPoint(10, 25), QStringLiteral("word"), SerifFont(14), Qt::black, cell);
    }
    EXPECT_EQ(shown.StepCount(), 3) << "the first fill, the last fill of the cell and the word on it";

    // A fill of part of the cell leaves the word; text outside the picture is
    // not kept; a fill of the whole picture leaves only itself.
    shown.Fill(QRect(10, 10, 20, 20), Qt::red);
    shown.Text(QPoint(300, 20), QStringLiteral("beyond"), SerifFont(14), Qt::black, QRect(290, 5, 50, 20));
    EXPECT_EQ(shown.StepCount(), 4);
    shown.Fill(QRect(0, 0, 200, 100), Qt::green);
    EXPECT_EQ(shown.StepCount(), 1);
    EXPECT_EQ(shown.Image().pixel(199, 99), QColor(Qt::green).rgb());

    shown.Clear();
    EXPECT_TRUE(shown.IsNull());
    EXPECT_EQ(shown.StepCount(), 0);
}
