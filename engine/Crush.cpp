// The Crush compressor and the engine calls of both directions.
#include "engine/Crush.h"

#include "core/asmrtns.h"
#include "engine/DLLInit.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace Crush {

namespace {

// ---- Run-length stage ----------------------------------------------------

enum class TSymbol : int { NeedInput = -1, End = -2 };

// One call's input. The used count advances only when a byte is taken into a run, and crush
// reports it back as the length consumed.
struct TInput {
    const uint8_t *data;
    int length;
    int used = 0;
    bool final;
};

// Turns the closed run into one to three symbols. Five times 'a' becomes 'a', 0x90, 5, where the
// count includes the first byte. Runs below four are written out, as the escape form would save
// nothing. A literal 0x90 becomes 0x90, 0, and the zero tells it from a repeat.
void QueueRun(TCrushState &s)
{
    s.queuedCount = 0;
    s.queuedNext = 0;
    if (s.runCount >= 4) {
        s.queued = {uint8_t(s.runByte), Escape, uint8_t(s.runCount)};
        s.queuedCount = 3;
    } else if (s.runByte == Escape) {
        s.queued = {Escape, 0, 0};
        s.queuedCount = 2;
    } else {
        for (int i = 0; i < s.runCount; ++i)
            s.queued[i] = uint8_t(s.runByte);
        s.queuedCount = s.runCount;
    }
    s.runCount = 0;
}

// The next symbol of the run-length stage, or NeedInput / End. A run stays
// open while its bytes keep coming, so a run may span calls.
int NextSymbol(TCrushState &s, TInput &in)
{
    for (;;) {
        // Queued symbols go out before more input is read, which keeps stream order and lets
        // QueueRun overwrite the queue safely.
        if (s.queuedNext < s.queuedCount)
            return s.queued[s.queuedNext++];
        if (in.used == in.length) {
            if (s.runCount == 0)
                return in.final ? int(TSymbol::End) : int(TSymbol::NeedInput);
            // The same byte may continue in the next chunk, so the run is closed here only on
            // final input.
            if (!in.final)
                return int(TSymbol::NeedInput);
            QueueRun(s);
            continue;
        }
        const int byte = in.data[in.used];
        if (s.runCount > 0) {
            // The count must fit one byte, so 300 equal bytes are split into runs of 255 and 45.
            if (byte == s.runByte && s.runCount < 255) {
                ++s.runCount;
                ++in.used;
                continue;
            }
            // The differing byte is not consumed yet; it is looked at again once the queue is
            // empty and then opens its own run.
            QueueRun(s);
            continue;
        }
        ++in.used;
        s.runByte = byte;
        s.runCount = 1;
        if (byte == Escape)   // an escape byte never begins a run
            QueueRun(s);
    }
}

// ---- Bit output ------------------------------------------------------------

struct TOutput {
    uint8_t *data;
    int room;
    int used = 0;
    int left() const { return room - used; }
};

// Packs values lowest bit first and writes each full byte, leaving at most seven bits for the next
// call. It does not check the room, so the stages must do so beforehand.
void PutBits(TCrushState &s, TOutput &out, uint32_t value, int bits)
{
    s.bitBuffer |= value << s.bitCount;
    s.bitCount += bits;
    while (s.bitCount >= 8) {
        out.data[out.used++] = uint8_t(s.bitBuffer);
        s.bitBuffer >>= 8;
        s.bitCount -= 8;
    }
}

// In mode 1 the lowest bit tells the kinds apart: literal 65 is sent as 130 in 9 bits, dictionary
// code 5 as 11 in width + 1 bits. In mode 0 both share one range of width bits, so literal 65 is
// sent as 190 and code 5 as 261.
void EmitCode(TCrushState &s, TOutput &out, int code)
{
    const TCoderState &c = s.coder;
    if (c.mode == 1) {
        if (code < 0)
            PutBits(s, out, uint32_t(LiteralSymbol(code)) << 1, 9);
        else
            PutBits(s, out, uint32_t(2 * code + 1), c.width + 1);
    } else {
        if (code < 0)
            PutBits(s, out, uint32_t(255 - LiteralSymbol(code)), c.width);
        else
            PutBits(s, out, uint32_t(code + 256), c.width);
    }
}

// ---- The coder ---------------------------------------------------------------

constexpr int RoomForCode = 3;
// The end needs one byte more than a code because the last partial byte is padded out as well.
// Each stage tests its room before changing anything, so it can simply be repeated in the next
// call.
constexpr int RoomForEnd = 4;

// Runs the stages until the stream is finished (true) or input or room runs
// out (false).
bool RunStages(TCrushState &s, TInput &in, TOutput &out)
{
    for (;;) {
        switch (s.stage) {
        case TCrushStage::First: {
            const int symbol = NextSymbol(s, in);
            if (symbol == int(TSymbol::NeedInput))
                return false;
            if (symbol == int(TSymbol::End)) {
                s.stage = TCrushStage::End;
                break;
            }
            s.previous = LiteralCode(symbol);
            s.stage = TCrushStage::EmitFirst;
            break;
        }
        case TCrushStage::EmitFirst:
            if (out.left() < RoomForCode)
                return false;
            // The first literal is written in the mode 1 form directly; it adds no dictionary
            // entry and is not counted as a hit or miss.
            PutBits(s, out, uint32_t(LiteralSymbol(s.previous)) << 1, 9);
            s.stage = TCrushStage::Next;
            break;
        case TCrushStage::Next: {
            const int symbol = NextSymbol(s, in);
            if (symbol == int(TSymbol::NeedInput))
                return false;
            if (symbol == int(TSymbol::End)) {
                s.stage = TCrushStage::End;
                break;
            }
            s.current = LiteralCode(symbol);
            s.first = symbol;
            s.stage = TCrushStage::Extend;
            break;
        }
        // Lengthens the current string while the dictionary knows it. For "abab" the codes are a,
        // then b, which also makes the entry (a, b), and then that entry for the second pair.
        // Every match resets the entry's use count to 4.
        case TCrushStage::Extend: {
            const int symbol = NextSymbol(s, in);
            if (symbol == int(TSymbol::NeedInput))
                return false;
            if (symbol == int(TSymbol::End)) {
                s.inputEnded = true;
                s.stage = TCrushStage::Emit;
                break;
            }
            const int entry = Coder::FindEntry(s.coder, s.current, symbol);
            if (entry != 0) {
                s.current = entry;
                s.coder.uses[entry] = 4;
                break;
            }
            s.lookahead = symbol;
            s.stage = TCrushStage::Emit;
            break;
        }
        case TCrushStage::Emit:
            if (out.left() < RoomForCode)
                return false;
            // This order is part of the format. The code is written in the mode still in force,
            // and only then may the mode change. The new entry joins the previous string to the
            // first symbol of this one, which an expander knows only after decoding this code.
            Coder::CountHit(s.coder, s.current);
            EmitCode(s, out, s.current);
            Coder::ChooseMode(s.coder);
            Coder::AddEntry(s.coder, s.previous, s.first);
            if (s.inputEnded) {
                s.stage = TCrushStage::End;
                break;
            }
            s.previous = s.current;
            s.current = LiteralCode(s.lookahead);
            s.first = s.lookahead;
            s.stage = TCrushStage::Extend;
            break;
        case TCrushStage::End:
            if (out.left() < RoomForEnd)
                return false;
            // Dictionary codes start at 1, so code 0 is free to mark the end: 2 * 0 + 1 in mode 1
            // and 0 + 256 in mode 0.
            PutBits(s, out, s.coder.mode == 1 ? 1u : 256u, s.coder.mode == 1 ? s.coder.width + 1 : s.coder.width);
            if (s.bitCount > 0)
                PutBits(s, out, 0, 8 - s.bitCount);
            s.stage = TCrushStage::Done;
            return true;
        // Further calls on a finished stream return true and consume nothing until the state is
        // initialised again.
        case TCrushStage::Done:
            return true;
        }
    }
}

std::unique_ptr<TCrushState> CompressState;
std::unique_ptr<TExpandState> ExpandState;

void CheckLengths(const char *routine, int inLen, int outLen)
{
    if (inLen < 0 || inLen >= 65536 || outLen < 0 || outLen >= 65536)
        throw std::range_error(std::string(routine) + ": Range check error");
}

} // namespace

