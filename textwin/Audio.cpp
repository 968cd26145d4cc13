/*
 * Finds a recorded audio Bible, registers it in the module catalogue, plays verses, dictionary
 * words and other sounds through one shared player, and copies or removes the installed recording.
 * The state behind State() ties the parts together: FindAudioPath and InitialAudio settle the
 * folder, ReadVerse loads the control file while AudioControlVersion is -1, then picks the chapter
 * file, works out start and stop, and plays that stretch. Word sounds use tables loaded by
 * FindAudioPath and borrow the same player, so they close the chapter file. InstallServices
 * connects these routines to the rest of the program through hooks.
 */
#include "textwin/Audio.h"

#include "compiler/ConversionTools.h"
#include "core/IOLibDrives.h"
#include "core/IOLibFolders.h"
#include "core/IOLibSignal.h"
#include "core/ModuleBookAccess.h"
#include "core/NeighbourServices.h"
#include "core/SafeSave.h"
#include "core/Services.h"
#include "core/WinSys.h"
#include "core/WinSysLog.h"
#include "core/WinSysNames.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "platform/FileNameResolver.h"
#include "textwin/AudioPlayer.h"
#include "textwin/BmAudio.h"
#include "textwin/TstSound.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace Audio {

namespace {

const QString kAudio = QStringLiteral("Audio");
const QString kScanForAudioCD = QStringLiteral("ScanForAudioCD");
const QString kAuthor = QStringLiteral("Narrated recording");

// Accepts 1, -1 and "true" in any letter case, with blanks around them ignored. An empty or
// missing value, or any other text, counts as false.
bool registryTrue(const QString &value)
{
    const QString v = value.trimmed();
    return v == QLatin1String("1") || v == QLatin1String("-1") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// Folder + Name, the name found whatever its letter case.
QString inFolder(const QString &folder, const QString &name)
{
    return Platform::ResolvePathInFolder(WinSys::UnMakePath(folder), name);
}

// An empty folder answers false without a search, so callers can pass AudioFolder even when no
// recording has been found.
bool fileIn(const QString &folder, const QString &name)
{
    return !folder.isEmpty() && !Platform::FindNameInFolder(WinSys::UnMakePath(folder), name).isEmpty();
}

TBibleCtl *catalogue() { return BibleFil::BibleCtl; }

// The path of the first audio Bible in the catalogue; empty when none.
QString firstAdbPath()
{
    // A successful FindModuleType leaves the catalogue on that module, so each one here is paired
    // with EndAccess once the fields are read. A failed find returns without it.
    TBibleCtl *ctl = catalogue();
    if (!ctl || !ctl->FindModuleType(ADB, 0))
        return QString();
    const QString path = ctl->GetModulePath();
    ctl->EndAccess();
    return path;
}

bool underWine() { return Services::Install.IsWine(); }

void hideFloating()
{
    Services::TextWindowQueries.HideAllFloatingWindows(QStringLiteral("Audio"));
}

// The flag that IsAudioActive reports and the hook change together; setting only one would let the
// two disagree. Callers must pair true with false on the way out.
void setBusy(bool busy)
{
    State().AudioActive = busy;
    Hooks().SetBusy(busy);
}

// A volume root holding Folder with a file matching Pattern; empty when none.
QString searchVolumes(const QStringList &folderPath, const QString &pattern)
{
    // Each part of the path is matched whatever its letter case, and the name as found on the disk
    // is appended, so the walk also works on case-sensitive volumes. The result is the matched
    // folder itself, not the root it was found under. The first volume that fits wins.
    const QStringList roots = Hooks().VolumeRoots();
    for (const QString &root : roots) {
        QString dir = WinSys::UnMakePath(root);
        bool found = true;
        for (const QString &part : folderPath) {
            const QString name = Platform::FindNameInFolder(dir, part);
            if (name.isEmpty()) {
                found = false;
                break;
            }
            dir += QLatin1Char('/') + name;
        }
        if (found && !QDir(dir).entryList({pattern}, QDir::Files).isEmpty())
            return WinSys::MakePath(dir);
    }
    return QString();
}

} // namespace

// The one state object is built on first use and lives to the end of the run. References to it
// stay valid across ResetState, which assigns new contents rather than replacing the object.
TAudioState &State()
{
    static TAudioState state;
    return state;
}

void ResetState() { State() = TAudioState(); }

namespace {

// Fixes the remaining arguments of DirectoryCopyTree so that the hook can be called with just a
// source and a target.
bool CopyTree(const QString &source, const QString &target)
{
    return IOLib::DirectoryCopyTree(source, target, {}, QStringLiteral("*.*"));
}

} // namespace

// These hooks start with working routines, so the code can run before InstallServices has been
// called. SetBusy is given no routine here.
THooks::THooks()
    : VolumeRoots("Audio.VolumeRoots", &IOLib::MountedVolumeRoots),
      MoveToTrash("Audio.MoveToTrash", &WinSys::SysSendToRecycleBin),
      CopyTree("Audio.CopyTree", &Audio::CopyTree)
{
}

THooks &Hooks()
{
    static THooks hooks;
    return hooks;
}

void ResetHooks()
{
    THooks &h = Hooks();
    // The hooks have different types, so the list is spelled out as base pointers; Reset is then
    // called on each through the base. A hook added to THooks has to be added here as well.
    for (Services::THookBase *hook : std::initializer_list<Services::THookBase *>{
             &h.VolumeRoots, &h.MoveToTrash, &h.CopyTree, &h.SetBusy})
        hook->Reset();
}

namespace {

// The program's routines of the audio Bible's hooks, installed by name.
void InstallOwnRoutines()
{
    THooks &h = Hooks();
    h.VolumeRoots.Set(&IOLib::MountedVolumeRoots);
    h.MoveToTrash.Set(&WinSys::SysSendToRecycleBin);
    h.CopyTree.Set(&Audio::CopyTree);
}

} // namespace

// ---- finding and registering

QString GetAudioControlFileName(const QString &folder)
{
    QStringList names = QDir(WinSys::UnMakePath(folder)).entryList({QStringLiteral("*.Ctl")}, QDir::Files);
    // Sorting makes the choice independent of the order in which the disk lists its files. The
    // "Av.Ctl" answer for a folder without control files is only a default name, so the caller
    // still has to check that the file exists.
    std::sort(names.begin(), names.end());
    return names.isEmpty() ? QStringLiteral("Av.Ctl") : names.first();
}

QString GetAudioPath() { return State().AudioFolder; }

// Tries the catalogued folder, or "Audio" under SDPath when there is none; then, if scanning is
// allowed, an "Audio" folder on each volume; then the old layout. It returns the folder but stores
// it in AudioFolder only in the scan branch, so callers assign the result themselves. The tables
// and current file are dropped first, since they belong to the previous folder.
QString FindAudioPath(bool forceScan)
{
    TAudioState &s = State();
    s.AudioControlData.clear();
    s.GreekWordTable.clear();
    s.HebrewWordTable.clear();
    s.AudioCurrentFile.clear();
    QString result;
    if (underWine()) {
        // Nothing is searched under the compatibility layer.
        Services::ShellQueries.IniRegistryWrite(kScanForAudioCD, QStringLiteral("0"));
        s.AudioFolder.clear();
        return result;
    }
    QString candidate = firstAdbPath();
    if (candidate.isEmpty())
        candidate = KyvTypes::SDPath + kAudio;
    candidate = WinSys::MakePath(candidate);
    s.AudioControlFileName = GetAudioControlFileName(candidate);
    if (fileIn(candidate, s.AudioControlFileName))
        result = candidate;
    if (result.isEmpty()) {
        // A search of all volumes needs either the caller's force or a true ScanForAudioCD
        // setting. Without one, the function ends here, before the old layout is tried.
        const bool scan = forceScan || registryTrue(Services::ShellQueries.IniRegistryRead(kScanForAudioCD));
        if (!scan) {
            Services::ShellQueries.IniRegistryWrite(kScanForAudioCD, QStringLiteral("0"));
            s.AudioFolder.clear();
            return QString();
        }
        result = searchVolumes({kAudio}, QStringLiteral("*.Ctl"));
        if (!result.isEmpty()) {
            s.AudioControlFileName = GetAudioControlFileName(result);
            // AudioFolder is set before InstallAudioBible because that routine lists the control
            // files through it and does nothing while it is empty.
            s.AudioFolder = result;
            InstallAudioBible();
        }
    }
    // The old layout keeps its control file in SDPath and its recordings on a volume, so the
    // volumes are searched only when that control file is there. AudioControlFileName already
    // holds the default "Av.Ctl" at this point, which is the name loadControlData opens.
    if (result.isEmpty() && fileIn(KyvTypes::SDPath, QStringLiteral("Av.Ctl")))
        result = searchVolumes({QStringLiteral("Ravlen"), QStringLiteral("Resource"), QStringLiteral("Bible")},
                               QStringLiteral("Genesis.001"));
    if (!result.isEmpty()) {
        // A table that fails to load is left empty, which only turns off pronunciation for that
        // language; the folder is still returned.
        LoadWordTable(inFolder(result, QStringLiteral("Greek.Wds")), s.GreekWordTable);
        LoadWordTable(inFolder(result, QStringLiteral("Hebrew.Wds")), s.HebrewWordTable);
    } else {
        Services::ShellQueries.IniRegistryWrite(kScanForAudioCD, QStringLiteral("0"));
        s.AudioFolder.clear();
    }
    return result;
}

// Brings the state back to a known start after the recording may have changed. Version -1 makes
// the next ReadVerse load the control file again, and the mere presence of Adjust.Txt turns on
// time adjustment. Under the compatibility layer the search is skipped and AudioFolder keeps its
// value. The second argument is not used.
void InitialAudio(bool forceScan, const QString &)
{
    TAudioState &s = State();
    if (!underWine())
        s.AudioFolder = FindAudioPath(forceScan);
    s.AudioAdjustTimes = fileIn(s.AudioFolder, QStringLiteral("Adjust.Txt"));
    s.AudioControlVersion = -1;
    s.AudioCurrentFile.clear();
    s.AudioActive = false;
}

QStringList AudioBibleFiles()
{
    const QString folder = State().AudioFolder;
    if (folder.isEmpty())
        return {};
    QStringList names = QDir(WinSys::UnMakePath(folder)).entryList({QStringLiteral("*.Ctl")}, QDir::Files);
    std::sort(names.begin(), names.end());
    return names;
}

// Adds one virtual catalogue entry for each control file in the folder, so AudioFolder must
// already be set. The abbreviation is "Audio" plus the file's prefix: a file KJ.Ctl gives
// "AudioKJ". Without a catalogue or a folder nothing is added.
void InstallAudioBible()
{
    TBibleCtl *ctl = catalogue();
    if (!ctl || !IsAudioBiblePresent())
        return;
    const QString date = ctl->GetModuleLastAccessDate(ADB, 0);
    for (const QString &file : AudioBibleFiles()) {
        const QString abbr = kAudio + WinSys::ExtractFilePrefix(file);
        ctl->AddModuleWithNoteType(abbr, ADB);
        ctl->SetModuleCode(mcAudioBible);
        ctl->SetModuleDBCode(dbVirtual);
        ctl->SetModuleDate(date);
        ctl->SetModulePath(State().AudioFolder);
        ctl->SetModuleTitle(abbr + QStringLiteral(" Audio Valdrune"));
        ctl->SetModuleAuthor(kAuthor);
        ctl->EndAccess();
        WinSys::StartupLog(QStringLiteral("  Dummy-2: Module Added to Bible.Win ") + abbr);
    }
}

// Forgets the folder for this run without touching files or the catalogue. The version goes back
// to -1 with it, so times from the old control file are not used with a recording found later.
void AudioBibleDisable()
{
    State().AudioFolder.clear();
    State().AudioControlVersion = -1;
}

void AudioBibleForceReloadOfControlFile() { State().AudioControlVersion = -1; }

void AudioBibleStartupLog()
{
    for (const QString &line : TstSound::AudioStatus().split(QStringLiteral("\r\n")))
        WinSys::StartupLog(QStringLiteral("Audio: ") + line.trimmed());
}

void InitializationAudio() {}

// Deletes the temporary word clip and closes the player. ResetState comes last because it wipes
// LexiconSoundFile, the only record of which file to delete.
void FinalizationAudio()
{
    TAudioState &s = State();
    s.AudioControlData.clear();
    s.GreekWordTable.clear();
    s.HebrewWordTable.clear();
    if (!s.LexiconSoundFile.isEmpty())
        QFile::remove(s.LexiconSoundFile);
    AudioPlayer::Player().Close();
    ResetState();
}

// ---- queries

bool IsAudioActive() { return State().AudioActive; }
// Asks whether a folder is known, while IsAudioBibleEnabled asks whether the catalogue has an
// audio module. The two can differ, for example after AudioBibleDisable, which clears the folder
// only.
bool IsAudioBiblePresent() { return !State().AudioFolder.isEmpty(); }

bool IsAudioBibleEnabled()
{
    TBibleCtl *ctl = catalogue();
    if (!ctl || !ctl->FindModuleType(ADB, 0))
        return false;
    ctl->EndAccess();
    return true;
}

bool IsAudioBibleModule(const QString &abbreviation) { return abbreviation.compare(kAudio, Qt::CaseInsensitive) == 0; }

// The format is told from the path alone: a folder whose path contains "Audio", in any letter
// case, is new, and an empty path is not. This choice decides where the control file is read, how
// chapter files are named and whether the copy and delete routines will act.
bool IsNewAudioFormat() { return State().AudioFolder.contains(kAudio, Qt::CaseInsensitive); }

bool IsAudioBibleOnSharedHardDrive()
{
    const QString folder = State().AudioFolder;
    // Both sides take the MakePath form so that the comparison is made between whole folder paths.
    // The comparison respects letter case.
    return !folder.isEmpty() && !KyvTypes::SDPath.isEmpty()
        && WinSys::MakePath(folder).startsWith(WinSys::MakePath(KyvTypes::SDPath));
}

bool IsAudioBibleOnCDDrive() { return IsAudioBiblePresent() && IsNewAudioFormat() && !IsAudioBibleOnSharedHardDrive(); }

bool IsAudioLexiconEnabled()
{
    // Entry 0 of a loaded table is the file's header, so a table needs more than one entry before
    // there is a word to pronounce.
    return IsAudioBibleEnabled() && (State().GreekWordTable.size() > 1 || State().HebrewWordTable.size() > 1);
}

bool IsAudioDSPDriversRequired()
{
    const QString folder = State().AudioFolder;
    if (folder.isEmpty())
        return false;
    const QString ravlen = Platform::FindNameInFolder(WinSys::UnMakePath(folder), QStringLiteral("AV_Ravlen"));
    return !ravlen.isEmpty() && !QDir(folder + ravlen).entryList({QStringLiteral("*.wav")}, QDir::Files).isEmpty();
}

bool IsAudioDriversInstalled() { return true; }

bool IsAudioItem(TNoteType noteType) { return noteType == TPC || noteType == NTS; }

// Pads the number to at least five digits: 42 gives "m00042", and 123456 is not cut and gives
// "m123456".
QString GetAudioFilenameForItem(int noteNmbr) { return QStringLiteral("m%1").arg(noteNmbr, 5, 10, QLatin1Char('0')); }

QString GetAudioPathForItem(TNoteType noteType, TNotePtr notePtr, int noteNmbr)
{
    struct TCache {
        TNoteType type = ntUndefined;
        TNotePtr ptr = -1;
        int nmbr = -1;
        QString answer;
    };
    // Remembers the last item asked about, so that IsAudioPresentForItem followed by this function
    // searches the disk once. An empty answer is remembered too: a sound added for the same item
    // is noticed only after another item has been asked for.
    static TCache cache;
    if (!IsAudioItem(noteType))
        return QString();
    if (cache.type == noteType && cache.ptr == notePtr && cache.nmbr == noteNmbr)
        return cache.answer;
    QString answer;
    TBibleCtl *ctl = catalogue();
    if (ctl && ctl->FindModuleType(noteType, notePtr)) {
        const QString folder = ctl->GetModuleNoteControlPath();
        ctl->EndAccess();
        const QString base = GetAudioFilenameForItem(noteNmbr);
        // The order sets the preference: when an item has both files, the .mp3 is used.
        for (const char *ext : {".mp3", ".wav"}) {
            if (fileIn(folder, base + QLatin1String(ext))) {
                answer = inFolder(folder, base + QLatin1String(ext));
                break;
            }
        }
    }
    cache = {noteType, notePtr, noteNmbr, answer};
    return answer;
}

bool IsAudioPresentForItem(TNoteType noteType, TNotePtr notePtr, int noteNmbr)
{
    return !GetAudioPathForItem(noteType, notePtr, noteNmbr).isEmpty();
}

// Both pieces of text may stand anywhere in the full path, so "av" in a folder name is enough.
bool IsAudioAV_MP3Path(const QString &path)
{
    const QString lower = path.toLower();
    return lower.contains(QLatin1String(".mp3")) && lower.contains(QLatin1String("av"));
}

// ---- verses

namespace {

const TModuleBookAccess *currentModule()
{
    return ModuleBookAccess::CurrentModule();
}

// The old recordings named a chapter's file after the first eight letters of
// the book's name, three of them shortened further.
QString oldFormatBookName(int book)
{
    const TModuleBookAccess *module = currentModule();
    QString name = module ? module->GetBooks(book - 1) : QString();
    // The name is cut before it is compared, so the tests below use the cut forms: "Philippians"
    // becomes "Philippi" and is then turned into "philipp".
    name = name.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty).left(8);
    if (name == QLatin1String("Leviticu"))
        return QStringLiteral("levitic");
    if (name == QLatin1String("Psalms"))
        return QStringLiteral("psalm");
    if (name == QLatin1String("Philippi"))
        return QStringLiteral("philipp");
    return name;
}

} // namespace

