#pragma once
// What core's units need of the shut-down: the main window's timers, the
// forced reconfiguration, and the main window's close. The orderly shut-down
// itself (Shutdown::PShutdown) is the program's (apps/kyv/KyvStart.h): it
// ends every library, and the main window's close reaches it through the
// hook Services::Program.Shutdown.
namespace Shutdown {

// Disables every timer the main window owns.
void KillMainFormTimers();
// Sets ReconfigureOnShutDown and, once the main window has finished its first
// showing, closes it (which runs the shut-down).
void ForceReconfigureAndShutDown();

// The text shown when the shut-down fails inside the main window's close.
extern const char *const FormCloseErrorText;
// The main window's close handler's part: the program's shut-down inside a
// guard that reports a failure and lets the close go on, then the
// string-list report.
void MainFormClose();

} // namespace Shutdown
