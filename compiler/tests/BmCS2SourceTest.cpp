#include "compiler/BmCS2Source.h"
#include "compiler/KyvFmtCd.h"
#include "compiler/tests/CompilerTestSupport.h"

#include <gtest/gtest.h>

using BmCS2Source::AddStackTrace;

namespace {

// An invented language, so that the tool's rules and not one language's
// spelling are what the tests pin down.
const BmCS2Source::TStackTraceKeywords kKeywords{
    "part", {"task", "query", "maker"}, "startup", "open", "shut", "finish", "Trace", "!"};

struct Case {
    const char *what;
    QStringList source;
    QStringList traced;
    int entries;
};

} // namespace

TEST(BmCS2Source, TraceCallsGoAtEntryAndExitOfRoutinesAtTheMargin)
{
    const Case cases[] = {
        {"a routine and a class routine",
         {"part Reader", "task Load(x)", "open", "  x", "shut", "query Box.Size", " open", " shut", "finish", "after"},
         {"part Reader", "task Load(x)", "open", "   Trace('Reader.Load')!", "  x", "   Trace!", "shut",
          "query Box.Size", " open", "   Trace('Reader.Size')!", "   Trace!", " shut", "finish", "after"},
         2},
        {"a body that opens in column 3 and a name with &",
         {"part P", "task Deep", "  open", "  shut", "task Odd&Name", "open", "shut", "finish"},
         {"part P", "task Deep", "  open", "  shut", "task Odd&Name", "open", "shut", "finish"}, 0},
        {"a nested block closing in column 3 does not end the routine",
         {"part P", "maker Make", "open", "   open", "   shut", "shut", "finish"},
         {"part P", "maker Make", "open", "   Trace('P.Make')!", "   open", "   shut", "   Trace!", "shut", "finish"},
         1},
        {"the start-up part",
         {"part P", "STARTUP", "OPEN", "SHUT", "finish"},
         {"part P", "STARTUP", "OPEN", "   Trace('P.STARTUP')!", "   Trace!", "SHUT", "finish"}, 1},
        {"the last line is never looked at", {"part P", "task T", "open"}, {"part P", "task T", "open"}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QStringList lines = c.source;
        int count = 5;
        EXPECT_EQ(AddStackTrace(lines, count, kKeywords), c.entries > 0);
        EXPECT_EQ(lines, c.traced);
        EXPECT_EQ(count, 5 + c.entries);

        // Its own output comes back unchanged: the old calls go first.
        int again = 0;
        EXPECT_FALSE(AddStackTrace(lines, again, kKeywords));
        EXPECT_EQ(lines, c.traced);
        EXPECT_EQ(again, c.entries);
    }
}

TEST(BmCS2Source, ProjectConversionAndFormatAreSwitchedOff)
{
    ScratchRunner scratch("stacktrace");
    EXPECT_FALSE(BmCS2Source::AddStackTraceToSourceProject());
    EXPECT_EQ(scratch.logLines(), QStringList({"Stack Trace: not available"}));
    EXPECT_FALSE(KyvFmtCd::KyvFormat());
}
