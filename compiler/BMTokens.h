#pragma once
// The token sort store: the token records of one build, dealt in turn into 32
// buckets, each sorted on its own and read back as one ordered stream by the
// merge. Buckets live in memory, or for very large inputs in work files
// "SortWk01.Tmp" .. "SortWk32.Tmp" in the user data folder (each record one
// length byte followed by that many bytes of UTF-8).
#include <QString>

#include <array>
#include <string_view>

namespace BMTokens {

constexpr int kBuckets = 32;
constexpr qint64 kDiskThreshold = 2097152;

// Records sort in ordinal UTF-16 order, a shorter record first on an equal prefix.
inline int CompareRecords(QStringView a, QStringView b)
{
    const std::u16string_view left(reinterpret_cast<const char16_t *>(a.constData()), size_t(a.size()));
    const std::u16string_view right(reinterpret_cast<const char16_t *>(b.constData()), size_t(b.size()));
    return left.compare(right);
}

// The first kKeyedUnits UTF-16 units of a record, zero-padded, as three
// numbers, four units each, the first in the high bits: a smaller triple means
// a smaller record, so most comparisons need not touch the text. Equal triples
// mean the records agree on every unit both of them have up to the twelfth
// (a shorter record against a NUL among them), so the text decides.
constexpr qsizetype kKeyedUnits = 12;
using TRecordKeys = std::array<quint64, 3>;
inline TRecordKeys RecordKeys(QStringView record)
{
    TRecordKeys keys{};
    const QChar *units = record.constData();
    const qsizetype size = record.size();
    for (qsizetype i = 0; i < kKeyedUnits; ++i)
        keys[size_t(i / 4)] = (keys[size_t(i / 4)] << 16) | (i < size ? units[i].unicode() : 0u);
    return keys;
}

void InitializationBMTokens();
void WriteSortTokensToDisk(qint64 expectedRecords);
void OpenSortFiles();
void WriteSortToken(QStringView record);
inline void WriteSortToken(const QString &record)
{
    WriteSortToken(QStringView(record));
}
void SortSortFiles();
QString ReadSortToken(int bucket, int position);
// As ReadSortToken, but the record leaves the store: for a reader that takes
// each record once, in order, and wants no second copy kept alive. An
// in-memory record's text stays the store's: the string is valid until
// CloseSortFiles or the next sort, and a change to it makes a copy.
QString TakeSortToken(int bucket, int position);
bool IsEndOfFile(int bucket, int position);
void CloseSortFiles();

// State read by tests and reports.
bool IsFileMode();
qint64 RecordCount();
qint64 RecordSize();
int WrittenCount(int bucket);
int ReadCount(int bucket);
QString SortWorkFileName(int bucket);

} // namespace BMTokens
