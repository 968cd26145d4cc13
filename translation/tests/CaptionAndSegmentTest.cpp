// Closed-caption files to HTML and back with the English timing, the timing
// marks and word counts, request-sized text segments for the basic service
// and their join, and the checks of translated text.
#include "TranslationPartsFixture.h"

#include "translation/GoogleHtmlTextConversionRtns.h"
#include "translation/GoogleItemCheck.h"

using namespace GoogleHtmlTextConversionRtns;

namespace {

const QString Arrow = QStringLiteral(" --> ");

// Each test runs in caption mode with its own Captions folder under the work folder. WriteLessons
// supplies the English sources. The text goes out through the pages and comes back by way of
// ConvertHTMLToClosedCaption, which takes numbers and timing from the English file.
class CaptionTest : public TranslationPartsTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because Work is read two lines below. A failed ASSERT in
        // SetUp keeps the test body from running.
        TranslationPartsTest::SetUp();
        SetModes(false, false, true);
        Captions = Work + QStringLiteral("/Captions");
        ASSERT_TRUE(QDir().mkpath(Captions));
    }
    QString InCaptions(const QString &name) const { return Captions + QLatin1Char('/') + name; }
    // One- and two-line captions, lines of 42 and 43 characters, a timing
    // line without its milliseconds.
    void WriteLessons()
    {
        // Caption 2 joins to 48 characters and has to be wrapped again. Caption 3 is exactly 42
        // long and must stay whole, caption 4 is 43 and must break. Caption 5 has no milliseconds,
        // so its timing line counts as corrupted. Change these texts only together with the
        // expected wraps, marks and word counts.
        WriteLines(InCaptions(QStringLiteral("Lesson1.srt")),
                   {"1", "00:00:01,500 --> 00:00:04,000", "In the beginning was the Word,", "",
                    "2", "00:00:04,500 --> 00:00:08,000", "and the Word was with God,", "and the Word was God.", "",
                    "3", "00:00:08,500 --> 00:00:12,000", "of men. And the light shineth in darkness;", "",
                    "4", "00:00:12,500 --> 00:00:16,000", "In him was life; and the life was the light", "",
                    "5", "00:00:20 --> 00:00:24", "There was a man sent from God,", "",
                    "6", "00:00:24,500 --> 00:00:28,000", "whose name was John."});
        WriteLines(InCaptions(QStringLiteral("Lesson2.srt")),
                   {"1", "00:00:02,000 --> 00:00:05,000", "Blessed are the meek."});
    }
    QString Captions;
};

