#pragma once
// The installer's installation and its part of the start; its hooks are in
// install/InstallHooks.h.
#include "install/InstallHooks.h"

#include <QString>

namespace Installer {

// Installs the installer's own routines in the hooks the rest of the
// program calls (set-up, compatibility layer, companion reader, automatic
// installation, device copy). The widget forms are installed by
// Installer::InstallUiServices (install/ui/InstallUiServices.h).
void InstallServices();
// The installer's part of the start (run by the program's start at its
// installer's step, after DirBkup::InitialDirectoryBackup): what killed runs left is finished or
// undone and swept: a Restore Valdrune's staging, the staging folders of
// module restores, copies and set-up, a device copy's local folder and the
// module it was staging in the reader's folder, and a module backup's
// volumes in the folders backups went to.
void RecoverAtStart();

} // namespace Installer
