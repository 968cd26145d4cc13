/*
 * Checks the conversions between Unicode text and its RTF and HTML escapes, then the reworking of
 * text tables, nested quotes, punctuation, superscript sort keys and odd characters. The list
 * forms work in place, so later checks in a test often depend on what earlier calls left in the
 * list. Error messages are caught by scripted dialogs that live for one block. Verse style and
 * language come from shared service hooks; a test that sets one resets it at its end, or the tests
 * after it would run under that setting.
 */
#include "core/Services.h"
#include "platform/Dialogs.h"
#include "core/UniCode.h"
#include "core/UniCodeMarkup.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

namespace UniCodeMarkupTestUnit {

using namespace UniCode;

namespace {
QString U(const char16_t *s) { return QString::fromUtf16(s); }

std::unique_ptr<TStringList> MakeList(const QStringList &lines)
{
    auto list = std::make_unique<TStringList>();
    list->AddStrings(lines);
    return list;
}
} // namespace

TEST(RtfEscapes, Encoding)
{
    EXPECT_EQ(ConvertStringToUniCodeRTF(QStringLiteral("plain {text}")), QStringLiteral("plain {text}"));
    // The escape has a fixed width: six decimal digits, zero-padded, then two blanks that belong
    // to it. U+2019 is 8217, hence 008217 and the blanks before the s.
    EXPECT_EQ(ConvertStringToUniCodeRTF(U(u"it\u2019s")), QStringLiteral("it\\u008217  s"));
    EXPECT_EQ(ConvertStringToUniCodeRTF(U(u"\u00E9")), QStringLiteral("\\u000233  "));
}

TEST(RtfEscapes, RoundTripOverTheKingJamesTextWithGreekAndHebrew)
{
    QStringList lines = KyvTest::KjvVerses();
    ASSERT_EQ(lines.size(), 31102);
    lines.append(U(u"\u1F10\u03BD \u1F00\u03C1\u03C7\u1FC7 \u1F26\u03BD \u1F41 \u03BB\u03CC\u03B3\u03BF\u03C2"));
    lines.append(U(u"\u05D1\u05BC\u05B0\u05E8\u05B5\u05D0\u05E9\u05B4\u05C1\u05D9\u05EA \u05D1\u05BC\u05B8\u05E8\u05B8\u05D0"));
    lines.append(U(u"\u201CIn the beginning\u201D \u2014 \u03B8\u03B5\u03CC\u03C2 and \u05D0\u05DC\u05D4\u05D9\u05DD\u2026"));
    // The step reaches 321 lines, the last at index 31040, so the three Greek and Hebrew lines
    // appended from index 31102 on keep their text as written.
    for (int i = 0; i < lines.size(); i += 97)
        lines[i] = ExtendedAnsiToUnicode(lines[i]); // typographic quotes and dashes on some verses
    int failures = 0;
    for (const QString &line : lines) {
        const QString encoded = ConvertStringToUniCodeRTF(line);
        for (QChar c : encoded)
            ASSERT_LT(c.unicode(), 128);
        // The count rises on each mismatch, but only the first four are printed; the total is
        // still checked after the loop.
        if (ConvertUniCodeRTFToString(encoded) != line && ++failures < 5)
            ADD_FAILURE() << line.toStdString();
    }
    EXPECT_EQ(failures, 0);
}

// Decoding is a single pass whose result may itself look like an escape: 92 is the backslash, so
// the text left after it reads as an escape for 65. Decoding that result again would turn it into
// the letter A.
TEST(RtfEscapes, DecodingEdgeCases)
{
    // An escaped literal stays as written.
    EXPECT_EQ(ConvertUniCodeRTFToString(QStringLiteral("a !!\\u0 b \\u000065  c")), QStringLiteral("a !!\\u0 b Ac"));
    // Letters in the number decode to "?" and are reported.
    {
        Platform::TScopedScriptedDialogs dialogs;
        EXPECT_EQ(ConvertUniCodeRTFToString(QStringLiteral("x\\u0ab123  y")), QStringLiteral("x?y"));
        // The size is asserted because the next line indexes the first dialog, which wouldn't
        // exist if nothing had been reported.
        ASSERT_EQ(dialogs->Shown().size(), 1);
        EXPECT_EQ(dialogs->Shown()[0].Text,
                  QStringLiteral("Unicode.ConvertUniCodeRTFToString Invalid Encoding <\\u0ab123  >  for <x\\u0ab123  y>"));
    }
    // A decoded backslash does not start a new escape.
    EXPECT_EQ(ConvertUniCodeRTFToString(QStringLiteral("\\u000092  u000065  ")), QStringLiteral("\\u000065  "));
    auto lines = MakeList({U(u"\u00E9"), QStringLiteral("x")});
    ConvertStringsToUniCodeRTF(*lines);
    EXPECT_EQ((*lines)[0], QStringLiteral("\\u000233  "));
    ConvertUniCodeRTFToStrings(*lines);
    EXPECT_EQ((*lines)[0], U(u"\u00E9"));
}

TEST(RtfEscapes, PlainTextFromRtf)
{
    const QString rtf = QStringLiteral(
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss\\fprq2 Arial;}}\r\n"
        "\\viewkind4\\uc1\\pard\\f0\\fs20\r\n"
        "\r\n"
        "In the \\i1 beginning\\i0  God\\par \r\n"
        "created \\u008217  s heaven\\par\\par \\{braces\\}}\r\n");
    // Line ends come from the par control words, not from the raw line breaks in the source.
    // Italics turn into square brackets. One blank after a control word only ends it, so the two
    // blanks after i0 leave one before God.
    EXPECT_EQ(ExtractPlainTextFromRTF(rtf), U(u"In the [beginning] God\r\ncreated \u2019s heaven\r\n\r\n{braces}"));
}

