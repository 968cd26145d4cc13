// Helpers over legacy Greek and Hebrew runs: letter classes in context, runs
// found and extracted, accents and vowels stripped, formatter protection and
// the interlinear export layout.
#include "search/GrkHebText.h"

#include "platform/Dialogs.h"
#include "platform/StringList.h"
#include "search/Analytical.h"
#include "search/AnalyticalSymbols.h"
#include "search/GrkHeb.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace GrkHebText;

namespace {

// Runs InitialGrkHeb before a test's body and scripts the dialogs for that test's lifetime, so a
// message raised by the tested code lands in Shown() instead of waiting for a user.
class GrkHebTextTest : public ::testing::Test {
protected:
    void SetUp() override { GrkHeb::InitialGrkHeb(); }
    Platform::TScopedScriptedDialogs dialogs;
};

} // namespace

TEST_F(GrkHebTextTest, LettersInTheirContext)
{
    // The fields run letter, next, previous, the same order as the arguments, so a row reads
    // against the order of the text: the first one is the word end "os" before a blank.
    const struct {
        QChar c, next, previous;
        bool greek;
    } greek[] = {
        {u's', u' ', u'o', false}, // a final sigma is written "v"
        {u's', u'-', u'o', true},  {u's', u'a', u'o', true},  {u'v', u'a', u'o', false},
        {u'v', u' ', u'o', true},  {u'v', u'\\', u'~', true}, // alone between markers
        {u'j', u'a', u'o', false}, {u'/', u'a', u'o', true},  {QChar(0x03B1), u'x', u'y', true},
    };
    for (const auto &c : greek)
        EXPECT_EQ(IsGreekCharacter(c.c, c.next, c.previous), c.greek) << char(c.c.unicode()) << char(c.next.unicode());

    // Same field order as the Greek table. The two cases of M and of m before a blank or a letter
    // are mirror images, so a change to the word-end test shows up in both.
    const struct {
        QChar c, next, previous;
        bool hebrew;
    } hebrew[] = {
        {u'M', u'a', u'b', false}, // a final form inside a word
        {u'M', u' ', u'b', true},  {u'm', u' ', u'b', false}, // a non-final form at the end
        {u'm', u'a', u'b', true},  {u'm', u'^', u'\\', true}, // alone between markers
        {u'K', u'A', u'b', true},  // followed by a vowel
        {u'm', u'"', u'b', true},  {u'i', u'a', u'b', false}, {QChar(0x05D0), u'x', u'y', true},
        {QChar(0x00EA), u'a', u'b', false},
    };
    for (const auto &c : hebrew)
        EXPECT_EQ(IsHebrewCharacter(c.c, c.next, c.previous), c.hebrew) << char(c.c.unicode()) << char(c.next.unicode());
    EXPECT_TRUE(IsHebrewConsonant(u'O'));
    EXPECT_FALSE(IsHebrewConsonant(u'i'));
    EXPECT_TRUE(IsHebrewGuttural(QChar(0x05E2)));
    EXPECT_TRUE(IsUnicodeHebrewEx(u'|'));
}

TEST_F(GrkHebTextTest, FindingAndExtractingRuns)
{
    // Counted from 1, the opening backslashes stand at 1 and 10, and these are the values returned
    // for a position inside a run. Counted from 0 they would be 0 and 9.
    const QString text = "\\~ab\\~ x \\~cd\\~";
    EXPECT_EQ(IsInGreekHebrewText(text, 8), -1);  // between the runs
    EXPECT_EQ(IsInGreekHebrewText(text, 12), 10); // inside the second
    EXPECT_EQ(IsInGreekHebrewText(text, 3), 1);
    EXPECT_EQ(IsInGreekHebrewText("", 1), -1);
    EXPECT_EQ(ExtractGreekHebrewText(text, 10), "\\~cd\\~");
    // A run without its closing marker yields nothing, and so does a position inside a run instead
    // of at its opening marker, as in the next line.
    EXPECT_EQ(ExtractGreekHebrewText("x \\^ab", 3), "");
    EXPECT_EQ(ExtractGreekHebrewText(text, 3), "");
    bool state = true;
    EXPECT_TRUE(IsInGreekOrHebrew(text, 1, state));
    EXPECT_TRUE(IsGreekOnCode(text, 1));
    EXPECT_FALSE(IsHebrewOnCode(text, 1));
    EXPECT_FALSE(IsInGreekOrHebrew(text, 5, state));
}

