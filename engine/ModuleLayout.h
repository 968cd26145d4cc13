#pragma once
// The byte layouts of a compiled module's files, in one place: the module
// compiler writes them with these routines and the engine reads them with the
// same ones, so the two can never disagree about a field.
//
// Every number in these files is little-endian. Readers take a whole file (or
// the part of it that was read) as a byte view, check every count and offset
// against its size before they use it, and return false with a reason instead
// of reading past the end. Writers assert the byte size of every record they
// build and refuse (false with a reason) a value that its field cannot hold,
// so a compile can stop rather than write a corrupt module.
//
// Files: ModuleLayout.cpp (file table, fields, index headers and packed index
// records), ModuleLayoutTokens.cpp (front-coded words and the XrefNdx.Dat
// record parts), ModuleLayoutCodes.cpp (word codes of Text.Dat and the
// occurrence lists of Xref.Dat), ModuleLayoutTextOpt.cpp (the frequent-word
// cache file).
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>

namespace ModuleLayout {

// ---------------------------------------------------------------- the files

// The module files by their file number; the engine keeps one slot per number.
enum TFileType : int {
    ftText = 0,       // word codes of every verse or note, read by seek
    ftTextNdx = 1,    // where each verse's codes lie in Text.Dat
    ftTokens = 2,     // the sorted words, front-coded in blocks of 32
    ftVersion = 3,    // the version record
    ftXref = 4,       // the occurrence lists, read by seek
    ftXrefNdx = 5,    // per word: its block in Tokens.Dat and its list in Xref.Dat
    ftXrefNdxs = 6,   // per Strong's number: its list in Xref.Dat (optional)
};
constexpr int FileCount = 7;

// "Text.Dat", "TextNdx.Dat", ... by file number.
QString FileName(int fileType);
inline const QString TextOptFileName = QStringLiteral("TextOpt.Dat");
inline const QString ReplaceListFileName = QStringLiteral("Replace.Lst");

// ---------------------------------------------------------------- fields

// True when Count bytes from Offset lie inside Bytes (no overflow).
bool Fits(QByteArrayView bytes, qint64 offset, qint64 count);
// The part of Bytes from Offset, at most Count bytes (all to the end when
// Count is negative); empty when Offset lies outside.
QByteArrayView Slice(QByteArrayView bytes, qint64 offset, qint64 count = -1);

// Readers of one field; the caller has checked the range with Fits (asserted;
// out of range reads as 0 so a release build still never reads past the end).
quint32 GetU8(QByteArrayView bytes, qint64 offset);
quint32 GetU16(QByteArrayView bytes, qint64 offset);
quint32 GetU24(QByteArrayView bytes, qint64 offset);
quint32 GetU32(QByteArrayView bytes, qint64 offset);

// Appenders of one field; the value must fit the field (asserted).
void PutU8(QByteArray &bytes, quint32 value);
void PutU16(QByteArray &bytes, quint32 value);
void PutU24(QByteArray &bytes, quint32 value);
void PutU32(QByteArray &bytes, quint32 value);
// Overwrites a field that already exists.
void SetU24(QByteArray &bytes, qint64 offset, quint32 value);
void SetU32(QByteArray &bytes, qint64 offset, quint32 value);

constexpr quint32 MaxU24 = 0xFFFFFF;

// ---------------------------------------------------------------- index files
// TextNdx.Dat, XrefNdx.Dat and XrefNdxs.Dat: fixed-length records of 32
// entries each; entry numbers start at 1; record 0 is a header record of the
// same length whose first 13 bytes are read.

constexpr int IndexHeaderSize = 13;
constexpr int EntriesPerRecord = 32;
constexpr int IndexBaseSize = 3;

enum TIndexForm : quint8 {
    ifUnpacked = 0,     // no header: plain 3- or 4-byte offsets from entry 1
    ifPacked = 1,       // packed records
    ifPackedLarge = 2,  // packed; TextNdx.Dat counts 2-byte units, XrefNdx.Dat gives a token work area
};

// The three packings, named by their record lengths.
constexpr int Packed08 = 35;   // 32 deltas of 8 bits
constexpr int Packed12 = 51;   // 32 deltas of 12 bits, two in every 3 bytes
constexpr int Packed16 = 67;   // 32 deltas of 16 bits
bool IsPackedLength(int recordLength);
// The largest delta and the largest base a packing holds. The 08 form keeps
// bit 7 of its base's third byte clear, so its bases stay below 8 MiB.
quint32 DeltaLimit(int recordLength);
quint32 BaseLimit(int recordLength);

struct TIndexHeader {
    quint8 Form = ifUnpacked;     // byte 0
    quint8 Part1Length = 0;       // byte 1: record length, or part 1 of an XrefNdx.Dat record
    quint8 Part2Length = 0;       // byte 2: part 2 of an XrefNdx.Dat record; 0 elsewhere
    quint16 ShortCount = 0;       // bytes 3-4: entries when below 65536, else 0
    quint32 TokenWorkUnits = 0;   // bytes 5-8: XrefNdx.Dat form 2: token work area in 2-byte units
    quint32 LongCount = 0;        // bytes 9-12: entries when bytes 3-4 are 0

