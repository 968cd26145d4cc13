/*
 * Scans the data, reference and disc folders for modules and enters them in the module catalogue.
 * GetModuleInfo gathers the folders and hands them in turn to GetDirectoryContents, which lists a
 * folder, drops entries in a fixed order of passes, then enters what remains: folders through
 * CheckFolders, map files through ProcessMaps. The passes share one list of strings whose first
 * character tells a folder from a map. CheckUpdate decides whether a found module replaces the
 * installed one and lets UpdateModule copy it. The catalogue works on one selected entry, so a
 * selection is closed with EndAccess before the next.
 */
#include "shell/ModuleDiscovery.h"
#include "core/HookGroup.h"

#include "core/Fonts.h"
#include "core/IOLibDrives.h"
#include "core/IOLibFileDates.h"
#include "core/IOLibFolders.h"
#include "core/IOLibListings.h"
#include "core/IOLibSignal.h"
#include "core/MDialog.h"
#include "core/Msgs.h"
#include "core/StrngLstHelpers.h"
#include "core/Strtstat.h"
#include "core/WinSys.h"
#include "core/WinSysFiles.h"
#include "core/WinSysLog.h"
#include "core/WinSysNames.h"
#include "engine/BibleDat.h"
#include "engine/BibleDatServices.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "shell/Configur.h"
#include "shell/Reconfigure.h"
#include "textwin/FloatExt.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>

