/*
 * Carries out file and folder work on portable devices by turning each path into an object
 * identifier and handing that to a few virtual operations. Locate does the turning, with one
 * Children listing per name, and no identifier is kept between calls. The in-memory devices
 * implement the virtual operations over one map of nodes linked by parent identifier, with faults
 * set beforehand. The last part chooses the devices the program uses: a shared pointer filled on
 * first use from the loaded module, or with an object that reaches nothing when that fails.
 */
#include "platform/PortableDevices.h"

#include "platform/gio/DeviceModule.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace Platform {

namespace {

// A path's names after its storage: Path must begin with the storage
// identifier of one of Storages.
bool SplitPath(const QString &path, const QList<TDeviceInfo> &storages, const QString &deviceId, QString &storageId,
               QStringList &names)
{
    for (const TDeviceInfo &storage : storages) {
        if (storage.DeviceID != deviceId)
            continue;
        // "s1/Books/a.txt" gives storage "s1" and the names "Books" and "a.txt". The "/" in the
        // comparison keeps "s10/Books" from matching "s1", and skipping empty parts lets a doubled
        // or trailing "/" add no name.
        if (path == storage.StorageID || path.startsWith(storage.StorageID + u'/')) {
            storageId = storage.StorageID;
            names = path.mid(storage.StorageID.size()).split(u'/', Qt::SkipEmptyParts);
            return true;
        }
    }
    return false;
}

// "a.txt" becomes ".a.txt.part". The name is the same at each attempt, which lets FileCopyTo find
// what an interrupted copy left.
QString TemporaryName(const QString &name) { return QStringLiteral(".") + name + QStringLiteral(".part"); }

} // namespace

QString TPortableDevices::DevicePath(const QString &storageId, const QStringList &names)
{
    QString path = storageId;
    for (const QString &name : names)
        if (!name.isEmpty())
            path += u'/' + name;
    return path;
}

bool TPortableDevices::Connect(const QString &deviceId) { return !deviceId.isEmpty() && IsConnected(deviceId); }

// On failure object may already hold the storage or a folder on the way, so use it only after
// true.
bool TPortableDevices::Locate(const QString &deviceId, const QString &path, TDeviceObject &object)
{
    QString storageId;
    QStringList names;
    if (!SplitPath(path, Storages(), deviceId, storageId, names))
        return false;
    // The walk starts from a made-up folder object for the storage, whose identifier doubles as
    // that of its root folder. A path that is only a storage therefore succeeds without any
    // listing.
    object = TDeviceObject{storageId, QString(), true, 0, {}};
    for (const QString &name : names) {
        QList<TDeviceObject> children;
        // The folder test stops a path that runs on below a file, such as "s1/a.txt/b".
        if (!object.IsFolder || !Children(deviceId, object.Id, children))
            return false;
        // When siblings differ only in letter case, the one Children lists first is taken.
        const auto found = std::find_if(children.begin(), children.end(), [&](const TDeviceObject &child) {
            return child.Name.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (found == children.end())
            return false;
        object = *found;
    }
    return true;
}

// Splits at the last "/": "s1/Books/a.txt" gives the parent "s1/Books" and the name "a.txt". The
// object itself need not exist. A bare storage has no parent and a trailing "/" leaves no name, so
// both fail.
bool TPortableDevices::LocateParent(const QString &deviceId, const QString &path, TDeviceObject &parent, QString &name)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash <= 0)
        return false;
    name = path.mid(slash + 1);
    return !name.isEmpty() && Locate(deviceId, path.left(slash), parent) && parent.IsFolder;
}

// The tries follow each other without a pause. Two refusals still end in success; a third gives
// false.
bool TPortableDevices::DeleteWithRetries(const QString &deviceId, const QString &id)
{
    for (int attempt = 0; attempt < DeleteTries; ++attempt)
        if (DeleteObject(deviceId, id))
            return true;
    return false;
}

