/*
 * Edits lists of lines in memory: copying, searching, sorting, removing duplicates and tidying
 * note text. Both checked sorts run through SortAndCheck, which fills g_progress for the
 * comparison functions to count against and then tests order and length. The duplicate removers
 * sort first because they compare a line just with its neighbour. DeleteExtraneousLinesInNotes
 * splits a file into notes at the header lines, has DeleteExtraneousLines clean them one by one,
 * and rewrites the file if one changed.
 */
#include "core/StrngLstHelpers.h"

#include "core/CommonMarkup.h"
#include "core/IOLibFolders.h"
#include "core/IOLibSignal.h"
#include "core/Services.h"
#include "core/StrPos.h"
#include "core/StrngLst.h"
#include "core/StrngLstFiles.h"
#include "core/UniCode.h"
#include "core/WinSysFiles.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace StrngLst {

namespace {

// The progress display of the sort running now (only one sorts at a time,
// on the user-interface thread).
struct SortProgress {
    TSortStatus status;
    QString caption;
    qint64 comparisons = 0;
};
// Filled at the start of SortAndCheck and cleared at its end, so a comparison made outside a sort
// finds no callback and reports nothing.
SortProgress g_progress;

// Reports once per 100000 comparisons and shows the count in that unit: comparison 300000 with
// label "Sort: " and caption "Words" gives "Sort: 3 Words".
void CountComparison(const char *label, bool letEventsRun)
{
    if (!g_progress.status)
        return;
    if (++g_progress.comparisons % 100000 != 0)
        return;
    g_progress.status(QLatin1String(label) + QString::number(g_progress.comparisons / 100000) + QLatin1Char(' ') +
                      g_progress.caption);
    if (letEventsRun)
        QCoreApplication::processEvents();
}

// Strips the plain space only; a line that ends in a tab keeps it and doesn't count as empty
// later.
QString TrimBlanksRight(const QString &s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == u' ')
        --n;
    return s.left(n);
}

void ReplaceLines(TStringList &list, const QStringList &lines)
{
    // Keep the list's sort and case settings; only the lines change.
    const bool sorted = list.Sorted();
    list.SetSorted(false);
    list.SetLines(lines);
    list.SetSorted(sorted);
}

using CompareOrder = int (*)(const TStringList &, int, int);
using CheckOrder = int (*)(const TStringList &);

// Checks two things after sorting: no line sorts before its predecessor, and LengthOf is
// unchanged, since sorting only moves lines. A failure is signalled and makes the result false,
// but the list isn't put back in its old order.
bool SortAndCheck(TStringList &list, const TSortStatus &status, const QString &caption, CompareOrder compare,
                  CheckOrder check, const QString &errorAt, const QString &sizeError, const QString &afterLabel)
{
    g_progress = {status, caption, 0};
    const int before = LengthOf(list);
    list.CustomSort([compare](const TStringList &l, int i, int j) { return compare(l, i, j); });
    bool ok = true;
    const int unsortedAt = check(list);
    if (unsortedAt >= 0) {
        IOLib::SignalContinue(errorAt + QString::number(unsortedAt));
        ok = false;
    }
    const int after = LengthOf(list);
    if (after != before) {
        IOLib::SignalContinue(sizeError + QString::number(before) + afterLabel + QString::number(after));
        ok = false;
    }
    g_progress = {};
    return ok;
}

} // namespace

// Doubles the capacity of a full list, so long runs of additions seldom move the stored lines:
// 4096 lines in a full list ask for room for 8192. A list without capacity asks for 0 and leaves
// the first growth to Add.
void GrowStringList(TStringList &list)
{
    if (list.Capacity() == list.Count())
        list.SetCapacity(2 * list.Count());
}

void AddStringToHugeStringList(TStringList &list, const QString &s)
{
    GrowStringList(list);
    list.Add(s);
}

void AppendStringToStringList(const QString &text, TStringList &strings)
{
    const QString owner = QStringLiteral("StrgLst.AppendStringToStringList:Strings");
    TStringList *lines = TStringListCreate(owner);
    lines->SetText(text);
    strings.AddStrings(*lines);
    TStringListFreeAndNil(owner, lines);
}

void CopyStrings(const TStringList &source, TStringList &dest)
{
    if (dest.Capacity() < source.Count())
        dest.SetCapacity(source.Count());
    dest.Clear();
    for (int i = 0; i < source.Count(); ++i)
        dest.Add(source[i]);
}

