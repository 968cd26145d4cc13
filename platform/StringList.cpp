/*
 * Keeps a list of text lines, each with an integer-sized object value beside it, and optionally
 * holds it in sorted order. Additions of every kind end in AddObject, which appends, or in a
 * sorted list lets InsertSorted pick the place and apply the duplicates rule. CompareStrings,
 * steered by the case setting, decides order and equality for sorting, for Find and for the
 * searches by line or name. Find is a binary search and gives a right answer only while the lines
 * are in that order.
 */
#include "platform/StringList.h"

#include <algorithm>
#include <stdexcept>

int TStringList::CompareText(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive);
}

int TStringList::CompareStr(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseSensitive);
}

int TStringList::CompareStrings(const QString &a, const QString &b) const
{
    return caseSensitive_ ? CompareStr(a, b) : CompareText(a, b);
}

void TStringList::CheckIndex(int index, const char *where) const
{
    // The caller's name goes into the message, as in "TStringList.Get: list index out of bounds
    // (5)".
    if (index < 0 || index >= Count())
        throw std::out_of_range(std::string("TStringList.") + where + ": list index out of bounds (" +
                                std::to_string(index) + ")");
}

void TStringList::SetCapacity(int capacity)
{
    // Never below the number of lines, so a smaller request drops nothing.
    capacity_ = std::max(capacity, Count());
    lines_.reserve(size_t(capacity_));
}

const QString &TStringList::operator[](int index) const
{
    CheckIndex(index, "Get");
    return lines_[size_t(index)].line;
}

void TStringList::Put(int index, const QString &line)
{
    // A replaced line could break the order that Find relies on. PutObject has no such check,
    // since objects play no part in the order.
    if (sorted_)
        throw std::logic_error("TStringList.Put: operation not allowed on sorted list");
    CheckIndex(index, "Put");
    lines_[size_t(index)].line = line;
}

qintptr TStringList::Objects(int index) const
{
    CheckIndex(index, "Objects");
    return lines_[size_t(index)].object;
}

void TStringList::PutObject(int index, qintptr object)
{
    CheckIndex(index, "PutObject");
    lines_[size_t(index)].object = object;
}

int TStringList::InsertSorted(const QString &line, qintptr object)
{
    int index = 0;
    // Find sets index either way: to an equal line, or to the place where the new one belongs.
    if (Find(line, index)) {
        // Nothing is stored here, neither the line nor its object, and the caller gets -1 instead
        // of an index.
        if (duplicates_ == TDuplicates::dupIgnore)
            return -1;
        if (duplicates_ == TDuplicates::dupError)
            throw std::runtime_error("TStringList.Add: string list does not allow duplicates");
    }
    // With duplicates accepted, the new line goes in front of its equals, because Find then gives
    // the first of them.
    lines_.insert(lines_.begin() + index, Item{line, object});
    capacity_ = std::max(capacity_, Count());
    return index;
}

int TStringList::Add(const QString &line) { return AddObject(line, 0); }

int TStringList::AddObject(const QString &line, qintptr object)
{
    if (sorted_)
        return InsertSorted(line, object);
    lines_.push_back(Item{line, object});
    capacity_ = std::max(capacity_, Count());
    return Count() - 1;
}

void TStringList::AddStrings(const TStringList &other)
{
    // Copy first: other may be this list.
    const std::vector<Item> items = other.lines_;
    for (const Item &item : items)
        AddObject(item.line, item.object);
}

void TStringList::AddStrings(const QStringList &other)
{
    for (const QString &line : other)
        Add(line);
}

void TStringList::Insert(int index, const QString &line) { InsertObject(index, line, 0); }

void TStringList::InsertObject(int index, const QString &line, qintptr object)
{
    if (sorted_)
        throw std::logic_error("TStringList.Insert: operation not allowed on sorted list");
    // Not CheckIndex, because index equal to Count() is allowed here and appends.
    if (index < 0 || index > Count())
        throw std::out_of_range("TStringList.Insert: list index out of bounds (" + std::to_string(index) + ")");
    lines_.insert(lines_.begin() + index, Item{line, object});
    capacity_ = std::max(capacity_, Count());
}

void TStringList::Delete(int index)
{
    CheckIndex(index, "Delete");
    lines_.erase(lines_.begin() + index);
}

void TStringList::Clear()
{
    lines_.clear();
    // Clearing gives up the reported capacity as well, while Delete leaves it as it is.
    capacity_ = 0;
}

void TStringList::Exchange(int a, int b)
{
    CheckIndex(a, "Exchange");
    CheckIndex(b, "Exchange");
    std::swap(lines_[size_t(a)], lines_[size_t(b)]);
}

void TStringList::Move(int from, int to)
{
    if (from == to)
        return;
    CheckIndex(from, "Move");
    CheckIndex(to, "Move");
    Item item = lines_[size_t(from)];
    lines_.erase(lines_.begin() + from);
    // The index to counts in the finished list: moving 0 to 2 in A, B, C, D leaves B, C, D after
    // the erase and gives B, C, A, D. The shortened list still has a valid place for the largest
    // to, its end.
    lines_.insert(lines_.begin() + to, item);
}

void TStringList::Assign(const TStringList &other)
{
    if (&other == this)
        return;
    lines_ = other.lines_;
    // Count() is already that of the copied lines here, so the order of these two statements
    // matters.
    capacity_ = std::max(other.capacity_, Count());
    sorted_ = other.sorted_;
    caseSensitive_ = other.caseSensitive_;
    duplicates_ = other.duplicates_;
    defaultEncoding_ = other.defaultEncoding_;
}

