/*
 * Drives an installation from an install set. DoSetup checks the set, hands control to the host
 * form hook, whose function here calls SetUpRtn, and afterwards tidies the program folder and
 * starts what was installed. SetUpRtn runs the language, folder and copy steps in that order; the
 * Success flag in g_state decides whether the copy follows the folder choice. KyvTypes::SPPath
 * (the set), HDPath (the program folder) and UDPath (the user data) carry the folders between the
 * steps, and an empty one means there is none. Deletions in the program folder go by the install
 * record, which shrinks with them.
 */
#include "install/SetUp.h"

#include "core/IOLibDrives.h"
#include "core/debug.h"
#include "core/IOLibRecordFiles.h"
#include "core/IOLibSignal.h"
#include "core/KyvTypes.h"
#include "core/Language.h"
#include "core/Msgs.h"
#include "core/NeighbourServices.h"
#include "core/SafeSave.h"
#include "core/ShellLnk.h"
#include "core/WinSys.h"
#include "core/WinSysFiles.h"
#include "core/WinSysLog.h"
#include "core/WinSysNames.h"
#include "core/WinSysRegistry.h"
#include "engine/BibleFil.h"
#include "engine/BibleFilNeighbourStandIns.h"
#include "install/PrivateFiles.h"
#include "install/Setup2.h"
#include "install/Wine.h"
#include "platform/FindFiles.h"
#include "platform/Launcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <limits>

