/*
 * Holds the token records between the tokenizer and the merge, spread over kBuckets buckets that
 * are each sorted separately. The records lie in memory or, for a large module, in one work file
 * per bucket. The calls must come in order: WriteSortTokensToDisk picks the mode, OpenSortFiles,
 * WriteSortToken for each record, SortSortFiles, then reading, and CloseSortFiles, which also
 * resets everything. Reading gives sorted records within one bucket only, so joining the buckets
 * into one order is left to the reader.
 */
#include "compiler/BMTokens.h"

#include "compiler/BuildServices.h"
#include "compiler/ParallelWork.h"
#include "compiler/SysTool.h"

#include <QFile>
#include <QStringList>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

using namespace BuildServices;

namespace BMTokens {

namespace {

// A work file stores the length of a record in one byte, which can't hold more.
constexpr int kMaxRecordBytes = 255;

// Where one record's text lies.
struct TRecordRef {
    // Points into a TRecordText block and owns nothing, so it is valid until that text is cleared.
    const QChar *text;
    qsizetype size;
};

// The text of a bucket's records, in blocks that never move, so that a record
// costs no allocation of its own.
class TRecordText {
public:
    TRecordRef Keep(QStringView record)
    {
        const qsizetype size = record.size();
        // A record is never split: if it doesn't fit the current block, the rest of that block
        // stays unused.
        if (m_blocks.empty() || m_used + size > m_blockSize) {
            // A record longer than a normal block gets one of exactly its own size. That block is
            // then full, and the next record opens another.
            m_blockSize = std::max(kBlockUnits, size);
            m_blocks.push_back(std::make_unique_for_overwrite<char16_t[]>(size_t(m_blockSize)));
            m_used = 0;
        }
        QChar *text = reinterpret_cast<QChar *>(m_blocks.back().get()) + m_used;
        std::copy_n(record.constData(), size, text);
        m_used += size;
        return {text, size};
    }
    void Clear()
    {
        m_blocks.clear();
        m_used = m_blockSize = 0;
    }

private:
    static constexpr qsizetype kBlockUnits = 32768;
    std::vector<std::unique_ptr<char16_t[]>> m_blocks;
    qsizetype m_used = 0, m_blockSize = 0;
};

// A bucket's new records in the order written, in blocks that never move, so
// that the bucket grows without copying what it holds.
class TRecordRefs {
public:
    void Append(TRecordRef ref)
    {
        // A count that is a multiple of 4096 means that the last block is full or that there is
        // none yet.
        if (m_count % kPerBlock == 0)
            m_blocks.push_back(std::make_unique_for_overwrite<TRecordRef[]>(size_t(kPerBlock)));
        m_blocks.back()[size_t(m_count % kPerBlock)] = ref;
        ++m_count;
    }
    qsizetype Size() const { return m_count; }
    // Entry 4097 is slot 1 of block 1. There is no range check, so i must be below Size().
    const TRecordRef &At(qsizetype i) const { return m_blocks[size_t(i / kPerBlock)][size_t(i % kPerBlock)]; }
    void Clear()
    {
        m_blocks.clear();
        m_count = 0;
    }

private:
    static constexpr qsizetype kPerBlock = 4096;
    std::vector<std::unique_ptr<TRecordRef[]>> m_blocks;
    qsizetype m_count = 0;
};

// A bucket in memory holds the records written since its last sort in
// text/added, in the order written, and after a sort all of its records
// packed one after another in sorted order, so that a reader goes through the
// text front to back.
struct Bucket {
    TRecordRefs added;
    TRecordText text;
    std::unique_ptr<char16_t[]> packed;
    std::vector<qsizetype> packedStart;   // record i is [start[i], start[i + 1]); empty before a sort
    // Set in file mode only. The records are then in the work file, and the members above stay
    // empty.
    std::unique_ptr<QFile> file;
    // Compared with read when the store is closed, to report records that nobody fetched.
    int written = 0;
    int read = 0;

