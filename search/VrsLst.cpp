/*
 * Sorts and dedupes counted verse lists in place and turns a list into the lines that drive
 * automatic editing, with each routine taking its length from Counted so that a count larger than
 * the list cannot lead past its end.
 */
#include "search/VrsLst.h"

#include "core/DllMisc.h"
#include "core/StrngLstFiles.h"
#include "platform/StringList.h"

namespace VrsLst {

namespace {

// The counted elements, never more than the list holds.
int Counted(const TVerseListArray &list)
{
    return list.isEmpty() ? 0 : qBound(0, int(list[0]), int(list.size()) - 1);
}

} // namespace

void SSort(TVerseListArray &List)
{
    const int n = Counted(List);
    // Stopping at j - gap >= 1 keeps the count in element 0 out of the comparisons and swaps.
    for (int gap = n / 2; gap > 0; gap /= 2)
        for (int i = 1 + gap; i <= n; ++i)
            for (int j = i; j - gap >= 1 && List[j - gap] > List[j]; j -= gap)
                std::swap(List[j - gap], List[j]);
}

void SSortDelete(TVerseListArray &List)
{
    const int n = Counted(List);
    if (n == 0) {
        List = {0};
        return;
    }
    // Only neighbours are compared, so the list must be sorted first: 3, 3, 7, 7, 3 would end as
    // 3, 7, 3. The write position never passes the read position, so no unread verse is
    // overwritten.
    int kept = 1;
    for (int i = 2; i <= n; ++i)
        if (List[i] != List[kept])
            List[++kept] = List[i];
    List[0] = kept;
    List.resize(kept + 1);
}

QStringList AutoEditLines(const TVerseListArray &List, const QString &FindPattern)
{
    QStringList lines;
    const int n = Counted(List);
    for (int i = 1; i <= n; ++i)
        lines.append(DllMisc::FmtDec(List[i]) + QStringLiteral(" 00000 \"") + FindPattern + QStringLiteral("\" ") +
                     QChar(0xFFFF));
    return lines;
}

bool SaveAutoEdit(const QString &FileName, const TVerseListArray &List, const QString &FindPattern)
{
    QStringList lines = AutoEditLines(List, FindPattern);
    // The first verse is edited at once; the file lists only what follows.
    if (!lines.isEmpty())
        lines.removeFirst();
    // A list of one verse or none counts as success, and a file already under this name stays as
    // it is.
    if (lines.isEmpty())
        return true;
    TStringList file;
    file.SetLines(lines);
    return StrngLst::SaveToFile(file, FileName, true);
}

bool IsEndOfAutoEdit(const QString &Line) { return Line == QLatin1String("End of Auto Edit"); }

bool IsVerseListEdit(int LineNumber) { return LineNumber == 99999; }

} // namespace VrsLst
