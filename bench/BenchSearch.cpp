// kyvbench search MODULEDIR QUERY: the absolute verse numbers the query
// finds, one a line, ascending. Filled in with the search engine.
#include "bench/Bench.h"

#include <cstdio>

namespace Bench {

int Search(const QStringList &)
{
    std::fprintf(stderr, "search: not built yet\n");
    return 1;
}

} // namespace Bench
