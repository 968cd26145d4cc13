// Membership tests, dictionary-style search, counted lists, arrays, sorting.
#include "core/Common.h"

#include "core/DllMisc.h"
#include "core/Services.h"
#include "core/StrPos.h"
#include "core/StrngLst.h"
#include "core/StrngLstHelpers.h"
#include "core/UniCode.h"

namespace Common {

namespace {

// High may lie beyond the list, so it is cut to the last valid index. An empty list or a negative
// High gives a negative result, and the searches below then find nothing.
int LastIndex(qsizetype size, int high)
{
    return std::min(high, int(size) - 1);
}

template <typename T, typename Equal>
int LinearIndex(const QList<T> &items, int high, Equal equal)
{
    const int last = LastIndex(items.size(), high);
    for (int i = 0; i <= last; ++i)
        if (equal(items[i]))
            return i;
    return -1;
}

// Items[0..High] sorted by Compare; the first of Lo and Hi that is equal.
template <typename Compare, typename Equal>
int BinaryIndex(const QString &s, const QStringList &items, int high, Compare compare, Equal equal)
{
    const int last = LastIndex(items.size(), high);
    if (last < 0)
        return -1;
    int lo = 0;
    int hi = last;
    // Halves the range until Lo and Hi are neighbours. An equal item moves Hi, not Lo, so among
    // duplicates the lowest index is found. Looking for "c" in a, b, c, d: mid 1 gives Lo = 1, mid
    // 2 gives Hi = 2, and the test of Hi below returns 2.
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        if (compare(s, items[mid]) > 0)
            lo = mid;
        else
            hi = mid;
    }
    if (equal(s, items[lo]))
        return lo;
    if (equal(s, items[hi]))
        return hi;
    return -1;
}

int OrdinalCompare(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseSensitive);
}

bool ExactlyEqual(const QString &a, const QString &b)
{
    return a == b;
}

QString PadRight(const QString &s, int width)
{
    return s.size() >= width ? s : s + QString(width - s.size(), QLatin1Char(' '));
}

} // namespace

bool IsItemInList(QChar ch, const QList<QChar> &chars, int high)
{
    return IsItemInListIndex(ch, chars, high) >= 0;
}

int IsItemInListIndex(QChar ch, const QList<QChar> &chars, int high)
{
    return LinearIndex(chars, high, [ch](QChar c) { return c == ch; });
}

bool IsItemInList(int n, const QList<int> &items, int high)
{
    return LinearIndex(items, high, [n](int item) { return item == n; }) >= 0;
}

bool IsItemInList(const QString &s, const QStringList &items, int high, bool sorted)
{
    return IsItemInListIndex(s, items, high, sorted) >= 0;
}

int IsItemInListIndex(const QString &s, const QStringList &items, int high, bool sorted)
{
    // Sorted is the caller's word and is not checked: the items must be in case-sensitive ordinal
    // order, or the halving can miss a string that is there.
    if (sorted)
        return BinaryIndex(s, items, high, &OrdinalCompare, &ExactlyEqual);
    return LinearIndex(items, high, [&s](const QString &item) { return item == s; });
}

bool IsItemInListText(const QString &s, const QStringList &items, int high, bool sorted)
{
    return IsItemInListIndexText(s, items, high, sorted) >= 0;
}

int IsItemInListIndexText(const QString &s, const QStringList &items, int high, bool sorted)
{
    // Here the items must be in the order of SysCompareText, which need not be the order the
    // case-sensitive search relies on.
    if (sorted)
        return BinaryIndex(s, items, high, &UniCode::SysCompareText, &UniCode::SysSameText);
    return LinearIndex(items, high, [&s](const QString &item) { return UniCode::SysSameText(item, s); });
}

bool IsItemInList(const QString &s, const TStringList &list, bool flag)
{
    return IsItemInListIndex(s, list, flag) >= 0;
}

int IsItemInListIndex(const QString &s, const TStringList &list, bool /*flag*/)
{
    for (int i = 0; i < list.Count(); ++i)
        if (list[i] == s)
            return i;
    return -1;
}

