/*
 * Turns a raw note line into the words to be checked. A caller runs PrepareLine, cuts the result
 * with Tokens and passes a token through PrepareWord to get its dictionary form. The functions
 * keep no state and return changed copies. Since text may be deleted on the way, a token's offset
 * in the prepared line need not be its offset in the original.
 */
#include "notes/SpellLine.h"

#include "core/DllMisc.h"
#include "core/UniCode.h"

namespace SpellLine {

namespace {

// Stand-ins that keep two marks whole while the line is taken apart: private
// use characters never found in note text.
constexpr QChar kKeepMarkedUnderscore(0xF8F0);
constexpr QChar kKeepOClock(0xF8F1);
const QString kMarkedUnderscore = QStringLiteral("!!_");
const QString kOClock = QStringLiteral("-o\u2019-");

bool isBlank(QChar c) { return DllMisc::IsTokenSeparator(c); }

} // namespace

QString DeleteWebsiteFromLine(const QString &Line)
{
    const qsizetype start = Line.indexOf(QLatin1String("\"http"), 0, Qt::CaseInsensitive);
    if (start < 0)
        return Line;
    // Without a closing quote, everything from the opening quote to the end of the line goes.
    const qsizetype end = Line.indexOf(u'"', start + 1);
    QString result = Line;
    result.remove(start, end < 0 ? Line.size() - start : end - start + 1);
    return result;
}

QString DeleteTokensMarkedToSkip(const QString &Line)
{
    QString result = Line;
    qsizetype at = result.indexOf(QLatin1String("!!"));
    while (at >= 0) {
        qsizetype end = at;
        while (end < result.size() && !isBlank(result[end]))
            ++end;
        result.remove(at, end - at);
        // The rest has moved up to this place, so the search goes on from here: "ab!!cd ef"
        // becomes "ab ef".
        at = result.indexOf(QLatin1String("!!"), at);
    }
    return result;
}

QString IgnoreSingleLetterAbbreviations(const QString &Line)
{
    QString result = Line;
    for (qsizetype i = 0; i + 1 < result.size(); ++i) {
        const bool startsToken = i == 0 || isBlank(result[i - 1]);
        // "J. Smith" loses its "J.", but "A.B." stays, as neither pair stands alone between blanks
        // or line ends.
        const bool endsToken = i + 2 >= result.size() || isBlank(result[i + 2]);
        if (startsToken && endsToken && result[i].isLetter() && result[i + 1] == u'.') {
            result[i] = u' ';
            result[i + 1] = u' ';
        }
    }
    return result;
}

QString PrepareFootnotes(const QString &Line)
{
    QString result = Line;
    for (qsizetype i = 0; i + 2 < result.size(); ++i)
        if (result[i] == u'{' && result[i + 2] == u'}' && UniCode::IsLower(result[i + 1]) && result[i + 1].isLetter())
            result.replace(i, 3, QStringLiteral("   "));
    return result;
}

QString PrepareLine(const QString &Line)
{
    // The address must go first: it is found by its double quotes, which become character 1 below.
    QString line = DeleteWebsiteFromLine(Line);
    // Both marks hold a character that is blanked below, and "!!" would delete the whole token, so
    // they are put back only after those two steps.
    line.replace(kMarkedUnderscore, QString(kKeepMarkedUnderscore));
    line.replace(kOClock, QString(kKeepOClock));
    line.replace(u'"', QChar(0x0001));
    for (const QChar c : {QChar(u'-'), QChar(0x2014), QChar(0x2026), QChar(u'/'), QChar(u'_')})
        line.replace(c, u' ');
    line = DeleteTokensMarkedToSkip(line);
    line.replace(QString(kKeepMarkedUnderscore), kMarkedUnderscore);
    line.replace(QString(kKeepOClock), kOClock);
    line.remove(QStringLiteral("e.g."));
    line = IgnoreSingleLetterAbbreviations(line);
    return PrepareFootnotes(line);
}

QString PrepareWord(const QString &Word)
{
    QString word = Word;
    // Brings back the double quote that PrepareLine replaced.
    word.replace(QChar(0x0001), u'"');
    for (const QChar c : {QChar(0x2018), QChar(0x201C), QChar(0x201D)})
        word.replace(c, QChar(0x2019));
    word.replace(QChar(0x2014), u'-');
    word.replace(u'#', u'-');
    return word;
}

QStringList Tokens(const QString &Line)
{
    QStringList tokens;
    qsizetype i = 0;
    while (i < Line.size()) {
        while (i < Line.size() && isBlank(Line[i]))
            ++i;
        const qsizetype start = i;
        while (i < Line.size() && !isBlank(Line[i]))
            ++i;
        if (i > start)
            tokens.append(Line.mid(start, i - start));
    }
    return tokens;
}

} // namespace SpellLine
