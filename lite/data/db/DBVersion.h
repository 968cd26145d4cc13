#pragma once
// A module's version record as the reader reads it: "Version.Dat" (the
// fixed-layout record, 1424 bytes, or 3761 with the Unicode hot tokens) and
// its text companion "Version.Ext", with the hot tokens prepared for display
// and the book, chapter and verse tables. A text note set has neither file
// at first: its record is built from its control file and written into its
// control folder once, so later openings read it.
//
// Version.Dat, field by field (little-endian, one byte per Boolean and
// enumeration; only what the reader uses is named):
//   0 VersionNumber  1 AlternateReadingsFlg  2 CaseSensitiveSearchesFlg  3 CodePage
//   8 FirstNTVerseBase (int32)  12 FootNotesFlg  13 HotTokensAnsi (123 x 10 bytes, tokens 5..127)
//   1247 HotTokensCase (128 bytes)  1375 LanguageCode  1376 LargeDatabaseFlg  1377 LordGodFlg
//   1378 MediumDataBaseFlg  1379 ModuleCode  1389 ModuleNoteIndex (int32)  1393 ModuleNoteRadix (uint16)
//   1398 NotesDataBaseFlg  1399 ReverseTextFlg  1400 SmartScrollingFlg  1401 StrongsBase (int32)
//   1405 StrongsNumbersFlg  1406 TotalBooks  1410 TotalChapters  1418 TotalVerses (int32 each)
//   1422 Attributes  1424 HotTokensUnicode (123 x 19 bytes)
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace DBVersion {

constexpr int kVersionStdSize = 3761;
constexpr int kVersionStdAnsiSize = 1424;
constexpr int kFirstHotToken = 5;
constexpr int kLastHotToken = 127;

namespace Offset {
constexpr int VersionNumber = 0, AlternateReadingsFlg = 1, CaseSensitiveSearchesFlg = 2, CodePage = 3,
              FirstNTVerseBase = 8, FootNotesFlg = 12, HotTokensAnsi = 13, HotTokensCase = 1247,
              LanguageCode = 1375, LargeDatabaseFlg = 1376, LordGodFlg = 1377, MediumDataBaseFlg = 1378,
              ModuleCode = 1379, ModuleNoteIndex = 1389, ModuleNoteRadix = 1393, NotesDataBaseFlg = 1398,
              ReverseTextFlg = 1399, SmartScrollingFlg = 1400, StrongsBase = 1401, StrongsNumbersFlg = 1405,
              TotalBooks = 1406, TotalChapters = 1410, TotalVerses = 1418, Attributes = 1422,
              HotTokensUnicode = 1424;
}

namespace Attribute {
constexpr quint8 WindowsAnsiCharSetFlg = 0x01, UnicodeCompiled = 0x02, UnicodeExtension = 0x04,
                 HasUnicodeTokens = 0x08;
}

// The module codes the reader knows (0..28).
QString ModuleCodeToString(int code);
int StringToModuleCode(const QString &text);
int ConvertTextModuleCodeToModuleCode(int code);
QString TranslateLegacyTokens(const QString &token);

struct TVersionExt {
    QString AssociatedBibleVersion, Author, CopyrightHolder, CreationDatePlace, Creator, ModuleAbr, ModuleTitle;
    QString FontFamily, FixedFontFamily;
    QList<int> Categories;
    QStringList Books, BookAbr;
    QList<int> BookIndex, BookChapterIndex, VersesPerChapter;
};

class TDBVersion {
public:
    TDBVersion();

    // Loads the record of the module in Path. False, with a message naming
    // the file, when a file is damaged; never a half-filled record.
    bool Open(const QString &path);
    // The damage the last Open found, naming its file and what is wrong
    // (empty when it found none). Open shows it in a box unless
    // ReportDamage is off, for a caller that reports it in its own words.
    QString Damage;
    bool ReportDamage = true;

    QString GetHotTokens(int n) const;
    void SetHotTokens(int n, const QString &text);
    bool GetHotTokensCase(int n) const;
    int LookupTokenInHotTokens(const QString &text) const;

    QString GetBooks(int book) const;
    QString GetBookAbr(int book) const;
    QString GetBooksStandard(int book) const;
    QString GetBookAbrStandard(int book) const;
    QString GetDefaultBookAbbreviation(int book) const;
    QStringList GetBookAbrs() const;
    int GetBookIndex(int book) const;
    int GetBookChapterIndex(int book) const;
    int GetVersesPerChapter(int chapter) const;
    int GetCategories(int i) const;

    bool IsValidBook(int book) const { return book >= 0 && book <= TotalBooks() - 1; }
    bool IsValidVerseNumber(int n) const { return n >= 1 && n <= TotalVerses(); }
    bool IsModuleBinary() const { return ModuleNoteRadix() == 0; }
    bool IsUnicodeCompiled() const { return Attributes() & Attribute::UnicodeExtension; }
    bool IsUnicodeCompiledModule() const { return Attributes() & Attribute::UnicodeCompiled; }
    bool GetUnicodeTokens() const { return Attributes() & Attribute::HasUnicodeTokens; }
    int GetModuleNoteSpan() const { return ModuleNoteRadix() == 4 ? 1000 : 3000; }

    // Fields of Version.Dat.
    int Byte(int offset) const { return quint8(std_.at(offset)); }
    bool Flag(int offset) const { return Byte(offset) != 0; }
    qint32 Int32(int offset) const;
    int ModuleCode() const { return moduleCode_; }
    int CodePage() const { return Byte(Offset::CodePage); }
    int Attributes() const { return Byte(Offset::Attributes); }
    int TotalBooks() const { return Int32(Offset::TotalBooks); }
    int TotalChapters() const { return Int32(Offset::TotalChapters); }
    int TotalVerses() const { return Int32(Offset::TotalVerses); }
    int FirstNTVerseBase() const { return Int32(Offset::FirstNTVerseBase); }
    int StrongsBase() const { return Int32(Offset::StrongsBase); }
    int ModuleNoteIndex() const { return Int32(Offset::ModuleNoteIndex); }
    int ModuleNoteRadix() const { return Byte(Offset::ModuleNoteRadix) | Byte(Offset::ModuleNoteRadix + 1) << 8; }
    const QByteArray &VersionStd() const { return std_; }
    const TVersionExt &VersionExt() const { return ext_; }
    QString ModuleAbr() const { return ext_.ModuleAbr; }
    QString ModuleTitle() const { return ext_.ModuleTitle; }

    QString ControlDBPath;
    QString LoadPath;
    int EndOfRecordMarkIndex = -1;

    // Building the record of a text note set.
    void SetByte(int offset, int value) { std_[offset] = char(value); }
    void SetInt32(int offset, qint32 value);
    void SetModuleCode(int code);
    TVersionExt &MutableVersionExt() { return ext_; }

private:
    enum class TExtResult { Loaded, Missing, Damaged };
    TExtResult OpenExt(const QString &path);
    bool OpenStd(const QString &directory);
    bool TotalsFitTables(const QString &file);
    void Damaged(const QString &text);
    const QStringList &FamilyList(bool names) const;

    QByteArray std_;
    TVersionExt ext_;
    QStringList hotTokens_; // tokens 5..127 at index n - 5
    int moduleCode_ = 0;
};

// Writes Version.Dat and, when that worked, Version.Ext into Directory.
bool SaveTextModuleVersionFiles(TDBVersion &version, const QString &directory);

} // namespace DBVersion
