/*
 * Converts text between legacy character codes, where marker pairs enclose Greek (\~) and Hebrew
 * (\^), and Unicode. Fixed tables feed two shared objects: Lookups, built on first use, and State,
 * which InitialGrkHeb has to fill before Greek letters and accents can be joined, split or
 * recognised. Toward Unicode the text is walked from its end, each marker switches its language on
 * or off, and Greek letters are then joined with their accents. Toward legacy codes, Hebrew
 * presentation forms are taken apart, unmarked runs get markers, and unmarked Hebrew is reversed
 * into its stored order.
 */
#include "search/GrkHeb.h"

#include "core/CommonMarkup.h"
#include "core/IOLibSignal.h"
#include "core/StrPos.h"
#include "core/StrngLst.h"
#include "core/StrngLstFiles.h"
#include "core/debug.h"
#include "platform/StringList.h"

#include <QFile>
#include <QSet>

#include <algorithm>
#include <array>
#include <bitset>

namespace GrkHeb {

namespace {

// ---- the precomposed-letter table: the legacy form of every precomposed
// Greek letter and spacing mark. Lower-case letters carry their marks behind
// them in the order of the canonical decomposition (breathing, diaeresis,
// accent, iota subscript); capitals carry breathing and acute or grave
// before them and circumflex and iota subscript behind; short and long marks
// are dropped. A null form is a code point Unicode leaves unassigned.
// U+0390 and U+03B0 are the same letters as U+1FD3 and U+1FE3 (text keyed in
// with the tonos keyboard gives the former), so they share their forms.
const TGreekRow kPrecomposedRows[] = {
    {0x0390, "i^/"}, {0x0391, "A"}, {0x0392, "B"}, {0x0393, "G"}, {0x0394, "D"},
    {0x0395, "E"}, {0x0396, "Z"}, {0x0397, "H"}, {0x0398, "Y"},
    {0x0399, "I"}, {0x039A, "K"}, {0x039B, "L"}, {0x039C, "M"},
    {0x039D, "N"}, {0x039E, "X"}, {0x039F, "O"}, {0x03A0, "P"},
    {0x03A1, "R"}, {0x03A3, "S"}, {0x03A4, "T"}, {0x03A5, "U"},
    {0x03A6, "F"}, {0x03A7, "C"}, {0x03A8, "Q"}, {0x03A9, "W"},
    {0x03AC, "a/"}, {0x03AD, "e/"}, {0x03AE, "h/"}, {0x03AF, "i/"},
    {0x03B0, "u^/"}, {0x03B1, "a"}, {0x03B2, "b"}, {0x03B3, "g"}, {0x03B4, "d"},
    {0x03B5, "e"}, {0x03B6, "z"}, {0x03B7, "h"}, {0x03B8, "y"},
    {0x03B9, "i"}, {0x03BA, "k"}, {0x03BB, "l"}, {0x03BC, "m"},
    {0x03BD, "n"}, {0x03BE, "x"}, {0x03BF, "o"}, {0x03C0, "p"},
    {0x03C1, "r"}, {0x03C3, "s"}, {0x03C4, "t"}, {0x03C5, "u"},
    {0x03C6, "f"}, {0x03C7, "c"}, {0x03C8, "q"}, {0x03C9, "w"},
    {0x03CA, "i^"}, {0x03CB, "u^"}, {0x03CC, "o/"}, {0x03CD, "u/"},
    {0x03CE, "w/"}, {0x03DB, "v"}, {0x1F00, "a)"}, {0x1F01, "a("},
    {0x1F02, "a)\\"}, {0x1F03, "a(\\"}, {0x1F04, "a)/"}, {0x1F05, "a(/"},
    {0x1F06, "a)="}, {0x1F07, "a(="}, {0x1F08, ">A"}, {0x1F09, "<A"},
    {0x1F0A, ">`A"}, {0x1F0B, "<`A"}, {0x1F0C, ">'A"}, {0x1F0D, "<'A"},
    {0x1F0E, ">A="}, {0x1F0F, "<A="}, {0x1F10, "e)"}, {0x1F11, "e("},
    {0x1F12, "e)\\"}, {0x1F13, "e(\\"}, {0x1F14, "e)/"}, {0x1F15, "e(/"},
    {0x1F16, "", true}, {0x1F17, "", true}, {0x1F18, ">E"}, {0x1F19, "<E"},
    {0x1F1A, ">`E"}, {0x1F1B, "<`E"}, {0x1F1C, ">'E"}, {0x1F1D, "<'E"},
    {0x1F1E, "", true}, {0x1F1F, "", true}, {0x1F20, "h)"}, {0x1F21, "h("},
    {0x1F22, "h)\\"}, {0x1F23, "h(\\"}, {0x1F24, "h)/"}, {0x1F25, "h(/"},
    {0x1F26, "h)="}, {0x1F27, "h(="}, {0x1F28, ">H"}, {0x1F29, "<H"},
    {0x1F2A, ">`H"}, {0x1F2B, "<`H"}, {0x1F2C, ">'H"}, {0x1F2D, "<'H"},
    {0x1F2E, ">H="}, {0x1F2F, "<H="}, {0x1F30, "i)"}, {0x1F31, "i("},
    {0x1F32, "i)\\"}, {0x1F33, "i(\\"}, {0x1F34, "i)/"}, {0x1F35, "i(/"},
    {0x1F36, "i)="}, {0x1F37, "i(="}, {0x1F38, ">I"}, {0x1F39, "<I"},
    {0x1F3A, ">`I"}, {0x1F3B, "<`I"}, {0x1F3C, ">'I"}, {0x1F3D, "<'I"},
    {0x1F3E, ">I="}, {0x1F3F, "<I="}, {0x1F40, "o)"}, {0x1F41, "o("},
    {0x1F42, "o)\\"}, {0x1F43, "o(\\"}, {0x1F44, "o)/"}, {0x1F45, "o(/"},
    {0x1F46, "", true}, {0x1F47, "", true}, {0x1F48, ">O"}, {0x1F49, "<O"},
    {0x1F4A, ">`O"}, {0x1F4B, "<`O"}, {0x1F4C, ">'O"}, {0x1F4D, "<'O"},
    {0x1F4E, "", true}, {0x1F4F, "", true}, {0x1F50, "u)"}, {0x1F51, "u("},
    {0x1F52, "u)\\"}, {0x1F53, "u(\\"}, {0x1F54, "u)/"}, {0x1F55, "u(/"},
    {0x1F56, "u)="}, {0x1F57, "u(="}, {0x1F58, "", true}, {0x1F59, "<U"},
    {0x1F5A, "", true}, {0x1F5B, "<`U"}, {0x1F5C, "", true}, {0x1F5D, "<'U"},
    {0x1F5E, "", true}, {0x1F5F, "<U="}, {0x1F60, "w)"}, {0x1F61, "w("},
    {0x1F62, "w)\\"}, {0x1F63, "w(\\"}, {0x1F64, "w)/"}, {0x1F65, "w(/"},
    {0x1F66, "w)="}, {0x1F67, "w(="}, {0x1F68, ">W"}, {0x1F69, "<W"},
    {0x1F6A, ">`W"}, {0x1F6B, "<`W"}, {0x1F6C, ">'W"}, {0x1F6D, "<'W"},
    {0x1F6E, ">W="}, {0x1F6F, "<W="}, {0x1F70, "a\\"}, {0x1F71, "a/"},
    {0x1F72, "e\\"}, {0x1F73, "e/"}, {0x1F74, "h\\"}, {0x1F75, "h/"},
    {0x1F76, "i\\"}, {0x1F77, "i/"}, {0x1F78, "o\\"}, {0x1F79, "o/"},
    {0x1F7A, "u\\"}, {0x1F7B, "u/"}, {0x1F7C, "w\\"}, {0x1F7D, "w/"},
    {0x1F7E, "", true}, {0x1F7F, "", true}, {0x1F80, "a)|"}, {0x1F81, "a(|"},
    {0x1F82, "a)\\|"}, {0x1F83, "a(\\|"}, {0x1F84, "a)/|"}, {0x1F85, "a(/|"},
    {0x1F86, "a)=|"}, {0x1F87, "a(=|"}, {0x1F88, ">A|"}, {0x1F89, "<A|"},
    {0x1F8A, ">`A|"}, {0x1F8B, "<`A|"}, {0x1F8C, ">'A|"}, {0x1F8D, "<'A|"},
    {0x1F8E, ">A=|"}, {0x1F8F, "<A=|"}, {0x1F90, "h)|"}, {0x1F91, "h(|"},
    {0x1F92, "h)\\|"}, {0x1F93, "h(\\|"}, {0x1F94, "h)/|"}, {0x1F95, "h(/|"},
    {0x1F96, "h)=|"}, {0x1F97, "h(=|"}, {0x1F98, ">H|"}, {0x1F99, "<H|"},
    {0x1F9A, ">`H|"}, {0x1F9B, "<`H|"}, {0x1F9C, ">'H|"}, {0x1F9D, "<'H|"},
    {0x1F9E, ">H=|"}, {0x1F9F, "<H=|"}, {0x1FA0, "w)|"}, {0x1FA1, "w(|"},
    {0x1FA2, "w)\\|"}, {0x1FA3, "w(\\|"}, {0x1FA4, "w)/|"}, {0x1FA5, "w(/|"},
    {0x1FA6, "w)=|"}, {0x1FA7, "w(=|"}, {0x1FA8, ">W|"}, {0x1FA9, "<W|"},
    {0x1FAA, ">`W|"}, {0x1FAB, "<`W|"}, {0x1FAC, ">'W|"}, {0x1FAD, "<'W|"},
    {0x1FAE, ">W=|"}, {0x1FAF, "<W=|"}, {0x1FB0, "a"}, {0x1FB1, "a"},
    {0x1FB2, "a\\|"}, {0x1FB3, "a|"}, {0x1FB4, "a/|"}, {0x1FB5, "", true},
    {0x1FB6, "a="}, {0x1FB7, "a=|"}, {0x1FB8, "A"}, {0x1FB9, "A"},
    {0x1FBA, "`A"}, {0x1FBB, "'A"}, {0x1FBC, "A|"}, {0x1FBD, ">"},
    {0x1FBE, ""}, {0x1FBF, ">"}, {0x1FC0, "="}, {0x1FC1, "=^"},
    {0x1FC2, "h\\|"}, {0x1FC3, "h|"}, {0x1FC4, "h/|"}, {0x1FC5, "", true},
    {0x1FC6, "h="}, {0x1FC7, "h=|"}, {0x1FC8, "`E"}, {0x1FC9, "'E"},
    {0x1FCA, "`H"}, {0x1FCB, "'H"}, {0x1FCC, "H|"}, {0x1FCD, ">`"},
    {0x1FCE, ">'"}, {0x1FCF, ">="}, {0x1FD0, "i"}, {0x1FD1, "i"},
    {0x1FD2, "i^\\"}, {0x1FD3, "i^/"}, {0x1FD4, "", true}, {0x1FD5, "", true},
    {0x1FD6, "i="}, {0x1FD7, "i=^"}, {0x1FD8, "I"}, {0x1FD9, "I"},
    {0x1FDA, "`I"}, {0x1FDB, "'I"}, {0x1FDC, "", true}, {0x1FDD, "<`"},
    {0x1FDE, "<'"}, {0x1FDF, "<="}, {0x1FE0, "u"}, {0x1FE1, "u"},
    {0x1FE2, "u^\\"}, {0x1FE3, "u^/"}, {0x1FE4, "r)"}, {0x1FE5, "r("},
    {0x1FE6, "u="}, {0x1FE7, "u=^"}, {0x1FE8, "U"}, {0x1FE9, "U"},
    {0x1FEA, "`U"}, {0x1FEB, "'U"}, {0x1FEC, "<R"}, {0x1FED, "^\\"},
    {0x1FEE, "^/"}, {0x1FEF, ""}, {0x1FF0, "", true}, {0x1FF1, "", true},
    {0x1FF2, "w\\|"}, {0x1FF3, "w|"}, {0x1FF4, "w/|"}, {0x1FF5, "", true},
    {0x1FF6, "w="}, {0x1FF7, "w=|"}, {0x1FF8, "`O"}, {0x1FF9, "'O"},
    {0x1FFA, "`W"}, {0x1FFB, "'W"}, {0x1FFC, "W|"}, {0x1FFD, ""},
    {0x1FFE, "("}, {0x1FFF, ">"},};

// ---- the composition table: precomposed characters that a conversion to
// Unicode joins from a letter and its accents, applied in this order.
const TGreekRow kCompositionRows[] = {
    {0x03AC, "a/"}, {0x03AD, "e/"}, {0x03AE, "h/"}, {0x03AF, "i/"},
    {0x03CA, "i^"}, {0x03CB, "u^"}, {0x03CC, "o/"}, {0x03CD, "u/"},
    {0x03CE, "w/"}, {0x1F06, "a)="}, {0x1F08, ">A"}, {0x1F09, "<A"},
    {0x1F0B, "<`A"}, {0x1F0C, ">'A"}, {0x1F0D, "<'A"}, {0x1F0E, ">A="},
    {0x1F18, ">E"}, {0x1F19, "<E"}, {0x1F1B, "<`E"}, {0x1F1C, ">'E"},
    {0x1F1D, "<'E"}, {0x1F28, ">H"}, {0x1F29, "<H"}, {0x1F2A, ">`H"},
    {0x1F2B, "<`H"}, {0x1F2C, ">'H"}, {0x1F2D, "<'H"}, {0x1F2E, ">H="},
    {0x1F38, ">I"}, {0x1F39, "<I"}, {0x1F3C, ">'I"}, {0x1F3D, "<'I"},
    {0x1F48, ">O"}, {0x1F49, "<O"}, {0x1F4B, "<`O"}, {0x1F4C, ">'O"},
    {0x1F4D, "<'O"}, {0x1F59, "<U"}, {0x1F5D, "<'U"}, {0x1F68, ">W"},
    {0x1F69, "<W"}, {0x1F6C, ">'W"}, {0x1F6D, "<'W"}, {0x1F6E, ">W="},
    {0x1F6F, "<W="}, {0x1F76, "i\\"}, {0x1F77, "i/"}, {0x1F8D, "<'A|"},
    {0x1F9C, ">'H|"}, {0x1FAF, "<W=|"}, {0x1FD6, "i="}, {0x1FE6, "u="},
    {0x1FEC, "<R"}, {0x0386, "'A"}, {0x0388, "'E"}, {0x0389, "'H"},
    {0x038A, "'I"}, {0x038C, "'O"}, {0x038E, "'U"}, {0x038F, "'W"},
};

// ---- the Hebrew replacement table: presentation forms taken apart, marks
// that have no legacy code deleted or left as a visible "?#$" mark.
const THebrewRow kHebrewRows[] = {
    {0x05AB, u""},
    {0xFB2C, u"\u05E9\u05BC\u05C1"}, {0xFB2D, u"\u05E9\u05BC\u05C2"},
    {0xFB2E, u"\u05D0\u05B7"}, {0xFB2F, u"\u05D0\u05B8"}, {0xFB30, u"\u05D0\u05BC"},
    {0xFB31, u"\u05D1\u05BC"}, {0xFB32, u"\u05D2\u05BC"}, {0xFB33, u"\u05D3\u05BC"},
    {0xFB34, u"\u05D4\u05BC"}, {0xFB35, u"\u05D5\u05BC"}, {0xFB36, u"\u05D6\u05BC"},
    {0xFB38, u"\u05D8\u05BC"}, {0xFB39, u"\u05D9\u05BC"}, {0xFB3A, u"\u05DA\u05BC"},
    {0xFB3B, u"\u05DB\u05BC"}, {0xFB3C, u"\u05DC\u05BC"}, {0xFB3E, u"\u05DE\u05BC"},
    {0xFB40, u"\u05E0\u05BC"}, {0xFB41, u"\u05E1\u05BC"}, {0xFB43, u"\u05E3\u05BC"},
    {0xFB44, u"\u05E4\u05BC"}, {0xFB46, u"\u05E6\u05BC"}, {0xFB47, u"\u05E7\u05BC"},
    {0xFB48, u"\u05E8\u05BC"}, {0xFB49, u"\u05E9\u05BC"}, {0xFB4A, u"\u05EA\u05BC"},
    {0xFB4B, u"\u05D5\u05B9"},
    {0x0597, u""}, {0x05BA, u"\u05B9"}, {0x05BD, u""}, {0x05BE, u"-"}, {0x05BF, u"?-"},
    {0x05C3, u";"}, {0x05C4, u"."}, {0x05C5, u"?#$05C5"}, {0x05C6, u"f"}, {0x05C7, u"?#$05C7"},
    {0x05F0, u"?#$05F0"}, {0x05F1, u"?#$05F1"}, {0x05F2, u"?#$05F2"}, {0x05F3, u"+"},
    {0x05F4, u"\""},
};

// The legacy codes of both languages, code by code. Unlisted codes of the
// ranges map to themselves.
struct TCodePair {
    // Plain ASCII in each table, since the code indexes the 128-entry arrays of TLookups.
    char Code;
    char16_t Unicode;
};
const TCodePair kGreekCodes[] = {
    {'A', 0x0391}, {'a', 0x03B1}, {'B', 0x0392}, {'b', 0x03B2}, {'C', 0x03A7}, {'c', 0x03C7},
    {'D', 0x0394}, {'d', 0x03B4}, {'E', 0x0395}, {'e', 0x03B5}, {'F', 0x03A6}, {'f', 0x03C6},
    {'G', 0x0393}, {'g', 0x03B3}, {'H', 0x0397}, {'h', 0x03B7}, {'I', 0x0399}, {'i', 0x03B9},
    {'K', 0x039A}, {'k', 0x03BA}, {'L', 0x039B}, {'l', 0x03BB}, {'M', 0x039C}, {'m', 0x03BC},
    {'N', 0x039D}, {'n', 0x03BD}, {'O', 0x039F}, {'o', 0x03BF}, {'P', 0x03A0}, {'p', 0x03C0},
    {'Q', 0x03A8}, {'q', 0x03C8}, {'R', 0x03A1}, {'r', 0x03C1}, {'S', 0x03A3}, {'s', 0x03C3},
    {'T', 0x03A4}, {'t', 0x03C4}, {'U', 0x03A5}, {'u', 0x03C5}, {'W', 0x03A9}, {'w', 0x03C9},
    {'X', 0x039E}, {'x', 0x03BE}, {'Y', 0x0398}, {'y', 0x03B8}, {'Z', 0x0396}, {'z', 0x03B6},
    {'v', 0x03C2}, {'\'', 0x1FBF}, {'(', 0x0314}, {')', 0x0313}, {'/', 0x0301}, {'<', 0x02BD},
    {'=', 0x0342}, {'>', 0x02BC}, {'\\', 0x0300}, {'^', 0x0308}, {'_', 0x0020}, {'`', 0x02CB},
    {'|', 0x0345},
};
// From "'" to "|". Characters outside this span are not looked up, "~" (126) among them, which
// keeps the tilde of a Greek marker intact while the run around it is converted.
constexpr int kGreekFirstCode = 39, kGreekLastCode = 124;
const TCodePair kHebrewCodes[] = {
    {'a', 0x05D0}, {'b', 0x05D1}, {'c', 0x05E9}, {'d', 0x05D3}, {'e', 0x05E2}, {'f', 0x05C6},
    {'g', 0x05D2}, {'h', 0x05D4}, {'j', 0x05D8}, {'k', 0x05DB}, {'l', 0x05DC}, {'m', 0x05DE},
    {'n', 0x05E0}, {'o', 0x05E1}, {'p', 0x05E4}, {'q', 0x05E7}, {'r', 0x05E8}, {'s', 0xFB2B},
    {'t', 0x05EA}, {'u', 0x05E6}, {'v', 0xFB2A}, {'w', 0x05D5}, {'x', 0x05D7}, {'y', 0x05D9},
    {'z', 0x05D6}, {'K', 0x05DA}, {'M', 0x05DD}, {'N', 0x05DF}, {'P', 0x05E3}, {'U', 0x05E5},
    {'A', 0x05B8}, {'B', 0x05B7}, {'C', 0x05B4}, {'D', 0x05B5}, {'E', 0x05B6}, {'F', 0x05BC},
    {'G', 0x05BB}, {'H', 0x05B9}, {'W', 0x05B0}, {'X', 0x05B1}, {'Y', 0x05B2}, {'Z', 0x05B3},
    {'"', 0x05F4}, {'+', 0x05F3}, {'-', 0x05BE}, {'.', 0x05C4}, {';', 0x05C3}, {'|', 0x05C0},
    {'_', 0x0020}, {'[', 0x005D},
};
// Starts at the double quote, which has a Hebrew code. Backslash and "^" lie inside the span but
// have no row, so they map to themselves and the marker "\^" survives the conversion of its run.
constexpr int kHebrewFirstCode = 34, kHebrewLastCode = 124;

// The 11 Unicode accents and their legacy codes.
const TCodePair kGreekAccents[] = {
    {')', 0x0313}, {'(', 0x0314}, {'/', 0x0301}, {'\\', 0x0300}, {'=', 0x0342}, {'|', 0x0345},
    {'^', 0x0308}, {'>', 0x02BC}, {'<', 0x02BD}, {'\'', 0x1FBF}, {'`', 0x02CB},
};

constexpr char16_t kLeftQuote = 0x2018, kRightQuote = 0x2019;
// The bare shin that ConvertLegacyShinSin pairs with a dot, the combining grave that a backslash
// becomes, and the combining breve that DeleteCharactersFromText drops.
constexpr char16_t kShin = 0x05E9, kGrave = 0x0300, kBreve = 0x0306;

// The constant lookups, built once from the tables above.
struct TLookups {
    std::array<char16_t, 128> Greek{};
    std::array<char16_t, 128> Hebrew{};
    QHash<char16_t, char> GreekBack;  // first code of each Unicode value
    QHash<char16_t, char> HebrewBack; // the same, values above 127 only
    QHash<char16_t, char> AccentBack;
    // A null value marks an unassigned code point, while an empty string is a real form that
    // converts to nothing. Users of this table have to tell the two apart.
    QHash<char16_t, const char *> Precomposed;
    QHash<char16_t, int> Composition; // row index
    QHash<char16_t, QString> HebrewReplacement;