// Dictionary texts -----------------------------------------------------------

int LocateItem(const TStringList &lines, int index)
{
    if (index < 0 || index >= lines.Count())
        return index;
    // A line that begins with a blank continues the entry above it, so the walk goes up to the
    // entry's head line. With no head above, the index itself is returned.
    for (int i = index; i >= 0; --i)
        if (!lines[i].startsWith(QLatin1Char(' ')))
            return i;
    return index;
}

QString LocateStringHead(bool systemDictionary, const QString &line)
{
    QString head = systemDictionary ? Services::Shell.SystemDictionaryEntry(line) : line;
    head = UniCode::ToLower(head);
    head.replace(QLatin1Char(','), QLatin1Char(' '));
    head.replace(QLatin1Char('?'), QLatin1Char(' '));
    return head;
}

// The lines must be ordered by their lower-case heads. A match gives its first head line, a miss
// gives minus the line where the halving ended. A result of 0 is ambiguous: a match on the first
// line, an empty list or key, or a miss in a one-line list.
int LocateString(TNoteType noteType, TNotePtr notePtr, const TStringList &lines, const QString &key)
{
    if (lines.Count() == 0 || key.isEmpty())
        return 0;
    const bool systemDictionary = Services::Shell.IsSystemDictionary(noteType, notePtr);
    auto entryAt = [&](int index) { return LocateStringHead(systemDictionary, lines[LocateItem(lines, index)]); };
    const QString lowerKey = UniCode::ToLower(key);

    int lo = 0;
    int hi = lines.Count() - 1;
    // Mid may fall on a continuation line; entryAt goes to its head first, so all lines of an
    // entry compare alike. An exact hit leaves Hi above mid, and the walk below covers the lines
    // between.
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        const int order = QString::compare(lowerKey, entryAt(mid), Qt::CaseSensitive);
        if (order < 0)
            hi = mid;
        else if (order == 0)
            break;
        else
            lo = mid;
    }

    // Walk back to the head line of the first equal entry.
    const bool singleToken = DllMisc::TokenPos(lowerKey, 2) < 0;
    int found = -1;
    // Greater entries are passed over, equal ones move Found towards the start, and the first
    // smaller one ends the walk. With one-line entries ant, bee, cow, the key "bee" leaves Hi at 2
    // and returns 1, while "cat" returns -2.
    for (int i = hi; i >= 0; --i) {
        QString entry = entryAt(i);
        if (singleToken)
            entry = DllMisc::Token(entry, 1);
        const int order = QString::compare(entry, lowerKey, Qt::CaseSensitive);
        if (order == 0)
            found = i;
        else if (order < 0)
            break;
    }
    return found >= 0 ? found : -hi;
}

// True means that the key was already listed and its count went up by one; false means that a new
// line was added.
bool AddToList(TStringList &lines, const QString &key, const QString &text)
{
    for (int i = 0; i < lines.Count(); ++i) {
        const QString line = lines[i];
        const QString lineKey = DllMisc::Token(line, 5);
        if (StrPos::Trim(lineKey) != key)
            continue;
        const int count = StrPos::StrToIntDef(DllMisc::Token(line, 1), 0) + 1;
        lines.Put(i, QString::number(count) + QStringLiteral(" # \"") +
                         PadRight(DllMisc::Token(line, 3) + QLatin1Char('"'), 10) + QStringLiteral(" * ") + lineKey);
        return true;
    }
    lines.Add(QStringLiteral("10 # \"") + PadRight(text + QLatin1Char('"'), 10) + QStringLiteral(" * ") + PadRight(key, 20));
    return false;
}

// Arrays -------------------------------------------------------------------

QStringList CopyList(const QStringList &source)
{
    return QStringList(source.begin(), source.end());
}

TVerseListArray CopyList(const TVerseListArray &source)
{
    return TVerseListArray(source.begin(), source.end());
}

void AssignAltVersion(TAltVersion &dest, const TAltVersion &source)
{
    dest = TAltVersion(source.begin(), source.end());
}

