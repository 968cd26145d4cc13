#pragma once
// The start-up log "Startup.Log" and the report of failing system calls
// (unit WinSys). Log lines are appended one at a time, the file opened and
// closed for each, in the program's single-byte form with every character
// above 127 written as "~".
#include <QDateTime>
#include <QString>

#include <functional>

namespace WinSys {

// The log folder; empty until the catalogue's start-up sets it, and while it
// is empty every log call does nothing.
void SetStartupLogPath(const QString &Folder);
// The log folder joined with "Startup.Log".
QString GetStartupLogPath();

// A log that passes MaxStartupLogBytes becomes "Startup.Old.Log" (replacing
// an older one) and a new log starts: requests from other programs, or a
// fault that repeats, must not fill the disk. Two files at most.
constexpr qint64 MaxStartupLogBytes = 4 * 1024 * 1024;
void StartupLog(const QString &Text);
// At start-up, once the log folder is known: a log that earlier runs have
// grown past a quarter of the cap is kept as "Startup.Old.Log" and this run
// starts a new one. A smaller log goes on (another copy of the program may
// be writing it).
void KeepPreviousStartupLog();
// A line that carries the time stamp twice.
void StartupLogWithTime(const QString &Text);
void StartupLogClear();

// The current local time as "yyyy/mm/dd hh:mm:ss " (one trailing blank).
QString SysTimeStamp();
// Time since start-up as "nn:ss:zzz" (whole hours dropped).
QString ElapsedTimeSinceStartup();
// The line StartupLog writes for Text, before conversion to bytes.
QString FormatLogLine(const QString &Text);

// Start time of the elapsed-time prefix (unit start-up) and its end.
void InitializationWinSys();
void FinalizationWinSys();

// Log lines carry the elapsed-time prefix until the main window posts
// CM_Initialization; from then on never again in this run.
void SetElapsedPrefixOff();
bool ElapsedPrefixOff();

// True while an error box is shown.
extern bool ErrorDialogActive;

// The thread's last system error (0 = none), as the system calls leave it.
int GetLastError();
void SetLastError(int Code);
void ClearError();

// The system's message text for an error code; empty when it has none.
QString ProcessWindowsErrorGetMessage(int Code);
// Reports a failed system call: Code -1 means the last error; 0 reports nothing.
void ProcessWindowsErrorMessage(const QString &Routine, const QString &Detail, int Code);
void ProcessWindowsErrorMessageDisplay(const QString &Title, const QString &Text);

// The clock the log reads; tests may set it (an empty function restores the system clock).
void SetClock(std::function<QDateTime()> clock);
QDateTime Now();

// Back to the state before start-up (for tests).
void ResetLogState();

} // namespace WinSys
