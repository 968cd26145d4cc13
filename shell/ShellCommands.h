#pragma once
// The click handler of every main-window command (1..117) as a named hook
// "TMdiForm." + item name + "Click". The window installs the handlers that
// are built; a command whose handler is still the stand-in is shown disabled,
// so that no menu item, button or key pretends to do something.
#include "core/Services.h"

class QObject;

namespace ShellCommands {

using THandler = Services::THook<void(QObject *Sender)>;

// The handler of command Id; ids outside 1..117 and the reserved ids share
// one hook that does nothing.
THandler &Handler(int Id);
// True when a real handler is installed for Id.
bool IsBuilt(int Id);
// Every handler back to its stand-in.
void ResetAll();

} // namespace ShellCommands
