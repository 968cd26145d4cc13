#include "langtools/ui/LangtoolsUiInstall.h"

#include "compiler/ConversionTools.h"
#include "langtools/AnalyticalTools.h"
#include "langtools/CCAT.h"
#include "langtools/CnvtInt.h"
#include "langtools/FootNotes.h"
#include "langtools/Interlinear.h"
#include "langtools/MoveParsings.h"
#include "notes/AutoFormatHooks.h"
#include "notes/BasicEdHooks.h"
#include "notes/SmartMse.h"
#include "notes/ui/BasicEd.h"
#include "notes/ui/BasicEdAnalytical.h"
#include "langtools/GreekParsingChecks.h"
#include "langtools/ui/AnalyticalMenu.h"
#include "shell/ui/About.h"

#include <QApplication>

namespace LangTools {

void InstallUiServices()
{
    AnalyticalMenu::InstallItems();
    // A desktop whose title holds "Analytical" opens the menu.
    ConversionTools::CustomRoutines().AnalyticalNTCheck.Set(&AnalyticalMenu::AnalyticalNTCheck);
    // A desktop whose title holds "Check TR1995" compares "_TR1995" with "_TR".
    ConversionTools::CustomRoutines().CheckTR1995AndTR.Set([] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        GreekParsingChecks::CheckTR1995AndTR();
        QApplication::restoreOverrideCursor();
    });
    AnalyticalTools::SetProgramVersionQuery(&About::GetProgramVersion);
    InstallEditorServices();
}

void InstallEditorServices()
{
    // Format and Auto Format of an analytical verse.
    AutoFmt::AutoFormatHooks().IsInterlinearFormatted.Set(&Interlinear::IsInterlinearFormatted);
    AutoFmt::AutoFormatHooks().AutoFormatInterlinear.Set(
        [](TWorkSpace &workSpace, QStringList &lines) { Interlinear::AutoFormatInterlinear(lines, workSpace.NoteNmbr); });
    // Format of a Strong's note: each zero Strong's number goes with its word.
    AutoFmt::AutoFormatHooks().DeleteZeroStrongsNumbers.Set([](QStringList &lines, bool newTestament) {
        if (Interlinear::IsStrongsNoteSet(lines))
            Interlinear::DeleteZeroStrongsNumbers(lines, newTestament);
    });
    // The editor's open, close, saves and Save Exit on an analytical note.
    BasicEd::TAnalyticalHooks &hooks = BasicEd::AnalyticalHooks();
    hooks.ClearParsingLookUps.Set(&CCAT::ClearParsingLookUps);
    hooks.UpdateParsings.Set(&CCAT::UpdateParsings);
    hooks.UpdateParsingsAbbreviations.Set(&CCAT::UpdateParsingsAbbreviations);
    hooks.SaveParsingTable.Set([] {
        if (CCAT::IsParsingTableLoaded())
            CCAT::SaveParsingTable();
    });
    hooks.DeleteMarkups.Set(&Interlinear::DeleteMarkups);
    hooks.DeleteErrorMessagesFromAnalytical.Set(&Interlinear::DeleteErrorMessagesFromAnalytical);
    hooks.FixForSave.Set(&Interlinear::FixForSave);
    hooks.FixParsingLines.Set(&MoveParsings::FixParsingLines);
    hooks.DeleteParsingsMarkup.Set(&MoveParsings::DeleteParsingsMarkup);
    hooks.IsAnalyticalParsings.Set(&MoveParsings::IsAnalyticalParsings);
    hooks.AnalyticalParsingsCompare.Set(&MoveParsings::AnalyticalParsingsCompare);
    hooks.CheckInterlinearWithLiteral.Set([](QStringList &lines, QStringList &errors, int verse) {
        QStringList work = lines;
        return CnvtInt::CheckInterlinearWithLiteral(work, lines, errors, CCAT::ReferenceOfVerse(verse), verse);
    });
    hooks.FixDefiniteArticlesForEditor.Set([](QStringList &lines, int verse) {
        // A psalm's title (its verse 1) is left alone.
        const QString reference = CCAT::ReferenceOfVerse(verse);
        if (reference.contains(QStringLiteral("Ps")) && reference.endsWith(QStringLiteral(":1")))
            return false;
        return FootNotes::FixDefiniteArticlesForEditor(lines);
    });
    // Save Exit of an analytical note stops on what its checks find.
    BasicEd::Hooks().SaveExitAnalyticalCheck.Set([](QObject *editor) {
        auto *basicEditor = qobject_cast<BasicEd::TBasicEditor *>(editor);
        return basicEditor && BasicEd::AnalyticalSaveExitCheck(*basicEditor);
    });
    // The smart move in an analytical note: a moved footnote's parsing
    // marker is taken off the copy and off the place it came from.
    SmartMse::Hooks().MoveParsingDeleteMarkerFromCopyText.Set(&MoveParsings::MoveParsingDeleteMarkerFromCopyText);
    SmartMse::Hooks().MoveParsingDeleteFootNoteMarkers.Set(&MoveParsings::MoveParsingDeleteFootNoteMarkers);
}

} // namespace LangTools
