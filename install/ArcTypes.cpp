/*
 * Turns archive headers and title records into bytes and back, and maps note types, file names and
 * volume numbers to the form an archive uses. Numbers are written low byte first, whatever the
 * machine's own byte order. Encoders and decoders each spell out the layout, so a field changed in
 * one has to be changed in the other.
 */
#include "install/ArcTypes.h"

#include "core/asmrtns.h"

#include <QFileInfo>

namespace ArcTypes {

namespace {

void PutWord(QByteArray &out, uint16_t value)
{
    out.append(char(value & 0xFF));
    out.append(char(value >> 8));
}

void PutLong(QByteArray &out, uint32_t value)
{
    PutWord(out, uint16_t(value & 0xFFFF));
    PutWord(out, uint16_t(value >> 16));
}

uint16_t Word(const QByteArray &bytes, int at)
{
    // char may be signed: without the casts a byte of 0x80 or more would be sign-extended and
    // spoil the high byte.
    return uint16_t(uint8_t(bytes[at]) | (uint8_t(bytes[at + 1]) << 8));
}

uint32_t Long(const QByteArray &bytes, int at) { return uint32_t(Word(bytes, at)) | (uint32_t(Word(bytes, at + 2)) << 16); }

} // namespace

// The fields take 4, 2, 4 and 4 bytes, which puts them at offsets 0, 4, 6 and 10, where
// DecodeHeader reads them.
QByteArray EncodeHeader(const TCarchive &header)
{
    QByteArray out;
    PutLong(out, uint32_t(header.CName));
    PutWord(out, header.CType);
    PutLong(out, header.CDateTime);
    PutLong(out, uint32_t(header.CSize));
    Q_ASSERT(out.size() == kHeaderSize);
    return out;
}

TCarchive DecodeHeader(const QByteArray &bytes)
{
    Q_ASSERT(bytes.size() >= kHeaderSize);
    TCarchive header;
    header.CName = int32_t(Long(bytes, 0));
    header.CType = Word(bytes, 4);
    header.CDateTime = Long(bytes, 6);
    header.CSize = int32_t(Long(bytes, 10));
    return header;
}

TCarchive DecodeLegacyHeader(const QByteArray &bytes)
{
    Q_ASSERT(bytes.size() >= kLegacyHeaderSize);
    TCarchive header;
    // The name field has 16 bits here and keeps its sign when widened: 0xFFFF becomes -1. The
    // later fields therefore lie two bytes earlier than in DecodeHeader.
    header.CName = int16_t(Word(bytes, 0));
    header.CType = Word(bytes, 2);
    header.CDateTime = Long(bytes, 4);
    header.CSize = int32_t(Long(bytes, 8));
    return header;
}

QByteArray EncodeTitleRecord(const QString &title)
{
    // The limits count UTF-8 bytes, not characters: "é" takes two. A title that is too long gives
    // an empty array.
    const QByteArray utf8 = title.toUtf8();
    if (utf8.size() > kMaxTitle)
        return {};
    const bool isShort = utf8.size() <= kMaxShortTitle;
    QByteArray record(isShort ? kShortTitleRecord : kLongTitleRecord, '\0');
    record[0] = char(isShort ? kShortTitleKey : kLongTitleKey);
    record[1] = char(utf8.size());
    record.replace(2, utf8.size(), utf8);
    return record;
}

bool IsTitleKey(uint8_t key) { return key == kShortTitleKey || key == kLongTitleKey; }

// Any key but the long one gets the short size, so the key has to be tested with IsTitleKey first.
int TitleRecordSize(uint8_t key) { return key == kLongTitleKey ? kLongTitleRecord : kShortTitleRecord; }

QString DecodeTitleRecord(const QByteArray &bytes, bool &named)
{
    named = false;
    if (bytes.size() < 2)
        return {};
    const int length = uint8_t(bytes[1]);
    // 255 is the length field's marker for "no title".
    if (length == 0 || length == 255)
        return {};
    named = true;
    // A record cut short gives what is there: length 40 in a record of 12 bytes yields 10 bytes.
    return QString::fromUtf8(bytes.mid(2, qMin<qsizetype>(length, bytes.size() - 2)));
}

// Each piece starts from the CRC of the one before: 70000 bytes go in as 32768, 32768 and 4464.
// With no data the given crc comes back unchanged.
uint16_t ArchiveCrc(const char *data, qint64 len, uint16_t crc)
{
    // The table routine takes less than 64 KB a call.
    for (qint64 at = 0; at < len; at += 32768)
        crc = asmrtns::VBCRC(reinterpret_cast<const uint8_t *>(data + at), uint32_t(qMin<qint64>(32768, len - at)), crc);
    return crc;
}

int16_t ArcTypeOfNoteType(TNoteType noteType)
{
    switch (noteType) {
    case GRK: return atGreek;
    case HEB: return atHebrew;
    case TPC: return atTopic;
    case NTS: return atNotes;
    case VSN: return atWholeFolder;
    default: return int16_t(noteType);
    }
}

TNoteType NoteTypeOfArcType(int16_t type)
{
    switch (type) {
    case atGreek: return GRK;
    case atHebrew: return HEB;
    case atTopic: return TPC;
    case atNotes: return NTS;
    case atWholeFolder: return VSN;
    case atImages: return IMG;
    default: return TNoteType(type);
    }
}

QString StoredName(const QString &name) { return QString(name).replace(u'/', u'\\'); }

QString ProgramName(const QString &storedName) { return QString(storedName).replace(u'\\', u'/'); }

bool IsSafeStoredName(const QString &name)
{
    if (name.isEmpty())
        return false;
    for (QChar c : name) {
        if (c.unicode() < 0x20 || c == u':')
            return false;
    }
    const QString path = ProgramName(name);
    if (path.startsWith(u'/'))
        return false;
    // The split follows the change of slashes, so "a\..\b" is refused like "a/../b". A trailing
    // slash leaves an empty part and is refused too.
    for (const QString &part : path.split(u'/')) {
        if (part.isEmpty() || part == u"." || part == u"..")
            return false;
    }
    return true;
}

QString VolumeSuffix(int k, bool last)
{
    // k = 3 gives 103, or 803 for the last volume. Last volumes keep only two digits of k, so k =
    // 101 would give 801 again.
    const int suffix = 100 + k;
    return QString::number(last ? 800 + suffix % 100 : suffix).rightJustified(3, u'0');
}

QString VolumePath(const QString &folder, const QString &name, int k, bool last)
{
    return folder + name + u'.' + VolumeSuffix(k, last);
}

bool IsFirstVolumeName(const QString &fileName)
{
    // 101 is the first of several volumes, 801 a first volume that is also the last.
    const QString suffix = QFileInfo(fileName).suffix();
    return suffix == u"101" || suffix == u"801";
}

} // namespace ArcTypes
