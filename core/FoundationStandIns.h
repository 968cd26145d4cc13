#pragma once
// Stand-ins for services that the file layer, the string-list registry and
// the line files call, but that other units provide: the start-up log and
// error signalling, the text conversions and case map, developer mode, the
// installation texts, message boxes and a few operating-system helpers.
//
// Every caller in this folder goes through namespace StandIn, so that the
// real units can land at any time without clashing with these bodies. When a
// real unit is on main, the body here forwards to it; once all forward, the
// callers switch to the real names and this file goes.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

namespace StandIn {

// ---- start-up log and error signalling ----------------------------------

// The program's internal error, raised by Signal only.
class SystemError : public std::runtime_error {
public:
    explicit SystemError(const QString &text);
    QString Text() const;
};

// Raises SystemError with Text (never returns).
[[noreturn]] void Signal(const QString &text);
// Reports an error to the user and continues (dialog type "error").
void SignalContinue(const QString &text);
void SignalContinueWarning(const QString &text);
void StartupLog(const QString &text);
void StartupLogWithTime(const QString &text);
// "yyyy/mm/dd hh:mm:ss " with fixed separators and one trailing blank.
QString SysTimeStamp();
// Reports a failed system call with the operating system's text for Code.
void ProcessWindowsErrorMessage(const QString &routine, const QString &detail, int code);
// True when Code is 0; else reports "IOLib.<Routine> <text> File: <name>".
bool IOResultMessageShow(unsigned code, const QString &routine, const QString &fileName);

QString DebugPathAndFileName(const QString &name);
bool IsDebugPath(const QString &fileName);
bool IsDeveloperMode();
void BreakPoint();

// Lets pending window messages run (the retries call it while they wait).
void ProcessMessages();

// What the stand-ins were asked to report, for tests until the dialog
// service and the log exist: every SignalContinue, Windows error and log line.
struct Reports {
    QStringList shown;   // SignalContinue / Windows-error texts
    QStringList logged;  // StartupLog lines
};
Reports &LastReports();
void ClearReports();

// ---- text ----------------------------------------------------------------

QString ToUpper(const QString &text);
bool SysSameText(const QString &a, const QString &b);
QString ExtendedAnsiToUnicode(const QString &text);
QString UnicodeToExtentedAnsi(const QString &text);
QString ConvertAsciiToUnicode(const QString &text);
// The system's ANSI code page (Windows-1252), by our own table.
QString DecodeAnsi(const QByteArray &bytes);
QByteArray EncodeAnsi(const QString &text);
// Escapes for a list that begins with "{\rtf\ansi": characters above 127
// become RTF Unicode escapes, so the list saves as ASCII.
QString ConvertStringToUnicodeRtf(const QString &line);

// ---- program state and other units ----------------------------------------

QString UDPath();
void SetUDPath(const QString &folder);   // tests point the data folder at a scratch folder
// Installation text N (counted from 0) of the interface language; empty when
// not loaded.
QString InstallText(int index);
// The desktop's run counter of the main window; -1 while there is no main window.
int MainWindowRunNumber();
// A warning box with OK and Cancel; true for OK. Tests set the answer.
bool MessageBoxOkCancel(const QString &caption, const QString &text);
void SetMessageBoxAnswer(bool ok);
bool IsSpellingDictionaryFileName(const QString &fileName);
bool MergeSpellingDictionary(const QString &source, const QString &target);
bool IsFileReadWriteAccessRights(const QString &fileName);
QString SysGetUserName();
QString WindowsTempDirectory();
bool IsWindowsTempPath(const QString &path);
// Creates Dir and checks that a file can be written and deleted in it.
bool IsReadWriteAccess(const QString &dir, bool suppressErrors);
bool SysDirectoryRename(const QString &oldName, const QString &newName);
// Finds an existing file or folder whatever the letter case of its name;
// the path unchanged when nothing matches.
QString ResolveFileName(const QString &path);

} // namespace StandIn
