/*
 * Restores module, note set, image, audio and account archives so that an archive goes in whole or
 * the old files stay. ArcRestore (through ArcLoad) and FormInstall settle the destination from
 * title, catalogue or caller and hand the open reader to ReadAndCommit, which unpacks into
 * temporary files and staged folders; Commit asks about newer files and swaps the result in. The
 * swap stays open in swap_ until ArcUpdate has registered the module, then EndStaging keeps or
 * undoes it. NotePath, Arc_Name, NoteType and moduleFolder_ are shared by these steps and must be
 * set before ReadAndCommit runs.
 */
#include "install/Restore.h"
#include "install/Setup3.h"

#include "core/CommonNoteSets.h"
#include "core/IOLibFileDates.h"
#include "core/IOLibSignal.h"
#include "core/MDialog.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/FoundationStandIns.h"
#include "core/Language.h"
#include "core/SafeSave.h"
#include "core/StrngLstFiles.h"
#include "core/debug.h"
#include "core/WinSysFiles.h"
#include "core/WinSysLog.h"
#include "core/WinSysNames.h"
#include "engine/BibleDat.h"
#include "engine/BibleFil.h"
#include "core/NeighbourServices.h"
#include "install/InstallServices.h"
#include "core/Fonts.h"
#include "core/IOLibDrives.h"
#include "engine/CommonModuleQueries.h"
#include "engine/DLLNotes.h"
#include "install/AddCD.h"
#include "notes/BldNotes.h"
#include "shell/Desktop.h"
#include "notes/Spell.h"
#include "textwin/Audio.h"
#include "compiler/BuildServices.h"
#include "install/RestoreArchive.h"
#include "install/RestoreModuleFiles.h"
#include "install/StagedSwap.h"
#include "install/UserBackup.h"
#include "platform/FileApi.h"
#include "platform/FileNameResolver.h"
#include "platform/StringList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

// " (" + the system's reason for the last failed call + ")", or nothing
// when it gives none.
QString SystemCause()
{
    const QString text = Platform::SystemErrorText(Platform::GetLastError());
    return text.isEmpty() ? QString() : QStringLiteral(" (") + text + u')';
}

bool SameText(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// An empty folder stays empty: adding the slash would turn "no folder" into the root "/".
QString WithSlash(const QString &folder) { return folder.isEmpty() || folder.endsWith(u'/') ? folder : folder + u'/'; }

// The folder that holds Folder (trailing "/").
QString ParentFolder(const QString &folder)
{
    return WithSlash(QFileInfo(WinSys::UnMakePath(folder)).path());
}

// IMG is left out although images are unpacked into numbered folders like a note set: callers that
// want both test IMG besides this.
bool IsNoteSetType(TNoteType type) { return type == GRK || type == HEB || type == TPC || type == NTS; }

bool IsIconExtension(const QString &extension)
{
    return SameText(extension, QLatin1String("Bmp")) || SameText(extension, QLatin1String("Ico")) ||
           SameText(extension, QLatin1String("Png"));
}

// An icon of the program's own archives goes to the icon folder.
bool IsProgramIcon(const QString &arcName, const QString &name)
{
    return IsIconExtension(QFileInfo(name).suffix()) &&
           (SameText(arcName, QLatin1String("common")) || SameText(arcName, QLatin1String("betaeng")));
}

// The icon files of Target's name in its other picture forms: the program's
// own archives replace whichever form of an icon was there.
QStringList OtherIconForms(const QString &target)
{
    // For "Icons/Book.Png" this looks for Book.Bmp and Book.Ico and returns those on disk. Commit
    // removes them with the swap, so that an old Book.Bmp does not stay beside the new Book.Png.
    const QFileInfo info(target);
    QStringList others;
    for (const char *extension : {"Bmp", "Ico", "Png"}) {
        if (SameText(info.suffix(), QLatin1String(extension)))
            continue;
        const QString other = WinSys::ResolveFileName(info.path() + u'/' + info.completeBaseName() + u'.' + QLatin1String(extension));
        if (QFileInfo(other).isFile())
            others << other;
    }
    return others;
}

// Path with its folders found whatever their case on disk, trailing "/".
QString ResolveFolder(const QString &path) { return Restore::ResolveTarget(WithSlash(path) + u'x').chopped(1); }

// The program's own archives (icons, texts, language packs) are no module
// of the catalogue.
bool IsProgramArchive(const QString &arcName) { return Setup3::IsInstallModule(arcName); }

struct TDefaultRestore {
    QString Module;
    bool AutoSelect = false;
};

TDefaultRestore &DefaultRestore()
{
    static TDefaultRestore state;
    return state;
}

} // namespace

