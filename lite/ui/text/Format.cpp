/*
 * Turns notes that arrive as indented lines into paragraphs framed by format characters.
 * InsertFormatCodes runs the steps in a fixed order: LineIndents cuts the text into the shared
 * line list, ConvertTablesToUnicode redraws tables and marks their rows, then the lines are joined
 * according to their state, and the joined text loses its redundant bold codes and has its Hebrew
 * runs reversed. The list holds positions counted from 1 into the text, so edits made while it is
 * in use swap one character for another and leave the length alone.
 */
#include "lite/ui/text/Format.h"

#include "lite/data/core/Common.h"
#include "lite/data/core/Global.h"
#include "lite/data/db/DataBase.h"

namespace Format {

namespace FC = Global::FC;

namespace {

QList<TLineControl> &SharedLines()
{
    static QList<TLineControl> lines;
    return lines;
}

// 0-based index of a 1-based position.
inline QChar At(const QString &text, int position)
{
    // A position outside the text gives a null character, so GetParagraphType may ask for a place
    // past the end.
    return position >= 1 && position <= text.size() ? text.at(position - 1) : QChar();
}

bool IsEmpty(const TLineControl &line) { return line.Length <= 0; }

// Leading spaces from the 1-based Start; format characters are passed over.
// First gets the position of the first other character (one past the text at its end).
int LeadingSpaces(const QString &text, int start, int &first)
{
    int n = 0;
    int p = start;
    for (; p <= text.size(); ++p) {
        const QChar c = text.at(p - 1);
        // A line of nothing but blanks and format characters has no indent, however many spaces it
        // holds.
        if (c == FC::NewLine) {
            first = p;
            return 0;
        }
        if (c == u' ')
            ++n;
        else if (!Global::IsFormatCode(c))
            break;
    }
    first = p;
    return p > text.size() ? 0 : n;
}

// The first four characters are searched for a state mark, and the first one found decides.
// Without a mark the state of the line before goes on, so one poetry mark holds for the lines
// after it until another mark comes.
TFormatState LineState(const QString &text, const TLineControl &line, TFormatState previous)
{
    for (int p = line.Start; p < line.Start + 4 && p <= text.size(); ++p) {
        const QChar c = text.at(p - 1);
        if (c == FC::NewLine)
            break;
        if (c == FC::VariableFormat)
            return fsVariable;
        if (c == FC::PoetryFormat)
            return fsPoetry;
        if (c == FC::FixedFormat)
            return fsFixed;
    }
    return previous;
}

QString CopyLine(const QString &text, const TLineControl &line)
{
    QString out;
    for (int p = line.Start; p < line.Start + line.Length && p <= text.size(); ++p) {
        out += text.at(p - 1);
        if (text.at(p - 1) == FC::NewLine)
            break;
    }
    return out;
}

// Compares the line's indent with that of the next: 0 before 3 is a hanging paragraph, 3 before 3
// a block, 3 before 0 an indented one. The opening quote and the footnote sign are tested first
// and win over the indent; after them a label makes the paragraph hanging whatever follows.
QChar GetParagraphType(const QString &text, const TLineControl &line, int nextIndent)
{
    const QChar c = At(text, line.Start + line.Indent);
    if (c == QChar(0x201C))
        return FC::QuotedParagraph;
    if (c == FC::FootnoteIndicator)
        return FC::FootnoteParagraph;
    if (line.IndentType != idNone || line.Indent < nextIndent)
        return FC::HangingIndentParagraph;
    return line.Indent == nextIndent ? FC::BlockParagraph : FC::IndentedParagraph;
}

// Gives the index of the paragraph's last line, j itself when the next line already stops it. A
// quoted paragraph runs on to an empty line or a table row; a hanging one also stops at the next
// label. For block and indented text a difference above 2 means any other indent, as indents are
// multiples of three: with indents 3, 0, 0, 3 the first paragraph takes three lines.
int FindEndOfParagraph(const QList<TLineControl> &lines, int j, int e, QChar type, int nextIndent)
{
    int f = j;
    for (int g = j + 1; g <= e; ++g) {
        const TLineControl &line = lines.at(g);
        bool stop = IsEmpty(line) || line.TableRow;
        if (type == FC::HangingIndentParagraph)
            stop = stop || line.IndentType != idNone;
        else if (type == FC::FootnoteParagraph)
            stop = stop || line.IndentType == idFootnote;
        else if (type != FC::QuotedParagraph)
            stop = stop || line.IndentType != idNone || qAbs(line.Indent - nextIndent) > 2;
        if (stop)
            break;
        f = g;
    }
    return f;
}

void FormatVariableState(const QString &text, const QList<TLineControl> &lines, int k, int e, QString &out)
{
    int j = k;
    while (j <= e) {
        const TLineControl &line = lines.at(j);
        if (IsEmpty(line)) {
            // A run of empty lines leaves one NewLine, written at its last line; empty lines that
            // end the range leave none.
            if (j < e && !IsEmpty(lines.at(j + 1)))
                out += FC::NewLine;
            ++j;
            continue;
        }
        if (line.TableRow) {
            // Joined to its neighbours a row would run into the next one.
            out += FC::FixedFormatParagraph;
            out += CopyLine(text, line);
            out += FC::FixedFormatParagraph;
            out += FC::NewLine;
            ++j;
            continue;
        }
        // A table ends the paragraph before it as the run's end would.
        const int nextIndent = j < e && !lines.at(j + 1).TableRow ? lines.at(j + 1).Indent : 0;
        const QChar type = GetParagraphType(text, line, nextIndent);
        const int f = FindEndOfParagraph(lines, j, e, type, nextIndent);
        out += type;
        out += CopyLine(text, line);
        for (int g = j + 1; g <= f; ++g) {
            out += u' ';
            // Trimming drops the joined line's own indent, so that a single space stands where the
            // line end was.
            out += CopyLine(text, lines.at(g)).trimmed();
        }
        out += type;
        out += FC::NewLine;
        j = f + 1;
    }
}

// The 0-based column of the first "+=" of a line, -1 when none.
int TableStart(const QString &text, const TLineControl &line)
{
    const QString row = text.mid(line.Start - 1, line.Length);
    return row.indexOf(u"+=");
}

// A further row must have its wall in the column of the top border's first corner, with nothing
// but spaces before it. A '+' counts only when '=' follows it, and the length tests keep both
// reads inside the line.
bool BelongsToTable(const QString &text, const TLineControl &line, int column)
{
    if (IsEmpty(line) || line.Length < column + 1)
        return false;
    for (int i = 0; i < column; ++i)
        if (text.at(line.Start - 1 + i) != u' ')
            return false;
    const QChar c = text.at(line.Start - 1 + column);
    if (c == u'|')
        return true;
    return c == u'+' && line.Length > column + 1 && text.at(line.Start + column) == u'=';
}

// Redraws one row in place, counting from the table's left edge and passing over format
// characters, which take up no column. The first and last counted places become the row's ends
// whatever stood there: with a width of 7, "+==+==+" gets its ends at places 0 and 6 and the
// middle sign at 3. Text beyond the width stays as it is.
void RewriteRow(QString &text, const TLineControl &line, int column, int width, QChar left, QChar middle, QChar right)
{
    const int end = line.Start - 1 + line.Length; // 0-based, exclusive
    int counted = 0;
    for (int i = line.Start - 1 + column; i < end && counted < width; ++i) {
        const QChar c = text.at(i);
        if (Global::IsFormatCode(c))
            continue;
        QChar to = c;
        if (counted == 0)
            to = left;
        else if (counted == width - 1)
            to = right;
        else if (c == u'+')
            to = middle;
        else if (c == u'=')
            to = QChar(0x2500);
        else if (c == u'|')
            to = QChar(0x2502);
        text[i] = to;
        ++counted;
    }
}

} // namespace

void Initialize()
{
    Global::TRoutine trace("Format.Initialize");
    SharedLines().clear();
    SharedLines().reserve(1024);
}

void Finalize()
{
    Global::TRoutine trace("Format.Finalize");
    SharedLines().clear();
    // clear() may keep the reserved storage; squeeze() gives it back.
    SharedLines().squeeze();
}

const QList<TLineControl> &Lines() { return SharedLines(); }

// Numerals of two or more letters need this list, because IsOutlineHeader turns down "II.": after
// a letter it wants a digit.
bool IsRomanNumeralHeader(const QString &word)
{
    static const QStringList romans = {"I.", "II.", "III.", "IV.", "V.", "VI.", "VII.", "VIII.", "IX.", "X.", "XI.",
                                       "XII."};
    return romans.contains(word);
}

// Takes a closing sign after characters that switch between digits and small letters: "1a2)"
// passes, "ab)" does not. The first character is not checked, so "A." passes too.
bool IsOutlineHeader(const QString &word)
{
    if (word.size() < 2)
        return false;
    const QChar last = word.back();
    if (last != u')' && last != u']' && last != u'.')
        return false;
    bool previousDigit = Common::IsDigit(word.at(0));
    for (int i = 1; i < word.size() - 1; ++i) {
        const QChar c = word.at(i);
        if (previousDigit ? !(c >= u'a' && c <= u'z') : !Common::IsDigit(c))
            return false;
        previousDigit = !previousDigit;
    }
    return true;
}

TIndent IsHangingIndent(const QString &text, int first)
{
    // The first word ends at a space or at the line's end.
    int p = first;
    while (p <= text.size() && text.at(p - 1) != u' ' && text.at(p - 1) != FC::NewLine)
        ++p;
    const QString word = first <= text.size() ? text.mid(first - 1, p - first) : QString();
    // The word is empty for a blank line or a start past the text, and front() and back() below
    // need at least one character.
    if (word.isEmpty())
        return idNone;
    if (word.front() == u'{' && word.back() == FC::FootnoteIndicator)
        return idFootnote;
    if (word.back() == u'.' || word.back() == u')')
        return IsOutlineHeader(word) || IsRomanNumeralHeader(word) ? idHanging : idNone;
    return idNone;
}

void LineIndents(QString &text, QList<TLineControl> &lines)
{
    lines.clear();
    // The loop below closes a line only at a NewLine, so without a final one the last line would
    // be lost.
    if (text.isEmpty() || text.back() != FC::NewLine)
        text += FC::NewLine;
    TFormatState state = fsVariable;
    bool hangingList = false;
    int s = 1;
    for (int p = 1; p <= text.size(); ++p) {
        if (text.at(p - 1) != FC::NewLine)
            continue;
        TLineControl line;
        line.Start = s;
        // Compiled notes end every line in a blank: that blank is left out, a
        // letter or full stop of a text note never is.
        line.Length = p - s;
        if (line.Length > 0 && text.at(p - 2) == u' ')
            --line.Length;
        int first = s;
        const int spaces = LeadingSpaces(text, s, first);
        line.IndentType = IsHangingIndent(text, first);
        // After an outline label, deep indents are taken as belonging to the list and get no
        // poetry mark, until a footnote label ends the list.
        if (line.IndentType == idHanging)
            hangingList = true;
        else if (line.IndentType == idFootnote || first > text.size())
            hangingList = false;
        // Rounds to the nearest multiple of three: 2 to 4 spaces give 3, 5 to 7 give 6. The test
        // for 11 below is therefore met from 11 spaces on, which give 12.
        line.Indent = ((spaces + 1) / 3) * 3;
        // Two characters are replaced by two, so the start and length already taken still fit.
        if (p - s >= 2 && text.at(s - 1) == u'\\' && text.at(s) == u'&') {
            text[s - 1] = FC::PoetryFormat;
            text[s] = u' ';
        }
        if (!hangingList && line.Indent >= 11) {
            // The mark takes the place of the first leading space, so no letter is lost.
            const int space = text.indexOf(u' ', s - 1);
            if (space >= 0 && space < p - 1)
                text[space] = FC::PoetryFormat;
        }
        // Must come after the replacements above, since LineState looks for the poetry marks they
        // have just written.
        state = LineState(text, line, state);
        line.State = state;
        lines.append(line);
        s = p + 1;
    }
}

bool ConvertTablesToUnicode(QString &text, QList<TLineControl> &lines)
{
    bool found = false;
    int i = 0;
    while (i < lines.size()) {
        const int column = TableStart(text, lines.at(i));
        if (column < 0) {
            ++i;
            continue;
        }
        int last = i;
        while (last + 1 < lines.size() && BelongsToTable(text, lines.at(last + 1), column))
            ++last;
        const TLineControl &top = lines.at(i);
        // The top border sets the width for the whole table: each '+' and '=' is one column, so
        // "+==+==+" gives 7. Format characters are not counted, in step with RewriteRow.
        int width = 0;
        for (int p = top.Start - 1 + column; p < top.Start - 1 + top.Length; ++p)
            if (text.at(p) == u'+' || text.at(p) == u'=')
                ++width;
        // Under three rows, or a border too narrow for two corners and a wall, stays plain text.
        if (last - i + 1 < 3 || width < 3) {
            // Only this line is passed over, so the next one may still start a table.
            ++i;
            continue;
        }
        found = true;
        RewriteRow(text, lines.at(i), column, width, QChar(0x250C), QChar(0x252C), QChar(0x2510));
        for (int r = i + 1; r < last; ++r) {
            const TLineControl &row = lines.at(r);
            // A '+' at the left edge means a rule between rows, which gets tees at its ends; other
            // rows hold cells and get plain walls.
            if (text.at(row.Start - 1 + column) == u'+')
                RewriteRow(text, row, column, width, QChar(0x251C), QChar(0x253C), QChar(0x2524));
            else
                RewriteRow(text, row, column, width, QChar(0x2502), QChar(0x253C), QChar(0x2502));
        }
        RewriteRow(text, lines.at(last), column, width, QChar(0x2514), QChar(0x2534), QChar(0x2518));
        // The mark stops FormatVariableState from joining these rows. Going on after the last row
        // keeps the closing border from being taken for the top of another table.
        for (int r = i; r <= last; ++r)
            lines[r].TableRow = true;
        i = last + 1;
    }
    return found;
}

QString CopyAreaDroppingRedundantBoldCodes(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // close bold, space, open bold in front of "#": the bold goes on and the "#" becomes a space
        if (c == FC::KyvBold && i >= 3 && text.at(i - 2) == FC::KyvBold && text.at(i - 1) == u' ' &&
            i + 1 < text.size() && text.at(i + 1) == u'#' && out.size() >= 2) {
            // Takes back the closing code and the space already copied and writes two spaces in
            // place of the four characters, so the bold opened earlier is still open.
            out.chop(2);
            out += u' ';
            out += u' ';
            ++i;
            continue;
        }
        out += c;
    }
    return out;
}

