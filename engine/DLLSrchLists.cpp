// Verse lists in the list area: loading occurrence lists and combining them
// in place by merge walks. Entries are positive and ascending; an entry is
// marked by negating it, so a mark costs nothing and needs no second array.
#include "engine/DLLSrchArea.h"

#include "core/NeighbourServices.h"
#include "engine/DLLVrsn.h"
#include "engine/ModuleLayout.h"

#include <cstdlib>
#include <vector>

namespace DLLSrch::Area {

namespace {

qint32 *Entries(int list) { return Data() + list + 1; }
int Size(int list) { return qMax(Count(list), 0); }

// Keeps the entries Keep accepts, in order, and makes them Value(entry);
// the number kept.
template <typename Keep, typename Value>
int CompactEntries(qint32 *e, int n, Keep keep, Value value)
{
    int kept = 0;
    for (int i = 0; i < n; ++i)
        if (keep(e[i]))
            e[kept++] = value(e[i]);
    return kept;
}

template <typename Keep, typename Value>
void Compact(int list, Keep keep, Value value)
{
    At(list) = CompactEntries(Entries(list), Size(list), keep, value);
}

// Room beside the area for one decoded list and one union, taken once: a
// union of verse lists never holds more than every verse of the module, so
// the area itself only ever has to hold the result, never both operands and
// the result at once.
qint32 *Scratch(int which)
{
    // Written before read: made zeroed without writing, so a search touches
    // only the pages of the lists it decodes and unites here.
    static TListArea room[2];
    if (room[which].size() < size_t(ListLimit + 1))
        room[which].resize(size_t(ListLimit + 1));
    return room[which].data();
}

// The union of two ascending lists into Out (each entry once); its size.
int MergeUnion(const qint32 *ea, int na, const qint32 *eb, int nb, qint32 *out)
{
    int n = 0;
    int i = 0;
    int j = 0;
    const auto put = [&](qint32 v) {
        if (n == 0 || out[n - 1] != v)
            out[n++] = v;
    };
    while (i < na || j < nb) {
        if (j >= nb || (i < na && ea[i] <= eb[j])) {
            if (j < nb && ea[i] == eb[j])
                ++j;
            put(ea[i++]);
        } else {
            put(eb[j++]);
        }
    }
    return n;
}

// Marks (negates) the entries of A that stand in B.
void MarkCommon(qint32 *ea, int na, const qint32 *eb, int nb)
{
    int i = 0;
    int j = 0;
    while (i < na && j < nb) {
        const qint32 x = std::abs(ea[i]);
        const qint32 y = std::abs(eb[j]);
        if (x < y) {
            ++i;
        } else if (x > y) {
            ++j;
        } else {
            ea[i++] = -x;
            ++j;
        }
    }
}

// Puts the union of list A and the N entries at B into A's place.
bool UniteInto(int a, const qint32 *eb, int nb)
{
    qint32 *out = Scratch(1);
    const int n = MergeUnion(Entries(a), Size(a), eb, nb, out);
    if (a + 1 + n > NodeFloor())
        return false;
    std::copy(out, out + n, Entries(a));
    At(a) = n;
    return true;
}

int KeepInRange(qint32 *e, int n, qint32 low, qint32 high)
{
    if (Services::ShellQueries.SearchUserVerseList()) {
        const TVerseListArray &user = KyvTypes::SearchVerseList;
        const int users = user.isEmpty() ? 0 : qMin<int>(user[0], int(user.size()) - 1);
        const auto inUserList = [&](qint32 v) {
            for (int k = 1; k <= users; ++k)
                if (user[k] == v)
                    return true;
            return false;
        };
        return CompactEntries(e, n, inUserList, [](qint32 v) { return v; });
    }
    return CompactEntries(e, n, [&](qint32 v) { return v >= low && v <= high; }, [](qint32 v) { return v; });
}

bool IsVerseOfModule(qint32 v)
{
    const TMds &mds = *DLLVrsn::MdsPtr;
    const TNoteType type = mds.Kyv.NoteType;
    const qint32 last = mds.Version->TotalVerses() + ((type == VSN || type == NTS) ? 0 : 1);
    return v >= 1 && v <= last;
}

} // namespace

void ListAnd(int a, int b) { MarkCommon(Entries(a), Size(a), Entries(b), Size(b)); }

void ListClr(int a)
{
    Compact(a, [](qint32 e) { return e < 0; }, [](qint32 e) { return -e; });
}

void ListNot(int a, int b)
{
    qint32 *ea = Entries(a);
    const qint32 *eb = Entries(b);
    const int na = Size(a);
    const int nb = Size(b);
    int i = 0;
    int j = 0;
    while (i < na && j < nb) {
        if (ea[i] < eb[j]) {
            ++i;
        } else if (ea[i] > eb[j]) {
            ++j;
        } else {
            ea[i++] = 0;
            ++j;
        }
    }
}

void ListPurg(int a)
{
    Compact(a, [](qint32 e) { return e > 0; }, [](qint32 e) { return e; });
}

bool ListOr(int a, int b)
{
    return UniteInto(a, Entries(b), Size(b));
}

void ListPrxa(int a, int b, int span)
{
    qint32 *ea = Entries(a);
    const qint32 *eb = Entries(b);
    const int na = Size(a);
    const int nb = Size(b);
    int j = 0;
    for (int i = 0; i < na; ++i) {
        const qint64 x = std::abs(ea[i]);
        while (j < nb && std::abs(eb[j]) < x - span)
            ++j;
        if (j < nb && std::abs(eb[j]) <= x + span)
            ea[i] = qint32(-x);
    }
}

bool ListPrx(int a, int b, int span)
{
    ListPrxa(a, b, span);
    ListPrxa(b, a, span);
    ListClr(a);
    ListClr(b);
    return ListOr(a, b);
}

void ListRang(int list, qint32 low, qint32 high)
{
    At(list) = KeepInRange(Entries(list), Size(list), low, high);
}

void ListDel(int list, int position)
{
    const int n = Size(list);
    if (position < 1 || position > n)
        return;
    qint32 *e = Entries(list);
    std::copy(e + position, e + n, e + position - 1);
    At(list) = n - 1;
}

namespace {

// Decodes Length bytes of an occurrence list into Out, which has room for
// Room entries; the count in N. Every entry must be a verse of the module.
int DecodeList(const quint8 *bytes, int length, qint32 *out, int room, int &n)
{
    const qint32 totalVerses = DLLVrsn::MdsPtr->Version->TotalVerses();
    qint64 decoded = 0;
    QString why;
    const ModuleLayout::TListDecode result = ModuleLayout::DecodeOccurrences(
        QByteArrayView(reinterpret_cast<const char *>(bytes), length), totalVerses, out, qMin(room, ListLimit), decoded, why);
    n = int(decoded);
    if (result == ModuleLayout::ldDamaged)
        return leBadVerse;
    for (int i = 0; i < n; ++i)
        if (!IsVerseOfModule(out[i]))
            return leBadVerse;
    if (result == ModuleLayout::ldFull)
        return room >= ListLimit ? leTooMany : leNoListRoom;
    return leNone;
}

// Reads the Length bytes at Offset of Xref.Dat; nullptr with Error set when
// they cannot be read.
const quint8 *ReadListBytes(qint32 offset, int length, int &error)
{
    static QByteArray bytes;
    error = leNone;
    if (length < 0 || length >= 32768) {
        error = leNoListRoom;
        return nullptr;
    }
    if (!DLLVrsn::FileFits(ModuleLayout::ftXref, quint32(offset), length)) {
        error = leBadVerse;
        return nullptr;
    }
    if (bytes.size() < qMax(length, 1))
        bytes.resize(qMax<qsizetype>(length, 4096));
    if (length > 0)
        DLLVrsn::DRead(ModuleLayout::ftXref, length, bytes.data(), quint32(offset));
    return reinterpret_cast<const quint8 *>(bytes.constData());
}

} // namespace

int ListXref(int dst, const quint8 *bytes, int length)
{
    At(dst) = Unloaded;
    int n = 0;
    const int error = DecodeList(bytes, length, Entries(dst), NodeFloor() - dst - 1, n);
    if (error == leNone)
        At(dst) = n;
    return error;
}

int ListLoad(qint32 offset, int length, int &error)
{
    const int current = Walk.list;
    const int dst = Count(current) == Unloaded ? current : End(current);
    const quint8 *bytes = ReadListBytes(offset, length, error);
    if (!bytes)
        return -1;
    error = ListXref(dst, bytes, length);
    if (error != leNone) {
        At(dst) = Unloaded;
        return -1;
    }
    ListRang(dst, DLLInit::Search.range[0], DLLInit::Search.range[1]);
    return dst;
}

int ListJoinLoaded(qint32 offset, int length, bool unite)
{
    int error = leNone;
    const quint8 *bytes = ReadListBytes(offset, length, error);
    if (!bytes)
        return error;
    qint32 *entries = Scratch(0);
    int n = 0;
    error = DecodeList(bytes, length, entries, ListLimit, n);
    if (error != leNone)
        return error;
    n = KeepInRange(entries, n, DLLInit::Search.range[0], DLLInit::Search.range[1]);
    if (!unite) {
        MarkCommon(Entries(Walk.list), Size(Walk.list), entries, n);
        return leNone;
    }
    return UniteInto(Walk.list, entries, n) ? leNone : leNoListRoom;
}

int ListOpr(TOperator op, int span)
{
    const int right = Walk.list;
    if (Walk.left < 0) {
        if (op == SearchAnd || op == SearchNot || op == SearchProximity)
            At(right) = Unloaded;
        UpdateMaxList();
        return leNone;
    }
    const int left = Walk.left;
    Walk.list = left;
    Walk.left = -1;
    if (op == SearchProximity) {
        if (span <= 0)
            op = SearchAnd;
        else if (span >= DLLVrsn::MdsPtr->Version->TotalVerses())
            op = SearchOr;
    }
    int result = leNone;
    if (Count(right) > 0) {
        switch (op) {
        case SearchAnd:
            ListAnd(left, right);
            ListClr(left);
            break;
        case SearchOr:
            if (!ListOr(left, right))
                result = leTooMany;
            break;
        case SearchNot:
            ListNot(left, right);
            ListPurg(left);
            break;
        case SearchProximity:
            if (!ListPrx(left, right, span))
                result = leTooMany;
            break;
        case SearchNil:
            break;
        }
    } else if (op == SearchAnd || op == SearchProximity) {
        At(left) = 0;
    }
    UpdateMaxList();
    return result;
}

void UpdateMaxList() { DLLInit::Search.maxlist = NodeFloor() - Walk.list; }

int SearchAreaSize(qint64 words, qint64 verses)
{
    // A list never holds more than ListLimit entries, and the words are
    // bounded so that a damaged count cannot ask for more than about 32 MB.
    constexpr qint64 MostWords = qint64(1) << 20;
    constexpr qint64 HotAndStrongsNodes = 128 + 64;
    const qint64 lists = 2 * (qBound(qint64(0), verses, qint64(ListLimit)) + 1);
    const qint64 nodes = NodeSize * (qBound(qint64(0), words, MostWords) + HotAndStrongsNodes);
    return int(qMax<qint64>(TVerseListSize, lists + nodes + 64));
}

} // namespace DLLSrch::Area
