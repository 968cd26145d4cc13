// Extended ANSI, DOS and code-page text, and byte-order marks.
#include "core/UniCode.h"

#include "core/CodePages.h"
#include "core/SuperScriptDigits.h"
#include "core/UniCodeMarkup.h"

#include <QFile>

#include <algorithm>
#include <vector>

namespace UniCode {

namespace {

// Bytes 128..159 as extended ANSI reads them: Windows-1252, except that 150
// is a plain hyphen (module sources use it for one) and the five positions
// Windows-1252 leaves undefined stand for themselves.
const char16_t kExtendedAnsiHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x002D, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

struct Replacement {
    const char16_t *from;
    const char16_t *to;
};

// Typewriter spellings of typographic punctuation, applied in this order.
// "<<" and ">>" become guillemets inside the small-text code, while " >> "
// with blanks on both sides is kept by the round trip through " <> ".
const Replacement kTypography[] = {
    {u"\u00B4", u"'"},
    {u" '''", u" \u201C\u2018"},
    {u"'''", u"\u2019\u201D"},
    {u"``", u"\u201C"},
    {u" '", u" \u2018"},
    {u"''", u"\u201D"},
    {u"!!!!", u"\u203C"},
    {u"--", u"\u2014"},
    {u"...", u"\u2026"},
    {u"# ", u"#"},
    {u" >> ", u" <> "},
    {u"<<", u"\\!\u00AB"},
    {u">>", u"\u00BB\\!"},
    {u" <> ", u" >> "},
};

// The DOS code page as the program's old data files use it, to Latin-1.
char16_t DosToLatin1(char16_t c)
{
    static const char16_t k80[16] = {0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0xE5, 0xE7,
                                     0xEA, 0xEB, 0xE8, 0xEF, 0xEE, 0xEC, 0xC4, 0xC5};
    static const char16_t k90[14] = {0xC9, 0xE6, 0xC6, 0xF4, 0xF6, 0xF2, 0xFB,
                                     0xF9, 0xFF, 0xD6, 0xDC, 0xF8, 0xA3, 0xD8};
    static const char16_t kA0[16] = {0xE1, 0xED, 0xF3, 0xFA, 0xF1, 0xD1, 0xAA, 0xBA,
                                     0xBF, 0xA9, 0xAA, 0xAB, 0xAC, 0xA1, 0xAB, 0xBB};
    if (c == 0x14)
        return 0xB6;
    if (c >= 0x80 && c <= 0x8F)
        return k80[c - 0x80];
    if (c >= 0x90 && c <= 0x9D)
        return k90[c - 0x90];
    if (c >= 0xA0 && c <= 0xAF)
        return kA0[c - 0xA0];
    if (c == 0xE1)
        return 0xDF;
    if (c == 0xFF)
        return 0x20;
    return c;
}

// Plain-letter spellings of the Latin-1 letters 192..255.
const char16_t *const kAccentTable[64] = {
    u"A", u"A", u"A", u"A", u"A", u"A", u"Ae", u"C",
    u"E", u"E", u"E", u"E", u"I", u"I", u"I", u"I",
    u"D", u"N", u"O", u"O", u"O", u"O", u"O", u"\u00D7",
    u"\u00D8", u"U", u"U", u"U", u"U", u"Y", u"\u00DE", u"\u00DF",
    u"a", u"a", u"a", u"a", u"a", u"a", u"ae", u"c",
    u"e", u"e", u"e", u"e", u"i", u"i", u"i", u"i",
    u"o", u"n", u"o", u"o", u"o", u"o", u"o", u"\u00F7",
    u"\u00F8", u"u", u"u", u"u", u"u", u"y", u"\u00FE", u"y",
};

QString FromUtf16(const char16_t *s)
{
    return QString::fromUtf16(s);
}

struct CompiledReplacement {
    QString from;
    QString to;
    QString escapedFrom; // "!!" + from
};

const std::vector<CompiledReplacement> &Typography()
{
    static const std::vector<CompiledReplacement> compiled = [] {
        std::vector<CompiledReplacement> list;
        for (const Replacement &r : kTypography) {
            const QString from = FromUtf16(r.from);
            list.push_back({from, FromUtf16(r.to), QStringLiteral("!!") + from});
        }
        return list;
    }();
    return compiled;
}

void ApplyTypography(QString &text)
{
    const QChar escapeHolder(0x0005);
    const bool hasEscapes = text.contains(QStringLiteral("!!"));
    for (const CompiledReplacement &r : Typography()) {
        if (!text.contains(r.from))
            continue;
        // A rule that only drops the end of its search text ("# " to "#")
        // runs until none is left: once would leave "# " of "#  1", and the
        // text would change again at its next conversion.
        const bool drops = r.from.startsWith(r.to);
        qsizetype before = 0;
        do {
            before = text.size();
            if (hasEscapes) {
                // "!!" before a search text keeps it literal for this replacement.
                text.replace(r.escapedFrom, escapeHolder);
                text.replace(r.from, r.to);
                text.replace(escapeHolder, r.escapedFrom);
            } else {
                text.replace(r.from, r.to);
            }
            // Each round that replaced something made the text shorter; an
            // occurrence kept literal by "!!" ends the rounds.
        } while (drops && text.size() < before && text.contains(r.from));
    }
}

// Converts every line of a list, leaving unchanged lines alone.
template <typename Convert>
void ConvertLines(TStringList &lines, Convert convert)
{
    for (int i = 0; i < lines.Count(); ++i) {
        const QString converted = convert(lines[i]);
        if (converted != lines[i])
            lines.Put(i, converted);
    }
}

} // namespace

// Extended ANSI ------------------------------------------------------------

QChar ExtendedAnsiToUnicode(QChar c)
{
    char16_t u = c.unicode();
    if (u <= 159) {
        if (u == 9)
            u = u' ';
        else if (u == u'\'')
            u = 0x2019;
        else if (u == u'`')
            u = 0x2018;
        else if (u >= 128)
            u = kExtendedAnsiHigh[u - 128];
    }
    switch (u) {
    case 170:
    case 0x0363:
        return QChar(0x1D43);
    case 0x0364:
        return QChar(0x1D48);
    case 0x0365:
        return QChar(0x1D49);
    case 0x0368:
        return QChar(0x1D9C);
    case 0x2009:
    case 0x200A:
    case 0x200B:
    case 0x200C:
        return QChar(u' ');
    // An en dash the text holds is the writer's (byte 150, the one that
    // stands for a hyphen, became "-" above).
    default:
        return QChar(u);
    }
}

namespace {

// True when no typographic rule, no superscript digits and no Latin code can
// touch S: each of them begins with one of these pairs of characters (or is
// the acute accent), so a line without any of them needs only its characters
// mapped. A pair of U+0004, the Latin code's stand-in, takes the long way too.
// Most lines of a text have none, and this one look spares them the searches.
bool OnlyCharactersToMap(const QString &s)
{
    const QChar *p = s.constData();
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i].unicode();
        if (c == 0x00B4)
            return false;
        if (i + 1 == n)
            break;
        const char16_t d = p[i + 1].unicode();
        switch (c) {
        case u' ': if (d == u'\'' || d == u'>' || d == u'<') return false; break;
        case u'\'': case u'`': case u'!': case u'-': case u'.': case u'<': case u'>': case 0x0004:
            if (d == c) return false;
            break;
        case u'#': if (d == u' ') return false; break;
        case u'{': if (d == u'+') return false; break;
        case u'\\': if (d == u';') return false; break;
        default: break;
        }
    }
    return true;
}

} // namespace

