// RTF and HTML escapes, quotation marks, punctuation spacing and the
// superscript sort order. The text tables are in UniCodeTables.cpp.
#include "core/UniCodeMarkup.h"

#include "core/SuperScriptDigits.h"

#include "core/Common.h"
#include "core/DllMisc.h"
#include "core/IOLibSignal.h"
#include "core/Services.h"
#include "core/StrPos.h"
#include "core/UniCode.h"

#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <optional>
#include <utility>
#include <vector>

using namespace StrPos;

namespace UniCode {

namespace {

// Stores a line only when Convert changed it, so lines that come out the same are never put back
// into the list. Convert takes one line and returns its new text.
template <typename Convert>
void ConvertEachLine(TStringList &strings, Convert convert)
{
    for (int i = 0; i < strings.Count(); ++i) {
        const QString converted = convert(strings[i]);
        if (converted != strings[i])
            strings.Put(i, converted);
    }
}

} // namespace

// RTF escapes ----------------------------------------------------------------

QString ConvertStringToUniCodeRTF(const QString &s)
{
    if (!IsUnicode(s))
        return s;
    QString result;
    result.reserve(s.size() * 2);
    for (QChar c : s) {
        if (c.unicode() < 128)
            result += c;
        else
            result += QStringLiteral("\\u0") + QStringLiteral("%1").arg(c.unicode(), 5, 10, QLatin1Char('0')) +
                      QStringLiteral("  ");
    }
    return result;
}

void ConvertStringsToUniCodeRTF(TStringList &strings)
{
    ConvertEachLine(strings, [](const QString &line) { return ConvertStringToUniCodeRTF(line); });
}

// Reverses ConvertStringToUniCodeRTF. An escape written with "!!" in front is literal text: it is
// hidden behind a holder during the scan and put back with its "!!" at the end.
QString ConvertUniCodeRTFToString(const QString &s)
{
    const QString literal = QStringLiteral("!!\\u0");
    const QString literalHolder(4, QChar(0xFFFF));
    const QString escape = QStringLiteral("\\u0");
    QString text = s;
    text.replace(literal, literalHolder);
    qsizetype p = 0;
    // Decoded characters are not scanned again: a decoded backslash must not
    // start a new escape.
    while ((p = text.indexOf(escape, p)) >= 0) {
        const QString escapeText = text.mid(p, 10);
        const auto code = TryStrToInt(Trim(escapeText.mid(3, 5)));
        QChar decoded(u'?');
        if (code && *code >= 0 && *code <= 0xFFFF) {
            decoded = QChar(char16_t(*code));
        } else {
            IOLib::SignalContinue(QStringLiteral("Unicode.ConvertUniCodeRTFToString Invalid Encoding <") + escapeText +
                                  QStringLiteral(">  for <") + s + QLatin1Char('>'));
        }
        // The decoded character overwrites the backslash and the other nine characters go,
        // including the two blanks that end the escape. An escape cut short by the end of the text
        // is removed as far as it reaches.
        text[p] = decoded;
        text.remove(p + 1, 9);
        ++p;
    }
    text.replace(literalHolder, literal);
    return text;
}

void ConvertUniCodeRTFToStrings(TStringList &strings)
{
    ConvertEachLine(strings, [](const QString &line) { return ConvertUniCodeRTFToString(line); });
}

namespace {

// The program's RTF header ends with an empty line; the body follows it.
QString RtfBody(const QString &rtf)
{
    // Line breaks in the RTF source are not breaks of the text, so the body is joined without
    // them; ExtractPlainTextFromRTF makes new ones from "\par".
    QStringList lines = rtf.split(QRegularExpression(QStringLiteral("\r\n|\n")));
    // The search starts at the second line, so an empty first line does not count as the end of
    // the header. With no empty line after it, the whole text is kept as body.
    for (qsizetype i = 1; i < lines.size(); ++i)
        if (Trim(lines[i]).isEmpty()) {
            lines.erase(lines.begin(), lines.begin() + i + 1);
            break;
        }
    return lines.join(QString());
}

// Single pass with two states. A control word swallows everything up to a blank, a line break or a
// brace; the blank that ends it is dropped with it, while any further blank is text. Braces
// themselves are never output.
QString StripControlWords(const QString &text)
{
    QString out;
    out.reserve(text.size());
    bool inControlWord = false;
    bool inFontTable = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            out += c;
            inControlWord = false;
        } else if (c == u' ') {
            if (inControlWord)
                inControlWord = false;
            else if (!inFontTable)
                out += c;
        } else if (c == u'{' || c == u'}') {
            inControlWord = false;
            inFontTable = false;
        } else if (c == u'\\' && i + 1 < text.size()) {
            const QChar next = text[i + 1];
            if ((next >= u'a' && next <= u'z') || (next >= u'A' && next <= u'Z')) {
                inControlWord = true;
                // From "\fprq" to the next brace, ordinary characters and blanks are dropped, so
                // the font name that follows it does not reach the text.
                if (text.mid(i + 1, 4) == QStringLiteral("fprq"))
                    inFontTable = true;
            } else {
                // An escaped character such as "\{" is output without its backslash. Stepping over
                // it keeps the brace or second backslash from being read as markup in the next
                // round.
                out += next;
                ++i;
            }
        } else if (!inControlWord && !inFontTable) {
            out += c;
        }
    }
    return out;
}
} // namespace

