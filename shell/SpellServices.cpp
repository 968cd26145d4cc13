#include "shell/SpellServices.h"

namespace SpellServices {

THooks &Hooks()
{
    static THooks hooks;
    return hooks;
}

} // namespace SpellServices
