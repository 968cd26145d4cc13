#include "core/asmrtns.h"

#include <array>
#include <stdexcept>

namespace asmrtns {

namespace {

constexpr uint16_t Reflected = 0xA001;

constexpr std::array<uint16_t, 256> MakeCrcTable()
{
    std::array<uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        uint16_t crc = uint16_t(i);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? uint16_t((crc >> 1) ^ Reflected) : uint16_t(crc >> 1);
        table[i] = crc;
    }
    return table;
}

constexpr std::array<uint16_t, 256> CrcTable = MakeCrcTable();
static_assert(CrcTable[1] == 0xC0C1 && CrcTable[2] == 0xC181);

// One table entry computed from the parity of its index: the reflected
// polynomial 0xA001 makes T[i] a sum of shifted copies of 0xC0C1 chosen by
// the bits of i, with the parity of i deciding the top and bottom bits.
uint16_t TableEntryByParity(uint8_t index)
{
    uint16_t value = index;
    uint16_t parity = value;
    parity ^= parity >> 4;
    parity ^= parity >> 2;
    parity ^= parity >> 1;
    value = uint16_t((value << 6) ^ (value << 7));
    if (parity & 1)
        value ^= 0xC001;
    return value;
}

} // namespace

uint16_t CrcRtn(const uint8_t *Data, uint32_t Len, uint16_t Crc)
{
    for (uint32_t i = 0; i < Len; ++i)
        Crc = uint16_t((Crc >> 8) ^ TableEntryByParity(uint8_t((Crc ^ Data[i]) & 0xFF)));
    return Crc;
}

uint16_t VBCRC(const uint8_t *Data, uint32_t Len, uint16_t Crc)
{
    if (Len >= 65536)
        throw std::range_error("VBCRC: Range check error");
    for (uint32_t i = 0; i < Len; ++i)
        Crc = uint16_t((Crc >> 8) ^ CrcTable[(Crc ^ Data[i]) & 0xFF]);
    return Crc;
}

uint16_t FixCRC(uint16_t Crc)
{
    unsigned hours = Crc >> 11;
    unsigned minutes = (Crc >> 5) & 0x3F;
    unsigned seconds = Crc & 0x1F;
    if (hours > 23)
        hours -= 16;
    if (minutes > 59)
        minutes -= 32;
    if (seconds > 29)
        seconds -= 16;
    return uint16_t((hours << 11) | (minutes << 5) | seconds);
}

uint32_t Encode(uint32_t N) { return (((N & 0x7F) | 0x80) | (((N >> 7) & 0xFFFF) << 8)) & 0xFFFFFF; }

uint32_t Decode(uint32_t N)
{
    const uint32_t b0 = N & 0xFF;
    const uint32_t b1 = (N >> 8) & 0xFF;
    const uint32_t b2 = (N >> 16) & 0xFF;
    return (b0 & 0x7F) + b1 * 128 + b2 * 32768;
}

} // namespace asmrtns
