// The Crush coder: exact bytes of small streams, the run-length symbols,
// round trips through every chunking, and damaged streams.
#include "engine/Crush.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRandomGenerator>

#include <memory>
#include <stdexcept>

using namespace Crush;

namespace {

const uint8_t *Bytes(const QByteArray &a) { return reinterpret_cast<const uint8_t *>(a.constData()); }

// Compresses Data fed InChunk bytes at a time with OutRoom bytes of room per call.
QByteArray Compress(const QByteArray &data, int inChunk = 65535, int outRoom = 65535)
{
    auto state = std::make_unique<TCrushState>();
    initCrush(*state);
    QByteArray out;
    QByteArray buffer(outRoom, '\0');
    qsizetype pos = 0;
    for (int calls = 0; calls < 10'000'000; ++calls) {
        // len goes in as the bytes offered and comes back as the bytes taken, so pos advances by
        // what the coder really consumed and the rest is offered again.
        int len = int(std::min<qsizetype>(inChunk, data.size() - pos));
        // Once the remaining input fits in one chunk this stays true on each later call, even with
        // len 0, so the coder can go on writing what it still holds until it reports that it is
        // done.
        const bool final = pos + len == data.size();
        // Room on the way in, bytes written on the way out; it must be set afresh for each call.
        int counts = outRoom;
        const bool done = crush(Bytes(data) + pos, len, reinterpret_cast<uint8_t *>(buffer.data()), counts, *state, final);
        pos += len;
        out.append(buffer.constData(), counts);
        if (done)
            return out;
    }
    ADD_FAILURE() << "the compressor never finished";
    return out;
}

// finished and error are kept apart because a stream can also stop with neither: Expand then
// returns finished false and error None.
struct TExpanded {
    QByteArray bytes;
    bool finished = false;
    TExpandError error = TExpandError::None;
};

// Expands Stream fed InChunk bytes at a time with OutRoom bytes of room per call.
TExpanded Expand(const QByteArray &stream, int inChunk = 65535, int outRoom = 65535)
{
    auto state = std::make_unique<TExpandState>();
    initExpandCrush(*state);
    TExpanded result;
    QByteArray buffer(outRoom, '\0');
    qsizetype pos = 0;
    for (int calls = 0; calls < 10'000'000; ++calls) {
        int len = int(std::min<qsizetype>(inChunk, stream.size() - pos));
        const bool final = pos + len == stream.size();
        int counts = outRoom;
        result.finished = expandCrush(Bytes(stream) + pos, len, reinterpret_cast<uint8_t *>(buffer.data()), counts,
                                      *state, final);
        pos += len;
        result.bytes.append(buffer.constData(), counts);
        result.error = state->error;
        if (result.finished || result.error != TExpandError::None)
            return result;
        // With no input left and nothing written, another call would bring no progress, so the
        // loop ends here instead of running to its limit.
        if (final && len == 0 && counts == 0)
            return result;   // stuck without an error: the caller would see an unfinished stream
    }
    ADD_FAILURE() << "the expander never finished";
    return result;
}

QByteArray Hex(const char *text) { return QByteArray::fromHex(text); }

QByteArray SampleText(int size)
{
    static const QByteArray verse =
        "In the beginning God created the heaven and the earth. And the earth was without form, and void; "
        "and darkness was upon the face of the deep. And the Spirit of God moved upon the face of the waters.\r\n";
    QByteArray text;
    int n = 0;
    // The running number after each copy keeps the text from being one exact repeat; the last copy
    // is cut so that the result has exactly the size asked for.
    while (text.size() < size)
        text += verse + QByteArray::number(n++) + " ";
    return text.left(size);
}

QByteArray RandomBytes(int size, quint32 seed)
{
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    QRandomGenerator random(seed);
    QByteArray bytes(size, '\0');
    for (auto &b : bytes)
        b = char(random.bounded(256));
    return bytes;
}

} // namespace

TEST(CrushVectors, SmallStreamsHaveTheirExactBytes)
{
    // Codes fill each byte from its lowest bit. "abc" is the nine-bit values C2, C4 and C6 (each
    // letter shifted left by one, bit 0 clear) followed by the end code 1. "aaaa" first becomes
    // the run symbols 'a', 0x90, 4, so its stream holds three literals, not four.
    const struct {
        QByteArray input;
        QByteArray stream;
    } cases[] = {
        {QByteArray(), Hex("01")},
        {"abc", Hex("C288190B")},
        {"abcabcabcabcabcabc", Hex("C28819DB2B3303")},
        {"aaaa", Hex("C2402208")},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Compress(c.input).toHex(), c.stream.toHex()) << c.input.constData();
        const TExpanded back = Expand(c.stream);
        EXPECT_TRUE(back.finished);
        EXPECT_EQ(back.bytes, c.input);
    }
}