    TLookups()
    {
        // Identity comes first and the rows overwrite it, so a code without a row yields itself
        // and a lookup needs no test for a miss.
        for (int c = 0; c < 128; ++c)
            Greek[c] = Hebrew[c] = char16_t(c);
        for (const TCodePair &p : kGreekCodes) {
            Greek[uchar(p.Code)] = p.Unicode;
            if (!GreekBack.contains(p.Unicode))
                GreekBack.insert(p.Unicode, p.Code);
        }
        for (const TCodePair &p : kHebrewCodes) {
            Hebrew[uchar(p.Code)] = p.Unicode;
            // Leaves out "_" and "[", whose Unicode values are ASCII. A blank in Hebrew text must
            // stay a blank and not turn back into "_".
            if (p.Unicode > 127 && !HebrewBack.contains(p.Unicode))
                HebrewBack.insert(p.Unicode, p.Code);
        }
        // Codes that map to themselves are their own first code.
        for (int c = kGreekFirstCode; c <= kGreekLastCode; ++c)
            if (Greek[c] == c && !GreekBack.contains(char16_t(c)))
                GreekBack.insert(char16_t(c), char(c));
        for (const TCodePair &p : kGreekAccents)
            AccentBack.insert(p.Unicode, p.Code);
        for (const TGreekRow &row : kPrecomposedRows)
            Precomposed.insert(row.Unicode, row.Legacy());
        for (int k = 0; k < int(std::size(kCompositionRows)); ++k)
            Composition.insert(kCompositionRows[k].Unicode, k);
        for (const THebrewRow &row : kHebrewRows)
            HebrewReplacement.insert(row.Unicode, QString::fromUtf16(row.Replacement));
    }
};

const TLookups &Lookups()
{
    // Built on the first call, so the conversions of single characters work even before
    // InitialGrkHeb has run.
    static const TLookups lookups;
    return lookups;
}

// What InitialGrkHeb builds: the decomposed form of each composition row and
// the two character maps.
struct TState {
    // While this is false, joining and splitting of Greek characters return their text unchanged.
    bool Ready = false;
    // Runs parallel to kCompositionRows and RowBits: one index names the same row in all three.
    QStringList Decomposed;
    // One bit for each character that occurs in a decomposed form; the bits
    // of each row; the bits of the accents.
    std::array<quint64, 0x2000> ComposeBit{};
    QList<quint64> RowBits;
    quint64 AccentBits = 0;
    // One bit for each 16-bit character value. Both maps are empty until InitialGrkHeb fills them,
    // so IsUnicodeGreek and IsMappedUnicodeHebrew answer false before that.
    std::bitset<0x10000> GreekMap;
    std::bitset<0x10000> HebrewMap;
    // Lets a character that turns up many times be reported once; ResetGrkHeb forgets the list.
    QSet<char16_t> ReportedUndefined;
};
TState &State()
{
    static TState state;
    return state;
}

// Pads to four digits: 0x5C5 gives "05C5", the same shape as the "?#$" marks written out in the
// Hebrew table.
QString Hex4(uint code) { return QStringLiteral("%1").arg(code, 4, 16, QLatin1Char('0')).toUpper(); }

// Legacy code by code, no markers and no composition.
QString GreekCodesToUnicode(const QString &text)
{
    // The length stays the same: "a/" becomes alpha followed by U+0301, still two characters.
    // InitialGrkHeb relies on this form for the sequences that are later joined.
    QString s = text;
    for (QChar &c : s)
        c = FromKyvGreekToUnicode(c);
    return s;
}

} // namespace

// ---- tables of single characters

QChar FromKyvGreekToUnicode(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= kGreekFirstCode && u <= kGreekLastCode)
        return QChar(Lookups().Greek[u]);
    // The curly quotes stand for the same accents as "`" and "'", so they get the same Unicode
    // values as those two codes.
    if (u == kLeftQuote)
        return QChar(0x02CB);
    if (u == kRightQuote)
        return QChar(0x1FBF);
    return c;
}

