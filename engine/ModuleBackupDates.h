#pragma once
// Whether a module needs a new archive in a backup folder (unit
// ModuleBackupDates). A module's archive ("abbreviation.801", else ".101")
// carries the last-write time of the file that stands for the module's
// content (a compiled module's "Tokens.Dat", a text note set's control file);
// equal times mean the archive is current. The backup stamps archives; note
// editing renews a note set's content time so that the next backup takes it.
#include "core/KyvTypes.h"

#include <QString>

namespace ModuleBackupDates {

// The module's archive in Folder; empty when the module is unknown or has none.
QString GetBackupFileForModule(TNoteType noteType, TNotePtr notePtr, const QString &folder);
// The file that stands for the module's content; empty when it is unknown.
QString GetModuleControlPath(TNoteType noteType, TNotePtr notePtr);
bool IsBackupRestoreRequired(TNoteType noteType, TNotePtr notePtr, const QString &folder);
// Stamps the archive and, when given, ExtraFile with the current time.
void SetBackupDateForBackupFile(const QString &extraFile, TNoteType noteType, TNotePtr notePtr,
                                const QString &folder);
// Renews the last-write time of the note set's content file; its bytes stay
// as they are.
void SetBackupDateForNoteSet(TNoteType noteType, TNotePtr notePtr);

} // namespace ModuleBackupDates
