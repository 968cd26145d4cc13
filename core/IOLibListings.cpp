/*
 * Turns the platform's folder search into name lists and runs the one queue of names that ReadDir
 * hands out one at a time. The listings pass their pattern through Search and then drop entries by
 * name and attributes; all but DirectoryList sort what is left. The queue is shared state: a
 * ReadDir call with first set replaces it, so code that enumerates inside another enumeration has
 * to save and restore it, as FilesDelete does.
 */
#include "core/IOLibListings.h"

#include "core/IOLibDrives.h"
#include "core/StrngLst.h"
#include "core/WinSysFiles.h"
#include "core/WinSysNames.h"
#include "platform/FileApi.h"
#include "platform/FindFiles.h"

#include <algorithm>

namespace IOLib {

namespace {

QStringList g_readDirQueue;

bool IsDotName(const QString &name) { return name.startsWith(QLatin1Char('.')); }

bool IsFolder(const Platform::FoundEntry &entry)
{
    return (entry.attributes & Platform::FileAttribute::Directory) != 0;
}

bool IsSystemFile(const Platform::FoundEntry &entry)
{
    return (entry.attributes & Platform::FileAttribute::System) != 0;
}

std::vector<Platform::FoundEntry> Search(const QString &pattern)
{
    return Platform::FindFiles(WinSys::ResolveFolderOf(pattern));
}

void SortNames(QStringList &names)
{
    std::stable_sort(names.begin(), names.end(),
                     [](const QString &a, const QString &b) { return TStringList::CompareText(a, b) < 0; });
}

// What the system's search returns for an attribute mask: plain files always,
// folders, hidden and system entries only when asked for.
bool PassesMask(const Platform::FoundEntry &entry, quint16 mask)
{
    // Read-only and archive bits never exclude an entry. A hidden folder gives special = 0x12:
    // with mask 0x10 the bit 0x02 remains and it is rejected, with mask 0x12 nothing remains and
    // it passes.
    const quint32 special = entry.attributes & (faHidden | faSysFile | faDirectory);
    return (special & ~quint32(mask)) == 0;
}

void ListTree(const QString &dir, const QString &pattern, const TStatusText &status, bool recursive, TStringList &list)
{
    // Subfolders are only collected in the loop and entered after it, so a folder's own files are
    // added before those below it.
    QStringList folders;
    for (const Platform::FoundEntry &entry : Search(WinSys::PathCombine(dir, pattern))) {
        if (IsFolder(entry)) {
            // Linked folders are not followed: a link up the tree never ends.
            if (!IsDotName(entry.name) && !entry.isSymLink)
                folders.append(entry.name);
            continue;
        }
        if (IsSystemFile(entry))
            continue;
        // The size wraps at 4 GiB: a file of 5368709120 bytes is stored as 1073741824.
        list.AddObject(WinSys::PathCombine(dir, entry.name), qintptr(quint32(entry.size)));
    }
    if (!recursive)
        return;
    for (const QString &folder : folders) {
        const QString path = WinSys::PathCombine(dir, folder);
        if (status && IsStatusUpdate())
            status(QStringLiteral("DirTree ") + QString::number(list.Count()) + QLatin1Char(' ') + path);
        ListTree(path, pattern, status, recursive, list);
    }
}

} // namespace

void DirectoryTree(const QString &dir, const QString &pattern, const TStatusText &status, bool recursive,
                   TStringList &list)
{
    ListTree(dir, pattern, status, recursive, list);
    // Nothing clears the list first, so items the caller already had are sorted in with the new
    // ones.
    list.Sort();
}

void DirectoryFiles(const QString &dir, TStringList &list, bool recursive)
{
    DirectoryTree(dir, QStringLiteral("*.*"), nullptr, recursive, list);
}

void DirectoryList(const QString &dir, const QString &pattern, TStringList &list)
{
    list.Clear();
    for (const Platform::FoundEntry &entry : Search(WinSys::PathCombine(dir, pattern)))
        if (IsFolder(entry) && !IsDotName(entry.name))
            list.Add(entry.name);
}

void GetDirectoryNames(const QString &pattern, QStringList &names)
{
    QStringList found;
    for (const Platform::FoundEntry &entry : Search(pattern))
        if (IsFolder(entry) && !IsDotName(entry.name))
            found.append(entry.name);
    // Only the new names are sorted; names already in the caller's list stay in front, in their
    // old order.
    SortNames(found);
    names.append(found);
}

bool GetFileNames(const QString &pattern, QStringList &names)
{
    QStringList found;
    for (const Platform::FoundEntry &entry : Search(pattern))
        if (!IsFolder(entry) && !IsDotName(entry.name))
            found.append(entry.name);
    SortNames(found);
    names.append(found);
    return !found.isEmpty();
}

QString ReadDir(const QString &pattern, quint16 attributes, bool first)
{
    // The pattern and the attributes count only in this branch; later calls just take from the
    // queue.
    if (first) {
        TStringList *names = StrngLst::TStringListCreate(QStringLiteral("IOLib.ReadDir:dirnames"));
        for (const Platform::FoundEntry &entry : Search(pattern))
            if (!IsDotName(entry.name) && PassesMask(entry, attributes))
                names->Add(entry.name);
        names->Sort();
        g_readDirQueue = names->ToQStringList();
        StrngLst::TStringListFreeAndNil(QStringLiteral("IOLib.ReadDir:dirnames"), names);
    }
    if (g_readDirQueue.isEmpty())
        return QString();
    return g_readDirQueue.takeFirst();
}

void ClearReadDirQueue() { g_readDirQueue.clear(); }

bool FilesDelete(const QString &pattern)
{
    const QStringList saved = g_readDirQueue;
    const QString folder = WinSys::ExtractFilePath(pattern);
    bool allDeleted = true;
    // After a failure the loop still runs until the queue is empty but deletes nothing more. When
    // nothing matches, the result is true.
    for (QString name = ReadDir(pattern, faAnyFile, true); !name.isEmpty(); name = ReadDir(pattern, faAnyFile, false)) {
        if (allDeleted && !WinSys::FileDelete(folder + name, true))
            allDeleted = false;
    }
    g_readDirQueue = saved;
    return allDeleted;
}

QString FindDirectory(const QString &path, const QString &drives, bool firstOnly, const QString &)
{
    QString found;
    for (const QChar letter : drives) {
        if (!IsDriveExists(letter))
            continue;
        // If the path exists on D and E, drives "CDE" gives "DE", or just "D" with firstOnly.
        if (WinSys::File_Exists(QString(letter) + QLatin1Char(':') + path)) {
            found += letter;
            if (firstOnly)
                break;
        }
    }
    return found;
}

} // namespace IOLib
