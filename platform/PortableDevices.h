#pragma once
// Portable devices (phones and tablets reached over MTP), path by path. A
// device is one of the desktop's MTP mounts (GIO, gvfs); each of its storages
// is a top-level folder of the mount. Callers keep only texts: a device
// identifier and device paths made of a storage identifier followed by the
// names of the folders and of the object, joined by "/". Every operation
// finds its objects again from the storage, name by name and without regard
// to letter case, so a sibling whose name begins like the wanted one ("Bible"
// beside "Bibles") never stands in for it.
//
// Results: an operation answers whether the device could be reached
// ("connected"); the flag it fills tells whether the operation itself did its
// work. Files travel in 64 KiB pieces. A file copied onto the device is
// written under a temporary name first; only when it is whole does the old
// object go and the new one take its name (a device that cannot rename: the
// old object is deleted, then the file written again under its own name).
//
// TPortableDevices holds that logic over a small set of object operations;
// TGioPortableDevices (the device module, platform/gio) gives them through
// GIO, TFakePortableDevices in memory.
#include "platform/ProgramModule.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>

class QIODevice;

namespace Platform {

// One storage of one device: one line of the device copy's destination box.
struct TDeviceInfo {
    QString DeviceID;
    QString StorageID;
    QString DeviceName;
    QString StorageName;
    // "Device - Storage".
    QString Title() const { return DeviceName + QStringLiteral(" - ") + StorageName; }
};

// A device given by its root folder instead of the desktop's mounts: its
// top-level folders are its storages, as on a phone (tests use GIO's local
// backend that way).
struct TDeviceRoot {
    QString DeviceName;
    QString Uri;
};

// One object of a device folder.
struct TDeviceObject {
    QString Id;
    QString Name;
    bool IsFolder = false;
    qint64 Size = 0;
    QDateTime Modified;
};

class TPortableDevices {
public:
    static constexpr qint64 PieceSize = 65536;
    // A delete the device refuses for being busy is tried this often.
    static constexpr int DeleteTries = 3;

    virtual ~TPortableDevices() = default;

    // Every storage of every connected device.
    virtual QList<TDeviceInfo> Storages() = 0;
    // Why no device can be reached at all (the layer itself is unavailable);
    // empty when the layer works, whether or not a device is connected.
    virtual QString ErrorText() const { return QString(); }

    // The device path of Names below a storage.
    static QString DevicePath(const QString &storageId, const QStringList &names);

    // The device can be reached.
    bool Connect(const QString &deviceId);
    // Creates one folder whose parent exists; an existing folder counts as
    // made. False when the device cannot be reached or the folder not made.
    bool DirectoryCreate(const QString &deviceId, const QString &path);
    // Deletes an empty folder. Connected; Deleted tells whether it went.
    bool DirectoryDelete(const QString &deviceId, const QString &path, bool &deleted);
    bool FileDelete(const QString &deviceId, const QString &path, bool &deleted);
    // Copies a local file onto the device, replacing an object of that name.
    bool FileCopyTo(const QString &deviceId, const QString &localFile, const QString &devicePath, bool &copied);
    // Copies a device file into a local file (written whole, then renamed
    // over the old one). A missing object leaves the local file alone.
    bool FileCopyFrom(const QString &deviceId, const QString &localFile, const QString &devicePath, bool &copied);
    // The object's modification time and size; a missing object leaves both.
    bool FileDateTimeSize(const QString &deviceId, const QString &devicePath, QDateTime &modified, qint64 &size);
    // Clears both lists, then lists the names of Path's children.
    bool SubDirectoriesAndFiles(const QString &deviceId, const QString &path, QStringList &dirs, QStringList &files);
    // The object of a path: false when it is not there.
    bool Locate(const QString &deviceId, const QString &path, TDeviceObject &object);

protected:
    // ---- object operations of one device, by object identifier. A storage's
    // identifier is its root folder's.
    virtual bool IsConnected(const QString &deviceId) = 0;
    virtual bool Children(const QString &deviceId, const QString &folderId, QList<TDeviceObject> &children) = 0;
    virtual bool CreateFolder(const QString &deviceId, const QString &parentId, const QString &name) = 0;
    virtual bool DeleteObject(const QString &deviceId, const QString &id) = 0;
    // Writes Source whole into a new file Name of Parent; false when any piece
    // could not be written (then no such file is left).
    virtual bool WriteFile(const QString &deviceId, const QString &parentId, const QString &name, QIODevice &source) = 0;
    // False when the device cannot rename.
    virtual bool RenameObject(const QString &deviceId, const QString &id, const QString &newName) = 0;
    virtual bool ReadFile(const QString &deviceId, const QString &id, QIODevice &target) = 0;

private:
    bool LocateParent(const QString &deviceId, const QString &path, TDeviceObject &parent, QString &name);
    bool DeleteWithRetries(const QString &deviceId, const QString &id);
};

// Devices in memory, for tests: devices with storages of folders and files,
// and the faults a real device shows.
class TFakePortableDevices : public TPortableDevices {
public:
    struct TNode {
        QString Name;
        bool IsFolder = true;
        QByteArray Data;
        QDateTime Modified;
        QString Parent;   // identifier, empty for a storage
        QString Device;
    };

