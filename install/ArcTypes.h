#pragma once
// Module archives: the records both the writer (BackupArchive.h) and the
// reader (RestoreArchive.h) use.
//
// An archive is a set of volumes NAME.1nn in one folder, the last one renamed
// NAME.8nn (a one-volume set is NAME.801). The first volume starts with a
// title record (key 0x80: 50 bytes, 0xC0: 256 bytes; a length byte and the
// title in UTF-8). Then one entry per file: a 14-byte header (int32 name or
// note number, uint16 type, uint32 swapped DOS date-time, int32 size), the
// stored name when the name field is negative (minus its byte length), the
// data (plain, or one block per 4096-byte chunk: a 16-bit length and the
// Crush bytes; a chunk inside a long run may give a block of length 0, as the
// coder's string goes on into the next chunk; the last block never is), and
// a CRC-16/MODBUS of the plain data. All little-endian.
// Archives without a title record use 12-byte headers (int16 name field,
// uint16 type, uint32 date-time, uint32 size) and may store ANSI names.
#include "core/KyvTypes.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace ArcTypes {

constexpr qint64 kVolumeSize = 1456640;           // bcOn, bcOff
constexpr qint64 kInternetVolumeSize = 0x7FFFFBFF; // bcInternet: one volume
constexpr int kChunk = 4096;                      // plain bytes per block
constexpr int kCrushRoom = 30720;                 // the compressor's output buffer
constexpr int kExpandRoom = 61440;                // the expander's output buffer
constexpr int kHeaderSize = 14;
constexpr int kLegacyHeaderSize = 12;
constexpr int kShortTitleRecord = 50;
constexpr int kLongTitleRecord = 256;
constexpr int kMaxShortTitle = 48; // longest title of the 50-byte record
constexpr int kMaxTitle = 254;
constexpr int kMaxStoredName = 255;
constexpr int kMaxNoteNumber = 99997;
constexpr uint8_t kShortTitleKey = 0x80;
constexpr uint8_t kLongTitleKey = 0xC0;
constexpr uint16_t kCrcStart = 0xFFFF;
// Volumes of a set are counted 101..; the reader's counter stops at suffix
// 800, so a set holds at most 699 volumes.
constexpr int kMaxVolumes = 699;

// Bits of the type field.
constexpr uint16_t kCompressedBit = 0x1000;
constexpr uint16_t kSourceBit = 0x2000;
constexpr uint16_t kUtf8NameBit = 0x4000;

// Archive type codes (bits 8-11 of the type field).
enum TArcType : int16_t { atGreek = 0, atHebrew = 1, atTopic = 2, atNotes = 3, atWholeFolder = 4, atImages = 5 };

// The records of KyvTypes.h: TArchive (a file as the program sees it: its
// name with "/" between folders, type code, subtype, swapped DOS date-time,
// size, source and compress flags) and TCarchive (the header as stored).
using ::bcInternet;
using ::bcOff;
using ::bcOn;
using ::TArchive;
using ::TBackupCompression;
using ::TCarchive;

QByteArray EncodeHeader(const TCarchive &header);
// Decodes 14 bytes (or 12 of the legacy form); Bytes must hold that many.
TCarchive DecodeHeader(const QByteArray &bytes);
TCarchive DecodeLegacyHeader(const QByteArray &bytes);

// The title record for Title: 50 or 256 bytes. Empty when the title's UTF-8
// form is longer than 254 bytes.
QByteArray EncodeTitleRecord(const QString &title);
// The title of a record that begins with a title key (Bytes holds the whole
// record); Named is false for a record of length 0, which names no title.
QString DecodeTitleRecord(const QByteArray &bytes, bool &named);
bool IsTitleKey(uint8_t key);
// The byte length of the title record that key Key opens.
int TitleRecordSize(uint8_t key);

// CRC-16/MODBUS of Data continued from Crc (start with kCrcStart).
uint16_t ArchiveCrc(const char *data, qint64 len, uint16_t crc);

// Type codes for note types, and back.
int16_t ArcTypeOfNoteType(TNoteType noteType);
TNoteType NoteTypeOfArcType(int16_t type);

// A stored name as the format writes it ("\" between folders) and as the
// program uses it ("/"), read with either separator.
QString StoredName(const QString &name);
QString ProgramName(const QString &storedName);
// A stored name may only name a file inside the archived folder: no absolute
// path, no drive, no "." or ".." part, no empty part, no control character.
bool IsSafeStoredName(const QString &name);

// The suffix of volume K (1-based): 100 + K, its first digit made 8 when
// it is the last volume.
QString VolumeSuffix(int k, bool last);
QString VolumePath(const QString &folder, const QString &name, int k, bool last);
// The name ends in ".101" or ".801", the suffixes a set starts with.
bool IsFirstVolumeName(const QString &fileName);

} // namespace ArcTypes
