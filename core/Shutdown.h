#pragma once
// The orderly shut-down (unit Shutdown): ends the engine, saves or deletes the
// catalogue and frees every unit's state in one fixed order.
namespace Shutdown {

// Runs once, from the main window's close (or the installer path). Does
// nothing when the module catalogue was never created.
void PShutdown();
// Disables every timer the main window owns.
void KillMainFormTimers();
// Sets ReconfigureOnShutDown and, once the main window has finished its first
// showing, closes it (which runs PShutdown).
void ForceReconfigureAndShutDown();

// The text shown when PShutdown fails inside the main window's close.
extern const char *const FormCloseErrorText;
// The main window's close handler's part: PShutdown inside a guard that
// reports a failure and lets the close go on, then the string-list report.
void MainFormClose();

} // namespace Shutdown
