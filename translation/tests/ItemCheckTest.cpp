// The check of a machine-translated item line against its English.
#include "translation/GoogleItemCheck.h"
#include "translation/GoogleHTMLTranslatePublish.h"

#include "translation/LanguageTranslationTool.h"

#include <gtest/gtest.h>

using namespace GoogleHTMLTranslateFormatter;

namespace {

// Tests the checks that compare a translated line with its English, from the single rules for
// quotes, dashes and punctuation up to CheckTranslatedItem. A check changes the translation in
// place or returns the mended text, and reports go to a list of errors; a mark in doubt is framed
// with asterisks, as in "*!*". UnframeMarks takes such frames out again, and ReplaceTranslatedText
// carries the finished lines to the page. The options are one program-wide value read by the
// checks, so the fixture saves it, sets it to zeros and puts it back.
class ItemCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to be read before the next line overwrites it. TearDown writes it back even after a
        // failed check, so a test that changes the options does not affect the next one.
        savedOptions_ = LanguageTranslationTool::HTMLPrepareOptionsValue;
        LanguageTranslationTool::HTMLPrepareOptionsValue = QStringLiteral("0 0 0 0 0");
    }
    void TearDown() override { LanguageTranslationTool::HTMLPrepareOptionsValue = savedOptions_; }
    QString savedOptions_;
};

} // namespace

TEST_F(ItemCheck, ClosingSingleQuotesAndApostrophes)
{
    struct {
        const char16_t *Text;
        // Index of the quote character in the text, counted from zero: in "the boys’ books" it is
        // 8.
        int Position;
        // EnglishRule is passed to the check, and Quote is the answer expected from it.
        bool EnglishRule, Quote;
    } cases[] = {
        {u"the boys’ books", 8, true, false},
        {u"‘the boys’ books", 9, true, true},
        {u"don’t", 3, false, false},
        {u"’tis", 0, false, true},
        {u"end’", 3, false, true},
        {u"it’, he", 2, false, true},
    };
    // Under the English rule a mark after a plural "s" is an apostrophe, unless an opening quote
    // stands earlier in the text, as in the second case. Between two letters, as in "don’t", it is
    // an apostrophe as well.
    for (const auto &c : cases)
        EXPECT_EQ(IsQuote(QString::fromUtf16(c.Text), c.Position, c.EnglishRule), c.Quote)
            << QString::fromUtf16(c.Text).toStdString();
}

TEST_F(ItemCheck, DashesBecomeEmDashesOnlyWhenTheyAccountForTheMissingOnes)
{
    // The English has 3 em dashes, the translation 1 and 2 hyphens. As 1 + 2 = 3, the hyphens must
    // be the missing dashes and are replaced.
    EXPECT_EQ(FormatMDashAfterTranslation(u"a—b—c—d"_qs, u"a—b-c-d"_qs), u"a—b—c—d"_qs);
    // Here 1 + 1 gives 2 and not 3, so the hyphen may be a real one and the text stays as it is.
    EXPECT_EQ(FormatMDashAfterTranslation(u"a—b—c—d"_qs, u"a—b-c d"_qs), u"a—b-c d"_qs);
}

TEST_F(ItemCheck, MissingBlankBeforeAnOpeningQuote)
{
    QStringList errors;
    // The English has a blank before its opening quote and the translation has none. That quote is
    // framed in place; the closing one is left alone.
    QString translated = QStringLiteral("dijo\"hola\" y");
    FormatAsciiDoubleQuotes(QStringLiteral("said \"hello\" and"), translated, errors);
    EXPECT_EQ(errors, QStringList{"Missing space before translated Double Quote (\")"});
    EXPECT_EQ(translated, QStringLiteral("dijo*\"*hola\" y"));
}

