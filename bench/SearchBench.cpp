// Times the search engine on the King James module compiled by this build
// tree: single words, phrases, phrases with gaps, three-word Boolean queries
// and leading wildcards, each the median of several runs in process, with its target.
//
//   search_bench [runs] [MODULEDIR]
#include "bench/BenchTiming.h"
#include "bench/VerseModule.h"
#include "compiler/KjvModule.h"
#include "engine/DLLCallsSearch.h"
#include "engine/DLLSrch.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct TQuery {
    const char *kind;
    const char *text;
    bool phrase;
    double targetMs;
};

const TQuery Queries[] = {
    {"single word", "God", false, 1},
    {"single word", "faith", false, 1},
    {"single word", "the", false, 1},
    {"phrase", "in the beginning", true, 5},
    {"phrase", "the son of man", true, 5},
    {"three-word Boolean", "God & created & heaven", false, 5},
    {"three-word Boolean", "faith | hope | charity", false, 5},
    {"three-word Boolean", "lord @3 mercy ~ israel", false, 5},
    // Gaps: each "..." stands for any one word; the two ends are the
    // commonest word, so these are the dearest phrases the text allows.
    {"gap phrase", "the ... the", true, 50},
    {"gap phrase", "the ... ... ... the", true, 50},
    {"gap phrase", "the ... ... ... ... ... the", true, 50},
    {"gap phrase", "and ... of ... ... the", true, 50},
    {"leading wildcard", "*eth", false, 20},
    {"leading wildcard", "*ness", false, 20},
    {"infix wildcard", "*ight*", false, 20},
};

double MedianMilliseconds(const TQuery &query, int runs, int &found)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        TVerseListArray list;
        QElapsedTimer timer;
        timer.start();
        const int result = DLLSrch::DoSearch(QString::fromUtf8(query.text), list, query.phrase);
        times.push_back(timer.nsecsElapsed() / 1e6);
        found = result == DLLSrch::srFound ? list.value(0) : -1;
    }
    return BenchTiming::Median(std::move(times));
}

// The search-results window's work: the hit text of every verse that holds
// the word, built with the hits marked.
double HitTextMilliseconds(const char *word, int runs, int &built)
{
    TVerseListArray list;
    DLLSrch::DoSearch(QString::fromUtf8(word), list, false);
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        built = 0;
        QString text;
        QElapsedTimer timer;
        timer.start();
        for (int i = 1; i <= list.value(0); ++i)
            if (DLLCallsSearch::VerseSch(VSN, 0, list[i], {}, text, list, fmXref, true, true, {}) ==
                DLLCallsSearch::vsMatch)
                ++built;
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    return BenchTiming::Median(std::move(times));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 21;
    QString error;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : KjvModule::Folder(&error);
    if (folder.isEmpty()) {
        std::fprintf(stderr, "search_bench: no King James module: %s\n", qPrintable(error));
        return 1;
    }
    if (!VerseModule::OpenForSearch(folder, error)) {
        std::fprintf(stderr, "search_bench: %s\n", qPrintable(error));
        return 1;
    }
    // The first search of a module reads its word list into memory once.
    TVerseListArray warm;
    DLLSrch::DoSearch(QStringLiteral("God"), warm, false);
    int failures = 0;
    for (const TQuery &query : Queries) {
        int found = 0;
        const double ms = MedianMilliseconds(query, runs, found);
        const bool met = BenchTiming::Judge(ms < query.targetMs);
        failures += met ? 0 : 1;
        std::printf("search %-18s %-26s %6d verses  %8.3f ms median (target under %g ms)%s\n", query.kind,
                    (QStringLiteral("\"") + query.text + QStringLiteral("\"")).toUtf8().constData(), found, ms,
                    query.targetMs, met ? "" : "  MISSED");
    }
    const int hitRuns = std::max(1, runs / 4);
    int built = 0;
    const double hitMs = HitTextMilliseconds("God", hitRuns, built);
    std::printf("hit text of every verse with \"God\"   %6d verses  %8.3f ms median (target under 300 ms)%s\n", built,
                hitMs, BenchTiming::Judge(hitMs < 300) ? "" : "  MISSED");
    VerseModule::Close();
    return 0;
}
