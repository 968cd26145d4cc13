#pragma once
// The whole-installation backup file (unit BackupRestoreKYVOnComputer): every
// file of the user data folder and, unless the user limits it, of the shared
// data folder, in one file "ValdruneComputerBackup" + "yy-mm-dd_hh.mm" +
// ".KYV" that carries an installation's data to another computer.
//
// Layout, all integers 32-bit little-endian, no gaps: N (the number of file
// records); then N times a record header (its length 16 + 2 x L, the file's
// size, its last-write time in the swapped DOS form, L, and the stored name
// of L UTF-16LE code units) followed by the file's bytes. A stored name is
// "-" + the path relative to the user data folder or "+" + the path relative
// to the shared data folder, "\" between folders. After the records, a
// checksum record: "KYVCRC01", N, N CRC-32s (each of one record, header and
// bytes) and the CRC-32 of this record before it. A reader that knows only
// the records stops after the N-th and never reads it; a backup without it
// restores unchecked only when the user says so (it may be one whose
// end was cut off with the record), and a file whose checksum fails is refused by name
// before the data folders change.
//
// Writing goes to a temporary file that takes the final name only when the
// whole backup was written. Reading checks every record before anything is
// written; the restored files are then written into a hidden folder in each
// data folder and go in as one set with a journal in the user data folder
// (SafeSave::TFileSet): a restore cancelled, failed or killed at any step
// leaves the installation all old or all restored, once the next start has
// read the journal (RecoverInterruptedRestore).
// The widget form is install/ui/BackupRestoreTargetDirectory.h.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <string_view>

namespace BackupRestoreKYVOnComputer {

constexpr int kFixedHeaderSize = 16;
constexpr int kMaxStoredName = 255;
constexpr int kCopyBuffer = 524288;
constexpr std::string_view kChecksumMark = "KYVCRC01";
// Sizes are a signed 32-bit field: a file must be smaller than this.
constexpr qint64 kFileSizeLimit = qint64(1) << 31;

struct TFileHeader {
    qint32 HeaderLength = 0;
    qint32 Size = 0;
    quint32 DateTime = 0; // swapped DOS form: date in the low word
    QString StoredName;
};

// Folder + the dated file name; a path already naming a backup file
// ("ValdruneComputerBackup" in any case, or any file that exists) is kept as
// it is.
QString GetBackupPathAndFilename(const QString &path, const QDateTime &now = QDateTime::currentDateTime());
// The stored name of a file of the user or the shared data folder.
QString SetHeaderFileName(const QString &fullPath);
// The full path a stored name restores to ("-": user data folder, else the
// shared data folder); empty for a name that would leave the folder.
QString GetHeaderFileName(const QString &storedName);

QByteArray EncodeFileHeader(const TFileHeader &header);
// Checks the record header at Bytes (a whole header); Error says why not.
bool DecodeFileHeader(const QByteArray &bytes, TFileHeader &header, QString &error);

// Reports progress (files done, files in all); false asks to stop.
using TProgress = std::function<bool(int Done, int Total)>;

struct TRunResult {
    bool Ok = false;
    QString File;  // the backup file written or read
    QString Error; // the path and cause of a failure
    int Files = 0; // files written or restored
    // A restore that succeeded: the records it left out and why, one line
    // each (the user is told).
    QStringList Skipped;
};

// Every file to back up, full paths in ordinal order: the user data folder's,
// then (unless UserDataOnly) the shared data folder's; backup files kept
// there ("ValdruneComputerBackup*.KYV" and their temporary files), the
// request server's "Server.Secret" and set-up's files that name this
// installation's folders (Setup2::IsSetUpPathFile, at the top of a data
// folder) are left out.
QStringList ListFiles(bool userDataOnly);
// Writes the files into a new backup file in Folder (or the file Folder
// names). A failure leaves no backup file and names the file that failed.
TRunResult BackupTarget(const QString &folder, bool userDataOnly, const TProgress &progress = {},
                        const QDateTime &now = QDateTime::currentDateTime());
// Checks the whole of File first, then writes its files back in place; a
// run that stops partway (cancelled, or a file that cannot be written)
// leaves the data folders as they were, and its error names the system's
// reason. Set-up's files that name the old installation's folders are not
// restored; nor are the shared data folder's files when that folder cannot
// be written, as long as the user's own can be: Skipped says so.
// Asked for a backup without a checksum record (an older release's, or one
// cut short): true to restore it unchecked.
using TAcceptUnchecked = std::function<bool(const QString &file)>;
// AcceptUnchecked empty: such a backup is refused.
TRunResult RestoreTarget(const QString &file, const TProgress &progress = {},
                         const TAcceptUnchecked &acceptUnchecked = {});
// The question the restore form asks for such a backup (No by default).
bool AskRestoreUnchecked(const QString &file);
// At start and before a restore: a restore whose run ended partway is
// finished or undone from its journal, and the folders it staged its files
// in are removed.
void RecoverInterruptedRestore();

} // namespace BackupRestoreKYVOnComputer
