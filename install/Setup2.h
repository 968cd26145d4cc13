#pragma once
// The install folders (unit Setup2): the checks and preparation behind the
// folder form, and the shared-path file every start compares.
//
// Here a valid folder is an absolute path that is neither "/" nor the root
// of a mounted volume. Preparing the program folder never trashes a file the
// user put there: only the files its install record "Installed.Lst" names
// go to the trash; compiled modules and "Audio" move to the shared data
// folder; everything else stays and is logged.
//
// Folders end with "/".
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace Setup2 {

// The shared-path file: the path of the shared data folder, one line.
inline const QString SharedPathFileName = QStringLiteral("SDPath.Txt");

// The path is "/" or the root of a mounted volume.
bool IsRootDirectory(const QString &Path);
// Absolute, at least 5 characters, not a root; the folder is made and must
// be writable. A refusal is reported with the folder. Private: the folders
// made for it are the user's alone (0700); one that exists keeps its mode.
bool IsValidPath(const QString &Folder, bool Private = false);
// The program file in Folder (IsProgramFile) or a disc's packed program
// "Win32/Kyv.Ex_" must be dated after 2001-01-01. A missing file passes as a
// program folder and fails as a disc.
bool CheckPrerequisites(const QString &Folder, bool IsProgramFile);
// The date CheckPrerequisites compares, "yyyymmdd"; "00000000" when missing.
QString PrerequisiteDate(const QString &Folder, bool IsProgramFile);

void SaveSharedPathName(const QString &Folder);
bool CopySharedPathDate(const QString &FromFolder, const QString &ToFolder);
// The shared data folder's "SDPath.Txt" is newer than Folder's copy.
bool IsSharePathUpdated(const QString &Folder);
void ReconfigureSharedPath();

// The lines of the five launcher batch files, by path, in writing order.
struct TBatchFile {
    QString Path;
    QStringList Lines;
};
QList<TBatchFile> BatchFiles(const QString &Program, const QString &User, const QString &Shared);
bool MakeBatchFiles();
// The bytes a launcher batch file holds as set-up writes it.
QByteArray BatchFileBytes(const TBatchFile &File);

// A file set-up writes at the top of a data folder that holds nothing but
// the folders of its installation: a launcher batch file ("Go.Bat",
// "GoUser.Bat": "cd" lines) or the shared-path file (one line). Name: the
// file's name in the folder, any case. Another computer's or installation's
// copy would send this one to the wrong folders, and set-up writes them anew.
bool IsSetUpPathFile(const QString &Name, const QByteArray &Bytes);
// The names IsSetUpPathFile takes.
QStringList SetUpPathFileNames();

// The files the folder form writes into the program folder (the path
// configuration, the shared-path copy, the batch files), so that the
// program folder's install record names them too.
QStringList ProgramFolderFiles(const QString &Program, const QString &User, const QString &Shared);

// The folder the program compiles its default Bible into inside the user
// data folder, and looks for it in at every start.
inline const QString DefaultLibraryFolderName = QStringLiteral("KJV");

// The folders the form offers first.
struct TFolders {
    QString Program;
    QString User;
    QString Shared;
};
TFolders DefaultFolders();

// The folder form's continue: checks the three folders, prepares them and
// takes them as the program's folders. False (after its message) leaves
// the form open. AskCreate answers whether a missing program folder may be
// made.
bool ContinueInstall(const TFolders &Chosen, const std::function<bool(const QString &)> &AskCreate);

void PrepareHDPathForInstallation();
void PrepareSDPathForInstallation();
void PrepareUDPathForInstallation();

} // namespace Setup2
