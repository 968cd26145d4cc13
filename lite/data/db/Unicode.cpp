/*
 * Turns extended-ANSI words and compiled tokens into Unicode with typographic quotes and dashes. A
 * text first runs through an ordered table of character sequences, then has its characters mapped
 * one by one; a text holding nothing the rows look for goes straight to the second step. Compiled
 * punctuation tokens get their quotes by class character and their no-break spaces before they
 * join that path. The hot-token readers at the end only decode bytes and use no table row.
 */
#include "lite/data/db/Unicode.h"

#include <utility>

namespace Unicode {

namespace {

// Bytes 0x80..0x9F; 0 where the byte stays as it is.
const char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                            0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                            u'-',   0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

struct TRow {
    QString from;
    QString to;
    // Moves punctuation across a quote: extended-ANSI text only.
    bool ansiOnly = false;
};

const QList<TRow> &Rows()
{
    const QChar nbsp(0xA0);
    // Row order matters, since a row works on what earlier rows left. "'''" stands before "''",
    // and the quote rows before those that move a stop: end''. becomes end”. and then end.” A ">>"
    // between blanks is parked as " <> " so that the ">>" row passes it by, and a later row turns
    // it back.
    static const QList<TRow> rows = {
        {QStringLiteral(" '''"), QStringLiteral(" \u201C\u2018")},
        {QStringLiteral("'''"), QStringLiteral("\u2019\u201D")},
        {QStringLiteral("``"), QStringLiteral("\u201C")},
        {QStringLiteral(" '"), QStringLiteral(" \u2018")},
        {QStringLiteral("''"), QStringLiteral("\u201D")},
        {QStringLiteral(" '"), QStringLiteral(" \u2018")},
        {QStringLiteral("--"), QStringLiteral("\u2014")},
        {QStringLiteral("..."), QStringLiteral("\u2026")},
        {QStringLiteral("\","), QStringLiteral(",\""), true},
        {QStringLiteral("# "), QStringLiteral("#"), true},
        {QStringLiteral(":\""), QStringLiteral("\":"), true},
        {QStringLiteral(":\u2019"), QStringLiteral("\u2019:"), true},
        {QStringLiteral(":\u201D"), QStringLiteral("\u201D:"), true},
        {QStringLiteral(";\""), QStringLiteral("\";"), true},
        {QStringLiteral(";\u2019"), QStringLiteral("\u2019;"), true},
        {QStringLiteral(";\u201D"), QStringLiteral("\u201D;"), true},
        {QStringLiteral("\u201D."), QStringLiteral(".\u201D"), true},
        {QStringLiteral("\u201D,"), QStringLiteral(",\u201D"), true},
        {QStringLiteral(" >> "), QStringLiteral(" <> ")},
        {QStringLiteral("<<"), QStringLiteral("\\!\u00AB")},
        {QStringLiteral(">>"), QStringLiteral("\u00BB\\!")},
        {QStringLiteral(" <> "), QStringLiteral(" >> ")},
        {QString(nbsp), QString(nbsp)},
    };
    return rows;
}

} // namespace

// Codes 0x80 to 0x9F go through kHigh, where 0 leaves the code alone: 0x93 gives U+201C, 0x81
// stays 0x81.
QChar ExtendedAnsiToUnicode(QChar c)
{
    char16_t u = c.unicode();
    if (u == u'\'')
        u = 0x2019;
    else if (u == u'`')
        u = 0x2018;
    else if (u >= 0x80 && u < 0xA0 && kHigh[u - 0x80])
        u = kHigh[u - 0x80];
    // An en dash becomes a plain hyphen, as byte 0x96 does through the table.
    if (u == 0x2013)
        u = u'-';
    return QChar(u);
}

// Whether any row of the sequence table can apply: most words hold none of
// the characters the rows start from, and skip the table.
static bool MayMatchARow(const QString &text)
{
    // The rows that start with a blank also hold a quote or an angle bracket listed here, and the
    // no-break space row changes nothing, so neither first character needs a case.
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'\'': case u'`': case u'-': case u'.': case u'"': case u'#': case u':': case u';': case u'<':
        case u'>': case 0x2019: case 0x201D:
            return true;
        default:
            break;
        }
    }
    return false;
}

