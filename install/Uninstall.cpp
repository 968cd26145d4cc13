#include "install/Uninstall.h"

#include "platform/DeviceTarget.h"
#include "platform/SpecialFolders.h"

#include "core/KyvTypes.h"
#include "core/Paths.h"
#include "core/WinSys.h"
#include "core/WinSysFiles.h"
#include "core/WinSysLog.h"
#include "core/WinSysNames.h"
#include "core/WinSysRegistry.h"
#include "engine/BibleFil.h"
#include "install/SetUp.h"
#include "install/Setup2.h"
#include "platform/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace Uninstall {

namespace {

const QString kTitle = QStringLiteral("Uninstall Valdrune");

QString WithSlash(const QString &folder) { return WinSys::MakePath(folder); }

QString WithoutSlash(const QString &folder) { return WinSys::UnMakePath(folder); }

bool SameFolder(const QString &a, const QString &b)
{
    return !a.isEmpty() && !b.isEmpty() &&
           QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

void Log(const QString &text) { WinSys::StartupLog(QStringLiteral("Uninstall: ") + text); }

void RemoveFile(const QString &path, TRemoval &removal)
{
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return;
    if (QFile::remove(path)) {
        removal.Removed << path;
        Log(QStringLiteral("removed <") + path + u'>');
    } else {
        removal.Failed << path;
        Log(QStringLiteral("*NOT* removed <") + path + u'>');
    }
}

// A file set-up wrote into a data folder goes only while it still holds
// what set-up wrote: one the user changed is theirs now.
void RemoveIfUnchanged(const QString &path, const QByteArray &written, TRemoval &removal)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    file.close();
    if (bytes == written)
        RemoveFile(path, removal);
    else
        Log(QStringLiteral("kept (changed since set-up) <") + path + u'>');
}

void RemoveEmptyFolder(const QString &folder, TRemoval &removal)
{
    const QString path = WithoutSlash(folder);
    if (QFileInfo(path).isDir() && QDir(path).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System) &&
        QDir().rmdir(path)) {
        removal.Removed << WithSlash(path);
        Log(QStringLiteral("removed folder <") + WithSlash(path) + u'>');
    }
}

// The program folder: the files its record names, the record, then the
// folders those files emptied, deepest first, and the folder itself.
void RemoveProgramFiles(const QString &program, TRemoval &removal)
{
    const QStringList names = SetUp::InstalledFiles(program);
    if (names.isEmpty()) {
        removal.NoRecord = true;
        Log(QStringLiteral("no install record in <") + program + QStringLiteral(">: the program folder is left as it is"));
        return;
    }
    QStringList folders;
    for (const QString &name : names) {
        if (QFileInfo(program + name).isDir())
            continue;
        RemoveFile(program + name, removal);
        for (qsizetype slash = name.lastIndexOf(u'/'); slash > 0; slash = name.lastIndexOf(u'/', slash - 1))
            if (!folders.contains(name.left(slash)))
                folders << name.left(slash);
    }
    RemoveFile(program + SetUp::InstalledListName, removal);
    std::sort(folders.begin(), folders.end(), [](const QString &a, const QString &b) { return a.count(u'/') > b.count(u'/'); });
    for (const QString &folder : folders)
        RemoveEmptyFolder(program + folder, removal);
    for (const QFileInfo &entry : QDir(program).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                                              QDir::Name))
        removal.KeptInProgram << entry.fileName() + (entry.isDir() ? QStringLiteral("/") : QString());
    RemoveEmptyFolder(program, removal);
    // The folder set-up made to hold the program folder (such as
    // ~/.local/lib) goes too when nothing else is in it; the home folder and
    // the file system's own folders never do.
    if (!QFileInfo::exists(WithoutSlash(program))) {
        const QString parent = QFileInfo(WithoutSlash(program)).absolutePath();
        const QString home = QDir::cleanPath(QDir::homePath());
        if (parent.startsWith(home + u'/') && parent != home)
            RemoveEmptyFolder(parent, removal);
    }
}

// The batch and shared-path files the folder form wrote into the data folders.
void RemoveDataFolderFiles(const TFolders &folders, bool userFolderGoes, TRemoval &removal)
{
    QList<std::pair<QString, QByteArray>> files;
    for (const Setup2::TBatchFile &file : Setup2::BatchFiles(folders.Program, folders.User, folders.Shared))
        if (!file.Path.startsWith(folders.Program))
            files.append({file.Path, Setup2::BatchFileBytes(file)});
    const QByteArray sharedPath = (folders.Shared + QStringLiteral("\r\n")).toUtf8();
    files.append({folders.Shared + Setup2::SharedPathFileName, sharedPath});
    files.append({folders.User + Setup2::SharedPathFileName, sharedPath});
    for (const auto &[path, bytes] : files)
        if (!(userFolderGoes && path.startsWith(folders.User)))
            RemoveIfUnchanged(path, bytes, removal);
}

