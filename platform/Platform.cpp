/*
 * Gives the platform's name as a string literal, which callers must not free.
 */
#include "platform/Platform.h"

namespace Platform {
const char *Name() { return "Linux"; }
}
