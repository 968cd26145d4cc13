/*
 * Checks that every GK link stored for a verse of the analytical text names an existing lexicon
 * entry, and that this entry cites the verse in return. Both inputs are text exports cut into
 * records by "$$$" header lines; one is loaded into a table by verse number, the other into a
 * table by entry number. Both tables must be filled before the check runs over them. Findings go
 * to one common error list and, where they concern a link, also to the verse's own record, from
 * which a second file is made.
 */
#include "langtools/CheckGK.h"

#include "core/CommonMarkup.h"
#include "core/DllMisc.h"
#include "core/IOLibSignal.h"
#include "core/StrngLstFiles.h"
#include "core/debug.h"
#include "langtools/CCAT.h"
#include "platform/StringList.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace CheckGK {

namespace {

// A file without lines and a file that can't be read both give an empty list, so callers must look
// at ok to tell them apart.
QStringList GKLoad(const QString &fileName, bool &ok)
{
    TStringList lines;
    ok = QFile::exists(fileName) && StrngLst::LoadFromFile(lines, fileName);
    return ok ? lines.ToQStringList() : QStringList();
}

bool GKSave(const QStringList &lines, const QString &fileName)
{
    TStringList list;
    list.SetLines(lines);
    return StrngLst::SaveToFile(list, fileName, true);
}

bool IsHeader(const QString &line) { return line.startsWith(QStringLiteral("$$$")); }

} // namespace

// Takes links marked with § out of the check, so it has to run before LoadAnalyticalValues, which
// searches for "GK-" anywhere in a line and would find it behind the § too. Four blanks replace
// four characters, which keeps the line length.
void RemoveGKEntriesByKTZ(QStringList &lines)
{
    for (QString &line : lines)
        line.replace(QStringLiteral("§GK-"), QStringLiteral("    "));
}

// A reference without a book takes the last book named before it: "Gen 1:1, 2:3; Ex 3:4" is read
// as Gen 1:1, Gen 2:3 and Ex 3:4. References before the first book, and those for which
// VerseNumberOf gives no positive number, are left out. Verses keep their text order without
// repeats.
QList<int> GetVersesFromNote(const QString &text)
{
    static const QRegularExpression reference(QStringLiteral("(?:\\b([1-3]?[A-Z][a-z]{1,3})\\.?\\s+)?(\\d+):(\\d+)"));
    QList<int> verses;
    QSet<int> listed;
    QString book;
    for (auto it = reference.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!m.captured(1).isEmpty())
            book = m.captured(1);
        if (book.isEmpty())
            continue;
        const int verse = CCAT::VerseNumberOf(book + u' ' + m.captured(2) + u':' + m.captured(3));
        if (verse > 0 && !listed.contains(verse)) {
            listed.insert(verse);
            verses.append(verse);
        }
    }
    return verses;
}

// A link runs from "GK-" to the nearer of two backslashes or " @@ ", so "GK-12 @@ x GK-34"
// followed by two backslashes gives GK-12 and GK-34. A link with neither end mark stops the
// search.
QStringList GetGKLinks(const QString &text)
{
    QStringList links;
    qsizetype at = text.indexOf(QStringLiteral("GK-"));
    while (at >= 0) {
        const qsizetype bold = text.indexOf(QStringLiteral("\\\\"), at);
        const qsizetype marker = text.indexOf(QStringLiteral(" @@ "), at);
        qsizetype end = bold < 0 ? marker : marker < 0 ? bold : std::min(bold, marker);
        if (end < 0)
            break;
        links << text.mid(at, end - at).trimmed();
        at = text.indexOf(QStringLiteral("GK-"), end);
    }
    return links;
}

void LoadAnalyticalValues(const QStringList &lines, QStringList &errors, TAIndexes &verses)
{
    verses = TAIndexes(AnalyticalVerses + 1);
    int verse = -1;
    QString reference;
    QStringList links;
    // Files the links gathered so far under the current header. It runs when the next header
    // appears and once more after the loop, without which the last verse would be lost. A second
    // header for the same verse adds to its links instead of replacing them.
    const auto store = [&] {
        if (reference.isEmpty())
            return;
        if (verse < 1 || verse > AnalyticalVerses) {
            errors << QStringLiteral("Header outside the table: ") + reference;
            return;
        }
        verses[verse].Verse = reference;
        verses[verse].Entries << links;
    };
    for (const QString &line : lines) {
        if (IsHeader(line)) {
            store();
            reference = DllMisc::Token(line, 2) + u' ' + DllMisc::Token(line, 3);
            verse = CCAT::VerseNumberOf(reference);
            links.clear();
            continue;
        }
        const qsizetype at = line.indexOf(QStringLiteral("GK-"));
        if (at < 0)
            continue;
        // Links are taken only up to the first closing brace after the first "GK-"; a line without
        // that brace adds none.
        const qsizetype close = line.indexOf(u'}', at);
        if (close < 0)
            continue;
        for (const QString &token : line.mid(at, close - at).split(u' ', Qt::SkipEmptyParts))
            if (token.startsWith(QStringLiteral("GK-")))
                links << token;
    }
    store();
}