bool CompareStrings(const TStringList &a, const TStringList &b)
{
    if (a.Count() != b.Count())
        return false;
    for (int i = 0; i < a.Count(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// An index at or past the end appends; a negative one counts as 0. Inserting at index + i keeps
// the source order: A, B put at 1 into X, Y gives X, A, B, Y.
void TStringListInsertStrings(const TStringList &source, TStringList &dest, int index)
{
    if (index >= dest.Count()) {
        dest.AddStrings(source);
        return;
    }
    index = std::max(index, 0);
    for (int i = 0; i < source.Count(); ++i)
        dest.Insert(index + i, source[i]);
}

int FindLineInStringList(const QString &s, const TStringList &strings)
{
    for (int i = 0; i < strings.Count(); ++i)
        if (strings[i].contains(s))
            return i;
    return -1;
}

bool IsItemInStringList(const QString &s, const TStringList &list)
{
    for (int i = 0; i < list.Count(); ++i)
        if (list[i] == s)
            return true;
    return false;
}

QString GetLineInStringList(const TStringList &strings, int index)
{
    return index >= 0 && index < strings.Count() ? strings[index] : QString();
}

int LengthOf(const TStringList &strings)
{
    int length = 2 * strings.Count();
    for (int i = 0; i < strings.Count(); ++i)
        length += int(strings[i].size());
    return length;
}

void FormatNewLines(TStringList &list)
{
    list.SetText(list.Text());
}

// Runs from the end, so a deletion shifts only lines that were already tested.
void DeleteBlankLines(TStringList &list)
{
    for (int i = list.Count() - 1; i >= 0; --i)
        if (StrPos::Trim(list[i]).isEmpty())
            list.Delete(i);
}

// The mark counts only at the very start of a line; an indented one stays.
void DeleteIgnoreLines(TStringList &strings)
{
    for (int i = strings.Count() - 1; i >= 0; --i)
        if (strings[i].startsWith(QStringLiteral("//*")))
            strings.Delete(i);
}

void ToStringDynArray(const TStringList &list, QStringList &items)
{
    items = list.ToQStringList();
}

// high is the last index to take, not a count: 2 takes up to three items, -1 none, and a value
// past the end stops at the last item.
TStringList *ToStringList(const QStringList &items, int high)
{
    TStringList *list = TStringListCreate(QStringLiteral("StrngLst.ToStringList:Result"));
    for (int i = 0; i <= high && i < items.size(); ++i)
        list->Add(items[i]);
    return list;
}

TStringList *ToStringList(const QStringList &items)
{
    return ToStringList(items, int(items.size()) - 1);
}

// Orders -------------------------------------------------------------------

int StringCompare(const QString &a, const QString &b)
{
    // Runs to the longer length, so "ab" against "abc" ends with 0 - 99 = -99 and the shorter
    // string comes first. Code units lie between 0 and 65535, so the difference can't overflow an
    // int.
    const qsizetype n = std::max(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const int ca = i < a.size() ? a[i].unicode() : 0;
        const int cb = i < b.size() ? b[i].unicode() : 0;
        if (ca != cb)
            return ca - cb;
    }
    return 0;
}

int StringCompareText(const QString &a, const QString &b)
{
    return StringCompare(UniCode::ToLower(a), UniCode::ToLower(b));
}

int SortCompare(const TStringList &list, int i, int j)
{
    CountComparison("Sort: ", false);
    return StringCompare(list[i], list[j]);
}

int SortCompareText(const TStringList &list, int i, int j)
{
    CountComparison("SortText: ", true);
    return StringCompareText(list[i], list[j]);
}

// Calls StringCompare directly, so the check adds nothing to the sort's comparison count. Equal
// neighbours are in order, and a list of fewer than two lines gives -1.
int IsSortRequired(const TStringList &strings)
{
    for (int i = 1; i < strings.Count(); ++i)
        if (StringCompare(strings[i], strings[i - 1]) < 0)
            return i;
    return -1;
}

int IsSortTextRequired(const TStringList &strings)
{
    for (int i = 1; i < strings.Count(); ++i)
        if (StringCompareText(strings[i], strings[i - 1]) < 0)
            return i;
    return -1;
}

bool SortAndCheckStringList(TStringList &list, const TSortStatus &status, const QString &caption)
{
    return SortAndCheck(list, status, caption, &SortCompare, &IsSortRequired,
                        QStringLiteral("StrngLst:SortAndCheckStringList: Sort Error at "),
                        QStringLiteral("StrngLst:SortAndCheckStringList: Sort Size Error Before: "), QStringLiteral(" After:"));
}

bool SortAndCheckStringListText(TStringList &list, const TSortStatus &status, const QString &caption)
{
    list.Sort();
    return SortAndCheck(list, status, caption, &SortCompareText, &IsSortTextRequired,
                        QStringLiteral("StrngLst:SortAndCheckStringListText: Sort Error at "),
                        QStringLiteral("StrngLst:SortAndCheckStringListText: Sort Size Error Before: "),
                        QStringLiteral(" After: "));
}

// Duplicates ---------------------------------------------------------------

bool DeleteDuplicates(TStringList &list)
{
    // The result says whether the list was processed, not whether a line went. Fewer than two
    // lines are left as they are.
    if (list.Count() < 2)
        return false;
    SortAndCheckStringList(list);
    for (int i = list.Count() - 1; i >= 1; --i)
        if (StrPos::Trim(list[i]).isEmpty())
            list.Delete(i);
    // Equal lines are neighbours after the sort, so looking one line back is enough: a, a, b keeps
    // a, b.
    QStringList kept;
    for (int i = 0; i < list.Count(); ++i)
        if (i == 0 || list[i] != list[i - 1])
            kept.append(list[i]);
    if (kept.size() != list.Count())
        ReplaceLines(list, kept);
    list.SetCaseSensitive(false);
    list.Sort();
    return true;
}

bool DeleteDuplicatesText(TStringList &list)
{
    if (list.Count() < 2)
        return false;
    SortAndCheckStringListText(list);
    // The blank test has to come first: a line that gets past it has at least one character, so
    // list[i][0] exists.
    for (int i = list.Count() - 1; i >= 1; --i) {
        if (StrPos::Trim(list[i]).isEmpty())
            list.Delete(i);
        else if (StringCompareText(list[i], list[i - 1]) == 0 && !UniCode::IsUpper(list[i][0]))
            list.Delete(i);
    }
    // The first line of a group that differs only in case survives both passes, so the order left
    // by the sort decides the spelling: Word, word, WORD leaves Word.
    QStringList kept;
    for (int i = 0; i < list.Count(); ++i)
        if (i == 0 || StringCompareText(list[i], list[i - 1]) != 0)
            kept.append(list[i]);
    if (kept.size() != list.Count())
        ReplaceLines(list, kept);
    list.Sort();
    return true;
}

// The closing sort puts the list in code-unit order, and it runs even when the result is false.
bool DeleteDuplicatesTextAndSort(TStringList &list)
{
    const bool result = DeleteDuplicatesText(list);
    SortAndCheckStringList(list);
    return result;
}

// Note text clean-up ---------------------------------------------------------

bool DeleteExtraneousLines(TStringList &strings)
{
    const int before = LengthOf(strings);
    QStringList work;
    for (int i = 0; i < strings.Count(); ++i)
        work.append(TrimBlanksRight(strings[i]));
    // With the empty lines at both ends gone, the passes below can leave the first and last line
    // alone. Title, a, two empty lines, b becomes Title, a, one empty line, b.
    while (!work.isEmpty() && work.first().isEmpty())
        work.removeFirst();
    while (!work.isEmpty() && work.last().isEmpty())
        work.removeLast();

    // Runs of empty lines shrink to one; an empty line before a flow control goes.
    for (int i = int(work.size()) - 2; i >= 2; --i)
        if (work[i - 1].isEmpty() && (work[i].isEmpty() || Common::IsDocumentFlowControl(work[i])))
            work.removeAt(i - 1);
    // No empty line after a flow control, except after "\&".
    for (int i = int(work.size()) - 2; i >= 2; --i)
        if (Common::IsDocumentFlowControl(work[i - 1]) && !work[i - 1].contains(QStringLiteral("\\&")) &&
            work[i].isEmpty())
            work.removeAt(i);
    // Comes after the passes for empty lines, because those can turn two equal flow controls into
    // neighbours.
    for (int i = int(work.size()) - 1; i >= 1; --i)
        if (Common::IsDocumentFlowControl(work[i]) && work[i] == work[i - 1])
            work.removeAt(i);
    // Done last, so that the empty line made from "!!" isn't removed by the passes above.
    for (QString &line : work)
        if (line == QStringLiteral("!!"))
            line.clear();

    ReplaceLines(strings, work);
    // The steps above only take characters or lines away, so an equal length means that nothing
    // changed.
    return LengthOf(strings) == before;
}

namespace {

// Old note files are DOS text; a file that carries the UTF-8 mark is already
// Unicode and must not pass through the DOS table.
bool LoadNoteFile(TStringList &lines, const QString &fileName)
{
    if (UniCode::IsUnicodeUTF8File(fileName))
        return LoadFromFileExtended(lines, fileName);
    return LoadFromFileAscii(lines, fileName);
}

} // namespace

bool DeleteExtraneousLinesInNotes(const QString &fileName)
{
    TStringList lines;
    if (!LoadNoteFile(lines, fileName))
        return true;
    if (lines.Count() == 0) {
        WinSys::FileDelete(fileName, true);
        const QString folder = QFileInfo(fileName).absolutePath();
        if (IOLib::DirectoryEmpty(folder))
            IOLib::DirectoryDelete(folder, false);
        return true;
    }

    // Lines gather in note until the next header or the end of the file; flushNote then cleans
    // them and moves them to cleaned. Lines before the first header form a group of their own.
    bool unchanged = true;
    QStringList cleaned;
    TStringList note;
    auto flushNote = [&] {
        if (note.Count() == 0)
            return;
        if (!DeleteExtraneousLines(note))
            unchanged = false;
        cleaned.append(note.ToQStringList());
        note.Clear();
    };
    for (int i = 0; i < lines.Count(); ++i) {
        QString probe = lines[i]; // the header test may indent its argument
        if (Services::DLLNotes.IsHeader(probe))
            flushNote();
        // Takes the line as loaded, not probe, which the header test may have altered.
        note.Add(lines[i]);
    }
    flushNote();

    if (!unchanged) {
        // Read before saving, because writing gives the file a new date.
        const quint32 stamp = WinSys::GetFileDateTime(fileName);
        TStringList result;
        result.SetLines(cleaned);
        if (SaveToFile(result, fileName, true))
            WinSys::SetFileDateTime(fileName, stamp);
    }
    return unchanged;
}

} // namespace StrngLst
