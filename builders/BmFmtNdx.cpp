// The index entries of a note set: its notes are read in file order, each
// index marker becomes one entry, and the aliases named in the markers give
// the alias lists. The sorting and formatting steps are in BmFmtNdxFormat.
#include "builders/BmFmtNdx.h"

#include "builders/ParagraphNumbers.h"
#include "builders/ToolModule.h"
#include "compiler/BuildServices.h"
#include "compiler/SysTool.h"
#include "compiler/SysToolActions.h"
#include "core/CommonMarkup.h"
#include "core/CommonNoteSets.h"
#include "core/DllMisc.h"
#include "engine/DLLNotes.h"
#include "notes/SermonFormat.h"
#include "platform/StringList.h"

#include <QFileInfo>
#include <algorithm>

namespace BmFmtNdx {

namespace {

// The mark of a first paragraph. In a sermon collection the walk expects one comment marker and at
// least one index marker in the note before the line that holds it, and logs a warning otherwise.
const QString kFirstParagraphMark = QStringLiteral("\\!\\@1.\\@\\!");

// Drops a blank when the output already ends in one, so a run of blanks shrinks to a single one.
// Tabs and other white space pass through unchanged.
QString reduceBlanks(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u' ' && out.endsWith(u' '))
            continue;
        out += c;
    }
    return out;
}

