/*
 * Checks the low-level string helpers of DllMisc: tokens, character edits, Roman numerals, Soundex
 * keys and the number ranges of ChkStrng. Positions and token numbers count from 1. Bad arguments
 * to the token functions and to Translate raise a SystemError, and those tests read its message;
 * elsewhere a special value such as -1, 0 or an empty string reports the failure.
 */
#include "core/DllMisc.h"

#include "core/IOLibSignal.h"

#include <gtest/gtest.h>

namespace DllMiscTestUnit {

using namespace DllMisc;

namespace {
QString U(const char16_t *s) { return QString::fromUtf16(s); }
} // namespace

TEST(DllMiscTokens, Table)
{
    // The position is that of the first character inside the quotes: 2 for a quoted token at the
    // start. In the \t row the no-break and zero-width spaces separate tokens as well, so "d" is
    // the fourth token, at 9. The last row shows why the position matters: an empty quoted token
    // exists and has position 2, whereas a missing token has -1.
    struct Case {
        const char16_t *text;
        int n;
        const char16_t *token;
        int pos;
    } cases[] = {
        {u"a  b", 2, u"b", 4},                       // runs of separators count once
        {u"a b c", 2, u"b", 3},
        {u"a b c", 4, u"", -1},
        {u"\"two words\" third", 1, u"two words", 2}, // quoted, without the quotes
        {u"\"two words\" third", 2, u"third", 13},
        {u"x \"never closed", 2, u"never closed", 4},
        {u"ab\"cd ef", 1, u"ab\"cd", 1},              // an inner quote belongs to the word
        {u"\"ab\"cd", 2, u"cd", 5},                   // a character after the closing quote starts a token
        {u"\ta\u00A0b\u200Bc\r\nd", 4, u"d", 9},
        {u"", 1, u"", -1},
        {u"   ", 1, u"", -1},
        {u"\"\" x", 1, u"", 2},
    };
    for (const Case &c : cases) {
        const QString s = U(c.text);
        EXPECT_EQ(Token(s, c.n), U(c.token)) << s.toStdString() << " #" << c.n;
        EXPECT_EQ(TokenPos(s, c.n), c.pos) << s.toStdString() << " #" << c.n;
    }
}

TEST(DllMiscTokens, TokenNumberBelowOneIsAnInternalError)
{
    // Written as try and catch because the message has to be read. If nothing is thrown, FAIL
    // records the failure and leaves the test. The message names the function called, so Token and
    // TokenPos are checked apart.
    try {
        Token(QStringLiteral("a"), 0);
        FAIL();
    } catch (const SystemError &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("DllMisc:Token - Token - Tokenid < 1")));
    }
    try {
        TokenPos(QStringLiteral("a"), -1);
        FAIL();
    } catch (const SystemError &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("DllMisc:TokenPos - Token - Tokenid < 1")));
    }
}

TEST(DllMiscTokens, TokenInt)
{
    EXPECT_EQ(TokenInt(QStringLiteral("Gen 12 3"), 2), 12);
    // A word that is no number and a missing token both give -1, so the result does not tell them
    // apart.
    EXPECT_EQ(TokenInt(QStringLiteral("Gen x 3"), 2), -1);
    EXPECT_EQ(TokenInt(QStringLiteral("Gen"), 2), -1);
}

TEST(DllMiscCharacters, TranslateAndVerify)
{
    // The new characters come before the old ones: "<" is the first of the third argument and
    // becomes "[", the first of the second.
    EXPECT_EQ(Translate(QStringLiteral("a<b>:c"), QStringLiteral("[]_"), QStringLiteral("<>:")), QStringLiteral("a[b]_c"));
    try {
        // The two sets are paired by position, so different lengths are refused; the message
        // quotes both.
        Translate(QStringLiteral("a"), QStringLiteral("xy"), QStringLiteral("a"));
        FAIL();
    } catch (const SystemError &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("DllMisc:Translate - Invalid Translate Lengths *xy**a*")));
    }
    // Returns the position of the first character outside the set, or 0 if there is none, which
    // includes the empty text.
    EXPECT_EQ(Verify(QStringLiteral("12a3"), QStringLiteral("0123456789")), 3);
    EXPECT_EQ(Verify(QStringLiteral("123"), QStringLiteral("0123456789")), 0);
    EXPECT_EQ(Verify(QString(), QStringLiteral("0")), 0);
}

