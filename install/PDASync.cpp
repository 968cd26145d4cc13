/*
 * Puts a module on the device target as a staged copy and takes it off again. CopyDirectory looks
 * the module up, sets moduleRoot_ to a hidden staging folder, copies a compiled module or a text
 * note set into it, and has SwapInModule exchange the result for the old folders. While
 * moduleRoot_ is set, ModuleRoot, CreateModuleFolder and Status work on the staging folder; when
 * it is empty they work on the data root. Fast indexes are also turned into hyper-index pairs by
 * ConvertFastIndex and HyperIndexBytes, and files made for the target are first written to a
 * separate local folder. Failures come back as false, often after the user was asked whether to go
 * on.
 */
#include "install/PDASync.h"

#include "core/CommonNoteSets.h"
#include "core/Fonts.h"
#include "core/IOLibFolders.h"
#include "core/IOLibListings.h"
#include "core/IOLibSignal.h"
#include "core/KyvTypes.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/NeighbourServices.h"
#include "core/SafeSave.h"
#include "core/SafeSaveJournal.h"
#include "core/StrngLst.h"
#include "core/StrngLstFiles.h"
#include "core/WinSysFiles.h"
#include "core/WinSysLog.h"
#include "core/WinSysNames.h"
#include "engine/BibleDat.h"
#include "engine/BibleFil.h"
#include "engine/BibleFilNoteControl.h"
#include "install/PocketPC.h"
#include "install/StagedSwap.h"
#include "shell/DictLib.h"

#include <QDir>
#include <QFileInfo>

