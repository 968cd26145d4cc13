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

namespace {

// The length of a character or entity reference ("&#225;", "&#xE1;",
// "&amp;") at At of Text; 0 when none starts there.
qsizetype ReferenceAt(const QString &Text, qsizetype At)
{
    if (Text.at(At) != QLatin1Char('&'))
        return 0;
    qsizetype i = At + 1;
    const auto isAlnum = [](QChar c) { return c.unicode() < 128 && c.isLetterOrNumber(); };
    const auto isDigit = [](QChar c, bool hex) {
        const char16_t u = c.unicode();
        return (u >= '0' && u <= '9') || (hex && ((u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F')));
    };
    if (i < Text.size() && Text.at(i) == QLatin1Char('#')) {
        ++i;
        const bool hex = i < Text.size() && (Text.at(i) == QLatin1Char('x') || Text.at(i) == QLatin1Char('X'));
        if (hex)
            ++i;
        const qsizetype digits = i;
        while (i < Text.size() && isDigit(Text.at(i), hex))
            ++i;
        if (i == digits)
            return 0;
    } else {
        if (i >= Text.size() || Text.at(i).unicode() >= 128 || !Text.at(i).isLetter())
            return 0;
        while (i < Text.size() && isAlnum(Text.at(i)))
            ++i;
    }
    return i < Text.size() && Text.at(i) == QLatin1Char(';') ? i + 1 - At : 0;
}

// Columns[k]: how many characters a reader sees in the first k code units of
// Text. Items are stored with every character outside ASCII as a reference,
// and a reference is one character on the page; so is a surrogate pair.
QList<int> ShownColumns(const QString &Text)
{
    QList<int> columns(Text.size() + 1, 0);
    int shown = 0;
    for (qsizetype i = 0; i < Text.size();) {
        qsizetype length = ReferenceAt(Text, i);
        if (length == 0)
            length = Text.at(i).isHighSurrogate() && i + 1 < Text.size() && Text.at(i + 1).isLowSurrogate() ? 2 : 1;
        for (qsizetype k = 1; k < length; ++k)
            columns[i + k] = shown;
        columns[i + length] = ++shown;
        i += length;
    }
    return columns;
}

} // namespace

int ShownWidth(const QString &Text) { return ShownColumns(Text).last(); }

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
    // The width is what the reader sees: a reference such as "&#225;" is
    // one character wide, not six.
    for (QList<int> columns = ShownColumns(text); columns.last() > width; columns = ShownColumns(text)) {
        qsizetype blank = -1;
        for (qsizetype i = 0; i < text.size() && columns[i] <= width - 1; ++i)
            if (text.at(i) == QLatin1Char(' '))
                blank = i;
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
