// startup_bench's measurement of one start, on the bare window it sets kyv
// against: a cost the window adds before its painted moment moves the
// figures (and so the ratio to it), the same cost after the moment (where a
// picture would be made) does not.
#include "bench/StartupRun.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace StartupRun;

namespace {

class StartupRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        bare_ = QStringLiteral(KYV_BARE_WINDOW);
        ASSERT_TRUE(QFile::exists(bare_)) << qPrintable(bare_);
    }

    TProgram Bare(const QStringList &costs) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("KYV_END_WHEN_PAINTED"), QStringLiteral("1"));
        const QString log = dir_.path() + QStringLiteral("/Bare.Log");
        return {bare_, QStringList{log} + costs, log, env, {{"Bare: window painted"}}};
    }

    TRun Measured(const QStringList &costs, bool counted) const
    {
        TRun run;
        EXPECT_TRUE(RunOnce(Bare(costs), counted ? dir_.path() + QStringLiteral("/bare.cg") : QString(), run));
        return run;
    }

    QTemporaryDir dir_;
    QString bare_;
};

} // namespace

TEST_F(StartupRunTest, MemoryFilledBeforeTheMomentIsCountedAndAfterItIsNot)
{
    // A starter larger than the window: the peak is the window's own (Linux
    // keeps a process's maximum resident size across exec in getrusage).
    std::vector<char> starter(160u << 20);
    std::memset(starter.data(), 1, starter.size());
    const TRun plain = Measured({}, false);
    EXPECT_LT(plain.PeakMB, 140) << "the starter's peak was given";
    const TRun before = Measured({"--memory-before", "64"}, false);
    const TRun after = Measured({"--memory-after", "64"}, false);
    ASSERT_GT(plain.PeakMB, 0) << "the window writes its peak memory at its moment";
    ASSERT_EQ(plain.Moments.size(), 1u);
    EXPECT_GT(plain.Moments[0], 0);
    EXPECT_GT(before.PeakMB, plain.PeakMB + 60);
    EXPECT_LT(after.PeakMB, plain.PeakMB + 30) << "the window ends at its moment";
}

TEST_F(StartupRunTest, InstructionsSpentBeforeTheMomentMoveTheRatioAndAfterItDoNot)
{
    if (QStandardPaths::findExecutable(QStringLiteral("valgrind")).isEmpty())
        GTEST_SKIP() << "valgrind is not installed";
    // 100 million rounds of a multiply and an add: about 400 million instructions.
    const TRun plain = Measured({}, true);
    const TRun before = Measured({"--work-before", "100"}, true);
    const TRun after = Measured({"--work-after", "100"}, true);
    ASSERT_GT(plain.Instructions, 0);
    EXPECT_GT(before.Instructions - plain.Instructions, 200e6);
    EXPECT_LT(std::abs(after.Instructions - plain.Instructions), 20e6);
    // As startup_bench sets kyv against the bare window.
    EXPECT_GT(before.Instructions / plain.Instructions, 1.5);
    EXPECT_LT(after.Instructions / plain.Instructions, 1.1);
}
