/*
 * Checks RTF tokenizing, control-word matching, the colour and font table readers, and the helpers
 * for text, fonts and paragraph numbers, against literal expected values. Text positions are
 * 1-based, while Qt's indexOf is 0-based, hence the + 1 in many expectations. GetToken and
 * LoadColourTable move the caller's position, and LoadFontTable carries its flag and lists from
 * one call to the next, so the order of calls within a test matters.
 */
#include "textwin/PrntRTF.h"
#include "textwin/RichBoxTypes.h"

#include <gtest/gtest.h>

using namespace PrntRTF;

namespace {

// Collects tokens until GetToken returns an empty one, its sign for the end of the text. The loop
// relies on the position moving forward with each non-empty token.
QStringList Tokens(const QString &text)
{
    QStringList tokens;
    int position = 1;
    QString token;
    for (;;) {
        GetToken(text, position, token);
        if (token.isEmpty())
            return tokens;
        tokens << token;
    }
}

} // namespace

TEST(PrntRTF, ControlWordsMatchByPrefixInTableOrder)
{
    struct Case { const char *token; TRTFNames word; int argument; };
    const Case cases[] = {
        {"\\b", rtfBold, 0},          {"\\b1", rtfBold, 1},         {"\\b0", rtfBold, 0},
        {"\\fs24", rtfFontSize, 24},  {"\\f10", rtfFont, 10},       {"\\fonttbl", rtfFontTable, 0},
        {"\\fi-360", rtfFirstIndent, -360}, {"\\li360", rtfLeftIndent, 360},
        {"\\pard", rtfParagraphDefaults, 0}, {"\\par", rtfParagraph, 0}, {"\\page", rtfPage, 0},
        {"\\rtf1", rtfRtf, 1},        {"\\ansicpg1252", rtfAnsi, 0}, {"\\cf17", rtfColour, 17},
        {"\\colortbl;", rtfColourTable, 0}, {"\\u000233", rtfUnicode, 233}, {"\\ul1", rtfUnderline, 1},
        {"\\slmult1", rtfLineMultiple, 0}, {"\\sl192", rtfLineSpacing, 192}, {"\\qc", rtfCentre, 0},
        {"\\qr", rtfRight, 0},        {"\\{", rtfOpenBrace, 0},     {"\\}", rtfCloseBrace, 0},
        {"\\plain", rtfPlain, 0},     {"\\i1", rtfItalic, 1},       {"\\ri0", rtfRightIndent, 0},
        {"\\xyz", rtfUnknown, 0},     {"\\b12x", rtfBold, 0},
    };
    for (const Case &c : cases) {
        // No case expects -99, so a match that leaves the argument unset fails, even for an
        // unknown word.
        int argument = -99;
        EXPECT_EQ(MatchControlWord(QString::fromUtf8(c.token), argument), c.word) << c.token;
        EXPECT_EQ(argument, c.argument) << c.token;
    }
}

TEST(PrntRTF, GetTokenSplitsAtDelimiters)
{
    EXPECT_EQ(Tokens("abc def"), QStringList({"abc", " ", "def"}));
    // The blank after a control word belongs to it; braces are no delimiters.
    EXPECT_EQ(Tokens("\\b1 bold\\b0 x"), QStringList({"\\b1", "bold", "\\b0", "x"}));
    // The brace is a token here only because the backslash after it ends it.
    EXPECT_EQ(Tokens("{\\rtf\\ansi"), QStringList({"{", "\\rtf", "\\ansi"}));
    EXPECT_EQ(Tokens("a}b"), QStringList({"a}b"}));
    // "\{" keeps the blank that follows it.
    EXPECT_EQ(Tokens("\\{ x"), QStringList({"\\{", " ", "x"}));
    // CR LF after a control word goes with it.
    EXPECT_EQ(Tokens("\\par\r\nx"), QStringList({"\\par", "x"}));
    // After plain text CR and LF come out as separate tokens, unlike after a control word.
    EXPECT_EQ(Tokens("a\r\nb"), QStringList({"a", "\r", "\n", "b"}));
    // Markers are one-character tokens and delimit text.
    const QString marked = QString("x") + QChar(MarkerVerseNumber) + "16" + QChar(MarkerVerseNumber) + " y";
    EXPECT_EQ(Tokens(marked), QStringList({"x", QString(QChar(MarkerVerseNumber)), "16",
                                           QString(QChar(MarkerVerseNumber)), " ", "y"}));
    // A zero-width space ends a token but is taken by the next one.
    EXPECT_EQ(Tokens(QString("ab") + QChar(0x200B) + "cd"), QStringList({"ab", QChar(0x200B) + QString("cd")}));
}

