/*
 * Prepares raw HTML or XML text and offers small text helpers to the later steps. FormatCommands
 * rebuilds the whole document in passes: characters are normalised and tags set apart, empty
 * pieces dropped, marked line breaks made real, and conditional blocks cut out. IsHTML only looks
 * at the lines, while FormatForeignVerseReferences works on the text of one paragraph. IsLineBlank
 * accepts an index outside the list, so callers may ask about neighbours without a bounds check.
 */
#include "builders/Html2kyvPrepare.h"

#include "builders/Html2kyvTags.h"

namespace Html2kyv {

namespace {

constexpr QChar kDel(0x7F);

// Nothing but DEL characters (or nothing at all).
bool HoldsNothing(const QString &line)
{
    for (QChar c : line)
        if (c != kDel)
            return false;
    return true;
}

bool IsConditionalEnd(const QString &line)
{
    return line == QStringLiteral("<![endif]\u2014>") || line == QLatin1String("<![endif]>");
}

bool IsConditionalStart(const QString &line)
{
    return line.startsWith(QStringLiteral("<!\u2014[if ")) || line.startsWith(QLatin1String("<![if "));
}

} // namespace

void FormatCommands(TStringList &lines)
{
    const QString source = lines.Text();
    QString text;
    text.reserve(source.size() + source.size() / 8);
    bool inTag = false;
    for (QChar c : source) {
        switch (c.unicode()) {
        case 0:
            text += u' ';
            break;
        case u'\r':
            if (text.isEmpty() || text.back() != u' ')
                text += u' ';
            // A blank already at the end is reused, so "a" and "a " before a break both give "a",
            // DEL, blank. Inside a tag only the blank is kept, which holds a tag written over
            // several lines together on one.
            if (!inTag) {
                // The source's line break survives as DEL + blank.
                text.back() = kDel;
                text += u' ';
            }
            break;
        case u'\n':
        case 0xAD:
            break;
        case u'<':
            text += QStringLiteral("\r\n<");
            inTag = true;
            break;
        case u'>':
            text += QStringLiteral(">\r\n");
            inTag = false;
            break;
        default:
            text += c;
        }
    }
    TStringList split;
    split.SetText(text);
    QString kept;
    kept.reserve(text.size());
    for (int i = 0; i < split.Count(); ++i) {
        const QString &line = split[i];
        if (HoldsNothing(line))
            continue;
        // DEL turns into a real break only here, after the first split, so SetText below cuts the
        // text a second time at the breaks of the source.
        for (QChar c : line)
            kept += c == QChar(0xA0) ? QChar(u' ') : c == kDel ? QChar(u'\n') : c;
        kept += u'\n';
    }
    TStringList result;
    result.SetText(kept);
    // Conditional blocks, walked from the end so that nested ones go with
    // the block around them.
    int depth = 0;
    for (int i = result.Count() - 1; i >= 0; --i) {
        const QString line = result[i];
        if (IsConditionalEnd(line))
            ++depth;
        // The start line is deleted as well, since the depth was still above zero on entry. A
        // start with no end below it is met at depth 0 and stays.
        if (depth > 0) {
            if (IsConditionalStart(line))
                --depth;
            result.Delete(i);
        }
    }
    lines.SetLines(result.ToQStringList());
}

bool IsHTML(const TStringList &lines)
{
    for (int i = 0; i < lines.Count() && i < 11; ++i) {
        const QString line = lines[i].trimmed();
        if (!line.startsWith(u'<'))
            continue;
        // A tag that is not closed on its line is read to the end of the line, so a first tag
        // broken over two lines is still recognised.
        qsizetype end = line.indexOf(u'>');
        if (end < 0)
            end = line.size();
        const QString inner = line.mid(1, end - 1).section(u' ', 0, 0, QString::SectionSkipEmpty).toLower();
        for (int state = 1; state <= kTagCount; ++state)
            if (inner == TagName(state))
                return true;
    }
    return false;
}

bool IsLineBlank(const TStringList &lines, int index)
{
    return index < 0 || index >= lines.Count() || lines[index].trimmed().isEmpty();
}

QString FormatForeignVerseReferences(const QString &text)
{
    QString s = text;
    s.remove(QStringLiteral("\\~\\~"));
    s.remove(QStringLiteral("\\^\\^"));
    const QString joint = QStringLiteral("} {+");
    // In " {Mt 5} {+3.4+}" the joint is found at 6 and the end mark at 13. The part between
    // becomes ":3,4", then the brace before "Mt" goes, which leaves " Mt 5:3,4". Each pass
    // shortens the text, so the loop ends.
    for (qsizetype p = s.indexOf(joint); p >= 0; p = s.indexOf(joint)) {
        qsizetype end = s.indexOf(QLatin1String("+}"), p + joint.size());
        if (end >= 0)
            s.remove(end, 2);
        else
            end = s.size();
        // The verses: points between numbers become commas.
        QString verses;
        const QString group = s.mid(p + joint.size(), end - p - joint.size());
        for (qsizetype i = 0; i < group.size(); ++i) {
            const QStringView rest = QStringView(group).mid(i);
            // The blank is dropped and the letters are copied with their point, so "3.4 ff." gives
            // "3,4ff." and not "3,4 ff,".
            if (group[i] == u' ' && (rest.startsWith(QLatin1String(" f.")) || rest.startsWith(QLatin1String(" ff.")))) {
                const qsizetype point = group.indexOf(u'.', i);
                verses += group.mid(i + 1, point - i);
                i = point;
                continue;
            }
            verses += group[i] == u'.' ? QChar(u',') : group[i];
        }
        s.replace(p, end - p, u':' + verses);
        const qsizetype open = s.lastIndexOf(QLatin1String(" {"), p);
        if (open >= 0)
            s.remove(open + 1, 1);
    }
    return s;
}

} // namespace Html2kyv
