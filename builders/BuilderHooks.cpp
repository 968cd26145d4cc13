#include "builders/BuilderHooks.h"

#include "builders/BMBldNts.h"
#include "builders/BMNoteLine.h"
#include "platform/StringList.h"

namespace Services {

TNoteEditorChecks NoteEditorChecks;
TNoteContentChecks NoteContentChecks;
TCompileDialogQueries CompileDialogQueries;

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
    : CheckLineAndXrefs("BMChkNts.CheckLineAndXrefs",
                        [](TStringList &lines, int noteNumber, int &lastNote) {
                            for (int i = 0; i < lines.Count(); ++i) {
                                // The image links at least, so that an image a note links
                                // to is not reported as unlinked.
                                BMBldNts::CollectImageHyperlinks(lines[i], noteNumber);
                                BMBldNts::CheckImages();
                                if (!BMNoteLine::PutNoteLine(lines[i], noteNumber, lastNote, BMBldNts::Run().Output))
                                    return false;
                            }
                            return true;
                        })
    , CheckNoteFootnotesAndNumbers("BMChkNts.CheckNoteFootnotesAndNumbers",
                                   [](const TStringList &, QString &) { return true; })
    , CheckFootnoteNumbers("BMChkNts.CheckFootnoteNumbers", [](const TStringList &, QString &) { return true; })
    , FixAnalytical("BMChkNts.FixAnalytical", [](TStringList &) {})
    , FormatDeleteFootNoteIndexEntries("DLLNotes.FormatDeleteFootNoteIndexEntries", [](TStringList &) {})
    , MoveSymbolsToEndOfWord("AnalyticalSymbols.MoveSymbolsToEndOfWord", [](const QString &s) { return s; })
    , ConvertUnicodeToKyvGreekHebrew("GrkHeb.ConvertUnicodeToKyvGreekHebrew",
                                     [](const QString &s, const QString &) { return s; })
    , GreekAccentFormat("GrkHeb.GreekAccentFormat", [](const QString &s) { return s; })
    , GreekAccentUnformat("GrkHeb.GreekAccentUnformat", [](const QString &s) { return s; })
    , IsAnalytical("AnalyticalSymbols.IsAnalytical", [](const QString &) { return false; })
{
}

} // namespace Services
