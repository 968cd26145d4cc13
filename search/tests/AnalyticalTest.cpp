// Hand-written verse notes of the analytical module in the legacy code: the
// sections, the words and numbers of a line, readings and their footnotes,
// markup removal and the Hebrew parsing cache.
#include "search/Analytical.h"

#include "platform/Dialogs.h"

#include <algorithm>

#include <gtest/gtest.h>

using namespace Analytical;

namespace {

// Matthew 1:1-like note: three Greek lines (one with a differing reading),
// a title and the literal body.
const QStringList kGreekVerse = {
    "\\~bi/blov\\~ The book \\!<976>\\! {N-NSF}",
    "\\~gene/sewv\\~ of the generation \\!<1078>\\! {N-GSF} [\\~gene/sewv\\~ of the genealogy \\!<1078>\\! {N-GSF}]",
    "\\~e)poi/hsen\\~ made \\!<4160>\\! \\!(5656)\\! {V-AAI-3S} {§ a comment}",
    "«The genealogy",
    "of Jesus»",
    "The book of the ᵇgeneration {§¹generation} of Jesus.",
};

// Each test starts with empty parsing caches and ends with empty parsing sources, because the
// module keeps both between calls. The scripted dialogs collect the messages the module shows, so
// a test can read their texts through Shown().
class AnalyticalTest : public ::testing::Test {
protected:
    void SetUp() override { ResetParsingCaches(); }
    // The caching test installs a source that holds a reference to its local counter. Replacing
    // the sources here keeps a later test from calling into a variable that is gone.
    void TearDown() override { SetParsingSources({}, {}); }
    Platform::TScopedScriptedDialogs dialogs;
};

} // namespace

TEST_F(AnalyticalTest, SectionsOfAVerseNote)
{
    EXPECT_EQ(StartOfLiteral(kGreekVerse), 3);
    QStringList out;
    EXPECT_TRUE(GetAnalyticalText(kGreekVerse, out));
    EXPECT_EQ(out, kGreekVerse.mid(0, 3));
    EXPECT_TRUE(GetOriginalText(kGreekVerse, out));
    EXPECT_EQ(out.size(), 3);
    QStringList lines = kGreekVerse;
    // An underscore in the literal text stands for a blank. The call turns "The_book" into "The
    // book" both in the result and in the list passed in, which is why the test works on a copy of
    // the constant note.
    lines[5] = "The_book";
    EXPECT_TRUE(GetLiteralFromAnalytical(lines, out));
    EXPECT_EQ(out, QStringList({"«The genealogy", "of Jesus»", "The book"}));
    EXPECT_EQ(lines[5], "The book");
    // From here the two lists change roles: out holds the literal part and lines receives the
    // result. The title spans both lines from « to », and the body is what remains after it.
    EXPECT_TRUE(GetLiteralTitle(out, lines));
    EXPECT_EQ(lines, QStringList({"«The genealogy", "of Jesus»"}));
    EXPECT_TRUE(GetLiteralBody(out, lines));
    EXPECT_EQ(lines, QStringList({"The book"}));

    // Without any Greek or Hebrew line there is no literal start.
    const QStringList english = {"Just English", "\\@italic \\~a\\~\\@ only"};
    // The second line does hold a Greek mark, but inside italic marks in the middle of English
    // text, and that does not make it an analytical line.
    EXPECT_EQ(StartOfLiteral(english), -1);
    for (const auto &section : {GetAnalyticalText, GetOriginalText}) {
        // The old content shows that a failing call empties its result instead of leaving the
        // lines of an earlier verse in it.
        out = {"stale"};
        EXPECT_FALSE(section(english, out));
        EXPECT_TRUE(out.isEmpty());
    }
    lines = english;
    EXPECT_FALSE(GetLiteralFromAnalytical(lines, out));
    EXPECT_TRUE(out.isEmpty());
}

