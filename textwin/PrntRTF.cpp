/*
 * Cuts RTF text into tokens, recognises the control words among them and reads the colour and font
 * tables. Escaped backslashes have to be replaced before tokenizing, because the token reader
 * knows them only as EscapedBackslash. The reader advances a 1-based position that the caller
 * holds, and LoadColourTable moves that same position past the table it has read. The tables
 * belong to the caller as well; only the fixed word list lives here.
 */
#include "textwin/PrntRTF.h"

#include <array>
#include <string_view>

namespace PrntRTF {

namespace {

// The control words as plain code units: every token of a document is matched
// against them, so the comparison stays inline.
constexpr std::array<std::u16string_view, RTFNameCount> NameUnits = {
    u"\\b",    u"\\cf",  u"\\fi",  u"\\fs",  u"\\fonttbl", u"\\f",  u"\\i",       u"\\li",
    u"\\pard", u"\\par", u"\\ul",  u"\\{",   u"\\}",       u"\\qc", u"\\qr",      u"\\page",
    u"\\ri",   u"\\slmult1", u"\\sl", u"\\u0", u"\\ansi",  u"\\colortbl;", u"\\plain", u"\\rtf"};

const std::array<QString, RTFNameCount> &Names()
{
    static const std::array<QString, RTFNameCount> names = [] {
        std::array<QString, RTFNameCount> texts;
        for (std::size_t i = 0; i < texts.size(); ++i)
            texts[i] = QString::fromUtf16(NameUnits[i].data(), qsizetype(NameUnits[i].size()));
        return texts;
    }();
    return names;
}

// Font numbers come from documents; a larger one is taken as damage.
constexpr int MaxFontNumber = 32767;

// Characters that end a token. The zero-width space U+200B counts as a blank, and 4 is
// EscapedBackslash, so an escaped backslash also cuts a word.
bool IsDelimiter(QChar c)
{
    const char16_t u = c.unicode();
    return u == 0x200B || u == u' ' || u == u'\r' || u == u'\n' || u == u'\\' || u == 4 || IsControlCharacter(c);
}

bool IsBlankOrBreak(QChar c)
{
    const char16_t u = c.unicode();
    return u == 0x200B || u == u' ' || u == u'\r' || u == u'\n';
}

// "abc123" -> ("abc", "123"): leading letters and the digits that follow them.
void SplitLettersAndDigits(const QString &word, QString &letters, QString &digits)
{
    qsizetype i = 0;
    while (i < word.size() && word[i].isLetter())
        ++i;
    letters = word.left(i);
    digits = word.mid(i);
}

} // namespace

// The index is checked: rtfUnknown equals RTFNameCount, has no name and makes at() throw.
const QString &RTFName(int index) { return Names().at(index); }

int ClampRTFNumber(int n, int low, int high) { return qBound(low, n, high); }

TRTFNames MatchControlWord(QStringView token, int &argument)
{
    argument = 0;
    const std::u16string_view units(token.utf16(), std::size_t(token.size()));
    // Table order decides between words with a common start. "\fs24" stops at "\fs" with argument
    // 24, while "\f2" passes "\fi", "\fs" and "\fonttbl" before it stops at "\f" with 2.
    for (int i = 0; i < RTFNameCount; ++i) {
        const std::u16string_view name = NameUnits[std::size_t(i)];
        if (units.substr(0, name.size()) == name) {
            bool ok = false;
            const int n = token.mid(qsizetype(name.size())).toInt(&ok);
            argument = ok ? n : 0;
            return TRTFNames(i);
        }
    }
    return rtfUnknown;
}

QString ProtectEscapedBackslashes(const QString &line)
{
    if (!line.contains(QStringLiteral("\\\\")))
        return line;
    QString out = line;
    // Two characters replace two, so positions in the line stay valid. Of three backslashes before
    // a b, the first two are replaced and the third still opens "\b".
    out.replace(QStringLiteral("\\\\"), QString(2, EscapedBackslash));
    return out;
}

void GetToken(const QString &text, int &position, QString &token)
{
    token = GetTokenView(text, position).toString();
}

QStringView GetTokenView(const QString &text, int &position)
{
    const int length = int(text.size());
    // The position is left as it was here, so a reading loop has to stop on the empty token.
    if (position < 1 || position > length)
        return QStringView();
    const int start = position - 1;  // 0-based
    const QChar first = text[start];
    if (first == u'\r' || first == u'\n' || first == u' ' || IsControlCharacter(first)) {
        ++position;
        return QStringView(text).mid(start, 1);
    }
    int end = start + 1;
    while (end < length && !IsDelimiter(text[end]))
        ++end;
    const QStringView token = QStringView(text).mid(start, end - start);
    // One blank or break after a control word belongs to the word and is swallowed, with CR LF
    // counting as one. In "\b text" the token is "\b" and the position goes from 1 to 4, the "t".
    // After "\{" the blank is text and stays.
    if (first == u'\\' && end < length && IsBlankOrBreak(text[end]) &&
        !(token.size() > 1 && token[1] == u'{')) {
        const bool carriageReturn = text[end] == u'\r';
        ++end;
        if (carriageReturn && end < length && text[end] == u'\n')
            ++end;
    }
    // An escaped backslash is two marks, and one is dropped here. After "abc" the first mark is
    // skipped and the second opens the next token; at the start of a token the first is kept and
    // the second skipped. Either way one survives.
    if (end < length && text[end] == EscapedBackslash)
        ++end;
    position = end + 1;
    return token;
}

void LoadColourTable(const QString &text, int tokenStart, int &position, QVector<TColor> &colourTable)
{
    // The font table that follows this colour table; one before it would
    // send the reader back over the colour table for ever.
    const int fontTableAt = int(text.indexOf(QStringLiteral("\\fonttbl"), qMax(0, tokenStart - 1))) + 1;  // 0 = absent
    QString work;
    // The position lands on the backslash of "\fonttbl", so that word is the next token. Without a
    // font table it goes one past the end, where GetTokenView returns nothing.
    if (fontTableAt > 0) {
        position = fontTableAt;
        work = text.mid(tokenStart - 1, qMax(0, fontTableAt - tokenStart));
    } else {
        work = text.mid(qMax(0, tokenStart - 1));
        position = int(text.size()) + 1;
    }
    for (QChar &c : work)
        if (c == u'\\' || c == u'{' || c == u'}' || c == u';')
            c = u' ';
    // The separators are blanks by now, so "\colortbl;" has become "colortbl" between blanks.
    // Trimming removes the leading one, and the 10 characters cut are the word's 8, the blank of
    // the semicolon and the one of the next backslash.
    work = work.trimmed().mid(10);
    const QStringList words = work.split(u' ', Qt::SkipEmptyParts);
    colourTable = {0};
    // Words are taken in threes, and an incomplete group at the end is ignored. Black already
    // fills entry 0, so the first group becomes entry 1.
    for (qsizetype i = 0; i + 2 < words.size(); i += 3) {
        bool okRed = false, okGreen = false, okBlue = false;
        const int red = ClampRTFNumber(words[i].mid(3).toInt(&okRed), 0, MaxColourPart);
        const int green = ClampRTFNumber(words[i + 1].mid(5).toInt(&okGreen), 0, MaxColourPart);
        const int blue = ClampRTFNumber(words[i + 2].mid(4).toInt(&okBlue), 0, MaxColourPart);
        if (!okRed || !okGreen || !okBlue)
            break;
        // Red is the low byte: red 255, green 128, blue 0 gives 255 + 32768 = 33023.
        colourTable.append(TColor(red + green * 256 + blue * 65536));
    }
}

void FontNameTableExpand(int fontNo, QStringList &fontNameTable, QVector<int> &fontCharSetTable)
{
    // The tables only grow, so entries already loaded keep their values.
    while (fontNameTable.size() < fontNo + 1)
        fontNameTable.append(QString());
    while (fontCharSetTable.size() < fontNo + 1)
        fontCharSetTable.append(1);
}

void LoadFontTable(const QString &line, bool &inFontTable, QStringList &fontNameTable,
                   QVector<int> &fontCharSetTable)
{
    // Only the flag changes here; the piece that carries "}}" is still read below and entered.
    if (line.contains(QStringLiteral("}}")))
        inFontTable = false;
    QString work = line;
    for (QChar &c : work)
        if (c == u';' || c == u'{' || c == u'}')
            c = u' ';
    const qsizetype lastBackslash = work.lastIndexOf(u'\\');
    // The face name starts after the first blank behind the last control word, so it may contain
    // blanks itself. "{\f1\fcharset0 Times New Roman;}" gives "Times New Roman" and leaves
    // "\f1\fcharset0" as the control part.
    const qsizetype nameBlank = work.indexOf(u' ', qMax<qsizetype>(lastBackslash, 0));
    const QString faceName = nameBlank >= 0 ? work.mid(nameBlank + 1).trimmed() : QString();
    const QString controlPart = nameBlank >= 0 ? work.left(nameBlank) : work;

    int charSet = 1;
    int fontNo = -1;
    for (const QString &word : controlPart.split(u' ', Qt::SkipEmptyParts)) {
        if (!word.startsWith(QStringLiteral("\\f")))
            continue;
        QString spaced = word;
        spaced.replace(u'\\', u' ');
        const QStringList subWords = spaced.split(u' ', Qt::SkipEmptyParts).mid(0, 4);
        for (const QString &sub : subWords) {
            QString letters, digits;
            SplitLettersAndDigits(sub, letters, digits);
            bool ok = false;
            const int value = digits.toInt(&ok);
            // Words without a number, such as "fonttbl" or "froman", drop out here.
            if (!ok)
                continue;
            if (letters == u"f")
                fontNo = value;
            else if (letters == u"fcharset" && value >= 0 && value <= 255)
                charSet = value;
        }
    }
    // The check comes before the tables grow, so a damaged number cannot make them huge.
    if (fontNo < 0 || fontNo > MaxFontNumber)
        return;
    FontNameTableExpand(fontNo, fontNameTable, fontCharSetTable);
    fontNameTable[fontNo] = faceName;
    fontCharSetTable[fontNo] = charSet;
}

} // namespace PrntRTF