QChar FromKyvHebrewToUnicode(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= kHebrewFirstCode && u <= kHebrewLastCode)
        return QChar(Lookups().Hebrew[u]);
    return c;
}

QChar FromUnicodeToKyVHebrew(QChar c)
{
    // ASCII goes back before the table is asked; a character without a legacy code also comes back
    // as it is, so callers detect a conversion by comparing result and argument.
    if (c.unicode() <= 127)
        return c;
    const auto it = Lookups().HebrewBack.constFind(c.unicode());
    return it == Lookups().HebrewBack.constEnd() ? c : QChar(uchar(*it));
}

QChar FromUnicodeGreekAccentsToKYVAccents(QChar c)
{
    const auto it = Lookups().AccentBack.constFind(c.unicode());
    return it == Lookups().AccentBack.constEnd() ? c : QChar(uchar(*it));
}

QString MapUnicodeGreekToKyvGreek(QChar c)
{
    const auto it = Lookups().Precomposed.constFind(c.unicode());
    if (it == Lookups().Precomposed.constEnd())
        return QString(c);
    // An unassigned code point becomes a visible mark, for example "?#$1F16" for U+1F16, so it can
    // be found in the converted text instead of vanishing.
    if (*it == nullptr)
        return QStringLiteral("?#$") + Hex4(c.unicode());
    return QString::fromLatin1(*it);
}