bool TPortableDevices::DirectoryCreate(const QString &deviceId, const QString &path)
{
    if (!Connect(deviceId))
        return false;
    TDeviceObject existing;
    // Looking first avoids a second folder of the same name; a file found under that name gives
    // false.
    if (Locate(deviceId, path, existing))
        return existing.IsFolder;
    TDeviceObject parent;
    QString name;
    return LocateParent(deviceId, path, parent, name) && CreateFolder(deviceId, parent.Id, name);
}

bool TPortableDevices::DirectoryDelete(const QString &deviceId, const QString &path, bool &deleted)
{
    deleted = false;
    if (!Connect(deviceId))
        return false;
    TDeviceObject folder;
    QList<TDeviceObject> children;
    // A missing object, a file or a folder with children is left alone; the answer is still
    // "connected", with deleted false.
    if (!Locate(deviceId, path, folder) || !folder.IsFolder || !Children(deviceId, folder.Id, children) ||
        !children.isEmpty())
        return true;
    deleted = DeleteWithRetries(deviceId, folder.Id);
    // Asked again after the work, so that a device lost during the delete is reported as not
    // connected.
    return IsConnected(deviceId);
}

bool TPortableDevices::FileDelete(const QString &deviceId, const QString &path, bool &deleted)
{
    deleted = false;
    if (!Connect(deviceId))
        return false;
    TDeviceObject file;
    if (!Locate(deviceId, path, file) || file.IsFolder)
        return true;
    deleted = DeleteWithRetries(deviceId, file.Id);
    return IsConnected(deviceId);
}

bool TPortableDevices::FileCopyTo(const QString &deviceId, const QString &localFile, const QString &devicePath,
                                  bool &copied)
{
    copied = false;
    if (!Connect(deviceId))
        return false;
    TDeviceObject parent;
    QString name;
    QFile source(localFile);
    // A missing parent folder or an unreadable local file says nothing about the device, hence
    // true with copied still false.
    if (!LocateParent(deviceId, devicePath, parent, name) || !source.open(QIODevice::ReadOnly))
        return true;
    // An old temporary object of an interrupted copy goes first.
    QList<TDeviceObject> children;
    if (!Children(deviceId, parent.Id, children))
        return IsConnected(deviceId);
    const QString temporary = TemporaryName(name);
    // A leftover that cannot be deleted ends the copy; otherwise two objects would bear the
    // temporary name and the lookup below could pick the stale one.
    for (const TDeviceObject &child : children)
        if (child.Name.compare(temporary, Qt::CaseInsensitive) == 0 && !DeleteWithRetries(deviceId, child.Id))
            return IsConnected(deviceId);
    // Up to here the old object is untouched, so a failed write costs nothing but the temporary
    // file.
    if (!WriteFile(deviceId, parent.Id, temporary, source))
        return IsConnected(deviceId);
    TDeviceObject old, written;
    const bool hadOld = Locate(deviceId, devicePath, old);
    // WriteFile returns no identifier, so the new object has to be looked up by its temporary name
    // before it can be renamed or deleted.
    if (!Locate(deviceId, devicePath.left(devicePath.lastIndexOf(u'/')) + u'/' + temporary, written))
        return IsConnected(deviceId);
    // The old object must go before the rename, or two objects would share the name. If it cannot
    // be deleted it stays in place and the new copy is removed instead.
    if (hadOld && !DeleteWithRetries(deviceId, old.Id)) {
        DeleteWithRetries(deviceId, written.Id);
        return IsConnected(deviceId);
    }
    if (RenameObject(deviceId, written.Id, name)) {
        copied = true;
        return true;
    }
    // A device that cannot rename: the file is written again under its name.
    DeleteWithRetries(deviceId, written.Id);
    // The first write read the source to its end; without going back, the second would produce an
    // empty file.
    source.seek(0);
    copied = WriteFile(deviceId, parent.Id, name, source);
    return IsConnected(deviceId);
}