void initCrush(TCrushState &State) { State = TCrushState(); }

bool crush(const uint8_t *Data, int &Len, uint8_t *Buf, int &Counts, TCrushState &State, bool Final)
{
    TInput in{Data, Len, 0, Final};
    TOutput out{Buf, Counts};
    const bool finished = RunStages(State, in, out);
    // Bytes beyond this count were not taken and must be passed again. The output count may be 0
    // although input was consumed, as open runs, strings and bits wait in State.
    Len = in.used;
    Counts = out.used;
    return finished;
}

QByteArray RunLengthSymbols(const QByteArray &bytes)
{
    auto state = std::make_unique<TCrushState>();
    initCrush(*state);
    TInput in{reinterpret_cast<const uint8_t *>(bytes.constData()), int(bytes.size()), 0, true};
    QByteArray symbols;
    // The input is marked final, so the negative value that ends the loop is End and the last run
    // has been flushed.
    for (int symbol = NextSymbol(*state, in); symbol >= 0; symbol = NextSymbol(*state, in))
        symbols.append(char(symbol));
    return symbols;
}

uint16_t crc(const uint8_t *Data, uint32_t Len, uint16_t Crc) { return asmrtns::CrcRtn(Data, Len, Crc); }

// The coder shares the engine's list area with the search: starting a
// stream wipes whatever a search left there.
static void WipeListArea()
{
    if (DLLInit::ListArea)
        std::fill(DLLInit::ListArea->begin(), DLLInit::ListArea->end(), 0x7F7F);
}

