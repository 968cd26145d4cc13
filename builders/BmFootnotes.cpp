/*
 * Gathers the text in braces from the merged lines of a note set, sorts it by the work cited and
 * lists it with its place in the set. TExtractor reads the lines in order and carries an open
 * footnote over from one line to the next; a closed one is filtered, has its numbers padded and,
 * when starred, gets a sort key that is cut off again after sorting. FootNoteSortCheck then
 * compares neighbours, so it needs the sorted list with the keys gone. Faults in the text are
 * logged or marked in the list and don't stop the run.
 */
#include "builders/BmFootnotes.h"

#include "builders/BmFmtNdx.h"
#include "builders/ToolModule.h"
#include "compiler/BuildServices.h"
#include "compiler/SysTool.h"
#include "compiler/SysToolActions.h"
#include "core/CommonNoteSets.h"
#include "platform/StringList.h"

#include <QFileInfo>
#include <algorithm>

namespace BmFootnotes {

namespace {

// Characters inside the value become blanks too, not just those at its ends: "012-014," with ".,-"
// gives "012 014", the seven-character form that keyValue keeps whole.
QString cleanValue(QString value, const QString &blanks)
{
    for (QChar &c : value)
        if (blanks.contains(c))
            c = u' ';
    return value.trimmed();
}

// Gives a number and a range the same width: "012" becomes "012 000" and sorts before "012 014".
// An empty value stays empty, and what goes past seven characters is cut.
QString keyValue(QString value)
{
    if (value.size() == 3)
        value += QLatin1String(" 000");
    return value.left(7);
}

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The token that holds the line's first ":", up to a blank or "}".
QString citationOf(const QString &line)
{
    // The line must hold a ":", or end would start at -1 and index outside the string;
    // FootNoteSortCheck tests for it first. With no blank before the colon, start becomes 0.
    const qsizetype colon = line.indexOf(u':');
    const qsizetype start = line.lastIndexOf(u' ', colon) + 1;
    qsizetype end = colon;
    while (end < line.size() && line[end] != u' ' && line[end] != u'}')
        ++end;
    return line.mid(start, end - start);
}

// The work a line cites: up to its first comma when that begins ", l.",
// else up to its second comma.
QString workOf(const QString &line)
{
    // "{Title, l. 001. c. 002." gives "{Title", while "{Title, Part, c. 002." gives "{Title,
    // Part".
    const qsizetype first = line.indexOf(u',');
    if (first < 0)
        return line;
    if (line.mid(first, 4) == QLatin1String(", l."))
        return line.left(first);
    const qsizetype second = line.indexOf(u',', first + 1);
    return second < 0 ? line : line.left(second);
}

// Holds the state of one pass. m_open and m_footnote outlive a call of Line, which is how a
// footnote can span lines. Run resets nothing, so take a new object for another list.
class TExtractor {
public:
    QStringList Run(const QStringList &lines)
    {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if ((i + 1) % 1000 == 0)
                SysTool::SysStatus("Line: " + QString::number(i + 1));
            Line(lines[i], int(i + 1));
        }
        // Stable, so lines that compare equal stay in text order. The key is cut up to "$$"
        // afterwards; the warnings that GetSortKey puts behind "$$" stay visible at the start of
        // the line.
        std::stable_sort(m_out.begin(), m_out.end(),
                         [](const QString &a, const QString &b) { return TStringList::CompareText(a, b) < 0; });
        for (QString &line : m_out) {
            const qsizetype key = line.indexOf(QLatin1String("$$"));
            if (key >= 0)
                line.remove(0, key + 2);
        }
        return m_out;
    }

private:
    void Line(const QString &line, int setIndex)
    {
        // A line that doesn't start with a blank is a note header, and its first five characters
        // name the note.
        if (!line.isEmpty() && line[0] != u' ') {
            m_note = line.left(5);
            m_lineIndex = 0;
            return;
        }
        // A line break inside an open footnote counts as a blank, or the words on both sides would
        // run together.
        if (m_open)
            m_footnote += u' ';
        if (line.contains(QLatin1String(">>")) && !line.contains(QLatin1String(">>}")))
            SysTool::SysLog("Invalid Xref at: " + QString::number(setIndex) + u' ' + line, miError);
        ++m_lineIndex;
        if (line.size() < 2)
            return;
        // Starts at 1 because position 0 is the blank that marks a text line.
        for (qsizetype c = 1; c < line.size(); ++c) {
            const QChar ch = line[c];
            if (ch == u'{') {
                if (m_open)
                    SysTool::SysLog("Double {...{ at: " + m_note + u':' + QString::number(m_lineIndex) + u' ' + m_footnote
                                        + " <" + line + u'>',
                                    miError);
                // A second "{" starts afresh: the text collected so far appears in the log message
                // but isn't filed.
                m_footnote = QStringLiteral("{");
                m_open = true;
            } else if (ch == u'}') {
                if (!m_open) {
                    SysTool::SysLog("Missing {...at: " + m_note + u':' + QString::number(m_lineIndex), miError);
                    continue;
                }
                m_footnote += QLatin1String("} ");
                // The place is that of the closing brace: note, line within the note, then the
                // 1-based position in the whole list, as in "00012:3/45".
                File(m_note + u':' + QString::number(m_lineIndex) + u'/' + QString::number(setIndex));
                m_open = false;
            } else if (m_open) {
                m_footnote += ch;
            }
        }
    }

