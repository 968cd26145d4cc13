#include "shell/FrameHooks.h"

namespace FrameHooks {

THooks &Hooks()
{
    static THooks hooks;
    return hooks;
}

} // namespace FrameHooks
