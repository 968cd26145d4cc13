#include "langtools/LangtoolsInstall.h"

#include "core/Services.h"
#include "langtools/CCAT.h"
#include "langtools/Interlinear.h"
#include "notes/EditHooks.h"

namespace LangTools {

void InstallServices()
{
    Services::LanguageData.InitializationCCat.Set(&CCAT::InitializationCCat);
    // The paragraph formatter keeps the analytical hyphen and number markers
    // out of its word joins.
    EditHooks::Hooks().MarkHypensAndNumericTokenMarker.Set(&Interlinear::MarkHypensAndNumericTokenMarker);
}

} // namespace LangTools
