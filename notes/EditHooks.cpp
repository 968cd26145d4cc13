#include "notes/EditHooks.h"

namespace EditHooks {

THooks &Hooks()
{
    static THooks hooks;
    return hooks;
}

} // namespace EditHooks
