/*
 * Finds a volume that carries the owner file, lists its archives and installs them as if it were
 * the set-up folder. AddSupplementaryMaterial drives the search, and the root that
 * CheckForSupplementaryCD accepts is kept in SupplementaryFolder, where InstallItem later reads
 * it. InstallItem notes the catalogue entries that a failed install left behind, and
 * ReportFailures needs that same list to take them out again.
 */
#include "install/AddCD.h"

#include "core/CommonScreen.h"
#include "core/IOLibDrives.h"
#include "core/KyvTypes.h"
#include "core/MainForm.h"
#include "install/InstallServices.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/NeighbourServices.h"
#include "core/WinSysLog.h"
#include "core/WinSysNames.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "install/RestoreArchive.h"
#include "install/Setup3.h"
#include "install/TestCD.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace AddCD {

namespace {

QString &AudioTitle()
{
    static QString title = QStringLiteral("Audio Bible");
    return title;
}

// An empty folder stays empty; adding the slash would turn it into the root of the file system.
QString WithSlash(const QString &folder) { return folder.isEmpty() || folder.endsWith(u'/') ? folder : folder + u'/'; }

bool HasOwnerFile(const QString &root) { return QFileInfo(WinSys::ResolveFileName(root + OwnerFileName)).isFile(); }

bool RegistryFlag(const char *key)
{
    return Services::ShellQueries.IniRegistryRead(QString::fromLatin1(key)).trimmed() == QLatin1String("1");
}

void RegistryWrite(const char *key, const char *value)
{
    Services::ShellQueries.IniRegistryWrite(QString::fromLatin1(key), QString::fromLatin1(value));
}

} // namespace

QString &SupplementaryFolder()
{
    static QString folder;
    return folder;
}

void InitialAddCD()
{
    const QStringList lines = Msgs::FormMessageLines(Msgs::FormAddSupplementaryCD);
    AudioTitle() = Msgs::FormMessageLine(lines, 8, QStringLiteral("Audio Bible"));
    Msgs::ClearExcessMessageLines();
}

void GetTitleForAudioMaterial(QString &Title) { Title = AudioTitle(); }

bool IsAudioFilesSelected(const QString &Item) { return !Item.isEmpty() && Item == AudioTitle(); }

TVolumes &Volumes()
{
    // Only the function is kept, not its result: each search asks for the mounted roots anew.
    static TVolumes volumes = [] {
        QStringList roots;
        for (const QString &root : IOLib::MountedVolumeRoots())
            roots << WithSlash(root);
        // Runs after WithSlash, so "/media/a" and "/media/a/" count as one volume and the user is
        // asked about it once.
        roots.removeDuplicates();
        std::sort(roots.begin(), roots.end());
        return roots;
    };
    return volumes;
}

bool CheckForSupplementaryCD()
{
    // Must come before the search: if one of these folders is itself a volume root, a marker left
    // there would make it look like a supplementary disc. The names are joined without WithSlash,
    // so the three paths must already end in a slash.
    for (const QString &folder : {KyvTypes::HDPath, KyvTypes::UDPath, KyvTypes::SDPath})
        if (!folder.isEmpty())
            QFile::remove(WinSys::ResolveFileName(folder + OwnerFileName));
    SupplementaryFolder().clear();
    QStringList found;
    for (const QString &root : Volumes() ? Volumes()() : QStringList())
        if (HasOwnerFile(WithSlash(root)))
            found << WithSlash(root);
    for (const QString &root : found) {
        if (Msgs::QueryMessage(Msgs::QuerySupplementaryMaterialDetected, u' ' + root)) {
            SupplementaryFolder() = root;
            return true;
        }
    }
    return false;
}

QList<TItem> LoadItems(const QString &Folder, const QString &AudioFolder)
{
    QList<TItem> items;
    if (Folder.isEmpty())
        return items;
    const QString folder = WithSlash(Folder);
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        const QString title = RestoreArchive::GetModuleTitle(folder + name);
        if (!title.isEmpty())
            items.append({title, 0});
    }
    // With Folder "/media/a" the audio item appears when AudioFolder is "/media/a/Audio", with or
    // without a final slash; an audio Bible found elsewhere is not offered.
    if (!AudioFolder.isEmpty() && WinSys::CompareFileName(WithSlash(AudioFolder), folder + QStringLiteral("Audio/")) == 0)
        items.append({AudioTitle(), AudioItemSize});
    return items;
}

QStringList OwnerDescription(const QString &Folder)
{
    QFile file(WinSys::ResolveFileName(WithSlash(Folder) + OwnerFileName));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Reads at most 64 KB. A marker that cannot be opened gives no lines, an empty one gives a
    // single empty line.
    QString text = QString::fromUtf8(file.read(64 * 1024));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text.split(u'\n');
}