TEST(DllMiscCharacters, SmallEdits)
{
    // Overwrites from position 3 and does not insert, so "cd" gives way to "XY" and the length
    // stays 6.
    EXPECT_EQ(Replace(QStringLiteral("abcdef"), QStringLiteral("XY"), 3), QStringLiteral("abXYef"));
    EXPECT_EQ(RemoveCharacters(QStringLiteral("a-b_c"), QStringLiteral("-_")), QStringLiteral("abc"));
    EXPECT_EQ(DeleteChar(QStringLiteral("a.b.c"), u'.'), QStringLiteral("abc"));
    EXPECT_EQ(CountCharacters(QStringLiteral("a.b.c"), u'.'), 2);
    EXPECT_EQ(ReverseString(QStringLiteral("abc")), QStringLiteral("cba"));
    EXPECT_EQ(ReverseString(QStringLiteral("abcdef"), 2, 4), QStringLiteral("adcbef"));
    // Limits outside the text are pulled in: -3 counts as 1 here, and 99 as 6 below. A start
    // behind the end changes nothing.
    EXPECT_EQ(ReverseString(QStringLiteral("abcdef"), -3, 2), QStringLiteral("bacdef"));
    EXPECT_EQ(ReverseString(QStringLiteral("abcdef"), 5, 99), QStringLiteral("abcdfe"));
    EXPECT_EQ(ReverseString(QStringLiteral("abcdef"), 4, 2), QStringLiteral("abcdef"));
}

TEST(DllMiscCharacters, FmtDec)
{
    EXPECT_EQ(FmtDec(7), QStringLiteral("00007"));
    EXPECT_EQ(FmtDec(0), QStringLiteral("00000"));
    EXPECT_EQ(FmtDec(31102), QStringLiteral("31102"));
    EXPECT_EQ(FmtDec(99999), QStringLiteral("99999"));
}

TEST(DllMiscCharacters, FmtMacNotes)
{
    // A reference runs from "#" to the next "|". Two backslashes are put before the "#" and two
    // more take the place of the bar.
    EXPECT_EQ(FmtMacNotes(QStringLiteral("see #Ge 1:1| and #Ex 2:3|.")),
              QStringLiteral("see \\\\#Ge 1:1\\\\ and \\\\#Ex 2:3\\\\."));
    EXPECT_EQ(FmtMacNotes(QStringLiteral("no reference")), QStringLiteral("no reference"));
    // The bar stands before the "#", so there is no pair to convert.
    EXPECT_EQ(FmtMacNotes(QStringLiteral("a | b #c")), QStringLiteral("a | b #c"));
    EXPECT_EQ(FmtMacNotes(QStringLiteral("#first|")), QStringLiteral("#first|"));
    // A brace group that closes between the "#" and the "|" is not a reference.
    EXPECT_EQ(FmtMacNotes(QStringLiteral("{x #1} y|")), QStringLiteral("{x #1} y|"));
    // Here the group closes after the bar, so the reference lies wholly inside it and is
    // converted.
    EXPECT_EQ(FmtMacNotes(QStringLiteral("{x #Ge 1:1|}")), QStringLiteral("{x \\\\#Ge 1:1\\\\}"));
}

