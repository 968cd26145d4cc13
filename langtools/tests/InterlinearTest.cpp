// The editor's routines for analytical notes and the interlinear checks.
#include "langtools/CCAT.h"
#include "langtools/CnvtInt.h"
#include "langtools/Interlinear.h"

#include "core/KyvTypes.h"
#include "core/debug.h"
#include "platform/Dialogs.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Feeds the routines of Interlinear and CnvtInt short hand-written notes and compares results down
// to the blank, since they edit a list in place or hand back an error text. A word line reads
// \^word\^ gloss \!<number>\! {parsing}, and the literal lines come after the word lines. The
// lists go straight to the routines, so no note set is needed. The word-by-word check runs under
// scripted dialogs, and the test that reads "Quotes.Txt" first moves the user folder to a
// temporary one.
TEST(Interlinear, VerbParsingNumbersAndTypes)
{
    // The flag chooses between two number ranges, and the values sit near the lower edge of both:
    // 5625 is out and 5627 in with true, 8676 is out and 8679 in with false.
    EXPECT_FALSE(Interlinear::IsVerbParsing(5625, true));
    EXPECT_FALSE(Interlinear::IsVerbParsing(8676, false));
    EXPECT_TRUE(Interlinear::IsVerbParsing(5627, true));
    EXPECT_TRUE(Interlinear::IsVerbParsing(8679, false));
    // Kind 0 comes with a parsing text, kinds 8 and 1 with an empty one. 8809 still has a text
    // while 8810, the next number, has none.
    const struct {
        int number;
        int kind;
        const char *text;
    } cases[] = {{8679, 0, "Aphel Ptc Pass"}, {8684, 0, "Aphel Pf"},  {8799, 0, "Qal Impf"},
                 {8809, 0, "Tiphel Pf"},      {8810, 8, ""},          {430, 1, ""}};
    for (const auto &c : cases) {
        // A fresh string in each round, so the empty text expected for 8810 and 430 does not tell
        // whether an old value would be cleared.
        QString text;
        EXPECT_EQ(CnvtInt::HebrewStrongsType(c.number, text), c.kind) << c.number;
        EXPECT_EQ(text, QString::fromLatin1(c.text)) << c.number;
    }
}

TEST(Interlinear, SaveCleanUpsAndMarkers)
{
    QStringList lines = {"\\^arAB\\^ created 1254 {qal} ■x *** error", "*■kept",
                         "In the beginning\\!<07225>\\! (\\!<0430>\\! God)\\!{x}"};
    Interlinear::DeleteErrorMessagesFromAnalytical(lines);
    // The ■ goes but its x stays, and the text from *** on is cut together with the blank before
    // it.
    EXPECT_EQ(lines[0], "\\^arAB\\^ created 1254 {qal} x");
    // This line begins with an asterisk and keeps its ■.
    EXPECT_EQ(lines[1], "*■kept");
    Interlinear::FixForSave(lines);
    // Blanks are put between a word and its mark and before the brace: "beginning\!<" becomes
    // "beginning \!<" and "God)\!{x}" becomes "God) \! {x}". The mark right after the opening
    // bracket gets none.
    EXPECT_EQ(lines[2], "In the beginning \\!<07225>\\! (\\!<0430>\\! God) \\! {x}");

    QStringList hyphens = {"a-b -# \\~x\\~"};
    Interlinear::MarkHypensAndNumericTokenMarker(hyphens, true);
    // The hyphen between letters turns into ~ and the token marker -# into ~~, while the \~ pair
    // around x must survive.
    EXPECT_EQ(hyphens[0], "a~b ~~ \\~x\\~");
    Interlinear::MarkHypensAndNumericTokenMarker(hyphens, false);
    // The way back has to tell a ~ that replaced a hyphen from the ~ in \~, or the delimiters
    // would be damaged.
    EXPECT_EQ(hyphens[0], "a-b -# \\~x\\~");

    QStringList markups = {"\\^arAB\\^ created 1254 {qal} *** e", "In the beginning *** f", "",
                           "»» 1254 to create"};
    Interlinear::DeleteMarkups(markups);
    // Besides cutting from ***, the routine drops the empty line and the »» line, so four lines
    // become two and indexes taken earlier no longer fit.
    EXPECT_EQ(markups, QStringList({"\\^arAB\\^ created 1254 {qal}", "In the beginning"}));
}

