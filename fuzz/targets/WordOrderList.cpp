// The word order list of the user's cache folder: the input as the list, the
// small valid module opened (its word files looked up in the list) and, when
// the list does not name them, checked and written into the list again, as
// every module open reads and rewrites it.
#include "engine/DLLVrsnCheck.h"
#include "fuzz/FuzzModule.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::Start();
    FuzzModule::Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString list = Fuzz::Put(Fuzz::Scratch(), QStringLiteral("WordOrder.Lst"), data, size);
    DLLVrsnCheck::SetOrderListFile(list, 0);
    FuzzGuard([&] { FuzzModule::Open(); });
    FuzzModule::Close();
    DLLVrsnCheck::SetOrderListFile(QString());
    Fuzz::EndInput();
    return 0;
}
