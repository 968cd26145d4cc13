#pragma once
// The operating system's file calls as the program expects them: handles with
// sharing modes, the thread's last error with the system's error codes,
// attributes (read-only, hidden, directory), last-write times and moves that
// may replace a file. On Linux:
//  - sharing modes are kept with open-file-description locks on a few bytes far
//    past any real data, so they hold between handles of this process and
//    between copies of the program, as they do on the original system; a file
//    held open cannot be deleted or moved away, as there;
//  - the read-only attribute is the absence of the owner's write permission,
//    and it is honoured here even for a privileged user;
//  - every call consults the fault hook (platform/FileFaults.h) first.
// Paths are passed as given; finding a name whatever its letter case is the
// caller's business.
#include <QDateTime>
#include <QString>
#include <QtGlobal>

namespace Platform {

// System error codes (the numbers the program's messages show).
namespace WinError {
constexpr int Success = 0;
constexpr int FileNotFound = 2;
constexpr int PathNotFound = 3;
constexpr int TooManyOpenFiles = 4;
constexpr int AccessDenied = 5;
constexpr int InvalidHandle = 6;
constexpr int NotSameDevice = 17;
constexpr int WriteFault = 29;
constexpr int ReadFault = 30;
constexpr int SharingViolation = 32;
constexpr int DiskFull = 112;
constexpr int DirNotEmpty = 145;
constexpr int AlreadyExists = 183;
constexpr int InvalidName = 123;
constexpr int InvalidOplockProtocol = 301;
// Not of the file layer, but of the same table: a call on a window that does
// not exist, and an argument a call refuses.
constexpr int InvalidParameter = 87;
constexpr int InvalidWindowHandle = 1400;
} // namespace WinError

int GetLastError();
void SetLastError(int code);
int WinErrorFromErrno(int error);
// The system's own message text for one of its error codes (above), as its
// message table words it; empty for a code it has no text for.
QString SystemErrorText(int code);

enum class FileAccess { Read, Write, ReadWrite };
// What other handles may do while this one is open.
enum class FileShare { Exclusive, DenyWrite, DenyNone };
// CreateNew fails (AlreadyExists) when the name is taken, atomically, as a
// temporary file must: no two writers, and no link planted under its name.
enum class FileDisposition { OpenExisting, CreateAlways, OpenAlways, CreateNew };

using FileHandle = int;
constexpr FileHandle kInvalidHandle = -1;

FileHandle OpenFile(const QString &path, FileAccess access, FileShare share, FileDisposition disposition);
// Bytes read (0 at the end), -1 on error.
qint64 ReadFile(FileHandle handle, char *buffer, qint64 count);
// Bytes written, -1 on error.
qint64 WriteFile(FileHandle handle, const char *buffer, qint64 count);
// New position from the start, -1 on error.
qint64 SeekFile(FileHandle handle, qint64 offset);
qint64 FilePosition(FileHandle handle);
qint64 HandleFileSize(FileHandle handle);
bool FlushFile(FileHandle handle);
bool TruncateFile(FileHandle handle, qint64 size);
bool CloseFile(FileHandle handle);

bool DeleteFile(const QString &path);
// Moves a file or folder; with ReplaceExisting an existing target file is
// replaced. Moves across file systems copy and delete.
bool MoveFile(const QString &from, const QString &to, bool replaceExisting);
// Two entries of one file system trade places in one step (renameat2 with
// RENAME_EXCHANGE): at no moment is either name missing. False, with nothing
// changed, where the file system or the kernel cannot (the caller renames).
bool ExchangePaths(const QString &first, const QString &second);
// Creates Folder with all missing parents; true when it exists afterwards.
bool CreateFolderPath(const QString &folder);
// Removes an empty folder (not a link to one).
bool RemoveFolder(const QString &folder);
// True for a symbolic link (to anything, or dangling).
bool IsSymLink(const QString &path);

// True when some handle (of any copy of the program) holds the file open.
bool IsFileOpen(const QString &path);

namespace FileAttribute {
constexpr quint32 ReadOnly = 1;
constexpr quint32 Hidden = 2;
constexpr quint32 System = 4;
constexpr quint32 Directory = 16;
constexpr quint32 Archive = 32;
constexpr quint32 Normal = 128;
constexpr quint32 Invalid = 0xFFFFFFFFu;
} // namespace FileAttribute

// Attributes of an existing file or folder; Invalid (and the last error set)
// when it is missing.
quint32 GetFileAttributes(const QString &path);
// Only the read-only bit can be kept on Linux; the others are accepted.
bool SetFileAttributes(const QString &path, quint32 attributes);

// Last-write time in UTC with the file system's precision; invalid when missing.
QDateTime GetLastWriteTime(const QString &path);
bool SetLastWriteTime(const QString &path, const QDateTime &time);
// Gives To the exact last-write time of From (nanoseconds included).
bool CopyLastWriteTime(const QString &from, const QString &to);

// What tells one state of a file from another: its device and inode, size,
// and last-write and status-change times in nanoseconds, as one text.
// Rewriting, replacing or copying over the file gives another stamp. Empty
// when the file is missing. Changed (when given) receives the status-change
// time in milliseconds since the epoch: the system keeps file times to its
// clock tick, so two changes within one tick can leave one stamp, and only
// a stamp taken a while after the change tells its state for sure.
QByteArray FileStamp(const QString &path, qint64 *changed = nullptr);

} // namespace Platform
