/*
 * Pins down how trace calls are put into source text, first on lists of lines with made-up
 * keywords, then on a folder of real files with the project's keywords. The line-level function
 * edits the list in place, adds to a running count and returns whether anything changed. The
 * folder-level function applies the same rules to files, writes changed ones to a separate folder
 * and reports the count in a dialog.
 */
#include "compiler/BmCS2Source.h"
#include "compiler/KyvFmtCd.h"
#include "compiler/tests/CompilerTestSupport.h"
#include "platform/Dialogs.h"
#include "testing/TestSupport.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using BmCS2Source::AddStackTrace;

namespace {

// An invented language, so that the tool's rules and not one language's
// spelling are what the tests pin down.
const BmCS2Source::TStackTraceKeywords kKeywords{
    "part", {"task", "query", "maker"}, "startup", "open", "shut", "finish", "Trace", "!"};

// One table row: the lines before and after tracing, and the number of routines that get an entry
// call. Exit calls are not counted, so a routine with both calls adds 1.
struct Case {
    const char *what;
    QStringList source;
    QStringList traced;
    int entries;
};

} // namespace

TEST(BmCS2Source, TraceCallsGoAtEntryAndExitOfRoutinesAtTheMargin)
{
    // An opening word in column 1 or 2 starts a body, one in column 3 does not. The traced name is
    // the part name plus the routine name, without parameters or class prefix: Box.Size in part
    // Reader becomes Reader.Size. Keywords match in either case, but the name keeps the source's
    // spelling, as in P.STARTUP.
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
        // Starting at 5 shows that the count is added to, not reset.
        int count = 5;
        EXPECT_EQ(AddStackTrace(lines, count, kKeywords), c.entries > 0);
        EXPECT_EQ(lines, c.traced);
        EXPECT_EQ(count, 5 + c.entries);

        // Its own output comes back unchanged: the old calls go first.
        int again = 0;
        // The result is false because the lines end up as they began, yet the entry calls put back
        // are still counted.
        EXPECT_FALSE(AddStackTrace(lines, again, kKeywords));
        EXPECT_EQ(lines, c.traced);
        EXPECT_EQ(again, c.entries);
    }
}

TEST(BmCS2Source, WithoutASourceFolderTheProjectConversionSaysSoAndFormatIsOff)
{
    ScratchRunner scratch("stacktrace");
    int count = 0;
    // The count goes unchecked here; the false result and the single log line carry the outcome.
    EXPECT_FALSE(BmCS2Source::AddStackTraceToSourceProject(scratch.folder + "/missing/", scratch.folder + "/out/",
                                                           BmCS2Source::ProjectKeywords(), count));
    EXPECT_EQ(scratch.logLines(), QStringList({"Stack Trace: no source folder <" + scratch.folder + "/missing/>"}));
    EXPECT_FALSE(KyvFmtCd::KyvFormat());
}

// A source folder: the traced copies go to the output folder, a file that
// needs no change and a "Smart" file are not written, the sources stay.
TEST(BmCS2Source, TheProjectConversionWritesTracedCopiesBesideTheSources)
{
    ScratchRunner scratch("stacktraceproject");
    const QString source = scratch.folder + "/src/", output = scratch.folder + "/traced/";
    QDir().mkpath(source);
    const QByteArray unit = "unit Reader;\r\nprocedure Load(x: Integer);\r\nbegin\r\n  x := 1;\r\nend;\r\nend.\r\n";
    KyvTest::WriteAll(source + "Reader.pas", unit);
    KyvTest::WriteAll(source + "Plain.pas", "unit Plain;\r\nend.\r\n");
    // Same text as Reader.pas, so its name alone keeps it out; were it traced, the count below
    // would be 2.
    KyvTest::WriteAll(source + "SmartBox.pas", unit);
    // Must be in place before the conversion, which shows its summary in a dialog that is then
    // read from here.
    Platform::TScopedScriptedDialogs dialogs;
    int count = 0;
    EXPECT_TRUE(BmCS2Source::AddStackTraceToSourceProject(source, output, BmCS2Source::ProjectKeywords(), count));
    EXPECT_EQ(count, 1);
    // Compared byte for byte, so the inserted lines must use the same CR LF endings as the source.
    EXPECT_EQ(KyvTest::ReadAll(output + "Reader.pas"),
              "unit Reader;\r\nprocedure Load(x: Integer);\r\nbegin\r\n   StackTrace('Reader.Load');\r\n  x := 1;\r\n"
              "   StackTrace;\r\nend;\r\nend.\r\n");
    EXPECT_FALSE(QFileInfo::exists(output + "Plain.pas"));
    EXPECT_FALSE(QFileInfo::exists(output + "SmartBox.pas"));
    EXPECT_EQ(KyvTest::ReadAll(source + "Reader.pas"), unit);
    ASSERT_EQ(dialogs->Shown().size(), 1);
    EXPECT_TRUE(dialogs->Shown().first().Text.startsWith("AddStackTraceToSourceProject Count = 1\r\n"))
        << dialogs->Shown().first().Text.toStdString();
}
