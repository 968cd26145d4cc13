#pragma once
// Version records of old modules (unit Legacy). Modules compiled by old
// versions of the compiler carry a "Version.Dat" of version 6 or 7: one
// 4300-byte record (TVersion7), scrambled in version 7, with part of it in
// the text file "Id.Dat" in version 6. LoadLegacyVersion reads it, applies the
// corrections known old modules need and converts it into the current
// version record. Every count the record gives is checked against the
// record's own fixed tables before a table is read: a short or inconsistent
// record is refused, never read past.
#include "core/KyvTypes.h"
#include "core/Services.h"
#include "engine/EngineHooks.h"

#include <QByteArray>
#include <QString>

#include <functional>

class TDBControl;

namespace Legacy {

constexpr int RecordSize = 4300;

// Field offsets of the record (bytes).
namespace Offset {
constexpr int Version = 0, Accepted = 1, CodePage = 2, Flags = 3, Reversed = 4, Medium = 5, CaseSensitive = 6;
constexpr int StrongsBase = 7, OldTotalVerses = 9, FirstNTVerse = 11, TotalBooks = 13, TotalChapters = 15;
constexpr int FirstHotToken = 17, HotTokenCase = 19, ModuleAbr = 147, AssociatedBible = 179, HotTokens = 197;
constexpr int BookNames = 1427, BookAbr = 2483, BookIndex = 2747, BookChapterIndex = 2881, VersesPerChapter = 3015;
constexpr int ReplacementAssociatedBible = 4204, Title = 4212, ReplacementModuleAbr = 4261, ModuleCode = 4270;
constexpr int Reserved4271 = 4271, LanguageCode = 4272, CompileDate = 4273, OwnerIndex = 4282, NoteIndex = 4283;
constexpr int CompileToolsVersion = 4285, TotalVerses = 4290, TotalCompileErrors = 4294, Key = 4299;
} // namespace Offset

// Bits of the flags byte.
enum TLegacyFlag : quint8 {
    lfFootNotes = 0,
    lfLarge = 1,
    lfLordGod = 2,
    lfAlternateReadings = 3,
    lfNotes = 4,
    lfSmartScrolling = 6,
    lfStrongs = 7,
};

constexpr int MaxBooks = 66;          // book names and abbreviations
constexpr int BookWords = 67;         // first verse and first chapter of each book
constexpr int ChapterBytes = 1189;    // verses per chapter, one byte each
constexpr int ChapterWords = 594;     // verses per chapter, one word each

// The record, read field by field.
class TVersion7 {
public:
    QByteArray Bytes = QByteArray(RecordSize, '\0');

    quint8 Byte(int offset) const { return quint8(Bytes[offset]); }
    void SetByte(int offset, quint8 value) { Bytes[offset] = char(value); }
    quint16 Word(int offset) const;
    void SetWord(int offset, quint16 value);
    qint32 Long(int offset) const;
    void SetLong(int offset, qint32 value);
    // A short string: a length byte and at most Size - 1 characters (ANSI).
    QString Short(int offset, int size) const;
    void SetShort(int offset, int size, const QString &value);
    bool Flag(TLegacyFlag bit) const { return (Byte(Offset::Flags) >> bit) & 1; }
    void SetFlag(TLegacyFlag bit, bool on);
};

// Loads Folder's legacy record into Control; false (reported to the
// start-up log) when there is none or it is damaged.
bool LoadLegacyVersion(TDBControl &control, const QString &folder);

bool Version7Load(const QString &folder, TVersion7 &record, bool convert, QString &why);
bool Version6Load(const QString &folder, TVersion7 &record, QString &why);
void Version7Fix(TVersion7 &record, const QString &folder);
QString Version7FixModuleAbr(const QString &abbreviation, TLanguageCode language, const QString &folder);
QString Version6FixModuleAbr(const QString &abbreviation, const QString &folder);
bool Version7FixSmartScrollingFlag(bool flag, const QString &abbreviation);
// Why the record's counts do not fit its tables; empty when they do.
QString CheckVersion7(const TVersion7 &record);
void ConvertVersion7ToVersionStd(const TVersion7 &record, TDBControl &control);

} // namespace Legacy
