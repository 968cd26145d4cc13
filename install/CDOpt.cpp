/*
 * Finds which module groups a disc holds, picks the group folders to use, and copies modules from
 * the disc into the shared data folder. Groups are matched by position across keys, folder names,
 * captions and stored ticks. A copy starts at CopyItem, which reads the free space, then goes
 * through the kind's parameters to CopyModule, which takes either one whole folder or a series of
 * numbered ones. The same CopyDir serves as dry run and real copy: CheckFreeSpaceFlg chooses, and
 * FreeHDSpace holds the running estimate in KB. The catalogue is pointed at the new place only
 * after a module's copy has succeeded.
 */
#include "install/CDOpt.h"

#include "core/IOLibFolders.h"
#include "core/KyvTypes.h"
#include "core/NeighbourServices.h"
#include "core/Msgs.h"
#include "core/MsgIds.h"
#include "core/WinSysNames.h"
#include "core/WinSysFiles.h"
#include "core/WinSysLog.h"
#include "core/CommonDocuments.h"
#include "engine/BibleFil.h"
#include "install/StagedSwap.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace CDOpt {

namespace {

// Group folder names, as the message file has them.
QStringList GroupFolders()
{
    // Stands in line by line where the message has no text, so it needs one entry for each of the
    // GroupCount groups, in the order of GroupKeys.
    static const QStringList fallback = {"English",  "Dutch",       "French", "German", "EasternEurope",
                                         "SouthernEurope", "Scandinavia", "Asia",   "Others", "User"};
    QStringList lines = Msgs::FormMessageLines(Msgs::ControlPrimaryVersionDirectories);
    QStringList folders;
    for (int n = 1; n <= GroupCount; ++n)
        folders << Msgs::FormMessageLine(lines, n, fallback[n - 1]).trimmed();
    return folders;
}

QStringList GroupCaptions()
{
    static const QStringList fallback = {"English",  "Dutch",       "French",       "German", "Eastern European",
                                         "Southern European", "Scandinavian", "Asian", "Other",  "User Modules"};
    const QStringList lines = Msgs::FormMessageLines(Msgs::FormVersionLanguageSelection);
    QStringList captions;
    for (int n = 1; n <= GroupCount; ++n)
        captions << Msgs::FormMessageLine(lines, n + 2, fallback[n - 1]);
    return captions;
}

// An empty folder stays empty: adding a slash would turn "no folder" into the root.
QString WithSlash(const QString &folder) { return folder.isEmpty() || folder.endsWith(u'/') ? folder : folder + u'/'; }
QString NoSlash(QString folder)
{
    // Stops at one character, so the root "/" survives.
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

// Two digits with a leading zero, as the folder names on disk need: 3 gives "03", 30 gives "30".
// The remainder keeps it to two digits, so 103 would give "03" again.
QString FolderNumber(int index) { return QStringLiteral("%1").arg(index % 100, 2, 10, QLatin1Char('0')); }

constexpr qint64 kEstimateUnit = 32768;
// In KB, so 204800: with at least this much free, CopyDirs skips its dry run.
constexpr qint64 kEstimateBelowKB = 200 * 1024;

} // namespace

// The order here is the group index used everywhere: Stored, the folder names and the captions
// must follow it.
const QStringList &GroupKeys()
{
    static const QStringList keys = {"CDOptEnglish",        "CDOptDutch",          "CDOptFrench",  "CDOptGerman",
                                     "CDOptEasternEurope",  "CDOptSouthernEurope", "CDOptScandinavia",
                                     "CDOptAsia",           "CDOptOthers",         "CDOptUser"};
    return keys;
}

// Stored holds the remembered ticks in group order; a list that is too short counts as unticked
// for the rest. With an empty DiscFolder no group is available.
QList<TDiscGroup> LoadDiscGroups(const QList<bool> &Stored, const QString &DiscFolder)
{
    const QStringList folders = GroupFolders();
    const QStringList captions = GroupCaptions();
    QList<TDiscGroup> groups;
    bool anyTicked = false;
    for (int n = 0; n < GroupCount; ++n) {
        TDiscGroup group{GroupKeys()[n], folders[n], captions[n], false, n < Stored.size() && Stored[n]};
        anyTicked = anyTicked || group.Ticked;
        groups << group;
    }
    // Nothing remembered, so English, Others and User are ticked. This comes before the
    // availability test, which may untick them again; ticks on groups the disc lacks still count
    // as remembered and keep these defaults out.
    if (!anyTicked)
        for (int n : {0, 8, 9})
            groups[n].Ticked = true;
    for (TDiscGroup &group : groups) {
        group.Available = !DiscFolder.isEmpty() && !group.Folder.isEmpty() &&
                          QFileInfo(WinSys::ResolveFileName(WithSlash(DiscFolder) + group.Folder)).isDir();
        if (!group.Available)
            group.Ticked = false;
    }
    return groups;
}

// Gives the index of the one available group, or -1 both when there is none and when there are two
// or more.
int SingleAvailableGroup(const QList<TDiscGroup> &Groups)
{
    int found = -1;
    for (int n = 0; n < Groups.size(); ++n) {
        if (!Groups[n].Available)
            continue;
        if (found >= 0)
            return -1;
        found = n;
    }
    return found;
}

// The result has at least one entry, though that entry is an empty string when Groups is empty.
// The first entry is the preferred one.
QStringList ChosenFolders(const QList<TDiscGroup> &Groups, const QString &Language)
{
    QStringList chosen;
    for (const TDiscGroup &group : Groups)
        if (group.Available && group.Ticked)
            chosen << group.Folder;
    // Happens when the ticked groups are not on this disc: the first available group is taken, or
    // failing that the first group of the list.
    if (chosen.isEmpty()) {
        const auto first = std::find_if(Groups.begin(), Groups.end(), [](const TDiscGroup &g) { return g.Available; });
        chosen << (first != Groups.end() ? first->Folder : (Groups.isEmpty() ? QString() : Groups.first().Folder));
        return chosen;
    }
    // Compares three characters of the folder name from the sixth on, so "Disc_Eng" matches "Eng".
    // The search starts at 1 because a match at 0 is already in front; the swap moves the old
    // first entry to the match's place.
    for (int i = 1; i < chosen.size() && !Language.isEmpty(); ++i) {
        if (WinSys::CompareFileName(chosen[i].mid(5, 3), Language) == 0) {
            chosen.swapItemsAt(0, i);
            break;
        }
    }
    return chosen;
}

void DeletePublicModules()
{
    if (KyvTypes::SDPath.isEmpty())
        return;
    const QDir shared(KyvTypes::SDPath);
    for (const QString &name : shared.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        // Lower case makes the prefix test ignore case; folders with these prefixes stay even when
        // empty.
        const QString lower = name.toLower();
        if (lower.startsWith(QLatin1String("kyvlite")) || lower.startsWith(QLatin1String("valdrune")) ||
            lower.startsWith(QLatin1String("pocketvaldrune")) || lower.startsWith(QLatin1String("spell")))
            continue;
        shared.rmdir(name); // only an empty folder goes
    }
}

// Rounds a file up to whole 32 KB units, so the estimate allows for space lost to partly filled
// disk clusters: 1 byte counts as 32 KB, 32769 bytes as 64 KB.
qint64 EstimateKB(qint64 Bytes)
{
    if (Bytes <= 0)
        return 0;
    return (Bytes + kEstimateUnit - 1) / kEstimateUnit * (kEstimateUnit / 1024);
}

// Fills in the step between numbered folders, the last number and the message for a failed copy.
// Step 3 up to 6 means folders 00, 03 and 06; step 2 up to 28 means 15 folders. A kind not listed
// returns false and leaves Parameters untouched.
bool KindParameters(TNoteType Kind, int Radix, TKindParameters &Parameters)
{
    switch (Kind) {
    case GRK:
    case HEB:
        Parameters = {3, 6, Msgs::ErrorCopyingLexicon};
        return true;
    case TPC:
        // The only kind whose step depends on the radix: 4 gives 00, 03 to 30, any other gives
        // every number from 00 to 30.
        Parameters = {Radix == 4 ? 3 : 1, 30, Msgs::ErrorCopyingTopicsBooks};
        return true;
    case IMG:
        Parameters = {2, 28, Msgs::ErrorCopyingImages};
        return true;
    case NTS:
        Parameters = {3, 30, Msgs::ErrorCopyingNoteSet};
        return true;
    case VSN:
    case ntUndefined:
        Parameters = {3, 30, Msgs::ErrorCopyingBibleVersion};
        return true;
    default:
        return false;
    }
}

TCopyEngine::TCopyEngine() : ToPath(KyvTypes::SDPath) {}

void TCopyEngine::Status(const QString &text) const
{
    if (ShowStatus)
        ShowStatus(text);
}

void TCopyEngine::Progress(const QString &text) const
{
    if (ShowProgress)
        ShowProgress(text);
}

// Copies the files directly inside Source, not its subfolders. With CheckFreeSpaceFlg set it
// writes nothing and only takes each file's estimate off FreeHDSpace, so the caller must save and
// restore that value. A missing source lists no files and counts as success.
bool TCopyEngine::CopyDir(const QString &Source, const QString &Target)
{
    const QString target = NoSlash(Target);
    if (!CheckFreeSpaceFlg && !IOLib::MakeDir(target))
        return false;
    bool result = true;
    const QString source = WithSlash(Source);
    const qint64 targetFree = CheckFreeSpaceFlg ? 0 : Common::FreeHardDriveSpace(target);
    for (const QString &name : QDir(source).entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (CheckFreeSpaceFlg) {
            FreeHDSpace -= EstimateKB(QFileInfo(source + name).size());
            Status(FreeSpace + u' ' + QString::number(FreeHDSpace) + QStringLiteral(" KB"));
            QCoreApplication::processEvents();
            // Reaching exactly 0 already fails. From 100 KB, three one-byte files leave 4 KB and a
            // fourth gives -28, which stops the run.
            if (FreeHDSpace <= 0) {
                result = false;
                break;
            }
            continue;
        }
        Status(FreeSpace + u' ' + QString::number(targetFree) + QStringLiteral(" KB"));
        Progress(Copying + u' ' + target + u'/' + name);
        QCoreApplication::processEvents();
        if (!WinSys::FileCopy(source + name, target + u'/' + name, false)) {
            Msgs::ErrMsgRtn(Msgs::ErrorCopyingFile, source + name);
            result = false;
            break;
        }
    }
    // The target was made before the files were known, so a source without files would otherwise
    // leave an empty folder behind.
    if (!CheckFreeSpaceFlg)
        QDir().rmdir(target); // only when empty
    return result;
}

bool TCopyEngine::CopyDirectories(const QString &DiscFolder, const QString &Name, int Step, int LastIndex)
{
    const QString disc = WithSlash(DiscFolder);
    for (int index = 0; index <= LastIndex; index += Step) {
        const QString folder = Name + FolderNumber(index);
        const QString source = WinSys::ResolveFileName(disc + folder);
        if (!CopyDir(source, ToPath + folder))
            return false;
        // A step of 0 would never advance the index; such a module has only its "00" folder.
        if (Step <= 0)
            break;
    }
    return true;
}

// When space is short, the whole series is first added up in a dry run, so a module that cannot
// fit is refused before its first file is written. FreeHDSpace must be set beforehand.
bool TCopyEngine::CopyDirs(const QString &DiscFolder, const QString &Name, int Step, int LastIndex)
{
    if (FreeHDSpace < kEstimateBelowKB) {
        const qint64 free = FreeHDSpace;
        CheckFreeSpaceFlg = true;
        const bool fits = CopyDirectories(DiscFolder, Name, Step, LastIndex);
        // The flag must be off and the saved figure back before the real pass, which would
        // otherwise copy nothing.
        CheckFreeSpaceFlg = false;
        FreeHDSpace = free;
        if (!fits) {
            Msgs::ErrMsgRtn(Msgs::ErrorOutOfDiskSpace, Name);
            return false;
        }
    }
    return CopyDirectories(DiscFolder, Name, Step, LastIndex);
}

// Removes the numbered folders that CopyDirectories would write for the same name, step and last
// index; numbers that do not exist are passed over.
void TCopyEngine::DeleteDirs(const QString &Name, int Step, int LastIndex)
{
    for (int index = 0; index <= LastIndex; index += Step) {
        const QString folder = WinSys::ResolveFileName(ToPath + Name + FolderNumber(index));
        if (QFileInfo(folder).isDir())
            IOLib::DirectoryDeleteTree(folder, true);
        if (Step <= 0)
            break;
    }
}

// Step and LastIndex describe the numbered folders. For a binary module, stored as a single
// folder, they serve only to remove numbered folders of the same name.
bool TCopyEngine::CopyModule(const QString &Abbreviation, int Step, int ErrorMessage, int LastIndex)
{
    QString modulePath;
    QString abbr;
    TDataBaseType storage;
    // The values are taken out within this block so that the lookup is gone before the long copy,
    // which lets other events run.
    TNoteType kind;
    {
        const BibleFil::TModuleLookup entry(Abbreviation);
        if (!entry)
            return false;
        modulePath = NoSlash(entry->GetModulePath());
        abbr = entry->GetModuleAbr();
        storage = entry->GetModuleDBCode();
        kind = entry->GetModuleNoteType();
    }
    // Numbered folders lie beside the module path: for "D:/English/ABC" this is "D:/English/", and
    // CopyDirs adds "ABC00" and so on.
    const QString discFolder = QFileInfo(modulePath).path() + u'/';

    if (storage == dbBinary) {
        DeleteDirs(abbr, Step, LastIndex);
        const qint64 free = FreeHDSpace;
        CheckFreeSpaceFlg = true;
        const bool fits = CopyDir(modulePath, ToPath + abbr);
        CheckFreeSpaceFlg = false;
        FreeHDSpace = free;
        // The copy is made beside its place and swapped in whole, so a
        // failed copy never leaves half a module where a good one was.
        const QString staging = fits ? StagedSwap::MakeStagingFolder(ToPath, abbr, QStringLiteral("copy")) : QString();
        bool copied = !staging.isEmpty() && CopyDir(modulePath, staging);
        if (copied) {
            StagedSwap::TSwap swap;
            swap.Add(NoSlash(staging), ToPath + abbr);
            copied = swap.Swap();
            if (copied)
                swap.Finish();
        }
        // After a completed swap the staging folder has moved into place; one still here belongs
        // to a failed copy or swap.
        if (!staging.isEmpty() && QFileInfo::exists(staging))
            StagedSwap::RemoveEntry(NoSlash(staging));
        if (!copied) {
            Msgs::ErrMsgRtn(ErrorMessage, abbr);
            return false;
        }
    } else {
        if (!CopyDirs(discFolder, abbr, Step, LastIndex))
            return false;
        if (kind == NTS) {
            const QString map = WinSys::ResolveFileName(modulePath + QStringLiteral(".Map"));
            if (!WinSys::FileCopy(map, ToPath + abbr + QStringLiteral(".Map"), false)) {
                Msgs::ErrMsgRtn(Msgs::ErrorMissingNoteMapFile, discFolder + abbr + QStringLiteral(".Map"));
                return false;
            }
        }
    }
    // A fresh lookup, made only after success: after a failure the catalogue keeps its earlier
    // path.
    if (const BibleFil::TModuleLookup entry(Abbreviation); entry)
        entry->SetModulePath(ToPath + abbr);
    WinSys::StartupLog(QStringLiteral("CDOpt.CopyModule: ") + abbr + QStringLiteral(" copied to ") + ToPath + abbr);
    return true;
}

bool TCopyEngine::CopyModuleOfKind(const QString &Abbreviation)
{
    TNoteType kind;
    int radix;
    {
        const BibleFil::TModuleLookup entry(Abbreviation);
        if (!entry)
            return false;
        kind = entry->GetModuleNoteType();
        radix = entry->GetModuleRadix();
    }
    TKindParameters parameters;
    // A kind without parameters fails here without a message of its own.
    if (!KindParameters(kind, radix, parameters))
        return false;
    return CopyModule(Abbreviation, parameters.Step, parameters.ErrorMessage, parameters.LastIndex);
}

// Lists the titles of active modules on the disc, kind by kind in the order given; empty without a
// catalogue or a disc path.
QStringList TCopyEngine::SelectMaterial()
{
    QStringList items;
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue || KyvTypes::CDPath.isEmpty())
        return items;
    for (TNoteType kind : {NTS, VSN, TPC, GRK, HEB, IMG}) {
        for (TNotePtr ptr = 0; catalogue->FindModuleType(kind, ptr); ++ptr) {
            // Abbreviation and state are read while the record found is still held, then access
            // ends before the catalogue is asked again.
            const QString abbr = catalogue->GetModuleAbr();
            const bool active = catalogue->GetModuleHeader() == mhActiveHeader;
            catalogue->EndAccess();
            if (active && !abbr.startsWith(u'&') && catalogue->ModuleOnCDRom(kind, ptr))
                items << catalogue->Title(kind, ptr);
        }
        // Also ends the access of the search that found nothing more.
        catalogue->EndAccess();
    }
    return items;
}