namespace SetUp {

namespace {

TSetUpState g_state;
// Files of the set-up folder that set-up itself makes are newer than this
// (milliseconds since the epoch: taken without the local time zone, which
// every process would otherwise load at start for this one comparison).
const qint64 g_processStartMs = QDateTime::currentMSecsSinceEpoch();

// Error boxes of set-up go through the program's message box, which also
// logs them.
void ErrorBox(const QString &caption, const QString &text)
{
    Msgs::MessageBox(text, MDialog::mtError, {MDialog::mbOK}, caption);
}

// Stands in for a form nobody supplied: clearing Success makes SetUpRtn skip what would follow and
// end in red.
void FormNotAvailable(const char *form)
{
    ErrorBox(Title(), QStringLiteral("The %1 of the installation is not available.").arg(QLatin1String(form)));
    g_state.Success = false;
}

QString Log01(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }

// A line of the install record names a file inside the folder: relative,
// without a step out of it.
bool IsInsideName(const QString &name)
{
    // The names are joined to a folder and the result may be deleted, so anything that could lead
    // elsewhere is refused: "maps/a.801" passes, while "/etc/a", "../a", "a//b", "a/" and "C:a" do
    // not.
    if (name.isEmpty() || QDir::isAbsolutePath(name) || name.contains(u'\\') || name.contains(u':'))
        return false;
    for (const QString &part : name.split(u'/'))
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    return true;
}

bool MatchesAny(const QString &name, const QStringList &masks)
{
    for (const QString &mask : masks)
        if (Platform::MatchesWildcard(name, mask))
            return true;
    return false;
}

void AddIfFile(QStringList &lines, const QString &path)
{
    if (QFileInfo(path).isFile() && !lines.contains(path))
        lines << path;
}

bool SameFolder(const QString &a, const QString &b)
{
    // Compares cleaned absolute paths as text: "/s/set/" and "/s/./set" are the same folder, but a
    // symbolic link and its target are not.
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

QString FileDateText(const QString &path)
{
    return QFileInfo(path).lastModified().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"));
}

// The program's start saves its settings before set-up knows any user data
// folder, as "User.Ini" in the set's folder. A file this run made there is
// no one's: it goes (set-up saves the settings into the user data folder
// when it ends). One from before this run is left as it is.
bool MadeByThisRun(const QFileInfo &file) { return file.lastModified().toMSecsSinceEpoch() >= g_processStartMs - 1000; }

void RemoveSettingsThisRunLeftIn(const QString &setup)
{
    const QFileInfo userIni(setup + QStringLiteral("User.Ini"));
    if (userIni.isFile() && MadeByThisRun(userIni) && QFile::remove(userIni.absoluteFilePath()))
        WinSys::StartupLog(QStringLiteral("SetUp: removed the settings the start left in the install set <") +
                           userIni.absoluteFilePath() + u'>');
}

void RunInstalled(const QString &program, const QStringList &arguments, const QString &lead)
{
    const bool started = Platform::RunProgram(program, arguments, true);
    WinSys::StartupLog(lead + QStringLiteral(", Status=") + Log01(started));
}

// The folders on the way to Folder that do not exist, outermost first.
QStringList MissingFolders(const QString &folder)
{
    // Must be asked before the folders are made. With only "/h" there, "/h/.local/share" gives
    // "/h/.local" and "/h/.local/share".
    QStringList missing;
    for (QString path = QDir::cleanPath(folder); !path.isEmpty() && !QFileInfo::exists(path);
         path = QFileInfo(path).path()) {
        missing.prepend(path);
        // A root such as "/" is its own parent; without this test a path whose root does not exist
        // would loop for ever.
        if (path == QFileInfo(path).path())
            break;
    }
    return missing;
}

const QString MadeFoldersValue = QStringLiteral("MadeFolders");

// Adds Made to the record of folders set-up made; a folder an earlier run
// recorded stays recorded while it exists (a later run finds it there and
// did not make it, but the first run did).
void RecordMadeFolders(const QStringList &made)
{
    // Recorded folders come first and duplicates fall out; a folder that is gone, or that could
    // not be made, fails isDir() and is dropped. With "/a|/b" recorded, "/b" deleted and "/c" just
    // made, the value becomes "/a|/c".
    QStringList folders;
    for (const QString &folder : MadeFolders() + made)
        if (QFileInfo(folder).isDir() && !folders.contains(folder))
            folders << folder;
    WinSys::RegistryWrite(MadeFoldersValue, folders.join(u'|'), WinSys::ukCurrentUser);
}

} // namespace

TSetUpState &State() { return g_state; }

QStringList MadeFolders()
{
    QStringList folders;
    for (const QString &folder : WinSys::RegistryRead(MadeFoldersValue).split(u'|', Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(folder))
            folders << QDir::cleanPath(folder);
    return folders;
}

// Also drops the Changed callback and clears Activated, so SetUpRtn can run again;
// KyvTypes::HDPath and the other folders stay as they are.
void ResetState() { g_state = TSetUpState(); }

TSetUpHooks::TSetUpHooks()
    : ShowSetupDirectory("Setup2.TSetupDirectory.ShowModal", [] { FormNotAvailable("folder form"); }),
      ShowSetUpFileCopy("Setup3.TSetUpFileCopy.ShowModal", [] { FormNotAvailable("file copy form"); }),
      ChooseLanguage("SetUp.TLanguage.ShowModal",
                     [] {
                         Language::TLanguageChoice choice;
                         choice.Apply(false);
                     }),
      RunHostForm("SetUp.TInstall.Run", [] { SetUpRtn(); }), Shutdown("SetUp.PShutdown")
{
}

namespace {
TSetUpHooks g_hooks;
}

TSetUpHooks &Hooks() { return g_hooks; }

void SetColour(TProgressColour Colour)
{
    // Stored before Changed is called, because the callback gets no argument and has to read the
    // colour from the state.
    g_state.Colour = Colour;
    if (g_state.Changed)
        g_state.Changed();
}

// The texts count from 0 here and from 1 in InstallMessage: InstallText(14) asks for message 15.
QString InstallText(int N) { return Language::InstallMessage(N + 1); }

QString Title() { return InstallText(14).trimmed(); }

bool InProgress() { return !KyvTypes::SPPath.isEmpty(); }

// ------------------------------------------------------------ checks

bool IsUsedInstallSet(const QString &Folder)
{
    // All four conditions must hold. If only one kind of archive is gone the set does not count as
    // used, and the tests in CheckInstallFiles deal with what is missing. A folder with an install
    // record is a program folder rather than a spent set.
    return !Folder.isEmpty() && QFileInfo(Folder + Language::InstallMessageFileBaseName).isFile() &&
           !QFileInfo(Folder + QStringLiteral("Common.801")).isFile() && !WinSys::File_Exists(Folder + QStringLiteral("Lang*.801")) &&
           !QFileInfo(Folder + InstalledListName).isFile();
}

QString UsedInstallSetMessage(const QString &Folder)
{
    const QString installed = WinSys::RegistryRead(QStringLiteral("InstallPath"));
    QString text = QStringLiteral("This install set has been used: set-up installs \"Common.801\" and the language packs "
                                  "\"Lang*.801\" and then removes them from %1, so it cannot install from it again.")
                       .arg(Folder);
    text += installed.isEmpty() ? QStringLiteral(" ")
                                : QStringLiteral(" Valdrune is installed in %1: start it from its launcher. ").arg(installed);
    return text + QStringLiteral("To install anew, copy the whole install set again and start set-up from the copy.");
}

bool CheckInstallFiles()
{
    const QString caption = QStringLiteral("Setup <") + KyvTypes::HDPath + u'>';
    const QString folder = KyvTypes::SPPath;
    // Tested first, since a used set also lacks "Common.801" and would otherwise be reported as a
    // damaged disk.
    if (IsUsedInstallSet(folder)) {
        ErrorBox(caption, UsedInstallSetMessage(folder));
        return false;
    }
    auto missing = [&](const QString &quoted) {
        ErrorBox(caption, QStringLiteral("Missing \"") + quoted + QStringLiteral("\" File"));
    };
    bool complete = true;
    if (!QFileInfo(folder + Language::InstallMessageFileBaseName).isFile()) {
        missing(folder + Language::InstallMessageFileBaseName);
        complete = false;
    }
    if (!QFileInfo(folder + QStringLiteral("Common.801")).isFile()) {
        missing(folder + QStringLiteral("Common.801"));
        complete = false;
    }
    if (!WinSys::File_Exists(folder + QStringLiteral("Lang*.*"))) {
        missing(folder + QStringLiteral("Language"));
        complete = false;
    }
    if (!complete)
        ErrorBox(caption, QStringLiteral("Damaged Install Disk, Install Aborted"));
    return complete;
}

QString FreeSpaceMessage(const QString &Path, qint64 ShortfallKB)
{
    QString message = InstallText(6) + u' ' + InstallText(7) + u' ' + QString::number(ShortfallKB) + InstallText(8);
    // Only the first "*" counts. With Path "/opt/" the "*" in "on *C:" becomes a blank and the "C"
    // becomes "/". A "*" at the very end has no next character to replace, and an empty Path
    // leaves that character alone.
    const qsizetype star = message.indexOf(u'*');
    if (star >= 0) {
        message[star] = u' ';
        if (star + 1 < message.size() && !Path.isEmpty())
            message[star + 1] = Path.at(0);
    }
    return message;
}

bool CheckFreeSpace(const QString &Path, qint64 NeededKB)
{
    const qint64 bytes = IOLib::GetDiskFreeSpace(Path);
    // A question the system cannot answer does not stop the installation.
    const qint64 freeKB = bytes < 0 ? std::numeric_limits<qint32>::max() : bytes / 1024;
    // Whole kilobytes are compared, rounded down, and an exact fit is enough: with 32768 needed
    // and 20480 free the message names a shortfall of 12288.
    if (freeKB >= NeededKB)
        return true;
    ErrorBox(Title(), FreeSpaceMessage(Path, NeededKB - freeKB));
    g_state.Success = false;
    return false;
}

bool IsFileReadWriteAccessRights(const QString &FileName)
{
    // It is the file's folder that is tested, so the file itself need not exist yet. On refusal
    // Success is left alone; the caller has only the false result to act on.
    const QString folder = QFileInfo(FileName).absolutePath();
    if (WinSys::IsReadWriteAccess(folder, true))
        return true;
    QString text = InstallText(35);
    QString caption;
    // The text holds the caption, "$0", one separating character and then the body, hence the 3
    // below. "Access$0 No $2 in $1" has its marker at 6: the caption is "Access" and 9 characters
    // are cut, leaving "No $2 in $1".
    const qsizetype marker = text.indexOf(QLatin1String("$0"));
    if (marker >= 0) {
        caption = text.left(marker);
        text.remove(0, marker + 3);
    }
    text.replace(QLatin1String("$1"), folder).replace(QLatin1String("$2"), QFileInfo(FileName).fileName());
    ErrorBox(caption.trimmed(), text.trimmed());
    return false;
}

bool DebugMode()
{
    const QString folder = debug::DeveloperWorkPath();
    return !folder.isEmpty() && QFileInfo(folder).isDir();
}

void SetExceptionHook(const QString &) {}

bool IsDVDPath(const QString &Path)
{
    // The closing "/" is part of the match: "/mnt/kyv/win32/" is a disc path, "/mnt/kyv/win32" is
    // not.
    return QDir::fromNativeSeparators(Path).contains(QLatin1String("/Kyv/Win32/"), Qt::CaseInsensitive);
}

// ------------------------------------------------------------ install record

QStringList InstalledFiles(const QString &Folder)
{
    QFile file(Folder + InstalledListName);
    // An empty Folder would leave just the record's bare name and read it from the current folder,
    // so it counts as having no record.
    if (Folder.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    QStringList names;
    for (const QString &raw : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const QString name = raw.trimmed();
        if (name.isEmpty())
            continue;
        if (IsInsideName(name))
            names << name;
        else
            WinSys::StartupLog(QStringLiteral("SetUp.InstalledFiles line ignored (not inside the folder) <") + name + u'>');
    }
    return names;
}

int DeleteInstalledFiles(const QString &Folder, const QStringList &Masks)
{
    const QStringList names = InstalledFiles(Folder);
    if (names.isEmpty())
        return 0;
    // What stays in the record: names no mask matches, names in sub-folders, and files whose
    // deletion failed, which a later call can then try again.
    QStringList kept;
    int deleted = 0;
    for (const QString &name : names) {
        // Masks name files of the folder itself, never of its sub-folders.
        if (!name.contains(u'/') && MatchesAny(name, Masks) && WinSys::FileDelete(Folder + name, false)) {
            WinSys::StartupLog(QStringLiteral("SetUp deleted <") + Folder + name + u'>');
            ++deleted;
            continue;
        }
        kept << name;
    }
    // The record must shrink with the folder, otherwise a file the user later puts there under a
    // deleted name would count as set-up's own. When nothing is left the record stays as an empty
    // file, and IsUsedInstallSet still finds it.
    if (deleted > 0)
        SafeSave::ReplaceFile(Folder + InstalledListName,
                              kept.isEmpty() ? QByteArray() : (kept.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    return deleted;
}

// ------------------------------------------------------------ Setup.Del

QStringList SetupDelLines()
{
    // The running program and "Tmp.Bmp" come from the folder the program was started in, the rest
    // from the install set; each is listed only if it exists now.
    QStringList lines;
    const QString start = WinSys::MakePath(BibleFilNeighbourStandIns::StartupPath());
    const QString program = BibleFilNeighbourStandIns::ProgramFileName();
    AddIfFile(lines, start + program);
    AddIfFile(lines, start + QStringLiteral("Tmp.Bmp"));
    const QString setup = KyvTypes::SPPath;
    // A set that lies in the program folder would list files of the installation itself, and a
    // disc's files are not listed either, so only the first two entries remain.
    if (setup.isEmpty() || SameFolder(setup, KyvTypes::HDPath) || IsDVDPath(setup))
        return lines;
    for (const char *name : {"BetaEng.801", "Common.801", "Install.Msg"})
        AddIfFile(lines, setup + QLatin1String(name));
    for (const Platform::FoundEntry &entry : Platform::FindFiles(setup + QStringLiteral("Lang*.*")))
        AddIfFile(lines, setup + entry.name);
    if (!SameFolder(start, setup))
        AddIfFile(lines, setup + program);
    for (const QString &name : {g_state.SetupProgram, g_state.UserManual, g_state.AdvancedManual})
        if (IsInsideName(name))
            AddIfFile(lines, setup + name);
    const QFileInfo userIni(setup + QStringLiteral("User.Ini"));
    if (userIni.isFile() && MadeByThisRun(userIni))
        AddIfFile(lines, userIni.absoluteFilePath());
    return lines;
}

bool WriteSetupDel()
{
    if (KyvTypes::UDPath.isEmpty())
        return false;
    const QStringList lines = SetupDelLines();
    QDir().mkpath(KyvTypes::UDPath);
    return SafeSave::ReplaceFile(KyvTypes::UDPath + QStringLiteral("Setup.Del"),
                                 (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
}

// ------------------------------------------------------------ launchers

void CreateGroup()
{
    // Needs KyvTypes::HDPath and the manual names in g_state, so it belongs after the file copy. A
    // launcher that cannot be made is logged and the work goes on; only a group folder that cannot
    // be made leaves all launchers out.
    const QString name = Title();
    const QString group = WinSys::WindowsProgramLinkDirectory() + InstallText(14);
    // Starting from an empty group drops the launchers of an earlier run, such as one for a manual
    // not installed this time.
    if (!QDir(group).removeRecursively() && QFileInfo::exists(group))
        WinSys::StartupLog(QStringLiteral("Program Group Not Deleted: ") + group);
    // The group itself goes with its launchers; the folders above it that
    // set-up makes go only when the uninstaller finds them empty.
    QStringList madeFolders = MissingFolders(QFileInfo(QDir::cleanPath(group)).path());
    // The missing parents are listed above before this call, as afterwards they exist and could
    // not be told from the user's own.
    const bool groupMade = QDir().mkpath(group);
    if (!groupMade) {
        WinSys::StartupLog(QStringLiteral("Program Group Not Created for: ") + group);
    } else {
        WinSys::StartupLog(QStringLiteral("Program Group Created for: ") + group);
        const std::pair<QString, const char *> manuals[] = {{g_state.UserManual, "Manual.Lnk"},
                                                            {g_state.AdvancedManual, "ManAdv.Lnk"}};
        for (const auto &[manual, link] : manuals) {
            if (manual.isEmpty())
                continue;
            const bool made = ShellLnk::CreateLink(KyvTypes::HDPath + manual, group + u'/' + name + u' ' + QLatin1String(link), false);
            WinSys::StartupLog((made ? QStringLiteral("StartMenu Shortcut created for: ") : QStringLiteral("StartMenu Shortcut not created for: ")) +
                               name + u' ' + manual);
        }
        const QString programLink = group + u'/' + name + QStringLiteral(".Lnk");
        WinSys::FileDelete(ShellLnk::LauncherFileName(programLink), false);
        if (!WinSys::RegistryWrite(QStringLiteral("ProgramShortCut"), ShellLnk::LauncherFileName(programLink), WinSys::ukCurrentUser))
            WinSys::StartupLog(QStringLiteral("StartMenu Registry Write failed for Registry Key(ProgramShortCut) Value(") +
                               programLink + u')');
        const bool made = ShellLnk::CreateLink(KyvTypes::HDPath + ProgramFileName, programLink, DebugMode());
        WinSys::StartupLog((made ? QStringLiteral("StartMenu Shortcut created for: ") : QStringLiteral("StartMenu Shortcut not created for: ")) + name);
        if (QFileInfo(KyvTypes::HDPath + UninstallerFileName).isFile()) {
            const bool uninstaller =
                ShellLnk::CreateLink(KyvTypes::HDPath + UninstallerFileName, group + u'/' + name + QStringLiteral(" Uninstall.Lnk"), false);
            WinSys::StartupLog((uninstaller ? QStringLiteral("StartMenu Shortcut created for: ") : QStringLiteral("StartMenu Shortcut not created for: ")) +
                               name + QStringLiteral(" Uninstall"));
        }
        const QString desktopLink = WinSys::WindowsDeskTopDirectoryAllUsers() + name + QStringLiteral(".Lnk");
        if (!WinSys::RegistryWrite(QStringLiteral("DeskTopShortCut"), ShellLnk::LauncherFileName(desktopLink), WinSys::ukCurrentUser))
            WinSys::StartupLog(QStringLiteral("StartMenu Registry Write failed for Registry Key(DeskTopShortCut) Value(") +
                               desktopLink + u')');
        const QString desktopFile = ShellLnk::LauncherFileName(desktopLink);
        WinSys::FileDelete(desktopFile, false);
        if (!WinSys::WindowsDeskTopDirectoryAllUsers().isEmpty())
            madeFolders += MissingFolders(WinSys::WindowsDeskTopDirectoryAllUsers());
        // The desktop launcher is a copy of the one in the group, so that one has to exist.
        // QFile::copy does not overwrite, which is why the older desktop file is deleted first.
        const bool copied = made && !WinSys::WindowsDeskTopDirectoryAllUsers().isEmpty() &&
                            QDir().mkpath(WinSys::WindowsDeskTopDirectoryAllUsers()) &&
                            QFile::copy(ShellLnk::LauncherFileName(programLink), desktopFile);
        // Many desktops refuse to start a launcher without the execute right; the rights it
        // already has are kept.
        if (copied)
            QFile::setPermissions(desktopFile, QFile::permissions(desktopFile) | QFileDevice::ExeOwner);
        WinSys::StartupLog((copied ? QStringLiteral("Desktop Shortcut created for: ") : QStringLiteral("Desktop Shortcut not created for: ")) +
                           name + QStringLiteral(" StartMenu: ") + programLink + QStringLiteral(" Desktop: ") + desktopLink);
    }
    // Runs even when the group could not be made, because some of its parents may have been;
    // RecordMadeFolders keeps the ones that exist.
    RecordMadeFolders(madeFolders);
    // Desktops re-read their launcher folders on their own.
    WinSys::StartupLog(QStringLiteral("Setup.CreateGroup Screen Icons Refreshed"));
}

// ------------------------------------------------------------ the driver

void SetUpRtn()
{
    if (g_state.Activated)
        return;
    // Set before the first form opens, so that the host form becoming active again when a dialog
    // closes does not start a second round.
    g_state.Activated = true;
    // Stays empty unless a later step sets it, and DoSetup takes an empty path as no folder
    // chosen.
    KyvTypes::HDPath.clear();
    try {
        // Comes first because the title and messages below are in the chosen language.
        Hooks().ChooseLanguage();
    } catch (const SystemError &error) {
        // A damaged "Install.Msg" was reported by the chooser; set-up ends here.
        WinSys::StartupLog(QStringLiteral("SetUp.SetUpRtn language chooser failed: ") + error.Message());
        g_state.Success = false;
        SetColour(TProgressColour::Red);
        return;
    }
    g_state.Caption = Title() + u' ' + KyvTypes::ProgramVersion;
    g_state.Success = true;
    if (g_state.Changed)
        g_state.Changed();
    Hooks().ShowSetupDirectory();
    if (g_state.Success) {
        // Files of an earlier installation go before the space is measured, so that their room
        // counts as free. The broad masks such as "*.dll" reach only files the install record
        // names.
        if (!KyvTypes::HDPath.isEmpty())
            DeleteInstalledFiles(KyvTypes::HDPath,
                                 QStringList{ProgramFileName} + ProgramModuleFileNames +
                                     QStringList{QStringLiteral("KyvDel.Exe"), QStringLiteral("Messages.*"), QStringLiteral("*.Win"),
                                                 QStringLiteral("man*.*"), QStringLiteral("tutorial.*"), QStringLiteral("*.gid"),
                                                 QStringLiteral("*.dll"), QStringLiteral("*.vbx"), QStringLiteral("msgs16.*"),
                                                 QStringLiteral("kyvdel16.exe"), QStringLiteral("help.*"), QStringLiteral("*.tt?"),
                                                 QStringLiteral("*.ot?")});
        if (CheckFreeSpace(KyvTypes::HDPath, NeededProgramKB)) {
            SetColour(TProgressColour::Yellow);
            Hooks().ShowSetUpFileCopy();
        }
    }
    if (g_state.Success) {
        SetColour(TProgressColour::Lime);
    } else {
        SetColour(TProgressColour::Red);
        ErrorBox(Title(), InstallText(5));
    }
}

bool DoSetup()
{
    // The result says whether this run was an installer, not whether the installation worked:
    // false only when there is no install set, true even after a failed check.
    const QString setup = KyvTypes::SPPath;
    if (setup.isEmpty())
        return false;
    KyvTypes::Opt.SetScalingFactor(100);
    KyvTypes::SetDefaultFonts(uint32_t(-1));
    // An install set may be read-only or shared by several users: set-up
    // writes nothing of one user's into it. Its log goes to the user data
    // folder the installed program will log in (the default one until the
    // folder form says otherwise), after what that folder's log holds.
    const QString logFolder = Setup2::DefaultFolders().User;
    // The folder has to exist before the log is directed into it; the removal of the leftover
    // settings below is then already logged there.
    PrivateFiles::MakeFolder(logFolder);
    WinSys::SetStartupLogPath(logFolder);
    RemoveSettingsThisRunLeftIn(setup);
    QDir::setCurrent(WinSys::WindowsTempDirectory());
    const QString running = WinSys::MakePath(BibleFilNeighbourStandIns::StartupPath()) + BibleFilNeighbourStandIns::ProgramFileName();
    WinSys::StartupLog(QStringLiteral("Starting Installation for ") + Title() + u' ' + KyvTypes::ProgramVersion + QStringLiteral(" (") +
                       FileDateText(running) + QStringLiteral(") ") + QFileInfo(running).lastModified().date().toString(QStringLiteral("yyyy/MM/dd")));
    WinSys::StartupLog(QStringLiteral("SPPath: <") + setup + u'>');
    WinSys::StartupLog(QStringLiteral("WindowsTempDirectory: <") + WinSys::WindowsTempDirectory() + u'>');
    WinSys::StartupLog(BibleFil::SystemConfigurationInformation());
    if (!CheckInstallFiles())
        return true;
    Hooks().RunHostForm();
    IOLib::VBCloseAll();
    if (!KyvTypes::HDPath.isEmpty()) {
        // Runs after a failed installation too. Only recorded files go, so a user's own "*.801" in
        // the folder stays.
        DeleteInstalledFiles(KyvTypes::HDPath, {QStringLiteral("*.801"), QStringLiteral("Setup*.Ex?"), QStringLiteral("Readme.*"),
                                                QStringLiteral("*.fts")});
        // Follows the copy and the deletion because it lists only files that exist at this moment.
        WriteSetupDel();
    }
    if (BibleFil::BibleCtl && !KyvTypes::UDPath.isEmpty()) {
        BibleFil::BibleCtl->FileLoad(KyvTypes::UDPath);
        BibleFil::BibleCtl->DeleteControlFile();
    }
    Hooks().Shutdown();
    if (KyvTypes::HDPath.isEmpty()) {
        // No folder was chosen: there is no installed program to start.
        WinSys::StartupLog(QStringLiteral("SetUp.DoSetup: no program folder, nothing started"));
        return true;
    }
    const QString program = KyvTypes::HDPath + ProgramFileName;
    // On success the program is run twice: once with /regserver, then without arguments to finish
    // the installation. After a failure with a folder already chosen it is run with /unregserver
    // instead.
    if (g_state.Success) {
        Wine::WineFontsParameters();
        WinSys::StartupLog(QStringLiteral("Registering Com Interface: ") + KyvTypes::HDPath);
        const bool registered = Platform::RunProgram(program, {QStringLiteral("/regserver")}, true);
        WinSys::StartupLog(QStringLiteral("Status=") + Log01(registered));
        QCoreApplication::processEvents();
        QDir::setCurrent(KyvTypes::HDPath);
        WinSys::StartupLog(QStringLiteral("Invoking Program to complete install <") + program + u'>');
        RunInstalled(program, {}, QStringLiteral("To complete the install, invoking: ") + program);
    } else {
        WinSys::StartupLog(QStringLiteral("UnRegistering Com Interface: ") + KyvTypes::HDPath);
        RunInstalled(program, {QStringLiteral("/unregserver")}, QStringLiteral("UnRegistering ") + program);
    }
    return true;
}

} // namespace SetUp