    quint32 EntryCount() const { return ShortCount != 0 ? ShortCount : LongCount; }
    bool operator==(const TIndexHeader &) const = default;
};

// The header of an index file. A file shorter than 13 bytes reads as if
// padded with zeros (so a short file reads as the unpacked form).
TIndexHeader ReadIndexHeader(QByteArrayView file);
// The header record: the 13 header bytes followed by zeros up to RecordLength.
QByteArray EncodeIndexHeader(const TIndexHeader &header, int recordLength);

// Where an entry's data lies: a byte offset (or 2-byte units) and a length.
struct TIndexEntry {
    quint32 Offset = 0;
    quint32 Length = 0;
    bool operator==(const TIndexEntry &) const = default;
};

// Delta Position (0..31) of one packed record of RecordLength bytes.
quint32 PackedDelta(QByteArrayView record, int recordLength, int position);
// Entry Position of one packed record: the base plus the deltas before the
// position, and the delta at the position. Mask applies to each 8-bit delta
// of the 08 form (31 reads the suffix lengths of front-coding bytes).
TIndexEntry DecodePackedEntry(QByteArrayView record, int recordLength, int position, quint8 mask = 255);
// Every entry of one whole packed record (RecordLength bytes at least), as
// DecodePackedEntry gives them, in one pass over its deltas.
std::array<TIndexEntry, EntriesPerRecord> DecodePackedRecord(QByteArrayView record, int recordLength);
// One packed record; false when the base or a delta does not fit the form.
bool EncodePackedRecord(quint32 base, const std::array<quint32, EntriesPerRecord> &deltas, int recordLength,
                        QByteArray &record, QString &why);

// The record (from 1) that holds entry N (from 1), and the entry's position in it.
inline quint32 RecordOfEntry(quint32 n) { return (n + 31) / 32; }
inline int PositionOfEntry(quint32 n) { return int((n - 1) % 32); }

// A packed index file as a whole. Records are RecordLength bytes; the packed
// part read lies PartOffset bytes into each record and is PartLength long
// (the whole record for TextNdx.Dat and XrefNdxs.Dat; one of the two parts of
// an XrefNdx.Dat record).
struct TPackedIndexView {
    QByteArrayView File;
    int RecordLength = 0;
    int PartOffset = 0;
    int PartLength = 0;

