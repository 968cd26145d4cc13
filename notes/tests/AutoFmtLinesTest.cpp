// Line and paragraph rules: blank lines, export headers (their blanks and a
// real "ÿ" kept), the paragraph map, the paragraph formatter's calls, the
// analytical header block.
#include "notes/AutoFmtLines.h"

#include "core/KyvTypes.h"
#include "notes/AutoFmtHooks.h"
#include "notes/tests/AutoFmtTestLines.h"
#include "platform/StringList.h"

#include <gtest/gtest.h>

using namespace AutoFmt;
using AutoFmtTest::NoteLines;
using namespace NoteParagraph;

TEST(AutoFmtLines, StripLines)
{
    auto empty = NoteLines({QString(), QStringLiteral("  "), QString()});
    StripLines(*empty);
    EXPECT_EQ(empty->Count(), 0);
    // The outer blank lines go, trailing blanks are cut, and the two blank lines in the middle,
    // one empty and one holding a blank, become a single empty line.
    auto note = NoteLines({QString(), QStringLiteral("a  "), QString(), QStringLiteral(" "), QStringLiteral("b"), QString()});
    StripLines(*note);
    EXPECT_EQ(note->ToQStringList(), (QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")}));
}

TEST(AutoFmtLines, HeaderLinesAreFencedAndKeepTheirBlanksAndLiterals)
{
    const QString header = QStringLiteral("$$$ Gen 1:1 2024/01/01 \u00FFmark");
    auto note = NoteLines({QStringLiteral("text before"), header, QStringLiteral("text after")});
    InsertBlankLinesAroundHeader(*note);
    ASSERT_EQ(note->Count(), 5);
    EXPECT_TRUE((*note)[1].isEmpty());
    // Between the two calls the header has no blanks, so the second must follow the first to bring
    // them back; the ÿ that was in the header from the start has to come through unchanged.
    EXPECT_FALSE((*note)[2].contains(u' '));
    EXPECT_TRUE((*note)[3].isEmpty());
    DeleteBlankLinesAroundHeader(*note);
    EXPECT_EQ(note->ToQStringList(), (QStringList{QStringLiteral("text before"), header, QStringLiteral("text after")}));
}

TEST(AutoFmtLines, BlankLinesAfterParagraphNumbersAndBeforeIndexLines)
{
    auto note = NoteLines({QStringLiteral("$$"), QString(), QStringLiteral(" one blank"), QStringLiteral("  two blanks"),
                      QString(), QStringLiteral("&&& index")});
    // The two calls are checked together: the blank line after $$ and the one before &&& are gone.
    // A single leading blank is cut, but a pair of them is kept.
    DeleteBlankLineAfterParagraphNumber(*note);
    FormatIndex(*note);
    EXPECT_EQ(note->ToQStringList(), (QStringList{QStringLiteral("$$"), QStringLiteral("one blank"),
                                                  QStringLiteral("  two blanks"), QStringLiteral("&&& index")}));
}

TEST(AutoFmtLines, ParagraphMap)
{
    const struct {
        const char *name;
        QStringList lines;
        TParagraphs map;
    } cases[] = {
        {"one paragraph",
         {QStringLiteral("First line of the note"), QStringLiteral("continues here"), QStringLiteral("and ends.")},
         {{0, 2, ttProse}}},
        {"empty lines",
         {QStringLiteral("First paragraph"), QStringLiteral("goes on."), QString(), QStringLiteral("Second one.")},
         {{0, 1, ttProse}, {3, 3, ttProse}}},
        {"footnote at line 0",
         {QStringLiteral("{1} A footnote"), QStringLiteral("   continued")},
         {{0, 1, ttFootNote}}},
    };
    for (const auto &c : cases) {
        auto note = NoteLines(c.lines);
        TParagraphs map;
        BuildParagraphMap(*note, map);
        ASSERT_EQ(map.size(), c.map.size()) << c.name;
        for (qsizetype i = 0; i < map.size(); ++i) {
            EXPECT_EQ(map[i].FirstLine, c.map[i].FirstLine) << c.name << " " << i;
            EXPECT_EQ(map[i].LastLine, c.map[i].LastLine) << c.name << " " << i;
            EXPECT_EQ(map[i].TextType, c.map[i].TextType) << c.name << " " << i;
        }
    }
    auto empty = NoteLines({});
    TParagraphs map;
    BuildParagraphMap(*empty, map);
    EXPECT_TRUE(map.isEmpty());
}

TEST(AutoFmtLines, FormatParagraphsReflowsLastToFirst)
{
    struct TCall {
        int Row;
        TTextType Kind;
        TNotePtr Bible;
        bool HyperText;
        bool Hebrew;
    };
    QList<TCall> calls;
    // The hook records the calls and leaves the note as it is, so the rows can be compared with
    // the lines given below.
    AutoFmtHooks.Edit_FormFmt.Set([&](TWorkSpace &, TStringList &, int row, TTextType kind, TNotePtr bible,
                                      bool hyperText, bool hebrew) {
        calls.append({row, kind, bible, hyperText, hebrew});
    });
    auto note = NoteLines({QStringLiteral("First paragraph"), QStringLiteral("goes on."), QString(),
                      QStringLiteral("Second one."), QString(), QStringLiteral("Third.")});
    TWorkSpace workSpace;
    workSpace.AssociatedBibleVersion = 3;
    FormatParagraphs(workSpace, *note);
    // Taken out before the first ASSERT: an early return would otherwise leave a hook that refers
    // to the destroyed calls list.
    AutoFmtHooks.Edit_FormFmt.Reset();
    ASSERT_EQ(calls.size(), 3);
    EXPECT_EQ(calls[0].Row, 5);
    EXPECT_EQ(calls[1].Row, 3);
    EXPECT_EQ(calls[2].Row, 0);
    for (const TCall &call : calls) {
        EXPECT_EQ(call.Kind, ttProse);
        EXPECT_EQ(call.Bible, 3);
        EXPECT_TRUE(call.HyperText);
        EXPECT_FALSE(call.Hebrew);
    }
}

TEST(AutoFmtLines, FootnoteParagraphIsSetSmall)
{
    // An empty hook: no reflow happens, and what changes in the note comes from FormatParagraphs
    // itself.
    AutoFmtHooks.Edit_FormFmt.Set([](TWorkSpace &, TStringList &, int, TTextType, TNotePtr, bool, bool) {});
    auto note = NoteLines({QStringLiteral("Text of the note."), QString(), QStringLiteral("{1} The footnote"),
                      QStringLiteral("   goes on")});
    TWorkSpace workSpace;
    FormatParagraphs(workSpace, *note);
    AutoFmtHooks.Edit_FormFmt.Reset();
    // The small code opens after the number and closes at the end of the paragraph's last line, so
    // the two lines form one stretch.
    EXPECT_EQ((*note)[2], QStringLiteral("{1} \\!The footnote"));
    EXPECT_EQ((*note)[3], QStringLiteral("   goes on\\!"));
}

TEST(AutoFmtLines, AnalyticalHeader)
{
    auto note = NoteLines({QStringLiteral("header"), QStringLiteral("\\-"), QStringLiteral("body one"),
                      QStringLiteral("body two")});
    TStringList header;
    HeaderExtract(*note, header);
    // The \- line itself goes with the header, so the note is left with the body alone, and
    // restoring gives 2 + 2 = 4 lines.
    EXPECT_EQ(header.ToQStringList(), (QStringList{QStringLiteral("header"), QStringLiteral("\\-")}));
    EXPECT_EQ(note->ToQStringList(), (QStringList{QStringLiteral("body one"), QStringLiteral("body two")}));
    HeaderRestore(*note, header);
    EXPECT_EQ(note->Count(), 4);
    EXPECT_EQ((*note)[1], QStringLiteral("\\-"));

    // No flow-control line: the whole note is header and nothing is formatted.
    auto plain = NoteLines({QStringLiteral("a"), QStringLiteral("b")});
    HeaderExtract(*plain, header);
    EXPECT_EQ(plain->Count(), 0);
    // The header list is used a second time; a count of 2 shows that no line of the first header
    // is left in it.
    EXPECT_EQ(header.Count(), 2);
}
