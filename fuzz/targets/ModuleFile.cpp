// One file of a compiled module folder (KYV_FUZZ_FILE names it) replaced by the
// input, the others valid: the module is opened as the current Bible and read
// whole, as the program reads it. The word replacement list "Replace.Lst",
// which the small module lacks, is there only while its input is.
#include "fuzz/FuzzModule.h"
#include "fuzz/FuzzSupport.h"

#include <QFile>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::Start();
    FuzzModule::Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString name = QStringLiteral(KYV_FUZZ_FILE);
    const QString folder = FuzzModule::Folder();
    Fuzz::Put(folder, name, data, size);
    FuzzGuard([&] {
        if (FuzzModule::Open())
            FuzzModule::ReadAll();
    });
    FuzzModule::Close();
    // A file the small module does not have (Replace.Lst) goes again.
    if (FuzzModule::Original(name).isEmpty())
        QFile::remove(folder + name);
    else
        Fuzz::Put(folder, name, FuzzModule::Original(name));
    Fuzz::EndInput();
    return 0;
}