QString ExtendedAnsiToUnicode(const QString &s)
{
    // A text of ASCII letters and digits alone (most words) is its own
    // conversion: it is handed back without a copy.
    if (std::all_of(s.cbegin(), s.cend(), [](QChar c) {
            const char16_t u = c.unicode();
            return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
        }))
        return s;
    // A tab is a blank to the typographic rules as well ("#\t1" reads as
    // "# 1"), so that a converted text converts again to itself.
    if (s.contains(u'\t')) {
        QString blanks = s;
        blanks.replace(u'\t', u' ');
        return ExtendedAnsiToUnicode(blanks);
    }
    if (OnlyCharactersToMap(s)) {
        QString text = s;
        for (QChar &c : text)
            c = ExtendedAnsiToUnicode(c);
        return text;
    }
    QString text;
    UniCode::FormatSuperScriptDigits(s, text);
    const QString latinCode = QStringLiteral("\\;");
    const QString latinHolder = QString(2, QChar(0x0004));
    text.replace(latinCode, latinHolder);
    ApplyTypography(text);
    text.replace(latinHolder, latinCode);
    for (QChar &c : text)
        c = ExtendedAnsiToUnicode(c);
    return text;
}

void ExtendedAnsiToUnicode(QStringList &lines)
{
    for (QString &line : lines)
        line = ExtendedAnsiToUnicode(line);
}

void ExtendedAnsiToUnicode(TStringList &lines)
{
    ConvertLines(lines, [](const QString &line) { return ExtendedAnsiToUnicode(line); });
}

