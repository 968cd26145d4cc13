/*
 * Reads and writes files through control blocks that are registered in one table while they are
 * open. An operation that fails leaves a code in g_pendingIOResult, which is then moved into the
 * block's IOStat and reported when it is not 0. VBOpen creates and registers a block, GetRec,
 * PutRec and their word versions work on it, and VBClose removes, checks and frees it. VBCloseAll
 * does the same for whatever is still registered.
 */
#include "core/IOLibRecordFiles.h"

#include "core/WinSysLog.h"
#include "core/IOLibSignal.h"
#include "core/IOLibListings.h"
#include "core/WinSysFiles.h"
#include "core/WinSysNames.h"

#include <algorithm>

namespace IOLib {

quint32 LastIOResult = 0;

namespace {

// Run-time file-error codes beside the system's own.
constexpr quint32 kDiskReadError = 100;
constexpr quint32 kDiskWriteError = 101;
constexpr quint32 kFileNotOpen = 103;

// The blocks belong to this table from VBOpen until VBClose deletes them. IsValidFileCB compares
// addresses only, so a stale pointer can be looked up without being dereferenced.
std::vector<TFileCB> g_openFiles;
quint32 g_pendingIOResult = 0;

QString Stamp() { return WinSys::SysTimeStamp(); }

// The fallback serves a failure for which the platform left no error code.
quint32 SystemCode(quint32 fallback)
{
    const int code = Platform::GetLastError();
    return code != 0 ? quint32(code) : fallback;
}

void SetPending(quint32 code)
{
    // The first error wins until it is taken: with 5 pending, a later 101 is dropped.
    if (g_pendingIOResult == 0)
        g_pendingIOResult = code;
}

// The pending code, reset (the run-time's IOResult).
quint32 TakeIOResult()
{
    const quint32 code = g_pendingIOResult;
    g_pendingIOResult = 0;
    return code;
}

// Write creates its file, so it goes through ResolveFolderOf, while the two modes that need an
// existing file use ResolveFileName. Readers let others read and write meanwhile; both writing
// modes deny other writers.
Platform::FileHandle OpenRecord(const QString &path, TIOType mode)
{
    using Platform::FileAccess;
    using Platform::FileDisposition;
    using Platform::FileShare;
    const QString resolved = WinSys::ResolveFileName(path);
    switch (mode) {
    case TIOType::Read:
        return Platform::OpenFile(resolved, FileAccess::Read, FileShare::DenyNone, FileDisposition::OpenExisting);
    case TIOType::Write:
        return Platform::OpenFile(WinSys::ResolveFolderOf(path), FileAccess::Write, FileShare::DenyWrite,
                                  FileDisposition::CreateAlways);
    case TIOType::ReadWrite:
        return Platform::OpenFile(resolved, FileAccess::ReadWrite, FileShare::DenyWrite,
                                  FileDisposition::OpenExisting);
    }
    return Platform::kInvalidHandle;
}

bool AtEndOfFile(TFileCB f)
{
    const qint64 position = Platform::FilePosition(f->Record_File.Handle);
    const qint64 size = Platform::HandleFileSize(f->Record_File.Handle);
    // A failed position or size query also counts as the end, so the reader gets no data and no
    // error code.
    return position < 0 || size < 0 || position >= size;
}

// Reads up to Count bytes for GetRec and GetWord; -1 at the end of the file.
int ReadRecord(char *buffer, int count, TFileCB f)
{
    if (AtEndOfFile(f))
        return -1;
    const qint64 got = Platform::ReadFile(f->Record_File.Handle, buffer, count);
    if (got < 0) {
        SetPending(SystemCode(kDiskReadError));
        // An error gives 0 and not -1, because callers treat -1 as the plain end of the file and
        // would return before taking the pending code.
        return 0;
    }
    return int(got);
}

// The message is built from IOStat, so the caller must have stored the code there first.
void ReportReadError(TFileCB f, const QString &routine)
{
    IOLib::IOResultMessageShow(f->IOStat, routine, f->FilePath);
    IOLib::SignalContinue(Stamp() + QStringLiteral(" IOLib:") + routine + QStringLiteral(" - I/O error reading file:") +
                            f->FilePath + QStringLiteral(", IOStat: ") + QString::number(f->IOStat) +
                            QStringLiteral(" Clean media and retry."));
}

bool WriteRecord(const char *buffer, int count, TFileCB f, const QString &routine)
{
    // TCheck has to come before the handle is used: it throws for a block that is not in the
    // table.
    TCheck(f, routine);
    TClear();
    if (count > 0) {
        const qint64 put = Platform::WriteFile(f->Record_File.Handle, buffer, count);
        // A short write is an error too: 6 of 10 bytes written sets 101.
        if (put != count)
            SetPending(put < 0 ? SystemCode(kDiskWriteError) : kDiskWriteError);
    }
    f->IOStat = TakeIOResult();
    // The requested count is added even after a short write. In Write mode those 6 of 10 bytes
    // therefore also show up in VBClose as a length of 6 against 10.
    f->FileSize += count;
    IOLib::IOResultMessageShow(f->IOStat, routine, f->FilePath);
    return f->IOStat == 0;
}

} // namespace

void TClear()
{
    LastIOResult = TakeIOResult();
}

int IsValidFileCB(TFileCB f)
{
    if (!f)
        return -1;
    const auto found = std::find(g_openFiles.begin(), g_openFiles.end(), f);
    return found == g_openFiles.end() ? -1 : int(found - g_openFiles.begin());
}

int OpenRecordFileCount() { return int(g_openFiles.size()); }

void TCheck(TFileCB f, const QString &routine)
{
    if (IsValidFileCB(f) >= 0)
        return;
    // The block is not ours any more, so its fields are not read: its
    // address names it in the log instead.
    try {
        IOLib::Signal(Stamp() + QStringLiteral(" IOLib:TCheck2 - Invalid FP Pointer at ") + routine + QStringLiteral(" <0x") +
                        QString::number(quintptr(f), 16) + QLatin1Char('>'));
    } catch (const SystemError &) {
    }
    // Signal throws. The exception of the first call is swallowed above, so the address only
    // reaches the log, and this second one is what the caller gets.
    IOLib::Signal(Stamp() + QStringLiteral(" IOLib:TCheck3 - Invalid FP Pointer at ") + routine);
}

bool VBOpen(const QString &fileName, TIOType mode, TFileCB &f)
{
    // The pointer passed in is compared with the table, and its fields are read only when it is
    // found there. Signal throws, so the open block is not overwritten and lost.
    if (IsValidFileCB(f) >= 0)
        IOLib::Signal(Stamp() + QStringLiteral(" IOLib:VBOpen - File Already Open ") + f->FilePath);
    TClear();
    const QString path = WinSys::CreateValidFileName(fileName);
    // This return and the read-only one leave f as it was passed in; a failed open further down
    // sets it to null.
    if (path.isEmpty())
        return false;
    if (mode != TIOType::Read) {
        WinSys::FileCreateCaseSensitiveFileName(path);
        if (WinSys::IsFileReadOnly(path))
            return false;
    }
    auto *block = new TFileRec;
    block->FilePath = path;
    block->Record_File.Mode = mode;
    block->Record_File.Name = path;
    if (mode == TIOType::Write) {
        WinSys::FileDelete(path, true);
        // The check works only for Write, where the file starts empty. A 100-byte file opened with
        // ReadWrite and given one word would count 2 bytes against a length of 100.
        block->FileSizeCheck = true;
    }
    // Clears an older error code, which SystemCode could otherwise take for the reason of this
    // open's failure.
    Platform::SetLastError(0);
    block->Record_File.Handle = OpenRecord(path, mode);
    if (block->Record_File.Handle == Platform::kInvalidHandle)
        SetPending(SystemCode(Platform::WinError::AccessDenied));
    block->IOStat = TakeIOResult();
    // Only ReadWrite shows a failed open here; for Read and Write the caller just gets false.
    if (mode == TIOType::ReadWrite) {
        if (block->IOStat != 0)
            IOLib::IOResultMessageShow(block->IOStat, QStringLiteral("VBOpen"), fileName);
        else
            IOSeek(0, block);
    }
    if (block->IOStat != 0) {
        delete block;
        f = nullptr;
        return false;
    }
    g_openFiles.push_back(block);
    f = block;
    return true;
}

bool GetRec(char *buffer, int &count, TFileCB f)
{
    if (!f)
        return false;
    TCheck(f, QStringLiteral("GetRec"));
    TClear();
    // With count 4 and reads that are filled, a 10-byte file gives 4, 4 and 2 bytes, then false
    // with count 0. At that end IOStat keeps its earlier value.
    const int got = ReadRecord(buffer, count, f);
    if (got < 0) {
        count = 0;
        return false;
    }
    count = got;
    f->IOStat = TakeIOResult();
    if (f->IOStat == 0)
        return true;
    ReportReadError(f, QStringLiteral("GetRec"));
    count = 0;
    return false;
}

quint16 GetWord(TFileCB f)
{
    if (!f)
        return 0;
    TCheck(f, QStringLiteral("GetWord"));
    TClear();
    unsigned char bytes[2] = {0, 0};
    const int got = ReadRecord(reinterpret_cast<char *>(bytes), 2, f);
    if (got < 0)
        return 0;
    f->IOStat = TakeIOResult();
    if (f->IOStat != 0) {
        ReportReadError(f, QStringLiteral("GetWord"));
        return 0;
    }
    // A single last byte is consumed and dropped. As 0 is also a legal word, the return value
    // alone does not show the end of the file.
    if (got < 2)
        return 0;
    // Bytes 0x34, 0x12 give 0x1234; PutWord writes them in the same order.
    return quint16(bytes[0] | bytes[1] << 8);
}

bool PutRec(const char *buffer, int count, TFileCB f)
{
    if (!f)
        return false;
    return WriteRecord(buffer, count, f, QStringLiteral("PutRec"));
}

bool PutWord(quint16 word, TFileCB f)
{
    if (!f)
        return false;
    const char bytes[2] = {char(word & 0xFF), char(word >> 8)};
    return WriteRecord(bytes, 2, f, QStringLiteral("PutWord"));
}

bool IOSeek(qint64 offset, TFileCB f)
{
    if (!f)
        return false;
    // A negative offset never reaches SeekFile; otherwise the position reached must equal the one
    // asked for.
    if (offset < 0 || Platform::SeekFile(f->Record_File.Handle, offset) != offset)
        SetPending(SystemCode(kDiskReadError));
    f->IOStat = TakeIOResult();
    IOLib::IOResultMessageShow(f->IOStat, QStringLiteral("IOSeek"), f->FilePath);
    return f->IOStat == 0;
}

void VBClose(TFileCB &f)
{
    TClear();
    if (!f)
        return;
    const int index = IsValidFileCB(f);
    // TCheck throws here, so the erase below only sees a valid index.
    if (index < 0)
        TCheck(f, QStringLiteral("VBClose"));
    // VBCloseAll loops until the table is empty, so each close must remove its entry.
    g_openFiles.erase(g_openFiles.begin() + index);
    if (!Platform::CloseFile(f->Record_File.Handle))
        SetPending(kFileNotOpen);
    if (f->FileSizeCheck) {
        const qint64 onDisk = WinSys::FileLength(f->FilePath);
        if (onDisk != f->FileSize)
            IOLib::SignalContinue(Stamp() + QStringLiteral(" IOLib.VBClose: System File directory length incorrect for ") +
                                    f->FilePath + QStringLiteral(" Correct Size: ") + QString::number(f->FileSize) +
                                    QStringLiteral(" Directory Size: ") + QString::number(onDisk));
    }
    // The name is copied because the block is gone by the time the message is shown.
    const QString path = f->FilePath;
    delete f;
    f = nullptr;
    IOLib::IOResultMessageShow(TakeIOResult(), QStringLiteral("IOLib.VBClose"), path);
}

void VBCloseAll()
{
    while (!g_openFiles.empty()) {
        // VBClose sets only this local copy to null. Pointers that callers still hold to these
        // blocks dangle afterwards and must not be used.
        TFileCB last = g_openFiles.back();
        VBClose(last);
    }
    ClearReadDirQueue();
}

void InitialIOLib()
{
    TClear();
    Platform::SetLastError(0);
    // Empties the table without closing handles or freeing blocks, so call this only while no
    // record file is open.
    g_openFiles.clear();
    ClearReadDirQueue();
}

void FinalIOLib() { ClearReadDirQueue(); }

bool FileRename(const QString &oldName, const QString &newName)
{
    if (newName.trimmed().isEmpty()) {
        IOLib::SignalContinue(Stamp() + QStringLiteral(" IOLib.FileRename: Error Output file is \"\". Input File <") +
                                oldName + QLatin1Char('>'));
        return false;
    }
    return WinSys::SysMoveFileEx(oldName, newName);
}

quint32 FileGetAttributes(const QString &fileName)
{
    const quint32 attributes = Platform::GetFileAttributes(WinSys::ResolveFileName(fileName));
    // An existing file with just the normal bit gives 0 as well, so 0 does not prove that the file
    // is missing.
    if (attributes == Platform::FileAttribute::Invalid)
        return 0;
    return attributes & ~Platform::FileAttribute::Normal;
}

int FileSetAttributes(const QString &fileName, quint32 attributes)
{
    Platform::SetLastError(0);
    if (Platform::SetFileAttributes(WinSys::ResolveFileName(fileName), attributes))
        return 0;
    const int code = Platform::GetLastError();
    using namespace Platform::WinError;
    if (code == FileNotFound || code == PathNotFound || code == AccessDenied)
        return 0;
    return code;
}

} // namespace IOLib
