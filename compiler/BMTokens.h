#pragma once
// The token sort store: the token records of one build, dealt in turn into 32
// buckets, each sorted on its own and read back as one ordered stream by the
// merge. Buckets live in memory, or for very large inputs in work files
// "SortWk01.Tmp" .. "SortWk32.Tmp" in the user data folder (each record one
// length byte followed by that many bytes of UTF-8).
#include <QString>

namespace BMTokens {

constexpr int kBuckets = 32;
constexpr qint64 kDiskThreshold = 2097152;

void InitializationBMTokens();
void WriteSortTokensToDisk(qint64 expectedRecords);
void OpenSortFiles();
void WriteSortToken(const QString &record);
void SortSortFiles();
QString ReadSortToken(int bucket, int position);
// As ReadSortToken, but the record leaves the store: for a reader that takes
// each record once, in order, and wants no second copy kept alive.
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
