/*
 * Starts other programs, either through QProcess or through a replacement launcher held in a
 * function-local static. Opening a document goes through LaunchProgram to the desktop's opener; a
 * help file goes to the program's own viewer when that is executable. Viewers started directly
 * have their process ids recorded, and CloseHelpViewers later uses that list to end them.
 */
#include "platform/Launcher.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

#include <csignal>
#include <sys/types.h>

namespace Platform {

namespace {

TProgramLauncher &Launcher()
{
    static TProgramLauncher launcher;
    return launcher;
}

// The help viewers this program started, by process id.
QList<qint64> &HelpViewers()
{
    static QList<qint64> viewers;
    return viewers;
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
    // An installed launcher wins even when Wait is set, so the call then returns without waiting.
    if (Launcher() || !Wait)
        return LaunchProgram(Program, Arguments);
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    process.start(Program, Arguments);
    if (!process.waitForStarted(-1))
        return false;
    // The exit code is not looked at: true means only that the program started.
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
        if (Launcher())
            return Launcher()(viewer, arguments);
        // Started here rather than through LaunchProgram because that call does not hand back the
        // process id needed for closing the viewer.
        qint64 pid = 0;
        if (!QProcess::startDetached(viewer, arguments, QString(), &pid))
            return false;
        HelpViewers().append(pid);
        return true;
    }
    return OpenWithDesktop(HelpFile);
}

void CloseHelpViewers()
{
    const QString viewer = QFileInfo(ProgramFolder() + QLatin1Char('/') + HelpViewerName).canonicalFilePath();
    for (const qint64 pid : std::as_const(HelpViewers())) {
        // A process id is reused once its process ended: only a process that
        // still runs the viewer's file is told to end.
        const QString running = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath();
        // canonicalFilePath is empty for a path that does not exist, so a missing viewer and an
        // ended process would compare equal without the first test.
        if (!viewer.isEmpty() && running == viewer)
            ::kill(pid_t(pid), SIGTERM);
    }
    // The ids are dropped whether or not they were signalled, so a second call does nothing.
    HelpViewers().clear();
}

} // namespace Platform
