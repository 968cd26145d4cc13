#pragma once
// The reader's message boxes. Every box goes through the platform dialog
// service, so tests and batch runs answer them from a script.
#include <QString>

namespace SysMessages {

// A box without icon and one OK button: Heading, CR LF CR LF and Text, or
// Text alone when Heading is "*".
void ShowMessage(const QString &text, const QString &heading);

} // namespace SysMessages
