#include "langtools/LangtoolsInstall.h"

#include "core/Services.h"
#include "langtools/CCAT.h"

namespace LangTools {

void InstallServices()
{
    Services::LanguageData.InitializationCCat.Set(&CCAT::InitializationCCat);
}

} // namespace LangTools
