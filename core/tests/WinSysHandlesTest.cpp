#include "core/WinSysHandles.h"
#include "core/tests/FileTestSupport.h"
#include "platform/FileApi.h"

#include <gtest/gtest.h>

using namespace WinSys;

namespace {

TEST(WinSysHandles, MissingFileInReadModeIsQuietAndQuick)
{
    FileTest::FastRetries retries;
    const QString dir = KyvTest::ScratchDir("missing");
    EXPECT_EQ(F_Open(dir + "/none.dat", kOpenRead, true), kInvalidFileHandle);
    EXPECT_EQ(F_Open(dir + "/no/none.dat", kOpenRead, true), kInvalidFileHandle);
    EXPECT_EQ(retries.waits, 0);
    EXPECT_TRUE(FileTest::NothingShown());
}

TEST(WinSysHandles, LockedFileWaitsOneHundredTimesThenReports)
{
    FileTest::FastRetries retries;
    const QString dir = KyvTest::ScratchDir("locked");
    const QString path = FileTest::Make(dir, "held.dat", "abc");
    // Another process holds the file exclusively.
    const FileHandle holder = F_Open(path, kOpenWrite, false);
    ASSERT_NE(holder, kInvalidFileHandle);
    EXPECT_EQ(F_Open(path, kOpenRead, true), kInvalidFileHandle);
    EXPECT_EQ(retries.waits, 100);
    EXPECT_EQ(retries.waitedMs, 10000);
    EXPECT_TRUE(FileTest::ShownContains(path + " Retry Count: 100"));
    F_Close(holder);
}

TEST(WinSysHandles, LockedFileWithoutRetryFailsAtOnceAndQuietly)
{
    FileTest::FastRetries retries;
    const QString dir = KyvTest::ScratchDir("noretry");
    const QString path = FileTest::Make(dir, "held.dat", "abc");
    const FileHandle holder = F_Open(path, kOpenWrite, false);
    EXPECT_EQ(F_Open(path, kOpenRead, false), kInvalidFileHandle);
    EXPECT_EQ(retries.waits, 0);
    EXPECT_TRUE(FileTest::NothingShown());
    F_Close(holder);
}

TEST(WinSysHandles, ReadOpenSucceedsWhenTheHolderLetsGoDuringTheRetries)
{
    FileTest::FastRetries retries;
    const QString dir = KyvTest::ScratchDir("released");
    const QString path = FileTest::Make(dir, "sync.dat", "abc");
    int failures = 3;
    Platform::FileFaults::SetHook([&](Platform::FileFaults::Op op, const QString &p) {
        if (op == Platform::FileFaults::Op::Open && p == path && failures > 0) {
            --failures;
            return Platform::WinError::SharingViolation;
        }
        return 0;
    });
    const FileHandle handle = F_Open(path, kOpenRead, true);
    EXPECT_NE(handle, kInvalidFileHandle);
    EXPECT_EQ(retries.waits, 2);
    EXPECT_TRUE(FileTest::NothingShown());
    F_Close(handle);
}

TEST(WinSysHandles, WriteModeCreatesAndKeepsContents)
{
    const QString dir = KyvTest::ScratchDir("write");
    const QString path = dir + "/New.Log";
    FileHandle handle = F_Open(path, kOpenWrite, true);
    ASSERT_NE(handle, kInvalidFileHandle);
    EXPECT_TRUE(F_Write(handle, "hello", 5));
    F_Close(handle);
    handle = F_Open(path, kOpenReadWrite, true);
    EXPECT_TRUE(F_Seek(handle, 5));
    EXPECT_TRUE(F_Write(handle, "!", 1));
    F_Close(handle);
    EXPECT_EQ(KyvTest::ReadAll(path), QByteArray("hello!"));
}

TEST(WinSysHandles, ReadNearTheEndZeroFillsTheRest)
{
    const QString dir = KyvTest::ScratchDir("read");
    const QString path = FileTest::Make(dir, "short.dat", "abcdef");
    const FileHandle handle = F_Open(path, kOpenRead, true);
    char buffer[8];
    memset(buffer, 'x', sizeof buffer);
    EXPECT_TRUE(F_Seek(handle, 4));
    EXPECT_EQ(F_Read(handle, buffer, 8), 2);
    EXPECT_EQ(QByteArray(buffer, 8), QByteArray("ef\0\0\0\0\0\0", 8));
    F_Close(handle);
    memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(F_Read(handle, buffer, 8), -1);
    EXPECT_EQ(QByteArray(buffer, 8), QByteArray(8, '\0'));
}

TEST(WinSysHandles, NegativeWriteCountIsAProgrammingError)
{
    EXPECT_THROW(F_Write(kInvalidFileHandle, "", -1), SystemError);
    EXPECT_FALSE(F_IsValidFileHandle(kInvalidFileHandle));
}

} // namespace
