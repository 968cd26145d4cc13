#pragma once
// Zero-terminated character strings of older record layouts.
#include <QByteArray>
#include <QString>

namespace OldFunctions {

// Copies Source with its terminating zero to Dest; Dest must be large enough.
char *OldStrCopy(char *dest, const char *source);
// The string up to the terminating zero; a null pointer gives an empty string.
QByteArray OldStrPas(const char *p);
QString OldStrPas(const char16_t *p);

} // namespace OldFunctions
