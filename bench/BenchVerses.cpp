// kyvbench verses MODULEDIR: every verse of a compiled Bible, one a line: the
// absolute verse number, a TAB and the verse as plain text.
#include "bench/Bench.h"
#include "bench/VerseModule.h"
#include "engine/DLLVTxt.h"

#include <QStringEncoder>

#include <charconv>
#include <cstdio>
#include <vector>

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
    // Each verse is converted to UTF-8 once, straight into one buffer, which
    // goes out in blocks of 16 KB: a few hundred calls for the whole Bible,
    // and a buffer of a few pages, used again for every block. The buffer
    // is written through a pointer: a byte array's append checks its room
    // and its sharing at every call.
    constexpr size_t BlockSize = 1 << 14;
    QStringEncoder toUtf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    std::vector<char> block(BlockSize + 4096);
    size_t used = 0;
    auto flush = [&block, &used] {
        std::fwrite(block.data(), 1, used, stdout);
        used = 0;
    };
    QString plain;
    for (int n = 1; n <= total; ++n) {
        if (DLLVTxt::VersePlainText(VSN, 0, n, {}, plain) != DLLVTxt::vtBuilt) {
            flush();
            std::fflush(stdout);
            std::fprintf(stderr, "verses: verse %d cannot be built\n", n);
            result = 1;
            continue;
        }
        // The number, a tab, the text and the line's end.
        const size_t most = 16 + size_t(toUtf8.requiredSpace(plain.size()));
        if (used + most > block.size())
            block.resize(used + most);
        char *at = block.data() + used;
        at = std::to_chars(at, at + 12, n).ptr;
        *at++ = '\t';
        at = toUtf8.appendToBuffer(at, plain);
        *at++ = '\n';
        used = size_t(at - block.data());
        if (used >= BlockSize)
            flush();
    }
    flush();
    VerseModule::Close();
    return result;
}

} // namespace Bench
