// Character class table, case maps, predicates and the system collation.
#include "core/UniCode.h"

#include "core/StrPos.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <limits>
#include <memory>
#include <mutex>
#include <utility>

namespace UniCode {

namespace {

constexpr int kCodeUnits = 65536;
constexpr int kPageUnits = 256;
constexpr int kPages = kCodeUnits / kPageUnits;

// Superscript letters and digits are grammar symbols and marks in the
// analytical texts, not letters: they must never start or join a word.
const char16_t kSuperscriptUpper[] = u"ᴬᴭᴮᴯᴰᴱᴲᴳᴴᴵᴶᴷᴸᴹᴺᴻᴼᴽᴾᴿᵀᵁⱽᵂ";
const char16_t kSuperscriptLower[] = u"ᵃᵆᵇᶜᵈᵉᶠᶢʰⁱʲᵏˡᵐⁿᵒᵖʳˢᵗᵘᵛʷˣʸᶻ";
const char16_t kSuperscriptDigits[] = u"⁰¹²³⁴⁵⁶⁷⁸⁹";

bool IsLetterOrNumberCategory(QChar::Category category)
{
    switch (category) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
        return true;
    default:
        return false;
    }
}

char16_t SimpleMapping(char32_t mapped, char16_t c)
{
    return mapped <= 0xFFFF ? char16_t(mapped) : c;
}

// The first page (U+0000 to U+00FF) as ComputePage makes it, kept as
// constant data: nearly every text looks up these characters, and constant
// data is read from the program file instead of being worked out and written
// into fresh memory by every process. UniCodeClassTest checks them against
// ComputePage.
constexpr uint8_t kLatinClasses[kPageUnits] = {
    0x8, 0x8, 0x8, 0x8, 0x8, 0x8, 0x8, 0x8, 0x8, 0x8, 0x8, 0x8, 0x8, 0x8, 0x8, 0x8,
    0x8, 0x8, 0x8, 0x8, 0x8, 0x8, 0x8, 0x8, 0x8, 0x8, 0x8, 0x8, 0x8, 0x8, 0x8, 0x8,
    0x8, 0x8, 0x8, 0x1, 0x8, 0x8, 0x1, 0x8, 0x8, 0x8, 0x8, 0x8, 0x8, 0x8, 0x8, 0x8,
    0x4, 0x4, 0x4, 0x4, 0x4, 0x4, 0x4, 0x4, 0x4, 0x4, 0x8, 0x8, 0x8, 0x8, 0x8, 0x8,
    0x8, 0x1, 0x1, 0x1, 0x1, 0x1, 0x1, 0x1, 0x1, 0x1, 0x1, 0x1, 0x1, 0x1, 0x1, 0x1,
    0x1, 0x1, 0x1, 0x1, 0x1, 0x1, 0x1, 0x1, 0x1, 0x1, 0x1, 0x8, 0x8, 0x8, 0x8, 0x8,
    0x8, 0x2, 0x2, 0x2, 0x2, 0x2, 0x2, 0x2, 0x2, 0x2, 0x2, 0x2, 0x2, 0x2, 0x2, 0x2,
    0x2, 0x2, 0x2, 0x2, 0x2, 0x2, 0x2, 0x2, 0x2, 0x2, 0x2, 0x8, 0x8, 0x8, 0x8, 0x8,
    0x8, 0x8, 0x8, 0x8, 0x8, 0x8, 0x8, 0x8, 0x8, 0x8, 0x8, 0x8, 0x8, 0x8, 0x8, 0x8,
    0x8, 0x8, 0x8, 0x8, 0x8, 0x8, 0x8, 0x8, 0x8, 0x8, 0x8, 0x8, 0x8, 0x8, 0x8, 0x8,
    0x8, 0x8, 0x8, 0x8, 0x8, 0x8, 0x8, 0x8, 0x8, 0x2, 0x1, 0x8, 0x8, 0x8, 0x2, 0x8,
    0x8, 0x8, 0x8, 0x8, 0x8, 0x2, 0x8, 0x8, 0x8, 0x8, 0x1, 0x8, 0x8, 0x8, 0x8, 0x8,
    0x1, 0x1, 0x1, 0x1, 0x1, 0x1, 0x1, 0x1, 0x1, 0x1, 0x1, 0x1, 0x1, 0x1, 0x1, 0x1,
    0x1, 0x1, 0x1, 0x1, 0x1, 0x1, 0x1, 0x8, 0x1, 0x1, 0x1, 0x1, 0x1, 0x1, 0x1, 0x2,
    0x2, 0x2, 0x2, 0x2, 0x2, 0x2, 0x2, 0x2, 0x2, 0x2, 0x2, 0x2, 0x2, 0x2, 0x2, 0x2,
    0x2, 0x2, 0x2, 0x2, 0x2, 0x2, 0x2, 0x8, 0x2, 0x2, 0x2, 0x2, 0x2, 0x2, 0x2, 0x2,
};
constexpr char16_t kLatinLower[kPageUnits] = {
    0x0000, 0x0001, 0x0002, 0x0003, 0x0004, 0x0005, 0x0006, 0x0007, 0x0008, 0x0009, 0x000A, 0x000B, 0x000C, 0x000D, 0x000E, 0x000F,
    0x0010, 0x0011, 0x0012, 0x0013, 0x0014, 0x0015, 0x0016, 0x0017, 0x0018, 0x0019, 0x001A, 0x001B, 0x001C, 0x001D, 0x001E, 0x001F,
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077, 0x0078, 0x0079, 0x007A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077, 0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x007F,
    0x0080, 0x0081, 0x0082, 0x0083, 0x0084, 0x0085, 0x0086, 0x0087, 0x0088, 0x0089, 0x008A, 0x008B, 0x008C, 0x008D, 0x008E, 0x008F,
    0x0090, 0x0091, 0x0092, 0x0093, 0x0094, 0x0095, 0x0096, 0x0097, 0x0098, 0x0099, 0x009A, 0x009B, 0x009C, 0x009D, 0x009E, 0x009F,
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7, 0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00D7, 0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00DF,
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7, 0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7, 0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,
};
constexpr char16_t kLatinUpper[kPageUnits] = {
    0x0000, 0x0001, 0x0002, 0x0003, 0x0004, 0x0005, 0x0006, 0x0007, 0x0008, 0x0009, 0x000A, 0x000B, 0x000C, 0x000D, 0x000E, 0x000F,
    0x0010, 0x0011, 0x0012, 0x0013, 0x0014, 0x0015, 0x0016, 0x0017, 0x0018, 0x0019, 0x001A, 0x001B, 0x001C, 0x001D, 0x001E, 0x001F,
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047, 0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047, 0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x007B, 0x007C, 0x007D, 0x007E, 0x007F,
    0x0080, 0x0081, 0x0082, 0x0083, 0x0084, 0x0085, 0x0086, 0x0087, 0x0088, 0x0089, 0x008A, 0x008B, 0x008C, 0x008D, 0x008E, 0x008F,
    0x0090, 0x0091, 0x0092, 0x0093, 0x0094, 0x0095, 0x0096, 0x0097, 0x0098, 0x0099, 0x009A, 0x009B, 0x009C, 0x009D, 0x009E, 0x009F,
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7, 0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7, 0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7, 0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00F7, 0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x0178,
};

// The classes and case maps of the 256 characters of Page, as new tables
// hold them.
void ComputePage(int page, uint8_t *classes, char16_t *lower, char16_t *upper)
{
    const int first = page * kPageUnits, end = first + kPageUnits;
    for (int code = first; code < end; ++code) {
        const char16_t c = char16_t(code);
        const int i = code - first;
        uint8_t cls = CharacterTypeDefinition(QChar(c));
        lower[i] = c;
        upper[i] = c;
        if (code >= 128 && code <= 191) {
            // Latin-1 punctuation and signs: only real letters and numbers
            // keep a class, and they keep their own case as well.
            const bool fraction = code >= 188 && code <= 190;
            if (fraction || !IsLetterOrNumberCategory(QChar(c).category()))
                cls = ctOther;
        } else if (code < 32) {
            cls = ctOther;
        } else {
            upper[i] = SimpleMapping(QChar::toUpper(char32_t(c)), c);
            lower[i] = SimpleMapping(QChar::toLower(char32_t(c)), c);
        }
        classes[i] = cls;
    }
    auto set = [&](int code, uint8_t cls) {
        if (code >= first && code < end)
            classes[code - first] = cls;
    };
    // Reference and note keys begin with these; they sort and tokenise as
    // capitals so that "#1" and "&&&" stay one token.
    set(u'#', ctUpper);
    set(u'&', ctUpper);
    // Hebrew letters have no case: as capitals they would make every pointed
    // word (capital letters, small points) a word of mixed case.
    for (const auto &[from, last] : {std::pair<int, int>{0x0590, 0x05FF}, {0xFB1D, 0xFB4F}})
        for (int code = std::max(from, first); code <= std::min(last, end - 1); ++code)
            if (QChar(char16_t(code)).category() == QChar::Letter_Other)
                classes[code - first] = ctLower;
    set(0xA78C, ctLower);
    set(0x00A9, ctLower);
    set(0x00AE, ctLower);
    set(0x00A7, ctOther);
    for (const char16_t *chars : {kSuperscriptUpper, kSuperscriptLower, kSuperscriptDigits})
        for (; *chars; ++chars)
            set(*chars, ctOther);
}

// The first page is read from the constant tables until a class of it is
// changed; then the tables' own copy, made from them, is read. Looking up a
// character of the first page needs no tables at all.
std::atomic<bool> LatinOwned{false};

// The classes and case maps of one page of 256 characters, kept together: a
// page built touches one block of memory, not three tables far apart.
struct PageTables {
    uint8_t classes[kPageUnits];
    char16_t lower[kPageUnits];
    char16_t upper[kPageUnits];
};

// The class and case tables, filled a page of 256 characters at a time when
// a character of the page is first looked up: a process that reads an
// English text fills two or three pages instead of working out and writing
// all 65,536 characters (a third of a megabyte) at its start.
class Tables {
public:
    uint8_t Class(char16_t c) { return Latin(c) ? kLatinClasses[c] : Page(c).classes[c % kPageUnits]; }
    char16_t Lower(char16_t c) { return Latin(c) ? kLatinLower[c] : Page(c).lower[c % kPageUnits]; }
    char16_t Upper(char16_t c) { return Latin(c) ? kLatinUpper[c] : Page(c).upper[c % kPageUnits]; }
    // True while the first page is read from the constant tables.
    static bool Latin(char16_t c) { return c < kPageUnits && !LatinOwned.load(std::memory_order_acquire); }
    // The classes of one page: the built page's own, or worked out into
    // Scratch for a page not looked up yet, which stays unbuilt.
    const uint8_t *PageClasses(int page, PageTables &scratch)
    {
        if (page == 0 && !LatinOwned.load(std::memory_order_acquire))
            return kLatinClasses;
        if (built_[page].load(std::memory_order_acquire))
            return pages_[page]->classes;
        ComputePage(page, scratch.classes, scratch.lower, scratch.upper);
        return scratch.classes;
    }
    void SetClass(char16_t c, uint8_t cls)
    {
        if (c < kPageUnits)
            OwnLatinPage();
        Page(c).classes[c % kPageUnits] = cls;
    }
    // Every page is built afresh at its next lookup, as in new tables: the
    // compiler starts over several times a build, and a third of a megabyte
    // made and freed each time costs more than the pages it reads.
    void Reset()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        for (std::atomic<bool> &built : built_)
            built.store(false, std::memory_order_release);
        LatinOwned.store(false, std::memory_order_release);
    }

private:
    void OwnLatinPage()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (LatinOwned.load(std::memory_order_relaxed))
            return;
        PageTables &latin = Block(0);
        std::copy(std::begin(kLatinClasses), std::end(kLatinClasses), latin.classes);
        std::copy(std::begin(kLatinLower), std::end(kLatinLower), latin.lower);
        std::copy(std::begin(kLatinUpper), std::end(kLatinUpper), latin.upper);
        built_[0].store(true, std::memory_order_release);
        LatinOwned.store(true, std::memory_order_release);
    }

    PageTables &Page(char16_t c)
    {
        const int page = c / kPageUnits;
        if (!built_[page].load(std::memory_order_acquire)) [[unlikely]]
            Build(page);
        return *pages_[page];
    }

    void Build(int page)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (built_[page].load(std::memory_order_relaxed))
            return;
        PageTables &tables = Block(page);
        ComputePage(page, tables.classes, tables.lower, tables.upper);
        built_[page].store(true, std::memory_order_release);
    }

    // A page's block, made the first time the page is built and kept when the
    // tables are reset (it is built again in place). Called under the lock.
    PageTables &Block(int page)
    {
        if (!pages_[page])
            pages_[page] = std::make_unique<PageTables>();
        return *pages_[page];
    }

    std::array<std::unique_ptr<PageTables>, kPages> pages_;
    std::array<std::atomic<bool>, kPages> built_{};
    std::mutex mutex_;
};