// The first word without its "&" marks: " &ABC Some title" gives "ABC".
QString TCopyEngine::ItemAbbreviation(const QString &Item)
{
    QString first = Item.trimmed().section(u' ', 0, 0);
    first.remove(u'&');
    return first;
}

bool TCopyEngine::CopyItem(const QString &Item)
{
    // Read anew for each item, since the item before it has used up space.
    FreeHDSpace = Common::FreeHardDriveSpace(ToPath);
    return CopyModuleOfKind(ItemAbbreviation(Item));
}

// Works through Items from the front and takes each one off before copying, so a failed item is
// not kept for another try. After a cancel, Items holds those not started.
void TCopyEngine::CopyAll(QStringList &Items, const std::function<bool(const QString &)> &CopyOne,
                          const std::function<void(const QString &)> &Show)
{
    // Set before the first copy, so a run that ends abruptly leaves the value at 1; it becomes 0
    // only when the list is used up.
    Services::ShellQueries.IniRegistryWrite(QStringLiteral("ScanForKyvCD"), QStringLiteral("1"));
    // Taken before the list shrinks, so the display counts "1/5", "2/5" against the full number.
    const qsizetype count = Items.size();
    int number = 0;
    while (!CancelFlg && !Items.isEmpty()) {
        const QString item = Items.takeFirst();
        if (Show)
            Show(item + QStringLiteral(" (") + QString::number(++number) + u'/' + QString::number(count) + u')');
        CopyOne(item);
        // Lets a cancel request arrive between items; CancelFlg is read only at the head of this
        // loop, so an item under way is finished first.
        QCoreApplication::processEvents();
    }
    Services::ShellQueries.IniRegistryWrite(QStringLiteral("ScanForKyvCD"),
                                            Items.isEmpty() ? QStringLiteral("0") : QStringLiteral("1"));
}

} // namespace CDOpt