TEST_F(GrkHebTextTest, AccentsInLegalPlaces)
{
    // The marks ">" and "'" belong before their letter and ")" after it. So ">'A" passes, while
    // ">)a" fails for the wrong prefix and "a>" for a prefix that comes too late. After "_"
    // prefixes are legal again, as "a_>'A" shows.
    const struct {
        const char *run;
        bool valid;
    } cases[] = {
        {"\\~lo/gov\\~", true}, {"\\~>'Abraam\\~", true}, {"\\~>)a\\~", false},
        {"\\~a>\\~", false},    {"\\~a_>'A\\~", true},    {"\\~a_>)A\\~", false},
        {"\\~A)\\~", true}, // the letter ends the place for prefixes
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsGreekAccentValid(c.run), c.valid) << c.run;
    // Both tags contain a G for the case, but only the noun counts, so looking for the letter
    // alone is not enough. In the word check below, "&Of" passes despite symbol and capital, while
    // "offer" fails because the whole word must match.
    EXPECT_TRUE(IsGreekGenitiveOrDativeEnding("{N-GSF-2g}"));
    EXPECT_FALSE(IsGreekGenitiveOrDativeEnding("{V-PAP-GSM-g}"));
    EXPECT_TRUE(IsGreekGenitiveOrDativeWord("&Of"));
    EXPECT_FALSE(IsGreekGenitiveOrDativeWord("offer"));
}

TEST_F(GrkHebTextTest, AccentsAndVowelsStripped)
{
    EXPECT_EQ(RemoveGreekAccents("\\~lo/gov\\~"), "\\~logov\\~");
    // A run left with no letters vanishes together with its markers, so no empty pair stays in the
    // text.
    EXPECT_EQ(RemoveGreekAccents("\\~/\\~"), "");
    bool state = false;
    // The state carries an open run from one call to the next. This text ends inside a run, so the
    // next call starts in Greek: it drops the grave from "o\\", closes at the marker and leaves
    // the last "o/" alone, which puts the state back to false.
    EXPECT_EQ(RemoveGreekAccents("a/ \\~lo/g", state), "a/ \\~log");
    EXPECT_EQ(RemoveGreekAccents("o\\\\~ o/", state), "o\\~ o/"); // a grave before the closing marker
    EXPECT_FALSE(state);
    EXPECT_EQ(RemoveHebrewVowels("A \\^lAmF\\^ A", state), "A \\^lm\\^ A");
    // The acute becomes a blank instead of being removed, so the run keeps its length. The "a/"
    // outside the markers is left as it is.
    EXPECT_EQ(SuppressGreekAcuteAccent("\\~lo/gov\\~ a/"), "\\~lo gov\\~ a/");
    EXPECT_EQ(ToUnicodeHebrewConsonantalText(QString::fromUtf8("בָּרָא")), QString::fromUtf8("ברא"));
    // Single and double colons and the blank all separate parts, the markers drop out, and the
    // parts come back last one first.
    EXPECT_EQ(GetHebrewMorphologicalParts("\\^a::b:c\\^ d"), QStringList({"d", "c", "b", "a"}));
    // Letters are counted from the right end of the run, and a result is read in that direction
    // too. "HmWlc" gives c, then l with its W. In "AHmWlc" the third letter is m followed by H and
    // A, hence "mHA".
    EXPECT_EQ(GetNthHebrewLetterWithVowels("\\^HmWlc\\^", 1), "c");
    EXPECT_EQ(GetNthHebrewLetterWithVowels("\\^HmWlc\\^", 2), "lW");
    EXPECT_EQ(GetNthHebrewLetterWithVowels("\\^AHmWlc\\^", 3), "mHA");
    // The blank ends the count: only c and l stand to the right of it, so there is no third
    // letter.
    EXPECT_EQ(GetNthHebrewLetterWithVowels("\\^Hm lc\\^", 3), "");

    TStringList lines;
    // The first line opens a run that is still open when the "$$$" line comes. The vowels are
    // stripped all the same, the "$$$" line stays unchanged, the run after it is handled normally,
    // and a single message names the place.
    lines.SetLines({"\\^lA", "$$$ Ge 1:1", "\\^bA\\^"});
    RemoveHebrewVowels(lines);
    EXPECT_EQ(lines.ToQStringList(), QStringList({"\\^l", "$$$ Ge 1:1", "\\^b\\^"}));
    ASSERT_EQ(dialogs->Shown().size(), 1);
    EXPECT_EQ(dialogs->Shown()[0].Text, "Unmatched Hebrew Marker **BEFORE**: $$$ Ge 1:1");
}

