// Grammar symbols: the alphabet's groups, explanations, remapping, moving
// symbols behind their word, footnote indicators and the editors' checks.
#include "search/AnalyticalSymbols.h"

#include "core/NeighbourServices.h"
#include "core/Services.h"
#include "search/SearchInstall.h"

#include <gtest/gtest.h>

using namespace AnalyticalSymbols;

namespace {

// Builds the symbol tables before each test and switches the older alphabet off afterwards, since
// that switch is shared by the whole program and one test here turns it on.
class AnalyticalSymbolsTest : public ::testing::Test {
protected:
    void SetUp() override { InitialAnalyticalSymbols(); }
    void TearDown() override { SetGrammarSymbolOld(false); }
};

} // namespace

TEST_F(AnalyticalSymbolsTest, AlphabetGroups)
{
    EXPECT_EQ(Alphabet().size(), 53);
    EXPECT_EQ(Explanations().size(), 53);
    for (QChar c : Alphabet()) {
        EXPECT_TRUE(IsGrammarSymbol(c));
        // Each symbol must open exactly one explanation. A symbol added to the alphabet without
        // its explanation, or explained twice, fails here.
        EXPECT_EQ(std::count_if(Explanations().begin(), Explanations().end(), [c](const QString &e) { return e[0] == c; }),
                  1)
            << int(c.unicode());
        // The three answers are added as 0 or 1, so a sum of 1 means that the symbol belongs to
        // exactly one group. Three symbols are accepted in the alphabet although they belong to
        // none.
        const int groups = IsGrammarSymbolNT(c) + IsGrammarSymbolOT(c) + IsGrammarSymbolOTorNT(c);
        EXPECT_EQ(groups, QStringLiteral("⁴ᵆⱽ").contains(c) ? 0 : 1) << int(c.unicode());
    }
    EXPECT_TRUE(IsGrammarSymbolOTorNT(u'¹'));
    EXPECT_TRUE(IsGrammarSymbolNT(u'§'));
    EXPECT_TRUE(IsGrammarSymbolOT(u'ᵁ'));
    EXPECT_FALSE(IsGrammarSymbol(u'a'));
    // This code point comes directly after "ⱽ", which is in the alphabet, so it checks that a
    // neighbour is not let in.
    EXPECT_FALSE(IsGrammarSymbol(QChar(0x2C7E)));
}