TEST_F(CaptionTest, CaptionsGoToHtmlAndComeBackWithTheEnglishTiming)
{
    WriteLessons();
    // Outputs of an earlier run go; files of others stay.
    for (const char *name : {"Lesson1.srt.html", "Lesson1.Esp.srt", "Lesson1.Esp.Debug.srt", "Timing.Txt"})
        WriteLines(InCaptions(QLatin1String(name)), {"old"});
    // These names come close to real outputs: one ends in .html but not .srt.html, the other
    // starts with Lesson1.Esp. Deleting by extension or prefix alone would take them too.
    for (const char *name : {"Readme.html", "Lesson1.Esp.notes.txt"})
        WriteLines(InCaptions(QLatin1String(name)), {"the translator's"});

    ASSERT_TRUE(ConvertClosedCaptionFilesToHTML(Captions, QStringLiteral("Esp"))) << Log().join(u'\n').toStdString();
    // The forward pass removes the old Spanish captions and creates no new ones; only the way back
    // writes them.
    EXPECT_FALSE(QFileInfo::exists(InCaptions(QStringLiteral("Lesson1.Esp.srt"))));
    EXPECT_FALSE(QFileInfo::exists(InCaptions(QStringLiteral("Lesson1.Esp.Debug.srt"))));
    for (const char *name : {"Readme.html", "Lesson1.Esp.notes.txt"})
        EXPECT_EQ(FileLines(InCaptions(QLatin1String(name))), QStringList{"the translator's"}) << name;

    // A caption becomes one paragraph with its tags on separate lines. Number and timing are left
    // out of the page, so the English .srt must still be there for the way back.
    EXPECT_EQ(FileLines(InCaptions(QStringLiteral("Lesson2.srt.html"))),
              (QStringList{"<html><body>", "<p>", "Blessed are the meek.", "</p>", "</body></html>"}));
    // Each file opens with two zero marks, the first carrying its name. After that comes start
    // time and caption position, with milliseconds cut off and not rounded: 00:00:04,500 gives
    // 00:00:04. Corrupted caption 5 has no mark, yet it still counts, so the next mark says 6.
    const QStringList timing{"00:00:00 1 Lesson1.srt", "00:00:00 2", "00:00:01 1", "00:00:04 2", "00:00:08 3",
                             "00:00:12 4", "00:00:24 6", "00:00:00 1 Lesson2.srt", "00:00:00 2", "00:00:02 1"};
    EXPECT_EQ(FileLines(InCaptions(QStringLiteral("Timing.Txt"))), timing);
    EXPECT_EQ(FileLines(At(QStringLiteral("Timing.Txt"))), timing);
    // The corrupted mark is reported but stops nothing: the conversion returned true, and the text
    // of caption 5 still reaches the page and comes back below.
    EXPECT_TRUE(Logged(QStringLiteral(
        "   ***ExtractTimingMarksFromClosedCaptionFile Corrupted Timing mark in file <Lesson1.srt>  <00:00:20 --> 00:00:24>")));
    // Only caption text counts, not numbers or timing lines: 6 + 11 + 8 + 10 + 7 + 4 words make 46
    // for the first lesson.
    EXPECT_EQ(FileLines(InCaptions(QStringLiteral("WordCountCC.Txt"))),
              (QStringList{"File: <Lesson1.srt> 46 Words", "File: <Lesson2.srt> 4 Words", "Total Words: 50"}));

    // The English page as its own translation gives the English captions
    // back, joined captions wrapped at 42.
    TStringList html;
    StrngLst::LoadFromFileExtended(html, InCaptions(QStringLiteral("Lesson1.srt.html")));
    ASSERT_TRUE(ConvertHTMLToClosedCaption(html, QStringLiteral("Lesson1.srt"), QStringLiteral("Esp"), Captions));
    // Caption 2 shows the wrap: "and the Word was with God, and the Word" has 39 characters, and "
    // was" would make 43, so it moves down. The original line break is not kept. Caption 5 gets
    // its short timing line back unchanged, because timing is copied from the English file.
    EXPECT_EQ(FileLines(InCaptions(QStringLiteral("Lesson1.Esp.srt"))),
              (QStringList{"1", "00:00:01,500 --> 00:00:04,000", "In the beginning was the Word,", "",
                           "2", "00:00:04,500 --> 00:00:08,000", "and the Word was with God, and the Word", "was God.", "",
                           "3", "00:00:08,500 --> 00:00:12,000", "of men. And the light shineth in darkness;", "",
                           "4", "00:00:12,500 --> 00:00:16,000", "In him was life; and the life was the", "light", "",
                           "5", "00:00:20 --> 00:00:24", "There was a man sent from God,", "",
                           "6", "00:00:24,500 --> 00:00:28,000", "whose name was John."}));
    EXPECT_TRUE(Logged(QStringLiteral("Translated file saved <") + InCaptions(QStringLiteral("Lesson1.Esp.srt")) +
                       QLatin1Char('>')));

    TStringList marks;
    ASSERT_TRUE(LoadTimingMarks(marks, Captions));
    // The index counts from one: the fourth of the ten marks is "00:00:04 2". The caption number
    // is dropped and the time set in guillemets after a space. Indexes 0 and 11 lie just outside
    // the list and give an empty string.
    EXPECT_EQ(GetTimingMark(marks, 4), QStringLiteral(" \u00AB00:00:04\u00BB"));
    EXPECT_EQ(GetTimingMark(marks, 0), QString());
    EXPECT_EQ(GetTimingMark(marks, 11), QString());
}

