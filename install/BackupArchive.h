#pragma once
// The archive writer of the backup (unit Backups): packs files into a set of
// volumes (the format is described in ArcTypes.h).
//
// A set is all or nothing. Its volumes are written to temporary files beside
// their final names; only when ArcEnd closes a set that met no failure, and
// the set, synced to the disk, reads back whole through the restore's reader,
// do they take the names NAME.1nn and NAME.8nn, in one journalled set
// (core/SafeSaveJournal.h) with the removal of an older archive's volumes of
// the same name: a kill at any step leaves the older set or the new one. A failed set (a write
// failure, a refused name or note number, a file of 2 GB or more, a
// compressor overflow, a 700th volume, a cancel) leaves no volume of its own
// and the older archive as it was.
//
// Order of calls: ArcInit, then per file ArcHeader and ArcCopy, then ArcEnd.
#include "install/ArcTypes.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TBackupArchive {
public:
    // Writes archive ArcName into Folder (a trailing "/" is added).
    TBackupArchive(const QString &folder, const QString &arcName, ArcTypes::TBackupCompression compression,
                   const QString &title);
    // Removes the temporaries of a set that ArcEnd did not complete.
    ~TBackupArchive();
    TBackupArchive(const TBackupArchive &) = delete;
    TBackupArchive &operator=(const TBackupArchive &) = delete;

    void ArcInit();
    // Starts the entry of file Path + Name (Name relative to the archived
    // folder, "/" between its folders). False ends the run: the set failed.
    bool ArcHeader(const QString &path, const QString &name, TNoteType noteType, int subType);
    // Writes the data and the CRC of FileName (the file ArcHeader described).
    bool ArcCopy(const QString &fileName);
    // Closes the set. True when it completed: its volumes are in place.
    bool ArcEnd();

    // Ends the set at the next check; ArcEnd then removes it.
    void Cancel() { CancelFlg = true; }
    bool Failed() const { return CancelFlg; }
    const QString &ErrorText() const { return errorText_; }
    // The volumes of the completed set, in order.
    const QStringList &Volumes() const { return volumes_; }

    // The first volume carries the title record (set before ArcInit).
    bool WriteTitle = true;
    // Every file is marked as coming from the program's own material.
    bool DeveloperMode = false;
    // Free bytes of a folder; -1 when unknown (the writer then goes on).
    std::function<qint64(const QString &folder)> FreeSpace;
    // The start of the names of the volumes a set is written to before they
    // take their own ("KJV.New101-<pid>-<n>.$$$").
    static QString StagedPrefix(const QString &arcName);
    // The volume size; tests make it small to get many volumes.
    void SetVolumeSize(qint64 size) { Disk_Size = size; }

private:
    bool ArcOpen();
    bool ArcTitle();
    bool ArcCHeader(int nameLength);
    bool ArcWrite(const char *data, int count, bool lastChunk);
    bool ArcWriteCRC();
    bool ArcError(const QString &text);
    bool Refuse(const QString &text);
    bool Put(const char *data, qint64 count);
    bool PutWord(uint16_t value);
    void CloseVolume();
    void RemoveTemporaries();
    // The other volumes of an older set of the same name.
    QStringList OlderVolumes(const QStringList &keep) const;
    // Reads the set in Staged back as the restore would; Why: what failed.
    bool ReadsBack(const QStringList &staged, QString &why) const;
    QString StagedVolumeName(int k) const;

    QString nts_path;
    QString arcname;
    QString ArchiveTitle;
    bool compressflg = false;
    qint64 Disk_Size = ArcTypes::kVolumeSize;
    qint64 Free_Disk_Space = 0;
    qint64 current_size = 0;
    int disk_no = 0; // volumes opened
    int entries_ = 0; // files begun
    uint16_t arc_crc = ArcTypes::kCrcStart;
    bool CancelFlg = false;
    bool started_ = false;
    ArcTypes::TArchive archive;
    ArcTypes::TCarchive carchive;
    QByteArray storedName_;
    std::unique_ptr<QFile> volume_;
    QStringList temporaries_;
    QStringList volumes_;
    QString errorText_;
};

namespace BackupArchive {

// Packs every file of Folder (its sub-folders included, names in ordinal
// order) as whole-folder entries into archive ArcName in ArchiveFolder.
// False with Error when the set failed (nothing of it is left).
bool ArchiveFolder(const QString &folder, const QString &archiveFolder, const QString &arcName,
                   const QString &title, ArcTypes::TBackupCompression compression, QString *error = nullptr);

} // namespace BackupArchive
