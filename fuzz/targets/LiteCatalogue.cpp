// The companion reader's catalogue "KYVLite.Ini" as the input ("@DATA@/" in
// it stands for the reader's data folder), beside a
// compiled module "fz" (the small module of the module targets) and a text
// note set "Com": the catalogue is made as the reader's start makes it (the
// scan keeps the file in step), every entry looked up by abbreviation, the
// module's database opened on first use, and the catalogue saved as it ends.
#include "fuzz/lite/FuzzLite.h"

#include "lite/data/core/DbConfiguration.h"
#include "lite/data/db/DataBase.h"

#include <QFile>

namespace {

const char *const ModuleFiles[] = {"Version.Dat", "Version.Ext", "TextNdx.Dat", "XrefNdx.Dat", "XrefNdxs.Dat",
                                   "Tokens.Dat",  "TextOpt.Dat", "Text.Dat",    "Xref.Dat"};

QString Ini() { return FuzzLite::DataFolder() + QStringLiteral("KYVLite.Ini"); }

void Read()
{
    DbConfiguration::TDBConfiguration catalogue;
    catalogue.GetModuleTitles();
    const QStringList abbreviations = catalogue.ModulesExternal;
    for (const QString &abbreviation : abbreviations + QStringList{QStringLiteral("FZ"), QStringLiteral("com_")}) {
        if (catalogue.FindModuleAbrExt(abbreviation)) {
            catalogue.GetModuleTitle();
            catalogue.GetModulePath();
            catalogue.GetModuleCode();
            catalogue.GetModuleNoteType();
        }
        catalogue.GetModuleIndex(abbreviation);
        catalogue.IsDictionary(abbreviation);
    }
    QString first;
    catalogue.FindFirstModule({1, 2, 3}, first);
    if (TDataBase *database = catalogue.GetDatabaseForModule(QStringLiteral("fz"), false))
        database->GetVerseText(1);
    for (int handle : {catalogue.GetDatabaseHandle(), 1000, 2001})
        catalogue.DatabaseForHandle(handle, false);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzLite::Start();
    for (const char *name : ModuleFiles) {
        const QString seed = QStringLiteral("corpus/module_") +
                             QString::fromLatin1(name).toLower().replace(QLatin1Char('.'), QLatin1Char('_')) +
                             QStringLiteral("/seed");
        FuzzLite::Put(FuzzLite::DataFolder() + QStringLiteral("fz/") + QLatin1String(name), FuzzLite::Source(seed));
    }
    FuzzLite::Put(FuzzLite::DataFolder() + QStringLiteral("Com00/v03000"),
                  "ModuleAbr=Com\r\nTitle=A Commentary on the Whole Bible\r\nNoteType=ntNTS\r\nRadix=50\r\n"
                  "ModuleCode=Notes\r\n");
    // KYV_FUZZ_SEED=FILE keeps the catalogue the first scan writes as a seed.
    const QString seed = qEnvironmentVariable("KYV_FUZZ_SEED");
    if (!seed.isEmpty()) {
        QFile::remove(Ini());
        FuzzLiteGuard([] { DbConfiguration::TDBConfiguration catalogue; });
        QFile made(Ini());
        if (made.open(QIODevice::ReadOnly))
            FuzzLite::Put(seed, made.readAll().replace(QFile::encodeName(FuzzLite::DataFolder()), "@DATA@/"));
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // "@DATA@/" stands for the data folder, which differs from run to run.
    QByteArray ini = FuzzLite::Bytes(data, size);
    ini.replace("@DATA@/", QFile::encodeName(FuzzLite::DataFolder()));
    FuzzLite::Put(Ini(), ini);
    FuzzLiteGuard(Read);
    FuzzLite::ResetLog();
    return 0;
}
