// kyvbench verses MODULEDIR: every verse of a compiled Bible, one a line: the
// absolute verse number, a TAB and the verse as plain text.
#include "bench/Bench.h"
#include "bench/VerseModule.h"
#include "engine/DLLVTxt.h"
#include "engine/MarkupCodes.h"

#include <cstdio>

namespace Bench {

int Verses(const QStringList &args)
{
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: kyvbench verses MODULEDIR\n");
        return 2;
    }
    QString why;
    if (!VerseModule::Open(args[0], why)) {
        std::fprintf(stderr, "verses: %s\n", qPrintable(why));
        return 1;
    }
    int result = 0;
    const int total = VerseModule::TotalVerses();
    for (int n = 1; n <= total; ++n) {
        QString text;
        if (DLLVTxt::VerseTxt(VSN, 0, n, {}, text, fmRawNothing) != DLLVTxt::vtBuilt) {
            std::fprintf(stderr, "verses: verse %d cannot be built\n", n);
            result = 1;
            continue;
        }
        const QByteArray line = QByteArray::number(n) + '\t' + MarkupCodes::PlainText(text).toUtf8() + '\n';
        std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    }
    VerseModule::Close();
    return result;
}

} // namespace Bench
