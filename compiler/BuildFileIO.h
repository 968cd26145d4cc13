#pragma once
// Whole-file reads and writes for the build stages that work on one file at a
// time in memory. A write goes to a temporary file in the same folder that is
// renamed over the old one, so a failed stage never leaves half a file.
#include <QByteArray>
#include <QDate>
#include <QString>

namespace BuildFileIO {

// False when the file is missing or cannot be read.
bool ReadFileBytes(const QString &path, QByteArray &bytes);
// False when the folder cannot be written or the disk is full.
bool WriteFileBytes(const QString &path, const QByteArray &bytes);
// True when a file can be created (or replaced) at Path; creates it empty.
bool CreateEmptyFile(const QString &path);
// Dates a folder (its access and modification time) to Date at 00:00 local
// time, as the compiled module's folder is dated; false when it cannot.
bool SetFolderDate(const QString &folder, const QDate &date);

} // namespace BuildFileIO