QChar ConvertKYVGreekPrefixAccentsToPostfixAccents(QChar c)
{
    switch (c.unicode()) {
    case u'>': return QChar(u')');
    case u'<': return QChar(u'(');
    case kRightQuote: return QChar(u'/');
    case kLeftQuote: return QChar(u'\\');
    default: return c;
    }
}

// ---- character classes

bool IsGreekLetter(QChar c)
{
    // Tests legacy codes, not Unicode letters. "J" is excluded in both cases, while "V" and "v"
    // pass.
    const char16_t u = c.unicode();
    return ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z')) && u != 'J' && u != 'j';
}

bool IsGreekAccent(QChar c)
{
    switch (c.unicode()) {
    case u')': case u'>': case u'(': case u'<': case u'/': case u'^': case u'\'':
    case kRightQuote: case u'\\': case u'`': case kLeftQuote: case u'=': case u'|':
        return true;
    default:
        return false;
    }
}

bool IsGreekAccentPrefix(QChar c)
{
    // The straight "'" and "`" are not counted here although IsGreekAccent accepts them, so only
    // the curly quotes are moved behind a lower-case letter.
    const char16_t u = c.unicode();
    return u == '>' || u == '<' || u == kRightQuote || u == kLeftQuote;
}

bool IsUnicodeGreek(QChar c) { return State().GreekMap.test(c.unicode()); }

