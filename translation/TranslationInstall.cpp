#include "translation/TranslationInstall.h"

#include "core/NeighbourServices.h"
#include "core/Services.h"
#include "compiler/ConversionTools.h"
#include "translation/CommentaryComparison.h"
#include "translation/GoogleHTMLTranslatePrepare.h"
#include "translation/Spanish.h"
#include "translation/HtmlPipelineHooks.h"
#include "translation/LanguageTranslationTool.h"
#include "translation/PrepareWebArticles.h"
#include "translation/TranslationHooks.h"

namespace Translation {

void InstallServices()
{
    using namespace LanguageTranslationTool;
    // The workbench's hooks exist from the start, so the program's wiring
    // sees which of them still wait for their owners.
    TranslationHooks::Hooks();
    HtmlPipelineHooks::Hooks();
    TranslationHooks::THooks &hooks = TranslationHooks::Hooks();
    hooks.PrepareHTMLFileForGoogleTranslation.Set(&GoogleHTMLTranslateFormatter::PrepareHTMLFileForGoogleTranslation);
    hooks.PrepareWebArticlesForTranslation.Set(&PrepareWebPagesForTranslation::PrepareWebArticlesForTranslation);
    // The developer conversion tool's Spanish routines.
    Spanish::FlagUnicodeCharacters();
    Spanish::ConvertEnglishBibleNamesToTargetLanguageInHypertext();
    ConversionTools::CustomRoutines().ConvertRADUSpanish.Set(&Spanish::ConvertRADUSpanish);
    ConversionTools::CustomRoutines().ProcessSpanishBible.Set(&Spanish::ProcessSpanishBible);
    ConversionTools::CustomRoutines().IsSpanishConversion.Set(&Spanish::IsSpanishConversion);
    Services::Translation.InitializationLanguageTranslationTool.Set(&InitializationLanguageTranslationTool);
    Services::Translation.GetLanguageFormValues.Set(&GetLanguageFormValues);
    Services::Translation.SetLanguageFormValues.Set(&SetLanguageFormValues);
    Services::TranslationQueries.IsLanguageTranslationModule.Set(
        [](TNoteType noteType, TNotePtr notePtr) { return IsLanguageTranslationModule(noteType, notePtr); });
}

} // namespace Translation
