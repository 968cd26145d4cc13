/*
 * Performs whole-file work: existence checks, deletion, copying, comparison, moves, attributes and
 * file times. Contents are read and written through the F_ handle functions, while deletes, moves,
 * attributes and times go straight to Platform calls on resolved paths. FileCopy ties most of this
 * together: it skips a target that already matches, writes a temporary file beside the target,
 * stamps and measures that file, then swaps it in. Its failure text travels in the shared
 * LastFileCopyError, so a caller must read it before the next copy clears it. Deletes and moves
 * can wait between attempts, and window messages run during those waits.
 */
#include "core/WinSys.h"
#include "core/WinSysFiles.h"

#include "core/FoundationStandIns.h"
#include "core/NeighbourServices.h"
#include "core/WinSysLog.h"
#include "core/IOLibSignal.h"
#include "core/IOLibFolders.h"
#include "core/IOLibRecordFiles.h"
#include "core/SafeSave.h"
#include "core/WinSysHandles.h"
#include "core/WinSysNames.h"
#include "platform/FileApi.h"
#include "platform/FindFiles.h"

#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <memory>

namespace WinSys {

QString LastFileCopyError;

namespace {

// CompareContents uses this size from its first read, while CopyBlocks only grows up to it.
// Starting at 4096, seven doublings reach 524288.
constexpr int kBlockSize = 524288;
constexpr int kFirstBlockSize = 4096;

bool HasWildcard(const QString &name)
{
    return name.contains(QLatin1Char('?')) || name.contains(QLatin1Char('*'));
}

bool IsPrinterName(const QString &fileName)
{
    return CompareFileName(fileName, QStringLiteral("PRN")) == 0;
}

QString Stamp() { return WinSys::SysTimeStamp(); }

// Closes a handle when it goes out of scope.
class HandleCloser {
public:
    // Takes ownership of the handle. An invalid one may be passed in, because F_Close ignores it.
    explicit HandleCloser(FileHandle handle) : handle_(handle) {}
    ~HandleCloser() { F_Close(handle_); }
    // A copy would close the same handle twice, so copying is ruled out.
    HandleCloser(const HandleCloser &) = delete;
    HandleCloser &operator=(const HandleCloser &) = delete;
    FileHandle get() const { return handle_; }

private:
    FileHandle handle_;
};

// Cuts the time to whole seconds so that file systems with different precision can agree:
// 12:00:05.100 and 12:00:05.900 give the same text. A time that cannot be read gives an empty
// string, which the caller must not treat as a match.
QString TimeToSeconds(const QString &fileName)
{
    const QDateTime time = FileLastWriteTime(fileName);
    return time.isValid() ? time.toString(QStringLiteral("yyyyMMddhhmmss")) : QString();
}

bool CompareContents(const QString &a, const QString &b)
{
    HandleCloser first(F_Open(a, kOpenRead, true));
    HandleCloser second(F_Open(b, kOpenRead, true));
    if (!F_IsValidFileHandle(first.get()) || !F_IsValidFileHandle(second.get()))
        return false;
    auto blockA = std::make_unique<char[]>(kBlockSize);
    auto blockB = std::make_unique<char[]>(kBlockSize);
    for (;;) {
        // Both files are read in step with the same block size, so equal files give equal counts
        // on each pass and the blocks can be compared directly.
        const int gotA = F_Read(first.get(), blockA.get(), kBlockSize);
        const int gotB = F_Read(second.get(), blockB.get(), kBlockSize);
        // A short or failed read on one side is a difference, never "equal".
        if (gotA != gotB || gotA < 0)
            return false;
        // Both files ended at the same point without a difference. Two empty files arrive here on
        // the first pass and count as equal.
        if (gotA == 0)
            return true;
        if (std::memcmp(blockA.get(), blockB.get(), size_t(gotA)) != 0)
            return false;
    }
}

// Returns false so that a failing step can store its text and leave in one statement. It
// overwrites an earlier text, unlike CheckCopiedLength.
bool FailCopy(const QString &text)
{
    LastFileCopyError = Stamp() + text;
    return false;
}

// Copies the bytes of one open file to another; false on a read or write error.
bool CopyBlocks(FileHandle in, FileHandle out, const QString &source, const QString &target, qint64 &total)
{
    // The block starts at a page and doubles with each full read: a read
    // clears the rest of its block, and a small file (most of a backup) would
    // otherwise clear half a megabyte twice.
    int size = kFirstBlockSize;
    // The block starts uninitialised. That is harmless because F_Read fills or clears the part it
    // was asked for, and only the bytes actually read are written out.
    auto block = std::make_unique_for_overwrite<char[]>(size_t(size));
    for (;;) {
        const int got = F_Read(in, block.get(), size);
        if (got < 0)
            return FailCopy(QStringLiteral("WinSys.FileCopy Read failed for <") + source + QLatin1Char('>'));
        if (got == 0)
            return true;
        total += got;
        if (!F_Write(out, block.get(), got))
            return FailCopy(QStringLiteral("WinSys.FileCopy Write failed for <") + target + QLatin1Char('>'));
        // Only a full read suggests that more data follows. A file of 10000 bytes is read as 4096,
        // which doubles the block to 8192, then 5904, which leaves it alone, then 0, which ends
        // the loop with a total of 10000.
        if (got == size && size < kBlockSize) {
            size = std::min(2 * size, kBlockSize);
            // The old contents have already been written, so the new block replaces the old one
            // without copying anything over.
            block = std::make_unique_for_overwrite<char[]>(size_t(size));
        }
    }
}

// Copy is the file written for Target.
bool CheckCopiedLength(const QString &source, const QString &copy, const QString &target, qint64 total)
{
    // Both lengths are asked from the file system again, so a source that grew or shrank during
    // the copy is caught too. The running total appears only in the message.
    const qint64 sourceLength = FileLength(source);
    const qint64 targetLength = FileLength(copy);
    if (sourceLength == targetLength)
        return true;
    const QString text = Stamp() + QStringLiteral("WinSys.FileCopy File Length Copy Error. ") +
                         QStringLiteral(" Input File: ") + source + QStringLiteral(" Size: ") +
                         QString::number(sourceLength) + QStringLiteral(" Output File: ") + target +
                         QStringLiteral(" Size: ") + QString::number(targetLength) + QStringLiteral(" Read Size: ") +
                         QString::number(total) + QStringLiteral(" Difference: ") +
                         QString::number(targetLength - sourceLength);
    // A text that is already set names an earlier cause and is kept. The signal below goes out
    // either way.
    if (LastFileCopyError.isEmpty())
        LastFileCopyError = text;
    IOLib::SignalContinue(text);
    return false;
}

} // namespace

bool File_Exists(const QString &fileName)
{
    if (fileName.isEmpty())
        return false;
    // Only the last part of the name is searched for wildcards. The pattern is matched against the
    // folder's entries, and one match is enough.
    if (HasWildcard(ExtractFileName(fileName)))
        return !Platform::FindFiles(ResolveFolderOf(fileName)).empty();
    const QFileInfo info(ResolveFileName(fileName));
    return info.exists() && !info.isDir();
}

qint64 FileLength(const QString &fileName)
{
    if (fileName.isEmpty())
        return -1;
    const QFileInfo info(ResolveFileName(fileName));
    if (!info.exists())
        return -1;
    // A folder gives 0, the same as an empty file, so a result of 0 or more does not prove that
    // the name is a file.
    return info.isDir() ? 0 : info.size();
}

bool FileDelete(const QString &fileName, bool retry)
{
    // A missing file counts as deleted. A folder leaves here as well, because File_Exists is false
    // for it, and it stays untouched.
    if (!File_Exists(fileName))
        return true;
    const QString path = ResolveFileName(fileName);
    FileSetArchived(path);
    int attempts = 0;
    bool deleted = false;
    while (attempts < kRetryAttempts) {
        ++attempts;
        // Cleared before each attempt, so that an older code is not taken for the cause of this
        // failure.
        Platform::SetLastError(0);
        deleted = Platform::DeleteFile(path);
        if (deleted || !retry)
            break;
        // With 100 attempts at 100 ms each, a file that stays locked holds the caller for about
        // ten seconds. Window messages run meanwhile, so other program code may execute before
        // this call returns.
        RetryWait();
    }
    if (deleted && attempts > 1)
        IOLib::SignalContinue(QStringLiteral("WinSys.FileDelete Retry of Delete File successful. <") + fileName +
                                QStringLiteral("> Retry Count: ") + QString::number(attempts) +
                                QStringLiteral(" Windows Temp Directory <") + WinSys::WindowsTempDirectory() +
                                QLatin1Char('>'));
    // A failure is reported only when retries were asked for and the file lies outside the Windows
    // temp directory. Otherwise the returned false is the only sign.
    if (!deleted && retry && !WinSys::IsWindowsTempPath(fileName))
        WinSys::ProcessWindowsErrorMessage(QStringLiteral("FileDelete"),
                                            QStringLiteral("File: <") + fileName + QStringLiteral("> (Drop Box\?\?\?)"),
                                            Platform::GetLastError());
    return deleted;
}

bool FileCopy(const QString &source, const QString &target, bool mergeDictionaries)
{
    LastFileCopyError.clear();
    // Equal size and equal last-write time are taken as proof of an equal file, and no contents
    // are read. This works for repeated copies because the time of the source is carried over
    // further down.
    if (FileCompareEx(source, target))
        return true;
    if (!IOLib::MakeDir4File(target))
        return false;
    // For a spelling dictionary the merge replaces the copy entirely, and its result is passed on
    // unchanged.
    if (mergeDictionaries && Services::NotesQueries.IsSpellingDictionaryFileName(target))
        return Services::NotesQueries.MergeSpellingDictionary(source, target);
    // A folder or a missing source gives the invalid handle here and ends in the message below,
    // before a temporary file exists.
    HandleCloser in(File_Exists(source) ? F_Open(source, kOpenRead, true) : kInvalidFileHandle);
    if (!F_IsValidFileHandle(in.get()))
        return FailCopy(QStringLiteral("WinSys.FileCopy Input Open Failed <") + source + QLatin1Char('>'));
    // The bytes go to a temporary file beside Target, which replaces Target
    // only when the copy is whole: a failed copy leaves the old Target as it was.
    const QString temp = SafeSave::TempNameBeside(target);
    bool result = true;
    qint64 total = 0;
    {
        // The inner block closes the temporary file before its time is set, its length is measured
        // and it is moved. It is opened exclusively, and a write still pending could change the
        // time again.
        HandleCloser out(F_Open(temp, kOpenWrite, true));
        if (!F_IsValidFileHandle(out.get())) {
            // Opening for writing creates an empty file first, so even a failed open can leave one
            // behind.
            FileDelete(temp, false);
            FailCopy(QStringLiteral("WinSys.FileCopy Output Open Failed <") + target + QLatin1Char('>'));
            // With no way to write, the call still succeeds when the target already equals the
            // source, by time to the second or by contents.
            return FileCompare(source, target, true);
        }
        result = CopyBlocks(in.get(), out.get(), source, target, total);
    }
    if (result && target != QLatin1String("con")) {
        // The time is set on the temporary file, so the target has the right time from the moment
        // it appears. The shortcut at the top depends on it in the next run.
        Platform::CopyLastWriteTime(ResolveFileName(source), temp);
        result = CheckCopiedLength(source, temp, target, total);
    }
    if (!result) {
        FileDelete(temp, false);
        return false;
    }
    if (!SafeSave::SwapIntoPlace(temp, target))
        return FailCopy(QStringLiteral("WinSys.FileCopy Delete failed for output file <") + target + QLatin1Char('>'));
    return true;
}

bool FileCompare(const QString &a, const QString &b, bool withTime)
{
    const qint64 lengthA = FileLength(a);
    const qint64 lengthB = FileLength(b);
    // Two missing files both have length -1 and would look equal, so -1 is tested separately.
    if (lengthA != lengthB || lengthA == -1)
        return false;
    if (withTime) {
        const QString timeA = TimeToSeconds(a);
        // The test for an empty text keeps two unreadable times from matching. Different times
        // prove nothing, so the contents then decide.
        if (!timeA.isEmpty() && timeA == TimeToSeconds(b))
            return true;
    }
    return CompareContents(a, b);
}

// Stricter about time than FileCompare, since the times must match exactly and not just to the
// second, but it never looks at the contents.
bool FileCompareEx(const QString &a, const QString &b)
{
    if (!File_Exists(a) || !File_Exists(b))
        return false;
    if (FileLength(a) != FileLength(b))
        return false;
    const QDateTime timeA = Platform::GetLastWriteTime(ResolveFileName(a));
    // Checking one time is enough: a second time that equals a valid one is valid too.
    return timeA.isValid() && timeA == Platform::GetLastWriteTime(ResolveFileName(b));
}

void FileCreateCaseSensitiveFileName(const QString &fileName)
{
    if (fileName.isEmpty() || IsPrinterName(fileName))
        return;
    const QString wanted = ResolveFolderOf(fileName);
    const QString existing = ResolveFileName(fileName);
    if (QFileInfo::exists(existing)) {
        // Only files are renamed to the requested spelling. A folder of that name is left as it
        // is.
        if (existing != wanted && QFileInfo(existing).isFile())
            Platform::MoveFile(existing, wanted, false);
        return;
    }
    // Calls the platform directly because F_Open in its writing modes calls this function first
    // and would recurse. OpenAlways keeps the contents of a file that appeared in the meantime. A
    // failure is not reported here and shows when the caller opens the file.
    const FileHandle handle = Platform::OpenFile(wanted, Platform::FileAccess::Write, Platform::FileShare::DenyNone,
                                                 Platform::FileDisposition::OpenAlways);
    if (handle != Platform::kInvalidHandle)
        Platform::CloseFile(handle);
}

bool SysMoveFileEx(const QString &oldName, const QString &newName)
{
    if (!File_Exists(oldName))
        return false;
    const QString from = ResolveFileName(oldName);
    // An existing target keeps its place in the folder's letter case; a new
    // one gets the spelling asked for.
    const QString to = QFileInfo::exists(ResolveFileName(newName)) ? ResolveFileName(newName) : ResolveFolderOf(newName);
    int attempts = 0;
    bool moved = false;
    // There is no retry switch as in FileDelete: a failing move uses up its 100 attempts, about
    // ten seconds, with window messages running in between.
    while (attempts < kRetryAttempts) {
        ++attempts;
        Platform::SetLastError(0);
        moved = Platform::MoveFile(from, to, true);
        if (moved)
            break;
        RetryWait();
    }
    // The move went onto the existing entry under its old spelling, so a second move applies the
    // requested letter case. Its result is ignored because the contents have already arrived.
    if (moved && to != ResolveFolderOf(newName))
        Platform::MoveFile(to, ResolveFolderOf(newName), false);
    if (!moved) {
        const QString detail = QStringLiteral("MoveFileEx From: <") + oldName + QStringLiteral("> To <") + newName +
                               QLatin1Char('>');
        // Saved before reporting, because ProcessWindowsErrorMessage clears the last error when it
        // finishes.
        const int failure = Platform::GetLastError();
        WinSys::ProcessWindowsErrorMessage(QStringLiteral("MoveFileEx"), detail, failure);
        if (attempts > 1)
            IOLib::SignalContinue(detail);
        // The caller's message names the cause: the reports above do not
        // take it away.
        Platform::SetLastError(failure);
    } else if (attempts > 1) {
        IOLib::SignalContinue(QStringLiteral("WinSys.SysMoveFileEx Retry of move successful. Old name <") + oldName +
                                QStringLiteral("> New name <") + newName + QStringLiteral("> Retry Count: ") +
                                QString::number(attempts));
    }
    return moved;
}

// Despite its name this removes the archive bit and writes the remaining attributes back.
void FileSetArchived(const QString &fileName)
{
    const quint32 attributes = Platform::GetFileAttributes(ResolveFileName(fileName));
    // The value for a failed query is a marker and not a set of bits, so it must not be masked and
    // written back.
    if (attributes != Platform::FileAttribute::Invalid)
        Platform::SetFileAttributes(ResolveFileName(fileName), attributes & ~Platform::FileAttribute::Archive);
}

bool FileReadOnlyClr(const QString &fileName) { return IOLib::FileSetAttributes(fileName, 0) == 0; }

bool FileReadOnlySet(const QString &fileName)
{
    return IOLib::FileSetAttributes(fileName, Platform::FileAttribute::ReadOnly) == 0;
}

bool IsFileReadOnly(const QString &fileName)
{
    const QString valid = CreateValidFileName(fileName);
    // A missing file gives false, so false alone does not mean that the file can be written.
    if (!File_Exists(valid))
        return false;
    return (IOLib::FileGetAttributes(valid) & Platform::FileAttribute::ReadOnly) != 0;
}

QDateTime FileLastWriteTime(const QString &fileName)
{
    const QDateTime time = Platform::GetLastWriteTime(ResolveFileName(fileName));
    // Converted to local time because DateTimeToFileAge packs the date and time fields exactly as
    // it finds them.
    return time.isValid() ? time.toLocalTime() : QDateTime();
}

quint32 DateTimeToFileAge(const QDateTime &local)
{
    const QDate date = local.date();
    const QTime time = local.time();
    // Seven bits hold the years since 1980, which gives 1980 to 2107. Outside that range the
    // result is 0, the value GetFileAge also returns for a file it cannot open.
    if (!date.isValid() || date.year() < 1980 || date.year() > 2107)
        return 0;
    // For 2024-03-15 10:30:44 the date half is 44 << 9 | 3 << 5 | 15 = 0x586F and the time half is
    // 10 << 11 | 30 << 5 | 22 = 0x53D6, together 0x586F53D6. Seconds are stored in steps of two,
    // so an odd second is rounded down.
    const quint32 packedDate = quint32((date.year() - 1980) << 9 | date.month() << 5 | date.day());
    const quint32 packedTime = quint32(time.hour() << 11 | time.minute() << 5 | time.second() / 2);
    return packedDate << 16 | packedTime;
}

// Reverses the packing: 0x586F53D6 gives 2024-03-15 10:30:44 again. A value of 0 has month 0 and
// day 0, which makes the result invalid, and SetFileDateTime relies on that to refuse it.
QDateTime FileAgeToDateTime(quint32 age)
{
    const quint32 packedDate = age >> 16;
    const quint32 packedTime = age & 0xFFFF;
    const QDate date(int(packedDate >> 9) + 1980, int(packedDate >> 5 & 15), int(packedDate & 31));
    const QTime time(int(packedTime >> 11), int(packedTime >> 5 & 63), int(packedTime & 31) * 2);
    return QDateTime(date, time, Qt::LocalTime);
}

quint32 GetFileAge(const QString &fileName)
{
    // The open serves as a test that the file can be read. The handle is held until the time has
    // been taken, and no contents are read.
    const FileHandle handle = F_Open(fileName, kOpenRead, true);
    if (!F_IsValidFileHandle(handle))
        return 0;
    const quint32 age = DateTimeToFileAge(FileLastWriteTime(fileName));
    F_Close(handle);
    return age;
}

// Turns 0x586F53D6 into 0x53D6586F. A second call restores the value, so the getter and the setter
// share it.
quint32 SwapWords(quint32 value) { return value << 16 | value >> 16; }

quint32 GetFileDateTime(const QString &fileName) { return SwapWords(GetFileAge(fileName)); }

bool SetFileDateTime(const QString &fileName, quint32 value)
{
    const QDateTime when = FileAgeToDateTime(SwapWords(value));
    Platform::SetLastError(0);
    if (when.isValid() && Platform::SetLastWriteTime(ResolveFileName(fileName), when))
        return true;
    int error = Platform::GetLastError();
    // An invalid date never reaches the system call and leaves no error code. Code 0 would make
    // the report below stay silent, so an invalid name is reported in its place.
    if (error == 0)
        error = Platform::WinError::InvalidName;
    WinSys::ProcessWindowsErrorMessage(QStringLiteral("SetFileDateTime"), fileName, error);
    return false;
}

} // namespace WinSys
