// The internal format characters, the style word and the markup conversion.
#include "lite/data/core/DBGlobal.h"
#include "lite/data/core/Global.h"
#include "lite/data/core/IOLib.h"
#include "lite/tests/LiteTestSupport.h"

namespace {

TEST(FormatCodesTest, MarkupBecomesFormatCodes)
{
    // The position of a character in this string gives its code: index p maps to 0xFF47 + p, so
    // '&' (0) becomes 0xFF47 and '~' (4) becomes 0xFF4B. The loop bound 14 is the string's length
    // and must grow with it.
    const char markup[] = "&+=-~^;.!$\\_%@";
    for (int p = 0; p < 14; ++p) {
        const QString source = QStringLiteral("a\\") + QLatin1Char(markup[p]) + QStringLiteral("b");
        EXPECT_EQ(DBGlobal::ConvertMarkup(source), QStringLiteral("a") + QChar(char16_t(0xFF47 + p)) + "b") << markup[p];
    }
    EXPECT_EQ(DBGlobal::ConvertMarkup(QStringLiteral("\\~")), QString(QChar(Global::FC::Greek)));
    // A backslash before a character outside the set, or at the end of the text, stays as it is.
    EXPECT_EQ(DBGlobal::ConvertMarkup(QStringLiteral("\\#")), QStringLiteral("\\#"));
    EXPECT_EQ(DBGlobal::ConvertMarkup(QStringLiteral("end\\")), QStringLiteral("end\\"));
}

TEST(FormatCodesTest, NamesOfCodesAndStyles)
{
    // Codes count from 0xFF40. One without a name shows its decimal distance from there: 0xFF59
    // gives 25 and 0xFFFF gives 191.
    EXPECT_EQ(Global::FormatCodeToString(QChar(0xFF40)), QStringLiteral("<UndefinedParagraph>"));
    EXPECT_EQ(Global::FormatCodeToString(QChar(0xFF47)), QStringLiteral("<NewLine>"));
    EXPECT_EQ(Global::FormatCodeToString(QChar(0xFF58)), QStringLiteral("<StrongsNumbers>"));
    EXPECT_EQ(Global::FormatCodeToString(QChar(0xFF59)), QStringLiteral("<?25?>"));
    EXPECT_EQ(Global::FormatCodeToString(QChar(0xFFFF)), QStringLiteral("<?191?>"));

    struct Case {
        quint16 style;
        const char *text;
    };
    // Names come in a fixed order, joined by blanks. 0x4008 has bits set but yields "Default",
    // just as 0 does.
    const Case cases[] = {{0x0C01, "Greek Italic Bold"}, {0x1000, "VerseHighlight"}, {0, "Default"},
                          {0x4008, "Default"},          {0x2102, "Hebrew KyvBoldUnderline StrongsNumbers"}};
    for (const Case &c : cases)
        EXPECT_EQ(Global::FCFontStyleToString(c.style), QLatin1String(c.text)) << c.style;
    EXPECT_EQ(Global::FCFontStyleToString(QChar(0x0400)), QStringLiteral("Italic"));
    EXPECT_TRUE(Global::FontStyleTest(0x0C01, Global::FS::Bold));
    EXPECT_FALSE(Global::FontStyleTest(0x0C01, Global::FS::Hebrew));
    EXPECT_TRUE(Global::IsFormatCode(QChar(0xFF41)));
    EXPECT_FALSE(Global::IsFormatCode(QChar(0xFF3F)));
}

// Fullwidth Latin letters of real CJK text must not act as format codes.
TEST(FormatCodesTest, FullwidthFormsInTextBecomeTheirPlainCharacters)
{
    // Folding starts at 0xFF40, so 0xFF21 stays fullwidth, while 0xFF71 becomes the ordinary
    // katakana 0x30A2.
    const QString cjk = QStringLiteral("漢字") + QChar(0xFF41) + QChar(0xFF47) + QChar(0xFF58) + QChar(0xFF40) +
                        QChar(0xFF5A) + QChar(0xFF71) + QChar(0xFF21);
    EXPECT_EQ(Global::FoldFormatRange(cjk), QStringLiteral("漢字agx`z") + QChar(0x30A2) + QChar(0xFF21));
    EXPECT_EQ(Global::FoldFormatRange(QStringLiteral("plain")), QStringLiteral("plain"));

    // Where file text enters the reader.
    const QString dir = LiteTest::ScratchDir();
    // The fullwidth g is 0xFF47, the same value as the line-end code. Unless loading folds it
    // first, it would read as a line break.
    ASSERT_TRUE(LiteTest::WriteAll(dir + "/cjk.txt", (QStringLiteral("ｇｏ") + "\r\nx").toUtf8()));
    QString text;
    ASSERT_TRUE(IOLib::LoadFromFile(dir + "/cjk.txt", text));
    EXPECT_EQ(text, QStringLiteral("go") + QChar(Global::FC::NewLine) + "x");
}

} // namespace
