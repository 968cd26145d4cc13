// kyvbench verses MODULEDIR: every verse of a compiled Bible, one a line: the
// absolute verse number, a TAB and the verse as plain text.
#include "bench/Bench.h"
#include "bench/VerseModule.h"
#include "engine/DLLVTxt.h"

#include <QStringEncoder>

#include <charconv>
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
    // Each verse is converted to UTF-8 once, straight into one buffer, which
    // goes out in blocks of 16 KB: a few hundred calls for the whole Bible,
    // and a buffer of a few pages, used again for every block.
    constexpr qsizetype BlockSize = 1 << 14;
    QStringEncoder toUtf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QByteArray block;
    block.reserve(BlockSize + 4096);
    auto flush = [&block] {
        std::fwrite(block.constData(), 1, size_t(block.size()), stdout);
        block.truncate(0); // the room stays for the next block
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
        char number[16];
        const auto digits = std::to_chars(number, number + sizeof number, n);
        block.append(number, digits.ptr - number);
        block.append('\t');
        const qsizetype at = block.size();
        block.resize(at + toUtf8.requiredSpace(plain.size()));
        char *end = toUtf8.appendToBuffer(block.data() + at, plain);
        block.truncate(end - block.constData());
        block.append('\n');
        if (block.size() >= BlockSize)
            flush();
    }
    flush();
    VerseModule::Close();
    return result;
}

} // namespace Bench