// Returns the resolved path of the chapter file that holds the verse, or an empty string after
// telling the user which two names were tried. It relies on AudioControlVersion for turning the
// verse number into book and chapter, so the control file has to be loaded first.
QString GetAudioFileName(int verseNo)
{
    const TAudioState &s = State();
    const int book = DLLCalls::ReferenceToBookNumber(VSN, s.AudioControlVersion, verseNo);
    const int chapter = DLLCalls::ReferenceToChapterNumber(VSN, s.AudioControlVersion, verseNo);
    QString first, second;
    if (IsNewAudioFormat()) {
        const TModuleBookAccess *module = currentModule();
        const QString base = s.AudioFolder + WinSys::ExtractFilePrefix(s.AudioControlFileName) + QLatin1Char('/')
            + (module ? module->DefaultBookAbbreviation(book - 1) : QString()) + QString::number(chapter);
        first = base + QStringLiteral(".wav");
        second = base + QStringLiteral(".mp3");
    } else {
        // Adding 1000 and dropping the first digit pads the chapter to three digits: 7 becomes
        // 1007 and then "007", and 119 becomes "119".
        first = s.AudioFolder + oldFormatBookName(book) + QString::number(chapter + 1000).mid(1);
        second = first + QStringLiteral(".mp3");
    }
    for (const QString &candidate : {first, second}) {
        const QString resolved = Platform::ResolveFileName(candidate);
        if (QFileInfo(resolved).isFile())
            return resolved;
    }
    IOLib::SignalContinue(QStringLiteral("Audio:GetAudioFileName - Missing Audio File: <") + first + QStringLiteral("> or <")
                          + second + QStringLiteral(">")
                          + QStringLiteral(" Audio Files not installed correctly or some files are missing.")
                          + QStringLiteral(" Uninstall and reinstall the program to correct the problem."));
    return QString();
}

