#pragma once
// The desktop's session bus, asked about without starting one. With no bus
// address in the environment and no per-user bus socket, the D-Bus library
// starts a bus of its own on the first connection (dbus-launch, looked for
// along PATH), which a program that only offers an object on a bus it finds
// has no reason to do.

namespace Platform::SessionBus {

// Whether a session bus is there: its address is set, or the per-user socket
// ($XDG_RUNTIME_DIR/bus) exists.
bool Findable();

// Before the first connection (of the program's own or of Qt's accessibility
// bridge): where no bus is findable, points the address at the per-user
// socket, so every connection fails at once instead of launching a bus.
// Returns whether it changed the address.
bool KeepFromLaunching();

// Whether a connection to the address could succeed: false when it is one
// unix socket path and nothing is there (KeepFromLaunching's address on a
// system without a bus), so that no connection, and no thread for it, is
// made for nothing. Any other address form is tried.
bool MayConnect();

} // namespace Platform::SessionBus