TEST_F(CaptionTest, ATranslationThatRunsShortOrLongIsMarked)
{
    // No forward pass is needed here: the way back works from the English .srt and the page lines
    // alone.
    WriteLessons();
    TStringList html;
    Lines(html, {"<html><body>", "<p>", "Bienaventurados los mansos , porque ellos recibir\u00E1n la tierra por heredad.",
                 "</p>", "</body></html>"});
    // The space before the comma is removed before wrapping. The first line then has 40
    // characters, and the next word would take it past 42.
    ASSERT_TRUE(ConvertHTMLToClosedCaption(html, QStringLiteral("Lesson2.srt"), QStringLiteral("Esp"), Captions));
    EXPECT_EQ(FileLines(InCaptions(QStringLiteral("Lesson2.Esp.srt"))),
              (QStringList{"1", "00:00:02,000 --> 00:00:05,000", "Bienaventurados los mansos, porque ellos",
                           "recibir\u00E1n la tierra por heredad."}));
    // A page without paragraphs leaves caption 1 with no text to take. The call still succeeds and
    // writes a marker line in place of the text, so number and timing stay intact.
    Lines(html, {"<html><body>", "</body></html>"});
    ASSERT_TRUE(ConvertHTMLToClosedCaption(html, QStringLiteral("Lesson2.srt"), QStringLiteral("Esp"), Captions));
    // Index 2 is the text line after number and timing. With value() a file that is too short
    // gives an empty string and a failed comparison, not an access out of range.
    EXPECT_EQ(FileLines(InCaptions(QStringLiteral("Lesson2.Esp.srt"))).value(2), QStringLiteral("*** Unexpected End Of File ***"));
    // Without the English file there is no timing to copy, so the call fails and logs it.
    EXPECT_FALSE(ConvertHTMLToClosedCaption(html, QStringLiteral("Missing.srt"), QStringLiteral("Esp"), Captions));
    EXPECT_TRUE(Logged(QStringLiteral("   ***ConvertHTMLToClosedCaption English File not found <")));
}

TEST_F(CaptionTest, TheTextOfACaptionBecomesOneLine)
{
    TStringList lines;
    // The arrow here starts with an em dash, as typographic replacement can leave it, and must be
    // recognised like the plain one. The trailing "8" has neither timing nor text.
    Lines(lines, {"7", "00:01:02,500 \u2014> 00:01:05,000", "Hello", "world", "", "8"});
    // The list is changed in place: text lines after the timing are joined with a space up to the
    // blank line. Number, timing and blank line stay where they are.
    FormatClosedCaptionTextIntoSingleLine(lines);
    EXPECT_EQ(lines.ToQStringList(), (QStringList{"7", "00:01:02,500 \u2014> 00:01:05,000", "Hello world", "", "8"}));
    TStringList marks;
    ExtractTimingMarksFromClosedCaptionFile(lines, marks, QStringLiteral("Talk.srt"));
    // The mark says 1 although the caption is numbered 7: the position in the file counts, not the
    // printed number. The lone "8" gives no mark.
    EXPECT_EQ(marks.ToQStringList(), (QStringList{"00:00:00 1 Talk.srt", "00:00:00 2", "00:01:02 1"}));
    EXPECT_TRUE(IsClosedCaptionTimingMark(QStringLiteral("00:01:02,500 \u2014> 00:01:05,000")));
    // A timing line is not text, so the text checks must pass over it.
    EXPECT_FALSE(IsTextToCheckEx(QStringLiteral("00:01:02,500 --> 00:01:05,000")));
    EXPECT_TRUE(IsControlLine(QStringLiteral("<p>")));
}

