// kyvbench compile DEF OUTDIR: compiles a module definition with its source
// files into OUTDIR and reports the time and the peak memory of the compile.
// With no command, kyvbench times the whole King James Bible from its source
// files to the finished module files, in a child process so that its peak
// memory is the compile's own.
#include "bench/Bench.h"
#include "bench/BenchTiming.h"

#include "compiler/BibleTextSource.h"
#include "compiler/KjvModule.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>

namespace Bench {

// Gives the highest resident memory the process has reached since it started, not what it holds
// now. The figure never falls, so work done earlier in the same process counts too.
double PeakMemoryMegabytes()
{
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    // Dividing by 1024.0 keeps the fraction: 262,400 kilobytes give 256.25.
    return usage.ru_maxrss / 1024.0;   // kilobytes on Linux
}

// All runs this in its child process and reads the figures back from standard output, so the
// wording and units of the two result lines must stay in step with its patterns.
int Compile(const QStringList &args)
{
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: kyvbench compile DEF OUTDIR\n");
        return 2;
    }
    QElapsedTimer timer;
    timer.start();
    // The clock spans this call alone; process start and the printing below are not timed.
    const KjvModule::TCompileResult result = KjvModule::CompileDef(args[0], args[1]);
    const double seconds = timer.nsecsElapsed() / 1e9;
    const QString logged = QStringLiteral("compile: %1 errors logged in %2\n")
                               .arg(result.ErrorLines.size())
                               .arg(result.ErrorLog);
    if (!result.Ok) {
        for (const QString &line : result.ErrorLines)
            std::fprintf(stderr, "%s\n", qPrintable(line));
        std::fprintf(stderr, "%s", qPrintable(logged));
        std::fprintf(stderr, "compile: failed: %s\n", qPrintable(result.Error));
        return 1;
    }
    std::printf("%s", qPrintable(logged));
    std::printf("compile: %.3f s\n", seconds);
    std::printf("compile peak memory: %.1f MB\n", PeakMemoryMegabytes());
    return 0;
}

int All(const QString &program)
{
    const QString tree = KjvModule::BuildTree();
    QString error;
    const QString text = tree + "/fixtures/kjv.txt";
    if (!KjvModule::WriteKjvText(text, &error)) {
        std::fprintf(stderr, "kyvbench: %s\n", qPrintable(error));
        return 1;
    }
    QTemporaryDir work;
    const QString source = work.filePath("source"), module = work.filePath("module");
    const auto written = BibleTextSource::WriteModuleSource(text, "KJV", source, "King James Version");
    if (!written.Ok) {
        std::fprintf(stderr, "kyvbench: %s\n", qPrintable(written.Error));
        return 1;
    }
    QProcess child;
    // WriteModuleSource names the definition after the abbreviation, so "KJV" above and "KJV.Def"
    // here must change together. The child is declared after the temporary folder and so is
    // destroyed before it: a compile still running is killed before its files are removed.
    child.start(program, {"compile", source + "/KJV.Def", module});
    // The wait is in milliseconds, ten minutes in all. It also returns false when the program
    // cannot be started.
    if (!child.waitForFinished(600000) || child.exitCode() != 0) {
        std::fprintf(stderr, "kyvbench: the King James compile failed\n%s",
                     child.readAllStandardError().constData());
        return 1;
    }
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    // The line "compile: 3 errors logged in ..." does not match the first pattern, which wants "
    // s" straight after the number; "compile: 1.234 s" does, and captures 1.234.
    static const QRegularExpression seconds("compile: ([0-9.]+) s"), memory("compile peak memory: ([0-9.]+) MB");
    const auto s = seconds.match(out), m = memory.match(out);
    if (!s.hasMatch() || !m.hasMatch()) {
        std::fprintf(stderr, "kyvbench: unexpected output from the compile: %s\n", qPrintable(out));
        return 1;
    }
    std::printf("King James Bible, source files to module files: %s s %s\n", qPrintable(s.captured(1)),
                BenchTiming::Target(s.captured(1).toDouble(), 2, "s").c_str());
    std::printf("King James Bible compile, peak memory: %s MB %s\n", qPrintable(m.captured(1)),
                BenchTiming::Target(m.captured(1).toDouble(), 300, "MB").c_str());
    return 0;
}

} // namespace Bench