QString Hebrew(const QString &text)
{
    QString out = text;
    // Position of a mark still waiting for its partner, -1 when there is none. Text after a mark
    // that is never closed stays in its order.
    int open = -1;
    for (int i = 0; i < out.size(); ++i) {
        if (out.at(i) != FC::Hebrew)
            continue;
        if (open < 0) {
            open = i;
            continue;
        }
        // Counted from 1, the characters between the marks run from open + 2 to i: with marks at
        // indexes 4 and 8 they are the 6th to the 8th. A single character or none needs no
        // turning.
        if (i - open > 2)
            out = Common::ReverseSubstring(out, open + 2, i);
        open = -1;
    }
    return out;
}

void InsertFormatCodes(QString &text, QString &result)
{
    Global::TRoutine trace("Format.InsertFormatCodes");
    // Text and result must be two different strings, or this would empty the text before it is
    // read.
    result.clear();
    if (text.isEmpty())
        return;
    QList<TLineControl> &lines = SharedLines();
    LineIndents(text, lines);
    ConvertTablesToUnicode(text, lines);
    QString out;
    out.reserve(text.size() + text.size() / 8);
    TFormatState previous = fsVariable;
    int k = 0;
    const int n = int(lines.size());
    while (k < n) {
        const TLineControl &line = lines.at(k);
        // The line that brings a new state is written on its own, state mark included and without
        // paragraph characters; the lines after it get the new treatment.
        if (line.State != previous) {
            previous = line.State;
            out += FC::NewLine;
            if (!IsEmpty(line)) {
                out += CopyLine(text, line);
                out += u' ';
                out += FC::NewLine;
            }
            ++k;
            continue;
        }
        if (line.State == fsVariable) {
            // Variable lines are handed over as one run, because joining has to look at the lines
            // ahead; the other states go line by line.
            int e = k;
            while (e + 1 < n && lines.at(e + 1).State == fsVariable)
                ++e;
            FormatVariableState(text, lines, k, e, out);
            k = e + 1;
        } else {
            const QChar mark = line.State == fsPoetry ? FC::HangingIndentParagraph : FC::FixedFormatParagraph;
            out += mark;
            out += CopyLine(text, line);
            out += mark;
            out += FC::NewLine;
            ++k;
        }
    }
    // Hebrew is turned last, on the joined text, so that a run which went over a line end is
    // reversed as a whole.
    result = Hebrew(CopyAreaDroppingRedundantBoldCodes(out));
}

QString FormatCaption(TDataBase *defaultVersion, int verseNumber)
{
    if (!defaultVersion)
        return QString();
    return defaultVersion->VerseNumberToPassage(verseNumber, TDataBase::pfVersionAbbreviation, false).trimmed();
}

QString FormatCaption(const QString &moduleAbr, int noteNumber)
{
    return moduleAbr + u' ' + QString::number(noteNumber);
}

} // namespace Format
