/*
 * Keeps the one THooks instance of SpellServices, built on first use.
 */
#include "shell/SpellServices.h"
#include "core/HookGroup.h"

namespace SpellServices {

THooks &Hooks()
{
    static THooks hooks;
    return hooks;
}
const Services::THookGroup HooksGroup([] { Hooks(); });

} // namespace SpellServices
