// The audio Bible's timing list (the text source of its control file, one
// verse a line: "Ge 1:2 0:12.250") as the input, built into a control file
// as the runner's "Create Audio Control File" builds it, references read in
// the small module's numbering. A control file the build writes must read
// back whole, holding the values of 31,103 verses.
// Seeds (KYV_FUZZ_SEED=FOLDER writes them): the first verses of Genesis with
// their times, a chapter's start, and the closing pseudo verse.
#include "core/KyvTypes.h"
#include "fuzz/FuzzModule.h"
#include "fuzz/FuzzSupport.h"
#include "textwin/BmAudio.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>

namespace {

QString Folder() { return Fuzz::Scratch() + QStringLiteral("Timing/"); }

void Build(const QString &source)
{
    const QString control = Folder() + QStringLiteral("Av.Ctl");
    QFile::remove(control);
    if (!BmAudio::BuildAudioControlFile(source, control, KyvTypes::CurrentBibleVersion, [](const QString &) {}))
        return;
    QList<qint16> values;
    if (BmAudio::ReadAudioControlFile(control, values) != BmAudio::TControlRead::Ok ||
        values.size() != BmAudio::kAudioValues) {
        std::fprintf(stderr, "fuzz: a control file the build wrote does not read back\n");
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::Start();
    FuzzModule::Start();
    if (!FuzzModule::Open()) {
        std::fprintf(stderr, "fuzz: the small module does not open\n");
        std::abort();
    }
    const QString seeds = qEnvironmentVariable("KYV_FUZZ_SEED");
    if (!seeds.isEmpty()) {
        Fuzz::Put(seeds + QLatin1Char('/'), QStringLiteral("genesis"),
                  QByteArray("Ge 1:1 0:00.000\r\nGe 1:2 0:07.125\r\nGe 1:3 0:15.500\r\nGe 1:4 21.750\r\n"
                             "Ge 2:1 0:00.000\r\nGe 2:2 1:02.5\r\n"));
        Fuzz::Put(seeds + QLatin1Char('/'), QStringLiteral("end"),
                  QByteArray("Ge 1:1 0:00.000\nGe 1:2 0:03.000\nRe 22:22 0:09.000\n"));
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString source = Fuzz::Put(Folder(), QStringLiteral("Timing.Txt"), data, size);
    FuzzGuard([&] { Build(source); });
    FuzzModule::Forget();
    Fuzz::EndInput();
    return 0;
}
