// Resolves every one-token reference and every chapter range of the King
// James Bible through the engine's passage parser and prints the times in
// milliseconds.
//
//   engine_reference_bench [MODULEDIR] [runs]
//
// Without a module folder the King James Bible compiled by this build tree's
// compiler is read (compiled first when it is not there yet).
#include "bench/BenchTiming.h"
#include "bench/VerseModule.h"
#include "engine/BibleDat.h"
#include "engine/DLLCalls.h"
#include "engine/DLLHT.h"
#include "engine/DLLInit.h"
#include "engine/DLLVrsn.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <vector>

using BenchTiming::Median;
using BenchTiming::ThreadCpuMilliseconds;

namespace {

// Milliseconds of CPU time to parse every reference; Failed counts those
// that did not come back as their own verse.
double ParseAll(const QStringList &references, int &failed)
{
    failed = 0;
    const double start = ThreadCpuMilliseconds();
    for (int i = 0; i < references.size(); ++i)
        if (DLLHT::Parse(references[i]) != 0 || DLLInit::CurrentRef.verse_no != i + 1)
            ++failed;
    return ThreadCpuMilliseconds() - start;
}

double RangeAll(const QStringList &chapters, int &failed)
{
    failed = 0;
    const double start = ThreadCpuMilliseconds();
    for (const QString &chapter : chapters) {
        int first = 0, last = 0;
        if (DLLHT::_GetRange(VSN, 0, chapter, first, last) != 0)
            ++failed;
    }
    return ThreadCpuMilliseconds() - start;
}

void Report(const char *what, int count, const std::vector<double> &times, int failed)
{
    std::printf("%d %s: %.1f ms of CPU time (fastest of %zu runs; median %.1f ms; %d failed)\n", count, what,
                BenchTiming::Fastest(times), times.size(), Median(times), failed);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int runs = 7;
    if (!VerseModule::OpenFromCommandLine(argc, argv, runs))
        return 1;
    DLLHT::InstallReferenceHooks();
    QStringList references, chapters;
    for (int n = 1; n <= VerseModule::TotalVerses(); ++n) {
        references << DLLCalls::VrsToRef(VSN, 0, n, fmXref);
        if (DLLInit::CurrentRef.verse == 1)
            chapters << DLLVrsn::MdsPtr->Version->GetBookAbr(DLLInit::CurrentRef.book) + u' ' +
                            QString::number(DLLInit::CurrentRef.chapter);
    }
    int failed = 0;
    Report("one-token references", int(references.size()),
           BenchTiming::WarmRuns(runs, [&] { return ParseAll(references, failed); }), failed);
    Report("chapter ranges", int(chapters.size()),
           BenchTiming::WarmRuns(runs, [&] { return RangeAll(chapters, failed); }), failed);
    VerseModule::Close();
    return 0;
}
