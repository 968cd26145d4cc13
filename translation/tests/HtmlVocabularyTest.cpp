// The line vocabulary of the translation tools: separators, item lines, HTML
// command and text lines, escapes, caption limits and the letter test.
#include "translation/GoogleHTMLTranslateFormatter.h"
#include "translation/GoogleHtmlTextConversionRtns.h"
#include "translation/GoogleToolKit.h"
#include "translation/LanguageTranslationTool.h"
#include "translation/PrepareWebPagesForTranslation.h"

#include <gtest/gtest.h>

using namespace GoogleHTMLTranslateFormatter;

namespace {

// Feeds short literal lines to the line tests and builders of the translation tools and compares
// the answers, without a fixture or files. Bare is the one value the tests share: the separator
// put together by hand, so that the program's own separator is measured against an independent
// copy. Where a function fills an argument, the test often gives it an old value first to show
// that it is overwritten. The functions build on the same few line forms, such as "<p> 7", "</p>
// 7" and the separator with a number.
const QString Bare = QStringLiteral("!!{") + QString(19, QChar(0x2014)) + QStringLiteral("}");

TEST(TranslationItemLines, SeparatorIsRecognisedByItsFirst23Characters)
{
    EXPECT_EQ(GoogleToolKit::BareSeparator(), Bare);
    // 3 characters in front, 19 dashes and the closing brace. What follows these 23, such as an
    // item number or a time stamp, plays no part in recognising the line.
    EXPECT_EQ(Bare.size(), 23);
    EXPECT_TRUE(GoogleToolKit::IsEnglishTargetLanguageTextSeparator(Bare));
    // The comparison starts at the first character, so one blank in front is enough to fail, and
    // so are 22 of the 23 characters.
    EXPECT_FALSE(GoogleToolKit::IsEnglishTargetLanguageTextSeparator(QLatin1Char(' ') + Bare));
    EXPECT_FALSE(GoogleToolKit::IsEnglishTargetLanguageTextSeparator(Bare.left(22)));
    EXPECT_EQ(BuildEnglishTargetLanguageTextSeparator(7), Bare + QStringLiteral(" 7"));
    EXPECT_EQ(BuildBeginTextTranslate(7), QStringLiteral("<p> 7"));
    EXPECT_EQ(BuildEndTextTranslate(7), QStringLiteral("</p> 7"));
    // A separator as it stands after an edit: the item number, then date and time, then a word.
    // The stamp has to be found between the other two.
    const QString line = BuildEnglishTargetLanguageTextSeparator(7) + QStringLiteral(" 2024/03/06 14:05 CmdNextClick");
    EXPECT_EQ(LanguageTranslationTool::GetTimeStampFromLanguageTextSeparator(line), QStringLiteral("2024/03/06 14:05"));
    EXPECT_EQ(LanguageTranslationTool::GetTimeStamp(QStringLiteral("2020/01/02 03:04")), QStringLiteral("2020/01/02 03:04"));
    // With no stamp given, only the length of the answer is checked: 10 for the date, a blank and
    // 5 for the time.
    EXPECT_EQ(LanguageTranslationTool::GetTimeStamp(QString()).size(), 16);
}

TEST(TranslationItemLines, ConversionNoteHasASeparatorLine)
{
    // One separator line anywhere in the note is enough; here it is the last of four. A note
    // without lines has none and is refused.
    EXPECT_TRUE(GoogleToolKit::IsLangaugeConversionNote(QStringList{"\\=", "<p> 1", "English", Bare}));
    EXPECT_FALSE(GoogleToolKit::IsLangaugeConversionNote(QStringList{}));
    EXPECT_FALSE(GoogleToolKit::IsLangaugeConversionNote(QStringList{"An ordinary note", " " + Bare}));
    TStringList lines;
    lines.SetLines({"<p> 3", Bare + " 3"});
    // The same test for a TStringList, this time with the item number behind the separator.
    EXPECT_TRUE(GoogleToolKit::IsLangaugeConversionNote(lines));
    // Three question marks in a row mark an error in a text. Two do not, so ordinary punctuation
    // passes.
    EXPECT_TRUE(IsErrorInText(QStringLiteral("El ??? texto")));
    EXPECT_FALSE(IsErrorInText(QStringLiteral("El texto??")));
}

TEST(TranslationItemLines, TextBoundsAndTheirMessages)
{
    using namespace LanguageTranslationTool;
    TStringList lines;
    lines.SetLines({"\\=", "<p> 1", "text", "</p> 1", "after"});
    EXPECT_EQ(StartOfText(lines), 1);
    EXPECT_EQ(EndOfText(lines), 3);
    int start = 0;
    int end = 0;
    // An empty answer means that both bounds were found; otherwise the answer is the message for
    // the user.
    EXPECT_EQ(GetHtmlTextBounds(lines, start, end, 16), QString());
    // Both bounds are missing here, but the message names the trailer, so that one is reported
    // first. The header is named in the next case, where the trailer is present.
    lines.SetLines({"\\=", "text"});
    EXPECT_EQ(StartOfText(lines), -1);
    EXPECT_EQ(GetHtmlTextBounds(lines, start, end, 16),
              QStringLiteral("Missing Paragraph Trailer \"</p>\" for note number: 16"));
    lines.SetLines({"\\=", "</p> 2"});
    EXPECT_EQ(GetHtmlTextBounds(lines, start, end, 17),
              QStringLiteral("Missing Paragraph Header \"<p>\" for note number: 17"));
    // The note number is part of the description, also for numbers without a name such as 12, so
    // an unknown note can still be found.
    EXPECT_EQ(NoteDescription(4), QStringLiteral("Form Values \u00AB4\u00BB"));
    EXPECT_EQ(NoteDescription(16), QStringLiteral("First Entry \u00AB16\u00BB"));
    EXPECT_EQ(NoteDescription(12), QStringLiteral("Unknown \u00AB12\u00BB"));
    EXPECT_EQ(NoteDescription(99998), QStringLiteral("Unknown \u00AB99998\u00BB"));
    EXPECT_TRUE(IsSkipNote(7));
    EXPECT_FALSE(IsSkipNote(5));
}

TEST(HtmlLineVocabulary, CommandAndTextLines)
{
    // The name is the expected answer of GetHTMLCommand: the command with its "<" and in its own
    // case, cut before the blank or ">" that follows.
    struct Case {
        QString line;
        bool command;
        QString name;
        bool paragraph;
    };
    // Command and paragraph are separate questions. " <p>" is no command because of the blank in
    // front, yet it begins a paragraph, while "<p" without its ">" is a command but no paragraph.
    // "<pre>" and "<param" share the first letters with "<p" and must not be taken for it.
    const Case cases[] = {
        {QString(), false, QString(), false},
        {QStringLiteral(" <p>"), false, QString(), true},
        {QStringLiteral("<span class=\"x\">Word</span>"), true, QStringLiteral("<span"), false},
        {QStringLiteral("</p>"), true, QStringLiteral("</p"), false},
        {QStringLiteral("<p> 12"), true, QStringLiteral("<p"), true},
        {QStringLiteral("Plain text"), false, QString(), false},
        // A paragraph with its attributes, as an office suite writes each
        // one, in either case, and one with its text on the line.
        {QStringLiteral("<p style=\"margin-bottom: 0.1in\">Word &lt;one&gt;</p>"), true, QStringLiteral("<p"), true},
        {QStringLiteral("<P CLASS=\"x\">"), true, QStringLiteral("<P"), true},
        {QStringLiteral("<p>Word</p>"), true, QStringLiteral("<p"), true},
        {QStringLiteral("<pre>"), true, QStringLiteral("<pre"), false},
        {QStringLiteral("<p"), true, QStringLiteral("<p"), false},
        {QStringLiteral("<param name=\"x\">"), true, QStringLiteral("<param"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        EXPECT_EQ(IsHtmlCommand(c.line), c.command);
        // Text is whatever is no command, so an empty line counts as text. The two text tests must
        // stay the exact opposite of IsHtmlCommand.
        EXPECT_EQ(IsTextToTranslate(c.line), !c.command);
        EXPECT_EQ(HtmlTextType(c.line), !c.command);
        EXPECT_EQ(GetHTMLCommand(c.line), c.name);
        EXPECT_EQ(IsNewHTMLParagraph(c.line), c.paragraph);
    }
    // An item's begin line in a module's notes is "<p>" and its number only.
    EXPECT_TRUE(GoogleToolKit::IsItemBegin(QStringLiteral("<p> 12")));
    EXPECT_FALSE(GoogleToolKit::IsItemBegin(QStringLiteral("<p style=\"x\">Word</p>")));
    EXPECT_FALSE(GoogleToolKit::IsItemBegin(QStringLiteral("</p> 12")));
    EXPECT_EQ(HtmlBeginHeader(), QStringLiteral("<html><body>"));
    EXPECT_EQ(HtmlEndHeader(), QStringLiteral("</body></html>"));
}

TEST(HtmlLineVocabulary, StandardizeKeepsCharacterReferences)
{
    // Angle brackets and double quotes are escaped, but the ampersand is left alone. Escaping it
    // would turn "&#233;" into visible text in place of the letter.
    EXPECT_EQ(HtmlStandardizeText(QStringLiteral("caf&#233; <b>\"x\"</b> & y")),
              QStringLiteral("caf&#233; &lt;b&gt;&quot;x&quot;&lt;/b&gt; & y"));
    TStringList lines;
    lines.SetLines({"<p>", "a < b"});
    // In a list the command line "<p>" is passed over and the text line is escaped; otherwise the
    // markup itself would be lost.
    HtmlStandardizeText(lines);
    EXPECT_EQ(lines.ToQStringList(), (QStringList{"<p>", "a &lt; b"}));
}

TEST(HtmlLineVocabulary, DataCharactersSkipCommandsAcrossLines)
{
    TStringList lines;
    // The command opened in the first line closes in the second, so the state has to be carried
    // over the line end. Counted are "ab", "cd" and "e", that is 2 + 2 + 1 = 5, without the line
    // ends.
    lines.SetLines({"ab<span", "class=x>cd", "<b>e</b>"});
    EXPECT_EQ(CountDataCharactersInHTMLFile(lines), 5);
}

TEST(HtmlLineVocabulary, CaptionLimits)
{
    using GoogleHtmlTextConversionRtns::IsClosedCaptionTextTooLong;
    // One length within the limit of 42 characters and one just above it.
    const QString forty(40, u'a');
    const QString fortyThree(43, u'b');
    struct Case {
        QString text;
        QString message;
    };
    const Case cases[] = {
        {forty + "\r\n" + fortyThree, QStringLiteral("Second CC line exceeds 42 characters.")},
        {fortyThree + "\n" + forty, QStringLiteral("First CC line exceeds 42 characters.")},
        {"one\ntwo\nthree", QStringLiteral("More the two CC Lines.")},
        {forty + "\n" + forty, QString()},
        {forty + "\n???" + fortyThree + "\nmore", QString()},
        {"0123456789 " + fortyThree + fortyThree, QString()},
    };
    for (const Case &c : cases) {
        // The old value has to disappear even when the caption fits, so that a caller can show the
        // message without looking at the answer.
        QString message = QStringLiteral("stale");
        EXPECT_EQ(IsClosedCaptionTextTooLong(c.text, message), !c.message.isEmpty()) << c.text.toStdString();
        EXPECT_EQ(message, c.message);
    }
    // The ten digits and the blank must open the line. The name is the rest, without the blank at
    // its end.
    EXPECT_TRUE(PrepareWebPagesForTranslation::IsStartOfArticle(QStringLiteral("0123456789 The Name ")));
    EXPECT_EQ(PrepareWebPagesForTranslation::ArticleName(QStringLiteral("0123456789 The Name ")),
              QStringLiteral("The Name"));
    EXPECT_FALSE(PrepareWebPagesForTranslation::IsStartOfArticle(QStringLiteral("<p>0123456789")));
}

TEST(HtmlLineVocabulary, LetterTestAndLineCounts)
{
    EXPECT_FALSE(IsTextToCheck(QString()));
    // Digits, signs and a character reference hold no letter, so there is nothing to check. A
    // single letter is enough, also an accented one.
    EXPECT_FALSE(IsTextToCheck(QStringLiteral("12&#34;#&")));
    EXPECT_TRUE(IsTextToCheck(QStringLiteral("12 x 34")));
    EXPECT_TRUE(IsTextToCheck(QStringLiteral("\u00E9")));
    QString word = QStringLiteral("stale");
    // The second count is compared with the first: from 2 to 3 lines were added, from 3 to 2 lines
    // were dropped. Equal counts answer false and empty the word.
    EXPECT_TRUE(MissingLineCheck(2, 3, word));
    EXPECT_EQ(word, QStringLiteral("Added"));
    EXPECT_TRUE(MissingLineCheck(3, 2, word));
    EXPECT_EQ(word, QStringLiteral("Dropped"));
    EXPECT_FALSE(MissingLineCheck(3, 3, word));
    EXPECT_EQ(word, QString());
}

} // namespace
