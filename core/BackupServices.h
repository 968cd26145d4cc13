#pragma once
// Services of the module backup and its reminders (subsystem 11) that the
// configuration, the note editor and the translation workbench call.
#include "core/KyvTypes.h"
#include "core/Services.h"

namespace Services {

struct TBackupServices {
    // A note of the module was saved (backup reminders).
    THook<void(TNoteType NoteType, TNotePtr NotePtr)> ModuleUpdatedByEditor{"UserBackup.ModuleUpdatedByEditor"};
    // The reminders' value of User.Ini was read; the value to write.
    TextHook UserBackupReminderLoaded{"UserBackup.WriteModuleUpdateData"};
    THook<QString()> UserBackupReminderValue{"UserBackup.ReadModuleUpdateData"};
    // The module the backup form selects when it opens, and whether it looks
    // for the folder of the module's last backup itself.
    THook<void(const QString &Name, bool AutoSelect)> SetDefaultBackupModule{"Backup.SetDefaultBackupModule"};
    // The module the restore form selects when it opens, likewise.
    THook<void(const QString &Name, bool AutoSelect)> SetDefaultRestoreModule{"Restore.SetDefaultRestoreModule"};
};
extern TBackupServices BackupServices;

} // namespace Services
