// A module folder of an old compiler: up to a line "=====" the input is its
// "Version.Dat" (the version 6 or 7 record), the rest its "Id.Dat" (version
// 6 only; no marker, no file). The record is loaded as the engine loads a
// module's version record, which converts the old one, and the result read:
// books, chapters, hot tokens. Seeds (KYV_FUZZ_SEED=FOLDER writes them): the
// standard Bible's record as version 7 (scrambled) and as version 6 with its
// Id.Dat.
#include "compiler/BMMkVr.h"
#include "engine/BibleDat.h"
#include "engine/Legacy.h"
#include "fuzz/FuzzSupport.h"
#include "testing/LegacyRecords.h"

#include <QFile>

namespace {

using namespace Legacy;
using namespace Legacy::Offset;

QString Folder() { return Fuzz::Scratch() + QStringLiteral("Legacy/"); }

TVersion7 StandardRecord(int version)
{
    TVersion7 r = LegacyRecords::StandardBible(version, 100, QStringLiteral("word"));
    r.SetFlag(lfStrongs, true);
    r.SetWord(StrongsBase, 31200);
    r.SetShort(ModuleAbr, 32, QStringLiteral("LU"));
    r.SetShort(Title, 49, QStringLiteral("Luther Bibel 1912"));
    return r;
}

using LegacyRecords::Scrambled;

void Read()
{
    TDBControl control;
    if (!control.VersionLoad(Folder(), Folder()))
        return;
    control.To_String();
    for (int x = 0; x <= 128; ++x) {
        control.GetHotTokens(x);
        control.GetHotTokensCase(x);
    }
    for (int b = 0; b <= 67; ++b) {
        control.GetBooks(b);
        control.GetBookAbr(b);
        control.GetBookIndex(b);
        control.GetBookChapterIndex(b);
    }
    for (int c = 0; c <= 1190; ++c)
        control.GetVersesPerChapter(c);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::Start();
    BMMkVr::InstallEngineHooks();
    // The other files of the folder, one byte each: an opening reaches the record.
    for (const char *name : {"Text.Dat", "TextNdx.Dat", "TextOpt.Dat", "Tokens.Dat", "Xref.Dat", "XrefNdx.Dat"})
        Fuzz::Put(Folder(), QLatin1String(name), QByteArray("x"));
    const QString seeds = qEnvironmentVariable("KYV_FUZZ_SEED");
    if (!seeds.isEmpty()) {
        Fuzz::Put(seeds + QLatin1Char('/'), QStringLiteral("version7"), Scrambled(StandardRecord(7), 0x5A));
        Fuzz::Put(seeds + QLatin1Char('/'), QStringLiteral("version6"),
                  StandardRecord(6).Bytes + "\n=====\nLV12-Luther_1912\r\n");
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> parts = Fuzz::Parts(data, size, 2);
    Fuzz::Put(Folder(), QStringLiteral("Version.Dat"), parts[0]);
    const bool id = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)).contains("\n=====\n");
    if (id)
        Fuzz::Put(Folder(), QStringLiteral("Id.Dat"), parts[1]);
    else
        QFile::remove(Folder() + QStringLiteral("Id.Dat"));
    FuzzGuard(Read);
    Fuzz::EndInput();
    return 0;
}
