#pragma once
// The installer's forms in the hooks that reach them: the set-up host form,
// the language chooser of set-up, the restore form.
namespace Installer {

void InstallUiServices();

} // namespace Installer
