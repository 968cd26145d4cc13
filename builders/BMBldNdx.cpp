/*
 * Proposes index markers for the note files of a set. The tool action finds the set from the
 * runner's source path, loads the word list from the folder of the set's first file and passes the
 * lines of one note file after another to ProcessNoteSet, which edits them in memory; a file is
 * saved only when a marker went in. The list has to go through PrepareWordList first, because the
 * lookup relies on its order. A false result of the action becomes a critical error of the runner.
 */
#include "builders/BMBldNdx.h"
#include "builders/ToolModule.h"

#include "compiler/BuildServices.h"
#include "compiler/SysTool.h"
#include "compiler/SysToolActions.h"
#include "core/CommonMarkup.h"
#include "core/CommonNoteSets.h"
#include "core/DllMisc.h"
#include "core/ParagraphMarker.h"
#include "engine/DLLNotes.h"
#include "search/DictCtl.h"

#include <QFileInfo>
#include <algorithm>

namespace BMBldNdx {

namespace {

const QString kSentinel = QStringLiteral("99999");
// The characters that separate words for the scan, besides the blank.
const QString kPunctuation = QStringLiteral(u"\u2018~!@#$%^&*()_+=|\\{[}]:;\"<,>.?/\u2019");

// One order serves the sort of the word list, the binary search in it and the entries of a
// paragraph; if one of them differed, lookups would miss words. Capitals come before small
// letters, so "Zion" sorts before "abba".
bool lessCodeUnits(const QString &a, const QString &b) { return QString::compare(a, b, Qt::CaseSensitive) < 0; }

// Trailing empty lines and "\+" or "\\" lines stay after the inserted markers.
bool staysAfterMarkers(const QString &line)
{
    if (line.trimmed().isEmpty())
        return true;
    const QString code = line.mid(1, 2);
    return code == QLatin1String("\\+") || code == QLatin1String("\\\\");
}

QString markerWord(const QString &line)
{
    // " &&& Aaron - brother of Moses" gives "Aaron". A marker still without its description is
    // trimmed to "&&& Aaron -", where " -" is found as well, so a marker from an earlier run is
    // recognised.
    QString text = line.trimmed();
    const DllMisc::TTokenSpan first = DllMisc::FindToken(text, 1, DllMisc::IsTokenSeparator);
    text = text.mid(first.start + first.length);
    const qsizetype dash = text.indexOf(QLatin1String(" -"));
    return (dash < 0 ? text : text.left(dash)).trimmed();
}

} // namespace

int IsInList(const QStringList &sortedList, const QString &text)
{
    const auto it = std::lower_bound(sortedList.begin(), sortedList.end(), text, lessCodeUnits);
    if (it == sortedList.end() || *it != text)
        return -1;
    return int(it - sortedList.begin());
}

bool IsStartOfParagraph(const QStringList &lines, int index)
{
    const QString &line = lines[index];
    return Common::IsParagraphNumber(line) || (index >= 2 && DLLNotes::IsHeaderLine(line));
}

QStringList PrepareWordList(const QStringList &lines)
{
    QStringList words;
    for (const QString &line : lines) {
        const QString word = DllMisc::Token(line, 1);
        if (!word.isEmpty())
            words << word;
    }
    std::sort(words.begin(), words.end(), lessCodeUnits);
    return words;
}

bool ProcessNoteSet(QStringList &lines, const QStringList &words)
{
    // Markers are written only when the next paragraph start is met; the sentinel gives the last
    // paragraph such an end.
    lines << kSentinel;
    QStringList entries, previous;
    bool indexNote = false;
    bool inserted = false;
    for (int i = 1; i < lines.size(); ++i) {
        if (IsStartOfParagraph(lines, i)) {
            // An index paragraph gets no markers. The flag is reset at each boundary, so it holds
            // for one paragraph.
            if (indexNote)
                entries.clear();
            int point = i;
            while (point > 1 && staysAfterMarkers(lines[point - 1]))
                --point;
            int at = point;
            for (const QString &entry : std::as_const(entries)) {
                if (previous.contains(entry))
                    continue;
                lines.insert(at++, " &&& " + entry + " - ");
                inserted = true;
            }
            // Steps to the same boundary line, now shifted by the insertions. With the boundary at
            // 6, a blank line at 5 and one new entry, the marker goes in at 5 and i becomes 7.
            i += at - point;
            entries.clear();
            previous.clear();
            indexNote = false;
            continue;
        }
        const QString &line = lines[i];
        if (DictCtl::IsIndex(line))
            indexNote = true;
        if (Common::IsNoteIndexMarker(line)) {
            previous << markerWord(line);
            continue;
        }
        // The separators are blanked in a copy, so the note text stays as it is. The straight
        // apostrophe and the hyphen do not separate: "Aaron's" is looked up whole.
        QString work = line;
        for (QChar &c : work)
            if (kPunctuation.contains(c))
                c = u' ';
        for (const QString &token : work.split(u' ', Qt::SkipEmptyParts)) {
            if (!BuildServices::IsUpper(token[0]) || IsInList(words, token) < 0)
                continue;
            // Keeps the entries sorted and unique, so a word named twice gets one marker.
            const auto at = std::lower_bound(entries.begin(), entries.end(), token, lessCodeUnits);
            if (at == entries.end() || *at != token)
                entries.insert(at, token);
        }
    }
    lines.removeLast();
    return inserted;
}

bool InsertIndexEntriesFromListIntoNoteset()
{
    if (!IsSysTools())
        return false;
    Common::TNoteSetModule found;
    QStringList files;
    if (!ToolModule::FindNoteSet(SystemTools->SourcePathText, found, files))
        return false;
    QStringList listLines;
    const QString listFile = SysTool::DirectoryName(QFileInfo(files.first()).path()) + "Index.Dat";
    if (!BuildServices::LoadFromFile(listLines, BuildServices::ResolveFileName(listFile))) {
        // A set without a word list is only warned about; the action still succeeds.
        SysTool::SysLog("Word list not found: " + listFile, miWarning);
        return true;
    }
    const QStringList words = PrepareWordList(listLines);
    int changed = 0;
    // The first name served to find the control folder; the note files follow from index 1.
    for (qsizetype i = 1; i < files.size(); ++i) {
        if (!Common::IsNoteTextFile(QFileInfo(files[i]).fileName(), found.NoteType))
            continue;
        QStringList lines;
        if (!BuildServices::LoadFromFile(lines, files[i]))
            continue;
        SysTool::SysStatus("Processing " + QFileInfo(files[i]).fileName());
        if (!ProcessNoteSet(lines, words))
            continue;
        if (BuildServices::SaveToFile(lines, files[i]))
            ++changed;
        else
            SysTool::SysLog("Unable to save " + files[i], miError);
    }
    SysTool::SysLog("Note files with new index markers: " + QString::number(changed), miBoth);
    return true;
}

void RegisterBuilder()
{
    SysTool::RegisterBuilder(TProgram::pgCreateIndexEntriesFromList, [](TSystemTools &t) {
        if (!InsertIndexEntriesFromListIntoNoteset())
            t.CriticalError = true;
    });
}

} // namespace BMBldNdx