bool isDigits(const QString &text)
{
    // all_of is true for an empty range, so an empty text has to be turned away first.
    if (text.isEmpty())
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The characters an alias name may consist of after its "=" mark. A blank or comma ends the name,
// which is why a name of several words is written with "_".
bool isAliasCharacter(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'(' || c == u')'; }

// The text of a marker line after its marker token.
QString afterMarker(const QString &line)
{
    const DllMisc::TTokenSpan first = DllMisc::FindToken(line, 1, DllMisc::IsTokenSeparator);
    return first.start < 0 ? QString() : line.mid(first.start + first.length);
}

void sortAliases(QStringList &list)
{
    std::stable_sort(list.begin(), list.end(), [](const QString &a, const QString &b) { return CompareAlias(a, b) < 0; });
    // Only exact repeats are dropped. Spellings that differ in letter case compare equal in the
    // sort but both stay in the list, and MarkAlias checks the spelling again after its search.
    list.erase(std::unique(list.begin(), list.end()), list.end());
}

// The walk over the lines of a set: one note's counters and the set's.
class TIndexWalk {
public:
    TIndexWalk(const QStringList &aliasNames, const TIndexRun &run) : m_aliasNames(aliasNames), m_run(run) {}

    QStringList Walk(const QStringList &lines)
    {
        for (const QString &raw : lines)
            Line(raw);
        // An entry stays open until a later line closes it, so the last one of the set has to be
        // stored here.
        DoIndexNote(m_pending, m_entries);
        // Places are padded with zeros, so sorting as text puts the entries of one key and kind in
        // paragraph order. ExpandIndexDuplicates depends on this when a "*" description takes over
        // the one before it.
        m_entries.sort(Qt::CaseInsensitive);
        return m_entries;
    }

private:
    QString tail(int lineNo, const QString &line) const
    {
        return " at Note.Para Id " + m_header + "." + m_paragraph + " Note Line No: " + QString::number(lineNo)
            + " ->> " + line;
    }

    void newNote(const QString &line)
    {
        // The counters still belong to the note that has just ended, so this check has to come
        // before they are reset.
        if (m_run.SermonCollection && m_publishers > 0 && m_publications == 0)
            SysTool::SysLog("Misplaced Publication Marker in Sermon " + m_header, miWarning);
        m_header = line.left(5);
        m_lineIndex = 0;
        m_paragraph = QStringLiteral("0");
        m_comments = m_indexMarkers = m_publishers = m_publications = 0;
        m_place = QStringLiteral("0");
        m_sermonNo.clear();
    }

    // The order of the tests decides what a line does. Comment lines leave first, then the marker
    // counters are kept and a header resets them, and what remains closes, opens or extends the
    // pending entry.
    void Line(const QString &raw)
    {
        const QString line = raw.trimmed();
        ++m_setLine;
        if (m_setLine % 1000 == 0)
            SysTool::SysStatus("Line: " + QString::number(m_setLine));
        // The header test gets the line untrimmed, while the other tests see the trimmed one. The
        // header itself is not counted: newNote sets the counter to 0, so the line after it is
        // number 1.
        const bool header = DLLNotes::IsHeaderLine(raw);
        if (!header)
            ++m_lineIndex;
        if (line.contains(QLatin1String("&&& Comment"))) {
            ++m_comments;
            if (m_run.SermonCollection && line.contains(kFirstParagraphMark))
                SysTool::SysLog("Misplaced Comment Marker" + tail(m_lineIndex, line), miWarning);
            // A comment line neither closes nor extends the pending entry.
            return;
        }
        if (m_run.SermonCollection) {
            const QString &marker = m_run.PublisherMarker;
            // A line that has the marker directly after "!!" is not counted as a publisher line.
            if (!marker.isEmpty() && line.contains(marker) && !line.contains("!!" + marker))
                ++m_publishers;
            if (line.contains(QLatin1String("&&& Publications")))
                ++m_publications;
        }
        // Resetting here, after the counting above, keeps whatever a header line contains out of
        // the new note's counters.
        if (header)
            newNote(line);
        if (m_run.SermonCollection && line.contains(kFirstParagraphMark)) {
            if (m_comments != 1)
                SysTool::SysLog("Missing Comment Marker" + tail(m_lineIndex + 1, line), miWarning);
            if (m_indexMarkers == 0)
                SysTool::SysLog("Missing Sermon Index" + tail(m_lineIndex + 1, line), miWarning);
        }
        if (line.isEmpty()) {
            // A blank line ends an index entry.
            DoIndexNote(m_pending, m_entries);
            return;
        }
        const QString paragraph = ParagraphNumbers::GetParagraphNumber(line);
        if (!paragraph.isEmpty()) {
            m_paragraph = paragraph;
            // Five digits make text order equal to number order: paragraph "12" becomes "00012".
            // An entry that is still open keeps its old place, because that was written into its
            // text when it was opened.
            m_place = paragraph.rightJustified(5, u'0');
        } else if (IsSermonNo(line) && m_sermonNo.isEmpty()) {
            // The first sermon number of a note holds until the next header clears it; number 12
            // becomes the place prefix "0012.".
            m_sermonNo = GetSermonNo(line).rightJustified(4, u'0') + u'.';
        } else if (Common::IsDocumentFlowControl(line) || isDigits(line.left(5))) {
            // Flow control lines and lines that begin with five digits end the entry. A line of
            // fewer than five characters also counts when it consists of digits.
            DoIndexNote(m_pending, m_entries);
        } else if (Common::IsNoteIndexMarker(line)) {
            Marker(line);
        } else {
            if (IsInvalidNoteIndexMarker(line))
                SysTool::SysLog("Possible corrupted index marker" + tail(m_lineIndex + 1, line), miWarning);
            // Other text extends an open entry. With none open it is plain note text and is passed
            // over.
            if (!m_pending.isEmpty())
                m_pending += line;
        }
    }

    // Turns one marker line into the pending entry. The first separator found decides the kind: a
    // hyphen makes a reference entry, a star a subject entry. The entry is stored later by
    // DoIndexNote, when a following line or the end of the walk closes it.
    void Marker(const QString &line)
    {
        ++m_indexMarkers;
        DoIndexNote(m_pending, m_entries);
        const QString text = afterMarker(line);
        // A hyphen after a blank is preferred, so "Self-denial - his cross" is split after
        // "Self-denial" and not inside it. Any other hyphen serves when there is no such one.
        qsizetype hyphen = text.indexOf(QLatin1String(" -"));
        hyphen = hyphen >= 0 ? hyphen + 1 : text.indexOf(u'-');
        // A star separates only when a blank stands before it. Adding 1 moves from the blank to
        // the star itself.
        qsizetype star = text.indexOf(QLatin1String(" *"));
        star = star >= 0 ? star + 1 : -1;
        if (hyphen < 0 && star < 0) {
            SysTool::SysLog("Missing \"*\" or \"-\" in IndexNote" + tail(m_lineIndex + 1, line), miWarning);
            m_pending = text;
            return;
        }
        const qsizetype end = text.size();
        // A missing separator counts as standing at the end of the text, so the comparison below
        // also works when just one of the two is present.
        const qsizetype h = hyphen < 0 ? end : hyphen;
        const qsizetype s = star < 0 ? end : star;
        const bool reference = h < s;
        QString description;
        QString key;
        // The alias marks of the key text name aliases; the key itself is
        // the text without them ("_" stands for a blank).
        QString keyText = text.left(reference ? h : s);
        keyText.remove(u'=');
        keyText.replace(u'_', u' ');
        if (reference) {
            key = DoSortKey(keyText);
            MarkAlias(m_aliasNames, text.mid(h + 1).trimmed(), description);
        } else {
            key = DoSortKey(keyText);
            description = DoIndexNoteText(text);
        }
        if (description.isEmpty())
            description = m_pendingDescription;
        else
            m_pendingDescription = QStringLiteral("ToDo");
        // With sermon 12 and paragraph 3 the place is "0012.00003"; without a sermon number it is
        // "00003".
        const QString place = m_sermonNo + m_place;
        // The description gets no closing quote. ExpandIndexDuplicates relies on this, since it
        // replaces a "*" description by cutting off the last character. The number after the
        // hyphen counts the lines given to the walk, which are already joined, so it is no line
        // number of a note file.
        if (reference)
            m_pending = u'"' + key + "\" // " + place + u'-' + QString::number(m_setLine) + " \"" + description;
        else
            m_pending = u'"' + key + "\" $$ " + place + " \"" + description;
    }

    // Both are references, so the alias names and the run data must outlive the walk.
    const QStringList &m_aliasNames;
    const TIndexRun &m_run;
    QStringList m_entries;
    // The open entry; empty means that none is open.
    QString m_pending, m_pendingDescription;
    int m_setLine = 0;
    // per note
    QString m_header;
    int m_lineIndex = 0;
    QString m_paragraph = QStringLiteral("0");
    int m_comments = 0, m_indexMarkers = 0, m_publishers = 0, m_publications = 0;
    QString m_place = QStringLiteral("0");
    QString m_sermonNo;
};

} // namespace