TEST(HtmlReferences, EncodeAndDecode)
{
    EXPECT_EQ(ConvertStringToUniCodeHTML(QStringLiteral("plain")), QStringLiteral("plain"));
    EXPECT_EQ(ConvertStringToUniCodeHTML(U(u"a\u00E9\tb")), QStringLiteral("a&#233;&#9;b"));
    EXPECT_EQ(HtmlMetaCharacterToUnicode(QStringLiteral("&#65;")), QChar(u'A'));
    EXPECT_EQ(HtmlMetaCharacterToUnicode(QStringLiteral("&#x41;")), QChar(u'A'));
    // U+FFFF, which is no character, signals failure: for 70000, above the 16-bit limit of 65535,
    // for a bad hex digit, a negative number and a named reference.
    EXPECT_EQ(HtmlMetaCharacterToUnicode(QStringLiteral("&#70000;")), QChar(0xFFFF));
    EXPECT_EQ(HtmlMetaCharacterToUnicode(QStringLiteral("&#x12G;")), QChar(0xFFFF));
    EXPECT_EQ(HtmlMetaCharacterToUnicode(QStringLiteral("&#-5;")), QChar(0xFFFF));
    EXPECT_EQ(HtmlMetaCharacterToUnicode(QStringLiteral("&amp;")), QChar(0xFFFF));
    EXPECT_EQ(ConvertStringHTMLCodesToUniCode(QStringLiteral("x&#233;y&#x2019;z"), 1), U(u"x\u00E9y\u2019z"));
    {
        Platform::TScopedScriptedDialogs dialogs;
        // A reference without its semicolon loses the ampersand and keeps the rest. The second
        // argument only shows up in the message, as the place after "at".
        EXPECT_EQ(ConvertStringHTMLCodesToUniCode(QStringLiteral("bad &#12 end"), 7), QStringLiteral("bad #12 end"));
        ASSERT_EQ(dialogs->Shown().size(), 1);
        EXPECT_EQ(dialogs->Shown()[0].Text,
                  QStringLiteral("Unicode.ConvertStringHTMLCodesToUniCode: Improperly coded HTML character <bad &#12 end> at 7"));
    }
    auto lines = MakeList({U(u"\u00E9")});
    ConvertStringsToUniCodeHTML(*lines);
    EXPECT_EQ((*lines)[0], QStringLiteral("&#233;"));
    ConvertStringsHTMLCodesToUniCode(*lines);
    EXPECT_EQ((*lines)[0], U(u"\u00E9"));
}

TEST(TextTables, FindAndConvert)
{
    // Two borders with no row between them don't count as a table.
    auto two = MakeList({QStringLiteral("+==+"), QStringLiteral("+==+")});
    int first = 0, last = 0;
    EXPECT_FALSE(FindTable(*two, u'=', first, last));

    auto lines = MakeList({QStringLiteral("text"), QStringLiteral("  +===+===+"), QStringLiteral("  | a | b |"),
                           QStringLiteral("  +===+===+"), QString(), QStringLiteral("after")});
    first = 0;
    ASSERT_TRUE(FindTable(*lines, u'=', first, last));
    // On success both variables hold 0-based line indices, of the top and the bottom border.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 3);
    EXPECT_TRUE(ConvertTablesToEditorFormat(*lines));
    EXPECT_EQ((*lines)[1], QStringLiteral("  +---+---+"));
    EXPECT_EQ((*lines)[2], QStringLiteral("  | a | b |"));
    // The result tells whether anything changed: the borders already use hyphens, so a second call
    // finds no table to convert.
    EXPECT_FALSE(ConvertTablesToEditorFormat(*lines));
    EXPECT_TRUE(ConvertTablesToInternalFormat(*lines));
    EXPECT_EQ((*lines)[3], QStringLiteral("  +===+===+"));

    EXPECT_TRUE(ConvertTableToRTFUnicode(*lines));
    // Each sign is replaced by one box character, so columns keep their width. The plus becomes a
    // corner or a junction by its place: the top border points down, the bottom one up.
    EXPECT_EQ((*lines)[1], U(u"  \u250C\u2500\u2500\u2500\u252C\u2500\u2500\u2500\u2510"));
    EXPECT_EQ((*lines)[2], U(u"  \u2502 a \u2502 b \u2502"));
    EXPECT_EQ((*lines)[3], U(u"  \u2514\u2500\u2500\u2500\u2534\u2500\u2500\u2500\u2518"));
    EXPECT_EQ((*lines)[5], QStringLiteral("after"));
}

