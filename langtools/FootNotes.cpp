#include "langtools/FootNotes.h"

#include "core/CommonMarkup.h"
#include "langtools/Interlinear.h"
#include "search/Analytical.h"

namespace FootNotes {

namespace {

const QChar Mark(0x25A0);

// False when fewer characters remain than What has, so the walks can test for long marks near the
// end of a line without a bounds check.
bool At(const QString &s, qsizetype i, QStringView what)
{
    return i >= 0 && QStringView(s).mid(i).startsWith(what);
}

QString FirstToken(const QString &line)
{
    const QString t = line.trimmed();
    const qsizetype blank = t.indexOf(u' ');
    return blank < 0 ? t : t.left(blank);
}

// The 40 characters that begin 20 before Index (0-based).
QString Excerpt(const QString &line, qsizetype index)
{
    // Near the start the window begins at 0: for index 5 it shows characters 0 to 39, or fewer on
    // a short line.
    return line.mid(qMax<qsizetype>(0, index - 20), 40);
}

} // namespace

QString RemoveFootNoteComment(const QString &text)
{
    QString s = text;
    qsizetype from = 0;
    for (;;) {
        const qsizetype start = s.indexOf(QStringLiteral("{§"), from);
        if (start < 0)
            break;
        const qsizetype end = s.indexOf(u'}', start + 2);
        // A comment without its closing brace is blanked to the end of the text. CheckFootNotes
        // passes single lines, so there it ends with its line. "ab{§x}cd" becomes "ab", four
        // blanks and "cd".
        const qsizetype stop = end < 0 ? s.size() : end + 1;
        for (qsizetype k = start; k < stop; ++k)
            s[k] = u' ';
        from = stop;
    }
    return s;
}

bool CheckFootNotes(const QStringList &lines, QString &message, int &column, int &line)
{
    message.clear();
    column = 0;
    line = 0;
    QStringList work = lines;
    Interlinear::DeleteErrorMessagesFromAnalytical(work);
    for (QString &s : work)
        s = RemoveFootNoteComment(s);

    // Only a brace in the literal part makes the note worth checking; without a literal part, or
    // without a brace in it, the note passes. The walk below then covers every line, not just the
    // literal ones.
    const int literal = Analytical::StartOfLiteral(work);
    bool braces = false;
    for (int k = qMax(0, literal); literal >= 0 && k < work.size(); ++k)
        braces = braces || work[k].contains(u'{');
    if (!braces)
        return true;

    // This state outlives the line: a footnote, a Greek run or a number awaiting its parsing may
    // go on in the next one. Open is true exactly when Opened is one more than Closed.
    bool greek = false, bold = false, open = false, numberEnded = false;
    int opened = 0, closed = 0;
    // Returns false so that each test can report and leave in one statement.
    auto fail = [&](int row, qsizetype index, const QString &text) {
        message = text;
        line = row;
        column = int(index) + 1;
        return false;
    };

    for (int row = 0; row < work.size(); ++row) {
        const QString s = work[row].trimmed();
        // Tested on the whole line before the walk, so it is found even where the walk would skip
        // the text as Greek.
        const qsizetype dup = s.indexOf(QStringLiteral("{def-art} {def-art}"));
        if (dup >= 0)
            return fail(row, dup, QStringLiteral("~K-Duplicate definite article {def-art} {def-art}"));
        const bool flowLine = Common::IsDocumentFlowControl(FirstToken(s));
        const bool hasUnderscore = s.contains(u'_');
        qsizetype i = 0;
        while (i < s.size()) {
            const QChar c = s[i];
            if (At(s, i, u"\\~")) {
                greek = !greek;
                bold = false;
                i += 2;
                continue;
            }
            // Within Greek nothing but the closing \~ counts, so braces and backslashes there are
            // passed over.
            if (greek) {
                ++i;
                continue;
            }
            if (At(s, i, u">\\!")) {
                numberEnded = true;
                bold = false;
                i += 3;
                continue;
            }
            // A stretch from \!( to )\! is skipped unchecked; if its end is not on this line, the
            // rest of the line is skipped.
            if (At(s, i, u"\\!(")) {
                const qsizetype end = s.indexOf(QStringLiteral(")\\!"), i + 3);
                i = end < 0 ? s.size() : end + 3;
                continue;
            }
            // A flow control line ends a section: it must consist of its two characters alone, and
            // each footnote begun before it must be closed. The footnote state then starts afresh.
            if (c == u'\\' && flowLine) {
                if (s.size() != 2)
                    return fail(row, i, QStringLiteral("~F-Invalid \\+ or \\= or \\- <") + s + u'>');
                if (open || opened != closed)
                    return fail(row, i, QStringLiteral("~G-Unmatched Footnotes <") + Excerpt(s, i) + u'>');
                opened = closed = 0;
                open = bold = numberEnded = false;
                i += 2;
                continue;
            }
            if (At(s, i, u"\\\\")) {
                const QChar next = i + 2 < s.size() ? s[i + 2] : QChar();
                if (open && next != u'#' && next != u'}')
                    return fail(row, i, QStringLiteral("~E-Markup in Footnote <") + Excerpt(s, i) + u'>');
                bold = !bold;
                i += 2;
                continue;
            }
            if (c == u'{') {
                if (bold) {
                    // Bold may still be on at a brace if the character two places back is > or ),
                    // as in "> {"; Bold then ends here.
                    const QChar before = i >= 2 ? s[i - 2] : QChar();
                    if (before != u'>' && before != u')')
                        return fail(row, i, QStringLiteral("~A-Footnote in Markup <") + Excerpt(s, i) + u'>');
                    bold = false;
                }
                if (open)
                    return fail(row, i, QStringLiteral("~B-Duplicate Footnote {{ markers <") + Excerpt(s, i) + u'>');
                open = true;
                ++opened;
                numberEnded = false;
            } else if (c == u'}') {
                if (bold)
                    return fail(row, i, QStringLiteral("~C-Footnote in Markup <") + Excerpt(s, i) + u'>');
                if (!open)
                    return fail(row, i, QStringLiteral("~D-Orphan } Marker <") + Excerpt(s, i) + u'>');
                open = false;
                ++closed;
            } else if (c != u' ') {
                // After a number the next character that is neither blank nor brace means the
                // parsing is absent, unless its line has an underscore anywhere. An opening brace
                // clears the flag first.
                if (numberEnded && !hasUnderscore)
                    return fail(row, i, QStringLiteral("~J-Missing Parsing for Number <") + Excerpt(s, i) + u'>');
                numberEnded = false;
            }
            ++i;
        }
    }
    return true;
}

bool CheckAnalyticalFootnotes(const QStringList &lines, int &row, int &column, QString &message)
{
    int trimmedColumn = 0;
    if (CheckFootNotes(lines, message, trimmedColumn, row))
        return false;
    // From 1-based in the trimmed line to 0-based in the full one: column 5 behind three blanks
    // gives 4 + 3 = 7. For a sound note the function has already returned, leaving Column as the
    // caller set it.
    column = trimmedColumn - 1;
    if (row >= 0 && row < lines.size()) {
        const QString &s = lines[row];
        qsizetype lead = 0;
        while (lead < s.size() && s[lead].isSpace())
            ++lead;
        column += int(lead);
    }
    return true;
}

QString FixDefiniteArticles(const QString &text, bool &changed)
{
    changed = false;
    QString s = text;
    int marks = 0;
    qsizetype number = -1; // position of the last Strong's number mark
    qsizetype i = 0;
    while (i < s.size()) {
        if (At(s, i, u"\\!")) {
            ++marks;
            // Marks come in pairs, and an odd one opens. An alternate verse id is stepped over
            // with both its marks, which keeps the parity and leaves Number as it was.
            if (marks % 2 == 1) {
                const qsizetype end = s.indexOf(QStringLiteral("\\!"), i + 2);
                if (end >= 0 && Common::IsAlternateVerseId(s.mid(i, end + 2 - i))) {
                    ++marks;
                    i = end + 2;
                    continue;
                }
                number = i;
            }
            i += 2;
            continue;
        }
        if (s[i] == u'{') {
            int insert = 0;
            if (number >= 0) {
                if (At(s, i, u"{def-art"))
                    insert = 1;
                else if (At(s, i, u"{prep def-art") || At(s, i, u"{prep\ndef-art") || At(s, i, u"{prep\r\ndef-art"))
                    insert = 2;
            }
            if (insert > 0) {
                s.insert(i, QString(insert, Mark));
                // Moves back onto the brace, which the insertion pushed right; otherwise the same
                // brace would be met again.
                i += insert;
                changed = true;
            }
            // Any brace group uses up the number, so of "{def-art} {def-art}" after one number
            // only the first is marked.
            number = -1;
        }
        ++i;
    }
    return s;
}

bool FixDefiniteArticlesForEditor(QStringList &lines)
{
    const int start = Analytical::StartOfLiteral(lines);
    if (start < 0 || start >= lines.size())
        return false;
    // Joined with line ends so that a "{prep" and "def-art" on two lines are still seen as one
    // group; splitting at the same line ends restores the line division.
    const QString joined = lines.mid(start).join(QStringLiteral("\r\n"));
    bool changed = false;
    const QString marked = FixDefiniteArticles(joined, changed);
    if (!changed)
        return false;
    lines = lines.mid(0, start) + marked.split(QStringLiteral("\r\n"));
    return true;
}

} // namespace FootNotes
