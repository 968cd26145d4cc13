/*
 * Reads a module archive spread over numbered volumes as one run of entries, checking it on the
 * way. ArcInit opens the first volume; while MoreEntries holds, ArcHeader fetches an entry's name,
 * type and length, and ArcCreate then hands its contents to a sink and compares the CRC, so the
 * two have to alternate. Both read through ReadBytes, which counts down Arc_Size, the bytes left
 * in the open volume, and calls ArcNext where an item may run on into the next volume. Failures
 * end in Damaged, which keeps the message that ArcInit clears.
 */
#include "install/RestoreArchive.h"

#include "core/CodePages.h"
#include "core/CommonNoteSets.h"
#include "core/Msgs.h"
#include "core/SafeSaveJournal.h"
#include "core/WinSysNames.h"
#include "engine/Crush.h"

#include <QDir>
#include <QFileInfo>

using namespace ArcTypes;

namespace {

// How often a missing volume is asked for before the set counts as damaged;
// a script that always answers "look again" would otherwise never end.
constexpr int kVolumeQuestions = 20;

// Gives the path in its spelling on disk, or an empty string when nothing is there or the name
// belongs to a folder.
QString ExistingFile(const QString &path)
{
    const QString resolved = WinSys::ResolveFileName(path);
    return QFileInfo(resolved).isFile() ? resolved : QString();
}

} // namespace

TRestoreArchive::TRestoreArchive(const QString &firstVolume) : first_path(firstVolume)
{
    const QFileInfo info(firstVolume);
    folder_ = WinSys::ExtractFilePath(firstVolume);
    Arc_Name = info.completeBaseName();
    // The default question; a caller can put its own in its place, or an empty function to have a
    // missing volume fail at once.
    AskNextVolume = [](const QString &volume) {
        return Msgs::QueryMessage(Msgs::QueryInsertNextBackupDisk, volume);
    };
}

TRestoreArchive::~TRestoreArchive() = default;

// Returns false so that a failing step can end with "return Damaged(...)". The first text wins:
// callers further up may report again, in vaguer terms, without covering the cause. Before a
// volume has been located, the first volume's path stands in.
bool TRestoreArchive::Damaged(const QString &text)
{
    if (errorText_.isEmpty())
        errorText_ = QStringLiteral("Archive ") + Arc_Name + QStringLiteral(", volume ") +
                     (file_path.isEmpty() ? first_path : file_path) + QStringLiteral(": ") + text;
    return false;
}

// Starts from the beginning whatever was read before, so the same object can go through an archive
// more than once. diskno at 1100 means that no volume has been taken yet.
bool TRestoreArchive::ArcInit()
{
    ArcEnd();
    diskno = 1100;
    lastVolume_ = false;
    Arc_Size = 0;
    CArchiveTitle.clear();
    errorText_.clear();
    file_path.clear();
    if (!IsFirstVolumeName(first_path))
        return Damaged(QStringLiteral("not the first volume of an archive"));
    // A backup run killed while its volumes took their names left a journal
    // in the folder: the set is finished or undone before it is read.
    if (StagedVolumes.isEmpty() && !folder_.isEmpty())
        SafeSave::RecoverFileSets(QDir::cleanPath(folder_));
    return ArcNext();
}

void TRestoreArchive::ArcEnd() { volume_.reset(); }

bool TRestoreArchive::ArcNext()
{
    volume_.reset();
    // After the last volume Arc_Size goes to 0, so MoreEntries turns false and a caller's loop
    // ends.
    if (lastVolume_) {
        Arc_Size = 0;
        return Damaged(QStringLiteral("the archive ends early"));
    }
    // The volume's number counted from 1: diskno 1100 gives 1, and after the increment below the
    // next call sees 1101 and gives 2.
    const int k = diskno - 1100 + 1;
    if (k > kMaxVolumes)
        return Damaged(QStringLiteral("no last volume within ") + QString::number(kMaxVolumes) +
                       QStringLiteral(" volumes"));
    diskno += 1;
    const QString ordinary = VolumePath(folder_, Arc_Name, k, false);
    const QString last = VolumePath(folder_, Arc_Name, k, true);
    QString found;
    // A given list of volumes replaces the search by name: nobody is asked, and its final element
    // counts as the last volume.
    if (!StagedVolumes.isEmpty()) {
        if (k > StagedVolumes.size()) {
            file_path = ordinary;
            return Damaged(QStringLiteral("volume missing"));
        }
        found = StagedVolumes[k - 1];
        lastVolume_ = k == StagedVolumes.size();
    }
    // Each round tries the ordinary name before the last-volume name and sets lastVolume_ from the
    // outcome. The question comes after a failed search, for asked 0 to 19; at 20 the set is given
    // up.
    for (int asked = 0; found.isEmpty(); ++asked) {
        found = ExistingFile(ordinary);
        if (found.isEmpty()) {
            found = ExistingFile(last);
            lastVolume_ = !found.isEmpty();
        }
        if (found.isEmpty() && (asked == kVolumeQuestions || !AskNextVolume || !AskNextVolume(ordinary))) {
            file_path = ordinary;
            return Damaged(QStringLiteral("volume missing"));
        }
    }
    file_path = found;
    volume_ = std::make_unique<QFile>(found);
    if (!volume_->open(QIODevice::ReadOnly))
        return Damaged(QStringLiteral("Restore:ArcNext1 - Unable to open file"));
    Arc_Size = volume_->size();
    if (k != 1)
        return true;

    char key = 0;
    // Peeking leaves the byte in place: without a title key the volume starts directly with an
    // entry header in the legacy layout, and that byte belongs to it.
    if (volume_->peek(&key, 1) == 1 && IsTitleKey(uint8_t(key))) {
        const int size = TitleRecordSize(uint8_t(key));
        const QByteArray record = volume_->read(size);
        if (record.size() != size)
            return Damaged(QStringLiteral("title record truncated"));
        bool named = false;
        CArchiveTitle = DecodeTitleRecord(record, named);
        Archive32 = true;
        // Arc_Size has to follow the file position, or the entries would seem to reach past the
        // end of the volume.
        Arc_Size -= size;
    } else {
        Archive32 = false;
    }
    return true;
}

