// The auto formatter's character rules: the orphan table row by row and its
// protections, zeros, italics, small caps, typographic quotes, footnotes
// behind their punctuation, and lexicon numbers as lexicon links.
#include "notes/AutoFmtChars.h"

#include "core/NeighbourServices.h"
#include "core/Services.h"
#include "platform/Dialogs.h"
#include "notes/tests/AutoFmtTestLines.h"
#include "platform/StringList.h"

#include <gtest/gtest.h>

using namespace AutoFmt;
using AutoFmtTest::NoteLines;

namespace {

// The style query is shared state outside the fixture, so the answer set for a test is taken away
// again after it.
class AutoFmtChars : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The English style adds its own quote rules; the rows are shown alone.
        Services::ShellQueries.AutoFormatVerseStyleToEnglish.Set([] { return int(vsGerman); });
    }
    void TearDown() override { Services::ShellQueries.AutoFormatVerseStyleToEnglish.Reset(); }
};

} // namespace

TEST_F(AutoFmtChars, OrphanTableRows)
{
    // Each row of the table, as text between two words; the result with the
    // rules after the table (trim, link joining, code blanks) applied.
    const struct {
        const char16_t *in;
        const char16_t *out;
    } rows[] = {
        {u"a!. b", u"a! b"},
        {u"a?. b", u"a? b"},
        {u"a;. b", u"a; b"},
        {u"a;, b", u"a; b"},
        {u"a , b", u"a, b"},
        {u"a . b", u"a. b"},
        {u"a ? b", u"a? b"},
        {u"a ; b", u"a; b"},
        {u"a : b", u"a: b"},
        {u"a !! b", u"a !! b"},
        {u"a ! b", u"a! b"},
        {u"( a )", u"(a)"},
        {u"{ a }", u"{a}"},
        {u"a \u2014 b", u"a\u2014b"},
        {u"a \u2014b", u"a\u2014b"},
        {u"a\u2014 b", u"a\u2014b"},
        {u"a\\@\u2014\\@b", u"a\u2014b"},
        {u"a\\@-\\@b", u"a-b"},
        {u"a\\@.\\@ b", u"a. b"},
        {u"a\\@,\\@ b", u"a, b"},
        {u"a\". b", u"a.\" b"},
        {u"a\"! b", u"a!\" b"},
        {u"# 5", u"#5"},
        {u"{a}-b", u"{a} -b"},
        {u"John\u2018s book", u"John\u2019s book"},
        {u"x AEGEAN", u"x AeGEAN"},
        {u"a \u2026 b", u"a \u2026 b"},
        {u"\\\\0 b", u"\\\\O b"},
        {u"a\"\"b", u"a\u2018b"},
        {u"a \\]", u"a\\]"},
        {u"a,, b", u"a, b"},
        {u"\u00AB a \u00BB", u"\u00ABa\u00BB"},
        {u"a \u2018\u2019b", u"a \u201Cb"},
        {u"soft\u00ADhyphen", u"softhyphen"},
        {u"(#1)", u"(1)"},
        {u"a {} b", u"ab"},
        {u"\\\\#/ RAPC", u"\\\\#/RAPC"},
        {u"A. V text", u"A. V. text"},
        {u"a\u2014\u201Db", u"a\u2014\u201Cb"},
        {u"\u201C\u2014a", u"\u201D\u2014a"},
        {u"a\u201D\u2019", u"a\u2019\u201D"},
        {u"a\u2014\u201C b", u"a\u2014\u201D b"},
        {u"a \u201D\u2014b", u"a \u201C\u2014b"},
        {u"a\"\u201D", u"a\u2019\u201D"},
        {u"a\u2014\u2018\u2019b", u"a\u2014\u201Cb"},
        {u"a\u2019\u201Cb", u"a\u2019\u201D b"},
        {u"\u201C\u2019a", u"\u201C\u2018a"},
        {u"\u201C\u2018Twas", u"\u201C\u2019Twas"},
        {u"a \u201C b", u"a \u201Cb"},
        {u"a \u2019 b", u"a \u2019b"},
        {u"\u201C \u2018a", u"\u201C\u2018a"},
        {u"a\u2019 \u201D", u"a\u2019\u201D"},
        {u"\\@\u2019a", u"\\@\u2018a"},
        {u"a\u2014\u2019b", u"a\u2014\u2018b"},
        {u"[ a ]", u"[a]"},
        {u"\u2018a\u2018)", u"\u2018a\u2019)"},
        {u"(\u2019a", u"(\u2018a"},
    };
    // Rows are independent, and EXPECT lets the rest run after a mismatch. As an example, a". b
    // gives a." b, the full stop moving inside the closing quote, while a {} b gives ab, the empty
    // braces going together with both blanks around them.
    for (const auto &row : rows) {
        const QString in = QString::fromUtf16(row.in);
        EXPECT_EQ(FormatOrphans(in), QString::fromUtf16(row.out)) << in.toStdString();
    }
}

