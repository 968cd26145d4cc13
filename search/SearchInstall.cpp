#include "search/SearchInstall.h"

#include "core/NeighbourServices.h"
#include "core/Services.h"
#include "search/GreekParsing.h"
#include "search/GrkHeb.h"

namespace Search {

void InstallServices()
{
    // The parsing descriptions come from the message file, which start-up has
    // loaded before the Greek and Hebrew tables are built.
    Services::SearchWindows.InitialGrkHeb.Set([] {
        GrkHeb::InitialGrkHeb();
        GreekParsing::InitaliseParsingsCodes();
    });
    Services::SearchQueries.ConvertKYVGreekToUnicode.Set(
        [](const QString &text, bool &inGreek) { return GrkHeb::ConvertKYVGreekToUnicode(text, inGreek); });
    Services::SearchQueries.ConvertUnicodeToKyvGreek.Set(
        [](const QString &text, const QString &caller) { return GrkHeb::ConvertUnicodeToKyvGreek(text, caller); });
}

} // namespace Search