// ---------------------------------------------------------------- entries

bool IsSermonNo(const QString &line) { return DllMisc::Token(line, 1) == QLatin1String("\\!No."); }

// Reads the leading digits of the second token, so "12." gives "12". Without digits the result is
// empty, and the walk then pads it to "0000.".
QString GetSermonNo(const QString &line)
{
    const QString second = DllMisc::Token(line, 2);
    qsizetype n = 0;
    while (n < second.size() && second[n] >= u'0' && second[n] <= u'9')
        ++n;
    return second.left(n);
}

// A first token made up entirely of "&" but not of exactly three, such as "&&" or "&&&&", is taken
// as a mistyped marker.
bool IsInvalidNoteIndexMarker(const QString &line)
{
    const QString first = DllMisc::Token(line, 1);
    if (first.isEmpty() || first == QLatin1String("&&&"))
        return false;
    return std::all_of(first.begin(), first.end(), [](QChar c) { return c == u'&'; });
}

// Gives keys a form that sorts as text. "Grace" becomes "Grace 00", then "Grace %00", and is
// filled with "~" before the "%" up to 20 characters. "Grace 5" ends in "%05", so it sorts before
// "Grace 12" with "%12". FormatIndexNotes cuts the last three characters off again, which is why
// the padding must stay in front of them.
QString DoSortKey(const QString &keyText)
{
    QString key = keyText.trimmed();
    const QStringList tokens = key.split(u' ', Qt::SkipEmptyParts);
    if (!tokens.isEmpty() && tokens.size() < key.size()) {
        const QString &last = tokens.last();
        if (isDigits(last) && last.size() == 1)
            key.insert(key.size() - 1, u'0');
        else if (!isDigits(last))
            key += QLatin1String(" 00");
    }
    key.insert(std::max<qsizetype>(0, key.size() - 2), u'%');
    // A key that already has 20 characters or more is left at its length.
    while (key.size() < 20)
        key.insert(std::max<qsizetype>(0, key.size() - 3), u'~');
    return key;
}

