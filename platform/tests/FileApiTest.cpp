/*
 * These tests pin down the file layer's Windows-like behaviour on real files, each in a scratch
 * folder named for the test. Most make a file, run one operation and check both its result and the
 * code GetLastError gives right after it. Others cover injected faults, write times, the plain
 * read-only reader measured against QFile, and the stamp that tells one state of a file from
 * another.
 */
#include "platform/FileApi.h"
#include "platform/FileFaults.h"
#include "platform/ReadOnlyFile.h"
#include "testing/TestSupport.h"

#include <QDateTime>
#include <QFile>
#include <gtest/gtest.h>

using namespace Platform;

namespace {

QString MakeFile(const QString &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir + "/" + name;
    KyvTest::WriteAll(path, bytes);
    return path;
}

// One row of the sharing table: how the first handle is opened, how the second is tried while the
// first is still open, and whether that second open succeeds.
struct ShareCase {
    FileAccess firstAccess;
    FileShare firstShare;
    FileAccess secondAccess;
    FileShare secondShare;
    bool secondOpens;
};

TEST(FileApi, SharingModesBetweenHandles)
{
    const QString dir = KyvTest::ScratchDir("share");
    const QString path = MakeFile(dir, "f.dat", "abc");
    using A = FileAccess;
    using S = FileShare;
    // Sharing is checked in both directions: each handle's access must be allowed by the other's
    // share mode. A writer with DenyWrite admits a reader with DenyNone, but not a reader with
    // DenyWrite, since that reader would forbid the writer already there.
    const ShareCase cases[] = {
        {A::Read, S::DenyWrite, A::Read, S::DenyWrite, true},
        {A::Read, S::DenyWrite, A::Write, S::Exclusive, false},
        {A::Read, S::DenyWrite, A::ReadWrite, S::DenyNone, false},
        {A::Write, S::Exclusive, A::Read, S::DenyNone, false},
        {A::Write, S::Exclusive, A::Read, S::DenyWrite, false},
        {A::Write, S::DenyWrite, A::Read, S::DenyNone, true},
        {A::Write, S::DenyWrite, A::Read, S::DenyWrite, false},
        {A::Read, S::DenyNone, A::Write, S::DenyNone, true},
        {A::Read, S::DenyNone, A::Write, S::Exclusive, false},
    };
    int row = 0;
    for (const ShareCase &c : cases) {
        const FileHandle first = OpenFile(path, c.firstAccess, c.firstShare, FileDisposition::OpenExisting);
        ASSERT_NE(first, kInvalidHandle) << row;
        const FileHandle second = OpenFile(path, c.secondAccess, c.secondShare, FileDisposition::OpenExisting);
        EXPECT_EQ(second != kInvalidHandle, c.secondOpens) << "row " << row;
        // The error code is read straight after the failed open, before another call can replace
        // it.
        if (second == kInvalidHandle)
            EXPECT_EQ(GetLastError(), WinError::SharingViolation) << row;
        else
            CloseFile(second);
        // The first handle must go before the next row, or its share mode would affect that row's
        // result.
        CloseFile(first);
        ++row;
    }
}

TEST(FileApi, OpenFileCannotBeDeletedOrMoved)
{
    const QString dir = KyvTest::ScratchDir("held");
    const QString path = MakeFile(dir, "f.dat", "abc");
    // DenyNone is the most permissive share mode in the table above, yet an open handle still
    // blocks deletion and moving. The same move succeeds after CloseFile, which shows that the
    // handle was the cause.
    const FileHandle h = OpenFile(path, FileAccess::Read, FileShare::DenyNone, FileDisposition::OpenExisting);
    ASSERT_NE(h, kInvalidHandle);
    EXPECT_FALSE(DeleteFile(path));
    EXPECT_EQ(GetLastError(), WinError::SharingViolation);
    EXPECT_FALSE(MoveFile(path, dir + "/g.dat", true));
    CloseFile(h);
    EXPECT_TRUE(MoveFile(path, dir + "/g.dat", true));
    EXPECT_TRUE(DeleteFile(dir + "/g.dat"));
}

TEST(FileApi, MissingFilesAndFoldersGiveTheirCodes)
{
    const QString dir = KyvTest::ScratchDir("missing");
    EXPECT_EQ(OpenFile(dir + "/none", FileAccess::Read, FileShare::DenyWrite, FileDisposition::OpenExisting),
              kInvalidHandle);
    EXPECT_EQ(GetLastError(), WinError::FileNotFound);
    // Here the folder "no" is missing too, which must give PathNotFound instead of the
    // FileNotFound of a missing file in an existing folder.
    EXPECT_EQ(OpenFile(dir + "/no/none", FileAccess::Read, FileShare::DenyWrite, FileDisposition::OpenExisting),
              kInvalidHandle);
    EXPECT_EQ(GetLastError(), WinError::PathNotFound);
    EXPECT_EQ(GetFileAttributes(dir + "/none"), FileAttribute::Invalid);
}

TEST(FileApi, ReadOnlyFilesRefuseWritesAndDeletion)
{
    const QString dir = KyvTest::ScratchDir("ro");
    const QString path = MakeFile(dir, "f.dat", "abc");
    ASSERT_TRUE(SetFileAttributes(path, FileAttribute::ReadOnly));
    EXPECT_EQ(GetFileAttributes(path) & FileAttribute::ReadOnly, FileAttribute::ReadOnly);
    EXPECT_EQ(OpenFile(path, FileAccess::Write, FileShare::Exclusive, FileDisposition::OpenExisting),
              kInvalidHandle);
    EXPECT_EQ(GetLastError(), WinError::AccessDenied);
    EXPECT_FALSE(DeleteFile(path));
    EXPECT_EQ(GetLastError(), WinError::AccessDenied);
    // Setting 0 clears the read-only mark, and the attributes then read back as Normal, not 0. The
    // deletion that failed above now succeeds.
    ASSERT_TRUE(SetFileAttributes(path, 0));
    EXPECT_EQ(GetFileAttributes(path), FileAttribute::Normal);
    EXPECT_TRUE(DeleteFile(path));
}

TEST(FileApi, MoveReplacesOnlyWhenAsked)
{
    const QString dir = KyvTest::ScratchDir("move");
    const QString a = MakeFile(dir, "a", "A");
    const QString b = MakeFile(dir, "b", "B");
    // The refused move must leave a in place, because the next move needs it as its source.
    EXPECT_FALSE(MoveFile(a, b, false));
    EXPECT_EQ(GetLastError(), WinError::AlreadyExists);
    EXPECT_TRUE(MoveFile(a, b, true));
    EXPECT_EQ(KyvTest::ReadAll(b), QByteArray("A"));
    EXPECT_FALSE(QFile::exists(a));
}

TEST(FileApi, CreateAlwaysTruncatesAndReadsBack)
{
    const QString dir = KyvTest::ScratchDir("rw");
    const QString path = MakeFile(dir, "f", "old contents");
    FileHandle h = OpenFile(path, FileAccess::Write, FileShare::Exclusive, FileDisposition::CreateAlways);
    ASSERT_NE(h, kInvalidHandle);
    // Three bytes replace the twelve of "old contents". The later read asks for 8 and must get 3;
    // without truncation it would also return old bytes.
    EXPECT_EQ(WriteFile(h, "new", 3), 3);
    CloseFile(h);
    h = OpenFile(path, FileAccess::Read, FileShare::DenyWrite, FileDisposition::OpenExisting);
    char buffer[8] = {};
    EXPECT_EQ(ReadFile(h, buffer, 8), 3);
    EXPECT_EQ(QByteArray(buffer, 3), QByteArray("new"));
    // SeekFile returns the new position. From offset 1 of "new" two bytes remain, so a read of 8
    // gives 2.
    EXPECT_EQ(SeekFile(h, 1), 1);
    EXPECT_EQ(ReadFile(h, buffer, 8), 2);
    CloseFile(h);
    // A closed handle must be refused with -1, which keeps it distinct from the 0 of a read at the
    // end.
    EXPECT_EQ(ReadFile(h, buffer, 1), -1);
    EXPECT_EQ(GetLastError(), WinError::InvalidHandle);
}

TEST(FileApi, FaultHookFailsChosenCalls)
{
    FileFaults::Scope scope;
    const QString dir = KyvTest::ScratchDir("fault");
    const QString path = MakeFile(dir, "f", "abc");
    // The hook returns the error code to fail with, or 0 to let the call through. It is set after
    // MakeFile and matches only opens of this path.
    FileFaults::SetHook([&](FileFaults::Op op, const QString &p) {
        return op == FileFaults::Op::Open && p == path ? WinError::SharingViolation : 0;
    });
    EXPECT_EQ(OpenFile(path, FileAccess::Read, FileShare::DenyNone, FileDisposition::OpenExisting), kInvalidHandle);
    EXPECT_EQ(GetLastError(), WinError::SharingViolation);
    int slept = 0;
    // The replacement adds up the requested milliseconds, so retry delays can be checked by their
    // sum.
    FileFaults::SetRetrySleep([&](int ms) { slept += ms; });
    FileFaults::RetrySleep(100);
    EXPECT_EQ(slept, 100);
}

TEST(FileApi, LastWriteTimeCopiesExactly)
{
    const QString dir = KyvTest::ScratchDir("time");
    const QString a = MakeFile(dir, "a", "A");
    const QString b = MakeFile(dir, "b", "B");
    // The 250 ms are deliberate: a time kept in whole seconds would fail the comparison.
    const QDateTime when = QDateTime(QDate(2001, 2, 3), QTime(4, 5, 7, 250), Qt::UTC);
    ASSERT_TRUE(SetLastWriteTime(a, when));
    EXPECT_EQ(GetLastWriteTime(a), when);
    ASSERT_TRUE(CopyLastWriteTime(a, b));
    EXPECT_EQ(GetLastWriteTime(b), when);
}

} // namespace

