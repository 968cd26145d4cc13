#pragma once
// The handler of every main-window command (1..CommandCount), the one way a
// command is wired: the folder that owns the command sets Handler(Id) in its
// installation. Each is a named hook ("TMdiForm." + item name + "Click" in
// the hook dump); a command with no handler set is shown disabled, so that
// no menu item, button or key pretends to do something.
#include "core/Services.h"

class QObject;

namespace ShellCommands {

using THandler = Services::THook<void(QObject *Sender)>;

// The handler of command Id; ids outside 1..CommandCount and the reserved ids
// share one hook that does nothing.
THandler &Handler(int Id);
// True when a real handler is installed for Id.
bool IsBuilt(int Id);
// Every handler back to its stand-in.
void ResetAll();

} // namespace ShellCommands
