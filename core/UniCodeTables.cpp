// ASCII text tables: finding them, switching their rule character between
// the internal and the editor form, and drawing them with box characters.
#include "core/UniCodeMarkup.h"

namespace UniCode {

namespace {

// The index numbers in ConvertTableToRTFUnicode rely on this order: 0 to 3 are the corners ┐┘┌└, 4
// and 5 the lines ─│, 6 the cross ┼, 7 to 10 the tees ┤├┬┴.
const char16_t kBoxDrawing[11] = {0x2510, 0x2518, 0x250C, 0x2514, 0x2500, 0x2502,
                                  0x253C, 0x2524, 0x251C, 0x252C, 0x2534};

constexpr QChar kHorizontal(0x2500);
constexpr QChar kVertical(0x2502);

qsizetype FirstNonBlank(const QString &line)
{
    qsizetype i = 0;
    while (i < line.size() && line[i] == u' ')
        ++i;
    return i;
}

bool OnlyBlanksBefore(const QString &line, qsizetype column)
{
    for (qsizetype i = 0; i < column && i < line.size(); ++i)
        if (line[i] != u' ')
            return false;
    return true;
}

// The table whose marker stands at Column continues on Line.
bool ContinuesTable(const QString &line, qsizetype column, const QString &marker)
{
    // Text to the left of the border ends the table, and the size check keeps line[column] in
    // range. With the marker "+=" at column 2, both "  | a |" and "  +===+" continue the table.
    if (line.isEmpty() || line.size() <= column || !OnlyBlanksBefore(line, column))
        return false;
    return QStringView(line).mid(column, marker.size()) == marker || line[column] == u'|';
}

bool ConvertTables(TStringList &strings, QChar from, QChar to)
{
    bool converted = false;
    int first = 0;
    int last = 0;
    while (FindTable(strings, from, first, last)) {
        ConvertTableFormat(strings, first, last, to, from);
        converted = true;
        // The search goes on below the table just handled, so the loop moves forward even if a
        // line in it kept the old character.
        first = last + 1;
    }
    return converted;
}

} // namespace

QChar BoxDrawing(int index)
{
    return index >= 0 && index < 11 ? QChar(kBoxDrawing[index]) : kVertical;
}

// On input first is where the search starts; when the result is false, first and last are
// unchanged. The marker may stand anywhere in the opening line, and its column is where each later
// line must show its border. After a run of fewer than three lines the scan resumes at the very
// next line.
bool FindTable(const TStringList &strings, QChar c, int &first, int &last)
{
    const QString marker = QString(QLatin1Char('+')) + c;
    for (int i = std::max(first, 0); i < strings.Count(); ++i) {
        const qsizetype column = strings[i].indexOf(marker);
        if (column < 0)
            continue;
        int end = i + 1;
        while (end < strings.Count() && ContinuesTable(strings[end], column, marker))
            ++end;
        if (end - i >= 3) {
            first = i;
            last = end - 1;
            return true;
        }
    }
    return false;
}

// Only rules change, that is, lines whose first non-blank is "+"; rows opening with "|" stay as
// they are. Replacement stops at the first blank, so in "+--+ a-b" the text after the rule keeps
// its hyphen.
void ConvertTableFormat(TStringList &strings, int first, int last, QChar newChar, QChar oldChar)
{
    for (int i = std::max(first, 0); i <= last && i < strings.Count(); ++i) {
        QString line = strings[i];
        const qsizetype plus = FirstNonBlank(line);
        if (plus >= line.size() || line[plus] != u'+')
            continue;
        for (qsizetype k = plus + 1; k < line.size() && line[k] != u' '; ++k)
            if (line[k] == oldChar)
                line[k] = newChar;
        if (line != strings[i])
            strings.Put(i, line);
    }
}

bool ConvertTablesToEditorFormat(TStringList &strings)
{
    return ConvertTables(strings, QLatin1Char('='), QLatin1Char('-'));
}

bool ConvertTablesToInternalFormat(TStringList &strings)
{
    return ConvertTables(strings, QLatin1Char('-'), QLatin1Char('='));
}

// Start, junction and end are BoxDrawing indexes for a "+" at the first, an inner and the last
// border. "+==+==+" with 2, 9 and 0 becomes "┌──┬──┐". Indentation is kept, and whatever follows
// the last border is dropped.
void ConvertTableLineToRtfUnicode(const QString &line, int start, int junction, QString &result, int end)
{
    const qsizetype first = FirstNonBlank(line);
    result = line.left(first);
    qsizetype lastBorder = -1;
    for (qsizetype i = line.size() - 1; i >= first; --i)
        if (line[i] == u'+' || line[i] == u'|') {
            lastBorder = i;
            break;
        }
    if (lastBorder < 0)
        return;
    for (qsizetype i = first; i <= lastBorder; ++i) {
        const QChar c = line[i];
        if (i == first)
            result += c == u'+' ? BoxDrawing(start) : kVertical;
        else if (i == lastBorder)
            result += c == u'+' ? BoxDrawing(end) : kVertical;
        else if (c == u'+')
            result += BoxDrawing(junction);
        else if (c == u'=')
            result += kHorizontal;
        else if (c == u'|')
            result += kVertical;
        else
            result += c;
    }
}

bool ConvertTableToRTFUnicode(TStringList &strings)
{
    bool drawn = false;
    int first = 0;
    int last = 0;
    while (FindTable(strings, QLatin1Char('='), first, last)) {
        for (int i = first; i <= last; ++i) {
            QString drawnLine;
            // The top rule takes ┌┬┐, the bottom rule └┴┘ and the lines between ├┼┤. Cell rows get
            // the middle set too, but their "|" borders become │ whatever the indexes are.
            if (i == first)
                ConvertTableLineToRtfUnicode(strings[i], 2, 9, drawnLine, 0);
            else if (i == last)
                ConvertTableLineToRtfUnicode(strings[i], 3, 10, drawnLine, 1);
            else
                ConvertTableLineToRtfUnicode(strings[i], 8, 6, drawnLine, 7);
            strings.Put(i, drawnLine);
        }
        drawn = true;
        first = last + 1;
    }
    return drawn;
}

} // namespace UniCode
