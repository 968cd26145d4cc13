#include "langtools/LangtoolsInstall.h"

#include "core/NeighbourServices.h"
#include "core/Services.h"
#include "langtools/CCAT.h"
#include "langtools/CnvtInt.h"
#include "langtools/FootNotes.h"
#include "langtools/Interlinear.h"
#include "langtools/LiteralCompare.h"
#include "langtools/MoveParsings.h"
#include "notes/AutoFormatHooks.h"
#include "notes/EditHooks.h"
#include "textwin/FloatExt.h"

namespace LangTools {

void InstallServices()
{
    Services::LanguageData.InitializationCCat.Set(&CCAT::InitializationCCat);
    Services::LanguageData.InitializationMoveParsings.Set(&MoveParsings::InitializationMoveParsings);
    Services::LanguageData.FinalizationMoveParsings.Set(&MoveParsings::FinalizationMoveParsings);
    // The paragraph formatter keeps the analytical hyphen and number markers
    // out of its word joins.
    EditHooks::Hooks().MarkHypensAndNumericTokenMarker.Set(&Interlinear::MarkHypensAndNumericTokenMarker);
    // The editor's Check, Save and close stop at the first misplaced footnote.
    AutoFmt::AutoFormatHooks().CheckAnalyticalFootnotes.Set(&FootNotes::CheckAnalyticalFootnotes);
    // The pop-ups: the English of a Hebrew word's affixes (developer level)
    // and the lexicon entries under a literal-translation note.
    FloatExt::Hooks.GetEnglishForAffixes.Set(&CnvtInt::GetEnglishForAffixes);
    FloatExt::Hooks.AppendEnglishLexicons.Set(&CnvtInt::AppendEnglishLexicons);
    // The verse reader shows a reviewer's marks in the literal translation.
    Services::LanguageDataQueries.FlagUniqueWords.Set(&LiteralCompare::FlagUniqueWords);
}

} // namespace LangTools