bool IsUnicodeHebrew(QChar c)
{
    // A fixed range plus the two dotted shins, independent of InitialGrkHeb. The other
    // presentation forms fail this test, which is why they are taken apart before Hebrew runs are
    // looked for.
    const char16_t u = c.unicode();
    return (u >= 0x0591 && u <= 0x05F4) || u == 0xFB2A || u == 0xFB2B;
}

bool IsMappedUnicodeHebrew(QChar c) { return State().HebrewMap.test(c.unicode()); }

// ---- legacy to Unicode

QString FromKyvGreekToUnicode(const QString &text) { return FromKYVUnicodeToEnhancedUnicodeGreek(GreekCodesToUnicode(text)); }

QString FromKyvHebrewToUnicode(const QString &text)
{
    QString s = text;
    for (QChar &c : s)
        c = FromKyvHebrewToUnicode(c);
    return s;
}

QString FromKYVUnicodeToEnhancedUnicodeGreek(const QString &text)
{
    const TState &state = State();
    if (!state.Ready)
        return text;
    // Which letters and accents of the decomposed forms the text holds: a row
    // can join only when all of its characters are there, and joining never
    // makes a character another row needs. Most lines hold no accent at all.
    quint64 present = 0;
    // Characters from U+2000 up have no entry in ComposeBit and occur in no decomposed form, so
    // skipping them loses nothing.
    for (QChar c : text)
        if (c.unicode() < state.ComposeBit.size())
            present |= state.ComposeBit[c.unicode()];
    // Each composed character needs at least one accent, so text without any accent bit can be
    // returned before the rows are tried.
    if ((present & state.AccentBits) == 0)
        return text;
    // The decomposed forms hold no backslash or "~", so Greek markers need no
    // protection from the replacements.
    QString s = text;
    // The bits only rule rows out: alpha and an acute somewhere in the line let the "a/" row
    // through, and the replacement then finds the two only where they stand side by side in that
    // order.
    for (qsizetype k = 0; k < state.Decomposed.size(); ++k)
        if ((state.RowBits[k] & present) == state.RowBits[k])
            s.replace(state.Decomposed[k], QChar(kCompositionRows[k].Unicode));
    return s;
}

QString FromEnhancedUnicodeGreekToKYVUnicode(const QString &text)
{
    // Undoes the joining but stays in Unicode: U+03AC becomes alpha plus U+0301, not the legacy
    // "a/". A precomposed letter without a composition row, such as U+1F04, is left whole.
    const TState &state = State();
    if (!state.Ready)
        return text;
    QString s;
    s.reserve(text.size());
    for (QChar c : text) {
        const auto it = Lookups().Composition.constFind(c.unicode());
        if (it == Lookups().Composition.constEnd())
            s += c;
        else
            s += state.Decomposed[*it];
    }
    return s;
}

QString ConvertKYVGreekToUnicode(const QString &text, bool &greekOn)
{
    // Outside Greek and without a marker nothing is converted.
    if (!greekOn && !text.contains(u'~'))
        return FromKYVUnicodeToEnhancedUnicodeGreek(text);
    // Backwards, so that a backslash sees the character after it as already
    // converted: a grave written before a grave stays a grave.
    QString s = text;
    const qsizetype n = s.size();
    qsizetype i = n - 1;
    while (i >= 0) {
        const QChar c = s[i];
        // A backslash at the very end has no character after it to examine, so it is treated as an
        // ordinary code: a grave inside Greek, unchanged outside.
        if (c != u'\\' || i == n - 1) {
            if (greekOn)
                s[i] = FromKyvGreekToUnicode(c);
            --i;
            continue;
        }
        const QChar next = s[i + 1];
        if (next == u'~') {
            // The walk meets the closing marker first, so the toggle turns Greek on there and off
            // again at the opening marker. The markers stay in the text. A run left open is passed
            // through greekOn to the caller, which goes on with the line above.
            greekOn = !greekOn;
        } else if (next == u'_') {
            // the bold-underline code
        } else if (next == u'\\') {
            if (greekOn && i + 2 < n && s[i + 2] == u'~') {
                // Trace for "\~i\\~": the last backslash belongs to the closing marker and turns
                // Greek on, the one before it becomes U+0300, and "i" becomes iota. The pair is
                // then joined to U+1F76 between the two markers.
                s[i] = QChar(kGrave); // a grave written directly before the closing marker
            } else {
                i -= 2; // an escaped backslash: it and the character before it stay
                continue;
            }
        } else if (greekOn) {
            s[i] = QChar(kGrave);
        }
        --i;
    }
    return FromKYVUnicodeToEnhancedUnicodeGreek(s);
}

void ConvertKYVGreekToUnicode(TStringList &lines)
{
    // Carried from each line to the one above it, so a run may span several lines. That only works
    // while the lines are visited from last to first.
    bool greekOn = false;
    for (int k = lines.Count() - 1; k >= 0; --k) {
        // A run may cross line ends but not an empty line. If Greek is still on here, the
        // paragraph is reported and the state is reset, so the error does not spread to the
        // paragraphs above.
        if (greekOn && StrPos::Trim(lines[k]).isEmpty()) {
            // The paragraph below holds an odd number of markers.
            IOLib::SignalContinue(QStringLiteral("Unbalanced GreekOn Markers (\\~) after line: ") + QString::number(k));
            lines.Put(k, QStringLiteral("*** Unbalanced GreekOn Markers in following paragraph."));
            // The index counts down, so the inserted line is not visited and the lines still to
            // come keep their positions.
            lines.Insert(k + 1, QString());
            greekOn = false;
            continue;
        }
        lines.Put(k, ConvertKYVGreekToUnicode(lines[k], greekOn));
    }
}

