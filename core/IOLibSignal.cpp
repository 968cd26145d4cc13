/*
 * Reports failures in two ways: Signal logs the text and throws SystemError, while SignalContinue
 * logs it, shows an error box and returns to the caller. File-error codes become text in
 * IOResultMessage, and IOResultMessageShow passes that on to SignalContinue. A nesting counter
 * raised by TWithheldReports objects decides whether a report's text may reach the logs and how
 * its box text is made.
 */
#include "core/IOLibSignal.h"

#include "core/Services.h"
#include "core/WinSysLog.h"

namespace {

// An empty result means the code is not in the table, which sends IOResultMessage on to the
// system's own text.
QString IOResultTableText(unsigned code)
{
    switch (code) {
    case 1: return QStringLiteral("001 Invalid function number");
    case 2: return QStringLiteral("002 File not found");
    case 3: return QStringLiteral("003 Path not found");
    case 4: return QStringLiteral("004 Too many open files");
    case 5: return QStringLiteral("005 File access denied");
    case 6: return QStringLiteral("006 Invalid file handle");
    case 12: return QStringLiteral("012 Invalid file access code");
    case 15: return QStringLiteral("015 Invalid drive number");
    case 16: return QStringLiteral("016 Cannot remove current directory");
    case 17: return QStringLiteral("017 Cannot rename across drives");
    case 18: return QStringLiteral("018 No more files");
    case 100:
        return QStringLiteral("100 Disk read error. Reported by Read on a typed file if you attempt to read past the end of the file.");
    case 101:
        return QStringLiteral("101 Disk write error. Reported by CloseFile, Write, WriteIn, or Flush if the disk becomes full.");
    case 102:
        return QStringLiteral("102 File not assigned. Reported by Reset, Rewrite, Append, Rename, or Erase if the file variable "
                              "has not been assigned a name through a call to Assign or AssignFile.");
    case 103:
        return QStringLiteral("103 File not open. Reported by CloseFile, Read Write, Seek, Eof, FilePos, FileSize, Flush, "
                              "BlockRead, or BlockWrite if the file is not open.");
    case 104:
        return QStringLiteral("104 File not open for input. Reported by Read, Readln, Eof, Eoln, SeekEof, or SeekEoln on a "
                              "text file if the file is not open for input.");
    case 105:
        return QStringLiteral("105 File not open for output. Reported by Write or Writeln on a text file if you do not "
                              "generate a Console application.");
    case 106:
        return QStringLiteral("106 Invalid numeric format. Reported by Read or Readln if a numeric value read from a text "
                              "file does not conform to the proper numeric format.");
    case 107: return QStringLiteral("107 File Attributes Error");
    default: break;
    }
    // These codes have no wording here and give just their three digits, such as "007" or "013".
    // That is not empty, so the system is not asked for them.
    if ((code >= 7 && code <= 11) || code == 13 || code == 14)
        return QStringLiteral("%1").arg(code, 3, 10, QLatin1Char('0'));
    return QString();
}

// A depth and not a flag, so that requests can nest: with two objects alive it is 2, and when the
// inner one ends it is 1 and reports stay withheld.
int &WithheldDepth()
{
    static int depth = 0;
    return depth;
}

// The log line of a report: its text, or only its size while reports are
// withheld. The line of a withheld report is the program's own: it carries
// the one time stamp every log line has, not a second one.
void LogReport(const QString &kind, const QString &text)
{
    if (IOLib::ReportsWithheld())
        WinSys::StartupLog(kind + QStringLiteral(" of ") + QString::number(text.size()) +
                           QStringLiteral(" characters during a request (its text is not logged)"));
    else
        WinSys::StartupLogWithTime(text);
}

// The text of a report's box, ending in the line that asks the user to
// paste it into a report: outside a request the text is on the clipboard
// as that line says; while a request of another program runs it is not
// (the request's words stay out of the clipboard).
QString BoxText(const QString &text)
{
    return IOLib::ReportsWithheld() ? Services::Msgs.ReportMessage(text) : Services::Msgs.CopyMessageToClipboard(text);
}

} // namespace

// The base class gets a UTF-8 copy for what(), while message_ keeps the QString itself.
SystemError::SystemError(const QString &message) : std::runtime_error(message.toStdString()), message_(message) {}

