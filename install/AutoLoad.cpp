/*
 * Installs module archives queued in a text list at start-up, and moves text modules from the
 * program or shared folder into the user data folder. AutoLoadModule takes the list entry by
 * entry: it checks title and abbreviation, has InstallIntoNewFolder unpack, swap in and register
 * the module, then deletes the archive's volumes. AutoLoadModules does no installing: it notices
 * the waiting list and closes the main window, once, guarded by ApplicationCloseMessage. The
 * separate move pass walks the catalogue by note type, migrating a module's old folder names
 * before it moves the folders. InstallServiceHooks hands the entry points to Services.
 */
#include "install/AutoLoad.h"

#include "core/CommonNoteSets.h"
#include "core/IOLibSignal.h"
#include "core/MsgIds.h"
#include "core/NeighbourServices.h"
#include "core/Msgs.h"
#include "core/Services.h"
#include "core/Strtstat.h"
#include "core/WinSysLog.h"
#include "core/WinSysFiles.h"
#include "core/WinSysNames.h"
#include "engine/BibleFil.h"
#include "install/DeleteHD.h"
#include "install/InstallServices.h"
#include "core/IOLibDrives.h"
#include "core/MainForm.h"
#include "engine/CommonModuleQueries.h"
#include "notes/Spell.h"
#include "install/Restore.h"
#include "install/RestoreArchive.h"
#include "install/Setup3.h"
#include "install/StagedSwap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace AutoLoad {

// Set by AutoLoadModules before it shows its message; later calls then return at once. No code
// here sets it back to false.
bool ApplicationCloseMessage = false;

namespace {

const QString kListName = QStringLiteral("AutoLoad.Lst");
// A list may end with this line, which is not an archive path; AutoLoadModule drops it before the
// install loop.
const QString kSetupMarker = QStringLiteral("Setup 2.0");

// An empty folder stays empty: adding a slash would turn "no folder" into the root of the file
// system.
QString WithSlash(const QString &folder) { return folder.isEmpty() || folder.endsWith(u'/') ? folder : folder + u'/'; }

// Gives the non-blank lines of the list, trimmed, so the carriage return of a CRLF line end goes
// too. A file that cannot be opened gives an empty list, the same as a blank one.
QStringList ReadList(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QString text = QString::fromUtf8(line).trimmed();
        if (!text.isEmpty())
            lines.append(text);
    }
    return lines;
}

// Compares canonical paths, so symbolic links and ".." parts cannot make an outside file look like
// an inside one. canonicalFilePath is empty for something that does not exist, and the answer is
// then false. The slash added to the folder matters: without it "/data/kyv2/a.101" would count as
// inside "/data/kyv".
bool IsInside(const QString &path, const QString &folder)
{
    if (folder.isEmpty())
        return false;
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    const QString canonicalPath = QFileInfo(path).canonicalFilePath();
    return !canonicalFolder.isEmpty() && canonicalPath.startsWith(WithSlash(canonicalFolder));
}

// Deletes the volumes of one set, and only inside the program's data folders.
void DeleteArchiveVolumes(const QString &folder, const QString &abbr)
{
    // Follows the set from its first volume and looks for the plain suffix before the last-volume
    // one: for k = 3 that is NAME.103, then NAME.803. The walk ends after the 8nn volume or at the
    // first number found under neither suffix, so volumes beyond a gap stay.
    for (int k = 1; k <= ArcTypes::kMaxVolumes; ++k) {
        bool last = false;
        QString volume = WinSys::ResolveFileName(ArcTypes::VolumePath(folder, abbr, k, false));
        if (!QFileInfo(volume).isFile()) {
            volume = WinSys::ResolveFileName(ArcTypes::VolumePath(folder, abbr, k, true));
            last = true;
        }
        if (!QFileInfo(volume).isFile())
            return;
        // A volume outside the three data folders is left on disk, but the walk still goes on to
        // the next one.
        if (IsInside(volume, KyvTypes::UDPath) || IsInside(volume, KyvTypes::SDPath) || IsInside(volume, KyvTypes::HDPath))
            QFile::remove(volume);
        if (last)
            return;
    }
}

