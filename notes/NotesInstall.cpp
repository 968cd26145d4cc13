#include "notes/NotesInstall.h"

#include "compiler/BMBldMod.h"
#include "compiler/CompileModule.h"
#include "core/NeighbourServices.h"
#include "core/Services.h"
#include "notes/AutoFmtHooks.h"
#include "notes/AutoFmtNotation.h"
#include "notes/AutoFormat.h"
#include "notes/CreateMacNoteset.h"
#include "notes/Editrtns.h"
#include "notes/Markup.h"
#include "notes/Spell.h"

namespace Notes {

void InstallServices()
{
    // Reference parsing everywhere reads separators in the user's verse style.
    Services::NotesQueries.FormatVerseStyleToEnglish.Set(
        [](const QString &reference) { return AutoFmt::FormatVerseStyleToEnglish(reference); });

    // Token rules, ignore lists and the paragraph formatter.
    Services::NotesQueries.IsWebSite.Set(&Editrtns::IsWebSite);
    Services::CompilerQueries.IsInvalidTokenMarkerInToken.Set(&BMBldMod::IsInvalidTokenMarkerInToken);
    CompileModule::Hooks().LoadUserIgnoreList.Set([](const QString &abbreviation) {
        Editrtns::LoadUserIgnoreList(abbreviation);
    });
    AutoFmt::AutoFmtHooks.Edit_FormFmt.Set(&Editrtns::Edit_FormFmt);

    // The auto formatter's System Tools action over a note set.
    AutoFmt::RegisterAutoFormatNoteSet();
    // Spelling dictionaries: their lists live from start-up to shut-down;
    // copies and restores of a user dictionary merge into the old one.
    Services::NotesQueries.IsSpellingDictionaryFileName.Set(&Spell::IsSpellingDictionaryFileName);
    Services::NotesQueries.MergeSpellingDictionary.Set(&Spell::MergeSpellingDictionary);
    // The verse reader shows a verse the user annotated in place of the
    // compiled one; its colour codes go out as RTF colours.
    Services::NotesQueries.IsMarkupOnText.Set(&Markup::IsMarkupOnText);
    Services::NotesQueries.FormatMarkupVerseText.Set(
        [](TNoteType NoteType, TNotePtr NotePtr, const QString &Text, TDataBaseOptions Options) {
            return Markup::FormatMarkupVerseText(NoteType, NotePtr, Text, Options);
        });
    Services::NotesQueries.ConvertAnnotatedTextToExternalRTFFormat.Set(
        &Markup::ConvertAnnotatedTextToExternalRTFFormat);

    // System Tools > Create Mac Noteset.
    MacRtns::RegisterBuilder();
}

} // namespace Notes
