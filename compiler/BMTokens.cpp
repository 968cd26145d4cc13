#include "compiler/BMTokens.h"

#include "compiler/BuildServices.h"
#include "compiler/ParallelWork.h"
#include "compiler/SysTool.h"

#include <QFile>
#include <QStringList>

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>
#include <vector>

using namespace BuildServices;

namespace BMTokens {

namespace {

constexpr int kMaxRecordBytes = 255;

// Where one record's text lies.
struct TRecordRef {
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
        if (m_blocks.empty() || m_used + size > m_blockSize) {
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
        if (m_count % kPerBlock == 0)
            m_blocks.push_back(std::make_unique_for_overwrite<TRecordRef[]>(size_t(kPerBlock)));
        m_blocks.back()[size_t(m_count % kPerBlock)] = ref;
        ++m_count;
    }
    qsizetype Size() const { return m_count; }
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

struct Bucket {
    // In memory: the records read back, as strings that point into text and
    // are valid until the store closes; records written since are in added.
    QStringList list;
    TRecordRefs added;
    TRecordText text;
    std::unique_ptr<QFile> file;
    int written = 0;
    int read = 0;

    // The records written since the last reading join the list, in order.
    void Settle()
    {
        if (added.Size() == 0)
            return;
        list.reserve(list.size() + added.Size());
        for (qsizetype i = 0; i < added.Size(); ++i)
            list.append(QString::fromRawData(added.At(i).text, added.At(i).size));
        added.Clear();
    }
    // The sorted records' text copied into new blocks in their order, so that
    // the merge reads each bucket's text front to back.
    void Pack()
    {
        TRecordText packed;
        for (QString &record : list) {
            const TRecordRef ref = packed.Keep(record);
            record = QString::fromRawData(ref.text, ref.size);
        }
        text = std::move(packed);
    }
    void ClearMemory()
    {
        list = QStringList();
        added.Clear();
        text.Clear();
    }
};

struct Store {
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
    Q_ASSERT(bucket >= 1 && bucket <= kBuckets);
    return store().buckets[bucket - 1];
}

bool writeRecord(QFile &file, QStringView record)
{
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
    list.reserve(int(file.size() / 8));
    QString record;
    while (readRecord(file, record))
        list.append(record);
    return list;
}

// The first twelve UTF-16 units as three prefix keys: with the token type,
// a word's first letters and, for short words, the verse digits after the
// NUL, nearly every comparison is settled without touching the text.
struct SortEntry {
    quint64 key[3];
    qsizetype index;
};

constexpr qsizetype kKeyedUnits = 12;

SortEntry sortEntry(const QString &record, qsizetype index)
{
    SortEntry entry{{0, 0, 0}, index};
    const QChar *units = record.constData();
    const qsizetype size = record.size();
    for (qsizetype i = 0; i < kKeyedUnits; ++i)
        entry.key[i / 4] = (entry.key[i / 4] << 16) | (i < size ? units[i].unicode() : 0u);
    return entry;
}

// Equal keys mean the records agree on every unit both of them have up to the
// twelfth, so the text comparison starts after those.
bool sortsBefore(const SortEntry &a, const SortEntry &b, const QString *records)
{
    for (int k = 0; k < 3; ++k)
        if (a.key[k] != b.key[k])
            return a.key[k] < b.key[k];
    const QString &left = records[a.index], &right = records[b.index];
    const qsizetype skip = std::min({kKeyedUnits, left.size(), right.size()});
    const std::u16string_view l(reinterpret_cast<const char16_t *>(left.constData()) + skip, size_t(left.size() - skip));
    const std::u16string_view r(reinterpret_cast<const char16_t *>(right.constData()) + skip,
                                size_t(right.size() - skip));
    return l.compare(r) < 0;
}

void sortList(QStringList &list)
{
    // Ordinal UTF-16 order, a shorter string first on an equal prefix. Equal
    // records are identical, so the sort need not be stable.
    QString *records = list.data();
    std::vector<SortEntry> entries(size_t(list.size()));
    for (qsizetype i = 0; i < list.size(); ++i)
        entries[size_t(i)] = sortEntry(records[i], i);
    std::sort(entries.begin(), entries.end(),
              [records](const SortEntry &a, const SortEntry &b) { return sortsBefore(a, b, records); });
    QStringList sorted;
    sorted.reserve(list.size());
    for (const SortEntry &e : entries)
        sorted.append(std::move(records[e.index]));
    list = std::move(sorted);
}

void saveStringListToFile(const QStringList &list, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        Signal("BMTokens.SaveStringListToFile Disk Full " + path);
    for (const QString &record : list)
        if (!writeRecord(file, record))
            Signal("BMTokens.SaveStringListToFile Disk Full " + path);
    if (!file.flush())
        Signal("BMTokens.SaveStringListToFile Disk Full " + path);
}

void sortBucketFile(int i)
{
    Bucket &b = bucketAt(i);
    const QString path = SortWorkFileName(i);
    b.file->close();
    if (!b.file->open(QIODevice::ReadOnly))
        Signal("BMTokens.SortSortFile Unable to open " + path);
    QStringList list = loadStringListFromFile(*b.file);
    b.file->close();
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
    b.read += 1;
    if (store().filesOpen) {
        QString record;
        if (!readRecord(*b.file, record))
            Signal("BMTokens.ReadSortToken Read past the end of " + b.file->fileName());
        return record;
    }
    b.Settle();
    if (position < 0 || position >= b.list.size())
        Signal("BMTokens.ReadSortToken Position " + QString::number(position) + " outside bucket "
               + QString::number(bucket));
    if (!take)   // a copy of its own, which outlives the store
        return QString(b.list.at(position).constData(), b.list.at(position).size());
    // A taker reads the bucket in order: the next record's text is fetched
    // while the merge works on others, so it is in cache when its turn comes.
    if (position + 1 < b.list.size())
        __builtin_prefetch(b.list.at(position + 1).constData());
    return std::move(b.list[position]);
}

} // namespace

QString SortWorkFileName(int bucket)
{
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
    s.recordSize += 2 * qint64(record.size());
    s.lastBucket = s.lastBucket % kBuckets + 1;
    Bucket &b = bucketAt(s.lastBucket);
    b.written += 1;
    if (s.filesOpen) {
        if (!writeRecord(*b.file, record))
            Signal("BMTokens.WriteSortToken Disk Full " + b.file->fileName());
    } else {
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
    if (!s.filesOpen)   // each bucket sorts on its own
        ParallelWork::ForEach(kBuckets, [&s](int i) {
            Bucket &b = s.buckets[size_t(i)];
            b.Settle();
            sortList(b.list);
            b.Pack();
        });
}

QString ReadSortToken(int bucket, int position)
{
    return readToken(bucket, position, false);
}

QString TakeSortToken(int bucket, int position)
{
    return readToken(bucket, position, true);
}

bool IsEndOfFile(int bucket, int position)
{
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
            if (b.read != b.written)
                SysTool::SysLog("Unread Records for file: " + QString::number(i) + " Read Count: "
                                    + QString::number(b.read) + " File Count: " + QString::number(b.written),
                                miBoth);
        }
    }
    InitializationBMTokens();
}

bool IsFileMode()
{
    return store().fileMode;
}

qint64 RecordCount()
{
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
