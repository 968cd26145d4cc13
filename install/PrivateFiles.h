#pragma once
// The user data folder and the backups of it hold a user's notes, diary,
// books and settings: what the program makes for them is for the user's
// account alone. A backup file is created 0600; the user data folder set-up
// makes and a folder the program makes for backups are 0700 (a folder that
// was already there keeps its mode: the user chose it); a backup file that
// replaces an older one of the same name never takes that one's wider mode.
#include <QFileDevice>
#include <QString>

namespace PrivateFiles {

// The mode a new backup file is created with.
inline constexpr QFileDevice::Permissions kFileMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Makes Folder and each missing folder above it with mode 0700; one that
// exists is left as it is. False, with the system's reason in Cause, when a
// folder cannot be made.
bool MakeFolder(const QString &folder, QString *cause = nullptr);
// Makes Folder and each missing folder above it with Mode (0777: the
// usual, as the umask narrows it); the system's reason in Cause when one
// cannot be made.
bool MakeFolders(const QString &folder, unsigned mode, QString *cause = nullptr);
// Before a new backup file takes the place of File (which it then takes the
// mode of): File loses every permission of its group and of others. A
// missing file or a link is left alone.
void KeepToOwner(const QString &file);

} // namespace PrivateFiles
