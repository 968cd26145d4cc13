// Notes as HTML and back: the paired codes with their state across lines,
// footnotes in small type, the flow codes, poetry blocks, hanging indents,
// the document wrapper and the joining of documents, and the way back from
// translated HTML, lossy where two codes share their HTML. A commentary note
// written and read by the engine's own note writer goes there and back.
#include "textwin/Cnvt2HTM.h"

#include "core/NeighbourServices.h"
#include "engine/DLLNotes.h"
#include "platform/StringList.h"
#include "search/GrkHeb.h"
#include "textwin/tests/KjvNoteSetFixture.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <initializer_list>

namespace Cnvt2HTMTestUnit {

using namespace Cnvt2HTM;

// Markup is easier to read in raw strings: R"(\\)" is the bold code.
QStringList Texts(std::initializer_list<const char *> lines)
{
    QStringList result;
    for (const char *line : lines)
        result << QString::fromUtf8(line);
    return result;
}

// Copies the note into a TStringList, because ConvertToHTML rewrites its list in place, so the
// caller's lines stay as they were for later comparison. Character references are off unless asked
// for, which lets the expected text hold plain characters.
QStringList ToHtml(const QStringList &input, bool addWrapper, bool paragraphMode, bool characterReferences = false)
{
    TStringList lines;
    lines.SetLines(input);
    ConvertToHTML(lines, addWrapper, paragraphMode, characterReferences);
    return lines.ToQStringList();
}

// ConvertFromHTML also works in place. It drops a first or last line made of nothing but tags and
// leaves an input of two lines or fewer untouched, so a test that wants a conversion has to pass
// at least three lines.
QStringList FromHtml(const QStringList &input)
{
    TStringList lines;
    lines.SetLines(input);
    ConvertFromHTML(lines);
    return lines.ToQStringList();
}

QStringList JoinDocuments(const QStringList &input)
{
    TStringList lines;
    lines.SetLines(input);
    DeleteHtmlHeaders(lines);
    return lines.ToQStringList();
}

// The translated document comes back framed by one line at each end, which
// the way back drops.
QStringList Framed(QStringList html)
{
    // The frame is added here because the round trips call ToHtml without the wrapper. A one-line
    // note becomes three lines, just past the length below which the way back changes nothing. The
    // list is taken by value, so the caller's HTML keeps its own length.
    html.prepend(QStringLiteral("<html>"));
    html.append(QStringLiteral("</html>"));
    return html;
}

// The only ways a note's text differs after going to HTML and back, in one
// place: italics return as Latin and Greek as Hebrew (their HTML is shared
// with the later code of the table), and a footnote returns inside two small
// codes. The Greek run itself went out in Unicode as character references,
// which the way back leaves to the caller.
QString DocumentedRoundTrip(QString line)
{
    // These are plain text replacements, not a parse of the codes. Bold directly followed by an at
    // sign, or a brace after a backslash, would be rewritten too, although the converter reads
    // those differently. Notes passed in must avoid such sequences. For example, {a note} becomes
    // \!{a note}\!.
    line.replace(QStringLiteral("\\@"), QStringLiteral("\\;"));
    line.replace(QStringLiteral("\\~"), QStringLiteral("\\^"));
    line.replace(QStringLiteral("{"), QStringLiteral("\\!{"));
    line.replace(QStringLiteral("}"), QStringLiteral("}\\!"));
    return line;
}

// The opening tag expected before a poetry line outside paragraph mode; the rows add the text and
// a closing </P>. It is spelled out here rather than taken from the converter, so a change to the
// converter's tag makes the poetry rows fail.
const QString Zm = QStringLiteral("<P STYLE=\"margin-bottom: 0cm; margin-top: 0cm\">");

// One row of the table below: the failure message, the note, the mode and the expected lines. The
// wrapper and character references are not part of a row, as the loop leaves both off for the
// whole table.
struct TToHtmlCase {
    const char *what;
    QStringList note;
    bool paragraphMode;
    QStringList html;
};

TEST(Cnvt2HTM, ConvertsNotesToHtmlAsTheTableSays)
{
    // Taken from the converter's own constant, so the rows check where the spacer goes and not
    // what it contains. After a poetry block it shares one output line with the <p> that opens the
    // following text.
    const QString spacer = BlankSpacerParagraph;
    // Rows compare whole line lists, so the number of lines counts as much as the tags. In the
    // paragraph mode row, seven lines stay seven: "two" gets both <p> and </p>, being second and
    // before an empty line, while the first of the two last empty lines becomes </p> because it
    // also stands before an empty line.
    const TToHtmlCase cases[] = {
        {"a bold code never closed leaves <b> open", Texts({R"(\\bold to the end)"}), false,
         Texts({"<p><b>bold to the end"})},
        {"the code states carry from line to line", Texts({R"(one \\two)", R"(three\\ \@four)", R"(five\@ six)"}),
         false, Texts({"<p>one <b>two", "three</b> <i>four", "five</i> six"})},
        {"the paired codes outside Greek and Hebrew, opened and closed", Texts({R"(\%u\% \_bu\_ \;l\; \!s\! \$L\$)"}), false,
         Texts({R"(<p><u>u</u> <b><u>bu</b></u> <i>l</i> <small>s</small> <big><b>L</b></big>)"})},
        {"a bolded link outside paragraph mode loses its mark", Texts({R"(see \\#Ge 1:1\\ here)"}), false,
         Texts({"<p>see <b>Ge 1:1</b> here"})},
        {"a bolded link in paragraph mode keeps its mark", Texts({R"(see \\#Ge 1:1\\ here)"}), true,
         Texts({"<p>see <b>#Ge 1:1</b> here"})},
        {"a line with \\& and more text becomes a line break", Texts({"first", R"(\& and more text)"}), false,
         Texts({"<p>first", "<br>"})},
        {"... which opens a paragraph after an empty line", Texts({"", R"(\& and more)"}), false,
         Texts({"", "<p><br>"})},
        {"a backslash that makes no paired code keeps both characters", Texts({R"(a \. b \x c\)"}), false,
         Texts({R"(<p>a \. b \x c\)"})},
        {"a brace after a backslash opens no small type", Texts({R"(a \{b} c)"}), false,
         Texts({R"(<p>a \{b}</small> c)"})},
        {"a footnote goes in small type", Texts({"text {a note} more"}), false,
         Texts({"<p>text <small>{a note}</small> more"})},
        {"a line opening with a footnote starts on a line of its own", Texts({"text", "{a note}"}), false,
         Texts({"<p>text", "<br><small>{a note}</small>"})},
        {"a non-empty first line opens a paragraph, so does one after an empty line",
         Texts({"one", "two", "", "three"}), false, Texts({"<p>one", "two", "", "<p>three"})},
        {"paragraph mode closes a paragraph before an empty line; the second line always opens",
         Texts({"one", "two", "", "three", "four", "", ""}), true,
         Texts({"<p>one", "<p>two</p>", "", "<p>three", "four</p>", "</p>", ""})},
        {"a poetry line of three blanks and x", Texts({R"(\=)", "   x", R"(\+)", "after"}), false,
         {Zm + "&nbsp;</P>", Zm + "&nbsp;&nbsp;&nbsp;x</P>", spacer + "<p>", "after"}},
        {"poetry in paragraph mode", Texts({R"(\=)", "   x", "", R"(\+)", "prose"}), true,
         Texts({"<p>&nbsp;</p>", "<p>   x</p>", "", "<p>", "prose"})},
        {"every flow code ends a poetry block", Texts({R"(\=)", "a", R"(\-)", R"(\=)", "b", R"(\&)", "c"}), false,
         {Zm + "&nbsp;</P>", Zm + "a</P>", "<p>", Zm + "&nbsp;</P>", Zm + "b</P>", "<p>", "c"}},
        {"the flow codes outside poetry", Texts({R"(\-)", "fixed", R"(\+)", "text", R"(\= x)"}), false,
         {"<p><PRE>", "fixed", "</PRE><p>", "text", Zm + "&nbsp;</P>"}},
        {"a paragraph code in paragraph mode leaves an empty line", Texts({"one", R"(\+)", "two"}), true,
         Texts({"<p>one", "", "<p>two"})},
        {"a list label breaks the line unless it opens the paragraph",
         Texts({"Intro", "a) first", "", "b) second", "- dash"}), false,
         Texts({"<p>Intro", "<br>a) first", "", "<p>b) second", "<br>- dash"})},
        {"invalid-token markers go, trailing blanks go", Texts({"a!!b   ", "!!", "c"}), false,
         Texts({"<p>ab", "", "<p>c"})},
        {"note-index marker lines go before anything else", Texts({"&&& Index entry", "text", ">> marker"}), false,
         Texts({"<p>text"})},
    };
    GrkHeb::InitialGrkHeb();
    // EXPECT rather than ASSERT lets the remaining rows run after a failure, and the row's
    // description tells which one failed. Code states do not leak between rows, since an earlier
    // row leaves bold open and later ones expect none.
    for (const TToHtmlCase &c : cases)
        EXPECT_EQ(ToHtml(c.note, false, c.paragraphMode), c.html) << c.what;
}

TEST(Cnvt2HTM, WritesCharacterReferencesOnlyWhenAsked)
{
    const QStringList note = {QStringLiteral("café, naïve \u2014 done")};
    // The references are decimal code points: é is 233, ï is 239 and the em dash U+2014 is 8212.
    // ASCII characters, the comma and blanks included, pass through unchanged.
    EXPECT_EQ(ToHtml(note, false, false, true), QStringList{"<p>caf&#233;, na&#239;ve &#8212; done"});
    EXPECT_EQ(ToHtml(note, false, false, false), QStringList{"<p>" + note[0]});
}

TEST(Cnvt2HTM, WrapsTheLinesIntoADocument)
{
    const QString html = QStringLiteral("<html>"), end = QStringLiteral("</html>");
    EXPECT_EQ(ToHtml({}, true, false), (QStringList{html, GeneratorLine, StyleHead, end}))
        << "an empty note with the wrapper is exactly four lines";
    EXPECT_EQ(ToHtml({}, true, true), (QStringList{html, GeneratorLine, end})) << "paragraph mode has no style head";
    // The first line of the note still opens its paragraph although header lines now stand before
    // it, so the paragraph rule looks at the note's lines and not at the finished document's.
    EXPECT_EQ(ToHtml({QStringLiteral("text")}, true, false),
              (QStringList{html, GeneratorLine, StyleHead, QStringLiteral("<p>text"), end}));
    // The checks above compare the output with the constant itself and would pass whatever it
    // held. This one pins the actual text.
    EXPECT_EQ(GeneratorLine, QStringLiteral("<META NAME=\"GENERATOR\" CONTENT=\"Valdrune\">"));
}

TEST(Cnvt2HTM, PairedCodesOpenAndCloseInTurn)
{
    // The state is passed by reference and updated by each recognised code. Bold and large are
    // interleaved on purpose: bold closes while large is still open, so remembering just the last
    // opened code would not be enough.
    TCodeState state = 0;
    EXPECT_EQ(GetBalancedCode(QStringLiteral("\\\\"), state), QStringLiteral("<b>"));
    EXPECT_EQ(GetBalancedCode(QStringLiteral("\\$"), state), QStringLiteral("<big><b>"));
    EXPECT_EQ(GetBalancedCode(QStringLiteral("\\\\"), state), QStringLiteral("</b>"));
    EXPECT_EQ(GetBalancedCode(QStringLiteral("\\$"), state), QStringLiteral("</b></big>"));
    // Zero means that no code is open, which is also the value a conversion of fresh text starts
    // from here.
    EXPECT_EQ(state, 0u);
    // Greek and Hebrew keep a state each, though they share their HTML.
    EXPECT_EQ(GetBalancedCode(QStringLiteral("\\~"), state), QStringLiteral("<span dir=\"ltr\">"));
    EXPECT_EQ(GetBalancedCode(QStringLiteral("\\^"), state), QStringLiteral("<span dir=\"ltr\">"));
    EXPECT_EQ(GetBalancedCode(QStringLiteral("\\~"), state), QStringLiteral("</span>"));
    // Hebrew is still open at this point, so the later comparison is with this saved value and not
    // with zero.
    const TCodeState before = state;
    // A paired code is exactly two characters, backslash first. The list tries one and three
    // backslashes, an empty text, the characters in the wrong order, and flow codes, which have no
    // closing half. All of them must give an empty result.
    for (const char *notACode : {"\\.", "\\", "", "\\\\\\", "/\\", "\\&", "\\+"})
        EXPECT_EQ(GetBalancedCode(QString::fromUtf8(notACode), state), QString()) << notACode;
    EXPECT_EQ(state, before) << "a text that is no paired code leaves the state alone";
}

TEST(Cnvt2HTM, RestoresPairedCodesLaterRowFirst)
{
    // Order matters where one code's HTML contains another's. If <b> were replaced before <b><u>,
    // the bold underlined row would come out as separate bold and underline codes instead of
    // \_both\_. The last row shows that matching is case sensitive and that </span> turns into a
    // code even when its opening tag did not.
    const struct {
        const char *html, *markup;
    } cases[] = {
        {"<b>bold</b>", R"(\\bold\\)"},
        {"<big><b>large</b></big>", R"(\$large\$)"},
        {"<b><u>both</b></u>", R"(\_both\_)"},
        {"<u>under</u>", R"(\%under\%)"},
        {"<i>italics or Latin</i>", R"(\;italics or Latin\;)"},
        {R"(<span dir="ltr">Greek or Hebrew</span>)", R"(\^Greek or Hebrew\^)"},
        {"<small>{note}</small>", R"(\!{note}\!)"},
        {"<B>capitals</B> <span>plain</span>", R"(<B>capitals</B> <span>plain\^)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RestoreKYVBalancedCodes(QString::fromUtf8(c.html)), QString::fromUtf8(c.markup)) << c.html;
}

TEST(Cnvt2HTM, JoinsDocumentsAtTheirBoundariesOnly)
{
    // A complete five-line document. Joining drops a closing line directly followed by an opening
    // line, and nothing else, so three copies shrink from fifteen lines to eleven and the inner
    // generator and style lines remain.
    const QStringList one = {"<html>", GeneratorLine, StyleHead, "a", "</html>"};
    const struct {
        const char *what;
        QStringList input, joined;
    } cases[] = {
        {"one document stays as it is", one, one},
        {"two documents lose the boundary between them",
         one + QStringList{"<html>", GeneratorLine, "b", "</html>"},
         {"<html>", GeneratorLine, StyleHead, "a", GeneratorLine, "b", "</html>"}},
        {"three documents", one + one + one,
         {"<html>", GeneratorLine, StyleHead, "a", GeneratorLine, StyleHead, "a", GeneratorLine, StyleHead, "a",
          "</html>"}},
        {"a closing line with no opening after it stays", {"<html>", "a", "</html>", "b", "</html>"},
         {"<html>", "a", "</html>", "b", "</html>"}},
        {"comparisons are exact", {"<html>", "a", "</HTML>", "<html> ", "b", "</html>"},
         {"<html>", "a", "</HTML>", "<html> ", "b", "</html>"}},
        {"nothing to join", {}, {}},
        {"a lone line", {"</html>"}, {"</html>"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(JoinDocuments(c.input), c.joined) << c.what;
}

TEST(Cnvt2HTM, ConvertsTranslatedHtmlBackToMarkup)
{
    // In the ampersand row the blank is consumed with the entity, so "&amp B" becomes "&B", while
    // "&amp;" and an "&amp" at the end of the line stay. Tidying removes empty lines at both ends,
    // cuts trailing blanks and shrinks a run of empty lines to one.
    const struct {
        const char *what;
        QStringList html, markup;
    } cases[] = {
        {"two lines or fewer stay as they are", Texts({"<html>", "<b>x</b>"}), Texts({"<html>", "<b>x</b>"})},
        {"the frame goes, the codes come back", Texts({"<html>", "<p>A <b>bold</b> word</p>", "</html>"}),
         Texts({R"(A \\bold\\ word)"})},
        {"every paragraph inside a line starts a line of its own",
         Texts({"<html>", "one</p><p>two</p><p>three", "<p>four<p>five", "</html>"}),
         Texts({"one", "two", "three", "four", "five"})},
        {"only an ampersand entity with a blank after it turns back",
         Texts({"<html>", "A &amp B &amp; C &amp", "</html>"}), Texts({"A &B &amp; C &amp"})},
        {"the lines are tidied", Texts({"<html>", "", "<p>text   ", "", "", "more", "", "</html>"}),
         Texts({"text", "", "more"})},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FromHtml(c.html), c.markup) << c.what;
}

// The way back is lossy on purpose: the translation tools rely on italics
// returning as Latin, Greek as Hebrew and footnotes inside small codes.
TEST(Cnvt2HTM, TheWayBackMapsSharedHtmlToTheLaterCode)
{
    const QStringList note = Texts({R"(\@italics\@ and \;Latin\; {a note})"});
    const QStringList back = FromHtml(Framed(ToHtml(note, false, true, true)));
    EXPECT_EQ(back, Texts({R"(\;italics\; and \;Latin\; \!{a note}\!)"}));
    // Checks the helper against the same result that was just compared with a literal, because the
    // commentary note test below builds its whole expectation with that helper.
    EXPECT_EQ(back, QStringList{DocumentedRoundTrip(note[0])});
}

TEST(Cnvt2HTM, DamagedHtmlComesBackWithItsText)
{
    const QStringList damaged = Texts({"<html>", "<b>unclosed <i>tags and <u>more", "a < b, c<d and stray <",
                                       "<small>{open note", "<p>text<p", "</p>more</b></b></i>", "<", "</html>"});
    // Tags are replaced one by one without balancing. The surplus closing tags after "more"
    // therefore each leave a code, two bold and one Latin, while half tags such as "<p" at a
    // line's end stay as text.
    EXPECT_EQ(FromHtml(damaged), Texts({R"(\\unclosed \;tags and \%more)", "a < b, c<d and stray <",
                                        R"(\!{open note)", "text<p", "more\\\\\\\\\\;", "<"}));
    // A document cut short keeps its last line, one without its frame its
    // first and last lines: only lines of nothing but tags are the frame.
    EXPECT_EQ(FromHtml(Texts({"<html>", "<p>first", "<p>second <b>cut"})), Texts({"first", R"(second \\cut)"}));
    EXPECT_EQ(FromHtml(Texts({"First line.", "<p>Second line.", "Last line."})),
              Texts({"First line.", "Second line.", "Last line."}));
    // A frame line may hold several tags with blanks between them and is still dropped whole.
    EXPECT_EQ(FromHtml(Texts({"<!DOCTYPE html> <html><body>", "<p>text</p>", "</body></html>"})), Texts({"text"}));
    // Nothing but stray brackets and half tags.
    EXPECT_EQ(FromHtml(Texts({"<", "<<<p", "<p><p><p>", "</", ">"})), Texts({"<", "<<<p", "", "</", ">"}));
    // The first line is kept because "<a" is left over once <b> is taken as a code. The last is
    // kept because text follows its tag, and the unknown tag <c> stays in it.
    EXPECT_EQ(FromHtml(Texts({"<a<b>", "text", "<c>d"})), Texts({R"(<a\\)", "text", "<c>d"}));
}

// A note written and read back by the engine's note writer, as the
// translation tools take it to HTML (no wrapper, paragraph mode, character
// references) and bring the translated document back. The note set needs the
// windows' host, whose mode does not matter here.
class Cnvt2HTMNoteTest : public KjvNoteSetFixture {};
// The fixture takes a parameter, so its tests need an instantiation to run at all; a single value
// makes them run once.
INSTANTIATE_TEST_SUITE_P(Plain, Cnvt2HTMNoteTest, ::testing::Values(false));

TEST_P(Cnvt2HTMNoteTest, ACommentaryNoteComesBackWithOnlyTheDocumentedChanges)
{
    // Chosen to cross the awkward spots: a bold link inside a footnote, bold running over a line
    // break, and empty lines that must survive as paragraph breaks. It has no Greek, since
    // DocumentedRoundTrip does not produce the character references that Greek comes back as.
    const QStringList note =
        Texts({R"(In the \\beginning\\ God \@created\@ the heaven {see \\#Joh 1:1\\} and the earth.)",
               R"(The second line: \%underlined\%, \!small\!, \$large\$, \_both\_, and \;Latin\;.)", "",
               R"(A second paragraph whose \\bold text)", R"(runs over\\ a line break {and a note}.)", "",
               "A third paragraph & an ampersand."});
    const TNotePtr set = CreateSet(QStringLiteral("Com"), mcNotes);
    Write(NTS, set, 1, note);
    QString header;
    TStringList lines;
    // ASSERT stops the test here if reading fails, because the lines read are what gets converted
    // below, not the literal note.
    ASSERT_TRUE(DLLNotes::NoteTextRead(NTS, set, 1, header, lines));
    ASSERT_EQ(lines.ToQStringList(), note) << "the note reads back as written";

    ConvertToHTML(lines, false, true, true);
    const QStringList html = lines.ToQStringList();
    EXPECT_EQ(html[0], "<p>In the <b>beginning</b> God <i>created</i> the heaven <small>{see <b>#Joh 1:1</b>}</small> "
                       "and the earth.");
    const QStringList back = FromHtml(Framed(html));
    QStringList expected;
    // The expectation can be built line by line because paragraph tags vanish on the way back and
    // no note line is split or merged.
    for (const QString &line : note)
        expected << DocumentedRoundTrip(line);
    EXPECT_EQ(back, expected);
}

TEST(Cnvt2HTM, GreekGoesOutInUnicodeAndComesBackAsHebrewCode)
{
    GrkHeb::InitialGrkHeb();
    const QStringList back =
        FromHtml(Framed(ToHtml(Texts({R"(The word \~logos\~ is Greek.)"}), false, true, true)));
    // The word comes back as five decimal references, 955, 959, 947, 959 and 963. The last is the
    // ordinary sigma and not the word-final form, 962. The codes around it are Hebrew because both
    // scripts share the same span.
    EXPECT_EQ(back, Texts({R"(The word \^&#955;&#959;&#947;&#959;&#963;\^ is Greek.)"})) << back.join("|").toStdString();
}

} // namespace Cnvt2HTMTestUnit