bool TPortableDevices::FileCopyFrom(const QString &deviceId, const QString &localFile, const QString &devicePath,
                                    bool &copied)
{
    copied = false;
    if (!Connect(deviceId))
        return false;
    TDeviceObject file;
    if (!Locate(deviceId, devicePath, file) || file.IsFolder)
        return true;
    // QSaveFile collects the data in a temporary file and replaces the local file only at commit,
    // so a failed read leaves the earlier content in place.
    QSaveFile target(localFile);
    if (!target.open(QIODevice::WriteOnly))
        return true;
    if (!ReadFile(deviceId, file.Id, target)) {
        target.cancelWriting();
        return IsConnected(deviceId);
    }
    copied = target.commit();
    return true;
}

bool TPortableDevices::FileDateTimeSize(const QString &deviceId, const QString &devicePath, QDateTime &modified,
                                        qint64 &size)
{
    if (!Connect(deviceId))
        return false;
    TDeviceObject object;
    // A missing object still answers true, so the caller must preset modified and size to
    // recognise that case.
    if (Locate(deviceId, devicePath, object)) {
        modified = object.Modified;
        size = object.Size;
    }
    return true;
}

bool TPortableDevices::SubDirectoriesAndFiles(const QString &deviceId, const QString &path, QStringList &dirs,
                                              QStringList &files)
{
    dirs.clear();
    files.clear();
    if (!Connect(deviceId))
        return false;
    TDeviceObject folder;
    QList<TDeviceObject> children;
    // A path that is missing or names a file leaves both lists empty; only the result tells
    // whether the device was there.
    if (!Locate(deviceId, path, folder) || !folder.IsFolder || !Children(deviceId, folder.Id, children))
        return IsConnected(deviceId);
    for (const TDeviceObject &child : children)
        (child.IsFolder ? dirs : files) << child.Name;
    return true;
}

// ------------------------------------------------------------------- fake

QString TFakePortableDevices::NewId() { return QStringLiteral("o%1").arg(nextId_++); }

QStringList TFakePortableDevices::AddDevice(const QString &deviceId, const QString &name, const QStringList &storages)
{
    // A repeated identifier reaches the existing device: its name is replaced and the storages are
    // added to those it has.
    TDevice &device = devices_[deviceId];
    device.Name = name;
    QStringList ids;
    for (const QString &storage : storages) {
        const QString id = QStringLiteral("s%1").arg(nextId_++);
        // Storages are nodes too, told apart by their empty parent, so children can point to them
        // as to any folder.
        nodes_[id] = TNode{storage, true, {}, QDateTime::currentDateTimeUtc(), QString(), deviceId};
        device.Storages << id;
        ids << id;
    }
    return ids;
}

QList<TDeviceInfo> TFakePortableDevices::Storages()
{
    QList<TDeviceInfo> list;
    for (const auto &[id, device] : devices_)
        if (device.Connected)
            for (const QString &storage : device.Storages)
                list << TDeviceInfo{id, storage, device.Name, nodes_[storage].Name};
    return list;
}

void TFakePortableDevices::SetConnected(const QString &deviceId, bool connected)
{
    devices_[deviceId].Connected = connected;
}

bool TFakePortableDevices::IsConnected(const QString &deviceId)
{
    // Uses find because operator[] would add the unknown device, and a new TDevice counts as
    // connected.
    const auto it = devices_.find(deviceId);
    return it != devices_.end() && it->second.Connected;
}

bool TFakePortableDevices::Children(const QString &deviceId, const QString &folderId, QList<TDeviceObject> &children)
{
    children.clear();
    if (!IsConnected(deviceId))
        return false;
    // The map orders children by identifier text, not by name or age: "o10" comes before "o2".
    for (const auto &[id, node] : nodes_)
        if (node.Parent == folderId && node.Device == deviceId)
            children << TDeviceObject{id, node.Name, node.IsFolder, node.Data.size(), node.Modified};
    return true;
}

