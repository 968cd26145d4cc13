/*
 * Converts a TVersionStd to and from its packed little-endian image and checks the values of a
 * loaded record. ToBytes and FromBytes go through the fields one by one in the same order, so a
 * changed field must be changed in both, and in the offsets used by the assertions and by
 * CheckRecord's messages. ToBytes writes the Unicode cells only when UnicodeExtension is set,
 * while FromBytes reads them in either case from a zero-padded image. FromBytes does not judge the
 * values; CheckRecord is a separate call for that and stops at its first finding.
 */
#include "engine/VersionStd.h"

#include <QString>
#include <QtEndian>

#include <algorithm>

namespace {

// Appends fields without padding; Size() is the offset of the next field, which is what the
// assertions in ToBytes compare.
class RecordWriter {
public:
    void Byte(quint8 value) { bytes_.append(char(value)); }
    void Int32(qint32 value) { Raw(qToLittleEndian(value)); }
    void UInt16(quint16 value) { Raw(qToLittleEndian(value)); }
    template <size_t N>
    void Bytes(const std::array<quint8, N> &values)
    {
        bytes_.append(reinterpret_cast<const char *>(values.data()), qsizetype(N));
    }
    qsizetype Size() const { return bytes_.size(); }
    // Moves the buffer out, so this must be the last call on a writer.
    QByteArray Take() { return std::move(bytes_); }

private:
    // Expects a value already in little-endian order and copies its bytes as they lie in memory.
    template <typename T>
    void Raw(T littleEndian) { bytes_.append(reinterpret_cast<const char *>(&littleEndian), sizeof(T)); }
    QByteArray bytes_;
};

// Reads from an image padded with zeros to the full record size, so a short
// file simply reads as a record whose tail is zero.
class RecordReader {
public:
    explicit RecordReader(const QByteArray &bytes)
    {
        // Bytes past FullSize are dropped. For a shorter image the rest of the array keeps the
        // zeros from its initializer.
        std::copy_n(bytes.constData(), std::min<qsizetype>(bytes.size(), VersionStd::FullSize), bytes_.begin());
    }
    quint8 Byte() { return quint8(bytes_[pos_++]); }
    qint32 Int32() { return qFromLittleEndian<qint32>(Advance(4)); }
    quint16 UInt16() { return qFromLittleEndian<quint16>(Advance(2)); }
    template <size_t N>
    void Bytes(std::array<quint8, N> &values)
    {
        const char *from = Advance(qsizetype(N));
        for (size_t i = 0; i < N; ++i)
            values[i] = quint8(from[i]);
    }
    qsizetype Pos() const { return pos_; }

private:
    // Returns the start of the next field and steps past it. The pointer goes into the reader's
    // own array and is valid only while the reader lives.
    const char *Advance(qsizetype count)
    {
        Q_ASSERT(pos_ + count <= qsizetype(bytes_.size()));
        const char *at = bytes_.data() + pos_;
        pos_ += count;
        return at;
    }
    std::array<char, VersionStd::FullSize> bytes_{};
    qsizetype pos_ = 0;
};

} // namespace

// The mask is one bit: UnicodeExtension is bit 2, so setting it ors in 0x04 and clearing it ands
// with 0xFB. The cast brings the complement, which is computed as int, back to a byte.
void TVersionStd::SetAttribute(TAttribute bit, bool on)
{
    if (on)
        Attributes |= SetBit(bit);
    else
        Attributes &= quint8(~SetBit(bit));
}

