/*
 * Pins how text with typewriter quotes and hyphens becomes typographic Unicode and how it goes
 * back. Several tests walk a table of input and expected output and print the input of a failing
 * row. Others chain the calls: converted text must convert to itself, and King James verses must
 * survive the trip both ways. DOS bytes, code pages, compiled tokens, byte order marks and
 * superscript digits follow. The list overloads change their argument in place, and the file tests
 * write their own scratch files first.
 */
#include "core/CodePages.h"
#include "core/SuperScriptDigits.h"
#include "core/UniCode.h"
#include "core/UniCodeMarkup.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

using namespace UniCode;

namespace {

QString U(const char16_t *s) { return QString::fromUtf16(s); }

} // namespace

TEST(ExtendedAnsi, SingleCodeUnits)
{
    // Several codes share one result, so the mapping has no exact inverse: 170 and U+0363 both
    // give U+1D43. The codes 129, 141, 143, 144 and 157, which Windows-1252 leaves unassigned,
    // must come back unchanged.
    struct Case {
        char16_t in, out;
    } cases[] = {
        {9, u' '},       {u'\'', 0x2019}, {u'`', 0x2018}, {u'A', u'A'},   {128, 0x20AC},
        {133, 0x2026},   {145, 0x2018},   {150, u'-'},    {151, 0x2014},  {159, 0x0178},
        {129, 129},      {141, 141},      {143, 143},     {144, 144},     {157, 157},
        {170, 0x1D43},   {0x0363, 0x1D43}, {0x0364, 0x1D48}, {0x0365, 0x1D49}, {0x0368, 0x1D9C},
        {0x2009, u' '},  {0x200C, u' '},  {0x2013, 0x2013}, {0xE9, 0xE9},   {0x2014, 0x2014},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ExtendedAnsiToUnicode(QChar(c.in)).unicode(), c.out) << int(c.in);
}

TEST(ExtendedAnsi, TextTypography)
{
    // The direction of an apostrophe run depends on what stands before it. With three on each side
    // of x, the run after the blank gives a double then a single opening quote, and the run after
    // x a single then a double closing one, so the pairs nest. The doubled exclamation mark of an
    // escape stays in the result, so a second conversion still sees it.
    struct Case {
        const char16_t *in, *out;
    } cases[] = {
        {u"don't", u"don\u2019t"},
        {u"he said ``go'' now", u"he said \u201Cgo\u201D now"},
        {u"a--b", u"a\u2014b"},
        {u"a!!--b", u"a!!--b"},            // the escape keeps the hyphens
        {u"a!!--b--c", u"a!!--b\u2014c"},  // only the escaped pair
        {u"wait...", u"wait\u2026"},
        {u" 'quoted'", u" \u2018quoted\u2019"},
        {u" '''x'''", u" \u201C\u2018x\u2019\u201D"},
        {u"# 1", u"#1"},
        {u"a >> b", u"a >> b"},
        {u"<<small>>", u"\\!\u00ABsmall\u00BB\\!"},
        {u"!!!!", u"\u203C"},
        {u"x\u00B4s", u"x\u2019s"},
        {u"tab\there", u"tab here"},
        {u"#\t1", u"#1"},                // a tab is a blank to the rules too
        {u"#  1", u"#1"},                // every blank after the sign goes, not one of two
        {u"## \t x", u"##x"},
        {u"!!#  1", u"!!#  1"},          // kept literal by the escape
        {u"a\t'b'", u"a \u2018b\u2019"},
        {u"\\;", u"\\;"},
        {u"note{+12+}", u"note\u00B9\u00B2"},
        // Single characters of the rules' pairs change nothing but themselves.
        {u"a-b. c'd `e! f#g<h>i {j \\k", u"a-b. c\u2019d \u2018e! f#g<h>i {j \\k"},
        {u"\u0004\u0004", u"\\;"},      // the Latin code's stand-in comes out as the code
        {u"\u0004 \u0004", u"\u0004 \u0004"},
        // The writer's own dashes stay as typed.
        {u"grace \u2013 and truth \u2014 came", u"grace \u2013 and truth \u2014 came"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ExtendedAnsiToUnicode(U(c.in)), U(c.out)) << QString::fromUtf16(c.in).toStdString();
        // A converted text converts again to itself: a file read, written and
        // read again keeps its text.
        EXPECT_EQ(ExtendedAnsiToUnicode(U(c.out)), U(c.out)) << QString::fromUtf16(c.in).toStdString();
    }
}

