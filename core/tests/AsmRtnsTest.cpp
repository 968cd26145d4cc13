/*
 * Checks the CRC-16 routines, the folding of a CRC into a DOS time and the variable-length number
 * coding. Fixed vectors pin the exact results; loops then compare the two CRC routines with each
 * other, test the range of each time field and run numbers through Encode and Decode.
 */
#include "core/asmrtns.h"

#include <QByteArray>

#include <gtest/gtest.h>

using namespace asmrtns;

namespace {
const uint8_t *Bytes(const QByteArray &b) { return reinterpret_cast<const uint8_t *>(b.constData()); }
} // namespace

TEST(Crc16, CheckValues)
{
    const QByteArray digits("123456789");
    EXPECT_EQ(CrcRtn(Bytes(digits), 9, 0), 0xBB3D);
    EXPECT_EQ(CrcRtn(Bytes(digits), 9, 0xFFFF), 0x4B37);
    EXPECT_EQ(VBCRC(Bytes(digits), 9, 0), 0xBB3D);
    EXPECT_EQ(VBCRC(Bytes(digits), 9, 0xFFFF), 0x4B37);
    // Zero bytes give the start value back, which is what lets a CRC be continued in pieces.
    EXPECT_EQ(CrcRtn(Bytes(digits), 0, 0x1234), 0x1234);
}

TEST(Crc16, BitwiseAndTableFormsAgreeOnEveryByteAndChunking)
{
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    for (uint16_t start : {uint16_t(0), uint16_t(0xFFFF), uint16_t(0x8005)})
        for (int i = 0; i < 256; ++i)
            EXPECT_EQ(CrcRtn(Bytes(all) + i, 1, start), VBCRC(Bytes(all) + i, 1, start)) << i;
    // Continuing from a previous CRC equals one pass over the whole buffer.
    const uint16_t whole = CrcRtn(Bytes(all), 256, 0);
    EXPECT_EQ(CrcRtn(Bytes(all) + 100, 156, CrcRtn(Bytes(all), 100, 0)), whole);
}

TEST(Crc16, VBCRCRejectsLengthsFrom65536)
{
    QByteArray big(65536, 'x');
    EXPECT_NO_THROW(VBCRC(Bytes(big), 65535, 0));
    EXPECT_THROW(VBCRC(Bytes(big), 65536, 0), std::range_error);
}

TEST(FixCRC, FoldsIntoAValidDosTime)
{
    // All bits set means hour 31, minute 63 and two-second count 31; the result holds 15, 31 and
    // 15.
    EXPECT_EQ(FixCRC(0xFFFF), 0x7BEF);
    EXPECT_EQ(FixCRC(0x0000), 0x0000);
    const uint16_t valid = uint16_t((23 << 11) | (59 << 5) | 29);
    EXPECT_EQ(FixCRC(valid), valid);
    for (unsigned v = 0; v <= 0xFFFF; v += 7) {
        const uint16_t t = FixCRC(uint16_t(v));
        EXPECT_LE(t >> 11, 23u);
        EXPECT_LE((t >> 5) & 0x3F, 59u);
        EXPECT_LE(t & 0x1F, 29u);
    }
}

TEST(VariableLengthNumbers, Vectors)
{
    // The low byte holds the lowest seven bits plus a set top bit, and the rest follows above it:
    // 128 is 1 * 128 + 0, so the bytes are 0x01 and 0x80.
    EXPECT_EQ(Encode(128), 0x0180u);
    EXPECT_EQ(Decode(0x0180), 128u);
    EXPECT_EQ(Decode(0x00FF), 127u);
    EXPECT_EQ(Encode(0), 0x80u);
    EXPECT_EQ(Encode(127), 0xFFu);
    EXPECT_EQ(Encode(8388607), 0xFFFFFFu);
    EXPECT_EQ(Encode(8388608), Encode(0)) << "bits above bit 22 are lost";
    EXPECT_EQ(Decode(0xAB000180), 128u) << "the fourth byte is ignored";
}

TEST(VariableLengthNumbers, RoundTripOverTheWholeRange)
{
    // Steps of 977 after 70000 end at 8388178, so the largest number gets its own check below.
    for (uint32_t n = 0; n <= 8388607; n += (n < 70000 ? 1 : 977))
        ASSERT_EQ(Decode(Encode(n)), n);
    EXPECT_EQ(Decode(Encode(8388607)), 8388607u);
    // Numbers below 32768 need two bytes; the third byte is then 0.
    EXPECT_EQ(Encode(32767) >> 16, 0u);
    EXPECT_EQ(Encode(32768) >> 16, 1u);
}