// The number is compared as text, so "08" would not match. LoadGKValues passes over everything
// before this header.
int FindFirstIndexEntry(const QStringList &lines)
{
    for (int k = 0; k < lines.size(); ++k)
        if (IsHeader(lines[k]) && DllMisc::Token(lines[k], 2) == QStringLiteral("8"))
            return k;
    return -1;
}

// Treats the lines up to the next header as one entry. The first word of an entry in use carries
// two backslashes; without them the entry is reported as unused and the result is false, yet it is
// still stored. A number outside the table adds an error and is skipped.
bool LoadGKValues(const QStringList &lines, QStringList &errors, TGIndexes &entries)
{
    entries = TGIndexes(LastGKEntry - FirstGKEntry + 1);
    bool sound = true;
    const int first = FindFirstIndexEntry(lines);
    if (first < 0)
        return false;
    for (int k = first; k < lines.size(); ++k) {
        if (!IsHeader(lines[k]))
            continue;
        const QString numberText = DllMisc::Token(lines[k], 2);
        const int number = numberText.toInt();
        int end = k + 1;
        while (end < lines.size() && !IsHeader(lines[end]))
            ++end;
        const QString firstLine = k + 1 < end ? lines[k + 1] : QString();
        const QString own = DllMisc::Token(firstLine, 1);
        if (!own.contains(QStringLiteral("\\\\")) && number < LastGKEntry + 1) {
            errors << QStringLiteral("Unused Entry at: ") + numberText + u' ' + firstLine;
            sound = false;
        }
        if (number < FirstGKEntry || number > LastGKEntry) {
            errors << QStringLiteral("Header outside the table: ") + lines[k];
            k = end - 1;
            continue;
        }
        const QString body = lines.mid(k + 1, end - k - 1).join(u' ');
        TGIndex &entry = entries[number - FirstGKEntry];
        entry.NoteNmbr = numberText;
        entry.Entry = QString(own).remove(QStringLiteral("\\\\"));
        entry.Verses = GetVersesFromNote(body);
        entry.GKLinks = GetGKLinks(body);
        // Stops one line short of the next header, because the loop's own step then lands on it.
        k = end - 1;
    }
    return sound;
}

// Returns the entry number, not the table index, so the caller subtracts FirstGKEntry again. Slots
// that no header filled have an empty Entry and are passed over.
int IsValidGKEntry(const QString &link, const TGIndexes &entries)
{
    for (int k = 0; k < entries.size(); ++k)
        if (!entries[k].Entry.isEmpty() && entries[k].Entry == link)
            return k + FirstGKEntry;
    return -1;
}

// Adds to Messages and leaves Entries alone, which matters because CheckAnalyticalWithGK calls it
// while looping over the Entries of the same verse.
void AddAnaMessage(const QString &message, TAIndexes &verses, int verse, QStringList &errors)
{
    errors << message;
    if (verse >= 0 && verse < verses.size())
        verses[verse].Messages << message;
}

// A link gets at most one message: whether the entry cites the verse is asked only once the entry
// is known to exist.
bool CheckAnalyticalWithGK(TAIndexes &verses, TGIndexes &entries, QStringList &errors)
{
    bool sound = true;
    for (int verse = 1; verse < verses.size(); ++verse) {
        for (const QString &link : verses[verse].Entries) {
            const int entry = IsValidGKEntry(link, entries);
            if (entry < 0) {
                AddAnaMessage(QStringLiteral("Invalid GK entry: ") + link + QStringLiteral(" for ") + verses[verse].Verse, verses, verse,
                              errors);
                sound = false;
            } else if (!entries[entry - FirstGKEntry].Verses.contains(verse)) {
                AddAnaMessage(QStringLiteral("Missing verse reference in GK entry: ") + link + QStringLiteral(" for ")
                                  + verses[verse].Verse,
                              verses, verse, errors);
                sound = false;
            }
        }
    }
    return sound;
}

// Verses without messages are left out, so an empty result means no link was faulted. Headers
// outside the table do not show up here, as they go to the error list alone.
QStringList CreateAnalyticalErrorIndicatorFile(const TAIndexes &verses)
{
    QStringList out;
    for (const TAIndex &verse : verses) {
        if (verse.Messages.isEmpty())
            continue;
        out << QStringLiteral("$$$ ") + verse.Verse;
        for (const QString &message : verse.Messages)
            out << QStringLiteral("??? ") + message;
    }
    return out;
}

