#pragma once
// Replacing a file so that a crash never leaves half of it: the new bytes go
// to a temporary file in the same folder, are flushed to the disk, and only
// then is the temporary file renamed over the target (an atomic replacement:
// until the rename the old file is whole, after it the new one).
//
// Files that belong together (a catalogue's records and its texts, a
// module's record and its companion) are replaced as one set: every new file
// is written first; then the old files are kept under their ".Bak" names
// (second names of the same files, which stay in place) and the new ones are
// moved in one after the other. When a move fails, the files already moved
// in are put back from their backups. A backup that could not be put back is
// never deleted. The new files of a set all get one last-write time, the
// set's save stamp, different from the times of the old files: a set whose
// files still have one stamp is whole, so that RecoverInterruptedSet can tell
// a save that died between its moves (put the old set back) from one that
// died after them (keep it).
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace SafeSave {

// A temporary file name in the folder of Target (Target's name, the process
// id, a running number and ".$$$"), different for every call and from every
// other copy of the program.
QString TempNameBeside(const QString &target);
// Writes Bytes to a new file Path (replacing a stale one) in blocks, flushed
// to the disk; false (and the partial file removed) on any failure.
bool WriteWholeFile(const QString &path, const QByteArray &bytes);
// The same for a file that must not exist yet (created with O_EXCL, never
// through a link): false, touching nothing, when the name is taken.
bool WriteNewFile(const QString &path, const QByteArray &bytes);
// Renames Temp over Target. True when Temp became Target; on failure Target
// is as before and Temp is removed.
bool SwapIntoPlace(const QString &temp, const QString &target);
// SwapIntoPlace for a file whose old contents the user keeps: the old Target
// stays as Target + ".Bak" (replacing an older one). False, with Target
// untouched and Temp removed, when the old file could not be kept.
bool SwapIntoPlaceKeepingBackup(const QString &temp, const QString &target);
// WriteWholeFile to a temporary file beside Target, then SwapIntoPlace.
bool ReplaceFile(const QString &target, const QByteArray &bytes);

struct TNewFile {
    QString Target;
    QByteArray Bytes;
};
// Replaces every Target of Files with its Bytes, or none of them. On a
// failure the old files stay (a backup that could not be put back stays
// beside its file for RecoverInterruptedSet).
bool ReplaceFiles(const QList<TNewFile> &files);
// For the targets of one set, before they are read: when every target has
// its ".Bak" beside it (a save of the set that did not finish) and the
// targets do not share one save stamp, the backups are put back and the
// result is true. A whole set keeps its files, and its stale backups are
// removed.
bool RecoverInterruptedSet(const QStringList &targets);

// A set with backups beside only some of its files (a save that died before
// its moves, or after them while removing the backups) is whole: those lone
// backups are removed as well.

// At start, once the sets in Folder are known whole: removes the temporary
// files of saves that were interrupted ("*.$$$" whose process no longer runs,
// or, named by an older release, unchanged for ten minutes). The count removed.
int RemoveLeftoverTemps(const QString &folder);

// Block size of WriteWholeFile; every block is one write call.
constexpr int kWriteBlock = 65536;
// Suffix of the backups a set keeps while it is replaced.
inline const QString kBackupSuffix = QStringLiteral(".Bak");

} // namespace SafeSave
