#include "platform/Launcher.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

namespace Platform {

namespace {

TProgramLauncher &Launcher()
{
    static TProgramLauncher launcher;
    return launcher;
}

QString ProgramFolder()
{
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
}

} // namespace

bool LaunchProgram(const QString &Program, const QStringList &Arguments)
{
    if (Launcher())
        return Launcher()(Program, Arguments);
    return QProcess::startDetached(Program, Arguments);
}

bool RunProgram(const QString &Program, const QStringList &Arguments, bool Wait)
{
    if (Launcher() || !Wait)
        return LaunchProgram(Program, Arguments);
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    process.start(Program, Arguments);
    if (!process.waitForStarted(-1))
        return false;
    process.waitForFinished(-1);
    return true;
}

void SetProgramLauncher(TProgramLauncher launcher)
{
    Launcher() = std::move(launcher);
}

bool OpenWithDesktop(const QString &Target)
{
    // The opener reads a leading "-" as one of its options.
    if (Target.isEmpty() || Target.startsWith(QLatin1Char('-')))
        return false;
    return LaunchProgram(QStringLiteral("xdg-open"), {Target});
}

bool OpenHelpFile(const QString &HelpFile, int Topic)
{
    if (!QFileInfo(HelpFile).isFile())
        return false;
    const QString viewer = ProgramFolder() + QLatin1Char('/') + HelpViewerName;
    if (QFileInfo(viewer).isExecutable()) {
        QStringList arguments = {HelpFile};
        if (Topic > 0)
            arguments.append(QString::number(Topic));
        return LaunchProgram(viewer, arguments);
    }
    return OpenWithDesktop(HelpFile);
}

} // namespace Platform
