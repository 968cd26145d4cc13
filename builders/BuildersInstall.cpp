#include "builders/BuildersInstall.h"

#include "builders/BMCompare.h"
#include "builders/CnvtMyr.h"
#include "builders/CnvtRADU.h"
#include "builders/bmcvtbbl.h"
#include "core/NeighbourServices.h"
#include "platform/StringList.h"

namespace Builders {

void InstallServices()
{
    Services::TBuilderQueries &queries = Services::BuilderQueries;
    queries.ExpandBookAbbreviations.Set([](TStringList &lines) { BMCompare::ExpandBookAbbreviations(lines); });
    queries.ConvertGodPronounsToLowerCase.Set(
        [](TStringList &lines) { CnvtMyr::ConvertGodPronounsToLowerCase(lines); });
    queries.IsRADU.Set(&CnvtRADU::IsRADU);
    queries.ConvertRADU.Set([](TStringList &lines) { CnvtRADU::ConvertRADU(lines); });
    bmcvtbbl::RegisterBuilders();
}

} // namespace Builders
