/*
 * Converts verse references, links and verse text of a note from the ways they may be written into
 * the notation of the formatter. References reach chapter:verse form either by a verse style or
 * from superscript digits; links are gathered from "#" lines, completed with book and chapter, or
 * stripped; paired markers become bold text. No function keeps results between calls. Whether a
 * row lies in formatted text is worked out afresh from the first line at each question, so
 * BoldVerseText can ask while it rewrites the rows.
 */
#include "notes/AutoFmtNotation.h"

#include "core/CommonMarkup.h"
#include "core/DllMisc.h"
#include "core/ModuleBookAccess.h"
#include "core/NeighbourServices.h"
#include "core/SuperScriptDigits.h"
#include "engine/DLLCalls.h"
#include "notes/AutoFmtChars.h"
#include "notes/AutoFmtLines.h"
#include "platform/StringList.h"

namespace AutoFmt {

namespace {


// Superscript digits 0..9.
const QString &Superscripts()
{
    // The position of a digit in this string is its value, so it serves both directions: indexing
    // gives the superscript form, indexOf the number.
    static const QString digits = QStringLiteral("\u2070\u00B9\u00B2\u00B3\u2074\u2075\u2076\u2077\u2078\u2079");
    return digits;
}

// Gives -1 for a character that is no superscript digit, which the callers test for.
int SuperscriptValue(QChar c) { return int(Superscripts().indexOf(c)); }


// "3¹⁶" and the like: ordinary digits directly followed by a superscript one.
bool IsSuperscriptReference(const QString &Token)
{
    // The ordinary digits must come first: "(3¹⁶", "¹⁶" and a plain "316" all fail.
    qsizetype i = 0;
    while (i < Token.size() && Token[i] >= u'0' && Token[i] <= u'9')
        ++i;
    return i > 0 && i < Token.size() && SuperscriptValue(Token[i]) >= 0;
}

QString SuperscriptReferenceToEnglish(const QString &Token)
{
    // The leading digits are the chapter and the rest the verses, with a point between verses
    // turned into a comma: "3¹⁶.¹⁸" gives "3:16,18". Other characters, such as a hyphen, pass
    // through.
    qsizetype i = 0;
    while (i < Token.size() && Token[i] >= u'0' && Token[i] <= u'9')
        ++i;
    QString rest;
    for (const QChar c : Token.mid(i)) {
        const int value = SuperscriptValue(c);
        if (value >= 0)
            rest += QChar(u'0' + value);
        else if (c == u'.')
            rest += u',';
        else
            rest += c;
    }
    return Token.left(i) + u':' + rest;
}

QString GreekKeyToSuperscript(const QString &Token)
{
    // The raised forms of a to e in alphabetical order, since they are picked by their distance
    // from 'a'.
    static const QString letters = QStringLiteral("\u1D43\u1D47\u1D9C\u1D48\u1D49");
    // Everything up to the first N is kept and only what follows is raised: "GK-N12a" gives
    // "GK-N¹²ᵃ". The caller has checked that there is an N.
    const qsizetype n = Token.indexOf(u'N');
    QString out = Token.left(n + 1);
    for (const QChar c : Token.mid(n + 1)) {
        if (c >= u'0' && c <= u'9')
            out += Superscripts()[c.unicode() - u'0'];
        else if (c >= u'a' && c <= u'e')
            out += letters[c.unicode() - u'a'];
        else
            out += c;
    }
    return out;
}

// The formatted-text state after rows 0..Row.
bool FormattedStateThrough(const TStringList &Lines, int Row)
{
    // Text counts as formatted from its first line on until "\-" or "\=" switches that off, and
    // "\+" switches it on again; the last code up to Row decides. The row that holds a code
    // already has the new state. A list without lines is not formatted.
    bool formatted = Lines.Count() > 0;
    for (int row = 0; row <= Row && row < Lines.Count(); ++row) {
        const QString token = DllMisc::Token(Lines[row], 1);
        if (token == QLatin1String("\\-") || token == QLatin1String("\\="))
            formatted = false;
        else if (token == QLatin1String("\\+"))
            formatted = true;
    }
    // A Strong's note set is laid out as it stands.
    return formatted || JoinLines(Lines).contains(QLatin1String("$$ _"));
}

} // namespace

// ------------------------------------------------------------------ verse style

QString FormatVerseStyleToEnglish(const QString &Reference)
{
    return FormatVerseStyleToEnglish(Reference, TVerseStyle(Services::ShellQueries.AutoFormatVerseStyleToEnglish()));
}

QString FormatVerseStyleToEnglish(const QString &Reference, TVerseStyle Style)
{
    QString r = Reference.trimmed();
    // Read before anything is replaced. A colon already present makes the French and German rules
    // leave the reference alone.
    const bool hasColon = r.contains(u':');
    switch (Style) {
    case vsEnglish:
        r.replace(u'.', u':');
        break;
    case vsFrench:
        if (!hasColon)
            r.replace(u'.', u':');
        break;
    case vsGerman:
        if (!hasColon) {
            // Commas go before points: the other way round, the commas made from points would turn
            // into colons as well. "3,16.18" becomes "3:16.18" and then "3:16,18".
            r.replace(u',', u':');
            r.replace(u'.', u',');
            // A comma between verses has become a colon too, so "3,16,18" arrives here as
            // "3:16:18" and still needs its second colon changed.
            r = FormatForeignPassage(r);
        }
        break;
    }
    return r;
}

QString FormatForeignPassage(const QString &Reference)
{
    QString r = Reference;
    // Blanks beside a colon are closed up so that chapter and verse fall into one token.
    r.replace(QStringLiteral(": "), QStringLiteral(":"));
    r.replace(QStringLiteral(" :"), QStringLiteral(":"));
    const QStringList tokens = r.split(u' ', Qt::SkipEmptyParts);
    for (const QString &token : tokens) {
        if (token.count(u':') <= 1)
            continue;
        QString fixed = token;
        // All colons become commas, then the first comma becomes the only colon: "3:16:18" goes
        // through "3,16,18" to "3:16,18".
        fixed.replace(u':', u',');
        fixed[fixed.indexOf(u',')] = u':';
        // The token is changed inside r, because joining the tokens again would lose runs of
        // blanks.
        const qsizetype at = r.indexOf(token);
        if (at >= 0)
            r.replace(at, token.size(), fixed);
    }
    return r;
}

QString FormatMixedUnicodeReferencesToEnglish(const QString &Text)
{
    QString text;
    UniCode::FormatSuperScriptDigits(Text, text);
    text.replace(u'"', QChar(0x0001));
    // Thin, hair and zero-width characters separate words here, and they stay plain blanks in the
    // result even where no reference is found.
    for (const char16_t blank : {u'\u2009', u'\u200A', u'\u200B', u'\u200C'})
        text.replace(QChar(blank), u' ');
    const QStringList tokens = text.split(u' ', Qt::SkipEmptyParts);
    for (const QString &token : tokens) {
        if (IsSuperscriptReference(token))
            text.replace(token, SuperscriptReferenceToEnglish(token));
        else if (token.startsWith(QLatin1String("GK-")) && token.contains(u'N'))
            text.replace(token, GreekKeyToSuperscript(token));
    }
    text.replace(QChar(0x0001), u'"');
    return text;
}

void FormatMixedUnicodeReferencesToEnglish(TStringList &Lines)
{
    for (int row = 0; row < Lines.Count(); ++row)
        Lines.Put(row, FormatMixedUnicodeReferencesToEnglish(Lines[row]));
}

// ------------------------------------------------------------------ links

void FormatVerseLinks(TWorkSpace &WorkSpace)
{
    if (!WorkSpace.Lines)
        return;
    QStringList &lines = *WorkSpace.Lines;
    // The empty top row gives links that open the note a line to hang on; it goes again at the end
    // if nothing was added to it.
    lines.prepend(QString());
    QString collected;
    for (qsizetype row = lines.size() - 1; row >= 0; --row) {
        const QString line = lines[row];
        QString left = line;
        while (!left.isEmpty() && left.front().isSpace())
            left.remove(0, 1);
        if (left.startsWith(u'#')) {
            QString list = line;
            list.replace(u'#', u' ');
            list = list.trimmed();
            // Rows come from the bottom up, so each list goes in front of those collected and the
            // links keep their order. "Text", "#Joh 3:16", "#Rom 5:8" ends as the one line "Text
            // {\\#Joh 3:16 Rom 5:8\\}".
            collected = collected.isEmpty() ? list : list + u' ' + collected;
            lines.removeAt(row);
        } else if (!collected.isEmpty()) {
            QString kept = line;
            while (!kept.isEmpty() && kept.back().isSpace())
                kept.chop(1);
            lines[row] = kept + QStringLiteral(" {\\\\#") + collected.trimmed() + QStringLiteral("\\\\}");
            collected.clear();
        }
    }
    if (!lines.isEmpty() && lines.front().isEmpty())
        lines.removeFirst();
}

void AddBookAndChapterToNoteHyperlinks(TStringList &Lines, TNotePtr NotePtr, int NoteNmbr)
{
    const int book = DLLCalls::ReferenceToBookNumber(NTS, NotePtr, NoteNmbr);
    const int chapter = DLLCalls::ReferenceToChapterNumber(NTS, NotePtr, NoteNmbr);
    const TModuleBookAccess *bible = ModuleBookAccess::Hooks().DefaultBible();
    // Without a default Bible or a book for this note there is nothing to complete the links with,
    // so the lines stay as they are.
    if (!bible || book < 1)
        return;
    const QString bookAbr = bible->DefaultBookAbbreviation(book - 1);
    if (bookAbr.isEmpty())
        return;
    static const QString allowed = QStringLiteral("0123456789\\#:.,");
    for (int row = 0; row < Lines.Count(); ++row) {
        QString line = Lines[row];
        // Goes from the last link to the first, so that an insertion does not move links still to
        // be handled. A start of 0 has to end the loop explicitly, since lastIndexOf takes -1 as
        // the end of the string and would find the same links again.
        for (qsizetype start = line.lastIndexOf(LinkStartCode()); start >= 0;
             start = start == 0 ? -1 : line.lastIndexOf(LinkStartCode(), start - 1)) {
            const qsizetype from = start + LinkStartCode().size();
            qsizetype end = from;
            // A range is cut at its hyphen: of "16-18" only "16" is tested and completed, and
            // "-18" stays behind it.
            while (end < line.size() && line[end] != u' ' && line[end] != u'-' && line.mid(end, 2) != BoldCode())
                ++end;
            const QString reference = line.mid(from, end - from);
            // Only references made of digits and separators are completed; one that begins with a
            // letter is passed over.
            if (reference.isEmpty() || !reference.front().isDigit() ||
                !std::all_of(reference.begin(), reference.end(), [](QChar c) { return allowed.contains(c); }))
                continue;
            const bool hasChapter = reference.contains(u'.') || reference.contains(u':');
            // With the abbreviation "Joh" and chapter 3, "16" becomes "Joh 3:16", while "4:5" has
            // its own chapter and becomes "Joh 4:5".
            const QString prefix = hasChapter ? bookAbr + u' ' : bookAbr + u' ' + QString::number(chapter) + u':';
            line.insert(from, prefix);
        }
        Lines.Put(row, line);
    }
}

QString StripVerseHyperLinks(const QString &Text)
{
    QString text = Text;
    // Each turn removes a start code and the first bold code after it, which closes the link; the
    // reference between them stays. A link that is not closed loses only its start code.
    for (qsizetype at = text.indexOf(LinkStartCode()); at >= 0; at = text.indexOf(LinkStartCode(), at)) {
        text.remove(at, LinkStartCode().size());
        const qsizetype end = text.indexOf(BoldCode(), at);
        if (end >= 0)
            text.remove(end, BoldCode().size());
    }
    return text;
}

// ------------------------------------------------------------------ verse text markers

void BoldVerseText(TStringList &Lines)
{
    const QString marker = QStringLiteral("[]");
    QString text = JoinLines(Lines);
    text.remove(QStringLiteral("???"));
    text.replace(QStringLiteral("??"), marker);
    const qsizetype first = text.indexOf(marker);
    if (first >= 0 && text.mid(first).count(marker) % 2 == 0) {
        qsizetype right = text.lastIndexOf(marker);
        while (right > 0) {
            // Pairs are taken from the end backwards, so the positions of markers further left
            // stay valid while the text changes length.
            const qsizetype left = text.lastIndexOf(marker, right - 1);
            if (left < 0)
                break;
            QString inner = text.mid(left + marker.size(), right - left - marker.size());
            // The same code opens and closes, so one left inside would end the new bold too early.
            for (const QString &code : PairedCodes())
                inner.remove(code);
            if (inner.startsWith(QLatin1String("Verse")))
                inner.replace(0, 5, QStringLiteral("Ver."));
            text.replace(left, right + marker.size() - left, BoldCode() + inner + BoldCode());
            right = left > 0 ? text.lastIndexOf(marker, left - 1) : -1;
        }
        SplitLines(Lines, text);
        StripLines(Lines);
        for (int row = 0; row < Lines.Count(); ++row) {
            const QString line = Lines[row];
            if (!line.startsWith(QLatin1String("\\\\Ver.")))
                continue;
            // The opening code is taken off the label and put back before the third word: "\\Ver.
            // 5 For God\\" becomes "Ver. 5 \\For God\\".
            QString rest = line.mid(BoldCode().size());
            // The verse label and its number stay plain; the verse text is bold.
            qsizetype at = 0;
            for (int word = 0; word < 2; ++word) {
                while (at < rest.size() && rest[at] == u' ')
                    ++at;
                while (at < rest.size() && rest[at] != u' ')
                    ++at;
            }
            while (at < rest.size() && rest[at] == u' ')
                ++at;
            rest.insert(at, BoldCode());
            Lines.Put(row, rest);
        }
    } else {
        SplitLines(Lines, text);
    }
    // Starts at the last row but one, so that row + 1 exists. One empty line below a flow-control
    // line goes; a second one stays.
    for (int row = Lines.Count() - 2; row >= 0; --row)
        if (Common::IsDocumentFlowControl(Lines[row]) && Lines[row + 1].trimmed().isEmpty())
            Lines.Delete(row + 1);
    for (int row = 0; row < Lines.Count(); ++row) {
        QString line = Lines[row];
        while (!line.isEmpty() && line.back().isSpace())
            line.chop(1);
        // A lone leading blank goes only in formatted text; two or more are kept as an indent,
        // unless the first word leads to the full trim below.
        if (line.startsWith(u' ') && !line.startsWith(QLatin1String("  ")) && IsInFormattedTextByRow(Lines, row))
            line.remove(0, 1);
        const QString word = FirstWordOf(line);
        if (word.startsWith(u'{') || word.startsWith(BoldCode()) || word == QLatin1String("Ver."))
            line = line.trimmed();
        Lines.Put(row, line);
    }
}

bool IsVerseTextMarker(const QString &Line)
{
    QString line = Line;
    line.replace(QStringLiteral("!!???"), QStringLiteral("*****"));
    line.remove(QStringLiteral("!![]"));
    return line.contains(QLatin1String("[]")) || line.contains(QLatin1String("??"));
}

// ------------------------------------------------------------------ preformatted text

bool IsInFormattedText(const TStringList &Lines, int SelStart)
{
    int row = 0;
    int consumed = 0;
    // SelStart counts two characters for each line break. With the lines "abc" and "de", offsets 0
    // to 4 belong to row 0 and offset 5 begins row 1; an offset past the end stays in the last
    // row.
    while (row < Lines.Count() - 1 && consumed + Lines[row].size() + 2 <= SelStart) {
        consumed += int(Lines[row].size()) + 2;
        ++row;
    }
    return FormattedStateThrough(Lines, row);
}

bool IsInFormattedTextByRow(const TStringList &Lines, int Row) { return FormattedStateThrough(Lines, Row); }

} // namespace AutoFmt
