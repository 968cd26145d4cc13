/*
 * Builds the local target folder under the data home and reports no remote device.
 */
#include "platform/DeviceTarget.h"

#include "platform/SpecialFolders.h"

namespace Platform::DeviceTarget {

QString ReaderDataFolder() { return SpecialFolders::DataHomeFolder() + QStringLiteral("/ValdruneLite/"); }

bool RemoteDeviceConnected() { return false; }

} // namespace Platform::DeviceTarget
