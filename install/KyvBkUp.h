#pragma once
// The directory backup's listing and comparison (unit KyvBkUp): two folder
// trees are listed into sorted listings, walked together, and every
// difference becomes one command line of the batch "KyvBackup.Bat", which the
// executor runs later.
//
// Listing line, one per file:
//     "<full path>" yyyy/mm/dd-hh:mm:ss 000012345
// the last-write time in local time with fixed separators (never the
// locale's), to the second, and the size padded to at least nine digits.
//
// Batch line: optional leading blanks, the command word, then the paths, each
// in double quotes and separated by one blank, then an optional suffix. The
// executor sorts the batch with BatchCompare and runs it from the last line to
// the first, so the blanks decide the order: "Rd", "Del", the plain copies,
// the copies with extra blanks after the word (spelling dictionaries and
// desktops, then the "aa" folders), lines with one leading blank, and last the
// copies of damaged files ("   Copy ... {Damaged}").
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringList>

#include <functional>

class TStringList;

namespace KyvBkUp {

// Shows a progress text (the form's status line); may be empty.
using TStatus = std::function<void(const QString &Text)>;

// ---- listing lines

// "yyyy/mm/dd-hh:mm:ss" of a local time, 19 characters.
QString ListingStamp(const QDateTime &local);
QString ListingLine(const QString &fullName, const QDateTime &lastWrite, qint64 size);
// Size rounded up to whole clusters; 0 stays 0.
qint64 FileSizeRoundUp(qint64 size, qint64 cluster);
// The space one small file takes on the volume holding Folder (at least 4096).
qint64 ClusterSize(const QString &folder);
// True for the program's own scratch files, which a backup passes over:
// ".$$$", ".UnDo" and every extension beginning ".~".
bool IsScratchFileName(const QString &name);
// True for folders a listing never enters: "Recycled", "RECYCLER", any path
// holding a "_Del" folder, and the desktop's trash folder.
bool IsPassedOverFolder(const QString &path);
// Typographic look-alikes made plain: "'" becomes U+2019, en and em dashes
// "-". Only the listed name changes; nothing on disk is renamed.
QString MapUnicodeFileCharactersToAnsi(const QString &path);
// The key of a relative name: names holding "video" lose every "$".
QString FileNameFix(const QString &name);

// ---- reading a listing back

struct TListingValues {
    QString Key;      // relative name (FileNameFix applied), compared without case
    QString FullName; // the path as listed
    QString Rest;     // the line from the base's last separator on
    QString Stamp;    // "yyyy/mm/dd-hh:mm:ss"
    qint64 Seconds = 0; // the stamp as seconds since the epoch (for tolerances)
    qint64 Size = 0;
    bool AtEnd = false; // past the last line: Key is the sentinel
};
// The sentinel key: sixteen U+FFFF characters, above every real key.
QString SentinelKey();
// Reads line Index of Listing (a tree listed under Base, which ends with "/")
// and advances Index. Past the last line the values are the sentinel's. A line
// that is no listing line raises SystemError naming it.
TListingValues ReadValues(const QStringList &listing, int &index, const QString &base);
// The merge's order of keys (case-folded, by UTF-16 values).
int CompareKeys(const QString &a, const QString &b);
// Sorts a listing by the merge's key, so that the merge never falls out of
// step ("file" and "file 2" keep the order the merge expects).
void SortListing(QStringList &listing, const QString &base);

// ---- listing a tree

struct TListingRun {
    TStringList *Batch = nullptr;   // receives "Rd" lines when WriteRd
    TStatus Status;                 // "<entries seen> <folder>" while walking
    std::function<bool()> Cancel;   // stops every walk at its next entry
    bool WriteRd = false;           // empty folders get "Rd" lines (target tree)
    QString Base;                   // the tree's own folder never gets "Rd"
    int EntriesSeen = 0;
    QFile *Temp = nullptr;          // the temporary line file of the listing
};
// Lists Folder (recursing when asked) into the run's temporary line file, one
// block per folder. The call that opens the file owns it: it reads the lines
// back, deletes the file and returns them; nested calls return nothing. A
// temporary file that cannot be made gives an empty listing.
QStringList KyvDirectory(TListingRun &run, const QString &folder, bool recurse);

// ---- the comparison and the batch

// Appends the command for one file: kind 0 new, 1 newer, 2 damaged. For kinds
// 1 and 2 the destination takes the source's spelling of the file name.
void CopyFile(TStringList &batch, const QString &from, const QString &to, qint64 size, int kind);
// The executor's order: without regard to case, a blank before every other
// character.
int BatchCompare(const QString &a, const QString &b);
void SortBatch(TStringList &batch);

struct TBackupOptions {
    bool QuickCompare = true;   // size and stamp only; off also compares contents
    bool Generation = false;    // the sources' parent is the base of the listing
    TStatus Status;
    std::function<bool()> Cancel;
    // Stamps within this many seconds are equal; -1 decides from the volumes
    // (2 where either keeps only even seconds, else 0).
    int StampToleranceSeconds = -1;
};
// Lists Sources and Target, writes the batch at BatchPath (also when empty)
// and returns its line count, negative when the target listing was empty; 0
// without sources. TotalSize gets the sources' size in whole clusters.
int KyvBackup(const QStringList &sources, const QString &target, const QString &batchPath,
              const TBackupOptions &options, qint64 &totalSize);

// True when the volume holding Folder keeps file times only to even seconds.
bool IsEvenSecondVolume(const QString &folder);

} // namespace KyvBkUp