TEST_F(TranslationPartsTest, WordsAndTheRequestLimit)
{
    // The hyphenated pair counts one more than its two halves, so "well-known words" gives 4. In
    // "Psalm 23:1" chapter and verse count separately, and outer spaces or opening marks add
    // nothing.
    struct Case {
        const char *Text;
        int Words;
    } cases[] = {{"well-known words", 4}, {"", 0}, {"  Selah.  ", 1}, {"Psalm 23:1", 3}, {"\u00BFQui\u00E9n es?", 2}};
    for (const Case &c : cases)
        EXPECT_EQ(CountWords(QString::fromUtf8(c.Text)), c.Words) << c.Text;
    TStringList lines, counts;
    Lines(lines, {"<p>", "The Lord is my shepherd;", "</p>"});
    // The tag lines add no words, so the page counts the same as its one sentence.
    EXPECT_EQ(CalculateWordCount(lines, counts, QStringLiteral("Psalm23.html")), 5);
    EXPECT_EQ(counts.ToQStringList(), QStringList{"File: <Psalm23.html> 5 Words"});

    LanguageTranslationTool::SetWordLimit(6000);
    // The limit is capped at 4750 and the capped value is stored, so later splits use it. A
    // smaller limit, such as 1200 below, stays as set.
    EXPECT_EQ(SetMaximumNumberOfWordsForBasicGoogleTranslate(), 4750);
    EXPECT_EQ(LanguageTranslationTool::GetWordLimit(), 4750);
    EXPECT_TRUE(Logged(QStringLiteral("Maximum English words per file segment for translating: 4750")));
    LanguageTranslationTool::SetWordLimit(1200);
    EXPECT_EQ(SetMaximumNumberOfWordsForBasicGoogleTranslate(), 1200);
}

TEST_F(TranslationPartsTest, OrphanPunctuationAndCaptionWordOrder)
{
    TStringList lines;
    Lines(lines, {"Hola .", "\u00A1 Hola!", "\u00BF Qui\u00E9n es ?", "uno , dos ; tres : cuatro", "Sin cambio."});
    // Spaces go before closing marks and after opening ones, also when a line has both or several.
    // A line with nothing to fix comes through unchanged.
    FixOrphanPunctuation(lines);
    EXPECT_EQ(lines.ToQStringList(), (QStringList{"Hola.", "\u00A1Hola!", "\u00BFQui\u00E9n es?",
                                                  "uno, dos; tres: cuatro", "Sin cambio."}));
    // A null Message means the pair passes. The bracket case depends on position, not wording: the
    // English has text after "[laughing]", while the refused translation ends with its bracket.
    struct Case {
        const char *English, *Translated;
        const char *Message;
    } cases[] = {
        {"- Yes, Lord.", "- S\u00ED, Se\u00F1or.", nullptr},
        {"- Yes, Lord.", "S\u00ED, Se\u00F1or.",
         "Word order scrambled: Translated text must start with a \"-\" when English text does."},
        {"Jesus [laughing] said", "Jes\u00FAs dijo [riendo]",
         "Word order scrambled: Translated text enclosed with \"[...]\" in wrong place."},
        {"Jesus [laughing] said", "Jes\u00FAs [riendo] dijo", nullptr},
    };
    for (const Case &c : cases) {
        QStringList messages;
        // The result and the message list must agree: true with no messages, false with exactly
        // the one expected.
        EXPECT_EQ(CheckClosedCaptionFormat(QString::fromUtf8(c.English), QString::fromUtf8(c.Translated), messages),
                  c.Message == nullptr)
            << c.Translated;
        EXPECT_EQ(messages, c.Message ? QStringList{QString::fromUtf8(c.Message)} : QStringList()) << c.Translated;
    }
}