// A launcher set-up wrote starts a program of this program folder.
bool IsOwnLauncher(const QString &file, const QString &program)
{
    QFile launcher(file);
    if (!file.endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive) || !launcher.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : launcher.readAll().split('\n')) {
        const QString text = QString::fromUtf8(line).trimmed();
        if (text.startsWith(QLatin1String("Path=")) && SameFolder(text.mid(5).replace(QLatin1String("\\\\"), QLatin1String("\\")), program))
            return true;
    }
    return false;
}

void RemoveLaunchers(const QString &program, TRemoval &removal)
{
    const QString programLink = WinSys::RegistryRead(QStringLiteral("ProgramShortCut"));
    const QString desktopLink = WinSys::RegistryRead(QStringLiteral("DeskTopShortCut"));
    if (!programLink.isEmpty()) {
        const QString group = QFileInfo(programLink).absolutePath();
        for (const QString &name : QDir(group).entryList(QDir::Files, QDir::Name))
            if (IsOwnLauncher(group + u'/' + name, program))
                RemoveFile(group + u'/' + name, removal);
        RemoveEmptyFolder(group, removal);
    }
    if (!desktopLink.isEmpty() && IsOwnLauncher(desktopLink, program))
        RemoveFile(desktopLink, removal);
}

// The folders set-up made for the launchers (such as ~/Desktop), deepest
// first, each only when it is left empty; nothing outside the home folder
// and never the home folder itself.
void RemoveMadeFolders(TRemoval &removal)
{
    QStringList folders = SetUp::MadeFolders();
    std::sort(folders.begin(), folders.end(), [](const QString &a, const QString &b) { return a.count(u'/') > b.count(u'/'); });
    const QString home = QDir::cleanPath(QDir::homePath());
    for (const QString &folder : std::as_const(folders))
        if (folder.startsWith(home + u'/'))
            RemoveEmptyFolder(folder, removal);
}

// The uninstall entry, when it is this installation's. The user's settings
// file then goes too when the entry was all it held, with its folder when
// that is left empty.
void RemoveUninstallEntry(const QString &program, TRemoval &removal)
{
    const QString installed = WinSys::RegistryRead(QStringLiteral("InstallPath"));
    if (!installed.isEmpty() && !SameFolder(installed, program)) {
        Log(QStringLiteral("uninstall entry kept: it names another installation <") + installed + u'>');
        return;
    }
    if (installed.isEmpty() || !WinSys::RegistryDelete(QString(), WinSys::ukCurrentUser))
        return;
    removal.Removed << QStringLiteral("uninstall entry");
    const QString settings = WinSys::RegistryFileName(WinSys::HKEY_CURRENT_USER);
    QFile file(settings);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const bool empty = file.readAll().trimmed().isEmpty();
    file.close();
    if (!empty)
        return;
    RemoveFile(settings, removal);
    RemoveEmptyFolder(QFileInfo(settings).absolutePath(), removal);
}

QString Question(const TFolders &folders)
{
    return QStringLiteral("Remove Valdrune from this computer?\n\nThe program in %1 and its launchers are removed. "
                          "Your notes and data in %2 and the modules in %3 are kept.")
        .arg(folders.Program, folders.User, folders.Shared);
}

} // namespace

bool IsUninstaller(const QString &ProgramFile)
{
    return QFileInfo(ProgramFile).fileName().compare(SetUp::UninstallerFileName, Qt::CaseInsensitive) == 0;
}

TFolders FindFolders(const QString &ProgramFile, const QStringList &Arguments)
{
    TFolders folders;
    folders.Program = WithSlash(QFileInfo(ProgramFile).absolutePath());
    if (Arguments.size() >= 3 && QDir::isAbsolutePath(Arguments.at(1)) && QDir::isAbsolutePath(Arguments.at(2))) {
        folders.Shared = WithSlash(QDir::cleanPath(Arguments.at(1)));
        folders.User = WithSlash(QDir::cleanPath(Arguments.at(2)));
        return folders;
    }
    // As the installed program finds them at its start.
    Paths::LoadConfigurationPaths(folders.Program);
    const QString savedUser = KyvTypes::UDPath;
    const QString savedProgram = KyvTypes::HDPath;
    folders.User = WithSlash(BibleFil::GetUDPath(folders.Program));
    KyvTypes::HDPath = folders.Program;
    folders.Shared = WithSlash(BibleFil::GetSDPath());
    KyvTypes::HDPath = savedProgram;
    KyvTypes::UDPath = savedUser;
    return folders;
}