bool InstallItem(const QString &Name, QStringList *AddedEntries)
{
    const auto known = [&Name] { return BibleFil::TModuleLookup(Name, BibleFil::TModuleLookup::AnyEntry).Found(); };
    // Taken before the install, as afterwards an entry it added cannot be told from an older one.
    const bool knownBefore = known();
    WinSys::StartupLog(QStringLiteral("AddCD: Adding archive: ") + Name);
    // The installer takes its archives from the set-up folder: the
    // supplementary folder stands in for it meanwhile.
    const QString savedSetup = KyvTypes::SPPath;
    // No return may come between here and the restore, or later code would go on taking the
    // supplementary folder for the set-up folder.
    KyvTypes::SPPath = SupplementaryFolder();
    const bool installed = Setup3::InstallArchive(Name, KyvTypes::SDPath + Name, false);
    KyvTypes::SPPath = savedSetup;
    if (!installed && !knownBefore && known() && AddedEntries)
        *AddedEntries << Name;
    return installed;
}

QStringList CopyAll(QStringList &Items, const std::function<bool(const QString &)> &CopyOne)
{
    QStringList failures;
    // Going backwards, removeAt moves only items already dealt with. Items keeps the failures and,
    // after a stop, those not yet tried: if the last six of ten fail, the first four are left
    // untouched.
    for (qsizetype i = Items.size() - 1; i >= 0; --i) {
        const QString item = Items[i];
        if (CopyOne(item)) {
            Items.removeAt(i);
            continue;
        }
        // Keeps the text before the first space: "FZ Some title" becomes "FZ", which
        // ReportFailures compares with the added entries.
        failures << item.section(u' ', 0, 0);
        if (failures.size() >= MaxFailures) {
            Msgs::MessageBox(QStringLiteral("TAddCD.CmdCopyClick Copy aborted. Too many I/O Errors"));
            break;
        }
    }
    return failures;
}

void ReportFailures(const QStringList &Failures, const QStringList &AddedEntries)
{
    if (Failures.isEmpty())
        return;
    Msgs::MessageBox(QStringLiteral("AddCD.CmdCopyClick Module(s) not copied: ") + Failures.join(u' '));
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue)
        return;
    bool marked = false;
    for (const QString &name : Failures) {
        // An entry that was there before this install belongs to a module
        // installed earlier: it stays.
        const bool added = std::any_of(AddedEntries.begin(), AddedEntries.end(),
                                       [&name](const QString &e) { return BibleFil::CompareModuleAbr(e, name) == 0; });
        if (!added)
            continue;
        const BibleFil::TModuleLookup entry(name, BibleFil::TModuleLookup::AnyEntry);
        if (!entry)
            continue;
        Msgs::MessageBox(QStringLiteral("Module marked for deletion: ") + name);
        // Only marks the entry; the marked ones are dropped together after the loop, when no more
        // names have to be looked up.
        entry->SetModuleHeader(mhInactiveHeader);
        marked = true;
    }
    if (marked)
        catalogue->DeleteInactiveEntries();
}

void AskForProgramDisc()
{
    if (KyvTypes::CDPath.isEmpty() || !RegistryFlag("ScanForKyvCD"))
        return;
    QString discDate;
    if (TBibleCtl *catalogue = BibleFil::BibleCtl)
        discDate = catalogue->GetCDDate();
    // Year-first dates with leading zeros sort as text in calendar order: "2000/01/05" is recent,
    // "1999/10/01" itself is not. Without a catalogue the date stays empty, and the disc is known
    // by its "Bible" folder.
    const bool recent = discDate > QLatin1String("1999/10/01");
    const auto discBack = [recent] {
        return recent ? QFileInfo(WinSys::ResolveFileName(KyvTypes::CDPath + TestCD::CrcFileName)).isFile()
                      : QFileInfo(WinSys::ResolveFileName(KyvTypes::CDPath + QStringLiteral("Bible"))).isDir();
    };
    while (!discBack()) {
        if (!Msgs::QueryMessage(Msgs::QueryRestoreValdruneCD)) {
            // No disc any more: the program stops looking for it.
            RegistryWrite("ScanForKyvCD", "0");
            return;
        }
    }
}

void ExitActions(bool CopyFlg, bool StartupFinished)
{
    AskForProgramDisc();
    // Both flags are written whether or not anything was copied, and ahead of ShutDownProgram.
    RegistryWrite("RebuildSystemLibrary", "1");
    RegistryWrite("RebuildSystemDictionary", "1");
    if (StartupFinished && CopyFlg) {
        Services::RestoreQueries.ReconfigureSharedPath();
        Msgs::ErrMsgRtn(Msgs::WarningAddNewModules, QString());
        Common::ShutDownProgram();
    }
}

void AddSupplementaryMaterial(const QString &Text, const std::function<void()> &ShowForm)
{
    SupplementaryFolder().clear();
    const QString current = QDir::currentPath();
    if (MdiForm && MdiForm->FormShowExitCompleted)
        DLLCalls::ShutDownAllDatabases();
    // Each Yes searches the volumes again. After a No the supplementary folder is empty, as the
    // last search cleared it.
    for (;;) {
        if (CheckForSupplementaryCD()) {
            if (ShowForm)
                ShowForm();
            QDir::setCurrent(current);
            return;
        }
        if (!Msgs::QueryMessage(Msgs::QueryAddSupplementaryMaterial, Text))
            return;
    }
}

} // namespace AddCD
