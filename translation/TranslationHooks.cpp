#include "translation/TranslationHooks.h"

namespace TranslationHooks {

THooks &Hooks()
{
    static THooks hooks;
    return hooks;
}

} // namespace TranslationHooks
