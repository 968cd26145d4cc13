#pragma once
// The program's ways of reporting a failure (unit IOLib): Signal abandons the
// operation by raising SystemError; SignalContinue tells the user and returns;
// IOResultMessage names the run-time's file-error codes.
#include "platform/Dialogs.h"

#include <QString>

#include <stdexcept>

// The program's own exception, raised only by IOLib::Signal. Its text always
// names the start-up log.
class SystemError : public std::runtime_error {
public:
    explicit SystemError(const QString &message);
    const QString &Message() const { return message_; }

private:
    QString message_;
};

namespace IOLib {

// Logs Text and raises SystemError; never returns. The clipboard is left
// alone: it holds what the user put there.
[[noreturn]] void Signal(const QString &Text);

// Logs Text, adds it to a running tool's log and shows it in the program's
// message dialog captioned "Error"; returns once the dialog is closed. The
// clipboard is left alone.
void SignalContinue(const QString &Text, Platform::TDialogType DlgType = Platform::TDialogType::Error);
void SignalContinueWarning(const QString &Text);
// Shows Text captioned "Info"; nothing is logged.
void SignalContinueInfo(const QString &Text);

// When Ok is false: Signal with SysTimeStamp + " Fatal Error No. " + Text.
void ErrChk(const QString &Text, bool Ok);

// While one lives, reports (Signal, SignalContinue) are logged without their
// text: a request from another program runs, and what a routine reports may
// quote that request or the user's notes, which the log must not keep.
class TWithheldReports {
public:
    TWithheldReports();
    ~TWithheldReports();
    TWithheldReports(const TWithheldReports &) = delete;
    TWithheldReports &operator=(const TWithheldReports &) = delete;
};
bool ReportsWithheld();

QString IOResultMessage(unsigned Code);
// True when Code is 0; otherwise reports the code for Routine and FileName and gives false.
bool IOResultMessageShow(unsigned Code, const QString &Routine, const QString &FileName);

} // namespace IOLib
