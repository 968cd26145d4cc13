// The bracket repair of the Greek lexicon: nesting depths get their own
// bracket pairs, faults are reported and leave the entry as it was.
#include "langtools/DictSpa.h"
#include "langtools/Pendrix.h"

#include "engine/tests/NoteSetFixture.h"

#include "core/StrngLstFiles.h"
#include "core/WinSysLog.h"
#include "core/debug.h"
#include "engine/DLLNotes.h"
#include "platform/Dialogs.h"
#include "platform/StringList.h"
#include "testing/TestSupport.h"

#include <QDateTime>
#include <QMap>

#include <gtest/gtest.h>

// Tests the bracket repair first on lines in memory and then on a whole lexicon module. The line
// functions append their faults to an error list that the caller must clear. FixThayers reads the
// stored entries, writes back those it changed, saves the faults to "Errors.Txt" and shows one
// message naming that file. Since a stored entry carries its date in its header, a faked clock
// shows which entries a run has written. One further test covers the link check of the Spanish
// dictionary.
TEST(PendrixBrackets, RepairsByDepth)
{
    QStringList errors;
    // The pairs by depth are ( ), [ ], < >, « » and $ $. In the second row "f" lies at depth five:
    // it still gets its dollar signs, but reaching that depth adds one error line.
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
        // The repair works in place, so it gets a copy and the row's own text stays available for
        // the failure message.
        QStringList lines = c.lines;
        errors.clear();
        EXPECT_EQ(Pendrix::RepairNoteBrackets(lines, 3056, errors), c.changed) << c.lines.join("|").toStdString();
        EXPECT_EQ(lines, c.repaired) << c.lines.join("|").toStdString();
        EXPECT_EQ(errors.size(), c.errors) << errors.join("|").toStdString();
    }
    QStringList lines{"x (1 (2 (3 (4 (5) 4) 3) 2) 1)"};
    errors.clear();
    Pendrix::RepairNoteBrackets(lines, 12, errors);
    // Positions count from 1: the fifth opening bracket is the fifteenth character of the line.
    EXPECT_EQ(errors, QStringList{"Note: 12 More than 5 layers of nested brackets Paragraph 1 Line No: 1 Position: 15"});
    // The position runs over the whole text with two characters for each line end: "ab" is 1 and
    // 2, the line end 3 and 4, "cd" 5 and 6, so the stray bracket is at 7.
    lines = QStringList{"ab", "cd)"};
    errors.clear();
    EXPECT_FALSE(Pendrix::RepairNoteBrackets(lines, 7, errors));
    // A stray closing bracket gives two error lines: the text with its line end written out as a
    // backslash and "n", then the place of the fault.
    EXPECT_EQ(errors, (QStringList{"0 <??ab\\ncd)", "Note: 7 Close Bracket Error BracketDepth=0 Paragraph 1 Line No: 2 Position: 7"}));
}

TEST(PendrixBrackets, BalanceChecks)
{
    QStringList errors;
    EXPECT_TRUE(Pendrix::CheckForBalancedBrackets({"a (b) c", "", "d (e)"}, 1, errors));
    EXPECT_TRUE(errors.isEmpty());
    // Brackets are balanced per paragraph, with an empty line between paragraphs. Over the whole
    // entry there are two left and two right brackets, so a total count would miss the fault. The
    // check stops at the first bad paragraph, so the second one adds no error line.
    EXPECT_FALSE(Pendrix::CheckForBalancedBrackets({"a (b c", "", "d (e))"}, 2, errors));
    EXPECT_EQ(errors, QStringList{"Note: 2 Unmatched Brackets Error Left=1 Right=0 Paragraph 1 Line No: 1"});
    errors.clear();
    // The counts are equal, one of each, but the closing bracket comes first. The fault is raised
    // at that point, which is why the message says Left=0 Right=1.
    EXPECT_FALSE(Pendrix::CheckForBalancedBrackets({"a) (b"}, 3, errors));
    EXPECT_EQ(errors, QStringList{"Note: 3 Incorrect Depth of Brackets Error Left=0 Right=1 Paragraph 1 Line No: 1"});
    errors.clear();
    EXPECT_FALSE(Pendrix::CheckForBalancedBrackets({"a (b", "c"}, 4, errors));
    // The text ends without an empty line, so this fault is found at the end of the entry; the
    // message names the last line and no paragraph.
    EXPECT_EQ(errors, QStringList{"Note: 4 Unmatched Brackets Error Left=1 Right=0 Line No: 2"});
    // Index 1 is the first carriage return. Two line ends in a row close a paragraph, a single one
    // does not.
    EXPECT_TRUE(Pendrix::IsEndOfParagraph("a\r\n\r\nb", 1));
    EXPECT_FALSE(Pendrix::IsEndOfParagraph("a\r\nb", 1));
    EXPECT_FALSE(Pendrix::CheckTRParsingsWithTR1995());
}