QString DoIndexNoteText(const QString &text)
{
    const QString trimmed = text.trimmed();
    const qsizetype star = trimmed.indexOf(u'*');
    if (star < 0)
        return trimmed;
    // Blanks, stars and digits before the star are dropped with it. "Grace 101 * , See Free
    // Grace*" becomes "Grace , See Free Grace*", which removes the running number that
    // FormatIndexNotes puts into its suggested markers.
    qsizetype from = star;
    while (from > 0 && (trimmed[from - 1] == u' ' || trimmed[from - 1] == u'*' || trimmed[from - 1].isDigit()))
        --from;
    return trimmed.left(from) + trimmed.mid(star + 1);
}

void DoIndexNote(QString &entry, QStringList &indexList)
{
    if (entry.isEmpty())
        return;
    QString stored = reduceBlanks(entry).trimmed();
    if (stored.endsWith(u'.'))
        stored.chop(1);
    // The padding turns into blanks only now, after reduceBlanks has run; as blanks it would have
    // been collapsed and the key would lose its fixed width.
    stored.replace(u'~', u' ');
    indexList << stored;
    entry.clear();
}

void MakeSingleLineIndexEntries(QStringList &lines)
{
    // Going from the bottom up, the removals happen below the current line and leave the lines
    // still to be visited in place. The last line has nothing to join, so the loop starts one
    // before it.
    for (qsizetype i = lines.size() - 2; i >= 0; --i) {
        if (!Common::IsNoteIndexMarker(lines[i]))
            continue;
        while (i + 1 < lines.size()) {
            const QString &next = lines[i + 1];
            // Blanking these characters makes a line that consists of nothing else, such as a
            // ruled line, count as empty and end the entry. The joined text itself comes from the
            // unchanged line.
            QString look = next;
            for (QChar &c : look)
                if (c == u'\\' || c == u'-' || c == u'+' || c == u'=')
                    c = u' ';
            look = look.trimmed();
            if (look.isEmpty() || DLLNotes::IsHeaderLine(next) || Common::IsBatchSeparator(next)
                || IsInvalidNoteIndexMarker(next) || Common::IsNoteIndexMarker(next))
                break;
            lines[i] = reduceBlanks(lines[i] + u' ' + next.trimmed());
            lines.removeAt(i + 1);
        }
    }
}

QStringList MergeNote(const QString &module)
{
    QStringList lines;
    Common::TNoteSetModule found;
    // The catalogue search is a hook that may be unset; both that and an unknown module give an
    // empty list.
    if (!Common::NoteSetCatalogue().FindModule || !Common::NoteSetCatalogue().FindModule(module, found))
        return lines;
    const QStringList files = Common::GetNoteFileNames(module);
    const QString highest = QString::number(files.size() - 1);
    // The first file is the control file, whose name looks like a note
    // file's but which holds no notes.
    for (qsizetype i = 1; i < files.size(); ++i) {
        const QString name = QFileInfo(files[i]).fileName();
        if (!Common::IsNoteTextFile(name, found.NoteType))
            continue;
        SysTool::SysStatus(name + u' ' + QString::number(i) + u'/' + highest);
        QStringList fileLines;
        if (!BuildServices::LoadFromFile(fileLines, files[i])) {
            // An unreadable file is logged and left out, and the remaining files are still read.
            SysTool::SysLog("Unable to read " + files[i], miError);
            continue;
        }
        lines += fileLines;
    }
    return lines;
}

