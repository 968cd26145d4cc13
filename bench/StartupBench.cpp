// kyv start-up (release build): from process start to the main window shown,
// to the first passage window opened and to that window's text painted, with
// the King James module already compiled and catalogued in the user data
// folder; each kyv run is followed by a run of bare_window (a bare Qt Widgets
// window painting 40 lines, bench/BareWindow.cpp), the floor the painted
// passage is set against.
//
// Each run is a fresh process on one prepared user data folder (the first,
// untimed kyv run catalogues the module and writes the configuration). The
// moments are taken from the lines the programs write to their logs as they
// go (kyv's Startup.Log: "TMdiForm.CM_Initialization" once the main window
// is shown, "Kyv: passage window opened", and "Kyv: passage painted" once the
// passage has painted; bare_window's "Bare: window painted"), which the bench
// watches for. No picture is made: both programs run with
// KYV_END_WHEN_PAINTED, write their peak resident memory (VmHWM) in the
// painted line and end there, so that time, memory and instructions are all
// of the start alone.
//
// The rounds run offscreen, and also on X11 (xcb) when a display is there
// ($DISPLAY: Xvfb with a window manager, as scripts/setup installs them, is
// a user's desktop without a screen), interleaved; both are printed, and the
// goals are judged on X11 (offscreen when there is no display). Printed: the
// wall times, median and worst (target under 1 s to the main window), and the
// painted passage against the bare window: at most 1.7 times its time, and
// its peak memory at most the bare window's + 15 MB.
//
// With --instructions, each program runs once on each platform under
// valgrind's cachegrind instead, and the instructions it ran to its painted
// moment are set against each other (at most 3 times the bare window's).
//
// KYV_BEFORE=PATH runs an earlier build's kyv in the same rounds, on a user
// data folder of its own prepared alike, and prints its figures beside
// today's (the goals are judged on today's). A build that does not log
// "Kyv: passage painted" is timed to its passage picture saved
// (KYV_PASSAGE_PICTURE), the picture included.
//
//   startup_bench [--instructions] [runs] [kyv-binary]
#include "bench/BenchTiming.h"
#include "bench/StartupRun.h"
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

using namespace StartupRun;

const QByteArray MainWindowShown = "TMdiForm.CM_Initialization";
const QByteArray PassageOpened = "Kyv: passage window opened";
const QByteArray PassagePainted = "Kyv: passage painted";
const QByteArray PassagePictureSaved = "Kyv: passage picture saved";
const QByteArray BarePainted = "Bare: window painted";
constexpr double TimeGoal = 1.7, InstructionGoal = 3.0, MemoryGoalMB = 15;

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

// The programs of one platform.
struct TPlatform {
    QString Title;        // "offscreen", "X11 (xcb, DISPLAY=:99)"
    TProgram Kyv, Bare, Before;
};

// The figures of one platform's rounds.
struct TFigures {
    std::vector<double> MainWindow, Passage, Painted, Bare, KyvPeak, BarePeak, BeforePainted, BeforePeak;
};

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


