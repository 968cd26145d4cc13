#include "translation/TranslationInstall.h"

#include "core/NeighbourServices.h"
#include "core/Services.h"
#include "notes/BasicEdHooks.h"
#include "translation/GoogleToolKit.h"
#include "translation/GoogleToolKitNoteSets.h"
#include "translation/LanguageConversion.h"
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
    // The note editor's check of a translation item and its Strong's
    // number clicks.
    BasicEd::Hooks().CheckTranslationItem.Set([](QStringList &Lines, bool LexiconEntry) {
        if (!GoogleToolKit::IsLangaugeConversionNote(Lines))
            return false;
        GoogleToolKit::FlagMissingMarkupsInNote(Lines, LexiconEntry);
        return true;
    });
    BasicEd::Hooks().IsAddStrongsToBibleNoteSet.Set(&LanguageConversion::IsAddStrongsToBibleNoteSet);
}

} // namespace Translation
