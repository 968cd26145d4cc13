#include "notes/SpellHooks.h"

namespace SpellHooks {

THooks &Hooks()
{
    static THooks hooks;
    return hooks;
}

} // namespace SpellHooks