// With span, the bytes may be gathered from several volumes; without it they have to lie whole in
// the current one, and a shortfall is reported before any of them is read.
bool TRestoreArchive::ReadBytes(char *data, qint64 count, bool span)
{
    while (count > 0) {
        if (Arc_Size == 0) {
            if (!span)
                return Damaged(QStringLiteral("a length past the end of its volume"));
            if (!ArcNext())
                return false;
            // The new volume may itself hold nothing after its title, so the size is tested again.
            continue;
        }
        if (!span && Arc_Size < count)
            return Damaged(QStringLiteral("a length past the end of its volume"));
        const qint64 n = qMin(count, Arc_Size);
        if (volume_->read(data, n) != n)
            return Damaged(QStringLiteral("volume shorter than its length"));
        Arc_Size -= n;
        data += n;
        count -= n;
    }
    return true;
}

bool TRestoreArchive::ReadWord(uint16_t &value)
{
    uint8_t bytes[2] = {0, 0};
    if (!ReadBytes(reinterpret_cast<char *>(bytes), 2, false))
        return false;
    // Low byte first, whatever the machine's order: the bytes 34 12 (hex) give 0x1234.
    value = uint16_t(bytes[0] | (bytes[1] << 8));
    return true;
}

// Also true at the end of a volume that is not the last; ArcHeader then opens the next one.
bool TRestoreArchive::MoreEntries() const { return Arc_Size > 0 || !lastVolume_; }

bool TRestoreArchive::ArcHeader()
{
    // An entry's header may start a new volume but is not split between two.
    if (Arc_Size == 0 && !lastVolume_ && !ArcNext())
        return false;
    const int size = Archive32 ? kHeaderSize : kLegacyHeaderSize;
    QByteArray bytes(size, '\0');
    if (Arc_Size < size)
        return Damaged((Archive32 ? QStringLiteral("Restore.ArcHeader: 32 Bit header truncated for file")
                                  : QStringLiteral("Restore.ArcHeader: 16 Bit header truncated for file")));
    if (!ReadBytes(bytes.data(), size, false))
        return false;
    carchive = Archive32 ? DecodeHeader(bytes) : DecodeLegacyHeader(bytes);
    if (!ArcCHeader())
        return Damaged(QStringLiteral("Restore.ArcHeader: Corrupted header for file ") + archive.AName);
    return true;
}

// Unpacks the raw header into archive. In CType the low byte is the subtype and the four bits
// above it the type, so 0x0312 gives type 3 and subtype 0x12; separate flag bits mark source,
// compression and a UTF-8 name.
bool TRestoreArchive::ArcCHeader()
{
    archive = TArchive();
    archive.ADateTime = int32_t(carchive.CDateTime);
    archive.ASize = carchive.CSize;
    archive.ASource = (carchive.CType & kSourceBit) != 0;
    archive.ACompress = (carchive.CType & kCompressedBit) != 0;
    archive.AType = int16_t((carchive.CType >> 8) & 0x0F);
    archive.ASubType = int16_t(carchive.CType & 0xFF);
    if (archive.ASize < 0)
        return false;
    // CName has two meanings. From 0 up it is a note number: 42 becomes the type's letter and
    // "00042". Below 0 it is the length of a name stored right after the header: -12 means 12
    // bytes follow.
    if (carchive.CName >= 0) {
        const QString letter = Common::NoteFileLetter(NoteType());
        // Only note files are stored by number; another type has no letter.
        if (letter == u"*" || carchive.CName > kMaxNoteNumber)
            return false;
        archive.AName = letter + QString::number(carchive.CName).rightJustified(5, u'0');
        return true;
    }
    const qint64 length = -qint64(carchive.CName);
    if (length > kMaxStoredName || length > Arc_Size)
        return false;
    QByteArray stored(length, '\0');
    if (!ReadBytes(stored.data(), length, false))
        return false;
    const QString name = (carchive.CType & kUtf8NameBit) ? QString::fromUtf8(stored)
                                                         : CodePages::Decode(stored, CodePages::kSystemAnsi);
    if (!IsSafeStoredName(name)) {
        // The refused name is kept for the messages, and reporting here, before ArcHeader does,
        // preserves this reason.
        archive.AName = name;
        return Damaged(QStringLiteral("refused stored name <") + name + QStringLiteral(">: it leaves its folder"));
    }
    archive.AName = ProgramName(name);
    return true;
}

