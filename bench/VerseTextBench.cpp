// Reads every verse of the King James Bible as marked-up text, the way the
// text windows ask for it, and prints the time in milliseconds.
//
//   engine_verse_bench [MODULEDIR] [runs]
//
// Without a module folder the King James Bible compiled by this build tree's
// compiler is read (compiled first when it is not there yet).
#include "bench/BenchTiming.h"
#include "bench/VerseModule.h"
#include "engine/DLLCallsHT.h"
#include "engine/DLLVTxt.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using BenchTiming::Median;
using BenchTiming::ThreadCpuMilliseconds;

namespace {

// Milliseconds of CPU time to build every verse in Format; Characters gets
// the text's length.
double ReadAll(TFormatType format, qint64 &characters)
{
    const int total = VerseModule::TotalVerses();
    characters = 0;
    const double start = ThreadCpuMilliseconds();
    QString text;
    for (int n = 1; n <= total; ++n) {
        DLLVTxt::VerseTxt(VSN, 0, n, {}, text, format);
        characters += text.size();
    }
    return ThreadCpuMilliseconds() - start;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int runs = 7;
    if (!VerseModule::OpenFromCommandLine(argc, argv, runs))
        return 1;
    DLLCalls::HTClr();
    DLLCalls::HTSelect(DLLCalls::Kinds({DLLCalls::stVerseText}));
    for (const auto &[format, name] : {std::pair{fmText, "marked-up text with verse numbers"},
                                       std::pair{fmRawNothing, "raw text"}}) {
        qint64 characters = 0;
        const std::vector<double> times = BenchTiming::WarmRuns(runs, [&] { return ReadAll(format, characters); });
        std::printf("all %d verses as %s: %.1f ms of CPU time (fastest of %d runs; median %.1f ms; %lld characters)\n",
                    VerseModule::TotalVerses(), name, BenchTiming::Fastest(times), runs, Median(times),
                    static_cast<long long>(characters));
    }
    VerseModule::Close();
    return 0;
}