bool TFakePortableDevices::CreateFolder(const QString &deviceId, const QString &parentId, const QString &name)
{
    if (!IsConnected(deviceId) || RefuseFolders.contains(name))
        return false;
    nodes_[NewId()] = TNode{name, true, {}, QDateTime::currentDateTimeUtc(), parentId, deviceId};
    return true;
}

bool TFakePortableDevices::DeleteObject(const QString &deviceId, const QString &id)
{
    if (!IsConnected(deviceId) || !nodes_.count(id))
        return false;
    // Only a delete of an existing object on a connected device uses up a refusal. A value of 3
    // defeats one whole DeleteWithRetries call.
    if (RefuseDeletes > 0) {
        --RefuseDeletes;
        return false;
    }
    nodes_.erase(id);
    ++Deletes;
    return true;
}

// The node is added only after all data has been read and the faults have been checked, so a
// failed write leaves no object behind.
bool TFakePortableDevices::WriteFile(const QString &deviceId, const QString &parentId, const QString &name,
                                     QIODevice &source)
{
    if (!IsConnected(deviceId))
        return false;
    QByteArray data;
    while (!source.atEnd()) {
        const QByteArray piece = source.read(PieceSize);
        // A read error can give nothing without reaching the end; the loop would then never
        // finish.
        if (piece.isEmpty())
            break;
        data += piece;
        // Checked after each piece: with 100000, the first piece (65536) passes and a full second
        // one (131072) fails, while a file of 90000 bytes goes through. The fault then clears
        // itself, so the next write works.
        if (FailWriteAfter >= 0 && data.size() > FailWriteAfter) {
            FailWriteAfter = -1;
            return false;
        }
    }
    // With a value of 1, this write succeeds and lowers it to 0; the next one takes the device
    // away and stores nothing.
    if (DisconnectAfterWrites == 0) {
        devices_[deviceId].Connected = false;
        DisconnectAfterWrites = -1;
        return false;
    }
    if (DisconnectAfterWrites > 0)
        --DisconnectAfterWrites;
    nodes_[NewId()] = TNode{name, false, data, QDateTime::currentDateTimeUtc(), parentId, deviceId};
    ++WritesDone;
    return true;
}

bool TFakePortableDevices::RenameObject(const QString &deviceId, const QString &id, const QString &newName)
{
    if (!IsConnected(deviceId) || !CanRename || !nodes_.count(id))
        return false;
    // The identifier stays the same, so children and earlier lookups still fit.
    nodes_[id].Name = newName;
    return true;
}

bool TFakePortableDevices::ReadFile(const QString &deviceId, const QString &id, QIODevice &target)
{
    if (!IsConnected(deviceId) || !nodes_.count(id))
        return false;
    const QByteArray &data = nodes_[id].Data;
    // 100000 bytes go out as 65536 and 34464; an empty file writes nothing and succeeds.
    for (qint64 at = 0; at < data.size(); at += PieceSize)
        if (target.write(data.mid(at, PieceSize)) < 0)
            return false;
    return true;
}

// Goes through Locate, so it finds nothing while the device is disconnected, and neither do Data
// and SetModified.
QString TFakePortableDevices::IdOf(const QString &deviceId, const QString &path)
{
    TDeviceObject object;
    return Locate(deviceId, path, object) ? object.Id : QString();
}

QByteArray TFakePortableDevices::Data(const QString &deviceId, const QString &path)
{
    const QString id = IdOf(deviceId, path);
    // The empty test comes first, so that operator[] does not add a node for a path that was not
    // found.
    return id.isEmpty() || nodes_[id].IsFolder ? QByteArray() : nodes_[id].Data;
}

// Reads the nodes directly and so works for a disconnected device as well. A folder "Books"
// holding "a.txt" gives "Books/" and "Books/a.txt".
QStringList TFakePortableDevices::Tree(const QString &storageId)
{
    QStringList paths;
    // A std::function rather than a plain lambda, because the body calls itself by name.
    std::function<void(const QString &, const QString &)> walk = [&](const QString &id, const QString &prefix) {
        for (const auto &[childId, node] : nodes_)
            if (node.Parent == id) {
                paths << prefix + node.Name + (node.IsFolder ? QStringLiteral("/") : QString());
                if (node.IsFolder)
                    walk(childId, prefix + node.Name + u'/');
            }
    };
    walk(storageId, QString());
    // The walk follows identifier order, so sorting is what makes the result independent of the
    // order of creation.
    paths.sort();
    return paths;
}

