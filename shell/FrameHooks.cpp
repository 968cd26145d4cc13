/*
 * Keeps one program-wide hook set, built when first asked for.
 */
#include "shell/FrameHooks.h"
#include "core/HookGroup.h"

namespace FrameHooks {

THooks &Hooks()
{
    static THooks hooks;
    return hooks;
}
const Services::THookGroup HooksGroup([] { Hooks(); });

} // namespace FrameHooks