QString ConvertKYVHebrewToUnicode(const QString &text, bool formatForDisplay, bool &hebrewOn)
{
    if (!hebrewOn && !text.contains(u'^'))
        return text;
    QString s = text;
    bool hadMarker = false;
    for (qsizetype i = s.size() - 1; i >= 0; --i) {
        if (s[i] == u'\\' && i + 1 < s.size() && s[i + 1] == u'^') {
            hadMarker = true;
            // Read before the toggle: going backwards, a marker met while Hebrew is on is the
            // opening one.
            const bool opensRun = hebrewOn;
            hebrewOn = !hebrewOn;
            // Keep the run apart from a word before it.
            if (opensRun && i > 0 && s[i - 1] != u' ' && s[i - 1] != u'-' && s[i - 1] != u'+')
                s.insert(i, u' ');
            // The inserted blank now stands at i and the marker behind it. The next step goes to i
            // - 1, so neither is looked at again. "ab\^dbr\^" thus gets a blank after "ab".
            continue;
        }
        if (hebrewOn)
            s[i] = FromKyvHebrewToUnicode(s[i]);
    }
    // Reversal waits until the whole line is converted, because the formatter recognises runs by
    // their Unicode characters and not by the markers.
    if (hadMarker && formatForDisplay)
        s = FormatUnicodeHebrewForDisplayAndPrinting(s);
    return s;
}

QString ConvertKYVHebrewToUnicode(const QString &text, bool formatForDisplay)
{
    // Starts with Hebrew off and drops the final state, so a run has to open and close within the
    // one text. Use the list form for runs that cross lines.
    bool hebrewOn = false;
    return ConvertKYVHebrewToUnicode(text, formatForDisplay, hebrewOn);
}

void ConvertKYVHebrewToUnicode(TStringList &lines, bool formatForDisplay)
{
    bool hebrewOn = false;
    for (int k = lines.Count() - 1; k >= 0; --k)
        lines.Put(k, ConvertKYVHebrewToUnicode(lines[k], formatForDisplay, hebrewOn));
}

QString ConvertKYVGreekHebrewToUnicode(const QString &text)
{
    bool greekOn = false;
    return ConvertKYVHebrewToUnicode(ConvertKYVGreekToUnicode(text, greekOn), false);
}

void ConvertKYVGreekHebrewToUnicode(TStringList &lines, bool formatForDisplay)
{
    ConvertKYVGreekToUnicode(lines);
    ConvertKYVHebrewToUnicode(lines, formatForDisplay);
}

QString FormatUnicodeHebrewForDisplayAndPrinting(const QString &text)
{
    // The extra blank lets each real character look at its successor without running off the end.
    // It has no successor itself, so it never joins a run and can be chopped off afterwards.
    QString s = text + u' ';
    const qsizetype n = s.size();
    const auto inRun = [&s, n](qsizetype k) {
        const QChar c = s[k];
        if (IsUnicodeHebrew(c))
            return true;
        // A blank, colon or tilde belongs to a run only when Hebrew follows at once. Two words
        // with one blank between them are reversed together, while two blanks in a row end the run
        // at the first.
        return (c == u' ' || c == u':' || c == u'~') && k + 1 < n && IsUnicodeHebrew(s[k + 1]);
    };
    qsizetype i = 0;
    while (i < n) {
        // A run does not start with a blank or colon; the one before the first Hebrew word keeps
        // its place instead of moving behind the run.
        if (!inRun(i) || s[i] == u' ' || s[i] == u':') {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < n && inRun(end))
            ++end;
        // Stored text is in visual order, so reversing the whole run restores both the letters of
        // each word and the sequence of the words.
        std::reverse(s.begin() + i, s.begin() + end);
        i = end;
    }
    s.chop(1);
    return s;
}

void ReverseHebrewText(QString &text, int from, int to)
{
    // Positions count from 1 and both ends are included: 2 to 4 turns "abcde" into "adcbe". Limits
    // outside the text are clamped, and a range of fewer than two characters changes nothing.
    from = std::max(from, 1);
    to = std::min(to, int(text.size()));
    if (from < to)
        std::reverse(text.begin() + (from - 1), text.begin() + to);
}

// ---- Unicode to legacy

QString ConvertUnicodeToKyvGreekHebrew(const QString &text, const QString &context, bool withGreek)
{
    // Separator lines are handed back before either conversion can touch them.
    if (Common::IsBatchSeparator(text))
        return text;
    const QString s = ConvertUnicodeToKyvHebrew(text, context);
    return withGreek ? ConvertUnicodeToKyvGreek(s, context) : s;
}

void ConvertUnicodeToKyvGreekHebrew(TStringList &lines, const QString &context, bool withGreek)
{
    if (withGreek)
        ConvertUnicodeToKyvGreek(lines, context);
    ConvertUnicodeToKyvHebrew(lines, context);
}

QString AddGreekMarkersForUnicodeGreek(const QString &text)
{
    // Text without Greek is returned as it came, markers included. The character map must be
    // filled for this test to find anything.
    if (std::none_of(text.begin(), text.end(), IsUnicodeGreek))
        return text;
    QString s;
    s.reserve(text.size() * 2);
    bool inRun = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\' && i + 1 < text.size() && text[i + 1] == u'~') {
            // Existing markers are copied and followed, so the code knows whether a character
            // already lies inside a marked run.
            inRun = !inRun;
            s += GreekMarker;
            ++i;
        } else if (!IsUnicodeGreek(c)) {
            s += c;
        } else if (inRun) {
            // Already inside a run: markers of its own would close the run
            // round it once neighbouring markers are joined.
            s += MapUnicodeGreekToKyvGreek(c);
        } else {
            // Each character first gets a pair of its own: alpha and beta give "\~a\~\~b\~".
            // Removing the adjoining markers leaves "\~ab\~".
            s += GreekMarker + MapUnicodeGreekToKyvGreek(c) + GreekMarker;
        }
    }
    // Neighbouring Greek characters form one run.
    s.replace(GreekMarker + GreekMarker, QString());
    return s;
}

QString ConvertUnicodeToKyvGreek(const QString &text, const QString &context)
{
    const QString emptyPair = GreekMarker + GreekMarker;
    QString s = text;
    // An empty pair that was already in the text is hidden behind character 1; otherwise the
    // joining of neighbouring runs would delete it. It is put back at the end.
    s.replace(emptyPair, QChar(1));
    s = AddGreekMarkersForUnicodeGreek(DeleteCharactersFromText(s));
    bool greekOn = false;
    // Going backwards keeps the positions still to be visited valid when one character grows into
    // several codes. It also means that a backslash just written for a grave is not read again as
    // the start of a marker.
    for (qsizetype i = s.size() - 1; i >= 0; --i) {
        const QChar c = s[i];
        if (c == u'\\' && i + 1 < s.size() && s[i + 1] == u'~') {
            greekOn = !greekOn;
            continue;
        }
        if (!greekOn || !IsUnicodeGreek(c))
            continue;
        const TLookups &lookups = Lookups();
        QString code;
        // Marking has already rewritten the letters of the precomposed table, so this mainly meets
        // what that table lacks. Final sigma is found here as "v"; U+0386 has no single code and
        // takes "'A" from the composition rows.
        if (const auto it = lookups.GreekBack.constFind(c.unicode()); it != lookups.GreekBack.constEnd())
            code = QChar(uchar(*it));
        else if (const auto row = lookups.Composition.constFind(c.unicode()); row != lookups.Composition.constEnd())
            code = QString::fromLatin1(kCompositionRows[*row].Legacy());
        else if (const QChar accent = FromUnicodeGreekAccentsToKYVAccents(c); accent != c)
            code = accent;
        else if (const QString form = MapUnicodeGreekToKyvGreek(c); form != QString(c))
            code = form;
        // Null means that no table knew the character. An empty but non-null code is a valid form
        // and has to reach the replacement below, where it deletes the character, so isEmpty would
        // be the wrong test here.
        if (code.isNull()) {
            if (!State().ReportedUndefined.contains(c.unicode())) {
                State().ReportedUndefined.insert(c.unicode());
                IOLib::SignalContinue(QStringLiteral("GrkHeb.ConvertUnicodeToKyvGreek: Undefined Greek Unicode character, Hex=") +
                                      Hex4(c.unicode()) + u'/' + QString::number(c.unicode()) + QStringLiteral(" at ") + context);
            }
            continue;
        }
        s.replace(i, 1, code);
    }
    s.replace(QChar(1), emptyPair);
    return s;
}