TEST_F(AnalyticalTest, WordsAndNumbersOfALine)
{
    const QString &verb = kGreekVerse[2];
    EXPECT_TRUE(IsGreekLine(verb));
    EXPECT_FALSE(IsHebrewLine(verb));
    // The text getters keep the marks around what they find, while the Int variants below give the
    // bare number, such as 4160 from \!<4160>\!.
    EXPECT_EQ(GetOriginalGreekTextForLine(verb, "t"), "\\~e)poi/hsen\\~");
    EXPECT_EQ(GetLiteralTextForLine(verb), "made");
    EXPECT_EQ(GetEnglishTranslationForGreekLine(kGreekVerse[0]), "The book");
    EXPECT_EQ(GetStrongsNumber(verb, "t"), "\\!<4160>\\!");
    EXPECT_EQ(GetStrongsNumberInt(verb, "t"), 4160);
    EXPECT_EQ(GetVerbParsingNumber(verb, "t"), "\\!(5656)\\!");
    EXPECT_EQ(GetVerbParsingNumberInt(verb, "t"), 5656);
    EXPECT_TRUE(IsVerb(verb, "t"));
    EXPECT_FALSE(IsVerb(kGreekVerse[0], "t"));
    // The line has two groups in braces. The one that opens with § is a footnote, so {V-AAI-3S} is
    // the only parsing found.
    EXPECT_EQ(GetParsingsForLine(verb, "t"), "{V-AAI-3S}");
    EXPECT_EQ(GetAllParsingsForLineEx(verb, "t"), QStringList({"{V-AAI-3S}"}));
    // The GK- and BDB- numbers share the braces with the parsing and are cut out of it, together
    // with the blanks before them.
    EXPECT_EQ(GetAllParsingsForLine("\\~a\\~ x {N-NSF GK-1254 BDB-12}", "t"), QStringList({"{N-NSF}"}));
    // A footnote right after the Hebrew word is a comment, not a parsing.
    EXPECT_EQ(GetAllParsingsForLine("\\^a\\^ {comment} x 1254 {qal-pf-3ms GK-1254}", "t"), QStringList({"{qal-pf-3ms}"}));
    // Here the angle brackets stay but the \! marks go, unlike GetStrongsNumber, which keeps both.
    EXPECT_EQ(GetAllStrongsForLine(kGreekVerse[0], "t"), QStringList({"<976>"}));
    // No message so far means that the three counted below come from the damaged lines alone.
    EXPECT_TRUE(dialogs->Shown().isEmpty());
    // The tense checks take the number with its marks or bare: 5657 counts as an aorist imperative
    // in the first form and is refused as an infinitive in the second.
    EXPECT_TRUE(IsGreekAoristImperative("\\!(5657)\\!"));
    EXPECT_FALSE(IsGreekAoristInfinitive("5657"));
    EXPECT_TRUE(IsGreekAoristSubjunctive("5686"));

    // Damaged lines are reported with the caller's tag and give nothing.
    EXPECT_EQ(GetStrongsNumber("\\~a\\~ x \\!<976", "Tag1"), "");
    EXPECT_EQ(GetParsingsForLine("\\~a\\~ x {N-NSF", "Tag2"), "");
    // With the closing Greek mark absent, this getter still returns the text up to the blank, \~a,
    // besides showing its message. The two calls above return an empty string.
    EXPECT_EQ(GetOriginalGreekTextForLine("\\~a x", "Tag3"), "\\~a");
    ASSERT_EQ(dialogs->Shown().size(), 3);
    // The messages are compared whole and in call order, so the wording, the tag and even the
    // blank after "Tag:" are fixed by these lines.
    EXPECT_EQ(dialogs->Shown()[0].Text, "Analytical.GetStrongsNumber Corrupted Strongs Number Line <\\~a\\~ x \\!<976> Tag:Tag1");
    EXPECT_EQ(dialogs->Shown()[1].Text, "Analytical.GetParsingsForLine Unmatched Parsing Markers for Line <\\~a\\~ x {N-NSF Tag: Tag2");
    EXPECT_EQ(dialogs->Shown()[2].Text, "Analytical.GetOriginalGreekTextForLine Corrupted Greek for Line <\\~a x Tag: Tag3");
}

