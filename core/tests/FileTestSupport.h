#pragma once
// Helpers of the file-layer tests: retries that cost no time and count their
// waits, and small files made in a scratch folder.
#include "core/FoundationStandIns.h"
#include "platform/FileApi.h"
#include "platform/FileFaults.h"
#include "testing/TestSupport.h"

#include <QFile>
#include <QString>

namespace FileTest {

// Counts the retry waits instead of sleeping, and clears the reports; the
// fault hook and the sleeper are removed again at the end of the scope.
class FastRetries {
public:
    FastRetries()
    {
        StandIn::ClearReports();
        Platform::FileFaults::SetRetrySleep([this](int ms) {
            ++waits;
            waitedMs += ms;
        });
    }
    int waits = 0;
    int waitedMs = 0;

private:
    Platform::FileFaults::Scope scope_;
};

inline QString Make(const QString &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir + "/" + name;
    KyvTest::WriteAll(path, bytes);
    return path;
}

inline bool ShownContains(const QString &text)
{
    for (const QString &shown : StandIn::LastReports().shown)
        if (shown.contains(text))
            return true;
    return false;
}

} // namespace FileTest
