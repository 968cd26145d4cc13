#include "translation/TranslationInstall.h"

#include "core/NeighbourServices.h"
#include "core/Services.h"
#include "translation/LanguageTranslationTool.h"
#include "translation/TranslationHooks.h"

namespace Translation {

void InstallServices()
{
    using namespace LanguageTranslationTool;
    // The workbench's hooks exist from the start, so the program's wiring
    // sees which of them still wait for their owners.
    TranslationHooks::Hooks();
    Services::Translation.InitializationLanguageTranslationTool.Set(&InitializationLanguageTranslationTool);
    Services::Translation.GetLanguageFormValues.Set(&GetLanguageFormValues);
    Services::Translation.SetLanguageFormValues.Set(&SetLanguageFormValues);
    Services::TranslationQueries.IsLanguageTranslationModule.Set(
        [](TNoteType noteType, TNotePtr notePtr) { return IsLanguageTranslationModule(noteType, notePtr); });
}

} // namespace Translation