void ConvertUnicodeToKyvGreek(TStringList &lines, const QString &context)
{
    for (int k = 0; k < lines.Count(); ++k)
        lines.Put(k, ConvertUnicodeToKyvGreek(lines[k], context));
}

QString ConvertUnicodeHebrewToHebrewLetterWithVowels(const QString &text)
{
    // One pass does what replacing row by row does: no replacement holds a
    // character that a later row replaces.
    const auto &rows = Lookups().HebrewReplacement;
    QString s;
    s.reserve(text.size() + 8);
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x0591 && u <= 0x05AF)
            continue; // cantillation
        const auto it = rows.constFind(u);
        if (it == rows.constEnd())
            s += c;
        else
            s += *it;
    }
    return s;
}

// Joins a shin and its separate dot into one precomposed character, because the legacy codes have
// one letter for the pair. The caller runs it once per dot, with the matching precomposed form.
QString ConvertLegacyShinSin(const QString &text, QChar dot, QChar precomposed, const QString &)
{
    QString s = text;
    qsizetype i = 0;
    while ((i = s.indexOf(dot, i)) >= 0) {
        qsizetype shin = -1;
        // The dot may follow other points, so up to three characters before it are searched,
        // nearest first. A shin that has been joined is no longer U+05E9 and cannot be claimed by
        // a second dot.
        for (qsizetype k = i - 1; k >= 0 && k >= i - 3; --k)
            if (s[k] == QChar(kShin)) {
                shin = k;
                break;
            }
        if (shin >= 0) {
            s[shin] = precomposed;
            // The position is not advanced, since the next character has moved into the place of
            // the removed dot.
            s.remove(i, 1);
        } else if (i + 1 < s.size() && s[i + 1] == QChar(kShin)) {
            // The dot was written before its shin: the joined letter takes the dot's place and the
            // shin goes. A dot with no shin in reach is left alone.
            s[i] = precomposed;
            s.remove(i + 1, 1);
            ++i;
        } else {
            ++i;
        }
    }
    return s;
}

QString ConvertUnicodeToKyvHebrew(const QString &text, const QString &context)
{
    // Plain ASCII holds no Hebrew (most index lines).
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 127; }))
        return text;
    // The order matters. U+FB2C is split into shin, dagesh and dot; only then can the dot join the
    // shin as U+FB2A, which leaves the codes "v" and "F".
    QString s = ConvertUnicodeHebrewToHebrewLetterWithVowels(DeleteCharactersFromText(text));
    s = ConvertLegacyShinSin(s, QChar(0x05C1), QChar(0xFB2A), context);
    s = ConvertLegacyShinSin(s, QChar(0x05C2), QChar(0xFB2B), context);
    // Decided once for the whole line. If it holds any Hebrew marker, its runs count as stored
    // text already: codes are replaced, but nothing is reversed or wrapped.
    const bool hadMarkers = s.contains(HebrewMarker);
    qsizetype runEnd = -1; // last character of the open run
    const auto closeRun = [&](qsizetype from) {
        // Unmarked Hebrew is typed in reading order and stored visually.
        if (!hadMarkers) {
            // Trace for dalet, bet, resh in reading order: the codes "dbr" are reversed to "rbd"
            // and stored as "\^rbd\^". The text grows only behind the current position, so the
            // backward walk is not disturbed.
            QString run = s.mid(from, runEnd - from + 1);
            std::reverse(run.begin(), run.end());
            s.replace(from, runEnd - from + 1, HebrewMarker + run + HebrewMarker);
        }
        runEnd = -1;
    };
    for (qsizetype i = s.size() - 1; i >= 0; --i) {
        const QChar c = s[i];
        // The character before is still Unicode here, because the walk comes from the end and has
        // not converted it yet.
        const bool afterHebrew = i > 0 && IsUnicodeHebrew(s[i - 1]);
        const QChar code = FromUnicodeToKyVHebrew(c);
        // A hyphen or colon directly after Hebrew belongs to the run and may even be its last
        // character, unlike the characters tested next.
        if (code != c || ((c == u'-' || c == u':') && afterHebrew)) {
            s[i] = code;
            if (runEnd < 0)
                runEnd = i;
            continue;
        }
        // These characters continue an open run when more Hebrew stands before them, so a phrase
        // is reversed as a whole. They cannot open a run, and so a full stop after the last word
        // stays outside.
        if (runEnd >= 0 && afterHebrew &&
            (c == u' ' || c == u'"' || c == u'+' || c == u'.' || c == u'~'))
            continue;
        if (runEnd >= 0)
            closeRun(i + 1);
    }
    // A run that reaches the start of the line meets no other character that would close it.
    if (runEnd >= 0)
        closeRun(0);
    return s;
}

void ConvertUnicodeToKyvHebrew(TStringList &lines, const QString &context)
{
    for (int k = 0; k < lines.Count(); ++k)
        lines.Put(k, ConvertUnicodeToKyvHebrew(lines[k], context));
}

QString DeleteCharactersFromText(const QString &text)
{
    // Drops only the combining breve, which has no legacy code; without one the text is returned
    // unchanged.
    if (!text.contains(QChar(kBreve)))
        return text;
    return QString(text).remove(QChar(kBreve));
}

// ---- legacy normalisation

QString ConvertKYVGreekPrefixAccentsForNonCaptialLetter(const QString &text)
{
    // Positions are measured from the first Greek letter; text without one comes back unchanged.
    const qsizetype first = std::find_if(text.begin(), text.end(), IsGreekLetter) - text.begin();
    if (first == text.size())
        return text;
    QString s = text;
    qsizetype letter = first;
    // Only a lower-case first letter has its leading marks moved behind it; a capital keeps them
    // in front, as the tables write them.
    if (s[first].isLower()) {
        qsizetype start = first;
        while (start > 0 && IsGreekAccentPrefix(s[start - 1]))
            --start;
        // Trace for "<’a": the marks "<’" are rewritten as "(/" and placed after the letter,
        // giving "a(/".
        QString accents = s.mid(start, first - start);
        for (QChar &c : accents)
            c = ConvertKYVGreekPrefixAccentsToPostfixAccents(c);
        s = s.left(start) + s[first] + accents + s.mid(first + 1);
        letter = start;
    }
    // Marks after the first letter are rewritten where they stand, up to the end of the text. The
    // prefix marks of a second word would therefore change form but not move behind their letter.
    for (qsizetype k = letter + 1; k < s.size(); ++k)
        s[k] = ConvertKYVGreekPrefixAccentsToPostfixAccents(s[k]);
    return s;
}

