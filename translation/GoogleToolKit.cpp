/*
 * Recognises the fixed separator line inside a translation item and the lines that open a
 * paragraph. Both note tests go through the same line test, so the two list types give the same
 * answer.
 */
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
    // The length is tested first because QStringView's left() needs a count no larger than the
    // text.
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

bool IsItemBegin(const QString &Line) { return DllMisc::Token(Line, 1) == QLatin1String("<p>"); }

bool IsParagraphBegin(const QString &Line)
{
    // The first token up to its ">": "<p>" and "<p> 12" give "<p", and so do
    // "<p style=...>" (its first token is "<p") and "<p>Text</p>".
    const QString first = DllMisc::Token(Line, 1);
    const qsizetype end = first.indexOf(QLatin1Char('>'));
    // A longer command fails: "<pre>" is cut to "<pre", which differs from "<p".
    return QStringView(first).left(end < 0 ? first.size() : end).compare(u"<p", Qt::CaseInsensitive) == 0 &&
           Line.contains(QLatin1Char('>'));
}

} // namespace GoogleToolKit
