// The HTML/XML converter's languages and paragraph layout: Greek, Hebrew and
// Latin runs by tag, font face and Unicode text; foreign verse references;
// paragraphs wrapped at the conversion's line width with the indent of
// their kind; footnotes and poetry.
#include "builders/Html2kyvPrepare.h"
#include "builders/Html2kyvProcess.h"
#include "builders/tests/BuilderTestSupport.h"
#include "search/GrkHeb.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Html2kyv;

namespace {

// Sends short HTML fragments through the whole conversion and compares the resulting note lines,
// in which a run is enclosed by a backslash code on each side. Convert() drops the routine's true
// or false result, and drops the messages too unless the caller passes a list for them, so a test
// that cares about complaints must ask for them. The reference formatter is called directly, and
// the Unicode test takes its expected text from the GrkHeb converters, which it has to initialise
// first.
QStringList Convert(const QStringList &html, QStringList *errorsOut = nullptr)
{
    TStringList lines;
    lines.SetLines(html);
    QStringList errors;
    ConvertHtml2KyvRoutine(lines, errors);
    if (errorsOut)
        *errorsOut = errors;
    return lines.ToQStringList();
}

TEST(Html2kyvPrepare, ForeignVerseReferences)
{
    // In {Ro 8} {+28 f.+} the braces around the chapter go, the join becomes a colon and the blank
    // before f. is dropped, giving Ro 8:28f. A point between two verses becomes a comma, so 3.4
    // turns into 3,4. The join is rewritten even when no closing +} follows, while a lone {1} is
    // left alone because it marks a footnote.
    const struct {
        QString in, out;
    } cases[] = {
        {" {Mt 5} {+3.4+}", " Mt 5:3,4"},
        {"see {Ro 8} {+28 f.+} and", "see Ro 8:28f. and"},
        {"see {Ps 119} {+1.5 ff.+}", "see Ps 119:1,5ff."},
        {" {Ge 1} {+1+} and {Ex 2} {+3.4+}", " Ge 1:1 and Ex 2:3,4"},
        {"an empty \\~\\~Greek and \\^\\^Hebrew pair", "an empty Greek and Hebrew pair"},
        {"a footnote {1} stays", "a footnote {1} stays"},
        {"} {+ without an end", ": without an end"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatForeignVerseReferences(c.in), c.out) << c.in.toStdString();
}

TEST(Html2kyvLanguages, TagsAndFontsMarkTheirRuns)
{
    QStringList errors;
    const QStringList lines = Convert(
        {"<html><body>",
         R"(<p>The word <gr>logos</gr> and <heb>dbr</heb>, <latin>verbum</latin>, <foreign lang="gr">charis</foreign>)",
         R"(and <foreign lang="fr">mot</foreign>.</p>)",
         R"(<p><font face="Scholar">tetelestai</font> <font face="KYVHeb.ttf">shalom</font> <font face="Koine">agape</font></p>)",
         R"(<p><gr>en <b>arche</b> <i>en</i></gr> <b>bold</b></p>)",
         R"(<p><gr font="Hebrew">x</gr> <heb font="greek">y</heb></p>)",
         "</body></html>"},
        &errors);
    // Greek is enclosed by \~, Hebrew by \^, and both Latin and French by \; here. Bold and italic
    // inside the Greek run leave no codes, but bold after it is marked again. In the last line a
    // font of the wrong language is reported, and the run keeps the language of its tag.
    EXPECT_EQ(lines, (QStringList{
                         "The word \\~logos\\~ and \\^dbr\\^, \\;verbum\\;, \\~charis\\~ and \\;mot\\;.",
                         "",
                         "\\@tetelestai\\@ \\^shalom\\^ \\~agape\\~",
                         "",
                         "\\~en arche en\\~ \\\\bold\\\\",
                         "",
                         "\\~x\\~ \\^y\\^",
                     }));
    // The input has only seven lines, so 65 and 69 are not positions in it. Changing the fragments
    // above can move these numbers.
    EXPECT_EQ(errors, (QStringList{"Invalid Greek Font, Default KyvGrk font used. <Hebrew> for line 65",
                                   "Invalid Hebrew Font, Default KyvHeb font used. <greek> for line 69"}));
}

TEST(Html2kyvLanguages, FontSizesPickTheirSlots)
{
    // Size 3 is the normal size in HTML and gets no code; +1 and -1 are taken relative to it.
    EXPECT_EQ(Convert({R"(<p><font size="+1">large</font> <font size=-1>small</font> <font size=3>plain</font></p>)"}),
              QStringList{"\\$large\\$ \\!small\\! plain"});
    // A word processor numbers its sizes: 1 is small.
    EXPECT_EQ(Convert({R"(<meta name=Generator content="microsoft word 15">)",
                       R"(<p><font size=1>small</font> <font size=2>plain</font> <font size=5>large</font></p>)"}),
              QStringList{"\\!small\\! plain \\$large\\$"});
}

TEST(Html2kyvLanguages, UnicodeGreekAndHebrewTakeTheProgramsCoding)
{
    GrkHeb::InitialGrkHeb();
    // The Greek has an accented omicron and the Hebrew has vowel points, so marks are put through
    // the coding as well as plain letters.
    const QString greek = u"\u03BB\u03CC\u03B3\u03BF\u03C2"_qs;                 // logos
    const QString hebrew = u"\u05D3\u05B8\u05BC\u05D1\u05B8\u05E8"_qs;          // davar
    const QStringList lines = Convert({"<p>The " + greek + " is the " + hebrew + ".</p>"});
    ASSERT_EQ(lines.size(), 1);
    const QString expected = "The " + GrkHeb::ConvertUnicodeToKyvGreek(greek, QString()) + " is the "
                             + GrkHeb::ConvertUnicodeToKyvHebrew(hebrew, QString()) + ".";
    EXPECT_EQ(lines[0], expected);
    EXPECT_TRUE(lines[0].contains("\\~")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains("\\^")) << lines[0].toStdString();
    // The Greek block starts at 0x370 and Hebrew lies above it, so a letter left unconverted fails
    // here.
    for (QChar c : lines[0])
        EXPECT_LT(c.unicode(), 0x370) << lines[0].toStdString();
}

TEST(Html2kyvLayout, ParagraphsWrapAtTheConversionWidthWithTheirIndent)
{
    // At about 170 characters the sentence cannot fit on one line of 90. It is used three times
    // below: plain, numbered and as a footnote.
    const QString words = "Grace be unto you, and peace, from God our Father, and from the Lord Jesus Christ, who gave "
                          "himself for our sins, that he might deliver us from this present evil world.";
    QStringList errors;
    const QStringList lines =
        Convert({"<p>" + words + "</p>", "<p>1. " + words + "</p>",
                 R"(<p>Footnoted<fn id="1" text=")" + words + R"("></p>)", "<poetry>",
                 "<p>The LORD is my shepherd;</p><p>I shall not want.</p>", "</poetry>"},
                &errors);
    for (const QString &line : lines)
        EXPECT_LE(line.size(), 90) << line.toStdString();
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("Grace be unto you")) << lines[0].toStdString();
    EXPECT_FALSE(lines[1].startsWith(' ')) << "a plain paragraph hangs by nothing";
    // A list search by regular expression has to match the whole entry, hence the .* at the end.
    // Unescaped, the pattern asks for 1. between the codes \!\@ and \@\!.
    const qsizetype numbered = lines.indexOf(QRegularExpression("^\\\\!\\\\@1\\.\\\\@\\\\! Grace.*"));
    ASSERT_GE(numbered, 0) << lines.join('\n').toStdString();
    // The footnote comes after its paragraph, in small print, at width 70.
    const qsizetype note = lines.indexOf(QRegularExpression("^   \\{1\\} \\\\!Grace.*"));
    ASSERT_GE(note, 0) << lines.join('\n').toStdString();
    // The second line of the footnote keeps the three-blank indent of its first.
    EXPECT_TRUE(lines[note + 1].startsWith("   ")) << lines[note + 1].toStdString();
    EXPECT_LE(lines[note].size(), 70);
    EXPECT_TRUE(lines.contains("\\=")) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains("\\+")) << lines.join('\n').toStdString();
    // Poetry lines keep their own breaks and are not wrapped.
    EXPECT_TRUE(lines.contains(" The LORD is my shepherd;")) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains("I shall not want.")) << lines.join('\n').toStdString();
    // Every word stays, in order.
    QString joined;
    for (const QString &line : lines)
        joined += ' ' + line;
    // Joining the lines and collapsing blanks finds the phrase even where wrapping has split it.
    // Three hits mean that none of the three copies lost its ending.
    EXPECT_EQ(joined.simplified().count("present evil world"), 3) << joined.toStdString();
}

} // namespace