namespace VersionStd {

QByteArray ToBytes(const TVersionStd &r)
{
    RecordWriter w;
    w.Byte(r.VersionNumber);
    w.Byte(r.AlternateReadingsFlg);
    w.Byte(r.CaseSensitiveSearchesFlg);
    w.Byte(r.CodePage);
    w.Int32(r.CompileToolsVersion);
    w.Int32(r.FirstNTVerseBase);
    w.Byte(r.FootNotesFlg);
    // Four single bytes, two 32-bit numbers and one more byte: 4 + 8 + 1 = 13.
    Q_ASSERT(w.Size() == 13);
    for (const THotTokenAnsiCell &cell : r.HotTokensAnsi)
        w.Bytes(cell.Bytes);
    // 123 slots of 10 bytes each: 13 + 1230 = 1243.
    Q_ASSERT(w.Size() == 1243);
    w.Int32(r.HotTokensBase);
    w.Bytes(r.HotTokensCase);
    // The 4-byte base and the 128 case bytes: 1243 + 4 + 128 = 1375.
    Q_ASSERT(w.Size() == 1375);
    w.Byte(r.LanguageCode);
    w.Byte(r.LargeDatabaseFlg);
    w.Byte(r.LordGodFlg);
    w.Byte(r.MediumDataBaseFlg);
    w.Byte(r.ModuleCode);
    w.Bytes(r.ModuleCompileDate.Bytes);
    Q_ASSERT(w.Size() == 1389);
    w.Int32(r.ModuleNoteIndex);
    w.UInt16(r.ModuleNoteRadix);
    w.UInt16(r.ModuleOwnerIndex);
    w.Byte(r.NoteEditFlgs);
    w.Byte(r.NotesDataBaseFlg);
    w.Byte(r.ReverseTextFlg);
    w.Byte(r.SmartScrollingFlg);
    Q_ASSERT(w.Size() == 1401);
    w.Int32(r.StrongsBase);
    w.Byte(r.StrongsNumbersFlg);
    w.Int32(r.TotalBooks);
    w.Int32(r.TotalChapters);
    w.Int32(r.TotalCompileErrors);
    w.Int32(r.TotalVerses);
    w.Byte(r.Attributes);
    w.Byte(r._Extension);
    Q_ASSERT(w.Size() == ShortSize);
    // The attribute alone decides the length: 1424 bytes without it, 1424 + 123 * 19 = 3761 with
    // it. Cells filled in while the attribute is clear are not stored.
    if (r.HasAttribute(UnicodeExtension)) {
        for (const THotTokenUnicodeCell &cell : r.HotTokensUnicode)
            w.Bytes(cell.Bytes);
        Q_ASSERT(w.Size() == FullSize);
    }
    return w.Take();
}

TVersionStd FromBytes(const QByteArray &bytes)
{
    // The reads below must keep the order of the writes in ToBytes, since position is all that
    // identifies a field.
    RecordReader in(bytes);
    TVersionStd r;
    r.VersionNumber = in.Byte();
    r.AlternateReadingsFlg = in.Byte();
    r.CaseSensitiveSearchesFlg = in.Byte();
    r.CodePage = TCodePage(in.Byte());
    r.CompileToolsVersion = in.Int32();
    r.FirstNTVerseBase = in.Int32();
    r.FootNotesFlg = in.Byte();
    for (THotTokenAnsiCell &cell : r.HotTokensAnsi)
        in.Bytes(cell.Bytes);
    r.HotTokensBase = in.Int32();
    in.Bytes(r.HotTokensCase);
    r.LanguageCode = TLanguageCode(in.Byte());
    r.LargeDatabaseFlg = in.Byte();
    r.LordGodFlg = in.Byte();
    r.MediumDataBaseFlg = in.Byte();
    r.ModuleCode = TModuleCode(in.Byte());
    in.Bytes(r.ModuleCompileDate.Bytes);
    r.ModuleNoteIndex = in.Int32();
    r.ModuleNoteRadix = in.UInt16();
    r.ModuleOwnerIndex = in.UInt16();
    r.NoteEditFlgs = in.Byte();
    r.NotesDataBaseFlg = in.Byte();
    r.ReverseTextFlg = in.Byte();
    r.SmartScrollingFlg = in.Byte();
    r.StrongsBase = in.Int32();
    r.StrongsNumbersFlg = in.Byte();
    r.TotalBooks = in.Int32();
    r.TotalChapters = in.Int32();
    r.TotalCompileErrors = in.Int32();
    r.TotalVerses = in.Int32();
    r.Attributes = in.Byte();
    r._Extension = in.Byte();
    Q_ASSERT(in.Pos() == ShortSize);
    // Read whatever the attribute says; an image of only ShortSize bytes gives empty cells here.
    for (THotTokenUnicodeCell &cell : r.HotTokensUnicode)
        in.Bytes(cell.Bytes);
    Q_ASSERT(in.Pos() == FullSize);
    return r;
}

namespace {

// Ties a Boolean's member to its place in the stored record. The offset serves only the message;
// the value is read through the member pointer.
struct TBooleanField {
    int offset;
    const char *name;
    quint8 TVersionStd::*field;
};

constexpr TBooleanField BooleanFields[] = {
    {1, "AlternateReadingsFlg", &TVersionStd::AlternateReadingsFlg},
    {2, "CaseSensitiveSearchesFlg", &TVersionStd::CaseSensitiveSearchesFlg},
    {12, "FootNotesFlg", &TVersionStd::FootNotesFlg},
    {1376, "LargeDatabaseFlg", &TVersionStd::LargeDatabaseFlg},
    {1377, "LordGodFlg", &TVersionStd::LordGodFlg},
    {1378, "MediumDataBaseFlg", &TVersionStd::MediumDataBaseFlg},
    {1398, "NotesDataBaseFlg", &TVersionStd::NotesDataBaseFlg},
    {1399, "ReverseTextFlg", &TVersionStd::ReverseTextFlg},
    {1400, "SmartScrollingFlg", &TVersionStd::SmartScrollingFlg},
    {1405, "StrongsNumbersFlg", &TVersionStd::StrongsNumbersFlg},
};

constexpr int HotTokensAnsiOffset = 13;
constexpr int HotTokensBaseOffset = 1243;

} // namespace

// Looks at the Booleans first, then the hot-token base, the ANSI lengths and the Unicode lengths.
// The text in why is set only when the result is false.
bool CheckRecord(const TVersionStd &r, QString &why)
{
    for (const TBooleanField &f : BooleanFields) {
        const quint8 value = r.*(f.field);
        if (value > 1) {
            why = QStringLiteral("byte %1 (%2) holds %3; a yes/no field holds 0 or 1")
                      .arg(f.offset).arg(QLatin1String(f.name)).arg(value);
            return false;
        }
    }
    // 0 is a record that never had hot tokens set; the reader takes it as the first code.
    if (r.HotTokensBase != 0 && (r.HotTokensBase < HotTokenFirst || r.HotTokensBase > HotTokenLast + 1)) {
        why = QStringLiteral("byte %1 (HotTokensBase) holds %2; hot-token codes run from %3 to %4")
                  .arg(HotTokensBaseOffset).arg(r.HotTokensBase).arg(HotTokenFirst).arg(HotTokenLast);
        return false;
    }
    for (int code = HotTokenFirst; code <= HotTokenLast; ++code) {
        const int length = r.AnsiSlot(code).Bytes[0];
        // A cell of 10 bytes has 9 for text after its length byte, so 9 passes and 10 is refused.
        // For code 7 the message names byte 13 + 2 * 10 = 33.
        if (length >= THotTokenAnsiCell::Size) {
            why = QStringLiteral("byte %1 (length of hot token %2) holds %3; the token has room for %4 bytes")
                      .arg(HotTokensAnsiOffset + (code - HotTokenFirst) * THotTokenAnsiCell::Size)
                      .arg(code).arg(length).arg(THotTokenAnsiCell::Size - 1);
            return false;
        }
    }
    // Without the extension the Unicode cells are no part of the stored record, so their contents
    // do not count against it.
    if (!r.HasAttribute(UnicodeExtension))
        return true;
    for (int code = HotTokenFirst; code <= HotTokenLast; ++code) {
        const int length = r.UnicodeSlot(code).Bytes[0];
        // At most 18 bytes fit, and an odd length such as 17 would cut a UTF-16 unit in half. For
        // code 6 the message names byte 1424 + 19 = 1443.
        if (length >= THotTokenUnicodeCell::Size || length % 2 != 0) {
            why = QStringLiteral("byte %1 (length of Unicode hot token %2) holds %3; the token holds up to %4 "
                                 "bytes, two for each character")
                      .arg(HotTokensUnicodeOffset + (code - HotTokenFirst) * THotTokenUnicodeCell::Size)
                      .arg(code).arg(length).arg(THotTokenUnicodeCell::Size - 1);
            return false;
        }
    }
    return true;
}

} // namespace VersionStd