namespace {

// Prints one platform's timed figures; Judged: its goals count. True when
// they were met (or are not judged).
bool ReportTimes(const TPlatform &platform, const TFigures &f, bool judged, bool before)
{
    std::printf("%s%s:\n", qPrintable(platform.Title), judged ? " (the goals are judged here)" : "");
    Report("process start to the main window shown", f.MainWindow, judged ? 1000 : 0);
    Report("process start to the passage window opened", f.Passage, 0);
    Report("process start to the passage painted", f.Painted, 0);
    if (before)
        Report("before: process start to the passage painted", f.BeforePainted, 0);
    Report("bare window: process start to 40 lines painted", f.Bare, 0);
    const double timeRatio = BenchTiming::Median(f.Painted) / BenchTiming::Median(f.Bare);
    const double memory = BenchTiming::Median(f.KyvPeak) - BenchTiming::Median(f.BarePeak);
    if (before)
        std::printf("before: painted passage / bare window, time: %.2f; peak memory %.1f MB, difference %.1f MB\n",
                    BenchTiming::Median(f.BeforePainted) / BenchTiming::Median(f.Bare),
                    BenchTiming::Median(f.BeforePeak), BenchTiming::Median(f.BeforePeak) - BenchTiming::Median(f.BarePeak));
    std::printf("painted passage / bare window, time: %.2f %s\n", timeRatio,
                judged ? Goal(timeRatio, TimeGoal, "x").c_str() : "");
    std::printf("peak memory: kyv %.1f MB  bare window %.1f MB  difference %.1f MB %s\n", BenchTiming::Median(f.KyvPeak),
                BenchTiming::Median(f.BarePeak), memory, judged ? Goal(memory, MemoryGoalMB, " MB").c_str() : "");
    const bool mainMet = BenchTiming::Median(f.MainWindow) < 1000;
    return !judged || (mainMet && timeRatio <= TimeGoal && memory <= MemoryGoalMB);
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
    env.insert(QStringLiteral("KYV_END_WHEN_PAINTED"), QStringLiteral("1"));
    env.remove(QStringLiteral("KYV_DIALOG_ANSWERS"));
    env.remove(QStringLiteral("KYV_OPEN_PASSAGE"));
    env.remove(QStringLiteral("KYV_SCREEN_PICTURE"));
    env.remove(QStringLiteral("KYV_PASSAGE_PICTURE"));
    const QString display = env.value(QStringLiteral("DISPLAY"));

    std::vector<TPlatform> platforms;
    for (const QString &qpa : {QStringLiteral("offscreen"), QStringLiteral("xcb")}) {
        if (qpa == QStringLiteral("xcb") && display.isEmpty())
            continue;
        TPlatform platform;
        platform.Title = qpa == QStringLiteral("xcb") ? QStringLiteral("X11 (xcb, DISPLAY=") + display + u')'
                                                      : QStringLiteral("offscreen (no display)");
        QProcessEnvironment here = env;
        here.insert(QStringLiteral("QT_QPA_PLATFORM"), qpa);
        if (qpa != QStringLiteral("xcb"))
            here.remove(QStringLiteral("DISPLAY"));
        platform.Kyv = {kyv, {}, dataHome.path() + QStringLiteral("/Valdrune/Startup.Log"), here,
                        {{MainWindowShown}, {PassageOpened}, {PassagePainted}}};
        platform.Bare = {bareWindow, {dataHome.path() + QStringLiteral("/Bare.Log")},
                         dataHome.path() + QStringLiteral("/Bare.Log"), here, {{BarePainted}}};
        // An older build logs its painted moment only with its picture.
        platform.Before = platform.Kyv;
        platform.Before.Path = before;
        platform.Before.Log = beforeHome.path() + QStringLiteral("/Valdrune/Startup.Log");
        platform.Before.Moments.back().append(PassagePictureSaved);
        platform.Before.Environment.insert(QStringLiteral("XDG_DATA_HOME"), beforeHome.path());
        platform.Before.Environment.insert(QStringLiteral("KYV_PASSAGE_PICTURE"),
                                           beforeHome.path() + QStringLiteral("/kyv.png"));
        platforms.push_back(std::move(platform));
    }
    const size_t judged = platforms.size() - 1;
    std::printf("platforms: %s%s\n", qPrintable(platforms.front().Title),
                platforms.size() > 1 ? qPrintable(QStringLiteral(", ") + platforms.back().Title)
                                     : ", no X11 ($DISPLAY is not set)");

    TRun first;
    if (!RunOnce(platforms.front().Kyv, QString(), first) ||
        (!before.isEmpty() && !RunOnce(platforms.front().Before, QString(), first)))
        return 1;
    if (instructions) {
        bool met = true;
        for (size_t p = 0; p < platforms.size(); ++p) {
            const TPlatform &platform = platforms[p];
            TRun kyvCounted, bareCounted, beforeCounted;
            if (!RunOnce(platform.Kyv, dataHome.path() + QStringLiteral("/kyv.cg"), kyvCounted) ||
                !RunOnce(platform.Bare, dataHome.path() + QStringLiteral("/bare.cg"), bareCounted) ||
                (!before.isEmpty() &&
                 !RunOnce(platform.Before, beforeHome.path() + QStringLiteral("/kyv.cg"), beforeCounted)))
                return 1;
            const double ratio = kyvCounted.Instructions / bareCounted.Instructions;
            std::printf("%s%s:\n", qPrintable(platform.Title), p == judged ? " (the goal is judged here)" : "");
            if (!before.isEmpty())
                std::printf("instructions to the painted passage (cachegrind) before %.1f M  ratio %.2f\n",
                            beforeCounted.Instructions / 1e6, beforeCounted.Instructions / bareCounted.Instructions);
            std::printf("instructions to the painted passage (cachegrind) kyv %.1f M  bare window %.1f M  ratio %.2f %s\n",
                        kyvCounted.Instructions / 1e6, bareCounted.Instructions / 1e6, ratio,
                        p == judged ? Goal(ratio, InstructionGoal, "x").c_str() : "");
            met = met && (p != judged || ratio <= InstructionGoal);
        }
        return met ? 0 : 3;
    }
    std::vector<TFigures> figures(platforms.size());
    for (int i = 0; i < runs; ++i)
        for (size_t p = 0; p < platforms.size(); ++p) {
            TFigures &f = figures[p];
            TRun run, floor, earlier;
            if (!RunOnce(platforms[p].Kyv, QString(), run) || !RunOnce(platforms[p].Bare, QString(), floor))
                return 1;
            if (!before.isEmpty()) {
                if (!RunOnce(platforms[p].Before, QString(), earlier))
                    return 1;
                f.BeforePainted.push_back(earlier.Moments[2]);
                f.BeforePeak.push_back(earlier.PeakMB);
            }
            f.MainWindow.push_back(run.Moments[0]);
            f.Passage.push_back(run.Moments[1]);
            f.Painted.push_back(run.Moments[2]);
            f.Bare.push_back(floor.Moments[0]);
            f.KyvPeak.push_back(run.PeakMB);
            f.BarePeak.push_back(floor.PeakMB);
        }
    bool met = true;
    for (size_t p = 0; p < platforms.size(); ++p)
        met = ReportTimes(platforms[p], figures[p], p == judged, !before.isEmpty()) && met;
    return met ? 0 : 3;
}