void TFakePortableDevices::SetModified(const QString &deviceId, const QString &path, const QDateTime &when)
{
    const QString id = IdOf(deviceId, path);
    if (!id.isEmpty())
        nodes_[id].Modified = when;
}

// ---------------------------------------------------------------- program

namespace {

// Stands for the module's devices when the module cannot be used: no
// device is listed or reached, and ErrorText names the module and the reason.
class TUnavailablePortableDevices : public TPortableDevices {
public:
    explicit TUnavailablePortableDevices(QString error) : error_(std::move(error)) {}
    QList<TDeviceInfo> Storages() override { return {}; }
    QString ErrorText() const override { return error_; }

protected:
    // This makes Connect fail, so path operations stop there with "not connected"; the overrides
    // below mainly satisfy the pure virtual interface.
    bool IsConnected(const QString &) override { return false; }
    bool Children(const QString &, const QString &, QList<TDeviceObject> &children) override
    {
        children.clear();
        return false;
    }
    bool CreateFolder(const QString &, const QString &, const QString &) override { return false; }
    bool DeleteObject(const QString &, const QString &) override { return false; }
    bool WriteFile(const QString &, const QString &, const QString &, QIODevice &) override { return false; }
    bool RenameObject(const QString &, const QString &, const QString &) override { return false; }
    bool ReadFile(const QString &, const QString &, QIODevice &) override { return false; }

private:
    QString error_;
};

// Returns a reference to the one shared pointer, so that PortableDevices can fill it and
// SetPortableDevices can replace it.
std::shared_ptr<TPortableDevices> &Current()
{
    static std::shared_ptr<TPortableDevices> devices;
    return devices;
}

} // namespace

TDeviceModule::TDeviceModule(QString folder)
    : module_(std::move(folder), {DeviceModule::kFileName,
                                  QStringLiteral("Portable devices cannot be reached"),
                                  QStringLiteral("device module"),
                                  DeviceModule::kVersionEntry,
                                  DeviceModule::kInterfaceVersion,
                                  {DeviceModule::kDevicesEntry}})
{
}

// Never returns null: a failed load or an entry that gives no object yields devices that carry the
// reason in ErrorText.
std::shared_ptr<TPortableDevices> TDeviceModule::CreateDevices(const QList<TDeviceRoot> &roots)
{
    if (!Load())
        return std::make_shared<TUnavailablePortableDevices>(ErrorText());
    // The entry hands over a raw pointer, which the shared pointer owns and deletes from here on.
    if (TPortableDevices *devices = module_.EntryAs<DeviceModule::TDevicesFn>(DeviceModule::kDevicesEntry)(roots))
        return std::shared_ptr<TPortableDevices>(devices);
    return std::make_shared<TUnavailablePortableDevices>(
        QStringLiteral("The device module made no devices (%1)").arg(QDir::toNativeSeparators(FilePath())));
}

TDeviceModule &ProgramDeviceModule()
{
    // Made on first use, after the application object exists: its folder
    // is the one the program was started from, never the working folder.
    static TDeviceModule module(ProgramModuleFolder());
    return module;
}

TPortableDevices &PortableDevices()
{
    // A failed load is stored as well, so it is not tried again here until SetPortableDevices
    // clears the pointer. Do not keep the returned reference across that call, which may destroy
    // the object.
    if (!Current())
        Current() = ProgramDeviceModule().CreateDevices();
    return *Current();
}

// Null empties the pointer, and the next PortableDevices call asks the module for devices again.
void SetPortableDevices(std::shared_ptr<TPortableDevices> devices) { Current() = std::move(devices); }

} // namespace Platform
