// lite_search_bench [MODULEDIR]: times the reader's search engine on the
// compiled King James module (by default the reader's fixture module of this
// build tree; lite_verse_bench makes it when it is missing). Each query runs
// once cold, then the median of 21 runs is reported against its target.
#include "lite/data/core/DBGlobal.h"
#include "lite/data/core/Global.h"
#include "lite/data/db/DBSearch.h"
#include "lite/data/db/DBVersionStaticData.h"
#include "lite/data/db/DataBase.h"
#include "lite/bench/LiteBenchFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString module = argc > 1 ? QString::fromLocal8Bit(argv[1]) : LiteBench::FixtureModule();
    // Boxes would wait for an answer; the bench reports on its own.
    Global::SetTracing(true);
    DBGlobal::InitializeGlobal();
    DBVersionStaticData::Initialize();
    TDataBase db;
    if (!db.Open(module)) {
        std::fprintf(stderr, "lite_search_bench: cannot open %s\n",
                     qPrintable(module));
        return 1;
    }
    struct Query {
        const char *text;
        bool phrase;
        double targetMs;
    };
    const Query queries[] = {
        {"love", false, 1},           {"LORD", false, 1},
        {"in the beginning", true, 10}, {"the son of man", true, 10},
        {"love & God | peace", false, 10}, {"love ~ hate", false, 10},
        {"love*", false, 30},         {"*ness", false, 30},
        {"l?ve", false, 30},          {"*ight*", true, 30},
    };
    constexpr int kRuns = 21;
    for (const Query &q : queries) {
        DBSearch::TSearchResult result;
        QElapsedTimer timer;
        timer.start();
        bool phrase = q.phrase;
        DBSearch::ExecuteSearch(db, QString::fromUtf8(q.text), 1, 31102, nullptr, phrase, result);
        const double coldMs = timer.nsecsElapsed() / 1e6;
        std::vector<double> runs;
        for (int i = 0; i < kRuns; ++i) {
            phrase = q.phrase;
            timer.restart();
            DBSearch::ExecuteSearch(db, QString::fromUtf8(q.text), 1, 31102, nullptr, phrase, result);
            runs.push_back(timer.nsecsElapsed() / 1e6);
        }
        std::sort(runs.begin(), runs.end());
        std::printf("search %-22s %s: %5d verses, median %.3f ms (target under %.0f ms), first run %.3f ms\n",
                    (QByteArray("\"") + q.text + "\"").constData(), q.phrase ? "phrase" : "words ",
                    result.Verses.value(0), runs[kRuns / 2], q.targetMs, coldMs);
    }
    return 0;
}
