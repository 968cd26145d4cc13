// One file of the catalogue (KYV_FUZZ_FILE: "Bible.Ctl" or "Bible.Ext")
// replaced by the input, the other one valid: the catalogue is loaded as the
// start-up loads it, sorted for the listing, and every entry's fields read.
#include "core/KyvTypes.h"
#include "engine/BibleFil.h"
#include "fuzz/FuzzCatalogue.h"
#include "fuzz/FuzzSupport.h"

#include <QFile>

namespace {

QByteArray &Other()
{
    static QByteArray bytes;
    return bytes;
}

const QString Name = QStringLiteral(KYV_FUZZ_FILE);
const QString OtherName = Name == QLatin1String("Bible.Ctl") ? QStringLiteral("Bible.Ext") : QStringLiteral("Bible.Ctl");

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::Start();
    FuzzCatalogue::SetFolders(Fuzz::Scratch() + QStringLiteral("catalogue/"));
    QFile other(Fuzz::SourcePath(QStringLiteral("corpus/catalogue_") + OtherName.mid(6).toLower() +
                                 QStringLiteral("/seed")));
    if (other.open(QIODevice::ReadOnly))
        Other() = other.readAll();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString folder = FuzzCatalogue::UserData();
    QFile::remove(folder + QStringLiteral("Bible.Win"));
    Fuzz::Put(folder, OtherName, Other());
    Fuzz::Put(folder, Name, data, size);
    FuzzGuard([&] {
        TBibleCtl catalogue;
        catalogue.FileLoad(folder);
        catalogue.BibleControlSort();
        for (TModuleHandle handle = -1; catalogue.GetNextModuleHandle(handle);) {
            catalogue.SetModuleHandle(handle);
            catalogue.GetModuleAbr();
            catalogue.GetModuleTitle();
            catalogue.GetModulePath();
            catalogue.EndAccess();
        }
    });
    Fuzz::EndInput();
    return 0;
}