TEST_F(AnalyticalTest, ReadingsAndTheirFootnotes)
{
    const QString &line = kGreekVerse[1];
    // The first reading is what stands before the square bracket, without the blank in between.
    // The second is the content of the brackets, without the brackets themselves.
    EXPECT_EQ(GetKethivReading(line), "\\~gene/sewv\\~ of the generation \\!<1078>\\! {N-GSF}");
    EXPECT_EQ(GetQereReading(line), "\\~gene/sewv\\~ of the genealogy \\!<1078>\\! {N-GSF}");
    EXPECT_TRUE(IsQereReading(line));
    // A line without a bracketed reading is its own first reading and has an empty second one.
    EXPECT_EQ(GetKethivReading(kGreekVerse[0]), kGreekVerse[0]);
    EXPECT_EQ(GetQereReading(kGreekVerse[0]), "");
    // Brackets count only on a line with Greek or Hebrew in it, so plain English in brackets is
    // not a reading.
    EXPECT_EQ(GetQereReading("English [only]"), "");

    // Differing readings give a numbered footnote; equal ones add nothing
    // and leave the number where it was.
    const QStringList equal = {"\\~a\\~ x \\!<1>\\! [\\~a\\~ x \\!<1>\\!]"};
    // The footnote number lives on between calls, so the order of these calls matters. Verse 23147
    // gets #1, the equal readings of 23148 use up no number, and the differing ones of 23148 get
    // #2.
    EXPECT_EQ(GetVariantReadings(equal, "t", 23146), "");
    // Only the second line of the note has another reading. The footnote keeps the English words
    // and the Strong's number, written <#1078>, and drops the Greek and the parsing.
    EXPECT_EQ(GetVariantReadings(kGreekVerse, "t", 23147),
              "{§#1 TR=\"of the generation <#1078> \"; AV=\"of the genealogy <#1078> \"}");
    EXPECT_EQ(GetVariantReadings(equal, "t", 23148), "");
    const QStringList hebrew = {"\\^rma\\^ said \\!<559>\\! [\\^rmaw\\^ and said \\!<559>\\!]"};
    EXPECT_EQ(GetVariantReadings(hebrew, "t", 23148),
              "{§#2 TR=\"said <#559> \"; AV=\"and said <#559> \"}");
    // The same Hebrew line got the labels TR and AV under verse 23148 and gets K and Q under -1,
    // so the labels follow the verse number and not the language of the line. The numbering is
    // also back at #1.
    EXPECT_EQ(GetVariantReadings(hebrew, "t", -1), "{§#1 K=\"said <#559> \"; Q=\"and said <#559> \"}");
    // Only numbers before the bracket are collected, the verb parsing number 5656 among them; 13
    // belongs to the second reading and stays out.
    EXPECT_EQ(GetStrongsForKethivReadings({"\\~a\\~ x \\!<12>\\! \\!(5656)\\! [\\~b\\~ y \\!<13>\\!]"}),
              QList<int>({12, 5656}));
}

TEST_F(AnalyticalTest, MappedVerseIdsSurviveTheMarkupRemoval)
{
    QStringList lines = {"\\~a\\~ x \\!<976>\\! \\!(5656)\\! \\!(12:3)\\! end"};
    // Numbers in <> or () lose their brackets and marks, but an id with a colon, such as (12:3),
    // keeps them so that it can still be recognised later.
    RemoveLiteralStrongsMarkups(lines);
    EXPECT_EQ(lines, QStringList({"\\~a\\~ x 976 5656 \\!(12:3)\\! end"}));
    EXPECT_TRUE(IsMappedVerseId("\\!(12:3)\\!"));
    // Each text breaks one rule of the form \!(chapter:verse)\!: no colon, no chapter, no verse, a
    // letter for the verse, and no closing mark.
    for (const char *text : {"\\!(5656)\\!", "\\!(:3)\\!x", "\\!(12:)\\!", "\\!(1:a)\\!", "\\!(1:2"})
        EXPECT_FALSE(IsMappedVerseId(text)) << text;
    // Removing an id also takes one of the blanks around it, so "x" and "y" end up one blank
    // apart. The second line holds nothing but an id and blanks, and it leaves the list
    // altogether.
    lines = {"x \\!(12:3)\\! y", "\\!(1:2)\\!  "};
    RemoveMappedVerseIds(lines);
    EXPECT_EQ(lines, QStringList({"x y"}));
}