void ConcatenateVerseList(TVerseListArray &list, const TVerseListArray &add)
{
    if (add.isEmpty())
        return;
    if (list.isEmpty())
        list.append(0);
    // Item 0 holds a total, so it is added up below while the other items are appended: [2, 5, 6]
    // and [1, 9] give [3, 5, 6, 9]. Add must not be List itself, because the loop bound would then
    // grow with every append.
    for (qsizetype i = 1; i < add.size(); ++i)
        list.append(add[i]);
    list[0] += add[0];
}

void DeleteArrayItem(TAltVersion &items, int index)
{
    if (index < 0 || index >= items.size())
        return;
    items.removeAt(index);
    if (items.isEmpty())
        items.clear();
}

void GrowArray(TAltVersion &items, int n)
{
    // N counts only for an empty array. With N = 5 an empty array gets 5 items, but one of 3 items
    // gets 4.
    if (items.isEmpty())
        items.resize(std::max(n, 0));
    else
        items.resize(items.size() + 1);
}

void Exchange(int &a, int &b)
{
    std::swap(a, b);
}

// Sorting ------------------------------------------------------------------

int SortStrings(TStringList &lines, int itemIndex)
{
    // An index of -1 returns before any sorting, so the lines keep their order.
    if (lines.Count() <= 1 || itemIndex == -1)
        return itemIndex;
    const bool haveItem = itemIndex >= 0 && itemIndex < lines.Count();
    const QString item = haveItem ? lines[itemIndex] : QString();

    if (!lines.Sorted()) {
        const QString owner = QStringLiteral("COMMON.SortStrings:Strings");
        TStringList *work = StrngLst::TStringListCreate(owner);
        // Each object is added together with its string, so the pairs stay intact when both are
        // written back in sorted order.
        for (int i = 0; i < lines.Count(); ++i)
            work->AddObject(lines[i], lines.Objects(i));
        work->Sort();
        for (int i = 0; i < work->Count(); ++i) {
            lines.Put(i, (*work)[i]);
            lines.PutObject(i, work->Objects(i));
        }
        StrngLst::TStringListFreeAndNil(owner, work);
    }
    if (!haveItem)
        return itemIndex;
    // The item is found again by its text; among duplicates the first is returned, which need not
    // be the line the index pointed to before.
    for (int i = 0; i < lines.Count(); ++i)
        if (lines[i] == item)
            return i;
    return itemIndex;
}

void SortStringArray(QStringList &items)
{
    if (items.size() <= 1)
        return;
    const QString owner = QStringLiteral("COMMON.SortStringArray:StringList");
    TStringList *work = StrngLst::TStringListCreate(owner);
    // Trailing blanks go before the sort, so that "b " and "b" become equal and the loop below
    // keeps one of them: "b ", "a", "b" gives "a", "b".
    for (const QString &item : items)
        work->Add(StrPos::TrimRight(item));
    work->Sort();
    items.clear();
    for (int i = 0; i < work->Count(); ++i)
        if (i == 0 || (*work)[i] != (*work)[i - 1])
            items.append((*work)[i]);
    StrngLst::TStringListFreeAndNil(owner, work);
}

void SortFileNames(QStringList &items)
{
    const QString owner = QStringLiteral("COMMON.SortFileNames:FileList");
    TStringList *work = StrngLst::TStringListCreate(owner);
    work->AddStrings(items);
    work->Sort();
    items = work->ToQStringList();
    StrngLst::TStringListFreeAndNil(owner, work);
}

QStringList SortArrayOfStrings(const QStringList &items, int high)
{
    // ToStringList hands over a new list that must be freed here, under that function's owner
    // name.
    TStringList *list = StrngLst::ToStringList(items, high);
    StrngLst::SortAndCheckStringList(*list);
    QStringList result;
    StrngLst::ToStringDynArray(*list, result);
    StrngLst::TStringListFreeAndNil(QStringLiteral("StrngLst.ToStringList:Result"), list);
    return result;
}

} // namespace Common