QStringList CollectIndexEntries(const QStringList &lines, const QStringList &aliasNames, const TIndexRun &run)
{
    TIndexWalk walk(aliasNames, run);
    return walk.Walk(lines);
}

// ---------------------------------------------------------------- aliases

int CompareAlias(const QString &a, const QString &b)
{
    QString left = a, right = b;
    left.replace(u'-', u'!');
    right.replace(u'-', u'!');
    return TStringList::CompareText(left, right);
}

// The name itself stays in Text and only its "=" goes, so repeated calls move from mark to mark.
// "=John_Smith -" gives the alias "John Smith" and leaves "John_Smith -". An "=" with no name
// character after it also gives an empty alias, which ends the loop in CreateAliasList.
void ExtractAlias(QString &text, QString &alias)
{
    alias.clear();
    const qsizetype mark = text.indexOf(u'=');
    if (mark < 0)
        return;
    text.remove(mark, 1);
    qsizetype end = mark;
    while (end < text.size() && isAliasCharacter(text[end]))
        ++end;
    alias = text.mid(mark, end - mark);
    alias.replace(u'_', u' ');
    alias = alias.trimmed();
}

QString ExtractKey(const QString &text)
{
    const qsizetype dash = text.indexOf(QLatin1String(" -"));
    QString key = (dash < 0 ? text : text.left(dash)).trimmed().mid(3).trimmed();
    if (!key.isEmpty() && key.back().isDigit())
        key.chop(1);
    return key.isEmpty() ? QStringLiteral("???") : key;
}

QStringList CreateAliasList(const QStringList &lines)
{
    QStringList pairs;
    for (const QString &line : lines) {
        if (!Common::IsNoteIndexMarker(line) || !line.contains(u'='))
            continue;
        QString text = line;
        // The "\\@" codes go first, since one between "=" and the name would end the name at once.
        text.remove(QLatin1String("\\@"));
        QStringList aliases;
        QString alias;
        for (;;) {
            ExtractAlias(text, alias);
            if (alias.isEmpty())
                break;
            aliases << alias;
        }
        // The key is taken after the loop, when the alias marks that were found are gone from the
        // text.
        const QString key = ExtractKey(text);
        for (QString name : std::as_const(aliases)) {
            if (name == key)
                name += "?\?\?<" + line.trimmed() + u'>';
            // The pair is stored in both directions, so the first tokens of the list cover the
            // keys as well as the aliases. CreateAlias builds its name list from just those.
            pairs << u'"' + key + "\" \"" + name + u'"';
            pairs << u'"' + name + "\" \"" + key + u'"';
        }
    }
    sortAliases(pairs);
    return pairs;
}

QStringList CreateAlias(const QStringList &aliasPairs)
{
    QStringList names;
    for (const QString &pair : aliasPairs)
        names << DllMisc::Token(pair, 1);
    // FindAliasName does a binary search, so the names must be in CompareAlias order. The order of
    // the pairs is not enough, as their quotes and second names took part in it.
    sortAliases(names);
    return names;
}

int FindAliasName(const QStringList &aliasNames, const QString &name)
{
    // The list is in CompareAlias order; a name at index 0 is found like any
    // other, and a miss is -1.
    const auto it = std::lower_bound(aliasNames.begin(), aliasNames.end(), name,
                                     [](const QString &a, const QString &b) { return CompareAlias(a, b) < 0; });
    // lower_bound gives the first name that is not smaller, which may be a different one.
    if (it == aliasNames.end() || CompareAlias(*it, name) != 0)
        return -1;
    return int(it - aliasNames.begin());
}

