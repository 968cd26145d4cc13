// Extended ANSI, compiled tokens, punctuation spaces and the Greek and Hebrew
// transliterations, as one table of cases per conversion.
#include "lite/data/db/DBFontsMap.h"
#include "lite/data/db/Unicode.h"

#include <gtest/gtest.h>

namespace {

// One row of a conversion table: the input and the exact text expected for it.
struct Case {
    QString from;
    QString to;
};

// Takes a plain function pointer, so a conversion with further parameters is passed through a
// lambda without captures. A failed row names the conversion and the input, and the rows after it
// still run.
void Check(const char *what, QString (*convert)(const QString &), std::initializer_list<Case> cases)
{
    for (const Case &c : cases)
        EXPECT_EQ(convert(c.from), c.to) << what << ": " << c.from.toStdString();
}

// The no-break space, which keeps the punctuation on the same line as its word.
const QChar NB(0xA0);

TEST(UnicodeTest, ExtendedAnsiText)
{
    // The rows pair each rule with its limits. A double hyphen becomes a dash, but not behind
    // "!!"; a lone ">>" stays, while a matched pair becomes guillemets between "\!" marks. A colon
    // or semicolon in front of a closing quote moves behind it, yet the one after a backslash
    // stays. Byte 0x96 and U+2013 both end as a plain hyphen, and 0x81 passes through unchanged.
    Check("ExtendedAnsiToUnicode", [](const QString &t) { return Unicode::ExtendedAnsiToUnicode(t); },
          {{QStringLiteral("don't"), QStringLiteral("don\u2019t")},
           {QStringLiteral("``word''"), QStringLiteral("\u201Cword\u201D")},
           {QStringLiteral("a--b"), QStringLiteral("a\u2014b")},
           {QStringLiteral("a!!--b"), QStringLiteral("a!!--b")},
           {QStringLiteral("x <<word>> y"), QStringLiteral("x \\!\u00ABword\u00BB\\! y")},
           {QStringLiteral("a >> b"), QStringLiteral("a >> b")},
           {QStringLiteral("wait..."), QStringLiteral("wait\u2026")},
           {QStringLiteral("said:\" go"), QStringLiteral("said\": go")},
           {QStringLiteral("\\; kept;\""), QStringLiteral("\\; kept\";")},
           {QStringLiteral("# 5"), QStringLiteral("#5")},
           {QString(QChar(0x96)) + QChar(0x80) + QChar(0x81) + QChar(0x2013), QStringLiteral("-\u20AC") + QChar(0x81) + "-"},
           {QStringLiteral(" 'quoted"), QStringLiteral(" \u2018quoted")}});
    // The overload for one character has no neighbours to look at, so a backtick is simply an
    // opening quote. 0xE9 has the same code in both sets and stays.
    EXPECT_EQ(Unicode::ExtendedAnsiToUnicode(QChar(0x9F)), QChar(0x0178));
    EXPECT_EQ(Unicode::ExtendedAnsiToUnicode(QChar('`')), QChar(0x2018));
    EXPECT_EQ(Unicode::ExtendedAnsiToUnicode(QChar(0xE9)), QChar(0xE9));
}

// A Unicode text keeps its punctuation where it stands: only the rows that
// read extended-ANSI quoting still apply.
TEST(UnicodeTest, UnicodeTextKeepsItsPunctuationOrder)
{
    using Unicode::TSequenceRows;
    // Each row gives one input and its result with all the sequence rows and with the ANSI-only
    // ones left out.
    const struct {
        QString from, ansi, unicode;
    } cases[] = {
        {QStringLiteral("\u201Cday\u201D,"), QStringLiteral("\u201Cday,\u201D"), QStringLiteral("\u201Cday\u201D,")},
        {QStringLiteral("\u201Cnight\u201D."), QStringLiteral("\u201Cnight.\u201D"), QStringLiteral("\u201Cnight\u201D.")},
        {QStringLiteral("blood\u201D;"), QStringLiteral("blood\u201D;"), QStringLiteral("blood\u201D;")},
        {QStringLiteral("said:\u201D"), QStringLiteral("said\u201D:"), QStringLiteral("said:\u201D")},
        {QStringLiteral("sons\u2019."), QStringLiteral("sons\u2019."), QStringLiteral("sons\u2019.")},
        {QStringLiteral("# 5"), QStringLiteral("#5"), QStringLiteral("# 5")},
        {QStringLiteral("a--b"), QStringLiteral("a\u2014b"), QStringLiteral("a\u2014b")},
        {QStringLiteral("don't"), QStringLiteral("don\u2019t"), QStringLiteral("don\u2019t")},
    };
    // With all rows, a comma or full stop moves inside the double quote and a colon moves out of
    // it. Without the ANSI-only rows these stay, as does the space in "# 5", but double hyphens
    // and apostrophes are still converted.
    for (const auto &c : cases) {
        EXPECT_EQ(Unicode::ExtendedAnsiToUnicode(c.from, TSequenceRows::All), c.ansi) << c.from.toStdString();
        EXPECT_EQ(Unicode::ExtendedAnsiToUnicode(c.from, TSequenceRows::AnsiOnlyLeftOut), c.unicode)
            << c.from.toStdString();
    }
    // The token conversion accepts the same choice of rows and must not move the comma either.
    EXPECT_EQ(Unicode::ConvertCompiledTokenToUnicode(QStringLiteral("day\u201D,"), TSequenceRows::AnsiOnlyLeftOut),
              QStringLiteral("day\u201D,"));
}

TEST(UnicodeTest, TokensAndPunctuationSpaces)
{
    // A run of dashes counts as one sign and gets one space on either side. Spaces that already
    // stand inside guillemets are not doubled, and an ellipsis gets one behind it even at the end
    // of the text.
    Check("UnicodeInsertPunctuationSpaces", &Unicode::UnicodeInsertPunctuationSpaces,
          {{QStringLiteral("a\u2014b"), QStringLiteral("a") + NB + QChar(0x2014) + NB + "b"},
           {QStringLiteral("a\u2014\u2014b"), QStringLiteral("a") + NB + QChar(0x2014) + QChar(0x2014) + NB + "b"},
           {QStringLiteral("\u201C\u2018x\u2019\u201D"), QStringLiteral("\u201C") + NB + "\u2018x\u2019" + NB + "\u201D"},
           {QStringLiteral("\u00ABx\u00BB"), QStringLiteral("\u00AB") + NB + "x" + NB + "\u00BB"},
           {QStringLiteral("\u00AB\u00A0x\u00A0\u00BB"), QStringLiteral("\u00AB\u00A0x\u00A0\u00BB")},
           {QStringLiteral("so\u2026"), QStringLiteral("so") + NB + QChar(0x2026) + NB}});
    // In a token a straight quote after spaces is a closing one, unlike the quote before a word in
    // the text conversion above. The "!!" between a hyphen and a word is dropped.
    Check("ConvertCompiledTokenToUnicode", [](const QString &t) { return Unicode::ConvertCompiledTokenToUnicode(t); },
          {{QStringLiteral("  ''"), QStringLiteral("  \u201D")},
           {QStringLiteral("  '"), QStringLiteral("  \u2019")},
           {QStringLiteral(" -``"), QStringLiteral(" -\u201C")},
           {QStringLiteral(" -!!x"), QStringLiteral(" -x")},
           {QStringLiteral("Lord's"), QStringLiteral("Lord\u2019s")},
           {QStringLiteral(" ,"), QStringLiteral(" ,")}});
    // The first byte is the length: 3 takes "ab" and 0x9F, and the z characters behind them are
    // filler.
    EXPECT_EQ(Unicode::ShortStringToUnicode(QByteArray("\x03" "ab\x9F" "zzzzzz", 10)), QStringLiteral("ab\u0178"));
    // A length of 255 in a buffer of ten bytes is cut to the nine bytes that follow it.
    EXPECT_EQ(Unicode::ShortStringToUnicode(QByteArray("\xFF" "123456789", 10)), QStringLiteral("123456789"));
    // Here the length counts bytes, not characters: 4 bytes make two UTF-16 units, low byte first,
    // so B1 03 is U+03B1.
    EXPECT_EQ(Unicode::RawStringToUnicode(QByteArray("\x04\xB1\x03\xB2\x03", 5) + QByteArray(14, '\0')), QStringLiteral("αβ"));
    // The length is again cut to what is there: 18 bytes give nine units of 0x6161.
    EXPECT_EQ(Unicode::RawStringToUnicode(QByteArray("\xFF", 1) + QByteArray(18, 'a')), QString(9, QChar(0x6161)));
}

TEST(UnicodeTest, GreekAndHebrewTransliterations)
{
    // Signs become combining marks at the place where they stand, so "(" stays in front of its
    // letter. Letters without a counterpart, such as j, J and V, pass through, as do digits.
    Check("Greek", &DBFontsMap::ConvertKyvGreekToUnicode,
          {{QStringLiteral("lo/goj"), QStringLiteral("λο\u0301γοj")},
           {QStringLiteral("*QEOS 1"), QStringLiteral("*ΨΕΟΣ 1")},
           {QStringLiteral("J V v"), QStringLiteral("J V ς")},
           {QStringLiteral("(a)|"), QStringLiteral("\u0314α\u0313\u0345")}});
    // Vowel points follow their consonant as combining marks, while s and v each become one
    // precomposed letter.
    Check("Hebrew", &DBFontsMap::ConvertKyvHebrewToUnicode,
          {{QStringLiteral("bFrE"), QStringLiteral("ב\u05BCר\u05B6")},
           {QStringLiteral("O-[|"), QStringLiteral(" \u05BE]\u05C0")},
           {QStringLiteral("sv12"), QStringLiteral("\uFB2B\uFB2A12")}});
    // Text is converted only between a pair of style marks; an opening mark without its partner
    // leaves the text as it was.
    Check("Greek style", &DBFontsMap::ConvertKyvGreekStyleToUnicode,
          {{QStringLiteral("a \\~lo/goj\\~ b"), QStringLiteral("a \\~λο\u0301γοj\\~ b")},
           {QStringLiteral("open \\~lo"), QStringLiteral("open \\~lo")}});
    Check("Hebrew style", &DBFontsMap::ConvertKyvHebrewStyleToUnicode,
          {{QStringLiteral("\\^b\\^ b"), QStringLiteral("\\^ב\\^ b")}});

    // A full-width letter, which lies outside the local alphabet that these functions test for.
    const QString fc(QChar(0xFF4B));
    EXPECT_FALSE(DBFontsMap::IsGreekWord(QStringLiteral("1logos")));
    EXPECT_TRUE(DBFontsMap::IsGreekWord(fc + "(a"));
    EXPECT_FALSE(DBFontsMap::IsGreekWord(fc + fc));
    EXPECT_TRUE(DBFontsMap::IsHebrewWord(QStringLiteral("bFr")));
    EXPECT_FALSE(DBFontsMap::IsHebrewWord(QStringLiteral("Ibr")));
    // The result counts from 1: the full-width letter is position 1 and x is position 2. Without a
    // local letter it is -1.
    EXPECT_EQ(DBFontsMap::FindIndexOfFirstLetterOfWord(fc + "x"), 2);
    EXPECT_EQ(DBFontsMap::FindIndexOfFirstLetterOfWord(fc), -1);
    // Only the local letters are raised; the full-width one keeps its case.
    EXPECT_EQ(DBFontsMap::ToLocalUpper(QStringLiteral("ab") + QChar(0xFF41)), QStringLiteral("AB") + QChar(0xFF41));
    // Empty text holds no character that fails the test, so it passes.
    EXPECT_TRUE(DBFontsMap::IsLocalAlpha(QString()));
    EXPECT_FALSE(DBFontsMap::IsLocalAlpha(QStringLiteral("a") + QChar(0xFF41)));
    EXPECT_TRUE(DBFontsMap::IsLocalTokenCharacter(QChar('7')));
    EXPECT_FALSE(DBFontsMap::IsLocalTokenCharacter(QChar('-')));
}

} // namespace
