// Verse lists in the list area: loading occurrence lists and combining them
// in place by merge walks. Entries are positive and ascending; an entry is
// marked by negating it, so a mark costs nothing and needs no second array.
#include "engine/DLLSrchArea.h"

#include "core/NeighbourServices.h"
#include "core/asmrtns.h"
#include "engine/DLLVrsn.h"
#include "engine/ModuleLayout.h"

#include <cstdlib>

namespace DLLSrch::Area {

namespace {

qint32 *Entries(int list) { return Data() + list + 1; }
int Size(int list) { return qMax(Count(list), 0); }

// Keeps the entries Keep accepts, in order, and makes them Value(entry).
template <typename Keep, typename Value>
void Compact(int list, Keep keep, Value value)
{
    qint32 *e = Entries(list);
    const int n = Size(list);
    int kept = 0;
    for (int i = 0; i < n; ++i)
        if (keep(e[i]))
            e[kept++] = value(e[i]);
    At(list) = kept;
}

bool IsVerseOfModule(qint32 v)
{
    const TMds &mds = *DLLVrsn::MdsPtr;
    const TNoteType type = mds.Kyv.NoteType;
    const qint32 last = mds.Version->TotalVerses() + ((type == VSN || type == NTS) ? 0 : 1);
    return v >= 1 && v <= last;
}

} // namespace

void ListAnd(int a, int b)
{
    qint32 *ea = Entries(a);
    const qint32 *eb = Entries(b);
    const int na = Size(a);
    const int nb = Size(b);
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
    const int na = Size(a);
    const int nb = Size(b);
    const int dst = qMax(End(a), End(b));
    if (dst + na + nb > NodeFloor())
        return false;
    const qint32 *ea = Entries(a);
    const qint32 *eb = Entries(b);
    qint32 *out = Data() + dst;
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
    std::copy(out, out + n, Data() + a + 1);
    At(a) = n;
    return true;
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
    if (Services::ShellQueries.SearchUserVerseList()) {
        const TVerseListArray &user = KyvTypes::SearchVerseList;
        const int users = user.isEmpty() ? 0 : qMin<int>(user[0], int(user.size()) - 1);
        const auto inUserList = [&](qint32 e) {
            for (int k = 1; k <= users; ++k)
                if (user[k] == e)
                    return true;
            return false;
        };
        Compact(list, inUserList, [](qint32 e) { return e; });
        return;
    }
    Compact(list, [&](qint32 e) { return e >= low && e <= high; }, [](qint32 e) { return e; });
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

int ListXref(int dst, const quint8 *bytes, int length)
{
    At(dst) = Unloaded;
    qint32 *out = Entries(dst);
    const int room = NodeFloor() - dst - 1;
    int n = 0;
    qint32 previous = 0;
    const auto add = [&](qint32 v) {
        if (!IsVerseOfModule(v) || v <= previous)
            return leBadVerse;
        if (n >= Top || n >= room)
            return leTooMany;
        out[n++] = v;
        previous = v;
        return leNone;
    };
    if (length > 0 && (bytes[0] & 0x80) == 0) {
        // An old plain list of 32-bit entries.
        for (int p = 0; p + 4 <= length; p += 4) {
            const qint32 v = qint32(bytes[p] | bytes[p + 1] << 8 | bytes[p + 2] << 16 | quint32(bytes[p + 3]) << 24);
            if (const int error = add(v))
                return error;
        }
        At(dst) = n;
        return leNone;
    }
    const int absolute = ModuleLayout::AbsoluteCodeBytes(DLLVrsn::MdsPtr->Version->TotalVerses());
    int p = 0;
    while (p < length) {
        qint32 v;
        if (bytes[p] & 0x80) {
            if (p + absolute > length)
                return leBadVerse;
            quint32 code = bytes[p] | quint32(bytes[p + 1]) << 8;
            if (absolute == 3)
                code |= quint32(bytes[p + 2]) << 16;
            v = qint32(asmrtns::Decode(code));
            p += absolute;
        } else {
            if (n == 0)
                return leBadVerse;
            v = previous + bytes[p++];
        }
        if (const int error = add(v))
            return error;
    }
    At(dst) = n;
    return leNone;
}

int ListLoad(qint32 offset, int length, int &error)
{
    static QByteArray bytes;
    const int current = Walk.list;
    const int dst = Count(current) == Unloaded ? current : End(current);
    error = leNone;
    if (length < 0 || length >= 32768 || dst + 1 + length > NodeFloor()) {
        error = leNoListRoom;
        return -1;
    }
    if (!DLLVrsn::FileFits(ModuleLayout::ftXref, quint32(offset), length)) {
        error = leBadVerse;
        return -1;
    }
    if (bytes.size() < length)
        bytes.resize(qMax<qsizetype>(length, 4096));
    if (length > 0)
        DLLVrsn::DRead(ModuleLayout::ftXref, length, bytes.data(), quint32(offset));
    error = ListXref(dst, reinterpret_cast<const quint8 *>(bytes.constData()), length);
    if (error != leNone) {
        At(dst) = Unloaded;
        return -1;
    }
    ListRang(dst, DLLInit::Search.range[0], DLLInit::Search.range[1]);
    return dst;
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

} // namespace DLLSrch::Area