    // There is one start more than there are records, the last being the end of the text: three
    // records have four starts.
    qsizetype PackedCount() const { return packedStart.empty() ? 0 : qsizetype(packedStart.size()) - 1; }
    qsizetype Count() const { return PackedCount() + added.Size(); }
    QStringView At(qsizetype i) const
    {
        // Sorted records take the first positions and later additions follow: with 3 packed,
        // position 5 is added record 2.
        const qsizetype packedCount = PackedCount();
        if (i < packedCount) {
            const qsizetype start = packedStart[size_t(i)];
            return QStringView(packed.get() + start, packedStart[size_t(i) + 1] - start);
        }
        const TRecordRef &ref = added.At(i - packedCount);
        return QStringView(ref.text, ref.size);
    }
    void SortInMemory();
    void ClearMemory()
    {
        added.Clear();
        text.Clear();
        packed.reset();
        packedStart = {};
    }
};

struct Store {
    // The choice for the next OpenSortFiles. What the open buckets really use is told by filesOpen
    // and listsOpen.
    bool fileMode = false;
    bool listsOpen = false;
    bool filesOpen = false;
    std::array<Bucket, kBuckets> buckets;
    qint64 recordCount = 0;
    qint64 recordSize = 0;
    int lastBucket = 0;   // 1-based; 0 before the first record
};

Store &store()
{
    static Store s;
    return s;
}

Bucket &bucketAt(int bucket)
{
    // Buckets are numbered from 1 for callers, while the array starts at 0.
    Q_ASSERT(bucket >= 1 && bucket <= kBuckets);
    return store().buckets[bucket - 1];
}

bool writeRecord(QFile &file, QStringView record)
{
    // The limit applies to UTF-8 bytes, so a record with accented or Greek letters reaches it with
    // fewer characters.
    const QByteArray bytes = record.toUtf8();
    if (bytes.size() > kMaxRecordBytes)
        Signal("BMTokens.WriteSortToken Record too long " + QString::number(bytes.size()) + " bytes in "
               + file.fileName());
    const char length = char(uchar(bytes.size()));
    return file.write(&length, 1) == 1 && file.write(bytes) == bytes.size();
}

bool readRecord(QFile &file, QString &record)
{
    char length = 0;
    // The end of the file and a record cut short both give false. sortBucketFile tells them apart
    // by comparing the number of records.
    if (file.read(&length, 1) != 1)
        return false;
    const int size = uchar(length);
    const QByteArray bytes = file.read(size);
    if (bytes.size() != size)
        return false;
    record = QString::fromUtf8(bytes);
    return true;
}

QStringList loadStringListFromFile(QFile &file)
{
    QStringList list;
    // A rough guess of eight bytes a record. It affects allocation only, not how much is read.
    list.reserve(int(file.size() / 8));
    QString record;
    while (readRecord(file, record))
        list.append(record);
    return list;
}

// A record's prefix keys: with the token type, a word's first letters and,
// for short words, the verse digits after the NUL, nearly every comparison is
// settled without touching the text.
struct SortEntry {
    TRecordKeys key;
    qsizetype index;
};

SortEntry sortEntry(QStringView record, qsizetype index)
{
    return {RecordKeys(record), index};
}

// Equal keys mean the records agree on every unit both of them have up to the
// twelfth, so the text comparison starts after those.
bool sortsBefore(const SortEntry &a, const SortEntry &b, const QStringView *records)
{
    for (int k = 0; k < 3; ++k)
        if (a.key[k] != b.key[k])
            return a.key[k] < b.key[k];
    const QStringView left = records[a.index], right = records[b.index];
    // For records of 20 and 9 units with equal keys, 9 are skipped. The shorter has nothing left
    // and sorts first.
    const qsizetype skip = std::min({kKeyedUnits, left.size(), right.size()});
    return CompareRecords(left.sliced(skip), right.sliced(skip)) < 0;
}

// The records' indexes in ordinal UTF-16 order, a shorter record first on an
// equal prefix. Equal records are identical, so the sort need not be stable.
std::vector<SortEntry> sortedOrder(const std::vector<QStringView> &records)
{
    std::vector<SortEntry> entries(records.size());
    for (size_t i = 0; i < records.size(); ++i)
        entries[i] = sortEntry(records[i], qsizetype(i));
    const QStringView *views = records.data();
    std::sort(entries.begin(), entries.end(),
              [views](const SortEntry &a, const SortEntry &b) { return sortsBefore(a, b, views); });
    return entries;
}

void sortList(QStringList &list)
{
    std::vector<QStringView> views(size_t(list.size()));
    for (qsizetype i = 0; i < list.size(); ++i)
        views[size_t(i)] = list.at(i);
    const std::vector<SortEntry> order = sortedOrder(views);
    views = {};
    // The views point into these strings, so the strings may be moved only now that the order is
    // settled. Each index occurs once, so none is moved twice.
    QString *records = list.data();
    QStringList sorted;
    sorted.reserve(list.size());
    for (const SortEntry &e : order)
        sorted.append(std::move(records[e.index]));
    list = std::move(sorted);
}

void Bucket::SortInMemory()
{
    // Takes in records packed by an earlier sort as well as new ones, so a bucket may be sorted
    // again after more writing. It touches this bucket alone, which lets the buckets be sorted in
    // parallel.
    const qsizetype count = Count();
    std::vector<QStringView> views(static_cast<size_t>(count));
    qsizetype units = 0;
    for (qsizetype i = 0; i < count; ++i) {
        views[size_t(i)] = At(i);
        units += views[size_t(i)].size();
    }
    const std::vector<SortEntry> order = sortedOrder(views);
    // At least one unit is allocated, so an empty bucket works the same way.
    auto sortedText = std::make_unique_for_overwrite<char16_t[]>(size_t(std::max<qsizetype>(units, 1)));
    std::vector<qsizetype> starts(size_t(count) + 1);
    qsizetype at = 0;
    for (size_t k = 0; k < order.size(); ++k) {
        const QStringView record = views[size_t(order[k].index)];
        starts[k] = at;
        std::copy_n(record.utf16(), record.size(), sortedText.get() + at);
        at += record.size();
    }
    starts[size_t(count)] = at;
    // The views refer to the old text, so it may be freed only after the last copy. Until then the
    // bucket's text is in memory twice.
    ClearMemory();
    packed = std::move(sortedText);
    packedStart = std::move(starts);
}

void saveStringListToFile(const QStringList &list, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        Signal("BMTokens.SaveStringListToFile Disk Full " + path);
    for (const QString &record : list)
        if (!writeRecord(file, record))
            Signal("BMTokens.SaveStringListToFile Disk Full " + path);
    // Writes are buffered, so a full disk may not show until the flush.
    if (!file.flush())
        Signal("BMTokens.SaveStringListToFile Disk Full " + path);
}

void sortBucketFile(int i)
{
    Bucket &b = bucketAt(i);
    const QString path = SortWorkFileName(i);
    // Closing pushes out the buffered records before the file is read back. The file is closed
    // again before saving, which opens the same path through another QFile.
    b.file->close();
    if (!b.file->open(QIODevice::ReadOnly))
        Signal("BMTokens.SortSortFile Unable to open " + path);
    QStringList list = loadStringListFromFile(*b.file);
    b.file->close();
    // A difference means that records were lost or cut short on disk, which must not go unnoticed
    // into the index.
    if (list.size() != b.written)
        Signal("BMTokens.SortSortFile Record count mismatch: File Count: " + QString::number(b.written)
               + " StringList Count: " + QString::number(list.size()));
    SysTool::SysStatus("Sort: " + QString::number(list.size()) + " " + path);
    sortList(list);
    saveStringListToFile(list, path);
    if (!b.file->open(QIODevice::ReadOnly))
        Signal("BMTokens.SortSortFile Unable to open " + path);
}

QString readToken(int bucket, int position, bool take)
{
    Bucket &b = bucketAt(bucket);
    // In file mode the position is ignored and the next record is read, so each bucket must be
    // read from front to back. In memory any position from 0 to Count() - 1 will do.
    b.read += 1;
    if (store().filesOpen) {
        QString record;
        if (!readRecord(*b.file, record))
            Signal("BMTokens.ReadSortToken Read past the end of " + b.file->fileName());
        return record;
    }
    if (position < 0 || position >= b.Count())
        Signal("BMTokens.ReadSortToken Position " + QString::number(position) + " outside bucket "
               + QString::number(bucket));
    const QStringView record = b.At(position);
    // A reader gets a copy of its own, which outlives the store; a taker the text itself.
    return take ? QString::fromRawData(record.constData(), record.size()) : record.toString();
}

} // namespace

QString SortWorkFileName(int bucket)
{
    // Bucket 1 gives "SortWk01.Tmp".
    return UserDataFolder() + "SortWk" + QString::number(bucket).rightJustified(2, u'0') + ".Tmp";
}

void InitializationBMTokens()
{
    Store &s = store();
    for (Bucket &b : s.buckets) {
        b.ClearMemory();
        b.file.reset();
        b.written = 0;
        b.read = 0;
    }
    s.fileMode = false;
    s.listsOpen = false;
    s.filesOpen = false;
    s.recordCount = 0;
    s.recordSize = 0;
    s.lastBucket = 0;
}

void WriteSortTokensToDisk(qint64 expectedRecords)
{
    // Must be called before OpenSortFiles, which acts on the choice. A count equal to the
    // threshold still stays in memory.
    store().fileMode = expectedRecords > kDiskThreshold;
}

void OpenSortFiles()
{
    Store &s = store();
    for (int i = 1; i <= kBuckets; ++i) {
        Bucket &b = bucketAt(i);
        b.written = 0;
        b.read = 0;
        if (s.fileMode) {
            const QString path = SortWorkFileName(i);
            QFile::remove(path);
            b.file = std::make_unique<QFile>(path);
            if (!b.file->open(QIODevice::WriteOnly | QIODevice::Truncate))
                Signal("BMTokens.OpenSortFiles Unable to create " + path);
        } else {
            b.ClearMemory();
        }
    }
    s.filesOpen = s.fileMode;
    s.listsOpen = !s.fileMode;
    s.recordCount = 0;
    s.recordSize = 0;
    s.lastBucket = 0;
}

void WriteSortToken(QStringView record)
{
    Store &s = store();
    s.recordCount += 1;
    // Two bytes for each UTF-16 unit in either mode, so this isn't the size of the UTF-8 work
    // files.
    s.recordSize += 2 * qint64(record.size());
    // Goes round the buckets, from the last back to 1, so their record counts differ by one at
    // most. The records of one word are thereby scattered over the buckets.
    s.lastBucket = s.lastBucket % kBuckets + 1;
    Bucket &b = bucketAt(s.lastBucket);
    b.written += 1;
    if (s.filesOpen) {
        if (!writeRecord(*b.file, record))
            Signal("BMTokens.WriteSortToken Disk Full " + b.file->fileName());
    } else {
        // The text is copied, so the caller's buffer may be gone after the call.
        b.added.Append(b.text.Keep(record));
    }
}

void SortSortFiles()
{
    Store &s = store();
    for (int i = 1; i <= kBuckets; ++i) {
        Bucket &b = bucketAt(i);
        SysTool::SysStatus("Sorting " + QString::number(b.written) + " Records. File " + QString::number(i) + "/"
                           + QString::number(kBuckets));
        if (s.filesOpen)
            sortBucketFile(i);
    }
    // Here the index starts at 0 and goes straight to the array, unlike the bucket numbers above.
    if (!s.filesOpen)   // each bucket sorts on its own
        ParallelWork::ForEach(kBuckets, [&s](int i) { s.buckets[size_t(i)].SortInMemory(); });
}

QString ReadSortToken(int bucket, int position)
{
    return readToken(bucket, position, false);
}

QString TakeSortToken(int bucket, int position)
{
    // In memory mode the string shares the store's text, so it must not be used after
    // CloseSortFiles or another sort. In file mode it is the same as ReadSortToken.
    return readToken(bucket, position, true);
}

bool IsEndOfFile(int bucket, int position)
{
    // Judged by the number written and not by the file: with 3 records, positions 0 to 2 can be
    // read and 3 is the end. An empty bucket is at its end from position 0.
    return position >= bucketAt(bucket).written;
}

void CloseSortFiles()
{
    Store &s = store();
    if (s.filesOpen || s.listsOpen) {
        for (int i = 1; i <= kBuckets; ++i) {
            Bucket &b = bucketAt(i);
            if (s.filesOpen) {
                b.file->close();
                QFile::remove(SortWorkFileName(i));
                b.file.reset();
            } else {
                b.ClearMemory();
            }
        }
        SysTool::SysLog("Token Record Count: " + QString::number(s.recordCount), miBoth);
        SysTool::SysLog("Token Record Size: " + QString::number(s.recordSize), miBoth);
        for (int i = 1; i <= kBuckets; ++i) {
            const Bucket &b = bucketAt(i);
            // The counts outlive the records freed above. Unread records are logged, not treated
            // as a failure.
            if (b.read != b.written)
                SysTool::SysLog("Unread Records for file: " + QString::number(i) + " Read Count: "
                                    + QString::number(b.read) + " File Count: " + QString::number(b.written),
                                miBoth);
        }
    }
    // Comes last because it zeroes the counts reported above.
    InitializationBMTokens();
}

bool IsFileMode()
{
    return store().fileMode;
}

qint64 RecordCount()
{
    // Back to 0 after CloseSortFiles, so it has to be asked for before that.
    return store().recordCount;
}

qint64 RecordSize()
{
    return store().recordSize;
}

int WrittenCount(int bucket)
{
    return bucketAt(bucket).written;
}

int ReadCount(int bucket)
{
    return bucketAt(bucket).read;
}

} // namespace BMTokens