TEST(CrushVectors, SingleByteIsALiteralAndTheEndCode)
{
    // 0x8F lies just below the run mark 0x90. The mark itself is left out because it takes two
    // symbols and would not fit the two-byte stream expected here.
    for (int b : {0, 1, 0x61, 0x8F, 0xFF}) {
        const QByteArray input(1, char(b));
        const QByteArray stream = Compress(input);
        ASSERT_EQ(stream.size(), 2);
        // 9-bit literal b (bit 0 clear) then the 2-bit end code 1.
        const int bits = uint8_t(stream[0]) | uint8_t(stream[1]) << 8;
        // For 0x61 this is 0xC2 | 0x200 = 0x2C2, the bytes C2 02. Comparing all sixteen bits also
        // requires the five padding bits to be zero.
        EXPECT_EQ(bits, (b << 1) | (1 << 9));
        EXPECT_EQ(Expand(stream).bytes, input);
    }
}

TEST(CrushRunLength, SymbolsOfRunsAndEscapes)
{
    const auto sym = [](std::initializer_list<int> values) {
        QByteArray a;
        for (int v : values)
            a.append(char(v));
        return a;
    };
    // The count after 0x90 is the length of the whole run, including the byte already written
    // before the mark. A run of three stays as it is, since the coded form would also take three
    // symbols.
    EXPECT_EQ(RunLengthSymbols("XXXX"), sym({'X', 0x90, 4}));
    EXPECT_EQ(RunLengthSymbols("XX"), "XX");
    EXPECT_EQ(RunLengthSymbols("XXXY"), "XXXY");
    // A 0x90 in the data is written as 0x90, 0, so a count of zero marks the byte itself. Such
    // bytes are escaped one by one, even four in a row.
    EXPECT_EQ(RunLengthSymbols(QByteArray(1, char(0x90))), sym({0x90, 0}));
    EXPECT_EQ(RunLengthSymbols(QByteArray(4, char(0x90))), sym({0x90, 0, 0x90, 0, 0x90, 0, 0x90, 0}));
    // A count has to fit in one byte, so long runs are split: 1000 = 3 * 255 + 235, with the X
    // written anew for each part.
    EXPECT_EQ(RunLengthSymbols(QByteArray(1000, 'X')),
              sym({'X', 0x90, 255, 'X', 0x90, 255, 'X', 0x90, 255, 'X', 0x90, 235}));
    // The 256th X starts a new run, which is too short to be coded and stays a plain byte.
    EXPECT_EQ(RunLengthSymbols(QByteArray(255, 'X') + "XY"), sym({'X', 0x90, 255, 'X', 'Y'}));
    EXPECT_EQ(RunLengthSymbols(QByteArray(5, 'X') + QByteArray(4, 'Y')), sym({'X', 0x90, 5, 'Y', 0x90, 4}));
}

TEST(CrushRoundTrip, RunsAndEscapesComeBack)
{
    // These inputs put runs over 255 bytes, data bytes of 0x90 and zeros beside 0x90 next to each
    // other, where a count, an escape and plain data could be mistaken for one another.
    const QByteArray cases[] = {
        QByteArray(1000, 'X'),
        QByteArray(700, char(0x90)),
        QByteArray(3, char(0x90)) + QByteArray(300, 'A') + QByteArray(2, char(0x90)) + "AAAA",
        QByteArray(256, '\0') + QByteArray(1, char(0x90)) + QByteArray(9, '\0'),
        "abc",
    };
    for (const QByteArray &input : cases) {
        const TExpanded back = Expand(Compress(input));
        EXPECT_TRUE(back.finished);
        EXPECT_EQ(back.bytes, input);
    }
}

