/*
 * Carries out the device copy's file operations on a local folder by passing them to the program's
 * ordinary file routines. Names are the part with rules of its own: CopyFileToDevice sends its
 * target through CreateCaseSensitiveFileName, which relies on CanonicalFileName for the one
 * accepted spelling. Deleting can also climb upward and clear emptied folders, with TargetRoot as
 * the limit. No state is kept between calls, and questions that make sense just for a real device,
 * such as connecting or shortcuts, get fixed answers.
 */
#include "install/PocketPC.h"

#include "core/IOLibFolders.h"
#include "core/IOLibListings.h"
#include "core/IOLibRecordFiles.h"
#include "core/WinSysFiles.h"
#include "core/WinSysNames.h"
#include "platform/DeviceTarget.h"

#include <QDir>
#include <QFileInfo>

namespace PocketPC {

namespace {

// Without a "/" lastIndexOf gives -1, so mid(0) returns the whole text.
QString FolderName(const QString &folder)
{
    const QString bare = WinSys::UnMakePath(folder);
    return bare.mid(bare.lastIndexOf(QLatin1Char('/')) + 1);
}

// Leaves the rest of the text alone, so CanonicalFileName lowers the name first.
QString Capitalised(const QString &text)
{
    return text.isEmpty() ? text : text.left(1).toUpper() + text.mid(1);
}

// Folder the same as Root, or directly under it: the folders a clean-up
// upward never removes.
bool IsRootOrTopFolder(const QString &folder, const QString &root)
{
    // A folder outside the root also answers true, which stops the climb there. With root
    // "/data/reader", "/data/reader/Mod" is true and "/data/reader/Mod/sub" false. The slash added
    // to top keeps "/data/reader2" from passing as a folder inside the root.
    const QString bare = QDir::cleanPath(folder);
    const QString top = QDir::cleanPath(root);
    return bare.compare(top, Qt::CaseInsensitive) == 0 || !bare.startsWith(top + u'/', Qt::CaseInsensitive) ||
           !bare.mid(top.size() + 1).contains(u'/');
}

} // namespace

bool IsNumberedStem(const QString &stem)
{
    if (stem.size() != 6)
        return false;
    // Starts at 1: the first character is not tested, so a digit there is accepted too.
    for (int i = 1; i < 6; ++i)
        if (!stem.at(i).isDigit())
            return false;
    return true;
}

bool IsSandbox() { return !Platform::DeviceTarget::RemoteDeviceConnected(); }

QString GetMenuItemCaption() { return QString(); }

bool Connect() { return true; }

bool Disconnect() { return true; }

bool IsPocketPCExist() { return true; }

QString TargetRoot() { return Platform::DeviceTarget::ReaderDataFolder(); }

QString GetSpecialFolderPath(int id)
{
    if (id == 20)
        return TargetRoot() + QStringLiteral("Fonts/");
    return TargetRoot();
}

QString ProgramsFolder() { return GetSpecialFolderPath(38); }

QString GetShortCutNamePath(const QString &name) { return GetSpecialFolderPath(2) + name + QStringLiteral(".Lnk"); }

// Lists the spellings that capitalising cannot produce, such as the inner capital in
// "TextOpt.Dat". The list is static, so the returned reference stays valid.
const QStringList &CanonicalModuleFileNames()
{
    static const QStringList names = {
        QStringLiteral("Copyrite.Dat"), QStringLiteral("Index.Dat"),   QStringLiteral("Paragrap.Map"),
        QStringLiteral("Tokens.Dat"),   QStringLiteral("Text.Dat"),    QStringLiteral("TextOpt.Dat"),
        QStringLiteral("TextNdx.Dat"),  QStringLiteral("Version.Dat"), QStringLiteral("Version.Ext"),
        QStringLiteral("Xref.Dat"),     QStringLiteral("XrefNdx.Dat"), QStringLiteral("XrefNdxs.Dat")};
    return names;
}

// Later steps override earlier ones. "TEXTOPT.DAT" is lowered, capitalised to "Textopt.Dat" and
// finally replaced by "TextOpt.Dat" from the list. The folder part is returned as it came.
QString CanonicalFileName(const QString &path)
{
    const QString folder = WinSys::ExtractFilePath(path);
    const QString name = WinSys::ExtractFileName(path).toLower();
    const int dot = int(name.lastIndexOf(QLatin1Char('.')));
    QString stem = Capitalised(dot < 0 ? name : name.left(dot));
    const QString extension = dot < 0 ? QString() : QLatin1Char('.') + Capitalised(name.mid(dot + 1));
    const QString folderName = FolderName(folder);
    // In the folder "MyBook", "MYBOOK.EXE" becomes "MyBook.Exe", which keeps the inner capital.
    if (!folderName.isEmpty() && stem.compare(folderName, Qt::CaseInsensitive) == 0)
        stem = folderName;
    // Undoes the capital given above: "T00001" ends as "t00001". Coming after the folder rule, it
    // also lowers a stem that took its form from a numbered folder.
    if (IsNumberedStem(stem))
        stem = stem.toLower();
    QString result = stem + extension;
    for (const QString &canonical : CanonicalModuleFileNames())
        if (result.compare(canonical, Qt::CaseInsensitive) == 0)
            result = canonical;
    return folder + result;
}

// The caller must go on with the returned path, since its letter case can differ from the one
// passed in.
QString CreateCaseSensitiveFileName(const QString &path)
{
    const QString canonical = CanonicalFileName(path);
    // Only a file already there is renamed: a new one is made by the copy
    // itself, so a failed copy never leaves an empty file for the reader.
    if (WinSys::File_Exists(canonical))
        WinSys::FileCreateCaseSensitiveFileName(canonical);
    return canonical;
}

bool CompareFileSizeAndDate(const QString &local, const QString &device) { return WinSys::FileCompareEx(local, device); }

bool CopyFileToDevice(const QString &source, const QString &target, const TProgress &progress)
{
    const bool copied = WinSys::FileCopy(source, CreateCaseSensitiveFileName(target), false);
    // Calling an empty std::function throws, hence the test. 100 is reported after a failed copy
    // too; the return value tells the difference.
    if (progress)
        progress(100);
    return copied;
}

// The target name is used as given; the canonical spelling applies to copies made by
// CopyFileToDevice.
bool CopyFileFromDevice(const QString &source, const QString &target) { return WinSys::FileCopy(source, target, false); }

bool CopyFileOnDevice(const QString &source, const QString &target) { return WinSys::FileCopy(source, target, false); }

bool MoveFileOnDevice(const QString &source, const QString &target) { return IOLib::FileRename(source, target); }

bool CreateDirectory(const QString &folder) { return IOLib::MakeDir(folder); }

bool DirectoryExists(const QString &folder) { return IOLib::Directory_Exists(folder); }

bool DeleteFileOnDevice(const QString &file) { return WinSys::FileDelete(file, true); }

bool DeleteDirectoryOnDevice(const QString &folder) { return IOLib::DirectoryDelete(folder, false); }

// If the file cannot be deleted, no folder is touched. Afterwards the result stays true however
// far the clean-up gets.
bool DeleteFileAndDirectoryOnDevice(const QString &file)
{
    if (!DeleteFileOnDevice(file))
        return false;
    const QString root = TargetRoot();
    // cleanPath drops the closing slash, without which absolutePath() below would return the same
    // folder instead of its parent. With root "/data" and the file "/data/a/b/c/x.dat", "c" and
    // then "b" are removed if empty, and the climb stops at "/data/a".
    QString folder = QDir::cleanPath(QFileInfo(WinSys::ResolveFileName(WinSys::ExtractFilePath(file))).absoluteFilePath());
    // The file is gone, which is what was asked; a folder that cannot be
    // removed (hidden entries, rights) merely stays.
    while (!IsRootOrTopFolder(folder, root) && IOLib::DirectoryEmpty(folder) && IOLib::DirectoryDelete(folder, false))
        folder = QFileInfo(folder).absolutePath();
    return true;
}

bool DeleteFontFileOnDevice(const QString &) { return true; }

bool ReadFilesOnDevice(const QString &pattern, QStringList &names) { return IOLib::GetFileNames(pattern, names); }

qint64 GetFileSize(const QString &file) { return WinSys::FileLength(file); }

bool IsFileInUse(const QString &) { return false; }

bool CreateShortCut(const QString &, const QString &) { return true; }

QString IsDotNetInstalled() { return QString(); }

QString GetError(const QString &, const QString &, int) { return QStringLiteral("Sandbox: No Error"); }

} // namespace PocketPC