namespace ModuleDiscovery {

namespace {

// The first character of each list entry, with the name after it: the folder Abc00 is listed as
// 1Abc00 and the map file Abc.Map as 2Abc. The passes read the kind with entry[0] and the name
// with mid(1), so an entry must not be empty.
const QChar FolderKind = QLatin1Char('1');
const QChar MapKind = QLatin1Char('2');
constexpr int UncertifiedErrorCount = 10;
constexpr int CurrentVersionNumber = 8;

QString NoSeparator(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

QString WithSeparator(const QString &path) { return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/'); }

bool IsInside(const QString &path, const QString &folder)
{
    // Without this test an empty folder setting would become / below, and every absolute path
    // would count as inside it.
    if (folder.isEmpty())
        return false;
    const QString root = WithSeparator(QDir::cleanPath(folder));
    const QString candidate = WithSeparator(QDir::cleanPath(path));
    // The separators at both ends keep /data/kyv2 from counting as inside /data/kyv, and the size
    // test keeps a folder from counting as inside itself, so the data folder is not taken for one
    // of its own empty sub-folders.
    return candidate.startsWith(root) && candidate.size() > root.size();
}

// Only the program's own data folders are tidied; a folder the user named or
// a mounted volume is never changed by a scan.
bool MayRemoveFolder(const QString &path) { return IsInside(path, KyvTypes::UDPath) || IsInside(path, KyvTypes::SDPath); }

// Removes an empty folder where that is allowed; elsewhere the folder stays
// and the log says so. True when the folder is gone.
bool RemoveEmptyFolder(const QString &path)
{
    if (!MayRemoveFolder(path)) {
        WinSys::StartupLog(QStringLiteral("  Dir: Empty Dir Kept (outside the data folders): ") + path);
        return false;
    }
    return QDir().rmdir(path);
}

bool HasNoEntries(const QString &path)
{
    return QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).isEmpty();
}

int NoteFolderNumber(const QString &name)
{
    if (name.size() < 2 || !name[name.size() - 1].isDigit() || !name[name.size() - 2].isDigit())
        return -1;
    return name.right(2).toInt();
}

// Follows the pointer without a test, so BibleCtl has to be checked beforehand, as Select,
// GetDirectoryContents and GetModuleInfo do.
TBibleCtl &Catalogue() { return *BibleFil::BibleCtl; }

// Selects the catalogue's entry for Abbr; false (nothing selected) when none.
bool Select(const QString &abbr) { return BibleFil::BibleCtl && Catalogue().FindModule(abbr); }

// As with Select, true leaves the entry selected and obliges the caller to call EndAccess once it
// has read or set what it needs.
bool SelectActive(const QString &abbr) { return BibleFil::BibleCtl && Catalogue().FindActiveModule(abbr); }

// The version record of a folder, read on its own; the engine's current
// module is the record for as long as the catalogue copies from it.
class TFolderVersion {
public:
    bool Load(const QString &path)
    {
        try {
            return record_.VersionLoad(path, path);
        } catch (const std::exception &) {
            // A damaged extension record is a module that cannot be used.
            return false;
        }
    }
    const TDBControl &Record() const { return record_; }

    bool Enter(const QString &path)
    {
        bool entered = false;
        {
            // The inner block ends this scope before EndAccess, so record_ is the engine's current
            // module just while the catalogue reads it. Load must have succeeded first, since the
            // record is what gets entered.
            const BibleDatServices::TCurrentVersionScope current(&record_);
            entered = Catalogue().AddModuleFromVersionData(path);
        }
        Catalogue().EndAccess();
        return entered;
    }

private:
    TDBControl record_;
};

// Loading the fonts of a module that ships none would only leave an empty
// collection folder behind, which the scan of the user data folder then
// removes as an empty folder: only a module with font files loads them.
bool HasFontFiles(const QString &folder)
{
    QStringList names;
    IOLib::GetFileNames(WithSeparator(folder) + QStringLiteral("*.tt?"), names);
    IOLib::GetFileNames(WithSeparator(folder) + QStringLiteral("*.ot?"), names);
    return !names.isEmpty();
}

void SortEntries(QStringList &entries)
{
    if (entries.size() > 1)
        std::sort(entries.begin(), entries.end(),
                  [](const QString &a, const QString &b) { return StrngLst::StringCompareText(a, b) < 0; });
}

void LogEntries(const QStringList &entries, const QString &prefix)
{
    for (const QString &entry : entries)
        WinSys::StartupLog((entry[0] == FolderKind ? QStringLiteral("  Lst: Dir: ") : QStringLiteral("  Lst: File: ")) +
                           prefix + entry.mid(1));
}

// Step 2: the candidates of one folder.
QStringList ScanFolder(const QString &folder, const QString &prefix)
{
    QStringList entries;
    const QFileInfoList infos = QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System,
                                                            QDir::Name);
    int count = 0;
    for (const QFileInfo &info : infos) {
        const QString name = info.fileName();
        if (name.startsWith(QLatin1Char('.')))
            continue;
        const QString path = prefix + name;
        Strtstat::ProgressFormStatus(path + ProgressTag(++count));
        // The order of the tests matters: the removal is tried after MayRemoveFolder has agreed,
        // and a folder that could not be removed stays in the list for DropEmptyFolders.
        if (info.isDir()) {
            // An empty folder outside the data folders stays on disk and is
            // passed over below with a log line.
            if (HasNoEntries(path) && MayRemoveFolder(path) && QDir().rmdir(path))
                WinSys::StartupLog(QStringLiteral("  Dir: Dir Dropped: ") + path);
            else
                entries << FolderKind + name;
            continue;
        }
        // Of the plain files, map files alone are candidates, and Paragrap.Map is not one of them.
        // The extension is cut from the entry, so that a map can be compared with folder names.
        const QString extension = WinSys::ExtractFileExt(name);
        if (extension.compare(QLatin1String(".Map"), Qt::CaseInsensitive) != 0)
            WinSys::StartupLog(QStringLiteral("  Dir: File-2 Dropped: ") + path);
        else if (name.compare(QLatin1String("Paragrap.Map"), Qt::CaseInsensitive) == 0)
            WinSys::StartupLog(QStringLiteral("  Dir: File-1 Dropped: ") + path);
        else
            entries << MapKind + name.left(name.size() - extension.size());
    }
    return entries;
}

void DropEmptyFolders(QStringList &entries, const QString &prefix)
{
    WinSys::StartupLog(QStringLiteral("  Empty Directories Ignored"));
    // Runs from the end, so removing entry i does not shift the ones still to be visited;
    // DropForeignFolders, DropMapsOfFolders and CheckFolders do the same.
    for (qsizetype i = entries.size() - 1; i >= 0; --i) {
        if (entries[i][0] != FolderKind || !HasNoEntries(prefix + entries[i].mid(1)))
            continue;
        WinSys::StartupLog(QStringLiteral("  Ignored: Dir: ") + entries[i].mid(1));
        // The entry goes whether or not the folder could be deleted: the result is not needed,
        // because an empty folder holds no module.
        RemoveEmptyFolder(prefix + entries[i].mid(1));
        entries.removeAt(i);
    }
}

void DropForeignFolders(QStringList &entries, const QString &prefix)
{
    WinSys::StartupLog(QStringLiteral("  Non-Kyv Directories Ignored"));
    for (qsizetype i = entries.size() - 1; i >= 0; --i) {
        const QString name = entries[i].mid(1);
        if (entries[i][0] != FolderKind || IsNoteFolderName(name))
            continue;
        if (!WinSys::File_Exists(WinSys::ResolveFileName(prefix + name + QStringLiteral("/Text.Dat")))) {
            WinSys::StartupLog(QStringLiteral("  Ignored: Non-Kyv Dir: ") + name);
            entries.removeAt(i);
        }
    }
}

void DropNoteFoldersOfMaps(QStringList &entries)
{
    WinSys::StartupLog(QStringLiteral("  Checking Old Style Notes"));
    // The copy is what gets walked, since CheckDirectories removes folders from entries and would
    // upset a loop over that list.
    const QStringList snapshot = entries;
    for (const QString &entry : snapshot) {
        if (entry[0] != MapKind)
            continue;
        QString name = entry.mid(1);
        while (CheckDirectories(entries, name, 3, 30)) {
        }
    }
}

void DropMapsOfFolders(QStringList &entries, const QString &prefix)
{
    WinSys::StartupLog(QStringLiteral("  Delete Map Files if a Directory exists for them"));
    for (qsizetype i = entries.size() - 1; i >= 0; --i) {
        if (entries[i][0] != MapKind)
            continue;
        const QString name = entries[i].mid(1);
        // The map Abc goes when a folder Abc is still listed, so this pass has to run before
        // CheckFolders takes the folders out of the list.
        if (CheckDBFiles(entries, name, FolderKind)) {
            WinSys::StartupLog(QStringLiteral("  Map: Directory ignored, Note Map File Exists ") + prefix + name);
            entries.removeAt(i);
        } else if (!name.contains(QLatin1Char('&')) && !CheckModuleIsNote(prefix + name)) {
            IOLib::SignalContinue(QStringLiteral("  Map: Module is *Not* a valid Note: ") + prefix + name);
        }
    }
}

void ReportUncertified(const QString &path, int errors)
{
    Msgs::MessageBox(QStringLiteral("Uncertified module ") + path + QStringLiteral(" contains ") + QString::number(errors) +
                         QStringLiteral(" compile errors.") + QStringLiteral(" Complain to the provider of this module.") +
                         QStringLiteral(" Certified modules come only from the program's own download page."),
                     MDialog::mtError, {MDialog::mbOK}, QStringLiteral("Compiled Module"));
}

// Step 9.1: a folder whose version record loaded. False when the entry stays
// in the list (an uncertified module).
bool ProcessCompiledModule(TFolderVersion &version, const QString &path, const QString &name, bool forced)
{
    const TDBControl &record = version.Record();
    // False leaves the folder listed, and ProcessMaps later logs it as dropped; nothing of it is
    // entered.
    if (record.TotalCompileErrors() > UncertifiedErrorCount) {
        ReportUncertified(path, record.TotalCompileErrors());
        return false;
    }
    const QString abbr = record.ModuleAbr();
    // Done before any decision about adding, so that an entry already present learns this folder
    // as its CD path even if the module itself is then skipped. A path that is already set is
    // kept.
    if (Select(abbr)) {
        if (Catalogue().GetModuleCDPath().isEmpty()) {
            Catalogue().SetModuleCDPath(path);
            WinSys::StartupLog(QStringLiteral("  Vsn8: ModuleCDPath: ") + abbr);
        }
        Catalogue().EndAccess();
    }
    if (record.VersionNumber() > CurrentVersionNumber) {
        WinSys::StartupLog(QStringLiteral("  Vsn8: Ignored corrupted Version.Dat file for ") + name);
        return true;
    }
    if (record.VersionNumber() != CurrentVersionNumber)
        return true;
    QString updatePath;
    // Asked for even when forced, because it may copy the newer files over the installed module
    // and then points updatePath there. Codes 0 and 6 mean that the entry stays as it is, unless
    // forced enters it again from path.
    const int code = CheckUpdate(abbr, record.LanguageCode(), path, updatePath);
    if (!forced && (code == 0 || code == 6)) {
        WinSys::StartupLog(QStringLiteral("  Vsn8: Version not added, already exists in Bible.Win ") + name);
        return true;
    }
    WinSys::StartupLog(QStringLiteral("  Vsn8:  Version added to Bible.Win ") + name + QLatin1Char(' ') +
                       QString::number(code) + QStringLiteral("Update Path: ") + updatePath);
    // After code 5 the module lives in its installed folder, so the entry is made from updatePath
    // and the folder the files came from is kept as the CD path.
    if (version.Enter(updatePath) && code == 5 && Select(abbr)) {
        Catalogue().SetModuleCDPath(path);
        Catalogue().EndAccess();
    }
    if (HasFontFiles(updatePath))
        Fonts::FontLoad(WithSeparator(updatePath));
    return true;
}

// Step 9.2: a folder without a version record.
void ProcessFolderWithoutVersion(const QString &path, const QString &prefix, const QString &name)
{
    if (name.endsWith(QStringLiteral("00"))) {
        WinSys::StartupLog(QStringLiteral("  Vsn5b: Obsolete Version 5 or Unknown Directory Ignored ") + name);
        if (HasNoEntries(path))
            RemoveEmptyFolder(path);
        return;
    }
    // The first of the three files that exists and loads decides the folder; a missing one, or one
    // that does not load, passes the turn to the next.
    for (const char *file : {"T03000", "G03000", "H03000"}) {
        TNoteControl control;
        const QString controlFile = WinSys::ResolveFileName(WithSeparator(path) + QString::fromLatin1(file));
        if (!WinSys::File_Exists(controlFile) || !BibleFil::LoadNotesCtl(controlFile, control))
            continue;
        const QString abbr = control.ModuleAbr;
        // There is no forced case here: an active entry of the same abbreviation wins even in the
        // first folder scanned.
        if (SelectActive(abbr)) {
            Catalogue().EndAccess();
            WinSys::StartupLog(QStringLiteral("  Vsn: Module already exists and not added: ") + abbr);
            return;
        }
        WinSys::StartupLog(QStringLiteral("  Vsn: Processing Notes Control for Topics: ") + abbr);
        // The path is built from the abbreviation in the control file, not from the folder's name;
        // where the two differ, the lines below merely log it.
        Catalogue().AddModuleFromNoteControlData(control, prefix + abbr);
        Catalogue().EndAccess();
        // Both names lose their last two characters before the comparison, so Abc03 in a folder
        // Abc06 agrees. The min is there because chopped must not be asked for more characters
        // than the text has.
        if (BibleFil::CompareModuleAbr(abbr.chopped(std::min<qsizetype>(2, abbr.size())), name.chopped(2)) != 0)
            WinSys::StartupLog(QStringLiteral("  Vsn: Notes Control ModuleAbr does not match directory: ") + abbr +
                               QLatin1Char(' ') + name);
        return;
    }
    WinSys::StartupLog(QStringLiteral("  Vsn: No Notes Control File. Unknown Directory Ignored ") + name);
}

void CheckFolders(QStringList &entries, const QString &prefix, bool forced)
{
    WinSys::StartupLog(QStringLiteral("  Check Directories"));
    for (qsizetype i = entries.size() - 1; i >= 0; --i) {
        if (entries[i][0] != FolderKind)
            continue;
        QCoreApplication::processEvents();
        const QString name = entries[i].mid(1);
        const QString path = prefix + name;
        TFolderVersion version;
        // Every folder leaves the list here except one that ProcessCompiledModule refuses for its
        // compile errors.
        bool remove = true;
        if (version.Load(WithSeparator(path)))
            remove = ProcessCompiledModule(version, path, name, forced);
        else
            ProcessFolderWithoutVersion(path, prefix, name);
        if (remove)
            entries.removeAt(i);
    }
}

// The control file of a text note set beside its map: the first of the
// commentary, topic, Greek and Hebrew control files in its first note folder.
bool LoadMapControl(const QString &path, TNoteControl &control)
{
    for (const char *file : {"v03000", "t03000", "g03000", "h03000"}) {
        const QString controlFile = WinSys::ResolveFileName(path + QStringLiteral("00/") + QString::fromLatin1(file));
        if (WinSys::File_Exists(controlFile) && BibleFil::LoadNotesCtl(controlFile, control))
            return true;
    }
    return false;
}

void EnterMap(const QString &prefix, const QString &name)
{
    // The entry keeps the & in its abbreviation while the path drops it: &Abc in /data/ is entered
    // as &Abc with the path /data/Abc. No control file is looked for in that case.
    const bool install = name.startsWith(QLatin1Char('&'));
    const QString path = install ? prefix + name.mid(1) : prefix + name;
    TNoteControl control;
    const bool controlLoaded = !install && LoadMapControl(prefix + name, control);
    const TModuleCode code = BibleFil::CompareModuleAbr(name.left(3), QStringLiteral("TSK")) == 0 ? mcXrefs : mcNotes;
    TBibleCtl &catalogue = Catalogue();
    // The setters that follow act on the entry made here, until EndAccess closes it; they have to
    // stay between the two calls.
    catalogue.AddModuleWithNoteType(name, NTS);
    WinSys::StartupLog(QStringLiteral("  Map:  Note Added to Bible.Win ") + prefix + name);
    catalogue.SetModuleCode(code);
    catalogue.SetModuleCodePage(CDPG_English);
    catalogue.SetModuleIndex(0);
    if (install) {
        catalogue.SetModuleDBCode(dbBinary);
        catalogue.SetModuleTitle(QStringLiteral("Install Files - DO NOT ACCESS"));
        catalogue.SetModulePath(path);
    } else {
        catalogue.SetModuleDBCode(dbText);
        catalogue.SetModulePath(path);
        if (controlLoaded) {
            // The map names the module, whatever its control file says.
            control.ModuleAbr = name;
            WinSys::StartupLog(QStringLiteral("  Map: Processing Notes Control for Notes: ") + path);
            catalogue.AddModuleFromNoteControlData(control, path);
        } else {
            catalogue.SetModuleDate(catalogue.GetTextModuleLastAccessDate());
        }
    }
    catalogue.EndAccess();
}

void ProcessMaps(const QStringList &entries, const QString &prefix, bool forced)
{
    WinSys::StartupLog(QStringLiteral("  Process Map Files"));
    for (const QString &entry : entries) {
        const QString name = entry.mid(1);
        // The folders left at this stage are the ones refused for compile errors; CheckFolders
        // removed the rest.
        if (entry[0] == FolderKind) {
            WinSys::StartupLog(QStringLiteral("  Map: Directory Dropped ") + prefix + name);
            continue;
        }
        if (Select(name)) {
            if (Catalogue().GetModuleCDPath().isEmpty()) {
                Catalogue().SetModuleCDPath(prefix + name);
                WinSys::StartupLog(QStringLiteral("  Map: ModuleCDPath: ") + Catalogue().GetModuleCDPath());
            }
            Catalogue().EndAccess();
        }
        // An active entry is skipped, or entered a second time when forced. The result is kept so
        // that the selection can be closed before EnterMap opens its own.
        const bool active = SelectActive(name);
        if (active)
            Catalogue().EndAccess();
        if (active && !forced)
            continue;
        Strtstat::ProgressFormStatus(prefix + name);
        EnterMap(prefix, name);
    }
}

// A module that no scan could find: EnterPseudoModule marks it dbVirtual and gives it no module
// path.
struct TPseudoModule {
    const char *Abbr;
    TNoteType NoteType;
    TModuleCode Code;
    const char *Title;
};

void EnterPseudoModule(const QString &abbr, TNoteType noteType, TModuleCode code, const QString &title)
{
    TBibleCtl &catalogue = Catalogue();
    catalogue.AddModuleWithNoteType(abbr, noteType);
    catalogue.SetModuleCode(code);
    catalogue.SetModuleDBCode(dbVirtual);
    catalogue.SetModuleTitle(title);
    catalogue.EndAccess();
    WinSys::StartupLog(QStringLiteral("  Dummy-2: Module Added to Bible.Win ") + abbr);
}

// The program the Latin parser's command names: an absolute path as written,
// else found on the search path.
QString LatinParserProgram(const QString &command)
{
    const QStringList words = FloatExt::LatinParserWords(command);
    if (words.isEmpty())
        return QString();
    const QString program = words.first();
    if (QFileInfo(program).isAbsolute())
        return program;
    const QString found = QStandardPaths::findExecutable(program);
    return found.isEmpty() ? program : found;
}

} // namespace

// The volumes mounted directly in the user's removable-media folders or in
// /mnt (not every file system of the machine), sorted by path.
QStringList RemovableVolumeRoots()
{
    QStringList roots;
    for (const QString &root : IOLib::MountedVolumeRoots()) {
        // Without NoSeparator the parent of /mnt/disc/ would come out as /mnt/disc, the volume
        // itself. A volume whose parent also counts as removable is mounted below another one and
        // is left out.
        const QString parent = QFileInfo(NoSeparator(root)).path();
        if (IOLib::IsRemovableVolumePath(root) && !IOLib::IsRemovableVolumePath(parent))
            roots << WithSeparator(root);
    }
    roots.removeDuplicates();
    std::sort(roots.begin(), roots.end());
    return roots;
}

THooks::THooks() : VolumeRoots("ModuleDiscovery.VolumeRoots", &RemovableVolumeRoots) {}

THooks &Hooks()
{
    // Made at the first call, so the hooks exist in time even when another static object asks for
    // them during start-up.
    static THooks hooks;
    return hooks;
}
const Services::THookGroup HooksGroup([] { Hooks(); });

void ResetHooks()
{
    THooks &hooks = Hooks();
    hooks.VolumeRoots.Reset();
    hooks.ShowDiscOptions.Reset();
    hooks.ShowWhatsNew.Reset();
    hooks.InstallPocketPC.Reset();
}

// Only the index is used: 3 gives a blank and 3, while 0 or less gives an empty text. The other
// numbers are ignored.
QString ProgressTag(int Index, int, int, int) { return Index > 0 ? QLatin1Char(' ') + QString::number(Index) : QString(); }

// Looks at the last two characters and nothing else: Abc32 and Notes2003 (number 3) pass, Abc04
// does not. The -1 for a name without two final digits is not in the list and fails as well.
bool IsNoteFolderName(const QString &Name)
{
    static const int numbers[] = {0, 1, 2, 3, 6, 9, 12, 15, 18, 21, 24, 27, 30, 32};
    const int number = NoteFolderNumber(Name);
    return std::find(std::begin(numbers), std::end(numbers), number) != std::end(numbers);
}

bool CheckDBFiles(const QStringList &List, const QString &Name, QChar Kind)
{
    const QString wanted = Kind + Name;
    return std::any_of(List.begin(), List.end(),
                       [&wanted](const QString &entry) { return entry.compare(wanted, Qt::CaseInsensitive) == 0; });
}

bool CheckDirectories(QStringList &List, QString &Name, int Step, int Max)
{
    const qsizetype wild = Name.indexOf(QStringLiteral("???"));
    for (int n = 0; Step > 0 && n <= Max; n += Step) {
        const QString number = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        for (qsizetype i = 0; i < List.size(); ++i) {
            const QString &entry = List[i];
            if (entry[0] != FolderKind || entry.size() != 1 + Name.size() + 2)
                continue;
            QString name = Name;
            if (wild >= 0)
                name.replace(wild, 3, entry.mid(1 + wild, 3));
            if (entry.mid(1).compare(name + number, Qt::CaseInsensitive) != 0)
                continue;
            List.removeAt(i);
            Name = name;
            return true;
        }
    }
    return false;
}

bool CheckModuleIsNote(const QString &Path)
{
    const QStringList controls =
        QDir(Path + QStringLiteral("00")).entryList({QStringLiteral("?03000")}, QDir::Files | QDir::Hidden);
    // The folder must hold exactly one control file and it must be the v one: v03000 alone passes,
    // v03000 beside t03000 fails, and so does a missing folder.
    return controls.size() == 1 && controls.first().startsWith(QLatin1Char('v'), Qt::CaseInsensitive);
}

// The code tells ProcessCompiledModule what was found: 0 leaves the installed module (other
// language, text module elsewhere, or no newer files), 1 is no active entry, 2 a combined module,
// 3 a text module inside HDPath or UDPath, 4 a missing installed Text.Dat, 5 updated files and 6 a
// failed update. UpdatePath is Folder in each case but 5, where it is the installed folder.
int CheckUpdate(const QString &ModuleAbr, TLanguageCode Language, const QString &Folder, QString &UpdatePath)
{
    UpdatePath = Folder;
    if (!SelectActive(ModuleAbr))
        return 1;
    TBibleCtl &catalogue = Catalogue();
    // All values are copied out first, so that the selection is closed before the returns below
    // and before UpdateModule works on the files.
    const bool combined = catalogue.GetModuleCombined();
    const TLanguageCode language = catalogue.GetModuleLanguageCode();
    const TDataBaseType storage = catalogue.GetModuleDBCode();
    const QString installed = catalogue.GetModulePath();
    catalogue.EndAccess();
    if (combined)
        return 2;
    if (language != Language)
        return 0;
    if (storage == dbText)
        return IsInside(installed, KyvTypes::HDPath) || IsInside(installed, KyvTypes::UDPath) ? 3 : 0;
    const QString installedText = WinSys::ResolveFileName(WithSeparator(installed) + QStringLiteral("Text.Dat"));
    if (!WinSys::File_Exists(installedText))
        return 4;
    const QString newText = WinSys::ResolveFileName(WithSeparator(Folder) + QStringLiteral("Text.Dat"));
    // Above 0 means that the new Text.Dat is the younger one; equal ages leave the installed
    // module alone.
    if (IOLib::CompareFileAge(newText, installedText, true) > 0) {
        if (!UpdateModule(ModuleAbr, Folder, installed))
            return 6;
        UpdatePath = installed;
        return 5;
    }
    WinSys::StartupLog(QStringLiteral("CheckUpdate: ") + ModuleAbr + QStringLiteral(" on Hard Drive does not need updating."));
    return 0;
}

namespace {

// Moves the sub-folders of the installed module (the module's own files are
// replaced, anything else kept) into the new copy.
bool CarrySubFolders(const QString &from, const QString &to)
{
    for (const QString &name : QDir(from).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
        if (!QFileInfo::exists(to + name) && !IOLib::DirectoryRename(from + name, to + name))
            return false;
    return true;
}

bool AbandonUpdate(const QString &staging, const QString &logLine)
{
    WinSys::StartupLog(logLine);
    IOLib::DirectoryDeleteTree(staging, true);
    return false;
}

} // namespace

bool UpdateModule(const QString &ModuleAbr, const QString &FromFolder, const QString &ToFolder)
{
    Q_UNUSED(ModuleAbr);
    // An update needs a CD path, whatever folder the module was found in; without one CheckUpdate
    // reports code 6.
    if (KyvTypes::CDPath.isEmpty()) {
        WinSys::StartupLog(QStringLiteral("UpdateModule: Module not on CD <") + FromFolder + QLatin1Char('>'));
        return false;
    }
    const QString fromName = WinSys::ExtractFileName(NoSeparator(FromFolder));
    const QString toFolder = NoSeparator(ToFolder);
    // Guards against replacing one module by another: files from a folder Abc go into an installed
    // folder of that same name, as CompareFileName sees it.
    if (WinSys::CompareFileName(fromName, WinSys::ExtractFileName(toFolder)) != 0) {
        WinSys::StartupLog(QStringLiteral("UpdateModule: Module Prefixes do not match for <") + fromName +
                           QStringLiteral("> <") + ToFolder + QStringLiteral("> From Module Path <") + FromFolder +
                           QLatin1Char('>'));
        return false;
    }
    Strtstat::ProgressFormStatus(FromFolder + QStringLiteral(" --> ") + ToFolder);
    // The new copy is made beside the installed module and takes its place
    // only when every file arrived, so a failed copy leaves a usable module.
    const QString staging = toFolder + QStringLiteral(".update/");
    // Both names are made beside the installed folder: for /data/Abc they are /data/Abc.update/
    // and /data/Abc.retired/. The swap below can thus be done by renaming folders instead of
    // copying files.
    const QString retired = toFolder + QStringLiteral(".retired/");
    IOLib::DirectoryDeleteTree(staging, true);
    IOLib::DirectoryDeleteTree(retired, true);
    if (!IOLib::MakeDir(staging))
        return AbandonUpdate(staging, QStringLiteral("UpdateModule: Module update on hard disk failed for ") + staging);
    const QString from = WithSeparator(FromFolder);
    for (const QString &file : QDir(from).entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (!WinSys::FileCopy(from + file, staging + file, false))
            return AbandonUpdate(staging, QStringLiteral("UpdateModule: Module update on hard disk failed for ") + file);
        WinSys::StartupLog(QStringLiteral("UpdateModule: Module updated on hard disk for ") + file);
    }
    const QString installed = toFolder + QLatin1Char('/');
    if (!CarrySubFolders(installed, staging))
        return AbandonUpdate(staging, QStringLiteral("UpdateModule: Module update on hard disk failed for ") + installed);
    // Open modules read the files being replaced.
    DLLCalls::ShutDownAllDatabases();
    if (!IOLib::DirectoryRename(toFolder, NoSeparator(retired)))
        return AbandonUpdate(staging, QStringLiteral("UpdateModule: Module update on hard disk failed for ") + toFolder);
    if (!IOLib::DirectoryRename(NoSeparator(staging), toFolder)) {
        // Puts the old module back under its name, since at this point no folder has it.
        IOLib::DirectoryRename(NoSeparator(retired), toFolder);
        return AbandonUpdate(staging, QStringLiteral("UpdateModule: Module update on hard disk failed for ") + toFolder);
    }
    IOLib::DirectoryDeleteTree(retired, true);
    return true;
}

void GetReferenceWorks(QStringList &List)
{
    QStringList extra;
    Reconfigure::LoadAdditionalKYVDirectories(extra);
    for (const QString &line : extra) {
        const QString folder = NoSeparator(line);
        Strtstat::ProgressFormStatus(folder);
        // These folders are named one by one in a list, so a missing one is logged; a volume
        // without kyvrefwk below is passed over in silence.
        if (!folder.isEmpty() && IOLib::Directory_Exists(folder)) {
            WinSys::StartupLog(QStringLiteral("KyvRefWk - Path to Scan: ") + folder);
            List << folder;
        } else {
            WinSys::StartupLog(QStringLiteral("KyvRefWk - Path not found: ") + folder);
        }
    }
    for (const QString &root : Hooks().VolumeRoots()) {
        const QString path = WinSys::ResolveFileName(WithSeparator(root) + QStringLiteral("kyvrefwk"));
        Strtstat::ProgressFormStatus(path);
        if (IOLib::Directory_Exists(path)) {
            WinSys::StartupLog(QStringLiteral("KyvRefWk - Path to Scan: ") + path);
            List << path;
        }
    }
}

// Works on the first folder of the list and leaves the list itself alone; GetModuleInfo removes
// the folder afterwards. Without a catalogue it does nothing.
void GetDirectoryContents(QStringList &List, bool Forced)
{
    if (List.isEmpty() || !BibleFil::BibleCtl)
        return;
    QString folder = List.first();
    Strtstat::ProgressFormStatus(folder);
    WinSys::StartupLog(QStringLiteral("**Processing ") + folder);
    if (folder.size() > 2)
        folder = NoSeparator(WinSys::ResolveFileName(folder));
    const QString prefix = WithSeparator(folder);

    QStringList entries = ScanFolder(folder, prefix);
    SortEntries(entries);
    WinSys::StartupLog(QStringLiteral("  Sorted Directory Contents"));
    LogEntries(entries, prefix);
    DropEmptyFolders(entries, prefix);
    DropForeignFolders(entries, prefix);
    // Has to come before CheckFolders, which would otherwise examine the note folders of a map as
    // modules of their own.
    DropNoteFoldersOfMaps(entries);
    WinSys::StartupLog(QStringLiteral("  Purged Directory Contents of extraneous Note Directories"));
    LogEntries(entries, prefix);
    DropMapsOfFolders(entries, prefix);
    CheckFolders(entries, prefix, Forced);
    ProcessMaps(entries, prefix, Forced);
    WinSys::StartupLog(QStringLiteral("** End **"));
}

bool GetModuleInfo()
{
    Strtstat::ProgressFormBegin(cpConfigureSystem);
    WinSys::StartupLog(QString());
    WinSys::StartupLog(QStringLiteral(">>>> Starting Phase 2 of Setup at ") +
                       QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")) + QStringLiteral(" for ") +
                       KyvTypes::ProgramVersion + QLatin1Char(' ') + KyvTypes::ProgramFileDate + QStringLiteral(" (") +
                       WinSys::SysGetAccountType() + QStringLiteral(") <<<<"));
    WinSys::StartupLog(QString());
    Services::Shell.InitialJaws(false);

    QStringList discFolders;
    if (!KyvTypes::CDPath.isEmpty())
        discFolders = Hooks().ShowDiscOptions();

    QStringList folders;
    if (!KyvTypes::SDPath.isEmpty() && IOLib::Directory_Exists(KyvTypes::SDPath))
        folders << NoSeparator(KyvTypes::SDPath);
    if (!KyvTypes::HDPath.isEmpty())
        folders << NoSeparator(KyvTypes::HDPath);
    // UDPath is left out when it is the same folder as HDPath, which would otherwise be scanned
    // twice.
    if (!KyvTypes::UDPath.isEmpty() && WinSys::CompareFileName(NoSeparator(KyvTypes::UDPath), NoSeparator(KyvTypes::HDPath)) != 0)
        folders << NoSeparator(KyvTypes::UDPath);
    GetReferenceWorks(folders);
    // At most the first ten chosen folders are scanned; an eleventh is dropped without a log line.
    for (qsizetype i = 0; i < discFolders.size() && i < 10; ++i)
        folders << NoSeparator(WithSeparator(KyvTypes::CDPath) + discFolders[i]);

    // Forced holds for the first folder alone, so its compiled modules and maps are entered again
    // even if they are active; from the second folder on, CheckUpdate and the test for an active
    // entry decide.
    for (bool forced = true; !folders.isEmpty(); forced = false) {
        GetDirectoryContents(folders, forced);
        folders.removeFirst();
    }

    static const TPseudoModule pseudo[] = {
        {"Image", IMG, mcImages, "Images for Notes"},       {"MMPLAYER", MMP, mcMMPlayer, "Multi Media Player"},
        {"SPLAYER", SMP, mcSPlayer, "Sound Player"},        {"EXPLORER", WE, mcExplorer, "Windows Explorer"},
        {"WWW", WE, mcExplorer, "World Wide Web"},          {"DOCUMENT", DOC, mcDocument, "Document Reader"},
    };
    if (BibleFil::BibleCtl) {
        for (const TPseudoModule &module : pseudo)
            EnterPseudoModule(QString::fromLatin1(module.Abbr), module.NoteType, module.Code,
                              QString::fromLatin1(module.Title));
        // Entries whose module code changed after they were made are filed
        // again under their note type.
        Catalogue().InitialFastIndexing();
        Catalogue().EndAccess();
    }
    Strtstat::ProgressFormEnd(cpConfigureSystem);
    Hooks().ShowWhatsNew();
    return true;
}

void InstallLatinParser()
{
    const QString command = Configur::IniRegistryRead(QStringLiteral("LatinParserCommand")).trimmed();
    if (command.isEmpty() || !BibleFil::BibleCtl)
        return;
    const QString program = LatinParserProgram(command);
    const QString date = QFileInfo::exists(program) ? QFileInfo(program).lastModified().toString(QStringLiteral("yyyy/MM/dd"))
                                                    : QString();
    TBibleCtl &catalogue = Catalogue();
    catalogue.AddModuleWithNoteType(QStringLiteral("Latin"), LAT);
    catalogue.SetModuleCode(mcLatin);
    catalogue.SetModulePath(program);
    catalogue.SetModuleDBCode(dbVirtual);
    catalogue.SetModuleDate(date);
    // Year first and fixed widths make the text comparison agree with the order in time. An empty
    // date, from a program that was not found, turns the feature off.
    catalogue.SetModuleSmartScrolling(!date.isEmpty() && date >= QLatin1String("2003/12/10"));
    catalogue.SetModuleTitle(QStringLiteral("Words 1.97 - Latin-to-English Dictionary Program"));
    catalogue.SetModuleAuthor(QStringLiteral("The author of the Latin parser"));
    catalogue.EndAccess();
    WinSys::StartupLog(QStringLiteral("  Dummy-2: Module Added to Bible.Win Latin"));
}

void InstallPocketPC() { Hooks().InstallPocketPC(); }

} // namespace ModuleDiscovery
