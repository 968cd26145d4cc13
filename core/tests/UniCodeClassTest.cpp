// The class table, pinned on sample characters of every kind, and the case
// maps over all 65536 code units against Qt's Unicode data.
#include "core/UniCode.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

using namespace UniCode;

namespace UniCode {
int FirstLatinTableDifference();
}

namespace {

struct PinnedClass {
    char16_t Code;
    uint8_t Class;
    const char *What;
};

// The class of each sample is written down here, not worked out from Qt's
// categories: the table is what word breaking, sorting and the case tests
// of the whole program rely on, and a change in the rules (or in Qt's data)
// must show up as a failing line here.
const PinnedClass kPinnedClasses[] = {
    // Capitals and small letters of the scripts the modules use.
    {u'A', ctUpper, "Latin capital"},
    {u'Z', ctUpper, "Latin capital"},
    {u'a', ctLower, "Latin small"},
    {u'z', ctLower, "Latin small"},
    {0x00C9, ctUpper, "E with acute"},
    {0x00E9, ctLower, "e with acute"},
    {0x00DF, ctLower, "sharp s"},
    {0x00B5, ctLower, "micro sign, a small letter"},
    {0x01C5, ctUpper, "titlecase DZ with caron"},
    {0x0391, ctUpper, "Greek capital alpha"},
    {0x03B1, ctLower, "Greek small alpha"},
    {0x03C2, ctLower, "Greek final sigma"},
    {0x1F00, ctLower, "Greek alpha with psili"},
    {0x0416, ctUpper, "Cyrillic capital zhe"},
    {0x0436, ctLower, "Cyrillic small zhe"},
    // Letters without case count as capitals, but for Hebrew.
    {0x00AA, ctUpper, "feminine ordinal, a letter without case"},
    {0x00BA, ctUpper, "masculine ordinal"},
    {0x0627, ctUpper, "Arabic alef"},
    {0x4E00, ctUpper, "CJK ideograph one"},
    {0x05D0, ctLower, "Hebrew alef"},
    {0x05DA, ctLower, "Hebrew final kaf"},
    {0x05EA, ctLower, "Hebrew tav"},
    {0x05F0, ctLower, "Yiddish double vav"},
    {0xFB1D, ctLower, "Hebrew yod with hiriq"},
    {0xFB2A, ctLower, "Hebrew shin with shin dot"},
    {0xFB4F, ctLower, "Hebrew alef lamed ligature"},
    // Marks, modifier letters and numbers other than ASCII digits join
    // words as small letters.
    {0x0301, ctLower, "combining acute"},
    {0x05B0, ctLower, "Hebrew point sheva"},
    {0x05BC, ctLower, "Hebrew point dagesh"},
    {0x0903, ctLower, "Devanagari visarga, a spacing mark"},
    {0x20DD, ctLower, "combining enclosing circle"},
    {0x02BC, ctLower, "modifier apostrophe"},
    {0xA78C, ctLower, "saltillo"},
    {0x0663, ctLower, "Arabic-Indic digit three"},
    {0x2160, ctLower, "Roman numeral one"},
    {0x2460, ctLower, "circled digit one"},
    // ASCII digits alone are numbers.
    {u'0', ctNumber, "digit zero"},
    {u'5', ctNumber, "digit five"},
    {u'9', ctNumber, "digit nine"},
    // Key characters of references and notes sort and tokenise as capitals;
    // the copyright and registered signs stay inside a word.
    {u'#', ctUpper, "number sign"},
    {u'&', ctUpper, "ampersand"},
    {0x00A9, ctLower, "copyright sign"},
    {0x00AE, ctLower, "registered sign"},
    // Everything else is other.
    {0x0000, ctOther, "NUL"},
    {0x0009, ctOther, "tab"},
    {u' ', ctOther, "space"},
    {u'.', ctOther, "full stop"},
    {u'-', ctOther, "hyphen-minus"},
    {u'$', ctOther, "dollar sign"},
    {u'_', ctOther, "low line"},
    {0x00A0, ctOther, "no-break space"},
    {0x00A7, ctOther, "section sign, a grammar symbol"},
    {0x00BC, ctOther, "vulgar fraction one quarter"},
    {0x00BD, ctOther, "vulgar fraction one half"},
    {0x00BE, ctOther, "vulgar fraction three quarters"},
    {0x2019, ctOther, "right single quotation mark"},
    {0x2026, ctOther, "horizontal ellipsis"},
    {0x05BE, ctOther, "Hebrew maqaf, punctuation"},
    {0x05C3, ctOther, "Hebrew sof pasuq, punctuation"},
    // Superscript letters and digits are grammar symbols of the analytical
    // texts, never letters.
    {0x00B2, ctOther, "superscript two"},
    {0x00B9, ctOther, "superscript one"},
    {0x2070, ctOther, "superscript zero"},
    {0x1D2C, ctOther, "modifier capital A"},
    {0x1D43, ctOther, "modifier small a"},
    {0x02B0, ctOther, "modifier small h"},
    {0x207F, ctOther, "superscript n"},
    // The fullwidth block holds the program's private sort keys.
    {0xFF10, ctOther, "fullwidth digit zero"},
    {0xFF21, ctOther, "fullwidth capital A"},
    {0xFF42, ctOther, "fullwidth small b"},
    {0xFFFD, ctOther, "replacement character"},
};

} // namespace

TEST(UniCodeClasses, SampleCharactersHaveTheirPinnedClass)
{
    InitialUnicodeTranslationTables();
    for (const PinnedClass &p : kPinnedClasses)
        EXPECT_EQ(IsCharacterType(QChar(p.Code)), p.Class)
            << "U+" << std::hex << int(p.Code) << " " << p.What;
}

TEST(UniCodeClasses, EveryCodeUnitHasExactlyOneClass)
{
    InitialUnicodeTranslationTables();
    for (int code = 0; code <= 0xFFFF; ++code) {
        const uint8_t cls = IsCharacterType(QChar(char16_t(code)));
        ASSERT_TRUE(cls == ctUpper || cls == ctLower || cls == ctNumber || cls == ctOther)
            << "U+" << std::hex << code << " class " << int(cls);
    }
    for (int code = 0xFF00; code <= 0xFFFF; ++code)
        ASSERT_EQ(IsCharacterType(QChar(char16_t(code))), ctOther) << "U+" << std::hex << code;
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
    // The feminine ordinal keeps its letter's class but has no case.
    EXPECT_EQ(IsCharacterType(QChar(170)), ctUpper);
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
