// The reader's log: its first line, what it writes and how it shows text.
#include "lite/data/core/DBGlobal.h"
#include "lite/data/core/Debug.h"
#include "lite/data/core/Global.h"
#include "lite/tests/LiteTestSupport.h"

#include <QFile>
#include <QRegularExpression>

namespace {

using LiteTest::ReaderTest;

class LogTest : public ReaderTest {};

TEST_F(LogTest, NothingBeforeInitializeThenOneStarLineFirst)
{
    // SetUp has already initialized the log, so it is closed again to get the state before
    // Initialize.
    Debug::Finalize();
    Debug::AppendLogLine(QStringLiteral("too early"), false);
    // Also shows that the Initialize in SetUp left no file behind: the file appears only once a
    // line is logged.
    EXPECT_FALSE(QFile::exists(DataFolder() + "KYVLite.Log"));
    Debug::Initialize();
    Debug::AppendLogLine(QStringLiteral("first"), false);
    Debug::AppendLogLine(QStringLiteral("second entry"), true);
    const QStringList lines = Log().split(QStringLiteral("\r\n"));
    // Three lines, each ended by CR LF, split into four parts, the last one empty. The assertion
    // stops the test here if the count differs, since the checks below index into the list.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(QRegularExpression(R"(^\*\d{4}/\d\d/\d\d \d\d:\d\d:\d\d$)").match(lines[0]).hasMatch()) << lines[0].toStdString();
    EXPECT_EQ(lines[1], QStringLiteral("first"));
    // With true as second argument the text is put in angle brackets behind a time stamp, as in
    // "12:34:567 <second entry>"; with false it is written bare.
    EXPECT_TRUE(QRegularExpression(R"(^\d\d:\d\d:\d{3} <second entry>$)").match(lines[2]).hasMatch()) << lines[2].toStdString();
    EXPECT_EQ(lines[3], QString());
}

TEST_F(LogTest, FormatTextForOutput)
{
    struct Case {
        QString text;
        QString forDump;
        QString forLog;
    };
    // The two forms differ only for the space, which a dump shows as an underscore. CR and LF pass
    // through, while a tab becomes its decimal code 9 and 0x3B1 becomes 945. 0xFFFF is the
    // exception: it is shown as 191, not as its own value.
    const Case cases[] = {
        {QStringLiteral("a b"), QStringLiteral("a_b"), QStringLiteral("a b")},
        {QString(QChar(0xFF47)), QStringLiteral("<NewLine>"), QStringLiteral("<NewLine>")},
        {QStringLiteral("\t"), QStringLiteral("<?9?>"), QStringLiteral("<?9?>")},
        {QStringLiteral("\r\n"), QStringLiteral("\r\n"), QStringLiteral("\r\n")},
        {QString(QChar(0x2019)), QString(QChar(0x2019)), QString(QChar(0x2019))},
        {QString(QChar(0xE9)), QString(QChar(0xE9)), QString(QChar(0xE9))},
        {QString(QChar(0x3B1)), QStringLiteral("<?945?>"), QStringLiteral("<?945?>")},
        {QString(QChar(0xFFFF)), QStringLiteral("<?191?>"), QStringLiteral("<?191?>")},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Debug::FormatTextForOutput(c.text), c.forDump);
        EXPECT_EQ(Debug::FormatTextForOutputAnsi(c.text), c.forLog);
    }
}

