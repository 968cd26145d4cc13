/*
 * Holds the one set of hooks, created on first use.
 */
#include "notes/EditHooks.h"
#include "core/HookGroup.h"

namespace EditHooks {

THooks &Hooks()
{
    static THooks hooks;
    return hooks;
}
const Services::THookGroup HooksGroup([] { Hooks(); });

} // namespace EditHooks
