/*
 * Writes time-stamped lines to the start-up log and reports failed system calls. StartupLog
 * formats a line, appends it and rotates the file once it is too large. ProcessWindowsErrorMessage
 * turns an error code into text, which is logged and then shown in a box with the main window
 * minimised. Folder, start time, prefix switch and clock are shared by the whole program, and
 * nothing is logged until SetStartupLogPath has supplied a folder.
 */
#include "core/WinSysLog.h"

#include "core/MainForm.h"
#include "core/Services.h"
#include "core/UniCode.h"
#include "platform/Dialogs.h"
#include "platform/FileApi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace WinSys {

bool ErrorDialogActive = false;

namespace {

QString logFolder;
// Stays invalid until InitializationWinSys runs, and the elapsed time reads as zero until then.
QDateTime startTime;
bool elapsedPrefixOff = false;
// Empty means the system clock. ResetLogState leaves it alone, so a clock that was set outlives a
// reset.
std::function<QDateTime()> clockFn;

QString JoinPath(const QString &folder, const QString &name)
{
    // An empty folder gives the bare name, which would point to the current directory. The log
    // functions therefore test the folder before they touch the file.
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

QByteArray ToLogBytes(QString line)
{
    // Works on its own copy of the line. A character stored as two UTF-16 units becomes two "~".
    for (QChar &c : line)
        if (c.unicode() > 127)
            c = QLatin1Char('~');
    return line.toLatin1();
}

// The log becomes "Startup.Old.Log" (replacing an older one); the next line
// starts a new log.
void Rotate(const QString &folder)
{
    const QString previous = JoinPath(folder, QStringLiteral("Startup.Old.Log"));
    // QFile::rename does not replace an existing file, so the older log has to go first.
    QFile::remove(previous);
    QFile::rename(JoinPath(folder, QStringLiteral("Startup.Log")), previous);
}

} // namespace

void SetClock(std::function<QDateTime()> clock) { clockFn = std::move(clock); }
QDateTime Now() { return clockFn ? clockFn() : QDateTime::currentDateTime(); }

// JoinPath looks only for "/" at the end, so backslashes are converted here.
void SetStartupLogPath(const QString &Folder) { logFolder = QDir::fromNativeSeparators(Folder); }
QString GetStartupLogPath() { return JoinPath(logFolder, QStringLiteral("Startup.Log")); }

QString SysTimeStamp() { return Now().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss ")); }

QString ElapsedTimeSinceStartup()
{
    qint64 ms = startTime.isValid() ? startTime.msecsTo(Now()) : 0;
    // The clock may be set back after start-up, and a negative span would print with minus signs.
    if (ms < 0)
        ms = 0;
    // For 3725042 ms the 62 minutes become 2, the seconds 5 and the rest 42, giving "02:05:042".
    const qint64 minutes = (ms / 60000) % 60;
    const qint64 seconds = (ms / 1000) % 60;
    return QStringLiteral("%1:%2:%3")
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds, 2, 10, QLatin1Char('0'))
        .arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

QString FormatLogLine(const QString &Text)
{
    // The stamp already ends in a blank, so two blanks separate it from the text.
    QString line = SysTimeStamp() + QLatin1Char(' ') + UniCode::UnicodeToExtentedAnsi(Text) + QStringLiteral("\r\n");
    if (!elapsedPrefixOff)
        line = ElapsedTimeSinceStartup() + QLatin1Char(' ') + line;
    return line;
}

void StartupLog(const QString &Text)
{
    if (logFolder.isEmpty())
        return;
    QFile file(GetStartupLogPath());
    // A line that finds the file unwritable is lost without a report.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    file.write(ToLogBytes(FormatLogLine(Text)));
    // Measured after the write, so the log may exceed the cap by its last line. The rename waits
    // until the file is closed, since Windows refuses to rename a file held open this way.
    const bool full = file.size() > MaxStartupLogBytes;
    file.close();
    if (full)
        Rotate(logFolder);
}

void KeepPreviousStartupLog()
{
    // A missing log has size 0 and is left alone. The threshold is 1 MB, a quarter of the 4 MB
    // cap.
    if (!logFolder.isEmpty() && QFileInfo(GetStartupLogPath()).size() > MaxStartupLogBytes / 4)
        Rotate(logFolder);
}

// Every log line already begins with the time of day; a second stamp in
// front of the text would only repeat it.
void StartupLogWithTime(const QString &Text) { StartupLog(Text); }

void StartupLogClear()
{
    if (!logFolder.isEmpty())
        QFile::remove(GetStartupLogPath());
}

void InitializationWinSys() { startTime = Now(); }
void FinalizationWinSys() {}

void SetElapsedPrefixOff() { elapsedPrefixOff = true; }
bool ElapsedPrefixOff() { return elapsedPrefixOff; }

// One last error for the whole program: the file API sets it too.
int GetLastError() { return Platform::GetLastError(); }
void SetLastError(int Code) { Platform::SetLastError(Code); }
void ClearError() { Platform::SetLastError(0); }

QString ProcessWindowsErrorGetMessage(int Code)
{
    // The numbers are the system's own (platform/FileApi.h), never the C
    // library's: strerror(5) would say "Input/output error" for a denied access.
    return Platform::SystemErrorText(Code).left(255);
}

void ProcessWindowsErrorMessage(const QString &Routine, const QString &Detail, int Code)
{
    // Resolved before the test for 0, so -1 without a pending error also reports nothing.
    if (Code == -1)
        Code = GetLastError();
    if (Code == 0)
        return;
    QString text = ProcessWindowsErrorGetMessage(Code);
    if (!Detail.isEmpty())
        text += QLatin1Char(' ') + Detail;
    if (!text.isEmpty())
        ProcessWindowsErrorMessageDisplay(
            QStringLiteral("WinSys.") + Routine + QStringLiteral("(Error Code: ") + QString::number(Code) + QLatin1Char(')'),
            text);
    // Runs even when nothing was displayed. A caller that still needs the code must save it
    // beforehand, as SysMoveFileEx does.
    ClearError();
}

void ProcessWindowsErrorMessageDisplay(const QString &Title, const QString &Text)
{
    // Logged before the box appears, so the line is on record while the user has yet to answer.
    StartupLogWithTime(QStringLiteral("Windows Error (") + Title + QStringLiteral(") ") + Text);
    ErrorDialogActive = true;
    // Remembered because the main window can be closed or replaced while the box is open. It is
    // restored only if MdiForm is still the same window.
    TMainForm *mainForm = MdiForm;
    if (mainForm)
        mainForm->MinimizeForErrorBox();
    Platform::TDialogRequest request;
    request.Kind = Platform::TDialogKind::SystemErrorBox;
    request.Type = Platform::TDialogType::Error;
    request.Caption = QStringLiteral("Windows Error: ") + Title;
    request.Text = Text;
    request.Buttons = Platform::dbOK;
    Platform::Dialogs().Show(request);
    if (mainForm && MdiForm == mainForm)
        mainForm->RestoreAfterErrorBox();
    ErrorDialogActive = false;
}

void ResetLogState()
{
    logFolder.clear();
    startTime = QDateTime();
    elapsedPrefixOff = false;
    ClearError();
    ErrorDialogActive = false;
}

} // namespace WinSys
