#include "core/IOLibSignal.h"
#include "core/Msgs.h"
#include "core/Services.h"
#include "core/WinSysCalls.h"
#include "core/WinSysLog.h"
#include "core/WinSysMessages.h"
#include "platform/Dialogs.h"
#include "platform/FileApi.h"
#include "testing/TestSupport.h"

#include <QFileInfo>
#include <QObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

class StartupLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WinSys::ResetLogState();
        Services::ResetAll();
        folder = KyvTest::ScratchDir("log");
        start = QDateTime(QDate(2024, 3, 9), QTime(7, 5, 1, 0));
        now = start;
        WinSys::SetClock([this] { return now; });
        WinSys::InitializationWinSys();
    }
    void TearDown() override
    {
        WinSys::SetClock({});
        WinSys::ResetLogState();
        Services::ResetAll();
    }
    QStringList Lines() const
    {
        const QByteArray bytes = KyvTest::ReadAll(folder + "/Startup.Log");
        QStringList lines = QString::fromLatin1(bytes).split("\r\n");
        EXPECT_TRUE(lines.last().isEmpty()) << "every line ends in CR LF";
        lines.removeLast();
        return lines;
    }

    QString folder;
    QDateTime start;
    QDateTime now;
};

TEST_F(StartupLogTest, AStartKeepsALargeLogOfEarlierRunsAsThePreviousOne)
{
    WinSys::SetStartupLogPath(folder);
    WinSys::SetElapsedPrefixOff();
    WinSys::KeepPreviousStartupLog(); // the first run has none
    WinSys::StartupLog("first run");
    WinSys::KeepPreviousStartupLog();
    WinSys::StartupLog("second run");
    EXPECT_EQ(Lines(), QStringList({"2024/03/09 07:05:01  first run", "2024/03/09 07:05:01  second run"}))
        << "a small log goes on";
    EXPECT_FALSE(QFileInfo::exists(folder + "/Startup.Old.Log"));

    const QByteArray large(WinSys::MaxStartupLogBytes / 4 + 1, 'x');
    ASSERT_TRUE(KyvTest::WriteAll(folder + "/Startup.Log", large));
    WinSys::KeepPreviousStartupLog();
    WinSys::StartupLog("third run");
    EXPECT_EQ(Lines(), QStringList{"2024/03/09 07:05:01  third run"});
    EXPECT_EQ(KyvTest::ReadAll(folder + "/Startup.Old.Log"), large);
}

// Lines that keep coming (requests, a repeating fault) never take the log
// past its cap: the full log becomes the previous one, whole, and the newest
// lines go on in a new log.
TEST_F(StartupLogTest, AFullLogBecomesThePreviousOne)
{
    WinSys::SetStartupLogPath(folder);
    WinSys::SetElapsedPrefixOff();
    const QString filler(32000, 'x');
    const int lines = int(2.5 * WinSys::MaxStartupLogBytes / 32000);
    for (int i = 0; i < lines; ++i)
        WinSys::StartupLog(QString::number(i) + ' ' + filler);
    const qint64 size = QFileInfo(folder + "/Startup.Log").size();
    const qint64 previous = QFileInfo(folder + "/Startup.Old.Log").size();
    EXPECT_LE(size, WinSys::MaxStartupLogBytes);
    EXPECT_GT(previous, WinSys::MaxStartupLogBytes);
    EXPECT_LE(previous, WinSys::MaxStartupLogBytes + 32100);
    const QStringList kept = Lines();
    EXPECT_TRUE(kept.last().endsWith(QString::number(lines - 1) + ' ' + filler));
    const QStringList old = QString::fromLatin1(KyvTest::ReadAll(folder + "/Startup.Old.Log")).split("\r\n");
    EXPECT_EQ(old.value(old.size() - 2).section(' ', 3, 3).toInt() + 1, kept.first().section(' ', 3, 3).toInt())
        << "no line lost between the two";
}

