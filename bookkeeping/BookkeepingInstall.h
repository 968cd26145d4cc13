#pragma once
// Installs the bookkeeping routines that other subsystems reach through the
// core's service hooks (core/Services.h, core/NeighbourServices.h): the
// shut-down's books control object, the padding and list-joining helpers,
// and the margin codes of the printer options.
namespace Bookkeeping {
void InstallServices();
// At start, before the main window: what interrupted saves of several files
// left in the client folders is finished or undone (BkSave).
void RecoverInterruptedWork();
}