namespace {

// The dialog recorder is a member, and the test framework builds a new fixture object for every
// test, so the list of shown messages starts empty each time.
class FixThayersTest : public NoteSetCatalogueTest {
protected:
    void SetUp() override
    {
        NoteSetCatalogueTest::SetUp();
        // The error file goes to the debug folder, so that folder has to be set before a repair
        // runs.
        debug::InitializationDebug();
    }
    Platform::TScopedScriptedDialogs dialogs_;
};

} // namespace

// Three entries cover the three outcomes: nested brackets are rewritten, a single level is left
// alone, and an unbalanced entry is reported and left alone.
TEST_F(FixThayersTest, RewritesOnlyNestedEntriesAndReportsUnbalancedOnes)
{
    const TNotePtr thayer = CreateSet("_Thayer", 4);
    // An ASSERT inside the lambda returns from the lambda only, so it marks the test as failed but
    // does not stop it.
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
    // Faulty entries do not make the run fail; the result stays true and the faults go to the
    // message.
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
    // Without the module the call returns false and shows one message. Only its first 23
    // characters are compared, so the rest of the text may change.
    EXPECT_FALSE(Pendrix::FixThayers());
    ASSERT_EQ(dialogs_->Shown().size(), 1);
    EXPECT_EQ(dialogs_->Shown()[0].Text.left(23), "Thayer Module not found");
}

TEST(DictSpaLinks, LinksThatAreNoEntriesAreReported)
{
    const QStringList entries{"agua", "casa", "perro"};
    const auto isEntry = [&](const QString &word) { return entries.contains(word); };
    QStringList report;
    // Links stand between pairs of "\%" codes. "gato negro" is reported as "gato" alone. The link
    // that opens before "agua" and closes after "fría" on the next line is not reported, nor are
    // the empty link and the one that never closes.
    DictSpa::CheckForInvalidHyperLinks("0012 ", report,
                                       {"La \\%casa\\% y el \\%gato negro\\%,", "ver \\%agua", "fría\\% y \\%\\%."}, isEntry);
    DictSpa::CheckForInvalidHyperLinks("0013 ", report, {"sin enlaces"}, isEntry);
    DictSpa::CheckForInvalidHyperLinks("0014 ", report, {"\\%perros\\% \\%abierto"}, isEntry);
    // The two blanks come from the caller's prefix, which ends with one, and from the blank put
    // before the word.
    EXPECT_EQ(report, (QStringList{"0012  gato", "0014  perros"}));
}