namespace PDASync {

// Each hook is given its name as a string; the functions behind them are set separately.
// InstallServiceHooks sets the one that builds the dictionary and library.
TDeviceQueries::TDeviceQueries()
    : ConfiguredTopicModules("Configur.ConfiguredTopicModules"),
      BuildSystemDictionaryAndLibraryPDA("DictLib.BuildSystemDictionaryAndLibraryPDA"),
      LibraryResourceLine("PDAHotsync.LibraryResourceLine")
{
}

// Shared by GetTopicModules and CopyLibraryAndDictionary, which call the hooks at the moment they
// need an answer and keep no copy of it.
TDeviceQueries DeviceQueries;

namespace {

// An entry's length is stored in the low six bits of its OffsetAndLength word, so 63 (2^6 - 1) is
// the largest length that does not spill into the offset.
constexpr int kMaxEntryText = 63;

// A registered list that frees itself.
class TOwnedList {
public:
    explicit TOwnedList(const char *owner) : owner_(QString::fromLatin1(owner)), list_(StrngLst::TStringListCreate(owner_)) {}
    ~TOwnedList() { StrngLst::TStringListFreeAndNil(owner_, list_); }
    TOwnedList(const TOwnedList &) = delete;
    TOwnedList &operator=(const TOwnedList &) = delete;
    // Gives a reference to the list for calls that take one; the list stays owned by this object
    // and ends with its scope, so the reference must not be kept longer.
    TStringList &operator*() const { return *list_; }
    TStringList *operator->() const { return list_; }

private:
    // Must stay declared before list_: members are initialised in the order of their declaration,
    // and list_ is created with owner_ as its argument.
    QString owner_;
    TStringList *list_;
};

// Runs of blanks count as one separator, so the leading blank of an index line does not produce an
// empty first token.
QStringList Tokens(const QString &line) { return line.split(QLatin1Char(' '), Qt::SkipEmptyParts); }

QString WithoutTrailingBlanks(QString text)
{
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

// The entry text of a fast-index line: what follows the number and one
// blank, without a remark in square brackets (and the blank before it).
QString EntryText(const QString &line, const QString &number)
{
    // The 2 stands for one blank before the number and one after it, so the line must open with
    // exactly one blank. For " 12 Aaron [x]" and number "12" the text starts at position 4, the
    // bracket is found at 6 of "Aaron [x]", and the first 5 characters, "Aaron", remain.
    QString text = line.mid(number.size() + 2);
    const qsizetype bracket = text.indexOf(QLatin1Char('['));
    if (bracket >= 0)
        text = text.left(qMax<qsizetype>(bracket - 1, 0));
    // The cut comes last and drops whatever lies beyond the 63rd unit without a message.
    return WithoutTrailingBlanks(text).left(kMaxEntryText);
}

// Writes the lowest byte first by shifting, so the result does not depend on the byte order of the
// machine: 0x01020304 becomes 04 03 02 01.
void AppendInt32(QByteArray &bytes, quint32 value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.append(char((value >> shift) & 0xFF));
}

// Letters, digits and "_" only: anything else could reach outside the
// module's own folders. The reader's own folders are never a module.
bool IsValidAbbreviation(const QString &abr)
{
    if (abr.isEmpty())
        return false;
    // isLetterOrNumber accepts letters and digits of every script, so the test against 127 is what
    // narrows the set to ASCII.
    for (const QChar c : abr)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_')) || c.unicode() > 127)
            return false;
    for (const char *own : {"Bookmarks", "Fonts"})
        if (abr.compare(QLatin1String(own), Qt::CaseInsensitive) == 0)
            return false;
    return true;
}

// The length is compared first, which keeps both at() calls inside the name. For "ABC", "abc07"
// matches, while "ABC7" and "ABCD07" fail on length.
bool IsTwoDigitSuffixOf(const QString &name, const QString &abr)
{
    return name.size() == abr.size() + 2 && name.startsWith(abr, Qt::CaseInsensitive) && name.at(abr.size()).isDigit() &&
           name.at(abr.size() + 1).isDigit();
}

QString FolderOf(const QString &path) { return WinSys::ExtractFilePath(path); }

} // namespace

// ---- file kinds and the hyper-index pair

bool IsFastInd(const QString &file)
{
    const QString name = WinSys::ExtractFileName(file);
    if (name.compare(QLatin1String("t00000"), Qt::CaseInsensitive) == 0)
        return true;
    // The first character is read only after IsNumberedStem has accepted the name.
    return PocketPC::IsNumberedStem(name) && name.at(0).toLower() == QLatin1Char('x');
}

bool IsFileTypeSupported(const QString &file)
{
    const QString extension = WinSys::ExtractFileExt(file);
    return extension.compare(QLatin1String(".wav"), Qt::CaseInsensitive) != 0 &&
           extension.compare(QLatin1String(".mp3"), Qt::CaseInsensitive) != 0;
}

// Replaces the first character whatever it is: "x00012" gives "y00012" and "t00000" gives
// "y00000".
QString HyperIndexName(const QString &fastIndexName) { return QLatin1Char('y') + fastIndexName.mid(1); }

// Reads the lines into parallel lists: Keys and OffsetAndLength get one element each per entry,
// while Text collects the entry texts with no separators. A caller must check Ok before using the
// result, because a refused index still holds the entries read so far.
THyperIndex ConvertFastIndex(const QStringList &lines, const QString &sourceName, qint64 maxText)
{
    THyperIndex index;
    for (int n = 1; n < lines.size(); ++n) {
        const QString &line = lines.at(n);
        if (!line.startsWith(QLatin1Char(' ')))
            break;
        const QStringList tokens = Tokens(line);
        if (tokens.isEmpty())
            continue;
        if (tokens.first() == QLatin1String("$Index")) {
            // The third token is the module name; value(2) yields an empty string when the line
            // has fewer tokens, so a short line still adds an element to Modules.
            index.Modules << tokens.value(2);
            continue;
        }
        bool isNumber = false;
        const qint32 key = tokens.first().toInt(&isNumber);
        // A bad number does not stop the loop, so one run logs all the bad lines it meets. The
        // entry is still stored, with key -1, and Ok = false marks the whole index as refused.
        if (!isNumber) {
            WinSys::StartupLog(QStringLiteral("Error Copying FastIndex Entry No. ") + QString::number(n) + u' ' + line +
                               QStringLiteral(" for file <") + sourceName + u'>');
            index.Ok = false;
        }
        const QString text = EntryText(line, tokens.first());
        // Keeps the total below the limit. With the default of 2^25 the largest offset is
        // 33554431, and 33554431 x 64 + 63 = 2147483647, the largest signed 32-bit value.
        if (index.Text.size() + text.size() >= maxText) {
            WinSys::StartupLog(QStringLiteral("Error Copying FastIndex: the entry texts of <") + sourceName +
                               QStringLiteral("> exceed ") + QString::number(maxText) + QStringLiteral(" characters"));
            index.Ok = false;
            break;
        }
        index.Keys << (isNumber ? key : -1);
        // Must run before the text is appended, because the current size of Text is the new
        // entry's offset. "Aaron" followed by "Abel" gives 0 x 64 + 5 = 5 and then 5 x 64 + 4 =
        // 324. A reader gets the offset back as word / 64 and the length as word % 64.
        index.OffsetAndLength << quint32(index.Text.size() * 64 + text.size());
        index.Text += text;
    }
    return index;
}

// Lays out the count, all keys, all offset words and then the text. The keys and words must be
// equal in number, since the count is taken from Keys alone and the start of the text follows from
// it.
QByteArray HyperIndexBytes(const THyperIndex &index)
{
    QByteArray bytes;
    // The exact final size: two entries with 9 characters of text take 4 + 16 + 18 = 38 bytes.
    bytes.reserve(4 + 8 * index.Keys.size() + 2 * index.Text.size());
    AppendInt32(bytes, quint32(index.Keys.size()));
    for (const qint32 key : index.Keys)
        AppendInt32(bytes, quint32(key));
    for (const quint32 word : index.OffsetAndLength)
        AppendInt32(bytes, word);
    // Written unit by unit, low byte first, so a character outside the basic plane takes two
    // units, matching the lengths counted by QString::size.
    for (const QChar c : index.Text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

// ---- the transfer

TPDATransfer::TPDATransfer(TPDAStatus *status, TStatusTexts texts) : status_(status), texts_(std::move(texts)) {}

// Names are appended to this path directly throughout the unit, so it has to end with a separator.
QString TPDATransfer::DataRoot() { return PocketPC::GetSpecialFolderPath(38); }

QString TPDATransfer::FontsFolder()
{
    // An empty answer means that the target names no fonts folder; the fixed path then takes its
    // place.
    const QString fonts = PocketPC::GetSpecialFolderPath(20);
    return fonts.isEmpty() ? QStringLiteral("/Windows/Fonts/") : fonts;
}

// Without a status object this does nothing. A path inside the staging folder has that prefix
// exchanged for the data root before it is shown.
void TPDATransfer::Status(const QString &prefix, const QString &path)
{
    // The user sees where the file will be, not the staging folder.
    if (status_)
        status_->UpdateStatus(prefix + u' ' +
                              (!moduleRoot_.isEmpty() && path.startsWith(moduleRoot_) ? DataRoot() + path.mid(moduleRoot_.size())
                                                                                      : path));
}

// An empty result means that no folder could be made. Callers test for that and remove the folder
// themselves with StagedSwap::RemoveEntry when they are done.
QString TPDATransfer::StagingFolder()
{
    // The local halves of files made for the target (hyper-index pairs, font
    // map, version record) are written in a hidden folder of their own in
    // the user data folder, named for this run (a killed run's is swept at
    // the next start), and removed after the copy.
    return StagedSwap::MakeStagingFolder(KyvTypes::UDPath, QStringLiteral("PDASync"), QStringLiteral("local"));
}

// Returns the user's answer, not the outcome of the copy: true means go on with the next file.
// Callers therefore set their own result to false before they ask, so going on does not turn a
// failed copy into a success.
bool TPDATransfer::ReportCopyFailure(const QString &name, const QString &source)
{
    Msgs::ErrMsgRtn(Msgs::ErrorPDACopyError, name);
    return Msgs::QueryMessage(Msgs::QueryPDAInstallError, source);
}

// Reports progress during the copy and shows an error box on failure, but does not ask whether to
// go on: CopyControlFile, which uses it, needs both of its files.
bool TPDATransfer::CopyLocalFile(const QString &source, const QString &target)
{
    Status(texts_.CopyStatus, target);
    const bool copied = PocketPC::CopyFileToDevice(source, target, [this](int percent) {
        if (status_)
            status_->SetProgress(percent);
    });
    if (!copied)
        Msgs::ErrMsgRtn(Msgs::ErrorPDACopyError, target);
    return copied;
}

// Returns true only when the module was copied and swapped in. The lookup, the data root and the
// staging folder are settled first, so a failure there ends the call before a module file is
// written.
bool TPDATransfer::CopyDirectory(const QString &abr)
{
    bool found = false;
    QString path;
    TDataBaseType kind = dbText;
    TNoteType noteType = ntUndefined;
    QString moduleAbr;
    bool unicode = false;
    // The values are copied into locals because the lookup object lives only as long as this if
    // statement, while the copy runs after it.
    if (const BibleFil::TModuleLookup entry(abr, BibleFil::TModuleLookup::AnyEntry); entry) {
        found = true;
        path = entry->GetModulePath();
        kind = entry->GetModuleDBCode();
        noteType = entry->GetModuleNoteType();
        moduleAbr = entry->GetModuleAbr();
        unicode = entry->GetModuleUnicode();
    }
    if (!found) {
        IOLib::SignalContinue(QStringLiteral("PDAHotsync.CopyDirectory: Module Not Found: <") + abr + u'>');
        return false;
    }
    // The module is copied whole into a hidden folder beside its place: the
    // reader never lists a module that has only some of its files.
    const QString root = DataRoot();
    if (!PocketPC::CreateDirectory(root)) {
        Msgs::ErrMsgRtn(Msgs::ErrorPDADirectoryError, root);
        return false;
    }
    // From here until it is cleared, moduleRoot_ redirects the folder methods to the staging
    // folder. Its name is made from the catalogue's abbreviation, not from the spelling the caller
    // passed.
    moduleRoot_ = StagedSwap::MakeStagingFolder(root, moduleAbr, QStringLiteral("transfer"));
    if (moduleRoot_.isEmpty()) {
        Msgs::ErrMsgRtn(Msgs::ErrorPDADirectoryError, root);
        return false;
    }
    // Kept in a local because moduleRoot_ is cleared before the folder is removed.
    const QString staging = moduleRoot_;
    // Compiled modules have one folder and are copied file by file; anything else is treated as a
    // note set with numbered folders. The last argument asks for the note map, which NTS sets
    // alone get.
    bool copied = kind == dbBinary ? CopyCompiledModule(WinSys::MakePath(path), moduleAbr, unicode)
                                   : CopyTextModule(path, moduleAbr, unicode, noteType == NTS);
    // The swap is skipped as soon as the copy reported false, even if the user chose to go on
    // after a failed file.
    copied = copied && SwapInModule(moduleAbr, kind != dbBinary);
    // Cleared on success and on failure alike, so that later calls and status lines refer to the
    // data root again.
    moduleRoot_.clear();
    if (!copied)
        WinSys::StartupLog(QStringLiteral("PDAHotsync.CopyDirectory: <") + moduleAbr +
                           QStringLiteral("> not transferred; the reader keeps what it had"));
    // Reached after success and after failure; it takes away the staging folder with whatever is
    // still in it.
    StagedSwap::RemoveEntry(staging);
    return copied;
}

// Within the staging folder only the first path part decides what is cloned: for "ABC00/" below
// moduleRoot_ it is the live folder "ABC00". A live folder that is a symbolic link is not cloned,
// and a folder that already exists in staging is not cloned again.
bool TPDATransfer::CreateModuleFolder(const QString &folder)
{
    // A folder the reader has already starts as a copy of it (second names
    // of its files), so that what did not change is not copied again.
    if (!moduleRoot_.isEmpty() && folder.startsWith(moduleRoot_) && !PocketPC::DirectoryExists(folder)) {
        const QString name = folder.mid(moduleRoot_.size()).section(u'/', 0, 0);
        const QString live = WinSys::ResolveFileName(DataRoot() + name);
        if (!name.isEmpty() && QFileInfo(live).isDir() && !QFileInfo(live).isSymLink() &&
            !StagedSwap::CloneTree(live, moduleRoot_ + name))
            return false;
    }
    return PocketPC::CreateDirectory(folder);
}

// Lets the same copy methods serve both cases: during CopyDirectory they write into staging, and
// when called on their own they write straight to the data root.
QString TPDATransfer::ModuleRoot() const { return moduleRoot_.isEmpty() ? DataRoot() : moduleRoot_; }

// Collects all replacements and removals in one swap before anything is moved, so that the old and
// the new folders change together.
bool TPDATransfer::SwapInModule(const QString &abr, bool textModule)
{
    const QString root = DataRoot();
    StagedSwap::TSwap swap;
    // Hidden entries are listed too, so nothing that was staged is left out of the swap.
    QStringList names = QDir(moduleRoot_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString &name : std::as_const(names))
        swap.Add(moduleRoot_ + name, WinSys::ResolveFileName(root + name));
    if (textModule) {
        // Note folders of the old set that the new one does not have would
        // make a set of both.
        QStringList folders;
        IOLib::GetDirectoryNames(root + u'*', folders);
        for (const QString &folder : std::as_const(folders)) {
            bool staged = false;
            for (const QString &name : std::as_const(names))
                staged = staged || name.compare(folder, Qt::CaseInsensitive) == 0;
            // An empty first argument means removal with no replacement. If the old set had ABC00
            // to ABC05 and the new one has ABC00 to ABC03, then ABC04 and ABC05 are taken away; so
            // is a plain "ABC" folder, the layout of a compiled module.
            if (!staged && (IsTwoDigitSuffixOf(folder, abr) || folder.compare(abr, Qt::CaseInsensitive) == 0))
                swap.Add({}, root + folder);
        }
    }
    if (!swap.Swap()) {
        Msgs::ErrMsgRtn(Msgs::ErrorPDACopyError, root + abr);
        return false;
    }
    // Called only once Swap has succeeded; after a failed swap the method returns without it.
    swap.Finish();
    return true;
}

// Copies all files of the folder into one target folder named after the abbreviation. A false
// result has two forms: an early return when the user stops, or the remaining files copied with
// the failure remembered.
bool TPDATransfer::CopyCompiledModule(const QString &folder, const QString &abr, bool unicode)
{
    QStringList names;
    IOLib::GetFileNames(folder + u'*', names);
    const QString target = ModuleRoot() + abr + u'/';
    Status(texts_.CopyStatus, target);
    if (!CreateModuleFolder(target)) {
        Msgs::ErrMsgRtn(Msgs::ErrorPDADirectoryError, target);
        return false;
    }
    bool result = true;
    for (const QString &name : std::as_const(names)) {
        // Audio files are passed over silently and do not count as failures.
        if (!IsFileTypeSupported(name))
            continue;
        const QString source = folder + name;
        if (IsFastInd(name)) {
            // The fast index itself is copied unchanged by the conversion.
            if (!CopyFastInd(source, target + name)) {
                result = false;
                if (!ReportCopyFailure(name, source))
                    return false;
            }
        } else if (Fonts::IsTTFont(name)) {
            // Fonts travel only with the Unicode modules that need them.
            if (unicode && !CreateFontMapForPDAModule(folder, target, name))
                return false;
        } else {
            Status(texts_.CopyStatus, target + name);
            if (!PocketPC::CopyFileToDevice(source, target + name)) {
                result = false;
                if (!ReportCopyFailure(name, source))
                    return false;
            }
        }
    }
    return result;
}

// The first name in the list is the control file and is kept out of the loop; the other files keep
// their place relative to the set's parent folder. The version record is made last, and only when
// the loop ended without a failure.
bool TPDATransfer::CopyTextModule(const QString &path, const QString &abr, bool unicode, bool commentary)
{
    const QStringList files = Common::GetNoteFileNames(abr);
    if (files.isEmpty())
        return false;
    // The set's numbered folders lie beside its path; what lies below that
    // folder is the set's own layout. (A name taken from the first place the
    // abbreviation occurs in the path would find it in a parent folder of
    // the same name, such as a home folder "abc" for a set "ABC".)
    const QString home = FolderOf(path);
    bool result = true;
    QString previousFolder;
    // Starts at 1 because entry 0 is the control file, which CopyControlFile turns into the
    // version record.
    for (int i = 1; i < files.size(); ++i) {
        const QString &source = files.at(i);
        // A file outside the parent folder has no relative place on the target, so it is skipped.
        if (!IsFileTypeSupported(source) || !source.startsWith(home))
            continue;
        // With home "/d/", the source "/d/ABC00/t00000" becomes "ABC00/t00000" below the module
        // root.
        const QString target = ModuleRoot() + source.mid(home.size());
        const QString targetFolder = FolderOf(target);
        // Creates a folder when the path changes, not for every file. If the list comes back to an
        // earlier folder, CreateModuleFolder finds it present and does not clone it again.
        if (targetFolder.compare(previousFolder, Qt::CaseInsensitive) != 0) {
            previousFolder = targetFolder;
            if (!CreateModuleFolder(targetFolder)) {
                Msgs::ErrMsgRtn(Msgs::ErrorPDADirectoryError, targetFolder);
                return false;
            }
        }
        const QString name = WinSys::ExtractFileName(source);
        if (Fonts::IsTTFont(name)) {
            if (unicode && !CreateFontMapForPDAModule(FolderOf(source), targetFolder, name)) {
                result = false;
                break;
            }
            continue;
        }
        if (IsFastInd(name)) {
            if (!CopyFastInd(source, target)) {
                result = false;
                if (!ReportCopyFailure(target, source))
                    break;
            }
            // An x file is finished at this point, because CopyFastInd copies the index as well as
            // making its pair. "t00000" goes on to the plain copy below.
            if (name.compare(QLatin1String("t00000"), Qt::CaseInsensitive) != 0)
                continue;
        }
        Status(texts_.CopyStatus, target);
        if (!PocketPC::CopyFileToDevice(source, target)) {
            result = false;
            if (!ReportCopyFailure(target, source))
                break;
        }
    }
    // Without its version record the reader cannot open the set.
    if (result && !CopyControlFile(files.first(), abr))
        result = false;
    // The map's folder is found by going up twice from the control file: "/d/ABC00/" loses its
    // last slash, its parent is "/d/", and the map is "/d/ABC.Map".
    if (result && commentary) {
        // The note map lies beside the numbered folders.
        const QString map = FolderOf(FolderOf(files.first()).chopped(1)) + abr + QStringLiteral(".Map");
        // The map changes both name and place: it goes into the set's 00 folder. A failure fails
        // the module without asking, since no further step follows.
        const QString target = ModuleRoot() + abr + QStringLiteral("00/Index.Dat");
        Status(texts_.CopyStatus, target);
        if (!PocketPC::CopyFileToDevice(map, target)) {
            Msgs::ErrMsgRtn(Msgs::ErrorPDACopyError, target);
            result = false;
        }
    }
    return result;
}

// Skips the copy when the target already holds the same content, as it can when the folder began
// as a clone of the live one.
bool TPDATransfer::CopyPairFile(const QString &local, const QString &target)
{
    if (WinSys::FileCompare(local, PocketPC::CanonicalFileName(target), false))
        return true;
    Status(texts_.CopyStatus, target);
    return PocketPC::CopyFileToDevice(local, target);
}

// Copies the index unchanged and then makes its pair, if it has one. The pair is built in a local
// folder and copied over, so the target does not see a half-written file from the conversion.
bool TPDATransfer::CopyFastInd(const QString &source, const QString &target)
{
    TOwnedList lines("PDASync.CopyFastInd:FastIndex");
    // Loading comes first, so an index that cannot be read fails before the target is touched.
    if (!StrngLst::LoadFromFile(*lines, source))
        return false;
    Status(texts_.CopyStatus, target);
    if (!PocketPC::CopyFileToDevice(source, target)) {
        Msgs::ErrMsgRtn(Msgs::ErrorPDACopyError, source);
        return Msgs::QueryMessage(Msgs::QueryPDAInstallError, source);
    }
    const QString sourceName = WinSys::ExtractFileName(source);
    const QString y = HyperIndexName(sourceName);
    // A pair left from an earlier transfer would send the reader to the
    // entries of the old index: without a new pair it goes.
    const auto removeOldPair = [&] {
        for (const char *extension : {".Dat", ".Ext"})
            PocketPC::DeleteFileOnDevice(FolderOf(target) + y + QLatin1String(extension));
    };
    // The count is tested first because Strings(1) needs a second line. An index without "$Index"
    // there has no pair, which is a normal outcome and returns true.
    if (lines->Count() < 2 || Tokens(lines->Strings(1)).value(0) != QLatin1String("$Index")) {
        removeOldPair();
        return true;
    }
    const THyperIndex index = ConvertFastIndex(lines->ToQStringList(), sourceName);
    // A refused index must not be written: it may hold keys of -1 or lack its last entries.
    if (!index.Ok) {
        removeOldPair();
        return false;
    }
    const QString staging = StagingFolder();
    if (staging.isEmpty()) {
        Msgs::ErrMsgRtn(Msgs::ErrorPDADirectoryError, KyvTypes::UDPath);
        return false;
    }
    const QString localExt = staging + y + QStringLiteral(".Ext");
    const QString localDat = staging + y + QStringLiteral(".Dat");
    bool result = true;
    {
        // The inner block frees the list as soon as the ".Ext" file is saved.
        TOwnedList modules("PDASync.CopyFastInd:Modules");
        modules->SetLines(index.Modules);
        result = StrngLst::SaveToFile(*modules, localExt, true);
    }
    if (result)
        result = SafeSave::ReplaceFile(localDat, HyperIndexBytes(index));
    if (result) {
        const QString targetFolder = FolderOf(target);
        // After a failure the user may still let the second file be tried, but the result stays
        // false.
        for (const QString &local : {localExt, localDat}) {
            const QString name = WinSys::ExtractFileName(local);
            if (!CopyPairFile(local, targetFolder + name)) {
                result = false;
                if (!ReportCopyFailure(name, local))
                    break;
            }
        }
    }
    StagedSwap::RemoveEntry(staging);
    return result;
}

// Copies the font and writes a map that names it. When the font fails, the user decides: No ends
// the module, Yes goes on to write the map.
bool TPDATransfer::CreateFontMapForPDAModule(const QString &sourceFolder, const QString &targetFolder,
                                             const QString &fontFile)
{
    const QString stem = WinSys::ExtractFilePrefix(fontFile);
    if (!CopyFont(sourceFolder, stem) && !Msgs::QueryMessage(Msgs::QueryPDAInstallError, sourceFolder + fontFile))
        return false;
    const QString staging = StagingFolder();
    if (staging.isEmpty()) {
        Msgs::ErrMsgRtn(Msgs::ErrorPDADirectoryError, KyvTypes::UDPath);
        return false;
    }
    const QString local = staging + QStringLiteral("Fonts.Map");
    bool result = true;
    {
        TOwnedList map("PDASync.CreateFontMapForPDAModule:FontMap");
        // For "Abc.ttf" the line reads DefaultFont "Abc"; the stem must equal the name under which
        // CopyFont stores the font.
        map->Add(QStringLiteral("DefaultFont \"") + stem + u'"');
        result = StrngLst::SaveToFile(*map, local, true);
    }
    Status(texts_.CopyStatus, targetFolder + QStringLiteral("Fonts.Map"));
    if (!result || !PocketPC::CopyFileToDevice(local, targetFolder + QStringLiteral("Fonts.Map"))) {
        Msgs::ErrMsgRtn(Msgs::ErrorPDACopyError, QStringLiteral("Fonts.Map"));
        // Here the user's answer becomes the result, so Yes lets the module go on without a new
        // map.
        result = Msgs::QueryMessage(Msgs::QueryPDAInstallError, QStringLiteral("Fonts.Map"));
    }
    StagedSwap::RemoveEntry(staging);
    return result;
}

// The font goes straight to the fonts folder, outside the staged module, so it stays there even if
// the module is not swapped in later.
bool TPDATransfer::CopyFont(const QString &sourceFolder, const QString &stem)
{
    const QString source = WinSys::MakePath(sourceFolder) + stem + QStringLiteral(".ttf");
    const QString fonts = FontsFolder();
    // The font keeps its own name: the reader loads it by the stem that the
    // font map names.
    const QString target = fonts + stem + QStringLiteral(".ttf");
    // Equal size and date count as the same font, which saves the copy when several modules share
    // one.
    if (PocketPC::CompareFileSizeAndDate(source, target))
        return true;
    if (!PocketPC::CreateDirectory(fonts)) {
        Msgs::ErrMsgRtn(Msgs::ErrorPDADirectoryError, fonts);
        return false;
    }
    Status(texts_.CopyStatus, target);
    if (!WinSys::FileCopy(source, target, false)) {
        Msgs::ErrMsgRtn(Msgs::ErrorPDACopyError, source);
        return false;
    }
    return true;
}

// Translates the control file into a version record, saves that locally as "Version.Dat" and
// "Version.Ext", and copies both into the set's 00 folder.
bool TPDATransfer::CopyControlFile(const QString &controlFile, const QString &abr)
{
    TNoteControl control;
    // When the control file cannot be loaded, the record is reset to its defaults and the
    // catalogue fills in title, associated version, abbreviation and code. The other fields keep
    // the defaults.
    if (!BibleFil::LoadNotesCtl(controlFile, control)) {
        BibleFil::InitNotesCtl(control);
        if (const BibleFil::TModuleLookup entry(abr, BibleFil::TModuleLookup::AnyEntry); entry) {
            control.Title = entry->GetModuleTitle();
            control.AssociatedBibleVersion = entry->GetModuleAssociatedBibleVersion();
            control.ModuleAbr = entry->GetModuleAbr();
            control.ModuleCode = entry->GetModuleCode();
        }
    }
    TDBControl version;
    // Must come before the setters, which then overwrite the initial values one by one.
    version.VersionInit();
    version.SetModuleAbr(control.ModuleAbr);
    version.SetFontName(control.FontName);
    version.SetFixedFontName(control.FontName);
    version.SetModuleNoteRadix(quint16(control.Radix));
    version.SetModuleCode(control.ModuleCode);
    version.SetModuleNoteIndex(control.ModuleNoteIndex);
    version.SetAssociatedBibleVersion(control.AssociatedBibleVersion);
    version.SetCodePage(control.CodePage);
    version.SetStrongsNumbersFlg(control.StrongsNumbers);
    version.SetFootNotesFlg(control.FootNotes);
    version.SetAlternateReadingsFlg(control.Variants);
    version.SetLargeDatabaseFlg(control.LargeDatabase);
    version.SetReverseTextFlg(control.ReverseDisplay);
    version.SetCaseSensitiveSearchesFlg(control.CaseSensitive);
    version.SetSmartScrollingFlg(control.SmartScrolling);
    version.SetLanguageCode(control.Language);
    // The New Testament base is set for NTS sets alone; other sets keep what VersionInit left in
    // it.
    if (BibleFil::ModuleCodeToNoteType(control.ModuleCode) == NTS) {
        version.SetTotalVerses(31102);
        version.SetFirstNTVerseBase(23146);
    } else {
        version.SetTotalVerses(99997);
    }
    version.SetAuthor(control.Author);
    version.SetModuleTitle(control.Title);
    version.SetCopyrightHolder(control.CopyrightHolder);
    version.SetCreator(control.Creator);
    version.SetCreationDatePlace(control.CreationDatePlace);
    version.FVersionExt.Categories = control.Categories;

    const QString staging = StagingFolder();
    const QString target = ModuleRoot() + abr + QStringLiteral("00/");
    // The order matters: the staging path is tested before VersionSave uses it, and the target
    // folder is made only once the record has been saved. The first false skips all the remaining
    // steps.
    bool result = !staging.isEmpty() && version.VersionSave(staging) && CreateModuleFolder(target);
    result = result && CopyLocalFile(staging + QStringLiteral("Version.Dat"), target + QStringLiteral("Version.Dat"));
    result = result && CopyLocalFile(staging + QStringLiteral("Version.Ext"), target + QStringLiteral("Version.Ext"));
    if (!staging.isEmpty())
        StagedSwap::RemoveEntry(staging);
    return result;
}

// An abbreviation that the lookup does not find is reported and left out, and so is a module that
// is not of type TPC, though without a message. The names returned are the catalogue's spelling,
// sorted without regard to case.
QStringList TPDATransfer::GetTopicModules()
{
    QStringList modules;
    for (const QString &abr : DeviceQueries.ConfiguredTopicModules()) {
        const BibleFil::TModuleLookup entry(abr);
        if (!entry)
            IOLib::SignalContinue(QStringLiteral("PDASync:GetTopicModules Invalid Module: ") + abr);
        else if (entry->GetModuleNoteType() == TPC)
            modules << entry->GetModuleAbr();
    }
    modules.sort(Qt::CaseInsensitive);
    return modules;
}

bool TPDATransfer::CopyLibraryAndDictionary()
{
    // Must come first: the lookup below finds the library only if it has been built, and a missing
    // entry is taken as a failed build.
    DeviceQueries.BuildSystemDictionaryAndLibraryPDA(GetTopicModules());
    const QString library = PPCLibrary();
    const QString dictionary = PPCDictionary();
    QString libraryPath;
    bool built = false;
    if (const BibleFil::TModuleLookup entry(library, BibleFil::TModuleLookup::AnyEntry); entry) {
        built = true;
        libraryPath = entry->GetModulePath();
    }
    if (!built) {
        IOLib::SignalContinue(QStringLiteral("PDASync.CopyLibraryAndDictionary: The device library and dictionary "
                                             "were not built (a faulty language pack?) <") +
                              library + u'>');
        return false;
    }
    const QString firstNote = libraryPath + QStringLiteral("00/t00000");
    TOwnedList text("PDASync.CopyLibraryAndDictionary:LibraryText");
    // The count guarantees two lines, so inserting at position 2 is in range. The new line starts
    // with a blank because ConvertFastIndex stops at the first line that does not.
    if (StrngLst::LoadFromFile(*text, firstNote) && text->Count() > 1) {
        text->Insert(2, u' ' + DeviceQueries.LibraryResourceLine());
        StrngLst::SaveToFile(*text, firstNote, true);
    }
    // Both copies run before the results are combined, so a failed library does not keep the
    // dictionary from being copied.
    const bool libraryCopied = CopyDirectory(library);
    const bool dictionaryCopied = CopyDirectory(dictionary);
    return libraryCopied && dictionaryCopied;
}

// ---- removal

bool TPDATransfer::DeleteDirectoryBinary(const QString &folder)
{
    const QString path = DataRoot() + folder + u'/';
    if (!PocketPC::DirectoryExists(path))
        return true;
    QStringList names;
    PocketPC::ReadFilesOnDevice(path + u'*', names);
    bool result = true;
    for (const QString &name : std::as_const(names)) {
        Status(texts_.DeleteStatus, path + name);
        if (!PocketPC::DeleteFileOnDevice(path + name)) {
            Msgs::ErrMsgRtn(Msgs::ErrorPDADeleteError, name);
            result = false;
        }
    }
    // The folder is removed only when all its listed files went; otherwise it stays with the files
    // that could not be deleted.
    if (result && !PocketPC::DeleteDirectoryOnDevice(path)) {
        Msgs::ErrMsgRtn(Msgs::ErrorPDADeleteError, path);
        result = false;
    }
    return result;
}

// The abbreviation is checked before the target is listed. After that a failure on one file or
// folder is remembered while the rest are still tried.
bool TPDATransfer::DeleteDirectory(const QString &abr)
{
    if (!IsValidAbbreviation(abr)) {
        IOLib::SignalContinue(QStringLiteral("PDAHotsync.DeleteDirectory: Invalid module abbreviation <") + abr + u'>');
        return false;
    }
    const QString root = DataRoot();
    bool result = true;
    // Every entry of the root is listed and matched here, in any letter
    // case, so that nothing but the module's own names is ever touched.
    QStringList files;
    PocketPC::ReadFilesOnDevice(root + u'*', files);
    for (const QString &file : std::as_const(files)) {
        if (file.compare(abr + QStringLiteral(".Map"), Qt::CaseInsensitive) != 0)
            continue;
        Status(texts_.DeleteStatus, root + file);
        if (!PocketPC::DeleteFileOnDevice(root + file)) {
            Msgs::ErrMsgRtn(Msgs::ErrorPDADeleteError, file);
            result = false;
        }
    }
    QStringList folders;
    IOLib::GetDirectoryNames(root + u'*', folders);
    // DeleteDirectoryBinary stands on the left of && so that it runs for every matching folder,
    // even after an earlier one failed.
    for (const QString &folder : std::as_const(folders))
        if (IsTwoDigitSuffixOf(folder, abr) || folder.compare(abr, Qt::CaseInsensitive) == 0)
            result = DeleteDirectoryBinary(folder) && result;
    return result;
}

// The build hook and CopyLibraryAndDictionary both take the name from this function and its
// library twin, so the modules built are the ones copied.
QString PPCDictionary() { return PocketPC::IsSandbox() ? QStringLiteral("KYVDct") : QStringLiteral("PPCDct"); }

QString PPCLibrary() { return PocketPC::IsSandbox() ? QStringLiteral("KYVLib") : QStringLiteral("PPCLib"); }

// Clears the user data folder and then the reader's data root; a place whose path is empty is
// skipped.
void RecoverInterruptedTransfer()
{
    // The fixed local folder of earlier releases: whatever a set journalled
    // there is settled, then the folder goes (it held only copies made for
    // one transfer).
    if (!KyvTypes::UDPath.isEmpty()) {
        const QString legacy = WinSys::MakePath(KyvTypes::UDPath) + QStringLiteral("PDASync.$$$");
        if (QFileInfo(legacy).isDir() && !QFileInfo(legacy).isSymLink()) {
            // Must run before the folder is removed, because the journals it settles lie in that
            // folder. A symbolic link of this name is left alone by the test above.
            SafeSave::RecoverFileSets(legacy);
            if (QDir(legacy).removeRecursively())
                WinSys::StartupLog(QStringLiteral("PDASync: removed the local folder of an interrupted transfer <") +
                                   legacy + u'>');
        }
        StagedSwap::RemoveDeadStagingFolders(KyvTypes::UDPath);
    }
    // A module staged in the reader's folder by a killed transfer: the
    // reader keeps the module it had.
    const QString root = TPDATransfer::DataRoot();
    if (!root.isEmpty() && QFileInfo(root).isDir())
        StagedSwap::RemoveDeadStagingFolders(root);
}

// Has to run before CopyLibraryAndDictionary, which relies on the build hook.
void InstallServiceHooks()
{
    Services::InstallQueries.IsPocketPCExist.Set(&PocketPC::IsPocketPCExist);
    // The two names are worked out when the hook is called, not when it is installed, so they
    // follow the kind of target in use at that time.
    DeviceQueries.BuildSystemDictionaryAndLibraryPDA.Set([](const QStringList &topics) {
        DictLib::BuildSystemDictionaryAndLibraryPDA(topics, PPCDictionary(), PPCLibrary());
    });
}

} // namespace PDASync
