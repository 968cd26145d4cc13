// The text check and hit marking: a verse's word codes (decoded by Getext)
// against the query's word nodes. Nodes of one group have keys rising by at
// most one; nodes sharing a key are alternatives of one term.
#include "engine/DLLSrch.h"
#include "engine/DLLSrchArea.h"

#include "engine/DLLVrsn.h"

#include <vector>

namespace DLLSrch {

namespace {

using namespace Area;

struct TTerm {
    int first = 0;   // index in the group's node list
    int last = 0;    // one past
};

struct TGroup {
    std::vector<int> nodes;
    std::vector<TTerm> terms;
    bool strongs = false;
};

const QList<qint32> &Codes() { return DLLInit::TextArea.verse_data; }
int CodeCount() { return qBound(0, Codes().value(0), int(Codes().size()) - 1); }

bool InRange(int node, qint32 code) { return code >= Field(node, wcodeLow) && code <= Field(node, wcodeHigh); }
bool IsAnyGap(int node) { return Field(node, wcodeLow) == 0; }
bool IsOneWordGap(int node) { return Field(node, wcodeLow) == 1 && Field(node, wcodeHigh) >= 32767; }

// Reads the group that begins at Node; returns the node after it (0 at the end).
int ReadGroup(int node, TGroup &group)
{
    const TDBControl &version = *DLLVrsn::MdsPtr->Version;
    const qint32 strongsBase = version.StrongsNumbersFlg() ? version.StrongsBase() : 0;
    group.nodes.clear();
    group.terms.clear();
    group.strongs = false;
    int previousKey = 0;
    while (node > 0) {
        const int key = Field(node, wkey);
        if (!group.nodes.empty()) {
            const int rise = key - previousKey;
            if (rise < 0 || rise > 1)
                break;
        }
        if (group.terms.empty() || key != previousKey)
            group.terms.push_back({int(group.nodes.size()), int(group.nodes.size())});
        group.nodes.push_back(node);
        group.terms.back().last = int(group.nodes.size());
        if (strongsBase > 0 && Field(node, wcodeHigh) >= strongsBase)
            group.strongs = true;
        previousKey = key;
        node = Field(node, wlink);
        if (int(group.nodes.size()) > Top)   // a looped chain from a damaged description
            break;
    }
    return node;
}

bool TermMatches(const TGroup &group, const TTerm &term, qint32 code)
{
    for (int i = term.first; i < term.last; ++i)
        if (InRange(group.nodes[size_t(i)], code))
            return true;
    return false;
}

int MarkWrds(const TGroup &group, bool mark)
{
    const TDBControl &version = *DLLVrsn::MdsPtr->Version;
    const bool strongsModule = version.StrongsNumbersFlg();
    const QList<qint32> &codes = Codes();
    const int count = CodeCount();
    int hits = 0;
    for (const TTerm &term : group.terms) {
        hits = 0;
        for (int p = 1; p <= count; ++p) {
            if (!TermMatches(group, term, codes[p]))
                continue;
            if (mark)
                DLLInit::MarkSet(p);
            const bool strongsFollows = strongsModule && p < count && codes[p + 1] == version.StrongsBase();
            if (!strongsFollows)
                ++hits;
        }
        if (hits == 0)
            return 0;
    }
    return hits;
}

class TPhraseMatcher {
public:
    explicit TPhraseMatcher(const TGroup &group)
        : group_(group), codes_(Codes()), count_(CodeCount()),
          versionMark_(DLLVrsn::MdsPtr->Kyv.version_mark)
    {
    }

    // The last position used by a match of the terms from T on, beginning
    // at Position; -1 when they do not match there.
    int Match(size_t t, int position, int lastUsed) const
    {
        if (t == group_.terms.size())
            return lastUsed;
        const TTerm &term = group_.terms[t];
        const int node = group_.nodes[size_t(term.first)];
        if (IsAnyGap(node)) {
            if (t + 1 == group_.terms.size())
                return lastUsed;
            for (int p = position; p <= count_; ++p) {
                if (IsVersionMark(p))
                    return -1;
                const int last = Match(t + 1, p, lastUsed);
                if (last >= 0)
                    return last;
            }
            return -1;
        }
        const int p = NextSignificant(position);
        if (p < 0)
            return -1;
        if (IsOneWordGap(node) || TermMatches(group_, term, codes_[p]))
            return Match(t + 1, p + 1, p);
        return -1;
    }

    bool Significant(int p) const { return !SkipNo(codes_[p], group_.strongs); }
    bool IsVersionMark(int p) const { return versionMark_ > 0 && codes_[p] == versionMark_; }

private:
    // The first significant position from P on; -1 at the end or a version mark.
    int NextSignificant(int p) const
    {
        for (; p <= count_; ++p) {
            if (IsVersionMark(p))
                return -1;
            if (Significant(p))
                return p;
        }
        return -1;
    }

    const TGroup &group_;
    const QList<qint32> &codes_;
    int count_;
    qint32 versionMark_;
};

int MarkPhrs(const TGroup &group)
{
    if (group.terms.empty())
        return 0;
    const TPhraseMatcher matcher(group);
    const int count = CodeCount();
    int hits = 0;
    for (int start = 1; start <= count; ++start) {
        if (!matcher.Significant(start) || matcher.IsVersionMark(start))
            continue;
        const int last = matcher.Match(0, start, -1);
        if (last < start)
            continue;
        bool markedBefore = false;
        for (int p = start; p <= last; ++p)
            if (matcher.Significant(p) && DLLInit::MarkTst(p))
                markedBefore = true;
        for (int p = start; p <= last; ++p)
            if (matcher.Significant(p))
                DLLInit::MarkSet(p);
        if (!markedBefore)
            ++hits;
    }
    return hits;
}

} // namespace

int CheckTxt()
{
    DLLInit::MarkRst();
    static TGroup group;
    int hits = 0;
    int node = Walk.head;
    while (node > 0) {
        node = ReadGroup(node, group);
        if (DLLInit::Search.SearchForPhrase)
            hits += MarkPhrs(group);
        else if (MarkWrds(group, false) > 0)
            hits += MarkWrds(group, true);
    }
    return hits;
}

namespace Area {

void DoPhrase(int firstNode)
{
    const int savedHead = Walk.head;
    Walk.head = firstNode;
    const int list = Walk.list;
    const TKyv &kyv = DLLVrsn::MdsPtr->Kyv;
    int position = 1;
    DLLInit::Search.srchposn = 1;
    while (position <= Count(list)) {
        Hooks().Getext(kyv.NoteType, kyv.NotePtr, At(list + position));
        if (CheckTxt() > 0)
            ++position;
        else
            ListDel(list, position);
    }
    DLLInit::Search.srchposn = position;
    Walk.head = savedHead;
}

} // namespace Area

} // namespace DLLSrch
