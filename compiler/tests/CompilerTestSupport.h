#pragma once
// A runner with its log files in a scratch user data folder, for the
// compiler's tests; the current runner while it lives.
#include "compiler/BuildServices.h"
#include "compiler/SysTool.h"
#include "testing/TestSupport.h"

#include <QDir>
#include <memory>
#include <ostream>

// Readable QString values in failure messages; control characters as <n>.
inline void PrintTo(const QString &s, std::ostream *os)
{
    QString out;
    for (QChar c : s)
        out += c.unicode() < 32 ? QStringLiteral("<%1>").arg(c.unicode()) : QString(c);
    *os << '"' << out.toStdString() << '"';
}

class ScratchRunner {
public:
    explicit ScratchRunner(const QString &name)
        : folder(KyvTest::ScratchDir(name))
    {
        BuildServices::SetUserDataFolder(folder);
        BuildServices::InitialUnicodeTranslationTables();
        RememberedToolPaths() = TToolPathMemory();
        runner = std::make_unique<TSystemTools>();
        SystemTools = runner.get();
    }
    ~ScratchRunner()
    {
        runner.reset();
        BuildServices::EndBuildRecord();
        BuildServices::SetDeveloperMode(false);
        BuildServices::SetCodePage(CDPG_English);
    }
    // All lines written to the log view so far, without their time stamps.
    QStringList logLines() const
    {
        QStringList out;
        for (const QString &line : runner->SystemLog)
            out << line.mid(9);
        return out;
    }

    QString folder;
    std::unique_ptr<TSystemTools> runner;
};
