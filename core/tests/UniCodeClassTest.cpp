// The class table and case maps over all 65536 code units, against Qt's
// Unicode data with the program's departures pinned in one table.
#include "core/UniCode.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <vector>

using namespace UniCode;

namespace UniCode {
int FirstLatinTableDifference();
}

namespace {

// What the class of a code unit would be from its Unicode category alone.
uint8_t ClassFromCategory(char16_t c)
{
    switch (QChar(c).category()) {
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

// Every departure from ClassFromCategory, except the fullwidth block
// U+FF00..U+FFFF, which is other as a whole (tested separately).
std::map<char16_t, uint8_t> Departures()
{
    std::map<char16_t, uint8_t> d;
    for (char16_t c = u'0'; c <= u'9'; ++c)
        d[c] = ctNumber;
    d[u'#'] = ctUpper;
    d[u'&'] = ctUpper;
    d[0x00A9] = ctLower; // copyright sign
    d[0x00AE] = ctLower; // registered sign
    d[0x00A7] = ctOther; // section sign (already other by category)
    d[0xA78C] = ctLower; // saltillo (already lower by category)
    for (int code : {0x05D0, 0x05EA, 0x05F0, 0x05F2, 0xFB1D, 0xFB2A, 0xFB4F}) {
        EXPECT_EQ(QChar(char16_t(code)).category(), QChar::Letter_Other) << std::hex << code;
    }
    for (int code = 0x0590; code <= 0x05FF; ++code)   // Hebrew letters have no case
        if (QChar(char16_t(code)).category() == QChar::Letter_Other)
            d[char16_t(code)] = ctLower;
    for (int code = 0xFB1D; code <= 0xFB4F; ++code)
        if (QChar(char16_t(code)).category() == QChar::Letter_Other)
            d[char16_t(code)] = ctLower;
    d[0x00BC] = ctOther; // vulgar fractions
    d[0x00BD] = ctOther;
    d[0x00BE] = ctOther;
    for (const char16_t *p = u"ᴬᴭᴮᴯᴰᴱᴲᴳᴴᴵᴶᴷᴸᴹᴺᴻᴼᴽᴾᴿᵀᵁⱽᵂ"
                             u"ᵃᵆᵇᶜᵈᵉᶠᶢʰⁱʲᵏˡᵐⁿᵒᵖʳˢᵗᵘᵛʷˣʸᶻ"
                             u"⁰¹²³⁴⁵⁶⁷⁸⁹";
         *p; ++p)
        d[*p] = ctOther;
    return d;
}

} // namespace

TEST(UniCodeClasses, AllCodeUnitsFollowQtExceptThePinnedDepartures)
{
    InitialUnicodeTranslationTables();
    const auto departures = Departures();
    int checked = 0;
    for (int code = 0; code < 0xFF00; ++code) {
        const char16_t c = char16_t(code);
        const auto d = departures.find(c);
        const uint8_t expected = d != departures.end() ? d->second : ClassFromCategory(c);
        ASSERT_EQ(IsCharacterType(QChar(c)), expected) << "U+" << std::hex << code;
        ++checked;
    }
    for (int code = 0xFF00; code <= 0xFFFF; ++code, ++checked)
        ASSERT_EQ(IsCharacterType(QChar(char16_t(code))), ctOther) << "U+" << std::hex << code;
    EXPECT_EQ(checked, 65536);
}

TEST(UniCodeClasses, CaseMapsFollowQtOutsideControlAndLatin1Signs)
{
    for (int code = 0; code <= 0xFFFF; ++code) {
        const char16_t c = char16_t(code);
        const bool identityRange = code < 32 || (code >= 128 && code <= 191);
        char32_t upper = identityRange ? c : QChar::toUpper(char32_t(c));
        char32_t lower = identityRange ? c : QChar::toLower(char32_t(c));
        if (upper > 0xFFFF)
            upper = c;
        if (lower > 0xFFFF)
            lower = c;
        ASSERT_EQ(ToUpper(QChar(c)).unicode(), upper) << "U+" << std::hex << code;
        ASSERT_EQ(ToLower(QChar(c)).unicode(), lower) << "U+" << std::hex << code;
    }
}

TEST(UniCodeClasses, EdgeCases)
{
    EXPECT_TRUE(IsUpper(QChar(u'#')));
    EXPECT_EQ(IsCharacterType(QChar(0x00A7)), ctOther);
    // The feminine ordinal keeps its category's class but has no case.
    EXPECT_EQ(IsCharacterType(QChar(170)), ClassFromCategory(170));
    EXPECT_EQ(ToUpper(QChar(170)), QChar(170));
    EXPECT_EQ(ToLower(QChar(170)), QChar(170));
    EXPECT_EQ(ToUpper(QChar(0xB5)), QChar(0xB5)); // micro sign keeps its case too
    EXPECT_EQ(IsCharacterType(QChar(0xBD)), ctOther);
    EXPECT_EQ(ToUpper(QChar(0xE9)), QChar(0xC9));
    EXPECT_EQ(ToLower(QChar(0x0391)), QChar(0x03B1));
    EXPECT_FALSE(IsUpper(QString()));
    EXPECT_TRUE(IsAlpha(QString()));
    EXPECT_TRUE(IsLower(QString()));
    EXPECT_FALSE(IsNumber(QString()));
}

TEST(UniCodeClasses, CharacterTypeToString)
{
    EXPECT_EQ(CharacterTypeToString(QChar(u'A')), QStringLiteral("Upper (ucUppercaseLetter)"));
    EXPECT_EQ(CharacterTypeToString(QChar(u'7')), QStringLiteral("Number (ucDecimalNumber)"));
    EXPECT_EQ(CharacterTypeToString(QChar(u'a')), QStringLiteral("Lower (ucLowercaseLetter)"));
    EXPECT_EQ(CharacterTypeToString(QChar(u' ')), QStringLiteral("Other (ucSpaceSeparator)"));
    EXPECT_EQ(CharacterTypeToString(QChar(u'#')), QStringLiteral("Upper (ucOtherPunctuation)"));
}

TEST(UniCodeClasses, StringPredicates)
{
    struct Case {
        const char16_t *text;
        bool alpha, lower, upper, number;
    } cases[] = {
        {u"", true, true, false, false},
        {u"abc", true, true, false, false},
        {u"ABC", true, false, true, false},
        {u"Abc", true, false, false, false},
        {u"123", false, false, false, true},
        {u"a1", false, false, false, false},
        {u"#A", true, false, true, false},
    };
    for (const Case &c : cases) {
        const QString s = QString::fromUtf16(c.text);
        EXPECT_EQ(IsAlpha(s), c.alpha) << s.toStdString();
        EXPECT_EQ(IsLower(s), c.lower) << s.toStdString();
        EXPECT_EQ(IsUpper(s), c.upper) << s.toStdString();
        EXPECT_EQ(IsNumber(s), c.number) << s.toStdString();
    }
    EXPECT_TRUE(IsFirstAlphaCharacterUpperCase(QStringLiteral("12 Gen")));
    EXPECT_FALSE(IsFirstAlphaCharacterUpperCase(QStringLiteral("12 gen")));
    EXPECT_FALSE(IsFirstAlphaCharacterUpperCase(QStringLiteral("12")));
    EXPECT_EQ(GetTokenType(QString()), ctOther);
    EXPECT_EQ(GetTokenType(QStringLiteral("a1")), ctLower | ctNumber);
    EXPECT_EQ(FindStartOfToken(QStringLiteral("12ab")), 3);
    EXPECT_EQ(FindStartOfToken(QStringLiteral("12")), -1);
    EXPECT_EQ(FindStartOfToken(QString()), -1);
}

TEST(UniCodeClasses, SmallPredicates)
{
    EXPECT_TRUE(IsControlCharacter(QChar(31)));
    EXPECT_FALSE(IsControlCharacter(QChar(32)));
    EXPECT_TRUE(IsControlCharacter(QStringLiteral("a\tb")));
    EXPECT_TRUE(IsAnsi(QChar(255)));
    EXPECT_FALSE(IsAnsi(QChar(256)));
    EXPECT_TRUE(IsUnicode(QStringLiteral("caf\u00E9")));
    EXPECT_FALSE(IsUnicode(QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_TRUE(IsUnicode(QStringList{QStringLiteral("a"), QStringLiteral("\u2019")}));
    EXPECT_FALSE(IsUnicodeValid(QChar(128)));
    EXPECT_FALSE(IsUnicodeValid(QChar(159)));
    EXPECT_TRUE(IsUnicodeValid(QChar(160)));
    EXPECT_TRUE(IsPunctuation(QChar(0x2026)));
    EXPECT_TRUE(IsPunctuation(QChar(u'-')));
    EXPECT_FALSE(IsPunctuation(QChar(u'.')));
    EXPECT_TRUE(IsPunctuation(QStringLiteral(".,;")));
    EXPECT_FALSE(IsPunctuation(QStringLiteral(".a")));
    EXPECT_FALSE(IsPunctuation(QString()));
    EXPECT_TRUE(IsHexString(QString()));
    EXPECT_TRUE(IsHexString(QStringLiteral("09afAF")));
    EXPECT_FALSE(IsHexString(QStringLiteral("0g")));
    EXPECT_TRUE(IsNumeric(QStringLiteral("-12")));
    EXPECT_FALSE(IsNumeric(QStringLiteral(" 12")));
    EXPECT_FALSE(IsNumeric(QStringLiteral("1-2")));
    EXPECT_FALSE(IsNumeric(QString()));
    EXPECT_FALSE(IsNumeric(QStringLiteral("$12")));
    EXPECT_FALSE(IsNumeric(QStringLiteral("99999999999999999999")));
    EXPECT_TRUE(IsTokenCharacterEx(QChar(u'-'), QString()));
    EXPECT_TRUE(IsTokenCharacterEx(QChar(0xFF42), QString()));
    EXPECT_TRUE(IsTokenCharacterEx(QChar(u'_'), QStringLiteral("_")));
    EXPECT_FALSE(IsTokenCharacterEx(QChar(u'_'), QString()));
    EXPECT_EQ(UnicodeCount(QStringLiteral("a\u00E9\u2019")), 2);
    QString invalid = QStringLiteral("\u0081");
    ValididateUnicodeString(QStringLiteral("a\u0081\u0090\u0090"), invalid);
    EXPECT_EQ(invalid, QStringLiteral("\u0081\u0090"));
}

TEST(UniCodeClasses, CaseOfStrings)
{
    EXPECT_EQ(ToUpper(QStringLiteral("stra\u00DFe \u00E9")), QStringLiteral("STRA\u00DFE \u00C9"));
    EXPECT_EQ(ToLower(QStringLiteral("\u0391\u0392 AB")), QStringLiteral("\u03B1\u03B2 ab"));
    QStringList items{QStringLiteral("a"), QStringLiteral("b\u00E9")};
    ToUpperStringArray(items);
    EXPECT_EQ(items, (QStringList{QStringLiteral("A"), QStringLiteral("B\u00C9")}));
}

TEST(UniCodeClasses, SystemCollation)
{
    EXPECT_EQ(SysCompareText(QStringLiteral("abc"), QStringLiteral("ABC")), 0);
    EXPECT_LT(SysCompareText(QStringLiteral("a"), QStringLiteral("B")), 0);
    EXPECT_LT(SysCompareText(QStringLiteral("ab"), QStringLiteral("abc")), 0);
    EXPECT_GT(SysCompareText(QStringLiteral("\u00C9"), QStringLiteral("e")), 0);
    EXPECT_TRUE(SysSameText(QStringLiteral("\u00C9t\u00E9"), QStringLiteral("\u00E9T\u00C9")));
    EXPECT_FALSE(SysSameText(QStringLiteral("a"), QStringLiteral("ab")));
    // With case: lower case first among texts equal without case.
    EXPECT_LT(SysCompareStr(QStringLiteral("a"), QStringLiteral("A")), 0);
    EXPECT_GT(SysCompareStr(QStringLiteral("A"), QStringLiteral("a")), 0);
    EXPECT_LT(SysCompareStr(QStringLiteral("A"), QStringLiteral("b")), 0);
    EXPECT_EQ(SysCompareStr(QStringLiteral("Ab"), QStringLiteral("Ab")), 0);
    EXPECT_TRUE(SysSameStr(QStringLiteral("Ab"), QStringLiteral("Ab")));
    EXPECT_FALSE(SysSameStr(QStringLiteral("Ab"), QStringLiteral("ab")));
}

TEST(UniCodeClasses, HexHelpers)
{
    EXPECT_EQ(HexToInt(QStringLiteral("1F")), 31);
    EXPECT_EQ(HexToInt(QStringLiteral("ff")), 255);
    EXPECT_EQ(HexToInt(QString()), 0);
    EXPECT_EQ(HexToInt(QStringLiteral("1G")), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(ConvertStringToHex(QStringLiteral("A\u2019")), QStringLiteral(" 0041 2019"));
    EXPECT_EQ(CharToInt(QChar(0x2019)), 0x2019);
    EXPECT_EQ(WordToChar(65), QChar(u'A'));
}

TEST(UniCodeClasses, StartingTheTablesAgainUndoesEveryChangedClass)
{
    // Twice: the second round changes pages that the first left built.
    for (int round = 0; round < 2; ++round) {
        InitialUnicodeTranslationTables();
        SetCharacterType(QChar(u'-'), ctUpper);
        SetCharacterType(QChar(u'\u05D0'), ctOther);   // alef, a page not looked at yet in the first round
        EXPECT_EQ(IsCharacterType(QChar(u'-')), ctUpper);
        EXPECT_EQ(IsCharacterType(QChar(u'\u05D0')), ctOther);
        EXPECT_EQ(ToUpper(QChar(u'a')), QChar(u'A'));
        InitialUnicodeTranslationTables();
        EXPECT_EQ(IsCharacterType(QChar(u'-')), ctOther);
        EXPECT_EQ(IsCharacterType(QChar(u'\u05D0')), ctLower);
        EXPECT_EQ(IsCharacterType(QChar(u'#')), ctUpper);
        EXPECT_EQ(ToUpper(QChar(u'a')), QChar(u'A'));
    }
}

// The first page is constant data made by the rules of the other pages; a
// class changed in it leaves every other class and case of the page as it
// was, and starting the tables again brings back the constant page.
TEST(UniCodeClasses, TheFirstPageIsTheComputedOneAndChangesOnlyWhereSet)
{
    EXPECT_EQ(FirstLatinTableDifference(), -1);
    InitialUnicodeTranslationTables();
    const auto page = [] {
        std::vector<std::tuple<int, int, int>> entries;
        for (int code = 0; code < 256; ++code) {
            const QChar c{char16_t(code)};
            entries.emplace_back(IsCharacterType(c), ToLower(c).unicode(), ToUpper(c).unicode());
        }
        return entries;
    };
    const auto before = page();
    SetCharacterType(QChar(u'\u00E9'), ctOther);
    auto expected = before;
    std::get<0>(expected[0xE9]) = ctOther;
    EXPECT_EQ(page(), expected);
    InitialUnicodeTranslationTables();
    EXPECT_EQ(page(), before);
}

TEST(UniCodeClasses, PointedHebrewHasOneCaseThroughout)
{
    InitialUnicodeTranslationTables();
    // Letters and points alike count as small letters: no word of mixed case.
    const QString word = u"בְּרֵאשִׁית"_qs;
    for (QChar c : word) {
        EXPECT_TRUE(IsLower(c)) << std::hex << int(c.unicode());
        EXPECT_FALSE(IsUpper(c)) << std::hex << int(c.unicode());
        EXPECT_EQ(ToUpper(c), c);
    }
    EXPECT_TRUE(IsLower(QChar(0xFB2A)));   // shin with shin dot, a presentation form
}

TEST(UniCodeCase, ACapitalSigmaThatEndsAWordLowersToTheFinalSigma)
{
    InitialUnicodeTranslationTables();
    const struct {
        QString Word;
        QString Lower;
    } cases[] = {
        {u"ΛΟΓΟΣ"_qs, u"λογος"_qs},
        {u"ΙΗΣΟΥΣ"_qs, u"ιησους"_qs},       // only the last sigma is final
        {u"ΘΕΟΣ,"_qs, u"θεος,"_qs},         // before punctuation
        {u"ΟΣ ΣΟΦΟΣ"_qs, u"ος σοφος"_qs},   // each word of a text
        {u"Σ"_qs, u"σ"_qs},                  // a letter alone is no word end
        {u"λογοσ"_qs, u"λογοσ"_qs},          // a small sigma stays as written
        {u"LORD"_qs, u"lord"_qs},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ToLowerWord(c.Word), c.Lower) << c.Word.toStdString();
    // Letter by letter the capital is the ordinary small sigma.
    EXPECT_EQ(ToLower(u"ΛΟΓΟΣ"_qs), u"λογοσ"_qs);
}

// Listing a class reads built pages and works out the others on the way: the
// list is the one a lookup of every character gives, changed classes included.
TEST(UniCodeClasses, ListingAClassAgreesWithLookingUpEachCharacter)
{
    InitialUnicodeTranslationTables();
    SetCharacterType(QChar(u'\u00E9'), ctUpper);   // the first page, then owned
    SetCharacterType(QChar(u'\u05D0'), ctUpper);   // a page built by the change
    const auto letters = [](QChar c) { return c.isLetter(); };
    const QString listed = CharactersOfClass(ctUpper, 32, 65280, letters);
    QString expected;
    for (char16_t c = 32; c <= 65280; ++c)
        if (IsUpper(QChar(c)) && QChar(c).isLetter())
            expected += QChar(c);
    EXPECT_EQ(listed, expected);
    EXPECT_TRUE(listed.contains(QChar(u'\u00E9')));
    EXPECT_TRUE(listed.contains(QChar(u'\u05D0')));
    EXPECT_EQ(CharactersOfClass(ctNumber, u'0', u'9', [](QChar) { return true; }), QStringLiteral("0123456789"));
    EXPECT_EQ(CharactersOfClass(ctUpper, u'B', u'D', letters), QStringLiteral("BCD"));
    InitialUnicodeTranslationTables();
    EXPECT_FALSE(CharactersOfClass(ctUpper, 32, 65280, letters).contains(QChar(u'\u05D0')));
}
