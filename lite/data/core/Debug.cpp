/*
 * Writes the reader's log, shows its error and notice boxes and composes the error report. The
 * message and dump routines end in AppendLogLine, which appends one entry to the log through
 * IOLib. One static TLogState holds the log switch, the log path, the start time and the last
 * dump, so log lines are dropped before Initialize and after Finalize. IOLib in turn reports its
 * failures through ShowSystemError, so the two units call each other, and the logging path must
 * not depend on a log that can be written.
 */
#include "lite/data/core/Debug.h"

#include "lite/data/core/DBGlobal.h"
#include "lite/data/core/Global.h"
#include "lite/data/core/IOLib.h"
#include "lite/data/core/DbConfiguration.h"
#include "lite/data/core/SysMessages.h"
#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QSysInfo>
#include <QTime>

namespace Debug {

namespace {

// What all routines here share. An empty logPath means that no line has been written since the log
// was begun, so the next AppendLogLine puts a date line first. dumpList is owned here and is null
// outside Initialize and Finalize.
struct TLogState {
    bool logging = false;
    QString logPath;
    qint64 startTime = 0;
    QStringList *dumpList = nullptr;
    std::function<QSize()> windowSize;
};

TLogState &State()
{
    static TLogState state;
    return state;
}

QString LogFilePath() { return DBGlobal::UserDataFolder() + QStringLiteral("KYVLite.Log"); }
QString ErrorFilePath() { return DBGlobal::UserDataFolder() + QStringLiteral("KYVLite.Err"); }

// Makes text readable in a plain log. Format codes from FC::First up become their names, such as
// "<NewLine>", and characters outside the printable single-byte range become their number: a tab
// gives "<?9?>". Line breaks pass through, so an entry may span several lines. The format codes
// must be tested first, because the last branch would otherwise show them as numbers.
QString FormatText(const QString &text, bool blankAsUnderscore)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= Global::FC::First)
            out += Global::FormatCodeToString(c);
        else if (u == 0x20)
            out += blankAsUnderscore ? QLatin1Char('_') : QLatin1Char(' ');
        else if (u == 0x2019 || u == '\n' || u == '\r' || (u > 0x20 && u <= 0xFF))
            out += c;
        else
            out += QStringLiteral("<?") + QString::number(u) + QStringLiteral("?>");
    }
    return out;
}

// Maps three of Qt's processor names to the log's own terms; a name without a mapping, such as
// "arm64", is passed on unchanged.
QString Architecture()
{
    const QString cpu = QSysInfo::currentCpuArchitecture();
    if (cpu == QLatin1String("x86_64"))
        return QStringLiteral("IntelX64");
    if (cpu == QLatin1String("i386"))
        return QStringLiteral("IntelX86");
    if (cpu == QLatin1String("arm"))
        return QStringLiteral("ARM32");
    return cpu;
}

} // namespace

void Initialize()
{
    Global::TRoutine trace("Debug.Initialize");
    TLogState &s = State();
    s.startTime = QDateTime::currentMSecsSinceEpoch();
    // A second Initialize without Finalize replaces the old list instead of leaking it. Deleting
    // null on the first call is harmless.
    delete s.dumpList;
    s.dumpList = new QStringList;
    s.logging = true;
}

void Finalize()
{
    Global::TRoutine trace("Debug.Finalize");
    TLogState &s = State();
    delete s.dumpList;
    s.dumpList = nullptr;
    s.logging = false;
    // After a later Initialize the first line finds the path empty and writes a new date line.
    s.logPath.clear();
}

void ShowSystemError(const QString &text)
{
    // Logged before the box opens, so the entry is there while the user still reads the message.
    // The log gets the bare text; the routine stack goes only into the box.
    AppendLogLine(text, true);
    Platform::TDialogRequest request;
    request.Kind = Platform::TDialogKind::MessageDialog;
    request.Type = Platform::TDialogType::Error;
    request.Text = text + Global::StackTraceToString();
    request.Buttons = Platform::dbOK;
    Platform::Dialogs().Show(request);
}

void ShowSystemError(const QString &text, const QString &value)
{
    ShowSystemError(text + QStringLiteral(" <") + value + QStringLiteral(">"));
}

void ShowSystemError(const QString &text, qint64 value) { ShowSystemError(text, QString::number(value)); }

void ShowNotice(const QString &text)
{
    AppendLogLine(text, true);
    Platform::TDialogRequest request;
    request.Kind = Platform::TDialogKind::MessageBox;
    request.Type = Platform::TDialogType::Information;
    request.Text = text;
    request.Buttons = Platform::dbOK;
    Platform::Dialogs().Show(request);
}

