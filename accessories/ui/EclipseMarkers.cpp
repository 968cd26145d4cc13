/*
 * Paints a narrow column of discs level with the rows of a list, one for each row that has an
 * eclipse kind. Clear and SetKind change the kinds and ask for a repaint; paintEvent works out the
 * positions afresh from the list's current geometry.
 */
#include "accessories/ui/EclipseMarkers.h"

#include <QListWidget>
#include <QPainter>

// Count fixes how many rows can be marked. Rows is read at every paint, so it must still exist
// then.
TEclipseMarkers::TEclipseMarkers(QListWidget *Rows, int Count, QWidget *parent)
    : QWidget(parent), rows_(Rows), kinds_(Count, mkNone)
{
    setMinimumWidth(18);
}

void TEclipseMarkers::Clear()
{
    kinds_.fill(mkNone);
    update();
}

// An index outside the fixed count is ignored.
void TEclipseMarkers::SetKind(int Index, TKind Kind)
{
    if (Index < 0 || Index >= kinds_.size())
        return;
    kinds_[Index] = Kind;
    update();
}

// Counts marked entries, including those scrolled out of view.
int TEclipseMarkers::VisibleCount() const { return int(kinds_.size() - kinds_.count(mkNone)); }

void TEclipseMarkers::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < kinds_.size() && i < rows_->count(); ++i) {
        if (kinds_[i] == mkNone)
            continue;
        const QRect row = rows_->visualItemRect(rows_->item(i));
        // The row rectangle is in viewport coordinates; going through global ones lines the disc
        // up wherever the two widgets sit.
        const QPoint centre = mapFromGlobal(rows_->viewport()->mapToGlobal(row.center()));
        // A row 20 high in a width of 18 gives 18 / 2 - 2 = 7; very low rows still get 3.
        const int radius = std::max(3, std::min(row.height(), width()) / 2 - 2);
        const QRect disc(width() / 2 - radius, centre.y() - radius, 2 * radius, 2 * radius);
        // Set for each row, since the penumbral case leaves a grey pen behind.
        painter.setPen(QPen(Qt::black, 1));
        switch (kinds_[i]) {
        case mkSolarCentral:
            painter.setBrush(Qt::black);
            painter.drawEllipse(disc);
            break;
        case mkSolarPartial:
            painter.setBrush(QColor(255, 220, 0));
            painter.drawEllipse(disc);
            painter.setBrush(Qt::black);
            // Angles are in sixteenths of a degree, counter-clockwise from three o'clock: from 90
            // through 180 degrees covers the left half.
            painter.drawPie(disc, 90 * 16, 180 * 16);
            break;
        case mkLunarTotal:
            painter.setBrush(QColor(170, 30, 20));
            painter.drawEllipse(disc);
            break;
        case mkLunarPartial:
            painter.setBrush(QColor(230, 230, 210));
            painter.drawEllipse(disc);
            painter.setBrush(QColor(170, 30, 20));
            painter.drawPie(disc, 90 * 16, 180 * 16);
            break;
        case mkLunarPenumbral:
            // Only the half shadow: a pale disc.
            painter.setPen(QPen(QColor(150, 150, 150), 1));
            painter.setBrush(QColor(215, 215, 215));
            painter.drawEllipse(disc);
            break;
        case mkNone:
            break;
        }
    }
}
