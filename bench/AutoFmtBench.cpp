// The auto formatter's reference linker over the King James Bible: every
// verse's standard reference cited in a paragraph of its own, and one long
// paragraph holding a thousand citations, in milliseconds of CPU time.
//
//   autofmt_bench [MODULEDIR] [runs]
//
// Without a module folder the King James Bible compiled by this build tree's
// compiler is read (compiled first when it is not there yet).
#include "bench/BenchTiming.h"
#include "bench/VerseModule.h"
#include "engine/DLLCalls.h"
#include "engine/DLLHT.h"
#include "notes/AutoFmtRefs.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

// Paragraphs that did not come back with a link are counted in Unlinked.
double LinkEach(const QStringList &paragraphs, int &unlinked)
{
    unlinked = 0;
    const double start = BenchTiming::ThreadCpuMilliseconds();
    for (const QString &paragraph : paragraphs)
        if (!AutoFmt::HyperTextVerses(paragraph, 0, VSN, 0, 1, false).contains(QLatin1String("\\\\#")))
            ++unlinked;
    return BenchTiming::ThreadCpuMilliseconds() - start;
}

double LinkOne(const QString &paragraph, int &links)
{
    const double start = BenchTiming::ThreadCpuMilliseconds();
    links = int(AutoFmt::HyperTextVerses(paragraph, 0, VSN, 0, 1, false).count(QLatin1String("\\\\#")));
    return BenchTiming::ThreadCpuMilliseconds() - start;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int runs = 3;
    if (!VerseModule::OpenFromCommandLine(argc, argv, runs))
        return 1;
    DLLHT::InstallReferenceHooks();
    QStringList paragraphs;
    for (int n = 1; n <= VerseModule::TotalVerses(); ++n)
        paragraphs << QStringLiteral("see ") + DLLCalls::VrsToRef(VSN, 0, n, fmXrefStandard) + QStringLiteral(".");

    // About 30,000 characters: a thousand citations among plain words.
    QString longParagraph;
    for (int i = 0; i < 1000; ++i)
        longParagraph += QStringLiteral("as the text says in ") + paragraphs[(i * 31) % paragraphs.size()].mid(4) +
                         u' ';

    int unlinked = 0, links = 0;
    const std::vector<double> each = BenchTiming::WarmRuns(runs, [&] { return LinkEach(paragraphs, unlinked); });
    std::printf("%lld paragraphs of one citation: %.1f ms of CPU time (fastest of %zu runs; median %.1f ms; %d "
                "unlinked)\n",
                static_cast<long long>(paragraphs.size()), BenchTiming::Fastest(each), each.size(),
                BenchTiming::Median(each), unlinked);
    const std::vector<double> one = BenchTiming::WarmRuns(runs, [&] { return LinkOne(longParagraph, links); });
    std::printf("one paragraph of %lld characters: %.1f ms of CPU time (fastest of %zu runs; median %.1f ms; %d "
                "links)\n",
                static_cast<long long>(longParagraph.size()), BenchTiming::Fastest(one), one.size(),
                BenchTiming::Median(one), links);
    VerseModule::Close();
    return 0;
}