// The order of steps matters: everything that is to leave a trace in the text (paragraphs,
// character escapes, italics) must be replaced before StripControlWords, which would drop those
// codes without one.
QString ExtractPlainTextFromRTF(const QString &rtf)
{
    const QString crlf = QStringLiteral("\r\n");
    QString text = RtfBody(rtf);
    // Puts in the blank that the searches for "\par " and "\i0 " below rely on when another
    // control word follows directly.
    text.replace(QStringLiteral("\\par\\"), QStringLiteral("\\par \\"));
    text.replace(QStringLiteral("\\i0\\"), QStringLiteral("\\i0 \\"));
    // The longer form goes first; otherwise the "\par " rule would match it and leave two blanks
    // at the start of the new line.
    text.replace(QStringLiteral("\\par   "), crlf);
    text.replace(QStringLiteral("\\par "), crlf);
    text = ConvertUniCodeRTFToString(text);
    // Italics survive as square brackets: "\i1 word\i0 " becomes "[word]".
    text.replace(QStringLiteral("\\i1 "), QStringLiteral("["));
    text.replace(QStringLiteral("\\i0 "), QStringLiteral("]"));
    text = StripControlWords(text);
    // Drops an indent of nine blanks after an empty line.
    text.replace(crlf + crlf + QString(9, QLatin1Char(' ')), crlf + crlf);
    return Trim(text);
}

// HTML references ------------------------------------------------------------

QString ConvertStringToUniCodeHTML(const QString &s)
{
    // Only control characters below 32 and code units above 127 become decimal references: U+2014
    // gives "&#8212;". Markup characters such as "&" and "<" pass unchanged, so this does not
    // escape HTML syntax.
    auto needsReference = [](QChar c) { return c.unicode() > 127 || c.unicode() < 32; };
    if (!std::any_of(s.begin(), s.end(), needsReference))
        return s;
    QString result;
    result.reserve(s.size() * 2);
    for (QChar c : s) {
        if (needsReference(c))
            result += QStringLiteral("&#") + QString::number(c.unicode()) + QLatin1Char(';');
        else
            result += c;
    }
    return result;
}

void ConvertStringsToUniCodeHTML(TStringList &strings)
{
    ConvertEachLine(strings, [](const QString &line) { return ConvertStringToUniCodeHTML(line); });
}

// Expects the whole reference from "&#" to the closing semicolon, whose place is cut off unread:
// "&#x2014;" leaves "2014", "&#8212;" leaves "8212". U+FFFF is the answer for anything unreadable
// or beyond one code unit.
QChar HtmlMetaCharacterToUnicode(const QString &ref)
{
    const QChar invalid(0xFFFF);
    std::optional<qint64> value;
    if (ref.startsWith(QStringLiteral("&#x"))) {
        const QString digits = ref.mid(3, ref.size() - 4);
        // The length limit comes before the conversion, so HexToInt never gets more than eight
        // digits.
        if (!digits.isEmpty() && IsHexString(digits) && digits.size() <= 8)
            value = HexToInt(digits);
    } else if (ref.startsWith(QStringLiteral("&#"))) {
        value = TryStrToInt64(ref.mid(2, ref.size() - 3));
    }
    if (!value || *value < 0 || *value > 0xFFFF)
        return invalid;
    return QChar(char16_t(*value));
}

