#pragma once
// The program's installation: every folder's routines put into the hooks
// that the others call, in the order main() needs them. main() and the wiring
// test run the same steps, so that a routine the program never installs
// cannot pass for built because a test installed it.
class TMdiForm;

namespace KyvInstall {

// Everything that must be in place before the start-up sequence runs.
void InstallServices();
// The steps that need the configuration read (the window mode) and are done
// just before the main window is made.
void InstallBeforeMainWindow();
// The steps that need the main window.
void InstallMainWindow(TMdiForm &Form);
void UninstallMainWindow();

// User.Ini [Registry] "DumpHooks=1": every hook of the registry, installed
// or on its stand-in, written to Startup.Log once the main window exists.
inline constexpr const char *DumpHooksKey = "DumpHooks";
bool IsDumpHooksAsked();
void DumpHookRegistry();
// The dump once the main window has shown, when User.Ini asks for it.
void DumpHookRegistryWhenShown();

} // namespace KyvInstall
