// Verse-list files: the input as "Fuzz.Lst" read into the user verse list
// in the small valid module, as the import of the verse-list dialog reads
// it, then written and read again. A list of verses in order, each with a
// reference text that reads back as the verse, must come back from its own
// file unchanged.
#include "engine/DLLCalls.h"
#include "engine/DLLHT.h"
#include "fuzz/FuzzModule.h"
#include "fuzz/FuzzSupport.h"
#include "search/Vlform.h"

#include <cstdio>
#include <cstdlib>

namespace {

bool WritableInOrder(const TVerseListArray &list)
{
    for (int i = 1; i < list.size(); ++i) {
        if (list[i] < 1 || (i > 1 && list[i] <= list[i - 1]))
            return false;
        // The writer names each verse by its reference text: a module whose
        // texts do not read back (no book names) cannot keep its list.
        if (DLLCalls::ReferencePassageToVerseNumber(VSN, 0, DLLCalls::VrsToRef(VSN, 0, list[i], fmXref)) != list[i])
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::Start();
    if (!FuzzModule::Open()) {
        std::fprintf(stderr, "fuzz: the module of the seeds in fuzz/corpus/module_*/ cannot be opened\n");
        std::abort();
    }
    DLLHT::InstallReferenceHooks();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = Fuzz::Put(Fuzz::Scratch(), QStringLiteral("Fuzz.Lst"), data, size);
    const QString copy = Fuzz::Scratch() + QStringLiteral("Copy.Lst");
    FuzzGuard([&] {
        KyvTypes::UserVerseList = {0};
        if (!Vlform::VLGet(path, false))
            return;
        const TVerseListArray read = KyvTypes::UserVerseList;
        if (read.isEmpty() || read[0] != read.size() - 1) {
            std::fprintf(stderr, "verse list read with a wrong count\n");
            std::abort();
        }
        if (!WritableInOrder(read) || !Vlform::VLPut(copy, false, read, QStringLiteral("title")))
            return;
        KyvTypes::UserVerseList = {0};
        if (!Vlform::VLGet(copy, false) || KyvTypes::UserVerseList != read) {
            std::fprintf(stderr, "verse list read from its own file differs\n");
            std::abort();
        }
    });
    Fuzz::EndInput();
    return 0;
}
