// The footnote and definite-article checks of analytical notes.
#include "langtools/FootNotes.h"

#include "compiler/SysToolActions.h"
#include "core/NeighbourServices.h"
#include "langtools/LangtoolsInstall.h"

#include <gtest/gtest.h>

namespace {

// A Hebrew word line, so that the lines after it are the literal part.
const QString WordLine = QStringLiteral("\\^arAB\\^ 1254 8804 {qal pf} created");

QStringList Note(const QStringList &literal) { return QStringList{WordLine} + literal; }

} // namespace

TEST(FootNotes, EachMessageWithItsLineAndColumn)
{
    const struct {
        QStringList literal;
        const char *message;
        int line;
        int column;
    } cases[] = {
        {{"\\\\God {n-m}\\\\"}, "~A-Footnote in Markup <\\\\God {n-m}\\\\>", 1, 7},
        {{"God {n-m {x}"}, "~B-Duplicate Footnote {{ markers <God {n-m {x}>", 1, 10},
        {{"God {n-m\\\\}"}, "~C-Footnote in Markup <God {n-m\\\\}>", 1, 11},
        {{"God} created {n}"}, "~D-Orphan } Marker <God} created {n}>", 1, 4},
        {{"God {n-m \\\\x}"}, "~E-Markup in Footnote <God {n-m \\\\x}>", 1, 10},
        {{"God {n-m}", "\\+ more"}, "~F-Invalid \\+ or \\= or \\- <\\+ more>", 2, 1},
        {{"God {n-m}", "\\break"}, "~F-Invalid \\+ or \\= or \\- <\\break>", 2, 1},
        {{"God {n-m", "\\+"}, "~G-Unmatched Footnotes <\\+>", 2, 1},
        {{"In \\!<07225>\\! beginning {n-f}"}, "~J-Missing Parsing for Number <In \\!<07225>\\! beginning {n-f}>", 1, 16},
        {{"  God {def-art} {def-art} x"}, "~K-Duplicate definite article {def-art} {def-art}", 1, 5},
        // The excerpt starts 20 characters before the column and is 40 long.
        {{"And there was evening and there was morning} the first day of the week {n}"},
         "~D-Orphan } Marker <nd there was morning} the first day of t>", 1, 44},
    };
    for (const auto &c : cases) {
        QString message;
        int column = -1, line = -1;
        EXPECT_FALSE(FootNotes::CheckFootNotes(Note(c.literal), message, column, line)) << c.message;
        EXPECT_EQ(message, QString::fromUtf8(c.message));
        EXPECT_EQ(line, c.line) << c.message;
        EXPECT_EQ(column, c.column) << c.message;
    }
}

TEST(FootNotes, SoundNotesPass)
{
    const QList<QStringList> notes = {
        // a comment holding braces and markup is blanked first
        {"God {n-m} {§ see \\\\note\\\\ {x}", "created {qal}"},
        // a Strong's number followed by its parsing, and by a verb parsing mark
        {"In \\!<07225>\\!{prep n-f} beginning", "created \\!<01254>\\!\\!(8804)\\! {qal pf}"},
        // a number followed by English on a line with "_"
        {"In \\!<07225>\\! in_the beginning {n-f}"},
        // braces inside Greek are not looked at
        {"word \\~lo}gos\\~ {n}"},
        // a flow-control line with balanced footnotes, then fresh counts
        {"God {n-m}", "\\+", "created {qal}"},
        // bold may end at "}" or "#" inside a footnote, and a footnote may
        // open in bold right after a number mark
        {"God {n-m \\\\#x\\\\}", "\\\\God) {n-m}\\\\"},
        // markers and error texts of a former check are removed first
        {"God {n-m} ■ *** ~D-Orphan } Marker <x>"},
    };
    for (const QStringList &literal : notes) {
        QString message;
        int column = 0, line = 0;
        EXPECT_TRUE(FootNotes::CheckFootNotes(Note(literal), message, column, line)) << literal.join("|").toStdString()
                                                                                   << " " << message.toStdString();
    }
    // No brace in the literal part: the note passes whatever its word lines hold.
    QString message;
    int column = 0, line = 0;
    EXPECT_TRUE(FootNotes::CheckFootNotes({"\\^arAB\\^ {{ created", "God created}"}, message, column, line));
    EXPECT_TRUE(FootNotes::CheckFootNotes({"no original words {", "here}"}, message, column, line));
}

