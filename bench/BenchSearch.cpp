// kyvbench search MODULEDIR QUERY: the absolute verse numbers the query
// finds, one a line, ascending. A query whose words all stand in quotes
// ("in the beginning") is searched as a phrase. A search that fails (a
// word the module lacks, a query that cannot be read, damage) prints the
// engine's reason and exits with 1.
#include "bench/Bench.h"
#include "bench/VerseModule.h"
#include "engine/DLLSrch.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>

namespace Bench {

int Search(const QStringList &args)
{
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: kyvbench search MODULEDIR QUERY\n");
        return 2;
    }
    QString error;
    if (!VerseModule::OpenForSearch(args[0], error)) {
        std::fprintf(stderr, "search: %s\n", qPrintable(error));
        return 1;
    }
    QString query = args[1].trimmed();
    const bool phrase = query.size() >= 2 && query.startsWith(QLatin1Char('"')) && query.endsWith(QLatin1Char('"'));
    if (phrase)
        query = query.mid(1, query.size() - 2);
    TVerseListArray list;
    const int result = DLLSrch::DoSearch(query, list, phrase);
    const QString why = DLLSrch::LastSearchError();
    VerseModule::Close();
    // A search that did not run to its end says why and is no empty answer.
    if (result != DLLSrch::srFound || !why.isEmpty()) {
        std::fprintf(stderr, "search: %s\n", qPrintable(why.isEmpty() ? QStringLiteral("the search failed") : why));
        return 1;
    }
    // The list in one write.
    const int count = list.value(0);
    std::string out;
    out.reserve(size_t(std::max(count, 0)) * 6);
    for (int i = 1; i <= count; ++i) {
        char number[16];
        out.append(number, std::to_chars(number, number + sizeof number, list[i]).ptr);
        out += '\n';
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

} // namespace Bench
