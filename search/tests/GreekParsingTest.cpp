// Parsing codes spelled out from the shipped English message file, and the
// Latin abbreviations.
#include "search/GreekParsing.h"

#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

using namespace GreekParsing;

namespace {

// Loads the shipped messages and fills the parsing tables once for the whole suite. The tables are
// shared state, so a test that empties them has to fill them again before it ends.
class GreekParsingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The messages come first, because the tables are filled from them.
        ASSERT_EQ(Msgs::LoadMessages(KyvTest::SourceDir() + QStringLiteral("/data/Messages.Eng"), false), Msgs::lmLoaded);
        InitaliseParsingsCodes();
    }
    static void TearDownTestSuite()
    {
        ClearParsingsCodes();
        Msgs::EndMessages();
    }
};

} // namespace

TEST_F(GreekParsingTest, TheShippedMessageHoldsTheGroupsInOrder)
{
    // The message is one caption followed by the groups back to back, so the group sizes alone
    // tell where each group lies; 83 codes make 84 lines.
    QStringList lines;
    Msgs::GetMessageList(Msgs::ControlGreekParsingCodes, lines);
    int total = 0;
    for (int group = 0; group < pgGroupCount; ++group)
        total += GroupSize(TParsingGroup(group));
    EXPECT_EQ(total, 83);
    ASSERT_EQ(lines.size(), 1 + total); // the caption, then the groups
    // The first and last code of every group, where the lines put them.
    const struct {
        // The rows must stand in the order of the message, since the loop below walks it with a
        // running line number.
        TParsingGroup group;
        const char *first, *firstDescription, *last, *lastDescription;
    } cases[] = {
        {pgPartOfSpeech, "N", "Noun", "S", "Possessive Pronoun"},
        {pgPersonNumber, "1", "First Person", "ABB", "Abbreviated Form"},
        {pgCase, "N", "Nominative", "A", "Accusative"},
        {pgNumber, "S", "Singular", "P", "Plural"},
        {pgGender, "M", "Masculine", "N", "Neuter"},
        {pgSuffix, "S", "Superlative", "K", "Crasis"},
        {pgTense, "P", "Present", "2L", "Second Pluperfect"},
        {pgVoice, "A", "Active", "X", "No Voice Stated"},
        {pgMood, "I", "Indicative", "P", "Participle"},
        {pgUndeclined, "ADV", "Adverb", "PREP", "Preposition"},
        {pgIndeclinable, "PRT", "Particle", "N-OI", "Noun, Other"},
    };
    int line = 1;
    for (const auto &c : cases) {
        EXPECT_EQ(ParseCode(lines[line]), c.first) << c.group;
        // The group is part of the look-up because codes repeat: "N" is Noun, Nominative or
        // Neuter.
        EXPECT_EQ(LookUp(c.group, c.first), c.firstDescription) << c.group;
        line += GroupSize(c.group);
        EXPECT_EQ(ParseCode(lines[line - 1]), c.last) << c.group;
        EXPECT_EQ(ParseDescription(lines[line - 1]), c.lastDescription) << c.group;
    }
}

TEST_F(GreekParsingTest, CodesSpelledOut)
{
    // Each letter is read by its position: in "N-NSM" the first N is the part of speech, then N, S
    // and M are case, number and gender. Angle brackets around a code are ignored.
    const struct {
        const char *code;
        bool parsed;
        // The list starts with an empty line even when parsing fails, and lines found before the
        // faulty part stay in it, so only the returned flag tells whether the code was understood.
        QStringList lines;
    } cases[] = {
        // Two words joined by "_": a "/" line between them.
        {"N-NSM_V-PAI-3S", true,
         {"", "Noun", "Nominative", "Singular", "Masculine", "/", "Verb", "Present", "Active", "Indicative",
          "Third Person Singular"}},
        // Lower case parses like upper case; mixed case is no parsing code.
        {"n-nsm", true, {"", "Noun", "Nominative", "Singular", "Masculine"}},
        {"n-Nsm", false, {""}},
        {"N-NSM_v-Pai-3S", false, {"", "Noun", "Nominative", "Singular", "Masculine", "/"}},
        // Second aorist: the tense takes two characters.
        {"V-2AAI-3S", true, {"", "Verb", "Second Aorist", "Active", "Indicative", "Third Person Singular"}},
        // A participle: tense, voice, mood, then case, number and gender.
        {"V-PAP-NSM", true, {"", "Verb", "Present", "Active", "Participle", "Nominative", "Singular", "Masculine"}},
        // A pronoun's person goes with its number; no number line.
        {"P-1GS", true, {"", "Personal Pronoun", "First Person Singular", "Genitive"}},
        {"A-GSF-C", true, {"", "Adjective", "Genitive", "Singular", "Feminine", "Comparative"}},
        // Undeclined forms and indeclinable classes with a suffix.
        {"ADV", true, {"", "Adverb"}},
        {"PRT-N", true, {"", "Particle", "Negative"}},
        {"<V-PAI-1S>", true, {"", "Verb", "Present", "Active", "Indicative", "First Person Singular"}},
        {"ZZZ", false, {""}},
    };
    for (const auto &c : cases) {
        // The old content shows that ParseGreek replaces the list and does not append to it.
        QStringList lines = {"stale"};
        EXPECT_EQ(ParseGreek(c.code, lines), c.parsed) << c.code;
        EXPECT_EQ(lines, c.lines) << c.code;
    }
}

TEST_F(GreekParsingTest, BeforeTheTablesAreFilledNothingIsFound)
{
    ClearParsingsCodes();
    QStringList lines;
    EXPECT_FALSE(ParseGreek("N-NSM", lines));
    // Refills the shared tables for the other tests of the suite, and shows that they can be
    // filled again after being cleared.
    InitaliseParsingsCodes();
    EXPECT_TRUE(ParseGreek("N-NSM", lines));
}

TEST(GreekParsingLatin, LongerAbbreviationsFirst)
{
    // Order decides the result where one abbreviation begins another: if "ADJ" were replaced
    // first, "ADJECT" would become "AdjectiveECT", and "TO_BE" would likewise spoil "TO_BEING".
    // Only capitals are replaced. These cases need neither the messages nor the tables, hence no
    // fixture.
    const struct {
        const char *text, *expected;
    } cases[] = {
        {"SEMIDEP", "SemiDep"},
        {"ADJECT", "Adjectival"},
        {"ADJ POS", "Adjective Positive"},
        {"V ACTIVE PRES IND", "V Active Present Indicative"},
        {"IMPERS", "Impersonal verb "},
        {"TO_BEING TO_BE", "ToBeing ToBe"},
        {"lower adj stays", "lower adj stays"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ParseLatin(c.text), c.expected) << c.text;
}

TEST(GreekParsingModules, GreekTextModulesWithParsings)
{
    // Letter case and a single leading underscore make no difference to the match.
    for (const char *name : {"Analytical", "_TR", "tr1995", "WHClassic", "_byz"})
        EXPECT_TRUE(IsGreekModuleParsing(QString::fromLatin1(name))) << name;
    // The whole name has to match, so a second underscore or an unknown ending such as the 2 in
    // "TR2" is refused, as is an empty name.
    for (const char *name : {"KJV", "__TR", "TR2", ""})
        EXPECT_FALSE(IsGreekModuleParsing(QString::fromLatin1(name))) << name;
}