TEST_F(LogTest, SystemLogReset)
{
    const QString log = DataFolder() + "KYVLite.Log";
    const QString err = DataFolder() + "KYVLite.Err";
    struct Case {
        const char *name;
        QByteArray log; // empty: no log file
        bool reset;
        // Whether the old log and the .Err file beside it survive the call. It is separate from
        // reset, because a log holding just its star line is reset and yet kept.
        bool filesKept;
    };
    const Case cases[] = {
        {"missing", QByteArray(), true, false},
        {"one line", "*2026/01/01 10:00:00\r\n", true, true},
        {"current", "*2026/01/01 10:00:00\r\nValdrune Lite Version 1.01\r\n", false, true},
        {"older", "*2026/01/01 10:00:00\r\nValdrune Lite Version 1.00\r\n", true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The log is closed before its files are replaced, so that each row starts from exactly
        // the files it describes.
        Debug::Finalize();
        QFile::remove(log);
        QFile::remove(err);
        if (!c.log.isEmpty()) {
            ASSERT_TRUE(LiteTest::WriteAll(log, c.log));
            // The .Err file is a witness: its presence after the call tells whether the old files
            // were deleted.
            ASSERT_TRUE(LiteTest::WriteAll(err, "report"));
        }
        Debug::Initialize();
        // The second line of the log decides. The current version there means nothing to do, an
        // older one means delete and dump anew, and a missing file or second line means dump
        // without deleting.
        EXPECT_EQ(Debug::SystemLogReset(), c.reset);
        if (!c.log.isEmpty()) {
            EXPECT_EQ(QFile::exists(err), c.filesKept);
        }
        const QString text = Log();
        if (c.reset) {
            EXPECT_TRUE(text.contains(QStringLiteral("Dump: ") + log)) << text.toStdString();
            // The underscore after the colon is the space of "Program Path: <", since dumped text
            // shows spaces that way.
            EXPECT_TRUE(text.contains(QStringLiteral("Program_Path:_<") + DBGlobal::ProgramFolder() + ">"));
            EXPECT_TRUE(text.contains(QStringLiteral("Dump: Version 1.01")));
        } else {
            EXPECT_FALSE(text.contains(QStringLiteral("Dump:")));
        }
        // Only the "one line" row gets here: the dump must follow the old star line, not replace
        // it.
        if (c.filesKept && c.reset) {
            EXPECT_TRUE(text.startsWith(QString::fromLatin1(c.log)));
        }
    }
}

// A reset during the run (the deployment's) deletes a log that this run
// already writes to: what is logged afterwards starts a new file.
TEST_F(LogTest, LinesAfterAResetDuringTheRunAreKept)
{
    Debug::AppendLogLine(QStringLiteral("before the reset"), true);
    // Proves that the entry had reached the disk, so that its absence later can only come from the
    // reset.
    ASSERT_TRUE(Log().contains(QStringLiteral("before the reset")));
    // This log has a star line and a second line that is not the current version, so it is handled
    // like the "older" row above and deleted.
    ASSERT_TRUE(Debug::SystemLogReset());
    Debug::AppendLogLine(QStringLiteral("after the reset"), true);
    const QString text = Log();
    EXPECT_FALSE(text.contains(QStringLiteral("before the reset")));
    EXPECT_TRUE(text.contains(QStringLiteral("Dump: Version 1.01"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("after the reset")));
}

TEST_F(LogTest, SystemInformationLines)
{
    QStringList lines;
    Debug::WriteSystemInformation(lines);
    // The count is asserted first because the loop below indexes the lines by label position.
    ASSERT_EQ(lines.size(), 14);
    const QStringList labels = {"", "Platform: ", "Architecture: ", "Build: ", "Name: ", "Major Service Pack: ",
                                "Minor Service Pack: ", "", "Program Path: <", "User Data Path: <", "Shared Path: <",
                                "Temp Path: <", "Resource Path: <", "Screen Width "};
    for (int i = 1; i < labels.size(); ++i)
        EXPECT_TRUE(i == 7 || lines[i].startsWith(labels[i])) << i << " " << lines[i].toStdString();
    EXPECT_EQ(lines[7], QString());
}

TEST_F(LogTest, DumpsOfBytesIntegersAndText)
{
    // The length is given explicitly, so the array holds exactly these two bytes. 0xFF must come
    // out as 255, not as the -1 that a signed char would give.
    Debug::Dump(QStringLiteral("Bytes"), QByteArray("\x01\xFF", 2), QStringLiteral("b"));
    Debug::Dump(QStringLiteral("Tokens"), QList<qint32>{5, -7}, QStringLiteral("t"));
    Debug::Dump(QStringLiteral("Text"), QStringLiteral("a b"), QStringLiteral("x"));
    const QString text = Log();
    // A dump is a header with the third argument, a line with the first, and then one line per
    // element: its index from 0 and its value. Text has no index, but its spaces become
    // underscores.
    EXPECT_TRUE(text.contains(QStringLiteral("<Dump: b>\r\nBytes\r\n0 1\r\n1 255\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("<Dump: t>\r\nTokens\r\n0 5\r\n1 -7\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("<Dump: x>\r\nText\r\na_b\r\n")));
}

} // namespace
