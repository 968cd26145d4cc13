#include "translation/TranslationInstall.h"

#include "core/NeighbourServices.h"
#include "core/Services.h"
#include "translation/LanguageTranslationTool.h"

namespace Translation {

void InstallServices()
{
    using namespace LanguageTranslationTool;
    Services::Translation.InitializationLanguageTranslationTool.Set(&InitializationLanguageTranslationTool);
    Services::Translation.GetLanguageFormValues.Set(&GetLanguageFormValues);
    Services::Translation.SetLanguageFormValues.Set(&SetLanguageFormValues);
    Services::TranslationQueries.IsLanguageTranslationModule.Set(
        [](TNoteType noteType, TNotePtr notePtr) { return IsLanguageTranslationModule(noteType, notePtr); });
}

} // namespace Translation
