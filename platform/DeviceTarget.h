#pragma once
// Where the device copy writes. The program once copied modules to a
// handheld through a remote device interface; no such device is reachable
// here, so the target is the companion reader's own data folder on this
// computer (the "local folder" target), which the reader scans at start-up.
#include <QString>

namespace Platform::DeviceTarget {

// The companion reader's data folder: the XDG data home + "/ValdruneLite/"
// (ends with "/").
QString ReaderDataFolder();

// A handheld answers through the remote device interface. There is none on
// this system: always false, so every device operation uses the local folder.
bool RemoteDeviceConnected();

} // namespace Platform::DeviceTarget