TRemoval RemoveInstallation(const TFolders &Folders, bool RemoveUserData)
{
    TRemoval removal;
    const bool userFolderGoes = RemoveUserData && QFileInfo(Folders.User).isDir() && !SameFolder(Folders.User, Folders.Program) &&
                                !SameFolder(Folders.User, Folders.Shared) && !SetUp::InstalledFiles(Folders.Program).isEmpty();
    Log(QStringLiteral("program folder <") + Folders.Program + QStringLiteral(">, user data <") + Folders.User +
        QStringLiteral(">, shared data <") + Folders.Shared + u'>');
    RemoveProgramFiles(Folders.Program, removal);
    if (removal.NoRecord)
        return removal;
    RemoveDataFolderFiles(Folders, userFolderGoes, removal);
    // A shared data folder that held only set-up's files goes with them; one
    // that holds modules stays.
    if (!SameFolder(Folders.Shared, Folders.User) && !SameFolder(Folders.Shared, Folders.Program))
        RemoveEmptyFolder(Folders.Shared, removal);
    if (!userFolderGoes)
        RemoveFile(Folders.User + QStringLiteral("Setup.Del"), removal);
    RemoveLaunchers(Folders.Program, removal);
    RemoveMadeFolders(removal);
    RemoveUninstallEntry(Folders.Program, removal);
    if (userFolderGoes) {
        // The log lives in the user data folder; it goes with it.
        Log(QStringLiteral("user data folder to the trash <") + Folders.User + u'>');
        WinSys::SetStartupLogPath(QString());
        removal.UserDataTrashed = WinSys::SysSendToRecycleBin(WithoutSlash(Folders.User));
        if (!removal.UserDataTrashed)
            removal.Failed << Folders.User;
    }
    return removal;
}

QString Summary(const TFolders &Folders, const TRemoval &Removal)
{
    if (Removal.NoRecord)
        return QStringLiteral("Valdrune was not removed: %1 holds no record of an installation (%2), so nothing there is known "
                              "to be set-up's.")
            .arg(Folders.Program, SetUp::InstalledListName);
    const qsizetype files = std::count_if(Removal.Removed.cbegin(), Removal.Removed.cend(),
                                          [&](const QString &path) { return !path.endsWith(u'/') && path.startsWith(Folders.Program); });
    QString text = QStringLiteral("Valdrune was removed: %1 files of the program, its launchers and its uninstall entry.").arg(files);
    if (Removal.KeptInProgram.isEmpty())
        text += QStringLiteral("\nThe folder %1 is gone.").arg(Folders.Program);
    else
        text += QStringLiteral("\nKept in %1, not put there by set-up: %2.").arg(Folders.Program, Removal.KeptInProgram.join(QStringLiteral(", ")));
    if (Removal.UserDataTrashed)
        text += QStringLiteral("\nYour notes and data folder %1 is in the trash.").arg(Folders.User);
    else
        text += QStringLiteral("\nKept: your notes and data in %1.").arg(Folders.User);
    if (Removal.Removed.contains(WithSlash(WithoutSlash(Folders.Shared))))
        text += QStringLiteral("\nThe shared modules folder %1 held no modules and is gone.").arg(Folders.Shared);
    else
        text += QStringLiteral("\nKept: the modules in %1.").arg(Folders.Shared);
    // What the program made outside these folders stays, named here.
    const QString cache = Platform::SpecialFolders::CacheHomeFolder() + QStringLiteral("/Valdrune/");
    if (QFileInfo(cache).isDir())
        text += QStringLiteral("\nKept: the program's cache %1 (it may be deleted).").arg(cache);
    const QString reader = Platform::DeviceTarget::ReaderDataFolder();
    if (QFileInfo(reader).isDir())
        text += QStringLiteral("\nKept: the companion reader's folder %1 with the modules copied for it.").arg(reader);
    if (!Removal.Failed.isEmpty())
        text += QStringLiteral("\nCould not be removed: %1.").arg(Removal.Failed.join(QStringLiteral(", ")));
    return text;
}

int Run(const QString &ProgramFile, const QStringList &Arguments)
{
    const TFolders folders = FindFolders(ProgramFile, Arguments);
    if (QFileInfo(folders.User).isDir())
        WinSys::SetStartupLogPath(folders.User);
    auto ask = [](const QString &text, Platform::TDialogButton defaultButton) {
        Platform::TDialogRequest request;
        request.Type = Platform::TDialogType::Confirmation;
        request.Caption = kTitle;
        request.Text = text;
        request.Buttons = Platform::dbYes | Platform::dbNo;
        request.DefaultButton = defaultButton;
        return Platform::Dialogs().Show(request) == Platform::dbYes;
    };
    auto say = [](const QString &text, Platform::TDialogType type) {
        Platform::TDialogRequest request;
        request.Type = type;
        request.Caption = kTitle;
        request.Text = text;
        Platform::Dialogs().Show(request);
    };
    if (SetUp::InstalledFiles(folders.Program).isEmpty()) {
        say(Summary(folders, TRemoval{.NoRecord = true}), Platform::TDialogType::Error);
        return 1;
    }
    if (!ask(Question(folders), Platform::dbNo)) {
        Log(QStringLiteral("left by the user"));
        return 1;
    }
    // Asked so that the first button, which Return presses, keeps the data.
    const bool removeData =
        QFileInfo(folders.User).isDir() &&
        !ask(QStringLiteral("Keep your notes and data folder %1 for a later installation?\n\nAnswer No to move it to the trash.")
                 .arg(folders.User),
             Platform::dbYes);
    const TRemoval removal = RemoveInstallation(folders, removeData);
    say(Summary(folders, removal), removal.Failed.isEmpty() ? Platform::TDialogType::Information : Platform::TDialogType::Warning);
    return removal.NoRecord ? 1 : 0;
}

} // namespace Uninstall