QString UnicodeToExtentedAnsi(const QString &s)
{
    QString result;
    result.reserve(s.size() + 8);
    for (QChar c : s) {
        char16_t u = c.unicode();
        if (u > 127) {
            for (int i = 0; i < 32; ++i)
                if (kExtendedAnsiHigh[i] == u) {
                    u = char16_t(128 + i);
                    break;
                }
        }
        switch (u) {
        case 151: result += QStringLiteral("--"); break;
        case 145: result += QLatin1Char('`'); break;
        case 146: result += QLatin1Char('\''); break;
        case 133: result += QStringLiteral("..."); break;
        case 147: result += QStringLiteral("``"); break;
        case 148: result += QStringLiteral("''"); break;
        default:
            if (u < 128 || u > 159)
                result += QChar(u);
        }
    }
    return result;
}

void UnicodeToExtentedAnsi(QStringList &lines)
{
    for (QString &line : lines)
        line = UnicodeToExtentedAnsi(line);
}

void UnicodeToExtentedAnsi(TStringList &lines)
{
    ConvertLines(lines, [](const QString &line) { return UnicodeToExtentedAnsi(line); });
}

QString ExtendedAnsiToAnsi(const QString &s)
{
    QString result;
    result.reserve(s.size());
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (u >= 192 && u <= 255)
            result += QString::fromUtf16(kAccentTable[u - 192]);
        else
            result += c;
    }
    return result;
}

QString RemoveEuropeanAccentedVowels(const QString &s, int from)
{
    const int keep = std::clamp(from - 1, 0, int(s.size()));
    QString result = s.left(keep);
    for (qsizetype i = keep; i < s.size(); ++i) {
        const char16_t lower = ToLower(s[i]).unicode();
        if (lower < 224 || lower > 255)
            result += s[i];
    }
    return result;
}

QString ConvertAsciiToUnicode(const QString &s)
{
    QString latin1 = s;
    for (QChar &c : latin1)
        if (c.unicode() < 256)
            c = QChar(DosToLatin1(c.unicode()));
    return ExtendedAnsiToUnicode(latin1);
}

void ConvertAsciiToUnicode(QStringList &lines)
{
    for (QString &line : lines)
        line = ConvertAsciiToUnicode(line);
}

void ConvertAsciiToUnicode(TStringList &lines)
{
    ConvertLines(lines, [](const QString &line) { return ConvertAsciiToUnicode(line); });
}

QString ConvertAnsiStringToUnicode(const QByteArray &s, int codePage)
{
    if (codePage != 1250 && codePage != CodePages::kMacRoman)
        return {};
    return CodePages::Decode(s, codePage);
}

QString ConvertCompiledTokenToUnicode(const QString &token)
{
    // A word (no blank first: most tokens) is looked at through the constant
    // reference, so that it goes on without a copy of its own.
    if (token.size() <= 2 || token.at(0) != u' ')
        return ExtendedAnsiToUnicode(token);
    QString text = token;
    const QString mode = text.left(2);
    if (text[1] == u' ') {
        text.replace(QStringLiteral("''"), QString(QChar(0x201D)));
        text.replace(QLatin1Char('\''), QChar(0x2019));
        text = UnicodeInsertPunctuationSpaces(text);
    } else if (text[1] == u'-') {
        text.replace(QStringLiteral("``"), QString(QChar(0x201C)));
        text.replace(QLatin1Char('`'), QChar(0x2018));
        text.replace(QLatin1Char('\''), QChar(0x2018));
        if (text.mid(2, 2) == QStringLiteral("!!"))
            text.remove(2, 2);
        text = UnicodeInsertPunctuationSpaces(text);
    }
    // The mode (a blank and the mode character) is no part of the piece's
    // text: " --" is a hyphen before a word, not a dash.
    if (text.size() > 2 && text.startsWith(mode))
        return mode + ExtendedAnsiToUnicode(text.mid(2));
    return ExtendedAnsiToUnicode(text);
}

// Byte-order marks -------------------------------------------------------

bool IsUnicodeUTF8File(uint8_t b0, uint8_t b1, uint8_t b2)
{
    return b0 == 0xEF && b1 == 0xBB && b2 == 0xBF;
}

bool IsUnicodeUTF8File(const QByteArray &utf8)
{
    return utf8.size() >= 3 && IsUnicodeUTF8File(uint8_t(utf8[0]), uint8_t(utf8[1]), uint8_t(utf8[2]));
}

bool IsUnicodeUTF8File(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return IsUnicodeUTF8File(file.read(3));
}

int UnicodeFileType(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3)
{
    if (b0 == 0x00 && b1 == 0x00 && b2 == 0xFE && b3 == 0xFF)
        return 1;
    if (b0 == 0xFF && b1 == 0xFE && b2 == 0x00 && b3 == 0x00)
        return 2;
    if (b0 == 0xFE && b1 == 0xFF)
        return 3;
    if (b0 == 0xFF && b1 == 0xFE)
        return 4;
    if (IsUnicodeUTF8File(b0, b1, b2))
        return 5;
    return 0;
}

} // namespace UniCode
