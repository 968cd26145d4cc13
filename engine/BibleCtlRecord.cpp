// The 43-byte "Bible.Ctl" record and the text names of the catalogue's
// enumerations (shared with the catalogue listing and the note control files).
#include "engine/BibleFil.h"

#include "core/IOLibSignal.h"
#include "core/KyvTypes.h"
#include "core/UniCode.h"
#include "core/WinSysLog.h"
#include "engine/BibleFilNeighbourStandIns.h"

#include <QtEndian>

namespace BibleFil {

namespace {

// Field offsets of one record; the sizes add up to BibleControlRecordSize.
enum : int {
    // These offsets are the layout on disk, so moving one makes existing files unreadable.
    // Four-byte numbers explain the jumps, such as 5 to 9 for the index and 12 to 16 for the
    // radix.
    OffHeader = 0,
    OffCode = 1,
    OffCodePage = 2,
    OffLanguage = 3,
    OffDBCode = 4,
    OffIndex = 5,
    OffFontTranslate = 9,
    OffFontStyle = 10,
    OffReverseText = 11,
    OffRadix = 12,
    OffExtension = 16,
    OffNoteIndex = 17,
    OffUserCompiled = 21,
    OffErrorCount = 22,
    OffDate = 26, // length byte, then ModuleDateMaxLength bytes
    OffSmartScrolling = 37,
    OffUnicode = 38,
    OffUseSpecialFont = 39,
    OffSquareBrackets = 40,
    OffPad = 41,
    RecordEnd = 43,
};
// Stops the build if the date field no longer fills its gap: 26 plus one length byte plus 10
// characters is 37.
static_assert(OffDate + 1 + ModuleDateMaxLength == OffSmartScrolling);
static_assert(RecordEnd == BibleControlRecordSize);

// Fills a buffer that starts as a full record of zero bytes, so whatever is not written stays
// zero. Offsets are not checked, so they must lie inside the record.
class TRecordWriter {
public:
    TRecordWriter() : Bytes(BibleControlRecordSize, '\0') {}
    void Byte(int offset, quint8 value) { Bytes[offset] = char(value); }
    void Bool(int offset, bool value) { Byte(offset, value ? 1 : 0); }
    void Int32(int offset, qint32 value)
    {
        // Stores the low byte first on every machine, and the target need not be aligned: offsets
        // such as 5 and 17 are not multiples of four. The value 258 becomes the bytes 02 01 00 00.
        qToLittleEndian<qint32>(value, reinterpret_cast<uchar *>(Bytes.data()) + offset);
    }
    QByteArray Bytes;
};

// Reads fields relative to the start of one record. It holds only a reference to the bytes, so the
// array must outlive the reader.
class TRecordReader {
public:
    TRecordReader(const QByteArray &bytes, int offset) : Source(bytes), Base(offset) {}
    quint8 Byte(int offset) const
    {
        // The sum is made in the wider type so it cannot overflow an int. A position outside the
        // array reads as 0, which turns a truncated record into zero fields rather than a bad
        // access.
        const qsizetype at = qsizetype(Base) + offset;
        return at >= 0 && at < Source.size() ? quint8(Source[at]) : 0;
    }
    bool Bool(int offset) const { return Byte(offset) != 0; }
    qint32 Int32(int offset) const
    {
        quint32 value = 0;
        // Builds the number from the highest byte down: 02 01 00 00 gives 0, 0, 1 and then 1 * 256
        // + 2 = 258. The work is done unsigned, so a set top bit is shifted cleanly and becomes
        // the sign only in the final cast.
        for (int i = 3; i >= 0; --i)
            value = (value << 8) | Byte(offset + i);
        return qint32(value);
    }

private:
    const QByteArray &Source;
    int Base;
};

} // namespace

QByteArray EncodeBibleControl(const TBibleControl &record)
{
    TRecordWriter w;
    w.Byte(OffHeader, record.ModuleHeader);
    w.Byte(OffCode, record.ModuleCode);
    w.Byte(OffCodePage, record.ModuleCodePage);
    w.Byte(OffLanguage, record.ModuleLanguageCode);
    w.Byte(OffDBCode, record.ModuleDBCode);
    w.Int32(OffIndex, record.ModuleIndex);
    w.Byte(OffFontTranslate, record._ModuleFontTranslate);
    w.Byte(OffFontStyle, record.ModuleFontStyle);
    w.Bool(OffReverseText, record.ModuleReverseText);
    w.Int32(OffRadix, record.ModuleRadix);
    w.Bool(OffExtension, record.ModuleExtension);
    w.Int32(OffNoteIndex, record.ModuleNoteIndex);
    w.Bool(OffUserCompiled, record.ModuleUserCompiled);
    w.Int32(OffErrorCount, record.ModuleErrorCount);
    // A date longer than the field is cut to 10 characters, otherwise it would run into the flags
    // that start at 37. A shorter one leaves zero bytes behind it.
    const int dateLength = int(qMin<qsizetype>(record.ModuleDate.size(), ModuleDateMaxLength));
    w.Byte(OffDate, quint8(dateLength));
    for (int i = 0; i < dateLength; ++i)
        w.Byte(OffDate + 1 + i, quint8(record.ModuleDate[i]));
    w.Bool(OffSmartScrolling, record.ModuleSmartScrolling);
    w.Bool(OffUnicode, record.ModuleUnicode);
    w.Bool(OffUseSpecialFont, record.ModuleUseSpecialFont);
    w.Bool(OffSquareBrackets, record.ModuleBibleSquareBracketsAsBrackets);
    // The two pad bytes are carried along rather than cleared, so decoding and encoding a record
    // keeps their content.
    w.Byte(OffPad, record.Pad[0]);
    w.Byte(OffPad + 1, record.Pad[1]);
    Q_ASSERT(w.Bytes.size() == BibleControlRecordSize);
    return w.Bytes;
}

// The offset is where the record starts within the bytes; in a packed run the third record starts
// at 86. Codes are cast from the raw byte without a range check, so a damaged record can yield
// values outside the enumerations, which NameOf and LanguageAbr allow for.
TBibleControl DecodeBibleControl(const QByteArray &bytes, int offset)
{
    const TRecordReader r(bytes, offset);
    TBibleControl record;
    record.ModuleHeader = TModuleHeader(r.Byte(OffHeader));
    record.ModuleCode = TModuleCode(r.Byte(OffCode));
    record.ModuleCodePage = TCodePage(r.Byte(OffCodePage));
    record.ModuleLanguageCode = TLanguageCode(r.Byte(OffLanguage));
    record.ModuleDBCode = TDataBaseType(r.Byte(OffDBCode));
    record.ModuleIndex = r.Int32(OffIndex);
    record._ModuleFontTranslate = r.Byte(OffFontTranslate);
    record.ModuleFontStyle = r.Byte(OffFontStyle);
    record.ModuleReverseText = r.Bool(OffReverseText);
    record.ModuleRadix = r.Int32(OffRadix);
    record.ModuleExtension = r.Bool(OffExtension);
    record.ModuleNoteIndex = r.Int32(OffNoteIndex);
    record.ModuleUserCompiled = r.Bool(OffUserCompiled);
    record.ModuleErrorCount = r.Int32(OffErrorCount);
    // The length byte is not taken at its word: a damaged value of 200 is cut to 10, so the flags
    // after the date are not read as text.
    const int dateLength = qMin<int>(r.Byte(OffDate), ModuleDateMaxLength);
    for (int i = 0; i < dateLength; ++i)
        record.ModuleDate.append(char(r.Byte(OffDate + 1 + i)));
    record.ModuleSmartScrolling = r.Bool(OffSmartScrolling);
    record.ModuleUnicode = r.Bool(OffUnicode);
    record.ModuleUseSpecialFont = r.Bool(OffUseSpecialFont);
    record.ModuleBibleSquareBracketsAsBrackets = r.Bool(OffSquareBrackets);
    record.Pad = {r.Byte(OffPad), r.Byte(OffPad + 1)};
    return record;
}

// ---------------------------------------------------------------- names

namespace {

// In this and the following tables a name's position is the numeric value of its enumerator, so
// entries must not be reordered. Too many names fail to compile, but too few leave null pointers
// at the end without an error.
const std::array<const char *, 3> HeaderNames = {"??", "&&", "**"};
const std::array<const char *, 4> DBCodeNames = {"Text", "Binary", "*", "Virtual"};
// The stars are part of the names. A bare "*" stands at several positions, so turning a code into
// its name and back does not always return the same code.
const std::array<const char *, TCodePageCount> CodePageNames = {
    "English", "*Arabic", "*", "*Chinese", "Greek", "*Hebrew", "*Viet",
    "*Special", "*", "*", "*Korean", "*Thai", "*Koran"};
// ConvertToModuleCode looks these names up again when reading text, so a changed spelling is no
// longer recognised in existing text.
const std::array<const char *, TModuleCodeCount> ModuleCodeNames = {
    "Bible", "NonStdBible", "Greek", "Hebrew", "Topics", "Book", "Notes",
    "Xrefs", "Dictionary", "Undefined", "Image", "Apocrypha", "&Control",
    "Reserved13", "Koran", "MMPlayer", "SPlayer", "Explorer", "Document",
    "LibraryIndex", "BibleText", "Themes", "NonStdBibleText", "ApocryphaText",
    "KoranText", "Latin", "PocketPC", "Audio", "Reserved28",
    "LanguageTranslation", "DailyDevotional", "DailyDevotionalMorningEvening",
    "QuietTimeDiary"};
const std::array<const char *, TLanguageCodeCount> LanguageNames = {
    "English", "Dutch", "German", "French", "Italian", "Spanish", "Portuguese",
    "Russian", "Special", "Ukraine", "Romanian", "Afrikaans", "Danish",
    "Swedish", "Polish", "KYVGreek", "Greek", "Hebrew", "Arabic", "Thai",
    "Chinese", "Japanese", "Korean", "Undefined"};
// Must keep the same order as LanguageNames, because IsLanguageAbr tests both tables at one index
// and returns that index as the code.
const std::array<const char *, TLanguageCodeCount> LanguageAbrs = {
    "Eng", "DUT", "GER", "FRE", "ITY", "SPA", "POR", "RUS", "SPC", "UKR",
    "ROM", "AFR", "DNK", "SWE", "POL", "KGK", "GRK", "HEB", "ARB", "THI",
    "CHN", "JPN", "KRN", ""};
const std::array<const char *, TCDTypeCount> CDTypeNames = {
    "KyvXP", "KyvAudio", "KyvPocket", "KyvClassic", "KyvLegacy", "Unknown"};

// Values read from a damaged file may lie outside a table; they get a name
// that shows the number rather than an out-of-range read.
template <size_t N>
QString NameOf(const std::array<const char *, N> &names, int value)
{
    // The sign is tested first, since a negative value cast to size_t would become huge.
    // HeaderNames has three entries, so a value of 3 gives "?3".
    if (value >= 0 && size_t(value) < N)
        return QString::fromLatin1(names[size_t(value)]);
    return QStringLiteral("?") + QString::number(value);
}

bool AsciiSameText(const QString &a, const QString &b)
{
    // Equal lengths are what make it valid to use the same index in both strings below.
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        const char16_t x = a.at(i).unicode(), y = b.at(i).unicode();
        // Only a to z are folded, by taking 32 off the code: 'a' is 97 and 'A' is 65. Accented
        // letters must match exactly, and the result does not depend on the system's locale.
        auto fold = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; };
        if (fold(x) != fold(y))
            return false;
    }
    return true;
}

} // namespace

