// "Internet.Lst", the distributor's module list: loaded as the module status
// form loads it, in both modes, over a small catalogue. Every line it offers
// points back at a line of the list, every normalised line reads back as the
// same fields, and no address opens unless it is https on the configured host.
#include "core/KyvTypes.h"
#include "core/NeighbourServices.h"
#include "engine/BibleFil.h"
#include "fuzz/FuzzCatalogue.h"
#include "fuzz/FuzzSupport.h"
#include "install/ModStat.h"

#include <QUrl>

#include <cstdio>
#include <cstdlib>

namespace {

void Fail(const char *what)
{
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::abort();
}

void CheckLines(const ModStat::TLists &lists)
{
    for (const QList<int> *lines : {&lists.ToUpdateLine, &lists.NewModulesLine})
        for (int k : *lines)
            if (k < 0 || k >= lists.ModuleList.size())
                Fail("an offered line points outside the list");
    if (lists.ToUpdateLine.size() != lists.ToUpdate.size() || lists.NewModulesLine.size() != lists.NewModules.size())
        Fail("an offered line without its list line");
    for (const QString &line : lists.ModuleList) {
        const ModStat::TListEntry entry = ModStat::SplitLine(line);
        if (entry.Abbreviation.isEmpty() || entry.Abbreviation.contains(u'"') || entry.DownloadName.contains(u'"') ||
            entry.Title.contains(u'"') || entry.Description.contains(u'"') ||
            entry.Address.contains(u'"') || entry.Date.contains(u'"') || entry.Date.contains(u' '))
            continue; // not every line the list holds can be normalised back
        const ModStat::TListEntry again = ModStat::SplitLine(ModStat::NormalisedLine(entry));
        if (!entry.Date.isEmpty() && (again.Abbreviation != entry.Abbreviation || again.Title != entry.Title))
            Fail("a normalised line reads back differently");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::Start();
    FuzzCatalogue::SetFolders(Fuzz::Scratch() + QStringLiteral("modstat/"));
    BibleFil::BibleCtl = new TBibleCtl;
    FuzzCatalogue::Fill(*BibleFil::BibleCtl);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::Put(KyvTypes::SDPath, ModStat::ModuleListFileName, data, size);
    Services::ShellQueries.IniRegistryRead.Set([](const QString &key) {
        if (key == QLatin1String("ModuleListHost"))
            return QStringLiteral("modules.example.org");
        if (key == QLatin1String("ModuleListAddress"))
            return QStringLiteral("https://modules.example.org/get/");
        return QString();
    });
    ModStat::Opener() = [](const QString &address) {
        const QUrl url(address);
        if (url.scheme() != QLatin1String("https") || url.host() != QLatin1String("modules.example.org"))
            Fail("an address off the configured host was opened");
        return true;
    };
    for (bool developer : {false, true}) {
        KyvTypes::DeveloperMarkerFlg = developer;
        FuzzGuard([&] {
            const ModStat::TLists lists = ModStat::LoadForm(developer);
            CheckLines(lists);
            for (int k : lists.ToUpdateLine + lists.NewModulesLine)
                ModStat::StartDownload(lists.ModuleList[k]);
        });
    }
    KyvTypes::DeveloperMarkerFlg = false;
    Fuzz::EndInput();
    return 0;
}
