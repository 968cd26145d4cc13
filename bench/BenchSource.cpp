// kyvbench source TEXTFILE ABBREV OUTDIR: a Bible text in the form "bible -l0"
// prints becomes a module definition ABBREV.Def and its book files in OUTDIR.
#include "bench/Bench.h"

#include "compiler/BibleTextSource.h"

#include <cstdio>

namespace Bench {

int Source(const QStringList &args)
{
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: kyvbench source TEXTFILE ABBREV OUTDIR\n");
        return 2;
    }
    const auto result = BibleTextSource::WriteModuleSource(args[0], args[1], args[2]);
    if (!result.Ok) {
        std::fprintf(stderr, "source: %s\n", qPrintable(result.Error));
        return 1;
    }
    std::printf("source: %d books, %d verses written to %s\n", result.Books, result.Verses, qPrintable(args[2]));
    return 0;
}

} // namespace Bench
