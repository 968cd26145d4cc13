#include "langtools/LangtoolsInstall.h"

#include "compiler/ConversionTools.h"
#include "core/IOLibSignal.h"
#include "core/NeighbourServices.h"
#include "core/Services.h"
#include "langtools/CCAT.h"
#include "langtools/CheckBDB.h"
#include "langtools/CheckGK.h"
#include "langtools/CheckStrongsNumber.h"
#include "langtools/CnvtInt.h"
#include "langtools/DictSpa.h"
#include "langtools/FootNotes.h"
#include "langtools/GreekAccents.h"
#include "langtools/GreekInt.h"
#include "langtools/Interlinear.h"
#include "langtools/LiteralCompare.h"
#include "langtools/MoveParsings.h"
#include "langtools/Pendrix.h"
#include "notes/AutoFormatHooks.h"
#include "notes/EditHooks.h"
#include "textwin/FloatExt.h"

namespace LangTools {

void InstallServices()
{
    // The paragraph formatter keeps the analytical hyphen and number markers
    // out of its word joins.
    EditHooks::Hooks().MarkHypensAndNumericTokenMarker.Set(&Interlinear::MarkHypensAndNumericTokenMarker);
    // The editor's Check, Save and close stop at the first misplaced footnote.
    AutoFmt::AutoFormatHooks().CheckAnalyticalFootnotes.Set(&FootNotes::CheckAnalyticalFootnotes);
    // The pop-ups: the English of a Hebrew word's affixes (developer level)
    // and the lexicon entries under a literal-translation note.
    FloatExt::Hooks.GetEnglishForAffixes.Set(&CnvtInt::GetEnglishForAffixes);
    FloatExt::Hooks.AppendEnglishLexicons.Set(&CnvtInt::AppendEnglishLexicons);
    // The developer's custom tool: the lexicon bracket repair, the Spanish
    // dictionary's link check, and the Textus Receptus comparison that has
    // nothing to do.
    ConversionTools::TCustomRoutines &custom = ConversionTools::CustomRoutines();
    custom.FixThayers.Set([] { Pendrix::FixThayers(); });
    custom.CheckSpanishDictionary.Set([] { DictSpa::CheckSpanishDictionary(); });
    custom.CheckTRParsingsWithTR1995.Set(&Pendrix::CheckTRParsingsWithTR1995);
    custom.VerifyAnalyticalProperSubsetOfGK.Set([] { CheckGK::VerifyAnalyticalProperSubsetOfGK(); });
    custom.VerifyBDBStrongsSubsetOfAnalytical.Set([] { CheckBDB::VerifyBDBStrongsSubsetOfAnalytical(); });
    // A failed merge says why where it stops; a finished one says how much.
    custom.MergeTR1995IGNTLiteralNT.Set([] {
        int written = 0;
        if (GreekAccents::MergeTR1995IGNTLiteralNT(&written))
            IOLib::SignalContinueInfo(QStringLiteral("GreekAccents.MergeTR1995IGNTLiteralNT: ") + QString::number(written)
                                      + QStringLiteral(" verses of _Analytical written."));
    });
    custom.AddAccentsToGreekLexicon.Set([] { GreekInt::AddAccentsToGreekLexicon(); });
    // The tool runner's Strong's number check of a Bible text module.
    CheckStrongsNumber::RegisterBuilders();
    // The verse reader shows a reviewer's marks in the literal translation.
    Services::LanguageDataQueries.FlagUniqueWords.Set(&LiteralCompare::FlagUniqueWords);
    // The note-set builder's content checks: a Strong's note set has its
    // marked lines split, an analytical note's brace groups are checked.
    Services::LanguageDataQueries.IsStrongsNoteSet.Set(&Interlinear::IsStrongsNoteSet);
    Services::LanguageDataQueries.CheckFootNotes.Set(&FootNotes::CheckFootNotes);
}

} // namespace LangTools