namespace Restore {

// Size and date decide, not the contents. ReadAndCommit stamps what it unpacks with the archive
// entry's date, so a file restored before and left alone since matches and is not unpacked again;
// a missing file, or a folder in its place, is required.
bool IsRestoreRequired(const QString &fileName, qint64 size, quint32 dateTime)
{
    const QString existing = WinSys::ResolveFileName(fileName);
    if (!QFileInfo(existing).isFile())
        return true;
    return WinSys::FileLength(existing) != size || WinSys::GetFileDateTime(existing) != dateTime;
}

bool IsControlFileName(const QString &name)
{
    for (const char *control : {"g03000", "h03000", "t03000", "v03000"}) {
        if (SameText(name, QLatin1String(control)))
            return true;
    }
    return false;
}

// Gives how many note numbers share one folder, the divisor ArcPath uses. For TPC the catalogue's
// value wins when the set is known; otherwise the archive's file name decides, 1000 for names that
// start with "4tp" and 3000 for others. The value must fit the folders already on disk, or
// restored notes land in different ones.
int NoteSpan(TNoteType noteType, const QString &archiveFileName)
{
    switch (noteType) {
    case IMG: return 200;
    case TPC: {
        const QString name = QFileInfo(archiveFileName).completeBaseName();
        if (const BibleFil::TModuleLookup entry(name); entry)
            return entry->GetModuleSpan();
        return archiveFileName.startsWith(QLatin1String("4tp"), Qt::CaseInsensitive) ? 1000 : 3000;
    }
    default: return 3000;
    }
}

QString ArcPath(const QString &notePath, const QString &name, int span, const QString &fileName, TNoteType noteType)
{
    // The note number is the five characters after the first: "g04500" gives 4500, and characters
    // that are no number give 0. Integer division finds the block. With span 3000 it is 4500 /
    // 3000 * 3 = folder 3, with span 1000 folder 4, with span 200 it is 22 * 2 = folder 44, so
    // small spans count folders in hundreds and the others in thousands.
    const int n = fileName.mid(1, 5).toInt();
    int folder = span >= 1000 ? (n / span) * (span / 1000) : (n / span) * (span / 100);
    // Names with "i" or "m" in front go to the first folder whatever their number, except in an
    // image set.
    if ((fileName.startsWith(u'i', Qt::CaseInsensitive) || fileName.startsWith(u'm', Qt::CaseInsensitive)) &&
        noteType != IMG)
        folder = 0;
    return notePath + Common::CreateNoteDirectory(name, folder) + u'/' + fileName;
}

QStringList FilePurge(const QStringList &fileNames, bool developerMode)
{
    QStringList kept;
    for (const QString &name : fileNames) {
        if (!ArcTypes::IsFirstVolumeName(name) || BibleFil::IsInstallationModule(name))
            continue;
        if (!developerMode) {
            const bool programArchive = SameText(name, QLatin1String("install.801")) ||
                                        SameText(name, QLatin1String("Common.801")) ||
                                        SameText(name, QLatin1String("betaeng.801")) ||
                                        name.startsWith(QLatin1String("Lang"), Qt::CaseInsensitive);
            if (programArchive)
                continue;
        }
        kept.append(name);
    }
    return kept;
}

bool IsValidRestorePath(const QString &path, const QString &caption)
{
    const QDir folder(QFileInfo(path).absolutePath());
    for (const QString &name : folder.entryList(QDir::Files)) {
        if (!name.contains(QLatin1String(").")))
            continue;
        const QString text = QStringLiteral("Restore path may contain duplicate download files \"(1).\", \"(2)...\". OK?");
        return Msgs::MessageBox(text, MDialog::mtConfirmation, {MDialog::mbYes, MDialog::mbNo}, caption);
    }
    return true;
}

QString ResolveTarget(const QString &path)
{
    // Each folder is looked up inside the one resolved before it, so "/data/bible/Abc" can come
    // back as "/data/Bible/Abc" on a case-sensitive disk. Empty parts are skipped, which folds
    // double slashes; the leading "/" is put back by hand because it is an empty part too.
    // ResolveFolder adds a dummy "x" so that the last folder counts as a folder here and is looked
    // up too.
    const QStringList parts = path.split(u'/');
    QString resolved = path.startsWith(u'/') ? QStringLiteral("/") : QString();
    for (int i = 0; i < parts.size(); ++i) {
        if (parts[i].isEmpty())
            continue;
        // The file name keeps the archive's spelling: the swap replaces
        // whatever case the old file had.
        if (i == parts.size() - 1)
            resolved = WinSys::PathCombine(resolved, parts[i]);
        else
            resolved = WithSlash(Platform::ResolvePathInFolder(resolved, parts[i]));
    }
    return resolved;
}

void SetDefaultRestoreModule(const QString &name, bool autoSelect)
{
    DefaultRestore() = {name, autoSelect};
}

QString DefaultRestoreModule() { return DefaultRestore().Module; }

bool AutoSelectFlag() { return DefaultRestore().AutoSelect; }

void SetAutoSelectFlag(bool autoSelect) { DefaultRestore().AutoSelect = autoSelect; }

QString GetRestoreCompilePath(const QString &caption, const QString &moduleName, const QString &defaultPath,
                              const QStringList &captions, const QStringList &folders)
{
    for (int i = 0; i < folders.size(); ++i) {
        const QFileInfo folder(folders[i]);
        if (!folder.isDir() || !folder.isWritable())
            continue;
        const QString path = WithSlash(folders[i]);
        const int answer = MDialog::MessageDialogRtn(caption + u' ' + moduleName + QStringLiteral(" to: ") + path,
                                                     caption + QStringLiteral(" (") + captions.value(i) + u')', 0,
                                                     MDialog::mtConfirmation, {MDialog::mbYes, MDialog::mbNo});
        if (answer == MDialog::mrYes)
            return path;
    }
    return defaultPath;
}

QString ConvertRestoredControlFile(const QString &path)
{
    TStringList lines;
    if (!StrngLst::LoadFromFile(lines, path) || lines.Count() == 0)
        return path;
    // A first line that opens with five digits needs no conversion, and the file stays where it
    // is. A line shorter than five characters counts as not numbered.
    const QString first = lines[0];
    bool numbered = first.size() >= 5;
    for (int i = 0; numbered && i < 5; ++i)
        numbered = first[i].isDigit();
    if (numbered)
        return path;
    // The folder number's last digit becomes 0: spans of 1000 notes or more
    // keep their folder ("..00"), smaller spans move to the first one.
    const QFileInfo info(path);
    QString folder = info.path();
    folder[folder.size() - 1] = u'0';
    const QString target = folder + u'/' + info.fileName();
    if (target != path) {
        QFile::remove(path);
        // rmdir() takes only an empty folder, so one that still holds notes stays.
        QDir().rmdir(info.path());
    }
    // Written afresh in the program's text form: a plain save would keep the
    // archive's untouched lines in their old bytes.
    QDir().mkpath(QFileInfo(target).path());
    return SafeSave::ReplaceFile(target, StrngLst::EncodeLines(lines)) ? target : path;
}

QString SharedTargetFolder()
{
    const QFileInfo shared(KyvTypes::SDPath);
    if (!KyvTypes::SDPath.isEmpty() && shared.isDir() && shared.isWritable())
        return KyvTypes::SDPath;
    WinSys::StartupLog(QStringLiteral("Restore: the shared data folder <") + KyvTypes::SDPath +
                       QStringLiteral("> is not writable; modules go to <") + KyvTypes::UDPath + u'>');
    return KyvTypes::UDPath;
}

} // namespace Restore

// One archive entry that is unpacked but not in place yet. ReadAndCommit fills it, and Commit
// moves Temp to Staged or queues it for Target; after a failure Discard deletes Temp.
struct TRestore::TPending {
    QString Temp;
    QString Target;
    // Target's place in the staged copy of its folder; empty for a file
    // swapped in alone.
    QString Staged;
    bool ControlFile = false;
    // Files the target replaces besides its own (an icon's other forms).
    QStringList Replaces;
};

TRestore::TRestore() : NotePath(KyvTypes::SDPath) {}

// A swap still open here stands; the paths that refuse a module have already undone theirs with
// EndStaging(false).
TRestore::~TRestore() { EndStaging(true); }

