/*
 * Works out file names, number ranges and byte contents for the Macintosh note files, entirely in
 * memory. NamesAndRange picks the names and the range by note type; the other routines turn
 * presence flags, block offsets and note blocks into bytes, and read the map and index back. The
 * index writer and reader share one width rule, so a change to it alters both. No state is kept
 * between calls.
 */
#include "notes/MacNoteLayout.h"

namespace MacNoteLayout {

bool NamesAndRange(TNoteType NoteType, TMacNames &Names)
{
    struct TRow {
        TNoteType Type;
        const char *Map, *Index, *Data;
        int First, Last;
    };
    static const TRow rows[] = {
        {GRK, "GREEK", "GA", "GB", 0, 5999},
        {HEB, "HEBREW", "HA", "HB", 0, 8853},
        {TPC, "TOPICS", "TA", "TB", 0, 99997},
        {NTS, "NOTES", "NA", "NB", 1, 31102},
    };
    for (const TRow &row : rows) {
        if (row.Type != NoteType)
            continue;
        Names.About = QStringLiteral("ABOUT") + FileExtension;
        Names.Id = QStringLiteral("ID") + FileExtension;
        Names.Map = QString::fromLatin1(row.Map) + FileExtension;
        Names.Index = QString::fromLatin1(row.Index) + FileExtension;
        Names.Data = QString::fromLatin1(row.Data) + FileExtension;
        Names.First = row.First;
        Names.Last = row.Last;
        return true;
    }
    return false;
}

quint32 IntelTo68KInteger(quint32 Value)
{
    return (Value >> 24) | ((Value >> 8) & 0xFF00u) | ((Value << 8) & 0xFF0000u) | (Value << 24);
}

QByteArray EncodeMap(const QList<bool> &Present)
{
    // Rounded up to whole bytes: ten flags need (10 + 7) / 8 = 2 bytes, and number 9 sets bit 1 of
    // byte 1.
    QByteArray map((Present.size() + 7) / 8, '\0');
    for (qsizetype i = 0; i < Present.size(); ++i)
        if (Present[i])
            map[i / 8] = char(quint8(map[i / 8]) | (1u << (i % 8)));
    return map;
}

// A number outside the map counts as absent.
bool IsPresent(QByteArrayView Map, int NoteNmbr)
{
    if (NoteNmbr < 0 || NoteNmbr / 8 >= Map.size())
        return false;
    return (quint8(Map[NoteNmbr / 8]) >> (NoteNmbr % 8)) & 1u;
}

int IndexEntryWidth(quint32 FinalEntry) { return FinalEntry > 0xFFFFFFu ? 4 : 3; }

QByteArray EncodeIndex(const QList<quint32> &Entries)
{
    // The last entry has to be the largest; at width 3 a larger one before it could lose its high
    // byte.
    const int width = IndexEntryWidth(Entries.isEmpty() ? 0 : Entries.last());
    QByteArray bytes;
    bytes.reserve(Entries.size() * width);
    for (const quint32 entry : Entries) {
        // Big-endian, the other edition's order; a 3-byte entry drops the high byte.
        char big[4];
        for (int b = 0; b < 4; ++b)
            big[b] = char((entry >> (24 - 8 * b)) & 0xFF);
        // At width 3, 0x00012345 is appended from big + 1 as 01 23 45.
        bytes.append(big + (4 - width), width);
    }
    Q_ASSERT(bytes.size() == Entries.size() * width);
    return bytes;
}

bool DecodeIndex(QByteArrayView Bytes, int Entries, QList<quint32> &Offsets, QString &Error)
{
    Offsets.clear();
    if (Entries <= 0) {
        Error = QStringLiteral("no index entries");
        return false;
    }
    int width = 0;
    if (Bytes.size() == qint64(Entries) * 3)
        width = 3;
    else if (Bytes.size() == qint64(Entries) * 4)
        width = 4;
    else {
        Error = QStringLiteral("index of %1 bytes does not hold %2 entries").arg(Bytes.size()).arg(Entries);
        return false;
    }
    Offsets.reserve(Entries);
    for (int i = 0; i < Entries; ++i) {
        quint32 value = 0;
        for (int b = 0; b < width; ++b)
            value = (value << 8) | quint8(Bytes[qsizetype(i) * width + b]);
        // Equal neighbours are allowed, as a missing note repeats the next one's offset. On this
        // failure and the next, Offsets keeps what was read so far.
        if (!Offsets.isEmpty() && value < Offsets.last()) {
            Error = QStringLiteral("index entry %1 goes back").arg(i);
            return false;
        }
        Offsets.append(value);
    }
    // Only a 4-byte index can fail here, when its final offset would have fitted in three bytes.
    if (IndexEntryWidth(Offsets.last()) != width) {
        Error = QStringLiteral("index width %1 does not match its final entry").arg(width);
        return false;
    }
    return true;
}

void EncryptDecryptBlockForMac(char *Block, qsizetype Length)
{
    // The state starts afresh at each call, so a block must go through in one call from its first
    // byte.
    quint32 state = 0x4B59564Du;
    for (qsizetype i = 0; i < Length; ++i) {
        state = state * 1664525u + 1013904223u;
        Block[i] = char(quint8(Block[i]) ^ quint8(state >> 16));
    }
}

QByteArray EncryptDecryptBlockForMac(QByteArray Block)
{
    EncryptDecryptBlockForMac(Block.data(), Block.size());
    return Block;
}

} // namespace MacNoteLayout