namespace {

// A Greek lexicon of our own in the module's form: entries under their
// Strong's numbers, Greek in the program's coding between "\~" codes, glosses
// with parenthetical remarks nested up to five deep. The glosses are written
// for the test in the manner of a New Testament lexicon.
const QMap<int, QStringList> &LexiconEntries()
{
    // Brackets between "\~" codes belong to the Greek coding and must not count. In "\~a)ga/ph"
    // the closing bracket would otherwise be a stray one, and the entry would be reported instead
    // of repaired. The map keeps its keys in ascending order.
    static const QMap<int, QStringList> entries = {
        {25, {"\\~a)gapa/w, -w=\\~; to love, to be full of good-will (see 26)."}},
        {26, {"\\~a)ga/ph, -hv, h(\\~, a word of the Scriptures (see 25), love (the love of God to men (Jn 3:16) and "
              "of men to one another).",
              "", "\\~h( a)ga/ph tou= yeou=\\~, the love of God."}},
        {40, {"\\~a(/giov, -a, -on\\~, holy; set apart (to God (the sense of the Old Testament (Lev 11:44)))."}},
        {225, {"\\~a)lh/yeia, -av, h(\\~, truth (as opposed to falsehood)."}},
        {266, {"\\~a(marti/a, -av, h(\\~, a failing to hit the mark; sin (the act (a deed (an offence (against the "
               "law))))."}},
        {444, {"\\~a)/nyrwpov, -ou, o(\\~, a human being, man (whether male or female)."}},
        {652, {"\\~a)po/stolov, -ou, o(\\~, one sent (a messenger), an apostle."}},
        {932, {"\\~basilei/a, -av, h(\\~, kingdom; the kingdom of God (\\~h( basilei/a tou= yeou=\\~ (Mt 12:28))."}},
        {1093, {"\\~gh=, gh=v, h(\\~, earth, land."}},
        {1343, {"\\~dikaiosu/nh, -hv, h(\\~, righteousness (the state of him who is as he ought to be (cf. 1342)); "
                "integrity."}},
        {1515, {"\\~ei)rh/nh, -hv, h(\\~, peace (a state of national tranquillity; (exemption from the rage of "
                "war))."}},
        {1577, {"\\~e)kklhsi/a, -av, h(\\~ (from \\~e)kkale/w\\~), a gathering of citizens called out; an assembly."}},
        {1680, {"\\~e)lpi/v, -i/dov, h(\\~, expectation (of good, hope", "", "in the Christian sense)."}},
        {2098, {"\\~eu)agge/lion, -ou, to/\\~, good tidings (in the New Testament the glad tidings of salvation (of "
                "the kingdom of God (Mk 1:15)))."}},
        {2222, {"\\~zwh/, -h=v, h(\\~, life."}},
        {2316, {"\\~yeo/v, -ou=, o( and h(\\~, a god or goddess; God (the one true God)."}},
        {2424, {"\\~>Ihsou=v, -ou=, o(\\~, Jesus (the Hebrew Joshua)."}},
        {2889, {"\\~ko/smov, -ou, o(\\~, an apt arrangement; the world (the inhabitants of the earth (Jn 3:16))."}},
        {2962, {"\\~ku/riov, -ou, o(\\~, he to whom a person or thing belongs; lord, master)."}},
        {3056, {"\\~lo/gov, -ou, o(\\~ (\\~le/gw\\~), a word.",
                "", "A saying (uttered by a living voice (the expression of a thought)); a discourse."}},
        {3101, {"\\~mayhth/v, -ou=, o(\\~ (\\~manya/nw\\~), a learner, pupil, disciple."}},
        {3772, {"\\~ou)rano/v, -ou=, o(\\~, heaven (the vaulted expanse of the sky)."}},
        {3962, {"\\~path/r, patro/v, o(\\~, father."}},
        {4102, {"\\~pi/stiv, -ewv, h(\\~ (\\~pei/yw\\~), belief; faith (in the New Testament a conviction (respecting "
                "the bond of man to God (and divine things))), trust."}},
        {4151, {"\\~pneu=ma, -tov, to/\\~ (\\~pne/w\\~), a movement of air; the spirit (the vital principle (by which "
                "the body is animated))."}},
        {4991, {"\\~swthri/a, -av, h(\\~, deliverance, preservation, safety, salvation."}},
        {5207, {"\\~ui(o/v, -ou=, o(\\~, a son (rarely of the young of animals)."}},
        {5457, {"\\~fw=v, fwto/v, to/\\~ (contracted from \\~fa/ov\\~), light."}},
        {5485, {"\\~ca/riv, -itov, h(\\~, grace;",
                "", "that which affords joy (pleasure (delight (sweetness (charm (loveliness)))))."}},
        {5547, {"\\~Cristo/v, -ou=, o(\\~, Christ (the Anointed (the Hebrew Messiah)), a name of Jesus."}},
    };
    return entries;
}

} // namespace