// Installs archive Abbr of SourceFolder into a new folder, swapped in for
// Target (a module folder) when complete, and registers it.
bool InstallIntoNewFolder(const QString &sourceFolder, const QString &abbr, const QString &target, QString &error)
{
    const QString parent = WithSlash(QFileInfo(WinSys::UnMakePath(target)).path());
    QDir().mkpath(parent);
    // Made beside the target, so that the later swap can be a rename within one folder's file
    // system and not a copy. QTemporaryDir removes the folder with its contents when it goes out
    // of scope, so the early returns below leave no half-unpacked module behind.
    QTemporaryDir staging(parent + u'.' + abbr + QStringLiteral("-install-XXXXXX"));
    if (!staging.isValid()) {
        error = QStringLiteral("cannot make a folder in ") + parent;
        return false;
    }
    const QString stagingPath = WithSlash(staging.path());
    TRestore restore;
    restore.SetupInstallFlg = true;
    // The library and dictionary are not built per archive; AutoLoadModule asks for one rebuild
    // after the whole list.
    restore.DoNotBuildDictionaryAndLibrary = true;
    // The archive unpacks into a subfolder with the target's own name, so what lies in the staging
    // folder already has its final names. For target "/d/Abc/" the parent is "/d/" and the files
    // go to "/d/.Abc-install-XXXXXX/Abc/", with the X's replaced by random characters.
    const QString leaf = QFileInfo(WinSys::UnMakePath(target)).fileName();
    if (!restore.FormInstall(sourceFolder, abbr, stagingPath + leaf + u'/', true)) {
        error = restore.LastError;
        return false;
    }
    // The new folders (a module's, or a note set's note folders) take the
    // old ones' places, each in one rename; the old ones stay aside until
    // the module has registered.
    StagedSwap::TSwap swap;
    for (const QString &name : QDir(stagingPath).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        swap.Add(stagingPath + name, WinSys::ResolveFileName(parent + name));
    if (!swap.Swap()) {
        error = QStringLiteral("cannot put the new module in place in ") + parent;
        return false;
    }
    // The module is to register from its final place, not from the staging folder, so NotePath
    // changes after the swap and before ArcUpdate.
    restore.NotePath = parent;
    if (!restore.ArcUpdate()) {
        // When registering fails, the old folders come back through Undo. ForgetFailedModule runs
        // just for a module that replaced nothing; where an older one was put back, that step is
        // left out.
        const bool replaced = swap.ReplacedAny();
        swap.Undo();
        if (!replaced)
            restore.ForgetFailedModule();
        error = restore.LastError;
        return false;
    }
    // Comes last because Undo needs the old folders until ArcUpdate has succeeded.
    swap.Finish();
    return true;
}

} // namespace