namespace {

// The last entry number of the lexicon, or -1 when it has no header.
int LastEntryNumber(const QStringList &lines)
{
    for (qsizetype k = lines.size() - 1; k >= 0; --k)
        if (IsHeader(lines[k]))
            return DllMisc::Token(lines[k], 2).toInt();
    return -1;
}

bool HasHeader(const QStringList &lines) { return std::any_of(lines.cbegin(), lines.cend(), IsHeader); }

// Also true for a list without lines, since all_of holds for an empty range.
bool IsBlank(const QStringList &lines)
{
    return std::all_of(lines.cbegin(), lines.cend(), [](const QString &line) { return line.trimmed().isEmpty(); });
}

} // namespace

// True means the comparison was carried out, not that it found no errors. File names are added
// directly to the work path, which therefore has to end in a separator.
bool VerifyAnalyticalProperSubsetOfGK()
{
    const QString unit = QStringLiteral("CheckGK.VerifyAnalyticalProperSubsetOfGK: ");
    const QString work = debug::DeveloperWorkPath();
    if (work.isEmpty()) {
        IOLib::SignalContinueInfo(unit + QStringLiteral("No developer work folder is set"));
        return false;
    }
    // Both inputs are judged before anything of a previous run is removed: a
    // missing, empty or cut input would otherwise be compared as data and mark
    // nearly every verse as the user's fault.
    const auto stop = [&](const QString &why) {
        IOLib::SignalContinue(unit + why + QStringLiteral("; nothing was compared and no file was changed."));
        return false;
    };
    const QString analyticalPath = work + QStringLiteral("_Analytical.Exp");
    const QString gkPath = work + QStringLiteral("_GK.Exp");
    for (const QString &path : {analyticalPath, gkPath})
        if (!QFile::exists(path))
            return stop(QStringLiteral("Path no found: ") + path);
    bool analyticalOk = false, gkOk = false;
    QStringList analytical = GKLoad(analyticalPath, analyticalOk);
    if (!analyticalOk)
        return stop(QStringLiteral("Unable to read <") + analyticalPath + u'>');
    if (IsBlank(analytical))
        return stop(u'<' + analyticalPath + QStringLiteral("> is empty"));
    if (!HasHeader(analytical))
        return stop(u'<' + analyticalPath + QStringLiteral("> holds no verse (it has no note header)"));
    const QStringList gk = GKLoad(gkPath, gkOk);
    if (!gkOk)
        return stop(QStringLiteral("Unable to read <") + gkPath + u'>');
    if (IsBlank(gk))
        return stop(u'<' + gkPath + QStringLiteral("> is empty"));
    if (FindFirstIndexEntry(gk) < 0)
        return stop(u'<' + gkPath + QStringLiteral("> has no entry ") + QString::number(FirstGKEntry)
                    + QStringLiteral(" (it is no GK lexicon export)"));
    // A lexicon that ends before the table's last entry was cut short (at a
    // line end it still reads): every link past its end would be reported
    // as invalid.
    if (const int last = LastEntryNumber(gk); last < LastGKEntry)
        return stop(u'<' + gkPath + QStringLiteral("> ends at entry ") + QString::number(last)
                    + QStringLiteral(" before the last entry ") + QString::number(LastGKEntry)
                    + QStringLiteral(": it is cut short"));
    // Removed up front because the file is written again only when there are errors; otherwise an
    // old list would outlast a run without findings. The indicator file below is handled the same
    // way.
    QFile::remove(work + QStringLiteral("Errors.Txt"));
    QStringList errors;
    RemoveGKEntriesByKTZ(analytical);
    TAIndexes verses;
    TGIndexes entries;
    LoadAnalyticalValues(analytical, errors, verses);
    // The result is not needed here: a missing first entry was ruled out above, and unused entries
    // are already in the error list.
    LoadGKValues(gk, errors, entries);
    CheckAnalyticalWithGK(verses, entries, errors);
    const QString indicator = work + QStringLiteral("_Analytical.Exp.Err");
    QFile::remove(indicator);
    const QStringList marks = CreateAnalyticalErrorIndicatorFile(verses);
    if (!marks.isEmpty())
        GKSave(marks, indicator);
    QFile::remove(work + QStringLiteral("_Gk.Exp.Err"));
    // The run ends with a word: where its findings are, or that there are none.
    if (errors.isEmpty()) {
        IOLib::SignalContinueInfo(unit + QStringLiteral("No errors."));
    } else {
        GKSave(errors, work + QStringLiteral("Errors.Txt"));
        IOLib::SignalContinue(unit + QString::number(errors.size()) + QStringLiteral(" errors, listed in <") + work +
                              QStringLiteral("Errors.Txt>"));
    }
    return true;
}

} // namespace CheckGK
