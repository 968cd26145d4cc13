/*
 * Keeps the one hook set that callers of Hooks share.
 */
#include "notes/SpellHooks.h"
#include "core/HookGroup.h"

namespace SpellHooks {

THooks &Hooks()
{
    static THooks hooks;
    return hooks;
}
const Services::THookGroup HooksGroup([] { Hooks(); });

} // namespace SpellHooks
