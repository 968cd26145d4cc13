// kyv start-up (release build, offscreen): from process start to the main
// window shown, and on to the first passage window opened, with the King
// James module already compiled and catalogued in the user data folder.
//
// Each run is a fresh kyv process on one prepared user data folder (the
// first, untimed run catalogues the module and writes the configuration).
// The moments are taken from the lines kyv writes to Startup.Log as it
// goes ("TMdiForm.CM_Initialization" once the main window is shown, "Kyv:
// passage window opened"), which the bench watches for; kyv is then asked
// to close and its own shut-down is not timed. The wall time of each run
// is printed, median and worst, target under 1 s to the main window.
//
//   startup_bench [runs] [kyv-binary]
#include "bench/BenchTiming.h"
#include "compiler/KjvModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

const QByteArray MainWindowShown = "TMdiForm.CM_Initialization";
const QByteArray PassageOpened = "Kyv: passage window opened";
constexpr int TimeoutMs = 120000;

struct TRun {
    double mainWindow = -1, passage = -1;
};

// The King James module copied in (as a first run would have compiled it),
// and the first-start notice accepted, so that no run waits on a question.
bool Seed(const QString &dataHome)
{
    QString error;
    const QString module = KjvModule::Folder(&error);
    if (module.isEmpty()) {
        std::fprintf(stderr, "startup_bench: no King James module: %s\n", qPrintable(error));
        return false;
    }
    const QString user = dataHome + QStringLiteral("/Valdrune/");
    const QString target = user + QStringLiteral("KJV/");
    if (!QDir().mkpath(target))
        return false;
    for (const QString &name : QDir(module).entryList(QDir::Files))
        if (!QFile::copy(module + name, target + name))
            return false;
    QFile ini(user + QStringLiteral("User.Ini"));
    return ini.open(QIODevice::WriteOnly) && ini.write("[Configure]\r\nDoNotShowSplashMenu=1\r\n") > 0;
}

QByteArray ReadLog(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One kyv process; false when a moment was not seen in time (a figure that
// was not measured fails the bench).
bool RunOnce(const QString &kyv, const QString &dataHome, TRun &run)
{
    const QString log = dataHome + QStringLiteral("/Valdrune/Startup.Log");
    QFile::remove(log);
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("KYV_DIALOG_ANSWERS"));
    env.remove(QStringLiteral("KYV_OPEN_PASSAGE"));
    process.setProcessEnvironment(env);
    // Its messages are shown only when it fails.
    process.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer timer;
    timer.start();
    process.start(kyv, {});
    // Both moments are waited for, in whichever order the log shows them; a
    // moment still missing a while after the other is reported, never
    // printed as a figure.
    constexpr qint64 GraceMs = 5000;
    qint64 firstSeen = -1;
    while (timer.elapsed() < TimeoutMs && process.state() != QProcess::NotRunning) {
        const QByteArray text = ReadLog(log);
        if (run.mainWindow < 0 && text.contains(MainWindowShown))
            run.mainWindow = timer.nsecsElapsed() / 1e6;
        if (run.passage < 0 && text.contains(PassageOpened))
            run.passage = timer.nsecsElapsed() / 1e6;
        if (run.mainWindow >= 0 && run.passage >= 0)
            break;
        if ((run.mainWindow >= 0 || run.passage >= 0) && firstSeen < 0)
            firstSeen = timer.elapsed();
        if (firstSeen >= 0 && timer.elapsed() - firstSeen > GraceMs)
            break;
        // Waits a moment and takes in what kyv has written, so its pipe never fills.
        process.waitForReadyRead(1);
    }
    process.terminate();
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(5000);
    }
    if (run.passage < 0 || run.mainWindow < 0) {
        std::fprintf(stderr, "startup_bench: Startup.Log has no line \"%s\"; kyv's output:\n%s\nStartup.Log:\n%s\n",
                     run.passage < 0 ? PassageOpened.constData() : MainWindowShown.constData(),
                     process.readAll().constData(), ReadLog(log).constData());
        return false;
    }
    return true;
}

// Target: the median's limit in ms, 0 for none.
void Report(const char *what, std::vector<double> times, double target)
{
    const double worst = *std::max_element(times.begin(), times.end());
    const double median = BenchTiming::Median(times);
    std::printf("%-44s median %7.1f ms  worst %7.1f ms  (%zu runs) %s\n", what, median, worst, times.size(),
                target > 0 ? BenchTiming::Target(median, target, "ms").c_str() : "");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 11;
    const QString kyv = argc > 2 ? QString::fromLocal8Bit(argv[2])
                                 : KjvModule::BuildTree() + QStringLiteral("/apps/kyv/kyv");
    if (!QFile::exists(kyv)) {
        std::fprintf(stderr, "startup_bench: %s is not built\n", qPrintable(kyv));
        return 1;
    }
    QTemporaryDir dataHome;
    if (!dataHome.isValid() || !Seed(dataHome.path()))
        return 1;
    TRun first;
    if (!RunOnce(kyv, dataHome.path(), first))
        return 1;
    std::vector<double> mainWindow, passage;
    for (int i = 0; i < runs; ++i) {
        TRun run;
        if (!RunOnce(kyv, dataHome.path(), run))
            return 1;
        mainWindow.push_back(run.mainWindow);
        passage.push_back(run.passage);
    }
    Report("process start to the main window shown", mainWindow, 1000);
    Report("process start to the passage window opened", passage, 0);
    return 0;
}