void TRestore::ErrorRoutine(int id, const QString &text)
{
    LastError = text;
    if (SetupInstallFlg)
        WinSys::StartupLog(QStringLiteral("Error: ") + Msgs::MessageName(id) + QStringLiteral(" Modifier <") + text + u'>');
    else
        Msgs::ErrMsgRtn(id, text);
}

bool TRestore::IsRefusedArchive(const QString &name) const
{
    // No program comes from an archive: the Latin tools, the companion
    // reader and the handheld reader are installed with the program.
    for (const char *refused : {"Latin", "KYVLite", "PocketValdrune"}) {
        if (SameText(name, QLatin1String(refused)))
            return true;
    }
    return false;
}

// Chooses NotePath, the folder the archive goes below, and leaves the unpacking to ArcLoad. The
// cases are tried in turn: an account title, audio files, a module the catalogue already holds,
// then the developer's folders. With no match NotePath stays as it was.
bool TRestore::ArcRestore(const QString &file)
{
    file_path = file;
    File_name = WinSys::ExtractFileName(file);
    Arc_Name = QFileInfo(File_name).completeBaseName();
    // Arc_Name becomes part of the paths written to, so it is checked before the archive is opened
    // or a path is built from it.
    if (!BibleFil::ValidateModuleAbr(Arc_Name) || IsRefusedArchive(Arc_Name)) {
        ErrorRoutine(Msgs::ErrorDamagedBackupArchive, QStringLiteral("Archive ") + file +
                                                          QStringLiteral(": not named by a module abbreviation"));
        return false;
    }
    const QString title = RestoreArchive::GetModuleTitle(file);
    if (title.startsWith(u'$'))
        return ArcRestoreAccounting(title);
    if (AddCD::IsAudioFilesSelected(title)) {
        AudioRestoreFlg = true;
        NotePath = WithSlash((Audio::IsAudioBiblePresent() ? NotePath : KyvTypes::SDPath) + QStringLiteral("Audio"));
    } else if (const BibleFil::TModuleLookup entry(Arc_Name); entry) {
        // A known module goes back to where it is: for a module path "/data/Abc/" NotePath becomes
        // "/data/", and ArcLoad adds the name again.
        NotePath = ParentFolder(entry->GetModulePath());
    } else if (KyvTypes::Userlevel(ulDeveloper) && !Spell::IsSpellingArchive(Arc_Name) &&
               !Desktop::IsDesktopArchive(Arc_Name)) {
        NotePath = DeveloperCompilePath();
    }
    const bool restored = ArcLoad(false);
    Services::RestoreQueries.ReconfigureSharedPath();
    File_name.clear();
    return restored;
}

// In developer mode a module the catalogue does not hold may go to one of
// the developer's module folders: user-compiled text modules ("_" names) to
// the developer work folder's sources (none without a work folder), compiled
// modules to the disc folder's.
QString TRestore::DeveloperCompilePath() const
{
    const QFileInfo disc(KyvTypes::CDPath);
    if (KyvTypes::CDPath.isEmpty() || !disc.isDir() || !disc.isWritable())
        return NotePath;
    if (Arc_Name.startsWith(u'_')) {
        const QString work = debug::DeveloperWorkPath();
        if (work.isEmpty())
            return NotePath;
        return Restore::GetRestoreCompilePath(
            QStringLiteral("Restore"), Arc_Name, NotePath,
            {QStringLiteral("Note/Book/Lexicon Text Modules"), QStringLiteral("Bible Text Modules")},
            {work + QStringLiteral("eng"), work + QStringLiteral("Bibles")});
    }
    return Restore::GetRestoreCompilePath(
        QStringLiteral("Restore"), Arc_Name, NotePath,
        {QStringLiteral("Note/Book/Lexicon Compiled Modules"), QStringLiteral("Bible Compiled Modules")},
        {WithSlash(KyvTypes::CDPath) + QStringLiteral("Bible"), WithSlash(KyvTypes::CDPath) + QStringLiteral("BibleUsr")});
}

// An account archive ("$" + client folder + " - " + client name) restores
// the client folder under the user data folder. The folder is the archive's
// own name: a title naming another folder is refused.
bool TRestore::ArcRestoreAccounting(const QString &title)
{
    // Title "$CL01 - First Client" gives "CL01": the part before the first space without its "$".
    // ArcLoad then unpacks into CL01.acc below the user data folder.
    const QString client = title.section(u' ', 0, 0).mid(1);
    if (!SameText(client, Arc_Name)) {
        ErrorRoutine(Msgs::ErrorDamagedBackupArchive, QStringLiteral("Archive ") + file_path +
                                                          QStringLiteral(": account title <") + title +
                                                          QStringLiteral("> names another folder"));
        return false;
    }
    NotePath = KyvTypes::UDPath;
    AccountingFlg = ArcLoad(true);
    File_name.clear();
    return AccountingFlg;
}

