// The small fixes of built text.
#include "VerseTextFixture.h"

namespace {
// The mark character that stands before the digits of a Strong's number inside its angle brackets.
const QString D(QChar(0xFF44));
}

TEST(VerseTextFixesTest, ItalicCodesMoveToWordBoundaries)
{
    struct TCase {
        QString in, out;
    };
    // A code inside a word moves outward: an opening one back to the word's start, a closing one
    // on to the next blank. In the fourth case the closing code even passes the whole "\\d\\" run.
    // Codes already at word edges stay.
    const QList<TCase> cases{
        {"the wo\\@rd\\@ x", "the \\@word\\@ x"},
        {"\\@word\\@s rest", "\\@words\\@ rest"},
        {"\\@one\\@ \\@two\\@", "\\@one\\@ \\@two\\@"},
        {"a \\@b c\\@\\\\d\\\\ e", "a \\@b c\\\\d\\\\\\@ e"},
        {"no codes", "no codes"},
    };
    for (const TCase &t : cases)
        EXPECT_EQ(DLLVTxt::FormatItalics(t.in), t.out) << t.in.toStdString();
}

TEST(VerseTextFixesTest, StrongsNumbersInSmallTitlesLoseTheirOwnSmallCodes)
{
    // The title is already inside one pair of small codes, so the number's own pair would switch
    // small off and on again; only that inner pair goes.
    EXPECT_EQ(DLLVTxt::FormatStrongsNumbersInPsalmTitles("\\!A Psalm \\!<" + D + "04210>\\! of David\\!"),
              "\\!A Psalm <" + D + "04210> of David\\!");
    const QString plain = "God\\!<" + D + "0430>\\! said";
    EXPECT_EQ(DLLVTxt::FormatStrongsNumbersInPsalmTitles(plain), plain);
}

TEST(VerseTextFixesTest, PoetryLinesLoseTheBlanksAfterTheFirstSmallCode)
{
    // A "«q»" before the code keeps the blanks, one after it does not.
    EXPECT_EQ(DLLVTxt::FixPoetryVerseDisplay("||\\!   1\\! text"), "||\\!1\\! text");
    EXPECT_EQ(DLLVTxt::FixPoetryVerseDisplay("«q» \\!   1\\!"), "«q» \\!   1\\!");
    EXPECT_EQ(DLLVTxt::FixPoetryVerseDisplay("\\!   1 «q»"), "\\!1 «q»");
}

TEST_F(VerseTextTest, ParagraphModeWithoutAMapStartsEveryVerse)
{
    AddCoded(Coded({{"x"}, {"y"}}));
    ASSERT_TRUE(DLLCalls::SetMdsPtr(VSN, 0, {}, 0));
    EXPECT_TRUE(DLLVTxt::IsNewParagraph(VSN, 1));
    // "\li360" turns into four blanks, while a run of four inside a line shrinks to two.
    EXPECT_EQ(DLLVTxt::ConvertToParagraphMode("\\li360 abc\\par ", 1, true), "    abc\\par ");
    EXPECT_EQ(DLLVTxt::ConvertToParagraphMode("a    b", 1, false), "    a  b\r\n");
}

TEST_F(VerseTextTest, WordsWithoutBlanksUseZeroWidthSpaces)
{
    auto source = Coded({{"a", "b"}});
    source.Adjust = [](TDBControl &v) { v.SetNoSpacesBetweenWordsFlg(true); };
    AddCoded(source);
    ASSERT_TRUE(DLLCalls::SetMdsPtr(VSN, 0, {}, 0));
    EXPECT_EQ(DLLVTxt::FixNoSpacesInBibleText("a-b"), "a" + QString(QChar(0x200B)) + "b");
}