// The mode argument is ignored. A failure concerns one archive: it is logged, added to failures
// and the loop goes on, so the return value counts successes and may be smaller than the list.
int AutoLoadModule(int)
{
    auto &queries = Services::RestoreQueries;
    // Start-up looks for new archives in the program folder only: the
    // temporary folder holds other programs' files too.
    if (!KyvTypes::HDPath.isEmpty())
        Setup3::FindRestoreArchiveFiles(KyvTypes::HDPath, false);
    const QString listPath = WinSys::ResolveFileName(KyvTypes::UDPath + kListName);
    if (!QFileInfo(listPath).isFile())
        return 0;
    QStringList lines = ReadList(listPath);
    // The list is removed before the first install, so a run that ends midway does not begin the
    // same list again at the next start. Entries that fail below are not written back to it.
    QFile::remove(listPath);
    if (!lines.isEmpty() && lines.last() == kSetupMarker)
        lines.removeLast();

    int installed = 0;
    QString report;
    QStringList failures;
    for (int i = 0; i < lines.size(); ++i) {
        const QString path = lines[i];
        // completeBaseName cuts just the last suffix, so "Abc.101" gives "Abc" and "My.Set.801"
        // gives "My.Set".
        const QString abbr = QFileInfo(path).completeBaseName();
        const QString folder = WithSlash(QFileInfo(path).path());
        if (RestoreArchive::GetModuleTitle(path).isEmpty()) {
            WinSys::StartupLog(QStringLiteral("AutoLoad Skipped (No Title) for: ") + path);
            failures.append(path);
            continue;
        }
        Strtstat::ProgressFormStatus(path + u' ' + QString::number(i + 1) + u'/' + QString::number(lines.size()));
        bool diary = false;
        // The lookup lives no longer than this if statement and is gone before the install below
        // changes the catalogue. An abbreviation that belongs to a catalogued diary is passed
        // over, so the diary is not replaced; that is signalled but not counted as a failure.
        if (const BibleFil::TModuleLookup entry(abbr, BibleFil::TModuleLookup::AnyEntry); entry)
            diary = entry->GetModuleCode() == mcQuietTimeDiary;
        if (diary) {
            IOLib::SignalContinue(QStringLiteral("Startup.AutoLoadModule Ignored attempt to auto-install <") + abbr +
                                  u'>');
            continue;
        }
        if (!BibleFil::ValidateModuleAbr(abbr)) {
            WinSys::StartupLog(QStringLiteral("AutoLoad Skipped (Invalid Name) for: ") + folder + abbr);
            failures.append(path);
            continue;
        }
        WinSys::StartupLog(QStringLiteral("AutoLoading: ") + folder + abbr);
        const bool spelling = Spell::IsSpellingArchive(abbr);
        // A spelling archive goes to the system spelling folder, another module to a folder of its
        // own abbreviation under the shared target.
        const QString target = spelling ? Spell::GetSystemSpellDictionaryPath() : Restore::SharedTargetFolder() + abbr + u'/';
        QString error;
        bool done = false;
        // A SystemError thrown while installing is turned into this archive's failure text;
        // uncaught, it would end the loop and skip the remaining archives.
        try {
            done = InstallIntoNewFolder(folder, abbr, target, error);
        } catch (const SystemError &e) {
            error = e.Message();
        }
        if (!done) {
            WinSys::StartupLog(QStringLiteral("AutoLoad Failed for: ") + abbr + QStringLiteral(" ") + error);
            failures.append(path + QStringLiteral(": ") + error);
            continue;
        }
        // Once registered, the module is called by the abbreviation in its catalogue entry, which
        // need not equal the archive's file name. The file name serves when no entry is found.
        QString name = abbr;
        if (const BibleFil::TModuleLookup entry(abbr, BibleFil::TModuleLookup::AnyEntry); entry)
            name = entry->GetModuleAbr();
        if (MdiForm)
            MdiForm->AutoSelectModules.append(name);
        WinSys::StartupLog(QStringLiteral("Startup.AutoLoadModule AutoSelect Module <") + name + u'>');
        Common::AddWindowTabModule(name, false);
        // Spelling archives are counted but not named here, so a list of nothing else gives no
        // "modules added" message.
        if (!spelling)
            report += u' ' + name;
        ++installed;
        WinSys::StartupLog(QStringLiteral("AutoLoad Complete for: ") + target);
        // Reached just after a successful install, as the failing cases have left through
        // continue. Archives on the program disc stay where they are.
        if (!IOLib::IsOnProgramDisc(folder))
            DeleteArchiveVolumes(folder, abbr);
    }
    if (!report.trimmed().isEmpty())
        Msgs::ErrMsgRtn(Msgs::StatusModulesAddedToValdrune, report.trimmed());
    if (!failures.isEmpty())
        IOLib::SignalContinue(QStringLiteral("AutoLoad Failed for: ") + failures.join(QStringLiteral("; ")));
    if (installed > 0) {
        queries.MoveScreenReaderOverrides(QStringLiteral("Kyv"));
        // Stands in for the builds that the installs left out through
        // DoNotBuildDictionaryAndLibrary: one request for the whole list, and none when nothing
        // was installed.
        Services::ShellQueries.IniRegistryWrite(QStringLiteral("RebuildSystemLibrary"), QStringLiteral("1"));
        Services::ShellQueries.IniRegistryWrite(QStringLiteral("RebuildSystemDictionary"), QStringLiteral("1"));
    }
    return installed;
}

void AutoLoadModules()
{
    if (ApplicationCloseMessage || !(MdiForm && MdiForm->EnvLoaded) ||
        !QFileInfo(WinSys::ResolveFileName(KyvTypes::UDPath + kListName)).isFile())
        return;
    // Set before the message is shown, because closing a message can activate the main window
    // again and so call this function a second time.
    ApplicationCloseMessage = true;
    Msgs::ErrMsgRtn(Msgs::WarningAddNewModules, QString());
    // Tested again, as the window may have gone while the message was up.
    if (MdiForm)
        MdiForm->CloseWindow();
}

