// kyv start-up (release build, offscreen): from process start to the main
// window shown, to the first passage window opened and to that window's text
// painted, with the King James module already compiled and catalogued in the
// user data folder; each kyv run is followed by a run of bare_window (a bare
// Qt Widgets window painting 40 lines, bench/BareWindow.cpp), the floor the
// painted passage is set against.
//
// Each run is a fresh process on one prepared user data folder (the first,
// untimed kyv run catalogues the module and writes the configuration). The
// moments are taken from the lines the programs write to their logs as they
// go (kyv's Startup.Log: "TMdiForm.CM_Initialization" once the main window
// is shown, "Kyv: passage window opened", and "Kyv: passage picture saved"
// once the passage has painted and its picture is saved; bare_window's
// "Bare: window painted" after the same grab and save), which the bench
// watches for; the program is then asked to close and its shut-down is not
// timed. The peak resident memory (VmHWM) is read at the painted moment.
// Printed: the wall times, median and worst (target under 1 s to the main
// window), and the painted passage against the bare window: at most 1.7
// times its time, and its peak memory plus 12 MB.
//
// With --instructions, each program runs once under valgrind's cachegrind
// instead, is ended at its painted moment, and the instructions it ran are
// set against each other (at most 3 times the bare window's).
//
// KYV_BEFORE=PATH runs an earlier build's kyv in the same rounds, on a user
// data folder of its own prepared alike, and prints its figures beside
// today's (the goals are judged on today's).
//
//   startup_bench [--instructions] [runs] [kyv-binary]
#include "bench/BenchTiming.h"
#include "compiler/KjvModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

const QByteArray MainWindowShown = "TMdiForm.CM_Initialization";
const QByteArray PassageOpened = "Kyv: passage window opened";
const QByteArray PassagePainted = "Kyv: passage picture saved";
const QByteArray BarePainted = "Bare: window painted";
constexpr int TimeoutMs = 120000;
constexpr int ValgrindTimeoutMs = 600000;
constexpr double TimeGoal = 1.7, InstructionGoal = 3.0, MemoryGoalMB = 12;

// One program to run: where it logs and the moments to wait for, in the
// order they are reported.
struct TProgram {
    QString Path;
    QStringList Arguments;
    QString Log;
    QProcessEnvironment Environment;
    QList<QByteArray> Moments;
};

struct TRun {
    std::vector<double> Moments;   // ms from process start, -1 while not seen
    double PeakMB = -1;            // VmHWM at the last moment
    double Instructions = -1;      // --instructions only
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

// The peak resident memory of a running process in MB, -1 when unknown.
double PeakMB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return -1;
}

// The instructions a cachegrind output file counted, -1 when it has none.
double CachegrindInstructions(const QString &path)
{
    const QByteArray text = ReadLog(path);
    const qsizetype at = text.lastIndexOf("\nsummary:");
    if (at < 0)
        return -1;
    return text.mid(at + 9, text.indexOf('\n', at + 1) - at - 9).trimmed().split(' ').value(0).toDouble();
}

