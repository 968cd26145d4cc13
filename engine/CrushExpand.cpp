// The Crush expander. Input is outside data (an archive may be damaged), so
// every code is checked before it is used: an unknown code, a string whose
// prefixes loop, a missing end code or data after it end the expansion with
// an error; nothing is ever written past the room the caller gave.
#include "engine/Crush.h"

namespace Crush {

namespace {

struct TInput {
    const uint8_t *data;
    int length;
    int used = 0;
};

struct TOutput {
    uint8_t *data;
    int room;
    int used = 0;
};

// Fills the bit buffer from the input as far as it holds whole bytes.
void TakeBytes(TExpandState &s, TInput &in)
{
    while (s.bitCount <= 24 && in.used < in.length) {
        s.bitBuffer |= uint32_t(in.data[in.used++]) << s.bitCount;
        s.bitCount += 8;
    }
}

uint32_t PeekBits(const TExpandState &s, int bits) { return s.bitBuffer & ((1u << bits) - 1); }

void DropBits(TExpandState &s, int bits)
{
    s.bitBuffer >>= bits;
    s.bitCount -= bits;
}

// Reads one code with the current mode and width; false when the buffered
// bits do not yet hold a whole one.
bool ReadCode(TExpandState &s, int &code, bool &isEnd)
{
    const TCoderState &c = s.coder;
    isEnd = false;
    if (c.mode == 1) {
        if (s.bitCount < 1)
            return false;
        const bool dictionary = PeekBits(s, 1) != 0;
        const int bits = dictionary ? c.width + 1 : 9;
        if (s.bitCount < bits)
            return false;
        const int value = int(PeekBits(s, bits) >> 1);
        DropBits(s, bits);
        if (!dictionary)
            code = LiteralCode(value);
        else if (value == 0)
            isEnd = true;
        else
            code = value;
        return true;
    }
    if (s.bitCount < c.width)
        return false;
    const int value = int(PeekBits(s, c.width)) - 256;
    DropBits(s, c.width);
    if (value == 0)
        isEnd = true;
    else
        code = value;   // negative: the literal -(b + 1)
    return true;
}

// Puts the string of Code on the pending stack (last symbol at the bottom)
// and returns its first symbol, or -1 when the code is unknown or its
// prefixes loop.
int StackString(TExpandState &s, int code)
{
    TCoderState &c = s.coder;
    s.pendingCount = 0;
    while (code > 0) {
        if (code > c.highest) {
            s.error = TExpandError::CodeAboveHighest;
            return -1;
        }
        if (s.pendingCount == MaxString - 1) {
            s.error = TExpandError::LoopedString;
            return -1;
        }
        c.uses[code] = 4;
        s.pending[s.pendingCount++] = c.suffix[code];
        code = c.prefix[code];
    }
    const int root = LiteralSymbol(code);
    s.pending[s.pendingCount++] = uint8_t(root);
    return root;
}

// Passes one symbol through the run-length decoder; false on a damaged run.
bool DecodeSymbol(TExpandState &s, TOutput &out, uint8_t symbol)
{
    if (s.escaped) {
        s.escaped = false;
        if (symbol == 0) {
            out.data[out.used++] = Escape;
            return true;
        }
        if (!s.haveLastByte || symbol < 4) {
            // Runs are written from four bytes on, and always after their byte.
            s.error = TExpandError::RunWithoutByte;
            return false;
        }
        s.repeatLeft = symbol - 1;
        return true;
    }
    if (symbol == Escape) {
        s.escaped = true;
        return true;
    }
    out.data[out.used++] = symbol;
    s.lastByte = symbol;
    s.haveLastByte = true;
    return true;
}

// Delivers what is pending (the rest of a run, then the rest of a string)
// while there is room; true when nothing is left pending.
bool Deliver(TExpandState &s, TOutput &out)
{
    for (;;) {
        while (s.repeatLeft > 0 && out.used < out.room) {
            out.data[out.used++] = s.lastByte;
            --s.repeatLeft;
        }
        if (s.repeatLeft > 0)
            return false;
        if (s.pendingCount == 0)
            return true;
        if (out.used == out.room)
            return false;
        if (!DecodeSymbol(s, out, s.pending[--s.pendingCount]))
            return false;
    }
}

// The padding after the end code must be zero bits and nothing may follow.
bool CheckTail(TExpandState &s, const TInput &in)
{
    if (in.used < in.length || s.bitCount >= 8 || s.bitBuffer != 0) {
        s.error = TExpandError::DataAfterEndCode;
        return false;
    }
    return true;
}

// The compressor extends a string while the dictionary holds its next
// symbol, so the code before this one was never followed by a symbol it
// could have taken: the dictionary as it stood before the last entry was
// made held no (previous, first) entry.
bool CheckExtension(TExpandState &s, int first)
{
    const TNewEntry &last = s.lastEntry;
    const bool heldBefore = Coder::FindEntry(s.coder, s.previous, first, last.code) != 0 ||
                            (last.reused && last.oldPrefix == s.previous && last.oldSuffix == first);
    if (heldBefore)
        s.error = TExpandError::UnextendedCode;
    return !heldBefore;
}

void Absorb(TExpandState &s, int code)
{
    Coder::CountHit(s.coder, code);
    Coder::ChooseMode(s.coder);
    s.lastEntry = Coder::AddEntry(s.coder, s.previous, s.pending[s.pendingCount - 1]);
    s.previous = code;
}

// Runs until the end code (true), or until input or room runs out or the
// stream proves damaged (false).
bool Run(TExpandState &s, TInput &in, TOutput &out, bool final)
{
    for (;;) {
        if (!Deliver(s, out) || s.error != TExpandError::None)
            return false;
        if (s.ended) {
            TakeBytes(s, in);
            if (!CheckTail(s, in))
                return false;
            return final;
        }
        TakeBytes(s, in);
        int code = 0;
        bool isEnd = false;
        if (!ReadCode(s, code, isEnd)) {
            if (final && in.used == in.length)
                s.error = TExpandError::MissingEndCode;
            return false;
        }
        if (isEnd) {
            s.ended = true;
            continue;
        }
        if (!s.started) {
            if (code > 0) {
                s.error = TExpandError::CodeAboveHighest;
                return false;
            }
            s.started = true;
            s.previous = code;
            s.pending[0] = uint8_t(LiteralSymbol(code));
            s.pendingCount = 1;
            continue;
        }
        const int first = StackString(s, code);
        if (first < 0 || !CheckExtension(s, first))
            return false;
        Absorb(s, code);
    }
}

} // namespace

void initExpandCrush(TExpandState &State) { State = TExpandState(); }

bool expandCrush(const uint8_t *Data, int &Len, uint8_t *Buf, int &Counts, TExpandState &State, bool Final)
{
    TInput in{Data, Len};
    TOutput out{Buf, Counts};
    const bool finished = State.error == TExpandError::None && Run(State, in, out, Final);
    Len = in.used;
    Counts = out.used;
    return finished;
}

} // namespace Crush