// The sink receives data before the CRC at the end has been compared, so what it wrote counts only
// once this returns true. Without a sink the entry is merely checked.
bool TRestoreArchive::ArcCreate(const TSink &sink)
{
    crc1 = kCrcStart;
    const auto take = [&](const char *data, qint64 count) {
        crc1 = ArchiveCrc(data, count, crc1);
        if (sink && !sink(data, count))
            return Damaged(QStringLiteral("unable to write ") + archive.AName);
        return true;
    };
    const qint64 size = archive.ASize;
    // Serves both branches, so kExpandRoom must not be less than kChunk, the most a stored piece
    // reads.
    QByteArray buffer(kExpandRoom, '\0');
    if (!archive.ACompress) {
        for (qint64 remaining = size; remaining > 0;) {
            const qint64 n = qMin<qint64>(remaining, kChunk);
            if (!ReadBytes(buffer.data(), n, true) || !take(buffer.constData(), n))
                return false;
            remaining -= n;
        }
    } else {
        // Once per entry, ahead of the first block: the coded stream runs on from block to block,
        // so a restart inside the loop would lose its state.
        Crush::Expand_I();
        // Rounded up: kChunk + 1 bytes make 2 blocks, and an empty file makes none.
        const qint64 blocks = (size + kChunk - 1) / kChunk;
        QByteArray block;
        qint64 produced = 0;
        bool finished = false;
        for (qint64 b = 1; b <= blocks; ++b) {
            uint16_t length = 0;
            // The length word must lie in the current volume, while the block's own bytes may
            // cross into the next.
            if (!ReadWord(length))
                return false;
            // A block may be empty: the coder keeps a string open while the
            // dictionary holds its next symbol, so a chunk inside a long run
            // can end before any code of its own is complete. The stream
            // then goes on in the next block.
            if (length > kCrushRoom)
                return Damaged(QStringLiteral("bad block length in ") + archive.AName);
            const bool last = b == blocks;
            if (length == 0) {
                // The last block has to end the stream, which an empty one cannot do.
                if (last)
                    return Damaged(QStringLiteral("bad block length in ") + archive.AName);
                continue;
            }
            block.resize(length);
            if (!ReadBytes(block.data(), length, true))
                return false;
            // A chunk's block may give out some bytes of the chunk before it
            // only; never more than the chunks so far hold.
            const qint64 bound = qMin(size, b * kChunk);
            int at = 0;
            // Expand_W gets the available input and output room and changes both to the amounts
            // used and produced. A full buffer means more may be waiting, so another round follows
            // even with the input used up; a round that moves nothing ends the loop.
            for (;;) {
                int inLen = length - at;
                int outLen = kExpandRoom;
                finished = Crush::Expand_W(reinterpret_cast<const uint8_t *>(block.constData()) + at, inLen,
                                           reinterpret_cast<uint8_t *>(buffer.data()), outLen, last);
                at += inLen;
                if (Crush::ExpandError() != Crush::TExpandError::None)
                    return Damaged(Crush::ExpandErrorText(Crush::ExpandError()) + QStringLiteral(" in ") +
                                   archive.AName);
                produced += outLen;
                // Tested before the sink is called, so surplus bytes are not written.
                if (produced > bound)
                    return Damaged(QStringLiteral("a block expands past its chunk in ") + archive.AName);
                if (!take(buffer.constData(), outLen))
                    return false;
                if (finished || (at == length && outLen < kExpandRoom) || (inLen == 0 && outLen == 0))
                    break;
            }
        }
        // With no blocks, finished stays false, so an empty file skips this test and goes on to
        // its CRC.
        if (blocks > 0 && (!finished || produced != size))
            return Damaged(QStringLiteral("the blocks do not expand to the file's length in ") + archive.AName);
    }
    if (!ReadWord(crc2))
        return false;
    if (crc1 != crc2)
        return Damaged(QStringLiteral("CRC error in ") + archive.AName);
    return true;
}

namespace RestoreArchive {

// Empty for a file that is no first volume or cannot be opened; the bare file name when there is
// no title record or its second byte is 0; otherwise the decoded title.
QString GetModuleTitle(const QString &fileName)
{
    if (!IsFirstVolumeName(fileName))
        return {};
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray record = file.read(kLongTitleRecord);
    const QString bare = QFileInfo(fileName).completeBaseName();
    if (record.isEmpty() || !IsTitleKey(uint8_t(record[0])))
        return bare;
    bool named = false;
    const QString title = DecodeTitleRecord(record, named);
    // The size test covers a file of a single byte, which has no second byte to look at.
    if (uint8_t(record.size() > 1 ? record[1] : 0) == 0)
        return bare;
    return title;
}

} // namespace RestoreArchive
