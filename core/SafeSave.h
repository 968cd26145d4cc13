#pragma once
// Replacing a file so that a crash never leaves half of it: the new bytes go
// to a temporary file in the same folder, are flushed to the disk, and only
// then is the temporary file renamed over the target (an atomic replacement:
// until the rename the old file is whole, after it the new one).
//
// Files that belong together (a catalogue's records and its texts, a
// module's record and its companion) are replaced as one set: every new file
// is written first, then the set goes in through a journal (TFileSet,
// core/SafeSaveJournal.h), so that a kill at any step leaves the set all old
// or all new once the next start or open of the folder has read the journal.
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
// WriteNewFile without waiting for the disk, for many files written at once;
// FlushWritten then waits for all of them, with one wait for their file
// system where the system can (one for each file system they lie on; a
// folder's path stands for everything written in it). False (Failed: the
// file) when one of them did not reach the disk.
bool WriteNewFileUnflushed(const QString &path, const QByteArray &bytes);
bool FlushWritten(const QStringList &paths, QString &failed);
// Renames Temp over Target. True when Temp became Target; on failure Target
// is as before and Temp is removed. Temp takes Target's permissions first.
bool SwapIntoPlace(const QString &temp, const QString &target);
// A new plain file Made that replaces the plain file Old gets Old's
// permissions (a file the user made private stays private).
void TakePermissions(const QString &old, const QString &made);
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
// Replaces every Target of Files with its Bytes, or none of them (a kill
// included: see TFileSet).
bool ReplaceFiles(const QList<TNewFile> &files);
// For the targets of one set saved by a release before the journals, which
// kept the old files as ".Bak" and gave the new ones one save stamp: when
// every target has its ".Bak" beside it and the targets do not share one
// stamp, the backups are put back and the result is true. A whole set keeps
// its files, and its stale backups are removed; so are the lone backups of a
// set with backups beside only some of its files.
bool RecoverInterruptedSet(const QStringList &targets);

// At start and at the open of a folder: finishes or undoes the sets whose
// journals lie in Folder (RecoverFileSets), then deals with the temporary
// files of saves that were interrupted ("*.$$$" whose process no longer runs,
// or, named by an older release, unchanged for ten minutes): one that a
// journal names stays; none ever takes its target's place (a kill may have
// cut it short); one whose target is missing stays as the target's name +
// kInterruptedSuffix (numbered when taken) for the user to look at; any
// other is removed. The count removed.
int RemoveLeftoverTemps(const QString &folder);
// The suffix of what the sweep keeps of an interrupted save.
inline const QString kInterruptedSuffix = QStringLiteral(".Interrupted");

// What killed runs of an operation left in Folder (with Recursive, in its
// subfolders too): the temporary files of TempNameBeside whose names start
// with Prefix (empty: any), whose process no longer runs and which no journal
// of their folder names. Nothing else goes; the next run of the same
// operation calls it, and the start for the user data folder and the
// folders of the catalogue's modules. The count removed.
int RemoveDeadRunTemps(const QString &folder, const QString &prefix, bool recursive);

// Block size of WriteWholeFile; every block is one write call.
constexpr int kWriteBlock = 65536;
// Suffix of the backups a set keeps while it is replaced.
inline const QString kBackupSuffix = QStringLiteral(".Bak");

} // namespace SafeSave
