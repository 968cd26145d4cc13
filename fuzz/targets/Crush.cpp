// Crush, the compressor of module archives: the input expanded as a stream
// of compressed blocks (Expand_I, Expand_W, block by block as the restore
// reads them), and compressed and expanded again, which must give it back.
#include "engine/Crush.h"
#include "fuzz/FuzzSupport.h"

#include <QByteArray>

#include <cstdio>
#include <cstdlib>

namespace {

// The block sizes of module archives (install/ArcTypes.h).
constexpr int Chunk = 4096;
constexpr int CrushRoom = 30720;
constexpr int ExpandRoom = 61440;
// An expansion stops here: a few blocks can stand for very much output.
constexpr qsizetype MaxOutput = 8 << 20;

// Expands Blocks (each a whole block as the archive stores it); false at the
// first error. Out receives what was expanded.
bool Expand(const QList<QByteArray> &blocks, QByteArray &out)
{
    Crush::Expand_I();
    // The coder writes what it reports; the rest of the room is never read.
    static QByteArray buffer(ExpandRoom, Qt::Uninitialized);
    for (qsizetype b = 0; b < blocks.size(); ++b) {
        const QByteArray &block = blocks[b];
        const bool last = b == blocks.size() - 1;
        int at = 0;
        for (;;) {
            int inLen = int(block.size()) - at;
            int outLen = ExpandRoom;
            const bool finished = Crush::Expand_W(reinterpret_cast<const uint8_t *>(block.constData()) + at, inLen,
                                                  reinterpret_cast<uint8_t *>(buffer.data()), outLen, last);
            at += inLen;
            if (Crush::ExpandError() != Crush::TExpandError::None)
                return false;
            out.append(buffer.constData(), outLen);
            if (out.size() > MaxOutput)
                return false;
            if (finished || (at == block.size() && outLen < ExpandRoom) || (inLen == 0 && outLen == 0))
                break;
        }
    }
    return true;
}

QList<QByteArray> Compress(const QByteArray &plain)
{
    QList<QByteArray> blocks;
    blocks.reserve(plain.size() / Chunk + 1);
    Crush::Crush_I();
    // Each block is made in one room and kept at the length it came to.
    static QByteArray room(CrushRoom, Qt::Uninitialized);
    qsizetype at = 0;
    do {
        const int count = int(qMin<qsizetype>(plain.size() - at, Chunk));
        int inLen = count;
        int outLen = CrushRoom;
        const bool last = at + count == plain.size();
        const bool finished = Crush::Crush_W(reinterpret_cast<const uint8_t *>(plain.constData()) + at, inLen,
                                             reinterpret_cast<uint8_t *>(room.data()), outLen, last);
        if (inLen != count || outLen >= CrushRoom || (last && !finished)) {
            std::fprintf(stderr, "fuzz: Crush_W overflowed its block\n");
            std::abort();
        }
        blocks << QByteArray(room.constData(), outLen);
        at += count;
    } while (at < plain.size());
    return blocks;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QList<QByteArray> blocks;
    for (qsizetype at = 0; at < input.size(); at += Chunk)
        blocks << input.mid(at, Chunk);
    QByteArray expanded;
    Expand(blocks, expanded);

    QByteArray again;
    again.reserve(input.size());
    if (!Expand(Compress(input), again) || again != input) {
        std::fprintf(stderr, "fuzz: %lld bytes compressed and expanded do not come back\n", qlonglong(size));
        std::abort();
    }
    return 0;
}
