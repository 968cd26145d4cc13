#pragma once
// The files a module's backup carries beside its own: the note map of a
// note set and the module's desktop. The backup puts both into the module's
// control folder; a restore moves them back to their places.
#include "core/KyvTypes.h"

#include <QString>

namespace Restore {

// For a note set (NTS), ControlFolder + Name + ".Map" goes to the parent of
// ControlFolder; then the module's desktop file, restored into ControlFolder
// under its own name, goes to its place in the desktop folder. Each file is
// removed from ControlFolder only once its copy is whole; a failed copy
// leaves no partial target and keeps the restored file. False when a copy failed.
bool CopyModuleDeskTopAndNoteMap(const QString &Name, const QString &ControlFolder, TNoteType NoteType);

} // namespace Restore
