#include "translation/LanguageTranslationWrap.h"

#include "core/KyvTypes.h"
#include "translation/LanguageTranslationTool.h"

namespace LanguageTranslationTool {

namespace {

const QString WrapErrorMarker = QStringLiteral("???");
constexpr int MinimumFormHeight = 500;

} // namespace

void ExtractTranslationErrorMesssages(TStringList &Lines, TStringList &Errors)
{
    Errors.Clear();
    for (int i = Lines.Count() - 1; i >= 0; --i) {
        const QString line = Lines[i];
        const qsizetype at = line.indexOf(WrapErrorMarker);
        if (at < 0)
            continue;
        if (at == 0) {
            Errors.Add(line);
            Lines.Delete(i);
            continue;
        }
        Errors.Add(line.mid(at));
        // Only a blank separates the text from its error; any other
        // character belongs to the text ("Hola???").
        const qsizetype keep = line.at(at - 1) == QLatin1Char(' ') ? at - 1 : at;
        Lines.Put(i, line.left(keep));
    }
}

void WrapText(TStringList &Lines, int Width)
{
    TStringList errors;
    ExtractTranslationErrorMesssages(Lines, errors);
    QString text = Lines.ToQStringList().join(QLatin1Char(' '));
    // Only U+0020 counts as the blank to trim and cut at.
    while (text.startsWith(QLatin1Char(' ')))
        text.remove(0, 1);
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    Lines.Clear();
    const int width = qMax(Width, 1);
    while (text.size() > width) {
        qsizetype blank = text.lastIndexOf(QLatin1Char(' '), width - 1);
        if (blank < 0) {
            // A word longer than the line: it stands alone.
            blank = text.indexOf(QLatin1Char(' '));
            if (blank < 0)
                break;
        }
        Lines.Add(text.left(blank));
        text.remove(0, blank + 1);
    }
    if (!text.isEmpty())
        Lines.Add(text);
    Lines.AddStrings(errors);
}

int GetFormScalingFactor(int Height)
{
    if (Height >= MinimumFormHeight)
        return 100;
    DisplayMessage(QStringLiteral("Screen resolution too small. Height is ") + QString::number(Height) +
                   QStringLiteral(". Must be a minumum of ") + QString::number(MinimumFormHeight) +
                   QStringLiteral(". Reduce screen scaling factor from Control Panel.") +
                   QStringLiteral(" Form automatically rescaled to ") +
                   QString::number(KyvTypes::Opt.FScalingFactor) + QStringLiteral("% size."));
    return Height * 100 / MinimumFormHeight;
}

} // namespace LanguageTranslationTool
