#pragma once
// Copy to a mobile device (unit CopyToMobile): mirrors the module folders of
// the companion reader's staging folder onto a portable device, into the
// reader app's private folder "Android/data/" + package identifier +
// "/files/Valdrune". Only files that changed since the last copy go, judged
// by the device's own file database "FileSizeDateTime.Txt"; module folders
// the database lists that are gone from the staging folder are removed; the
// database goes back to the device after every file, so that an interrupted
// copy resumes where it stopped.
//
// "FileSizeDateTime.Txt": one line per copied file, sorted by UTF-16 code
// units: key, size in bytes, last-write time "yyyymmddhhnn" (local time),
// separated by one blank. The key is "Valdrune\" + module + "\" + file name,
// the same for the staged file and its device copy; a key holding a blank is
// written in double quotes.
#include "platform/PortableDevices.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace CopyToMobile {

// The package identifier of the companion reader app: the [Registry]
// setting "MobilePackageIdentifier" of User.Ini, else this default.
inline const QString DefaultPackageIdentifier = QStringLiteral("org.valdrune.lite");
QString PackageIdentifier();
inline const QString ProductFolderName = QStringLiteral("Valdrune");
inline const QString FileDatabaseName = QStringLiteral("FileSizeDateTime.Txt");

// The device product path's names: "Android", "data", the package, "files",
// "Valdrune"; only "Valdrune" once a level could not be made.
QStringList DeviceProductPath();
// Back to the full path (start of the program, tests).
void ResetDeviceProductPath();
// Storage root + product path + Name ("" gives the product folder).
QString PortableDevicePath(const QString &storageId, const QString &name);

// An entry of the device list (the staging folder has none).
bool IsMTPDevice(const Platform::TDeviceInfo *device);

// ---- the file database
QString FileDatabaseKey(const QString &module, const QString &fileName);
// The key of a line (a quoted key without its quotes).
QString LineKey(const QString &line);
QString FileDatabaseLine(const QString &key, const QString &size, const QString &date);
int FileDatabaseFind(const QStringList &list, const QString &key);
void FileDatabaseAdd(QStringList &list, const QString &key, const QString &size, const QString &date);
bool FileDatabaseDelete(QStringList &list, const QString &key);
bool FileDatabaseSizeDateTime(const QStringList &list, const QString &key, QString &size, QString &date);
// Drops lines without a key and sorts.
void FileDatabaseFormat(QStringList &list);
// The database of a text as read from a file.
QStringList FileDatabaseParse(const QString &text);

// What the copy shows and asks while it runs.
struct TCopyView {
    std::function<void(int percent)> Progress;
    std::function<void(const QString &text)> Status;
    // Selects the module in the form's configuration list; false when the
    // module is not configured (then it is neither sent nor removed).
    std::function<bool(const QString &module)> SelectModule;
    QString CopyPrefix = QStringLiteral("Copying");
    QString DeletePrefix = QStringLiteral("Deleting");
};

// Copies the module folders of SourcePath (the staging folder) to Device.
// True at once without a device entry; false when any step failed (the
// database is then kept with what was done).
bool CopyFilesToMobile(Platform::TPortableDevices &devices, const QString &sourcePath,
                       const Platform::TDeviceInfo *device, const TCopyView &view);

} // namespace CopyToMobile