TEST_F(TranslationPartsTest, SpanishMarksMustBalance)
{
    const QString file = QStringLiteral("Salmos.html");
    // After is the line as the check leaves it, since it edits in place. One lone closing mark
    // logs only the counts, a second one gets an asterisk before it, and an opening mark without
    // its partner is starred in front. The raised exclamation mark is turned into a plain one
    // before the balance is judged. Reported line numbers start at zero.
    struct Case {
        const char *Line;
        bool Result;
        const char *After;
        const char *Message;
    } cases[] = {
        {"\u00BFQui\u00E9n es? \u00A1Hola!", true, "\u00BFQui\u00E9n es? \u00A1Hola!", nullptr},
        {"Qui\u00E9n es?", false, "Qui\u00E9n es?",
         "   ***Spanish Punctuation Error for \u00BF Opening Count 0 Closing Count 1 Too many errors, only 5 listed.)"},
        {"Qui\u00E9n es? Y t\u00FA?", false, "Qui\u00E9n es? Y t\u00FA*?",
         "   ******  Closing punctuation \"?\" missing opening punctuation \"\u00BF\" for Salmos.html at line 0"},
        {"\u00A1Hola", false, "*\u00A1Hola",
         "   ****** Opening punctuation \"\u00A1\" missing closing punctuation \"!\" for Salmos.html at line 0"},
        {"\u00A1Hola\uA71D", true, "\u00A1Hola!", nullptr},
        {"<p>", true, "<p>", nullptr},
    };
    // The check applies to Spanish only, so the target language must be set before the loop.
    LanguageTranslationTool::TargetLanguageCode = lcSpanish;
    for (const Case &c : cases) {
        // The log is emptied for each case, or a message from the case before would break the
        // empty-log expectation.
        ClearLog();
        TStringList lines;
        Lines(lines, {QString::fromUtf8(c.Line)});
        EXPECT_EQ(CheckForBalancedSpanishPunctuation(lines, file), c.Result) << c.Line;
        EXPECT_EQ(lines[0], QString::fromUtf8(c.After)) << c.Line;
        if (c.Message)
            EXPECT_TRUE(Log().contains(QString::fromUtf8(c.Message))) << Log().join(u'\n').toStdString();
        else
            EXPECT_TRUE(Log().isEmpty()) << Log().join(u'\n').toStdString();
    }
    // A closing mark whose opening stands lines before it.
    TStringList lines;
    // Marks are paired across the whole list, not line by line, so a question may run over several
    // lines.
    Lines(lines, {"\u00BFY qui\u00E9n", "es \u00E9l?"});
    EXPECT_TRUE(CheckForBalancedSpanishPunctuation(lines, file));
    // This asks whether a line needs the check at all: it takes Spanish as the target and a mark
    // in the text. Hence the same kind of line gives false for French below.
    EXPECT_TRUE(IsCheckForBalancedSpanishPunctuation(QStringLiteral("Hola!")));
    EXPECT_FALSE(IsCheckForBalancedSpanishPunctuation(QStringLiteral("Hola.")));
    LanguageTranslationTool::TargetLanguageCode = lcFrench;
    Lines(lines, {"Qui est-ce?"});
    EXPECT_TRUE(CheckForBalancedSpanishPunctuation(lines, file));
    EXPECT_FALSE(IsCheckForBalancedSpanishPunctuation(QStringLiteral("Qui est-ce?")));
}

TEST_F(TranslationPartsTest, TheItemCheckAsksTheCaptionAndSpanishChecks)
{
    GoogleHTMLTranslateFormatter::TQuoteCounters counters;
    // The "-" rule of the caption check is asked only in caption mode, so the mode is set before
    // the first item.
    SetModes(false, false, true);
    // The counters are captured by reference, so all items checked here share one set.
    auto errors = [&counters](const char *English, const char *Translated) {
        return GoogleHTMLTranslateFormatter::CheckTranslatedItem(QString::fromUtf8(English),
                                                                 QString::fromUtf8(Translated), 1, counters)
            .Errors;
    };
    EXPECT_TRUE(errors("- Follow me.", "S\u00EDgueme.")
                    .contains(QStringLiteral(
                        "Word order scrambled: Translated text must start with a \"-\" when English text does.")));
    // Other errors may be listed for this pair, so only the word-order wording is looked for in
    // the joined text.
    EXPECT_FALSE(errors("- Follow me.", "- S\u00EDgueme.").join(u' ').contains(QStringLiteral("Word order")));
    LanguageTranslationTool::TargetLanguageCode = lcSpanish;
    // The marks in this translation are paired, so the entry asks for a look at their placement
    // rather than reporting a missing one.
    EXPECT_TRUE(errors("Who is he?", "\u00BFQui\u00E9n es?")
                    .contains(QStringLiteral("Check for matching <\u00BF\u2026?> or placement of opening <\u00BF>")));
}