std::unique_ptr<Tables> &TableStore()
{
    static std::unique_ptr<Tables> tables(new Tables);
    return tables;
}

Tables &TheTables()
{
    return *TableStore();
}

inline uint8_t ClassOf(QChar c)
{
    return Tables::Latin(c.unicode()) ? kLatinClasses[c.unicode()] : TheTables().Class(c.unicode());
}

inline char16_t LowerOf(char16_t c) { return Tables::Latin(c) ? kLatinLower[c] : TheTables().Lower(c); }
inline char16_t UpperOf(char16_t c) { return Tables::Latin(c) ? kLatinUpper[c] : TheTables().Upper(c); }

const char16_t kPunctuation[] = u"\u2026\u2018\u2019\u201C\u201D\u2022\u002D\u2014";

} // namespace

// Declared by the check that the constant first page is still the one the
// rules make (UniCodeClassTest): the first character where they differ, or
// -1.
int FirstLatinTableDifference()
{
    uint8_t classes[kPageUnits];
    char16_t lower[kPageUnits];
    char16_t upper[kPageUnits];
    ComputePage(0, classes, lower, upper);
    for (int code = 0; code < kPageUnits; ++code)
        if (classes[code] != kLatinClasses[code] || lower[code] != kLatinLower[code] || upper[code] != kLatinUpper[code])
            return code;
    return -1;
}

