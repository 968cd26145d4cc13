// The device module's entries (see DeviceModule.h). Only these two names are
// exported from libkyvdevices.so; the rest of it is hidden.
#include "platform/gio/DeviceModule.h"
#include "platform/gio/GioPortableDevices.h"

#include <type_traits>

#define KYV_DEVICES_EXPORT __attribute__((visibility("default")))

extern "C" {

KYV_DEVICES_EXPORT int KyvDevicesInterfaceVersion() { return DeviceModule::kInterfaceVersion; }

KYV_DEVICES_EXPORT Platform::TPortableDevices *KyvDevicesCreate(const QList<Platform::TDeviceRoot> &roots)
{
    return new Platform::TGioPortableDevices(roots);
}

} // extern "C"

// The loader's pointer types and these definitions must agree.
static_assert(std::is_same_v<decltype(&KyvDevicesInterfaceVersion), DeviceModule::TVersionFn>);
static_assert(std::is_same_v<decltype(&KyvDevicesCreate), DeviceModule::TDevicesFn>);