void ShowRuntimeError(const QString &text)
{
    ShowSystemError(text);
    // Thrown only after the box has been closed. The text travels along as the error's Cause,
    // since the message itself is the same for each runtime error.
    throw SystemError(QStringLiteral("KyvLite Runtime Error"), text);
}

void ShowRuntimeError(const QString &text, const QString &value)
{
    ShowRuntimeError(text + QStringLiteral(" <") + value + QStringLiteral(">"));
}

void ShowRuntimeError(const QString &text, qint64 value) { ShowRuntimeError(text, QString::number(value)); }

void AppendLogLine(const QString &text, bool withTime)
{
    // The IOLib routines called below have TRoutine guards of their own. With the trace off they
    // stay out of the routine history, which would otherwise fill up with logging instead of the
    // reader's work.
    Global::TTraceOff quiet;
    TLogState &s = State();
    if (!s.logging)
        return;
    if (s.logPath.isEmpty()) {
        // Set before the file is created: if that fails, IOLib calls ShowSystemError, which comes
        // back into this routine. With the path already filled, the inner call skips this block
        // and the recursion ends.
        s.logPath = LogFilePath();
        if (!IOLib::FileExists(s.logPath) && IOLib::DirectoryCreateForFile(s.logPath))
            IOLib::FileCreate(s.logPath);
        IOLib::AppendAnsiStringToFile(
            s.logPath, QStringLiteral("*") +
                           QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("yyyy/MM/dd HH:mm:ss")) +
                           QStringLiteral("\r\n"));
    }
    const QString entry = withTime ? ElapsedTimeSinceStartup() + QStringLiteral(" <") + text + QStringLiteral(">\r\n")
                                   : text + QStringLiteral("\r\n");
    // The result is not looked at: a log that cannot be written loses the line, and the caller
    // goes on.
    IOLib::AppendAnsiStringToFile(s.logPath, FormatTextForOutputAnsi(entry));
}

QString LogPath() { return State().logPath; }

// Decides whether a new set of system information is due and returns true when it was written. An
// unreadable log is deleted together with the error file, and so is a log of two or more lines
// whose second line lacks the version mark. A log of fewer than two lines stays and is added to.
bool SystemLogReset()
{
    Global::TRoutine trace("Debug.SystemLogReset");
    const QString logFile = LogFilePath();
    QStringList lines;
    bool reset;
    if (!IOLib::LoadFromFile(lines, logFile)) {
        IOLib::FileDelete(logFile);
        IOLib::FileDelete(ErrorFilePath());
        reset = true;
    } else if (lines.size() < 2) {
        reset = true;
    } else if (lines.at(1).contains(QLatin1String("Version 1.01"))) {
        reset = false;
    } else {
        IOLib::FileDelete(logFile);
        IOLib::FileDelete(ErrorFilePath());
        reset = true;
    }
    if (reset) {
        // The file may be gone: the next line starts it afresh.
        State().logPath.clear();
        WriteSystemInformation(lines);
        Dump(QStringLiteral("System Information"), lines.join(QStringLiteral("\r\n")), logFile);
        Dump(QStringLiteral("Configuration File"), DbConfiguration::ToStringKyvLiteLog(), QStringLiteral("Version 1.01"));
    }
    return reset;
}

// Minutes, seconds and milliseconds since the start time. Hours are not shown, so the value starts
// again each hour: 3,725,042 ms is 1 h 2 min 5.042 s and gives "02:05:042". The remainder by one
// day keeps the number within what QTime accepts.
QString ElapsedTimeSinceStartup()
{
    const qint64 ms = QDateTime::currentMSecsSinceEpoch() - State().startTime;
    const QTime t = QTime::fromMSecsSinceStartOfDay(int(ms % (24 * 3600 * 1000)));
    return QLocale::c().toString(t, QStringLiteral("mm:ss:zzz"));
}

QString FormatTextForOutput(const QString &text) { return FormatText(text, true); }
QString FormatTextForOutputAnsi(const QString &text) { return FormatText(text, false); }

