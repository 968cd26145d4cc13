/*
 * Creates, tests, deletes, copies and renames folders and whole folder trees. Names pass through
 * the WinSys resolving calls before they reach the platform layer, and a path that names a drive
 * is turned away. The tree functions list one folder level, keep the subfolder names in a string
 * list and then call themselves for each; links are never followed on the way down, and names with
 * a leading dot are passed over. Failures come back as false, and the creating and copying paths
 * also report them through SignalContinue.
 */
#include "core/WinSys.h"
#include "core/IOLibFolders.h"

#include "core/Language.h"
#include "core/WinSysLog.h"
#include "core/IOLibSignal.h"
#include "core/IOLibDrives.h"
#include "core/IOLibRecordFiles.h"
#include "core/StrngLst.h"
#include "core/WinSysFiles.h"
#include "core/WinSysNames.h"
#include "platform/FileApi.h"
#include "platform/FindFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

namespace IOLib {

namespace {

QString Stamp() { return WinSys::SysTimeStamp(); }

bool IsFolder(const Platform::FoundEntry &entry)
{
    return (entry.attributes & Platform::FileAttribute::Directory) != 0;
}

bool IsSystemFile(const Platform::FoundEntry &entry)
{
    return (entry.attributes & Platform::FileAttribute::System) != 0;
}

// Covers "." and "..", which would send a recursion to the folder itself or its parent, and with
// them every hidden name.
bool IsDotName(const QString &name) { return name.startsWith(QLatin1Char('.')); }

// Compares a name with a pattern position by position without regard to case:
// "?" matches any character, "*" ends the comparison with a match.
bool WildStringCompareText(const QString &name, const QString &pattern)
{
    const QString effective = pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern;
    for (qsizetype i = 0; i < effective.size(); ++i) {
        const QChar p = effective[i];
        if (p == QLatin1Char('*'))
            return true;
        if (i >= name.size())
            return false;
        if (p != QLatin1Char('?') && p.toCaseFolded() != name[i].toCaseFolded())
            return false;
    }
    // Reached only when the pattern held no "*"; the lengths must then agree, so "ab?" matches
    // "abc" but not "abcd".
    return name.size() == effective.size();
}

// Expects dir to end with a slash, since names are joined to it directly. A failed file is logged
// and the rest go on; the caller learns of it because its folder is still there at the end.
void DeleteTreeEntries(const QString &dir, const TStringList &files, const TStringList &folders)
{
    for (int i = 0; i < files.Count(); ++i) {
        const QString path = dir + files[i];
        // A link goes as a link, whatever it points to (and even when it
        // points nowhere); the file layer would follow it.
        const bool deleted = Platform::IsSymLink(path) ? Platform::DeleteFile(path) : WinSys::FileDelete(path, true);
        if (!deleted)
            WinSys::StartupLogWithTime(QStringLiteral("DirectoryDeleteTree ") + dir + files[i] +
                                        QStringLiteral(" NOT Deleted"));
    }
    for (int i = 0; i < folders.Count(); ++i) {
        DirectoryDeleteTree(dir + folders[i], true);
        // The call before has normally removed the folder already, and then this one returns at
        // once without logging. Only a folder still standing is tried a second time, now with the
        // outcome in the log.
        DirectoryDelete(dir + folders[i], true);
    }
}

bool CopyOneFile(const QString &sourceDir, const QString &targetDir, const QString &name, const TStatusText &status,
                 const QString &pattern)
{
    const QString source = WinSys::PathCombine(sourceDir, name);
    const QString target = WinSys::PathCombine(targetDir, name);
    if (status && IsStatusUpdate())
        status(source);
    // Clears the attributes of an existing target, such as read-only, which could otherwise stop
    // the copy from replacing it.
    FileSetAttributes(target, 0);
    // Names with a leading underscore and names outside the pattern are left out on purpose. They
    // count as success, or a single one would make the whole tree copy report failure.
    if (name.startsWith(QLatin1Char('_')) || !WildStringCompareText(name, pattern))
        return true;
    if (WinSys::FileCopy(source, target, true)) {
        WinSys::StartupLog(QStringLiteral("IOLib.DirectoryCopyTree  Successfully Copied From <") + source +
                            QStringLiteral("> To <") + target + QLatin1Char('>'));
        return true;
    }
    IOLib::SignalContinue(QStringLiteral("IOLib.DirectoryCopyTree: Unable to copy file from <") +
                            WinSys::MakePath(sourceDir) + name + QStringLiteral("> to <") +
                            WinSys::MakePath(targetDir) + name + QLatin1Char('>'));
    return false;
}

} // namespace

// Limits progress messages to about one a second. The timer is shared by all callers, and a true
// answer restarts it, so ask only when a message will really be shown. The first call finds the
// timer not started and gives true.
bool IsStatusUpdate()
{
    static QElapsedTimer since;
    if (since.isValid() && since.elapsed() < 1000)
        return false;
    since.start();
    return true;
}

// True means that the folder exists, and for one created here also that it can be read and
// written. A folder that was already there is accepted without an access test.
bool MakeDir(const QString &dir)
{
    const QString trimmed = dir.trimmed();
    if (trimmed.isEmpty()) {
        IOLib::SignalContinue(Stamp() + QStringLiteral(" IOLib.MakeDir: Invalid Directory name <>"));
        return false;
    }
    if (Directory_Exists(trimmed))
        return true;
    const QString path = WinSys::ResolveFolderOf(WinSys::UnMakePath(trimmed));
    // Only a file of exactly this name is in the way: one whose name differs
    // in letter case is another file, and another file's data.
    if (QFileInfo(path).isFile())
        WinSys::FileDelete(path, true);
    // The drive test matters because "C:x" is an ordinary name on Linux, and a folder of that name
    // would be made. The result is looked up again on disk rather than taken from the call alone.
    const bool created = !IsDrivePath(trimmed) && Platform::CreateFolderPath(path) && QFileInfo(path).isDir();
    QString message = Language::InstallMessage(13);
    if (message.isEmpty())
        message = QStringLiteral("IOLib.MakeDir: Unable to build directory.  Verify Network access rights for ");
    bool result = false;
    if (created) {
        result = WinSys::IsReadWriteAccess(path, true);
        // The two forms tell the causes apart in the report: <name> was created but lacks access,
        // <*name*> could not be created. The text is used only when the result is false.
        message += QStringLiteral(" <") + trimmed + QLatin1Char('>');
    } else {
        message += QStringLiteral(" <*") + trimmed + QStringLiteral("*>");
    }
    if (!result)
        IOLib::SignalContinue(Stamp() + QLatin1Char(' ') + message);
    return result;
}

// A bare file name has no folder part and is refused with a report; it is not taken to mean the
// current folder.
bool MakeDir4File(const QString &fileName)
{
    const QString folder = WinSys::ExtractFilePath(fileName);
    if (folder.isEmpty()) {
        IOLib::SignalContinue(Stamp() + QStringLiteral(" MakeDir4File: Invalid Directory name <") + fileName +
                                QLatin1Char('>'));
        return false;
    }
    return MakeDir(folder);
}

bool Directory_Exists(const QString &dir)
{
    if (dir.isEmpty())
        return false;
    // SysGetDriveType answers false for every letter, so "C:..." is missing here even if a folder
    // of that literal name exists.
    if (IsDrivePath(dir) && !WinSys::SysGetDriveType(dir[0]))
        return false;
    return QFileInfo(WinSys::ResolveFileName(dir)).isDir();
}

void DirectoryName(QString &dir) { dir = WinSys::MakePath(dir); }

// Hidden entries do not count: a folder that holds nothing but ".cache" is reported as empty.
bool DirectoryEmpty(const QString &dir)
{
    for (const Platform::FoundEntry &entry : Platform::FindFiles(WinSys::ResolveFileName(WinSys::UnMakePath(dir)) +
                                                                  QStringLiteral("/*.*")))
        if (!IsDotName(entry.name))
            return false;
    return true;
}

bool DirectoryDelete(const QString &dir, bool log)
{
    const QString path = WinSys::ResolveFileName(WinSys::UnMakePath(dir));
    // True here means that no folder of this name stands there, so a missing path succeeds. A link
    // to a folder is left untouched and gives false.
    if (!QFileInfo(path).isDir() || Platform::IsSymLink(path))
        return !QFileInfo::exists(path) || !QFileInfo(path).isDir();
    const bool removed = Platform::RemoveFolder(path);
    if (log)
        WinSys::StartupLogWithTime(QStringLiteral("IOLib.DirectoryDelete <") + dir + QStringLiteral(">") +
                                    (removed ? QString() : QStringLiteral(" Failed")));
    return removed;
}

// The answer tells whether the folder itself is gone at the end. With deleteDir false it is meant
// to stay, so the result is false even when its contents were all deleted.
bool DirectoryDeleteTree(const QString &dir, bool deleteDir)
{
    const QString path = WinSys::MakePath(WinSys::ResolveFileName(WinSys::UnMakePath(dir)));
    // An empty path has to stop here, because the search pattern and the names are joined straight
    // onto it.
    if (path.isEmpty())
        return false;
    if (Platform::IsSymLink(WinSys::UnMakePath(path))) {
        // The tree is a link to somewhere else: only the link itself may go.
        if (deleteDir)
            Platform::DeleteFile(WinSys::UnMakePath(path));
        return !Platform::IsSymLink(WinSys::UnMakePath(path)) && !QFileInfo::exists(path);
    }
    TStringList *folders = StrngLst::TStringListCreate(QStringLiteral("IOLib.DirectoryDeleteTree:DirNames"));
    TStringList *files = StrngLst::TStringListCreate(QStringLiteral("IOLib.DirectoryDeleteTree:FileNames"));
    // This pass only gathers names; deleting starts once the listing is finished, so the folder
    // does not change under the search.
    for (const Platform::FoundEntry &entry : Platform::FindFiles(path + QStringLiteral("*.*"))) {
        if (IsDotName(entry.name))
            continue;
        // A link to a folder goes into the file list, where it is deleted as a link and its target
        // keeps its contents.
        if (IsFolder(entry) && !entry.isSymLink) {
            // Leaves just the folder attribute, so that one such as read-only does not hinder
            // emptying and removing it.
            Platform::SetFileAttributes(path + entry.name, Platform::FileAttribute::Directory);
            folders->Add(entry.name);
        } else {
            files->Add(entry.name);
        }
    }
    DeleteTreeEntries(path, *files, *folders);
    // The lists come from TStringListCreate and must be given back under the same label; a return
    // added above would skip that.
    StrngLst::TStringListFreeAndNil(QStringLiteral("IOLib.DirectoryDeleteTree:DirNames"), folders);
    StrngLst::TStringListFreeAndNil(QStringLiteral("IOLib.DirectoryDeleteTree:FileNames"), files);
    if (deleteDir)
        DirectoryDelete(path, false);
    return !QFileInfo::exists(WinSys::UnMakePath(path));
}

// Makes the target folder first, so empty folders are copied as well. Linked files are copied like
// others, while hidden and system entries are left out. What has been copied stays in place after
// a failure.
bool DirectoryCopyTree(const QString &sourceDir, const QString &targetDir, const TStatusText &status,
                       const QString &pattern)
{
    if (!MakeDir(targetDir)) {
        IOLib::SignalContinue(QStringLiteral("IOLib.DirectoryCopyTree: Unable create directory <") + targetDir +
                                QLatin1Char('>'));
        return false;
    }
    const QString source = WinSys::ResolveFileName(WinSys::UnMakePath(sourceDir));
    TStringList *folders = StrngLst::TStringListCreate(QStringLiteral("IOLib.DirectoryCopyTree:DirNames"));
    bool result = true;
    // The pattern goes into the search for folders as well as files, so a subfolder whose name it
    // does not match is not entered.
    for (const Platform::FoundEntry &entry : Platform::FindFiles(WinSys::PathCombine(source, pattern))) {
        if (IsDotName(entry.name) || IsSystemFile(entry))
            continue;
        if (IsFolder(entry)) {
            // A linked folder is not descended into: a link back up the
            // tree would copy without end.
            if (!entry.isSymLink)
                folders->Add(entry.name);
            continue;
        }
        // One failed file does not stop its neighbours in the same folder.
        if (!CopyOneFile(source, targetDir, entry.name, status, pattern))
            result = false;
    }
    // Subfolders are entered only while everything has succeeded; the first failure ends the
    // descent at each level above it too.
    for (int i = 0; i < folders->Count() && result; ++i)
        result = DirectoryCopyTree(WinSys::PathCombine(source, (*folders)[i]),
                                   WinSys::PathCombine(targetDir, (*folders)[i]), status, pattern);
    StrngLst::TStringListFreeAndNil(QStringLiteral("IOLib.DirectoryCopyTree:DirNames"), folders);
    return result;
}

bool DirectoryRename(const QString &oldName, const QString &newName)
{
    // Equal names succeed at once, without a look at whether the folder exists.
    if (oldName == newName)
        return true;
    if (!WinSys::SysDirectoryRename(WinSys::ResolveFileName(oldName), WinSys::ResolveFolderOf(newName)))
        return false;
    // Checked afterwards, so renaming something that is not a folder still gives false.
    return Directory_Exists(newName);
}

bool SetPath(const QString &dir)
{
    if (!Directory_Exists(dir))
        return false;
    // Changes the current folder of the whole process, which shifts the meaning of relative paths
    // everywhere, including the empty path in GetDiskFreeSpace.
    return QDir::setCurrent(WinSys::UnMakePath(WinSys::ResolveFileName(dir)));
}

void CheckPath(const QString &) {}

} // namespace IOLib
