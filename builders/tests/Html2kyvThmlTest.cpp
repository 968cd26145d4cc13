// ThML documents: their divisions carry the headings, so repeated h1-h6
// headings, deleted passages and plain divisions stay out of the notes; a
// title page keeps its headings as text; a dictionary's entries are not
// numbered.
#include "builders/Html2kyvProcess.h"
#include "core/StrngLst.h"

#include <gtest/gtest.h>

using namespace Html2kyv;

namespace {

// Whole documents are converted and the result is compared line by line with the expected note
// text. Convert loads the source into a list, lets the routine rewrite that list and hands it back
// with the messages and the success flag. A ThML source comes out as a note set, with an index in
// note 0 and a "$$$" header before each note; plain HTML comes out as bare paragraphs with its
// footnote at the end. A case names the messages it expects, and success must go together with an
// empty message list.
struct ThmlCase {
    const char *name;
    QStringList source;
    QStringList expected;
    QStringList errors;
};

// The routine replaces the text in its argument, so it works on a local copy and the case's source
// stays as written. Messages and flag go out by reference because the return value carries the
// lines; the caller passes an empty message list.
QStringList Convert(const QStringList &source, QStringList &errors, bool &ok)
{
    TStringList lines;
    lines.SetLines(source);
    ok = ConvertHtml2KyvRoutine(lines, errors);
    return lines.ToQStringList();
}

TEST(Html2kyvThml, DocumentsKeepOnlyTheirDivisionsHeadingsAndVisibleText)
{
    // In the book, the title page is note 1 and has no number; Matthew is note 2 and division 1,
    // and its inner division is 1.1 within the same note, so both index lines say 00002. In the
    // dictionary each inner division is a note of its own: A is 1, Aaron 2, Abel 3. The unknown
    // tag and entity sit in the deleted and editorial regions, and the empty message lists require
    // that hidden text reports nothing.
    const ThmlCase cases[] = {
        {"a book: title page, numbered divisions, repeated headings skipped, hidden regions",
         {
             R"(<?xml version="1.0"?>)",
             R"(<ThML dictionary="false">)",
             "<ThML.head><generalInfo><description>Notes on the Gospels</description></generalInfo></ThML.head>",
             "<ThML.body>",
             R"(<div1 title="Title Page" id="titlepage">)",
             "<h1>Notes on the Gospels</h1>",
             "<h3>by Anselm Woodward</h3>",
             "</div1>",
             R"(<div1 title="Matthew" id="ii">)",
             "<h2>Matthew</h2>",
             R"(<div2 title="The Genealogy" id="ii.i">)",
             "<h3>The Genealogy</h3>",
             "<p>The book of the generation<deleted> of a struck <b>passage</b> &bogus; <blink></deleted> "
             "stands first.</p>",
             R"(<div type="editorial"><p>An editor's <i>remark</i> <blink> &bogus;</p></div>)",
             "<p>Abraham begat Isaac.</p>",
             "</div2>",
             "</div1>",
             "</ThML.body>",
             "</ThML>",
         },
         {
             "$$$ 0",
             "$Index",
             "00001 Title Page",
             "00002 1. Matthew",
             "00002    1.1 The Genealogy",
             "$$$ 1",
             "\\\\Title Page\\\\",
             "",
             "Notes on the Gospels",
             "",
             "by Anselm Woodward",
             "$$$ 2",
             "\\\\1. Matthew\\\\",
             "",
             "\\\\1.1 The Genealogy\\\\",
             "",
             "The book of the generation stands first.",
             "",
             "Abraham begat Isaac.",
         },
         {}},
        {"a dictionary (no dictionary value): entries without numbers",
         {
             "<ThML><ThML.body>",
             R"(<div1 title="A">)",
             R"(<div2 title="Aaron"><h4>Aaron</h4><p>The brother of Moses.</p></div2>)",
             R"(<div2 title="Abel"><p>The second son of Adam.</p></div2>)",
             "</div1></ThML.body></ThML>",
         },
         {
             "$$$ 0",
             "$Index",
             "00001 A",
             "00002 Aaron",
             "00003 Abel",
             "$$$ 1",
             "\\\\A\\\\",
             "$$$ 2",
             "\\\\Aaron\\\\",
             "",
             "The brother of Moses.",
             "$$$ 3",
             "\\\\Abel\\\\",
             "",
             "The second son of Adam.",
         },
         {}},
        {"plain HTML: headings are paragraphs, a footnote division gathers its note, deleted hides nothing",
         {
             "<html><body>",
             "<h2>The Sower</h2>",
             "<p>A sower went forth.</p>",
             R"(<div class="footnote"><p class="footnote"><span class="footnotenumber">[1]</span> )"
             "Compare Mark 4:3.</p></div>",
             "<p>Some fell<deleted> by the way</deleted>.</p>",
             "</body></html>",
         },
         {
             "The Sower",
             "",
             "A sower went forth.",
             "",
             "Some fell by the way.",
             "",
             "   {1} \\!Compare Mark 4:3.\\!",
         },
         {}},
    };
    for (const ThmlCase &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList errors;
        bool ok = false;
        const QStringList got = Convert(c.source, errors, ok);
        // The loop runs to the longer of the two lists, and value() gives an empty string past an
        // end, so a lost or surplus line of text fails under its own number instead of reading out
        // of range.
        for (qsizetype i = 0; i < std::max(got.size(), c.expected.size()); ++i)
            EXPECT_EQ(got.value(i).toStdString(), c.expected.value(i).toStdString()) << "line " << i;
        EXPECT_EQ(errors, c.errors);
        // The flag and the messages must agree: a conversion succeeds exactly when it reported
        // nothing.
        EXPECT_EQ(ok, c.errors.isEmpty());
    }
}

TEST(Html2kyvThml, TagsInAHiddenRegionDoNotActOnTheTextAfterIt)
{
    // A bold and a reference opened inside a deleted passage neither mark
    // the text after it nor add a link.
    QStringList errors;
    bool ok = false;
    // The bold tag is opened inside the deleted passage and not closed there, so its state must be
    // dropped with the passage; otherwise "after" would come out bold. dictionary="0" makes this a
    // book, like "false" above, and its division is therefore headed "1. One".
    const QStringList got = Convert({"<thml dictionary=\"0\"><div1 title=\"One\">",
                                     "<p>Before <deleted><b>bold <scripref passage=\"Joh 3:16\">x</scripref>",
                                     "</deleted>after</p></div1></thml>"},
                                    errors, ok);
    EXPECT_EQ(got, (QStringList{"$$$ 0", "$Index", "00001 1. One", "$$$ 1", "\\\\1. One\\\\", "", "Before after"}));
    EXPECT_TRUE(ok) << errors.join('\n').toStdString();
}

} // namespace