TEST(TextTables, OneLine)
{
    QString result;
    ConvertTableLineToRtfUnicode(QStringLiteral(" +==+==+ tail"), 8, 6, result, 7);
    // A border inside the table gets junctions open to both sides. The text after the right edge
    // is cut off.
    EXPECT_EQ(result, U(u" \u251C\u2500\u2500\u253C\u2500\u2500\u2524"));
    ConvertTableLineToRtfUnicode(QStringLiteral("   no border"), 8, 6, result, 7);
    EXPECT_EQ(result, QStringLiteral("   "));
}

TEST(Quotes, NestedQuotes)
{
    auto lines = MakeList({U(u"He said, \u201C\"Go,\" she said\u201D."), U(u"\u201CNone\u201D")});
    int count = -1;
    EXPECT_TRUE(ConvertToUnicodeQuotes(*lines, count));
    EXPECT_EQ(count, 1);
    EXPECT_EQ((*lines)[0], U(u"He said, \u201C\u2018Go,\u2019 she said\u201D."));

    auto closing = MakeList({U(u"He said \u201Cshe said \"go\"\u201D then")});
    EXPECT_TRUE(ConvertToUnicodeQuotes(*closing, count));
    EXPECT_EQ(count, 1);
    EXPECT_EQ((*closing)[0], U(u"He said \u201Cshe said \u2018go\u2019\u201D then"));
    // The scan runs from the second to the second-last character.
    auto edges = MakeList({U(u"\u201Cshe said \"go\"\u201D")});
    // Success doesn't mean that a quote was changed: the curly pair stands on the first and last
    // characters, outside the scan, so the count is 0.
    EXPECT_TRUE(ConvertToUnicodeQuotes(*edges, count));
    EXPECT_EQ(count, 0);

    auto unbalanced = MakeList({U(u"\u201C\"x\" \u201C")});
    // On failure the line is left exactly as it was, with no half-converted pair.
    EXPECT_FALSE(ConvertToUnicodeQuotes(*unbalanced, count));
    EXPECT_EQ(count, 0);
    EXPECT_EQ((*unbalanced)[0], U(u"\u201C\"x\" \u201C"));

    auto partnerless = MakeList({U(u"a \u201C\"x\u201D")});
    EXPECT_FALSE(ConvertToUnicodeQuotes(*partnerless, count));
    EXPECT_EQ((*partnerless)[0], U(u"a \u201C\"x\u201D"));

    auto straightOnly = MakeList({QStringLiteral("\"plain\"")});
    EXPECT_TRUE(ConvertToUnicodeQuotes(*straightOnly, count));
    EXPECT_EQ((*straightOnly)[0], QStringLiteral("\"plain\""));
}

TEST(Quotes, DeleteAndRemove)
{
    // Curly quotes are deleted here, while dash, bullet, hyphen and straight quote become blanks.
    // RemoveQuotes below turns quotes into blanks too and shrinks each run of blanks to one.
    EXPECT_EQ(DeleteUnicodeQuotes(U(u"\u201Ca\u2014b\u201D \u2018c\u2019 \u2022d-e\"")), QStringLiteral("a b c  d e "));
    EXPECT_EQ(RemoveQuotes(U(u"\u201Ca\u201D  \"b\" \u2018c\u2019")), QStringLiteral(" a b c "));
}