// Computes where a verse lies within its chapter file by adding up entries of the control data.
// The chapter file must already be open in the player, because the last verse of a chapter takes
// its stop from the player's length. On return lastVerse holds this verse, ready for the next
// call.
void GetStartStopTimeValues(int verseNo, int &lastVerse, qint64 &start, qint64 &stop)
{
    const TAudioState &s = State();
    const QList<qint16> &d = s.AudioControlData;
    const TNotePtr version = s.AudioControlVersion;
    // An index outside the data counts as zero, so short or empty control data gives zero times
    // instead of a read past the end.
    auto value = [&d](int i) -> qint64 { return i >= 0 && i < d.size() ? d.at(i) : 0; };
    const int book = DLLCalls::ReferenceToBookNumber(VSN, version, verseNo);
    const int chapter = DLLCalls::ReferenceToChapterNumber(VSN, version, verseNo);
    // The limit keeps the look at the following verse from going beyond number 31102.
    const bool nextInChapter = verseNo <= 31101
        && DLLCalls::ReferenceToBookNumber(VSN, version, verseNo + 1) == book
        && DLLCalls::ReferenceToChapterNumber(VSN, version, verseNo + 1) == chapter;
    const TModuleBookAccess *module = currentModule();
    const QString bookAbr = module ? module->GetBookAbr(book - 1) : QString();
    const int first = DLLCalls::ReferencePassageToVerseNumber(
        VSN, version, bookAbr + QLatin1Char(' ') + QString::number(chapter) + QStringLiteral(":1"));
    start = 0;
    // The sum starts one entry before the chapter's first verse, and that entry acts as the time
    // before verse 1. With first = 32 and verseNo = 34, start is entries 31, 32 and 33 added
    // together, and stop adds entry 34. If the passage lookup gives no positive number, start
    // stays 0.
    for (int i = first - 1; i <= verseNo - 1 && first > 0; ++i)
        start += value(i);
    if (nextInChapter)
        stop = start + value(verseNo);
    else if (verseNo == BmAudio::kLastVerseLength)
        stop = start + value(BmAudio::kLastVerseLength);
    else if (start <= 0)
        stop = 0;
    else
        stop = AudioPlayer::Player().Length();
    // When reading runs on from the previous chapter, the first verse starts at the beginning of
    // the file, so the stretch before verse 1 is heard too. Coming from verse 31 to a first verse
    // 32, start is 0 while stop remains entry 31 plus entry 32.
    if (verseNo == lastVerse + 1 && verseNo == first)
        start = 0;
    lastVerse = verseNo;
}