TEST(Interlinear, ZeroNumbersGoWithTheirWordAndNoLineIsJoined)
{
    QStringList lines = {"In 0 the beginning 7225 0 God", "created 8804", "0 heaven"};
    Interlinear::DeleteZeroStrongsNumbers(lines, false);
    // A lone 0 takes the word before it along: "In 0" goes and leaves the leading blank, "7225 0"
    // goes and leaves two blanks before God.
    EXPECT_EQ(lines[0], " the beginning  God");
    EXPECT_EQ(lines[1], "created 8804");
    // With no word before it on its own line the 0 stays; it must not reach back to 8804 on the
    // line above.
    EXPECT_EQ(lines[2], "0 heaven");
    // A character below 32 would mean that a line break or other control character was left in the
    // text.
    for (const QString &line : lines)
        for (QChar c : line)
            EXPECT_GE(c.unicode(), 32);
}

TEST(Interlinear, MeaningsWrapAtSemicolonsOrReportAFormatError)
{
    const QStringList lexicon = {"0430 gods (2346)", "0430 God (3)", "1254 " + QString(70, u'x'), "1255 later"};
    // Two entries under one number are joined with a semicolon behind a single »» mark.
    EXPECT_EQ(Interlinear::AutoFormatInterlinearGetStrongsNumberMeaning(lexicon, "0430"), "»» gods (2346); God (3)");
    // Seventy letters without a semicolon offer no place to wrap, so the result ends in the error
    // text.
    EXPECT_TRUE(Interlinear::AutoFormatInterlinearGetStrongsNumberMeaning(lexicon, "1254")
                    .endsWith("***Format Error for meaning of number 1254"));
    // Both numbers come back and the asterisk behind 8804 is dropped.
    EXPECT_EQ(Interlinear::AutoFormatInterlinearGetStrongsNumber("\\^arAB\\^ created 1254 8804* {qal}"), "1254 8804");
    // 430 is padded to four digits, the form in which the lexicon lines above begin.
    EXPECT_EQ(Interlinear::AutoFormatInterlinearGetStrongsNumber("\\^x\\^ God 430 {n}"), "0430");
}

TEST(Interlinear, ABlankNoteIsLeftAlone)
{
    QStringList lines = {"  ", ""};
    EXPECT_TRUE(Interlinear::AutoFormatInterlinear(lines, 1));
    EXPECT_EQ(lines, QStringList({"  ", ""}));
    // A word and a parsing without a Strong's number do not count as formatted.
    EXPECT_FALSE(Interlinear::IsInterlinearFormatted({"\\^arAB\\^ created {qal}"}));
    EXPECT_TRUE(Interlinear::IsStrongsNoteSet({"x", "$$ _ y"}));
}

TEST(CnvtInt, StrongsFormattingNamesThePlaceOrTheBody)
{
    const QStringList spaced = {"\\^arAB\\^ created \\!<01254>\\! {qal}", "In the beginning \\!< 07225>\\!"};
    QString error;
    EXPECT_FALSE(CnvtInt::CheckStrongsFormatting(spaced, 1, error));
    // Only the start of the message is compared here; the test below compares whole messages.
    EXPECT_TRUE(error.startsWith("CnvtInt.CheckStrongsFormatting Error C Line <In the beginning")) << qPrintable(error);
    const QStringList sound = {"\\^arAB\\^ created \\!<01254>\\! {qal}", "In the beginning \\!<07225>\\!"};
    EXPECT_TRUE(CnvtInt::CheckStrongsFormatting(sound, 1, error)) << qPrintable(error);
}

