/*
 * Writes backup archives of note sets, whole module folders and client accounts, and clears up
 * what interrupted backups left behind. BackupModule looks the module up and turns the range text
 * into note numbers; ArchiveNoteSet then writes the selected note files, while BackUpVsn and
 * WriteFolder take a folder as a whole. Each writing path follows one order: construct a
 * TBackupArchive, ArcInit, an ArcHeader and ArcCopy pair per file, then Finish, even after a
 * failure or cancel. CancelFlg is looked at between files, and Finish leaves the outcome in
 * Volumes and Error.
 */
#include "install/Backup.h"

#include "engine/ModuleBackupDates.h"
#include "core/MDialog.h"

#include "accessories/Calendar.h"
#include "core/CommonNoteSets.h"
#include "core/IOLibFileDates.h"
#include "core/IOLibSignal.h"
#include "core/KeyRtns.h"
#include "core/KyvTypes.h"
#include "core/SafeSave.h"
#include "core/SafeSaveJournal.h"
#include "core/MsgIds.h"
#include "core/NeighbourServices.h"
#include "core/Msgs.h"
#include "core/WinSysFiles.h"
#include "core/WinSysNames.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "install/BackupArchive.h"
#include "install/InstallServices.h"
#include "bookkeeping/BkSelect.h"
#include "notes/Spell.h"
#include "shell/Desktop.h"
#include "textwin/Audio.h"
#include "install/UserBackup.h"
#include "platform/FindFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>

#include <algorithm>