TEST(PrntRTF, EscapedBackslashBecomesOneBackslashToken)
{
    // Each backslash of the pair is replaced by one character, so the text keeps its length.
    const QString work = ProtectEscapedBackslashes("a\\\\b");
    EXPECT_EQ(work, QString("a") + QChar(4) + QChar(4) + "b");
    // The first EscapedBackslash is skipped after "a"; the second starts the next token.
    EXPECT_EQ(Tokens(work), QStringList({"a", QChar(4) + QString("b")}));
}

TEST(PrntRTF, GetTokenAtEndLeavesPositionAlone)
{
    // Position 4 is one past the end of "abc".
    int position = 4;
    QString token = "x";
    GetToken("abc", position, token);
    EXPECT_TRUE(token.isEmpty());
    EXPECT_EQ(position, 4);
}

TEST(PrntRTF, LoadColourTableReadsTriples)
{
    const QString text = "{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;\\red1\\green2\\blue3;}";
    // Position 2 is the backslash of "\colortbl", just after the brace.
    int position = 2;
    QVector<TColor> table;
    LoadColourTable(text, 2, position, table);
    ASSERT_EQ(table.size(), 4);
    // The semicolon straight after "\colortbl" makes entry 0, so the first written triple lands at
    // index 1.
    EXPECT_EQ(table[0], 0u);
    EXPECT_EQ(table[1], 0u);
    EXPECT_EQ(table[2], RGBColour(255, 0, 0));
    EXPECT_EQ(table[3], RGBColour(1, 2, 3));
    EXPECT_EQ(position, text.size() + 1);
}

TEST(PrntRTF, LoadColourTableStopsAtFontTableAndAtDamage)
{
    const QString text = "{\\colortbl;\\red9\\green8\\blue7;}{\\fonttbl{\\f1 X;}}";
    int position = 2;
    QVector<TColor> table;
    LoadColourTable(text, 2, position, table);
    ASSERT_EQ(table.size(), 2);
    EXPECT_EQ(table[1], RGBColour(9, 8, 7));
    // Stopping on the font table's word lets the next read begin with it.
    EXPECT_EQ(position, text.indexOf("\\fonttbl") + 1);

    QVector<TColor> damaged;
    LoadColourTable("{\\colortbl;\\red1\\green2\\blue3;\\redX\\green0\\blue0;}", 2, position, damaged);
    // Reading ends at "\redX", but entry 0 and the complete triple before it are kept.
    EXPECT_EQ(damaged.size(), 2);
}

// A colour table after a font table reads on to the end (or to a later font
// table) and never sends the reader back to the earlier one.
TEST(PrntRTF, AColourTableAfterAFontTableMovesOn)
{
    const QString text = "{\\fonttbl{\\f1 X;}}{\\colortbl;\\red9\\green8\\blue7;}";
    const int tokenStart = int(text.indexOf("\\colortbl")) + 1;
    int position = tokenStart;
    QVector<TColor> table;
    LoadColourTable(text, tokenStart, position, table);
    ASSERT_EQ(table.size(), 2);
    EXPECT_EQ(table[1], RGBColour(9, 8, 7));
    EXPECT_EQ(position, text.size() + 1);

    const QString twice = text + "{\\fonttbl{\\f2 Y;}}";
    position = tokenStart;
    LoadColourTable(twice, tokenStart, position, table);
    // The text holds two font tables, so lastIndexOf picks the one after the colours.
    EXPECT_EQ(position, twice.lastIndexOf("\\fonttbl") + 1);
}