// Needs file_path, Arc_Name and NotePath set. The first header is read here because the archive's
// type picks the placement; ReadAndCommit goes on from that header. The order at the end matters:
// the module is registered while the old files can still come back, and fonts and dictionaries
// follow once the restore is accepted.
bool TRestore::ArcLoad(bool accounting)
{
    TRestoreArchive reader(file_path);
    if (!reader.ArcInit() || !reader.ArcHeader()) {
        ErrorRoutine(Msgs::ErrorDamagedBackupArchive, reader.ErrorText());
        return false;
    }
    WinSys::StartupLog(QStringLiteral("TRestr.ArcLoad: NotePath: <") + NotePath + QStringLiteral("> SDPath: <") +
                       KyvTypes::SDPath + QStringLiteral("> ArcName: ") + Arc_Name);
    NoteHighLightFlg = NoteHighLightFlg || DLLNotes::IsNoteHightlightModule(Arc_Name);
    NoteType = reader.NoteType();
    // Note sets bound for the shared folder go to the user's data folder instead. Images and
    // compiled modules are not moved.
    if (IsNoteSetType(NoteType) && SameText(NotePath, KyvTypes::SDPath)) {
        NotePath = KyvTypes::UDPath;
        WinSys::StartupLog(QStringLiteral("TRestr.ArcLoad: NotePath: <") + NotePath + QStringLiteral("> Changed"));
    }
    bool restored = false;
    QString folder;
    moduleFolder_.clear();
    switch (NoteType) {
    case GRK:
    case HEB:
    case TPC:
    case IMG:
    case NTS: restored = ReadAndCommit(reader, TPlacement::NoteSet, Restore::NoteSpan(NoteType, File_name), {}); break;
    case VSN: {
        folder = AudioRestoreFlg ? NotePath : WithSlash(NotePath + Arc_Name + (accounting ? QStringLiteral(".acc") : QString()));
        // Marks a compiled module that the catalogue will hold. With this set, StagedPath starts
        // the folder empty instead of copying the old one, and Commit demands a version record; it
        // has to be set before ReadAndCommit.
        if (!accounting && !AudioRestoreFlg && IsRegisteredArchive())
            moduleFolder_ = ResolveFolder(folder);
        restored = ReadAndCommit(reader, TPlacement::Folder, 0, folder);
        break;
    }
    default: ErrorRoutine(Msgs::ErrorDamagedBackupArchive, QStringLiteral("Archive ") + file_path +
                                                               QStringLiteral(": unknown archive type"));
    }
    reader.ArcEnd();
    if (!restored) {
        EndStaging(false);
        return false;
    }
    // A client folder or the audio material is no module of the catalogue;
    // a module that does not register is taken out again.
    if (!accounting && !AudioRestoreFlg && !ArcUpdate())
        return RefuseUnregisteredModule();
    // From here on the old files cannot be brought back, which is why registration came first.
    EndStaging(true);
    // A module may bring its own fonts.
    if (NoteType == VSN && !accounting)
        Fonts::FontLoad(folder);
    const bool spelling = Spell::IsSpellingArchive(Arc_Name);
    if (!accounting && !spelling && !Desktop::IsDesktopArchive(Arc_Name))
        BldNotes::DeleteExtraneousNotesetFiles(Arc_Name);
    if (spelling) {
        Spell::UpdateAllSpellingDictionaries();
        BuildServices::BuildSystemDictionaryAndLibraryForModule(Arc_Name);
    }
    return true;
}

// An empty result means refused, and ReadAndCommit then fails the whole archive. The special cases
// come before NotePath because their files belong elsewhere: Internet.Lst goes to the shared
// folder, desktop files and the user's dictionaries to their own. An icon "Book.Png" of the common
// archive becomes Icons/Book.Png.
QString TRestore::InstallTarget(const QString &name) const
{
    if (SameText(name, QLatin1String("Latin")) || SameText(name, QLatin1String("KYVLite")))
        return {};
    if (SameText(name, QLatin1String("Internet.Lst")))
        return KyvTypes::SDPath + QStringLiteral("Internet.Lst");
    if (Desktop::IsDesktopArchive(Arc_Name))
        return Desktop::GetDeskTopPath() + name;
    if (Spell::IsSpellingUserArchive(Arc_Name))
        return Spell::GetUserSpellDictionaryPath() + name;
    // An icon packed at the top of the archive goes into the icon folder; one
    // packed inside that folder already keeps its place.
    if (IsProgramIcon(Arc_Name, name) && !name.startsWith(QLatin1String("Icons/"), Qt::CaseInsensitive))
        return NotePath + QStringLiteral("Icons/") + name;
    return NotePath + name;
}

// Makes the folders above Target, outermost first, as mkdir() needs the parent to exist. A folder
// is added to Made as soon as it exists, so after a failure halfway Made still names what Discard
// has to remove, and folders that were there before are not in it.
bool TRestore::MakeFoldersFor(const QString &target, QStringList &made)
{
    QStringList missing;
    for (QString folder = QFileInfo(target).path(); !QFileInfo(folder).exists(); folder = QFileInfo(folder).path())
        missing.prepend(folder);
    for (const QString &folder : std::as_const(missing)) {
        // errno says why for the caller's message.
        if (::mkdir(QFile::encodeName(folder).constData(), 0777) != 0)
            return false;
        made.append(folder);
    }
    return true;
}

// The order matters: files first, then the staging folders, then the folders made for this restore
// from the innermost out, since rmdir() needs them empty. A folder that something else has filled
// meanwhile stays.
void TRestore::Discard(QList<TPending> &pending, const QStringList &madeFolders)
{
    for (const TPending &file : std::as_const(pending))
        QFile::remove(file.Temp);
    pending.clear();
    EndStaging(false);
    for (auto it = madeFolders.rbegin(); it != madeFolders.rend(); ++it)
        QDir().rmdir(*it);
}

// Finds the folder that is swapped as a whole for Target, with a trailing "/", or nothing when the
// file has to be swapped alone. For Install that is a target outside NotePath, such as
// Internet.Lst when the shared folder is elsewhere.
QString TRestore::UnitFolderOf(const QString &target, TPlacement placement, const QString &folder) const
{
    switch (placement) {
    case TPlacement::Folder: return ResolveFolder(folder);
    case TPlacement::NoteSet: {
        // Each note folder of the set is a folder of its own.
        const QString root = ResolveFolder(NotePath);
        if (!target.startsWith(root))
            return {};
        // With root "/data/", the target "/data/Abc00/g00999" gives the unit "/data/Abc00/";
        // "/data/Abc.Map" has no further slash and is swapped alone.
        const QString first = target.mid(root.size()).section(u'/', 0, 0);
        return first.isEmpty() || !target.mid(root.size()).contains(u'/') ? QString() : root + first + u'/';
    }
    case TPlacement::Install: {
        const QString root = ResolveFolder(NotePath);
        return target.startsWith(root) ? root : QString();
    }
    }
    return {};
}

QString TRestore::StagedOf(const QString &live) const
{
    // Live paths end in "/", so the unit "/data/Abc00/" does not claim a file in "/data/Abc001/".
    // An empty result means that the file is in no staged folder.
    for (const TUnit &unit : units_) {
        if (live.startsWith(unit.Live))
            return unit.Staged + live.mid(unit.Live.size());
    }
    return {};
}

