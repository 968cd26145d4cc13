/*
 * Exercises the file helpers on real files in scratch folders: existence, length, delete, copy,
 * compare, move, attributes and packed times. Failures that a disk rarely offers on demand are
 * injected through a hook that is asked about each file operation and returns an error code, or 0
 * to let it proceed. Return values are checked together with what is left on disk, the shown
 * messages and the global LastFileCopyError. Times are set explicitly wherever a result depends on
 * them.
 */
#include "core/WinSys.h"
#include "core/WinSysFiles.h"
#include "core/WinSysHandles.h"
#include "core/tests/FileTestSupport.h"
#include "platform/FileApi.h"

#include <QDir>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

using namespace WinSys;

namespace {

// ASSERT leaves only this helper, not the calling test, which goes on but is marked as failed.
void SetTime(const QString &path, const QDateTime &when) { ASSERT_TRUE(Platform::SetLastWriteTime(path, when)); }

// The half second leaves room on both sides: 499 ms earlier is 12:00:01.001 and 300 ms later is
// 12:00:01.800, both still in the same second.
const QDateTime kNoon = QDateTime(QDate(2020, 5, 17), QTime(12, 0, 1, 500), Qt::UTC);

TEST(WinSysFiles, ExistsAndLength)
{
    const QString dir = KyvTest::ScratchDir("exists");
    const QString path = FileTest::Make(dir, "Bible.Ctl", "12345");
    EXPECT_TRUE(File_Exists(path));
    // The name is found whatever its case, also where the file system itself tells cases apart.
    EXPECT_TRUE(File_Exists(dir + "/BIBLE.CTL"));
    // Only files count: a folder and an empty name are both reported as absent.
    EXPECT_FALSE(File_Exists(dir));
    EXPECT_FALSE(File_Exists(""));
    EXPECT_TRUE(File_Exists(dir + "/*.ctl"));
    EXPECT_TRUE(File_Exists(dir + "/Bibl?.*"));
    EXPECT_FALSE(File_Exists(dir + "/*.dat"));
    EXPECT_EQ(FileLength(path), 5);
    // -1 keeps a missing file apart from an empty one, whose length is 0.
    EXPECT_EQ(FileLength(dir + "/none"), -1);
}

TEST(WinSysFiles, DeleteCases)
{
    FileTest::FastRetries retries;
    const QString dir = KyvTest::ScratchDir("delete");
    // A file that is not there counts as deleted, and no retry is spent on it.
    EXPECT_TRUE(FileDelete(dir + "/never.txt", true));
    const QString plain = FileTest::Make(dir, "plain.txt", "x");
    EXPECT_TRUE(FileDelete(plain, true));
    EXPECT_FALSE(QFile::exists(plain));
    EXPECT_EQ(retries.waits, 0);

    // A failure inside the temporary folder is not shown, so the folder is put
    // elsewhere: the build tree may itself lie under /tmp.
    const QByteArray savedTemp = qgetenv("TMPDIR");
    const QString otherTemp = KyvTest::ScratchDir("othertemp") + "/deep/tmp";
    QDir().mkpath(otherTemp);
    qputenv("TMPDIR", otherTemp.toLocal8Bit());
    const QString locked = FileTest::Make(dir, "ro.txt", "x");
    EXPECT_FALSE(WinSys::IsWindowsTempPath(locked));
    ASSERT_TRUE(FileReadOnlySet(locked));
    // The second argument asks for retries. Without it the delete gives up at once with no waits;
    // with it there are 100 waits before it fails.
    EXPECT_FALSE(FileDelete(locked, false));
    EXPECT_EQ(retries.waits, 0);
    EXPECT_FALSE(FileDelete(locked, true));
    EXPECT_EQ(retries.waits, 100);
    // The failed delete must not have cleared the attribute on its way.
    EXPECT_TRUE(IsFileReadOnly(locked));
    // The question marks are escaped because two of them followed by a closing parenthesis form a
    // trigraph, which a compiler may turn into a square bracket.
    EXPECT_TRUE(FileTest::ShownContains("File: <" + locked + "> (Drop Box\?\?\?)"));
    EXPECT_TRUE(FileReadOnlyClr(locked));
    EXPECT_TRUE(FileDelete(locked, true));
    // A null value means the variable was not set at all, which is not the same as set but empty,
    // so it is removed again instead of being set to nothing.
    if (savedTemp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", savedTemp);
}

TEST(WinSysFiles, DeleteThatSucceedsOnARetryIsReported)
{
    FileTest::FastRetries retries;
    const QString dir = KyvTest::ScratchDir("deleteretry");
    const QString path = FileTest::Make(dir, "busy.txt", "x");
    int failures = 2;
    Platform::FileFaults::SetHook([&](Platform::FileFaults::Op op, const QString &) {
        // The counter goes down only for deletes, because the operation is tested first. Two
        // attempts fail and the third succeeds, hence the retry count of 3 in the message.
        if (op == Platform::FileFaults::Op::Delete && failures-- > 0)
            return Platform::WinError::SharingViolation;
        return 0;
    });
    EXPECT_TRUE(FileDelete(path, true));
    EXPECT_TRUE(FileTest::ShownContains("WinSys.FileDelete Retry of Delete File successful. <" + path +
                                        "> Retry Count: 3 Windows Temp Directory <"));
}

TEST(WinSysFiles, CopyKeepsTheModificationTime)
{
    const QString dir = KyvTest::ScratchDir("copy");
    const QString source = FileTest::Make(dir, "source.dat", QByteArray(1200000, 'k'));
    SetTime(source, kNoon);
    // Neither sub nor deeper exists yet, so the copy has to create the folders as well.
    const QString target = dir + "/sub/deeper/target.dat";
    EXPECT_TRUE(FileCopy(source, target, false));
    EXPECT_EQ(KyvTest::ReadAll(target), KyvTest::ReadAll(source));
    EXPECT_EQ(Platform::GetLastWriteTime(target), kNoon);
    EXPECT_TRUE(FileCompareEx(source, target));
    EXPECT_TRUE(LastFileCopyError.isEmpty());
}

TEST(WinSysFiles, CopyGivesBackEveryByteInOrderAtEverySize)
{
    // Sizes around the copy's first block, its doublings and its largest.
    const QString dir = KyvTest::ScratchDir("copysizes");
    // 12293 is 4096 + 8192 + 5, just past the first block and one doubling. The sizes on either
    // side of 4096 and 524288 catch a byte lost or added at a block's edge.
    for (const int size : {0, 1, 4095, 4096, 4097, 12293, 524288, 524289, 1300001}) {
        QByteArray bytes(size, '\0');
        // The pattern repeats every 251 bytes, which does not divide the block size. The second
        // 4096 bytes start with 222 and not 0, so a block written twice or out of order shows up.
        for (int i = 0; i < size; ++i)
            bytes[i] = char((i * 31 + i / 4096) % 251);
        const QString source = FileTest::Make(dir, QStringLiteral("source%1.dat").arg(size), bytes);
        const QString target = dir + QStringLiteral("/copies/target%1.dat").arg(size);
        EXPECT_TRUE(FileCopy(source, target, false)) << size;
        EXPECT_EQ(KyvTest::ReadAll(target), bytes) << size;
    }
}

TEST(WinSysFiles, CopyOntoAnIdenticalTargetCopiesNothing)
{
    FileTest::FastRetries retries;
    const QString dir = KyvTest::ScratchDir("copysame");
    const QString source = FileTest::Make(dir, "a.dat", "same");
    // Same length but other letters, so finding SAME untouched afterwards proves that nothing was
    // written, although the copy reports success.
    const QString target = FileTest::Make(dir, "b.dat", "SAME");
    SetTime(source, kNoon);
    SetTime(target, kNoon);
    EXPECT_TRUE(FileCopy(source, target, false));
    EXPECT_EQ(KyvTest::ReadAll(target), QByteArray("SAME"));
}

// The copy trusts a target of the source's size and last-write time without
// reading it (a device copy of an unchanged module is then quick): the rule
// is exactly that, to the millisecond, with every time set here rather than
// left to the clock, whose tick two quick writes may share.
TEST(WinSysFiles, CopySkipsATargetOnlyWhenSizeAndTimeBothMatch)
{
    struct Row {
        const char *name;
        QByteArray target;
        // Added to the source's time, kNoon, to give the target's time.
        qint64 targetOffsetMs;
        bool skipped;
    };
    const QByteArray source = "source bytes";
    const Row rows[] = {
        {"same size and time", "TARGET BYTES", 0, true},
        {"same size, target 1 ms later", "TARGET BYTES", 1, false},
        {"same size, target 1 ms earlier", "TARGET BYTES", -1, false},
        {"same size, same second, 499 ms apart", "TARGET BYTES", -499, false},
        {"same size, 2 s apart", "TARGET BYTES", 2000, false},
        {"shorter target, same time", "TARGET", 0, false},
        {"longer target, same time", "TARGET BYTES AND MORE", 0, false},
        {"empty target, same time", "", 0, false},
    };
    const QString dir = KyvTest::ScratchDir("copyskip");
    int n = 0;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QString from = FileTest::Make(dir, QStringLiteral("source%1.dat").arg(n), source);
        const QString to = FileTest::Make(dir, QStringLiteral("target%1.dat").arg(n), row.target);
        ++n;
        SetTime(from, kNoon);
        SetTime(to, kNoon.addMSecs(row.targetOffsetMs));
        // The compare must agree with the copy's decision, so it is asked before the copy changes
        // anything.
        EXPECT_EQ(FileCompareEx(from, to), row.skipped);
        EXPECT_TRUE(FileCopy(from, to, false));
        EXPECT_EQ(KyvTest::ReadAll(to), row.skipped ? row.target : source);
        // A copied target takes the source's time, so the next copy skips it.
        EXPECT_EQ(Platform::GetLastWriteTime(to), row.skipped ? kNoon.addMSecs(row.targetOffsetMs) : kNoon);
        // Holds for every row: a skipped pair matched from the start, and a copied target now has
        // the source's size and time.
        EXPECT_TRUE(FileCompareEx(from, to));
    }
}

// The move's own reports of a failure leave its cause for the caller, whose
// message names it.
TEST(WinSysFiles, AFailedMoveLeavesItsCauseForTheCaller)
{
    FileTest::FastRetries retries;
    const QString dir = KyvTest::ScratchDir("movecause");
    const QString from = FileTest::Make(dir, "a.dat", "a");
    Platform::FileFaults::Scope faults;
    Platform::FileFaults::SetRetrySleep([](int) {});
    // Every move fails, so retrying cannot help, and DiskFull is the cause that has to survive
    // until the caller asks.
    Platform::FileFaults::SetHook([](Platform::FileFaults::Op op, const QString &) {
        return op == Platform::FileFaults::Op::Move ? Platform::WinError::DiskFull : 0;
    });
    EXPECT_FALSE(SysMoveFileEx(from, dir + "/b.dat"));
    // Asked for directly after the move, since a later file operation could replace the last
    // error. The read of the source comes after it for that reason.
    EXPECT_EQ(Platform::GetLastError(), Platform::WinError::DiskFull);
    EXPECT_EQ(KyvTest::ReadAll(from), QByteArray("a"));
}

TEST(WinSysFiles, FailedCopyReportsFailure)
{
    FileTest::FastRetries retries;
    const QString dir = KyvTest::ScratchDir("copyfail");
    const QString source = FileTest::Make(dir, "a.dat", "data");
    const QString target = dir + "/b.dat";

    EXPECT_FALSE(FileCopy(dir + "/missing.dat", target, false));
    EXPECT_TRUE(LastFileCopyError.contains("WinSys.FileCopy Input Open Failed <" + dir + "/missing.dat>"));

    // The output (the copy beside the target) cannot be opened: a failure,
    // whatever a compare would say.
    Platform::FileFaults::SetHook([&](Platform::FileFaults::Op op, const QString &p) {
        // The copy is first written under a name that starts with the target's name and a dash.
        // Matching that prefix fails the output alone and lets the source open normally.
        return op == Platform::FileFaults::Op::Open && p.startsWith(target + "-") ? Platform::WinError::AccessDenied : 0;
    });
    EXPECT_FALSE(FileCopy(source, target, false));
    EXPECT_TRUE(LastFileCopyError.contains("WinSys.FileCopy Output Open Failed <" + target + ">"));

    Platform::FileFaults::SetHook([&](Platform::FileFaults::Op op, const QString &p) {
        return op == Platform::FileFaults::Op::Write && p.startsWith(target + "-") ? Platform::WinError::DiskFull : 0;
    });
    EXPECT_FALSE(FileCopy(source, target, false));
    EXPECT_TRUE(LastFileCopyError.contains("WinSys.FileCopy Write failed for <" + target + ">")) << LastFileCopyError.toStdString();

    // From here the failure is a real one: the new copy can be written, but the read-only target
    // cannot be replaced by it.
    Platform::FileFaults::SetHook(nullptr);
    const QString readOnlyTarget = FileTest::Make(dir, "ro.dat", "old");
    ASSERT_TRUE(FileReadOnlySet(readOnlyTarget));
    EXPECT_FALSE(FileCopy(source, readOnlyTarget, false));
    EXPECT_TRUE(LastFileCopyError.contains("WinSys.FileCopy Delete failed for output file <" + readOnlyTarget + ">"));
    FileReadOnlyClr(readOnlyTarget);
}

// Whatever stops a copy, the old target keeps every byte and no partial
// file is left beside it.
TEST(WinSysFiles, FailedCopyLeavesTheOldTargetWhole)
{
    using Platform::FileFaults::Op;
    struct Case {
        const char *name;
        bool sourceExists;
        // An empty function means no fault is injected; the first case fails simply because its
        // source is not there.
        std::function<int(Op, const QString &)> fault;
        const char *error;
    };
    int writes = 0;
    const Case cases[] = {
        {"missing source", false, nullptr, "Input Open Failed"},
        {"disk full on the second block", true,
         [&](Op op, const QString &p) {
             // The count rises only on writes, because the operation is tested first. The first
             // block is already on disk when the second fails, so there is a partial file to clean
             // up.
             return op == Op::Write && ++writes == 2 && !p.isEmpty() ? Platform::WinError::DiskFull : 0;
         },
         "Write failed for"},
        {"target held by another program", true,
         [](Op op, const QString &) { return op == Op::Move ? Platform::WinError::SharingViolation : 0; },
         "Delete failed for output file"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FileTest::FastRetries retries;
        // The fault of the second case counts in this shared variable, so it has to start from 0.
        writes = 0;
        const QString dir = KyvTest::ScratchDir("copykeeps");
        const QString source = dir + "/source.dat";
        if (c.sourceExists)
            FileTest::Make(dir, "source.dat", QByteArray(3 * 524288 + 17, 'n'));
        const QByteArray old("old settings\r\n");
        const QString target = FileTest::Make(dir, "User.Ini", old);
        Platform::FileFaults::SetHook(c.fault);
        EXPECT_FALSE(FileCopy(source, target, false));
        Platform::FileFaults::SetHook(nullptr);
        EXPECT_TRUE(LastFileCopyError.contains(c.error)) << LastFileCopyError.toStdString();
        EXPECT_EQ(KyvTest::ReadAll(target), old);
        // Lists the whole folder, so a leftover under any name would show. Sorting by name puts
        // the capital U before the small s.
        const QStringList left = QDir(dir).entryList(QDir::Files, QDir::Name);
        EXPECT_EQ(left, c.sourceExists ? QStringList({"User.Ini", "source.dat"}) : QStringList({"User.Ini"}));
    }
}

TEST(WinSysFiles, CompareReadsEveryByte)
{
    const QString dir = KyvTest::ScratchDir("compare");
    QByteArray big(1100000, 'a');
    const QString a = FileTest::Make(dir, "a", big);
    big[1099999] = 'b';   // differs only in the last block
    const QString b = FileTest::Make(dir, "b", big);
    // big has been changed by now, so the equal file takes its bytes from a.
    const QString c = FileTest::Make(dir, "c", KyvTest::ReadAll(a));
    const QString shorter = FileTest::Make(dir, "d", QByteArray(10, 'a'));
    EXPECT_FALSE(FileCompare(a, b, false));
    EXPECT_TRUE(FileCompare(a, c, false));
    EXPECT_FALSE(FileCompare(a, shorter, false));
    // A file that cannot be opened equals nothing, not even another missing one.
    EXPECT_FALSE(FileCompare(a, dir + "/none", false));
    EXPECT_FALSE(FileCompare(dir + "/none", dir + "/none2", false));
}

TEST(WinSysFiles, CompareWithTimeTrustsEqualSecondsWithoutReading)
{
    const QString dir = KyvTest::ScratchDir("comparetime");
    const QString a = FileTest::Make(dir, "a", "abc");
    const QString b = FileTest::Make(dir, "b", "xyz");
    SetTime(a, kNoon);
    SetTime(b, kNoon.addMSecs(300));   // same second
    // With the time flag, equal whole seconds are enough, although abc and xyz differ. Without it
    // the bytes are read. FileCompareEx goes by milliseconds and sees the 300 ms.
    EXPECT_TRUE(FileCompare(a, b, true));
    EXPECT_FALSE(FileCompare(a, b, false));
    EXPECT_FALSE(FileCompareEx(a, b));
}

TEST(WinSysFiles, CompareStopsAtAShortRead)
{
    FileTest::FastRetries retries;
    const QString dir = KyvTest::ScratchDir("shortread");
    const QString a = FileTest::Make(dir, "a", "abc");
    const QString b = FileTest::Make(dir, "b", "abc");
    Platform::FileFaults::SetHook([&](Platform::FileFaults::Op op, const QString &p) {
        // Only b fails to read, and both files hold the same bytes, so the false result can come
        // only from the read error. A failed read must not pass for the end of the file.
        return op == Platform::FileFaults::Op::Read && p == b ? Platform::WinError::ReadFault : 0;
    });
    EXPECT_FALSE(FileCompare(a, b, false));
}

TEST(WinSysFiles, CaseSensitiveNameTakesTheGivenSpelling)
{
    const QString dir = KyvTest::ScratchDir("case");
    FileTest::Make(dir, "bible.ctl", "data");
    // The existing file is renamed with its data kept, and the listing shows that no second file
    // was made beside it. When there is no such file, as with New.Txt below, an empty one is
    // created.
    FileCreateCaseSensitiveFileName(dir + "/Bible.Ctl");
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList({"Bible.Ctl"}));
    EXPECT_EQ(KyvTest::ReadAll(dir + "/Bible.Ctl"), QByteArray("data"));
    FileCreateCaseSensitiveFileName(dir + "/New.Txt");
    EXPECT_EQ(FileLength(dir + "/New.Txt"), 0);
}

TEST(WinSysFiles, MoveCases)
{
    FileTest::FastRetries retries;
    const QString dir = KyvTest::ScratchDir("move");
    const QString a = FileTest::Make(dir, "a.txt", "A");
    const QString b = FileTest::Make(dir, "b.txt", "B");
    // The move replaces a target that already exists.
    EXPECT_TRUE(SysMoveFileEx(a, b));
    EXPECT_EQ(KyvTest::ReadAll(b), QByteArray("A"));
    // The source has gone, so this fails, leaves the target alone and spends no waits on retrying.
    EXPECT_FALSE(SysMoveFileEx(a, b));
    EXPECT_EQ(KyvTest::ReadAll(b), QByteArray("A"));
    EXPECT_EQ(retries.waits, 0);

    // A move that succeeds after the other side let go is reported.
    int failures = 1;
    Platform::FileFaults::SetHook([&](Platform::FileFaults::Op op, const QString &) {
        // The first attempt fails and the second succeeds, so the message gives a retry count of
        // 2.
        return op == Platform::FileFaults::Op::Move && failures-- > 0 ? Platform::WinError::SharingViolation : 0;
    });
    EXPECT_TRUE(SysMoveFileEx(b, dir + "/c.txt"));
    EXPECT_TRUE(FileTest::ShownContains("WinSys.SysMoveFileEx Retry of move successful. Old name <" + b +
                                        "> New name <" + dir + "/c.txt> Retry Count: 2"));
}

TEST(WinSysFiles, PackedFileAgeRoundTrip)
{
    const QString dir = KyvTest::ScratchDir("age");
    const QString path = FileTest::Make(dir, "a", "x");
    const QDateTime local(QDate(2023, 11, 30), QTime(17, 45, 58), Qt::LocalTime);
    // The packed age is in local time while the file's time is set in UTC, hence the conversion.
    SetTime(path, local.toUTC());
    const quint32 age = GetFileAge(path);
    // The date is in the high word and the time in the low one. Years count from 1980, so 2023 is
    // stored as 43, and seconds are stored in steps of two, so 58 becomes 29. An odd second would
    // not survive the round trip.
    EXPECT_EQ(age, quint32((2023 - 1980) << 25 | 11 << 21 | 30 << 16 | 17 << 11 | 45 << 5 | 29));
    EXPECT_EQ(GetFileDateTime(path), SwapWords(age));
    EXPECT_EQ(SwapWords(0x12345678u), 0x56781234u);
    const QString other = FileTest::Make(dir, "b", "y");
    // Takes the form with the words swapped, as GetFileDateTime returns it, and not the value of
    // GetFileAge.
    EXPECT_TRUE(SetFileDateTime(other, GetFileDateTime(path)));
    EXPECT_EQ(GetFileAge(other), age);
    // 0 stands for a file that is not there.
    EXPECT_EQ(GetFileAge(dir + "/none"), 0u);
}

TEST(WinSysFiles, AttributesOfMissingFilesAreQuiet)
{
    const QString dir = KyvTest::ScratchDir("attr");
    EXPECT_FALSE(IsFileReadOnly(dir + "/none"));
    // With no file there is no attribute left to clear, so this counts as success.
    EXPECT_TRUE(FileReadOnlyClr(dir + "/none"));
}

} // namespace