TEST_F(StartupLogTest, NothingIsWrittenBeforeTheLogHasAFolder)
{
    WinSys::StartupLog("early");
    EXPECT_FALSE(QFileInfo::exists(folder + "/Startup.Log"));
    EXPECT_EQ(WinSys::GetStartupLogPath(), "Startup.Log");
}

TEST_F(StartupLogTest, LineFormsBeforeAndAfterCMInitialization)
{
    WinSys::SetStartupLogPath(folder + "/");
    EXPECT_EQ(WinSys::GetStartupLogPath(), folder + "/Startup.Log");
    now = start.addMSecs(61 * 60000 + 2 * 1000 + 34); // 1 h 1 min 2.034 s: the hour is dropped
    WinSys::StartupLog("starting");
    QObject window;
    WinSys::SysPostMessage(&window, WinSys::CM_Initialization, 0, 0);
    WinSys::StartupLog("running");
    WinSys::StartupLog("still running");
    const QStringList lines = Lines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "01:02:034 2024/03/09 08:06:03  starting");
    EXPECT_EQ(lines[1], "2024/03/09 08:06:03  running");
    EXPECT_EQ(lines[2], "2024/03/09 08:06:03  still running");
}

TEST_F(StartupLogTest, CharactersAbove127BecomeTilde)
{
    WinSys::SetStartupLogPath(folder);
    WinSys::SetElapsedPrefixOff();
    WinSys::StartupLog(QString::fromUtf8("Ἐν ἀρχῇ — בְּרֵאשִׁית café “quoted”… €5"));
    const QStringList lines = Lines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0], "2024/03/09 07:05:01  ~~ ~~~~ -- ~~~~~~~~~~~ caf~ ``quoted''... 5");
}

TEST_F(StartupLogTest, StartupLogWithTimeCarriesOneStampALine)
{
    WinSys::SetStartupLogPath(folder);
    now = start.addMSecs(2034);
    WinSys::StartupLogWithTime("before the main window");
    QObject window;
    WinSys::SysPostMessage(&window, WinSys::CM_Initialization, 0, 0);
    WinSys::StartupLogWithTime("x");
    // A message logged with its time, as the warnings and errors are.
    Platform::TScopedScriptedDialogs dialogs;
    WinSys::ProcessWindowsErrorMessageDisplay("Routine", "failed");
    EXPECT_EQ(dialogs->Shown().size(), 1);
    const QStringList lines = Lines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "00:02:034 2024/03/09 07:05:03  before the main window");
    EXPECT_EQ(lines[1], "2024/03/09 07:05:03  x");
    EXPECT_EQ(lines[2], "2024/03/09 07:05:03  Windows Error (Routine) failed");
    for (const QString &line : lines)
        EXPECT_EQ(line.count("2024/03/09"), 1) << line.toStdString();
    WinSys::StartupLogClear();
    EXPECT_FALSE(QFileInfo::exists(folder + "/Startup.Log"));
}

TEST_F(StartupLogTest, SignalLogsAndRaisesWithTheLogPath)
{
    WinSys::SetStartupLogPath(folder);
    WinSys::SetElapsedPrefixOff();
    try {
        IOLib::Signal("Unit.Routine: broken");
        FAIL() << "Signal returned";
    } catch (const SystemError &e) {
        EXPECT_EQ(e.Message(), "Unit.Routine: broken StartupLog: <" + folder + "/Startup.Log>");
    }
    EXPECT_EQ(Lines().value(0), "2024/03/09 07:05:01  Unit.Routine: broken");
}

TEST_F(StartupLogTest, SignalContinueShowsErrorBoxAndReturns)
{
    WinSys::SetStartupLogPath(folder);
    Platform::TScopedScriptedDialogs dialogs;
    QString toolLog;
    Services::Compile.SystemToolsActive.Set([] { return true; });
    Services::Compile.SysLogError.Set([&](const QString &t) { toolLog = t; });
    IOLib::SignalContinueWarning("careful");
    ASSERT_EQ(dialogs->Shown().size(), 1);
    EXPECT_EQ(dialogs->Shown()[0].Caption, "Error");
    EXPECT_EQ(dialogs->Shown()[0].Type, Platform::TDialogType::Warning);
    EXPECT_EQ(dialogs->Shown()[0].Text, "careful");
    EXPECT_EQ(toolLog, "careful");
    EXPECT_FALSE(WinSys::ErrorDialogActive);
    EXPECT_TRUE(Lines().value(0).endsWith("  careful"));
    IOLib::SignalContinueInfo("note");
    EXPECT_EQ(dialogs->Shown()[1].Caption, "Info");
    EXPECT_EQ(Lines().size(), 1) << "Info is not logged";
}