void InitialUnicodeTranslationTables()
{
    TableStore()->Reset();
}

void SetCharacterType(QChar c, uint8_t characterClass)
{
    TableStore()->SetClass(c.unicode(), characterClass);
}

// Classes ----------------------------------------------------------------

uint8_t CharacterTypeDefinition(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return ctNumber;
    // The fullwidth block carries the program's private sort keys
    // (superscript letters moved there); those are never letters.
    // The grammar symbols of the analytical texts are all superscript
    // letters, digits or the section sign, which the table sets to other.
    if (u >= 0xFF00)
        return ctOther;
    switch (c.category()) {
    case QChar::Letter_Other:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Uppercase:
        return ctUpper;
    case QChar::Letter_Lowercase:
    case QChar::Letter_Modifier:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
        return ctLower;
    default:
        return ctOther;
    }
}

uint8_t IsCharacterType(QChar c)
{
    return ClassOf(c);
}

QString UnicodeCategoryName(QChar c)
{
    switch (c.category()) {
    case QChar::Other_Control: return QStringLiteral("ucControl");
    case QChar::Other_Format: return QStringLiteral("ucFormat");
    case QChar::Other_NotAssigned: return QStringLiteral("ucUnassigned");
    case QChar::Other_PrivateUse: return QStringLiteral("ucPrivateUse");
    case QChar::Other_Surrogate: return QStringLiteral("ucSurrogate");
    case QChar::Letter_Lowercase: return QStringLiteral("ucLowercaseLetter");
    case QChar::Letter_Modifier: return QStringLiteral("ucModifierLetter");
    case QChar::Letter_Other: return QStringLiteral("ucOtherLetter");
    case QChar::Letter_Titlecase: return QStringLiteral("ucTitlecaseLetter");
    case QChar::Letter_Uppercase: return QStringLiteral("ucUppercaseLetter");
    case QChar::Mark_SpacingCombining: return QStringLiteral("ucCombiningMark");
    case QChar::Mark_Enclosing: return QStringLiteral("ucEnclosingMark");
    case QChar::Mark_NonSpacing: return QStringLiteral("ucNonSpacingMark");
    case QChar::Number_DecimalDigit: return QStringLiteral("ucDecimalNumber");
    case QChar::Number_Letter: return QStringLiteral("ucLetterNumber");
    case QChar::Number_Other: return QStringLiteral("ucOtherNumber");
    case QChar::Punctuation_Connector: return QStringLiteral("ucConnectPunctuation");
    case QChar::Punctuation_Dash: return QStringLiteral("ucDashPunctuation");
    case QChar::Punctuation_Close: return QStringLiteral("ucClosePunctuation");
    case QChar::Punctuation_FinalQuote: return QStringLiteral("ucFinalPunctuation");
    case QChar::Punctuation_InitialQuote: return QStringLiteral("ucInitialPunctuation");
    case QChar::Punctuation_Other: return QStringLiteral("ucOtherPunctuation");
    case QChar::Punctuation_Open: return QStringLiteral("ucOpenPunctuation");
    case QChar::Symbol_Currency: return QStringLiteral("ucCurrencySymbol");
    case QChar::Symbol_Modifier: return QStringLiteral("ucModifierSymbol");
    case QChar::Symbol_Math: return QStringLiteral("ucMathSymbol");
    case QChar::Symbol_Other: return QStringLiteral("ucOtherSymbol");
    case QChar::Separator_Line: return QStringLiteral("ucLineSeparator");
    case QChar::Separator_Paragraph: return QStringLiteral("ucParagraphSeparator");
    case QChar::Separator_Space: return QStringLiteral("ucSpaceSeparator");
    }
    return QStringLiteral("ucUnassigned");
}