TEST(PrntRTF, LoadFontTableReadsOnePiece)
{
    QStringList names;
    QVector<int> charSets;
    bool inTable = true;
    LoadFontTable("{\\f2\\fswiss\\fprq2\\fcharset177 DejaVu Sans;}", inTable, names, charSets);
    // The font number is the list index, so "\f2" grows the list to three and unused slots get
    // character set 1.
    ASSERT_EQ(names.size(), 3);
    EXPECT_EQ(names[2], "DejaVu Sans");
    EXPECT_EQ(charSets[2], 177);
    EXPECT_EQ(charSets[0], 1);
    EXPECT_TRUE(inTable);
    LoadFontTable("{\\f10\\fnil\\fprq2 Ezra SIL;}}", inTable, names, charSets);
    EXPECT_EQ(names.size(), 11);
    EXPECT_EQ(names[10], "Ezra SIL");
    // One closing brace ends a font entry; the second ends the table and clears the flag.
    EXPECT_FALSE(inTable);
    // No font number: nothing changes.
    LoadFontTable("{\\fswiss Nothing;}", inTable, names, charSets);
    EXPECT_EQ(names.size(), 11);
}

TEST(RichBoxTypes, MarkersAndTextHelpers)
{
    EXPECT_TRUE(IsControlCharacter(QChar(0xFF40)));
    EXPECT_TRUE(IsControlCharacter(QChar(0xFF44)));
    EXPECT_FALSE(IsControlCharacter(QChar(0xFF45)));
    // Blanks at the end go along with the markers.
    EXPECT_EQ(RemoveControlCharactersFromText(QChar(0xFF43) + QString("16") + QChar(0xFF43) + " x  "), "16 x");
    EXPECT_EQ(FixHyperlinkPath("a \\b \\c"), "a\\b\\c");
    QStringList lines = {"caf\\u000233  x", "!!\\u000233  kept"};
    PrepareStringForRichTextBox(lines);
    EXPECT_EQ(lines[0], QString("caf") + QChar(0xE9) + "x");
    EXPECT_EQ(lines[1], "!!\\u000233  kept");
}

TEST(RichBoxTypes, FontCompareIgnoresNameCase)
{
    TFontControl a{"DejaVu Sans", {fsBold}, 12, 0};
    TFontControl b{"dejavu sans", {fsBold}, 12, 0};
    EXPECT_TRUE(FontCompare(a, b));
    // Only the size differs now, so the names' case cannot explain the result.
    b.Size = 13;
    EXPECT_FALSE(FontCompare(a, b));
}

TEST(RichBoxTypes, ParagraphNumberingWithTwoVersionsPerVerse)
{
    using namespace ParagraphNumbering;
    EXPECT_EQ(InternalParagraphsPerExternalParagraph(1), 1);
    EXPECT_EQ(InternalParagraphsPerExternalParagraph(2), 3);
    EXPECT_EQ(ExternalTextRowToLineParagraphNo(1, 2), 1);
    EXPECT_EQ(ExternalTextRowToLineParagraphNo(2, 2), 1);
    // With two versions, rows 1 and 2 share the group at paragraph 1; row 3 opens the next, three
    // paragraphs on, at 1 + 3 = 4.
    EXPECT_EQ(ExternalTextRowToLineParagraphNo(3, 2), 4);
    EXPECT_EQ(ExternalTextRowToLineParagraphNo(4, 2), 4);
    EXPECT_EQ(ParagraphNoToExternalParagraphNo(1, 2, 100), 100);
    // The last argument is the number of the first external paragraph: (4 - 1) / 3 = 1 group
    // further gives 101, and the call below reverses it.
    EXPECT_EQ(ParagraphNoToExternalParagraphNo(4, 2, 100), 101);
    EXPECT_EQ(ExternalParagraphNoToParagraphNo(101, 2, 100), 4);
}