// Shifts both times back by the start of the chapter's first verse, so times are measured from
// that verse instead of from the start of the file. If verse 1 starts at 3000 and this verse runs
// from 8000 to 9500, the result is 5000 to 6500.
void AdjustStartStopTimesToZero(int verseNo, int &lastVerse, qint64 &start, qint64 &stop)
{
    int n = verseNo;
    while (n > 1 && DLLCalls::ReferenceToVerseNumber(VSN, KyvTypes::CurrentBibleVersion, n) > 1)
        --n;
    // A separate variable of -1 protects the caller's lastVerse, and since n is at least 1 it also
    // prevents the running-on case, so the true start of verse 1 comes back.
    int ignored = -1;
    qint64 s0 = 0, s0Stop = 0;
    GetStartStopTimeValues(n, ignored, s0, s0Stop);
    start -= s0;
    stop -= s0;
}

namespace {

// Loads the control file on the first verse read; false when it is damaged
// (the audio Bible is then forgotten for the run).
bool loadControlData()
{
    TAudioState &s = State();
    const QString path = IsNewAudioFormat() ? inFolder(s.AudioFolder, s.AudioControlFileName)
                                            : inFolder(KyvTypes::SDPath, s.AudioControlFileName);
    switch (BmAudio::ReadAudioControlFile(path, s.AudioControlData)) {
    case BmAudio::TControlRead::Damaged:
        IOLib::SignalContinue(QStringLiteral("Damaged Autio Control File <") + path + QLatin1Char('>'));
        s.AudioFolder.clear();
        return false;
    case BmAudio::TControlRead::Unopenable:
        WinSys::StartupLog(QStringLiteral("Audio:ReadVerse Unable to open Audio Control Path <") + path
                           + QLatin1Char('>'));
        s.AudioFolder.clear();
        return false;
    case BmAudio::TControlRead::Ok:
        break;
    }
    // The version is set only after a good read; on either failure it stays -1, which marks the
    // control data as not loaded.
    s.AudioControlVersion = catalogue() ? catalogue()->GetModuleDefault(VSN) : 0;
    return true;
}

// Hands the result straight through, so a player call can be wrapped in place and its failure
// logged with the player's own error text.
bool checkPlayer(const QString &operation, bool ok)
{
    if (!ok)
        WinSys::StartupLog(QStringLiteral("Audio: Error: ") + operation + QLatin1Char(' ')
                           + AudioPlayer::Player().ErrorText());
    return ok;
}

bool openChapterFile(const QString &file)
{
    TAudioState &s = State();
    // Verses of one chapter share a file, so the open player is kept while reading moves through
    // the chapter. Code that closes the player must also clear AudioCurrentFile, or this test
    // would skip the needed reopening.
    if (WinSys::CompareFileName(file, s.AudioCurrentFile) == 0)
        return true;
    TAudioPlayer &player = AudioPlayer::Player();
    player.Close();
    s.AudioCurrentFile = file;
    // The old recordings were played from a copy; the copy is made to keep
    // what users of that layout rely on, and the original is what opens.
    if (!IsNewAudioFormat()) {
        const QString copy = KyvTypes::SDPath + QStringLiteral("Audio.wav");
        // QFile::copy does not overwrite an existing file, so the previous copy has to go first.
        QFile::remove(copy);
        if (!QFile::copy(file, copy)) {
            WinSys::StartupLog(QStringLiteral("Audio: Unable to copy Audio File: ") + file);
            s.AudioCurrentFile.clear();
            return false;
        }
    }
    if (!checkPlayer(QStringLiteral("Open"), player.Open(file))) {
        // Clearing the name after a failure makes the next call try to open the file again instead
        // of taking it as already open.
        s.AudioCurrentFile.clear();
        return false;
    }
    return true;
}

} // namespace