namespace {

bool IsBibleTextCode(TModuleCode code)
{
    return code == mcBibleText || code == mcNonStdBibleText || code == mcApocryphaText || code == mcKoranText;
}

// Handles one catalogue entry: system dictionaries are left alone, an obsolete library index is
// deleted, modules not stored as text are skipped, and the rest are migrated and, if they qualify,
// moved.
void MoveTextModule(TBibleCtl &catalogue, TNoteType noteType, TNotePtr notePtr)
{
    const QString abbr = catalogue.GetModuleAbr();
    const QString path = catalogue.GetModulePath();
    const TModuleCode code = catalogue.GetModuleCode();
    const TDataBaseType storage = catalogue.GetModuleDBCode();
    const QString controlFolder = catalogue.GetModuleNoteControlPath();
    // What is needed has been copied out by now, so the catalogue's access can end before the
    // calls below look up, change or delete entries themselves.
    catalogue.EndAccess();
    if (Services::Shell.IsSystemDictionary(noteType, notePtr))
        return;
    if (code == mcLibraryIndex && abbr.startsWith(QLatin1String("Lib"), Qt::CaseInsensitive)) {
        WinSys::StartupLog(QStringLiteral("  MoveTextFiles-1: Module: Obsolete Library Deleted: <") + path + u'>');
        DeleteHD::DeleteModule(abbr);
        return;
    }
    if (storage != dbText)
        return;
    // Must come before the move, which looks for folders by the full abbreviation and would pass
    // over those still named with six characters.
    MigrateToNewDirectoryFormat(abbr);
    const QString &user = KyvTypes::UDPath;
    // Lying in the program or shared folder is not enough: where that folder is itself the user
    // data folder, the module is already in place and there is nothing to move.
    const bool qualifies = (BibleFil::IsOnHardDrive(path) && WinSys::CompareFileName(KyvTypes::HDPath, user) != 0) ||
                           (BibleFil::IsOnSharedHardDrive(path) && WinSys::CompareFileName(KyvTypes::SDPath, user) != 0);
    if (qualifies) {
        const bool moved = MoveTextFileToUserDirectory(abbr, noteType, user);
        WinSys::StartupLog(moved ? QStringLiteral("  MoveTextFiles-3: Module: ") + abbr + QStringLiteral(" Moved to <") + user + u'>'
                                 : QStringLiteral("  MoveTextFiles-2: Module: ") + abbr + QStringLiteral(" Not Moved - Error"));
    } else {
        WinSys::StartupLog(QStringLiteral("  MoveTextFiles-4: Module: ") + abbr + QStringLiteral(" Did Not Qualify for Move.") +
                           QStringLiteral(" ModulePath: <") + path + QStringLiteral("> SDPath: <") + KyvTypes::SDPath +
                           QStringLiteral("> HDPath: <") + KyvTypes::HDPath + u'>');
        if (BibleFil::IsOnUserHardDrive(path))
            WinSys::StartupLog(QStringLiteral("  MoveTextFiles-5: Module: ") + abbr + QStringLiteral(" Already in User Path."));
    }
    if (IsBibleTextCode(code))
        RenameBookNameFile(controlFolder);
}

} // namespace

void MoveTextFilesToUserDirectory()
{
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue)
        return;
    WinSys::StartupLog(QStringLiteral("  MoveTextFiles Begin"));
    for (TNoteType noteType : {GRK, HEB, TPC, NTS}) {
        WinSys::StartupLog(QStringLiteral("  MoveTextFiles-0: Module NoteType: ") + Services::ShellQueries.NoteTypeToStr(noteType));
        // Note numbers are tried from 0 upward, and the first one without an entry ends the walk
        // for that note type.
        for (TNotePtr notePtr = 0; notePtr < 65536 && catalogue->FindModuleType(noteType, notePtr); ++notePtr)
            MoveTextModule(*catalogue, noteType, notePtr);
    }
    const QString desktops = WinSys::ResolveFileName(KyvTypes::HDPath + QStringLiteral("Desktops"));
    // Moved as a whole, and just when the user folder has no Desktops yet; existing ones are
    // neither merged nor replaced.
    if (QFileInfo(desktops).isDir() && !QFileInfo::exists(KyvTypes::UDPath + QStringLiteral("Desktops")))
        QDir().rename(desktops, KyvTypes::UDPath + QStringLiteral("Desktops"));
    // Waits until the walk is over. Modules that MigrateToNewDirectoryFormat marked inactive,
    // because a folder could not be renamed, are among those dropped.
    catalogue->DeleteInactiveEntries();
    WinSys::StartupLog(QStringLiteral("  MoveTextFiles End"));
}

