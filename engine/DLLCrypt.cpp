#include "engine/DLLCrypt.h"

namespace DLLCrypt {

namespace {

constexpr quint32 StartState = 0x6A09E667u;
quint32 State = StartState;

// xorshift32 never leaves the zero state, so a seed that mixes to zero is moved off it.
quint32 MixSeed(quint32 seed)
{
    quint32 z = seed + 0x9E3779B9u;
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    z ^= z >> 16;
    return z ? z : StartState;
}

quint8 KeyByte()
{
    return quint8(RandomNumber() >> 24);
}

} // namespace

void InitialRandom()
{
    State = StartState;
}

void SetRandomSeed(qint32 seed)
{
    State = MixSeed(quint32(seed));
}

quint32 RandomNumber()
{
    State ^= State << 13;
    State ^= State >> 17;
    State ^= State << 5;
    return State;
}

// Each byte is shifted by the next key byte and chained to the scrambled byte
// before it, so equal runs of plain bytes do not show through.
void EncryptBlock(void *data, qsizetype len)
{
    auto *bytes = static_cast<quint8 *>(data);
    quint8 previous = 0;
    for (qsizetype i = 0; i < len; ++i) {
        bytes[i] = quint8((bytes[i] + KeyByte()) ^ previous);
        previous = bytes[i];
    }
}

void DecryptBlock(void *data, qsizetype len)
{
    auto *bytes = static_cast<quint8 *>(data);
    quint8 previous = 0;
    for (qsizetype i = 0; i < len; ++i) {
        const quint8 scrambled = bytes[i];
        bytes[i] = quint8((scrambled ^ previous) - KeyByte());
        previous = scrambled;
    }
}

} // namespace DLLCrypt