TEST(CrushRoundTrip, RandomDataExpandsByAboutOneBitInEight)
{
    const QByteArray input = RandomBytes(200'000, 7);
    const QByteArray stream = Compress(input);
    // Nine bits a literal, less the few pairs that repeat by chance.
    EXPECT_GT(stream.size(), input.size() * 105 / 100);
    // 200,000 literals of nine bits are 225,000 bytes, so the stream must lie between 210,000 and
    // 225,016.
    EXPECT_LT(stream.size(), input.size() * 9 / 8 + 16);
    EXPECT_EQ(Expand(stream).bytes, input);
}

TEST(CrushRoundTrip, TextFillsTheDictionaryAndKeepsWorkingByReplacement)
{
    const QByteArray input = SampleText(400'000);
    const QByteArray stream = Compress(input);
    EXPECT_LT(stream.size(), input.size() / 3);
    const TExpanded back = Expand(stream);
    EXPECT_TRUE(back.finished);
    EXPECT_EQ(back.bytes, input);
}

TEST(CrushRoundTrip, EveryChunkingGivesTheSameStream)
{
    // Text, a run of 600 (255 + 255 + 90) and noise, so that calls can break off inside each kind
    // of data.
    const QByteArray input = SampleText(30'000) + QByteArray(600, 'Z') + RandomBytes(3000, 3);
    const QByteArray whole = Compress(input);
    // One input byte per call, and the least output room a code may need.
    EXPECT_EQ(Compress(input, 1, 4), whole);
    EXPECT_EQ(Compress(input, 4096, 30720), whole);
    // Output room of a single byte makes the expander stop in the middle of a repeated string or a
    // run and resume there on the next call.
    for (const auto &[inChunk, outRoom] : {std::pair{1, 1}, {3, 7}, {65535, 1}, {4096, 61440}}) {
        const TExpanded back = Expand(whole, inChunk, outRoom);
        EXPECT_TRUE(back.finished) << inChunk << " " << outRoom;
        EXPECT_EQ(back.bytes, input) << inChunk << " " << outRoom;
    }
}

TEST(CrushRoundTrip, ModeSwitchesBackWhenTheHitRateDrops)
{
    // Text (mode 0), then noise (back to mode 1), then text again.
    const QByteArray input = SampleText(60'000) + RandomBytes(20'000, 11) + SampleText(20'000);
    // Both directions need many calls here, so whatever the coder knows of its current mode has to
    // carry over from call to call.
    EXPECT_EQ(Expand(Compress(input, 999, 333), 77, 1000).bytes, input);
}

TEST(CrushEngineCalls, KingJamesTextRoundTripsInArchiveChunks)
{
    const QString path = KyvTest::KjvTextFile();
    if (path.isEmpty())
        GTEST_SKIP() << "no King James fixture";
    const QByteArray text = KyvTest::ReadAll(path);
    ASSERT_GT(text.size(), 4'000'000);

    // Compress: 30720 input bytes per call, each call's output one block.
    QList<QByteArray> blocks;
    // Crush_W takes no state argument: the state lives behind these calls, and Crush_I must start
    // each stream.
    Crush_I();
    QByteArray out(65535, '\0');
    qsizetype pos = 0;
    bool done = false;
    while (!done) {
        int len = int(std::min<qsizetype>(30720, text.size() - pos));
        int counts = int(out.size());
        done = Crush_W(Bytes(text) + pos, len, reinterpret_cast<uint8_t *>(out.data()), counts,
                       pos + len == text.size());
        pos += len;
        blocks.append(out.left(counts));
    }
    EXPECT_EQ(pos, text.size());

    // Expands a whole list of blocks as one stream and returns whether the end code was reached.
    // Expand_I comes first because the loop condition already reads ExpandError, which must not be
    // left from an earlier stream.
    const auto expandBlocks = [&](const QList<QByteArray> &stream, QByteArray &result) {
        Expand_I();
        QByteArray room(61440, '\0');
        bool finished = false;
        for (qsizetype i = 0; i < stream.size() && ExpandError() == TExpandError::None; ++i) {
            // Only the last block may be announced as final; an earlier one ends in the middle of
            // the stream.
            const bool last = i + 1 == stream.size();
            qsizetype at = 0;
            for (;;) {
                int len = int(stream[i].size() - at);
                int counts = int(room.size());
                finished = Expand_W(Bytes(stream[i]) + at, len, reinterpret_cast<uint8_t *>(room.data()), counts, last);
                at += len;
                result.append(room.constData(), counts);
                // A block is done when its input is used up and the output did not fill the room.
                // A full buffer may mean that more is waiting, so the call is repeated, with len 0
                // if need be.
                if (finished || ExpandError() != TExpandError::None || (at == stream[i].size() && counts < room.size()))
                    break;
            }
        }
        return finished;
    };
    QByteArray back;
    EXPECT_TRUE(expandBlocks(blocks, back));
    EXPECT_EQ(ExpandError(), TExpandError::None);
    EXPECT_TRUE(back == text);

    // One corrupted byte in the middle of the stream ends with an error.
    QList<QByteArray> damaged = blocks;
    // The write detaches this copy, so blocks keeps its good bytes.
    damaged[damaged.size() / 2][100] = char(damaged[damaged.size() / 2][100] ^ 0x5A);
    QByteArray partial;
    EXPECT_FALSE(expandBlocks(damaged, partial));
    EXPECT_NE(ExpandError(), TExpandError::None);
    EXPECT_FALSE(ExpandErrorText(ExpandError()).isEmpty());
}

TEST(CrushDamage, BrokenStreamsEndWithAnErrorInsideTheirBuffers)
{
    const QByteArray good = Compress(SampleText(50'000));
    const struct {
        const char *name;
        QByteArray stream;
        TExpandError error;
    } cases[] = {
        {"cut short", good.left(good.size() / 2), TExpandError::MissingEndCode},
        {"empty", QByteArray(), TExpandError::MissingEndCode},
        {"trailing byte", good + "x", TExpandError::DataAfterEndCode},
        {"padding bits set", Hex("05"), TExpandError::DataAfterEndCode},
        // Bit 0 set: a dictionary code before any entry exists.
        {"dictionary code first", Hex("FF"), TExpandError::CodeAboveHighest},
        // Literal 'a', then dictionary code 1 before the second code has made it.
        {"code above highest", Hex("C206"), TExpandError::CodeAboveHighest},
        // Literal 0x90 then literal 5: a repeat count before any byte.
        {"repeat without byte", Hex("201500"), TExpandError::RunWithoutByte},
        // Literal 'a', literal 0x90, literal 2: runs are written from four bytes on.
        {"repeat of two", Hex("C2401200"), TExpandError::RunWithoutByte},
    };
    for (const auto &c : cases) {
        // The same error has to come out whether the expander reaches it in one call or after many
        // calls of one byte each.
        for (int outRoom : {1, 65535}) {
            const TExpanded back = Expand(c.stream, 65535, outRoom);
            EXPECT_FALSE(back.finished) << c.name;
            EXPECT_EQ(back.error, c.error) << c.name;
        }
    }
}

TEST(CrushDamage, CorruptedBytesNeverOverrunOrHang)
{
    const QByteArray input = SampleText(20'000) + RandomBytes(2000, 5);
    const QByteArray good = Compress(input);
    int errors = 0;
    for (int i = 0; i < good.size(); i += 97) {
        QByteArray damaged = good;
        damaged[i] = char(damaged[i] ^ 0xA5);
        const TExpanded back = Expand(damaged, 501, 4096);
        if (back.error != TExpandError::None)
            ++errors;
        // A changed byte may still decode to a complete but different text, so an error is not
        // required for each position; only finishing with the original bytes is ruled out. The
        // check after the loop asks for at least one detected error.
        EXPECT_FALSE(back.finished && back.bytes == input) << i;
    }
    EXPECT_GT(errors, 0);
}

TEST(CrushEngineCalls, LengthsOf65536RaiseARangeError)
{
    // The arrays hold four bytes while 65536 is claimed, so the lengths must be checked before any
    // byte is read or written. 65535 is the largest length the round trip above passes.
    uint8_t in[4] = {};
    uint8_t out[4] = {};
    int big = 65536;
    int small = 4;
    Crush_I();
    EXPECT_THROW(Crush_W(in, big, out, small, true), std::range_error);
    // The lengths are passed by reference and may be changed by a call, so big is set again before
    // each use.
    big = 65536;
    EXPECT_THROW(Crush_W(in, small, out, big, true), std::range_error);
    Expand_I();
    big = 65536;
    EXPECT_THROW(Expand_W(in, big, out, small, true), std::range_error);
}

TEST(CrushCrc, IsCrc16Arc)
{
    const QByteArray check = "123456789";
    // 0xBB3D is the published check value of CRC-16/ARC for these nine digits, starting from 0.
    EXPECT_EQ(crc(Bytes(check), 9, 0), 0xBB3D);
    // The third argument continues an earlier sum: "1234" first, then "56789" from its result,
    // must equal the sum over all nine digits.
    EXPECT_EQ(crc(Bytes(check) + 4, 5, crc(Bytes(check), 4, 0)), 0xBB3D);
}
