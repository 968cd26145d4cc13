#pragma once
// What the spelling checker's word loop asks of the widget layer, as named
// hooks (core/Services.h), set in Notes::InstallUiServices.
#include "core/KyvTypes.h"
#include "core/Services.h"

#include <QStringList>

namespace SpellHooks {

struct THooks {
    // The spelling dialog shown modally on Lines (a note of the module, or a
    // file: ntUndefined); Lines come back corrected. The stand-in leaves them.
    Services::THook<void(QStringList &Lines, TNoteType NoteType, TNotePtr NotePtr)> SpellCheckForm{
        "TSpellCheck.FormInit"};
    // The Latin parser's look-up of a word (the text windows' parser).
    Services::THook<bool(const QString &Word)> IsLatinWord{"FloatExt.IsLatinWord"};
};
THooks &Hooks();

} // namespace SpellHooks