TEST_F(AutoFmtChars, OrphanProtectionsSurvive)
{
    EXPECT_EQ(FormatOrphans(QStringLiteral("\\;Deus\\; est")), QStringLiteral("\\;Deus\\; est"));
    EXPECT_EQ(FormatOrphans(QStringLiteral("Amen !!")), QStringLiteral("Amen !!"));
    EXPECT_EQ(FormatOrphans(QStringLiteral("and so \u2026 on")), QStringLiteral("and so \u2026 on"));
    // The turned quote before s becomes an apostrophe when a letter stands before it, as in the
    // table's row with John; after a blank it stays an opening quote.
    EXPECT_EQ(FormatOrphans(QStringLiteral("the \u2018s mark")), QStringLiteral("the \u2018s mark"));
    EXPECT_EQ(FormatOrphans(QStringLiteral("\\!LORD\\! .")), QStringLiteral("\\!LORD\\!."));
}

TEST_F(AutoFmtChars, OrphanRulesAfterTheTable)
{
    EXPECT_EQ(FormatOrphans(QStringLiteral("word .")), QStringLiteral("word."));
    EXPECT_EQ(FormatOrphans(QStringLiteral("( text )")), QStringLiteral("(text)"));
    EXPECT_EQ(FormatOrphans(QStringLiteral("large \\$")), QStringLiteral("large\\$"));
    // A link already in braces needs no parentheses, so they are dropped; the next case joins two
    // neighbouring links into one, the closing code, semicolon and opening code between them
    // giving way to a blank.
    EXPECT_EQ(FormatOrphans(QStringLiteral("see ({\\\\#Gen 1:1\\\\})")), QStringLiteral("see {\\\\#Gen 1:1\\\\}"));
    EXPECT_EQ(FormatOrphans(QStringLiteral("\\\\#Gen 1:1\\\\; \\\\#Exo 2:3\\\\")),
              QStringLiteral("\\\\#Gen 1:1 Exo 2:3\\\\"));
    EXPECT_EQ(FormatOrphans(QStringLiteral("a \\@ word\\@")), QStringLiteral("a \\@word\\@"));
}

TEST_F(AutoFmtChars, Zeros)
{
    EXPECT_EQ(FormatZeros(QStringLiteral("He said 0 times")), QStringLiteral("He said O times"));
    // A line that begins with $$$ is a header, so its zeros are data and stay; 100 and 0x below
    // stay because the zero touches another character.
    EXPECT_EQ(FormatZeros(QStringLiteral("$$$ 0 2024/01/01")), QStringLiteral("$$$ 0 2024/01/01"));
    EXPECT_EQ(FormatZeros(QStringLiteral("100 0x")), QStringLiteral("100 0x"));
}

TEST_F(AutoFmtChars, ItalicsMoveInwardKeepingTheLength)
{
    EXPECT_EQ(AutoFormatItalics(QStringLiteral("\\@ word \\@")), QStringLiteral(" \\@word\\@ "));
    EXPECT_EQ(AutoFormatItalics(QStringLiteral("a \\@\"quoted,\"\\@ b")), QStringLiteral("a \"\\@quoted\\@,\" b"));
    // An unclosed code is closed before the final full stop and blank, which adds two characters,
    // so here the length does grow.
    EXPECT_EQ(AutoFormatItalics(QStringLiteral("\\@open to the end. ")), QStringLiteral("\\@open to the end\\@. "));
}

TEST_F(AutoFmtChars, SmallCapsLowerOnlyInsideWords)
{
    // The second line opens small caps without closing them, so the third begins in that state and
    // its first word is still covered until the closing code.
    auto lines = NoteLines({QStringLiteral("\\!LORD\\! and \\!Lord Jesus\\! and \\!JesUs\\!"),
                          QStringLiteral("\\!CDD V. 3 and "), QStringLiteral("GoD\\! NOT")});
    FormatSmallCaps(*lines);
    // In JesUs the U follows a small letter and is lowered; LORD and the capitals that begin Lord
    // and Jesus are kept.
    EXPECT_EQ((*lines)[0], QStringLiteral("\\!LORD\\! and \\!Lord Jesus\\! and \\!Jesus\\!"));
    EXPECT_EQ((*lines)[1], QStringLiteral("\\!CDD V. 3 and "));
    // The small state carries over to the next line.
    EXPECT_EQ((*lines)[2], QStringLiteral("God\\! NOT"));
}

