/*
 * Checks the markup predicates and line editors declared in CommonMarkup.h against small samples.
 * The predicates take a line or token and answer yes or no, so tables of inputs and expected
 * answers are enough. The editors and the footnote collector work on TStringList objects built by
 * MakeList, and the tests compare the resulting lists as a QStringList, order included.
 */
#include "core/CommonMarkup.h"

#include <gtest/gtest.h>

namespace CommonMarkupTestUnit {

using namespace Common;

namespace {
// The caller owns the result. The editors change the list in place, so they need a real
// TStringList and not the QStringList of the literal.
std::unique_ptr<TStringList> MakeList(const QStringList &lines)
{
    auto list = std::make_unique<TStringList>();
    list->AddStrings(lines);
    return list;
}
} // namespace

TEST(CommonMarkup, LineRecognisers)
{
    // A line is put to all six recognisers, so a row also fixes which of them must stay silent.
    // Blanks around "\page" do no harm, but "\pagex" is a different word. An empty or blank line
    // is a break without being flow control.
    struct Case {
        const char *line;
        bool flow, brk, poetry, batch, goTo, indexMarker;
    } cases[] = {
        {"  \\page  ", true, true, false, false, false, false},
        {"\\pagex", false, false, false, false, false, false},
        {"$$ _xyz", true, true, false, false, false, false},
        {"// _c", true, true, false, false, false, false},
        {"??? x", true, true, false, false, false, false},
        {"\\&indent", true, true, false, false, false, false},
        {"\\=", true, true, true, false, false, false},
        {"<p>", true, true, false, false, false, false},
        {"", false, true, false, false, false, false},
        {"   ", false, true, false, false, false, false},
        {"$$$ 12", false, false, false, true, false, false},
        {"$$$x", false, false, false, false, false, false},
        {"see more ==>", false, false, false, false, true, false},
        {"&&& index", false, false, false, false, false, true},
        {" >> 12", false, false, false, false, false, true},
        {">>12", false, false, false, false, false, false},
    };
    for (const Case &c : cases) {
        const QString line = QLatin1String(c.line);
        EXPECT_EQ(IsDocumentFlowControl(line), c.flow) << c.line;
        EXPECT_EQ(IsBreak(line), c.brk) << c.line;
        EXPECT_EQ(IsPoetryControl(line), c.poetry) << c.line;
        EXPECT_EQ(IsBatchSeparator(line), c.batch) << c.line;
        EXPECT_EQ(IsGoTo(line), c.goTo) << c.line;
        EXPECT_EQ(IsNoteIndexMarker(line), c.indexMarker) << c.line;
    }
}

TEST(CommonMarkup, FootnoteMarkers)
{
    // Between the braces up to three characters pass if letters come first and digits after them:
    // "{a12}" and "{123}" are accepted, while "{abc}" has one letter too many and "{1a}" the wrong
    // order.
    for (const char *yes : {"{a}", "{ab}", "{12}", "{a1}", "{a12}", "{123}"})
        EXPECT_TRUE(IsFootNoteMarkerInNote(QLatin1String(yes))) << yes;
    for (const char *no : {"{abc}", "{A}", "{}", "{1a}", "a}", "{a", "{1234}", "{a-}"})
        EXPECT_FALSE(IsFootNoteMarkerInNote(QLatin1String(no))) << no;
}

TEST(CommonMarkup, FormattingCodes)
{
    // Positions count from 1. In a\!b the backslash is at 2 and the mark at 3, and both belong to
    // the code; the letter at 1 does not.
    EXPECT_TRUE(IsFormattingCode(QStringLiteral("a\\!b"), 2));
    EXPECT_TRUE(IsFormattingCode(QStringLiteral("a\\!b"), 3));
    EXPECT_FALSE(IsFormattingCode(QStringLiteral("a\\xb"), 2));
    EXPECT_FALSE(IsFormattingCode(QStringLiteral("a\\!b"), 1));
    EXPECT_FALSE(IsFormattingCode(QStringLiteral("\\"), 1)); // the blank after the end is no escape
    EXPECT_TRUE(IsFormattingCode(QStringLiteral("\\\\"), 2));
}

TEST(CommonMarkup, AlternateVerseIds)
{
    // The \! pair around the parentheses is optional, but digits are required on both sides of the
    // colon.
    for (const char *yes : {"(3:16)", "\\!(3:16)\\!", "(12:1)"})
        EXPECT_TRUE(IsAlternateVerseId(QLatin1String(yes))) << yes;
    for (const char *no : {"3:16", "(3:)", "(:16)", "(3-16)", "(a:16)", "[3:16]", "(3:1x)"})
        EXPECT_FALSE(IsAlternateVerseId(QLatin1String(no))) << no;
}

TEST(CommonMarkup, LineEditors)
{
    auto lines = MakeList({QStringLiteral("a!!b"), QStringLiteral("keep \\!! this"), QStringLiteral("\\break !!"),
                           QStringLiteral("\\break"), QStringLiteral("&&& 12"), QStringLiteral("plain")});
    // A "!!" behind a backslash is kept. The line "\break !!" is emptied but stays in the list, so
    // the line count is still six here.
    DeleteInvalidTokenMarkers(*lines, true);
    EXPECT_EQ(lines->ToQStringList(), (QStringList{QStringLiteral("ab"), QStringLiteral("keep \\!! this"), QString(),
                                                   QStringLiteral("\\break"), QStringLiteral("&&& 12"), QStringLiteral("plain")}));
    // This editor removes the whole line, which brings the count from six to five.
    DeleteNoteIndexMarkers(*lines);
    EXPECT_EQ(lines->Count(), 5);
    EXPECT_FALSE(lines->ToQStringList().contains(QStringLiteral("&&& 12")));
}

TEST(CommonMarkup, Footnotes)
{
    TStringList footnotes;
    auto text = MakeList({QStringLiteral("a {b} c {d")});
    // The result is false because "{d" is never closed; the complete "{b}" is collected all the
    // same.
    EXPECT_FALSE(GetFootnotes(*text, footnotes, false));
    EXPECT_EQ(footnotes.ToQStringList(), QStringList{QStringLiteral("{b}")});

    auto stray = MakeList({QStringLiteral("x } y")});
    // The list is filled afresh on this call: "{b}" from the call before is gone. A closing brace
    // without an opening one is collected alone.
    EXPECT_TRUE(GetFootnotes(*stray, footnotes, false));
    EXPECT_EQ(footnotes.ToQStringList(), QStringList{QStringLiteral("}")});

    // A note may run over a line end, which is stored as a blank and a newline. In "{{inner}" the
    // second brace starts the note anew, so one brace is left.
    auto twoLines = MakeList({QStringLiteral("x {first"), QStringLiteral("second} {\u00A7comment} {{inner}")});
    EXPECT_TRUE(GetFootnotes(*twoLines, footnotes, false));
    EXPECT_EQ(footnotes.ToQStringList(), (QStringList{QStringLiteral("{first \nsecond}"), QStringLiteral("{\u00A7comment}"),
                                                      QStringLiteral("{inner}")}));
    // With true as the last argument just the note that begins with the section sign remains.
    EXPECT_TRUE(GetFootnotes(*twoLines, footnotes, true));
    EXPECT_EQ(footnotes.ToQStringList(), QStringList{QStringLiteral("{\u00A7comment}")});
}

} // namespace CommonMarkupTestUnit
