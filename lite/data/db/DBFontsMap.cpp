#include "lite/data/db/DBFontsMap.h"

namespace DBFontsMap {

namespace {

const QString kGreekLetters = QStringLiteral("ABCDEFGHIKLMNOPQRSTUVWXYZabcdefghiklmnopqrstuvwxyz");
const QString kGreekAccents = QStringLiteral(")>(</^'\u2019\\`\u2018=|");
const QString kHebrewConsonants = QStringLiteral("abgdhwzxjyklmnoepuqrcsvtKMNPUO");
const QString kHebrewVowels = QStringLiteral("ABCDEFGHWXYZ");

char16_t GreekOf(char16_t c)
{
    switch (c) {
    case u'\'': return 0x00B4;
    case u'(': return 0x0314;
    case u')': return 0x0313;
    case u'/': return 0x0301;
    case u'<': return 0x02BD;
    case u'=': return 0x0342;
    case u'>': return 0x02BC;
    case u'\\': return 0x0300;
    case u'^': return 0x0308;
    case u'|': return 0x0345;
    default: break;
    }
    // Latin letter -> Greek letter; 0 where the letter stays (J, V, j).
    static const char16_t capitals[26] = {0x391, 0x392, 0x3A7, 0x394, 0x395, 0x3A6, 0x393, 0x397, 0x399,
                                          0,     0x39A, 0x39B, 0x39C, 0x39D, 0x39F, 0x3A0, 0x3A8, 0x3A1,
                                          0x3A3, 0x3A4, 0x3A5, 0,     0x3A9, 0x39E, 0x398, 0x396};
    static const char16_t smalls[26] = {0x3B1, 0x3B2, 0x3C7, 0x3B4, 0x3B5, 0x3C6, 0x3B3, 0x3B7, 0x3B9,
                                        0,     0x3BA, 0x3BB, 0x3BC, 0x3BD, 0x3BF, 0x3C0, 0x3C8, 0x3C1,
                                        0x3C3, 0x3C4, 0x3C5, 0x3C2, 0x3C9, 0x3BE, 0x3B8, 0x3B6};
    if (c >= u'A' && c <= u'Z')
        return capitals[c - u'A'];
    if (c >= u'a' && c <= u'z')
        return smalls[c - u'a'];
    return 0;
}

char16_t HebrewOf(char16_t c)
{
    switch (c) {
    case u'-': return 0x05BE;
    case u'[': return 0x005D;
    case u'|': return 0x05C0;
    case u'O': return u' ';
    default: break;
    }
    static const struct {
        char16_t from, to;
    } map[] = {{u'a', 0x5D0}, {u'b', 0x5D1}, {u'g', 0x5D2}, {u'd', 0x5D3}, {u'h', 0x5D4}, {u'w', 0x5D5},
               {u'z', 0x5D6}, {u'x', 0x5D7}, {u'j', 0x5D8}, {u'y', 0x5D9}, {u'K', 0x5DA}, {u'k', 0x5DB},
               {u'l', 0x5DC}, {u'M', 0x5DD}, {u'm', 0x5DE}, {u'N', 0x5DF}, {u'n', 0x5E0}, {u'o', 0x5E1},
               {u'e', 0x5E2}, {u'P', 0x5E3}, {u'p', 0x5E4}, {u'U', 0x5E5}, {u'u', 0x5E6}, {u'q', 0x5E7},
               {u'r', 0x5E8}, {u'c', 0x5E9}, {u's', 0xFB2B}, {u'v', 0xFB2A}, {u't', 0x5EA}, {u'A', 0x5B8},
               {u'B', 0x5B7}, {u'C', 0x5B4}, {u'D', 0x5B5}, {u'E', 0x5B6}, {u'F', 0x5BC}, {u'G', 0x5BB},
               {u'H', 0x5B9}, {u'W', 0x5B0}, {u'X', 0x5B1}, {u'Y', 0x5B2}, {u'Z', 0x5B3}};
    for (const auto &entry : map)
        if (entry.from == c)
            return entry.to;
    return 0;
}

QString ConvertSpans(const QString &text, const QString &markup, QString (*convert)(const QString &))
{
    QString out;
    qsizetype from = 0;
    while (true) {
        const qsizetype open = text.indexOf(markup, from);
        const qsizetype close = open < 0 ? -1 : text.indexOf(markup, open + markup.size());
        if (close < 0)
            break;
        out += QStringView(text).mid(from, open + markup.size() - from);
        out += convert(text.mid(open + markup.size(), close - open - markup.size()));
        out += markup;
        from = close + markup.size();
    }
    out += QStringView(text).mid(from);
    return out;
}

QChar FirstLetter(const QString &text)
{
    const int p = FindIndexOfFirstLetterOfWord(text);
    return p < 0 ? QChar() : text.at(p - 1);
}

} // namespace

QChar FromKyvGreekToUnicode(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 39 || u > 124)
        return c;
    const char16_t g = GreekOf(u);
    return g ? QChar(g) : c;
}

QChar FromKyvHebrewToUnicode(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 45 || u > 124)
        return c;
    const char16_t h = HebrewOf(u);
    return h ? QChar(h) : c;
}

QString ConvertKyvGreekToUnicode(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        c = FromKyvGreekToUnicode(c);
    return out;
}

QString ConvertKyvHebrewToUnicode(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        c = FromKyvHebrewToUnicode(c);
    return out;
}

QString ConvertKyvGreekStyleToUnicode(const QString &text)
{
    return ConvertSpans(text, QStringLiteral("\\~"), &ConvertKyvGreekToUnicode);
}

QString ConvertKyvHebrewStyleToUnicode(const QString &text)
{
    return ConvertSpans(text, QStringLiteral("\\^"), &ConvertKyvHebrewToUnicode);
}

bool IsGreekLetter(QChar c) { return kGreekLetters.contains(c); }
bool IsGreekAccent(QChar c) { return kGreekAccents.contains(c); }
bool IsHebrewConsonant(QChar c) { return kHebrewConsonants.contains(c); }
bool IsHebrewVowel(QChar c) { return kHebrewVowels.contains(c); }

bool IsGreekWord(const QString &text)
{
    const QChar c = FirstLetter(text);
    return !c.isNull() && (IsGreekLetter(c) || IsGreekAccent(c));
}

bool IsHebrewWord(const QString &text)
{
    const QChar c = FirstLetter(text);
    return !c.isNull() && (IsHebrewConsonant(c) || IsHebrewVowel(c));
}

int FindIndexOfFirstLetterOfWord(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!IsFormatCode(text.at(i)))
            return int(i) + 1;
    return -1;
}

bool IsLocalAlpha(const QString &text)
{
    for (QChar c : text)
        if (IsFormatCode(c) || !c.isLetter())
            return false;
    return true;
}

bool IsLocalTokenCharacter(QChar c) { return (!IsFormatCode(c) && c.isLetter()) || IsLocalDigit(c); }

QString ToLocalLower(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        if (!IsFormatCode(c))
            c = c.toLower();
    return out;
}

QString ToLocalUpper(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        if (!IsFormatCode(c))
            c = c.toUpper();
    return out;
}

} // namespace DBFontsMap