// Returns where Target's new version is to be written, and prepares the unit's staged folder the
// first time a file needs it; later files of the unit reuse it. Returns nothing when a folder
// cannot be made or copied.
QString TRestore::StagedPath(const QString &target, const QString &unit, QStringList &made)
{
    for (const TUnit &known : std::as_const(units_)) {
        if (known.Live == unit)
            return known.Staged + target.mid(unit.size());
    }
    // One staging folder for the units of one parent folder, beside them so
    // that the swap is a rename.
    const QString parent = ParentFolder(unit);
    QString staging;
    for (const QString &folder : std::as_const(stagingFolders_)) {
        if (ParentFolder(folder) == parent)
            staging = folder;
    }
    if (staging.isEmpty()) {
        // MakeFoldersFor makes the folders above a file, so the dummy name "x" stands for a file
        // in Parent.
        if (!MakeFoldersFor(parent + u'x', made))
            return {};
        staging = StagedSwap::MakeStagingFolder(parent, Arc_Name, QStringLiteral("restore"));
        if (staging.isEmpty())
            return {};
        // Listed before the copying starts, so that EndStaging removes the folder even when
        // CloneTree fails halfway; the unit itself is listed after the copy has succeeded.
        stagingFolders_.append(staging);
    }
    const QString staged = staging + QFileInfo(WinSys::UnMakePath(unit)).fileName() + u'/';
    // A compiled module's folder holds what its archive holds, as after an
    // installation; other folders (note folders, the audio material, a
    // client's folder, the program's icons) keep their other files.
    const bool clone = unit != moduleFolder_ && QFileInfo(unit).isDir();
    const bool copied = clone ? StagedSwap::CloneTree(unit, staged) : QDir().mkpath(staged);
    if (!copied)
        return {};
    units_.append({unit, staged});
    return staged + target.mid(unit.size());
}

// Closes the restore: with Keep the swap is accepted, else it is undone. Without a swap, as after
// a failure before Commit got that far, what is left to do is to delete the staging folders. A
// second call finds nothing and does nothing.
void TRestore::EndStaging(bool keep)
{
    if (swap_) {
        if (keep)
            swap_->Finish();
        else
            swap_->Undo();
        swap_.reset();
    }
    for (const QString &folder : std::as_const(stagingFolders_))
        StagedSwap::RemoveEntry(folder);
    stagingFolders_.clear();
    units_.clear();
}

// Decides both the version check in Commit and the registration in ArcUpdate, so a new kind of
// special archive has to be excluded here to escape both.
bool TRestore::IsRegisteredArchive() const
{
    return !BibleFil::IsInstallationModule(Arc_Name) && !Desktop::IsDesktopArchive(Arc_Name) &&
           !Spell::IsSpellingArchive(Arc_Name) && !IsProgramArchive(Arc_Name);
}

// Works in two steps: the loop unpacks the archive entry by entry, then Commit puts the result in
// place. The caller has already read the first header; the loop reads the next one at its end.
// Files in place are not touched until Commit, so a damaged entry, a full disk or a cancel halfway
// costs nothing but the temporary files, which Discard removes along with the folders made for
// them.
bool TRestore::ReadAndCommit(TRestoreArchive &reader, TPlacement placement, int span, const QString &folder)
{
    QList<TPending> pending;
    QStringList made;
    // Files in place that equal the archive's: a module folder built anew
    // takes them over as they are.
    QStringList unchanged;
    bool controlMet = false;
    controlFolder_.clear();
    // Settles what an earlier restore by the same object left open, so that its staged folders are
    // not taken for this archive's.
    EndStaging(true);
    const auto fail = [&](int id, const QString &text) {
        Discard(pending, made);
        ErrorRoutine(id, text);
        return false;
    };
    for (;;) {
        const ArcTypes::TArchive &entry = reader.Archive();
        TPending file;
        QString target;
        switch (placement) {
        case TPlacement::NoteSet:
            // Only the first such name is the control file. A later one goes by its own number
            // like a note.
            if (!controlMet && Restore::IsControlFileName(entry.AName)) {
                controlMet = true;
                file.ControlFile = true;
                // Number 00999 takes the place of the file's own 03000 to find the folder: with
                // span 3000 the file's own number would give folder 3, 00999 gives 0. With span
                // 200 it is 999 / 200 * 2 = folder 8, which ConvertRestoredControlFile may later
                // turn into the first one. The real name is put back afterwards.
                target = Restore::ArcPath(NotePath, Arc_Name, span, entry.AName.left(1) + QStringLiteral("00999"),
                                          NoteType);
                target = WinSys::ExtractFilePath(target) + entry.AName;
                controlFolder_ = WinSys::ExtractFilePath(target);
            } else if (NoteType == NTS && SameText(entry.AName, Arc_Name + QStringLiteral(".Map"))) {
                // The set's map lives beside its note folders: it goes there
                // at once, so that a newer map in place is asked about (and
                // named) as the file it is.
                target = NotePath + entry.AName;
            } else {
                target = Restore::ArcPath(NotePath, Arc_Name, span, entry.AName, NoteType);
            }
            break;
        case TPlacement::Folder: target = folder + entry.AName; break;
        case TPlacement::Install: target = InstallTarget(entry.AName); break;
        }
        if (target.isEmpty())
            return fail(Msgs::ErrorUnableToRestoreBackup,
                        QStringLiteral("Archive ") + file_path + QStringLiteral(": entry <") + entry.AName +
                            QStringLiteral("> refused: no program is installed from an archive"));
        file.Target = Restore::ResolveTarget(target);
        if (placement == TPlacement::Install && IsProgramIcon(Arc_Name, entry.AName))
            file.Replaces = OtherIconForms(file.Target);
        const bool discard = SameText(WinSys::ExtractFileName(file.Target), QLatin1String("Nul"));
        const bool required = !discard && Restore::IsRestoreRequired(file.Target, entry.ASize, quint32(entry.ADateTime));
        if (!required && !discard)
            unchanged.append(file.Target);
        QFile out;
        if (required) {
            const QString unit = UnitFolderOf(file.Target, placement, folder);
            if (!unit.isEmpty()) {
                file.Staged = StagedPath(file.Target, unit, made);
                if (file.Staged.isEmpty())
                    return fail(Msgs::ErrorUnableToRestoreBackup,
                                QStringLiteral("Archive ") + file_path + QStringLiteral(": cannot make a folder beside ") + unit);
            }
            QStringList stagedFolders;
            // Placed beside where the file goes next, so that the later move stays a rename on one
            // file system.
            file.Temp = SafeSave::TempNameBeside(file.Staged.isEmpty() ? file.Target : file.Staged);
            out.setFileName(file.Temp);
            // Folders inside the staging folder are not noted in Made: EndStaging deletes that
            // folder whole.
            if (!MakeFoldersFor(file.Temp, file.Staged.isEmpty() ? made : stagedFolders))
                return fail(Msgs::ErrorUnableToRestoreBackup,
                            QStringLiteral("Archive ") + file_path + QStringLiteral(": the folder of ") + file.Target +
                                QStringLiteral(" cannot be made (") + QString::fromLocal8Bit(std::strerror(errno)) + u')');
            if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
                return fail(Msgs::ErrorUnableToRestoreBackup, QStringLiteral("Archive ") + file_path + QStringLiteral(": ") +
                                                                  file.Target + QStringLiteral(" cannot be written (") +
                                                                  out.errorString() + u')');
            pending.append(file);
        }
        // Runs for skipped entries too, with an empty sink: the reader has to get past their data
        // to reach the next header, and damage it reports in them still fails the restore.
        const bool read = reader.ArcCreate(required ? TRestoreArchive::TSink([&out](const char *data, qint64 count) {
            return out.write(data, count) == count;
        })
                                                    : TRestoreArchive::TSink());
        if (required) {
            // A write the disk cannot take (a full disk) is the target's
            // fault, not the archive's: it is named with the system's reason.
            const bool closed = out.flush() && out.error() == QFileDevice::NoError;
            const QString cause = out.errorString();
            out.close();
            if (!closed)
                return fail(Msgs::ErrorUnableToRestoreBackup, QStringLiteral("Archive ") + file_path + QStringLiteral(": ") +
                                                                  file.Target + QStringLiteral(" could not be written (") +
                                                                  cause + u')');
            // Set after close(), because a later write would move the date. Commit weighs this
            // date against the file in place, and the next restore uses it to see that nothing
            // changed.
            WinSys::SetFileDateTime(file.Temp, quint32(entry.ADateTime));
        }
        if (!read)
            return fail(reader.ErrorText().contains(QLatin1String("CRC")) ? Msgs::ErrorInvalidBackupCRC
                                                                          : Msgs::ErrorDamagedBackupArchive,
                        reader.ErrorText());
        if (CancelFlg)
            return fail(Msgs::ErrorUnableToRestoreBackup, QStringLiteral("Archive ") + file_path + QStringLiteral(": cancelled"));
        if (!reader.MoreEntries())
            break;
        if (!reader.ArcHeader())
            return fail(Msgs::ErrorDamagedBackupArchive, reader.ErrorText());
    }
    // Matters for a compiled module, whose staged folder started empty. If 2 of its 50 files
    // changed, those 2 are staged by now and the other 48 are linked in here; without this the
    // swap would lose them. In a copied folder they exist already, and files outside a staged
    // folder need nothing.
    for (const QString &target : std::as_const(unchanged)) {
        const QString staged = StagedOf(target);
        if (staged.isEmpty() || QFileInfo::exists(staged))
            continue;
        QStringList stagedFolders;
        if (!MakeFoldersFor(staged, stagedFolders) || !StagedSwap::LinkFile(WinSys::ResolveFileName(target), staged))
            return fail(Msgs::ErrorUnableToRestoreBackup, QStringLiteral("Archive ") + file_path +
                                                              QStringLiteral(": cannot keep ") + target);
    }
    if (!Commit(pending)) {
        // Commit has reported why.
        Discard(pending, made);
        return false;
    }
    // Restored holds paths in place, so this runs after the swap. Converting can move the control
    // file to another folder, and the list takes the new path.
    if (placement == TPlacement::NoteSet && controlMet) {
        for (QString &restored : Restored)
            if (Restore::IsControlFileName(WinSys::ExtractFileName(restored)))
                restored = Restore::ConvertRestoredControlFile(restored);
        Restore::CopyModuleDeskTopAndNoteMap(Arc_Name, controlFolder_, NoteType);
    }
    if (placement == TPlacement::NoteSet)
        UserBackup::ModuleUpdatedByRestore(Arc_Name);
    if (placement == TPlacement::Folder && !IOLib::IsOnProgramDisc(folder))
        QFile::remove(WinSys::ResolveFileName(folder + Arc_Name + QStringLiteral(".Map")));
    return true;
}

