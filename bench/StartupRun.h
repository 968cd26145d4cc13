#pragma once
// One measured start of a program for startup_bench (and its own test): the
// process is started, the lines it writes to its log as it goes are watched
// for, and at its last moment the figures are taken: the time since the
// process started, its peak resident memory (VmHWM, as the program gives it
// in its line when it ends there, KYV_END_WHEN_PAINTED, else read from /proc)
// and, under valgrind's cachegrind, the instructions it ran.
#include <QFile>
#include <QElapsedTimer>
#include <QProcess>

#include <cstdio>
#include <vector>

namespace StartupRun {

constexpr int TimeoutMs = 120000;
constexpr int ValgrindTimeoutMs = 600000;

// One program to run: where it logs and the moments to wait for; a moment is
// any of its lines (an older build logs its painted moment after its picture).
struct TProgram {
    QString Path;
    QStringList Arguments;
    QString Log;
    QProcessEnvironment Environment;
    QList<QByteArrayList> Moments;
};

struct TRun {
    std::vector<double> Moments;   // ms from process start, -1 while not seen
    double PeakMB = -1;            // VmHWM at the last moment
    double Instructions = -1;      // under cachegrind only
};

inline QByteArray ReadLog(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The peak resident memory of a running process in MB, -1 when unknown.
inline double PeakMB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return -1;
}

// The peak memory a program wrote after its moment's line ("...; peak memory
// N kB"), in MB; -1 when it wrote none.
inline double LoggedPeakMB(const QByteArray &log, const QByteArray &moment)
{
    const qsizetype at = log.indexOf(moment);
    if (at < 0)
        return -1;
    const QByteArray line = log.mid(at, log.indexOf('\n', at) - at);
    const qsizetype peak = line.indexOf("; peak memory ");
    if (peak < 0)
        return -1;
    bool ok = false;
    const double kb = line.mid(peak + 14).split(' ').value(0).toDouble(&ok);
    return ok ? kb / 1024 : -1;
}

// The instructions a cachegrind output file counted, -1 when it has none.
inline double CachegrindInstructions(const QString &path)
{
    const QByteArray text = ReadLog(path);
    const qsizetype at = text.lastIndexOf("\nsummary:");
    if (at < 0)
        return -1;
    return text.mid(at + 9, text.indexOf('\n', at + 1) - at - 9).trimmed().split(' ').value(0).toDouble();
}

// The first of a moment's lines the log holds, empty for none.
inline QByteArray SeenLine(const QByteArray &log, const QByteArrayList &moment)
{
    for (const QByteArray &line : moment)
        if (log.contains(line))
            return line;
    return {};
}

// One process; false when a moment was not seen in time (a figure that was
// not measured fails the bench). ValgrindOut: the cachegrind output file the
// run is to write, empty for a run without valgrind.
inline bool RunOnce(const TProgram &program, const QString &valgrindOut, TRun &run)
{
    QFile::remove(program.Log);
    run = TRun();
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
    // as a figure. A program that ends at its last moment is read once more.
    const qint64 graceMs = valgrindOut.isEmpty() ? 5000 : 120000;
    qint64 firstSeen = -1;
    int seen = 0;
    QByteArray lastLine;
    bool endsItself = false;
    for (bool running = true; timer.elapsed() < timeout;) {
        running = process.state() != QProcess::NotRunning;
        const QByteArray text = ReadLog(program.Log);
        for (int m = 0; m < program.Moments.size(); ++m) {
            const QByteArray line = SeenLine(text, program.Moments[m]);
            if (run.Moments[size_t(m)] < 0 && !line.isEmpty()) {
                run.Moments[size_t(m)] = timer.nsecsElapsed() / 1e6;
                ++seen;
                if (m == program.Moments.size() - 1)
                    lastLine = line;
            }
        }
        if (seen == program.Moments.size()) {
            run.PeakMB = LoggedPeakMB(text, lastLine);
            endsItself = run.PeakMB >= 0;
            if (!endsItself)
                run.PeakMB = PeakMB(process.processId());
            break;
        }
        if (!running)
            break;
        if (seen > 0 && firstSeen < 0)
            firstSeen = timer.elapsed();
        if (firstSeen >= 0 && timer.elapsed() - firstSeen > graceMs)
            break;
        // Waits a moment and takes in what the program has written, so its pipe never fills.
        process.waitForReadyRead(1);
    }
    // A program that ends at its moment is waited for (valgrind writes its
    // counts as it ends); one that goes on is asked to close at once.
    if (!endsItself || !process.waitForFinished(valgrindOut.isEmpty() ? 5000 : 60000))
        process.terminate();
    if (!process.waitForFinished(valgrindOut.isEmpty() ? 30000 : 120000)) {
        process.kill();
        process.waitForFinished(5000);
    }
    if (seen < program.Moments.size()) {
        for (int m = 0; m < program.Moments.size(); ++m)
            if (run.Moments[size_t(m)] < 0)
                std::fprintf(stderr, "startup_bench: %s has no line \"%s\"; output:\n%s\nLog:\n%s\n",
                             qPrintable(program.Log), program.Moments[m].join(" / ").constData(),
                             process.readAll().constData(), ReadLog(program.Log).constData());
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

} // namespace StartupRun