// Plays one verse and reports whether that worked. The order matters: control data gives the
// version needed for the file name, and the open file gives the length needed for the times.
// lastVerse is updated when the times are computed, even if playing then fails.
bool ReadVerse(int verseNo, int &lastVerse)
{
    hideFloating();
    if (!IsAudioBibleEnabled()) {
        hideFloating();
        return false;
    }
    TAudioState &s = State();
    TAudioPlayer &player = AudioPlayer::Player();
    if (s.AudioControlVersion == -1 && !loadControlData())
        return false;
    const QString file = GetAudioFileName(verseNo);
    if (file.isEmpty() || !QFileInfo::exists(file)) {
        hideFloating();
        return false;
    }
    if (!openChapterFile(file))
        return false;
    qint64 start = 0, stop = 0;
    GetStartStopTimeValues(verseNo, lastVerse, start, stop);
    // Equal times mean there is nothing to play for this verse. That counts as success, so a
    // caller reading on is not stopped by it.
    if (start == stop)
        return true;
    if (s.AudioAdjustTimes && IsAudioAV_MP3Path(s.AudioCurrentFile))
        AdjustStartStopTimesToZero(verseNo, lastVerse, start, stop);
    setBusy(true);
    const bool played = checkPlayer(QStringLiteral("Play;"), player.Play(start, stop));
    setBusy(false);
    hideFloating();
    return played;
}

