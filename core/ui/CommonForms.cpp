#include "core/ui/CommonForms.h"

#include "core/FormScaling.h"
#include "core/KyvTypes.h"

#include <QFont>
#include <QFontMetrics>
#include <QWidget>

#include <algorithm>

namespace Common {

namespace {

// A caption's "&" marks a hot key and is not drawn; "&&" draws one "&".
QString DrawnText(const QString &caption)
{
    QString out;
    out.reserve(caption.size());
    for (int i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        else if (caption[i] == u'&')
            continue;
        out += caption[i];
    }
    return out;
}

// Below this the font is not shrunk further: 3 points is the smallest size.
constexpr int SmallestShrinkFrom = 4;

} // namespace

void AutoFontSize(QWidget *Form, QFont &Font, int Width, int Height, const QString &Caption)
{
    Q_UNUSED(Form); // the form's own font is never touched: we measure on a copy
    if (Font.pointSize() <= 0)
        return; // a pixel-sized font is fixed by its design
    QFont canvas = Font;
    const int menuSize = KyvTypes::Opt.GetStandardMenuFontSize();
    if (canvas.pointSize() < menuSize)
        canvas.setPointSize(menuSize);
    Height = std::clamp(Height, FormScaling::ScaleForMonitor(20), FormScaling::ScaleForMonitor(25));
    const QString text = DrawnText(Caption);
    auto width = [&] { return QFontMetrics(canvas).horizontalAdvance(text); };
    auto height = [&] { return QFontMetrics(canvas).height(); };
    if (height() > Height || width() > Width) {
        while (width() > Width - 2 && canvas.pointSize() >= SmallestShrinkFrom)
            canvas.setPointSize(canvas.pointSize() - 1);
        while (height() > Height - 2 && canvas.pointSize() >= SmallestShrinkFrom)
            canvas.setPointSize(canvas.pointSize() - 1);
    }
    Font.setPointSize(canvas.pointSize());
}

} // namespace Common
