// kyvbench open MODULEDIR: opens a compiled Bible, reads Genesis 1:1 and
// exits, printing the verse as "verses" does. With process start and exit
// it measures what every request that opens a module pays.
#include "bench/Bench.h"
#include "bench/VerseModule.h"
#include "engine/DLLVTxt.h"
#include "engine/MarkupCodes.h"

#include <cstdio>

namespace Bench {

int Open(const QStringList &args)
{
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: kyvbench open MODULEDIR\n");
        return 2;
    }
    QString why;
    if (!VerseModule::Open(args[0], why)) {
        std::fprintf(stderr, "open: %s\n", qPrintable(why));
        return 1;
    }
    QString text;
    const bool built = DLLVTxt::VerseTxt(VSN, 0, 1, {}, text, fmRawNothing) == DLLVTxt::vtBuilt;
    VerseModule::Close();
    if (!built) {
        std::fprintf(stderr, "open: verse 1 cannot be built\n");
        return 1;
    }
    std::printf("1\t%s\n", MarkupCodes::PlainText(text).toUtf8().constData());
    return 0;
}

} // namespace Bench