// ---- pronunciation and sounds

bool LoadWordTable(const QString &path, QList<TWaveRec> &table)
{
    table.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    auto fail = [&table, &path] {
        table.clear();
        WinSys::StartupLog(QStringLiteral("Audio: Damaged pronunciation file <") + path + QLatin1Char('>'));
        return false;
    };
    if (bytes.size() < 4)
        return fail();
    const quint16 count = qFromLittleEndian<quint16>(bytes.constData());
    // With 2 words the clips start at byte 12; if their lengths are 100 and 50, the file must have
    // at least 162 bytes.
    const qint64 clipsStart = 4 + 4 * qint64(count);
    if (clipsStart > bytes.size())
        return fail();
    // The header is kept as entry 0, so word i is entry i. Its count is stored as a signed number
    // there, so users of the table take the count from size() - 1.
    table.append({qFromLittleEndian<qint16>(bytes.constData()), qFromLittleEndian<quint16>(bytes.constData() + 2)});
    // The sum is 64 bits wide because up to 65535 clips of up to 65535 bytes each would overflow a
    // 32-bit int.
    qint64 clipsEnd = clipsStart;
    for (int i = 0; i < count; ++i) {
        const char *record = bytes.constData() + 4 + 4 * i;
        const TWaveRec rec{qFromLittleEndian<qint16>(record), qFromLittleEndian<quint16>(record + 2)};
        clipsEnd += rec.Length;
        table.append(rec);
    }
    if (clipsEnd > bytes.size())
        return fail();
    return true;
}

