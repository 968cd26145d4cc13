// The bracket repair of the Greek lexicon: nesting depths get their own
// bracket pairs, faults are reported and leave the entry as it was.
#include "langtools/DictSpa.h"
#include "langtools/Pendrix.h"

#include "engine/tests/NoteSetFixture.h"

#include "core/debug.h"
#include "engine/DLLNotes.h"
#include "platform/Dialogs.h"
#include "platform/StringList.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

TEST(PendrixBrackets, RepairsByDepth)
{
    QStringList errors;
    const struct {
        QStringList lines;
        QStringList repaired;
        bool changed;
        int errors;
    } cases[] = {
        {{"logos (word (speech) of God)"}, {"logos (word [speech] of God)"}, true, 0},
        {{"a (b (c (d (e (f) e) d) c) b) a"}, {"a (b [c <d «e $f$ e» d> c] b) a"}, true, 1},
        {{"plain (once)"}, {"plain (once)"}, false, 0},
        // a ")" before any "(": unchanged, two error lines
        {{"oops) (fine)"}, {"oops) (fine)"}, false, 2},
        // brackets inside Greek keep their shape
        {{"see (\\~lo/gos (a)\\~ (b))"}, {"see (\\~lo/gos (a)\\~ [b])"}, true, 0},
        // the depth runs across lines
        {{"first (line (one", "two) end)"}, {"first (line [one", "two] end)"}, true, 0},
    };
    for (const auto &c : cases) {
        QStringList lines = c.lines;
        errors.clear();
        EXPECT_EQ(Pendrix::RepairNoteBrackets(lines, 3056, errors), c.changed) << c.lines.join("|").toStdString();
        EXPECT_EQ(lines, c.repaired) << c.lines.join("|").toStdString();
        EXPECT_EQ(errors.size(), c.errors) << errors.join("|").toStdString();
    }
    QStringList lines{"x (1 (2 (3 (4 (5) 4) 3) 2) 1)"};
    errors.clear();
    Pendrix::RepairNoteBrackets(lines, 12, errors);
    EXPECT_EQ(errors, QStringList{"Note: 12 More than 5 layers of nested brackets Paragraph 1 Line No: 1 Position: 15"});
    lines = QStringList{"ab", "cd)"};
    errors.clear();
    EXPECT_FALSE(Pendrix::RepairNoteBrackets(lines, 7, errors));
    EXPECT_EQ(errors, (QStringList{"0 <??ab\\ncd)", "Note: 7 Close Bracket Error BracketDepth=0 Paragraph 1 Line No: 2 Position: 7"}));
}

TEST(PendrixBrackets, BalanceChecks)
{
    QStringList errors;
    EXPECT_TRUE(Pendrix::CheckForBalancedBrackets({"a (b) c", "", "d (e)"}, 1, errors));
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_FALSE(Pendrix::CheckForBalancedBrackets({"a (b c", "", "d (e))"}, 2, errors));
    EXPECT_EQ(errors, QStringList{"Note: 2 Unmatched Brackets Error Left=1 Right=0 Paragraph 1 Line No: 1"});
    errors.clear();
    EXPECT_FALSE(Pendrix::CheckForBalancedBrackets({"a) (b"}, 3, errors));
    EXPECT_EQ(errors, QStringList{"Note: 3 Incorrect Depth of Brackets Error Left=0 Right=1 Paragraph 1 Line No: 1"});
    errors.clear();
    EXPECT_FALSE(Pendrix::CheckForBalancedBrackets({"a (b", "c"}, 4, errors));
    EXPECT_EQ(errors, QStringList{"Note: 4 Unmatched Brackets Error Left=1 Right=0 Line No: 2"});
    EXPECT_TRUE(Pendrix::IsEndOfParagraph("a\r\n\r\nb", 1));
    EXPECT_FALSE(Pendrix::IsEndOfParagraph("a\r\nb", 1));
    EXPECT_FALSE(Pendrix::CheckTRParsingsWithTR1995());
}

namespace {

class FixThayersTest : public NoteSetCatalogueTest {
protected:
    void SetUp() override
    {
        NoteSetCatalogueTest::SetUp();
        debug::InitializationDebug();
    }
    Platform::TScopedScriptedDialogs dialogs_;
};

} // namespace

TEST_F(FixThayersTest, RewritesOnlyNestedEntriesAndReportsUnbalancedOnes)
{
    const TNotePtr thayer = CreateSet("_Thayer", 4);
    const auto write = [&](int number, const QStringList &text) {
        TStringList lines;
        lines.SetLines(text);
        ASSERT_TRUE(DLLNotes::NoteTextWrite(NTS, thayer, number, lines, "2026/12/16 05:00", false, true));
    };
    const auto read = [&](int number) {
        TStringList lines;
        DLLNotes::NoteRead(NTS, thayer, number, lines);
        return lines.ToQStringList();
    };
    write(3056, {"word (a saying (of God))"});
    write(2316, {"God (the one)"});
    write(26, {"love (unbalanced", "", "next"});
    ASSERT_TRUE(Pendrix::FixThayers());
    EXPECT_EQ(read(3056), QStringList{"word (a saying [of God])"});
    EXPECT_EQ(read(2316), QStringList{"God (the one)"});
    EXPECT_EQ(read(26), (QStringList{"love (unbalanced", "", "next"}));
    ASSERT_EQ(dialogs_->Shown().size(), 1);
    EXPECT_TRUE(dialogs_->Shown()[0].Text.startsWith("Errors in <"));
    // a second run writes nothing new
    ASSERT_TRUE(Pendrix::FixThayers());
    EXPECT_EQ(read(3056), QStringList{"word (a saying [of God])"});
}

TEST_F(FixThayersTest, MissingModuleIsSignalled)
{
    EXPECT_FALSE(Pendrix::FixThayers());
    ASSERT_EQ(dialogs_->Shown().size(), 1);
    EXPECT_EQ(dialogs_->Shown()[0].Text.left(23), "Thayer Module not found");
}

TEST(DictSpaLinks, LinksThatAreNoEntriesAreReported)
{
    const QStringList entries{"agua", "casa", "perro"};
    const auto isEntry = [&](const QString &word) { return entries.contains(word); };
    QStringList report;
    DictSpa::CheckForInvalidHyperLinks("0012 ", report,
                                       {"La \\%casa\\% y el \\%gato negro\\%,", "ver \\%agua", "fría\\% y \\%\\%."}, isEntry);
    DictSpa::CheckForInvalidHyperLinks("0013 ", report, {"sin enlaces"}, isEntry);
    DictSpa::CheckForInvalidHyperLinks("0014 ", report, {"\\%perros\\% \\%abierto"}, isEntry);
    EXPECT_EQ(report, (QStringList{"0012  gato", "0014  perros"}));
}
