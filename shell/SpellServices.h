#pragma once
// The loaded spelling dictionaries dropped when a desktop or the options
// choose others (the notes library owns them and sets these hooks). A seam:
// the desktop and option tests count the drops without loading dictionaries.
#include "core/Services.h"

namespace SpellServices {

struct THooks {
    // The loaded system or user dictionary dropped (another one was chosen).
    Services::VoidHook ClearSystemDictionary{"Spell.ClearSystemDictionary"};
    Services::VoidHook ClearUserDictionary{"Spell.ClearUserDictionary"};
};
THooks &Hooks();

} // namespace SpellServices
