#pragma once
// A small keyless scrambler that hides the contents of the audio Bible
// control files and of old version records. It is not encryption: anyone with
// this code can read the data back. The generator state is program-wide, so a
// block must be transformed without another seed being set in between.
#include <QByteArray>
#include <QtGlobal>

namespace DLLCrypt {

// The generator's fixed starting state (start-up).
void InitialRandom();
// Restarts the generator from Seed.
void SetRandomSeed(qint32 seed);
// Advances the generator and returns its next value.
quint32 RandomNumber();

// Transform Len bytes in place. After the same SetRandomSeed, DecryptBlock
// restores exactly what EncryptBlock produced.
void EncryptBlock(void *data, qsizetype len);
void DecryptBlock(void *data, qsizetype len);

} // namespace DLLCrypt