// A warning or a failure outside a request is on the clipboard, as its box
// says ("Paste this into your report"); during a request of another program
// the clipboard is left alone and the box still shows the whole text. With
// the program's own message service installed.
TEST_F(StartupLogTest, ReportsReachTheClipboardOnlyOutsideARequest)
{
    WinSys::SetStartupLogPath(folder);
    Platform::TScopedScriptedDialogs dialogs;
    Msgs::InstallServiceHooks();
    QStringList clipboard;
    Services::TextWindows.ClipAppend.Set([&](const QString &text, bool) { clipboard.append(text); });
    {
        const IOLib::TWithheldReports withheld;
        IOLib::SignalContinueWarning("careful <private>");
        EXPECT_THROW(IOLib::Signal("broken <private>"), SystemError);
    }
    EXPECT_TRUE(clipboard.isEmpty()) << clipboard.join('|').toStdString();
    ASSERT_EQ(dialogs->Shown().size(), 1);
    EXPECT_TRUE(dialogs->Shown()[0].Text.startsWith("careful <private>\r\n <")) << dialogs->Shown()[0].Text.toStdString();

    IOLib::SignalContinueWarning("careful");
    try {
        IOLib::Signal("broken");
        ADD_FAILURE() << "Signal returned";
    } catch (const SystemError &error) {
        EXPECT_TRUE(error.Message().startsWith("broken StartupLog: <")) << error.Message().toStdString();
    }
    ASSERT_EQ(clipboard.size(), 2);
    EXPECT_EQ(clipboard[0], "careful");
    EXPECT_TRUE(clipboard[1].startsWith("broken StartupLog: <")) << clipboard[1].toStdString();
    ASSERT_EQ(dialogs->Shown().size(), 2);
    EXPECT_TRUE(dialogs->Shown()[1].Text.startsWith("careful\r\n <")) << dialogs->Shown()[1].Text.toStdString();
    Services::TextWindows.ClipAppend.Reset();
    Services::Msgs.CopyMessageToClipboard.Reset();
    Services::Msgs.ReportMessage.Reset();
}

// While reports are withheld (a request from another program runs) the log
// keeps that something was reported, not what.
TEST_F(StartupLogTest, WithheldReportsAreLoggedWithoutTheirText)
{
    WinSys::SetStartupLogPath(folder);
    Platform::TScopedScriptedDialogs dialogs;
    {
        const IOLib::TWithheldReports withheld;
        EXPECT_TRUE(IOLib::ReportsWithheld());
        IOLib::SignalContinueWarning("the note <private words>");
        EXPECT_THROW(IOLib::Signal("<private words> broken"), SystemError);
    }
    EXPECT_FALSE(IOLib::ReportsWithheld());
    const QString log = Lines().join('\n');
    EXPECT_FALSE(log.contains("private")) << log.toStdString();
    EXPECT_TRUE(log.contains("a warning of 24 characters during a request")) << log.toStdString();
    ASSERT_EQ(Lines().size(), 2);
    // The line carries the one time stamp of every log line, not a second.
    for (const QString &line : Lines())
        EXPECT_EQ(line.count(QRegularExpression("\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d")), 1) << line.toStdString();
    IOLib::SignalContinueWarning("afterwards");
    EXPECT_TRUE(Lines().last().endsWith("  afterwards"));
}

