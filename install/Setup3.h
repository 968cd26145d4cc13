#pragma once
// The installation's file copy and language packs (unit Setup3): phase 1 of
// set-up, which installs the language packs, the beta archive and "Common"
// from the set-up folder, copies the program, the uninstaller, the manuals
// and the what-is-new text, writes the uninstall values, lists the other
// archives of the set-up folder in "AutoLoad.Lst" and writes the program
// folder's install record "Installed.Lst".
//
// Folders end with "/".
#include <QString>
#include <QStringList>

#include <functional>

namespace Setup3 {

// "Lang" + three characters, a name beginning with "Beta", or "Common" (no
// case), that is also a valid module abbreviation: set-up installs these
// archives itself; every other archive beside them is the user's.
bool IsInstallModule(const QString &Name);

// Copies Source to Target. A file packed in the "SZDD" form is expanded on
// the way; any other file is copied unchanged. False after an error box
// captioned "CopyFile".
bool CopyFile(const QString &Source, const QString &Target);
// Expands the "SZDD" form; false for data not in that form or cut short.
bool LzExpand(const QByteArray &Packed, QByteArray &Plain);
bool IsLzPacked(const QByteArray &Data);

// Installs set-up folder + Name (".101", else ".801") into RestoreFolder.
// A failure is reported, clears the set-up success flag and returns false,
// so that one bad archive never stops the caller.
bool InstallArchive(const QString &Name, const QString &RestoreFolder, bool InProgramSetup);

// Adds every archive of Folder that is not an install archive to the user
// data folder's "AutoLoad.Lst"; the number of entries seen.
int FindRestoreArchiveFiles(const QString &Folder, bool Log);

// The program's own temporary files in Folder (made through
// IOLib::GetTempFileName); other programs' files are never counted.
QStringList OwnTemporaryFiles(const QString &Folder);
// With more than 24 own leftovers, asks and moves them to the trash. The
// number moved.
int CleanupDirectory(const QString &Folder);

bool InstallFileCopy(const QString &Source, const QString &Target);
bool InstallFileRename(const QString &Source, const QString &Target);
bool CheckInstalledFiles();
void RegisterValdrune();

// What the copy form shows while phase 1 runs.
struct TCopyProgress {
    std::function<void(int Percent)> Gauge;
    std::function<void(const QString &Source, const QString &Target)> Paths;
};
// Phase 1 of set-up into the folders chosen by the folder form.
void RunFileCopy(const TCopyProgress &Progress);

} // namespace Setup3