TEST_F(GrkHebTextTest, LookUpKeyOfADoubleClickedWord)
{
    // Only the first word becomes the key, so " rest" and " words" fall away. Unicode letters are
    // turned into the legacy ones without their points; a word in plain letters stays as it is.
    EXPECT_EQ(RemoveAccentsAndVowelPoints(QString::fromUtf8("λόγος rest")), "logo");
    EXPECT_EQ(RemoveAccentsAndVowelPoints(QString::fromUtf8("שָׁלוֹם")), "vlwM");
    EXPECT_EQ(RemoveAccentsAndVowelPoints("plain words"), "plain");
}

TEST_F(GrkHebTextTest, FormatterProtection)
{
    // Only a blank after an accent inside a run is replaced, by the character 0x1B. The same text
    // without markers must come back unchanged, and the third check makes the round trip.
    EXPECT_EQ(GreekAccentFormat("\\~a( b\\~"), QString("\\~a(") + QChar(0x1B) + "b\\~");
    EXPECT_EQ(GreekAccentFormat("a( b"), "a( b");
    EXPECT_EQ(GreekAccentUnformat(GreekAccentFormat("\\~a( b\\~")), "\\~a( b\\~");
    // Blanks inside both kinds of run become U+FF00, so that code breaking lines at blanks cannot
    // split a run; the blanks outside stay. PostFormatGreekHebrew then restores them in the list
    // itself.
    QStringList lines = {PreFormatGreekHebrew("in \\~a b\\~ and \\^c d\\^ out", false)};
    EXPECT_EQ(lines[0], QString("in \\~a") + QChar(0xFF00) + "b\\~ and \\^c" + QChar(0xFF00) + "d\\^ out");
    PostFormatGreekHebrew(lines);
    EXPECT_EQ(lines[0], "in \\~a b\\~ and \\^c d\\^ out");
    const QChar bar(0x2016);
    // The no-break space becomes a blank and the blank after "(" goes. A free pair of quotes turns
    // into "!!" and the bar, but right after "(" into the bar alone, which also takes the blank
    // before the Hebrew marker with it.
    EXPECT_EQ(PreProcessBDB(QString("a\u00A0b \"\" c ( d (\"\" \\^x")),
              QString("a b !!") + bar + " c (d (" + bar + "\\^x");
}