// Both of the last two text lines must equal the English, and something must stand before them: a
// lone English last line is not enough, and neither is a list of just two equal lines. Tag lines
// are skipped, so the first page counts as stopped at "two" and "three".
TEST_F(TranslationPartsTest, TheServiceStoppedWhereTheLastTwoTextLinesAreEnglish)
{
    struct Case {
        QStringList English, Translated;
        bool Exceeded;
    } cases[] = {
        {{"one", "two", "three"}, {"ONE", "two", "three"}, true},
        {{"one", "two", "three"}, {"ONE", "TWO", "three"}, false},
        {{"one", "two"}, {"one", "two"}, false},
        {{"<html><body>", "<p>", "one", "</p>", "<p>", "two", "</p>", "<p>", "three", "</p>", "</body></html>"},
         {"<html><body>", "<p>", "UNO", "</p>", "<p>", "two", "</p>", "<p>", "three", "</p>", "</body></html>"},
         true},
        {{"<html><body>", "<p>", "one", "</p>", "<p>", "two", "</p>", "<p>", "three", "</p>", "</body></html>"},
         {"<html><body>", "<p>", "UNO", "</p>", "<p>", "DOS", "</p>", "<p>", "TRES", "</p>", "</body></html>"},
         false},
    };
    for (const Case &c : cases) {
        TStringList english, translated;
        Lines(english, c.English);
        Lines(translated, c.Translated);
        EXPECT_EQ(IsTranslationLimitExceded(english, translated, QStringLiteral("Part.Esp.001.html")), c.Exceeded)
            << c.Translated.join(u' ').toStdString();
    }
}

// The tests share one page and its files on disk: the split writes numbered segments, Translate
// plays the service, and the join rebuilds the page from the results. A word or character limit
// must be set before SplitAndTranslate, since it decides where segments end.
class SegmentTest : public TranslationPartsTest {
protected:
    QString Page() const { return At(QStringLiteral("Psalm1.html")); }
    // Psalm 1 as a page of short paragraphs.
    QStringList PsalmPage() const
    {
        return {"<html><body>", "<p>", "Blessed is the man", "</p>", "<p>", "that walketh not", "</p>", "<p>",
                "in the counsel of the ungodly,", "</p>", "<p>", "nor standeth in the way of sinners,", "</p>", "<p>",
                "nor sitteth in the seat of the scornful.", "</p>", "<p>", "But his delight is in the law of the LORD;",
                "</p>", "<p>", "and in his law doth he meditate day and night.", "</p>", "<p>", "1", "</p>",
                "</body></html>"};
    }
    // The text that is expected to go out, in page order. The paragraph "1" is left out because a
    // bare number is not sent; the join has to take it and the tags from the English page.
    QStringList TextLines() const
    {
        QStringList text;
        for (const QString &line : PsalmPage())
            if (!line.startsWith(QLatin1Char('<')) && line != QLatin1String("1"))
                text << line;
        return text;
    }
    // Counts upwards from 1 and stops at the first gap, so a stale file with a higher number is
    // not included. Number 0 is not a segment.
    int SegmentCount() const
    {
        int k = 0;
        while (QFileInfo::exists(FileNameBeforeGoogleTranslate(Page(), k + 1)))
            ++k;
        return k;
    }
    void SplitAndTranslate()
    {
        TStringList html;
        Lines(html, PsalmPage());
        // A fatal failure here ends only this helper; the calling test goes on.
        ASSERT_TRUE(SplitTextBeforeGoogleTranslate(html, Page(), QStringLiteral("Esp")));
        QStringList segments;
        for (int k = 1; k <= SegmentCount(); ++k) {
            segments += FileLines(FileNameBeforeGoogleTranslate(Page(), k));
            Translate(FileNameBeforeGoogleTranslate(Page(), k), FileNameAfterGoogleTranslate(Page(), QStringLiteral("Esp"), k));
        }
        // Joined end to end, the segments must give exactly the text lines: nothing lost,
        // repeated, reordered or cut.
        EXPECT_EQ(segments, TextLines());
        QStringList counts;
        for (int k = 1; k <= SegmentCount(); ++k)
            counts << QString::number(FileLines(FileNameBeforeGoogleTranslate(Page(), k)).size());
        // File number 0 lists how many lines each segment has, one count per line.
        EXPECT_EQ(FileLines(FileNameBeforeGoogleTranslate(Page(), 0)), counts);
    }
    // The page is built afresh, so the join has only the English page and the files on disk to
    // work from.
    bool Join()
    {
        TStringList html;
        Lines(html, PsalmPage());
        return JoinTextAfterGoogleTranslate(html, Page(), QStringLiteral("Esp"));
    }
    QString Joined() const { return At(QStringLiteral("Psalm1.Esp.html")); }
};