QString CharacterTypeToString(QChar c)
{
    QString name;
    switch (IsCharacterType(c)) {
    case ctNumber: name = QStringLiteral("Number"); break;
    case ctUpper: name = QStringLiteral("Upper"); break;
    case ctLower: name = QStringLiteral("Lower"); break;
    default: name = QStringLiteral("Other"); break;
    }
    return name + QStringLiteral(" (") + UnicodeCategoryName(c) + QLatin1Char(')');
}

QString CharactersOfClass(uint8_t cls, char16_t from, char16_t to, const std::function<bool(QChar)> &keep)
{
    QString found;
    PageTables scratch;
    for (int page = from / kPageUnits; page <= to / kPageUnits; ++page) {
        const uint8_t *classes = TheTables().PageClasses(page, scratch);
        const int first = qMax(int(from), page * kPageUnits);
        const int last = qMin(int(to), page * kPageUnits + kPageUnits - 1);
        for (int c = first; c <= last; ++c)
            if (classes[c % kPageUnits] == cls && keep(QChar(char16_t(c))))
                found += QChar(char16_t(c));
    }
    return found;
}

bool IsUpper(QChar c) { return ClassOf(c) == ctUpper; }
bool IsLower(QChar c) { return ClassOf(c) == ctLower; }
bool IsNumber(QChar c) { return ClassOf(c) == ctNumber; }
bool IsAlpha(QChar c) { return (ClassOf(c) & (ctUpper | ctLower)) != 0; }
bool IsAlphaNumeric(QChar c) { return (ClassOf(c) & (ctUpper | ctLower | ctNumber)) != 0; }
bool IsTokenCharacter(QChar c) { return IsAlphaNumeric(c); }