namespace IOLib {

// Never returns. No box is shown here; the exception carries the box text, so whoever catches it
// decides whether the user sees it.
void Signal(const QString &Text)
{
    // The path of the log file is added for the user only; the log line gets the bare Text.
    const QString message = Text + QStringLiteral(" StartupLog: <") + WinSys::GetStartupLogPath() + QLatin1Char('>');
    LogReport(QStringLiteral("IOLib.Signal: a failure"), Text);
    // BoxText runs before the throw, so outside a request the text is put on the clipboard even
    // when the exception is caught and dropped, as in TCheck.
    throw SystemError(BoxText(message));
}

void SignalContinue(const QString &Text, Platform::TDialogType DlgType)
{
    // Stays set from before the first log line until Show has returned, so other code can tell
    // that a report is in progress.
    WinSys::ErrorDialogActive = true;
    Services::Common.RestoreDefaultCursor();
    LogReport(QStringLiteral("IOLib.SignalContinue: a warning"), Text);
    // SysLogError would receive the full text, so it is skipped while reports are withheld.
    if (Services::Compile.SystemToolsActive() && !ReportsWithheld())
        Services::Compile.SysLogError(Text);
    Platform::TDialogRequest request;
    request.Kind = Platform::TDialogKind::MessageDialog;
    request.Type = DlgType;
    request.Caption = QStringLiteral("Error");
    request.Text = BoxText(Text);
    request.Buttons = Platform::dbOK;
    Platform::Dialogs().Show(request);
    WinSys::ErrorDialogActive = false;
}

void SignalContinueWarning(const QString &Text) { SignalContinue(Text, Platform::TDialogType::Warning); }

// Unlike SignalContinue this writes no log line, leaves ErrorDialogActive alone and shows the text
// exactly as given, withheld or not.
void SignalContinueInfo(const QString &Text)
{
    Platform::TDialogRequest request;
    request.Kind = Platform::TDialogKind::MessageDialog;
    request.Type = Platform::TDialogType::Information;
    request.Caption = QStringLiteral("Info");
    request.Text = Text;
    request.Buttons = Platform::dbOK;
    Platform::Dialogs().Show(request);
}

// Meant to be held as a local object: the destructor lowers the depth again even when an exception
// from Signal ends the scope.
TWithheldReports::TWithheldReports() { ++WithheldDepth(); }
TWithheldReports::~TWithheldReports() { --WithheldDepth(); }
bool ReportsWithheld() { return WithheldDepth() > 0; }

// Text is placed right after "Fatal Error No. ", so it should begin with the number. When Ok is
// false the call throws and does not return.
void ErrChk(const QString &Text, bool Ok)
{
    if (!Ok)
        Signal(WinSys::SysTimeStamp() + QStringLiteral(" Fatal Error No. ") + Text);
}

QString IOResultMessage(unsigned Code)
{
    if (Code == 0)
        return QString();
    // The table goes before the system's text, so code 5 reads "005 File access denied" whatever
    // the system calls it.
    const QString table = IOResultTableText(Code);
    if (!table.isEmpty())
        return table;
    const QString system = WinSys::ProcessWindowsErrorGetMessage(int(Code));
    // This advice quotes the system's message, which is why that is fetched first; it is returned
    // even when the message is empty.
    if (Code == 301) {
        const QChar q = QLatin1Char('"');
        return QStringLiteral("301 Invalid Oplock Protocol (Network Server Error) Reinstall program in default directories. "
                              "Do not install in ") +
               q + QStringLiteral("Program Files") + q + QStringLiteral(" if running 64 bit Windows but in ") + q +
               QStringLiteral("Program Files (x86)") + q + QStringLiteral(". System Error Message: ") + q + system + q;
    }
    if (!system.isEmpty())
        return system;
    return QStringLiteral("Unknown IOResult Code: ") + QString::number(Code);
}

// True means there was no error, not that something was shown. Code 0 does nothing, so callers
// such as WriteRecord and IOSeek can pass on each result without testing it first.
bool IOResultMessageShow(unsigned Code, const QString &Routine, const QString &FileName)
{
    if (Code == 0)
        return true;
    SignalContinue(WinSys::SysTimeStamp() + QStringLiteral(" IOLib.") + Routine + QLatin1Char(' ') + IOResultMessage(Code) +
                   QStringLiteral(" File: ") + FileName);
    return false;
}

} // namespace IOLib