// Must be called before every new stream. Crush_W calls it only when no state exists yet, so a
// second stream without it would meet the finished state of the first.
void Crush_I()
{
    WipeListArea();
    if (!CompressState)
        CompressState = std::make_unique<TCrushState>();
    initCrush(*CompressState);
}

bool Crush_W(const uint8_t *InBuf, int &InLen, uint8_t *OutBuf, int &OutLen, bool Final)
{
    // Both lengths are checked before the state is touched, so a rejected call leaves a running
    // stream as it was.
    CheckLengths("Crush_W", InLen, OutLen);
    if (!CompressState)
        Crush_I();
    return crush(InBuf, InLen, OutBuf, OutLen, *CompressState, Final);
}

// Starting again also clears the error of the previous stream, which would otherwise keep Expand_W
// from going on.
void Expand_I()
{
    WipeListArea();
    if (!ExpandState)
        ExpandState = std::make_unique<TExpandState>();
    initExpandCrush(*ExpandState);
}

bool Expand_W(const uint8_t *InBuf, int &InLen, uint8_t *OutBuf, int &OutLen, bool Final)
{
    CheckLengths("Expand_W", InLen, OutLen);
    if (!ExpandState)
        Expand_I();
    return expandCrush(InBuf, InLen, OutBuf, OutLen, *ExpandState, Final);
}

TExpandError ExpandError() { return ExpandState ? ExpandState->error : TExpandError::None; }

QString ExpandErrorText(TExpandError error)
{
    switch (error) {
    case TExpandError::None: return {};
    case TExpandError::CodeAboveHighest: return QStringLiteral("Compressed data damaged: unknown code");
    case TExpandError::LoopedString: return QStringLiteral("Compressed data damaged: looped code");
    case TExpandError::RunWithoutByte: return QStringLiteral("Compressed data damaged: invalid repeat");
    case TExpandError::MissingEndCode: return QStringLiteral("Compressed data damaged: no end code");
    case TExpandError::UnextendedCode: return QStringLiteral("Compressed data damaged: impossible code sequence");
    case TExpandError::DataAfterEndCode: return QStringLiteral("Compressed data damaged: data after the end code");
    }
    // Reached only for a value outside the enumeration.
    return {};
}

} // namespace Crush