QString ExtendedAnsiToUnicode(const QString &text, TSequenceRows rows)
{
    if (!MayMatchARow(text)) {
        QString out = text;
        for (QChar &c : out)
            c = ExtendedAnsiToUnicode(c);
        return out;
    }
    // "\;" is set aside while the rows run; a semicolon row could otherwise move its ";" past a
    // quote and leave the backslash alone.
    const QString markupAside(2, QChar(4));
    QString out = text;
    const bool markup = out.contains(QLatin1String("\\;"));
    if (markup)
        out.replace(QStringLiteral("\\;"), markupAside);
    // "!!" before a sequence keeps it from its row and stays in the text: in "!!-- --" only the
    // second pair becomes a dash.
    const bool escaped = out.contains(QLatin1String("!!"));
    const QString escapeAside(1, QChar(5));
    // Which characters the word holds: a row whose first character is not
    // among them cannot occur, and is passed over without a search.
    quint64 present[2] = {0, 0};
    bool presentHigh = false;
    auto notePresent = [&] {
        present[0] = present[1] = 0;
        presentHigh = false;
        for (const QChar c : std::as_const(out)) {
            const char16_t u = c.unicode();
            if (u < 128)
                present[u >> 6] |= quint64(1) << (u & 63);
            else
                presentHigh = true;
        }
    };
    notePresent();
    for (const TRow &row : Rows()) {
        if (row.ansiOnly && rows == TSequenceRows::AnsiOnlyLeftOut)
            continue;
        const char16_t first = row.from.at(0).unicode();
        // Codes below 128 have a bit each: ";" (59) is bit 59 of the first word, "`" (96) bit 32
        // of the second. All higher codes share one flag.
        if (first < 128 ? !(present[first >> 6] & (quint64(1) << (first & 63))) : !presentHigh)
            continue;
        // Most rows do not occur in a word; looking costs less than replacing.
        if (!out.contains(row.from))
            continue;
        const QString escapedForm = QStringLiteral("!!") + row.from;
        if (escaped)
            out.replace(escapedForm, escapeAside);
        out.replace(row.from, row.to);
        if (escaped)
            out.replace(escapeAside, escapedForm);
        // A replacement can bring in the first character of a later row, as "''" brings U+201D, so
        // the set is taken afresh.
        notePresent();
    }
    if (markup)
        out.replace(markupAside, QStringLiteral("\\;"));
    // Single characters come last, because the rows look for the plain ' and ` that this step
    // replaces.
    for (QChar &c : out)
        c = ExtendedAnsiToUnicode(c);
    return out;
}

void ExtendedAnsiToUnicode(QStringList &lines)
{
    for (QString &line : lines)
        line = ExtendedAnsiToUnicode(line);
}

QString ConvertCompiledTokenToUnicode(const QString &text, TSequenceRows rows)
{
    QString out = text;
    const bool punctuation = out.size() > 2 && out.at(0) == QLatin1Char(' ');
    // Two class characters and at least one mark; anything shorter is treated as a word.
    if (punctuation) {
        const QChar tokenClass = out.at(1);
        if (tokenClass == QLatin1Char(' ')) {
            // The double mark goes first, or the next step would make two single quotes of it.
            out.replace(QStringLiteral("''"), QStringLiteral("\u201D"));
            out.replace(QLatin1Char('\''), QChar(0x2019));
        } else if (tokenClass == QLatin1Char('-')) {
            out.replace(QStringLiteral("``"), QStringLiteral("\u201C"));
            out.replace(QLatin1Char('`'), QChar(0x2018));
            // In this class ' opens a quote; left to the general step it would become the closing
            // U+2019.
            out.replace(QLatin1Char('\''), QChar(0x2018));
            if (out.mid(2, 2) == QLatin1String("!!"))
                out.remove(2, 2);
        }
        out = UnicodeInsertPunctuationSpaces(out);
    }
    return ExtendedAnsiToUnicode(out, rows);
}

QString UnicodeInsertPunctuationSpaces(const QString &text)
{
    const QChar nbsp(0xA0);
    QString out;
    out.reserve(text.size() + 8);
    bool spacedDash = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // The end of the text counts as a blank, so a final dash still gets its spaces.
        const QChar next = i + 1 < text.size() ? text.at(i + 1) : QLatin1Char(' ');
        const char16_t u = c.unicode();
        if ((u == 0x201C && next.unicode() == 0x2018) || (u == 0x2019 && next.unicode() == 0x201D)) {
            out += c;
            out += nbsp;
        } else if (u == 0x00AB && next != nbsp) {
            out += c;
            out += nbsp;
        } else if (u == 0x00BB && !(out.endsWith(nbsp))) {
            out += nbsp;
            out += c;
        } else if ((u == 0x2014 || u == 0x2026) && next != nbsp) {
            out += nbsp;
            out += c;
            out += nbsp;
            spacedDash = true;
        } else {
            out += c;
        }
    }
    if (spacedDash) {
        // Neighbouring dashes were each spaced. The double space between them shrinks to one, then
        // goes, so two dashes end as one group with a space on either side. A replacement does not
        // overlap the one before it, so three dashes need the second pass.
        out.replace(QString(2, nbsp), QString(nbsp));
        for (const QChar mark : {QChar(0x2014), QChar(0x2026)})
            for (int pass = 0; pass < 2; ++pass)
                out.replace(QString(mark) + nbsp + mark, QString(2, mark));
    }
    return out;
}

QString ShortStringToUnicode(const QByteArray &entry)
{
    if (entry.isEmpty())
        return QString();
    // The length byte is cut to 9 and to the bytes present: a 10-byte entry that claims 12 gives 9
    // characters.
    const int n = std::min<int>(uchar(entry.at(0)), std::min<int>(9, int(entry.size()) - 1));
    QString text;
    for (int i = 1; i <= n; ++i) {
        const uchar b = uchar(entry.at(i));
        text += b == 0x9F ? QChar(0x0178) : QChar(char16_t(b));
    }
    return text;
}

QString RawStringToUnicode(const QByteArray &entry)
{
    if (entry.isEmpty())
        return QString();
    // The length counts bytes; clearing the lowest bit drops half a character, so 5 reads two
    // characters.
    const int bytes = std::min<int>(uchar(entry.at(0)), std::min<int>(18, int(entry.size()) - 1)) & ~1;
    QString text;
    for (int i = 1; i + 1 <= bytes; i += 2)
        text += QChar(char16_t(uchar(entry.at(i)) | uchar(entry.at(i + 1)) << 8));
    return text;
}

} // namespace Unicode
