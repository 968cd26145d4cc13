#pragma once
// Folders (unit IOLib): creating them with a write test, testing, emptying,
// deleting and copying whole trees, renaming. Paths use "/"; on Linux there
// are no drive letters, and a path that names one ("C:...") finds its drive
// absent.
#include <QString>
#include <functional>

namespace IOLib {

// Shows a progress text of a long scan (a status line); null shows nothing.
using TStatusText = std::function<void(const QString &text)>;

// Creates Dir with all missing parents and checks that it can be written;
// an existing folder is true without the write test.
bool MakeDir(const QString &dir);
// MakeDir of the folder part of FileName.
bool MakeDir4File(const QString &fileName);
bool Directory_Exists(const QString &dir);
// Dir trimmed, with a trailing separator.
void DirectoryName(QString &dir);
// True when the folder holds no entry whose name does not begin with ".".
bool DirectoryEmpty(const QString &dir);
// Removes an empty folder; true when it was removed or did not exist.
bool DirectoryDelete(const QString &dir, bool log);
// Deletes every file and folder inside Dir, and Dir itself when DeleteDir.
// A symbolic link is removed as a link; what it points to is never touched,
// so the deletion never leaves the tree. True when Dir is gone afterwards.
bool DirectoryDeleteTree(const QString &dir, bool deleteDir);
// Copies the files matching Pattern (except system files and names beginning
// with "_"), then the subfolders while all went well.
bool DirectoryCopyTree(const QString &sourceDir, const QString &targetDir, const TStatusText &status,
                       const QString &pattern);
bool DirectoryRename(const QString &oldName, const QString &newName);
// Makes an existing Dir the process's current folder.
bool SetPath(const QString &dir);
void CheckPath(const QString &name);

// True when at least 1000 ms passed since the last time it gave true
// (the refresh rate of status texts in long scans).
bool IsStatusUpdate();

} // namespace IOLib