// One process; false when a moment was not seen in time (a figure that was
// not measured fails the bench). Valgrind: the cachegrind output file the
// run is to write, empty for a timed run.
bool RunOnce(const TProgram &program, const QString &valgrindOut, TRun &run)
{
    QFile::remove(program.Log);
    run.Moments.assign(size_t(program.Moments.size()), -1);
    QProcess process;
    process.setProcessEnvironment(program.Environment);
    // Its messages are shown only when it fails.
    process.setProcessChannelMode(QProcess::MergedChannels);
    const int timeout = valgrindOut.isEmpty() ? TimeoutMs : ValgrindTimeoutMs;
    QElapsedTimer timer;
    timer.start();
    if (valgrindOut.isEmpty()) {
        process.start(program.Path, program.Arguments);
    } else {
        QFile::remove(valgrindOut);
        process.start(QStringLiteral("valgrind"), QStringList{QStringLiteral("--tool=cachegrind"),
                                                              QStringLiteral("--cache-sim=no"),
                                                              QStringLiteral("--cachegrind-out-file=") + valgrindOut,
                                                              program.Path} +
                                                      program.Arguments);
    }
    // The moments are waited for in whichever order the log shows them; a
    // moment still missing a while after another is reported, never printed
    // as a figure.
    const qint64 graceMs = valgrindOut.isEmpty() ? 5000 : 120000;
    qint64 firstSeen = -1;
    int seen = 0;
    while (timer.elapsed() < timeout && process.state() != QProcess::NotRunning) {
        const QByteArray text = ReadLog(program.Log);
        for (int m = 0; m < program.Moments.size(); ++m)
            if (run.Moments[size_t(m)] < 0 && text.contains(program.Moments[m])) {
                run.Moments[size_t(m)] = timer.nsecsElapsed() / 1e6;
                ++seen;
            }
        if (seen == program.Moments.size()) {
            run.PeakMB = PeakMB(process.processId());
            break;
        }
        if (seen > 0 && firstSeen < 0)
            firstSeen = timer.elapsed();
        if (firstSeen >= 0 && timer.elapsed() - firstSeen > graceMs)
            break;
        // Waits a moment and takes in what the program has written, so its pipe never fills.
        process.waitForReadyRead(1);
    }
    process.terminate();
    if (!process.waitForFinished(valgrindOut.isEmpty() ? 30000 : 120000)) {
        process.kill();
        process.waitForFinished(5000);
    }
    if (seen < program.Moments.size()) {
        for (int m = 0; m < program.Moments.size(); ++m)
            if (run.Moments[size_t(m)] < 0)
                std::fprintf(stderr, "startup_bench: %s has no line \"%s\"; output:\n%s\nLog:\n%s\n",
                             qPrintable(program.Log), program.Moments[m].constData(), process.readAll().constData(),
                             ReadLog(program.Log).constData());
        return false;
    }
    if (!valgrindOut.isEmpty()) {
        run.Instructions = CachegrindInstructions(valgrindOut);
        if (run.Instructions < 0) {
            std::fprintf(stderr, "startup_bench: %s has no summary\n", qPrintable(valgrindOut));
            return false;
        }
    }
    return true;
}

// Target: the median's limit in ms, 0 for none.
void Report(const char *what, const std::vector<double> &times, double target)
{
    const double worst = *std::max_element(times.begin(), times.end());
    const double median = BenchTiming::Median(times);
    std::printf("%-44s median %7.1f ms  worst %7.1f ms  (%zu runs) %s\n", what, median, worst, times.size(),
                target > 0 ? BenchTiming::Target(median, target, "ms").c_str() : "");
}