// One question for the archive: the first newer file with both dates and
// sizes, and how many more there are.
bool TRestore::AskReplaceNewer(const QList<TPending> &pending, const QList<int> &newer)
{
    // Newer holds indexes into Pending and must not be empty. With 3 newer files the text shows
    // the first in full and "2 more newer files".
    const TPending &first = pending.at(newer.first());
    const QString existing = WinSys::ResolveFileName(first.Target);
    if (newer.size() == 1)
        return IOLib::IsFileReplace(QStringLiteral("Restore"), first.Temp, existing);
    const QString text = Language::InstallMessage(37) + QStringLiteral(" <") + existing + QStringLiteral(" (") +
                         IOLib::FileCreationDateString(existing) + QStringLiteral(" Size: ") +
                         QString::number(WinSys::FileLength(existing)) + u'/' +
                         IOLib::FileCreationDateString(first.Temp) + QStringLiteral(" Size: ") +
                         QString::number(WinSys::FileLength(first.Temp)) + QStringLiteral(" )> and ") +
                         QString::number(newer.size() - 1) + QStringLiteral(" more newer files of archive ") + File_name;
    return StandIn::MessageBoxOkCancel(QStringLiteral("Restore"), text);
}

// Goes from questions to the swap in an order that keeps the live files untouched until the last
// step: ask about newer files, move new files into the staged folders or queue them in singles,
// test the module's version record, then swap. False means that the reason is reported and Pending
// is left for Discard; on success Pending is emptied.
bool TRestore::Commit(QList<TPending> &pending)
{
    const bool userDictionary = Spell::IsSpellingUserArchive(Arc_Name);
    QList<std::pair<QString, QString>> singles; // new file (or none) -> live file
    const auto fail = [&](const QString &text) {
        // A merged dictionary copy has a name that Pending does not hold, so Discard would miss
        // it; it is deleted here.
        for (const auto &single : std::as_const(singles))
            QFile::remove(single.first);
        CloseError = true;
        ErrorRoutine(Msgs::ErrorUnableToRestoreBackup, QStringLiteral("Archive ") + file_path + QStringLiteral(": ") + text);
        return false;
    };
    // A newer file that the archive would change is never replaced without
    // consent, except the module's own control file; an identical one stays.
    QList<bool> keepOld(pending.size(), false);
    QList<int> newer;
    for (int i = 0; i < pending.size(); ++i) {
        const TPending &file = pending.at(i);
        const QString existing = WinSys::ResolveFileName(file.Target);
        // Temp carries the date from the archive, so this compares the archive's version with the
        // file in place. A file that is missing, as old or older needs no question.
        if (!QFileInfo(existing).isFile() || IOLib::CompareFileAge(existing, file.Temp, true) <= 0)
            continue;
        if (WinSys::FileCompare(file.Temp, existing, false))
            keepOld[i] = true;
        else if (!file.ControlFile && !existing.contains(QLatin1String("SpellUsr"), Qt::CaseInsensitive))
            newer.append(i);
    }
    if (!newer.isEmpty()) {
        for (const int i : std::as_const(newer))
            KeepDebugCopies(WinSys::ResolveFileName(pending.at(i).Target), pending.at(i).Temp);
        if (!AskReplaceNewer(pending, newer))
            return fail(QStringLiteral("nothing restored: ") + QString::number(newer.size()) +
                        QStringLiteral(" files in place are newer than the archive's (") +
                        WinSys::ResolveFileName(pending.at(newer.first()).Target) + u')');
    }

    // The staged folders take the new files; files outside them wait beside
    // their targets.
    QStringList restored;
    for (int i = 0; i < pending.size(); ++i) {
        const TPending &file = pending.at(i);
        const QString existing = WinSys::ResolveFileName(file.Target);
        const bool exists = QFileInfo(existing).isFile();
        // The staged folder of a compiled module started empty, so the old file is linked into it;
        // a copied folder has it already.
        if (keepOld[i]) {
            QFile::remove(file.Temp);
            if (!file.Staged.isEmpty() && !QFileInfo::exists(file.Staged) && !StagedSwap::LinkFile(existing, file.Staged))
                return fail(QStringLiteral("cannot keep ") + existing);
            continue;
        }
        QString source = file.Temp;
        if (userDictionary && exists) {
            // The user's words are merged into a copy: the old file stays
            // as it is until the swap.
            const QString merged = file.Staged.isEmpty() ? SafeSave::TempNameBeside(file.Target) : file.Staged;
            // QFile::copy() does not overwrite, and a copied staged folder already holds a file of
            // this name.
            QFile::remove(merged);
            if (!QFile::copy(existing, merged))
                return fail(QStringLiteral("cannot copy ") + existing);
            Services::NotesQueries.MergeSpellingDictionary(file.Temp, merged);
            QFile::remove(file.Temp);
            source = merged;
        }
        if (!file.Staged.isEmpty()) {
            // The old file under another spelling of its name goes.
            if (exists && existing != file.Target)
                QFile::remove(StagedOf(existing));
            if (source != file.Staged && !SafeSave::SwapIntoPlace(source, file.Staged))
                return fail(QStringLiteral("cannot write ") + file.Staged + SystemCause());
            for (const QString &other : file.Replaces)
                QFile::remove(StagedOf(other));
        } else {
            singles.append({source, file.Target});
            // On a case-sensitive disk "abc.map" would stay beside the new "Abc.Map". A pair with
            // an empty source tells the swap to take the old file away.
            if (exists && existing != file.Target)
                singles.append({QString(), existing});
            for (const QString &other : file.Replaces)
                singles.append({QString(), other});
        }
        restored.append(file.Target);
    }

    // A compiled module is accepted only with a version record that loads.
    if (!moduleFolder_.isEmpty()) {
        // When no file of the module changed, its folder was not staged, and the version record is
        // tested in the folder in place.
        const QString staged = StagedOf(moduleFolder_);
        const QString module = staged.isEmpty() ? moduleFolder_ : staged;
        TDBControl version;
        if (!version.VersionLoad(module, module))
            return fail(QStringLiteral("the module's version record does not load (") + version.LastLoadError() +
                        QStringLiteral("); the module in place is kept"));
    }

    // The folders go in first, then the single files; all or none. The old
    // ones stay aside until the restore is accepted (EndStaging).
    swap_ = std::make_unique<StagedSwap::TSwap>();
    for (const TUnit &unit : std::as_const(units_))
        swap_->Add(unit.Staged, unit.Live);
    for (const auto &[source, target] : std::as_const(singles))
        swap_->Add(source, target);
    if (!swap_->Swap()) {
        // Taken first: reset() and the removals below can change the last error.
        const QString cause = SystemCause();
        swap_.reset();
        for (const auto &single : std::as_const(singles))
            QFile::remove(single.first);
        CloseError = true;
        Msgs::MessageBox(QStringLiteral("Unable to restore file ") + restored.value(0) + QStringLiteral(" File in use."),
                         MDialog::mtError, {MDialog::mbOK}, QStringLiteral("Restore"));
        LastError = QStringLiteral("Archive ") + file_path + QStringLiteral(": the module could not be put in place") +
                    cause + QStringLiteral("; the module in place is kept");
        return false;
    }
    Restored += restored;
    pending.clear();
    return true;
}

