#pragma once
// Helpers of the file-layer tests: retries that cost no time and count their
// waits, dialogs answered by script and recorded, a start-up log in a scratch
// folder, and small files made in a scratch folder.
#include "core/IOLibSignal.h"
#include "core/WinSysLog.h"
#include "platform/Dialogs.h"
#include "platform/FileApi.h"
#include "platform/FileFaults.h"
#include "testing/TestSupport.h"

#include <QFile>
#include <QString>

namespace FileTest {

class FastRetries;
inline FastRetries *&Current()
{
    static FastRetries *current = nullptr;
    return current;
}

// For the scope of a test: retry waits are counted instead of slept, every
// dialog is answered by its default button and recorded, log lines go to a
// scratch folder; the fault hook is removed at the end.
class FastRetries {
public:
    FastRetries() : logDir(KyvTest::ScratchDir("log"))
    {
        Platform::FileFaults::SetRetrySleep([this](int ms) {
            ++waits;
            waitedMs += ms;
        });
        WinSys::SetStartupLogPath(logDir);
        Current() = this;
    }
    ~FastRetries()
    {
        WinSys::SetStartupLogPath(QString());
        Current() = nullptr;
    }
    FastRetries(const FastRetries &) = delete;
    FastRetries &operator=(const FastRetries &) = delete;

    bool Shown(const QString &text)
    {
        for (const Platform::TDialogRequest &request : dialogs->Shown())
            if (request.Text.contains(text))
                return true;
        return false;
    }
    bool NothingShown() { return dialogs->Shown().isEmpty(); }
    bool Logged(const QString &text) const
    {
        return QString::fromLatin1(KyvTest::ReadAll(logDir + "/Startup.Log")).contains(text);
    }

    int waits = 0;
    int waitedMs = 0;
    QString logDir;
    Platform::TScopedScriptedDialogs dialogs;

private:
    Platform::FileFaults::Scope scope_;
};

inline QString Make(const QString &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir + "/" + name;
    KyvTest::WriteAll(path, bytes);
    return path;
}

inline bool ShownContains(const QString &text) { return Current() && Current()->Shown(text); }
inline bool NothingShown() { return !Current() || Current()->NothingShown(); }
inline bool LoggedContains(const QString &text) { return Current() && Current()->Logged(text); }

} // namespace FileTest
