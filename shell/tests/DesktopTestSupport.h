#pragma once
// What the desktop tests share: desktop text as the program writes it, a
// main window without widgets, and writes that fail for one scope.
#include "core/tests/MessageFileFixture.h"
#include "platform/FileFaults.h"
#include "shell/MdiFormState.h"

#include <QByteArray>
#include <QStringList>

namespace DesktopTesting {

// Lines joined by CR LF, each line ended.
inline QByteArray Crlf(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

// Both halves of the main window's state, without a window.
class TFakeMdiForm : public MsgsTest::TTestMainForm, public TMdiFormState {};

// Every write call fails (a full disk) while this lives; retries cost no time.
class TFailingWrites {
public:
    TFailingWrites()
    {
        Platform::FileFaults::SetRetrySleep([](int) {});
        Platform::FileFaults::SetHook([](Platform::FileFaults::Op op, const QString &) {
            return op == Platform::FileFaults::Op::Write ? 112 : 0;
        });
    }

private:
    Platform::FileFaults::Scope scope_;
};

} // namespace DesktopTesting
