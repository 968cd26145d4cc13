// The extra module folders that module discovery scans: up to a line "====="
// the input is User.Ini (its section [KyvRefWk.Lst]), the rest the old list
// file "KyvRefWk.Lst" of the user data folder (there only when that part is
// not empty), which the first read moves into User.Ini. The list is read as
// the start reads it, saved and read again: it must come back as it was.
// Seeds (KYV_FUZZ_SEED=FOLDER writes them): a User.Ini with three folders,
// and an old list file beside a User.Ini without the section.
#include "core/KyvTypes.h"
#include "fuzz/FuzzSupport.h"
#include "shell/Reconfigure.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>

namespace {

void Read()
{
    QStringList folders;
    Reconfigure::LoadAdditionalKYVDirectories(folders);
    // The reading stops at the first empty folder: only the ones before it
    // are the list.
    const qsizetype empty = folders.indexOf(QString());
    if (empty >= 0)
        folders.resize(empty);
    if (!Reconfigure::SaveAdditionalKYVDirectories(folders))
        return;
    QStringList again;
    Reconfigure::LoadAdditionalKYVDirectories(again);
    if (again != folders) {
        std::fprintf(stderr, "fuzz: the extra module folders do not come back from User.Ini\n");
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::Start();
    const QString seeds = qEnvironmentVariable("KYV_FUZZ_SEED");
    if (!seeds.isEmpty()) {
        Fuzz::Put(seeds + QLatin1Char('/'), QStringLiteral("ini"),
                  QByteArray("[Install]\r\nLanguage=Eng\r\n[KyvRefWk.Lst]\r\n0=/media/disc/kyvrefwk/\r\n"
                             "1=/home/ruth/Study Modules/\r\n2=/srv/shared/\u00c9tudes/\r\n[Registry]\r\n"
                             "ScanForKyvCD=0\r\n"));
        Fuzz::Put(seeds + QLatin1Char('/'), QStringLiteral("old-list"),
                  QByteArray("[Install]\r\nLanguage=Eng\r\n\n=====\n/media/disc/kyvrefwk/\r\n\r\n"
                             "  /home/ruth/Study Modules/  \r\n/srv/shared/Etudes\n"));
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> parts = Fuzz::Parts(data, size, 2);
    Fuzz::Put(KyvTypes::UDPath, QStringLiteral("User.Ini"), parts[0]);
    const QString oldList = KyvTypes::UDPath + Reconfigure::OldListName;
    if (parts[1].isEmpty())
        QFile::remove(oldList);
    else
        Fuzz::Put(KyvTypes::UDPath, Reconfigure::OldListName, parts[1]);
    FuzzGuard(Read);
    Fuzz::EndInput();
    return 0;
}
