// The paragraph tests of notes: pure functions of the lines they are given.
#include "engine/NoteParagraph.h"

#include "core/CommonMarkup.h"
#include "core/DllMisc.h"
#include "core/KyvTypes.h"
#include "core/NeighbourServices.h"
#include "core/ParagraphMarker.h"
#include "core/StrPos.h"
#include "core/UniCode.h"

#include <algorithm>

namespace NoteParagraph {

namespace {

using StrPos::Trim;
using StrPos::TrimRight;

// Curly double quotes that mark a block quotation, followed by the pilcrow that marks a paragraph
// on its own.
const QChar OpenQuote(0x201C);
const QChar CloseQuote(0x201D);
const QChar Pilcrow(0x00B6);

QString FirstToken(const QString &line) { return DllMisc::Token(line, 1); }

// Also true for an index past the end and for an empty list, so from index -1 upwards a false
// result means that line index + 1 exists.
bool IsLast(const TStringList &lines, int index) { return index >= lines.Count() - 1; }

bool IsBlankLine(const QString &line) { return TrimRight(line).isEmpty(); }

bool IsFootNote(const QString &token) { return Common::IsFootNoteMarkerInNote(token); }

bool EndsWithOneOf(const QString &token, QStringView chars)
{
    return !token.isEmpty() && chars.contains(token.back());
}

bool IsLowerLatin(QChar c) { return c >= u'a' && c <= u'z'; }

// The characters alternate a small letter a-z and a digit, beginning with a
// letter ("a", "a1", "a1b" ...); true for none.
bool AlternatesLetterDigit(QStringView chars)
{
    // Even positions need a letter and odd ones a digit, so "a1b" passes while "ab" fails at its
    // second character.
    for (qsizetype i = 0; i < chars.size(); ++i) {
        const bool wantLetter = i % 2 == 0;
        if (wantLetter ? !IsLowerLatin(chars[i]) : !UniCode::IsNumber(chars[i]))
            return false;
    }
    return true;
}

bool IsUpperRomanLabel(const QString &token)
{
    // The comparison is made in upper case, so "iv." matches like "IV."; numerals above XII are
    // not labels.
    static const QStringList labels = {"I.", "II.", "III.", "IV.", "V.", "VI.",
                                       "VII.", "VIII.", "IX.", "X.", "XI.", "XII."};
    return labels.contains(UniCode::ToUpper(token));
}

// Rule 2 of IsParagraph: the paragraph's first line.
bool FirstLineOfParagraph(const TStringList &lines, int index, const QString &token, TTextType &textType)
{
    // Reads the kind the caller passed in, before the token below can change it: a last line
    // shorter than the editor's right margin is a paragraph by itself, except inside a footnote.
    bool result = IsLast(lines, index) && textType != ttFootNote &&
                  lines[index].size() < KyvTypes::Opt.EditorRightMargin;
    if (token == QLatin1String("\\-"))
        textType = ttTable;
    else if (token.startsWith(QLatin1String("\\&"))) {
        textType = ttPoetryLine;
        result = true;
    } else if (token == QLatin1String("\\="))
        textType = ttPoetry;
    // Tested after the control tokens, so a footnote marker has the last word on the kind.
    if (IsFootNote(token))
        textType = ttFootNote;
    // A kind that no token changed still counts: a plain first line arriving as poetry or table
    // gives true, one arriving as prose gives true only through the last-line test above.
    return result || textType == ttFootNote || textType == ttPoetry || textType == ttTable ||
           textType == ttPoetryLine;
}

// Rule 10: the control lines that always begin a paragraph; false when Token is none.
bool ControlLineStarts(const QString &token, TTextType &textType)
{
    // Poetry and table codes set their own kind; the other control lines fall back to prose. A
    // token beginning "\&" therefore gives prose here, while on a paragraph's first line it gives
    // ttPoetryLine.
    if (token == QLatin1String("\\-"))
        textType = ttTable;
    else if (token == QLatin1String("\\+") || token.startsWith(QLatin1String("\\&")) ||
             token == QLatin1String("\\break") || token == QLatin1String("++++"))
        textType = ttProse;
    else if (token == QLatin1String("\\="))
        textType = ttPoetry;
    else
        return false;
    return true;
}

} // namespace

int LeadingSpaces(const QString &s)
{
    if (s.size() < 2)
        return 0;
    int n = 0;
    // The first character is skipped without being tested: three blanks and a letter give 2, and
    // so does "a  b".
    while (1 + n < s.size() && s[1 + n] == u' ')
        ++n;
    return n;
}

int LeadingSpacesEx(const QString &s)
{
    int n = 0;
    while (n < s.size() && s[n] == u' ')
        ++n;
    return n;
}

bool IsMacStyleParagraph(const QString &s) { return s.contains(Pilcrow); }

QString DeleteMacStyleParagraphMarker(const QString &s)
{
    QString result = s;
    const qsizetype at = result.indexOf(Pilcrow);
    // Removes the first marker only; further ones in the same text stay.
    if (at >= 0)
        result.remove(at, 1);
    return result;
}

QString StripLeadingFormattingCodes(const QString &s)
{
    QString result = s;
    // Each code takes two characters, so they are removed in pairs until the text no longer begins
    // with one.
    while (!result.isEmpty() && Common::IsFormattingCode(result, 1))
        result.remove(0, 2);
    return result;
}

int NoteFormatType(const TStringList &lines, int index, int &hang, int &firstIndent, int &base)
{
    // An index outside the list counts as indentation 0, and a line without a successor is
    // compared with itself, so both come out flat.
    int first = index >= 0 && index < lines.Count() ? LeadingSpaces(lines[index]) : 0;
    int next = IsLast(lines, index) || index < 0 ? first : LeadingSpaces(lines[index + 1]);
    // A difference of one blank is not taken as an indent: 3 and 4 both become 3, giving a flat
    // paragraph with base 3.
    if (std::abs(first - next) < 2)
        first = next = std::min(first, next);
    // A first line indented by more than 10 makes the paragraph flat whatever follows: 12 and 2
    // give base 12 and no first-line indent.
    if (first > 10)
        next = first;
    hang = 0;
    firstIndent = 0;
    if (first == next) {
        base = first;
        return pfFlat;
    }
    // The base is the smaller indentation in both remaining cases. Indents 0 and 4 give base 0 and
    // hang 4; indents 5 and 2 give base 2 and firstIndent 3.
    if (first < next) {
        base = first;
        hang = next - first;
        return pfHangingIndent;
    }
    base = next;
    firstIndent = first - next;
    return pfFirstLineIndent;
}

bool NoteHangingIndentCheck(const QString &token)
{
    if (token == QStringLiteral("\u2022") || token == QLatin1String("-"))
        return true;
    if (token.startsWith(QLatin1String("!!")))
        return false;
    // From here on only tokens ending in ")" or "." can be labels, and Roman chapter numbers are
    // ruled out before the Roman list labels are tried.
    if (!EndsWithOneOf(token, u").") || DllMisc::IsRomanNumeralChapterNumber(token))
        return false;
    const QString t = StripLeadingFormattingCodes(token);
    if (t.size() == 3 && t[0] == u'(' && UniCode::IsLower(t[1]) && t[2] == u')')
        return true;
    // p is the 1-based place of the first character that is no digit. For "12." it is 3, nothing
    // lies between the digits and the final mark, and the label passes; for "1a." it is 2 and the
    // "a" between is tested for alternation. "123." has p equal to its size of 4, so it counts as
    // a plain number ending a sentence or the like, not as a label.
    const int p = DllMisc::Verify(t, QStringLiteral("0123456789"));
    const bool manyDigits = p == t.size() && t.size() > 3;
    if (p >= 1 && !manyDigits && AlternatesLetterDigit(QStringView(t).mid(p - 1, t.size() - p)))
        return true;
    if (IsUpperRomanLabel(t))
        return true;
    // Catches what the tests above leave over, such as "A)", whose capital fails the alternation
    // test.
    return t.size() == 2 && t.contains(u')') && !t.contains(u'(');
}

bool NoteHangingIndent(const QString &token, const TStringList *lines, int index)
{
    if (!EndsWithOneOf(token, u").-") || !NoteHangingIndentCheck(token))
        return false;
    if (!lines)
        return true;
    if (index >= 0 && !IsLast(*lines, index)) {
        const QString &line = (*lines)[index];
        const QString &next = (*lines)[index + 1];
        // A label ending in ")" or "." passes here whatever the next line holds. The next line
        // thus decides only for a lone "-": it must be indented more than 2 deeper, begin with a
        // label itself, or be blank.
        if (LeadingSpaces(next) - LeadingSpaces(line) > 2 || NoteHangingIndentCheck(FirstToken(next)) ||
            EndsWithOneOf(token, u")."))
            return true;
        if (!Trim(next).isEmpty())
            return false;
    }
    return true;
}

// The paragraph ends before the next blank or flow-control line. If the line at index is itself
// such a line, index comes back rather than the line before it; an index past the end gives the
// last line, which is -1 for an empty list.
int LastLineOfParagraph(const TStringList &lines, int index)
{
    const int last = lines.Count() - 1;
    if (index > last)
        return last;
    for (int i = std::max(index, 0); i <= last; ++i)
        if (Trim(lines[i]).isEmpty() || Common::IsDocumentFlowControl(lines[i]))
            return std::max(i - 1, index);
    return last;
}

// Demands exactly one pair of curly quotes, opening the first token and closing the last line, so
// a paragraph with two quoted passages is ordinary text. The paragraph must also start the note or
// follow a blank line or a "\+" line.
bool IsBlockQuoteParagraph(const TStringList &lines, int index)
{
    if (index < 0 || index >= lines.Count() || !FirstToken(lines[index]).startsWith(OpenQuote))
        return false;
    const int last = LastLineOfParagraph(lines, index);
    if (last < 0 || last >= lines.Count())
        return false;
    int opening = 0;
    int closing = 0;
    for (int i = index; i <= last; ++i) {
        opening += int(lines[i].count(OpenQuote));
        closing += int(lines[i].count(CloseQuote));
        if (opening > 1)
            return false;
    }
    if (opening != 1 || closing != 1 || !TrimRight(lines[last]).endsWith(CloseQuote))
        return false;
    if (index == 0)
        return true;
    const QString before = Trim(lines[index - 1]);
    return before.isEmpty() || before == QLatin1String("\\+");
}

// The rules run in order and the first that returns decides, so moving one changes the results of
// those after it. Several also set textType, which the later rules and the caller's next call
// read.
bool IsParagraph(const TStringList &lines, int lineInParagraph, int index, TTextType &textType,
                 TTextType previousType)
{
    if (lines.Count() == 0 || index < 0 || index >= lines.Count())
        return true;
    const QString &line = lines[index];
    const QString token = FirstToken(line);
    if (token.contains(Pilcrow)) {
        textType = ttProse;
        return true;
    }
    if (lineInParagraph == 1)
        return FirstLineOfParagraph(lines, index, token, textType);

    bool result = false;
    // Does not return yet: the kind set here lets the footnote rule further down accept a marker
    // longer than two characters without a break before it.
    if (token.size() > 2 && IsFootNote(token)) {
        textType = ttFootNote;
        result = true;
    }
    if (Services::SearchQueries.IsIndex(lines[0]))
        return true;
    if (token.startsWith(u'#')) {
        textType = ttXref;
        return true;
    }
    // A cross reference takes a single line: the next line without "#" goes back to prose and
    // starts a paragraph.
    if (textType == ttXref) {
        textType = ttProse;
        return true;
    }
    // A paragraph number stands alone, so both its own line and the line after it begin a
    // paragraph.
    if (index > 0 &&
        (Common::IsParagraphNumber(line) || Common::IsParagraphNumber(lines[index - 1])))
        return true;
    if (IsBlankLine(line)) {
        // A blank line ends a footnote or quotation but not poetry or a table, which run on across
        // it unless it is the note's last line.
        if (textType == ttFootNote || textType == ttQuote)
            textType = ttProse;
        return IsLast(lines, index) || textType == ttProse;
    }
    if (token == QLatin1String("&&&"))
        return true;
    if (IsBlockQuoteParagraph(lines, index) && textType != ttPoetry) {
        textType = ttQuote;
        return true;
    }
    if (IsFootNote(token)) {
        const bool afterBreak = index > 0 && (IsBlankLine(lines[index - 1]) || previousType == ttFootNote ||
                                              FirstToken(lines[index - 1]) == QLatin1String("\\+"));
        if (afterBreak || textType == ttFootNote) {
            textType = ttFootNote;
            return true;
        }
    }
    if (ControlLineStarts(token, textType))
        return true;
    // Running lines of poetry, quotations and footnotes stay in their paragraph, while each table
    // line is a paragraph of its own. The list and indentation tests below therefore see prose
    // only.
    if (textType != ttProse)
        return result || textType == ttTable;
    if (NoteHangingIndent(token, &lines, index))
        return true;
    // The second line may be shallower than an indented first line, so the indentation test starts
    // with the third.
    if (lineInParagraph == 2)
        return result;
    if (index == 0)
        return result;
    const QString &before = lines[index - 1];
    // Falling back by more than 2 blanks begins a paragraph: from 6 to 2 does, from 4 to 2 does
    // not.
    return LeadingSpaces(before) - LeadingSpaces(line) > 2 || IsBlankLine(before) || result;
}

} // namespace NoteParagraph
