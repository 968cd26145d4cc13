// The file table, little-endian fields, index headers and packed index records.
#include "engine/ModuleLayout.h"

namespace ModuleLayout {

namespace {

// Position in the array is the file number, so the order must follow TFileType: entry 2 has to
// stay Tokens.Dat because ftTokens is 2. The array is built on the first call and then shared by
// reference.
const std::array<QString, FileCount> &FileNames()
{
    static const std::array<QString, FileCount> names = {
        QStringLiteral("Text.Dat"),    QStringLiteral("TextNdx.Dat"), QStringLiteral("Tokens.Dat"),
        QStringLiteral("Version.Dat"), QStringLiteral("Xref.Dat"),    QStringLiteral("XrefNdx.Dat"),
        QStringLiteral("XrefNdxs.Dat"),
    };
    return names;
}

// Goes from the highest byte down, shifting what it has left each time, so the byte at Offset ends
// up lowest: bytes 34 12 (hex) read as 0x1234. The range test stands beside the assert because
// asserts vanish in a release build, where a bad offset must give 0.
quint32 GetBytes(QByteArrayView bytes, qint64 offset, int count)
{
    Q_ASSERT(Fits(bytes, offset, count));
    if (!Fits(bytes, offset, count))
        return 0;
    quint32 value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | quint8(bytes[offset + i]);
    return value;
}

void PutBytes(QByteArray &bytes, quint32 value, int count)
{
    for (int i = 0; i < count; ++i)
        bytes.append(char((value >> (8 * i)) & 0xFF));
}

// Uses the byte order of PutBytes, so a field patched in place reads back through GetBytes like an
// appended one.
void SetBytes(QByteArray &bytes, qint64 offset, quint32 value, int count)
{
    Q_ASSERT(Fits(bytes, offset, count));
    for (int i = 0; i < count; ++i)
        bytes[offset + i] = char((value >> (8 * i)) & 0xFF);
}

} // namespace

QString FileName(int fileType)
{
    Q_ASSERT(fileType >= 0 && fileType < FileCount);
    // A negative number turns into a huge index through the cast, so at() rejects it just as it
    // rejects one past the end.
    return FileNames().at(size_t(fileType));
}

// ---- fields

bool Fits(QByteArrayView bytes, qint64 offset, qint64 count)
{
    // Compares Count with the room left rather than adding Offset and Count, since that sum could
    // overflow for huge values read from a file. The subtraction cannot go negative because Offset
    // was tested against the size first.
    return offset >= 0 && count >= 0 && offset <= bytes.size() && count <= bytes.size() - offset;
}

QByteArrayView Slice(QByteArrayView bytes, qint64 offset, qint64 count)
{
    // An offset equal to the size is allowed and gives an empty view. This test and the clamp
    // below are needed because sliced() demands a range that lies inside the view.
    if (offset < 0 || offset > bytes.size())
        return {};
    const qint64 available = bytes.size() - offset;
    return bytes.sliced(offset, count < 0 ? available : qMin(count, available));
}

quint32 GetU8(QByteArrayView bytes, qint64 offset) { return GetBytes(bytes, offset, 1); }
quint32 GetU16(QByteArrayView bytes, qint64 offset) { return GetBytes(bytes, offset, 2); }
quint32 GetU24(QByteArrayView bytes, qint64 offset) { return GetBytes(bytes, offset, 3); }
quint32 GetU32(QByteArrayView bytes, qint64 offset) { return GetBytes(bytes, offset, 4); }

void PutU8(QByteArray &bytes, quint32 value)
{
    Q_ASSERT(value <= 0xFF);
    PutBytes(bytes, value, 1);
}

void PutU16(QByteArray &bytes, quint32 value)
{
    Q_ASSERT(value <= 0xFFFF);
    PutBytes(bytes, value, 2);
}

void PutU24(QByteArray &bytes, quint32 value)
{
    Q_ASSERT(value <= MaxU24);
    PutBytes(bytes, value, 3);
}

void PutU32(QByteArray &bytes, quint32 value) { PutBytes(bytes, value, 4); }

void SetU24(QByteArray &bytes, qint64 offset, quint32 value)
{
    Q_ASSERT(value <= MaxU24);
    SetBytes(bytes, offset, value, 3);
}

void SetU32(QByteArray &bytes, qint64 offset, quint32 value) { SetBytes(bytes, offset, value, 4); }

// ---- index headers

bool IsPackedLength(int recordLength)
{
    return recordLength == Packed08 || recordLength == Packed12 || recordLength == Packed16;
}

// A length that has no packing gets limit 0. EncodePackedRecord rejects such lengths before it
// asks for a limit.
quint32 DeltaLimit(int recordLength)
{
    switch (recordLength) {
    case Packed08: return 0xFF;
    case Packed12: return 0xFFF;
    case Packed16: return 0xFFFF;
    default: return 0;
    }
}

quint32 BaseLimit(int recordLength)
{
    if (recordLength == Packed08)
        return 0x7FFFFF;
    return IsPackedLength(recordLength) ? MaxU24 : 0;
}

TIndexHeader ReadIndexHeader(QByteArrayView file)
{
    // Slice returns at most 13 bytes, so the padding count below cannot be negative. Once padded,
    // the field reads are in range for a file of any size, even an empty one.
    QByteArray padded(Slice(file, 0, IndexHeaderSize).toByteArray());
    padded.append(QByteArray(IndexHeaderSize - padded.size(), '\0'));
    TIndexHeader header;
    header.Form = quint8(GetU8(padded, 0));
    header.Part1Length = quint8(GetU8(padded, 1));
    header.Part2Length = quint8(GetU8(padded, 2));
    header.ShortCount = quint16(GetU16(padded, 3));
    header.TokenWorkUnits = GetU32(padded, 5);
    header.LongCount = GetU32(padded, 9);
    return header;
}

// The fields must be appended in exactly this order, because ReadIndexHeader finds them by fixed
// offsets (0, 1, 2, 3, 5 and 9). The zeros after them make the header as long as a data record,
// which lets record K start at K * RecordLength.
QByteArray EncodeIndexHeader(const TIndexHeader &header, int recordLength)
{
    Q_ASSERT(recordLength >= IndexHeaderSize);
    QByteArray bytes;
    PutU8(bytes, header.Form);
    PutU8(bytes, header.Part1Length);
    PutU8(bytes, header.Part2Length);
    PutU16(bytes, header.ShortCount);
    PutU32(bytes, header.TokenWorkUnits);
    PutU32(bytes, header.LongCount);
    Q_ASSERT(bytes.size() == IndexHeaderSize);
    bytes.append(QByteArray(recordLength - IndexHeaderSize, '\0'));
    return bytes;
}

// ---- packed records

quint32 PackedDelta(QByteArrayView record, int recordLength, int position)
{
    Q_ASSERT(record.size() >= recordLength && position >= 0 && position < EntriesPerRecord);
    const QByteArrayView deltas = Slice(record, IndexBaseSize);
    switch (recordLength) {
    case Packed08:
        return GetU8(deltas, position);
    case Packed12: {
        // Two deltas share three bytes: the even one takes the first byte and the low half of the
        // second, the odd one the high half of the second and the third byte. Bytes 23 61 45 (hex)
        // give 0x23 + 1 * 256 = 0x123 and 6 + 0x45 * 16 = 0x456.
        const qint64 at = 3 * (position / 2);
        const quint32 b0 = GetU8(deltas, at), b1 = GetU8(deltas, at + 1), b2 = GetU8(deltas, at + 2);
        return position % 2 == 0 ? b0 + (b1 & 0x0F) * 256 : (b1 >> 4) + b2 * 16;
    }
    case Packed16:
        return GetU16(deltas, 2 * position);
    default:
        Q_ASSERT(false);
        return 0;
    }
}

namespace {

// DecodePackedEntry for a record that is all there: the deltas are read
// straight from its bytes. False for a length that has no packing.
bool DecodeWholeRecord(const quint8 *record, int recordLength, int position, quint8 mask, TIndexEntry &entry)
{
    // Nothing is checked from here on, so the caller must have made sure that the record holds
    // RecordLength bytes and that Position is 0..31. The arithmetic has to stay in step with
    // PackedDelta, which serves the same records on the checked path.
    const quint8 *deltas = record + IndexBaseSize;
    quint32 offset = quint32(record[0]) | quint32(record[1]) << 8 | quint32(record[2]) << 16;
    quint32 length = 0;
    switch (recordLength) {
    case Packed08:
        for (int p = 0; p < position; ++p)
            offset += deltas[p] & mask;
        length = deltas[position] & mask;
        break;
    case Packed12: {
        auto delta = [deltas](int p) {
            const quint8 *at = deltas + 3 * (p / 2);
            return p % 2 == 0 ? quint32(at[0]) + quint32(at[1] & 0x0F) * 256 : quint32(at[1] >> 4) + quint32(at[2]) * 16;
        };
        for (int p = 0; p < position; ++p)
            offset += delta(p);
        length = delta(position);
        break;
    }
    case Packed16:
        for (int p = 0; p < position; ++p)
            offset += quint32(deltas[2 * p]) | quint32(deltas[2 * p + 1]) << 8;
        length = quint32(deltas[2 * position]) | quint32(deltas[2 * position + 1]) << 8;
        break;
    default:
        // Entry is left untouched here, and DecodePackedEntry goes on to its checked path.
        return false;
    }
    entry.Offset = offset;
    entry.Length = length;
    return true;
}

} // namespace

// Tries the direct decoder first and falls back to the checked field readers when the record is
// short, the position is out of range or the length has no packing. Both paths apply Mask to the
// 08 form alone. With mask 31 a front-coding byte 0x45 counts as 5, its suffix length, and the
// shared count 2 in its top bits is dropped; summing those suffixes gives where a word's
// characters begin.
TIndexEntry DecodePackedEntry(QByteArrayView record, int recordLength, int position, quint8 mask)
{
    TIndexEntry whole;
    if (record.size() >= recordLength && position >= 0 && position < EntriesPerRecord &&
        DecodeWholeRecord(reinterpret_cast<const quint8 *>(record.data()), recordLength, position, mask, whole))
        return whole;
    const bool masked = recordLength == Packed08;
    auto delta = [&](int p) { return masked ? PackedDelta(record, recordLength, p) & mask : PackedDelta(record, recordLength, p); };
    TIndexEntry entry;
    entry.Offset = GetU24(record, 0);
    for (int p = 0; p < position; ++p)
        entry.Offset += delta(p);
    entry.Length = delta(position);
    return entry;
}

// Each entry starts where the one before it ends, so one running sum replaces adding up the deltas
// again for every position. No mask is applied: 08 deltas count with all 8 bits.
std::array<TIndexEntry, EntriesPerRecord> DecodePackedRecord(QByteArrayView record, int recordLength)
{
    std::array<TIndexEntry, EntriesPerRecord> entries;
    entries[0] = DecodePackedEntry(record, recordLength, 0);
    for (int p = 1; p < EntriesPerRecord; ++p) {
        const TIndexEntry &before = entries[size_t(p - 1)];
        entries[size_t(p)] = {before.Offset + before.Length, PackedDelta(record, recordLength, p)};
    }
    return entries;
}

// Every check comes before the first byte is written, so Record is empty whenever the result is
// false. Why is set only on failure.
bool EncodePackedRecord(quint32 base, const std::array<quint32, EntriesPerRecord> &deltas, int recordLength,
                        QByteArray &record, QString &why)
{
    record.clear();
    if (!IsPackedLength(recordLength)) {
        why = QStringLiteral("no packing has records of %1 bytes").arg(recordLength);
        return false;
    }
    if (base > BaseLimit(recordLength)) {
        why = QStringLiteral("base %1 does not fit a record of %2 bytes").arg(base).arg(recordLength);
        return false;
    }
    const quint32 limit = DeltaLimit(recordLength);
    for (quint32 delta : deltas)
        if (delta > limit) {
            why = QStringLiteral("delta %1 does not fit a record of %2 bytes").arg(delta).arg(recordLength);
            return false;
        }
    PutU24(record, base);
    if (recordLength == Packed08) {
        for (quint32 delta : deltas)
            PutU8(record, delta);
    } else if (recordLength == Packed12) {
        for (int p = 0; p < EntriesPerRecord; p += 2) {
            const quint32 a = deltas[size_t(p)], b = deltas[size_t(p + 1)];
            PutU8(record, a & 0xFF);
            // The middle byte joins the top 4 bits of the even delta with the low 4 bits of the
            // odd one: 0x123 and 0x456 are written as 23 61 45 (hex), the layout that PackedDelta
            // takes apart. The limit check above guarantees that neither delta has more than 12
            // bits.
            PutU8(record, (a >> 8) | ((b & 0x0F) << 4));
            PutU8(record, b >> 4);
        }
    } else {
        for (quint32 delta : deltas)
            PutU16(record, delta);
    }
    Q_ASSERT(record.size() == recordLength);
    return true;
}

// ---- whole packed files

quint32 TPackedIndexView::DataRecords() const
{
    if (RecordLength <= 0 || File.size() % RecordLength != 0 || File.size() < 2 * qint64(RecordLength))
        return 0;
    // One is taken off for the header record; the size test above ensures that at least one data
    // record remains.
    return quint32(File.size() / RecordLength - 1);
}

QByteArrayView TPackedIndexView::Part(quint32 k) const
{
    if (k < 1 || k > DataRecords() || PartOffset < 0 || PartOffset + PartLength > RecordLength)
        return {};
    // K counts from 1 and record 0 is the header, so K * RecordLength needs no correction. With
    // 86-byte records and a 51-byte part at offset 35, record 2 yields the bytes from 2 * 86 + 35
    // = 207. The product is widened first so that it cannot wrap in 32 bits.
    return Slice(File, qint64(k) * RecordLength + PartOffset, PartLength);
}

// Entry 32 is position 31 of record 1, and entry 33 is position 0 of record 2. Capacity also
// counts the unused slots of the last record, so success does not prove that N is within the
// header's entry count. A file of a wrong size has capacity 0 and fails here for every N.
bool TPackedIndexView::Entry(quint32 n, TIndexEntry &entry, QString &why, quint8 mask) const
{
    if (n < 1 || n > Capacity()) {
        why = QStringLiteral("entry %1 is outside the index (%2 entries)").arg(n).arg(Capacity());
        return false;
    }
    entry = DecodePackedEntry(Part(RecordOfEntry(n)), PartLength, PositionOfEntry(n), mask);
    return true;
}

bool CheckPackedFile(QByteArrayView file, int recordLength, QString &why)
{
    // Must come first, as the remainder below would otherwise divide by zero.
    if (recordLength <= 0) {
        why = QStringLiteral("invalid record length %1").arg(recordLength);
        return false;
    }
    if (file.size() % recordLength != 0) {
        why = QStringLiteral("its size %1 is not a whole number of %2-byte records").arg(file.size()).arg(recordLength);
        return false;
    }
    if (file.size() < 2 * qint64(recordLength)) {
        why = QStringLiteral("it holds no records after its header");
        return false;
    }
    return true;
}

// The N + 1 offsets describe N entries, the last offset being only an end. Records may hold the
// records finished before a failure, so use it only when the result is true.
bool PackOffsetRecords(const QList<quint32> &offsets, int recordLength, QByteArray &records, QString &why)
{
    records.clear();
    if (offsets.isEmpty()) {
        why = QStringLiteral("an offset list needs at least its first offset");
        return false;
    }
    const qsizetype n = offsets.size() - 1;
    // When N is a multiple of 32 this adds a last record with just a base: 33 offsets make two
    // records, the second with base off(32) and zero deltas.
    for (qsizetype k = 0; k <= n / EntriesPerRecord; ++k) {
        const qsizetype first = k * EntriesPerRecord;
        std::array<quint32, EntriesPerRecord> deltas{};
        // J runs up to 32, so the last delta reaches to the first offset of the next record. That
        // repeats what the next base tells, but it is the length of the record's last entry, which
        // can then be decoded without the next record.
        for (int j = 1; j <= EntriesPerRecord && first + j <= n; ++j) {
            if (offsets[first + j] < offsets[first + j - 1]) {
                why = QStringLiteral("offset %1 is below the one before it").arg(first + j);
                return false;
            }
            deltas[size_t(j - 1)] = offsets[first + j] - offsets[first + j - 1];
        }
        QByteArray record;
        if (!EncodePackedRecord(offsets[first], deltas, recordLength, record, why))
            return false;
        records += record;
    }
    return true;
}

bool PackOffsetList(const QList<quint32> &offsets, int recordLength, QByteArray &file, QString &why)
{
    file.clear();
    QByteArray records;
    if (!PackOffsetRecords(offsets, recordLength, records, why))
        return false;
    TIndexHeader header;
    header.Form = ifPacked;
    // The cast loses nothing, because packing has already failed for any length other than 35, 51
    // or 67.
    header.Part1Length = quint8(recordLength);
    file = EncodeIndexHeader(header, recordLength) + records;
    return true;
}

// Packs the whole list at each length, shortest first, and discards the bytes, so the choice
// follows exactly the rules of the real packing. A gap of 300 between two offsets rules out the 08
// form (limit 255) and leads to 51. A base above 0x7FFFFF rules it out too, however small the
// gaps. An empty or descending list fails at each length and gives 0.
int SmallestPacking(const QList<quint32> &offsets, bool allow08)
{
    QByteArray records;
    QString why;
    for (int length : {Packed08, Packed12, Packed16}) {
        if (length == Packed08 && !allow08)
            continue;
        if (PackOffsetRecords(offsets, length, records, why))
            return length;
    }
    return 0;
}

// ---- unpacked offsets

bool UnpackedEntry(QByteArrayView file, int width, quint32 n, TIndexEntry &entry, QString &why)
{
    Q_ASSERT(width == 3 || width == 4);
    const qint64 at = (qint64(n) - 1) * width;
    // Two offsets must be present, as the entry's end is the start of the next one. A 12-byte file
    // of 3-byte offsets therefore holds 3 entries, not 4. Entry 0 is refused before its negative
    // position is used.
    if (n < 1 || !Fits(file, at, 2 * qint64(width))) {
        why = QStringLiteral("entry %1 is outside the index (%2 entries)").arg(n).arg(qMax<qint64>(file.size() / width - 1, 0));
        return false;
    }
    const quint32 from = width == 3 ? GetU24(file, at) : GetU32(file, at);
    const quint32 to = width == 3 ? GetU24(file, at + width) : GetU32(file, at + width);
    if (to < from) {
        why = QStringLiteral("entry %1 ends before it begins").arg(n);
        return false;
    }
    entry = {from, to - from};
    return true;
}

// Equal neighbours are accepted and make an entry of length 0, and an empty list succeeds with no
// bytes. On failure Bytes keeps the offsets written so far, so it counts only when the result is
// true.
bool EncodeUnpackedOffsets(const QList<quint32> &offsets, int width, QByteArray &bytes, QString &why)
{
    Q_ASSERT(width == 3 || width == 4);
    bytes.clear();
    for (qsizetype i = 0; i < offsets.size(); ++i) {
        if (i > 0 && offsets[i] < offsets[i - 1]) {
            why = QStringLiteral("offset %1 is below the one before it").arg(i);
            return false;
        }
        if (width == 3 && offsets[i] > MaxU24) {
            why = QStringLiteral("offset %1 (%2) does not fit 3 bytes").arg(i).arg(offsets[i]);
            return false;
        }
        if (width == 3)
            PutU24(bytes, offsets[i]);
        else
            PutU32(bytes, offsets[i]);
    }
    Q_ASSERT(bytes.size() == offsets.size() * width);
    return true;
}

} // namespace ModuleLayout
