#pragma once
// The program's installation: every folder's routines put into the hooks
// that the others call, in the order main() needs them. main() and the wiring
// test run the same steps, so that a routine the program never installs
// cannot pass for built because a test installed it.
#include <QStringList>

class TMdiForm;

namespace KyvInstall {

// Everything that must be in place before the start-up sequence runs.
void InstallServices();
// The steps that need the configuration read (the window mode) and are done
// just before the main window is made.
void InstallBeforeMainWindow();
// What the tools' saves of several files left when the program stopped, put
// right (part of InstallBeforeMainWindow, which the start runs).
void RecoverToolsWork();
// The steps that need the main window.
void InstallMainWindow(TMdiForm &Form);
void UninstallMainWindow();

// The hooks that may stay on their stand-in: routines of Windows itself
// with no counterpart on this desktop (apps/kyv/tests/AllowedStandIns.txt
// gives the reason for each; the wiring test keeps the two lists equal).
const QStringList &PlatformLimitHooks();
// The hooks that run no routine of the program's own now, the platform
// limits left out; empty once the installation and the start-up are done.
QStringList HooksWithoutRoutine();
// A build with assertions (the test tree) stops the program when a hook
// has no routine, naming each in Startup.Log and on stderr; other builds
// only log them.
inline constexpr bool IsWiringFatal =
#ifdef NDEBUG
    false;
#else
    true;
#endif
void CheckWiring();

// User.Ini [Registry] "DumpHooks=1": every hook of the registry, installed
// or on its stand-in, written to Startup.Log once the main window exists.
inline constexpr const char *DumpHooksKey = "DumpHooks";
bool IsDumpHooksAsked();
void DumpHookRegistry();
// Once the main window has shown (the start-up installs hooks of its own
// while it runs): the check of the wiring, and the dump when User.Ini asks
// for it.
void CheckHooksWhenShown();

} // namespace KyvInstall
