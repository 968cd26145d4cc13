// Note text preparation: lines become paragraphs, poetry and fixed lines,
// tables, with redundant bold dropped and Hebrew reversed. Texts are written
// with tags for the format characters: <n> line end, <H> <Q> <F> <B> <I> <X>
// the paragraph kinds, <P> <V> <x> the line states, <h> Hebrew, <b> bold,
// <f> the footnote mark.
#include "lite/data/core/Global.h"
#include "lite/tests/TextTestSupport.h"
#include "lite/ui/text/Format.h"

#include <gtest/gtest.h>

namespace {

using namespace Global::FC;

// The table serves both directions, so tags and codes must both be unique. Tags differ by case
// alone, as <H> and <h> do, which works because QString::replace is case-sensitive by default.
const std::vector<std::pair<QString, char16_t>> &Tags()
{
    static const std::vector<std::pair<QString, char16_t>> tags = {
        {"<n>", NewLine},          {"<H>", HangingIndentParagraph}, {"<Q>", QuotedParagraph},
        {"<F>", FootnoteParagraph}, {"<B>", BlockParagraph},         {"<I>", IndentedParagraph},
        {"<X>", FixedFormatParagraph}, {"<P>", PoetryFormat},       {"<V>", VariableFormat},
        {"<x>", FixedFormat},      {"<h>", Hebrew},                 {"<b>", KyvBold},
        {"<f>", FootnoteIndicator}};
    return tags;
}

// Turns the readable tags into the single characters that Format works on, so positions and
// lengths in the expectations count a tag as one character.
QString In(const QString &tagged)
{
    QString text = tagged;
    for (const auto &[tag, code] : Tags())
        text.replace(tag, QString(QChar(code)));
    return text;
}

// The reverse of In. A format character missing from Tags() passes through unchanged and would
// appear raw in a failure message.
QString Show(const QString &text)
{
    QString shown = text;
    for (const auto &[tag, code] : Tags())
        shown.replace(QChar(code), tag);
    return shown;
}

// Runs the whole preparation on tagged text and returns it tagged again, so that input and
// expectation can be compared as plain strings.
QString Prepare(const QString &tagged)
{
    QString text = In(tagged);
    QString result;
    Format::InsertFormatCodes(text, result);
    return Show(result);
}

// One row of a table-driven test. The name is printed on failure, because the texts alone are hard
// to tell apart.
struct TCase {
    const char *name;
    QString input;
    QString expected;
};

TEST(FormatTest, LinesBecomeParagraphs)
{
    // A paragraph's kind code stands at both its start and its end, followed by a line end. The
    // kind comes from the first lines: a second line indented more gives <H>, one indented less
    // gives <I>, and equal indentation gives <B>. Lines joined into a paragraph are separated by
    // one blank, whether or not the source line ended in one. A line holding just a blank counts
    // as empty, and a run of empty lines leaves a single one. Poetry and fixed lines keep their
    // own line ends.
    const TCase cases[] = {
        {"empty text", "", ""},
        {"no final line end", "One line ", "<B>One line<B><n>"},
        {"same indentation: block", "First line <n>Second line <n>", "<B>First line Second line<B><n>"},
        {"first indented more: indented", "   First is indented <n>Second <n>",
         "<I>   First is indented Second<I><n>"},
        {"first indented less: hanging", "First <n>   second <n>", "<H>First second<H><n>"},
        {"outline labels end a hanging paragraph", "1. Point one <n>   goes on <n>2. Point two <n>",
         "<H>1. Point one goes on<H><n><H>2. Point two<H><n>"},
        {"a quotation runs to an empty line", "\u201CQuoted start <n>1. still quoted <n> <n>After <n>",
         "<Q>\u201CQuoted start 1. still quoted<Q><n><n><B>After<B><n>"},
        {"footnote paragraph ends at the next footnote label", "<f>1 first note <n>goes on <n>{b}<f> next <n>",
         "<F><f>1 first note goes on<F><n><H>{b}<f> next<H><n>"},
        {"several empty lines give one", "One <n> <n> <n> <n>Two <n>", "<B>One<B><n><n><B>Two<B><n>"},
        {"eleven leading spaces make poetry",
         "Flowing <n>           Poem line one <n>           Poem line two <n>",
         "<B>Flowing<B><n><n><P>          Poem line one <n><H><P>          Poem line two<H><n>"},
        {"a poetry mark", "\\&Sing <n>", "<n><P> Sing <n>"},
        {"back to flowing text at a variable mark", "\\&Sing <n>again <n><V>Prose <n>more <n>",
         "<n><P> Sing <n><H>again<H><n><n><V>Prose <n><B>more<B><n>"},
        {"a fixed line", "<x>Fixed <n><x>Also <n>", "<n><x>Fixed <n><X><x>Also<X><n>"},
        {"after a label deep indentation is no poem", "1. Label <n>            deep <n>",
         "<H>1. Label deep<H><n>"},
        {"Hebrew runs reversed", "x <h>abc<h> y <h>de<h> <n>", "<B>x <h>cba<h> y <h>ed<h><B><n>"},
        {"an unpaired Hebrew mark reverses nothing", "x <h>abc <n>", "<B>x <h>abc<B><n>"},
        // Text note sets end their lines in letters and full stops: those stay.
        {"lines without a final blank keep their last letter", "Text note line.<n>Second line.<n>",
         "<B>Text note line. Second line.<B><n>"},
        {"a one-letter line is not empty", "a<n>b<n>", "<B>a b<B><n>"},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(Prepare(c.input), c.expected) << c.name;
}

TEST(FormatTest, OutlineLabels)
{
    // A label is one digit or letter, a digit and letter together, or a capital Roman numeral,
    // closed by a full stop or bracket. Hence "IV." hangs but "iv." and "12." do not. A braced
    // label needs the footnote mark after it, and a line end can stand in for the blank after a
    // label.
    const std::pair<const char *, Format::TIndent> cases[] = {
        {"1. x", Format::idHanging},   {"a) x", Format::idHanging},   {"B. x", Format::idHanging},
        {"1a. x", Format::idHanging},  {"a1) x", Format::idHanging},  {"IV. x", Format::idHanging},
        {"XII. x", Format::idHanging}, {"12. x", Format::idNone},     {"iv. x", Format::idNone},
        {"Intro. x", Format::idNone},  {"1: x", Format::idNone},      {"x", Format::idNone},
        {"{a}<f> x", Format::idFootnote}, {"{a} x", Format::idNone},  {"", Format::idNone},
        {"1.<n>next", Format::idHanging},
    };
    // The second argument is the position where the line starts, counted from 1.
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(Format::IsHangingIndent(In(text), 1), expected) << text;
}

TEST(FormatTest, LineRecords)
{
    // As characters, the first line is two blanks, "1. a", a blank and the line end at position 8,
    // so the second line starts at 9. The third line holds one blank and the fourth nothing.
    QString text = In("  1. a <n>line.<n> <n><n>     five <n>");
    QList<Format::TLineControl> lines;
    Format::LineIndents(text, lines);
    ASSERT_EQ(lines.size(), 5);
    // Length includes the leading blanks but not the trailing ones: "  1. a" is 6 and "     five"
    // is 9.
    const int lengths[] = {6, 5, 0, 0, 9};
    // Indent is the column of the first visible character, counted from 1 and rounded down to a
    // multiple of three: column 1 gives 0, 3 gives 3 and 6 gives 6. Empty lines give 0.
    const int indents[] = {3, 0, 0, 0, 6};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(lines[i].Length, lengths[i]) << i;
        EXPECT_EQ(lines[i].Indent, indents[i]) << i;
    }
    EXPECT_EQ(lines[0].IndentType, Format::idHanging);
    EXPECT_EQ(lines[0].Start, 1);
    EXPECT_EQ(lines[1].Start, 9);
}

TEST(FormatTest, Tables)
{
    // A '+' turns into a corner, a tee or a cross according to the lines it meets. The same
    // '+===+===+' therefore gives three different borders at the top, in the middle and at the
    // bottom.
    const QString box = QString::fromUtf8("  ┌───┬───┐ <n>  │ a │ b │ <n>  ├───┼───┤ <n>  │ c │ d │ <n>  └───┴───┘ <n>");
    QString text = In("  +===+===+ <n>  | a | b | <n>  +===+===+ <n>  | c | d | <n>  +===+===+ <n>");
    QList<Format::TLineControl> lines;
    Format::LineIndents(text, lines);
    // The conversion replaces character for character. The size must not change, because the line
    // records hold positions into this text.
    const int before = text.size();
    EXPECT_TRUE(Format::ConvertTablesToUnicode(text, lines));
    EXPECT_EQ(text.size(), before);
    EXPECT_EQ(Show(text), box);

    // Two rows are no table; neither is a border too narrow for two corners.
    for (const char *plain : {"+===+ <n>| a | <n> <n>", "+= <n>| <n>+= <n>", "x <n>+==+ <n>"}) {
        QString t = In(plain);
        // The records must be made afresh for each text before the conversion, which uses them to
        // find the rows.
        Format::LineIndents(t, lines);
        const QString kept = t;
        EXPECT_FALSE(Format::ConvertTablesToUnicode(t, lines)) << plain;
        EXPECT_EQ(t, kept) << plain;
    }

    text = In("x <n>+==+ <n>|ab| <n>+==+ <n>y <n>");
    Format::LineIndents(text, lines);
    ASSERT_TRUE(Format::ConvertTablesToUnicode(text, lines));
    // The conversion also marks the records of the rows it changed. The lines "x" and "y" around
    // the table stay unmarked.
    const bool rows[] = {false, true, true, true, false};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(lines.at(i).TableRow, rows[i]) << i;

    // Inside a note each row is a fixed-format line of its own, also when
    // ordinary lines of the same indentation stand right before and after it.
    const TCase notes[] = {
        {"after an empty line", "Before <n> <n>+==+ <n>|ab| <n>+==+ <n>",
         "<B>Before<B><n><n><X>┌──┐<X><n><X>│ab│<X><n><X>└──┘<X><n>"},
        {"between ordinary lines", "Before <n>+==+ <n>|ab| <n>+==+ <n>After <n>more <n>",
         "<B>Before<B><n><X>┌──┐<X><n><X>│ab│<X><n><X>└──┘<X><n><B>After more<B><n>"},
        {"indented, in a text note set", "Before<n>  +===+===+<n>  | a | b |<n>  +===+===+<n>",
         "<B>Before<B><n><X>  ┌───┬───┐<X><n><X>  │ a │ b │<X><n><X>  └───┴───┘<X><n>"},
        {"two rows stay text", "Before <n>+==+ <n>|ab| <n>", "<B>Before +==+ |ab|<B><n>"},
    };
    for (const TCase &c : notes)
        EXPECT_EQ(Prepare(c.input), c.expected) << c.name;
}

TEST(FormatTest, RedundantBold)
{
    // Bold that closes and reopens before a '#' is merged: the two inner marks go and the '#'
    // leaves a blank, so "word" and "more" end up three blanks apart.
    EXPECT_EQ(Show(Format::CopyAreaDroppingRedundantBoldCodes(In("<b>word<b> <b># more<b>"))), "<b>word   more<b>");
    // Without the '#', or with nothing after it, the text comes back unchanged, marks included.
    for (const char *kept : {"<b>word<b> <b>more<b>", "<b>w<b> <b>", "<b> <b>#"})
        EXPECT_EQ(Show(Format::CopyAreaDroppingRedundantBoldCodes(In(kept))), kept);
}

// Lines beyond any width a line record once had are carried whole.
TEST(FormatTest, HugeLinesAndIndentsDoNotBreak)
{
    // 40000 is more than a signed 16-bit number can hold (32767).
    const QString longLine = QString(40000, u'w');
    EXPECT_EQ(Prepare(longLine + "<n>"), "<B>" + longLine + "<B><n>");
    const QString spaces(200, u' ');
    QString deep = In(spaces + "deep <n>");
    QString result;
    Format::InsertFormatCodes(deep, result);
    EXPECT_TRUE(result.contains(u"deep"));
    // Lines() gives the records left by the last InsertFormatCodes call, so it must be read before
    // another text is prepared. After 200 blanks the text begins in column 201, which is already a
    // multiple of three.
    EXPECT_EQ(Format::Lines().at(0).Indent, 201 / 3 * 3);
}

TEST(FormatTest, Captions)
{
    EXPECT_EQ(Format::FormatCaption(QStringLiteral("Easton"), 1234), "Easton 1234");
    // A null name gives an empty caption, without the number.
    EXPECT_EQ(Format::FormatCaption(nullptr, 1), QString());
}

} // namespace