bool IsTokenCharacterEx(QChar c, const QString &extra)
{
    return IsTokenCharacter(c) || c == u'-' || c.unicode() == 0xFF42 || extra.contains(c);
}

namespace {

template <typename Pred>
bool Every(const QString &s, Pred pred)
{
    for (QChar c : s)
        if (!pred(c))
            return false;
    return true;
}

template <typename Pred>
bool Some(const QString &s, Pred pred)
{
    for (QChar c : s)
        if (pred(c))
            return true;
    return false;
}

} // namespace

bool IsAlpha(const QString &s) { return Every(s, [](QChar c) { return IsAlpha(c); }); }
bool IsLower(const QString &s) { return Every(s, [](QChar c) { return IsLower(c); }); }
bool IsUpper(const QString &s) { return !s.isEmpty() && Every(s, [](QChar c) { return IsUpper(c); }); }
bool IsNumber(const QString &s) { return !s.isEmpty() && Every(s, [](QChar c) { return IsNumber(c); }); }

bool IsFirstAlphaCharacterUpperCase(const QString &s)
{
    for (QChar c : s)
        if (IsAlpha(c))
            return IsUpper(c);
    return false;
}

uint8_t GetTokenType(const QString &s)
{
    if (s.isEmpty())
        return ctOther;
    uint8_t bits = 0;
    for (QChar c : s)
        bits |= ClassOf(c);
    return bits;
}

int FindStartOfToken(const QString &s)
{
    for (int i = 0; i < s.size(); ++i)
        if (IsAlpha(s[i]))
            return i + 1;
    return -1;
}

bool IsControlCharacter(QChar c) { return c.unicode() < 32; }
bool IsControlCharacter(const QString &s) { return Some(s, [](QChar c) { return c.unicode() <= 31; }); }
bool IsAnsi(QChar c) { return c.unicode() < 256; }
bool IsUnicode(QChar c) { return c.unicode() > 127; }
bool IsUnicode(const QString &s) { return Some(s, [](QChar c) { return IsUnicode(c); }); }

bool IsUnicode(const QStringList &lines)
{
    for (const QString &line : lines)
        if (IsUnicode(line))
            return true;
    return false;
}