// A file read without a device object gives what QFile gives: the bytes,
// and the system's text for a file that cannot be opened.
TEST(FileApi, ReadOnlyFileReadsAsQFileDoes)
{
    const QString dir = KyvTest::ScratchDir("read-only-file");
    // 70000 bytes make a file too large for a single 64 KiB buffer. As 7 is odd, char(i * 7) runs
    // through all 256 byte values before repeating, so zeros and line-end bytes must survive too.
    QByteArray large(70000, '\0');
    for (int i = 0; i < large.size(); ++i)
        large[i] = char(i * 7);
    for (const QByteArray &bytes : {QByteArray(), QByteArray("KJV\r\nKing James Version\r\n"), large}) {
        const QString path = MakeFile(dir, "f.dat", bytes);
        TReadOnlyFile file(path);
        ASSERT_TRUE(file.IsOpen());
        EXPECT_EQ(file.Size(), bytes.size());
        // ok is what separates an empty file, which reads as no bytes with ok true, from a failed
        // read, which also returns no bytes.
        bool ok = false;
        EXPECT_EQ(file.ReadAll(ok), bytes);
        EXPECT_TRUE(ok);
        EXPECT_TRUE(file.ErrorString().isEmpty());
    }
    // A count past the end reads what there is.
    TReadOnlyFile part(MakeFile(dir, "g.dat", "abcdef"));
    // The file has six bytes: the reads give 4, then 2 of the 12 asked for, then 0. The zeroed
    // buffer ends the text after "abcdef" for the QByteArray comparison.
    char buffer[16] = {};
    EXPECT_EQ(part.Read(buffer, 4), 4);
    EXPECT_EQ(part.Read(buffer + 4, 12), 2);
    EXPECT_EQ(QByteArray(buffer), "abcdef");
    EXPECT_EQ(part.Read(buffer, 4), 0);
    // A system file that tells no size is read to its end.
    TReadOnlyFile system("/proc/self/status");
    bool ok = false;
    EXPECT_TRUE(system.ReadAll(ok).contains("Name:"));
    EXPECT_TRUE(ok);

    // The folder itself is tried as well as a missing file: neither may open, and QFile must
    // agree. Size is -1 here, while an empty file gives 0.
    for (const QString &path : {dir + "/missing.dat", dir}) {
        TReadOnlyFile file(path);
        QFile qfile(path);
        EXPECT_FALSE(file.IsOpen()) << path.toStdString();
        EXPECT_FALSE(qfile.open(QIODevice::ReadOnly)) << path.toStdString();
        EXPECT_FALSE(file.ErrorString().isEmpty());
        EXPECT_EQ(file.Size(), -1);
        EXPECT_EQ(file.ReadAll(ok), QByteArray());
        EXPECT_FALSE(ok);
    }
    QFile missing(dir + "/missing.dat");
    missing.open(QIODevice::ReadOnly);
    // The text is compared with QFile's own and not with a fixed string, since its wording depends
    // on the system.
    EXPECT_EQ(TReadOnlyFile(dir + "/missing.dat").ErrorString(), missing.errorString());
}