    void File(const QString &where)
    {
        const QString place = u' ' + where;
        QString footnote = m_footnote;
        // SkipFootnote expects "}" as the last character, so the blank that Line adds after it is
        // trimmed here.
        if (SkipFootnote(footnote.trimmed()) || footnote.contains(u'#') || footnote.contains(QLatin1String("\\\\")))
            return;
        while (footnote.contains(QLatin1String("  ")))
            footnote.replace(QLatin1String("  "), QLatin1String(" "));
        QString fixed;
        // Padding comes before GetSortKey, whose fixed-width fields need three digits; as text, 10
        // would otherwise sort before 2.
        FixNumbers(footnote, fixed);
        footnote = fixed;
        const bool starred = footnote.contains(QLatin1String("{*"));
        const bool colon = footnote.contains(u':');
        // The rule kept here: a footnote with "{*" has a ":" or names the Internet, and one
        // without "{*" has no ":". Breaking it gives ERROR-1 or ERROR-2.
        if (starred && !colon && !footnote.contains(QLatin1String("Internet"))) {
            m_out << u' ' + footnote + place + " *** ERROR-1";
        } else if (starred || !colon) {
            if (footnote.size() > 1 && footnote[1] == u'*') {
                QString key;
                GetSortKey(footnote, key);
                // The star moves behind the text: "{*Title 012:034} " is listed as "{Title
                // 012:034}  * 00012:3/45" once the key is gone.
                m_out << key + u'{' + footnote.mid(2) + " *" + place;
            } else if (footnote.size() > 1 && footnote[1] == u'?') {
                m_out << u'{' + footnote.mid(2) + " ?" + place;
            } else {
                m_out << footnote + place;
            }
        } else {
            m_out << u' ' + footnote + u'*' + place + " *** ERROR-2";
        }
    }

    QStringList m_out;
    QString m_note, m_footnote;
    int m_lineIndex = 0;
    bool m_open = false;
};

} // namespace

// "{A12}" is skipped: one of four letters, then digits up to the brace. The length test asks for
// at least one digit, so "{A}" is kept.
bool SkipFootnote(const QString &text)
{
    if (text.size() < 4 || !QStringLiteral("AEKL").contains(text[1]) || !text.endsWith(u'}'))
        return false;
    for (qsizetype i = 2; i < text.size() - 1; ++i)
        if (!isDigit(text[i]))
            return false;
    return true;
}

// "{Title 5, 12:1234" becomes "{Title 005, 012:1234"; a run at position 0 is left as it is. The
// arguments must be two different strings, because result is cleared before text is read.
void FixNumbers(const QString &text, QString &result)
{
    result.clear();
    qsizetype i = 0;
    while (i < text.size()) {
        if (!isDigit(text[i])) {
            result += text[i++];
            continue;
        }
        const qsizetype start = i;
        while (i < text.size() && isDigit(text[i]))
            ++i;
        const QString run = text.mid(start, i - start);
        result += start > 0 && run.size() <= 2 ? run.rightJustified(3, u'0') : run;
    }
}