bool MoveTextFileToUserDirectory(const QString &moduleAbr, TNoteType noteType, const QString &newFolder)
{
    const BibleFil::TModuleLookup entry(moduleAbr, BibleFil::TModuleLookup::AnyEntry);
    if (!entry)
        return false;
    const QString modulePath = entry->GetModulePath();
    const QString target = WithSlash(newFolder);
    WinSys::StartupLog(QStringLiteral("Startup.MoveTextFileToUserDirectory: Module: ") + moduleAbr +
                       QStringLiteral(" OldPath: <") + modulePath + QStringLiteral("> NewPath: <") + target + moduleAbr +
                       u'>');
    bool ok = QDir().mkpath(target);
    // Keeps the finished renames in order, so that a failure can undo them from the last back to
    // the first.
    QList<QPair<QString, QString>> moved;
    const auto move = [&](const QString &from, const QString &to) {
        if (!QDir().rename(from, to))
            return false;
        moved.append({from, to});
        return true;
    };
    // The map lies beside the note folders, not in them. For NTS it is required: if it is missing
    // the rename fails, and the module stays where it was.
    if (ok && noteType == NTS)
        ok = move(modulePath + QStringLiteral(".Map"), target + moduleAbr + QStringLiteral(".Map"));
    const QString parent = WithSlash(QFileInfo(modulePath).path());
    // Tries the folder names for numbers 0 to 99; a number without a folder is skipped, not taken
    // as the end.
    for (int n = 0; ok && n <= 99; ++n) {
        const QString folder = WinSys::ResolveFileName(parent + Common::CreateNoteDirectory(moduleAbr, n));
        if (QFileInfo(folder).isDir())
            ok = move(folder, target + QFileInfo(folder).fileName());
    }
    if (!ok) {
        // Half a module in each place would be no module at all.
        for (auto it = moved.rbegin(); it != moved.rend(); ++it)
            QDir().rename(it->second, it->first);
        return false;
    }
    // Changed once everything has moved, so after a failure the catalogue still points at the old
    // place. The path has no final slash, since ".Map" is appended straight to it.
    entry->SetModulePath(target + moduleAbr);
    return true;
}

// True means that the folders are usable, including when there was nothing to do. Abbreviations of
// other lengths than seven or eight are not touched.
bool MigrateToNewDirectoryFormat(const QString &moduleAbr)
{
    if (moduleAbr.size() != 7 && moduleAbr.size() != 8)
        return true;
    const BibleFil::TModuleLookup entry(moduleAbr, BibleFil::TModuleLookup::AnyEntry);
    if (!entry)
        return true;
    const QString parent = WithSlash(QFileInfo(entry->GetModulePath()).path());
    for (int n = 0; n <= 99; ++n) {
        const QString newPath = parent + Common::CreateNoteDirectory(moduleAbr, n);
        // A folder that already has the full name ends the search, and no further old names are
        // looked for. For "Abcdefgh" the old folders are those made from "Abcdef".
        if (QFileInfo(WinSys::ResolveFileName(newPath)).isDir())
            break;
        const QString oldPath = WinSys::ResolveFileName(parent + Common::CreateNoteDirectory(moduleAbr.left(6), n));
        if (QFileInfo(oldPath).isDir() && !QDir().rename(oldPath, newPath)) {
            Msgs::ErrMsgRtn(Msgs::ErrorCreateDirectory, oldPath + QStringLiteral("-> ") + newPath);
            // A module whose folder kept its old name cannot be found by its full abbreviation, so
            // its entry is made inactive.
            entry->SetModuleHeader(mhInactiveHeader);
            return false;
        }
    }
    return true;
}

void RenameBookNameFile(const QString &folder)
{
    const QString path = WinSys::ResolveFileName(WithSlash(folder) + QStringLiteral("BookName.Lst"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QByteArray bytes = file.readAll();
    // Closed before the rename, which Windows can refuse for an open file.
    file.close();
    // The final line end is taken off so that split counts lines: 66 lines ending in a newline
    // would otherwise give 67 parts. QFile::rename does not overwrite, so an existing
    // "NewBkNms.Lst" keeps its contents.
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    if (bytes.split('\n').size() == 66)
        QFile::rename(path, WithSlash(folder) + QStringLiteral("NewBkNms.Lst"));
}

void InstallServiceHooks()
{
    Services::Install.AutoLoadModule.Set(&AutoLoadModule);
    Services::Install.MoveTextFilesToUserDirectory.Set(&MoveTextFilesToUserDirectory);
    Services::Shell.AutoLoadModules.Set(&AutoLoadModules);
}

} // namespace AutoLoad
