/*
 * Takes the three folders chosen for an installation, checks them, clears out what an earlier
 * installation left, and writes the small files and settings by which the installed program finds
 * its data. ContinueInstall is the driver: it validates local copies of the paths first, and once
 * nothing can be refused any more it stores them in KyvTypes::HDPath, UDPath and SDPath. The
 * Prepare functions and MakeBatchFiles read those globals, so they must run after that point. File
 * names are appended straight to folder strings, which is why the slash helpers matter throughout.
 * Refusals show a message and return false, while the cleaning steps write to the start-up log and
 * carry on.
 */
#include "install/Setup2.h"

#include "core/IOLibFileDates.h"
#include "core/IOLibSignal.h"
#include "core/KyvTypes.h"
#include "core/Msgs.h"
#include "core/NeighbourServices.h"
#include "core/Paths.h"
#include "core/SafeSave.h"
#include "core/WinSys.h"
#include "core/WinSysFiles.h"
#include "core/WinSysLog.h"
#include "core/WinSysNames.h"
#include "core/WinSysRegistry.h"
#include "engine/BibleFil.h"
#include "engine/BibleFilNeighbourStandIns.h"
#include "install/KYVLite.h"
#include "install/PrivateFiles.h"
#include "install/SetUp.h"
#include "install/Wine.h"
#include "platform/Launcher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace Setup2 {

namespace {

// An empty folder stays empty: a slash added to it would turn "not set" into "/", the root of the
// file system.
QString WithSlash(const QString &folder) { return folder.isEmpty() || folder.endsWith(u'/') ? folder : folder + u'/'; }

QString WithoutSlash(const QString &folder)
{
    QString text = folder;
    // The size test keeps a lone "/" whole: "/a/b//" becomes "/a/b", but "/" stays "/".
    while (text.size() > 1 && text.endsWith(u'/'))
        text.chop(1);
    return text;
}

void ErrorBox(const QString &text) { Msgs::MessageBox(text, MDialog::mtError, {MDialog::mbOK}, SetUp::Title()); }

void Refuse(int text, const QString &folder) { ErrorBox(SetUp::InstallText(text) + QStringLiteral(" <") + folder + u'>'); }

bool SameFolder(const QString &a, const QString &b)
{
    // Compares cleaned absolute text, so "/a/b/" equals "/a/x/../b". Symbolic links are not
    // resolved: a folder and a link to it count as two different folders.
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

// A compiled module's folder holds its text and its cross references.
bool IsCompiledModule(const QString &folder)
{
    // Both files must be there, and the folder must end with "/", since the names are appended
    // directly.
    return QFileInfo(folder + QStringLiteral("Text.Dat")).isFile() && QFileInfo(folder + QStringLiteral("Xref.Dat")).isFile();
}

// Moves a folder to the shared data folder under its own name; when that
// is not possible (the name is taken there, the folder cannot be written)
// it stays where it is. A module may hold the user's own work: it is never
// sent to the trash nor deleted.
void MoveToShared(const QString &folder, const QString &lead)
{
    // The slash has to go first: QFileInfo gives an empty file name for "/a/b/", and the target
    // would then be the shared folder itself.
    const QString name = QFileInfo(WithoutSlash(folder)).fileName();
    const QString target = KyvTypes::SDPath + name;
    // Tested beforehand because rename() may silently replace an existing empty folder on POSIX
    // systems.
    if (QFileInfo::exists(target)) {
        WinSys::StartupLog(lead + QStringLiteral(" Binary module: ") + folder + QStringLiteral(" kept: ") + target +
                           QStringLiteral(" exists."));
        return;
    }
    // rename() moves a whole folder in one step, but only within one file system. Across two it
    // fails, and the folder stays where it is with the reason in the log.
    if (::rename(QFile::encodeName(WithoutSlash(folder)).constData(), QFile::encodeName(target).constData()) == 0) {
        WinSys::StartupLog(lead + QStringLiteral(" Binary module: ") + folder + QStringLiteral(" Moved to Shared Directory."));
        return;
    }
    WinSys::StartupLog(lead + QStringLiteral(" Binary module: ") + folder + QStringLiteral(" kept: it cannot be moved to ") +
                       target + QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(errno)) + QStringLiteral(")."));
}

void WriteRegistry(const QString &key, const QString &value) { Services::ShellQueries.IniRegistryWrite(key, value); }

} // namespace

