#pragma once
// What the spelling checker offers the note editor, and what its word loop
// asks of the widget layer, as named hooks (core/Services.h). The notes
// library sets the first two in Notes::InstallServices / InstallUiServices.
//
// The editor's Spell Check command (Ctrl+L):
//     if (SpellHooks::Hooks().IsSpellingAvailable())
//         SpellHooks::Hooks().SpellCheckForm(lines, noteType, notePtr);
#include "core/KyvTypes.h"
#include "core/Services.h"

#include <QStringList>

namespace SpellHooks {

struct THooks {
    // Spelling initialised; true when a system dictionary is installed and chosen.
    Services::BoolHook IsSpellingAvailable{"Spell.InitialSpell"};
    // The spelling dialog shown modally on Lines (a note of the module, or a
    // file: ntUndefined); Lines come back corrected. The stand-in leaves them.
    Services::THook<void(QStringList &Lines, TNoteType NoteType, TNotePtr NotePtr)> SpellCheckForm{
        "TSpellCheck.FormInit"};
    // The Latin parser's look-up of a word (the text windows' parser).
    Services::THook<bool(const QString &Word)> IsLatinWord{"FloatExt.IsLatinWord"};
};
THooks &Hooks();

} // namespace SpellHooks
