// The routine trace, the error boxes and the error report.
#include "lite/data/core/Debug.h"
#include "lite/data/core/Global.h"
#include "lite/tests/LiteTestSupport.h"

#include <QFile>

namespace {

using LiteTest::ReaderTest;

class TraceTest : public ReaderTest {};

void Inner()
{
    // The trace object enters the routine here and leaves it in its destructor, so the stack also
    // unwinds when the next call throws.
    Global::TRoutine trace("Unit.Inner");
    Debug::ShowRuntimeError(QStringLiteral("Unit.Inner: cannot go on"));
}

void Middle()
{
    Global::TRoutine trace("Unit.Middle");
    Inner();
}

TEST_F(TraceTest, HistoryKeepsTheLastHundredNewestFirst)
{
    // Each object dies at the end of its round, so the stack stays flat while the history grows to
    // 150 entries.
    for (int i = 1; i <= 150; ++i)
        Global::TRoutine trace(QStringLiteral("Unit.R%1").arg(i));
    const QString history = Global::RoutineHistoryToString();
    // The history text begins with a line break, which would otherwise give an empty first line.
    const QStringList lines = history.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 100);
    EXPECT_EQ(lines.first(), QStringLiteral("1   Unit.R150"));
    // 150 entries less the 100 kept drop R1 to R50, so the oldest one left is R51.
    EXPECT_EQ(lines.last(), QStringLiteral("100   Unit.R51"));
    // Produced again it reads the same; the next routine is then number 1.
    EXPECT_EQ(Global::RoutineHistoryToString(), history);
    { Global::TRoutine trace("Unit.Next"); }
    EXPECT_TRUE(Global::RoutineHistoryToString().startsWith(QStringLiteral("\r\n1   Unit.Next\r\n2   Unit.R150")));
    Global::ClearRoutineHistory();
    EXPECT_EQ(Global::RoutineHistoryToString(), QString());
}

TEST_F(TraceTest, StackListsInnermostFirstAndLosesWhatAnErrorLeft)
{
    // Declared outside the try block, so it outlives the unwinding that removes Unit.Middle and
    // Unit.Inner.
    Global::TRoutine outer("Unit.Outer");
    try {
        Middle();
        FAIL() << "no SystemError";
    } catch (const SystemError &e) {
        // The exception carries a general title; the cause itself is looked for in the box and the
        // log below.
        EXPECT_EQ(e.Message(), QStringLiteral("KyvLite Runtime Error"));
    }
    // The routines the error left are gone; the handler's own stays.
    EXPECT_EQ(Global::StackTraceToString(), QStringLiteral("\r\n   Unit.Outer"));
    // The box showed the text and the stack at the moment of the error.
    const QStringList shown = LiteTest::ShownTexts(**dialogs_);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first(),
              QStringLiteral("Unit.Inner: cannot go on\r\n   Unit.Inner\r\n   Unit.Middle\r\n   Unit.Outer"));
    EXPECT_TRUE(Log().contains(QStringLiteral("<Unit.Inner: cannot go on>")));
}

TEST_F(TraceTest, ExitOnAnEmptyStackStaysAtTheFirstSlot)
{
    // A call without a name is an exit, one with a name is an entry. Two exits too many must leave
    // the depth at 0, or Unit.A would not land in the first slot.
    Global::StackTrace();
    Global::StackTrace();
    EXPECT_EQ(Global::StackDepth(), 0);
    Global::StackTrace(QStringLiteral("Unit.A"));
    EXPECT_EQ(Global::StackTraceToString(), QStringLiteral("\r\n   Unit.A"));
    Global::StackTrace();
    EXPECT_EQ(Global::StackTraceToString(), QString());
}

TEST_F(TraceTest, TracingOffRecordsNothing)
{
    {
        Global::TTraceOff off;
        // Declared after the switch and so destroyed before it: both the entry and the exit of
        // this routine fall in the time when tracing is off.
        Global::TRoutine trace("Unit.Quiet");
        EXPECT_EQ(Global::StackDepth(), 0);
    }
    // The end of the block destroyed the switch, which turned tracing on again.
    EXPECT_TRUE(Global::Tracing());
    EXPECT_EQ(Global::RoutineHistoryToString(), QString());
}

TEST_F(TraceTest, SystemErrorWithValue)
{
    // The value is appended to the text between angle brackets.
    Debug::ShowSystemError(QStringLiteral("Unit.R: bad count"), 42);
    EXPECT_EQ(LiteTest::ShownTexts(**dialogs_), QStringList{QStringLiteral("Unit.R: bad count <42>")});
}

TEST_F(TraceTest, ErrorReportWritesTheFileTheLogAndABox)
{
    {
        Global::TRoutine a("Unit.A");
        Global::TRoutine b("Unit.B");
        // Has to run while both trace objects live, as the report lists the stack of this moment,
        // innermost routine first.
        WriteErrorReport(QStringLiteral("*KyvLite*: broken"));
    }
    const QString report = QString::fromUtf8(LiteTest::ReadAll(DataFolder() + "KYVLite.Err"));
    EXPECT_TRUE(report.startsWith(QStringLiteral("*KyvLite*: broken\r\n\r\nStack Trace\r\n   Unit.B\r\n   Unit.A\r\n\r\n"
                                                 "Routine History\r\n1   Unit.B\r\n2   Unit.A")))
        << report.toStdString();
    EXPECT_TRUE(Log().contains(QStringLiteral("*KyvLite*: broken")));
    const QStringList shown = LiteTest::ShownTexts(**dialogs_);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("*KyvLite*: broken\r\n\r\nStack Trace")));
    // Writing the report must not leave tracing switched off for the routines that follow.
    EXPECT_TRUE(Global::Tracing());
}

} // namespace
