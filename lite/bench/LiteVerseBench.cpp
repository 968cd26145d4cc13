// lite_verse_bench [MODULEDIR]: opens the compiled King James module with the
// reader's own data layer and reads all 31102 verses as internal text. Without
// an argument it uses the reader's fixture module of this build tree, making
// it first with Kyv's tools (as processes) when it is missing.
#include "lite/data/core/DBGlobal.h"
#include "lite/data/core/Debug.h"
#include "lite/data/core/Global.h"
#include "lite/data/db/DBVersionStaticData.h"
#include "lite/data/db/DataBase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include <cstdio>
#include <ctime>

namespace {

QString FixtureModule()
{
    const QString module = QStringLiteral(LITE_FIXTURES_DIR "/KJV");
    if (QFileInfo::exists(module + "/Text.Dat"))
        return module;
    QProcess cmake;
    cmake.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    cmake.start(QStringLiteral(LITE_CMAKE_COMMAND),
                {"-DKYVBENCH=" LITE_KYVBENCH, "-DDATA_DIR=" LITE_SOURCE_DIR "/lite/tests/data",
                 "-DOUT_DIR=" LITE_FIXTURES_DIR, "-P", LITE_SOURCE_DIR "/lite/tests/Fixtures.cmake"});
    cmake.waitForFinished(-1);
    return module;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString module = argc > 1 ? QString::fromLocal8Bit(argv[1]) : FixtureModule();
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
        const QString text = db.GetVerseText(n);
        characters += text.size();
        for (const QChar c : text)
            digest = (digest ^ c.unicode()) * 1099511628211ull;
    }
    const double readMs = timer.nsecsElapsed() / 1e6;
    const double readCpuMs = double(std::clock() - cpuStart) * 1000.0 / CLOCKS_PER_SEC;
    std::printf("open KJV module: %.2f ms (target under 20 ms)\n", openMs);
    std::printf("read all %d verses as internal text: %.1f ms (target under 100 ms), %lld characters, digest %016llx\n",
                verses, readMs, static_cast<long long>(characters), static_cast<unsigned long long>(digest));
    // Processor time: on a busy machine the elapsed time also holds waiting.
    std::printf("read all verses, processor time: %.1f ms\n", readCpuMs);
    return 0;
}