TEST_F(SegmentTest, ByWordsPseudoTranslatedSegmentsJoinIntoThePage)
{
    LanguageTranslationTool::SetWordLimit(20);
    SplitAndTranslate();
    // Lines are added while the total stays within 20, the limit itself included: 4 + 3 + 6 + 7 =
    // 20 fills the first segment, 8 + 10 = 18 the second, and the last 10 words would exceed it
    // and go into a third.
    EXPECT_EQ(SegmentCount(), 3);
    for (int k = 1; k <= SegmentCount(); ++k) {
        TStringList segment;
        StrngLst::LoadFromFileExtended(segment, FileNameBeforeGoogleTranslate(Page(), k));
        EXPECT_LE(CountWords(segment), 20) << k;
    }
    ASSERT_TRUE(Join()) << Log().join(u'\n').toStdString();
    EXPECT_EQ(FileLines(Joined()), PseudoTranslate(PsalmPage()));
}

TEST_F(SegmentTest, InBasicModeByCharactersWithTheMarkers)
{
    SetModes(false, true, false);
    // "Blessed is the man" 18 + marker 2 + 2, "that walketh not" 16 + 2 + 2:
    // 42 characters fit in 45, the next line does not.
    LanguageTranslationTool::SetWordLimit(45);
    SplitAndTranslate();
    // The markers count towards the size but are not in the file. The third line, 30 + 4
    // characters, would bring the total to 76. The last line of the psalm has 46 characters, more
    // than the limit by itself, and still goes out whole as its own segment.
    EXPECT_EQ(FileLines(FileNameBeforeGoogleTranslate(Page(), 1)),
              (QStringList{"Blessed is the man", "that walketh not"}));
    ASSERT_TRUE(Join());
    EXPECT_EQ(FileLines(Joined()), PseudoTranslate(PsalmPage()));
}

TEST_F(SegmentTest, ASegmentLeftInEnglishIsRefused)
{
    LanguageTranslationTool::SetWordLimit(20);
    SplitAndTranslate();
    const QString second = FileNameAfterGoogleTranslate(Page(), QStringLiteral("Esp"), 1);
    QStringList english = FileLines(FileNameBeforeGoogleTranslate(Page(), 1));
    // Three lines are the least that works: the first is changed and the last two stay English,
    // which is the pattern of a service that stopped midway.
    ASSERT_GE(english.size(), 3);
    english[0] = english[0].toUpper();
    WriteLines(second, english);
    EXPECT_FALSE(Join());
    EXPECT_TRUE(Logged(QStringLiteral("Translation word limit exceeded for file <") + second + QLatin1Char('>')));
    // A refused segment must leave no half-translated page behind.
    EXPECT_FALSE(QFileInfo::exists(Joined()));
    // A dropped line is refused too.
    english.removeLast();
    // Now the text is fully translated, so the limit check has nothing to object to and the
    // missing line alone causes the refusal.
    WriteLines(second, PseudoTranslate(english));
    EXPECT_FALSE(Join());
    EXPECT_TRUE(Logged(QStringLiteral("***  Lines Dropped for translated file <") + second));
    EXPECT_FALSE(QFileInfo::exists(Joined()));
}

