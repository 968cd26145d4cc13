#pragma once
// The device module's entry points. The program does not link GIO: its
// portable devices live in libkyvdevices.so beside the program, loaded the
// first time the devices are asked for (TDeviceModule in
// platform/PortableDevices.h). The entries are plain C names so that the
// loader finds them by name; what they return is this program's own class,
// so a module is used only when its interface number is the program's own
// (the two are built from the same sources).
#include <QList>

namespace Platform {
class TPortableDevices;
struct TDeviceRoot;
} // namespace Platform

namespace DeviceModule {

// Raised whenever TPortableDevices or an entry below changes its shape.
constexpr int kInterfaceVersion = 1;

// The module's file name (a CMake MODULE library named kyvdevices).
constexpr const char *kFileName = "libkyvdevices.so";

constexpr const char *kVersionEntry = "KyvDevicesInterfaceVersion";
constexpr const char *kDevicesEntry = "KyvDevicesCreate";

using TVersionFn = int (*)();
// New GIO devices the caller owns (deleted through TPortableDevices'
// destructor); Roots as TGioPortableDevices takes them (empty: the mounts).
using TDevicesFn = Platform::TPortableDevices *(*)(const QList<Platform::TDeviceRoot> &roots);

} // namespace DeviceModule