TEST(IOResultMessage, Table)
{
    EXPECT_EQ(IOLib::IOResultMessage(0), "");
    EXPECT_EQ(IOLib::IOResultMessage(2), "002 File not found");
    EXPECT_EQ(IOLib::IOResultMessage(7), "007");
    EXPECT_EQ(IOLib::IOResultMessage(14), "014");
    EXPECT_EQ(IOLib::IOResultMessage(107), "107 File Attributes Error");
    EXPECT_EQ(IOLib::IOResultMessage(99999), "Unknown IOResult Code: 99999");
    EXPECT_TRUE(IOLib::IOResultMessage(301).startsWith("301 Invalid Oplock Protocol"));
    EXPECT_TRUE(IOLib::IOResultMessageShow(0, "R", "F"));
}

// Every number the file layer can set reads as the system words it, in the
// error boxes and in the file-error texts alike.
TEST(ProcessWindowsError, SystemNumbersHaveTheSystemsTexts)
{
    using namespace Platform::WinError;
    const struct {
        int code;
        const char *text;
    } cases[] = {
        {FileNotFound, "The system cannot find the file specified."},
        {PathNotFound, "The system cannot find the path specified."},
        {TooManyOpenFiles, "The system cannot open the file."},
        {AccessDenied, "Access is denied."},
        {InvalidHandle, "The handle is invalid."},
        {NotSameDevice, "The system cannot move the file to a different disk drive."},
        {WriteFault, "The system cannot write to the specified device."},
        {ReadFault, "The system cannot read from the specified device."},
        {SharingViolation, "The process cannot access the file because it is being used by another process."},
        {DiskFull, "There is not enough space on the disk."},
        {InvalidName, "The filename, directory name, or volume label syntax is incorrect."},
        {DirNotEmpty, "The directory is not empty."},
        {AlreadyExists, "Cannot create a file when that file already exists."},
        {InvalidOplockProtocol, "An invalid oplock acknowledgment was received by the system."},
        {InvalidParameter, "The parameter is incorrect."},
        {InvalidWindowHandle, "Invalid window handle."},
        {Success, ""},
        {99999, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WinSys::ProcessWindowsErrorGetMessage(c.code), c.text) << c.code;

    // Whatever the C library can report is mapped to one of the numbers above.
    for (int error = 0; error < 140; ++error) {
        const int code = Platform::WinErrorFromErrno(error);
        EXPECT_TRUE(code == Success || !WinSys::ProcessWindowsErrorGetMessage(code).isEmpty()) << error;
    }

    // The file-error texts take the system's words beyond their own table.
    EXPECT_EQ(IOLib::IOResultMessage(32), "The process cannot access the file because it is being used by another process.");
    EXPECT_EQ(IOLib::IOResultMessage(112), "There is not enough space on the disk.");
    EXPECT_EQ(IOLib::IOResultMessage(123), "The filename, directory name, or volume label syntax is incorrect.");
    EXPECT_TRUE(IOLib::IOResultMessage(301).endsWith(
        ". System Error Message: \"An invalid oplock acknowledgment was received by the system.\""));

    Platform::TScopedScriptedDialogs dialogs;
    WinSys::ProcessWindowsErrorMessage("Call", "File: <a>", AccessDenied);
    ASSERT_EQ(dialogs->Shown().size(), 1);
    EXPECT_EQ(dialogs->Shown()[0].Text, "Access is denied. File: <a>");
}

TEST(ProcessWindowsError, NoErrorShowsNothing)
{
    Platform::TScopedScriptedDialogs dialogs;
    WinSys::ClearError();
    WinSys::ProcessWindowsErrorMessage("Call", "", -1);
    EXPECT_TRUE(dialogs->Shown().isEmpty());
    WinSys::SetLastError(2);
    WinSys::ProcessWindowsErrorMessage("Call", "detail", -1);
    ASSERT_EQ(dialogs->Shown().size(), 1);
    EXPECT_EQ(dialogs->Shown()[0].Caption, "Windows Error: WinSys.Call(Error Code: 2)");
    EXPECT_TRUE(dialogs->Shown()[0].Text.endsWith(" detail"));
    EXPECT_EQ(WinSys::GetLastError(), 0);
}

} // namespace
