#pragma once
// The desktop's MTP mounts through GIO: the code of the device module
// (libkyvdevices.so), which the program loads when the devices are first
// asked for (TDeviceModule in platform/PortableDevices.h). Roots, when given,
// replace the mounts: each is (device name, folder URI) and its top-level
// folders are the storages, as on a phone.
#include "platform/PortableDevices.h"

namespace Platform {

class TGioPortableDevices : public TPortableDevices {
public:
    TGioPortableDevices() = default;
    explicit TGioPortableDevices(QList<TDeviceRoot> roots) : roots_(std::move(roots)) {}
    QList<TDeviceInfo> Storages() override;

protected:
    bool IsConnected(const QString &deviceId) override;
    bool Children(const QString &deviceId, const QString &folderId, QList<TDeviceObject> &children) override;
    bool CreateFolder(const QString &deviceId, const QString &parentId, const QString &name) override;
    bool DeleteObject(const QString &deviceId, const QString &id) override;
    bool WriteFile(const QString &deviceId, const QString &parentId, const QString &name, QIODevice &source) override;
    bool RenameObject(const QString &deviceId, const QString &id, const QString &newName) override;
    bool ReadFile(const QString &deviceId, const QString &id, QIODevice &target) override;

private:
    QList<TDeviceRoot> DeviceRoots();
    QList<TDeviceRoot> roots_;
};

} // namespace Platform