namespace Backup {

void RecoverBackupFolder(const QString &folder)
{
    const QString path = QDir::cleanPath(folder);
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return;
    // File sets are recovered before the removals below, which might otherwise take staged volumes
    // that a set still needs.
    SafeSave::RecoverFileSets(path);
    // "<archive>.New1nn-<pid>-<n>.$$$": a volume written by a run that ended
    // before its set took its names.
    QStringList prefixes;
    // Captures the part that the volumes of one archive share: "Abc.New101-4242-1.$$$" and
    // "Abc.New102-4242-2.$$$" both give "Abc.New", so one prefix is cleaned once. The wildcard in
    // the listing is looser than this pattern, and a file that fits just the wildcard is left
    // alone.
    static const QRegularExpression staged(QStringLiteral("^(.+\\.New)1\\d\\d-\\d+-\\d+\\.\\$\\$\\$$"));
    for (const QString &name :
         Platform::EntryList(QDir(path), {QStringLiteral("*.New1*.$$$")}, QDir::Files | QDir::Hidden)) {
        const QRegularExpressionMatch match = staged.match(name);
        if (match.hasMatch() && !prefixes.contains(match.captured(1)))
            prefixes.append(match.captured(1));
    }
    for (const QString &prefix : std::as_const(prefixes))
        SafeSave::RemoveDeadRunTemps(path, prefix, false);
    // Such a volume that the start's sweep already kept aside as an
    // interrupted save ("<archive>.New1nn.Interrupted", numbered when taken)
    // belongs to no backup either.
    static const QRegularExpression keptAside(QStringLiteral("^.+\\.New1\\d\\d") + QRegularExpression::escape(SafeSave::kInterruptedSuffix)
                                              + QStringLiteral("(-\\d+)?$"));
    // The pattern is anchored at both ends, so a name such as "Abc.New102.Interrupted-2" is
    // deleted, but one with other text after the suffix stays.
    for (const QString &name : Platform::EntryList(
             QDir(path), {QStringLiteral("*.New1*") + SafeSave::kInterruptedSuffix + u'*'}, QDir::Files | QDir::Hidden))
        if (keptAside.match(name).hasMatch())
            QFile::remove(path + u'/' + name);
}

void RecoverInterruptedBackups()
{
    // Backups may lie in folders the user chose earlier, so the entries kept under ksBackupRestore
    // are cleaned along with the user data folder. Paths are compared after cleanPath, so a folder
    // listed twice, or once with a trailing slash, is handled once.
    QStringList folders{KyvTypes::UDPath};
    folders += KeyRtns::KeyStack(ksBackupRestore);
    QStringList done;
    for (const QString &folder : std::as_const(folders)) {
        const QString path = QDir::cleanPath(folder.trimmed());
        if (path.isEmpty() || done.contains(path))
            continue;
        done.append(path);
        RecoverBackupFolder(path);
    }
}

namespace {

// Verses are numbered straight through the Bible, so 23145 is the last of the Old Testament and
// 23146 the first of the New.
constexpr int kOldTestamentVerses = 23145;
constexpr int kBibleVerses = 31102;

struct TDefault {
    QString Module;
    bool AutoSelect = false;
};

// The one shared default, created at first use, so it does not depend on the order in which static
// objects are set up.
TDefault &Default()
{
    static TDefault value;
    return value;
}

// Callers join file names straight onto the result; an empty folder stays empty, so it can still
// be told from the root.
QString WithSlash(const QString &folder) { return folder.isEmpty() || folder.endsWith(u'/') ? folder : folder + u'/'; }

// The folder of an active catalogue entry, empty when there is none.
QString ActiveModulePath(const QString &abbr)
{
    const BibleFil::TModuleLookup entry(abbr);
    return entry ? entry->GetModulePath() : QString();
}

bool SameName(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Every file below Folder, named relative to it, in ordinal order.
QStringList FilesBelow(const QString &folder)
{
    // Directory iteration has no fixed order, so the names are sorted to give the same file order
    // in the archive each time. Hidden files and those in nested folders are included.
    QStringList names;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        names.append(QDir(folder).relativeFilePath(it.next()));
    std::sort(names.begin(), names.end());
    return names;
}

// The number of a numbered note file: characters 2-6 of its name.
int NoteNumber(const QString &name)
{
    // "A00123.xyz" gives 123. A name without digits there gives -1, which lies below a range
    // starting at 0 or more and so is not selected.
    bool ok = false;
    const int n = name.mid(1, 5).toInt(&ok);
    return ok ? n : -1;
}

// The folder is on the same volume as the note set.
bool AllowBackupOnSameDrive(const QString &sourceFolder, const QString &targetFolder, const QString &caption)
{
    const QStorageInfo source(sourceFolder);
    const QStorageInfo target(targetFolder);
    // When either volume cannot be determined the backup goes on without a question; the user is
    // asked just when both are known to be the same.
    if (!source.isValid() || !target.isValid() || source.rootPath() != target.rootPath())
        return true;
    return Msgs::MessageBox(QStringLiteral("Backup onto same drive: ") + target.rootPath() + u'?', MDialog::mtConfirmation,
                            {MDialog::mbYes, MDialog::mbNo}, caption);
}

// The module's desktop travels in its note folder (the restore puts it back
// in the desktop folder): a copy is made there for the backup. The copy made,
// to be removed afterwards; empty when none was made (no desktop, or a file
// of that name already in the note folder, which is archived as it is).
QString CopyNoteSetDeskTop(TNotePtr notePtr, TNoteType noteType, const QString &arcname, const QString &noteFolder)
{
    const QString desktop = Services::Shell.GetDeskTopPathAndFileName(arcname);
    if (desktop.isEmpty() || !QFileInfo(desktop).isFile())
        return QString();
    const QString copy = noteFolder + QFileInfo(desktop).fileName();
    // A file already there is not overwritten, and counts as included in the message below. The
    // empty return keeps the caller from deleting it afterwards.
    const bool there = QFileInfo::exists(copy);
    const bool copied = !there && QFile::copy(desktop, copy);
    // The translation tools' modules carry their working desktop: the user
    // is told whether it went into the backup.
    if (Services::TranslationQueries.IsLanguageTranslationModule(noteType, notePtr) ||
        SameName(arcname, QStringLiteral("_AddStrongsToBible")))
        Msgs::MessageBox(QStringLiteral("Desktop <") + desktop +
                             (copied || there ? QStringLiteral("> Including in Backup.")
                                              : QStringLiteral("> ***NOT*** Including in Backup.")),
                         MDialog::mtInformation, {MDialog::mbOK}, QStringLiteral("Backup Desktop"));
    return copied ? copy : QString();
}

} // namespace

void SetDefaultBackupModule(const QString &name, bool autoSelect)
{
    Default().Module = name;
    Default().AutoSelect = autoSelect;
}

QString DefaultBackupModule() { return Default().Module; }
bool AutoSelectFlag() { return Default().AutoSelect; }

bool IsDefFile(const QString &fileName) { return SameName(QFileInfo(fileName).suffix(), QStringLiteral("Def")); }

bool IsValidBackupPath(const QString &Folder, const QString &Caption)
{
    // Asks for confirmation when the folder is one of the three data folders or lies on the volume
    // that holds the user data; another folder is accepted without a question. The name comparison
    // covers just the data folders themselves, so a folder below them is caught by the volume
    // test.
    const QString folder = WinSys::MakePath(Folder);
    bool main = false;
    for (const QString &own : {KyvTypes::UDPath, KyvTypes::SDPath, KyvTypes::HDPath})
        if (!own.isEmpty() && folder.compare(own, Qt::CaseInsensitive) == 0)
            main = true;
    // The system drive of other systems: the volume that holds the user's data.
    const QStorageInfo target(folder);
    const QStorageInfo data(KyvTypes::UDPath);
    if (!KyvTypes::UDPath.isEmpty() && target.isValid() && data.isValid() && target.rootPath() == data.rootPath())
        main = true;
    if (!main)
        return true;
    return MDialog::MessageDialogRtn(QStringLiteral("Backup path <") + Folder + QStringLiteral("> is on main computer drive. OK?"),
                                     Caption, 0, MDialog::mtConfirmation, {MDialog::mbYes, MDialog::mbNo}) == MDialog::mrYes;
}

// Insists on the full ten characters, so "2024/3/5" is refused: IsFileSelected compares dates as
// text, which works only with leading zeros.
bool IsValidDate(const QString &date)
{
    if (date.size() != 10 || date[4] != u'/' || date[7] != u'/')
        return false;
    int year = 0, month = 0, day = 0;
    return UserBackup::DateToYearMonthDay(date, year, month, day);
}

bool IsFileSelected(const QString &fileName, const QString &name, const QString &fromDate)
{
    // Skipped names stay in the user's folder; they only stay out of the archive.
    if (IOLib::IsBackupFileName(name))
        return false;
    if (fromDate != QLatin1String(kNoDate)) {
        // With year first and zero-padded parts, text order is date order: "2024/03/09" sorts
        // before "2024/03/10". A file written on fromDate itself is selected.
        const QString written = WinSys::FileLastWriteTime(fileName).toString(QStringLiteral("yyyy/MM/dd"));
        if (written < fromDate)
            return false;
    }
    return true;
}

// Converts a range of running verse numbers into the numbers of the note files. On false, low and
// high are left as they were.
bool NoteRangeOfVerses(int first, int last, int &low, int &high)
{
    if (first < 1 || last > kBibleVerses || first > last)
        return false;
    if (first == 1 && last == kBibleVerses) {
        low = first;
        high = last;
        return true;
    }
    const bool oldFirst = first <= kOldTestamentVerses;
    const bool oldLast = last <= kOldTestamentVerses;
    // A range that crosses from the Old into the New Testament would become two separate stretches
    // of note numbers, so it is refused. The whole Bible, handled above, is the exception, as it
    // covers every number in either order.
    if (oldFirst != oldLast)
        return false;
    // Note numbers put the New Testament first: verse 23146 becomes note 1 and verse 31102 becomes
    // 7957. The Old Testament follows, verse 1 becoming 7958 and verse 23145 becoming 31102.
    const int shift = oldFirst ? 7957 : -kOldTestamentVerses;
    low = first + shift;
    high = last + shift;
    return true;
}

// Stands in for a range the user left empty. BackupModule parses it like typed text, so it has to
// be in the form that GetRange reads for that type: verses for NTS, numbers for the others.
QString DefaultRangeText(TNoteType noteType)
{
    switch (noteType) {
    case HEB: return QStringLiteral("1 - 8853");
    case GRK: return QStringLiteral("1 - 5999");
    case TPC: return QStringLiteral("0 - 99997");
    case NTS: return QStringLiteral("ge - re");
    default: return QString();
    }
}

// The two lists must stay in step, since BackupAccount uses a line's position in clients to find
// its folder in paths. Both should arrive empty: names starts empty here and is indexed together
// with paths.
void GetAccountClients(QStringList &paths, QStringList &clients)
{
    // A client is listed as "$" + its folder's name + " - " + its name.
    QStringList names;
    BkSelect::GetAccountClients(BkSelect::AccountPath(), paths, names);
    BkSelect::GetAccountClients(KyvTypes::UDPath, paths, names);
    for (int i = 0; i < names.size(); ++i)
        clients << u'$' + QFileInfo(paths[i].chopped(1)).completeBaseName() + QStringLiteral(" - ") + names[i];
}

TBackupRun::TBackupRun(const QString &targetFolder) : nts_path(WithSlash(targetFolder)) {}

// Must run however the writing ended, because ArcEnd closes the set and tells whether it is
// complete. A message already in Error is kept; otherwise the writer's text is taken, and a writer
// without one means that the run was cancelled.
bool TBackupRun::Finish(TBackupArchive &writer)
{
    const bool complete = writer.ArcEnd();
    Volumes = writer.Volumes();
    if (!complete && Error.isEmpty())
        Error = writer.ErrorText().isEmpty() ? QStringLiteral("the backup was cancelled") : writer.ErrorText();
    return complete;
}

// rangeText belongs to the caller and is changed: it comes back trimmed, or filled with the
// default when it was empty. For modules that are not text, and for VSN, the range is not used and
// the whole folder is archived.
bool TBackupRun::BackupModule(const QString &abbr, QString &rangeText)
{
    TNoteType noteType;
    TNotePtr notePtr;
    bool text;
    int radix;
    {
        // The lookup ends with this block, before the archiving functions open lookups of their
        // own.
        const BibleFil::TModuleLookup entry(abbr, BibleFil::TModuleLookup::AnyEntry);
        if (!entry) {
            Error = abbr + QStringLiteral(" is not in the catalogue");
            return false;
        }
        noteType = entry->GetModuleNoteType();
        notePtr = entry->GetModuleNotePtr();
        text = entry->GetModuleDBCode() == dbText;
        radix = entry->GetModuleRadix();
    }
    if (!text || noteType == VSN)
        return BackUpVsn(abbr);
    rangeText = rangeText.trimmed();
    if (rangeText.isEmpty())
        rangeText = DefaultRangeText(noteType);
    int low = 0, high = 0;
    switch (noteType) {
    case GRK:
    case HEB:
    case TPC: {
        const int id = noteType == TPC ? Msgs::ErrorInvalidTopicRange : Msgs::ErrorInvalidDefinitionRange;
        if (DLLCalls::GetRange(noteType, notePtr, rangeText, low, high) != 0) {
            Error = Msgs::ErrMsgRtn(id, rangeText);
            return false;
        }
        break;
    }
    case NTS: {
        int first = 0, last = 0;
        // The user gives verses of the current Bible version; GetRange makes them running verse
        // numbers, and NoteRangeOfVerses makes those note numbers. Either step can refuse the
        // range, with the same message.
        if (DLLCalls::GetRange(VSN, KyvTypes::CurrentBibleVersion, rangeText, first, last) != 0 ||
            !NoteRangeOfVerses(first, last, low, high)) {
            Error = Msgs::ErrMsgRtn(Msgs::ErrorInvalidModuleRange, rangeText);
            return false;
        }
        if (radix == 0) {
            Error = Msgs::ErrMsgRtn(Msgs::ErrorMissingNoteMapFile, abbr);
            return false;
        }
        break;
    }
    default: return false; // images and other kinds are not backed up
    }
    return ArchiveNoteSet(noteType, notePtr, low, high);
}

bool TBackupRun::ArchiveNoteSet(TNoteType noteType, TNotePtr notePtr, int low, int high)
{
    QString arcname, noteFolder, title;
    bool binary = false;
    int radix = 0;
    {
        const BibleFil::TModuleLookup entry(noteType, notePtr);
        if (!entry)
            return false;
        arcname = entry->GetModuleAbr();
        binary = entry->GetModuleDBCode() == dbBinary;
        radix = entry->GetModuleRadix();
        noteFolder = entry->GetModuleNoteControlPath();
        title = entry->GetModuleTitle();
    }
    if (binary)
        return BackUpVsn(arcname);
    // Asked before the map and desktop are copied, so that a "No" leaves nothing in the note
    // folder to clear up.
    if (!AllowBackupOnSameDrive(noteFolder, nts_path, QStringLiteral("Backup")))
        return false;

    // The note map travels in the note folder; only the copy made here goes again.
    QString mapCopy;
    if (noteType == NTS) {
        // The map lies beside the note folder: for "/d/X/" and archive name "Abc" it is
        // "/d/Abc.Map". A map already in the folder is not replaced, and mapCopy then stays empty
        // so that it is not deleted later.
        const QString map = WinSys::ExtractFilePath(noteFolder.chopped(1)) + arcname + QStringLiteral(".Map");
        const QString copy = noteFolder + arcname + QStringLiteral(".Map");
        if (QFileInfo::exists(map) && !QFileInfo::exists(copy) && QFile::copy(map, copy))
            mapCopy = copy;
    }

    const QString desktopCopy = CopyNoteSetDeskTop(notePtr, noteType, arcname, noteFolder);

    // Taken after the two copies are made, so that the list can include them.
    const QStringList files = Common::GetNoteFileNames(arcname);
    // A note file may hold a block of notes, so low is rounded down to a multiple of radix: with
    // radix 20 and low 47, start is 40 and a file numbered 40 still passes. The test for radix
    // above 0 also keeps the division from failing.
    const int start = radix > 0 ? (low / radix) * radix : low;
    TBackupArchive writer(nts_path, arcname, Compression, ArchiveTitle.isEmpty() ? title : ArchiveTitle);
    writer.ArcInit();
    bool ok = !files.isEmpty();
    for (int i = 0; ok && i < files.size() && !CancelFlg; ++i) {
        const QString path = WinSys::ExtractFilePath(files[i]);
        const QString name = WinSys::ExtractFileName(files[i]);
        const int type = BibleFil::GetNoteFileType(noteType, name);
        bool eligible = true;
        // The first file of the list and files of other types go in whatever the range is; just
        // the later files of types 1 to 4 are tested by number.
        if (i > 0 && type >= 1 && type <= 4) {
            const int number = NoteNumber(name);
            eligible = start <= number && number <= high;
        }
        if (!eligible || IOLib::IsBackupFileName(name))
            continue;
        // The date counts only for a backup without subfolders; with BackupTextSubdirectories set,
        // files of any age are taken.
        if (!BackupTextSubdirectories && !IsFileSelected(files[i], name, FromDate))
            continue;
        // A file's header must come directly before its data. If the header fails the copy is not
        // tried, and ok ends the loop.
        ok = writer.ArcHeader(path, name, noteType, radix) && writer.ArcCopy(files[i]);
    }
    if (ok && BackupTextSubdirectories)
        ok = ArchiveBackupTextSubdirectories(noteFolder, writer, noteType);
    if (CancelFlg)
        writer.Cancel();
    const bool complete = Finish(writer);
    // No return stands between making the copies and this loop, so they are removed after a failed
    // or cancelled backup too. The writer is finished first.
    for (const QString &copy : {mapCopy, desktopCopy})
        if (!copy.isEmpty())
            QFile::remove(copy);
    // A cancelled or failed run must not be recorded as a backup, so the dates are set just for a
    // complete set.
    if (complete) {
        UserBackup::ModuleBackedUp(arcname);
        ModuleBackupDates::SetBackupDateForNoteSet(noteType, notePtr);
    }
    return complete;
}

bool TBackupRun::ArchiveBackupTextSubdirectories(const QString &noteFolder, TBackupArchive &writer, TNoteType noteType)
{
    const QStringList folders = QDir(noteFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &folder : folders) {
        for (const QString &name : FilesBelow(noteFolder + folder)) {
            // The stored name keeps the path from the note folder, as in "Pics/a/b.txt", so files
            // of the same name in different subfolders stay apart.
            const QString relative = folder + u'/' + name;
            if (IOLib::IsBackupFileName(name))
                continue;
            if (!writer.ArcHeader(noteFolder, relative, noteType, 0) || !writer.ArcCopy(noteFolder + relative))
                return false;
        }
    }
    return true;
}

// Finds the folder that a name stands for. The order of the tests decides: an active catalogue
// entry comes before the spelling and desktop names, and "Audio" before them all.
bool TBackupRun::BackUpVsn(const QString &noteName)
{
    QString folder, arcName = noteName;
    // Passed on as skipCtl, so spelling and desktop archives leave out files with the suffix Ctl.
    bool wholeFolderKind = false;
    if (SameName(noteName, QStringLiteral("Audio"))) {
        folder = Audio::GetAudioPath();
    } else if (const QString modulePath = ActiveModulePath(noteName); !modulePath.isEmpty()) {
        folder = WithSlash(modulePath);
        // The ampersand is dropped from the archive's name alone; the lookup above has used the
        // name with it.
        if (arcName.startsWith(u'&'))
            arcName.remove(0, 1);
    } else if (Spell::IsSpellingArchive(noteName) && !Spell::IsSpellingUserArchive(noteName)) {
        folder = Spell::GetSystemSpellDictionaryPath();
        wholeFolderKind = true;
    } else if (Spell::IsSpellingUserArchive(noteName)) {
        folder = Spell::GetUserSpellDictionaryPath();
        wholeFolderKind = true;
    } else if (Desktop::IsDesktopArchive(noteName) || SameName(noteName, QStringLiteral("Desktops"))) {
        folder = Desktop::GetDeskTopPath();
        wholeFolderKind = true;
    }
    if (folder.isEmpty()) {
        Error = QStringLiteral("TBackup.BackUpVsn: Unknown archive module <") + noteName + u'>';
        IOLib::SignalContinue(Error);
        return false;
    }
    return WriteFolder(WithSlash(folder), arcName, wholeFolderKind,
                       SameName(arcName, QStringLiteral("Spurgeon_MorningEvening")));
}

bool TBackupRun::WriteFolder(const QString &folder, const QString &arcName, bool skipCtl, bool skipMp3)
{
    TBackupArchive writer(nts_path, arcName, Compression, ArchiveTitle.isEmpty() ? arcName : ArchiveTitle);
    writer.ArcInit();
    for (const QString &name : FilesBelow(folder)) {
        if (CancelFlg) {
            writer.Cancel();
            break;
        }
        const QString suffix = QFileInfo(name).suffix();
        if ((skipMp3 && SameName(suffix, QStringLiteral("mp3"))) || (skipCtl && SameName(suffix, QStringLiteral("Ctl"))) ||
            IOLib::IsBackupFileName(name))
            continue;
        // Leaves the loop instead of returning, so that Finish still ends the archive and picks up
        // the writer's error text.
        if (!writer.ArcHeader(folder, name, VSN, 0) || !writer.ArcCopy(folder + name))
            break;
    }
    return Finish(writer);
}

bool TBackupRun::BackupAccount(const QString &line, const QStringList &paths, const QStringList &clients)
{
    // The line must match an entry of clients exactly, as its position there selects the folder; a
    // line not found, or one without a path, ends the call before an archive is begun.
    const int i = int(clients.indexOf(line));
    if (i < 0 || i >= paths.size())
        return false;
    const QString folder = WithSlash(paths[i]);
    // The archive is named by the first word without its "$": "$C12 - Desk" gives "C12". The whole
    // line becomes the title.
    QString arcName = line.section(u' ', 0, 0);
    if (arcName.startsWith(u'$'))
        arcName.remove(0, 1);
    TBackupArchive writer(nts_path, arcName, Compression, line);
    writer.ArcInit();
    // Takes the files directly in the client's folder, hidden ones too, and does not go into
    // subfolders as WriteFolder does.
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &name : names) {
        if (CancelFlg) {
            writer.Cancel();
            break;
        }
        if (IOLib::IsBackupFileName(name))
            continue;
        if (!writer.ArcHeader(folder, name, VSN, 0) || !writer.ArcCopy(folder + name))
            break;
    }
    return Finish(writer);
}

} // namespace Backup