    // A device with its storages (names); their identifiers are returned.
    QStringList AddDevice(const QString &deviceId, const QString &name, const QStringList &storages);
    QList<TDeviceInfo> Storages() override;

    // ---- faults
    // The device stays away (every operation answers "not connected").
    void SetConnected(const QString &deviceId, bool connected);
    // The next file write fails after this many bytes (-1: none fails).
    qint64 FailWriteAfter = -1;
    // After this many more successful file writes the device goes away
    // (-1: never).
    int DisconnectAfterWrites = -1;
    // Renames are refused.
    bool CanRename = true;
    // This many deletes in a row are refused.
    int RefuseDeletes = 0;
    // Folders of these names cannot be made.
    QStringList RefuseFolders;

    // ---- what tests look at
    int WritesDone = 0;
    int Deletes = 0;
    // The object identifier of a path, empty when none.
    QString IdOf(const QString &deviceId, const QString &path);
    // The bytes of a file, or a null array.
    QByteArray Data(const QString &deviceId, const QString &path);
    // Every path below a storage, sorted (folders end with "/").
    QStringList Tree(const QString &storageId);
    void SetModified(const QString &deviceId, const QString &path, const QDateTime &when);

protected:
    bool IsConnected(const QString &deviceId) override;
    bool Children(const QString &deviceId, const QString &folderId, QList<TDeviceObject> &children) override;
    bool CreateFolder(const QString &deviceId, const QString &parentId, const QString &name) override;
    bool DeleteObject(const QString &deviceId, const QString &id) override;
    bool WriteFile(const QString &deviceId, const QString &parentId, const QString &name, QIODevice &source) override;
    bool RenameObject(const QString &deviceId, const QString &id, const QString &newName) override;
    bool ReadFile(const QString &deviceId, const QString &id, QIODevice &target) override;

private:
    QString NewId();
    struct TDevice {
        QString Name;
        bool Connected = true;
        QStringList Storages;
    };
    std::map<QString, TDevice> devices_;
    std::map<QString, TNode> nodes_;
    int nextId_ = 1;
};

// The device module (libkyvdevices.so, GIO) in one folder: the program does
// not link GIO, whose libraries a start would map; the module is loaded the
// first time the devices are asked for (platform/ProgramModule.h).
class TDeviceModule {
public:
    // Folder: where libkyvdevices.so is looked for; the program passes its
    // own folder (ProgramDeviceModule), tests a folder of their own.
    explicit TDeviceModule(QString folder);

    // Loads the module once; false (ErrorText says why) when it cannot be used.
    bool Load() { return module_.Load(); }
    QString ErrorText() const { return module_.ErrorText(); }
    QString FilePath() const { return module_.FilePath(); }

    // The desktop's MTP mounts through the module's GIO; Roots, when given,
    // replace the mounts: each is a device whose top-level folders are its
    // storages. Without the module: devices that list none, reach none and
    // whose ErrorText says why.
    std::shared_ptr<TPortableDevices> CreateDevices(const QList<TDeviceRoot> &roots = {});

private:
    TProgramModule module_;
};

// The module beside the running program (ProgramModuleFolder()).
TDeviceModule &ProgramDeviceModule();

// The program's devices: the device module's (loaded here, on first use),
// unless a test set others (null restores).
TPortableDevices &PortableDevices();
void SetPortableDevices(std::shared_ptr<TPortableDevices> devices);

} // namespace Platform