// Appends to the list without clearing it, so lines that the caller already has stay in front.
void WriteSystemInformation(QStringList &lines)
{
    Global::TRoutine trace("Debug.WriteSystemInformation");
    // A version without a dot has only one part; value() then supplies "0" for the minor number,
    // where at() would go out of range.
    const QStringList version = QSysInfo::productVersion().split(QLatin1Char('.'));
    lines << QSysInfo::prettyProductName();
    lines << QStringLiteral("Platform: ") + QSysInfo::kernelType();
    lines << QStringLiteral("Architecture: ") + Architecture();
    lines << QStringLiteral("Build: ") + QSysInfo::kernelVersion() + QStringLiteral(" Major: ") +
                 version.value(0, QStringLiteral("0")) + QStringLiteral(" Minor: ") + version.value(1, QStringLiteral("0"));
    lines << QStringLiteral("Name: ") + QSysInfo::productType();
    lines << QStringLiteral("Major Service Pack: 0") << QStringLiteral("Minor Service Pack: 0") << QString();
    const DBGlobal::TFolders &f = DBGlobal::Folders();
    lines << QStringLiteral("Program Path: <") + f.program + QStringLiteral(">");
    lines << QStringLiteral("User Data Path: <") + f.userData + QStringLiteral(">");
    lines << QStringLiteral("Shared Path: <") + f.shared + QStringLiteral(">");
    lines << QStringLiteral("Temp Path: <") + f.temp + QStringLiteral(">");
    lines << QStringLiteral("Resource Path: <") + f.resource + QStringLiteral(">");
    // Until a size query is set, the default QSize reports -1 for both width and height.
    const QSize size = State().windowSize ? State().windowSize() : QSize();
    lines << QStringLiteral("Screen Width ") + QString::number(size.width()) + QStringLiteral(" Height: ") +
                 QString::number(size.height());
}

void SetMainWindowSizeQuery(std::function<QSize()> query) { State().windowSize = std::move(query); }

void Dump(const QString &title, const QByteArray &bytes, const QString &name)
{
    QStringList lines{title};
    for (qsizetype i = 0; i < bytes.size(); ++i)
        lines << QString::number(i) + QLatin1Char(' ') + QString::number(uchar(bytes.at(i)));
    DumpOut(lines, name);
}

void Dump(const QString &title, const QList<qint32> &integers, const QString &name)
{
    QStringList lines{title};
    for (qsizetype i = 0; i < integers.size(); ++i)
        lines << QString::number(i) + QLatin1Char(' ') + QString::number(integers.at(i));
    DumpOut(lines, name);
}

void Dump(const QString &title, const QString &text, const QString &name)
{
    // Blanks become underscores so that they can be counted in the log. AppendLogLine formats the
    // text once more, which changes nothing: the code names are plain characters by then.
    DumpOut({title, FormatTextForOutput(text)}, name);
}

// Keeps the lines as the last dump, replacing the one before, and then logs them in two entries:
// the name with the time, and the lines without it so that they stand as they are.
void DumpOut(const QStringList &lines, const QString &name)
{
    TLogState &s = State();
    if (s.dumpList)
        *s.dumpList = lines;
    AppendLogLine(QStringLiteral("Dump: ") + name, true);
    AppendLogLine(lines.join(QStringLiteral("\r\n")), false);
}

// Looks for a question mark in the first argument after the program name. IOLib chooses the data
// folder by this answer, so it also decides which log is used.
bool IsDebugMode()
{
    const QStringList args = QCoreApplication::arguments();
    return args.size() > 1 && args.at(1).contains(QLatin1Char('?'));
}

// This routine and the four input routines below leave just their names in the routine history;
// the arguments are not recorded.
void BreakPoint() { Global::TRoutine trace("Debug.BreakPoint"); }
void LogKeyDown(const QString &, int, int) { Global::TRoutine trace("Debug.LogKeyDown"); }
void LogMouseDown(const QString &, int, int, double, double) { Global::TRoutine trace("Debug.LogMouseDown"); }
void LogMouseMove(const QString &, int, double, double) { Global::TRoutine trace("Debug.LogMouseMove"); }
void LogMouseUp(const QString &, int, int, double, double) { Global::TRoutine trace("Debug.LogMouseUp"); }

void SetStartTime(qint64 msecsSinceEpoch) { State().startTime = msecsSinceEpoch; }

} // namespace Debug

// Collects the report, logs it, saves it as the error file and then shows it. The trace is off
// meanwhile, so that the steps of reporting do not add to the stack and history being reported.
void WriteErrorReport(const QString &message)
{
    Global::SetTracing(false);
    // Both the log and the error file are placed in the user data folder, and the error may have
    // come before that folder was set.
    if (DBGlobal::UserDataFolder().isEmpty())
        DBGlobal::InitializeGlobal();
    const QString report = Global::StackTraceAndHistoryToString();
    Debug::AppendLogLine(message + QStringLiteral("\r\n") + report, true);
    const QStringList lines{message, QString(), report};
    IOLib::SaveToFile(lines, DBGlobal::UserDataFolder() + QStringLiteral("KYVLite.Err"));
    Debug::AppendLogLine(lines.join(QStringLiteral("\r\n")), true);
    SysMessages::ShowMessage(message + QStringLiteral("\r\n\r\n") + report, QStringLiteral("*"));
    // Switches the trace on whatever its state was at entry.
    Global::SetTracing(true);
}
