/*
 * Feeds short texts to the BMBldMod functions that prepare source lines for the compiler, which
 * split punctuation from words and put join marks where the pieces were attached. The results
 * depend on shared state: the code page, the translation tables and the flags of the current
 * runner. Each test therefore makes its ScratchRunner first and sets that state before the call it
 * checks.
 */
#include "compiler/BMBldMod.h"
#include "compiler/tests/CompilerTestSupport.h"

#include <gtest/gtest.h>

using namespace BMBldMod;

namespace {

// Stands in the expected texts wherever two pieces touched in the source, so that the blanks now
// between them can be told from real ones: "well-known" becomes "well", J, "-", J, "known".
const QString J = JoinMarkSpaced();

// One call of Stripper: token goes in, word is what must be left of it, first and last are the
// pieces taken off its two ends, and result is the return value.
struct StripCase {
    QString token, word, first, last;
    bool result;
};

// Makes control characters visible in failure messages; the join mark 0x1E prints as <30>.
QString show(const QString &s)
{
    QString out;
    for (QChar c : s)
        out += c.unicode() < 32 ? QString("<%1>").arg(c.unicode()) : QString(c);
    return out;
}

} // namespace

TEST(Stripper, SplitsWordsFromAttachedAndStandingPunctuation)
{
    ScratchRunner scratch("strip");
    const QChar join(0x1E);
    // A piece in first starts with a blank and a sign, "-" for opening marks such as "(" and "+"
    // for others such as a lone ","; a piece in last starts with two blanks. The lone join mark is
    // the one case that returns false; with ";" behind it, the mark is dropped and the result is
    // true.
    const QList<StripCase> cases = {
        {"word,", "word", "", "  ,", true},
        {",", "", "", " +,", true},
        {"(", "", " -(", "", true},
        {"(word", "word", " -(", "", true},
        {"\"quoted.\"", "quoted", " -\"", "  .\"", true},
        {"{+-}", "", " +{+-", "  }", true},
        {"{", "", " +{", "", true},
        {"}", "", "", "  }", true},
        {".}", "", " +.", "  }", true},
        {QString(join), "", "", QStringLiteral(" +") + join, false},
        {QString(join) + ";", "", "", "  ;", true},
        {"@@", "@@", "", "", true},
        {"see==>", "see", "", "  ==>", true},
        {"==>", "==>", "", "", true},
        {"plain", "plain", "", "", true},
        {"", "", "", "", true},
    };
    for (const StripCase &c : cases) {
        // Stripper changes its first argument, so it works on a copy and c.token stays whole for
        // the messages.
        QString token = c.token, first, last;
        const bool result = Stripper(token, first, last, u'{', u'}');
        EXPECT_EQ(token, c.word) << show(c.token).toStdString();
        EXPECT_EQ(first, c.first) << show(c.token).toStdString();
        EXPECT_EQ(last, c.last) << show(c.token).toStdString();
        EXPECT_EQ(result, c.result) << show(c.token).toStdString();
    }
}

TEST(Stripper, AmpersandsOfMarkupCodesSurviveInThePieces)
{
    ScratchRunner scratch("amp");
    BMBldMod::NotesTranslateTable(false);   // "&" is "other" in note builds
    QString token = "\\&word&", first, last;
    Stripper(token, first, last, u'{', u'}');
    EXPECT_EQ(first, " -\\&");
    EXPECT_EQ(token, "word");
    EXPECT_EQ(last, "  &");
    BuildServices::InitialUnicodeTranslationTables();
}

TEST(FormatLineData, JoinMarksOnlyWhereBothSidesAreAttached)
{
    ScratchRunner scratch("fld");
    const QString mark(kMarkCharacter);
    EXPECT_EQ(FormatLineData("well-known", "-", mark), "well" + J + mark + J + "known");
    EXPECT_EQ(FormatLineData("a - b", "-", mark), "a " + mark + " b");
    EXPECT_EQ(FormatLineData("-start", "-", mark), mark + "start");
    EXPECT_EQ(FormatLineData("end-", "-", mark), "end" + mark);
    EXPECT_EQ(FormatLineData("(x)-(y)", "-", mark), "(x)" + J + mark + J + "(y)");
}