TEST(Punctuation, EnglishQuotationRules)
{
    // Comma and period move inside the closing quote, colon and semicolon outside it. The
    // semicolon of a backslash code further down is no punctuation and must not move.
    EXPECT_EQ(StandardEnglishPunctuation(U(u"\"word\", and \u201Cthis\u201D. Then: \u201Cthat\u201D; ok")),
              U(u"\"word,\" and \u201Cthis.\u201D Then: \u201Cthat\u201D; ok"));
    EXPECT_EQ(StandardEnglishPunctuation(U(u"say:\u201D x;\u2019")), U(u"say\u201D: x\u2019;"));
    EXPECT_EQ(StandardEnglishPunctuation(QStringLiteral("a\\;\"")), QStringLiteral("a\\;\""));
    Services::Common.VerseStyle.Set([] { return vsFrench; });
    EXPECT_EQ(StandardEnglishPunctuation(U(u"\u201Cthis\u201D.")), U(u"\u201Cthis\u201D."));
    Services::Common.VerseStyle.Reset();
    EXPECT_EQ(SpacerBeforeItalics(), QChar(0x2009));
}

TEST(Punctuation, SpacesAroundDashesAndEllipses)
{
    Services::Shell.OptLanguage.Set([] { return QStringLiteral("eng"); });
    EXPECT_FALSE(IsSpaceAroundLongDash());
    EXPECT_EQ(UnicodeInsertPunctuationSpaces(U(u"a\u2014b")), U(u"a\u2014b"));
    EXPECT_EQ(UnicodeInsertPunctuationSpaces(U(u"a\u2026b")), U(u"a \u2026 b"));
    // A no-break space after the ellipsis counts as spacing already set, so nothing is added on
    // either side.
    EXPECT_EQ(UnicodeInsertPunctuationSpaces(U(u"a\u2026\u00A0b")), U(u"a\u2026\u00A0b"));
    Services::Shell.OptLanguage.Set([] { return QStringLiteral("GER"); });
    EXPECT_FALSE(IsSpaceAroundLongDash());
    Services::Shell.OptLanguage.Set([] { return QStringLiteral("Fre"); });
    EXPECT_TRUE(IsSpaceAroundLongDash());
    EXPECT_EQ(UnicodeInsertPunctuationSpaces(U(u"a \u2014 b")), U(u"a \u2014 b"));
    // A run of dashes is spaced as one sign, with no blank between its members.
    EXPECT_EQ(UnicodeInsertPunctuationSpaces(U(u"a\u2014\u2014b")), U(u"a \u2014\u2014 b"));
    EXPECT_EQ(UnicodeInsertPunctuationSpaces(U(u"a\u2026\u2026b")), U(u"a \u2026\u2026 b"));
    auto lines = MakeList({U(u"x\u2014y")});
    UnicodeInsertPunctuationSpaces(*lines);
    EXPECT_EQ((*lines)[0], U(u"x \u2014 y"));
    Services::Shell.OptLanguage.Reset();
}

TEST(SortOrder, SuperscriptLettersTradePlacesWithTheirSortKeys)
{
    EXPECT_EQ(UnicodeSuperscriptSortOrder(QString(QChar(0xFF41))), U(u"\u1D43"));
    EXPECT_EQ(UnicodeSuperscriptSortOrder(QString(QChar(0xFF72))), U(u"\u1D42"));
    EXPECT_EQ(UnicodeSuperscriptSortOrder(U(u"\u1D43")), QString(QChar(0xFF41)));
    const QString text = U(u"word\u1D43 \u1D2C x\uFF10\uFF73");
    // Letters and keys are swapped, so applying the function twice restores the text. U+FF73, one
    // past the key U+FF72, stays as it is.
    EXPECT_EQ(UnicodeSuperscriptSortOrder(UnicodeSuperscriptSortOrder(text)), text);
    EXPECT_EQ(UnicodeSuperscriptSortOrder(U(u"\uFF10\uFF73")), U(u"\uFF10\uFF73"));
}

TEST(CharacterChecks, MarkAndMap)
{
    auto lines = MakeList({QStringLiteral("a\tb"), QString(), QStringLiteral("c\x7f"), QString()});
    MarkInvalidCharacters(*lines);
    // An empty line is marked too, except when it is the last one.
    EXPECT_EQ(lines->ToQStringList(), (QStringList{U(u"a\u00BFb"), U(u"\u00BF"), U(u"c\u00BF"), QString()}));

    auto text = MakeList({U(u"\u00E9a\u00E9"), U(u"\t\u2019")});
    QString map;
    BuildUnicodeCharacterMap(*text, map);
    // Entries come in code order, each with the character, its decimal code and its count. The
    // letter a is not listed, but the tab is.
    EXPECT_EQ(map, U(u" \t 9 #=1 \u00E9 233 #=2 \u2019 8217 #=1"));
    BuildUnicodeCharacterMap(*MakeList({QStringLiteral("ascii")}), map);
    EXPECT_TRUE(map.isEmpty());
}

} // namespace UniCodeMarkupTestUnit