// In developer mode both sides of a replace question are kept in the debug
// folder: name + "_" + archive + "-Original-" and "-Restore-".
void TRestore::KeepDebugCopies(const QString &existing, const QString &temp) const
{
    if (!KyvTypes::Userlevel(ulDeveloper) || debug::DebugFolder().isEmpty())
        return;
    const QString stem = debug::DebugPathAndFileName(WinSys::ExtractFileName(existing)) + u'_' + Arc_Name;
    for (const auto &[from, suffix] : {std::pair{existing, "-Original-"}, std::pair{temp, "-Restore-"}}) {
        const QString copy = stem + QLatin1String(suffix);
        QFile::remove(copy);
        QFile::copy(from, copy);
    }
}

int Restore::DeleteDebugCopies(const QString &archiveName)
{
    const QString folder = debug::DebugFolder();
    if (archiveName.isEmpty() || !KyvTypes::Userlevel(ulDeveloper) || folder.isEmpty())
        return 0;
    // The copies are named file + "_" + archive + "-Original-" or "-Restore-"
    // (KeepDebugCopies), so the file part comes first.
    int deleted = 0;
    const QDir dir(folder);
    for (const char *side : {"-Original-", "-Restore-"}) {
        const QString pattern = QStringLiteral("*_") + archiveName + QLatin1String(side) + u'*';
        for (const QString &name : dir.entryList({pattern}, QDir::Files))
            deleted += QFile::remove(dir.filePath(name)) ? 1 : 0;
    }
    return deleted;
}