// Puts "@" before the words of Text that are alias names. The search runs on a copy in which other
// characters become blanks one for one, so a position found there is valid in Result too.
void MarkAlias(const QStringList &aliasNames, const QString &text, QString &result)
{
    result = text;
    QString work = text;
    for (QChar &c : work)
        if (!c.isLetterOrNumber() && c != u'(' && c != u')' && c != u'-')
            c = u' ';
    QList<qsizetype> marks;
    qsizetype i = 0;
    while (i < work.size()) {
        while (i < work.size() && work[i] == u' ')
            ++i;
        const qsizetype start = i;
        while (i < work.size() && work[i] != u' ')
            ++i;
        if (i == start)
            break;
        const int found = FindAliasName(aliasNames, work.mid(start, i - start));
        if (found < 0)
            continue;
        const QString &name = aliasNames[found];
        // The search ignores letter case, but a word is marked only when it is spelled like the
        // list entry.
        if (result.mid(start, name.size()) != name)
            continue;
        // A name right after "=" already carries a mark, and one after "_" is part of a longer
        // name.
        if (start > 0 && (result[start - 1] == u'=' || result[start - 1] == u'_'))
            continue;
        // This covers a mark with a two-character code in between, as in "=\\@Grace".
        if (start >= 3 && result[start - 3] == u'=')
            continue;
        marks << start;
    }
    // Inserting from the last position back keeps the earlier positions valid. The "=" marks are
    // removed only afterwards, because the tests above need them.
    for (qsizetype m = marks.size() - 1; m >= 0; --m)
        result.insert(marks[m], u'@');
    result.remove(u'=');
    result = result.trimmed();
    result.replace(u'_', u' ');
}

// ---------------------------------------------------------------- the action

bool BuildIndexForNoteSet()
{
    if (!IsSysTools())
        return false;
    TSystemTools &runner = *SystemTools;
    Common::TNoteSetModule found;
    QStringList files;
    if (!ToolModule::FindNoteSet(runner.SourcePathText, found, files))
        return false;
    const QString module = ToolModule::NameOf(runner.SourcePathText);
    // The file names are appended directly to this folder, so it has to end in a separator. Taking
    // the first file requires that FindNoteSet filled the list.
    const QString folder = SysTool::DirectoryName(QFileInfo(files.first()).path());

    QStringList lines = MergeNote(module);
    // Joining comes first, because an alias mark may stand on a continuation line. The alias names
    // must then be complete before the entries are built, since a description may mention an alias
    // defined later in the set.
    MakeSingleLineIndexEntries(lines);
    const QStringList aliasPairs = CreateAliasList(lines);
    const QStringList aliasNames = CreateAlias(aliasPairs);
    TIndexRun run;
    run.SermonCollection = SermonFormat::IsSpurgeonSermon(found.Abbr);
    // The tool's own parameters go before the control parameters, and the first word is the
    // marker.
    run.PublisherMarker = DllMisc::Token(runner.Parms.isEmpty() ? runner.ControlParmsText : runner.Parms, 1);
    const QStringList entries = CollectIndexEntries(lines, aliasNames, run);
    if (!WriteIndexFiles(entries, aliasPairs, folder)) {
        SysTool::SysLog("Unable to write the index files in " + folder, miError);
        return false;
    }
    SysTool::SysLog("Index entries: " + QString::number(entries.size()) + " written to " + folder + "Index.Fmt",
                    miBoth);
    return true;
}

void RegisterBuilder()
{
    SysTool::RegisterBuilder(TProgram::pgBuildIndexForNoteset, [](TSystemTools &t) {
        // A failed build is passed on to the runner as a critical error.
        if (!BuildIndexForNoteSet())
            t.CriticalError = true;
    });
}

} // namespace BmFmtNdx
