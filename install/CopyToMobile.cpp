#include "install/CopyToMobile.h"

#include "core/IOLibFileDates.h"
#include "core/IOLibListings.h"
#include "core/KyvTypes.h"
#include "core/Msgs.h"
#include "core/NeighbourServices.h"
#include "core/StrngLstFiles.h"
#include "core/WinSysLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace CopyToMobile {

namespace {

bool fallbackToProductFolder = false;

const QChar KeySeparator = u'\\';

void Log(const QString &text) { WinSys::StartupLog(text); }

QString WithSlash(QString folder)
{
    folder = QDir::fromNativeSeparators(folder);
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

// The database as the program's string-list save writes it.
bool SaveList(const QStringList &lines, const QString &fileName)
{
    TStringList list;
    list.SetLines(lines);
    return StrngLst::SaveToFile(list, fileName, false);
}

struct TCopyRun {
    Platform::TPortableDevices &Devices;
    const Platform::TDeviceInfo &Device;
    const TCopyView &View;
    QString SourcePath;
    QStringList Database;

    QString DevicePath(const QString &name) const { return PortableDevicePath(Device.StorageID, name); }
    void Status(const QString &text) const
    {
        if (View.Status)
            View.Status(text);
    }

    bool LoadDatabase();
    bool SaveDatabase();
    bool IsUpToDate(const QString &localFile, const QString &deviceFile, const QString &key, QString &size,
                    QString &date, bool &upToDate);
    bool Cleanup(const QStringList &localModules);
    bool DeleteModuleFolder(const QString &module, bool &allDeleted);
};

bool TCopyRun::LoadDatabase()
{
    Database.clear();
    const QString local = WithSlash(KyvTypes::UDPath) + FileDatabaseName;
    const QString remote = DevicePath(FileDatabaseName);
    bool copied = false;
    if (!Devices.FileCopyFrom(Device.DeviceID, local, remote, copied))
        return false;
    QFile file(local);
    if (copied && file.open(QIODevice::ReadOnly)) {
        TStringList lines;
        if (StrngLst::LoadFromFileExtended(lines, local))
            Database = FileDatabaseParse(lines.ToQStringList().join(u'\n'));
        else
            Log(QStringLiteral("CopyToMobile.FileDatabaseLoad: ") + FileDatabaseName + QStringLiteral(" not loaded."));
    } else
        Log(QStringLiteral("CopyToMobile.FileDatabaseLoad: <") + local + QStringLiteral("> not loaded from Mobile file <") +
            remote + u'>');
    SaveList(Database, SourcePath + QStringLiteral("Mobile") + FileDatabaseName);
    return true;
}

bool TCopyRun::SaveDatabase()
{
    FileDatabaseFormat(Database);
    const QString shared = WithSlash(KyvTypes::SDPath) + FileDatabaseName;
    const QString upload = WithSlash(KyvTypes::UDPath) + FileDatabaseName;
    if (!KyvTypes::SDPath.isEmpty())
        SaveList(Database, shared);
    if (!SaveList(Database, upload))
        return false;
    bool copied = false;
    const bool connected = Devices.FileCopyTo(Device.DeviceID, upload, DevicePath(FileDatabaseName), copied);
    QFile::remove(upload);
    Log(QStringLiteral("CopyToMobile.FileDatabaseSave From <") + shared + QStringLiteral("> to <") +
        DevicePath(FileDatabaseName) + u'>');
    return connected && copied;
}

bool TCopyRun::IsUpToDate(const QString &localFile, const QString &deviceFile, const QString &key, QString &size,
                          QString &date, bool &upToDate)
{
    size = QString::number(QFileInfo(localFile).size());
    date = IOLib::FileCreationDateEx(localFile).left(12);
    QString storedSize, storedDate;
    if (!FileDatabaseSizeDateTime(Database, key, storedSize, storedDate)) {
        QDateTime modified;
        qint64 deviceSize = 0;
        if (!Devices.FileDateTimeSize(Device.DeviceID, deviceFile, modified, deviceSize)) {
            Log(QStringLiteral("CopyToMobile.IsFileUpTodateOnMobile NOT up-to-date on Mobile  <") + localFile + u'>');
            return false;
        }
        storedSize = QString::number(deviceSize);
        storedDate = modified.isValid() ? modified.toLocalTime().toString(QStringLiteral("yyyyMMddHHmm"))
                                        : QStringLiteral("000000000000");
    }
    upToDate = size == storedSize && date == storedDate;
    Log(QStringLiteral("CopyToMobile.IsFileUpTodateOnMobile up-to-date on Mobile <") + localFile + u'>');
    return true;
}

// Only folders the database lists as copied are the copy's own: the
// reader's settings, bookmarks and logs beside them are never touched.
bool TCopyRun::Cleanup(const QStringList &localModules)
{
    QStringList dirs, files;
    if (!Devices.SubDirectoriesAndFiles(Device.DeviceID, DevicePath(QString()), dirs, files))
        return false;
    bool all = true;
    for (const QString &dir : dirs) {
        if (localModules.contains(dir))
            continue;
        const QString prefix = ProductFolderName + KeySeparator + dir + KeySeparator;
        const bool copiedByUs = std::any_of(Database.begin(), Database.end(),
                                            [&](const QString &line) { return LineKey(line).startsWith(prefix); });
        if (!copiedByUs)
            continue;
        bool allDeleted = true;
        if (!DeleteModuleFolder(dir, allDeleted))
            return false;
        all = all && allDeleted;
    }
    return all;
}

bool TCopyRun::DeleteModuleFolder(const QString &module, bool &allDeleted)
{
    allDeleted = true;
    const QString folder = DevicePath(module);
    QStringList dirs, files;
    if (!Devices.SubDirectoriesAndFiles(Device.DeviceID, folder, dirs, files))
        return false;
    const auto remove = [&](const QString &name, bool isFolder) {
        const QString path = folder + u'/' + name;
        const QString what = isFolder ? QStringLiteral("Directory") : QStringLiteral("File");
        Status(View.DeletePrefix + u' ' + path);
        Log(QStringLiteral("CopyToMobile.PortableDeviceDirectoryDelete: Deleting ") + what +
            QStringLiteral(" from device <") + path + u'>');
        bool deleted = false;
        const bool connected = isFolder ? Devices.DirectoryDelete(Device.DeviceID, path, deleted)
                                        : Devices.FileDelete(Device.DeviceID, path, deleted);
        if (!connected) {
            Log(QStringLiteral("CopyToMobile.PortableDeviceDirectoryDelete: ") + what +
                QStringLiteral(" not deleted from device <") + path + u'>');
            return false;
        }
        if (deleted) {
            if (!isFolder)
                FileDatabaseDelete(Database, FileDatabaseKey(module, name));
            Log(QStringLiteral("CopyToMobile.PortableDeviceDirectoryDelete: ") + what +
                QStringLiteral(" deleted from device <") + path + u'>');
        } else {
            allDeleted = false;
            Msgs::ErrMsgRtn(Msgs::ErrorPDADeleteError, name);
        }
        return true;
    };
    for (const QString &file : files)
        if (!remove(file, false))
            return false;
    for (const QString &dir : dirs)
        if (!remove(dir, true))
            return false;
    if (!allDeleted)
        return true;
    Log(QStringLiteral("CopyToMobile.PortableDeviceDirectoryDelete: Deleting Directory from device <") + folder + u'>');
    bool deleted = false;
    if (!Devices.DirectoryDelete(Device.DeviceID, folder, deleted)) {
        Log(QStringLiteral("CopyToMobile.PortableDeviceDirectoryDelete: Directory not deleted from device <") + folder +
            u'>');
        return false;
    }
    if (!deleted) {
        Msgs::ErrMsgRtn(Msgs::ErrorPDADeleteError, folder);
        return false;
    }
    Log(QStringLiteral("CopyToMobile.PortableDeviceDirectoryDelete: Directory deleted from device <") + folder + u'>');
    return true;
}

} // namespace

QString PackageIdentifier()
{
    const QString setting =
        Services::ShellQueries.IniRegistryRead(QStringLiteral("MobilePackageIdentifier")).trimmed();
    return setting.isEmpty() ? DefaultPackageIdentifier : setting;
}

QStringList DeviceProductPath()
{
    if (fallbackToProductFolder)
        return {ProductFolderName};
    return {QStringLiteral("Android"), QStringLiteral("data"), PackageIdentifier(), QStringLiteral("files"),
            ProductFolderName};
}

void ResetDeviceProductPath() { fallbackToProductFolder = false; }

QString PortableDevicePath(const QString &storageId, const QString &name)
{
    QStringList names = DeviceProductPath();
    names << name.split(u'/', Qt::SkipEmptyParts);
    return Platform::TPortableDevices::DevicePath(storageId, names);
}

bool IsMTPDevice(const Platform::TDeviceInfo *device) { return device && !device->DeviceID.isEmpty(); }

QString FileDatabaseKey(const QString &module, const QString &fileName)
{
    return ProductFolderName + KeySeparator + module + KeySeparator + fileName;
}

QString LineKey(const QString &line)
{
    if (line.startsWith(u'"')) {
        const qsizetype end = line.indexOf(u'"', 1);
        return end < 0 ? QString() : line.mid(1, end - 1);
    }
    return line.section(u' ', 0, 0);
}

namespace {
// The fields after the key.
QStringList LineFields(const QString &line)
{
    QString rest = line;
    if (line.startsWith(u'"')) {
        const qsizetype end = line.indexOf(u'"', 1);
        rest = end < 0 ? QString() : line.mid(end + 1);
    } else
        rest = line.section(u' ', 1);
    return rest.split(u' ', Qt::SkipEmptyParts);
}
} // namespace

QString FileDatabaseLine(const QString &key, const QString &size, const QString &date)
{
    const QString written = key.contains(u' ') ? u'"' + key + u'"' : key;
    return written + u' ' + size + u' ' + date;
}

int FileDatabaseFind(const QStringList &list, const QString &key)
{
    // The lines are sorted by their keys in UTF-16 code units.
    const auto at = std::lower_bound(list.begin(), list.end(), key, [](const QString &line, const QString &wanted) {
        return LineKey(line).compare(wanted) < 0;
    });
    return at != list.end() && LineKey(*at) == key ? int(at - list.begin()) : -1;
}

void FileDatabaseFormat(QStringList &list)
{
    list.removeIf([](const QString &line) { return LineKey(line).isEmpty(); });
    std::stable_sort(list.begin(), list.end(),
                     [](const QString &a, const QString &b) { return LineKey(a).compare(LineKey(b)) < 0; });
    // A key is known once: of lines with one key the last read stands.
    for (qsizetype i = list.size() - 1; i > 0; --i)
        if (LineKey(list[i - 1]) == LineKey(list[i]))
            list.removeAt(i - 1);
}

void FileDatabaseAdd(QStringList &list, const QString &key, const QString &size, const QString &date)
{
    FileDatabaseDelete(list, key);
    list << FileDatabaseLine(key, size, date);
    FileDatabaseFormat(list);
}

bool FileDatabaseDelete(QStringList &list, const QString &key)
{
    const int at = FileDatabaseFind(list, key);
    if (at >= 0)
        list.removeAt(at);
    return true;
}

bool FileDatabaseSizeDateTime(const QStringList &list, const QString &key, QString &size, QString &date)
{
    size.clear();
    date.clear();
    const int at = FileDatabaseFind(list, key);
    if (at < 0)
        return false;
    const QStringList fields = LineFields(list[at]);
    size = fields.value(0);
    date = fields.value(1);
    return true;
}

QStringList FileDatabaseParse(const QString &text)
{
    QStringList list;
    for (QString line : text.split(u'\n')) {
        line = line.trimmed();
        if (!line.isEmpty())
            list << line;
    }
    FileDatabaseFormat(list);
    return list;
}

bool CopyFilesToMobile(Platform::TPortableDevices &devices, const QString &sourcePath,
                       const Platform::TDeviceInfo *device, const TCopyView &view)
{
    if (!IsMTPDevice(device))
        return true;
    Log(QStringLiteral("CopyToMobile.CopyFilesToMobile Copy Files To Device: <") + device->DeviceID + u'>');
    Log(QStringLiteral("CopyToMobile.CopyFilesToMobile Copy Files To Storage: <") + device->StorageID + u'>');
    TCopyRun run{devices, *device, view, WithSlash(sourcePath), {}};
    bool result = true;

    // The product folder, one level at a time.
    bool made = true;
    const QStringList levels = DeviceProductPath();
    for (int i = 1; i <= levels.size() && made; ++i) {
        made = devices.DirectoryCreate(device->DeviceID,
                                       Platform::TPortableDevices::DevicePath(device->StorageID, levels.mid(0, i)));
        if (made)
            Log(QStringLiteral("CopyToMobile.CopyFilesToMobile Folder <") + levels.mid(0, i).join(u'/') +
                QStringLiteral("> Created"));
    }
    if (!made) {
        fallbackToProductFolder = true;
        Log(QStringLiteral("CopyToMobile.CopyFilesToMobile: copying files to old directory: <") + ProductFolderName +
            u'>');
        made = devices.DirectoryCreate(device->DeviceID, run.DevicePath(QString()));
    }
    if (!made)
        return false;

    TStringList tree;
    IOLib::DirectoryTree(run.SourcePath, QStringLiteral("*.*"), nullptr, true, tree);
    QStringList modules;
    for (const QString &name : QDir(run.SourcePath).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        modules << name;
    if (!run.LoadDatabase())
        run.Database.clear();
    QStringList files;
    for (const QString &file : tree.ToQStringList())
        if (WithSlash(QFileInfo(file).path()) != run.SourcePath)
            files << file;
    qint64 total = 0;
    for (const QString &file : files)
        total += QFileInfo(file).size();

    if (!run.Cleanup(modules)) {
        run.Database.clear();
        result = false;
    } else {
        qint64 done = 0;
        for (const QString &file : files) {
            const QFileInfo info(file);
            done += info.size();
            if (view.Progress)
                view.Progress(total > 0 ? int(done * 100 / total) : 100);
            const QString module = QFileInfo(info.path()).fileName();
            if (view.SelectModule && !view.SelectModule(module))
                continue;
            const QString deviceFolder = run.DevicePath(module);
            const QString deviceFile = deviceFolder + u'/' + info.fileName();
            const QString key = FileDatabaseKey(module, info.fileName());
            QString size, date;
            bool upToDate = false;
            if (!run.IsUpToDate(file, deviceFile, key, size, date, upToDate)) {
                result = false;
                run.Status(view.CopyPrefix + u' ' + file);
                break;
            }
            if (upToDate) {
                run.Status(view.CopyPrefix + u' ' + file);
                Log(QStringLiteral("CopyToMobile.CopyFilesToMobile: File up-to-date on device <") + deviceFile + u'>');
                continue;
            }
            run.Status(view.CopyPrefix + u' ' + file + QStringLiteral(" (Copying)"));
            bool copied = false;
            if (!devices.DirectoryCreate(device->DeviceID, deviceFolder) ||
                !devices.FileCopyTo(device->DeviceID, file, deviceFile, copied)) {
                result = false;
                break;
            }
            if (copied) {
                FileDatabaseAdd(run.Database, key, size, date);
                Log(QStringLiteral("CopyToMobile.CopyFilesToMobile: File copied to device <") + deviceFile + u'>');
                run.SaveDatabase();
                continue;
            }
            result = false;
            Msgs::ErrMsgRtn(Msgs::ErrorPDACopyError, info.fileName());
            if (!Msgs::QueryMessage(Msgs::QueryPDAInstallError, file))
                break;
        }
    }
    if (!run.SaveDatabase())
        result = false;
    SaveList(run.Database, run.SourcePath + FileDatabaseName);
    return result;
}

} // namespace CopyToMobile