TEST_F(AnalyticalTest, FootnotesAndOtherMarkupRemoved)
{
    // The two similar names do opposite work: this one removes the {§ group and keeps the parsing,
    // the next removes the parsing and keeps the {§ group.
    EXPECT_EQ(GetLiteralWithoutFootnoteComments("The book {§¹x} of {N-GSF} life."), "The book of {N-GSF} life.");
    EXPECT_EQ(GetLiteralWithoutFootnotes("The book {§¹x} of {N-GSF} life."), "The book {§¹x} of life.");
    // The blank before the group goes with it, otherwise the full stop would stand apart from
    // "life".
    EXPECT_EQ(GetLiteralWithoutFootnotes("of life {N-GSF}."), "of life.");
    // Blanks are left alone here, so two remain between a and b. A footnote that is never closed
    // is cut through to the end of the text.
    EXPECT_EQ(DeleteCommentFootnotes("a {§ c} b {§ open"), "a  b ");
    // Raised letters and digits are dropped, in footnotes too, but a raised digit after a
    // backslash stays.
    EXPECT_EQ(GetLiteralWithoutParsing("ᵇgone {§¹x} \\¹"), "gone {§x} \\¹");
    EXPECT_EQ(DeleteItalicsFromTranslation("a \\@added\\@ b"), "a  b");
    // In this transliteration the capitals A and F are vowels and the small letters l and m are
    // consonants, so only "lm" is left.
    EXPECT_EQ(DeleteVowelsFromHebrew("lAmF"), "lm");
    EXPECT_TRUE(IsHebrewPreposition("bA"));
    EXPECT_FALSE(IsHebrewVowelPointedPreposition("mA"));
    // A vowel without a consonant leaves nothing that could be a preposition.
    EXPECT_FALSE(IsHebrewPreposition("A"));
    // The opening Hebrew mark and the hyphen change places, which puts the hyphen inside the
    // marked word.
    EXPECT_EQ(MapToExternalUntranslatedPrefix("w-\\^rma\\^"), "w\\^-rma\\^");
    QStringList lines = {"\\p", "text", "\\b"};
    RemoveLineFormating(lines);
    EXPECT_TRUE(lines.contains("text"));
}