TEST_F(AnalyticalSymbolsTest, SymbolsThatCountInAText)
{
    // One or two symbols directly after "N" do not count, but a third does. A backslash covers
    // only the symbol next to it: in the case with two symbols the second one makes the text
    // count.
    const struct {
        const char *text;
        bool counts;
    } cases[] = {
        {"¹word", true}, {"wordᵇ", true}, {"N¹", false}, {"N¹²", false}, {"N¹²³", true},
        {"\\¹", false},  {"\\¹²", true},  {"plain", false}, {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsGrammarSymbol(QString::fromUtf8(c.text)), c.counts) << c.text;
    EXPECT_TRUE(IsGrammarSymbols({"a", "bᴬ"}));
    // "§" goes as well as "¹", while the braces and the footnote's word stay.
    EXPECT_EQ(RemoveGrammarSymbols("goneᵇ {§¹x}"), "gone {x}");
}

TEST_F(AnalyticalSymbolsTest, OlderAlphabetRemapped)
{
    // A character behind a backslash is markup and must stay, so the first "%" is kept and the
    // bare one becomes "¹".
    EXPECT_EQ(RemapOldGrammarSymbolsToNewSymbols("\\% keeps underline, % and ᶜ change, \\&"),
              "\\% keeps underline, ¹ and ² change, \\&");
    QStringList lines;
    // With the older alphabet switched on, the "%" in the text is explained as the "¹" it stands
    // for. TearDown switches it off again.
    SetGrammarSymbolOld(true);
    SymbolsUsedInTextExplained(lines, 1, "word%");
    EXPECT_EQ(lines, QStringList({"¹ See the footnote {§¹...} at the end of verse"}));
}

TEST_F(AnalyticalSymbolsTest, ExplanationsForThePopUp)
{
    QStringList lines;
    SymbolsUsedInTextExplained(lines, 1, "aᵇ bᴬ");
    // An empty line separates two explanations, but none comes before the first.
    EXPECT_EQ(lines, QStringList({"ᵇ Greek perfect is translated as present or pluperfect as imperfect or perfect ↑", "",
                                  "ᴬ Hebrew imperfect to future"}));
    // For a composite dictionary entry the explanation is added to the lines already there, with
    // no empty line between.
    lines = {"Entry"};
    SymbolsUsedInTextExplained(lines, CompositeDictionaryEntry, "ᵆ");
    EXPECT_EQ(lines, QStringList({"Entry", "ᵆ Greek imperfect to past"}));
}

TEST_F(AnalyticalSymbolsTest, SymbolsMoveBehindTheirWord)
{
    // The symbol goes behind the word but stays inside a closing quotation mark, and "’s" counts
    // as part of the word. Two symbols move together and keep their order. "¹" and "§" stay where
    // they are, and the last case shows that blanks around a hyphen are removed as well.
    const struct {
        const char *text, *expected;
    } cases[] = {
        {"ᵇhave gone", "haveᵇ gone"},
        {"“ᵇhave” gone", "“haveᵇ” gone"},
        {"ᵇGod’s word", "God’sᵇ word"},
        {"ᵇᶜGod’s word", "God’sᵇᶜ word"},
        {"¹word §x", "¹word §x"},
        {"ᵇend", "endᵇ"},
        {"a - b", "a-b"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MoveSymbolsToEndOfWord(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << c.text;
}

TEST_F(AnalyticalSymbolsTest, FootnoteIndicators)
{
    // The "§" must follow the opening brace directly; further on inside the braces it does not
    // make a footnote.
    EXPECT_TRUE(IsCommentFootnote("{§x}"));
    EXPECT_FALSE(IsCommentFootnote("{x§}"));
    EXPECT_TRUE(IsFootnoteIndicatorValid("N¹ plain"));
    // This text and the next differ only in the second "¹" before the footnote: with two the text
    // is valid, with one it is not.
    EXPECT_TRUE(IsFootnoteIndicatorValid("a¹ b¹ {§¹word}"));
    EXPECT_FALSE(IsFootnoteIndicatorValid("a¹ {§¹word}"));
    // Two footnotes with one word each, four "¹" in all: every one is flagged.
    QStringList lines = {"the ¹light and ¹life", "{§¹light x} {§¹life y}"};
    // The lines are changed in place, and the mark is set in front of each "¹", in the text as
    // well as in the footnotes.
    MarkFootnotes(lines);
    EXPECT_EQ(lines, QStringList({"the ■¹light and ■¹life", "{§■¹light x} {§■¹life y}"}));
}

TEST_F(AnalyticalSymbolsTest, SymbolsInLegalPlaces)
{
    EXPECT_TRUE(IsGrammarSymbolValid("English only ᵇ"));
    // The same symbol before the same word is accepted here and refused in the next line, where
    // the word stands between "\\@" marks.
    EXPECT_TRUE(IsGrammarSymbolValid("\\~a\\~ the ¹word \\!<1>\\!"));
    EXPECT_FALSE(IsGrammarSymbolValid("\\~a\\~ the \\@¹word\\@ \\!<1>\\!"));
    // The symbol after "have" is refused with one number behind the phrase and accepted in the
    // next line, where a second number in parentheses follows.
    EXPECT_FALSE(IsGrammarSymbolValid("\\~a\\~ haveᵇ gone \\!<1>\\!"));
    EXPECT_TRUE(IsGrammarSymbolValid("\\~a\\~ haveᵇ gone \\!<1>\\! \\!(5656)\\!"));
}

TEST_F(AnalyticalSymbolsTest, VerbSymbolsThatDoNotFitAreMarked)
{
    // A Greek verb with a Hebrew symbol.
    QStringList greek = {"\\~a\\~ wentᴬ \\!<1>\\! {v-aai-3s}", "He went."};
    // The check also edits: besides answering false it writes the mark behind the offending symbol
    // in the caller's lines.
    EXPECT_FALSE(IsVerbGrammarSymbolValid(greek));
    EXPECT_EQ(greek[0], "\\~a\\~ wentᴬ■ \\!<1>\\! {v-aai-3s}");
    // Misfits in two verses each get their own "■1".
    for (int verse = 0; verse < 2; ++verse) {
        // Both passes expect the same text, so nothing counted for the first verse may carry over
        // into the second.
        QStringList hebrew = {"\\^rma\\^ saidᴽ \\!<559>\\! {qal-impf-3ms}", "\\^rma\\^ saysᴾ \\!<559>\\! {qal-impf-3ms}",
                              "He said."};
        EXPECT_FALSE(IsVerbGrammarSymbolValid(hebrew));
        EXPECT_EQ(hebrew[0], "\\^rma\\^ saidᴽ■1 \\!<559>\\! {qal-impf-3ms}");
        EXPECT_EQ(hebrew[1], "\\^rma\\^ saysᴾ■1 \\!<559>\\! {qal-impf-3ms}");
    }
    QStringList fits = {"\\^rma\\^ saidᴬ \\!<559>\\! {qal-impf-3ms}", "He said."};
    EXPECT_TRUE(IsVerbGrammarSymbolValid(fits));
    QStringList shall = {"\\^rma\\^ ᴾshall say \\!<559>\\! {qal-impf-3ms}", "\\^rma\\^ ᴾshall have said {qal-impf-3ms}",
                         "x"};
    // One misfit is enough for the answer false. Only the line with "shall have" is marked,
    // directly behind its symbol; the line with plain "shall" must come back unchanged.
    EXPECT_FALSE(IsHebrewVerbGrammarSymbolValid(shall));
    EXPECT_EQ(shall[0], "\\^rma\\^ ᴾshall say \\!<559>\\! {qal-impf-3ms}");
    EXPECT_EQ(shall[1], "\\^rma\\^ ᴾ■15shall have said {qal-impf-3ms}");
}

TEST_F(AnalyticalSymbolsTest, SuspectIngForms)
{
    // The result is the position, counted from 1, of the character just behind the suspect word:
    // the symbol and "walking" fill positions 1 to 8, so the full stop is at 9. Without a suspect
    // word it is -1.
    EXPECT_EQ(IsCheckVerb("ᴸwalking."), 9);
    EXPECT_EQ(IsCheckVerb("ᴸwalked."), -1);
    // "bring" lets the search go on to the next word.
    EXPECT_EQ(IsCheckVerb("ᴸbring thinking."), 16);
    // "bring" itself is not suspect, and the word after it has no "ing" ending, so nothing is
    // found.
    EXPECT_EQ(IsCheckVerb("ᴸbring it."), -1);
    EXPECT_EQ(IsCheckVerb("no symbol walking"), -1);
    QStringList lines = {"ᴸwalking and ˡtalking.", "none"};
    // The mark goes directly behind the word, before the blank or full stop, and more than one
    // word in a line can be marked. True reports that something was marked.
    EXPECT_TRUE(MarkVerbsForSymbols(lines));
    EXPECT_EQ(lines, QStringList({"ᴸwalking■■■ and ˡtalking■■■.", "none"}));
}

TEST_F(AnalyticalSymbolsTest, TheServiceHooksReachTheSymbols)
{
    Search::InstallServices();
    EXPECT_TRUE(Services::SearchQueries.IsGrammarSymbol(u'ᵇ'));
    // Here the "§" stays and only the other symbols go, unlike RemoveGrammarSymbols, which takes
    // both out of the same text.
    EXPECT_EQ(Services::SearchQueries.GetLiteralWithoutParsing("goneᵇ {§¹x}"), "gone {§x}");
    // One of the two blanks around the removed braces goes with them.
    EXPECT_EQ(Services::SearchQueries.GetLiteralWithoutFootnotes("gone {N-NSF} away"), "gone away");
    EXPECT_TRUE(Services::SearchWindows.IsCommentFootnote("{§x}"));
    // Only the "/" between the "\\~" marks is an accent; the one in the plain text after them must
    // stay.
    EXPECT_EQ(Services::SearchQueries.RemoveGreekAccents("\\~lo/gov\\~ a/"), "\\~logov\\~ a/");
    // The hooks are shared by the whole program, so they are emptied for the tests that follow.
    // The checks above are EXPECT, not ASSERT, so a failed one still lets the test reach this
    // loop.
    for (Services::THookBase *hook :
         std::initializer_list<Services::THookBase *>{&Services::SearchQueries.IsGrammarSymbol, &Services::SearchQueries.GetLiteralWithoutParsing,
                                                     &Services::SearchQueries.GetLiteralWithoutFootnotes,
                                                     &Services::SearchQueries.GetLiteralWithoutFootnoteComments,
                                                     &Services::SearchQueries.IsLiteral, &Services::SearchQueries.ConvertKYVGreekToUnicode,
                                                     &Services::SearchQueries.RemoveGreekAccents,
                                                     &Services::SearchQueries.ConvertUnicodeToKyvGreek,
                                                     &Services::SearchWindows.IsCommentFootnote,
                                                     &Services::SearchWindows.InitialGrkHeb,
                                                     &Services::SearchWindows.InitialAnalyticalSymbols})
        hook->Reset();
}