// Each of the three faults, in the word lines (Old Testament only), in a
// psalm's title and in the literal body, and a body whose counts disagree
// without a single place to show.
TEST(CnvtInt, StrongsFormattingFaultsAThroughC)
{
    // The code \!( before 8804 has no closing bracket, which upsets the count for this word line.
    const QString word = "\\^arAB\\^ created \\!<01254>\\! \\!(8804\\! {qal-pf-3ms}";
    // The last number lacks its closing > and \! before the title ends.
    const QString title = "«To the chief Musician, A Psalm \\!<04210>\\! of David\\!<01732»";
    // "In the beginning " is 17 characters long, so position 18, counted from one, is the
    // backslash of the broken mark. In the last case a stray > spoils the counts with no bad mark
    // to point at, and the whole note is quoted, its lines joined by a blank.
    const struct {
        QStringList lines;
        int verse;
        const char *error;
    } cases[] = {
        {{word, "In the beginning \\!<07225>\\!"}, 1,
         "CnvtInt.CheckStrongsFormatting A: Unmatched Formatting Codes in Original <<\\^arAB\\^ created \\!<01254>\\! "
         "\\!(8804\\! {qal-pf-3ms}>>"},
        {{"\\^rwmzm\\^ psalm \\!<04210>\\! {nms}", title, "The heavens declare \\!<08064>\\!"},
         CCAT::VerseNumberOf("Ps 19:1"),
         "CnvtInt.CheckStrongsFormatting B: Unmatched Formatting Codes in Title <<«To the chief Musician, A Psalm "
         "\\!<04210>\\! of David\\!<01732»>>"},
        {{"\\^arAB\\^ created \\!<01254>\\! {qal}", "In the beginning \\!< 07225>\\!"}, 1,
         "CnvtInt.CheckStrongsFormatting Error C Line <In the beginning \\!< 07225>\\!> Position: 18"},
        {{"\\^arAB\\^ created \\!<01254>\\! {qal}", "In the beginning \\!<07225>\\! God > all"}, 1,
         "CnvtInt.CheckStrongsFormatting Error C Literal <<\\^arAB\\^ created \\!<01254>\\! {qal} In the beginning "
         "\\!<07225>\\! God > all>>"},
    };
    for (const auto &c : cases) {
        QString error;
        EXPECT_FALSE(CnvtInt::CheckStrongsFormatting(c.lines, c.verse, error)) << c.error;
        EXPECT_EQ(error, QString::fromUtf8(c.error));
    }
    // the word lines are not counted in the New Testament
    QString error;
    CnvtInt::CheckStrongsFormatting({word, "In the beginning"}, 23146, error);
    // Only fault A is ruled out; the check may still report something else about this note.
    EXPECT_FALSE(error.contains(" A: ")) << qPrintable(error);
}

TEST(CnvtInt, LiteralWordsMatchTheWordLines)
{
    Platform::TScopedScriptedDialogs dialogs;
    QStringList work = {"\\^tyW$arEB:B\\^ In_ the_ beginning {prep} {nfs}", "\\^arAB\\^ created {qal-pf-3ms}",
                        "In the beginning, created."};
    QStringList display = work, errors;
    // Underscores, commas and the full stop do not count as differences between the glosses and
    // the literal.
    EXPECT_TRUE(CnvtInt::CheckInterlinearWithLiteral(work, display, errors, "Ge 1:1", 1));
    EXPECT_TRUE(errors.isEmpty()) << qPrintable(errors.join("|"));

    QStringList extra = {"\\^tyW$arEB:B\\^ In_ the_ beginning {prep} {nfs}", "\\^arAB\\^ created {qal-pf-3ms}",
                         "In the beginning God created."};
    QStringList shown = extra;
    errors.clear();
    EXPECT_FALSE(CnvtInt::CheckInterlinearWithLiteral(extra, shown, errors, "Ge 1:1", 1));
    ASSERT_EQ(errors.size(), 2);
    EXPECT_EQ(errors[0], "\r\n»»Ge 1:1 Unmatched Item in Literal: god");
    // The ■ goes into the display copy, before the word as written, while the error names it in
    // lower case.
    EXPECT_EQ(shown[2], "In the beginning ■God created.");
}

