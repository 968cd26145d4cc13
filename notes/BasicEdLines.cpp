/*
 * Turns long lines into wrapped rows and back, and does the editor's other text work as functions
 * that keep no state between calls. LineSplit picks the first row to cut and hands over to
 * LineSplitFrom; LineJoin later finds the pieces by the marker at their start. SplitOffset and
 * JoinedOffset carry a position between the two forms. Markers in incoming text have to be
 * replaced before the first split, or LineJoin would take them for soft breaks. Soft splitting and
 * WordWrapAtSpace share BlanksOutsidePairs, so neither cuts inside a markup pair.
 */
#include "notes/BasicEdLines.h"

#include "search/Analytical.h"

#include "core/CommonMarkup.h"
#include "core/DllMisc.h"
#include "core/UniCodeMarkup.h"
#include "notes/AutoFmtNotation.h"
#include "notes/BasicEdHooks.h"
#include "notes/Editrtns.h"
#include "platform/StringList.h"
#include "search/GrkHebText.h"

#include <algorithm>

namespace BasicEd {

namespace {

QString TrimRight(const QString &S)
{
    qsizetype end = S.size();
    while (end > 0 && S[end - 1] == u' ')
        --end;
    return S.left(end);
}

bool IsMarker(QChar C) { return C.unicode() == SoftBreakMarker; }

// The continuation text of a line that opens with the marker: the line less
// the marker and the "©" after it.
QString ContinuationText(const QString &Line)
{
    qsizetype from = 1;
    if (from < Line.size() && Line[from] == u'©')
        ++from;
    return Line.mid(from);
}

} // namespace

QString SoftBreakPrefix() { return QString(QChar(SoftBreakMarker)) + QChar(u'©'); }

QString ReplaceSoftBreakMarkers(const QString &Text, int *Count)
{
    QString result = Text;
    int count = 0;
    for (QChar &c : result)
        if (IsMarker(c)) {
            c = QChar(SoftBreakMarkerReplacement);
            ++count;
        }
    if (Count)
        *Count = count;
    return result;
}

QList<int> ReplaceSoftBreakMarkers(QStringList &Lines)
{
    QList<int> rows;
    for (int row = 0; row < Lines.size(); ++row) {
        int count = 0;
        const QString line = ReplaceSoftBreakMarkers(Lines[row], &count);
        if (count > 0) {
            Lines[row] = line;
            rows << row;
        }
    }
    return rows;
}

int WrapColumnFor(int ClientWidth, int SampleWidth)
{
    if (SampleWidth <= 0)
        return MaxWrapColumn;
    // Multiplying first keeps the precision of the integer division: a client of 400 pixels with a
    // sample of 288 gives 14400 / 288 = 50 columns; one of 100 pixels gives 12, raised to 23.
    return std::clamp(ClientWidth * 36 / SampleWidth, MinWrapColumn, MaxWrapColumn);
}

void LineSplit(QStringList &Lines, TNoteType NoteType, TNotePtr NotePtr, int WrapColumn)
{
    if (WrapColumn <= 0)
        return;
    const bool anyLong = std::any_of(Lines.begin(), Lines.end(), [&](const QString &line) { return line.size() > WrapColumn; });
    if (!anyLong)
        return;
    // An analytical verse keeps its word lines whole: only its literal part
    // is cut.
    const int firstRow = Analytical::IsAnalytical(NoteType, NotePtr) ? qMax(0, Analytical::StartOfLiteral(Lines)) : 0;
    LineSplitFrom(Lines, firstRow, WrapColumn);
}

namespace {
QList<bool> BlanksOutsidePairs(const QString &Line, qsizetype Last);
} // namespace

// Expects joined lines, since the three characters put before a continuation piece would count
// toward its width in a second split. With a wrap column of 8, "aaa bbb ccc" is cut at the blank
// at 7 into "aaa bbb" and the prefix with " ccc".
void LineSplitFrom(QStringList &Lines, int FirstRow, int WrapColumn)
{
    if (WrapColumn <= 0)
        return;
    TStringList original;
    original.SetLines(Lines);
    QStringList result;
    result.reserve(Lines.size());
    const QString continuation = SoftBreakPrefix() + QLatin1Char(' ');
    for (int row = 0; row < Lines.size(); ++row) {
        const QString &line = Lines[row];
        if (row < FirstRow || line.size() <= WrapColumn ||
            (DllMisc::Token(line, 1) == QLatin1String("&&&") && AutoFmt::IsInFormattedTextByRow(original, row))) {
            result << line;
            continue;
        }
        // Pieces cut at the last blank in the first WrapColumn columns of
        // what is left that lies outside a link or a markup pair (a link
        // shown over two rows reads as two broken halves); a cut must leave
        // text before it.
        const QList<bool> outside = BlanksOutsidePairs(line, line.size() - 1);
        qsizetype from = 0;
        bool first = true;
        while (line.size() - from > WrapColumn) {
            // The search begins at the last column of the piece and steps back over blanks inside
            // a pair. It stops at from, so its start never turns negative, which lastIndexOf would
            // count from the end of the line.
            qsizetype blank = line.lastIndexOf(u' ', from + WrapColumn - 1);
            while (blank > from && !outside.value(blank))
                blank = line.lastIndexOf(u' ', blank - 1);
            // Without a usable blank the cutting of this line ends: the whole rest goes out as one
            // piece, even if blanks follow further on.
            if (blank <= from)
                break;
            result << (first ? QString() : continuation) + line.mid(from, blank - from);
            first = false;
            // The cut blank is skipped because the blank in the continuation string stands for it;
            // LineJoin restores the line from that one.
            from = blank + 1;
        }
        result << (first ? QString() : continuation) + line.mid(from);
    }
    Lines = result;
}

void LineJoin(QStringList &Lines)
{
    QStringList result;
    result.reserve(Lines.size());
    for (const QString &line : Lines) {
        if (!result.isEmpty() && !line.isEmpty() && IsMarker(line[0]))
            result.last() += ContinuationText(line);
        else
            result << line;
    }
    // A marker left inside a line: its line break was deleted in the editor.
    for (QString &line : result) {
        if (!line.contains(QChar(SoftBreakMarker)))
            continue;
        // The full prefix goes first: once the marker alone were removed, its "©" could not be
        // told from typed text and would stay.
        line.remove(SoftBreakPrefix());
        line.remove(QChar(SoftBreakMarker));
    }
    Lines = result;
}

// Walks the split text and counts only characters the joined text has too. For the rows "aaa bbb"
// and prefix + " ccc", joined offset 8 (the first "c") becomes 12, while 7, the cut blank, stays
// 7, the end of the upper row, because the loop stops before stepping over the break.
int SplitOffset(const QStringList &Split, int JoinedOffset)
{
    const QString brk = QStringLiteral("\r\n") + SoftBreakPrefix();
    const QString shown = Split.join(QStringLiteral("\r\n"));
    int at = 0, in = 0;
    while (at < JoinedOffset && in < shown.size()) {
        if (shown.mid(in, brk.size()) == brk) {
            in += int(brk.size()); // the blank after the prefix is the cut blank
            continue;
        }
        ++at;
        ++in;
    }
    return in + (JoinedOffset - at);
}

int JoinedOffset(const QStringList &Split, int SplitOffset)
{
    const QString brk = QStringLiteral("\r\n") + SoftBreakPrefix();
    const QString shown = Split.join(QStringLiteral("\r\n"));
    int removed = 0;
    // A break counts only as far as it lies before the offset. With a break at 7, offset 12 loses
    // all 4 characters and gives 8; offset 9 loses 2 and gives 7.
    for (qsizetype at = shown.indexOf(brk); at >= 0 && at < SplitOffset; at = shown.indexOf(brk, at + 1))
        removed += int(std::min<qsizetype>(brk.size(), SplitOffset - at));
    return SplitOffset - removed;
}

bool HasSoftBreaks(const QStringList &Lines)
{
    return std::any_of(Lines.begin(), Lines.end(), [](const QString &line) { return line.contains(QChar(SoftBreakMarker)); });
}

QString SmartIndent(const QString &S)
{
    qsizetype n = 0;
    while (n < S.size() && S[n] == u' ')
        ++n;
    return S.left(n);
}

bool IsBalancedFormatCode(const QString &S)
{
    static const QStringList codes = {QStringLiteral("\\\\"), QStringLiteral("\\%"), QStringLiteral("\\@"),
                                      QStringLiteral("\\!"),  QStringLiteral("\\$"), QStringLiteral("\\^"),
                                      QStringLiteral("\\~"),  QStringLiteral("\\;"), QStringLiteral("\\_")};
    // S has to be exactly the two characters. Opening and closing forms are the same, so callers
    // tell them apart by counting or toggling.
    return codes.contains(S);
}

bool LineFixCodes(QStringList &Lines, const QString &Code)
{
    // An empty code would be found again at the same place, and the loop would never move on.
    if (Code.isEmpty())
        return false;
    const QString before = Lines.join(QStringLiteral("\r\n"));
    QString text = before;
    int occurrence = 0;
    qsizetype at = text.indexOf(Code);
    while (at >= 0) {
        ++occurrence;
        if (occurrence % 2 == 1) {
            // The start of the text counts as a line start. With the code "\@", "a\@b \@c" becomes
            // "a \@b\@c".
            const QChar previous = at > 0 ? text[at - 1] : QChar(u'\n');
            if (previous != u'\n' && previous != u' ' && previous != u'‘' && previous != u'“') {
                text.insert(at, QLatin1Char(' '));
                ++at;
            }
        } else if (at > 0 && text[at - 1] == u' ') {
            text.remove(at - 1, 1);
            --at;
        }
        at = text.indexOf(Code, at + Code.size());
    }
    if (text == before)
        return false;
    Lines = text.split(QStringLiteral("\r\n"));
    return true;
}

QString ChangeTextCase(const QString &Text)
{
    QString result = Text;
    QChar previous = u' ';
    for (QChar &c : result) {
        if (c.isLower()) {
            c = c.toUpper();
        } else if (c.isUpper()) {
            const bool wordStart = previous.isSpace() || (previous.isPunct() && previous != u'’');
            if (!wordStart)
                c = c.toLower();
        }
        previous = c;
    }
    return result;
}

bool ReplaceHtmlCodesWithKYVCodes(QStringList &Lines)
{
    // The escaped forms stand aside under a noncharacter while the codes are
    // replaced, so that no text of the line can be taken for them.
    static const QChar guard(0xFDEE);
    static const QStringList escaped = {QStringLiteral("!!<"), QStringLiteral("!!‘<"), QStringLiteral("!!“<"),
                                        QStringLiteral("!!``<")};
    static const QList<std::pair<QString, QString>> codes = {
        {QStringLiteral("<i>"), QStringLiteral("\\@")},    {QStringLiteral("</i>"), QStringLiteral("\\@")},
        {QStringLiteral("<b>"), QStringLiteral("\\\\")},   {QStringLiteral("</b>"), QStringLiteral("\\\\")},
        {QStringLiteral("<u>"), QStringLiteral("\\%")},    {QStringLiteral("</u>"), QStringLiteral("\\%")},
        {QStringLiteral("<h3>"), QStringLiteral("\\$")},   {QStringLiteral("</h3>"), QStringLiteral("\\$")},
        {QStringLiteral("<grk>"), QStringLiteral("\\~")},  {QStringLiteral("</grk>"), QStringLiteral("\\~")},
        {QStringLiteral("<heb>"), QStringLiteral("\\^")},  {QStringLiteral("</heb>"), QStringLiteral("\\^")},
        {QStringLiteral("<p>"), QStringLiteral("\n\n")},   {QStringLiteral("</p>"), QString()},
        {QStringLiteral("<br>"), QStringLiteral("\\break")}, {QStringLiteral("<ul>"), QStringLiteral("\\=")},
        {QStringLiteral("<ol>"), QStringLiteral("\\=")},   {QStringLiteral("</ul>"), QStringLiteral("\\+")},
        {QStringLiteral("</ol>"), QStringLiteral("\\+")}};
    bool changed = false;
    QStringList result;
    for (int row = 0; row < Lines.size(); ++row) {
        QString line = Lines[row];
        if (line.contains(u'<')) {
            for (const QString &form : escaped)
                line.replace(form, form.chopped(1) + guard);
            for (const auto &[html, markup] : codes)
                line.replace(html, markup);
            line.replace(guard, QLatin1Char('<'));
        }
        // Runs on lines without "<" too, and after the tags, so that a "<" made from a character
        // reference is not read as the start of a tag.
        line = UniCode::ConvertStringHTMLCodesToUniCode(line, row + 1);
        if (line != Lines[row])
            changed = true;
        result << line.split(u'\n');
    }
    if (changed)
        Lines = result;
    return changed;
}

namespace {

// Whether each blank of Line up to Last lies outside every markup pair: a
// link ("\\#" up to its closing "\\") and the nine paired codes. A code
// still open at a blank (its partner not typed yet) counts as a pair too. A
// hard break at such a blank would leave each half of the pair on a line of
// its own.
QList<bool> BlanksOutsidePairs(const QString &Line, qsizetype Last)
{
    // Positions that hold no blank stay false. In "a \@b c\@ d" the blanks at 1 and 9 become true
    // and the one at 5 stays false.
    QList<bool> outside(Last + 1, false);
    QList<QChar> open;   // the second characters of the codes still open
    for (qsizetype i = 0; i <= Last && i < Line.size(); ++i) {
        const QChar c = Line[i];
        if (c == u'\\' && i + 1 < Line.size()) {
            const QChar kind = Line[i + 1];
            // Each code toggles its own kind, whatever order the pairs close in. A link needs no
            // case of its own: its "\\#" begins with the paired code "\\", which its closing "\\"
            // ends.
            if (IsBalancedFormatCode(Line.mid(i, 2))) {
                if (open.contains(kind))
                    open.removeOne(kind);
                else
                    open.append(kind);
            }
            ++i;   // a code's second character is never a blank to cut at
            continue;
        }
        if (c == u' ')
            outside[i] = open.isEmpty();
    }
    return outside;
}

} // namespace

bool WordWrapAtSpace(const QString &Line, int Column, int WrapColumn, TWordWrap &Result)
{
    // Trailing blanks are dropped and then given back up to the caret, so the line is longer than
    // Column only when text stands right of the caret; such a line is not wrapped.
    QString line = TrimRight(Line);
    if (line.size() < Column)
        line += QString(Column - line.size(), QLatin1Char(' '));
    if (Column < line.size() || Column < WrapColumn || line.size() < WrapColumn)
        return false;
    // Blanks past the wrap column go.
    if (line.size() > WrapColumn)
        line = line.left(std::max<qsizetype>(WrapColumn, TrimRight(line).size()));
    const QString indent = SmartIndent(line);
    const QList<bool> outside = BlanksOutsidePairs(line, WrapColumn - 1);
    qsizetype blank = line.lastIndexOf(u' ', WrapColumn - 1);
    // Blank 0 is handled apart because lastIndexOf takes a start of -1 as the last character and
    // would begin again from the end.
    while (blank >= indent.size() && !outside.value(blank))
        blank = blank == 0 ? -1 : line.lastIndexOf(u' ', blank - 1);
    // No blank after the indent outside a link or pair: a word (or link)
    // longer than the line stays whole.
    if (blank < indent.size() || blank < 0)
        return false;
    const QString moved = line.mid(blank + 1).trimmed();
    Result.Line = line.left(blank + 1);
    Result.NewLine = indent + moved + QStringLiteral("  ");
    // The caret lands between the two added blanks. With a wrap column of 10, "  abc defg" and the
    // caret at 10 give the line "  abc ", the new line "  defg  " and column 2 + 4 + 1 = 7. With
    // nothing moved it stands right after the indent.
    Result.NewColumn = int(indent.size() + (moved.isEmpty() ? 0 : moved.size() + 1));
    return true;
}

int TabStopPosition(int Position, int TabWidth, bool Back)
{
    if (TabWidth <= 0)
        return Position;
    const int target = std::max(0, Back ? Position - TabWidth : Position + TabWidth);
    // Both directions move a full width and then round down to a stop: with a width of 4, Tab
    // takes 5 to 8, and Shift+Tab takes 8 to 4 and 6 to 0.
    return target / TabWidth * TabWidth;
}

int FirstLongLineOnSave(const QStringList &Lines, bool Developer)
{
    const int scale = Developer ? 8 : 1;
    int limit = 1024 * scale;
    for (int row = 0; row < Lines.size(); ++row) {
        const QString &line = Lines[row];
        // The limit holds until the next flow control line. It is set before the length test, so a
        // control line is measured by its own limit.
        if (Common::IsDocumentFlowControl(line))
            limit = (Common::IsPoetryControl(line) ? 128 : 1024) * scale;
        if (line.size() > limit && !(Common::IsPoetryControl(line) && line.contains(QStringLiteral("\\^"))))
            return row;
    }
    return -1;
}

namespace {

bool IsWordEnd(QChar c, bool Forward)
{
    if (c == u' ' || c == u'-' || c == u'\r' || c == u'\n' || c == u'—' || c == QChar(QChar::ParagraphSeparator))
        return true;
    return Forward && c == u'…';
}

bool IsOfScript(const QString &Text, qsizetype At, TFormattingCode Kind)
{
    const QChar c = Text[At];
    const QChar next = At + 1 < Text.size() ? Text[At + 1] : QChar(u' ');
    const QChar previous = At > 0 ? Text[At - 1] : QChar(u' ');
    switch (Kind) {
    case fcHebrew:
        return GrkHebText::IsHebrewCharacter(c, next, previous);
    case fcGreek:
        return GrkHebText::IsGreekCharacter(c, next, previous);
    case fcLatin:
        return Editrtns::IsLatinCharacter(Text, int(At) + 1);
    default:
        return true;
    }
}

bool EndsRun(const QString &Text, qsizetype At, TFormattingCode Kind, bool Forward)
{
    if (IsWordEnd(Text[At], Forward))
        return true;
    return (Kind == fcHebrew || Kind == fcGreek || Kind == fcLatin) && !IsOfScript(Text, At, Kind);
}

} // namespace

// Widens the selection to whole words: in "the word here" an empty selection at 6 gives 4 to 8,
// just as selecting "word" does. Offsets outside the text are clamped first.
void FormatCodeBounds(const QString &Text, int SelStart, int SelEnd, TFormattingCode Kind, int &Start, int &End)
{
    const int size = int(Text.size());
    SelStart = std::clamp(SelStart, 0, size);
    SelEnd = std::clamp(SelEnd, SelStart, size);
    // Both scans begin on the selection's own end characters, so a blank
    // selected with a word stays outside the codes.
    End = std::max(SelEnd - 1, SelStart);
    while (End < size && !EndsRun(Text, End, Kind, true))
        ++End;
    int at = std::min(SelStart, size - 1);
    while (at >= 0 && !EndsRun(Text, at, Kind, false))
        --at;
    Start = at + 1;
    // On a blank both scans stop at once: an empty selection at 3 in "the word here" gives Start 4
    // and End 3, so the range is made empty at 4.
    if (End < Start)
        End = Start;
    // Two blanks selected before a word leave Start on the second one, and a tab stops neither
    // scan; both are taken off here.
    if (Kind == fcItalics) {
        while (Start < End && Text[Start].isSpace())
            ++Start;
        while (End > Start && Text[End - 1].isSpace())
            --End;
    }
}

} // namespace BasicEd
