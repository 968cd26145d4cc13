/*
 * Sends messages through a scratch runner's log and compares the places they can land: the status
 * line, the view in SystemLog, and the files Tools.Log and Tools.Err. Tests of the files write
 * between SysLogOpen and SysLogClose and read after closing; the view also takes messages while
 * the files are closed.
 */
#include "compiler/tests/CompilerTestSupport.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

QStringList fileLines(const QString &path)
{
    QStringList lines;
    BuildServices::LoadFromFile(lines, path);
    return lines;
}

// The group may be empty, so a line holding just a time and a space still counts as timed.
const QRegularExpression kTimed("^\\d\\d:\\d\\d:\\d\\d (.*)$");

// A line without a time gets a marker in front, so it cannot pass for a timed one in a comparison.
QString untimed(const QString &line)
{
    const auto m = kTimed.match(line);
    return m.hasMatch() ? m.captured(1) : "<no time> " + line;
}

} // namespace

TEST(SysToolLog, TildeTextsGoToTheStatusLineAndFilesOnly)
{
    ScratchRunner scratch("tilde");
    TSystemTools &t = *scratch.runner;
    t.SysLogOpen();
    t.SysLog("~Reading book 3", miStatus);
    EXPECT_EQ(untimed(t.RunStatus), "Reading book 3");
    EXPECT_TRUE(t.SystemLog.isEmpty());
    t.SysLogClose();
    const QStringList log = fileLines(scratch.folder + "/Tools.Log");
    ASSERT_FALSE(log.isEmpty());
    EXPECT_EQ(untimed(log.last()), "Reading book 3");
    EXPECT_TRUE(fileLines(scratch.folder + "/Tools.Err").isEmpty());
}

TEST(SysToolLog, KindsChooseTheFiles)
{
    ScratchRunner scratch("kinds");
    TSystemTools &t = *scratch.runner;
    t.SysLogOpen();
    t.SysLog("warned", miWarning);
    t.SysLog("both", miBoth);
    t.SysLog("failed", miError);
    // An empty text still makes a line, in the view and in Tools.Log.
    t.SysLog("", miStatus);
    t.SysLogClose();
    QStringList log, err;
    for (const QString &l : fileLines(scratch.folder + "/Tools.Log"))
        log << untimed(l);
    for (const QString &l : fileLines(scratch.folder + "/Tools.Err"))
        err << untimed(l);
    EXPECT_EQ(log, QStringList({"both", ""}));
    EXPECT_EQ(err, QStringList({"warned", "both", "failed"}));
    EXPECT_EQ(scratch.logLines(), QStringList({"warned", "both", "failed", ""}));
}

TEST(SysToolLog, ViewKeepsTheLast101Lines)
{
    ScratchRunner scratch("view");
    TSystemTools &t = *scratch.runner;
    for (int i = 1; i <= 150; ++i)
        t.SysLog(QString::number(i), miStatus);
    // Of messages 1 to 150 the newest 101 stay, so the oldest left is 150 - 101 + 1 = 50.
    ASSERT_EQ(t.SystemLog.size(), 101);
    EXPECT_EQ(untimed(t.SystemLog.first()), "50");
    EXPECT_EQ(untimed(t.SystemLog.last()), "150");
}

TEST(SysToolLog, ClosedFilesStillShowInTheView)
{
    ScratchRunner scratch("closed");
    TSystemTools &t = *scratch.runner;
    t.SysLog("before open", miBoth);
    EXPECT_EQ(scratch.logLines(), QStringList({"before open"}));
    EXPECT_TRUE(fileLines(scratch.folder + "/Tools.Log").isEmpty());
}

TEST(SysToolLog, OpeningAppendsAndHeadsTheModulesRun)
{
    ScratchRunner scratch("open");
    TSystemTools &t = *scratch.runner;
    t.SysLogOpen();
    t.SysLog("first run", miBoth);
    t.SysLogClose();
    // With this flag set, the next opening writes four heading lines after the first run's single
    // line, five in all. They carry no time in front, so they are compared without untimed.
    t.ShowVersionId = true;
    t.ModuleName = "KJV";
    t.SysLogOpen();
    t.SysLogClose();
    const QStringList log = fileLines(scratch.folder + "/Tools.Log");
    ASSERT_EQ(log.size(), 5);
    EXPECT_EQ(untimed(log[0]), "first run");
    EXPECT_TRUE(log[1].startsWith("*** Tools Program Date: "));
    EXPECT_EQ(log[2], " ");
    EXPECT_EQ(log[3], QString(53, u'=') + " ");
    EXPECT_TRUE(QRegularExpression("^\\*\\*\\*\\* KJV \\d{4}/\\d\\d/\\d\\d - \\d\\d:\\d\\d:\\d\\d$").match(log[4]).hasMatch())
        << log[4].toStdString();
    // Opening clears the flag, so a later opening writes no heading unless it is set again.
    EXPECT_FALSE(t.ShowVersionId);
}
