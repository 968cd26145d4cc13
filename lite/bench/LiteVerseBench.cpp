// lite_verse_bench [MODULEDIR]: opens the compiled King James module with the
// reader's own data layer and reads all its verses as internal text. Without
// an argument it uses the reader's fixture module of the build tree it runs
// from, making it first with Kyv's tools (as processes) when it is missing.
#include "lite/data/core/DBGlobal.h"
#include "lite/data/core/Debug.h"
#include "lite/data/core/Global.h"
#include "lite/data/db/DBVersionStaticData.h"
#include "lite/data/db/DataBase.h"
#include "lite/bench/LiteBenchFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include <cstdio>
#include <ctime>


int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString module = argc > 1 ? QString::fromLocal8Bit(argv[1]) : LiteBench::FixtureModule();
    if (module.isEmpty()) {
        std::fprintf(stderr, "lite_verse_bench: the fixture module could not be made under %s\n",
                     qPrintable(LiteBench::FixturesDir()));
        return 1;
    }
    // Boxes would wait for an answer; the bench reports on its own.
    Global::SetTracing(true);
    DBGlobal::InitializeGlobal();
    DBVersionStaticData::Initialize();

    QElapsedTimer timer;
    timer.start();
    TDataBase db;
    if (!db.Open(module)) {
        std::fprintf(stderr, "lite_verse_bench: cannot open %s\n", qPrintable(module));
        return 1;
    }
    const double openMs = timer.nsecsElapsed() / 1e6;
    timer.restart();
    const std::clock_t cpuStart = std::clock();
    qint64 characters = 0;
    // A digest of every verse's text: a faster reading must give the same figure.
    // (FNV-1a over the UTF-16 code units: the same on every run.)
    quint64 digest = 14695981039346656037ull;
    const int verses = db.Version.TotalVerses();
    for (int n = 1; n <= verses; ++n) {
        QString text;
        try {
            text = db.GetVerseText(n);
        } catch (const SystemError &e) {
            // A module that holds only part of the Bible, or a damaged one: say where.
            std::fprintf(stderr, "lite_verse_bench: verse %d of %s (%d verses): %s\n", n, qPrintable(module), verses,
                         qPrintable(e.Cause().isEmpty() ? e.Message() : e.Cause()));
            return 1;
        }
        characters += text.size();
        for (const QChar c : text)
            digest = (digest ^ c.unicode()) * 1099511628211ull;
    }
    const double readMs = timer.nsecsElapsed() / 1e6;
    const double readCpuMs = double(std::clock() - cpuStart) * 1000.0 / CLOCKS_PER_SEC;
    const QString name = db.Version.ModuleAbr().isEmpty() ? QFileInfo(module).fileName() : db.Version.ModuleAbr();
    std::printf("open %s module: %.2f ms (target under 20 ms)\n", qPrintable(name), openMs);
    std::printf("read all %d verses as internal text: %.1f ms (target under 100 ms), %lld characters, digest %016llx\n",
                verses, readMs, static_cast<long long>(characters), static_cast<unsigned long long>(digest));
    // Processor time: on a busy machine the elapsed time also holds waiting.
    std::printf("read all verses, processor time: %.1f ms\n", readCpuMs);
    return 0;
}