    // Data records in the file (the header record not counted); 0 when the
    // file is not a whole number of records or has none.
    quint32 DataRecords() const;
    // Entries the file can locate: 32 per data record.
    quint32 Capacity() const { return DataRecords() * EntriesPerRecord; }
    // The packed part of data record K (from 1); empty when outside the file.
    QByteArrayView Part(quint32 k) const;
    // Entry N (from 1); false with a reason when outside the file.
    bool Entry(quint32 n, TIndexEntry &entry, QString &why, quint8 mask = 255) const;
};

// Checks that a file is a whole number of RecordLength-byte records with at
// least one data record after its header; false with a reason otherwise.
bool CheckPackedFile(QByteArrayView file, int recordLength, QString &why);

// An offset list off(0) .. off(N) packed as records k = 1 .. N div 32 + 1:
// base off(32(k-1)), delta j = off(32(k-1)+j) - off(32(k-1)+j-1), zero deltas
// after the last value. The list must ascend.
bool PackOffsetRecords(const QList<quint32> &offsets, int recordLength, QByteArray &records, QString &why);
// The whole file of a packed offset list: the header record (form 1, byte 1
// the record length, the rest zero) and the records.
bool PackOffsetList(const QList<quint32> &offsets, int recordLength, QByteArray &file, QString &why);
// The smallest packing that holds the list (08 only when Allow08); 0 when none.
int SmallestPacking(const QList<quint32> &offsets, bool allow08);

// The unpacked form: entry N is an offset of Width (3 or 4) bytes at byte
// (N-1) * Width; its length is entry N+1 minus entry N.
bool UnpackedEntry(QByteArrayView file, int width, quint32 n, TIndexEntry &entry, QString &why);
bool EncodeUnpackedOffsets(const QList<quint32> &offsets, int width, QByteArray &bytes, QString &why);

// ---------------------------------------------------------------- XrefNdx.Dat
// A record joins part 1 (35 bytes: the 3-byte offset of the record's block of
// 32 words in Tokens.Dat and one front-coding byte per word) and part 2 (a
// packed record of 51 or 67 bytes locating each word's list in Xref.Dat).

constexpr int TokenPartLength = Packed08;

// The merge's 7-byte record, which is also the legacy XrefNdx.Dat record.
constexpr int XrefIndexRecordSize = 7;
struct TXrefIndexRecord {
    quint32 XrefOffset = 0;   // bytes 0-2
    qint8 SignedLength = 0;   // byte 3: the word's length, negative unless always capitalised
    quint32 TokenOffset = 0;  // bytes 4-6
    bool operator==(const TXrefIndexRecord &) const = default;
};
bool EncodeXrefIndexRecord(const TXrefIndexRecord &record, QByteArray &bytes, QString &why);
// Record I (from 0) of a file of 7-byte records; false when outside the file.
bool DecodeXrefIndexRecord(QByteArrayView file, quint32 i, TXrefIndexRecord &record, QString &why);

// The joined XrefNdx.Dat from its two packed images, each with its own header
// record: part 1 (the token-block index, 35-byte records) and part 2 (the
// occurrence-offset index, 51- or 67-byte records). The joined header takes
// part 1's header with byte 2 := part 2's length, bytes 3-4 := 0 and bytes
// 9-12 := TokenCount, followed by part 2's header record.
bool JoinXrefIndex(QByteArrayView tokenPart, QByteArrayView xrefPart, quint32 tokenCount, QByteArray &joined,
                   QString &why);

// ---------------------------------------------------------------- Tokens.Dat
// Words in blocks of 32, front-coded: a word's byte (in part 1 of its
// XrefNdx.Dat record) gives in bits 5-7 the leading characters it shares with
// the word before it in the block (0..7) and in bits 0-4 how many characters
// follow (0..31); the block holds only those. A word is at most 31
// characters. Characters are single bytes (ANSI) or UTF-16LE code units.
//
// Words here are in their stored form: for ANSI blocks one character per
// byte, holding the byte's value; StoredToAnsi / AnsiToStored convert.

constexpr int MaxWordLength = 31;
constexpr int MaxSharedPrefix = 7;

inline quint8 FrontCodeByte(int shared, int suffix) { return quint8(shared * 32 + suffix); }
inline int SharedOf(quint8 code) { return code >> 5; }
inline int SuffixOf(quint8 code) { return code & 31; }
// Characters a word shares with the one before it: the common prefix, at most
// 7 and at most the shorter length.
int SharedPrefixLength(const QString &previous, const QString &word);

// A stored word's characters as bytes: ANSI needs every character below 256.
bool StoredWordBytes(const QString &stored, bool unicode, QByteArray &bytes, QString &why);
// A text in the system's ANSI code page, as a stored ANSI word; false when a
// character has no place in the code page.
bool TextToAnsiStored(const QString &text, QString &stored);

// The tokens file tells its character size by itself: a zero byte among its
// first 17 bytes means UTF-16.
bool TokensAreUnicode(QByteArrayView tokensFile);

struct TTokenBlock {
    QByteArray Chars;                                  // the suffixes, word after word
    std::array<quint8, EntriesPerRecord> Entries{};    // one front-coding byte per word; unused 0
};
// Up to 32 stored words (in order) as one block; the first shares nothing.
bool EncodeTokenBlock(const QStringList &stored, bool unicode, TTokenBlock &block, QString &why);
// Word Index (0..31) of a block: Chars holds the block from its first byte to
// the end of what was read; Entries are the record's 32 front-coding bytes.
// False with a reason on an overflow (a word of 32 characters or more) or a
// block that ends early.
bool DecodeToken(QByteArrayView chars, bool unicode, const quint8 *entries, int index, QString &stored,
                 QString &why);

// The two compiled files of a sorted word list: Tokens.Dat and the token-block
// index (part 1 of XrefNdx.Dat, with its form-2 header giving the token work
// area: the largest block in bytes + 1, div 2).
struct TTokenFiles {
    QByteArray Tokens;
    QByteArray TokenIndex;
    quint32 TokenWorkBytes = 0;   // twice the header's units
};
bool BuildTokenFiles(const QStringList &stored, bool unicode, TTokenFiles &files, QString &why);

// ---------------------------------------------------------------- Text.Dat
// A verse is a run of word codes. Normal modules: a code below 128 is one
// byte; a byte with bit 7 set starts a 2-byte code (b0 and 127) + b1 * 128.
// Large modules: the same with 3-byte codes (+ b2 * 32768). Medium modules:
// every code is 16 bits.

enum class TCodeWidth { Normal, Medium, Large };
// Large is checked first.
TCodeWidth CodeWidthOf(bool largeDatabase, bool mediumDatabase);
quint32 MaxCode(TCodeWidth width);
bool AppendTextCode(QByteArray &run, quint32 code, TCodeWidth width, QString &why);
// Hands each code of a run to Take, in order; false (with Why) when the run
// ends inside a code. The one decoder of code runs: the verse reader calls it
// for every verse, so it works on the bytes as they stand.
template <typename Take>
bool ForEachTextCode(QByteArrayView run, TCodeWidth width, Take &&take, QString &why)
{
    const auto *bytes = reinterpret_cast<const quint8 *>(run.data());
    const qsizetype size = run.size();
    if (width == TCodeWidth::Medium) {
        if (size % 2 != 0) {
            why = QStringLiteral("a run of 16-bit codes has an odd length %1").arg(size);
            return false;
        }
        for (qsizetype at = 0; at < size; at += 2)
            take(qint32(bytes[at] | (bytes[at + 1] << 8)));
        return true;
    }
    const int longSize = width == TCodeWidth::Large ? 3 : 2;
    for (qsizetype at = 0; at < size;) {
        const quint32 first = bytes[at];
        if (first < 128) {
            take(qint32(first));
            ++at;
            continue;
        }
        if (at + longSize > size) {
            why = QStringLiteral("the run ends inside a code at byte %1").arg(at);
            return false;
        }
        qint32 code = qint32(first & 127) + qint32(bytes[at + 1]) * 128;
        if (longSize == 3)
            code += qint32(bytes[at + 2]) * 32768;
        take(code);
        at += longSize;
    }
    return true;
}

// ---------------------------------------------------------------- Xref.Dat
// An occurrence list: strictly ascending verse numbers. The first entry, and
// every one that is not 1..127 above its predecessor, is absolute: its code
// (bit 7 of the first byte set) in 2 bytes when the module has fewer than
// 32768 verses, 3 bytes otherwise; the others are one distance byte.

int AbsoluteCodeBytes(qint32 totalVerses);
bool EncodeOccurrenceList(const QList<qint32> &verses, qint32 totalVerses, QByteArray &bytes, QString &why);
// Decodes a list into Out, which has room for Room entries (N of them
// written). A list whose first byte has bit 7 clear is an old plain list of
// 32-bit entries. Damaged when a code is cut short or the list does not
// ascend; Full when it holds more than Room entries. The engine's search
// reads every list through it.
enum TListDecode { ldOk, ldDamaged, ldFull };
TListDecode DecodeOccurrences(QByteArrayView bytes, qint32 totalVerses, qint32 *out, qint64 room, qint64 &n,
                              QString &why);
// The same into a list; false when the list is damaged.
bool DecodeOccurrenceList(QByteArrayView bytes, qint32 totalVerses, QList<qint32> &verses, QString &why);

// ---------------------------------------------------------------- TextOpt.Dat
// The frequent-word cache: slots 128..1023, each a word code, a case byte and
// a word. Two forms, told apart by size: ANSI words of a length byte and 9
// characters, or Unicode words of a length byte and 18 bytes of UTF-16LE.

constexpr int TextOptFirstSlot = 128;
constexpr int TextOptLastSlot = 1023;
constexpr int TextOptSlots = TextOptLastSlot - TextOptFirstSlot + 1;   // 896
constexpr int TextOptKeysOffset = 4;
constexpr int TextOptCaseOffset = TextOptKeysOffset + 4 * TextOptSlots;   // 3588
constexpr int TextOptWordsOffset = TextOptCaseOffset + TextOptSlots;      // 4484
constexpr int TextOptAnsiWordSize = 10;
constexpr int TextOptUnicodeWordSize = 19;
constexpr int TextOptAnsiSize = TextOptWordsOffset + TextOptSlots * TextOptAnsiWordSize;         // 13444
constexpr int TextOptUnicodeSize = TextOptWordsOffset + TextOptSlots * TextOptUnicodeWordSize;   // 21508

struct TTextOptImage {
    qint32 Count = 0;                                   // the highest slot in use
    std::array<qint32, TextOptSlots> Key{};             // word code of slot 128 + i
    std::array<quint8, TextOptSlots> CaseType{};        // 1 = stored with a capital
    std::array<QString, TextOptSlots> Words;            // stored form (ANSI: byte values)
};
// The file image; Unicode chooses the form. ANSI words are cut to 9
// characters, Unicode words to 9 code units.
QByteArray EncodeTextOpt(const TTextOptImage &image, bool unicode);
// A file read a word at a time: its form (Unicode when its size is not the
// ANSI form's) and every word cell checked as DecodeTextOpt checks them,
// without making the words; false with Why when it is damaged.
bool CheckTextOpt(QByteArrayView file, bool &unicode, QString &why);
// The stored form of word I (slot 128 + I) of a checked file.
QString TextOptWord(QByteArrayView file, bool unicode, int i);
// Reads a file of exactly 13444 bytes as ANSI, one of exactly 21508 as
// Unicode; any other size, or a length byte past its cell, is damage.
bool DecodeTextOpt(QByteArrayView file, TTextOptImage &image, bool &unicode, QString &why);

} // namespace ModuleLayout
