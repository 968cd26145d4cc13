// Packed files of an installation set ("SZDD" form): the input is one file
// as the set-up copy meets it. Whatever the input, the decoder ends, and a
// file it expands is one the set-up takes for packed.
#include "install/Setup3.h"

#include <QByteArray>

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QByteArray plain;
    if (Setup3::LzExpand(input, plain) && !Setup3::IsLzPacked(input)) {
        std::fprintf(stderr, "fuzz: %lld bytes expanded though they are not packed\n", qlonglong(size));
        std::abort();
    }
    return 0;
}