TEST(DllMiscRoman, Numerals)
{
    EXPECT_EQ(ArabicToRomanNumerals(1), QStringLiteral("i"));
    EXPECT_EQ(ArabicToRomanNumerals(4), QStringLiteral("iv"));
    EXPECT_EQ(ArabicToRomanNumerals(99), QStringLiteral("xcix"));
    EXPECT_EQ(ArabicToRomanNumerals(149), QStringLiteral("cxlix"));
    // 150 is the largest number converted; 0 and 151 give an empty string.
    EXPECT_EQ(ArabicToRomanNumerals(150), QStringLiteral("cl"));
    EXPECT_EQ(ArabicToRomanNumerals(0), QString());
    EXPECT_EQ(ArabicToRomanNumerals(151), QString());
    // Converts the whole range there and back. The way back returns the digits as text.
    for (int n = 1; n <= 150; ++n)
        EXPECT_EQ(RomanNumeralsToArabic(ArabicToRomanNumerals(n)), QString::number(n));

    EXPECT_EQ(RomanNumeralsToArabic(QStringLiteral("XIV")), QStringLiteral("14"));
    EXPECT_EQ(RomanNumeralsToArabic(QStringLiteral("xiv")), QStringLiteral("14"));
    // Mixed case is not read as a numeral, and text that is no numeral comes back unchanged.
    EXPECT_EQ(RomanNumeralsToArabic(QStringLiteral("Xiv")), QStringLiteral("Xiv"));
    EXPECT_EQ(RomanNumeralsToArabic(QStringLiteral("word")), QStringLiteral("word"));

    EXPECT_TRUE(IsRomanNumeral(QStringLiteral("XII")));
    EXPECT_TRUE(IsRomanNumeral(QStringLiteral("cl")));
    EXPECT_FALSE(IsRomanNumeral(QStringLiteral("Xii")));
    // The letters alone do not decide: 4 has to be written "iv".
    EXPECT_FALSE(IsRomanNumeral(QStringLiteral("iiii")));
    EXPECT_FALSE(IsRomanNumeral(QString()));

    // A chapter number needs lower case and a closing full stop.
    EXPECT_TRUE(IsRomanNumeralChapterNumber(QStringLiteral("xii.")));
    EXPECT_FALSE(IsRomanNumeralChapterNumber(QStringLiteral("xii")));
    EXPECT_FALSE(IsRomanNumeralChapterNumber(QStringLiteral("XII.")));
    EXPECT_TRUE(IsRomanNumeralChapterNumber(QStringLiteral("iv.")));

    EXPECT_EQ(CovertRomanNumeralToLowercase(QStringLiteral("XII")), QStringLiteral("xii"));
    EXPECT_EQ(CovertRomanNumeralToLowercase(QStringLiteral("Xii")), QStringLiteral("Xii"));
}

TEST(DllMiscSoundex, Keys)
{
    EXPECT_EQ(Soundex(QStringLiteral("there")), Soundex(QStringLiteral("their")));
    EXPECT_NE(Soundex(QStringLiteral("there")), 0);
    // t = 20, r = 6, then two missing codes.
    EXPECT_EQ(Soundex(QStringLiteral("there")), 20 * 512 + 6 * 64);
    EXPECT_EQ(Soundex(QStringLiteral("Robert")), Soundex(QStringLiteral("Rupert")));
    EXPECT_EQ(Soundex(QStringLiteral("Robert")), 18 * 512 + 1 * 64 + 6 * 8 + 3);
    // Text without letters has the key 0, the same as an empty string.
    EXPECT_EQ(Soundex(QStringLiteral("123 ...")), 0);
    EXPECT_EQ(Soundex(QString()), 0);
    EXPECT_EQ(Soundex(QStringLiteral("\"Lord\"")), Soundex(QStringLiteral("lord")));
    EXPECT_EQ(Soundex(U(u"M\u00FCller")), Soundex(QStringLiteral("Muller")));
    // Letters with the same code next to each other count once.
    EXPECT_EQ(Soundex(QStringLiteral("Pfister")), 16 * 512 + 2 * 64 + 3 * 8 + 6);
    EXPECT_EQ(Soundex(QStringLiteral("Tt")), 20 * 512);
}

TEST(DllMiscStrongs, Check)
{
    struct Case {
        // The rows sit on the edges of the ranges. For GRK the number 2717 and a block around 3203
        // to 3302 are refused, and 5999 is the last one accepted. HEB ends at 8853. VSN is refused
        // even with a small number.
        int n;
        TNoteType type;
        bool valid;
    } cases[] = {
        {2717, GRK, false}, {3250, GRK, false}, {3203, GRK, false}, {3302, GRK, false}, {3303, GRK, true},
        {5999, GRK, true},  {6000, GRK, false}, {0, GRK, true},     {-1, GRK, false},   {8853, HEB, true},
        {8854, HEB, false}, {-5, HEB, false},   {10, VSN, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ChkStrng(c.n, c.type), c.valid) << c.n << " " << int(c.type);
}

} // namespace DllMiscTestUnit