void PronounceWord(TNoteType noteType, int key)
{
    const TAudioState &s = State();
    const QList<TWaveRec> *table = noteType == GRK ? &s.GreekWordTable : noteType == HEB ? &s.HebrewWordTable : nullptr;
    if (!table || table->size() < 2)
        return;
    const QString file = inFolder(s.AudioFolder, noteType == GRK ? QStringLiteral("Greek.Wds")
                                                                 : QStringLiteral("Hebrew.Wds"));
    setBusy(true);
    qint64 offset = 4 + 4 * qint64(table->size() - 1);
    // Clip positions are not stored, so every record's length is added whether or not its key
    // matches: in the example of 2 words, the clips lie at 12 and 112. The loop goes on after a
    // match, so several clips with the same key are played one after another.
    for (int i = 1; i < table->size(); ++i) {
        const TWaveRec &rec = table->at(i);
        if (rec.Key == key)
            PronounceLexiconWord(file, offset, rec.Length);
        offset += rec.Length;
    }
    setBusy(false);
}

// Copies a stretch of the file into a sound file of its own and plays it. A stretch that cannot be
// read in full is refused before the player is touched, so an open chapter stays open in that
// case.
bool PronounceLexiconWord(const QString &fileName, qint64 offset, qint64 length)
{
    hideFloating();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(offset))
        return false;
    const QByteArray clip = file.read(length);
    if (clip.size() != length)
        return false;
    TAudioState &s = State();
    // The clip goes through a file so that the one player plays it; the
    // player lets go of the previous clip before the file is replaced.
    TAudioPlayer &player = AudioPlayer::Player();
    player.Close();
    // The chapter file is no longer open, so its name is cleared and the next ReadVerse opens it
    // again.
    s.AudioCurrentFile.clear();
    s.LexiconSoundFile = WinSys::PathCombine(KyvTypes::UDPath, QStringLiteral("Lexicon.MP3"));
    if (!SafeSave::ReplaceFile(s.LexiconSoundFile, clip))
        return false;
    const bool played = player.Open(s.LexiconSoundFile) && player.Play(0, player.Length());
    // Closing after the clip, whether or not it played, releases the file for the next replacement
    // and for removal at shutdown.
    player.Close();
    hideFloating();
    return played;
}

// Treats the whole file as a single clip, so it too is played from the Lexicon.MP3 copy, whatever
// its own extension. A missing file gives false when it cannot be opened.
bool SyncSoundPlayer(const QString &fileName)
{
    return PronounceLexiconWord(fileName, 0, QFileInfo(fileName).size());
}

// ---- the installed copy

namespace {

QString sharedAudioFolder() { return KyvTypes::SDPath + kAudio; }

} // namespace

void DeleteAV_Ravlen_WavFiles()
{
    TAudioState &s = State();
    const QString p = WinSys::ExtractFilePrefix(s.AudioControlFileName);
    WinSys::StartupLog(QStringLiteral("Audio: Deleting ") + p + QStringLiteral(" AudioPath: ") + s.AudioFolder);
    WinSys::StartupLog(QStringLiteral("Audio: Deleting ") + p + QStringLiteral(" AudioContolFile: ")
                       + s.AudioControlFileName);
    // Only this one prefix may go further. An empty prefix would make the folder below the "Audio"
    // folder itself, and an empty SDPath would turn it into a relative path.
    if (p.compare(QLatin1String("AV_Ravlen"), Qt::CaseInsensitive) != 0 || KyvTypes::SDPath.isEmpty())
        return;
    // The old narrated copy lies inside the program's own "Audio" folder:
    // its folder and control file go, nothing outside that folder.
    const QString audio = WinSys::MakePath(sharedAudioFolder());
    const QString folder = audio + p;
    WinSys::StartupLog(QStringLiteral("Audio: Deleting ") + p + QStringLiteral(" Directory: ") + folder);
    const QString resolvedFolder = inFolder(audio, p);
    if (QFileInfo(resolvedFolder).isDir() && !QDir(resolvedFolder).removeRecursively())
        WinSys::StartupLog(QStringLiteral("Audio: Unable to delete ") + resolvedFolder);
    const QString control = audio + p + QStringLiteral(".Ctl");
    WinSys::StartupLog(QStringLiteral("Audio: Deleting ") + p + QStringLiteral(" Control Module: ") + control);
    const QString resolvedControl = inFolder(audio, p + QStringLiteral(".Ctl"));
    if (QFileInfo(resolvedControl).isFile() && !QFile::remove(resolvedControl))
        WinSys::StartupLog(QStringLiteral("Audio: Unable to delete ") + resolvedControl);
    // The deleted recording may have been the one in use, so the search runs again with scanning
    // forced and the state follows whatever is found.
    s.AudioFolder = FindAudioPath(true);
    WinSys::StartupLog(QStringLiteral("Audio: New AudioPath for ") + p + QStringLiteral(": ") + s.AudioFolder);
}