// Enters the restored files in the catalogue. True also when there is no catalogue or the archive
// is not one for it. On failure it leaves the reason in LastError for RefuseUnregisteredModule to
// report, and does not save the catalogue. NotePath must be the module's parent folder, since the
// name is added to it here.
bool TRestore::ArcUpdate()
{
    const QString name = Arc_Name;
    const auto &queries = Services::RestoreQueries;
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue || !IsRegisteredArchive())
        return true;
    const QString modulePath = NotePath + name;
    if (NoteType == VSN) {
        if (!queries.UpDateConfiguration(name, WithSlash(modulePath), !DoNotBuildDictionaryAndLibrary)) {
            catalogue->EndAccess();
            LastError = QStringLiteral("Archive ") + (file_path.isEmpty() ? name : file_path) +
                        QStringLiteral(": the module <") + modulePath +
                        QStringLiteral("> does not register (its version record does not load); the module in place is kept");
            return false;
        }
    } else if (IsNoteSetType(NoteType) || NoteType == IMG) {
        // The setters that follow take no module name: they work on the entry this call leaves
        // current, so it has to come first.
        catalogue->AddModuleWithNoteType(name, NoteType);
        catalogue->SetModulePath(modulePath);
        catalogue->SetModuleCodePage(CDPG_English);
        catalogue->SetModuleIndex(0);
        catalogue->SetModuleLanguageCode(lcEnglish);
        if (NoteType == IMG) {
            catalogue->SetModuleCode(mcImages);
            catalogue->SetModuleDBCode(dbBinary);
        } else {
            // Indexed by the note type itself: GRK, HEB and TPC have to be 0, 1 and 2 in
            // TNoteType. NTS is handled before the table is used.
            static const TModuleCode codes[] = {mcGreek, mcHebrew, mcBook};
            catalogue->SetModuleCode(NoteType == NTS ? mcNotes : codes[NoteType]);
            catalogue->SetModuleDBCode(dbText);
            const QString control = catalogue->GetModuleNoteControlFile(NoteType);
            QFile::remove(WinSys::ResolveFileName(catalogue->GetModuleNoteControlPath() + QStringLiteral("t02999")));
            TNoteControl noteControl;
            if (BibleFil::LoadNotesCtl(WinSys::ResolveFileName(control), noteControl))
                catalogue->AddModuleFromNoteControlData(noteControl, modulePath);
            else
                catalogue->SetModuleDate(catalogue->GetTextModuleLastAccessDate());
        }
        catalogue->SetSelected(true);
        Common::AddWindowTabModule(name, false);
    }
    catalogue->EndAccess();
    catalogue->FileSave(KyvTypes::UDPath);
    return true;
}

// A module that did not register is taken out again: the old one comes back
// where there was one, else its unused catalogue entry goes.
bool TRestore::RefuseUnregisteredModule()
{
    // Asked before EndStaging, which drops the swap. If old files were replaced they come back and
    // the catalogue entry is left for them; a module that was new has its entry removed.
    const bool replaced = swap_ && swap_->ReplacedAny();
    EndStaging(false);
    if (!replaced)
        ForgetFailedModule();
    ErrorRoutine(Msgs::ErrorUnableToRestoreBackup, LastError);
    return false;
}

void TRestore::ForgetFailedModule()
{
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue || catalogue->GetModuleHandle() >= 0)
        return;
    {
        const BibleFil::TModuleLookup entry(Arc_Name, BibleFil::TModuleLookup::AnyEntry);
        if (!entry)
            return;
        entry->DeleteEntry(entry->GetModuleHandle());
    }
    catalogue->FileSave(KyvTypes::UDPath);
}

// Installs an archive by name from a folder, with the restore path given by the caller and not
// looked up. During program set-up the catalogue is left alone; otherwise the module is registered
// as in ArcLoad and taken out again when that fails.
bool TRestore::FormInstall(const QString &sourceFolder, const QString &archiveName, const QString &restorePath,
                           bool inProgramSetup)
{
    Arc_Name = archiveName;
    // Commit sets CloseError but does not clear it, so a failure from an earlier call would spoil
    // this one.
    CloseError = false;
    CancelFlg = false;
    const QString source = WithSlash(sourceFolder);
    file_path = WinSys::ResolveFileName(source + archiveName + QStringLiteral(".101"));
    if (!QFileInfo(file_path).isFile())
        file_path = WinSys::ResolveFileName(source + archiveName + QStringLiteral(".801"));
    if (!QFileInfo(file_path).isFile()) {
        LastError = QStringLiteral("Archive ") + source + archiveName + QStringLiteral(": not found");
        return false;
    }
    if (IsRefusedArchive(archiveName)) {
        LastError = QStringLiteral("Archive ") + file_path + QStringLiteral(": refused, no program is installed from an archive");
        WinSys::StartupLog(QStringLiteral("AutoLoad Refused: ") + LastError);
        return false;
    }
    File_name = WinSys::ExtractFileName(file_path);
    NotePath = WithSlash(restorePath);
    TRestoreArchive reader(file_path);
    if (!reader.ArcInit() || !reader.ArcHeader()) {
        ErrorRoutine(Msgs::ErrorDamagedBackupArchive, reader.ErrorText());
        return false;
    }
    NoteType = reader.NoteType();
    // For the path "/data/Abc" a compiled module is unpacked into "/data/Abc/"; note sets and
    // images build their folder names from Arc_Name, so they start from "/data/".
    if (NoteType != VSN)
        NotePath = ParentFolder(restorePath);
    WinSys::StartupLog(QStringLiteral("AutoLoad Restore: ") + source + archiveName + QStringLiteral(" To ") + NotePath);
    bool installed = false;
    moduleFolder_.clear();
    if (IsNoteSetType(NoteType) || NoteType == IMG) {
        installed = ReadAndCommit(reader, TPlacement::NoteSet, Restore::NoteSpan(NoteType, File_name), {});
    } else if (NoteType == VSN) {
        if (IsRegisteredArchive())
            moduleFolder_ = ResolveFolder(NotePath);
        installed = ReadAndCommit(reader, TPlacement::Install, 0, {});
    } else {
        ErrorRoutine(Msgs::ErrorDamagedBackupArchive, QStringLiteral("Archive ") + file_path +
                                                          QStringLiteral(": unknown archive type"));
    }
    reader.ArcEnd();
    NotePath = WithSlash(restorePath);
    // A cancel that arrives after the swap still counts: Installed becomes false and EndStaging
    // below undoes the swap.
    installed = installed && !CloseError && !CancelFlg;
    if (installed && !inProgramSetup) {
        // ArcUpdate adds the name to NotePath, so it needs the parent folder here for a compiled
        // module too.
        NotePath = ParentFolder(restorePath);
        if (!ArcUpdate())
            return RefuseUnregisteredModule();
    }
    EndStaging(installed);
    return installed;
}
