#pragma once
// The spelling dictionaries as the main window's start-up and the desktops
// reach them (the notes library owns them and sets these hooks).
#include "core/Services.h"

namespace SpellServices {

struct THooks {
    // Every changed dictionary of the user and system folders rebuilt.
    Services::VoidHook UpdateAllSpellingDictionaries{"Spell.UpdateAllSpellingDictionaries"};
    // Spelling initialised; true when a system dictionary is installed and chosen.
    Services::BoolHook InitialSpell{"Spell.InitialSpell"};
    // The American spellings of verse text from the system spelling folder.
    Services::VoidHook LoadReplaceListUS{"Spell.LoadReplaceListUS"};
    // The loaded system or user dictionary dropped (another one was chosen).
    Services::VoidHook ClearSystemDictionary{"Spell.ClearSystemDictionary"};
    Services::VoidHook ClearUserDictionary{"Spell.ClearUserDictionary"};
};
THooks &Hooks();

} // namespace SpellServices
