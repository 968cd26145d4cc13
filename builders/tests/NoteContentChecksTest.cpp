// The content checks of a finished note: paired codes and script runs of a
// paragraph, footnote braces and numbers, and the Strong's and analytical
// rewrites.
#include "builders/BMBldNts.h"
#include "builders/BMChkNts.h"
#include "builders/tests/BuilderTestSupport.h"

#include "platform/StringList.h"

namespace {

class NoteContentChecks : public BuilderTest {};

// A list holding Lines (the list cannot be copied).
struct TNoteLines {
    TStringList list;
    explicit TNoteLines(const QStringList &lines)
    {
        for (const QString &line : lines)
            list.Add(line);
    }
};

// Copies the list into a QStringList, so that a whole result can be compared at once.
QStringList noteLinesOf(const TStringList &list)
{
    QStringList out;
    for (int i = 0; i < list.Count(); ++i)
        out << list[i];
    return out;
}

// The text in logLine is looked up as part of a log line, so a short excerpt such as "Hebrew--->"
// is enough.
struct TCheckLineCase {
    const char *paragraph;
    TModuleCode module;
    bool passes;
    const char *logLine;   // a line the log must hold (empty: the log stays empty)
};

TEST_F(NoteContentChecks, CheckLineTable)
{
    const TCheckLineCase cases[] = {
        {" Plain \\\\bold\\\\ and \\@italics\\@ text.", mcNotes, true, ""},
        {" \\\\Bold\\\\ with one \\@ italics", mcNotes, false, "---> \\/Bold\\/ with one \\@ italics<--- Count 1"},
        {" One \\\\ bold alone", mcNotes, false, "(\\\\)"},
        {" \\!", mcNotes, true, ""},
        {" a \\~Greek\\~ word", mcNotes, false, "Greek--->\\~Greek\\<---"},
        {" \\;Latina verba\\;", mcNotes, true, ""},
        {" \\;Wotan\\;", mcNotes, false, "Latin--->\\;W<---"},
        {" \\^HEBREW text\\^", mcBibleText, true, ""},
        {" \\^HEBREW text\\^", mcNotes, false, "Hebrew--->"},
        {" kept !!\\@odd token", mcNotes, true, ""},
        {" \\%under\\% \\_both\\_ \\$large\\$ \\!small\\!", mcNotes, true, ""},
    };
    for (const TCheckLineCase &c : cases) {
        SCOPED_TRACE(c.paragraph);
        BMBldNts::Run().ModuleCode = c.module;
        // The log grows through all rows, so only the lines this row added are examined.
        const qsizetype before = logged().size();
        EXPECT_EQ(BMChkNts::CheckLine(QString::fromUtf8(c.paragraph)), c.passes);
        const QStringList log = logged().mid(before);
        if (*c.logLine == 0)
            EXPECT_TRUE(log.isEmpty()) << log.join("\n").toStdString();
        else
            EXPECT_FALSE(log.filter(QString::fromUtf8(c.logLine)).isEmpty()) << log.join("\n").toStdString();
    }
}

TEST_F(NoteContentChecks, TheUnmatchedCodeIsNamedWithItsCount)
{
    EXPECT_FALSE(BMChkNts::CheckLine(" \\\\closed\\\\ and \\@ single"));
    const QStringList log = logged();
    EXPECT_FALSE(log.filter("(\\@)").isEmpty()) << log.join("\n").toStdString();
    EXPECT_FALSE(log.filter("<--- Count 1").isEmpty()) << log.join("\n").toStdString();
}

// Both footnote tables use these rows. The message is compared whole, and a passing row expects it
// to be empty.
struct TBraceCase {
    QStringList lines;
    bool passes;
    QString message;
};

TEST_F(NoteContentChecks, FootnoteBracesTable)
{
    // The message quotes the text around the fault: for " {a{b}" from the open brace to the second
    // one, for " {x}ab} rest" from the last closing brace to the stray one. Lines are joined by CR
    // LF, so a footnote may begin on one line and end on the next.
    const TBraceCase cases[] = {
        {{" text {a footnote} more"}, true, ""},
        {{" {a{b}"}, false, "C-Missing } in <{a{>"},
        {{"a}b"}, false, "D-Missing { in <a}b>"},
        {{" {x}ab} rest"}, false, "D-Missing { in <}ab}>"},
        {{" stray } here"}, false, "D-Missing { in < stray } h>"},
        // A note that ends inside a footnote is reported, not passed.
        {{"{a"}, false, "C-Missing } in <{a>"},
        {{" open {across", " two lines"}, false, "C-Missing } in <{across\r\n two lines>"},
        {{" {across", " lines}"}, true, ""},
    };
    for (const TBraceCase &c : cases) {
        SCOPED_TRACE(c.lines.join("|").toStdString());
        // The stale text shows that a passing check clears the message.
        QString message = "stale";
        // The temporary TNoteLines lives until the end of the full expression, so its list stays
        // valid during the call.
        EXPECT_EQ(BMChkNts::CheckNoteFootnotesAndNumbers(TNoteLines(c.lines).list, message), c.passes);
        EXPECT_EQ(message, c.message);
    }
}

TEST_F(NoteContentChecks, FootnoteNumbersTable)
{
    // A number or a range standing alone fails, and the message is then the footnote with its
    // braces. A hyphen between letters passes, and so do digits joined to letters, as in 5th.
    const TBraceCase cases[] = {
        {{" text {see 5} more"}, false, "{see 5}"},
        {{" text {a-b} more"}, true, ""},
        {{" {see 12-14}"}, false, "{see 12-14}"},
        {{" {see above} and {5th}"}, true, ""},
        {{" no footnotes"}, true, ""},
    };
    for (const TBraceCase &c : cases) {
        SCOPED_TRACE(c.lines.join("|").toStdString());
        QString message;
        EXPECT_EQ(BMChkNts::CheckFootnoteNumbers(TNoteLines(c.lines).list, message), c.passes);
        EXPECT_EQ(message, c.message);
    }
    QString message;
    EXPECT_FALSE(BMChkNts::CheckFootnoteNumbers(TNoteLines({" {left open"}).list, message)) << "an open footnote fails";
}

TEST_F(NoteContentChecks, FixStrongsNotesetSplitsItsMarkedLines)
{
    // The list is edited in place and grows from three lines to six. The // and $$ marks
    // disappear, " \\&" lines and an empty line come in between, and the unmarked line stays as it
    // was.
    TNoteLines note({" // _H1 father", " $$ _G2 Aaron", " plain line"});
    TStringList &lines = note.list;
    BMChkNts::FixStrongsNoteset(lines);
    EXPECT_EQ(noteLinesOf(lines), QStringList({" _H1 father", " \\&", "", " \\&  _G2 Aaron", " \\&", " plain line"}));
    TStringList none;
    BMChkNts::FixStrongsNoteset(none);
    EXPECT_EQ(none.Count(), 0);
}

TEST_F(NoteContentChecks, FixAnalyticalKeepsOnlyReferenceLinks)
{
    const QStringList before = {" word#12 and \\\\#Ge 1:1\\\\ link", "#1 at the start#", " x#3y#"};
    const QStringList after = {" word12 and \\\\#Ge 1:1\\\\ link", "#1 at the start#", " x3y#"};
    TNoteLines note(before);
    TStringList &lines = note.list;
    BMChkNts::FixAnalytical(lines);
    EXPECT_EQ(noteLinesOf(lines), after);
}

} // namespace
