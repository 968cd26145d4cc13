#pragma once
// Crush: the program's own streaming compressor. A run-length stage (escape
// byte 0x90) feeds an adaptive dictionary coder with growing code widths, two
// coding modes chosen from the recent hit rate and least-used replacement
// once the dictionary is full. Module archives store every file with it,
// chunk by chunk; both sides must produce and consume the identical bit
// stream, so every constant here is part of the format.
//
// One compression (or expansion) runs over many calls with the same state:
// the dictionary and all counters carry over from chunk to chunk.
#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

namespace Crush {

constexpr int MaxCode = 7935;            // highest dictionary code
constexpr int WindowSize = 500;          // codes whose hit flags decide the mode
constexpr int ModeZeroHits = 375;        // hits in the window that select mode 0
constexpr int ChainHeads = 4096;
constexpr int MaxString = MaxCode + 1;   // longest string a code can stand for
constexpr uint8_t Escape = 0x90;

// Codes: a literal symbol b is held as -(b + 1), a dictionary code as 1..7935.
constexpr int LiteralCode(int symbol) { return -(symbol + 1); }
constexpr int LiteralSymbol(int code) { return -code - 1; }

// What both sides keep of the dictionary and the mode.
struct TCoderState {
    int width = 1;
    int threshold = 2;
    int mode = 1;
    int highest = 0;
    int lru = 1;
    std::array<bool, WindowSize> window{};
    int windowPos = 0;
    int hits = 0;
    std::array<int16_t, MaxCode + 1> prefix{};
    std::array<uint8_t, MaxCode + 1> suffix{};
    std::array<uint8_t, MaxCode + 1> uses{};
    // Lookup of (prefix, suffix): chain heads and links, newest first.
    std::array<int16_t, ChainHeads> heads{};
    std::array<int16_t, MaxCode + 1> links{};
};

// What one new entry did to the dictionary.
struct TNewEntry {
    int code = 0;
    bool reused = false;       // the code was taken from an older entry
    int oldPrefix = 0;         // that entry, when reused
    int oldSuffix = 0;
};

enum class TCrushStage : uint8_t { First, EmitFirst, Next, Extend, Emit, End, Done };

// The compressor's state between calls.
struct TCrushState {
    TCoderState coder;
    // Run-length stage: the run being counted and the symbols not yet taken.
    int runByte = 0;
    int runCount = 0;
    std::array<uint8_t, 3> queued{};
    int queuedCount = 0;
    int queuedNext = 0;
    // Code stage.
    TCrushStage stage = TCrushStage::First;
    int current = 0;
    int previous = 0;
    int first = 0;
    int lookahead = 0;
    bool inputEnded = false;
    // Bits not yet written as a whole byte.
    uint32_t bitBuffer = 0;
    int bitCount = 0;
};

enum class TExpandError : uint8_t {
    None,
    CodeAboveHighest,      // a dictionary code the coder has not made yet
    LoopedString,          // a code whose prefixes never reach a literal
    RunWithoutByte,        // a repeat count before any byte, or below four
    MissingEndCode,        // the final input ended inside the stream
    UnextendedCode,        // a code the compressor would have extended
    DataAfterEndCode,      // bytes (or set padding bits) after the end code
};

// The expander's state between calls.
struct TExpandState {
    TCoderState coder;
    bool started = false;           // the first literal has been read
    bool ended = false;             // the end code has been read
    TExpandError error = TExpandError::None;
    int previous = 0;
    TNewEntry lastEntry;            // the entry the last code made
    // Symbols of the current string not yet passed on, last one first.
    std::array<uint8_t, MaxString> pending{};
    int pendingCount = 0;
    // Run-length decoder.
    bool escaped = false;
    bool haveLastByte = false;
    uint8_t lastByte = 0;
    int repeatLeft = 0;
    uint32_t bitBuffer = 0;
    int bitCount = 0;
};

// A new stream starts from the states' default members.
void initCrush(TCrushState &State);
void initExpandCrush(TExpandState &State);

// Compresses Len bytes of Data into Buf (Counts bytes of room). On return
// Len = bytes consumed, Counts = bytes produced. True when the stream is
// finished: the end code is written and the last byte flushed. Final tells
// that no input follows this call's.
bool crush(const uint8_t *Data, int &Len, uint8_t *Buf, int &Counts, TCrushState &State, bool Final);

// Expands Len bytes of Data into Buf (Counts bytes of room), the same way.
// True when the end code has been read, the call was Final and no input is
// left. A damaged stream sets State.error; from then on nothing more is
// consumed or produced and the result stays false.
bool expandCrush(const uint8_t *Data, int &Len, uint8_t *Buf, int &Counts, TExpandState &State, bool Final);

// The symbols the run-length stage makes of Bytes, as a whole stream.
QByteArray RunLengthSymbols(const QByteArray &bytes);

// CRC-16/ARC of Len bytes continued from Crc.
uint16_t crc(const uint8_t *Data, uint32_t Len, uint16_t Crc);

// The engine calls: one program-wide compression and one expansion state.
// A length of 65536 or more raises std::range_error.
void Crush_I();
bool Crush_W(const uint8_t *InBuf, int &InLen, uint8_t *OutBuf, int &OutLen, bool Final);
void Expand_I();
bool Expand_W(const uint8_t *InBuf, int &InLen, uint8_t *OutBuf, int &OutLen, bool Final);
// Why the running expansion stopped; None while the stream is sound.
TExpandError ExpandError();
QString ExpandErrorText(TExpandError error);

// The steps both sides share.
namespace Coder {
// Window step: records whether the code just coded was a dictionary code.
void CountHit(TCoderState &state, int code);
// Mode step: switches mode when the hit rate crosses its mark.
void ChooseMode(TCoderState &state);
// Makes the entry (Prefix, Suffix) with a fresh use count under the next
// unused code, or once all are in use under the victim of the replacement scan.
TNewEntry AddEntry(TCoderState &state, int prefix, int suffix);
// The newest entry (Prefix, Suffix), 0 when there is none. Except: an entry
// with that code does not count.
int FindEntry(const TCoderState &state, int prefix, int suffix, int except = 0);
} // namespace Coder

} // namespace Crush