TEST_F(ItemCheck, PunctuationStopsAtTheFirstMissingMark)
{
    QStringList errors;
    QString english = QStringLiteral("One, two. Three.");
    QString translated = QStringLiteral("Uno dos. Tres.");
    EXPECT_FALSE(FormatPunctuationAfterTranslation(english, translated, errors));
    // The comma is missing, and the check ends there with a single report. The English around the
    // mark is quoted, with the mark itself framed.
    EXPECT_EQ(errors, QStringList{"Missing punctuation <One*,* two. >"});
    // The English of the item stays as written; only the message frames it.
    EXPECT_EQ(english, QStringLiteral("One, two. Three."));
    // The checks append to the list, so it is emptied before each new pair of texts.
    errors.clear();
    english = QStringLiteral("It ends.");
    translated = QStringLiteral("Termina!");
    EXPECT_FALSE(FormatPunctuationAfterTranslation(english, translated, errors));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0], QStringLiteral("Missing punctuation < ends*.*>"));
    EXPECT_EQ(english, QStringLiteral("It ends."));
    // The translation's own mark is framed where the translator mends it.
    EXPECT_EQ(translated, QStringLiteral("Termina*!*"));
    // Spacing follows the English: no blank before the mark, one after.
    errors.clear();
    english = QStringLiteral("Yes, no.");
    translated = QStringLiteral("Si ,no .");
    // Both texts have the comma and the full stop in the same order, so nothing is missing. The
    // call answers true and just moves the blanks.
    EXPECT_TRUE(FormatPunctuationAfterTranslation(english, translated, errors));
    EXPECT_EQ(translated, QStringLiteral("Si, no."));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(ItemCheck, FramedEntitiesGetTheirSemicolonBack)
{
    // A named reference whose semicolon was framed as punctuation is closed again. The numeric
    // "&#8217*;*" on the next line is left as it is.
    EXPECT_EQ(UnFormatMetaCharacters(QStringLiteral("a &rsquo*;* b")), QStringLiteral("a &rsquo; b"));
    EXPECT_EQ(UnFormatMetaCharacters(QStringLiteral("a &#8217*;* b")), QStringLiteral("a &#8217*;* b"));
}

// The frames the checks put in the translation come out again with their
// reports; an asterisk that frames no mark, and a framed letter, stay.
TEST_F(ItemCheck, FramesOfReportedMarksComeOut)
{
    // A frame is one punctuation mark between two asterisks. In "2*3*4" and "*a*" a digit and a
    // letter stand between them, and in "**" nothing does, so these asterisks belong to the text.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("naciones*:* todas*!*"), QStringLiteral("naciones: todas!")},
        {QStringLiteral("dijo*\"*hola\" y"), QStringLiteral("dijo\"hola\" y")},
        {QStringLiteral("a &rsquo*;* b"), QStringLiteral("a &rsquo; b")},
        {QStringLiteral("2*3*4 and *a* and **"), QStringLiteral("2*3*4 and *a* and **")},
        {QStringLiteral("fin*.*"), QStringLiteral("fin.")},
    };
    for (const auto &[framed, plain] : cases)
        EXPECT_EQ(UnframeMarks(framed), plain) << framed.toStdString();
}

// On the published page a check report left in an item is text: its quoted
// context in angle brackets is no tag.
TEST_F(ItemCheck, AReportLeftInAnItemIsTextOnThePage)
{
    TStringList page;
    page.SetLines({QStringLiteral("<p>"), QStringLiteral("Praise the LORD, all ye nations: praise him."),
                   QStringLiteral("</p>")});
    TStringList translated;
    translated.SetLines({QStringLiteral("Alabad a Jehov&#225;, naciones todas*:* alabadle. ??? Extra punctuation in "
                                        "translation <todas*:* alabadle.>")});
    ASSERT_TRUE(ReplaceTranslatedText(page, translated));
    // The brackets of the report become "&lt;" and "&gt;", since a browser would otherwise hide
    // the quoted words as a tag. The reference "&#225;" has to survive the same step.
    EXPECT_TRUE(page[1].endsWith(QStringLiteral("??? Extra punctuation in translation &lt;todas*:* alabadle.&gt;")))
        << page[1].toStdString();
    EXPECT_TRUE(page[1].startsWith(QStringLiteral("Alabad a Jehov&#225;, naciones"))) << page[1].toStdString();
}