TEST_F(SegmentTest, MoreSegmentsThanTheirNamesCanNumberWriteNothing)
{
    QStringList page{"<html><body>"};
    for (int i = 0; i < 1000; ++i)
        page << "<p>" << "Selah" << "</p>";
    page << "</body></html>";
    // With one word per segment the page needs 1000 segments, while the names have three digits
    // and end at 999.
    LanguageTranslationTool::SetWordLimit(1);
    TStringList html;
    Lines(html, page);
    EXPECT_FALSE(SplitTextBeforeGoogleTranslate(html, Page(), QStringLiteral("Esp")));
    EXPECT_TRUE(Logged(QStringLiteral("nothing written")));
    // The count has to be settled before the first file is written, or a partial set would be left
    // in the folder.
    EXPECT_EQ(FilesInWork(), QStringList());
}

TEST_F(SegmentTest, OldSegmentsOfThisPageOnlyAreDeleted)
{
    // Number 17 lies above the three segments of the new split, so these files are not overwritten
    // and vanish only if they are deleted.
    for (const char *name : {"Psalm1.017.Txt", "Psalm1.Esp.017.Txt"})
        WriteLines(At(QLatin1String(name)), {"old"});
    // Each name differs in one point: a longer page name with the same start, another language,
    // another extension. The match must cover the full name.
    const QStringList kept{"Psalm10.001.Txt", "Psalm1.Fra.001.Txt", "Psalm1.001.html"};
    for (const QString &name : kept)
        WriteLines(At(name), {"not ours"});
    LanguageTranslationTool::SetWordLimit(20);
    SplitAndTranslate();
    EXPECT_FALSE(QFileInfo::exists(At(QStringLiteral("Psalm1.017.Txt"))));
    EXPECT_FALSE(QFileInfo::exists(At(QStringLiteral("Psalm1.Esp.017.Txt"))));
    for (const QString &name : kept)
        EXPECT_EQ(FileLines(At(name)), QStringList{"not ours"}) << name.toStdString();
}

TEST_F(SegmentTest, APageTranslatedWholeIsKept)
{
    WriteLines(Joined(), PseudoTranslate(PsalmPage()));
    // No segments exist here, only the finished page. The join then succeeds and leaves that page
    // as it is.
    EXPECT_TRUE(Join());
    EXPECT_EQ(FileLines(Joined()), PseudoTranslate(PsalmPage()));
}

TEST_F(TranslationPartsTest, TheDebugTagKeepsTheEnglish)
{
    // Outside debug mode the translation comes back untagged.
    EXPECT_EQ(AddTag(QStringLiteral("Selah"), QStringLiteral("SELAH"), 3), QStringLiteral("SELAH"));
    SetModes(true, false, false);
    const QString tagged = AddTag(QStringLiteral("Selah"), QStringLiteral("SELAH"), 3);
    EXPECT_EQ(tagged, QStringLiteral("SELAH <!--\u00A73 [[Selah]]-->"));
    // The position is that of the "<", counted from zero after "SELAH" and its space. The form
    // with a space after the comment opening, below, is found at the same place.
    EXPECT_EQ(FindTag(tagged), 6);
    EXPECT_EQ(FindTag(QStringLiteral("SELAH <!-- \u00A73 [[Selah]]-->")), 6);
    EXPECT_FALSE(IsTag(QStringLiteral("SELAH")));
    SetModes(true, false, true);
    // In captions the tag is plain text instead of an HTML comment, and its number is one higher
    // than the index passed in: 3 becomes 4.
    EXPECT_EQ(AddTag(QStringLiteral("Selah"), QStringLiteral("SELAH"), 3), QStringLiteral("SELAH \u00A74 Selah"));
}

} // namespace