// Installs the recording found by a forced search into "Audio" under SDPath. A recording in the
// old layout, or none at all, is refused before anything is changed. The status callback may be
// empty; otherwise it is told the target once, before copying.
bool CopyAudioBibleToHardDrive(const std::function<void(const QString &)> &status)
{
    TAudioState &s = State();
    s.AudioFolder = FindAudioPath(true);
    if (!IsNewAudioFormat()) {
        WinSys::StartupLog(QStringLiteral("Audio: Path ") + s.AudioFolder + QStringLiteral(" Invalid Format"));
        return false;
    }
    DeleteAV_Ravlen_WavFiles();
    const QString target = sharedAudioFolder();
    WinSys::StartupLog(QStringLiteral("Audio: Copying Audio Files from ") + s.AudioFolder + QStringLiteral(" to ")
                       + target);
    if (status)
        status(target);
    // The copy goes into a new folder beside the target and takes the
    // target's name only when it is whole: a failed copy removes its own
    // folder and nothing else, so an installed recording stays playable.
    const QString staging = target + QStringLiteral(".copying");
    // The steps run from left to right and stop at the first failure, so nothing is copied into a
    // staging folder that was already there.
    bool ok = !QFileInfo::exists(staging) && QDir().mkpath(staging)
        && Hooks().CopyTree(WinSys::UnMakePath(s.AudioFolder), staging);
    if (ok && QFileInfo::exists(target)) {
        const QString old = target + QStringLiteral(".old");
        // The installed folder is moved aside rather than deleted, and moved back if the new one
        // cannot take its name. The old recording is removed only after the swap has succeeded.
        ok = !QFileInfo::exists(old) && QDir().rename(target, old);
        if (ok && !QDir().rename(staging, target)) {
            QDir().rename(old, target);
            ok = false;
        }
        if (ok)
            QDir(old).removeRecursively();
    } else if (ok) {
        ok = QDir().rename(staging, target);
    }
    if (!ok) {
        if (QFileInfo::exists(staging))
            QDir(staging).removeRecursively();
        WinSys::StartupLog(QStringLiteral("Audio: Unable to copy the audio Bible to ") + target);
    } else {
        Services::ShellQueries.IniRegistryWrite(kScanForAudioCD, QStringLiteral("0"));
        // The folder has to point at the new copy before InstallAudioBible lists the control files
        // in it.
        s.AudioFolder = WinSys::MakePath(target);
        InstallAudioBible();
    }
    // Runs after failure as well, because the forced search at the top and the deletion have
    // already changed the state. It also resets the version, so control data is read afresh.
    InitialAudio(false, QStringLiteral("CopyAudioBibleToHardDrive"));
    if (ok) {
        for (const char *name : {"filechk.lst", "filechk.crc", "_CDRomCk.Exe", "_FileChk.Bat"})
            if (fileIn(s.AudioFolder, QLatin1String(name)))
                QFile::remove(inFolder(s.AudioFolder, QLatin1String(name)));
    }
    return ok;
}

// Returns true only when the installed copy has gone to the trash. The state is set up again even
// when the trash refuses, but not on the two early returns, which change nothing.
bool DeleteAudioBibleFromHardDrive()
{
    TAudioState &s = State();
    if (!IsNewAudioFormat())
        return false;
    const QString folder = WinSys::UnMakePath(s.AudioFolder);
    // Only the folder a copy of ours made is removed, and only through the
    // trash: when the trash fails nothing is deleted, and the user is told.
    const QString ours = WinSys::UnMakePath(WinSys::MakePath(sharedAudioFolder()));
    if (WinSys::CompareFileName(folder, ours) != 0) {
        WinSys::StartupLog(QStringLiteral("Audio: Not removed, not the program's copy: ") + folder);
        return false;
    }
    const bool ok = Hooks().MoveToTrash(folder);
    if (!ok) {
        IOLib::SignalContinue(QStringLiteral("The audio Bible could not be moved to the trash; nothing was deleted: ")
                              + folder);
    } else {
        TBibleCtl *ctl = catalogue();
        if (ctl && ctl->FindModuleType(ADB, 0)) {
            ctl->SetModuleHeader(mhInactiveHeader);
            ctl->EndAccess();
        }
        // The catalogue is built again at the next start, without the
        // recording's entries.
        KyvTypes::ReconfigureOnShutDown = true;
    }
    InitialAudio(false, QStringLiteral("DeleteAudioBibleFromHardDrive"));
    return ok;
}

// ---- hooks

void InstallServices()
{
    // The reset must come first: done after the installation, it would take the routines out
    // again. SetBusy is reset but not set here.
    ResetHooks();
    InstallOwnRoutines();
    Services::TextWindowQueries.AsyncSoundPlayer.Set([](const QString &file) { return SyncSoundPlayer(file); });
    Services::TextWindows.InitialAudio.Set(&InitialAudio);
    // A new control file built by the conversion tools is read again on the next verse.
    ConversionTools::Hooks().AudioBibleForceReloadOfControlFile.Set(&AudioBibleForceReloadOfControlFile);
}

} // namespace Audio
