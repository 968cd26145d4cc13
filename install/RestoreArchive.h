#pragma once
// The archive reader of the restore (unit Restore): walks the volumes of a
// set (format in ArcTypes.h) entry by entry, expands each file's data and
// checks its CRC.
//
// Order of calls: ArcInit, ArcHeader, then per file ArcCreate and, while
// MoreEntries(), ArcHeader again; finally ArcEnd. A false result means the
// archive is damaged or refused; ErrorText() then names the archive's volume
// and what was wrong. Nothing here writes a file: ArcCreate hands the plain
// bytes to the caller's sink.
#include "install/ArcTypes.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TRestoreArchive {
public:
    // Receives a file's plain bytes; false when they could not be kept.
    using TSink = std::function<bool(const char *data, qint64 count)>;

    // FirstVolume: the set's ".101" or ".801" file.
    explicit TRestoreArchive(const QString &firstVolume);
    ~TRestoreArchive();
    TRestoreArchive(const TRestoreArchive &) = delete;
    TRestoreArchive &operator=(const TRestoreArchive &) = delete;

    bool ArcInit();
    bool ArcHeader();
    // Reads the current file's data into Sink (none: read and check only)
    // and checks its CRC.
    bool ArcCreate(const TSink &sink);
    // Bytes or volumes remain after the current entry.
    bool MoreEntries() const;
    void ArcEnd();

    const ArcTypes::TArchive &Archive() const { return archive; }
    // The note type of the entry (3 read as NTS, 4 as VSN, 5 as IMG).
    TNoteType NoteType() const { return ArcTypes::NoteTypeOfArcType(archive.AType); }
    QString Title() const { return CArchiveTitle; }
    bool HasTitleRecord() const { return Archive32; }
    const QString &ErrorText() const { return errorText_; }
    // The archive name: the first volume's name without extension.
    const QString &ArcName() const { return Arc_Name; }

    // Asked when the next volume of a set is missing; true to look again.
    // By default the question QueryInsertNextBackupDisk.
    std::function<bool(const QString &volume)> AskNextVolume;
    // The volumes of a set not yet under their names (the backup reads its
    // new set back before it replaces the older one): the k-th is volume k,
    // the last one the set's last. Empty: the volumes are found by name.
    QStringList StagedVolumes;

private:
    bool ArcNext();
    bool ArcCHeader();
    // Reads Count bytes, going on in the next volume when Span allows.
    bool ReadBytes(char *data, qint64 count, bool span);
    bool ReadWord(uint16_t &value);
    bool Damaged(const QString &text);

    QString first_path;
    QString folder_;
    QString Arc_Name;
    QString file_path;
    std::unique_ptr<QFile> volume_;
    int diskno = 0;      // 1100 + volumes opened
    bool lastVolume_ = false;
    qint64 Arc_Size = 0; // bytes left in the current volume
    bool Archive32 = false;
    QString CArchiveTitle;
    uint16_t crc1 = 0;
    uint16_t crc2 = 0;
    ArcTypes::TArchive archive;
    ArcTypes::TCarchive carchive;
    QString errorText_;
};

namespace RestoreArchive {

// The title of an archive file: empty unless its extension is ".101" or
// ".801" and it can be opened; the file name without extension when it has
// no title record or the record names no title.
QString GetModuleTitle(const QString &fileName);

} // namespace RestoreArchive
