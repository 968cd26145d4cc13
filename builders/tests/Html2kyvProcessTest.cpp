// The HTML/XML tag interpreter and the conversion around it, on a small
// sermon as a word processor would save it.
#include "builders/Html2kyvProcess.h"
#include "builders/tests/BuilderTestSupport.h"
#include "core/StrngLstFiles.h"
#include "engine/DLLNotes.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Html2kyv;

namespace {

// Line by line, so that a difference shows as text.
void ExpectLines(const TStringList &lines, const QStringList &expected)
{
    const QStringList got = lines.ToQStringList();
    // The loop runs to the longer of the two lists, and value() gives an empty string past the
    // end, so lists of different length can be compared without reading out of range.
    for (qsizetype i = 0; i < std::max(got.size(), expected.size()); ++i)
        EXPECT_EQ(got.value(i).toStdString(), expected.value(i).toStdString()) << "line " << i;
}

// The sample mixes sound markup with damage: a bold run over two source lines, a stray closing b
// tag, an unknown tag and entity used twice each, a {+ that is never closed, and div2 sections
// without an end tag.
const QStringList kSermon = {
    "<html><head><title>Sermons</title><style>p {margin:0}</style></head><body>",
    R"(<div1 title="The Sower" id="s1">)",
    R"(<div2 title="Going Forth">)",
    "<p>Behold, a sower went forth to sow&#59; and when he sowed, some <b>seeds",
    R"(fell by the way side</b>, and the fowls came&hellip;<fn id="[1]" text="Compare Mark 4:4."></p>)",
    R"(<p><span style="color:red">He that hath ears</span> to hear, x{+12+}y !!{+ kept.</p>)",
    "<ol><li>Hearing</li><li>Doing</li></ol>",
    R"(<div2 title="The Soil">)",
    "<p>Stony places<blink>!</blink> &bogus; <pb/> <pb/> <blink>&bogus;</p>",
    "</b>",
    "</div1></body></html>",
};

TEST(Html2kyvProcess, SermonBecomesNotesWithIndexFootnotesAndFormats)
{
    TStringList lines;
    lines.SetLines(kSermon);
    QStringList errors;
    EXPECT_FALSE(ConvertHtml2KyvRoutine(lines, errors)) << "an unknown tag and entity make the result false";
    // A $$$ line opens each note, and note 0 is the index. The div1 has no text of its own, so its
    // heading shares note 1 with the first div2 and both index lines say 00001. The closed {+12+}
    // becomes raised digits while the unclosed {+ stays as typed. Page breaks are numbered as they
    // come, p1 and p2, and the footnote moves to the end of its note.
    const QStringList expected = {
        "$$$ 0",
        "$Index",
        "00001 1. The Sower",
        "00001    1.1 Going Forth",
        "00002    1.2 The Soil",
        "$$$ 1",
        "\\\\1. The Sower\\\\",
        "",
        "\\\\1.1 Going Forth\\\\",
        "",
        // Wrapped at the conversion's width of 90.
        "Behold, a sower went forth to sow; and when he sowed, some \\\\seeds fell by the way side\\\\,",
        u"and the fowls came\u2026 {1}"_qs,
        "",
        u"\\%He that hath ears\\% to hear, x\u00B9\u00B2y !!{+ kept."_qs,
        "",
        "\\!\\@1.\\@\\! Hearing",
        "",
        "\\!\\@2.\\@\\! Doing",
        "",
        "   {1} \\!Compare Mark 4:4.\\!", // a footnote's text in small print
        "$$$ 2",
        "\\\\1.2 The Soil\\\\",
        "",
        "Stony places! &bogus;  \\!\\@[p1]\\@\\!   \\!\\@[p2]\\@\\!  &bogus;",
    };
    ExpectLines(lines, expected);
    // The order is checked as well as the text: the tag mismatches come first, then the unknown
    // entity, then the unknown tag.
    EXPECT_EQ(errors, (QStringList{
                          "Corrupted Html/Xml file. Missing Opening Command <b> for Note 2",
                          "Unmatched Html/Xml Command: <b>  Count=1",
                          "Undefined MetaCode - &bogus;",
                          "Undefined Command - blink",
                      }))
        << "each unknown tag and entity is listed once";
}

TEST(Html2kyvProcess, TheIndexDivisionEndsTheDocument)
{
    TStringList lines;
    // The div1 with the id indexes ends the conversion, so the paragraph after it is dropped. With
    // no headings there is also nothing to divide, and the result has no $$$ lines at all.
    lines.SetLines({"<p>Preface text</p>", R"(<div1 id="indexes">)", "<p>Index of texts</p>"});
    QStringList errors;
    EXPECT_TRUE(ConvertHtml2KyvRoutine(lines, errors));
    EXPECT_EQ(lines.ToQStringList(), QStringList{"Preface text"}) << "no headings: no index note";
    EXPECT_TRUE(errors.isEmpty());
}

TEST(Html2kyvProcess, LoebNumbersAndHiddenText)
{
    TStringList lines;
    // The ids test three paths. The jump from 1 to 5 is reported but 5 is kept; x is not a number,
    // so it is reported and replaced by the last number plus one, 6. The script's text must not
    // reach the note.
    lines.SetLines({R"(<p>Arma virumque <ln id="1"> cano <ln id="5"> Troiae <ln id="x"></p>)",
                    "<script>var shown = false;</script><p>After</p>"});
    QStringList errors;
    EXPECT_TRUE(ConvertHtml2KyvRoutine(lines, errors));
    EXPECT_EQ(lines.ToQStringList(),
              (QStringList{"Arma virumque \\!\\@(1)\\@\\! cano \\!\\@(5)\\@\\! Troiae \\!\\@(6)\\@\\!", "", "After"}));
    EXPECT_EQ(errors, (QStringList{"Sequence Error in Loeb Numbers. <5>", "Invalid Loeb Number. <x>"}));
}

// A block the converter has no rule for (a definition list, a section)
// still keeps the words on either side of its tags apart; an unknown inline
// tag joins nothing it did not join before.
TEST(Html2kyvProcess, UnknownBlockTagsSeparateWords)
{
    TStringList lines;
    // Here dt and dd begin no paragraph of their own, so their words run on in one line with a
    // blank between them. The blank line in the result comes from the p element, and the inline
    // blink tag leaves xyz as one word.
    lines.SetLines({"<section><dl><dt>supported-versions</dt><dd><p>The set of versions.</p></dd>",
                    "<dt>default</dt><dd>The first</dd></dl></section><p>x<blink>y</blink>z</p>"});
    QStringList errors;
    ConvertHtml2KyvRoutine(lines, errors);
    EXPECT_EQ(lines.ToQStringList(),
              (QStringList{"supported-versions The set of versions.", "", "default The first xyz"}));
}

} // namespace