QString ConvertFromModuleHeader(TModuleHeader header) { return NameOf(HeaderNames, header); }
QString ConvertFromModuleDBCode(TDataBaseType code) { return NameOf(DBCodeNames, code); }
QString ConvertFromCodePage(TCodePage codePage) { return NameOf(CodePageNames, codePage); }
QString ConvertFromModuleCode(TModuleCode code) { return NameOf(ModuleCodeNames, code); }
QString LanguageName(TLanguageCode code) { return NameOf(LanguageNames, code); }
QString CDTypeName(TCDType type) { return NameOf(CDTypeNames, type); }

QString LanguageAbr(TLanguageCode code)
{
    // Unlike LanguageName, a code outside the table gives an empty string and not a "?" with the
    // number.
    if (code < TLanguageCodeCount)
        return QString::fromLatin1(LanguageAbrs[code]);
    return QString();
}

TCodePage ConvertToCodePage(const QString &text)
{
    // The match is exact, with letter case and star included: "*Arabic" is found, "Arabic" is not.
    // Unknown text is signalled and read as English, so the caller still gets a usable code.
    for (int i = 0; i < TCodePageCount; ++i)
        if (text == QLatin1String(CodePageNames[size_t(i)]))
            return TCodePage(i);
    IOLib::SignalContinue(QStringLiteral("ConvertToCodePage - Invalid Code Page <") + text
                                     + QStringLiteral("> English assumed. Codepage is a legacy feature that is "
                                                      "obsolete for unicode modules."));
    return CDPG_English;
}