// The lexicon's entries with nested remarks are rewritten, each depth with its
// own brackets; the others are left alone, the two unbalanced ones reported
// and not repaired; a second run changes nothing and writes nothing.
TEST_F(FixThayersTest, ALexiconOfThirtyEntries)
{
    const TNotePtr thayer = CreateSet("_Thayer", 4);
    // Every entry is stored with the date 2026/12/16, which stays in its header until something
    // writes the entry again.
    for (auto it = LexiconEntries().cbegin(); it != LexiconEntries().cend(); ++it) {
        TStringList lines;
        lines.SetLines(it.value());
        ASSERT_TRUE(DLLNotes::NoteTextWrite(NTS, thayer, it.key(), lines, "2026/12/16 05:00", false, true));
    }
    // Reads through NoteTextRead because the test needs the header as well as the text; the header
    // goes out only when the caller passes a pointer.
    const auto read = [&](int number, QString *header = nullptr) {
        QString head;
        TStringList lines;
        EXPECT_TRUE(DLLNotes::NoteTextRead(NTS, thayer, number, head, lines));
        if (header)
            *header = head;
        return lines.ToQStringList();
    };
    // The clock is set one day after the stored dates, so an entry with 2026/12/17 09:30 in its
    // header was written by this run.
    WinSys::SetClock([] { return QDateTime(QDate(2026, 12, 17), QTime(9, 30)); });
    ASSERT_TRUE(Pendrix::FixThayers());

    // Starts from the unchanged entries and replaces only the lines that the repair must alter, so
    // the loop below also checks that the other entries stay as they were.
    QMap<int, QStringList> expected = LexiconEntries();
    expected[26][0] = "\\~a)ga/ph, -hv, h(\\~, a word of the Scriptures (see 25), love (the love of God to men [Jn 3:16] "
                      "and of men to one another).";
    expected[40][0] = "\\~a(/giov, -a, -on\\~, holy; set apart (to God [the sense of the Old Testament <Lev 11:44>]).";
    // Four levels deep, the innermost in « », and still without an error line, since the message
    // starts at the fifth level.
    expected[266][0] = "\\~a(marti/a, -av, h(\\~, a failing to hit the mark; sin (the act [a deed <an offence «against "
                       "the law»>]).";
    // The remark opens before the Greek and closes after it, so its depth carries across the coded
    // text: the "h(" adds nothing and "Mt 12:28" lies at depth two.
    expected[932][0] = "\\~basilei/a, -av, h(\\~, kingdom; the kingdom of God (\\~h( basilei/a tou= yeou=\\~ [Mt 12:28]).";
    expected[1343][0] = "\\~dikaiosu/nh, -hv, h(\\~, righteousness (the state of him who is as he ought to be [cf. "
                        "1342]); integrity.";
    expected[1515][0] = "\\~ei)rh/nh, -hv, h(\\~, peace (a state of national tranquillity; [exemption from the rage "
                        "of war]).";
    expected[2098][0] = "\\~eu)agge/lion, -ou, to/\\~, good tidings (in the New Testament the glad tidings of salvation "
                        "[of the kingdom of God <Mk 1:15>]).";
    expected[2889][0] = "\\~ko/smov, -ou, o(\\~, an apt arrangement; the world (the inhabitants of the earth [Jn 3:16]).";
    // Index 2, because the empty line between the two paragraphs takes index 1.
    expected[3056][2] = "A saying (uttered by a living voice [the expression of a thought]); a discourse.";
    expected[4102][0] = "\\~pi/stiv, -ewv, h(\\~ (\\~pei/yw\\~), belief; faith (in the New Testament a conviction "
                        "[respecting the bond of man to God <and divine things>]), trust.";
    expected[4151][0] = "\\~pneu=ma, -tov, to/\\~ (\\~pne/w\\~), a movement of air; the spirit (the vital principle [by "
                        "which the body is animated]).";
    // The only entry with five levels. It is both rewritten and reported, unlike the two
    // unbalanced ones.
    expected[5485][2] = "that which affords joy (pleasure [delight <sweetness «charm $loveliness$»>]).";
    expected[5547][0] = "\\~Cristo/v, -ou=, o(\\~, Christ (the Anointed [the Hebrew Messiah]), a name of Jesus.";
    const QList<int> rewritten = {26, 40, 266, 932, 1343, 1515, 2098, 2889, 3056, 4102, 4151, 5485, 5547};
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        QString header;
        EXPECT_EQ(read(it.key(), &header), it.value()) << it.key();
        // Checks both directions: an entry in the list must carry the new date, and an entry
        // outside it must not, even when it was reported.
        EXPECT_EQ(header.contains("2026/12/17 09:30"), rewritten.contains(it.key())) << it.key() << " " << qPrintable(header);
    }
    TStringList errors;
    ASSERT_TRUE(StrngLst::LoadFromFile(errors, debug::DebugPathAndFileName("Errors.Txt")));
    // In 1680 the bracket opens in one paragraph and closes in the next, so the first paragraph
    // counts as unbalanced. For 5485 the position is 29 characters and a line end, the empty
    // line's end, then 61 characters: 29 + 2 + 2 + 61 = 94.
    EXPECT_EQ(errors.ToQStringList(),
              (QStringList{"Note: 1680 Unmatched Brackets Error Left=1 Right=0 Paragraph 1 Line No: 1",
                           "Note: 2962 Incorrect Depth of Brackets Error Left=0 Right=1 Paragraph 1 Line No: 1",
                           "Note: 5485 More than 5 layers of nested brackets Paragraph 2 Line No: 3 Position: 94"}));
    // Three faults still give a single message, which names the file and not the faults.
    ASSERT_EQ(dialogs_->Shown().size(), 1);
    EXPECT_EQ(dialogs_->Shown()[0].Text, "Errors in <" + debug::DebugPathAndFileName("Errors.Txt") + ">");

    // the second run finds nothing to repair and writes no entry
    WinSys::SetClock([] { return QDateTime(QDate(2026, 12, 18), QTime(9, 30)); });
    // After the first run round brackets are left only at depth one in the repaired entries, so
    // there is nothing more to convert.
    ASSERT_TRUE(Pendrix::FixThayers());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        QString header;
        EXPECT_EQ(read(it.key(), &header), it.value()) << it.key();
        // No header may show the third date, which proves that entries without a change are not
        // saved again, not even with equal text.
        EXPECT_FALSE(header.contains("2026/12/18")) << it.key();
    }
    // Takes the fixed clock away again, because it is set outside the fixture and would otherwise
    // stay in force for later tests.
    WinSys::SetClock({});
}