namespace {

// The words of a text without markup codes, entities decoded by hand.
QStringList Words(const QString &text)
{
    QString plain = text;
    // Each code is a backslash and one more character, so removing such pairs also clears the
    // double backslash used for bold.
    plain.remove(QRegularExpression(R"(\\.)"));
    // Splitting on everything but letters and apostrophes drops digits and punctuation, so heading
    // numbers and the kind of dash make no difference to a comparison.
    return plain.split(QRegularExpression(R"([^A-Za-z']+)"), Qt::SkipEmptyParts);
}

class Html2kyvRoundTrip : public BuilderTest {};

TEST_F(Html2kyvRoundTrip, ArticleFileReadsBackAsNotes)
{
    const QString source = scratch->folder + "/Harvest.htm";
    // The article has what a word processor saves: a Generator line, class attributes, and both a
    // sentence and a bold tag broken over source lines. Neither div1 is closed.
    const QString article = QStringLiteral(
        "<html>\r\n<head><title>Harvest Thoughts</title>\r\n"
        "<meta name=\"Generator\" content=\"Microsoft Word 15\"></head>\r\n<body>\r\n"
        "<div1 title=\"The Field\">\r\n"
        "<p class=MsoNormal>The harvest truly is plenteous, but the labourers are\r\nfew&#59; pray ye "
        "therefore the <i>Lord of the harvest</i>.</p>\r\n"
        "<p class=MsoNormal>Lift up your eyes, and look on the <b\r\nstyle='x'>fields</b>&nbsp;&ndash; "
        "they are white already.</p>\r\n"
        "<div1 title=\"The Reapers\">\r\n"
        "<p>He that reapeth receiveth wages, and gathereth fruit unto life eternal&hellip;</p>\r\n"
        "</body>\r\n</html>\r\n");
    ASSERT_TRUE(KyvTest::WriteAll(source, article.toUtf8()));

    // This test loads and saves the file itself, so it covers the conversion routine without the
    // tool around it.
    TStringList lines;
    ASSERT_TRUE(StrngLst::LoadFromFileExtended(lines, source));
    QStringList errors;
    EXPECT_TRUE(Html2kyv::ConvertHtml2KyvRoutine(lines, errors)) << errors.join("\n").toStdString();
    EXPECT_TRUE(errors.isEmpty());
    const QString output = scratch->folder + "/Harvest.Txt";
    ASSERT_TRUE(StrngLst::SaveToFile(lines, output, false));

    TStringList exp, note;
    ASSERT_TRUE(StrngLst::LoadFromFileExtended(exp, output));
    int position = 0;
    ASSERT_TRUE(DLLNotes::NoteTextReadFromEXP(exp, note, "0 ", position));
    // The numbers at the left are note numbers, which the reads below use to fetch each note; 1.
    // and 2. are the outline numbers of the headings.
    EXPECT_EQ(note.ToQStringList(), (QStringList{"$Index", "00001 1. The Field", "00002 2. The Reapers"}));
    ASSERT_TRUE(DLLNotes::NoteTextReadFromEXP(exp, note, "1 ", position));
    // The heading opens its note, so its words come before those of the paragraphs.
    EXPECT_EQ(Words(note.Text()),
              Words("The Field The harvest truly is plenteous, but the labourers are few; pray ye therefore the "
                    "Lord of the harvest. Lift up your eyes, and look on the fields - they are white already."));
    // Wrapping may put a line end inside the italic phrase, so blanks and line ends are collapsed
    // before the search.
    EXPECT_TRUE(note.Text().simplified().contains("\\@Lord of the harvest\\@")) << note.Text().toStdString();
    ASSERT_TRUE(DLLNotes::NoteTextReadFromEXP(exp, note, "2 ", position));
    EXPECT_EQ(Words(note.Text()),
              Words("The Reapers He that reapeth receiveth wages, and gathereth fruit unto life eternal"));
}

} // namespace