// Decoded characters go straight to the result and are not scanned again: "&#38;#65;" becomes
// "&#65;", not "A". A terminated but invalid reference leaves U+FFFF in the text without a signal.
// The line number serves only the message.
QString ConvertStringHTMLCodesToUniCode(const QString &s, int lineNo)
{
    QString result;
    result.reserve(s.size());
    qsizetype i = 0;
    while (i < s.size()) {
        if (s[i] == u'&' && i + 1 < s.size() && s[i + 1] == u'#') {
            const qsizetype end = s.indexOf(QLatin1Char(';'), i + 2);
            if (end >= 0) {
                result += HtmlMetaCharacterToUnicode(s.mid(i, end - i + 1));
                i = end + 1;
                continue;
            }
            // Without any later semicolon the "&" is signalled and dropped, and the scan goes on
            // at "#", which is kept as text. The message quotes from five characters before the
            // fault; Copy gets a 1-based position, hence the + 1.
            IOLib::SignalContinue(QStringLiteral("Unicode.ConvertStringHTMLCodesToUniCode: Improperly coded HTML character <") +
                                  Copy(s, int(i) + 1 - 5, 20) + QStringLiteral("> at ") + QString::number(lineNo));
            ++i;
            continue;
        }
        result += s[i];
        ++i;
    }
    return result;
}

// Has its own loop instead of ConvertEachLine because the message needs the line's index, which is
// passed counting from 0.
void ConvertStringsHTMLCodesToUniCode(TStringList &strings)
{
    for (int i = 0; i < strings.Count(); ++i) {
        const QString converted = ConvertStringHTMLCodesToUniCode(strings[i], i);
        if (converted != strings[i])
            strings.Put(i, converted);
    }
}

// Quotation marks --------------------------------------------------------------

bool ConvertToUnicodeQuotes(TStringList &strings, int &count)
{
    const QChar openDouble(0x201C), closeDouble(0x201D), openSingle(0x2018), closeSingle(0x2019), straight(u'"');
    count = 0;
    // The lines are joined so that a quotation can run over several of them. All changes are made
    // in this copy, so a return of false leaves the list as it was and count at 0.
    QString text = strings.ToQStringList().join(QStringLiteral("\r\n"));
    if (text.count(openDouble) != text.count(closeDouble))
        return false;
    if (!text.contains(straight))
        return true;
    int pairs = 0;
    for (qsizetype i = 1; i + 1 < text.size(); ++i) {
        // A straight mark right after an opening double quote opens an inner quotation; its end is
        // the next straight or closing single mark. “"Go," he said” becomes “‘Go,’ he said”.
        if (text[i] == openDouble && text[i + 1] == straight) {
            text[i + 1] = openSingle;
            qsizetype j = i + 2;
            while (j < text.size() && text[j] != straight && text[j] != closeSingle)
                ++j;
            if (j >= text.size())
                return false;
            text[j] = closeSingle;
            ++pairs;
        } else if (text[i] == closeDouble && text[i - 1] == straight) {
            // The mirror case, an inner quotation ending together with the outer one, looks
            // backwards for its start: “He said, "Go"” becomes “He said, ‘Go’”.
            text[i - 1] = closeSingle;
            qsizetype j = i - 2;
            while (j >= 0 && text[j] != straight && text[j] != openSingle)
                --j;
            if (j < 0)
                return false;
            text[j] = openSingle;
            ++pairs;
        }
    }
    count = pairs;
    strings.SetLines(text.split(QStringLiteral("\r\n")));
    return true;
}

// Curly quotes vanish without a gap, so "don’t" becomes "dont". Bullets, hyphens, long dashes and
// straight quotes leave a blank, which keeps the words on either side apart.
QString DeleteUnicodeQuotes(const QString &s)
{
    QString result;
    result.reserve(s.size());
    for (QChar c : s) {
        switch (c.unicode()) {
        case 0x2018: case 0x2019: case 0x201C: case 0x201D:
            break;
        case 0x2022: case u'-': case 0x2014: case u'"':
            result += QLatin1Char(' ');
            break;
        default:
            result += c;
        }
    }
    return result;
}