bool IsRootDirectory(const QString &Path)
{
    // Cleaning first makes spellings such as "//" or "/home/.." compare equal to "/".
    const QString clean = QDir::cleanPath(QDir::fromNativeSeparators(Path));
    if (clean == QLatin1String("/"))
        return true;
    // QStorageInfo finds the volume that holds the path; the path is a root when it equals that
    // volume's mount point. With a volume mounted at "/media/disk", that folder is refused while
    // "/media/disk/kyv" is not.
    const QStorageInfo volume(clean);
    return volume.isValid() && QFileInfo::exists(clean) && SameFolder(volume.rootPath(), clean);
}

// The tests on the text come before the folder is made, so a path refused for its form leaves
// nothing on the disk.
bool IsValidPath(const QString &Folder, bool Private)
{
    // The length counts a final slash: "/opt" has 4 characters and is refused here, "/opt/" has 5
    // and passes the length test.
    if (Folder.size() < 5 || IsRootDirectory(Folder)) {
        IOLib::SignalContinueWarning(QStringLiteral("Setup2.IsValidPath: Directory is Root Directory: <") + Folder + u'>');
        return false;
    }
    // Looks for ".." as a whole path part; a folder name that merely begins with two dots, such as
    // "/data/..old", is accepted.
    if (!QDir::isAbsolutePath(Folder) || Folder.contains(QLatin1String("/../")) || Folder.endsWith(QLatin1String("/.."))) {
        IOLib::SignalContinueWarning(QStringLiteral("Setup2.IsValidPath: Directory contains invalid characters: <") + Folder + u'>');
        return false;
    }
    if (!(Private ? PrivateFiles::MakeFolder(Folder) : QDir().mkpath(Folder))) {
        IOLib::SignalContinueWarning(QStringLiteral("Setup2.IsValidPath: Unable to make directory: <") + Folder + u'>');
        return false;
    }
    // Asked last, because the access test needs a folder that exists. A refusal here can therefore
    // leave a newly made folder behind.
    if (!WinSys::IsReadWriteAccess(Folder, true)) {
        IOLib::SignalContinueWarning(QStringLiteral("Setup2.IsValidPath: Do not have Read/Write access for directory: <") + Folder + u'>');
        return false;
    }
    return true;
}

QString PrerequisiteDate(const QString &Folder, bool IsProgramFile)
{
    const QString file = IsProgramFile ? WithSlash(Folder) + SetUp::ProgramFileName
                                       : WithSlash(Folder) + QStringLiteral("Win32/Kyv.Ex_");
    const QString resolved = WinSys::ResolveFileName(file);
    const QFileInfo info(resolved);
    // Year, month and day have fixed widths, so these strings sort in date order and
    // CheckPrerequisites can compare them as text. A folder bearing the file's name counts as
    // missing.
    return info.isFile() ? info.lastModified().date().toString(QStringLiteral("yyyyMMdd")) : QStringLiteral("00000000");
}

bool CheckPrerequisites(const QString &Folder, bool IsProgramFile)
{
    const QString date = PrerequisiteDate(Folder, IsProgramFile);
    // Text comparison: "20240315" is greater than "20010101" and passes, while "20010101" itself
    // fails. For a missing file the answer is IsProgramFile, since a new program folder holds no
    // program yet.
    const bool passed = date == QLatin1String("00000000") ? IsProgramFile : date > QLatin1String("20010101");
    if (passed)
        return true;
    if (IsProgramFile)
        Refuse(27, Folder);
    else
        ErrorBox(SetUp::InstallText(28));
    ErrorBox(QStringLiteral(" Check CD for missing KYV.Ex_."));
    return false;
}

// ------------------------------------------------------------ SDPath.Txt

void SaveSharedPathName(const QString &Folder)
{
    // With an empty folder the path would be the bare file name, and the file would land in the
    // current directory.
    if (Folder.isEmpty())
        return;
    // Folder says where the file goes; its content is KyvTypes::SDPath whichever folder is given.
    // A failed write is logged and not returned to the caller.
    if (!SafeSave::ReplaceFile(WithSlash(Folder) + SharedPathFileName, (KyvTypes::SDPath + QStringLiteral("\r\n")).toUtf8()))
        WinSys::StartupLog(QStringLiteral("Setup2.SaveSharedPathName failed <") + WithSlash(Folder) + SharedPathFileName + u'>');
}