bool IsUnicode(const TStringList &lines)
{
    for (int i = 0; i < lines.Count(); ++i)
        if (IsUnicode(lines[i]))
            return true;
    return false;
}

bool IsUnicodeValid(QChar c) { return c.unicode() < 128 || c.unicode() > 159; }

bool IsPunctuation(QChar c)
{
    for (const char16_t *p = kPunctuation; *p; ++p)
        if (c.unicode() == *p)
            return true;
    return false;
}

bool IsPunctuation(const QString &s)
{
    return !s.isEmpty() && Every(s, [](QChar c) { return !IsAlphaNumeric(c); });
}

bool IsHexString(const QString &s)
{
    static const QString hexDigits = QStringLiteral("0123456789ABCDEFabcdef");
    return Every(s, [](QChar c) { return hexDigits.contains(c); });
}

bool IsNumeric(const QString &s)
{
    static const QString allowed = QStringLiteral("0123456789-");
    if (s.isEmpty() || !Every(s, [](QChar c) { return allowed.contains(c); }))
        return false;
    return StrPos::TryStrToInt64(s).has_value();
}

bool CharInSetU(QChar c, const QString &set)
{
    return set.contains(c);
}

int UnicodeCount(const QString &s)
{
    int n = 0;
    for (QChar c : s)
        if (c.unicode() > 127)
            ++n;
    return n;
}

void ValididateUnicodeString(const QString &s, QString &invalid)
{
    for (QChar c : s)
        if (!IsUnicodeValid(c) && !invalid.contains(c))
            invalid.append(c);
}

// Case -------------------------------------------------------------------

QChar ToLower(QChar c) { return QChar(LowerOf(c.unicode())); }
QChar ToUpper(QChar c) { return QChar(UpperOf(c.unicode())); }

QString ToLower(const QString &s)
{
    QString result(s.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < s.size(); ++i)
        result[i] = QChar(LowerOf(s[i].unicode()));
    return result;
}

// Greek writes a small sigma at the end of a word as the final form, so a
// capital Sigma there lowers to it: "ΛΟΓΟΣ" is the word "λογος".
QChar ToLowerInWord(const QString &word, qsizetype i)
{
    const QChar c = word[i];
    if (c.unicode() == 0x03A3 && i > 0 && IsAlpha(word[i - 1]) && (i + 1 == word.size() || !IsAlpha(word[i + 1])))
        return QChar(0x03C2);
    return ToLower(c);
}

QString ToLowerWord(const QString &word)
{
    QString result(word.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < word.size(); ++i)
        result[i] = ToLowerInWord(word, i);
    return result;
}

QString ToUpper(const QString &s)
{
    QString result(s.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < s.size(); ++i)
        result[i] = QChar(UpperOf(s[i].unicode()));
    return result;
}

void ToUpperStringArray(QStringList &items)
{
    for (QString &item : items)
        item = ToUpper(item);
}

// Comparison -------------------------------------------------------------

int SysCompareText(const QString &a, const QString &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const int d = int(LowerOf(a[i].unicode())) - int(LowerOf(b[i].unicode()));
        if (d != 0)
            return d;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

int SysCompareStr(const QString &a, const QString &b)
{
    if (const int folded = SysCompareText(a, b))
        return folded;
    // Equal but for case: the first difference decides, lower case first
    // (the lower-case letter has the higher code in every script).
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return int(b[i].unicode()) - int(a[i].unicode());
    return 0;
}

bool SysSameStr(const QString &a, const QString &b) { return a == b; }

bool SysSameText(const QString &a, const QString &b)
{
    return a.size() == b.size() && SysCompareText(a, b) == 0;
}

// Small conversions ------------------------------------------------------

int CharToInt(QChar c) { return c.unicode(); }
QChar WordToChar(uint16_t w) { return QChar(char16_t(w)); }

int HexToInt(const QString &s)
{
    uint32_t value = 0;
    for (QChar c : s) {
        const int d = c.unicode() < 128 ? int(QStringLiteral("0123456789abcdef").indexOf(c.toLower())) : -1;
        if (d < 0)
            return std::numeric_limits<int32_t>::min();
        value = value * 16 + uint32_t(d);
    }
    return int32_t(value);
}

QString ConvertStringToHex(const QString &s)
{
    QString result;
    result.reserve(s.size() * 5);
    for (QChar c : s)
        result += QLatin1Char(' ') + QStringLiteral("%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    return result;
}

} // namespace UniCode