TEST(FootNotes, CommentsBlankedKeepingColumns)
{
    EXPECT_EQ(FootNotes::RemoveFootNoteComment("a {§x{y} b {§open"), "a        b       ");
    EXPECT_EQ(FootNotes::RemoveFootNoteComment("{n} plain"), "{n} plain");
}

TEST(FootNotes, EditorFormGivesRowAndColumnFromZero)
{
    int row = -1, column = -1;
    QString message;
    EXPECT_TRUE(FootNotes::CheckAnalyticalFootnotes(Note({"ok {n}", "  God} x"}), row, column, message));
    EXPECT_EQ(row, 2);
    EXPECT_EQ(column, 5);
    EXPECT_TRUE(message.startsWith("~D-Orphan } Marker <"));
    EXPECT_FALSE(FootNotes::CheckAnalyticalFootnotes(Note({"ok {n}"}), row, column, message));
}

TEST(FootNotes, DefiniteArticlesMarked)
{
    const struct {
        const char *text;
        const char *marked;
        bool changed;
    } cases[] = {
        {"the \\!<03588>\\!{def-art} man", "the \\!<03588>\\!■{def-art} man", true},
        {"the \\!<03588>\\! {def-art} {def-art}", "the \\!<03588>\\! ■{def-art} {def-art}", true},
        {"man \\!<0376>\\!{n-m} {def-art}", "man \\!<0376>\\!{n-m} {def-art}", false},
        {"{def-art} man", "{def-art} man", false},
        {"to \\!<0413>\\!{prep\ndef-art} him", "to \\!<0413>\\!■■{prep\ndef-art} him", true},
        {"to \\!<0413>\\!{prep def-art} him", "to \\!<0413>\\!■■{prep def-art} him", true},
        {"\\!(3:16)\\!{def-art} word", "\\!(3:16)\\!{def-art} word", false},
        {"\\!<0430>\\! \\!(3:16)\\!{def-art}", "\\!<0430>\\! \\!(3:16)\\!■{def-art}", true},
    };
    for (const auto &c : cases) {
        bool changed = !c.changed;
        EXPECT_EQ(FootNotes::FixDefiniteArticles(QString::fromUtf8(c.text), changed), QString::fromUtf8(c.marked));
        EXPECT_EQ(changed, c.changed) << c.text;
    }

    QStringList lines = Note({"the \\!<03588>\\!{prep", "def-art} man"});
    EXPECT_TRUE(FootNotes::FixDefiniteArticlesForEditor(lines));
    EXPECT_EQ(lines, Note({"the \\!<03588>\\!■■{prep", "def-art} man"}));
    QStringList plain = Note({"the man {n-m}"});
    EXPECT_FALSE(FootNotes::FixDefiniteArticlesForEditor(plain));
    EXPECT_EQ(plain, Note({"the man {n-m}"}));
}

// The language tools' installation answers the note-set builder's questions:
// the footnote check of an analytical note and the Strong's note set test.
TEST(FootNotes, TheInstallationAnswersTheNoteSetBuilder)
{
    Services::ResetAll();
    EXPECT_TRUE(Services::LanguageDataQueries.CheckFootNotes.IsStandIn());
    EXPECT_TRUE(Services::LanguageDataQueries.IsStrongsNoteSet.IsStandIn());
    LangTools::InstallServices();
    EXPECT_FALSE(Services::LanguageDataQueries.CheckFootNotes.IsStandIn());
    EXPECT_FALSE(Services::LanguageDataQueries.IsStrongsNoteSet.IsStandIn());
    QString message;
    int column = -1, line = -1;
    EXPECT_FALSE(Services::LanguageDataQueries.CheckFootNotes(Note({"God} created {n}"}), message, column, line));
    EXPECT_EQ(message, "~D-Orphan } Marker <God} created {n}>");
    EXPECT_EQ(line, 1);
    EXPECT_EQ(column, 4);
    EXPECT_TRUE(Services::LanguageDataQueries.CheckFootNotes(Note({"God {n-m} created"}), message, column, line));
    EXPECT_TRUE(Services::LanguageDataQueries.IsStrongsNoteSet({"// RefS Ge 1:1", "$$ _TgtS"}));
    EXPECT_FALSE(Services::LanguageDataQueries.IsStrongsNoteSet({"// RefS Ge 1:1", "$$ TgtS"}));
    SysTool::ResetBuilders();
    Services::ResetAll();
}
