#pragma once
// Listings of files and folders (unit IOLib): sorted into string lists or
// string arrays, and the program's one queue-style enumeration ReadDir.
#include "core/IOLibFolders.h"
#include "platform/StringList.h"

#include <QString>
#include <QStringList>

namespace IOLib {

// Attribute masks of ReadDir (the system's search attributes).
constexpr quint16 faReadOnly = 0x01;
constexpr quint16 faHidden = 0x02;
constexpr quint16 faSysFile = 0x04;
constexpr quint16 faDirectory = 0x10;
constexpr quint16 faArchive = 0x20;
constexpr quint16 faAnyFile = 0x3F;

// Adds every file of Dir matching Pattern to List as its full name with its
// size (low 32 bits) as the item's object; with Recursive also those of the
// subfolders whose names match Pattern. List is sorted at the end.
void DirectoryTree(const QString &dir, const QString &pattern, const TStatusText &status, bool recursive,
                   TStringList &list);
void DirectoryFiles(const QString &dir, TStringList &list, bool recursive);
// Clears List and adds the names of Dir's subfolders matching Pattern.
void DirectoryList(const QString &dir, const QString &pattern, TStringList &list);
// Appends the names of the folders matching Pattern (a folder plus a name
// pattern), sorted.
void GetDirectoryNames(const QString &pattern, QStringList &names);
// Appends the names of the files matching Pattern, sorted; true when any.
bool GetFileNames(const QString &pattern, QStringList &names);

// With First, lists the entries matching Pattern and the attribute mask and
// makes them the queue; then gives the first queued name and removes it.
// Empty when the queue is empty.
QString ReadDir(const QString &pattern, quint16 attributes, bool first);
void ClearReadDirQueue();
// Deletes the files matching Pattern until the first failure; the caller's
// enumeration queue is kept. True when every deletion succeeded.
bool FilesDelete(const QString &pattern);
// The letters of Drives on which Path exists. Linux has no drives: empty.
QString FindDirectory(const QString &path, const QString &drives, bool firstOnly, const QString &detail);

} // namespace IOLib
