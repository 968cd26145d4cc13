#include "translation/TranslationHooks.h"
#include "core/HookGroup.h"

namespace TranslationHooks {

THooks &Hooks()
{
    static THooks hooks;
    return hooks;
}
const Services::THookGroup HooksGroup([] { Hooks(); });

} // namespace TranslationHooks
