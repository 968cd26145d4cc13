// The HTML/XML tag interpreter and the conversion around it, on a small
// sermon as a word processor would save it.
#include "builders/Html2kyvProcess.h"

#include <gtest/gtest.h>

using namespace Html2kyv;

namespace {

// Line by line, so that a difference shows as text.
void ExpectLines(const TStringList &lines, const QStringList &expected)
{
    const QStringList got = lines.ToQStringList();
    for (qsizetype i = 0; i < std::max(got.size(), expected.size()); ++i)
        EXPECT_EQ(got.value(i).toStdString(), expected.value(i).toStdString()) << "line " << i;
}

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
        u"Behold, a sower went forth to sow; and when he sowed, some \\\\seeds fell by the way side\\\\, and the fowls came\u2026 {1}"_qs,
        "",
        u"\\%He that hath ears\\% to hear, x\u00B9\u00B2y !!{+ kept."_qs,
        "",
        "\\!\\@1.\\@\\! Hearing",
        "",
        "\\!\\@2.\\@\\! Doing",
        "",
        "   {1} Compare Mark 4:4.",
        "$$$ 2",
        "\\\\1.2 The Soil\\\\",
        "",
        "Stony places! &bogus;  \\!\\@[p1]\\@\\!   \\!\\@[p2]\\@\\!  &bogus;",
    };
    ExpectLines(lines, expected);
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
    lines.SetLines({"<p>Preface text</p>", R"(<div1 id="indexes">)", "<p>Index of texts</p>"});
    QStringList errors;
    EXPECT_TRUE(ConvertHtml2KyvRoutine(lines, errors));
    EXPECT_EQ(lines.ToQStringList(), QStringList{"Preface text"}) << "no headings: no index note";
    EXPECT_TRUE(errors.isEmpty());
}

TEST(Html2kyvProcess, LoebNumbersAndHiddenText)
{
    TStringList lines;
    lines.SetLines({R"(<p>Arma virumque <ln id="1"> cano <ln id="5"> Troiae <ln id="x"></p>)",
                    "<script>var shown = false;</script><p>After</p>"});
    QStringList errors;
    EXPECT_TRUE(ConvertHtml2KyvRoutine(lines, errors));
    EXPECT_EQ(lines.ToQStringList(),
              (QStringList{"Arma virumque \\!\\@(1)\\@\\! cano \\!\\@(5)\\@\\! Troiae \\!\\@(6)\\@\\!", "", "After"}));
    EXPECT_EQ(errors, (QStringList{"Sequence Error in Loeb Numbers. <5>", "Invalid Loeb Number. <x>"}));
}

} // namespace
