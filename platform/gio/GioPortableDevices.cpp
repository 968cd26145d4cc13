// GIO's view of portable devices. GIO's headers come before Qt's, whose
// keyword macros ("signals") would otherwise reach them.
#include <gio/gio.h>

#include "platform/gio/GioPortableDevices.h"

#include <QIODevice>

#include <memory>

namespace Platform {

namespace {

// Lets TRef drop one GObject reference at scope end, so early returns release what they hold. Wrap
// only pointers whose reference the caller owns.
template <typename T>
struct TUnref {
    void operator()(T *object) const
    {
        if (object)
            g_object_unref(object);
    }
};
template <typename T>
using TRef = std::unique_ptr<T, TUnref<T>>;

TRef<GFile> FileOf(const QString &uri) { return TRef<GFile>(g_file_new_for_uri(uri.toUtf8().constData())); }

QString UriOf(GFile *file)
{
    char *uri = g_file_get_uri(file);
    const QString text = QString::fromUtf8(uri);
    g_free(uri);
    return text;
}

QString WithoutSlash(QString uri)
{
    while (uri.endsWith(u'/') && !uri.endsWith(QLatin1String(":///")) && !uri.endsWith(QLatin1String("://")))
        uri.chop(1);
    return uri;
}

// ListChildren gets only the attributes named here; reading another one there means adding it to
// this list first.
constexpr const char *Attributes = G_FILE_ATTRIBUTE_STANDARD_NAME "," G_FILE_ATTRIBUTE_STANDARD_DISPLAY_NAME
    "," G_FILE_ATTRIBUTE_STANDARD_TYPE "," G_FILE_ATTRIBUTE_STANDARD_SIZE "," G_FILE_ATTRIBUTE_TIME_MODIFIED;

// Returns false when the folder cannot be opened or the listing breaks off; in the second case
// children still holds the entries read so far.
bool ListChildren(GFile *folder, QList<TDeviceObject> &children)
{
    children.clear();
    GError *error = nullptr;
    // Links are not followed, so a link to a folder is reported as a link and gets IsFolder false.
    TRef<GFileEnumerator> entries(
        g_file_enumerate_children(folder, Attributes, G_FILE_QUERY_INFO_NOFOLLOW_SYMLINKS, nullptr, &error));
    if (!entries) {
        g_clear_error(&error);
        return false;
    }
    // The enumerator returns null both at the end and on failure; only error tells the two apart,
    // which is why ok is taken from it before it is cleared.
    while (GFileInfo *raw = g_file_enumerator_next_file(entries.get(), nullptr, &error)) {
        TRef<GFileInfo> info(raw);
        // The child is built from the raw name, since the display name is meant for showing and
        // may differ from it.
        TRef<GFile> child(g_file_get_child(folder, g_file_info_get_name(info.get())));
        TDeviceObject object;
        object.Id = UriOf(child.get());
        object.Name = QString::fromUtf8(g_file_info_get_display_name(info.get()));
        object.IsFolder = g_file_info_get_file_type(info.get()) == G_FILE_TYPE_DIRECTORY;
        object.Size = g_file_info_get_size(info.get());
        if (g_file_info_has_attribute(info.get(), G_FILE_ATTRIBUTE_TIME_MODIFIED))
            object.Modified = QDateTime::fromSecsSinceEpoch(
                qint64(g_file_info_get_attribute_uint64(info.get(), G_FILE_ATTRIBUTE_TIME_MODIFIED)), Qt::UTC);
        children << object;
    }
    const bool ok = !error;
    g_clear_error(&error);
    g_file_enumerator_close(entries.get(), nullptr, nullptr);
    return ok;
}

} // namespace

// Roots given to the constructor win; otherwise the mounts are asked for anew on each call, so a
// device plugged in later is found without any refresh.
QList<TDeviceRoot> TGioPortableDevices::DeviceRoots()
{
    if (!roots_.isEmpty())
        return roots_;
    QList<TDeviceRoot> roots;
    GVolumeMonitor *monitor = g_volume_monitor_get();
    GList *mounts = g_volume_monitor_get_mounts(monitor);
    for (GList *item = mounts; item; item = item->next) {
        auto *mount = static_cast<GMount *>(item->data);
        TRef<GFile> root(g_mount_get_root(mount));
        if (g_file_has_uri_scheme(root.get(), "mtp")) {
            char *name = g_mount_get_name(mount);
            roots << TDeviceRoot{QString::fromUtf8(name), UriOf(root.get())};
            g_free(name);
        }
    }
    // The list owns a reference to each mount as well as its own nodes, so both are released here.
    g_list_free_full(mounts, g_object_unref);
    g_object_unref(monitor);
    return roots;
}

QList<TDeviceInfo> TGioPortableDevices::Storages()
{
    QList<TDeviceInfo> list;
    for (const TDeviceRoot &root : DeviceRoots()) {
        QList<TDeviceObject> children;
        if (!ListChildren(FileOf(root.Uri).get(), children))
            continue;
        for (const TDeviceObject &child : children)
            if (child.IsFolder)
                list << TDeviceInfo{WithoutSlash(root.Uri), WithoutSlash(child.Id), root.DeviceName, child.Name};
    }
    return list;
}

// deviceId must have the slashless form that Storages hands out. A matching root is also queried,
// because a listed mount may no longer answer.
bool TGioPortableDevices::IsConnected(const QString &deviceId)
{
    for (const TDeviceRoot &root : DeviceRoots())
        if (WithoutSlash(root.Uri) == deviceId)
            return g_file_query_exists(FileOf(root.Uri).get(), nullptr);
    return false;
}

// When the device is not connected, children is left as it was; otherwise ListChildren clears it
// first.
bool TGioPortableDevices::Children(const QString &deviceId, const QString &folderId, QList<TDeviceObject> &children)
{
    return IsConnected(deviceId) && ListChildren(FileOf(folderId).get(), children);
}

bool TGioPortableDevices::CreateFolder(const QString &deviceId, const QString &parentId, const QString &name)
{
    if (!IsConnected(deviceId))
        return false;
    TRef<GFile> folder(g_file_get_child(FileOf(parentId).get(), name.toUtf8().constData()));
    GError *error = nullptr;
    const bool made = g_file_make_directory(folder.get(), nullptr, &error);
    g_clear_error(&error);
    return made;
}

// GIO deletes a folder only when it is empty, so a filled one gives false.
bool TGioPortableDevices::DeleteObject(const QString &deviceId, const QString &id)
{
    if (!IsConnected(deviceId))
        return false;
    GError *error = nullptr;
    const bool deleted = g_file_delete(FileOf(id).get(), nullptr, &error);
    g_clear_error(&error);
    return deleted;
}

// Creates a new file and fails if the name is already taken; nothing is overwritten.
bool TGioPortableDevices::WriteFile(const QString &deviceId, const QString &parentId, const QString &name,
                                   QIODevice &source)
{
    if (!IsConnected(deviceId))
        return false;
    TRef<GFile> file(g_file_get_child(FileOf(parentId).get(), name.toUtf8().constData()));
    GError *error = nullptr;
    TRef<GFileOutputStream> stream(g_file_create(file.get(), G_FILE_CREATE_NONE, nullptr, &error));
    if (!stream) {
        g_clear_error(&error);
        return false;
    }
    bool ok = true;
    while (ok && !source.atEnd()) {
        const QByteArray piece = source.read(PieceSize);
        if (piece.isEmpty())
            break;
        gsize written = 0;
        ok = g_output_stream_write_all(G_OUTPUT_STREAM(stream.get()), piece.constData(), gsize(piece.size()),
                                       &written, nullptr, &error);
    }
    // The close comes before "&& ok" so that it runs even after a failed write. It gets &error
    // only while ok holds, because a GError that is already set must not be set again. A failing
    // close counts as a failed write, since buffered data may be lost there.
    ok = g_output_stream_close(G_OUTPUT_STREAM(stream.get()), nullptr, ok ? &error : nullptr) && ok;
    g_clear_error(&error);
    // Removes the partial file. This cannot hit an older file of that name, as g_file_create would
    // have failed above.
    if (!ok)
        g_file_delete(file.get(), nullptr, nullptr);
    return ok;
}

// GIO returns a new GFile for the renamed object, or null on failure. Only success is reported, so
// a caller holding the old URI must list the folder again to get the new id.
bool TGioPortableDevices::RenameObject(const QString &deviceId, const QString &id, const QString &newName)
{
    if (!IsConnected(deviceId))
        return false;
    GError *error = nullptr;
    TRef<GFile> renamed(g_file_set_display_name(FileOf(id).get(), newName.toUtf8().constData(), nullptr, &error));
    g_clear_error(&error);
    return bool(renamed);
}

// Copies piece by piece into target; on failure target keeps what was already written, and
// discarding it is up to the caller.
bool TGioPortableDevices::ReadFile(const QString &deviceId, const QString &id, QIODevice &target)
{
    if (!IsConnected(deviceId))
        return false;
    GError *error = nullptr;
    TRef<GFileInputStream> stream(g_file_read(FileOf(id).get(), nullptr, &error));
    if (!stream) {
        g_clear_error(&error);
        return false;
    }
    QByteArray piece(int(PieceSize), Qt::Uninitialized);
    bool ok = true;
    for (;;) {
        const gssize read = g_input_stream_read(G_INPUT_STREAM(stream.get()), piece.data(), gsize(piece.size()),
                                                nullptr, &error);
        if (read < 0) {
            ok = false;
            break;
        }
        if (read == 0)
            break;
        // A short write to target counts as failure, otherwise a full disk would pass for a
        // complete copy.
        if (target.write(piece.constData(), read) != read) {
            ok = false;
            break;
        }
    }
    g_clear_error(&error);
    g_input_stream_close(G_INPUT_STREAM(stream.get()), nullptr, nullptr);
    return ok;
}

} // namespace Platform
