// The search query parser: the input, read as UTF-8, searched as words and as
// a phrase in the small valid module, through the routine the search window
// and the remote requests call.
#include "engine/DLLSrch.h"
#include "fuzz/FuzzModule.h"
#include "fuzz/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::Start();
    if (!FuzzModule::Open()) {
        std::fprintf(stderr, "fuzz: the module of the seeds in fuzz/corpus/module_*/ cannot be opened\n");
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString query = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    for (bool phrase : {false, true})
        FuzzGuard([&] {
            TVerseListArray list;
            DLLSrch::DoSearch(query, list, phrase);
        });
    Fuzz::EndInput();
    return 0;
}