TModuleCode ConvertToModuleCode(const QString &text)
{
    // Must come before the search, which would otherwise find "Topics" in the table and return its
    // own code. ConvertTextModuleCodeToModuleCode folds the two in the same way.
    if (text == QLatin1String("Topics"))
        return mcBook;
    for (int i = 0; i < TModuleCodeCount; ++i)
        if (text == QLatin1String(ModuleCodeNames[size_t(i)]))
            return TModuleCode(i);
    // Unknown text is reported only through this value; nothing is signalled, in contrast to
    // ConvertToCodePage.
    return mcUndefined;
}

TLanguageCode IsLanguageAbr(const QString &text)
{
    // Accepts either the short or the full name in any ASCII letter case: "ger" and "German" both
    // give code 2. The loop stops before lcUndefined, which serves as the answer for no match.
    for (int i = 0; i < lcUndefined; ++i)
        if (AsciiSameText(text, QLatin1String(LanguageAbrs[size_t(i)]))
            || AsciiSameText(text, QLatin1String(LanguageNames[size_t(i)])))
            return TLanguageCode(i);
    return lcUndefined;
}

QString BoolToStr(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }

bool StrToBool(const QString &text)
{
    // Only the first character decides, so "True", "t" and "1" are all true. Empty text is treated
    // as a blank and therefore false, without a signal.
    const QChar first = text.isEmpty() ? QLatin1Char(' ') : text.at(0);
    switch (first.unicode()) {
    case ' ':
    case '0':
    case 'F':
    case 'f':
        return false;
    case '1':
    case 'T':
    case 't':
        return true;
    default:
        // Any other first character, such as the Y of "Yes", is signalled and then counts as
        // false.
        IOLib::SignalContinue(QStringLiteral("StrToBool Conversion Error <") + text + QLatin1Char('>'));
        return false;
    }
}

