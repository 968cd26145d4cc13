/*
 * Classifies single lines and in-line items of marked-up text, and cleans or collects such items
 * over a whole list of lines. The recognisers keep no state and can be called in any order; they
 * compare the trimmed text, its first token or single characters. Some build on others: the break
 * test includes the flow controls, and the number lookup first strips a footnote marker. Of the
 * list functions, two edit the lines in place, while the footnote collector fills a second list
 * and leaves filtering to the search windows service.
 */
#include "core/CommonMarkup.h"

#include "core/ParagraphMarker.h"

#include "core/DllMisc.h"
#include "core/Services.h"
#include "core/StrPos.h"
#include "core/UniCode.h"

using namespace StrPos;

namespace Common {

// The backslash is itself in the set, so a doubled backslash counts as a code too.
const QString FormattingEscapes = QStringLiteral("!$%&+-;=@\\^_~");

bool IsDocumentFlowControl(const QString &s)
{
    // These must be the whole trimmed line, whereas the prefixes below may be followed by other
    // text.
    static const QStringList exact = {QStringLiteral("\\-"), QStringLiteral("\\+"), QStringLiteral("\\break"),
                                      QStringLiteral("\\="), QStringLiteral("<p>"),  QStringLiteral("</p>"),
                                      QStringLiteral("\\page")};
    static const QStringList prefixes = {QStringLiteral("// _"), QStringLiteral("$$ _"), QStringLiteral("???"),
                                         QStringLiteral("\\&")};
    const QString line = Trim(s);
    if (exact.contains(line))
        return true;
    for (const QString &prefix : prefixes)
        if (line.startsWith(prefix))
            return true;
    return false;
}

bool IsBreak(const QString &s)
{
    return Trim(s).isEmpty() || IsDocumentFlowControl(s);
}

bool IsPoetryControl(const QString &s)
{
    // The same line is also a document flow control, so a caller that treats the two differently
    // must test for poetry first.
    return Trim(s) == QStringLiteral("\\=");
}

bool IsBatchSeparator(const QString &s)
{
    return DllMisc::Token(s, 1) == QStringLiteral("$$$");
}

bool IsGoTo(const QString &s)
{
    return s.endsWith(QStringLiteral("==>"));
}

bool IsNoteIndexMarker(const QString &s)
{
    const QString first = DllMisc::Token(s, 1);
    return first == QStringLiteral("&&&") || first == QStringLiteral(">>");
}

bool IsFootNoteMarkerInNote(const QString &s)
{
    if (s.size() < 2 || !s.startsWith(QLatin1Char('{')) || !s.endsWith(QLatin1Char('}')))
        return false;
    const QString inner = s.mid(1, s.size() - 2);
    // One to three characters may stand between the braces, so "{}" and "{1234}" are refused. What
    // reaches the last test passes only as a lower-case letter followed by one or two digits.
    if (inner.isEmpty() || inner.size() > 3)
        return false;
    auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    auto allDigits = [&](QStringView v) { return std::all_of(v.begin(), v.end(), isDigit); };
    if (UniCode::IsLower(inner))
        return inner.size() <= 2;
    if (allDigits(inner))
        return true;
    return inner.size() >= 2 && UniCode::IsLower(inner[0]) && allDigits(QStringView(inner).mid(1));
}

QString StripFootnoteMarkers(const QString &Text)
{
    if (Text.size() >= 2 && IsFootNoteMarkerInNote(Text))
        return Text.mid(1, Text.size() - 2);
    return Text;
}

QString ProcessGreekHebrewLookup(const QString &Text)
{
    const QString stripped = StripFootnoteMarkers(Text);
    if (stripped.size() < 2)
        return Text;
    const QString upper = UniCode::ToUpper(stripped);
    const QString digits = upper.mid(1);
    // A single non-digit after the letter returns the text as it came, braces included. Otherwise
    // "{g5}" gives "5", "H430" gives "0430", and "H0430" also gives "0430" because its zero is not
    // doubled.
    for (const QChar c : digits)
        if (c < u'0' || c > u'9')
            return Text;
    if (upper[0] == u'G')
        return digits;
    if (upper[0] == u'H')
        return digits.startsWith(u'0') ? digits : QLatin1Char('0') + digits;
    return Text;
}

// Comparing is enough, because a successful lookup drops the letter and so differs from its input.
bool IsGreekHebrewLookup(const QString &Text) { return ProcessGreekHebrewLookup(Text) != Text; }

bool IsFormattingCode(const QString &s, int index)
{
    // Positions outside the string read as a blank, which is no code, so the first and last
    // characters need no special case.
    auto at = [&](int i) { return i >= 1 && i <= Length(s) ? s[i - 1] : QChar(u' '); };
    const QChar c = at(index);
    if (at(index - 1) == u'\\' && FormattingEscapes.contains(c))
        return true;
    return c == u'\\' && FormattingEscapes.contains(at(index + 1));
}

bool IsAlternateVerseId(const QString &s)
{
    if (Length(s) <= 4)
        return false;
    const int colon = Pos(QChar(u':'), s);
    // The colon needs a neighbour on both sides, since both are read next. For "(3:16)" it is at
    // 3, its neighbours are "3" and "1", and without it "(316)" leaves the number 316.
    if (colon < 2 || colon > Length(s) - 1)
        return false;
    if (!UniCode::IsNumeric(QString(At(s, colon - 1))) || !UniCode::IsNumeric(QString(At(s, colon + 1))))
        return false;
    QString rest = s;
    Delete(rest, colon, 1);
    rest.remove(QStringLiteral("\\!"));
    if (!rest.startsWith(QLatin1Char('(')) || !rest.endsWith(QLatin1Char(')')) || rest.size() < 2)
        return false;
    return UniCode::IsNumeric(rest.mid(1, rest.size() - 2));
}

void DeleteNoteIndexMarkers(TStringList &lines)
{
    // Runs from the end, because a deletion shifts the lines after it.
    for (int i = lines.Count() - 1; i >= 0; --i)
        if (IsNoteIndexMarker(lines[i]))
            lines.Delete(i);
}

void DeleteInvalidTokenMarkers(TStringList &lines, bool clearBreaks)
{
    const QString marker = QStringLiteral("!!");
    const QString escaped = QStringLiteral("\\!!");
    const QChar holder(0x0001);
    for (int i = 0; i < lines.Count(); ++i) {
        QString line = lines[i];
        if (!line.contains(marker))
            continue;
        // The escaped form contains the marker itself, so one control character stands in for it
        // during the removal: "a!! b\!!" becomes "a b\!!".
        line.replace(escaped, holder);
        line.remove(marker);
        line.replace(holder, escaped);
        if (clearBreaks && DllMisc::Token(line, 1) == QStringLiteral("\\break"))
            line.clear();
        lines.Put(i, line);
    }
}

bool GetFootnotes(const TStringList &text, TStringList &footnotes, bool commentOnly)
{
    // Text and Footnotes must be different lists, or this would empty the input.
    footnotes.Clear();
    QString all;
    for (int i = 0; i < text.Count(); ++i) {
        if (i > 0)
            all += QStringLiteral("\r\n");
        all += text[i];
    }
    QString group;
    // An opening brace always starts a new group and drops an unfinished one: "{a {b}" yields only
    // "{b}", and the result is still true.
    for (QChar c : all) {
        if (c == u'{') {
            group = QStringLiteral("{");
        } else if (c == u'}') {
            group += c;
            if (!commentOnly || Services::SearchWindows.IsCommentFootnote(group))
                footnotes.Add(group);
            group.clear();
        } else if (c == u'\r') {
            if (!group.isEmpty())
                group += QLatin1Char(' ');
        } else if (!group.isEmpty()) {
            group += c;
        }
    }
    return group.isEmpty();
}

bool IsParagraphNumber(const QString &line)
{
    const QString trimmed = StrPos::Trim(line);
    if (DllMisc::Token(trimmed, 1) == QStringLiteral("$$"))
        return true;
    const QString open = QStringLiteral("\\!\\@");
    const QString close = QStringLiteral(".\\@\\!");
    // The text must be longer than both codes together, so at least one character is left between
    // them: "\!\@12.\@\!" has 11 characters against 9, and "12" is tested.
    if (trimmed.size() <= open.size() + close.size() || !trimmed.startsWith(open) || !trimmed.endsWith(close))
        return false;
    return UniCode::IsNumber(trimmed.mid(open.size(), trimmed.size() - open.size() - close.size()));
}

} // namespace Common
