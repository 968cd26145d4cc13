#pragma once
// Routines of the reader's units that are not built yet (the catalogue, the
// module databases, the clipboard, the message file, fonts, painters and
// dialogs). Each is a named stand-in that records its call, so the start and
// end sequences run in their full order and a test can see every step.
#include <QString>
#include <QStringList>

namespace StandIns {

// Records that the routine Name ran in its stand-in form.
void Record(const QString &name);
const QStringList &Calls();
void ClearCalls();

} // namespace StandIns
