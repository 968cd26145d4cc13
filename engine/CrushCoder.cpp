// The dictionary steps shared by the compressor and the expander. Both sides
// run them in the same order with the same codes, so they stay in step
// without ever exchanging the dictionary.
#include "engine/Crush.h"

#include <cassert>

namespace Crush::Coder {

void CountHit(TCoderState &state, int code)
{
    bool &flag = state.window[state.windowPos];
    if (flag)
        --state.hits;
    flag = code > 0;
    if (flag)
        ++state.hits;
    state.windowPos = (state.windowPos + 1) % WindowSize;
}

static int ThresholdFor(int width, int mode)
{
    return mode == 1 ? (1 << width) : (1 << width) - 256;
}

void ChooseMode(TCoderState &state)
{
    const int wanted = state.hits < ModeZeroHits ? 1 : 0;
    if (wanted == state.mode)
        return;
    state.mode = wanted;
    state.threshold = ThresholdFor(state.width, state.mode);
}

// Walks the codes cyclically from just after lru, ageing each one, and keeps
// the first of the least used; the walk ends at the first code whose count
// runs out or after one full turn.
static int ReplacementVictim(TCoderState &state)
{
    int lowest = 257;
    int victim = 0;
    int code = state.lru;
    for (;;) {
        code = code == MaxCode ? 1 : code + 1;
        const int uses = state.uses[code];
        if (uses < lowest) {
            lowest = uses;
            victim = code;
        }
        state.uses[code] = uint8_t(uses - 1);
        if (state.uses[code] == 0 || code == state.lru)
            break;
    }
    state.lru = code;
    assert(victim >= 1 && victim <= MaxCode);
    return victim;
}

static int ChainOf(int prefix, int suffix) { return (8 * prefix + suffix) & (ChainHeads - 1); }

static void Unlink(TCoderState &state, int code)
{
    int16_t *link = &state.heads[ChainOf(state.prefix[code], state.suffix[code])];
    while (*link != 0 && *link != code)
        link = &state.links[*link];
    if (*link == code)
        *link = state.links[code];
}

TNewEntry AddEntry(TCoderState &state, int prefix, int suffix)
{
    TNewEntry entry;
    if (state.highest < MaxCode) {
        entry.code = ++state.highest;
        if (state.highest >= state.threshold) {
            ++state.width;
            state.threshold = ThresholdFor(state.width, state.mode);
        }
    } else {
        entry.code = ReplacementVictim(state);
        entry.reused = true;
        entry.oldPrefix = state.prefix[entry.code];
        entry.oldSuffix = state.suffix[entry.code];
        Unlink(state, entry.code);
    }
    state.prefix[entry.code] = int16_t(prefix);
    state.suffix[entry.code] = uint8_t(suffix);
    state.uses[entry.code] = 2;
    int16_t &head = state.heads[ChainOf(prefix, suffix)];
    state.links[entry.code] = head;
    head = int16_t(entry.code);
    return entry;
}

int FindEntry(const TCoderState &state, int prefix, int suffix, int except)
{
    for (int code = state.heads[ChainOf(prefix, suffix)]; code != 0; code = state.links[code])
        if (code != except && state.prefix[code] == prefix && state.suffix[code] == suffix)
            return code;
    return 0;
}

} // namespace Crush::Coder