TEST(FormatLine, DashesAndSeparators)
{
    ScratchRunner scratch("fl");
    EXPECT_EQ(FormatLine("word—word", mcNotes), "word" + J + "—" + J + "word");
    EXPECT_EQ(FormatLine("word -- word", mcNotes), "word — word");
    EXPECT_EQ(FormatLine("well-known", mcNotes), "well" + J + "-" + J + "known");
    EXPECT_EQ(FormatLine("a.b", mcNotes), "a" + J + "." + J + "b");
    EXPECT_EQ(FormatLine("end.", mcNotes), "end.");
    EXPECT_EQ(FormatLine("{a}]", mcNotes), "{a} ]");
}

TEST(FormatLine, VerseReferencesInBibleText)
{
    ScratchRunner scratch("flref");
    NotesTranslateTable(true);
    EXPECT_EQ(FormatLine("see 3:16 now", mcBible), "see #3" + J + ":" + J + "#16 now");
    EXPECT_EQ(FormatLine("see 3:16 now", mcNotes), "see 3" + J + ":" + J + "16 now");
    EXPECT_EQ(FormatLine("1:2:3", mcBible), "#1" + J + ":" + J + "#2" + J + ":" + J + "#3");
    EXPECT_EQ(FormatLine("the 1John", mcBible), "the #1" + J + "John");
    // Under the Greek code page the same text and module code give neither the "#" nor the join
    // mark.
    BuildServices::SetCodePage(CDPG_Greek);
    EXPECT_EQ(FormatLine("the 1John", mcBible), "the 1John");
    BuildServices::InitialUnicodeTranslationTables();
}

TEST(FormatVariantLine, BothReadingsFollowTheFirst)
{
    ScratchRunner scratch("variant");
    QString pending;
    int count = 0;
    EXPECT_EQ(FormatVariantLine("x | a | b | y", pending, count),
              "x | a | \\\\II\\\\ a \\\\II\\\\ b \\\\II\\\\ | y ");
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(pending.isEmpty());

    // Only two of the three bars have come, so the text before the first bar is returned and the
    // rest waits in pending, with the bars counted in count. The next call must get the same two
    // variables to finish the variant.
    EXPECT_EQ(FormatVariantLine("x | a |", pending, count), "x ");
    EXPECT_EQ(count, 2);
    EXPECT_EQ(FormatVariantLine("b | z", pending, count), "| a | \\\\II\\\\ a \\\\II\\\\ b \\\\II\\\\ | z ");
}

TEST(InsertSpaces, ChineseAndThaiOnly)
{
    ScratchRunner scratch("spaces");
    EXPECT_EQ(InsertSpaces(QStringLiteral("太初有")), QStringLiteral("太初有"));
    BuildServices::SetCodePage(CDPG_Chinese);
    EXPECT_EQ(InsertSpaces(QStringLiteral("太初有")), QStringLiteral("太 初 有"));
    // A digit between the two characters keeps both blanks out.
    EXPECT_EQ(InsertSpaces(QStringLiteral("太1有")), QStringLiteral("太1有"));
    BuildServices::SetCodePage(CDPG_Thai);
    EXPECT_EQ(InsertSpaces("a/b"), QStringLiteral("a\u200Bb"));
}

TEST(ProcessMixedCaseTokens, OnlyWithTheModulesFlag)
{
    ScratchRunner scratch("mixed");
    EXPECT_EQ(ProcessMixedCaseTokens("McDonald2Go"), "McDonald2Go");
    scratch.runner->NoteEditFlgs.Add(nfMixedCaseTokens);
    // The cuts fall before a capital that follows a small letter or a digit; "d2" stays together.
    EXPECT_EQ(ProcessMixedCaseTokens("McDonald2Go"), "Mc" + J + "Donald2" + J + "Go");
}
