#pragma once
// The reader's log "KYVLite.Log", its error boxes and its error report
// "KYVLite.Err". Routines that can go on report through ShowSystemError;
// routines that cannot call ShowRuntimeError, which raises SystemError.
#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

namespace Debug {

void Initialize();
void Finalize();

// Logs Text and shows it with the routine stack in an error box, then goes on.
void ShowSystemError(const QString &text);
void ShowSystemError(const QString &text, const QString &value);
void ShowSystemError(const QString &text, qint64 value);
// A state the user can mend, not a fault: logged, and shown in an
// information box without the routine list.
void ShowNotice(const QString &text);
// The same, then raises SystemError "KyvLite Runtime Error".
[[noreturn]] void ShowRuntimeError(const QString &text);
[[noreturn]] void ShowRuntimeError(const QString &text, const QString &value);
[[noreturn]] void ShowRuntimeError(const QString &text, qint64 value);

void AppendLogLine(const QString &text, bool withTime);
bool SystemLogReset();
QString LogPath();
QString ElapsedTimeSinceStartup();
QString FormatTextForOutput(const QString &text);
QString FormatTextForOutputAnsi(const QString &text);
void WriteSystemInformation(QStringList &lines);
// The main window's size for the system information (set by the screens).
void SetMainWindowSizeQuery(std::function<QSize()> query);

void Dump(const QString &title, const QByteArray &bytes, const QString &name);
void Dump(const QString &title, const QList<qint32> &integers, const QString &name);
void Dump(const QString &title, const QString &text, const QString &name);
void DumpOut(const QStringList &lines, const QString &name);

bool IsDebugMode();
void BreakPoint();
void LogKeyDown(const QString &source, int key, int shift);
void LogMouseDown(const QString &source, int button, int shift, double x, double y);
void LogMouseMove(const QString &source, int shift, double x, double y);
void LogMouseUp(const QString &source, int button, int shift, double x, double y);

// For tests: the clock the log's elapsed times count from.
void SetStartTime(qint64 msecsSinceEpoch);

} // namespace Debug

// The error report of last resort: an exception escaped the whole program.
void WriteErrorReport(const QString &message);
