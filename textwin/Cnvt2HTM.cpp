#include "textwin/Cnvt2HTM.h"

#include "core/Common.h"
#include "core/CommonMarkup.h"
#include "core/DllMisc.h"
#include "core/NeighbourServices.h"
#include "core/StrPos.h"
#include "core/StrngLstHelpers.h"
#include "core/UniCodeMarkup.h"
#include "engine/NoteParagraph.h"
#include "platform/StringList.h"
#include "search/GrkHeb.h"

#include <array>

namespace Cnvt2HTM {

const QString GeneratorLine = QStringLiteral("<META NAME=\"GENERATOR\" CONTENT=\"Valdrune\">");
const QString StyleHead = QStringLiteral("<HEAD> <STYLE> <!--P {margin-bottom: 0cm}--> </STYLE> </HEAD>");
const QString BlankSpacerParagraph = QStringLiteral("<P STYLE=\"margin-bottom: 0cm; margin-top: 0cm\">&nbsp;</P>");
const QString ZeroMarginParagraph = QStringLiteral("<P STYLE=\"margin-bottom: 0cm; margin-top: 0cm\">");

namespace {

struct TPairedCode {
    const char16_t *code;
    const char16_t *opening;
    const char16_t *closing;
};

// The order matters both ways: a code is looked up from the first row, and
// the way back replaces from the last row, so that the bold-and-more HTML of
// the large and bold-underlined rows goes before the plain bold and underline
// it contains, and shared HTML comes back as the later row's code.
constexpr std::array<TPairedCode, 9> PairedCodes = {{
    {u"\\\\", u"<b>", u"</b>"},                             // bold
    {u"\\@", u"<i>", u"</i>"},                              // italics
    {u"\\%", u"<u>", u"</u>"},                              // underline
    {u"\\_", u"<b><u>", u"</b></u>"},                       // bold underlined
    {u"\\~", u"<span dir=\"ltr\">", u"</span>"},            // Greek
    {u"\\^", u"<span dir=\"ltr\">", u"</span>"},            // Hebrew
    {u"\\;", u"<i>", u"</i>"},                              // Latin
    {u"\\!", u"<small>", u"</small>"},                      // small
    {u"\\$", u"<big><b>", u"</b></big>"},                   // large
}};

const QString ParagraphOpen = QStringLiteral("<p>");
const QString ParagraphClose = QStringLiteral("</p>");
const QString LineBreak = QStringLiteral("<br>");
const QString NoBreakSpace = QStringLiteral("&nbsp;");
// Put in front of a line that hangs from a list label while the line is
// converted; it becomes a line break unless the line opens a paragraph.
const QString HangingIndentMarker = QStringLiteral("<**>");

// Step 2: a line that opens with a footnote starts on a line of its own;
// outside paragraph mode a bolded link keeps its bolding but not its mark.
void MarkFootnoteLinesAndLinks(TStringList &lines, bool paragraphMode)
{
    static const QString boldLink = QStringLiteral("\\\\#");
    static const QString bold = QStringLiteral("\\\\");
    for (int i = 0; i < lines.Count(); ++i) {
        QString line = lines[i];
        if (line.startsWith(u'{'))
            line.prepend(LineBreak);
        if (!paragraphMode)
            line = Common::ReplaceString(line, boldLink, bold);
        if (line != lines[i])
            lines.Put(i, line);
    }
}

// Step 3 for one line: paired codes to HTML (their state carried in State),
// footnotes in small type. The character after a backslash is never looked
// at on its own, so "\{" opens no small type.
QString ConvertInLineCodes(const QString &text, TCodeState &state)
{
    QString line = StrPos::TrimRight(text);
    if (NoteParagraph::NoteHangingIndentCheck(DllMisc::Token(line, 1)))
        line.prepend(HangingIndentMarker);
    static const QString smallOpen = QStringLiteral("<small>");
    static const QString smallClose = QStringLiteral("</small>");
    qsizetype i = 0;
    while (i < line.size()) {
        const QChar c = line[i];
        if (c == u'\\') {
            const QString html = GetBalancedCode(line.mid(i, 2), state);
            if (html.isEmpty()) {
                i += 2;
            } else {
                line.replace(i, 2, html);
                i += html.size();
            }
        } else if (c == u'{') {
            line.insert(i, smallOpen);
            i += smallOpen.size() + 1;
        } else if (c == u'}') {
            line.insert(i + 1, smallClose);
            i += 1 + smallClose.size();
        } else {
            ++i;
        }
    }
    return line;
}

struct TParagraphState {
    bool poetry = false;
    int poetryLine = 0;
};

// The first of the four flow codes in Line, as its character after the
// backslash; U+0000 when there is none.
QChar FirstFlowCode(const QString &line)
{
    for (qsizetype k = 0; k + 1 < line.size(); ++k)
        if (line[k] == u'\\' && QStringView(u"+=-&").contains(line[k + 1]))
            return line[k + 1];
    return QChar();
}

// Step 4.2: the whole line is replaced by the HTML of its flow code.
QString FlowCodeLine(QChar code, bool paragraphMode, TParagraphState &state)
{
    const bool poetry = state.poetry;
    state.poetry = false;
    switch (code.unicode()) {
    case u'+':
        if (paragraphMode)
            return poetry ? ParagraphOpen : QString();
        return poetry ? BlankSpacerParagraph + ParagraphOpen : QStringLiteral("</PRE><p>");
    case u'=':
        state.poetry = true;
        state.poetryLine = 0;
        return poetry ? ParagraphOpen : NoBreakSpace;
    case u'-':
        return poetry ? ParagraphOpen : QStringLiteral("<PRE>");
    default: // '&'
        return poetry ? ParagraphOpen : LineBreak;
    }
}

// Step 4: paragraphs, poetry blocks and the flow codes, line by line.
void ConvertParagraphs(TStringList &lines, bool paragraphMode)
{
    TParagraphState state;
    for (int i = 0; i < lines.Count(); ++i) {
        QString line = Common::ReplaceString(lines[i], QStringLiteral("!!"), QString());
        if (line.isEmpty()) {
            if (i > 0 && paragraphMode && !state.poetry)
                lines.Put(i - 1, lines[i - 1] + ParagraphClose);
        } else {
            const QChar flow = FirstFlowCode(line);
            if (!flow.isNull())
                line = FlowCodeLine(flow, paragraphMode, state);
            if (!line.isEmpty() && !state.poetry) {
                const bool afterBreak = i == 0 || lines[i - 1].isEmpty();
                if (paragraphMode ? !line.contains(ParagraphOpen) && (afterBreak || i == 1) : afterBreak)
                    line.prepend(ParagraphOpen);
            }
            if (!line.isEmpty() && state.poetry)
                line = FormatPoetryLine(line, ++state.poetryLine, paragraphMode);
            const qsizetype marker = line.indexOf(HangingIndentMarker);
            if (marker >= 0) {
                if (line.contains(ParagraphOpen + HangingIndentMarker))
                    line.remove(marker, HangingIndentMarker.size());
                else
                    line.replace(marker, HangingIndentMarker.size(), LineBreak);
            }
        }
        if (line != lines[i])
            lines.Put(i, line);
    }
}

// A line of nothing but complete tags and blanks: a document's frame.
bool IsTagsOnly(const QString &line)
{
    qsizetype i = 0;
    while (i < line.size()) {
        if (line[i] == u'<') {
            const qsizetype close = line.indexOf(u'>', i + 1);
            const qsizetype reopen = line.indexOf(u'<', i + 1);
            if (close < 0 || (reopen >= 0 && reopen < close))
                return false;
            i = close + 1;
        } else if (line[i].unicode() <= u' ') {
            ++i;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

QString GetBalancedCode(const QString &code, TCodeState &state)
{
    for (size_t row = 0; row < PairedCodes.size(); ++row) {
        if (code != QStringView(PairedCodes[row].code))
            continue;
        const TCodeState flag = 1u << row;
        const bool open = (state & flag) != 0;
        state ^= flag;
        return QString::fromUtf16(open ? PairedCodes[row].closing : PairedCodes[row].opening);
    }
    return {};
}

QString RestoreKYVBalancedCodes(const QString &text)
{
    QString result = text;
    for (auto row = PairedCodes.rbegin(); row != PairedCodes.rend(); ++row) {
        const QString code = QString::fromUtf16(row->code);
        result = Common::ReplaceString(result, QString::fromUtf16(row->opening), code);
        result = Common::ReplaceString(result, QString::fromUtf16(row->closing), code);
    }
    return result;
}

QString FormatPoetryLine(const QString &line, int lineNo, bool paragraphMode)
{
    Q_UNUSED(lineNo);
    QString result = StrPos::TrimRight(line);
    if (result.isEmpty())
        return {};
    if (paragraphMode)
        return ParagraphOpen + result + ParagraphClose;
    const int blanks = DllMisc::Verify(line, QStringLiteral(" ")) - 1;
    result = NoBreakSpace.repeated(blanks) + result.mid(blanks);
    return ZeroMarginParagraph + result + QStringLiteral("</P>");
}

void ConvertToHTML(TStringList &lines, bool addWrapper, bool paragraphMode, bool characterReferences)
{
    Common::DeleteNoteIndexMarkers(lines);
    Services::BuilderQueries.ExpandBookAbbreviations(lines);
    GrkHeb::ConvertKYVGreekHebrewToUnicode(lines, true);
    if (characterReferences)
        UniCode::ConvertStringsToUniCodeHTML(lines);

    MarkFootnoteLinesAndLinks(lines, paragraphMode);
    TCodeState state = 0;
    for (int i = 0; i < lines.Count(); ++i) {
        const QString line = ConvertInLineCodes(lines[i], state);
        if (line != lines[i])
            lines.Put(i, line);
    }
    ConvertParagraphs(lines, paragraphMode);

    if (addWrapper)
        AddHtmlFileType(lines, paragraphMode);
}

void AddHtmlFileType(TStringList &lines, bool paragraphMode)
{
    if (!paragraphMode)
        lines.Insert(0, StyleHead);
    lines.Insert(0, QStringLiteral("<html>"));
    lines.Insert(1, GeneratorLine);
    lines.Add(QStringLiteral("</html>"));
}

void DeleteHtmlHeaders(TStringList &lines)
{
    static const QString documentOpen = QStringLiteral("<html>");
    static const QString documentClose = QStringLiteral("</html>");
    // Walking backwards, the "<html>" seen last is the one right after the
    // "</html>" met next: the two make one inner boundary.
    int opening = -1;
    for (int i = lines.Count() - 2; i >= 1; --i) {
        if (lines[i] == documentClose && opening >= 0) {
            lines.Delete(opening);
            lines.Delete(i);
            opening = -1;
        } else if (lines[i] == documentOpen) {
            opening = i;
        }
    }
}

void ConvertFromHTML(TStringList &lines)
{
    if (lines.Count() <= 2)
        return;
    // Every paragraph that a line holds after its start becomes a line of its
    // own: splitting only at the first would glue the words of the later
    // paragraphs together once the paragraph tags go.
    for (int i = lines.Count() - 1; i >= 0; --i) {
        const QString line = lines[i];
        qsizetype p = line.indexOf(ParagraphOpen, 1);
        if (p < 0)
            continue;
        lines.Put(i, line.left(p));
        int at = i;
        while (p >= 0) {
            const qsizetype next = line.indexOf(ParagraphOpen, p + ParagraphOpen.size());
            lines.Insert(++at, line.mid(p, next < 0 ? -1 : next - p));
            p = next;
        }
    }
    // The document's frame goes; a first or last line that holds text (a
    // document cut short, a frame the translation dropped) stays whole.
    if (IsTagsOnly(lines[lines.Count() - 1]))
        lines.Delete(lines.Count() - 1);
    if (IsTagsOnly(lines[0]))
        lines.Delete(0);
    for (int i = 0; i < lines.Count(); ++i) {
        QString line = RestoreKYVBalancedCodes(lines[i]);
        line = Common::ReplaceString(line, ParagraphOpen, QString());
        line = Common::ReplaceString(line, ParagraphClose, QString());
        line = Common::ReplaceString(line, QStringLiteral("&amp "), QStringLiteral("&"));
        if (line != lines[i])
            lines.Put(i, line);
    }
    StrngLst::DeleteExtraneousLines(lines);
}

} // namespace Cnvt2HTM