TEST_F(GrkHebTextTest, InterlinearExportLayout)
{
    // Neither line has a run followed by "\!", so the export must leave the list exactly as it
    // was.
    QStringList plain = {"no runs here", "\\~a\\~ x"};
    ExportLegacyVersion(plain);
    EXPECT_EQ(plain, QStringList({"no runs here", "\\~a\\~ x"}));

    QStringList lines = {"\\~logov\\~\\!<\uFF443056>\\! word \\\\II\\\\", "second line"};
    ExportLegacyVersion(lines);
    EXPECT_EQ(lines, QStringList({"\\~logov\\~3056 word | second line"})) << qPrintable(lines.join("#"));

    // An 80-character run without blanks is cut at 75; blanks end lines before 75.
    lines = {"\\~a\\~\\! " + QString(80, u'x'), ""};
    ExportLegacyVersion(lines);
    // The blank after the opening piece gives the first break; the 80 characters then split into
    // 75 and 5. The empty second line adds no line of its own.
    ASSERT_EQ(lines.size(), 3) << qPrintable(lines.join("#"));
    EXPECT_EQ(lines[0], "\\~a\\~\\!");
    EXPECT_EQ(lines[1], QString(75, u'x'));
    EXPECT_EQ(lines[2], QString(5, u'x'));
    QString words;
    for (int k = 0; k < 40; ++k)
        words += "word" + QString::number(k) + " ";
    lines = {"\\~a\\~\\! " + words};
    ExportLegacyVersion(lines);
    for (const QString &line : lines)
        EXPECT_LE(line.size(), 74) << qPrintable(line);
    // Joining with blanks gives the text back, so a break replaces one blank and loses no word.
    EXPECT_EQ(lines.join(u' '), "\\~a\\~\\! " + words.trimmed());
}

TEST_F(GrkHebTextTest, RandomTextsNeverCrashOrHang)
{
    // Pieces that the scans step over: markers and backslashes (often at the
    // ends), braces, tags, readings, symbols and Hebrew letters.
    const QStringList pieces = {"\\",  "~",    "^",     "\\~",   "\\^",  "{",    "}",     "{§",   "KTZ-", "GK-84", "[",
                                "]",   "\\!<", ">\\!",  "\\!(",  ")\\!", "1:2",  "N³",    "¹",    "ᵇ",    "ᴾshall", " have ",
                                " ",   "a",    "s",     "v",     "/",    "(",    "_",     "-",    ":",    "ing",   "bring",
                                "’s",  "\\@",  "-impf-", "{v-",  "«",    "»",    "\u05D0", "\u03B1", "\uFF44", "\\\\II\\\\"};
    // The fixed seed produces the same texts on each run, so a failure can be repeated. An added
    // or moved draw changes the texts that follow it.
    QRandomGenerator random(114);
    for (int round = 0; round < 2000; ++round) {
        QString text;
        const int count = int(random.bounded(10));
        for (int k = 0; k < count; ++k)
            text += pieces[random.bounded(int(pieces.size()))];
        // The position runs from -1 to one past the text's length, so both ends are overstepped;
        // for an empty text it is -1, 0 or 1.
        const int position = int(random.bounded(text.size() + 3)) - 1;
        bool state = random.bounded(2) == 1;
        IsInGreekHebrewText(text, position);
        ExtractGreekHebrewText(text, position);
        IsInGreekOrHebrew(text, position, state);
        IsGreekAccentValid(text);
        RemoveGreekAccents(text);
        RemoveGreekAccents(text, state);
        RemoveAccentsAndVowelPoints(text);
        GetNthHebrewLetterWithVowels(text, int(random.bounded(4)));
        PreFormatGreekHebrew(text, true);
        // The random text stands first, last and after a run with "\!", which brings the export's
        // own scans into play. The results are not compared: the test only has to reach its end.
        QStringList lines = {text, "\\~a\\~\\! " + text, text};
        ExportLegacyVersion(lines);
        lines = {text, "\\~a\\~ x " + text, text};
        Analytical::GetVariantReadings(lines, "t", -1);
        Analytical::RemoveTarvelHebrewParsings(text);
        Analytical::GetLiteralWithoutFootnotes(text);
        Analytical::GetLiteralWithoutFootnoteComments(text);
        Analytical::GetParsingsForLine(text, "t");
        Analytical::RemoveLiteralStrongsMarkups(lines);
        Analytical::RemoveMappedVerseIds(lines);
        AnalyticalSymbols::MoveSymbolsToEndOfWord(text);
        AnalyticalSymbols::IsVerbGrammarSymbolValid(lines);
        AnalyticalSymbols::MarkVerbsForSymbols(lines);
        AnalyticalSymbols::MarkFootnotes(lines);
    }
}
