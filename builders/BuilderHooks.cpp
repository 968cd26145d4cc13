/*
 * Defines three global sets of hooks and gives each hook a name and a default routine. Called
 * before a real routine is set, the text hooks return their input, the yes/no hooks answer false
 * and the delete hook leaves the lines alone.
 */
#include "builders/BuilderHooks.h"

#include "platform/StringList.h"

namespace Services {

// Built during static initialisation, so a static object in another source file must not use them
// in its constructor.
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