// ---- start-up

bool ValidateGreekLetterWithAccents(QChar precomposed, const QString &legacy, TStringList &errorList)
{
    // Rows that are marks alone, such as "=^", have no letter to measure against and are not
    // checked. The true returned at the end says only that a letter was there; faults are found in
    // errorList.
    if (std::none_of(legacy.begin(), legacy.end(), IsGreekLetter))
        return false;
    const QString prefix = QStringLiteral("GrkHeb.ValidateGreekLetterWithAccents: ");
    const QString row = QString(precomposed) + u'(' + Hex4(precomposed.unicode()) + u')';
    bool afterLetter = false;
    for (QChar c : legacy) {
        const char16_t u = c.unicode();
        if (u == '\'' || u == '<' || u == '>' || u == '`') {
            // Breathings and accents in this group are prefix forms, so ">A" passes and "A>" is
            // listed. The group below is the reverse: "a/" passes and "/a" is listed.
            if (afterLetter)
                errorList.Add(prefix + QStringLiteral("Accent ") + row + QStringLiteral(" Written after not before Greek Letter *") +
                              legacy + u'*');
        } else if (u == '(' || u == ')' || u == '/' || u == '=' || u == '\\' || u == '^' || u == '|') {
            if (!afterLetter)
                errorList.Add(prefix + QStringLiteral("Accent ") + row + QStringLiteral(" Written before not after Greek Letter *") +
                              legacy + u'*');
        } else if (u == '[' || u == ']') {
            // optional marks
        } else if (IsGreekLetter(c)) {
            afterLetter = true;
        } else {
            errorList.Add(prefix + QStringLiteral("Invalid Greek letter *") + c + u'(' + Hex4(u) + QStringLiteral(")*"));
            afterLetter = false;
        }
    }
    return true;
}

// Checks both Greek tables and builds the shared state. It clears the rows, bits and maps before
// filling them, so it can be run again, also after ResetGrkHeb. Faults in the tables are reported
// but do not stop the set-up.
void InitialGrkHeb()
{
    TStringList *errors = StrngLst::TStringListCreate(QStringLiteral("GrkHeb.InitialGrkHeb:Errors"));
    const bool haveDebugFolder = !debug::DebugFolder().isEmpty();
    const QString errorFile = debug::DebugPathAndFileName(QStringLiteral("Errors.Txt"));
    // Removes the file of an earlier run, so one that exists afterwards belongs to this start.
    if (haveDebugFolder)
        QFile::remove(errorFile);

    TState &state = State();
    for (const TGreekRow &row : kPrecomposedRows)
        if (row.Legacy())
            ValidateGreekLetterWithAccents(QChar(row.Unicode), QString::fromLatin1(row.Legacy()), *errors);
    state.Decomposed.clear();
    state.RowBits.clear();
    state.ComposeBit.fill(0);
    int bits = 0;
    for (const TGreekRow &row : kCompositionRows) {
        const QString legacy = QString::fromLatin1(row.Legacy());
        ValidateGreekLetterWithAccents(QChar(row.Unicode), legacy, *errors);
        // Built by the same function that converts text, so the sequences searched for when
        // joining are exactly those that a conversion produces.
        const QString decomposed = GreekCodesToUnicode(legacy);
        quint64 rowBits = 0;
        for (QChar c : decomposed) {
            Q_ASSERT(c.unicode() < state.ComposeBit.size());
            quint64 &bit = state.ComposeBit[c.unicode()];
            // A character gets the next free bit the first time it is seen and keeps it for later
            // rows. All decomposed forms together may therefore use at most 64 different
            // characters, which a new row has to respect.
            if (bit == 0) {
                Q_ASSERT(bits < 64);
                bit = quint64(1) << bits++;
            }
            rowBits |= bit;
        }
        state.Decomposed.append(decomposed);
        state.RowBits.append(rowBits);
    }
    // Collected after the rows, because an accent has a bit only once some row has used it; an
    // accent that no row contains adds nothing.
    state.AccentBits = 0;
    for (const TCodePair &accent : kGreekAccents)
        if (accent.Unicode < state.ComposeBit.size())
            state.AccentBits |= state.ComposeBit[accent.Unicode];

    state.Ready = true;
    state.GreekMap.reset();
    // Values up to 127 are left out: a blank or digit inside a Greek run must not count as Greek,
    // or ordinary text would be wrapped in markers.
    for (int c = kGreekFirstCode; c <= kGreekLastCode; ++c)
        if (Lookups().Greek[c] > 127)
            state.GreekMap.set(Lookups().Greek[c]);
    // Needed besides the precomposed table, because the capitals with tonos, such as U+0386,
    // appear only among the composition rows.
    for (const TGreekRow &row : kCompositionRows)
        state.GreekMap.set(row.Unicode);
    for (const TCodePair &p : kGreekAccents)
        state.GreekMap.set(p.Unicode);
    for (const TGreekRow &row : kPrecomposedRows)
        if (row.Legacy())
            state.GreekMap.set(row.Unicode);
    state.HebrewMap.reset();
    for (int c = kHebrewFirstCode; c <= kHebrewLastCode; ++c)
        if (Lookups().Hebrew[c] > 127)
            state.HebrewMap.set(Lookups().Hebrew[c]);
    // A replacement holding "?" marks a character without a proper legacy form, so it does not
    // count as mapped.
    for (const THebrewRow &row : kHebrewRows)
        if (!QString::fromUtf16(row.Replacement).contains(u'?'))
            state.HebrewMap.set(row.Unicode);
    state.HebrewMap.set(0xFB2A);
    state.HebrewMap.set(0xFB2B);

    // The details go to the debug folder when there is one; the message is given either way.
    if (errors->Count() > 0) {
        if (haveDebugFolder)
            StrngLst::SaveToFile(*errors, errorFile, false);
        IOLib::SignalContinue(QStringLiteral("GrkHeb.ValidateGreekLetterWithAccents: Errors in Table"));
    }
    StrngLst::TStringListFreeAndNil(errors);
}

bool GrkHebReady() { return State().Ready; }

void ResetGrkHeb()
{
    // Returns to the state before InitialGrkHeb. ComposeBit and AccentBits keep their values, but
    // the joining code does not read them while Ready is false, and the next start-up sets them
    // anew.
    TState &state = State();
    state.Ready = false;
    state.Decomposed.clear();
    state.RowBits.clear();
    state.GreekMap.reset();
    state.HebrewMap.reset();
    state.ReportedUndefined.clear();
}

const TGreekRow *PrecomposedRows(int &count)
{
    // Hands out the static table itself, unassigned rows included, so the caller has to allow for
    // a null Legacy and must not free the result.
    count = int(std::size(kPrecomposedRows));
    return kPrecomposedRows;
}

const TGreekRow *CompositionRows(int &count)
{
    count = int(std::size(kCompositionRows));
    return kCompositionRows;
}

const THebrewRow *HebrewReplacementRows(int &count)
{
    count = int(std::size(kHebrewRows));
    return kHebrewRows;
}

} // namespace GrkHeb
