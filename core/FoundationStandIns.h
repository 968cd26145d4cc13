#pragma once
// Stand-ins for services that the file layer, the string-list registry and
// the line files call but that other units provide and that are not built
// yet: the message box, the spelling dictionaries and the
// message pump.
//
// Callers go through namespace StandIn, so that a real unit can land without
// clashing with these bodies; when it does, its callers switch to the real
// name and the stand-in here goes.
#include <QByteArray>
#include <QString>

namespace StandIn {

// Lets pending window messages run (the retries call it while they wait).
void ProcessMessages();

// A warning asked with OK and Cancel (the box shows it as a question); true
// for OK.
bool MessageBoxOkCancel(const QString &caption, const QString &text);
bool IsFileReadWriteAccessRights(const QString &fileName);

} // namespace StandIn
