#include "textwin/ui/ShownPicture.h"

#include <QPainter>

#include <algorithm>

void TShownPicture::Start(QSize size, const QColor &colour)
{
    FSteps.clear();
    FSize = size.expandedTo(QSize(1, 1));
    Fill(QRect(QPoint(0, 0), FSize), colour);
}

void TShownPicture::Clear()
{
    FSteps.clear();
    FSize = QSize();
}

void TShownPicture::Fill(const QRect &area, const QColor &colour)
{
    const QRect shown = area & QRect(QPoint(0, 0), FSize);
    if (shown.isEmpty())
        return;
    // Whatever lies wholly under the fill can no longer be seen (a text by its
    // cell: what it inked beyond goes with it).
    std::erase_if(FSteps, [&](const TStep &step) { return shown.contains(step.Area); });
    FSteps.push_back(TStep{shown, shown, colour, QString(), QFont(), QPoint()});
}

void TShownPicture::Text(QPoint baseline, const QString &text, const QFont &font, const QColor &pen, const QRect &cell)
{
    const QRect box(QPoint(0, 0), FSize);
    const QRect shown = cell & box;
    if (text.isEmpty() || shown.isEmpty())
        return;
    // Letters may ink a little outside their cell: a slanted letter leans past
    // it, an accent or descender may pass the line.
    const int margin = qMax(2, cell.height() / 2);
    const QRect reach = cell.adjusted(-margin, -margin, margin, margin) & box;
    FSteps.push_back(TStep{shown, reach, pen, text, font, baseline});
}

void TShownPicture::Play(QPainter &painter, const QRect &area) const
{
    const QFont *font = nullptr;
    QColor pen;
    for (const TStep &step : FSteps) {
        if (!step.Reach.intersects(area))
            continue;
        if (step.Text.isEmpty()) {
            painter.fillRect(step.Area, step.Colour);
            continue;
        }
        if (!font || *font != step.Font) {
            painter.setFont(step.Font);
            font = &step.Font;
        }
        if (!pen.isValid() || pen != step.Colour) {
            painter.setPen(step.Colour);
            pen = step.Colour;
        }
        painter.drawText(step.Baseline, step.Text);
    }
}

QImage TShownPicture::Image() const
{
    QImage image(FSize.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    Play(painter, image.rect());
    return image;
}
