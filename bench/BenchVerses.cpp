// kyvbench verses MODULEDIR: every verse of a compiled Bible, one a line: the
// absolute verse number, a TAB and the verse as plain text. Filled in with
// the verse reader.
#include "bench/Bench.h"

#include <cstdio>

namespace Bench {

int Verses(const QStringList &)
{
    std::fprintf(stderr, "verses: not built yet\n");
    return 1;
}

} // namespace Bench
