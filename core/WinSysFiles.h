#pragma once
// Whole-file operations (unit WinSys): existence and length, deletion with
// retries, copy and compare, moves with retries, attributes and file times.
#include <QDateTime>
#include <QString>
#include <QtGlobal>

namespace WinSys {

// Emptied by every FileCopy and set to a time-stamped text when one fails;
// the directory backup reads it after its copies.
extern QString LastFileCopyError;

// False for an empty name and for a folder. A name with "?" or "*" is true
// when any entry matches it.
bool File_Exists(const QString &fileName);
// Size in bytes, -1 when the file is missing.
qint64 FileLength(const QString &fileName);
// True when the file is gone afterwards (also when it never existed). With
// Retry a failing deletion is tried up to 100 times, 100 ms apart.
bool FileDelete(const QString &fileName, bool retry);
// Copies Source to Target in 512 KB blocks and gives Target the last-write
// time of Source. True at once when Target already has Source's size and
// time. Any failure (folder, delete, open, read, write, length) gives false.
bool FileCopy(const QString &source, const QString &target, bool mergeDictionaries);
// True when the files have equal length and equal bytes (with WithTime, equal
// last-write times to the second count as equal without reading).
bool FileCompare(const QString &a, const QString &b, bool withTime);
// True when both exist with equal size and equal last-write time.
bool FileCompareEx(const QString &a, const QString &b);
// Creates an empty file when none exists; otherwise gives the existing file
// exactly the letter case of FileName. Skipped for the printer name "PRN".
void FileCreateCaseSensitiveFileName(const QString &fileName);
// Moves Old to New, replacing New, across file systems if need be; tried up
// to 100 times, 100 ms apart. False when Old does not exist (New is left alone).
bool SysMoveFileEx(const QString &oldName, const QString &newName);

// Clears the archive attribute (the others stay).
void FileSetArchived(const QString &fileName);
bool FileReadOnlyClr(const QString &fileName);
bool FileReadOnlySet(const QString &fileName);
bool IsFileReadOnly(const QString &fileName);

// Last-write time in the packed DOS form (date high, time low, local time);
// 0 when the file cannot be opened.
quint32 GetFileAge(const QString &fileName);
// GetFileAge with its halves exchanged, and the setter for such a value.
quint32 GetFileDateTime(const QString &fileName);
bool SetFileDateTime(const QString &fileName, quint32 value);
quint32 SwapWords(quint32 value);
// The packed DOS form of a local time, and back.
quint32 DateTimeToFileAge(const QDateTime &local);
QDateTime FileAgeToDateTime(quint32 age);

// The last-write time in local time; invalid when the file is missing.
QDateTime FileLastWriteTime(const QString &fileName);

} // namespace WinSys
