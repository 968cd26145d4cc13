// The text check and hit marking: a verse's word codes (decoded by Getext)
// against the query's word nodes. Nodes of one group have keys rising by at
// most one; nodes sharing a key are alternatives of one term. A key with
// JoinedKey set is a term joined to the one before it (the parts of a
// hyphenated word), which must follow it in the text even outside a phrase
// search.
#include "engine/DLLSrch.h"
#include "engine/DLLSrchArea.h"
#include "engine/DLLVTxt.h"

#include "engine/DLLVrsn.h"

#include <algorithm>
#include <vector>

namespace DLLSrch {

namespace {

using namespace Area;

struct TTerm {
    int first = 0;   // index in the group's node list
    int last = 0;    // one past
    bool joined = false;   // follows the term before it
};

// A node's word-code range, read from the area once a group is read: the
// text check compares every position of a verse with it.
struct TRange {
    qint32 low = 0;
    qint32 high = 0;
};

struct TGroup {
    std::vector<int> nodes;
    std::vector<TRange> ranges;   // by node, as nodes
    std::vector<TTerm> terms;
    bool strongs = false;
};

const TVerseCodes &Codes() { return DLLInit::TextArea.verse_data; }
int CodeCount() { return qBound(0, Codes().value(0), int(Codes().size()) - 1); }

bool IsAnyGap(const TRange &range) { return range.low == 0; }
bool IsOneWordGap(const TRange &range) { return range.low == 1 && range.high >= 32767; }

// Reads the group that begins at Node; returns the node after it (0 at the end).
int ReadGroup(int node, TGroup &group)
{
    const TDBControl &version = *DLLVrsn::MdsPtr->Version;
    const qint32 strongsBase = version.StrongsNumbersFlg() ? version.StrongsBase() : 0;
    group.nodes.clear();
    group.ranges.clear();
    group.terms.clear();
    group.strongs = false;
    int previousKey = 0;
    while (node > 0) {
        const bool joined = (Field(node, wkey) & JoinedKey) != 0;
        const int key = Field(node, wkey) & ~JoinedKey;
        if (!group.nodes.empty()) {
            const int rise = key - previousKey;
            if (rise < 0 || rise > 1)
                break;
        }
        if (group.terms.empty() || key != previousKey)
            group.terms.push_back({int(group.nodes.size()), int(group.nodes.size()), joined && !group.terms.empty()});
        group.nodes.push_back(node);
        group.ranges.push_back({Field(node, wcodeLow), Field(node, wcodeHigh)});
        group.terms.back().last = int(group.nodes.size());
        if (strongsBase > 0 && Field(node, wcodeHigh) >= strongsBase)
            group.strongs = true;
        previousKey = key;
        node = Field(node, wlink);
        if (int(group.nodes.size()) > Top())   // a looped chain from a damaged description
            break;
    }
    return node;
}

bool TermMatches(const TGroup &group, const TTerm &term, qint32 code)
{
    for (int i = term.first; i < term.last; ++i) {
        const TRange &range = group.ranges[size_t(i)];
        if (code >= range.low && code <= range.high)
            return true;
    }
    return false;
}

int MarkWrds(const TGroup &group, bool mark)
{
    const TDBControl &version = *DLLVrsn::MdsPtr->Version;
    const bool strongsModule = version.StrongsNumbersFlg();
    const TVerseCodes &codes = Codes();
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

// Matches a group's terms at a start position. A gap of any length (range 0)
// splits the terms into segments of consecutive words; a segment after a gap
// is taken at its earliest place, which is right because a later place only
// leaves less room for the segments after it. So that a phrase with many
// gaps costs no more than one with one, the earliest place of each such
// segment from every position on is worked out once per verse, from the end
// of the verse backwards.
class TPhraseMatcher {
public:
    // One matcher is alive at a time (a verse's check makes one, uses it
    // and drops it): its arrays keep their room from verse to verse.
    explicit TPhraseMatcher(const TGroup &group)
        : group_(group), codes_(Codes()), count_(CodeCount()),
          versionMark_(DLLVrsn::MdsPtr->Kyv.version_mark), segments_(Store().segments),
          earliest_(Store().earliest), significant_(Store().significant), next_(Store().next)
    {
        Classify();
        Segment();
        Prepare();
    }

    // The last position used by a match that begins at Start; -1 when the
    // terms do not match there.
    int Match(int start) const
    {
        int position = start;
        int lastUsed = -1;
        for (size_t k = 0; k < segments_.size(); ++k) {
            const TSegment &segment = segments_[k];
            if (segment.afterGap) {
                if (segment.first == segment.last)   // a gap at the end matches nothing more
                    return lastUsed;
                if (position > count_)
                    return -1;
                const int last = earliest_[k][size_t(position)];
                if (last < 0)
                    return -1;
                lastUsed = last;
            } else {
                const int last = MatchSegment(segment, position);
                if (last < 0)
                    return -1;
                lastUsed = last;
            }
            position = lastUsed + 1;
        }
        return lastUsed;
    }

    bool Significant(int p) const { return significant_[size_t(p)] != 0; }
    bool IsVersionMark(int p) const { return versionMark_ > 0 && codes_[p] == versionMark_; }

private:
    struct TSegment {
        size_t first = 0;        // terms [first, last)
        size_t last = 0;
        bool afterGap = false;
    };

    // The first significant position from P on; -1 at the end or a version mark.
    int NextSignificant(int p) const { return p <= count_ ? next_[size_t(p)] : -1; }

    // Which positions count and, from each, the next one that does: a phrase
    // with gaps looks at every position of a verse many times, so the codes
    // are classed once a verse.
    void Classify()
    {
        significant_.assign(size_t(count_) + 2, 0);
        next_.assign(size_t(count_) + 2, -1);
        for (int p = count_; p >= 1; --p) {
            significant_[size_t(p)] = SkipNo(codes_[p], group_.strongs) ? 0 : 1;
            next_[size_t(p)] = IsVersionMark(p) ? -1 : significant_[size_t(p)] ? p : next_[size_t(p) + 1];
        }
    }

    // The last position used when Segment's words stand one after another
    // from Position on; -1 when they do not.
    int MatchSegment(const TSegment &segment, int position) const
    {
        int lastUsed = -1;
        for (size_t t = segment.first; t < segment.last; ++t) {
            const TTerm &term = group_.terms[t];
            const int p = NextSignificant(position);
            if (p < 0 || !(IsOneWordGap(group_.ranges[size_t(term.first)]) || TermMatches(group_, term, codes_[p])))
                return -1;
            lastUsed = p;
            position = p + 1;
        }
        return lastUsed;
    }

    // Runs of words between gaps; gaps standing together count as one.
    void Segment()
    {
        segments_.clear();
        const size_t n = group_.terms.size();
        size_t t = 0;
        while (t < n) {
            TSegment segment;
            while (t < n && IsAnyGap(group_.ranges[size_t(group_.terms[t].first)])) {
                segment.afterGap = true;
                ++t;
            }
            segment.first = t;
            while (t < n && !IsAnyGap(group_.ranges[size_t(group_.terms[t].first)]))
                ++t;
            segment.last = t;
            segments_.push_back(segment);
        }
    }

    // For each segment after a gap and each position P: the last position
    // used by its earliest match from P on, not across a version mark.
    void Prepare()
    {
        earliest_.resize(segments_.size());
        for (size_t k = 0; k < segments_.size(); ++k) {
            const TSegment &segment = segments_[k];
            if (!segment.afterGap || segment.first == segment.last)
                continue;
            std::vector<int> &earliest = earliest_[k];
            earliest.assign(size_t(count_) + 2, -1);
            for (int p = count_; p >= 1; --p) {
                if (IsVersionMark(p))
                    continue;
                const int here = MatchSegment(segment, p);
                earliest[size_t(p)] = here >= 0 ? here : earliest[size_t(p) + 1];
            }
        }
    }

    struct TStore {
        std::vector<TSegment> segments;
        std::vector<std::vector<int>> earliest;
        std::vector<char> significant;
        std::vector<int> next;
    };
    static TStore &Store()
    {
        static TStore store;
        return store;
    }

    const TGroup &group_;
    const TVerseCodes &codes_;
    int count_;
    qint32 versionMark_;
    std::vector<TSegment> &segments_;
    std::vector<std::vector<int>> &earliest_;
    std::vector<char> &significant_;   // by position: the code counts in a phrase
    std::vector<int> &next_;           // by position: NextSignificant
};

// Without Mark: the number of places where the phrase matches.
int MarkPhrs(const TGroup &group, bool mark = true)
{
    if (group.terms.empty())
        return 0;
    const TPhraseMatcher matcher(group);
    const int count = CodeCount();
    int hits = 0;
    for (int start = 1; start <= count; ++start) {
        if (!matcher.Significant(start) || matcher.IsVersionMark(start))
            continue;
        const int last = matcher.Match(start);
        if (last < start)
            continue;
        if (!mark) {
            ++hits;
            continue;
        }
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

bool HasJoinedTerms(const TGroup &group)
{
    return std::any_of(group.terms.begin(), group.terms.end(), [](const TTerm &term) { return term.joined; });
}

// The group cut into its units: each hyphenated word (its joined terms) and
// each other term on its own.
std::vector<TGroup> Units(const TGroup &group)
{
    std::vector<TGroup> units;
    for (const TTerm &term : group.terms) {
        if (units.empty() || !term.joined)
            units.push_back({{}, {}, {}, group.strongs});
        TGroup &unit = units.back();
        const int first = int(unit.nodes.size());
        for (int i = term.first; i < term.last; ++i) {
            unit.nodes.push_back(group.nodes[size_t(i)]);
            unit.ranges.push_back(group.ranges[size_t(i)]);
        }
        unit.terms.push_back({first, int(unit.nodes.size()), false});
    }
    return units;
}

int MarkUnit(const TGroup &unit, bool mark)
{
    return unit.terms.size() > 1 ? MarkPhrs(unit, mark) : MarkWrds(unit, mark);
}

// A word search whose group holds hyphenated words: every unit must be in the
// verse, the parts of each hyphenated word side by side.
int MarkUnits(const TGroup &group)
{
    const std::vector<TGroup> units = Units(group);
    int hits = 0;
    for (const TGroup &unit : units)
        if ((hits = MarkUnit(unit, false)) == 0)
            return 0;
    for (const TGroup &unit : units)
        MarkUnit(unit, true);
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
        else if (HasJoinedTerms(group))
            hits += MarkUnits(group);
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
    DLLInit::Search.srchposn = 1;
    // The verses whose text holds the phrase move down in one pass: taking
    // out each other verse on its own moved the rest of a long list every time.
    const int count = Count(list);
    int kept = 0;
    for (int position = 1; position <= count; ++position) {
        const qint32 verse = At(list + position);
        DLLVTxt::Getext(kyv.NoteType, kyv.NotePtr, verse);
        if (CheckTxt() > 0)
            At(list + ++kept) = verse;
    }
    if (count > 0)
        At(list) = kept;
    DLLInit::Search.srchposn = kept + 1;
    Walk.head = savedHead;
}

} // namespace Area

} // namespace DLLSrch
