/*
 * Packs files one after another into numbered volumes of limited size, and puts the finished set
 * in place only after reading it back. ArcHeader describes a file and writes its header, then
 * ArcCopy feeds the data in chunks through ArcWrite, which compresses on request and moves to a
 * new volume through ArcOpen when the current one is full. current_size carries the fill level
 * between these steps, so code that writes bytes must also count them there. The first failure
 * sets CancelFlg, after which the steps refuse to go on and ArcEnd discards the temporaries.
 * ArcInit must come first and ArcEnd last; ArchiveFolder shows the whole sequence.
 */
#include "install/BackupArchive.h"

#include "core/CommonNoteSets.h"
#include "core/IOLibSignal.h"
#include "core/KyvTypes.h"
#include "core/Msgs.h"
#include "core/SafeSave.h"
#include "core/SafeSaveJournal.h"
#include "core/WinSysFiles.h"
#include "core/WinSysLog.h"
#include "engine/Crush.h"
#include "install/InstallServices.h"
#include "install/PrivateFiles.h"
#include "core/IOLibDrives.h"
#include "install/RestoreArchive.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

using namespace ArcTypes;

namespace {

// Free space below which no volume is started.
constexpr qint64 kLeastFreeSpace = 32 * 1024;

bool SameFileName(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

} // namespace

// Only bcOn compresses. bcInternet changes nothing but the volume size, and other values give
// uncompressed volumes of kVolumeSize. The folder must end in a slash because paths are built by
// plain concatenation.
TBackupArchive::TBackupArchive(const QString &folder, const QString &arcName, TBackupCompression compression,
                               const QString &title)
    : nts_path(folder.endsWith(u'/') ? folder : folder + u'/'), arcname(arcName), ArchiveTitle(title),
      compressflg(compression == bcOn), Disk_Size(compression == bcInternet ? kInternetVolumeSize : kVolumeSize)
{
    FreeSpace = [](const QString &folder) { return IOLib::GetDiskFreeSpace(folder); };
}

TBackupArchive::~TBackupArchive()
{
    // The volume is closed first because Windows refuses to delete an open file. After a
    // successful ArcEnd the list of temporaries is empty, so nothing is removed here.
    CloseVolume();
    RemoveTemporaries();
}

void TBackupArchive::ArcInit()
{
    CloseVolume();
    RemoveTemporaries();
    volumes_.clear();
    disk_no = 0;
    entries_ = 0;
    // A folder made for backups is the user's alone; one that exists keeps
    // its mode. A folder that cannot be made fails the first volume's open.
    PrivateFiles::MakeFolder(nts_path);
    // What killed runs of this archive left: a set whose journal lies here
    // is finished or undone, and volumes still being written are removed.
    SafeSave::RecoverFileSets(QDir::cleanPath(nts_path));
    SafeSave::RemoveDeadRunTemps(nts_path, StagedPrefix(arcname), false);
    // The first header opens volume 1.
    current_size = Disk_Size;
    CancelFlg = false;
    started_ = true;
    errorText_.clear();
}

// Returns false so that callers can fail in one statement. Setting CancelFlg makes the failure
// last: later calls of ArcHeader, ArcCopy and ArcOpen return false until ArcInit clears it. The
// message names the open volume, or the archive's path when no volume is open.
bool TBackupArchive::ArcError(const QString &text)
{
    const QString where = volume_ ? volume_->fileName() : nts_path + arcname;
    errorText_ = text + QStringLiteral(" [") + where + u']';
    Msgs::ErrMsgRtn(Msgs::ErrorCopyingFile, errorText_);
    CancelFlg = true;
    return false;
}

// Stops the set just as ArcError does, but shows the text as it stands, because the cause is the
// input (a name, title, size or file) and not the volume being written.
bool TBackupArchive::Refuse(const QString &text)
{
    errorText_ = text;
    IOLib::SignalContinue(text);
    CancelFlg = true;
    return false;
}

void TBackupArchive::CloseVolume()
{
    if (volume_)
        volume_->close();
    volume_.reset();
}

// A short write counts as a failure. Zero bytes succeed even without an open volume, which the
// split loop in ArcWrite relies on when no room is left. QFile buffers, so some write errors show
// only at the flush in ArcEnd.
bool TBackupArchive::Put(const char *data, qint64 count)
{
    return count == 0 || (volume_ && volume_->write(data, count) == count);
}

// The low byte goes first whatever the machine's byte order: 0x1234 is written as 34 12.
// current_size is left alone, so callers add the 2 bytes themselves.
bool TBackupArchive::PutWord(uint16_t value)
{
    const char bytes[2] = {char(value & 0xFF), char(value >> 8)};
    return Put(bytes, 2);
}

bool TBackupArchive::ArcOpen()
{
    CloseVolume();
    current_size = 0;
    if (CancelFlg)
        return false;
    // The reader stops at suffix 800: a 700th volume could not be read back.
    if (disk_no >= kMaxVolumes)
        return ArcError(QStringLiteral("TBackup.ArcOpen: an archive holds at most ") + QString::number(kMaxVolumes) +
                        QStringLiteral(" volumes"));
    ++disk_no;
    const qint64 free = FreeSpace ? FreeSpace(nts_path) : -1;
    if (free >= 0 && free < kLeastFreeSpace)
        return ArcError(QStringLiteral("TBackup.ArcOpen: not enough free space in ") + nts_path);
    // The limit is the smaller of Disk_Size and the free space less 1 KB, in whole KB. With a
    // Disk_Size of 1000 KB, 500 KB free gives a limit of 499 KB, while 1000 KB free gives the full
    // 1000. Unknown free space (-1) also gives the full size.
    const qint64 freeKb = free / 1024;
    Free_Disk_Space = (free < 0 || freeKb + 1 > Disk_Size / 1024) ? Disk_Size : (freeKb - 1) * 1024;

    // A volume is written under a name that is no volume's: a run cut short
    // leaves nothing that could pass for part of a set.
    const QString temp = StagedVolumeName(disk_no);
    // Noted before the open, so that a file is cleaned up whatever fails after this point.
    temporaries_.append(temp);
    volume_ = std::make_unique<QFile>(temp);
    if (!volume_->open(QIODevice::WriteOnly | QIODevice::Truncate, PrivateFiles::kFileMode))
        return ArcError(QStringLiteral("TBackup.ArcOpen (") + volume_->errorString() + u')');
    if (WriteTitle && disk_no == 1)
        return ArcTitle();
    return true;
}

bool TBackupArchive::ArcTitle()
{
    // An empty record is how the encoder reports a title that does not fit.
    const QByteArray record = EncodeTitleRecord(ArchiveTitle);
    if (record.isEmpty())
        return Refuse(QStringLiteral("TBackUp.ArcTitle: title longer than ") + QString::number(kMaxTitle) +
                      QStringLiteral(" bytes <") + ArchiveTitle + u'>');
    if (!Put(record.constData(), record.size()))
        return ArcError(QStringLiteral("TBackUp.ArcTitle"));
    current_size += record.size();
    return true;
}

bool TBackupArchive::ArcHeader(const QString &path, const QString &name, TNoteType noteType, int subType)
{
    if (CancelFlg || !started_)
        return false;
    archive = TArchive();
    archive.AName = name.trimmed();
    // The limit applies to the UTF-8 bytes and not to the characters: an accented letter can take
    // two or more.
    storedName_ = StoredName(archive.AName).toUtf8();
    if (storedName_.size() > kMaxStoredName)
        return Refuse(QStringLiteral("Backups.CmdOK NoteName longer than ") + QString::number(kMaxStoredName) +
                      QStringLiteral(" characters <") + name + QStringLiteral("> Not backed up"));
    const QString fileName = path + archive.AName;
    // The size goes into the header before any data is read, so ArcCopy must later deliver exactly
    // this many bytes.
    const qint64 size = WinSys::FileLength(fileName);
    if (size < 0)
        return Refuse(QStringLiteral("Backup:ArcCopy - Unable to open file:") + fileName);
    // The header holds the size as a signed 32-bit number, so 2147483647 bytes is the largest file
    // accepted.
    if (size > std::numeric_limits<int32_t>::max())
        return Refuse(QStringLiteral("Backup:ArcHeader - a file of 2 GB or more cannot be archived:") + fileName);
    archive.AType = ArcTypeOfNoteType(noteType);
    archive.ASubType = int16_t(subType);
    archive.ADateTime = int32_t(WinSys::GetFileDateTime(fileName));
    archive.ASize = int32_t(size);
    // The test for an empty CDPath is needed because every string contains the empty string, which
    // would mark all files as source material.
    archive.ASource = DeveloperMode ||
                      (!KyvTypes::CDPath.isEmpty() && path.contains(KyvTypes::CDPath, Qt::CaseInsensitive));
    archive.ACompress = compressflg;

    // The header is counted before it is written, and one that would end exactly at Disk_Size
    // already moves on. ArcOpen sets current_size back to zero and may add the title, so the
    // header has to be counted again for the new volume.
    current_size += kHeaderSize;
    // A header never straddles two volumes.
    if (current_size >= Disk_Size) {
        if (!ArcOpen())
            return false;
        current_size += kHeaderSize;
    }
    arc_crc = kCrcStart;
    if (!ArcCHeader(int(storedName_.size())))
        return false;
    // Counted only once the header could be built; ReadsBack expects exactly this many entries.
    ++entries_;
    const QByteArray header = EncodeHeader(carchive);
    if (!Put(header.constData(), header.size()))
        return ArcError(QStringLiteral("Backup.ArcHeader"));
    // A negative CName is the byte length of a name that follows the header; otherwise the number
    // in the header stands for the name.
    if (carchive.CName < 0) {
        if (!Put(storedName_.constData(), storedName_.size()))
            return ArcError(QStringLiteral("Backup.ArcHeader"));
        current_size += storedName_.size();
    }
    return true;
}

bool TBackupArchive::ArcCHeader(int nameLength)
{
    carchive = TCarchive();
    carchive.CDateTime = uint32_t(archive.ADateTime);
    carchive.CSize = archive.ASize;
    // One word holds the flags, the type from bit 8 up and the subtype in the low byte: type 3
    // with subtype 5 gives 0x0305 before the flags.
    carchive.CType = uint16_t((archive.ASource ? kSourceBit : 0) | (archive.ACompress ? kCompressedBit : 0) |
                              (uint16_t(archive.AType) << 8) | uint16_t(archive.ASubType & 0xFF));
    const TNoteType noteType = NoteTypeOfArcType(archive.AType);
    if (archive.AType == atWholeFolder || !Common::IsNoteTextFile(archive.AName, noteType)) {
        bool wide = false;
        for (QChar c : archive.AName)
            wide = wide || c.unicode() > 127;
        if (wide)
            carchive.CType |= kUtf8NameBit;
        carchive.CName = -nameLength;
        return true;
    }
    // The number is taken from the five characters after the first: a letter followed by 00123
    // gives 123, and no name is stored.
    const int number = archive.AName.mid(1, 5).toInt();
    if (number < 0 || number > kMaxNoteNumber)
        return Refuse(QStringLiteral("Backup:ArcCHeader - Damaged archive at:") + archive.AName);
    carchive.CName = number;
    return true;
}

// Reads exactly the size given in the header. A file that has shrunk since then fails the set, and
// bytes added later are left out. Only the chunk that brings remaining to zero is marked as last.
// An empty file writes no data, just the starting CRC.
bool TBackupArchive::ArcCopy(const QString &fileName)
{
    if (CancelFlg)
        return false;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return Refuse(QStringLiteral("Backup:ArcCopy - Unable to open file:") + fileName);
    Crush::Crush_I();
    qint64 remaining = archive.ASize;
    QByteArray chunk(kChunk, '\0');
    while (remaining > 0) {
        const int want = int(qMin<qint64>(remaining, kChunk));
        if (file.read(chunk.data(), want) != want)
            return ArcError(QStringLiteral("Backup:ArcCopy - the file changed while it was archived: ") + fileName);
        remaining -= want;
        if (!ArcWrite(chunk.constData(), want, remaining == 0))
            return false;
    }
    return ArcWriteCRC();
}

bool TBackupArchive::ArcWrite(const char *data, int count, bool lastChunk)
{
    // The CRC covers the data before compression, so it does not depend on the compression
    // setting.
    arc_crc = ArchiveCrc(data, count, arc_crc);
    // Declared outside the branch because data points into it until the last Put below.
    QByteArray block;
    if (archive.ACompress) {
        block.resize(kCrushRoom);
        int inLen = count;
        int outLen = kCrushRoom;
        const bool finished = Crush::Crush_W(reinterpret_cast<const uint8_t *>(data), inLen,
                                             reinterpret_cast<uint8_t *>(block.data()), outLen, lastChunk);
        // A block that filled the buffer may have lost bytes: the set would not read back.
        if (inLen != count || outLen >= kCrushRoom || (lastChunk && !finished)) {
            Msgs::ErrMsgRtn(Msgs::ErrorBackupCompressionOverflow, archive.AName);
            return ArcError(QStringLiteral("TBackUp.ArcCrush: compression overflow in ") + archive.AName);
        }
        block.truncate(outLen);
        // The block length goes where the data before it ended.
        if (!PutWord(uint16_t(outLen)))
            return ArcError(QStringLiteral("TBackUp.ArcWrite"));
        current_size += 2;
        data = block.constData();
        count = outLen;
    }
    // Data may be split anywhere. With a limit of 1000, 900 bytes used and 250 to write, 100 go
    // here and 150 into the next volume. The limit is tested again after each ArcOpen because a
    // new volume can have a smaller one. Headers, names, block lengths and CRCs are not held to
    // this limit, so current_size may already be past it; room is then zero.
    while (current_size + count > Free_Disk_Space) {
        const qint64 room = qMax<qint64>(0, Free_Disk_Space - current_size);
        if (!Put(data, room))
            return ArcError(QStringLiteral("TBackUp.ArcWrite"));
        data += room;
        count -= int(room);
        if (!ArcOpen())
            return false;
    }
    if (!Put(data, count))
        return ArcError(QStringLiteral("TBackUp.ArcWrite"));
    current_size += count;
    return true;
}

// The CRC stays whole in the volume where the data ended, even if that passes the limit.
bool TBackupArchive::ArcWriteCRC()
{
    current_size += 2;
    if (!PutWord(arc_crc))
        return ArcError(QStringLiteral("TBackUp.ArcWriteCRC"));
    arc_crc = kCrcStart;
    return true;
}

QString TBackupArchive::StagedPrefix(const QString &arcName) { return arcName + QStringLiteral(".New"); }

QString TBackupArchive::StagedVolumeName(int k) const
{
    return SafeSave::TempNameBeside(nts_path + StagedPrefix(arcname) + VolumeSuffix(k, false));
}

void TBackupArchive::RemoveTemporaries()
{
    for (const QString &temp : std::as_const(temporaries_))
        QFile::remove(temp);
    temporaries_.clear();
}

// Matches the archive name plus exactly three digits starting with 1 or 8, so temporaries, whose
// names are longer, are not taken. If KJV.101 and KJV.802 are to be kept, an existing KJV.102 or
// KJV.803 is returned, while KJV.201 is ignored.
QStringList TBackupArchive::OlderVolumes(const QStringList &keep) const
{
    QStringList older;
    const QDir folder(nts_path);
    const QString prefix = arcname + u'.';
    for (const QString &entry : folder.entryList(QDir::Files)) {
        if (!entry.startsWith(prefix, Qt::CaseInsensitive) || entry.size() != prefix.size() + 3)
            continue;
        const QString suffix = entry.mid(prefix.size());
        bool numeric = false;
        suffix.toInt(&numeric);
        if (!numeric || (suffix[0] != u'1' && suffix[0] != u'8'))
            continue;
        const QString path = nts_path + entry;
        bool ours = false;
        for (const QString &volume : keep)
            ours = ours || SameFileName(volume, path);
        if (!ours)
            older.append(path);
    }
    return older;
}

// Runs the restore's reader over the staged files and counts the entries it gets through. The set
// passes only if the count equals entries_ and nothing follows the last one, so both a missing and
// a surplus entry fail it.
bool TBackupArchive::ReadsBack(const QStringList &staged, QString &why) const
{
    TRestoreArchive reader(VolumePath(nts_path, arcname, 1, staged.size() == 1));
    reader.StagedVolumes = staged;
    reader.AskNextVolume = nullptr;
    int entries = 0;
    bool ok = reader.ArcInit() && (entries_ == 0 || reader.ArcHeader());
    while (ok && entries < entries_) {
        ok = reader.ArcCreate({});
        if (!ok)
            break;
        ++entries;
        if (!reader.MoreEntries())
            break;
        ok = reader.ArcHeader();
    }
    if (ok && (entries != entries_ || reader.MoreEntries())) {
        ok = false;
        why = QStringLiteral("it holds ") + QString::number(entries) + QStringLiteral(" files of ") +
              QString::number(entries_);
    } else if (!ok) {
        why = reader.ErrorText();
    }
    reader.ArcEnd();
    return ok;
}

bool TBackupArchive::ArcEnd()
{
    // Buffered bytes may fail only now. ArcError then sets CancelFlg, which makes the set
    // incomplete below.
    if (volume_ && volume_->isOpen() && !volume_->flush())
        ArcError(QStringLiteral("TBackup.ArcEnd"));
    CloseVolume();
    // A run without any header opened no volume, so disk_no is 0 and the result is false with no
    // error text. Clearing started_ makes a second ArcEnd fail too, and blocks ArcHeader until the
    // next ArcInit.
    const bool complete = started_ && !CancelFlg && disk_no > 0;
    started_ = false;
    if (!complete) {
        RemoveTemporaries();
        return false;
    }
    // The volumes reach the disk, then are read back whole, before the older
    // set is touched.
    QString failed;
    if (!SafeSave::FlushWritten(temporaries_, failed)) {
        RemoveTemporaries();
        return ArcError(QStringLiteral("TBackup.ArcEnd: ") + failed + QStringLiteral(" could not be written"));
    }
    QString why;
    if (!ReadsBack(temporaries_, why)) {
        RemoveTemporaries();
        return ArcError(QStringLiteral("TBackup.ArcEnd: the new backup does not read back (") + why +
                        QStringLiteral("); the older backup is kept"));
    }
    QStringList finals;
    // The last volume is named differently from the others, and which one is last is known only
    // here.
    for (int k = 1; k <= disk_no; ++k)
        finals.append(VolumePath(nts_path, arcname, k, k == disk_no));
    // The new volumes and the older set's other volumes change in one set:
    // a failure or a kill at any step leaves the older set whole or the new
    // one, never a mixture.
    SafeSave::TFileSet set(QDir::cleanPath(nts_path));
    for (int k = 0; k < disk_no; ++k) {
        // A new volume takes the mode of the one it replaces: never wider
        // than the user's own.
        PrivateFiles::KeepToOwner(finals[k]);
        set.Add(temporaries_[k], finals[k]);
    }
    // An empty source name asks for the file to be removed instead of replaced.
    for (const QString &older : OlderVolumes(finals))
        set.Add(QString(), older);
    if (!set.Commit()) {
        RemoveTemporaries();
        return ArcError(QStringLiteral("TBackup.ArcEnd: ") + finals.first());
    }
    // The new set is already in place, so leftovers are only logged and the backup still counts as
    // complete.
    if (!set.Finish())
        WinSys::StartupLog(QStringLiteral("TBackup.ArcEnd: the older volumes of ") + arcname +
                           QStringLiteral(" could not all be removed; the next start does"));
    // Forgotten so that the destructor does not try to remove files that have taken their final
    // names.
    temporaries_.clear();
    volumes_ = finals;
    return true;
}

namespace BackupArchive {

bool ArchiveFolder(const QString &folder, const QString &archiveFolder, const QString &arcName, const QString &title,
                   TBackupCompression compression, QString *error)
{
    const QString base = folder.endsWith(u'/') ? folder : folder + u'/';
    QStringList names;
    // The list is complete before the writer creates its first volume, so the new volumes are not
    // packed into themselves if the archive folder lies inside this one.
    QDirIterator it(base, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        names.append(QDir(base).relativeFilePath(it.next()));
    std::sort(names.begin(), names.end());

    TBackupArchive writer(archiveFolder, arcName, compression, title);
    writer.ArcInit();
    for (const QString &name : std::as_const(names)) {
        if (!writer.ArcHeader(base, name, VSN, 0) || !writer.ArcCopy(base + name))
            break;
    }
    // Called after a failed file as well, since ArcEnd removes the temporaries and reports the
    // failure.
    const bool complete = writer.ArcEnd();
    if (!complete && error)
        *error = writer.ErrorText();
    return complete;
}

} // namespace BackupArchive
