#include "core/UniCodeMarkup.h"

#include "core/Services.h"
#include "core/UniCode.h"

namespace UniCode {

bool IsSpaceAroundLongDash()
{
    const QString language = Services::Shell.OptLanguage();
    return !SysSameText(language, QStringLiteral("Eng")) && !SysSameText(language, QStringLiteral("GER"));
}

QString UnicodeInsertPunctuationSpaces(const QString &s)
{
    const QChar longDash(0x2014);
    const QChar ellipsis(0x2026);
    const QChar noBreakSpace(0x00A0);
    const bool spaceDashes = IsSpaceAroundLongDash();

    QString result;
    result.reserve(s.size() + 16);
    bool added = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        const bool spaced = (c == longDash && spaceDashes) || c == ellipsis;
        const bool beforeNoBreak = i + 1 < s.size() && s[i + 1] == noBreakSpace;
        if (spaced && !beforeNoBreak) {
            result += QLatin1Char(' ');
            result += c;
            result += QLatin1Char(' ');
            added = true;
        } else {
            result += c;
        }
    }
    if (!added)
        return result;
    result.replace(QStringLiteral("  "), QStringLiteral(" "));
    const QString spacedDashes = QString(longDash) + QLatin1Char(' ') + longDash;
    const QString spacedEllipses = QString(ellipsis) + QLatin1Char(' ') + ellipsis;
    for (int pass = 0; pass < 2; ++pass) {
        result.replace(spacedDashes, QString(2, longDash));
        result.replace(spacedEllipses, QString(2, ellipsis));
    }
    return result;
}

void UnicodeInsertPunctuationSpaces(QStringList &lines)
{
    for (QString &line : lines)
        line = UnicodeInsertPunctuationSpaces(line);
}

} // namespace UniCode
