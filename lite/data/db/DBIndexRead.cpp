/*
 * Loads a block index into memory and turns an entry number into the offset and length of that
 * entry's data. Open must succeed first: it reads the bytes and has the header decoded into the
 * record lengths and entry count that later lookups rely on. The primary and secondary lookups
 * share one decoder and differ in the part length and in where the part starts inside a record.
 * The check of the whole index against a data file's size uses the same base and delta readers,
 * but returns a text where the lookups raise an error.
 */
#include "lite/data/db/DBIndexRead.h"

#include "lite/data/core/Common.h"
#include "lite/data/core/Debug.h"
#include "lite/data/core/Global.h"
#include "lite/data/core/IOLib.h"

#include <algorithm>
#include <limits>

// IndexSize is zeroed before the read, so after a failed open each entry number is out of range
// and a lookup raises an error instead of using the count of the file opened before. A file of no
// bytes counts as a failure.
bool TDBIndexRead::Open(const QString &path)
{
    Global::TRoutine trace("DBIndexRead.Open");
    DatabasePath = path;
    DBIndex.clear();
    IndexSize = 0;
    if (!IOLib::ReadFileIntoMemory(path, DBIndex) || DBIndex.isEmpty())
        return false;
    ProcessIndexHeader();
    return true;
}

void TDBIndexRead::ProcessIndexHeader()
{
    // The plain-list branch sets neither of these, so clearing them here keeps a reopened object
    // from carrying over a secondary part.
    IndexEntrySizeSecondary = 0;
    IndexTokenBlockSize = 0;
    const auto byte = [this](int i) { return i < DBIndex.size() ? int(quint8(DBIndex.at(i))) : 0; };
    // A zero first value is taken as the first offset of a plain list; a nonzero one starts a
    // packed header.
    if (Common::ToInt32(DBIndex, 0) != 0) {
        FIndexTokenType = byte(0) <= 1 ? TIndexTokenType(byte(0)) : txHuge;
        IndexEntrySizePrimary = byte(1);
        IndexEntrySizeSecondary = byte(2);
        IndexBlockSize = IndexEntrySizePrimary + IndexEntrySizeSecondary;
        IndexSize = Common::ToWord(DBIndex, 3);
        // A zero 16-bit count sends the reader to the 32-bit one at byte 9; if both are zero the
        // file size decides. With 35-byte records, 350 bytes hold 10 records, 9 without the
        // header, so 288 entries. A file shorter than one record gives -32 here, which the cap
        // below turns into 0.
        if (IndexSize == 0)
            IndexSize = Common::ToInt32(DBIndex, 9);
        IndexTokenBlockSize = Common::ToInt32(DBIndex, 5);
        if (IndexSize == 0 && IndexBlockSize > 0)
            IndexSize = int((DBIndex.size() / IndexBlockSize - 1) * 32);
        // A count beyond what the file's records can hold is not believed.
        if (IndexBlockSize > 0) {
            const qint64 records = DBIndex.size() / IndexBlockSize - 1;
            if (IndexSize < 0 || IndexSize > records * 32)
                IndexSize = int(std::max<qint64>(records, 0) * 32);
        } else {
            IndexSize = 0;
        }
    } else {
        FIndexTokenType = txHuge;
        IndexEntrySizePrimary = 4;
        IndexBlockSize = 4;
        IndexSize = int(DBIndex.size() / 4);
    }
}

void TDBIndexRead::Damaged(const QString &why) const
{
    Debug::ShowRuntimeError(QStringLiteral("DBIndexRead: Damaged index ") + DatabasePath + QStringLiteral(": ") + why);
}

qint64 TDBIndexRead::IndexOffset(int n, int &k) const
{
    // Entry 40 gives k = 7 and record 2, because the added 1 steps over the header; with 35-byte
    // records that is byte 70.
    k = (n - 1) % 32;
    return qint64((n - 1) / 32 + 1) * IndexBlockSize;
}