bool CopySharedPathDate(const QString &FromFolder, const QString &ToFolder)
{
    const QString source = WithSlash(FromFolder) + SharedPathFileName;
    QFile file(source);
    // Both folders must be named and the master readable before the target is touched, so an early
    // failure leaves an existing copy as it was.
    if (FromFolder.isEmpty() || ToFolder.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    const QString target = WithSlash(ToFolder) + SharedPathFileName;
    if (!SafeSave::ReplaceFile(target, file.readAll()))
        return false;
    // The copy carries the master's time, so that a later rewrite of the
    // master shows as newer.
    QFile copy(target);
    // setFileTime needs an open file, and ReadWrite opens it without emptying it as WriteOnly
    // alone would. The time is set after the content is written, because writing gives the file a
    // new time.
    return copy.open(QIODevice::ReadWrite) &&
           copy.setFileTime(QFileInfo(source).lastModified(), QFileDevice::FileModificationTime);
}

bool IsSharePathUpdated(const QString &Folder)
{
    const QString master = KyvTypes::SDPath + SharedPathFileName;
    const QString copy = WithSlash(Folder) + SharedPathFileName;
    // Without a master there is nothing to take over, so the answer is false even when the copy is
    // missing too.
    if (KyvTypes::SDPath.isEmpty() || !QFileInfo(master).isFile())
        return false;
    // A missing copy counts as out of date. A copy made by CopySharedPathDate bears the master's
    // time, so it shows as older only after the master is rewritten.
    return !QFileInfo(copy).isFile() || IOLib::CompareFileAge(master, copy, true) > 0;
}

void ReconfigureSharedPath()
{
    // The master is written first, because the copy takes both its bytes and its time from it.
    SaveSharedPathName(KyvTypes::SDPath);
    CopySharedPathDate(KyvTypes::SDPath, KyvTypes::UDPath);
}

// ------------------------------------------------------------ batch files

QList<TBatchFile> BatchFiles(const QString &Program, const QString &User, const QString &Shared)
{
    // Each launcher changes to the folder it leads to; the drive line of
    // other systems stays as an empty line.
    auto lines = [](const QString &folder) { return QStringList{QString(), QStringLiteral("cd \"") + WithoutSlash(folder) + u'"'}; };
    QList<TBatchFile> files;
    // The "Go.Bat" files form a ring. With the folders "/p/", "/u/" and "/s/", the one in /p leads
    // to /u, the one in /u to /s, and the one in /s back to /p.
    files.append({Program + QStringLiteral("Go.Bat"), lines(User)});
    // A user path containing "Admin", in any case, gets one more launcher with the name made
    // general: "/home/Admin/kyv/" becomes "/home/%UserName%/kyv/". Without it the list has four
    // entries instead of five.
    if (User.contains(QLatin1String("Admin"), Qt::CaseInsensitive)) {
        QString general = User;
        general.replace(QLatin1String("Admin"), QLatin1String("%UserName%"), Qt::CaseInsensitive);
        files.append({Program + QStringLiteral("GoUser.Bat"), lines(general)});
    }
    files.append({User + QStringLiteral("Go.Bat"), lines(Shared)});
    files.append({Shared + QStringLiteral("GoUser.Bat"), lines(Shared)});
    // The order counts when the user and shared folders are the same: both "Go.Bat" entries then
    // name one file, and this later one, leading to the program folder, is what remains.
    files.append({Shared + QStringLiteral("Go.Bat"), lines(Program)});
    return files;
}

// For the folder "/u/" the bytes are an empty line, then cd "/u", each ended by CR LF.
// IsSetUpPathFile has to recognise this form, so change the two together.
QByteArray BatchFileBytes(const TBatchFile &File) { return (File.Lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8(); }

QStringList SetUpPathFileNames()
{
    return {QStringLiteral("Go.Bat"), QStringLiteral("GoUser.Bat"), SharedPathFileName};
}

bool IsSetUpPathFile(const QString &Name, const QByteArray &Bytes)
{
    const QStringList names = SetUpPathFileNames();
    const auto named = [&Name](const QString &n) { return Name.compare(n, Qt::CaseInsensitive) == 0; };
    if (!std::any_of(names.cbegin(), names.cend(), named))
        return false;
    // Splitting at LF and trimming removes the CR, and blank lines are then dropped. The empty
    // first line and the final line end of a launcher therefore do not count.
    QList<QByteArray> lines = Bytes.split('\n');
    for (QByteArray &line : lines)
        line = line.trimmed();
    lines.removeAll(QByteArray());
    // For the shared-path file the number of lines decides; the path in it is not examined.
    if (named(SharedPathFileName))
        return lines.size() == 1;
    // A launcher: each line changes to one folder; a user's own batch file
    // does more.
    return !lines.isEmpty() && std::all_of(lines.cbegin(), lines.cend(), [](const QByteArray &line) {
        // The form cd "" is exactly 5 characters long, so more than 5 requires at least one
        // character between the quotes.
        return line.startsWith("cd \"") && line.endsWith('"') && line.size() > 5;
    });
}

QStringList ProgramFolderFiles(const QString &Program, const QString &User, const QString &Shared)
{
    QStringList files{Program + QStringLiteral("Paths.Ini"), Program + SharedPathFileName};
    // BatchFiles also lists files in the other two folders. Only those directly in the program
    // folder belong here: with Program "/p/" and User "/p/data/", the file "/p/data/Go.Bat" leaves
    // "data/Go.Bat", which contains a slash and is skipped.
    for (const TBatchFile &file : BatchFiles(Program, User, Shared))
        if (file.Path.startsWith(Program) && !file.Path.mid(Program.size()).contains(u'/'))
            files << file.Path;
    return files;
}

bool MakeBatchFiles()
{
    // Stops at the first file that cannot be written; the launchers written before it stay.
    for (const TBatchFile &file : BatchFiles(KyvTypes::HDPath, KyvTypes::UDPath, KyvTypes::SDPath)) {
        if (!SafeSave::ReplaceFile(file.Path, BatchFileBytes(file))) {
            IOLib::SignalContinueWarning(QStringLiteral("Warning: Setup2.MakeBatchFiles Error saving file <") + file.Path + QStringLiteral(">."));
            return false;
        }
    }
    return true;
}

// ------------------------------------------------------------ folders

TFolders DefaultFolders()
{
    TFolders folders;
    const QString home = QDir::homePath();
    const QString previous = WinSys::RegistryRead(QStringLiteral("InstallPath"));
    // A recorded path is offered again only when it is absolute; a relative one would depend on
    // the current directory.
    folders.Program = !previous.isEmpty() && QDir::isAbsolutePath(previous) ? WithSlash(previous)
                                                                            : home + QStringLiteral("/.local/lib/Valdrune/");
    // Loaded before the look-ups below, since IsPublicKeySet asks about this configuration.
    Paths::LoadConfigurationPaths(folders.Program);
    // The look-up forgets the user data folder; the form only asks.
    const QString savedUser = KyvTypes::UDPath;
    folders.User = BibleFil::GetUDPath(folders.Program);
    KyvTypes::UDPath = savedUser;
    // GetSDPath takes no folder, so the global is pointed at the offered program folder for the
    // length of the call and then put back. The form may still be cancelled, and the running
    // program's folders must not change before that.
    const QString saved = KyvTypes::HDPath;
    KyvTypes::HDPath = folders.Program;
    QString shared = BibleFil::GetSDPath();
    KyvTypes::HDPath = saved;
    // The configured public path, else the usual one when it may be
    // written, else a shared folder of the user's own.
    if (!Paths::IsPublicKeySet()) {
        // The slash is removed because absolutePath of "/a/b/" is "/a/b" and not the parent "/a".
        const QString parent = QFileInfo(WithoutSlash(shared)).absolutePath();
        // An existing folder must itself be writable. A missing one has to be made, so its direct
        // parent must be; a parent that is missing too counts as not usable.
        const bool usable = QFileInfo(shared).isDir() ? QFileInfo(shared).isWritable() : QFileInfo(parent).isWritable();
        if (!usable)
            shared = WithSlash(WinSys::WindowsUserDataFilesDirectory()) + QStringLiteral("ValdruneShared/");
    }
    folders.Shared = WithSlash(shared);
    return folders;
}

void PrepareHDPathForInstallation()
{
    const QString program = KyvTypes::HDPath;
    const QString lead = QStringLiteral("  Setup2.PrepareHDPath:");
    const QDir dir(program);
    // entryList returns a finished list, so moving folders away inside the loop does not disturb
    // it.
    for (const QString &name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        WinSys::StartupLog(lead + QStringLiteral(" Directory: ") + name);
        const QString folder = program + name + u'/';
        // The user and shared folders may lie inside the program folder and must stay put. Names
        // starting with "&" are passed over as well, here and among the files below.
        if (name.startsWith(u'&') || SameFolder(folder, KyvTypes::UDPath) || SameFolder(folder, KyvTypes::SDPath))
            continue;
        if (IsCompiledModule(folder) || name.compare(QLatin1String("Audio"), Qt::CaseInsensitive) == 0)
            MoveToShared(folder, lead);
        else
            WinSys::StartupLog(lead + u' ' + folder + QStringLiteral(" kept."));
    }
    // Only what an earlier installation put here goes; the user's own files stay.
    const QStringList installed = SetUp::InstalledFiles(program);
    // The program and its modules that this set brings again are copied over
    // the old ones: the earlier version's binaries do not go to the trash at
    // every installation.
    const QString beside = WinSys::MakePath(BibleFilNeighbourStandIns::StartupPath());
    // These are the files that RunFileCopy in Setup3 brings from the folder beside the running
    // program. A name added here without being copied there would leave an old file in place.
    QStringList replaced{SetUp::ProgramFileName, Platform::HelpViewerName, KYVLite::ReaderProgramName};
    replaced += SetUp::ProgramModuleFileNames;
    const auto comesAgain = [&](const QString &name) {
        if (beside.isEmpty() || SameFolder(beside, program))
            return false;
        // The uninstaller is a copy of the set's program, made again by the
        // copy (a whole program sent to the trash at every run otherwise).
        if (name == SetUp::UninstallerFileName)
            return QFileInfo(beside + SetUp::ProgramFileName).isFile();
        return replaced.contains(name) && QFileInfo(beside + name).isFile();
    };
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden)) {
        // The install record itself stays although it may be listed, because SaveInstalledList
        // later merges the earlier names into the new record.
        if (name.startsWith(u'&') || !installed.contains(name) || name == SetUp::InstalledListName) {
            WinSys::StartupLog(lead + QStringLiteral(" File: ") + name + QStringLiteral(" kept."));
            continue;
        }
        if (comesAgain(name)) {
            WinSys::StartupLog(lead + QStringLiteral(" File: ") + name + QStringLiteral(" replaced by the set's copy."));
            continue;
        }
        // A file that cannot be trashed is logged and stays; the installation goes on.
        const bool trashed = WinSys::SysSendToRecycleBin(program + name);
        WinSys::StartupLog(lead + QStringLiteral(" File: ") + name +
                           (trashed ? QStringLiteral(" Moved to recycle bin.") : QStringLiteral(" *NOT* Moved to recycle bin.")));
    }
    WinSys::StartupLog(QStringLiteral("  HDPath contents after cleanup: ") + program);
    for (const QFileInfo &entry : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
        WinSys::StartupLog((entry.isDir() ? QStringLiteral("     Directory: ") : QStringLiteral("     File: ")) + entry.fileName());
}

void PrepareSDPathForInstallation()
{
    // The master in the shared folder comes first; both copies below take its bytes and its time.
    SaveSharedPathName(KyvTypes::SDPath);
    CopySharedPathDate(KyvTypes::SDPath, KyvTypes::HDPath);
    CopySharedPathDate(KyvTypes::SDPath, KyvTypes::UDPath);
}

void PrepareUDPathForInstallation()
{
    TBibleCtl::DeleteBibleCtlFiles(KyvTypes::UDPath);
    const QDir dir(KyvTypes::UDPath);
    for (const QString &name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString folder = KyvTypes::UDPath + name + u'/';
        // The default Bible lives here by design: moved away, the next start
        // would compile it again, and a shared copy of the same name would
        // send this one to the trash.
        if (name == DefaultLibraryFolderName) {
            WinSys::StartupLog(QStringLiteral("  Setup2.PrepareUDPath: Binary module: ") + folder + QStringLiteral(" kept (default library)."));
            continue;
        }
        // The shared folder may lie inside the user data folder and must not be moved into itself.
        // Folders that hold no compiled module stay where they are.
        if (IsCompiledModule(folder) && !SameFolder(folder, KyvTypes::SDPath))
            MoveToShared(folder, QStringLiteral("  Setup2.PrepareUDPath:"));
    }
}

bool ContinueInstall(const TFolders &Chosen, const std::function<bool(const QString &)> &AskCreate)
{
    // Spaces are trimmed before cleaning, and the slash is added last because cleanPath removes
    // it: " /opt/kyv//x/.. " becomes "/opt/kyv/". An empty entry stays empty.
    const QString program = WithSlash(QDir::cleanPath(Chosen.Program.trimmed()));
    const QString user = WithSlash(QDir::cleanPath(Chosen.User.trimmed()));
    const QString shared = WithSlash(QDir::cleanPath(Chosen.Shared));
    if (Chosen.Program.trimmed().isEmpty() || IsRootDirectory(program)) {
        Refuse(12, program);
        return false;
    }
    // A "no" returns without a message, since the user has just made that choice. With no
    // AskCreate given, a missing folder is made unasked.
    if (!QFileInfo(program).isDir() && AskCreate && !AskCreate(program))
        return false;
    // The two must differ: each gets its own "Go.Bat", and the program folder is cleaned by other
    // rules than the user's. Tested before any folder is made.
    if (SameFolder(program, user)) {
        Refuse(24, program);
        return false;
    }
    if (!IsValidPath(program)) {
        Refuse(12, program);
        return false;
    }
    if (!CheckPrerequisites(program, true))
        return false;
    // If the shared folder is the same path as the user folder, it counts as the user's and is
    // made private too.
    for (const QString &folder : {user, shared}) {
        // The user data folder holds the user's notes, diary and books: made
        // here, it is the user's alone, as a plain start of the program
        // makes it.
        if (Chosen.User.trimmed().isEmpty() || Chosen.Shared.trimmed().isEmpty() ||
            !IsValidPath(folder, folder == user)) {
            Refuse(12, folder);
            return false;
        }
    }
    // The last test that can refuse. Up to here the KyvTypes folders are unchanged, so the form
    // can stay open and be tried again.
    for (const QString &folder : {user, shared, program})
        if (!SetUp::IsFileReadWriteAccessRights(folder + QStringLiteral("Install.Tst")))
            return false;
    // From here on nothing returns false. The calls below read these three globals, so they must
    // be set first.
    KyvTypes::HDPath = program;
    KyvTypes::UDPath = user;
    KyvTypes::SDPath = shared;
    // Set-up's log goes on in the chosen user data folder, where the
    // installed program logs.
    if (!SameFolder(WinSys::ExtractFilePath(WinSys::GetStartupLogPath()), user)) {
        // Written while the old log is still in use, so that a reader of that log learns where it
        // continues.
        WinSys::StartupLog(QStringLiteral("Setup2.CmdOK the log goes on in <") + user + QStringLiteral("Startup.Log>"));
        WinSys::SetStartupLogPath(user);
    }
    // This cannot remove the log now in use: that one is in the user folder, and the two folders
    // were shown to differ above.
    WinSys::FileDelete(program + QStringLiteral("Startup.Log"), false);
    WinSys::FileDelete(user + QStringLiteral("PPCError.Log"), false);
    TBibleCtl::DeleteBibleCtlFiles(program);
    TBibleCtl::DeleteBibleCtlFiles(user);
    WinSys::StartupLog(QStringLiteral("Setup2.CmdOK Installing program to directory: <") + program + u'>');
    WinSys::StartupLog(QStringLiteral("Setup2.CmdOK Installing user files to directory: <") + user + u'>');
    WinSys::StartupLog(QStringLiteral("Setup2.CmdOK Installing user shared files to directory: <") + shared + u'>');
    WinSys::StartupLog(QStringLiteral("Setup2.CmdOK Installing program from DVD/CD directory: <") + KyvTypes::CDPath + u'>');
    // The program folder must be cleaned before the next steps write to it. An earlier install
    // record names "SDPath.Txt" and the batch files, so cleaning later would send the freshly
    // written ones to the trash.
    PrepareHDPathForInstallation();
    PrepareSDPathForInstallation();
    PrepareUDPathForInstallation();
    WriteRegistry(QStringLiteral("LoadDefaultDesktop"), QStringLiteral("1"));
    WriteRegistry(QStringLiteral("ScanForKyvCD"), QStringLiteral("1"));
    WriteRegistry(QStringLiteral("ScanForAudioCD"), QStringLiteral("1"));
    WriteRegistry(QStringLiteral("RebuildSystemLibrary"), QStringLiteral("1"));
    WriteRegistry(QStringLiteral("RebuildSystemDictionary"), QStringLiteral("1"));
    // A launcher that cannot be written is reported by MakeBatchFiles and does not stop the
    // installation.
    MakeBatchFiles();
    Wine::InitialWine(QStringLiteral("Setup2.CmdOKClick"));
    // The installed program finds its data folders through the program
    // folder's path configuration.
    Paths::ResetPaths(program);
    // The chosen folders are set after the reset and saved last, so that the stored configuration
    // holds this installation's choice.
    Paths::SetPublicPath(shared);
    Paths::SetUserPath(user);
    Paths::SaveConfigurationPaths(program);
    return true;
}

} // namespace Setup2