TEST(ExtendedAnsi, BackToExtendedAnsi)
{
    // Going back loses characters: euro, bullet, trade mark and U+0081 vanish, so text holding
    // them can't be rebuilt from the result.
    struct Case {
        const char16_t *in, *out;
    } cases[] = {
        {u"\u201Cgo\u201D", u"``go''"},
        {u"a\u2014b", u"a--b"},
        {u"wait\u2026", u"wait..."},
        {u"\u2018x\u2019", u"`x'"},
        {u"\u20AC5", u"5"},             // the euro sign is dropped
        {u"\u2022\u2122", u""},         // as are bullet and trade mark
        {u"caf\u00E9", u"caf\u00E9"},   // Latin-1 letters stay
        {u"\u03B1\u2013", u"\u03B1\u2013"}, // above 255 stays
        {u"\u0081", u""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(UnicodeToExtentedAnsi(U(c.in)), U(c.out)) << QString::fromUtf16(c.in).toStdString();
}

TEST(ExtendedAnsi, RoundTripOnEveryKingJamesVerse)
{
    const QStringList &verses = KyvTest::KjvVerses();
    // Without this check an empty or partly loaded list would let the loop below pass with little
    // tested.
    ASSERT_EQ(verses.size(), 31102);
    int mismatches = 0;
    for (const QString &verse : verses) {
        if (UnicodeToExtentedAnsi(ExtendedAnsiToUnicode(verse)) != verse) {
            ADD_FAILURE() << verse.toStdString();
            // The sixth mismatch ends the loop, so one broken rule doesn't print thousands of
            // verses.
            if (++mismatches > 5)
                break;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(ExtendedAnsi, StringListForms)
{
    QStringList lines{QStringLiteral("it's"), QStringLiteral("a--b")};
    ExtendedAnsiToUnicode(lines);
    EXPECT_EQ(lines, (QStringList{U(u"it\u2019s"), U(u"a\u2014b")}));
    UnicodeToExtentedAnsi(lines);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("it's"), QStringLiteral("a--b")}));

    TStringList list;
    list.AddStrings(QStringList{QStringLiteral("it's"), QStringLiteral("plain")});
    EXPECT_FALSE(IsUnicode(list));
    ExtendedAnsiToUnicode(list);
    EXPECT_EQ(list[0], U(u"it\u2019s"));
    EXPECT_TRUE(IsUnicode(list));
    UnicodeToExtentedAnsi(list);
    EXPECT_EQ(list[0], QStringLiteral("it's"));
    // Code 0x81 tells the conversions apart: ConvertAsciiToUnicode reads it as the DOS u umlaut,
    // while ExtendedAnsiToUnicode hands 129 back unchanged.
    list.Put(1, QString(QChar(0x81)));
    ConvertAsciiToUnicode(list);
    EXPECT_EQ(list[1], U(u"\u00FC"));
}

TEST(ExtendedAnsi, AccentsAndVowels)
{
    EXPECT_EQ(ExtendedAnsiToAnsi(U(u"\u00C6sop \u00E9t\u00E9 \u00F0\u00D0 \u00FF\u00DF")),
              U(u"Aesop ete oD y\u00DF"));
    EXPECT_EQ(ExtendedAnsiToAnsi(U(u"\u00D7\u00F7\u00D8\u00F8\u00DE\u00FE")), U(u"\u00D7\u00F7\u00D8\u00F8\u00DE\u00FE"));
    // The number acts as a 1-based starting place: with 2 the first accented letter is kept and
    // the last two go, with 1 the leading one goes as well, and 9, past the end of the text,
    // changes nothing.
    EXPECT_EQ(RemoveEuropeanAccentedVowels(U(u"\u00E9t\u00C9\u00E9"), 2), U(u"\u00E9t"));
    EXPECT_EQ(RemoveEuropeanAccentedVowels(U(u"\u00E9a"), 1), U(u"a"));
    EXPECT_EQ(RemoveEuropeanAccentedVowels(QStringLiteral("abc"), 9), QStringLiteral("abc"));
}

TEST(ExtendedAnsi, DosText)
{
    // 0x81 ü, 0x82 é, 0x14 pilcrow, 0xE1 sharp s, 0xFF blank, 0xA8 inverted question mark.
    const QString dos = QString(QChar(0x81)) + QChar(0x82) + QChar(0x14) + QChar(0xE1) + QChar(0xFF) + QChar(0xA8);
    EXPECT_EQ(ConvertAsciiToUnicode(dos), U(u"\u00FC\u00E9\u00B6\u00DF \u00BF"));
    EXPECT_EQ(ConvertAsciiToUnicode(QStringLiteral("don't")), U(u"don\u2019t"));
    QStringList lines{QString(QChar(0x9A))};
    ConvertAsciiToUnicode(lines);
    EXPECT_EQ(lines.first(), U(u"\u00DC"));
}

TEST(ExtendedAnsi, CodePages)
{
    EXPECT_EQ(ConvertAnsiStringToUnicode(QByteArray("\x8A\xB9", 2), 1250), U(u"\u0160\u0105"));
    EXPECT_EQ(ConvertAnsiStringToUnicode(QByteArray("\x87\xA5", 2), 10000), U(u"\u00E1\u2022"));
    // Page 1252 gives an empty string here even for plain letters, though CodePages::Decode takes
    // the same page below. An empty result therefore doesn't prove empty input.
    EXPECT_EQ(ConvertAnsiStringToUnicode(QByteArray("abc"), 1252), QString());
    for (int cp : {1250, 1251, 1252, 1255, 10000}) {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        const QString decoded = CodePages::Decode(all, cp);
        // Getting all 256 bytes back needs each byte, assigned or not, to decode to a character of
        // its own; two bytes sharing one would come back alike.
        EXPECT_EQ(CodePages::Encode(decoded, cp), all) << cp;
    }
    EXPECT_EQ(CodePages::Encode(U(u"\u4E00"), 1252), QByteArray("?"));
}

TEST(ExtendedAnsi, CompiledTokens)
{
    // The two leading characters are a prefix, kept as it is and not used as context: the
    // apostrophes after it close, where ordinary text would open a quote after a blank.
    EXPECT_EQ(ConvertCompiledTokenToUnicode(QStringLiteral("  ''")), U(u"  \u201D"));
    EXPECT_EQ(ConvertCompiledTokenToUnicode(QStringLiteral("  '")), U(u"  \u2019"));
    EXPECT_EQ(ConvertCompiledTokenToUnicode(QStringLiteral(" -``")), U(u" -\u201C"));
    EXPECT_EQ(ConvertCompiledTokenToUnicode(QStringLiteral(" -!!x")), U(u" -x"));
    EXPECT_EQ(ConvertCompiledTokenToUnicode(QStringLiteral("word's")), U(u"word\u2019s"));
    // The mode is no part of the text: a hyphen before a word is no dash.
    EXPECT_EQ(ConvertCompiledTokenToUnicode(QStringLiteral(" --")), QStringLiteral(" --"));
    // Two blanks are the prefix here, so both hyphens are text and join into a dash. In the token
    // before, the prefix took one hyphen and left a single one.
    EXPECT_EQ(ConvertCompiledTokenToUnicode(QStringLiteral("  --")), U(u"  \u2014"));
}

// Words of ASCII letters and digits alone are handed back as they are,
// without a copy: each such character converts to itself, and a word with
// any other character still goes through the whole conversion.
TEST(ExtendedAnsi, LettersAndDigitsAreTheirOwnConversion)
{
    QString all;
    for (char16_t c = 0; c < 128; ++c) {
        const bool alnum = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
        if (alnum) {
            EXPECT_EQ(ExtendedAnsiToUnicode(QChar(c)), QChar(c));
            all += QChar(c);
        }
    }
    const QString converted = ExtendedAnsiToUnicode(all);
    EXPECT_EQ(converted, all);
    // Equal content isn't enough: both strings must use the same buffer, so a conversion that
    // rebuilt these 62 characters one by one would fail here.
    EXPECT_TRUE(converted.isSharedWith(all));
    EXPECT_EQ(ExtendedAnsiToUnicode(QStringLiteral("LORD")), QStringLiteral("LORD"));
    const QString word = QString::fromLatin1("Jesus");
    EXPECT_TRUE(ConvertCompiledTokenToUnicode(word).isSharedWith(word));
    EXPECT_EQ(ExtendedAnsiToUnicode(QStringLiteral("don't")), U(u"don\u2019t"));
    EXPECT_EQ(ExtendedAnsiToUnicode(QStringLiteral("a\tb")), QStringLiteral("a b"));
    EXPECT_EQ(ExtendedAnsiToUnicode(QString()), QString());
}

TEST(ByteOrderMarks, FileTypes)
{
    // FF FE begins both little-endian marks, so the next two bytes must be looked at before type 4
    // is chosen: FF FE 00 00 gives 2, FF FE 41 00 gives 4.
    struct Case {
        uint8_t b[4];
        int type;
    } cases[] = {
        {{0x00, 0x00, 0xFE, 0xFF}, 1}, {{0xFF, 0xFE, 0x00, 0x00}, 2}, {{0xFE, 0xFF, 0x41, 0x00}, 3},
        {{0xFF, 0xFE, 0x41, 0x00}, 4}, {{0xEF, 0xBB, 0xBF, 0x41}, 5}, {{0x41, 0x42, 0x43, 0x44}, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(UnicodeFileType(c.b[0], c.b[1], c.b[2], c.b[3]), c.type);
    EXPECT_TRUE(IsUnicodeUTF8File(0xEF, 0xBB, 0xBF));
    EXPECT_FALSE(IsUnicodeUTF8File(QByteArray("\xEF\xBB")));
    EXPECT_TRUE(IsUnicodeUTF8File(QByteArray("\xEF\xBB\xBF")));
}

TEST(ByteOrderMarks, FileForms)
{
    const QString dir = KyvTest::ScratchDir(QStringLiteral("bom"));
    const QString bom = dir + QStringLiteral("/bom.txt");
    const QString plain = dir + QStringLiteral("/plain.txt");
    const QString shortFile = dir + QStringLiteral("/short.txt");
    ASSERT_TRUE(KyvTest::WriteAll(bom, QByteArray("\xEF\xBB\xBFhello")));
    ASSERT_TRUE(KyvTest::WriteAll(plain, QByteArray("hello")));
    ASSERT_TRUE(KyvTest::WriteAll(shortFile, QByteArray("\xEF\xBB")));
    // The argument type decides the meaning: a QString is the path of a file to read, a QByteArray
    // the content itself. A missing or too short file gives false.
    EXPECT_TRUE(IsUnicodeUTF8File(bom));
    EXPECT_FALSE(IsUnicodeUTF8File(plain));
    EXPECT_FALSE(IsUnicodeUTF8File(shortFile));
    EXPECT_FALSE(IsUnicodeUTF8File(dir + QStringLiteral("/missing.txt")));
}

TEST(UniCodeMarkup, SuperscriptDigits)
{
    // Superscript 1, 2 and 3 lie in Latin-1 and the other digits from U+2070 up, so no single
    // offset fits them. Non-digits inside a group are kept, like the point in 3.4.
    struct Case {
        const char16_t *in, *out;
    } cases[] = {
        {u"a{+12+}b", u"a\u00B9\u00B2b"},
        {u"{+3.4+} {+5+}", u"\u00B3.\u2074 \u2075"},
        {u"!!{+12+}", u"!!{+12+}"},
        {u"{+12", u"{+12"},
        {u"no groups", u"no groups"},
        {u"{+x0+}", u"x\u2070"},
    };
    for (const Case &c : cases) {
        QString result;
        UniCode::FormatSuperScriptDigits(U(c.in), result);
        EXPECT_EQ(result, U(c.out)) << QString::fromUtf16(c.in).toStdString();
    }
}

TEST(UniCodeMarkup, Ditto)
{
    // The blanks on both sides of the spaced dots go with them; at the start of a line one blank
    // is put before the ellipsis.
    EXPECT_EQ(UniCode::ConvertDittoToUnicode(QStringLiteral("and . . . then")), U(u"and\u2026then"));
    EXPECT_EQ(UniCode::ConvertDittoToUnicode(QStringLiteral("a\n. . . b")), U(u"a\n \u2026b"));
}
