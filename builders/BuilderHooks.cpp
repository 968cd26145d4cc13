#include "builders/BuilderHooks.h"

#include "platform/StringList.h"

namespace Services {

TNoteEditorChecks NoteEditorChecks;
TNoteContentChecks NoteContentChecks;
TCompileDialogQueries CompileDialogQueries;
TRequestInterpreter RequestInterpreter;

// The stand-in has no interpreter: every request fails.
TRequestInterpreter::TRequestInterpreter()
    : ExecuteLocalRequest("FServer.ExecuteLocalRequest", [](const QString &, QString &) { return false; })
{
}

TCompileDialogQueries::TCompileDialogQueries()
    : IsDemoModule("SysToolForm.IsDemoModule", [] { return false; })
{
}

TNoteEditorChecks::TNoteEditorChecks()
    : SetOrphanCheck("EditCheck.SetOrphanCheck", [](quint8 state, const QString &) { return state; })
    , Edit_FormCheckHyphens("EditCheck.Edit_FormCheckHyphens", [](const QString &) { return true; })
    , IsVerseTextMarker("EditCheck.IsVerseTextMarker", [](const QString &) { return false; })
    , Edit_CheckForPeriodsForCommas("EditCheck.Edit_CheckForPeriodsForCommas",
                                    [](const QString &, QString &) { return false; })
{
}

TNoteContentChecks::TNoteContentChecks()
    : FormatDeleteFootNoteIndexEntries("DLLNotes.FormatDeleteFootNoteIndexEntries", [](TStringList &) {})
    , MoveSymbolsToEndOfWord("AnalyticalSymbols.MoveSymbolsToEndOfWord", [](const QString &s) { return s; })
    , ConvertUnicodeToKyvGreekHebrew("GrkHeb.ConvertUnicodeToKyvGreekHebrew",
                                     [](const QString &s, const QString &) { return s; })
    , GreekAccentFormat("GrkHeb.GreekAccentFormat", [](const QString &s) { return s; })
    , GreekAccentUnformat("GrkHeb.GreekAccentUnformat", [](const QString &s) { return s; })
    , IsAnalytical("AnalyticalSymbols.IsAnalytical", [](const QString &) { return false; })
{
}

} // namespace Services
