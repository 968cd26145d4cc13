// A save that fails: tried again quietly while the cause may pass, then one
// message naming the file and the cause in plain words, one line in the log,
// and the old file whole.
#include "core/StrngLstFiles.h"
#include "core/WinSysLog.h"
#include "core/tests/FileTestSupport.h"
#include "platform/Dialogs.h"
#include "platform/FileApi.h"
#include "platform/FileFaults.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace StrngLst;
using Platform::FileFaults::Op;

namespace {

// The target starts with "old" and the list holds "new", so the content of the target tells
// whether a save went through.
class StrngLstSaveFailureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = KyvTest::ScratchDir("savefailure");
        WinSys::SetStartupLogPath(dir + "/log");
        QDir().mkpath(dir + "/log");
        target = dir + "/Notes.Txt";
        ASSERT_TRUE(KyvTest::WriteAll(target, "old\r\n"));
        lines.SetLines({"new"});
    }
    void TearDown() override { WinSys::SetStartupLogPath(QString()); }

    // Every write fails with Code for the first Failures writes.
    void FailWrites(int code, int failures)
    {
        // The hook is asked at file operations and returns an error code, or 0 to let the
        // operation go on. Operations other than writes pass uncounted. It holds a pointer to the
        // fixture and must not outlive it.
        Platform::FileFaults::SetHook([this, code, failures](Op op, const QString &) {
            if (op != Op::Write)
                return 0;
            // The write is counted before the comparison: with failures = 1, write 1 gets the code
            // and write 2 succeeds. The count runs on when a new hook is set.
            return ++writes <= failures ? code : 0;
        });
    }
    QStringList LogLines() const
    {
        QStringList found;
        // Lines that don't name the target are left out, so other log entries can't disturb the
        // counts.
        for (const QString &line : QString::fromUtf8(KyvTest::ReadAll(dir + "/log/Startup.Log")).split('\n'))
            if (line.contains("Notes.Txt"))
                found << line;
        return found;
    }

    Platform::FileFaults::Scope faults;
    Platform::TScopedScriptedDialogs dialogs;
    QString dir, target;
    TStringList lines;
    int writes = 0;
};

TEST_F(StrngLstSaveFailureTest, EachLastingCauseGivesOneMessageNamingFileAndCause)
{
    const struct {
        int code;
        const char *cause;
    } cases[] = {
        {Platform::WinError::DiskFull, "The disk is full."},
        {Platform::WinError::AccessDenied, "no permission to write in the folder"},
    };
    for (const auto &c : cases) {
        // Without this the second case would start at 1 and its single write would be counted as
        // the second.
        writes = 0;
        dialogs->Queue(Platform::dbOK);
        // Shown messages pile up over the cases, so each case checks for one more than before.
        const int shownBefore = int(dialogs->Shown().size());
        // 100 is far above the number of tries, so no write gets through.
        FailWrites(c.code, 100);
        EXPECT_FALSE(SaveToFile(lines, target, true));
        EXPECT_EQ(writes, 1) << "a lasting cause is not tried again";
        ASSERT_EQ(dialogs->Shown().size(), shownBefore + 1) << c.cause;
        const QString text = dialogs->Shown().last().Text;
        EXPECT_TRUE(text.contains(target)) << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String(c.cause))) << text.toStdString();
        EXPECT_FALSE(text.contains("Windows")) << text.toStdString();
        // The target is whole after the first case, so the second starts from the same content.
        EXPECT_EQ(KyvTest::ReadAll(target), QByteArray("old\r\n"));
    }
    // The log isn't cleared between the cases: one line for each makes two.
    EXPECT_EQ(LogLines().size(), 2) << LogLines().join('\n').toStdString();
}

TEST_F(StrngLstSaveFailureTest, APassingCauseIsTriedAgainQuietly)
{
    // Write 1 is refused and write 2 goes through, so the caller sees plain success and the user
    // sees nothing.
    FailWrites(Platform::WinError::SharingViolation, 1);
    EXPECT_TRUE(SaveToFile(lines, target, true));
    EXPECT_EQ(writes, 2);
    EXPECT_TRUE(dialogs->Shown().isEmpty());
    EXPECT_EQ(KyvTest::ReadAll(target), QByteArray("new\r\n"));
    EXPECT_EQ(LogLines().size(), 1) << "the log keeps one line of the retry";
}

TEST_F(StrngLstSaveFailureTest, ACauseThatStaysGivesOneMessageAfterTheTries)
{
    FailWrites(Platform::WinError::SharingViolation, 100);
    EXPECT_FALSE(SaveToFile(lines, target, true));
    // A sharing violation may pass, so it gets three writes in all before the save gives up, where
    // a full disk gets one.
    EXPECT_EQ(writes, 3);
    ASSERT_EQ(dialogs->Shown().size(), 1);
    EXPECT_TRUE(dialogs->Shown()[0].Text.contains("The file is open in another program."));
    // One line for the whole save, not one for each try.
    EXPECT_EQ(LogLines().size(), 1);
    EXPECT_EQ(KyvTest::ReadAll(target), QByteArray("old\r\n"));
}

TEST_F(StrngLstSaveFailureTest, AQuietSaveOnlyLogs)
{
    FailWrites(Platform::WinError::DiskFull, 100);
    // The last argument turns the message off. The result is still false, so a quiet caller learns
    // of the failure from it, and the cause stands in the log.
    EXPECT_FALSE(SaveToFile(lines, target, false));
    EXPECT_TRUE(dialogs->Shown().isEmpty());
    ASSERT_EQ(LogLines().size(), 1);
    EXPECT_TRUE(LogLines()[0].contains("The disk is full."));
}

} // namespace
