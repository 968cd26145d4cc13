#pragma once
// Replacing a file so that a crash never leaves half of it: the new bytes go
// to a temporary file in the same folder, are flushed to the disk, and only
// then is the temporary file renamed over the target (an atomic replacement).
// While the swap runs, the old file is kept as FileName + ".Bak"; the backup
// is removed once the new file is in place.
#include <QByteArray>
#include <QString>

namespace SafeSave {

// A temporary file name in the folder of Target (Target's name, a running
// number and ".$$$"), different for every call.
QString TempNameBeside(const QString &target);
// Writes Bytes to a new file Path (replacing a stale one) in blocks, flushed
// to the disk; false (and the partial file removed) on any failure.
bool WriteWholeFile(const QString &path, const QByteArray &bytes);
// Puts Temp in Target's place, keeping the old Target as Target + ".Bak"
// during the swap. True when Temp became Target; on failure Target is as
// before and Temp is removed.
bool SwapIntoPlace(const QString &temp, const QString &target);
// SwapIntoPlace for a file whose old contents the user keeps: the old Target
// stays as Target + ".Bak" (replacing an older one). False, with Target
// untouched and Temp removed, when the old file could not be kept.
bool SwapIntoPlaceKeepingBackup(const QString &temp, const QString &target);
// WriteWholeFile to a temporary file beside Target, then SwapIntoPlace.
bool ReplaceFile(const QString &target, const QByteArray &bytes);

// Block size of WriteWholeFile; every block is one write call.
constexpr int kWriteBlock = 65536;

} // namespace SafeSave
