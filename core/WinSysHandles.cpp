/*
 * Opens, reads, writes, seeks and closes files through the platform layer and adds sharing rules,
 * retries and error reports. F_Open chooses between a single exclusive open for writing and a
 * repeated, increasingly tolerant open for reading. A handle it returns belongs to the caller
 * until F_Close. RetryWait is shared with the delete and move loops elsewhere.
 */
#include "core/WinSysHandles.h"

#include "core/FoundationStandIns.h"
#include "core/WinSysLog.h"
#include "core/IOLibSignal.h"
#include "core/WinSysFiles.h"
#include "core/WinSysNames.h"
#include "platform/FileFaults.h"

#include <cstring>

namespace WinSys {

namespace {

using Platform::FileAccess;
using Platform::FileDisposition;
using Platform::FileShare;

// Waiting does not bring back a missing file, so these two codes end the retries and suppress the
// report.
bool IsMissingError(int code)
{
    return code == Platform::WinError::FileNotFound || code == Platform::WinError::PathNotFound;
}

FileHandle OpenForWriting(const QString &fileName, unsigned mode)
{
    // Must come first: it creates the file or corrects its letter case, and the path resolved
    // below then finds that entry.
    FileCreateCaseSensitiveFileName(fileName);
    const FileAccess access = mode == kOpenWrite ? FileAccess::Write : FileAccess::ReadWrite;
    // The file is not cut to length. Writing fewer bytes than it already holds leaves the old tail
    // in place.
    return Platform::OpenFile(ResolveFileName(fileName), access, FileShare::Exclusive, FileDisposition::OpenAlways);
}

void ReportOpenFailure(const QString &fileName, int attempts, int error)
{
    const QString detail = fileName + QStringLiteral(" Retry Count: ") + QString::number(attempts);
    WinSys::ProcessWindowsErrorMessage(QStringLiteral("F_Open"), detail, error);
    if (attempts > 1)
        IOLib::SignalContinue(detail);
}

} // namespace

void RetryWait()
{
    // Messages run after the sleep, so handlers can re-enter the program in the middle of an open,
    // delete or move.
    Platform::FileFaults::RetrySleep(kRetryWaitMs);
    StandIn::ProcessMessages();
}

FileHandle F_Open(const QString &fileName, unsigned mode, bool retry)
{
    Platform::SetLastError(0);
    FileHandle handle = kInvalidFileHandle;
    int attempts = 0;
    if (mode == kOpenWrite || mode == kOpenReadWrite) {
        handle = OpenForWriting(fileName, mode);
    } else {
        const QString path = ResolveFileName(fileName);
        // The first try keeps writers out while the file is read. It is not counted in attempts.
        handle = Platform::OpenFile(path, FileAccess::Read, FileShare::DenyWrite, FileDisposition::OpenExisting);
        while (handle == kInvalidFileHandle && attempts < kRetryAttempts) {
            ++attempts;
            Platform::SetLastError(0);
            // Denying nothing lets the open succeed while another process has the file open for
            // writing, so the contents may change during reading.
            handle = Platform::OpenFile(path, FileAccess::Read, FileShare::DenyNone, FileDisposition::OpenExisting);
            if (handle != kInvalidFileHandle)
                break;
            if (IsMissingError(Platform::GetLastError()) || !retry)
                break;
            RetryWait();
        }
    }
    if (handle != kInvalidFileHandle)
        return handle;
    // Taken before the report, which clears the last error.
    const int error = Platform::GetLastError();
    if (!IsMissingError(error) && retry)
        ReportOpenFailure(fileName, attempts, error);
    return kInvalidFileHandle;
}

bool F_IsValidFileHandle(FileHandle handle) { return handle != kInvalidFileHandle; }

int F_Read(FileHandle handle, char *buffer, int count)
{
    // Returns before the buffer is touched, so a count of 0 does not clear it.
    if (count <= 0)
        return 0;
    const qint64 got = Platform::ReadFile(handle, buffer, count);
    if (got < 0) {
        std::memset(buffer, 0, size_t(count));
        return -1;
    }
    // Clears the rest so that bytes from an earlier read do not show through in a reused buffer.
    if (got < count)
        std::memset(buffer + got, 0, size_t(count - got));
    return int(got);
}

bool F_Write(FileHandle handle, const char *buffer, int count)
{
    if (count < 0)
        IOLib::Signal(QStringLiteral("WinSys.F_Write: negative byte count ") + QString::number(count));
    if (count == 0)
        return true;
    // A partial write counts as failure, although some bytes may already be in the file.
    return Platform::WriteFile(handle, buffer, count) == count;
}

bool F_Seek(FileHandle handle, qint64 offset)
{
    return Platform::SeekFile(handle, offset) == offset;
}

void F_Close(FileHandle handle)
{
    // Ignoring the invalid handle lets HandleCloser close without checking whether the open
    // succeeded.
    if (handle != kInvalidFileHandle)
        Platform::CloseFile(handle);
}

} // namespace WinSys