qint64 TDBIndexRead::EntryOffset(int n, int partLength, int partPosition, int &length) const
{
    if (n < 1 || n > IndexSize)
        Debug::ShowRuntimeError(QStringLiteral("DBIndexRead: Index value out of range: ") + QString::number(n),
                                DatabasePath);
    if (partLength == 4) {
        const qint64 at = qint64(n - 1) * 4;
        if (at + 4 > DBIndex.size())
            Damaged(QStringLiteral("entry ") + QString::number(n) + QStringLiteral(" lies past the end"));
        // Offsets are read as unsigned, so those beyond 2 GB do not turn negative.
        const qint64 offset = quint32(Common::ToInt32(DBIndex, int(at)));
        // The last entry has no end offset in the file: it holds nothing.
        const qint64 end = at + 8 <= DBIndex.size() ? quint32(Common::ToInt32(DBIndex, int(at + 4))) : offset;
        if (end < offset)
            Damaged(QStringLiteral("entry ") + QString::number(n) + QStringLiteral(" ends before it starts"));
        if (end - offset > std::numeric_limits<int>::max())
            Damaged(QStringLiteral("entry ") + QString::number(n) + QStringLiteral(" is longer than a file can hold"));
        length = int(end - offset);
        return offset;
    }
    int k = 0;
    // The secondary part follows the primary one in the same record, so partPosition leads to its
    // own base and deltas.
    const qint64 record = IndexOffset(n, k) + partPosition;
    if (partLength != 35 && partLength != 51 && partLength != 67)
        Debug::ShowRuntimeError(QStringLiteral("DBIndexRead: Invalid Index Entry Size: ") +
                                    QString::number(IndexEntrySizePrimary),
                                DatabasePath);
    if (record + partLength > DBIndex.size())
        Damaged(QStringLiteral("record of entry ") + QString::number(n) + QStringLiteral(" lies past the end"));
    const auto *b = reinterpret_cast<const quint8 *>(DBIndex.constData()) + record;
    // Deltas are entry lengths, so an entry starts at the base plus the lengths before it: base
    // 1000 with deltas 20, 30, 25 puts the third entry at 1050 with length 25.
    qint64 offset = RecordBase(b);
    for (int j = 0; j < k; ++j)
        offset += RecordDelta(b, partLength, j);
    length = RecordDelta(b, partLength, k);
    return offset;
}

qint64 TDBIndexRead::RecordBase(const quint8 *record)
{
    return qint64(record[0]) | qint64(record[1]) << 8 | qint64(record[2]) << 16;
}

int TDBIndexRead::RecordDelta(const quint8 *record, int partLength, int j)
{
    const quint8 *deltas = record + 3;
    switch (partLength) {
    case 35:
        return deltas[j];
    // Two 12-bit deltas share three bytes and split the middle one: hex 34 A2 0B gives 234 (564)
    // for even j and 0BA (186) for odd j.
    case 51: {
        const quint8 *t = deltas + (j / 2) * 3;
        return j % 2 == 0 ? t[0] + (t[1] & 0x0F) * 256 : (t[1] >> 4) + t[2] * 16;
    }
    // Callers refuse lengths other than 35, 51 and 67 first, so this is the 16-bit form, low byte
    // first.
    default:
        return deltas[2 * j] | deltas[2 * j + 1] << 8;
    }
}

QString TDBIndexRead::PrimaryEntriesPast(qint64 size) const
{
    auto past = [size](int first, int last, qint64 end) {
        return QStringLiteral("entries ") + QString::number(first) + QStringLiteral(" to ") + QString::number(last) +
               QStringLiteral(" of its index reach byte ") + QString::number(end) + QStringLiteral(" of ") +
               QString::number(size);
    };
    const auto *bytes = reinterpret_cast<const quint8 *>(DBIndex.constData());
    if (IndexEntrySizePrimary == 4) {
        // Each entry ends where the next starts: the last start bounds them all
        // (a start before the one before it is the index's own damage, met
        // when that entry is read).
        if (IndexSize < 1 || qint64(IndexSize) * 4 > DBIndex.size())
            return QString();
        const qint64 start = quint32(Common::ToInt32(DBIndex, (IndexSize - 1) * 4));
        return start > size ? past(1, IndexSize, start) : QString();
    }
    // An unknown record length gives no finding here; EntryOffset raises the error when an entry
    // is read. The same goes for a record cut off by the end of the index, which ends the loop
    // below.
    if (IndexEntrySizePrimary != 35 && IndexEntrySizePrimary != 51 && IndexEntrySizePrimary != 67)
        return QString();
    // Within a record the entries follow one another: the end of its last
    // entry in use bounds them all.
    for (int first = 1; first <= IndexSize; first += 32) {
        int k = 0;
        const qint64 record = IndexOffset(first, k);
        if (record + IndexEntrySizePrimary > DBIndex.size())
            break;
        // The last record may be partly used: with 40 entries the second one counts 8, and its
        // spare deltas stay out of the sum.
        const int count = std::min(32, IndexSize - first + 1);
        qint64 end = RecordBase(bytes + record);
        for (int j = 0; j < count; ++j)
            end += RecordDelta(bytes + record, IndexEntrySizePrimary, j);
        if (end > size)
            return past(first, first + count - 1, end);
    }
    return QString();
}

qint64 TDBIndexRead::IndexOffsetPrimary(int n, int &length) const
{
    return EntryOffset(n, IndexEntrySizePrimary, 0, length);
}

qint64 TDBIndexRead::IndexOffsetSecondary(int n, int &length) const
{
    if (IndexEntrySizeSecondary == 0)
        Debug::ShowRuntimeError(QStringLiteral("DBIndexRead: No Secondary Index:") + DatabasePath);
    return EntryOffset(n, IndexEntrySizeSecondary, IndexEntrySizePrimary, length);
}