TEST_F(AutoFmtChars, TypographicQuotes)
{
    auto plain = NoteLines({QStringLiteral("no quotes here")});
    EXPECT_TRUE(FormatDOSNotePunctation(*plain));
    EXPECT_EQ((*plain)[0], QStringLiteral("no quotes here"));

    // Quotes outside the protected stretches pair up as opening and closing; those within braces
    // or between double backslashes stay straight.
    auto lines = NoteLines({QStringLiteral("He said \"come\" {a \"note\"} \\\\\"bold\"\\\\ \"end\"")});
    EXPECT_TRUE(FormatDOSNotePunctation(*lines));
    EXPECT_EQ((*lines)[0], QStringLiteral("He said \u201Ccome\u201D {a \"note\"} \\\\\"bold\"\\\\ \u201Cend\u201D"));

    // Single curly quotes are already the outer level here, so they become double and the straight
    // pair becomes single. The apostrophe in John's has a letter on both sides and is no closing
    // quote.
    auto nested = NoteLines({QStringLiteral("\u2018Tis\u2019 and \"x\" John\u2019s")});
    EXPECT_TRUE(FormatDOSNotePunctation(*nested));
    EXPECT_EQ((*nested)[0], QStringLiteral("\u201CTis\u201D and \u2018x\u2019 John\u2019s"));

    // The odd count raises a message, so the scripted dialogs must be in place before the call;
    // they record it for the checks below.
    Platform::TScopedScriptedDialogs dialogs;
    auto odd = NoteLines({QStringLiteral("one \" quote")});
    EXPECT_FALSE(FormatDOSNotePunctation(*odd));
    ASSERT_EQ(dialogs->Shown().size(), 1);
    EXPECT_EQ(dialogs->Shown()[0].Text, QStringLiteral("***Odd number of \"s in note."));
}

TEST_F(AutoFmtChars, PunctuationMovesInFrontOfFootnotes)
{
    EXPECT_EQ(FormatFootnotes(QStringLiteral("word{note}.")), QStringLiteral("word.{note}"));
    // The comma moves to the word and the blank before the brace stays, so the footnote is still
    // set apart.
    EXPECT_EQ(FormatFootnotes(QStringLiteral("word {note}, more")), QStringLiteral("word, {note} more"));
    EXPECT_EQ(FormatFootnotes(QStringLiteral("word.{note}.")), QStringLiteral("word.{note}"));
    EXPECT_EQ(FormatFootnotes(QStringLiteral("word{note}-next")), QStringLiteral("word{note} -next"));
}

TEST_F(AutoFmtChars, LinkAfterPunctuationBecomesFootnote)
{
    // The mark behind the link replaces the comma before it, so the comma after word turns into
    // the full stop and the link follows in braces. In the second line the word see is dropped as
    // well.
    auto lines = NoteLines({QStringLiteral("word, \\\\#Gen 1:1\\\\."), QStringLiteral("as, see \\\\#Exo 2:3\\\\;")});
    FormatFootNotesInNote(*lines);
    EXPECT_EQ((*lines)[0], QStringLiteral("word. {\\\\#Gen 1:1\\\\}"));
    EXPECT_EQ((*lines)[1], QStringLiteral("as; {\\\\#Exo 2:3\\\\}"));
}

TEST_F(AutoFmtChars, ImbeddedFootnotes)
{
    int first = 0;
    auto trailing = NoteLines({QStringLiteral("text"), QString(), QStringLiteral("{1} note"), QStringLiteral(" more")});
    EXPECT_FALSE(CheckForImbeddedFootNotes(*trailing, first));
    EXPECT_EQ(first, 2);
    auto imbedded = NoteLines({QStringLiteral("text"), QString(), QStringLiteral("{1} note"), QStringLiteral("Prose")});
    EXPECT_TRUE(CheckForImbeddedFootNotes(*imbedded, first));
}

TEST_F(AutoFmtChars, LexiconNumbersBecomeLinks)
{
    EXPECT_EQ(FormatGreekHebrewHyperLink(QStringLiteral("G25")), QStringLiteral("{\\\\See Greek 25\\\\}"));
    // Hebrew 430 gets a leading zero and becomes 0430, while Greek 25 is written as it is.
    EXPECT_EQ(FormatGreekHebrewHyperLink(QStringLiteral("H430")), QStringLiteral("{\\\\See Hebrew 0430\\\\}"));
    auto lines = NoteLines({QStringLiteral("love G25 and God H430 here"), QStringLiteral("(G26), Hebrew")});
    FormatGreekHebrewLookups(*lines);
    EXPECT_EQ((*lines)[0],
              QStringLiteral("love {\\\\See Greek 25\\\\} and God {\\\\See Hebrew 0430\\\\} here"));
    EXPECT_TRUE((*lines)[1].contains(QStringLiteral("{\\\\See Greek 26\\\\}"))) << (*lines)[1].toStdString();
    EXPECT_TRUE((*lines)[1].contains(QStringLiteral("???"))) << (*lines)[1].toStdString();
    // The word Hebrew begins with H but has no digits behind it, so it is left as text.
    EXPECT_TRUE((*lines)[1].endsWith(QStringLiteral(" Hebrew")));
}
