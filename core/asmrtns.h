#pragma once
// A 16-bit CRC over a buffer, its fold into a valid packed DOS time, and the
// variable-length word codes of the compiled module files.
//
// The CRC is CRC-16/ARC: polynomial 0x8005 taken least significant bit first
// (reflected form 0xA001), no final exclusive-or, starting from the caller's
// value (0 gives CRC-16/ARC, 0xFFFF gives CRC-16/MODBUS).
//
// A word code holds up to 24 bits: byte 0 carries the low 7 bits of the
// number with bit 7 set, byte 1 the next 8 bits, byte 2 the next 8 bits, so
// numbers up to 8388607 fit.
#include <cstdint>

namespace asmrtns {

// The CRC of Len bytes at Data, continuing from Crc.
uint16_t CrcRtn(const uint8_t *Data, uint32_t Len, uint16_t Crc);
// The CRC folded into a valid packed DOS time (hours in bits 11-15, minutes
// in bits 5-10, two-second units in bits 0-4).
uint16_t FixCRC(uint16_t Crc);
// The code of N in the low 24 bits; bits of N above bit 22 are lost.
uint32_t Encode(uint32_t N);
// The number of a code held in the low 24 bits of N; the fourth byte is
// ignored, so a reader may fetch four bytes at once.
uint32_t Decode(uint32_t N);

// The engine's form of the CRC for the archive writer and reader: the same
// values, by table. Len must be below 65536 (a range error otherwise).
uint16_t VBCRC(const uint8_t *Data, uint32_t Len, uint16_t Crc);

} // namespace asmrtns
