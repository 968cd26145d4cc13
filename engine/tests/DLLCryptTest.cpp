/*
 * Checks that block encryption and its random number stream repeat exactly for a given seed, and
 * that decrypting undoes encrypting. RandomNumber, EncryptBlock and DecryptBlock share one stream,
 * so a test sets the seed again whenever it needs the stream from its start, as between encrypting
 * and decrypting.
 */
#include "engine/DLLCrypt.h"

#include <QByteArray>
#include <QSet>

#include <gtest/gtest.h>

namespace {

QByteArray Sample()
{
    QByteArray bytes;
    // Every seventh byte is zero and the others are i * 31 cut to one byte: i = 9 gives 279,
    // stored as 23.
    for (int i = 0; i < 62204; ++i)
        bytes.append(char(i % 7 == 0 ? 0 : i * 31));
    return bytes;
}

TEST(DLLCrypt, DecryptRestoresWhatEncryptProducedForEverySeed)
{
    for (qint32 seed : {0, 1, -1, 255, 0x7FFFFFFF, qint32(0x80000000)}) {
        QByteArray data = Sample();
        DLLCrypt::SetRandomSeed(seed);
        DLLCrypt::EncryptBlock(data.data(), data.size());
        EXPECT_NE(data, Sample());
        DLLCrypt::SetRandomSeed(seed);
        DLLCrypt::DecryptBlock(data.data(), data.size());
        EXPECT_EQ(data, Sample()) << seed;
    }
}

TEST(DLLCrypt, SeedsSelectDifferentStreamsAndRepeatExactly)
{
    DLLCrypt::SetRandomSeed(3);
    const quint32 a = DLLCrypt::RandomNumber();
    DLLCrypt::SetRandomSeed(4);
    const quint32 b = DLLCrypt::RandomNumber();
    DLLCrypt::SetRandomSeed(3);
    EXPECT_EQ(DLLCrypt::RandomNumber(), a);
    EXPECT_NE(a, b);
    DLLCrypt::InitialRandom();
    const quint32 first = DLLCrypt::RandomNumber();
    DLLCrypt::InitialRandom();
    EXPECT_EQ(DLLCrypt::RandomNumber(), first);
}

TEST(DLLCrypt, EqualPlainBytesDoNotShowThrough)
{
    QByteArray zeros(64, '\0');
    DLLCrypt::SetRandomSeed(9);
    DLLCrypt::EncryptBlock(zeros.data(), zeros.size());
    EXPECT_NE(zeros, QByteArray(64, '\0'));
    // Adding one fixed value to every byte would leave a single distinct byte here, so more than
    // 16 shows that the stream varies.
    EXPECT_GT(QSet<char>(zeros.begin(), zeros.end()).size(), 16);
}

// An empty block touches no memory and draws nothing from the stream: the
// next number is the seed's first.
TEST(DLLCrypt, EmptyBlockIsLeftAlone)
{
    DLLCrypt::SetRandomSeed(1);
    const quint32 first = DLLCrypt::RandomNumber();
    DLLCrypt::SetRandomSeed(1);
    DLLCrypt::EncryptBlock(nullptr, 0);
    DLLCrypt::DecryptBlock(nullptr, 0);
    EXPECT_EQ(DLLCrypt::RandomNumber(), first);
}

} // namespace