bool StrToBoolEx(const QString &text) { return !text.isEmpty() && StrToBool(text); }

QString FontStyleToStr(quint8 style)
{
    // The letters are added in the fixed order B, I, U, S, so bold with underline gives "BU". Bits
    // other than these four are not written and are lost when the text is read back.
    QString text;
    if (style & (1u << fsBoldBit))
        text += QLatin1Char('B');
    if (style & (1u << fsItalicBit))
        text += QLatin1Char('I');
    if (style & (1u << fsUnderlineBit))
        text += QLatin1Char('U');
    if (style & (1u << fsStrikeOutBit))
        text += QLatin1Char('S');
    // A plain style is written as "N", so the field is never empty; StrToFontStyle finds no style
    // letter in it and returns 0.
    return text.isEmpty() ? QStringLiteral("N") : text;
}

quint8 StrToFontStyle(const QString &text)
{
    // Letters may stand in any order but must be capitals. Other characters are ignored.
    quint8 style = 0;
    if (text.contains(QLatin1Char('B')))
        style |= 1u << fsBoldBit;
    if (text.contains(QLatin1Char('I')))
        style |= 1u << fsItalicBit;
    if (text.contains(QLatin1Char('U')))
        style |= 1u << fsUnderlineBit;
    if (text.contains(QLatin1Char('S')))
        style |= 1u << fsStrikeOutBit;
    return style;
}

