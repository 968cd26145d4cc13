/*
 * Copies zero-terminated strings with strcpy, or wraps them as Qt strings, where a null pointer
 * gives an empty one.
 */
#include "core/OldFunctions.h"

#include <cstring>

namespace OldFunctions {

char *OldStrCopy(char *dest, const char *source)
{
    return std::strcpy(dest, source);
}

QByteArray OldStrPas(const char *p)
{
    return p ? QByteArray(p) : QByteArray();
}

QString OldStrPas(const char16_t *p)
{
    return p ? QString::fromUtf16(p) : QString();
}

} // namespace OldFunctions