QString RemoveQuotes(const QString &s)
{
    return Common::DeleteSpaces(DllMisc::Translate(s, QStringLiteral("     "), QStringLiteral("\"\u2018\u2019\u201C\u201D")));
}

// Punctuation ------------------------------------------------------------------

bool IsSpaceAroundLongDash()
{
    const QString language = Services::Shell.OptLanguage();
    return !SysSameText(language, QStringLiteral("Eng")) && !SysSameText(language, QStringLiteral("GER"));
}

// An ellipsis is spaced in every language, a long dash only where IsSpaceAroundLongDash says so. A
// mark followed by a no-break space is left alone, as its spacing is already set.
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
    // Marks that already had blanks now have two on a side: "a … b" became "a  …  b" and returns
    // to "a … b" here. Other double blanks in the text shrink too, but only when some mark was
    // spaced.
    result.replace(QStringLiteral("  "), QStringLiteral(" "));
    const QString spacedDashes = QString(longDash) + QLatin1Char(' ') + longDash;
    const QString spacedEllipses = QString(ellipsis) + QLatin1Char(' ') + ellipsis;
    // Runs of the same mark are closed up again. One pass can't join three, since matches don't
    // overlap: "… … …" becomes "…… …" first and "………" in the second pass, which is enough for
    // longer runs too.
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

void UnicodeInsertPunctuationSpaces(TStringList &lines)
{
    ConvertEachLine(lines, [](const QString &line) { return UnicodeInsertPunctuationSpaces(line); });
}

// ExtendedAnsiToUnicode turns this thin space, U+2009, into a plain blank, so the spacer lasts
// only if it is inserted after that conversion.
QChar SpacerBeforeItalics()
{
    return QChar(0x2009);
}

QString StandardEnglishPunctuation(const QString &s)
{
    // Every rule moves a quotation mark, and only a stand-in of the Latin
    // code can change on the way: a line without them stays as it is.
    const auto touched = [](QChar c) { return c == u'"' || c == QChar(0x2019) || c == QChar(0x201D) || c == QChar(0x0004); };
    if (std::none_of(s.begin(), s.end(), touched))
        return s;
    // The semicolon of the Latin code "\;" must not be taken for punctuation: with a quote behind
    // it, the rule for ;" would move the quote between backslash and semicolon.
    const QString latinCode = QStringLiteral("\\;");
    const QString latinHolder(2, QChar(0x0004));
    QString text = s;
    text.replace(latinCode, latinHolder);
    if (Services::Common.VerseStyle() == vsEnglish) {
        // In the English style commas and full stops go inside the closing mark, colons and
        // semicolons outside. The rules run once each, in table order; a full stop after a
        // straight quote has no rule.
        static const std::vector<std::pair<QString, QString>> rules = [] {
            static const char16_t *const table[][2] = {
                {u"\",", u",\""},           {u":\"", u"\":"},           {u";\"", u"\";"},
                {u":\u2019", u"\u2019:"},   {u":\u201D", u"\u201D:"},   {u";\u2019", u"\u2019;"},
                {u";\u201D", u"\u201D;"},   {u"\u201D.", u".\u201D"},   {u"\u201D,", u",\u201D"},
            };
            std::vector<std::pair<QString, QString>> compiled;
            for (const auto &rule : table)
                compiled.emplace_back(QString::fromUtf16(rule[0]), QString::fromUtf16(rule[1]));
            return compiled;
        }();
        for (const auto &[from, to] : rules)
            text.replace(from, to);
    }
    text.replace(latinHolder, latinCode);
    return text;
}

// Superscript sort order ---------------------------------------------------------

namespace {

// The position in this string is the sort order: the letter at index k gets the key U+FF41 + k, so
// ᵇ at index 2 sorts as U+FF43. Inserting a letter shifts the keys of all that follow it.
const char16_t kSuperscriptLetters[] = u"ᵃᵆᵇᶜᵈᵉᶠᶢʰⁱʲᵏˡᵐⁿᵒᵖʳˢᵗᵘᵛʷˣʸᶻᴬᴭᴮᴯᴰᴱᴲᴳᴴᴵᴶᴷᴸᴹᴺᴻᴼᴽᴾᴿᵀᵁⱽᵂ";
constexpr char16_t kFirstSortKey = 0xFF41;
} // namespace