TEST_F(ItemCheck, ScriptLineKeepsItsEnglish)
{
    QStringList errors;
    TQuoteCounters counters;
    // With the first option at 0 a script line is given back in English, because a translated
    // variable name would break the script.
    EXPECT_EQ(FixQuotesAfterTranslation(QStringLiteral("var seeAllFootnotesText = 'x';"),
                                        QStringLiteral("var verTodas = 'x';"), 1, errors, counters, true),
              QStringLiteral("var seeAllFootnotesText = 'x';"));
    // With the first option at 1 the same call keeps the translation. The value is read anew at
    // each call, so setting it here is enough.
    LanguageTranslationTool::HTMLPrepareOptionsValue = QStringLiteral("1 0 0 0 0");
    EXPECT_EQ(FixQuotesAfterTranslation(QStringLiteral("var seeAllFootnotesText = 'x';"),
                                        QStringLiteral("var verTodas = 'x';"), 1, errors, counters, true),
              QStringLiteral("var verTodas = 'x';"));
}

TEST_F(ItemCheck, QuotesCountedRepairedAndReported)
{
    // One set of counters goes through the three calls below and adds up over them, as it does
    // over the items of a file.
    TQuoteCounters counters;
    QStringList errors;
    EXPECT_EQ(FixQuotesAfterTranslation(u"He said “go”."_qs, u"Dijo \"ve\"."_qs, 1, errors, counters, true),
              u"Dijo “ve”."_qs);
    // Repaired counts marks: the two straight quotes took the curly form of the English. A repair
    // is not reported as an error.
    EXPECT_EQ(counters.Repaired, 2);
    EXPECT_TRUE(errors.isEmpty());
    FixQuotesAfterTranslation(u"He said “go”."_qs, u"Dijo ve."_qs, 2, errors, counters, true);
    FixQuotesAfterTranslation(u"He said go."_qs, u"Dijo “ve”."_qs, 3, errors, counters, true);
    EXPECT_EQ(errors, (QStringList{"Missing Quotes in Translated Material--English Count: 2 Translated Count: 0",
                                   "Too many Quotes in Translated Material--English Count: 0 Translated Count: 2"}));
    // Missing and TooMany count items and not marks: the second item lacks two quotes and adds 1.
    EXPECT_EQ(counters.Missing, 1);
    EXPECT_EQ(counters.TooMany, 1);
}

TEST_F(ItemCheck, WholeCheckMessages)
{
    TQuoteCounters counters;
    // The English has two blanks after "In" and the translation has one, which is reported and not
    // mended.
    TItemCheck check = CheckTranslatedItem(QStringLiteral("In  the beginning."), QStringLiteral("En el principio."), 1,
                                           counters);
    EXPECT_EQ(check.Errors, (QStringList{"Not Checked", "Spaces Dropped"}));
    // The tab at the start of the English is missing in the translation and is put back in front
    // of it without the service having returned it.
    check = CheckTranslatedItem(QStringLiteral("&#9;Tab line."), QStringLiteral("Linea."), 2, counters);
    EXPECT_EQ(check.TranslatedLines, QStringList{"&#9;Linea."});
    // A lone closing quote could also be an English possessive, so the check asks the translator
    // and does not decide.
    check = CheckTranslatedItem(u"’"_qs, u"’"_qs, 3, counters);
    EXPECT_TRUE(check.Errors.contains(
        u"Is Closing Quote necessary in translated text or is it just an English possessive (’s)?"_qs));
    // Twelve times 8 characters less the last blank make 95, too long for one line.
    const QString longText = QStringLiteral("palabra ").repeated(12).trimmed();
    check = CheckTranslatedItem(QStringLiteral("word ").repeated(12).trimmed(), longText, 4, counters);
    EXPECT_EQ(check.TranslatedLines.size(), 2);
    // Joining the two lines with one blank gives the text back, so the break falls on a blank and
    // no word is cut or lost.
    EXPECT_EQ(check.TranslatedLines.join(' '), longText);
}
