// Opens a compiled Bible and reads Genesis 1:1, again and again in one
// process, and prints the time of the first opening (which also pays for
// what a process sets up once) and of the later ones.
//
//   engine_open_bench [MODULEDIR] [runs]
//
// Without a module folder the King James Bible compiled by this build tree's
// compiler is opened (compiled first when it is not there yet).
#include "bench/BenchTiming.h"
#include "bench/VerseModule.h"
#include "engine/DLLVTxt.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using BenchTiming::Median;
using BenchTiming::ThreadCpuMilliseconds;

namespace {

struct TOpening {
    double cpu = 0, wall = 0;
};

// Opens Folder, reads verse 1 and closes the module again.
bool OpenOnce(const QString &folder, TOpening &time)
{
    QElapsedTimer wall;
    wall.start();
    const double cpu = ThreadCpuMilliseconds();
    QString why, text;
    const bool opened = VerseModule::Open(folder, why) &&
                        DLLVTxt::VerseTxt(VSN, 0, 1, {}, text, fmRawNothing) == DLLVTxt::vtBuilt;
    time.cpu = ThreadCpuMilliseconds() - cpu;
    time.wall = wall.nsecsElapsed() / 1e6;
    VerseModule::Close();
    if (!opened)
        std::fprintf(stderr, "engine_open_bench: %s\n", qPrintable(why.isEmpty() ? folder + ": no verse 1" : why));
    return opened;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int runs = 21;
    const QString folder = VerseModule::FolderFromCommandLine(argc, argv, runs, 21);
    if (folder.isEmpty())
        return 1;
    TOpening first;
    if (!OpenOnce(folder, first))
        return 1;
    std::vector<double> cpu, wall;
    for (int r = 0; r < runs; ++r) {
        TOpening time;
        if (!OpenOnce(folder, time))
            return 1;
        cpu.push_back(time.cpu);
        wall.push_back(time.wall);
    }
    std::printf("open the module and read Gen 1:1, first in the process: %.2f ms of CPU time (%.2f ms elapsed)\n",
                first.cpu, first.wall);
    std::printf("open the module and read Gen 1:1 again: %.2f ms of CPU time (median of %d; fastest %.2f ms; "
                "median elapsed %.2f ms) %s\n",
                Median(cpu), runs, *std::min_element(cpu.begin(), cpu.end()), Median(wall),
                BenchTiming::Target(Median(cpu), 2, "ms").c_str());
    return 0;
}
