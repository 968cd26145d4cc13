#include "translation/GoogleToolKit.h"

#include "core/DllMisc.h"

namespace GoogleToolKit {

QString BareSeparator()
{
    static const QString separator = QStringLiteral("!!{") + QString(19, QChar(0x2014)) + QLatin1Char('}');
    return separator;
}

bool IsEnglishTargetLanguageTextSeparator(const QString &Line)
{
    return Line.size() >= BareSeparatorLength && QStringView(Line).left(BareSeparatorLength) == BareSeparator();
}

bool IsLangaugeConversionNote(const QStringList &Lines)
{
    for (const QString &line : Lines)
        if (IsEnglishTargetLanguageTextSeparator(line))
            return true;
    return false;
}

bool IsLangaugeConversionNote(const TStringList &Lines)
{
    for (int i = 0; i < Lines.Count(); ++i)
        if (IsEnglishTargetLanguageTextSeparator(Lines[i]))
            return true;
    return false;
}

bool IsParagraphBegin(const QString &Line) { return DllMisc::Token(Line, 1) == QLatin1String("<p>"); }

} // namespace GoogleToolKit
