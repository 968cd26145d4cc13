// The files of the current module: opening, memory copies, reads, and the
// start-up checks of a module folder (DoInit).
#include "engine/DLLVrsn.h"

#include "core/IOLibSignal.h"
#include "core/WinSysHandles.h"
#include "core/WinSysNames.h"
#include "engine/DLLSrch.h"
#include "engine/DLLVrsnCheck.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>

using namespace ModuleLayout;

namespace DLLVrsn {

// Every function here works on the record MdsPtr points to, so a module must be current before any
// of them is called. DoInit opens the folder's files in number order, then loads the version
// record, then takes record lengths and counts from the index headers; later steps read what
// earlier ones stored in Kyv, so their order matters. OpenFile settles whether a file is held in
// memory or read through its handle, and DRead serves both kinds. A failing step leaves its reason
// in LastError through Fail, and DoInit keeps the result until ReportDoInitFailure shows it.
TMdsPtr MdsPtr = nullptr;
TCurrentWord CurrentWord;

namespace {

QString LastError;
QSet<QString> ReportedFolders;
// The failure of the last DoInit and its folder, reported once the record
// is closed (ReportDoInitFailure).
int LastResult = diOpened;
QString LastFolder;

// Damaged arises only for the word list, when DetermineTokensType rejects its bytes; failed checks
// of the index files are reported later, through Fail.
enum class TOpenResult { Opened, Missing, CannotOpen, Damaged };

// The assertion acts in debug builds only, so callers must have a current module. The reference
// stays bound to this record even if MdsPtr is changed afterwards.
TKyv &Kyv()
{
    Q_ASSERT(MdsPtr);
    return MdsPtr->Kyv;
}

bool IsCachedFile(int n) { return n == ftTextNdx || n == ftTokens || n == ftXrefNdx || n == ftXrefNdxs; }

// Makes the whole file readable in memory: mapped, or else read into a
// block; false when there is nothing to hold (an empty file), in which case
// the file stays open for seeks.
bool Cache(int n, qint64 size, const QString &path)
{
    TKyv &kyv = Kyv();
    if (size <= 0)
        return false;
    if (kyv.Mapped[size_t(n)].Map(kyv.fps[size_t(n)], size_t(size))) {
        // fromRawData copies nothing: the array points into the mapping and is valid only while
        // Mapped holds it.
        kyv.CachePtr[size_t(n)] = QByteArray::fromRawData(kyv.Mapped[size_t(n)].Data(), size);
        WinSys::F_Close(kyv.fps[size_t(n)]);
        // Marks the handle as gone, so that DLLClose does not close it a second time.
        kyv.fps[size_t(n)] = Platform::kInvalidHandle;
        return true;
    }
    QByteArray block(size, Qt::Uninitialized);
    qint64 done = 0;
    while (done < size) {
        // Reads go in pieces of at most 1 MiB, which keeps the count within an int: a file of 2.5
        // MiB takes two full pieces and one of 524288 bytes.
        const int chunk = int(qMin<qint64>(size - done, 1 << 20));
        const int read = WinSys::F_Read(kyv.fps[size_t(n)], block.data() + done, chunk);
        // Zero counts as a failure too: the file ended before the size taken at opening, and the
        // loop would otherwise never finish.
        if (read <= 0)
            IOLib::Signal(QStringLiteral("DllVrsn:Cache - Cache Read I/O Error. Clean your CD <") + path + QLatin1Char('>'));
        done += read;
    }
    kyv.CachePtr[size_t(n)] = block;
    WinSys::F_Close(kyv.fps[size_t(n)]);
    kyv.fps[size_t(n)] = Platform::kInvalidHandle;
    return true;
}

// A message shown while a module's files are opened lets other windows
// paint, and a window that paints may make another module current (or
// none): the record being opened is made current again before the work
// goes on with it.
void Report(const QString &text)
{
    const TMdsPtr record = MdsPtr;
    IOLib::SignalContinue(text);
    MdsPtr = record;
}

TOpenResult OpenFile(int n, const QString &path)
{
    TKyv &kyv = Kyv();
    // Frees whatever the slot still holds, so that its old handle and mapping are not overwritten
    // and lost.
    DLLClose(n);
    const Platform::FileHandle handle = WinSys::F_Open(path, WinSys::kOpenRead, false);
    if (handle == Platform::kInvalidHandle) {
        kyv.openflg[size_t(n)] = false;
        return QFileInfo::exists(path) ? TOpenResult::CannotOpen : TOpenResult::Missing;
    }
    kyv.fps[size_t(n)] = handle;
    // A null array is what tells DRead to seek in the file; Cache replaces it when it holds the
    // file in memory.
    kyv.CachePtr[size_t(n)] = QByteArray();
    kyv.FileSize[size_t(n)] = qMax<qint64>(Platform::HandleFileSize(handle), 0);
    kyv.FilePath[size_t(n)] = path;
    // Set before the steps that can fail, because DLLClose skips a slot whose flag is off and
    // would leave the handle open.
    kyv.openflg[size_t(n)] = true;
    if (IsCachedFile(n))
        Cache(n, kyv.FileSize[size_t(n)], path);
    if (n == ftTokens && !MdsPtr->TextNdx->DetermineTokensType(kyv.CachePtr[size_t(n)])) {
        Report(QStringLiteral("DLLVrsn.DLLOpen: Corrupted database: ") + path);
        DLLClose(n);
        return TOpenResult::Damaged;
    }
    return TOpenResult::Opened;
}

// Returns the result it was given, so a step can record its reason and leave in one statement.
// With n = -1 no file name is put in front, for reasons that already carry their path.
int Fail(int result, int n, const QString &why)
{
    LastError = (n >= 0 ? Kyv().Folder + FileName(n) + QStringLiteral(": ") : QString()) + why;
    return result;
}

// The module is left as it is and reported unavailable, once per folder and
// session. A file that cannot be opened is reported by the caller, which
// first tries closing other modules.
void ReportFailure(int result, const QString &folder)
{
    // A version record that cannot be loaded shows no message here either; its reason stays
    // available through LastDoInitError.
    if (result == diOpened || result == diVersion || result == diCannotOpen)
        return;
    if (ReportedFolders.contains(folder))
        return;
    // Listed before the message is shown: other windows may paint meanwhile, and a second failure
    // of the same folder must not be reported again.
    ReportedFolders.insert(folder);
    IOLib::SignalContinue(QStringLiteral("DLLVrsn.DoInit Corrupted Database: ") + folder + QStringLiteral(" <") + LastError +
                          QStringLiteral("> The module is unavailable."));
}

// Stops at the first needed file that fails and leaves the files before it open; closing them is
// left to the caller.
int OpenModuleFiles(const QString &folder)
{
    TKyv &kyv = Kyv();
    for (int n = 0; n < FileCount; ++n) {
        kyv.lrecl[size_t(n)] = 0;
        TOpenResult result = OpenFile(n, WinSys::ResolveFileName(folder + FileName(n)));
        // The version file may also go by the name Version.Dat, and only when both fail is the
        // result of the second try reported.
        if (result != TOpenResult::Opened && n == ftVersion)
            result = OpenFile(n, WinSys::ResolveFileName(folder + QStringLiteral("Version.Dat")));
        // This index is optional: without it the module still opens, and ReadStrongsIndexHeader
        // passes over it.
        if (result == TOpenResult::Opened || n == ftXrefNdxs)
            continue;
        switch (result) {
        case TOpenResult::Missing: return Fail(diMissing, n, QStringLiteral("the file is missing"));
        case TOpenResult::Damaged: return Fail(diDamaged, n, QStringLiteral("the file is empty"));
        default: return Fail(diCannotOpen, n, QStringLiteral("the file cannot be opened"));
        }
    }
    return diOpened;
}

int ReadTextIndexHeader()
{
    TKyv &kyv = Kyv();
    const TIndexHeader header = ReadIndexHeader(FileBytes(ftTextNdx));
    kyv.textndxsz = header.Part1Length;
    kyv.LargeTextFileIndex = false;
    switch (header.Form) {
    case ifUnpacked:
        // Unpacked entries are 4 bytes wide when the compile tools version is not 0, else 3, so
        // the version record must be loaded first. CheckTextIndex takes the lengths 3 and 4 to
        // mean this form.
        kyv.lrecl[ftTextNdx] = MdsPtr->Version->CompileToolsVersion() != 0 ? 4 : 3;
        break;
    case ifPacked:
    case ifPackedLarge:
        kyv.lrecl[ftTextNdx] = header.Part1Length;
        // In the large form entries count units of 2 bytes: an entry of 100 stands for byte 200 of
        // Text.Dat.
        kyv.LargeTextFileIndex = header.Form == ifPackedLarge;
        break;
    default:
        return Fail(diDamaged, ftTextNdx, QStringLiteral("unknown index form %1").arg(header.Form));
    }
    QString why;
    // The check reads the record length and the large flag from Kyv, so both must be set by now.
    if (!DLLVrsnCheck::CheckTextIndex(why))
        return Fail(diDamaged, ftTextNdx, why);
    return diOpened;
}

} // namespace

int ReadWordIndexHeader()
{
    TKyv &kyv = Kyv();
    const QByteArrayView file = FileBytes(ftXrefNdx);
    const TIndexHeader header = ReadIndexHeader(file);
    // A packed record holds two parts side by side, the word part first and the Xref.Dat part
    // after it, so its length is their sum.
    kyv.lrecl[ftXrefNdx] = header.Part1Length + header.Part2Length;
    kyv.xrefndxsz = {header.Part1Length, header.Part2Length};
    // The header count is unsigned: 0x80000000 or more would turn negative in indexsize, so it is
    // capped at 2147483647.
    kyv.indexsize = qint32(qMin<quint32>(header.EntryCount(), 0x7FFFFFFF));
    kyv.tokenblksize = 0;
    if (header.Form == ifUnpacked && file.size() >= 2 * XrefIndexRecordSize && file.size() % XrefIndexRecordSize == 0) {
        // The old form: one 7-byte record per word and one after the last.
        kyv.lrecl[ftXrefNdx] = XrefIndexRecordSize;
        // The last record only marks where the last word ends: a file of 21 bytes has 3 records
        // and 2 words.
        kyv.indexsize = qint32(qMax<qint64>(file.size() / XrefIndexRecordSize - 1, 0));
    } else if (header.Form == ifPackedLarge) {
        // The header counts units of 2 bytes: 1024 units give 2048 bytes and pass, 1025 give 2050
        // and are refused. Widening first keeps the doubling from wrapping round.
        const quint64 bytes = 2 * quint64(header.TokenWorkUnits);
        if (bytes > quint64(TokenWorkSize)) {
            Report(QStringLiteral("DLLVrsn.DoInit - Token work area of ") + kyv.FilePath[ftXrefNdx] +
                                  QStringLiteral(" is larger than 2048 bytes: ") + QString::number(bytes));
            return Fail(diTokenWork, ftXrefNdx, QStringLiteral("token work area of %1 bytes").arg(bytes));
        }
        kyv.tokenblksize = qint32(bytes);
    }
    QString why;
    if (!DLLVrsnCheck::CheckWordIndex(why))
        return Fail(diDamaged, ftXrefNdx, why);
    return diOpened;
}

namespace {

int ReadStrongsIndexHeader()
{
    TKyv &kyv = Kyv();
    if (!kyv.openflg[ftXrefNdxs])
        return diOpened;
    const TIndexHeader header = ReadIndexHeader(FileBytes(ftXrefNdxs));
    // Unpacked entries are 3 bytes here whatever the compile tools version, unlike those of the
    // text index.
    kyv.lrecl[ftXrefNdxs] = header.Form == ifUnpacked ? 3 : header.Part1Length;
    QString why;
    if (!DLLVrsnCheck::CheckStrongsIndex(why))
        return Fail(diDamaged, ftXrefNdxs, why);
    return diOpened;
}

// The code of the end-of-record token " +" U+001F: a hot token, else a word; -1 when none.
qint32 FindEndOfRecordMark()
{
    const QString mark = QStringLiteral(" +") + QChar(0x1F);
    const qint32 hot = DLLSrch::HotList(mark);
    if (hot >= 0)
        return hot;
    const TDBControl &version = *MdsPtr->Version;
    // Slots below 5 are left out even if the base is lower: a base of 2 starts the search at 5, a
    // base of 10 at 10.
    for (int slot = qMax(version.HotTokensBase(), 5); slot <= 127; ++slot)
        if (version.GetHotTokens(slot) == mark)
            return slot;
    // This looks among the module's own words, so the word index must have been read before.
    return DLLSrch::FindStoredWord(mark);
}

} // namespace

void ForgetReportedModules() { ReportedFolders.clear(); }

QString LastDoInitError() { return LastError; }

// ---- files

QString ModuleFilePath(int n) { return Kyv().FilePath[size_t(n)]; }

bool DLLOpen(int n, const QString &path) { return OpenFile(n, path) == TOpenResult::Opened; }

// May be called again on a closed slot, which it leaves alone. Views obtained from FileBytes for
// this file must not be used afterwards.
void DLLClose(int n)
{
    TKyv &kyv = Kyv();
    if (!kyv.openflg[size_t(n)])
        return;
    if (kyv.fps[size_t(n)] != Platform::kInvalidHandle)
        WinSys::F_Close(kyv.fps[size_t(n)]);
    // Dropped before the unmapping, since the array may point into the mapping.
    kyv.CachePtr[size_t(n)] = QByteArray();
    kyv.Mapped[size_t(n)].Unmap();
    kyv.fps[size_t(n)] = Platform::kInvalidHandle;
    kyv.openflg[size_t(n)] = false;
}

// Also fits a module whose opening stopped half way, as slots that are not open are skipped.
void DoEnd()
{
    for (int n = 0; n < FileCount; ++n)
        DLLClose(n);
}

namespace {

// A mapped file that another program shortened reads as zeros from then on;
// the module is reported damaged at its next read.
void CheckNotCut(const TKyv &kyv, int n)
{
    if (kyv.Mapped[size_t(n)].Cut()) [[unlikely]]
        SignalDamaged(n, QStringLiteral("DllVrsn:FileBytes"), QStringLiteral("the file was shortened while the module was open"));
}

} // namespace

QByteArrayView FileBytes(int n)
{
    const TKyv &kyv = Kyv();
    CheckNotCut(kyv, n);
    return kyv.CachePtr[size_t(n)];
}

bool FileFits(int n, qint64 offset, qint64 count)
{
    const TKyv &kyv = Kyv();
    // The count is compared with what is left after the offset, because offset + count could
    // overflow. In a file of 100 bytes, offset 90 admits a count of 10 but not 11, and offset 100
    // only a count of 0.
    return kyv.openflg[size_t(n)] && offset >= 0 && count >= 0 && offset <= kyv.FileSize[size_t(n)] &&
           count <= kyv.FileSize[size_t(n)] - offset;
}

void DRead(int n, qint64 count, char *buffer, qint64 offset)
{
    TKyv &kyv = Kyv();
    const QByteArray &block = kyv.CachePtr[size_t(n)];
    if (!block.isNull()) {
        CheckNotCut(kyv, n);
        std::fill(buffer, buffer + count, '\0');
        // Only the part inside the copy is taken: 10 bytes at offset 95 of a 100-byte file give 5
        // bytes and 5 zeros. A negative offset gives zeros alone.
        if (offset >= 0 && offset < block.size())
            std::copy_n(block.constData() + offset, qMin(count, block.size() - offset), buffer);
        return;
    }
    if (!WinSys::F_Seek(kyv.fps[size_t(n)], offset))
        IOLib::Signal(QStringLiteral("DllVrsn:F_Seek - Seek Error <") + kyv.FilePath[size_t(n)] + QLatin1Char('>'));
    qint64 done = 0;
    while (done < count) {
        const int chunk = int(qMin<qint64>(count - done, 1 << 20));
        if (WinSys::F_Read(kyv.fps[size_t(n)], buffer + done, chunk) < 0)
            IOLib::Signal(QStringLiteral("DllVrsn:DRead - Read Error <") + kyv.FilePath[size_t(n)] + QLatin1Char('>'));
        done += chunk;
    }
}

QByteArray DRead(int n, qint64 count, qint64 offset)
{
    QByteArray bytes(count, '\0');
    DRead(n, count, bytes.data(), offset);
    return bytes;
}

void SignalDamaged(int n, const QString &routine, const QString &why)
{
    IOLib::Signal(routine + QStringLiteral(" - Damaged file ") + Kyv().FilePath[size_t(n)] + QStringLiteral(": ") + why);
}

// ---- DoInit

int DoInit(TNoteType noteType, TNotePtr notePtr, const QString &folder)
{
    Q_UNUSED(noteType);
    Q_UNUSED(notePtr);
    TKyv &kyv = Kyv();
    LastError.clear();
    // Set before any file is opened, since Fail builds its file names from it.
    kyv.Folder = folder;
    int result = OpenModuleFiles(folder);
    if (result == diOpened) {
        kyv.CompiledModule = true;
        kyv.version_mark = 3;
        // DoInit needed this file open only to establish that it is there; VersionLoad is given
        // the folder and not this handle.
        DLLClose(ftVersion);
        // The lambda lets each step return early while the code after it still records the result.
        result = [&] {
            if (!MdsPtr->Version->VersionLoad(folder, folder)) {
                DLLInit::Search.search_word.clear();
                return Fail(diVersion, -1, folder + QStringLiteral("Version.Dat, Version.Ext: ") + MdsPtr->Version->LastLoadError());
            }
            // Must come before the word index is checked: CheckTokenBlocks counts 2 bytes a
            // character in a Unicode module and 1 otherwise.
            if (MdsPtr->Version->UnicodeTokens())
                MdsPtr->TextNdx->ForceUnicode();
            if (const int r = ReadTextIndexHeader(); r != diOpened)
                return r;
            const TMdsPtr record = MdsPtr;
            const bool cached = MdsPtr->TextOpt->LoadCache(folder);
            MdsPtr = record;   // the cache reports its damage itself (Report)
            if (!cached) {
                // From version 8 on a module opens without its TextOpt data, which is then
                // emptied; below 8 the opening fails.
                if (MdsPtr->Version->VersionNumber() < 8)
                    return Fail(diTextOpt, -1, folder + TextOptFileName + QStringLiteral(": missing or unreadable"));
                MdsPtr->TextOpt->Clear();
            }
            if (const int r = ReadWordIndexHeader(); r != diOpened)
                return r;
            QString why;
            bool ordered = true, firstCheck = false;
            // False means that the words could not be read at all; words merely out of order give
            // true with ordered set to false.
            if (!DLLVrsnCheck::CheckWordOrder(ordered, firstCheck, why))
                return Fail(diDamaged, ftTokens, why);
            // A module whose words are out of order stays usable, only slower
            // to search; it is reported once.
            kyv.WordsUnordered = !ordered;
            if (!ordered && firstCheck)
                Report(QStringLiteral("DLLVrsn.DoInit - Damaged file ") + kyv.FilePath[ftTokens] +
                                      QStringLiteral(": ") + why + QStringLiteral("; searches read every word"));
            // Waits until here because indexsize comes from the word index. Word codes begin at
            // 257, so a module of 1000 words uses 257 to 1256, and 1256 is the bound passed.
            if (!MdsPtr->TextOpt->KeysBelow(256 + kyv.indexsize, why)) {
                Report(QStringLiteral("TextOpt:LoadCache - Damaged file ") + folder + TextOptFileName +
                                      QStringLiteral(": ") + why);
                if (MdsPtr->Version->VersionNumber() < 8)
                    return Fail(diTextOpt, -1, folder + TextOptFileName + QStringLiteral(": ") + why);
                MdsPtr->TextOpt->Clear();
            }
            if (const int r = ReadStrongsIndexHeader(); r != diOpened)
                return r;
            kyv.EndOfRecordMark = FindEndOfRecordMark();
            // Emptied first, so that entries of an earlier opening of this record do not remain.
            kyv.ReplaceList = {};
            LoadReplaceList(folder, kyv.ReplaceList);
            return int(diOpened);
        }();
    }
    // Only the flag is taken back: files opened so far stay open until the caller closes them.
    if (result != diOpened)
        kyv.CompiledModule = false;
    LastResult = result;
    LastFolder = folder;
    return result;
}

void ReportDoInitFailure()
{
    const int result = LastResult;
    // Cleared before the message, so that a second call reports nothing and a failure stored while
    // other windows paint is not wiped out afterwards.
    LastResult = diOpened;
    ReportFailure(result, LastFolder);
}

} // namespace DLLVrsn
