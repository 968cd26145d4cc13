/*
 * Builds the one NoteEditorChecks object, pairing each hook's name with a plain function: the
 * state comes back unchanged, hyphens pass, no text counts as a verse marker.
 */
#include "core/BuilderQueries.h"

namespace Services {

TNoteEditorChecks NoteEditorChecks;

TNoteEditorChecks::TNoteEditorChecks()
    : SetOrphanCheck("EditCheck.SetOrphanCheck", [](quint8 state, const QString &) { return state; })
    , Edit_FormCheckHyphens("EditCheck.Edit_FormCheckHyphens", [](const QString &) { return true; })
    , IsVerseTextMarker("EditCheck.IsVerseTextMarker", [](const QString &) { return false; })
    , Edit_CheckForPeriodsForCommas("EditCheck.Edit_CheckForPeriodsForCommas",
                                    [](const QString &, QString &) { return false; })
{
}

} // namespace Services