// "(goal at most 1.7: met)" or "... MISSED".
std::string Goal(double value, double limit, const char *unit)
{
    char text[96];
    std::snprintf(text, sizeof text, "(goal at most %g%s: %s)", limit, unit, value <= limit ? "met" : "MISSED");
    return text;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    const bool instructions = arguments.removeAll(QStringLiteral("--instructions")) > 0;
    const int runs = !arguments.isEmpty() ? std::max(1, arguments[0].toInt()) : 11;
    const QString kyv = arguments.size() > 1 ? arguments[1] : KjvModule::BuildTree() + QStringLiteral("/apps/kyv/kyv");
    const QString bareWindow = QCoreApplication::applicationDirPath() + QStringLiteral("/bare_window");
    for (const QString &program : {kyv, bareWindow})
        if (!QFile::exists(program)) {
            std::fprintf(stderr, "startup_bench: %s is not built\n", qPrintable(program));
            return 1;
        }
    if (instructions && QStandardPaths::findExecutable(QStringLiteral("valgrind")).isEmpty()) {
        std::fprintf(stderr, "startup_bench: --instructions needs valgrind\n");
        return 1;
    }
    const QString before = qEnvironmentVariable("KYV_BEFORE");
    if (!before.isEmpty() && !QFile::exists(before)) {
        std::fprintf(stderr, "startup_bench: KYV_BEFORE %s is not built\n", qPrintable(before));
        return 1;
    }
    QTemporaryDir dataHome, beforeHome;
    if (!dataHome.isValid() || !Seed(dataHome.path()) || !beforeHome.isValid() || !Seed(beforeHome.path()))
        return 1;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("KYV_DIALOG_ANSWERS"));
    env.remove(QStringLiteral("KYV_OPEN_PASSAGE"));
    env.remove(QStringLiteral("KYV_SCREEN_PICTURE"));
    TProgram kyvRun{kyv, {}, dataHome.path() + QStringLiteral("/Valdrune/Startup.Log"), env,
                    {MainWindowShown, PassageOpened, PassagePainted}};
    kyvRun.Environment.insert(QStringLiteral("KYV_PASSAGE_PICTURE"), dataHome.path() + QStringLiteral("/kyv.png"));
    TProgram bareRun{bareWindow,
                     {dataHome.path() + QStringLiteral("/Bare.Log"), dataHome.path() + QStringLiteral("/bare.png")},
                     dataHome.path() + QStringLiteral("/Bare.Log"),
                     env,
                     {BarePainted}};

    TProgram beforeRun = kyvRun;
    beforeRun.Path = before;
    beforeRun.Log = beforeHome.path() + QStringLiteral("/Valdrune/Startup.Log");
    beforeRun.Environment.insert(QStringLiteral("XDG_DATA_HOME"), beforeHome.path());
    beforeRun.Environment.insert(QStringLiteral("KYV_PASSAGE_PICTURE"), beforeHome.path() + QStringLiteral("/kyv.png"));

    TRun first;
    if (!RunOnce(kyvRun, QString(), first) || (!before.isEmpty() && !RunOnce(beforeRun, QString(), first)))
        return 1;
    if (instructions) {
        TRun kyvCounted, bareCounted, beforeCounted;
        if (!RunOnce(kyvRun, dataHome.path() + QStringLiteral("/kyv.cg"), kyvCounted) ||
            !RunOnce(bareRun, dataHome.path() + QStringLiteral("/bare.cg"), bareCounted) ||
            (!before.isEmpty() && !RunOnce(beforeRun, beforeHome.path() + QStringLiteral("/kyv.cg"), beforeCounted)))
            return 1;
        const double ratio = kyvCounted.Instructions / bareCounted.Instructions;
        if (!before.isEmpty())
            std::printf("instructions to the painted passage (cachegrind) before %.1f M  ratio %.2f\n",
                        beforeCounted.Instructions / 1e6, beforeCounted.Instructions / bareCounted.Instructions);
        std::printf("instructions to the painted passage (cachegrind) kyv %.1f M  bare window %.1f M  ratio %.2f %s\n",
                    kyvCounted.Instructions / 1e6, bareCounted.Instructions / 1e6, ratio,
                    Goal(ratio, InstructionGoal, "x").c_str());
        return ratio <= InstructionGoal ? 0 : 3;
    }
    std::vector<double> mainWindow, passage, painted, bare, kyvPeak, barePeak, beforePainted, beforePeak;
    for (int i = 0; i < runs; ++i) {
        TRun run, floor, earlier;
        if (!RunOnce(kyvRun, QString(), run) || !RunOnce(bareRun, QString(), floor))
            return 1;
        if (!before.isEmpty()) {
            if (!RunOnce(beforeRun, QString(), earlier))
                return 1;
            beforePainted.push_back(earlier.Moments[2]);
            beforePeak.push_back(earlier.PeakMB);
        }
        mainWindow.push_back(run.Moments[0]);
        passage.push_back(run.Moments[1]);
        painted.push_back(run.Moments[2]);
        bare.push_back(floor.Moments[0]);
        kyvPeak.push_back(run.PeakMB);
        barePeak.push_back(floor.PeakMB);
    }
    Report("process start to the main window shown", mainWindow, 1000);
    Report("process start to the passage window opened", passage, 0);
    Report("process start to the passage painted", painted, 0);
    if (!before.isEmpty())
        Report("before: process start to the passage painted", beforePainted, 0);
    Report("bare window: process start to 40 lines painted", bare, 0);
    const double timeRatio = BenchTiming::Median(painted) / BenchTiming::Median(bare);
    const double memory = BenchTiming::Median(kyvPeak) - BenchTiming::Median(barePeak);
    if (!before.isEmpty())
        std::printf("before: painted passage / bare window, time: %.2f; peak memory %.1f MB, difference %.1f MB\n",
                    BenchTiming::Median(beforePainted) / BenchTiming::Median(bare), BenchTiming::Median(beforePeak),
                    BenchTiming::Median(beforePeak) - BenchTiming::Median(barePeak));
    std::printf("painted passage / bare window, time: %.2f %s\n", timeRatio, Goal(timeRatio, TimeGoal, "x").c_str());
    std::printf("peak memory: kyv %.1f MB  bare window %.1f MB  difference %.1f MB %s\n", BenchTiming::Median(kyvPeak),
                BenchTiming::Median(barePeak), memory, Goal(memory, MemoryGoalMB, " MB").c_str());
    const bool mainMet = BenchTiming::Median(mainWindow) < 1000;
    return mainMet && timeRatio <= TimeGoal && memory <= MemoryGoalMB ? 0 : 3;
}