// ---------------------------------------------------------------- abbreviations

int CompareModuleAbr(const QString &a, const QString &b) { return UniCode::SysCompareText(a, b); }

QString CreateValidModuleAbr(const QString &text)
{
    QString result = text;
    // Replaces character by character, so the length stays the same. A straight apostrophe becomes
    // the curly U+2019, and other characters outside the permitted set become underscores. Every
    // replacement is itself permitted, so a second pass changes nothing.
    for (QChar &c : result) {
        if (c == QLatin1Char('\''))
            c = QChar(0x2019);
        else if (!UniCode::IsTokenCharacter(c) && c != QLatin1Char('&') && c != QLatin1Char('.')
                 && c != QLatin1Char('_') && c != QLatin1Char('~') && c != QChar(0x2019))
            c = QLatin1Char('_');
    }
    return result;
}

// A name is valid when cleaning leaves it unchanged, so the rules live in one place. The empty
// name needs its own test because cleaning would leave it unchanged too.
bool ValidateModuleAbr(const QString &text) { return !text.isEmpty() && CreateValidModuleAbr(text) == text; }

bool IsInstallationModule(const QString &abbr) { return abbr.startsWith(QLatin1Char('&')); }

bool IsUserCompiledTextModuleName(const QString &name) { return name.startsWith(QLatin1Char('_')); }

bool IsValidAlias(const QString &abbr, const QString &alias)
{
    // Some modules may not have an alias at all: Latin, the dummy entry and those starting with
    // "&". For the rest, the alias must not be empty, a lone "*" or the module's own abbreviation.
    return CompareModuleAbr(abbr, QStringLiteral("Latin")) != 0 && CompareModuleAbr(abbr, DummyAbr) != 0
        && !alias.isEmpty() && alias != QLatin1String("*") && !IsInstallationModule(abbr)
        && CompareModuleAbr(alias, abbr) != 0;
}

TNoteType ModuleCodeToNoteType(TModuleCode code)
{
    // Several codes share one note type, and a text form can differ from its counterpart: mcBible
    // goes to VSN, but mcBibleText goes to NTS.
    switch (code) {
    case mcBible:
    case mcNonStdBible:
    case mcApocrypha:
    case mcKoran:
        return VSN;
    case mcGreek:
        return GRK;
    case mcHebrew:
        return HEB;
    case mcTopics:
    case mcBook:
    case mcDictionary:
    case mcLibraryIndex:
    case mcLanguageTranslation:
    case mcDailyDevotional:
    case mcDailyDevotionalMorningEvening:
        return TPC;
    case mcNotes:
    case mcXrefs:
    case mcBibleText:
    case mcThemes:
    case mcNonStdBibleText:
    case mcApocryphaText:
    case mcKoranText:
    case mcQuietTimeDiary:
        return NTS;
    case mcImages:
        return IMG;
    case mcMMPlayer:
        return MMP;
    case mcSPlayer:
        return SMP;
    case mcExplorer:
        return WE;
    case mcDocument:
        return DOC;
    case mcLatin:
        return LAT;
    case mcPocketPC:
        return PPC;
    case mcAudioBible:
        return ADB;
    // Also catches codes outside the enumeration that were cast from a damaged record.
    default:
        return ntUndefined;
    }
}

TModuleCode ConvertTextModuleCodeToModuleCode(TModuleCode code)
{
    // Replaces a text-form code by its counterpart and passes others through, so a second call
    // changes nothing. It affects the note type as well: mcBibleText maps to NTS before this step
    // and to VSN after it.
    switch (code) {
    case mcTopics:
        return mcBook;
    case mcBibleText:
        return mcBible;
    case mcNonStdBibleText:
        return mcNonStdBible;
    case mcApocryphaText:
        return mcApocrypha;
    case mcKoranText:
        return mcKoran;
    default:
        return code;
    }
}

} // namespace BibleFil