// A file's stamp changes whenever the file does, rewritten in place or
// replaced, and is empty for a missing file.
TEST(FileApi, FileStampTellsStatesOfAFileApart)
{
    const QString dir = KyvTest::ScratchDir("stamp");
    const QString path = MakeFile(dir, "f.dat", "abc");
    qint64 changed = 0;
    const QByteArray first = FileStamp(path, &changed);
    EXPECT_FALSE(first.isEmpty());
    // The optional second argument receives the change time in milliseconds since the epoch; a
    // minute either way leaves room for slow runs and coarse file times.
    EXPECT_LE(qAbs(QDateTime::currentMSecsSinceEpoch() - changed), 60000);
    EXPECT_EQ(FileStamp(path), first);

    MakeFile(dir, "g.dat", "xyz");
    // Both files hold three bytes, so a stamp made from the size alone would miss this
    // replacement.
    ASSERT_TRUE(MoveFile(dir + "/g.dat", path, true));   // the same size, another file
    const QByteArray replaced = FileStamp(path);
    EXPECT_NE(replaced, first);
    MakeFile(dir, "f.dat", "abcd");                       // in place, another size
    EXPECT_NE(FileStamp(path), replaced);
    EXPECT_TRUE(FileStamp(dir + "/missing.dat").isEmpty());
}