// "{*Title, l. 001. c. 002. 012:034}" gives "*Title,001 000002 000000 000012:034$$": title, book,
// chapter, section, reference. Words count as title until the first number mark or "(" token.
void GetSortKey(const QString &footnote, QString &key)
{
    const QStringList tokens = footnote.split(u' ', Qt::SkipEmptyParts);
    QString title, book, chapter, section, fourth, reference, warnings;
    bool started = false;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const QString &token = tokens[i];
        QString *value = nullptr;
        QString warning;
        if (token == QLatin1String("l.")) {
            value = &book;
            warning = QStringLiteral("~1~ ");
        } else if (token == QLatin1String("c.")) {
            value = &chapter;
            warning = QStringLiteral("~2~ ");
        } else if (token == QLatin1String("s.") || token == QLatin1String("v.") || token == QLatin1String("fr.")
                   || token == QLatin1String("ext.") || token == QLatin1String("int.")) {
            value = &section;
            warning = QStringLiteral("~3~ ");
        }
        if (value) {
            started = true;
            // Takes the number after the mark and steps over it. If the mark is the last token,
            // value() gives an empty string, which leads to a warning and not to a read past the
            // list.
            const QString next = tokens.value(++i);
            *value = cleanValue(next, QStringLiteral(".,-"));
            if (!next.endsWith(u'.'))
                warnings += warning + *value;
        } else if (token.startsWith(u'(')) {
            started = true;
            fourth = cleanValue(token, QStringLiteral("(),-"));
        } else if (token.contains(u':') && token.size() > 6) {
            reference = cleanValue(token, QStringLiteral("},-"));
            break;
        } else if (!started) {
            title += u' ' + token;
        } else if (!token.contains(QLatin1String("Internet"))) {
            warnings += "~4~ " + token;
        }
    }
    title = cleanValue(title, QStringLiteral("{"));
    // A missing part counts as 000, so a work cited without numbers sorts before its numbered
    // parts.
    for (QString *value : {&book, &chapter, &section})
        if (value->isEmpty())
            *value = QStringLiteral("000");
    key = title + keyValue(book) + keyValue(chapter) + keyValue(section) + keyValue(fourth) + reference + "$$" + warnings;
}

void FootNoteSortCheck(QStringList &lines)
{
    QString work, previous;
    bool started = false;
    for (QString &line : lines) {
        if (!line.contains(u':'))
            continue;
        const QString lineWork = workOf(line);
        const QString citation = citationOf(line);
        if (!started || lineWork != work) {
            started = true;
            work = lineWork;
            previous = citation;
            continue;
        }
        // Compares the common length, so "012:034" and "012:034-036" count as equal.
        const qsizetype n = std::min(citation.size(), previous.size());
        if (QString::compare(citation.left(n), previous.left(n), Qt::CaseInsensitive) < 0
            && !line.contains(QLatin1String("Internet")))
            line += QLatin1String(" ??? ");
        // previous moves on even after a flagged line: of 010:001, 005:001, 006:001 just the
        // second is flagged.
        previous = citation;
    }
}

QStringList ExtractFootnotes(const QStringList &lines)
{
    TExtractor extractor;
    return extractor.Run(lines);
}

bool ExtractFootnotesFromNoteSet()
{
    if (!IsSysTools())
        return false;
    Common::TNoteSetModule found;
    QStringList files;
    if (!ToolModule::FindNoteSet(SystemTools->SourcePathText, found, files))
        return false;
    const QString module = ToolModule::NameOf(SystemTools->SourcePathText);
    const QString folder = SysTool::DirectoryName(QFileInfo(files.first()).path());
    QStringList footnotes = ExtractFootnotes(BmFmtNdx::MergeNote(module));
    FootNoteSortCheck(footnotes);
    if (!BuildServices::SaveToFile(footnotes, folder + "Footnote.Dat")) {
        SysTool::SysLog("Unable to save " + folder + "Footnote.Dat", miError);
        return false;
    }
    SysTool::SysLog("Footnotes: " + QString::number(footnotes.size()) + " saved in " + folder + "Footnote.Dat", miBoth);
    return true;
}

void RegisterBuilder()
{
    SysTool::RegisterBuilder(TProgram::pgExtractFootnotesFromNoteset, [](TSystemTools &t) {
        if (!ExtractFootnotesFromNoteSet())
            t.CriticalError = true;
    });
}

} // namespace BmFootnotes