TEST_F(AnalyticalTest, ContributorParsingTagsEndEvenAtTheEndOfTheText)
{
    // A tag runs from KTZ- to the next blank, closing brace or KTZ-, or to the end of the text.
    // The blank before a tag goes with it, and a brace group that held only a tag disappears
    // together with the blank after it, as the last case shows.
    const struct {
        const char *text, *expected;
    } cases[] = {
        {"{qal-pf-3ms KTZ-qal-pf}", "{qal-pf-3ms}"},
        {"{qal-pf-3ms KTZ-qal", "{qal-pf-3ms"},
        {"KTZ-", ""},
        {"KTZ-aKTZ-b c", " c"},
        {"{KTZ-x} {v-pf}", "{v-pf}"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RemoveTarvelHebrewParsings(c.text), c.expected) << c.text;
}

TEST_F(AnalyticalTest, HebrewParsingDescriptionsAreCached)
{
    // Note n of the parsing notes describes parsing "{p<n>}" on its fourth line.
    int lookUps = 0;
    // The first source gives the note for a number, and the second turns a parsing into that
    // number. For "{p12}" it takes 5 - 3 = 2 characters from index 2, which is 12. The blank
    // before "Parsing" shows that the description is trimmed.
    SetParsingSources([](int n) { return QStringList({"code", "", "", " Parsing " + QString::number(n)}); },
                      [&lookUps](const QString &parsing) {
                          ++lookUps;
                          return parsing.mid(2, parsing.size() - 3).toInt();
                      });
    EXPECT_EQ(GetAnalyticalParsingDataOT("\\^a\\^ x {p1}"), "Parsing 1");
    EXPECT_EQ(GetAnalyticalParsingDataOT("\\^a\\^ x {p1}"), "Parsing 1");
    // The second request was answered from the cache, so the number was looked up just once.
    EXPECT_EQ(lookUps, 1);
    // With {p1} already cached, these fill the cache exactly. New entries go to the front, so {p1}
    // is now the last and next to be dropped.
    for (int n = 2; n <= ParsingCacheSize; ++n)
        GetAnalyticalParsingDataOT("\\^a\\^ x {p" + QString::number(n) + "}");
    ASSERT_EQ(TParsings().size(), ParsingCacheSize);
    EXPECT_EQ(TParsings().last().Code, "{p1}");
    // A hit moves to the front; the forty-first distinct parsing pushes the oldest out.
    GetAnalyticalParsingDataOT("\\^a\\^ x {p1}");
    EXPECT_EQ(TParsings().first().Code, "{p1}");
    EXPECT_EQ(TParsings().last().Code, "{p2}");
    // 41 must be a number the loop above did not load. With a ParsingCacheSize of 41 or more this
    // would be a hit, and nothing would be pushed out.
    GetAnalyticalParsingDataOT("\\^a\\^ x {p41}");
    EXPECT_EQ(TParsings().size(), ParsingCacheSize);
    EXPECT_EQ(TParsings().first().Code, "{p41}");
    EXPECT_EQ(TParsings().last().Code, "{p3}");
    // A cached code and a new one in one text: the cached description
    // answers, and the new code is not paired with it.
    GetAnalyticalParsingDataOT("\\^a\\^ x {p41} {p42}");
    EXPECT_EQ(TParsings().first().Code, "{p41}");
    EXPECT_EQ(TParsings().first().Description, "Parsing 41");
    EXPECT_TRUE(std::none_of(TParsings().begin(), TParsings().end(), [](const TParsing &p) { return p.Code == "{p42}"; }));
    // A note of fewer than four lines gives nothing.
    SetParsingSources([](int) { return QStringList({"code", "", ""}); }, [](const QString &) { return 7; });
    EXPECT_EQ(GetAnalyticalParsingDataOT("{p7}"), "");
    // The entries made under the former sources are gone, and the look-up that failed was not
    // stored.
    EXPECT_TRUE(TParsings().isEmpty());

    QStringList notes(OTParsingNotes, QString("a\nb")), lines;
    // Valid note numbers run from 1 to 850, so 850 is the last one accepted and 0 and 851 are
    // refused. A note is split into lines at its line breaks.
    EXPECT_TRUE(OTParsingsRead(notes, lines, 850));
    EXPECT_EQ(lines, QStringList({"a", "b"}));
    for (int n : {0, 851}) {
        EXPECT_FALSE(OTParsingsRead(notes, lines, n));
        EXPECT_TRUE(lines.isEmpty());
        EXPECT_EQ(dialogs->Shown().last().Text, "OTParsingsRead: NoteNmbr invalid: " + QString::number(n));
    }
}

TEST_F(AnalyticalTest, ModuleNames)
{
    EXPECT_TRUE(IsAnalytical("_analytical"));
    EXPECT_TRUE(IsLiteral("LiteralBasicMobile"));
    EXPECT_FALSE(IsLiteral("Analytical"));
    // The group test depends on the exact spelling: without the underscore and the capitals the
    // same name is refused, and a literal module is not part of the group.
    EXPECT_TRUE(IsInAnalyticalGroup("_AnaGrkEng"));
    EXPECT_FALSE(IsInAnalyticalGroup("anagrkeng"));
    EXPECT_FALSE(IsInAnalyticalGroup("_LiteralBasicMobile"));
}
