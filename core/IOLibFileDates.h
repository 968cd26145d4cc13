#pragma once
// File dates as fixed text forms, age comparison, temporary names and a few
// name tests (unit IOLib).
#include <QDateTime>
#include <QString>

namespace IOLib {

// Last-write date "yyyymmdd"; "00000000" when the name is empty or the time
// cannot be read.
QString FileCreationDate(const QString &fileName);
// "yyyymmddhhnnss"; "00000000" likewise.
QString FileCreationDateEx(const QString &fileName);
// "yyyy/mm/dd hh:nn"; "00000000" likewise.
QString FileCreationDateNoteSetHeaderTimeStamp(const QString &fileName);
// For display: "June 5, 2024, 14:03" or "Sep. 5, 2024, 14:03".
QString FileCreationDateString(const QString &fileName);
// The last-write time in UTC in Format + " GMT", every "-" made "/"; empty
// when the file is missing.
QString FileModifiedDate(const QString &fileName, const QString &format);
// The formatted time; when Format holds "/", every "-" of the result is "/".
QString FormatDateTimeEx(const QString &format, const QDateTime &when);

// -1, 0 or 1 as A's last-write time is before, equal to or after B's.
int CompareFileAge(const QString &a, const QString &b, bool withTime);
int CompareFileAgeDeprecated(const QString &a, const QString &b);
// True when Target is missing or not newer than Source; otherwise asks.
bool IsFileReplace(const QString &caption, const QString &source, const QString &target);

// A temporary file name without folder: Name's file name + "-" + [run
// number + "_"] + counter + ".$$$"; the counter grows with every call.
QString GetTempFileName(const QString &name, const QString &caller);
void ResetTempFileNameCounter();   // start-up

// Files that copies and backups skip ("Thumbs.DB", ".Bak", ".zip"...).
bool IsBackupFileName(const QString &fileName);
// True when Path lies in the program disc's folder layout ("kyv/win32/").
bool IsDVDPath(const QString &path);
bool IsWindowsPrinter(const QString &fileName);

} // namespace IOLib