TEST(CnvtInt, QuotesAreCountedChapterByChapter)
{
    const QStringList lines = {"$$$ Ge 1:1", "And he said, “Let there be", "$$$ Ge 1:2", "light.",
                               "$$$ Ge 2:1", "“Yes,” he said."};
    QStringList errors;
    EXPECT_FALSE(CnvtInt::CheckQuotes(lines, errors, false));
    ASSERT_EQ(errors.size(), 1);
    // The places run from the first verse of the failing chapter to the verse where the next one
    // starts. The counts 1 and 0 belong to chapter 1 alone; over both chapters they would be 2 and
    // 1.
    EXPECT_EQ(errors[0], "Unmatched double quotes: Ge 1:1 Ge 2:1 “ 1 ” 0");
}

// Quotes that close in a later verse of the chapter are matched; the last
// chapter alone is checked when asked; an unmatched quote lists every quote's
// place in "Quotes.Txt" of the debug folder, a clean check writes none.
TEST(CnvtInt, QuotePlacesGoToQuotesTxtAndTheLastChapterIsCheckedAlone)
{
    QTemporaryDir folder;
    // UDPath outlives this test, so its value is kept and put back at the end.
    const QString savedUD = KyvTypes::UDPath;
    KyvTypes::UDPath = folder.path() + u'/';
    debug::InitializationDebug();
    const QString quotes = debug::DebugPathAndFileName("Quotes.Txt");
    // Chapter 1 opens a quote and never closes it. Chapter 2 closes its single quote one verse
    // later, and the straight quotes around So do no harm.
    const QStringList broken = {"$$$ Ge 1:1", "He said, \u201cCome", "$$$ Ge 1:2", "here.", "$$$ Ge 2:1",
                                "\u2018Go", "$$$ Ge 2:2", "now.\u2019 \"So\" it was."};
    QStringList errors;
    // the last chapter alone is sound
    EXPECT_TRUE(CnvtInt::CheckQuotes(broken, errors, true));
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_FALSE(QFile::exists(quotes));
    // the whole text is not: the first chapter's quote never closes
    EXPECT_FALSE(CnvtInt::CheckQuotes(broken, errors, false));
    ASSERT_EQ(errors.size(), 1) << errors.join('\n').toStdString();
    EXPECT_TRUE(errors[0].startsWith("Unmatched double quotes: Ge 1:1")) << errors[0].toStdString();
    ASSERT_TRUE(QFile::exists(quotes));
    QFile file(quotes);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString listed = QString::fromUtf8(file.readAll());
    // After the place come the index in the list, from zero, and the column, from one: "He said,
    // “" is entry 1 with the quote in column 10.
    EXPECT_TRUE(listed.startsWith(QString::fromUtf8("\u201c Ge 1:1 1 10"))) << listed.toStdString();
    // Likewise "now.’" is entry 7 with the quote in column 5. It is listed although its own
    // chapter is sound.
    EXPECT_TRUE(listed.contains(QString::fromUtf8("\u2019 Ge 2:2 7 5"))) << listed.toStdString();
    // put right across the verses: clean
    QStringList fixed = broken;
    // One closing quote in Ge 1:2 balances the one opened in Ge 1:1.
    fixed[3] = "here.\u201d";
    errors.clear();
    EXPECT_TRUE(CnvtInt::CheckQuotes(fixed, errors, false)) << errors.join('\n').toStdString();
    debug::FinalizationDebug();
    KyvTypes::UDPath = savedUD;
}
