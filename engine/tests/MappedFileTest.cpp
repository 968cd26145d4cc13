// Index files read through a mapping: what the mapping reads, and the guard
// that keeps a file shortened by another program from stopping the program.
#include "engine/MappedFile.h"

#include "testing/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

class MappedFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path_ = KyvTest::ScratchDir(QStringLiteral("mapped")) + QStringLiteral("/XrefNdx.Dat");
        for (int i = 0; i < 3 * 4096 + 100; ++i)
            bytes_.append(char('a' + i % 26));
        ASSERT_TRUE(KyvTest::WriteAll(path_, bytes_));
        fd_ = ::open(QFile::encodeName(path_).constData(), O_RDONLY);
        ASSERT_GE(fd_, 0);
    }

    void TearDown() override
    {
        if (fd_ >= 0)
            ::close(fd_);
    }

    QString path_;
    QByteArray bytes_;
    int fd_ = -1;
};

TEST_F(MappedFileTest, AMappingReadsTheFileAndOutlivesItsHandle)
{
    TMappedFile file;
    ASSERT_TRUE(file.Map(fd_, size_t(bytes_.size())));
    ::close(fd_);
    fd_ = -1;
    EXPECT_EQ(file.Bytes().toByteArray(), bytes_);
    EXPECT_FALSE(file.Cut());

    TMappedFile moved = std::move(file);
    EXPECT_FALSE(file.IsMapped());
    EXPECT_EQ(moved.Bytes().toByteArray(), bytes_);
    moved.Unmap();
    EXPECT_FALSE(moved.IsMapped());
    EXPECT_TRUE(moved.Bytes().isEmpty());
}

TEST_F(MappedFileTest, NothingIsMappedForAnEmptyFileOrNoHandle)
{
    TMappedFile file;
    EXPECT_FALSE(file.Map(fd_, 0));
    EXPECT_FALSE(file.Map(-1, 10));
    EXPECT_FALSE(file.IsMapped());
}

// Another program shortens the file: the reads past its new end find zeros,
// where the first of them would have stopped the program, and the mapping
// says it was cut. A mapping made afresh reads the file as it now is.
TEST_F(MappedFileTest, AFileShortenedUnderTheMappingReadsAsZeros)
{
    TMappedFile file;
    ASSERT_TRUE(file.Map(fd_, size_t(bytes_.size())));
    EXPECT_EQ(file.Data()[5000], bytes_[5000]);
    ASSERT_TRUE(QFile::resize(path_, 4096));
    const volatile char *data = file.Data();
    EXPECT_EQ(data[9000], '\0');
    EXPECT_TRUE(file.Cut());
    EXPECT_EQ(data[10], '\0');   // the whole mapping: no mix of old and new
    EXPECT_EQ(data[bytes_.size() - 1], '\0');

    TMappedFile again;
    ASSERT_TRUE(again.Map(fd_, 4096));
    EXPECT_FALSE(again.Cut());
    EXPECT_EQ(again.Bytes().toByteArray(), bytes_.first(4096));
    file.Unmap();
    EXPECT_FALSE(file.Cut());
}

// A fault in memory the guard did not map is not swallowed: the program
// stops as it would without the guard.
TEST_F(MappedFileTest, AFaultOutsideTheGuardedMappingsStillStopsTheProgram)
{
    TMappedFile guarded;
    ASSERT_TRUE(guarded.Map(fd_, size_t(bytes_.size())));
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            void *own = ::mmap(nullptr, size_t(bytes_.size()), PROT_READ, MAP_PRIVATE, fd_, 0);
            if (own == MAP_FAILED)
                std::_Exit(0);
            QFile::resize(path_, 0);
            std::printf("%d\n", static_cast<const volatile char *>(own)[9000]);
            std::_Exit(0);
        },
        "");
    GTEST_FLAG_SET(death_test_style, style);
}

// When every place of the guard is taken a mapping is refused (the reader
// then copies the file) until one is given back.
TEST_F(MappedFileTest, TheGuardsRoomIsGivenBack)
{
    std::vector<TMappedFile> files(static_cast<size_t>(TMappedFile::GuardRoom()));
    int mapped = 0;
    for (TMappedFile &file : files)
        mapped += file.Map(fd_, 4096) ? 1 : 0;
    ASSERT_LE(mapped, TMappedFile::GuardRoom());
    TMappedFile extra;
    EXPECT_FALSE(extra.Map(fd_, 4096));
    files.front().Unmap();
    EXPECT_TRUE(extra.Map(fd_, 4096));
    EXPECT_EQ(extra.Bytes().toByteArray(), bytes_.first(4096));
}

} // namespace
