/*
 * Exercises the bucketed token store of a build: records go in unsorted, are sorted bucket by
 * bucket, and are read back by bucket and position. The store is global state, so a run keeps a
 * fixed order: initialise, choose memory or disk, open, write, sort, read, close. Closing removes
 * the work files and logs the records left unread, so the log is looked at after it.
 */
#include "compiler/BMTokens.h"
#include "compiler/tests/CompilerTestSupport.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// The number after the zero character is i + 1 for the first 31102 records, so no two of those are
// equal and a sorted bucket can be checked with a strict less-than. For i = 1 the type is 2 and
// the text is word919é.
QStringList sampleRecords(int count)
{
    QStringList records;
    for (int i = 0; i < count; ++i) {
        const QChar type(1 + i % 3);
        QString text = QStringLiteral("word%1é").arg((i * 7919) % 1000);
        records << QString(type) + text + QChar(0) + BuildServices::FmtDec(i % 31102 + 1) + QChar(16 + i % 16);
    }
    return records;
}

// Every bucket after sorting, read back in order.
QList<QStringList> runStore(const QStringList &records, bool fileMode)
{
    // Initialising returns the store to memory mode, so the size must be given after it; one above
    // the threshold picks disk, zero picks memory.
    BMTokens::InitializationBMTokens();
    BMTokens::WriteSortTokensToDisk(fileMode ? BMTokens::kDiskThreshold + 1 : 0);
    BMTokens::OpenSortFiles();
    for (const QString &record : records)
        BMTokens::WriteSortToken(record);
    BMTokens::SortSortFiles();
    QList<QStringList> buckets;
    // Buckets count from 1 and positions from 0, so bucket b lands at index b - 1 of the result.
    for (int b = 1; b <= BMTokens::kBuckets; ++b) {
        QStringList bucket;
        for (int p = 0; !BMTokens::IsEndOfFile(b, p); ++p)
            bucket << BMTokens::ReadSortToken(b, p);
        buckets << bucket;
    }
    BMTokens::CloseSortFiles();
    return buckets;
}

} // namespace

TEST(BMTokens, FileAndMemoryModesGiveIdenticalSortedBuckets)
{
    ScratchRunner scratch("store");
    const QStringList records = sampleRecords(5000);
    const QList<QStringList> memory = runStore(records, false);
    const QList<QStringList> files = runStore(records, true);
    ASSERT_EQ(memory.size(), 32);
    EXPECT_EQ(memory, files);
    // Dealt in turn, 5000 records give 157 to buckets 1 to 8 and 156 to the others. The total
    // catches records lost in both modes alike, which comparing the modes cannot show.
    int total = 0;
    for (const QStringList &bucket : memory) {
        total += bucket.size();
        for (int i = 1; i < bucket.size(); ++i)
            EXPECT_LT(bucket[i - 1], bucket[i]) << "bucket out of order";
    }
    EXPECT_EQ(total, records.size());
}

TEST(BMTokens, RecordsAreDealtInTurnStartingWithBucketOne)
{
    ScratchRunner scratch("turns");
    BMTokens::InitializationBMTokens();
    BMTokens::OpenSortFiles();
    for (int i = 1; i <= 33; ++i)
        BMTokens::WriteSortToken(QString::number(i));
    // Record 33 wraps round to bucket 1 after bucket 32 has taken its first.
    EXPECT_EQ(BMTokens::WrittenCount(1), 2);
    for (int b = 2; b <= 32; ++b)
        EXPECT_EQ(BMTokens::WrittenCount(b), 1);
    BMTokens::SortSortFiles();
    EXPECT_EQ(BMTokens::ReadSortToken(1, 0), "1");
    EXPECT_EQ(BMTokens::ReadSortToken(1, 1), "33");
    EXPECT_EQ(BMTokens::RecordCount(), 33);
    BMTokens::CloseSortFiles();
}

TEST(BMTokens, EmptyBuildSortsEmptyBucketsAndReportsZero)
{
    ScratchRunner scratch("empty");
    BMTokens::InitializationBMTokens();
    BMTokens::OpenSortFiles();
    BMTokens::SortSortFiles();
    for (int b = 1; b <= 32; ++b)
        EXPECT_TRUE(BMTokens::IsEndOfFile(b, 0));
    BMTokens::CloseSortFiles();
    EXPECT_TRUE(scratch.logLines().contains("Token Record Count: 0"));
    EXPECT_TRUE(scratch.logLines().contains("Token Record Size: 0"));
}

TEST(BMTokens, WorkFilesExistOnlyWhileOpen)
{
    ScratchRunner scratch("workfiles");
    BMTokens::InitializationBMTokens();
    BMTokens::WriteSortTokensToDisk(3000000);
    EXPECT_TRUE(BMTokens::IsFileMode());
    const QString first = BMTokens::SortWorkFileName(1);
    EXPECT_TRUE(first.endsWith("/SortWk01.Tmp"));
    EXPECT_TRUE(BMTokens::SortWorkFileName(32).endsWith("/SortWk32.Tmp"));
    // Choosing disk mode creates nothing; the work file appears on opening.
    EXPECT_FALSE(QFileInfo::exists(first));
    BMTokens::OpenSortFiles();
    EXPECT_TRUE(QFileInfo::exists(first));
    BMTokens::WriteSortToken("abc");
    BMTokens::SortSortFiles();
    EXPECT_EQ(BMTokens::ReadSortToken(1, 0), "abc");
    BMTokens::CloseSortFiles();
    EXPECT_FALSE(QFileInfo::exists(first));
    EXPECT_FALSE(BMTokens::IsFileMode()) << "closing returns to memory mode";
}

TEST(BMTokens, UnreadRecordsAreReportedOnlyWhenLeft)
{
    ScratchRunner scratch("unread");
    runStore(sampleRecords(64), false);
    for (const QString &line : scratch.logLines())
        EXPECT_FALSE(line.startsWith("Unread Records for file: ")) << line.toStdString();

    // The first run's log is checked before this one adds unread lines. Two records fall in each
    // bucket, and one read from bucket 3 leaves it at 1 of 2.
    BMTokens::InitializationBMTokens();
    BMTokens::OpenSortFiles();
    for (const QString &record : sampleRecords(64))
        BMTokens::WriteSortToken(record);
    BMTokens::SortSortFiles();
    BMTokens::ReadSortToken(3, 0);
    BMTokens::CloseSortFiles();
    EXPECT_TRUE(scratch.logLines().contains("Unread Records for file: 1 Read Count: 0 File Count: 2"));
    EXPECT_TRUE(scratch.logLines().contains("Unread Records for file: 3 Read Count: 1 File Count: 2"));
}

TEST(BMTokens, DiskModeOnlyAboveTheThreshold)
{
    // The threshold is exclusive: 2097152 still stays in memory.
    BMTokens::WriteSortTokensToDisk(2097152);
    EXPECT_FALSE(BMTokens::IsFileMode());
    BMTokens::WriteSortTokensToDisk(2097153);
    EXPECT_TRUE(BMTokens::IsFileMode());
    BMTokens::InitializationBMTokens();
    EXPECT_FALSE(BMTokens::IsFileMode());
}