// Swaps in both directions, letters to keys and keys to letters, so the same call before and after
// a sort restores the text. Characters in neither set stay unchanged.
QString UnicodeSuperscriptSortOrder(const QString &s)
{
    static const QString superscripts = QString::fromUtf16(kSuperscriptLetters);
    QString result = s;
    for (QChar &c : result) {
        const char16_t u = c.unicode();
        if (u >= kFirstSortKey && u < kFirstSortKey + superscripts.size()) {
            c = superscripts[u - kFirstSortKey];
        } else if (u < 0xFF00) {
            const qsizetype k = superscripts.indexOf(c);
            if (k >= 0)
                c = QChar(char16_t(kFirstSortKey + k));
        }
    }
    return result;
}

void UnicodeSuperscriptSortOrder(TStringList &strings)
{
    ConvertEachLine(strings, [](const QString &line) { return UnicodeSuperscriptSortOrder(line); });
}

// Character checks -------------------------------------------------------------

void MarkInvalidCharacters(TStringList &strings)
{
    const QChar mark(0x00BF);
    for (int i = 0; i < strings.Count(); ++i) {
        QString line = strings[i];
        // Tabs count as control characters here and are marked as well.
        for (QChar &c : line)
            if (c.unicode() < 32 || c.unicode() == 127)
                c = mark;
        // An empty line between two lines is a paragraph break a reader
        // would not see; it is marked like the invisible characters.
        if (line.isEmpty() && i > 0 && i + 1 < strings.Count())
            line = QString(mark);
        if (line != strings[i])
            strings.Put(i, line);
    }
}

void BuildUnicodeCharacterMap(const TStringList &strings, QString &map)
{
    // The ordered map lists the characters by ascending code. Two é in the text give " é 233 #=2".
    // Counting is by code unit, so the halves of a surrogate pair are listed separately.
    std::map<char16_t, int> counts;
    for (int i = 0; i < strings.Count(); ++i)
        for (QChar c : strings[i])
            if (c.unicode() < 32 || c.unicode() > 127)
                ++counts[c.unicode()];
    map.clear();
    for (const auto &[code, count] : counts)
        map += QLatin1Char(' ') + QChar(code) + QLatin1Char(' ') + QString::number(code) + QStringLiteral(" #=") +
               QString::number(count);
}

// Step by step, "a . . . b" becomes "a … b", "a… b" and "a…b". The blank for an ellipsis at the
// start of a line is added last, because the earlier steps would remove it again.
QString ConvertDittoToUnicode(const QString &text)
{
    const QString ellipsis(QChar(0x2026));
    QString result = text;
    result.replace(QStringLiteral(". . ."), ellipsis);
    result.replace(QLatin1Char(' ') + ellipsis, ellipsis);
    result.replace(ellipsis + QLatin1Char(' '), ellipsis);
    result.replace(QLatin1Char('\n') + ellipsis, QStringLiteral("\n ") + ellipsis);
    return result;
}

// Turns the digits inside "{+" and "+}" into superscripts and drops the delimiters: "x{+12+}"
// becomes "x¹²". Other characters inside are kept as they are, and "!!{+" stays literal.
void FormatSuperScriptDigits(const QString &text, QString &result)
{
    static const char16_t kSuperscriptDigits[] = u"⁰¹²³⁴⁵⁶⁷⁸⁹";
    const QString open = QStringLiteral("{+");
    const QString close = QStringLiteral("+}");
    const QString escaped = QStringLiteral("!!{+");
    const QChar escapeHolder(0x0001);

    result = text;
    if (!result.contains(open))
        return;
    result.replace(escaped, escapeHolder);
    qsizetype from = 0;
    for (;;) {
        const qsizetype start = result.indexOf(open, from);
        if (start < 0)
            break;
        const qsizetype end = result.indexOf(close, start + open.size());
        // An opening without its close ends the work, and the rest of the text stays as written.
        if (end < 0)
            break;
        QString inner = result.mid(start + open.size(), end - start - open.size());
        for (QChar &c : inner)
            if (c >= u'0' && c <= u'9')
                c = QChar(kSuperscriptDigits[c.unicode() - u'0']);
        result.replace(start, end + close.size() - start, inner);
        // Goes on behind the inserted text, whose length differs from that of the code it
        // replaced.
        from = start + inner.size();
    }
    result.replace(escapeHolder, escaped);
}

} // namespace UniCode
