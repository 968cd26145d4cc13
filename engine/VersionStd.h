#pragma once
// "Version.Dat": the binary version record of a compiled module.
//
// The record is packed (no padding), little-endian, one byte per Boolean,
// enumeration and set. Every byte is kept exactly as read so that a record
// loaded and saved again comes out identical; that is why Booleans and sets
// are held as raw bytes here and interpreted by TDBControl.
#include "core/ModuleCodes.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

#include <array>

// A length-prefixed byte string of at most MaxLength bytes, held as its
// MaxLength + 1 stored bytes (bytes past the length are carried as read).
template <int MaxLength>
struct TShortStringCell {
    std::array<quint8, MaxLength + 1> Bytes{};

    static constexpr int Size = MaxLength + 1;
    QByteArray Value() const;
    // Value without a copy, valid while the cell lives.
    QByteArrayView View() const
    {
        return QByteArrayView(reinterpret_cast<const char *>(Bytes.data()) + 1, qMin<int>(Bytes[0], MaxLength));
    }
    // Cuts Value to MaxLength bytes; the unused tail is zeroed.
    void SetValue(const QByteArray &value);
};

template <int MaxLength>
QByteArray TShortStringCell<MaxLength>::Value() const
{
    const int length = qMin<int>(Bytes[0], MaxLength);
    return QByteArray(reinterpret_cast<const char *>(Bytes.data()) + 1, length);
}

template <int MaxLength>
void TShortStringCell<MaxLength>::SetValue(const QByteArray &value)
{
    Bytes.fill(0);
    const int length = qMin<int>(value.size(), MaxLength);
    Bytes[0] = quint8(length);
    for (int i = 0; i < length; ++i)
        Bytes[i + 1] = quint8(value[i]);
}

using THotTokenAnsiCell = TShortStringCell<9>;     // 10 bytes, ANSI
using THotTokenUnicodeCell = TShortStringCell<18>; // 19 bytes, UTF-16LE code units
using TModuleCompileDate = TShortStringCell<8>;    // 9 bytes, "yyyymmdd"

// Hot tokens are the word codes 5..127; codes below are control codes of the
// text coding and have no slot.
constexpr int HotTokenFirst = 5;
constexpr int HotTokenLast = 127;
constexpr int HotTokenSlots = HotTokenLast - HotTokenFirst + 1;

// Bits of TVersionStd::Attributes.
enum TAttribute : quint8 {
    WindowsAnsiCharSetFlg = 0,
    UnicodeCompiled = 1,
    UnicodeExtension = 2,
    HasUnicodeTokens = 3,
    HasModuleFont = 4,
    HasBibleSquareBracketsAsBrackets = 5,
    NoSpacesBetweenWords = 6,
};

// Bits of TVersionStd::NoteEditFlgs (the compiler's note check options).
enum TNoteEditFlg : quint8 {
    nfAnsCheck = 0,
    nfOrphanCheck = 1,
    nfMixedCaseTokens = 2,
    nfGrammarCheck = 3,
    nfCheckStrict = 4,
    nfTranslateToAnsi = 5,
    nfShowBlankLinesMessage = 6,
    nfAllowImbeddedBrackets = 7,
};

constexpr quint8 SetBit(quint8 bit) { return quint8(1u << bit); }

struct TVersionStd {
    quint8 VersionNumber = 0;              //    0
    quint8 AlternateReadingsFlg = 0;       //    1 Boolean
    quint8 CaseSensitiveSearchesFlg = 0;   //    2 Boolean
    TCodePage CodePage = CDPG_English;     //    3
    qint32 CompileToolsVersion = 0;        //    4
    qint32 FirstNTVerseBase = 0;           //    8
    quint8 FootNotesFlg = 0;               //   12 Boolean
    std::array<THotTokenAnsiCell, HotTokenSlots> HotTokensAnsi{};   //   13, 1230 bytes
    qint32 HotTokensBase = 0;              // 1243
    std::array<quint8, 128> HotTokensCase{};  // 1247, 0 false, 255 true as written
    TLanguageCode LanguageCode = lcEnglish;   // 1375
    quint8 LargeDatabaseFlg = 0;           // 1376 Boolean
    quint8 LordGodFlg = 0;                 // 1377 Boolean
    quint8 MediumDataBaseFlg = 0;          // 1378 Boolean
    TModuleCode ModuleCode = mcBible;      // 1379
    TModuleCompileDate ModuleCompileDate{};   // 1380
    qint32 ModuleNoteIndex = 0;            // 1389
    quint16 ModuleNoteRadix = 0;           // 1393
    quint16 ModuleOwnerIndex = 0;          // 1395
    quint8 NoteEditFlgs = 0;               // 1397 set of TNoteEditFlg
    quint8 NotesDataBaseFlg = 0;           // 1398 Boolean
    quint8 ReverseTextFlg = 0;             // 1399 Boolean
    quint8 SmartScrollingFlg = 0;          // 1400 Boolean
    qint32 StrongsBase = 0;                // 1401
    quint8 StrongsNumbersFlg = 0;          // 1405 Boolean
    qint32 TotalBooks = 0;                 // 1406
    qint32 TotalChapters = 0;              // 1410
    qint32 TotalCompileErrors = 0;         // 1414
    qint32 TotalVerses = 0;                // 1418
    quint8 Attributes = 0;                 // 1422 set of TAttribute
    quint8 _Extension = 0;                 // 1423 carried as read
    std::array<THotTokenUnicodeCell, HotTokenSlots> HotTokensUnicode{};  // 1424, 2337 bytes

    bool HasAttribute(TAttribute bit) const { return Attributes & SetBit(bit); }
    void SetAttribute(TAttribute bit, bool on);
    THotTokenAnsiCell &AnsiSlot(int code) { return HotTokensAnsi[code - HotTokenFirst]; }
    const THotTokenAnsiCell &AnsiSlot(int code) const { return HotTokensAnsi[code - HotTokenFirst]; }
    THotTokenUnicodeCell &UnicodeSlot(int code) { return HotTokensUnicode[code - HotTokenFirst]; }
    const THotTokenUnicodeCell &UnicodeSlot(int code) const { return HotTokensUnicode[code - HotTokenFirst]; }
};

namespace VersionStd {

constexpr int ShortSize = 1424;   // through _Extension
constexpr int FullSize = 3761;    // with the Unicode hot tokens
constexpr int HotTokensUnicodeOffset = ShortSize;

// The record as stored: ShortSize bytes, or FullSize when UnicodeExtension is set.
QByteArray ToBytes(const TVersionStd &record);

// Reads at most FullSize bytes; a shorter image leaves the missing tail zero.
TVersionStd FromBytes(const QByteArray &bytes);

// True when every field holds a value its type allows: each Boolean 0 or 1,
// the hot-token base a hot-token code (or one past the last: none in use;
// or 0, never set),
// and each hot token's length byte within its cell (and whole UTF-16 units
// in the Unicode cells). Otherwise Why names the first offending byte.
// FromBytes reads any bytes; a reader calls this before trusting them.
bool CheckRecord(const TVersionStd &record, QString &why);

} // namespace VersionStd
