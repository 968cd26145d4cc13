#pragma once
// What a text box shows, kept as the fills and texts drawn on it rather than
// as pixels: a box the size of a window would otherwise hold a picture of
// megabytes beside the window's own. The steps are played again for each
// paint, in the order drawn; a fill drops the steps it covers whole, so the
// list holds what is visible, about one step for each token on the screen.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <vector>

class QPainter;

class TShownPicture
{
public:
    // A picture of Size in one colour, in place of what was there.
    void Start(QSize size, const QColor &colour);
    // No picture.
    void Clear();
    bool IsNull() const { return FSize.isEmpty(); }
    QSize Size() const { return FSize; }
    int StepCount() const { return int(FSteps.size()); }

    void Fill(const QRect &area, const QColor &colour);
    // Text with its baseline starting at Baseline; Cell is the box it was
    // laid out in (what a fill must cover to hide it).
    void Text(QPoint baseline, const QString &text, const QFont &font, const QColor &pen, const QRect &cell);

    // Plays the steps that reach into Area.
    void Play(QPainter &painter, const QRect &area) const;
    QImage Image() const;

private:
    struct TStep {
        QRect Area;     // a fill's area, or the cell of a text; within the picture
        QRect Reach;    // what a text may ink beyond its cell (slanted and tall letters)
        QColor Colour;  // the fill's colour, or the text's
        QString Text;   // empty for a fill
        QFont Font;
        QPoint Baseline;
    };
    std::vector<TStep> FSteps;
    QSize FSize;
};