int TStringList::IndexOf(const QString &line) const
{
    // A sorted list is searched by halves; otherwise the first equal line from the start is the
    // answer.
    if (sorted_) {
        int index = 0;
        return Find(line, index) ? index : -1;
    }
    for (int i = 0; i < Count(); ++i)
        if (CompareStrings(lines_[size_t(i)].line, line) == 0)
            return i;
    return -1;
}

int TStringList::IndexOfObject(qintptr object) const
{
    for (int i = 0; i < Count(); ++i)
        if (lines_[size_t(i)].object == object)
            return i;
    return -1;
}

bool TStringList::Find(const QString &line, int &index) const
{
    // Lower bound; with duplicates the first equal line is found, as the
    // class library does unless duplicates are accepted.
    int low = 0;
    int high = Count() - 1;
    bool found = false;
    // Looking for "b" in "a", "c": mid 0 is smaller, so low becomes 1; mid 1 is greater, so high
    // becomes 0. The loop ends with index 1, the place to insert.
    while (low <= high) {
        const int mid = low + (high - low) / 2;
        const int c = CompareStrings(lines_[size_t(mid)].line, line);
        if (c < 0) {
            low = mid + 1;
        } else {
            // An equal line also moves high down. With duplicates accepted the search goes on to
            // the left for an earlier equal one.
            high = mid - 1;
            if (c == 0) {
                found = true;
                // Puts low above high, which ends the loop at this match. Should the list hold
                // several equal lines, this need not be the first of them.
                if (duplicates_ != TDuplicates::dupAccept)
                    low = mid;
            }
        }
    }
    index = low;
    return found;
}

void TStringList::SetSorted(bool sorted)
{
    if (sorted == sorted_)
        return;
    // Sorted before the flag is set, so that binary search and ordered insertion start from lines
    // in order. Switching the flag off leaves the lines where they are.
    if (sorted)
        Sort();
    sorted_ = sorted;
}

void TStringList::SetCaseSensitive(bool caseSensitive)
{
    if (caseSensitive == caseSensitive_)
        return;
    caseSensitive_ = caseSensitive;
    // The old order may be wrong under the new comparison, and Find would then miss lines.
    if (sorted_)
        Sort();
}

void TStringList::Sort()
{
    // Stable: lines that compare equal, such as "A" and "a" without case, keep their relative
    // order, and objects travel with their lines.
    std::stable_sort(lines_.begin(), lines_.end(),
                     [this](const Item &a, const Item &b) { return CompareStrings(a.line, b.line) < 0; });
}

void TStringList::CustomSort(const CompareFn &compare)
{
    // The comparison reads lines by index, so sort a permutation and apply it.
    std::vector<int> order(lines_.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(*this, a, b) < 0; });
    std::vector<Item> sortedItems;
    sortedItems.reserve(lines_.size());
    for (int i : order)
        sortedItems.push_back(lines_[size_t(i)]);
    lines_.swap(sortedItems);
}

QString TStringList::Text() const
{
    qsizetype size = 0;
    // Two more for the line end that follows each line, the last one included.
    for (const Item &item : lines_)
        size += item.line.size() + 2;
    QString text;
    text.reserve(size);
    for (const Item &item : lines_) {
        text += item.line;
        text += QLatin1String("\r\n");
    }
    return text;
}

void TStringList::SetText(const QString &text)
{
    Clear();
    qsizetype start = 0;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // Goes through Add, so a sorted list places the lines by its own order and duplicates
            // rule instead of the text's order.
            Add(text.mid(start, i - start));
            // Takes "\r\n" as one line end, while a lone "\r" or "\n" also ends a line.
            // "a\r\n\r\nb" gives "a", an empty line and "b".
            if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
                ++i;
            start = ++i;
        } else {
            ++i;
        }
    }
    // Only an unfinished last line is left to add; a text that ends with a line end gets no extra
    // empty line, so what Text writes reads back with the same count in an unsorted list.
    if (start < n)
        Add(text.mid(start));
}

QStringList TStringList::ToQStringList() const
{
    QStringList list;
    list.reserve(Count());
    for (const Item &item : lines_)
        list.append(item.line);
    return list;
}

void TStringList::SetLines(const QStringList &lines)
{
    Clear();
    lines_.reserve(size_t(lines.size()));
    for (const QString &line : lines)
        Add(line);
}

QString TStringList::Names(int index) const
{
    const QString &line = (*this)[index];
    // The first "=" divides the line: "a=b=c" has the name "a" and the value "b=c". A line without
    // one has neither.
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : line.left(eq);
}

QString TStringList::ValueFromIndex(int index) const
{
    const QString &line = (*this)[index];
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : line.mid(eq + 1);
}

int TStringList::IndexOfName(const QString &name) const
{
    // Goes line by line even when sorted, because the order is that of whole lines, not of names:
    // "a-b=1" sorts before "a=1", though "a" comes before "a-b".
    for (int i = 0; i < Count(); ++i) {
        const QString &line = lines_[size_t(i)].line;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0 && CompareStrings(line.left(eq), name) == 0)
            return i;
    }
    return -1;
}

QString TStringList::Values(const QString &name) const
{
    const int index = IndexOfName(name);
    // An empty result can mean a missing name or an empty value; IndexOfName tells them apart.
    return index < 0 ? QString() : ValueFromIndex(index);
}
