// Notes as rich text: the preparation routines and the conversion, compared
// literally, on small notes written as their lines.
#include "EngineFixture.h"

#include "engine/DLLNotesRTF.h"

#include <memory>

namespace {

using namespace DLLNotes;

// The routines under test edit their list in place, so each case gets a list of its own, owned by
// the caller.
std::unique_ptr<TStringList> Lines(const QStringList &text)
{
    auto lines = std::make_unique<TStringList>();
    lines->AddStrings(text);
    return lines;
}

QStringList Text(const TStringList &lines) { return lines.ToQStringList(); }

// Converts a copy of the note in place and returns the resulting lines, so the tables below can
// compare input and output as plain lists.
QStringList Converted(const QStringList &note, bool wordWrap)
{
    auto lines = Lines(note);
    NoteConvertToRTF(*lines, wordWrap, NTS, 0, 7);
    return Text(*lines);
}

class DLLNotesRTFTest : public EngineTest {};

TEST_F(DLLNotesRTFTest, CrossReferenceLinesAreJoined)
{
    auto lines = Lines({" Text", " #Gen 1:1", " #Gen 1:2", "   #Ex 2:3*", " #Lev 1:1", " after"});
    // The three reference lines become one: the first keeps its "#", the later ones lose theirs,
    // and the run is indented by eight spaces.
    FormatCombineCrossReferences(*lines);
    // A line with "*" takes no line after it; it joins the run before it.
    EXPECT_EQ(Text(*lines), QStringList({" Text", QString(8, u' ') + "#Gen 1:1 Gen 1:2 Ex 2:3*", " #Lev 1:1", " after"}));
    // Lines with "#" in the first column, without a leading space, are not joined.
    auto none = Lines({"#a", "#b"});
    FormatCombineCrossReferences(*none);
    EXPECT_EQ(Text(*none), QStringList({"#a", "#b"}));
}

TEST_F(DLLNotesRTFTest, DeepBlocksBecomePoetry)
{
    const QString deep(9, u' ');
    auto lines = Lines({" Prose", "", deep + "line one", deep + "line two", " back"});
    FormatTemporaryPoetryMode(*lines);
    // The empty line before the block turns into " \\=", " \\+" closes the block, and an empty
    // line is added at the end.
    EXPECT_EQ(Text(*lines), QStringList({" Prose", " \\=", deep + "line one", deep + "line two", " \\+", " back", ""}));
    // One deep line alone, a list label, or a note that already has poetry: unchanged.
    auto single = Lines({" Prose", "", deep + "only", " back"});
    FormatTemporaryPoetryMode(*single);
    EXPECT_EQ(Text(*single), QStringList({" Prose", "", deep + "only", " back", ""}));
    auto poetry = Lines({" \\=", "", deep + "a", deep + "b", " c"});
    FormatTemporaryPoetryMode(*poetry);
    // Five lines in and five out: a note with its own "\\=" does not even gain the empty last
    // line.
    EXPECT_EQ(poetry->Count(), 5);
}

TEST_F(DLLNotesRTFTest, IndexEntriesAreRemovedAndRunawaysReported)
{
    auto lines = Lines({" Text", " &&& Entry", "continued", "", " >> Other", "    in block", " runs away", " end",
                        " >>"});
    EXPECT_FALSE(FormatDeleteFootNoteIndexEntries(*lines, QStringLiteral("Set-5")));
    // The "&&&" entry goes up to the empty line, which stays. The ">>" entry loses its indented
    // line but stops at " runs away", whose zero-based position in the note is the 6 in the
    // report.
    EXPECT_EQ(Text(*lines), QStringList({" Text", "", " runs away", " end"}));
    ASSERT_EQ(Reported().size(), 1);
    EXPECT_EQ(Reported().first(),
              QStringLiteral("FormatDeleteFootNoteIndexEntries: Runaway Footnote marker at Set-5:6 for NoteIndex  >> Other"));
    auto plain = Lines({" body", "no body blank"});
    EXPECT_TRUE(FormatDeleteFootNoteIndexEntries(*plain, QString()));
    EXPECT_EQ(plain->Count(), 2);
}

TEST_F(DLLNotesRTFTest, PoetryWithoutWordWrap)
{
    // Each leading space counts 80 on top of 320: one space gives \\li400, three give 320 + 240 =
    // \\li560. The \\fi-320 pulls the first line back to the verse's own indent.
    EXPECT_EQ(Converted({" first line", "   second"}, false),
              QStringList({"\\+\\fi0\\li0 \\li400 \\fi-320 first line", "\\par \\li560 \\fi-320 second", "\\par "}));
}

TEST_F(DLLNotesRTFTest, ProseParagraphIndentation)
{
    // Prose indents by 80 for each space after the first, so five spaces give \\li320. A second
    // line one space deeper stays in the paragraph, while one four deeper starts a new one. A
    // first line deeper than its successor keeps its extra spaces as text, at \\li0.
    struct Case {
        QStringList note;
        QStringList rtf;
    } cases[] = {
        {{" 1. item text", " continues here"}, {"\\li240 \\fi-240 1. item text continues here \\par "}},
        {{"     first", " second"}, {"\\fi0 \\li0     first second \\par "}},
        {{"    first", "     second"}, {"\\fi0 \\li240 first second \\par "}},
        {{" one", " two", "     three"}, {"\\fi0 \\li0 one two ", "\\par \\fi0 \\li320 three \\par "}},
        {{" #Gen 1:1", " after"}, {"\\fi0 \\li0 #Gen 1:1 ", "\\par \\fi0 \\li0 after \\par "}},
        // A block quotation after an empty line hangs by one from its lead.
        {{" Text", "", "    \u201CQuoted", "    words\u201D"},
         {"\\fi0 \\li0 Text ", "\\par ", "\\par \\li320 \\fi-80 \u201CQuoted words\u201D \\par "}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Converted(c.note, true), c.rtf) << c.note.join('|').toStdString();
}

TEST_F(DLLNotesRTFTest, SectionsListsAndQuotes)
{
    const QString open(QChar(0x201C)), close(QChar(0x201D));
    const QStringList note = {" Opening words", "", " 1. first item", " 2. second item", "", " \\-", " a | b",
                              " \\+", " " + open + "Quoted words" + close, "", " \\=", " psalm line"};
    const QStringList rtf = Converted(note, true);
    // The full comparison below would catch a stray character 1 too; this check names the line
    // that holds it.
    for (const QString &line : rtf)
        EXPECT_FALSE(line.contains(QChar(1))) << line.toStdString();
    // The "\\=" marker never reaches the output: poetry also opens with "\\+" and is told apart by
    // its indents. The line under "\\-" keeps its text and leading space.
    EXPECT_EQ(rtf, QStringList({"\\fi0 \\li0 Opening words ", "\\par ", "\\par \\li240 \\fi-240 1. first item ",
                               "\\par \\li240 \\fi-240 2. second item ", "\\par \\-\\fi0\\li0 \\par a | b",
                               "\\par \\+\\fi0\\li0 ", "\\par \\fi0 \\li0 " + open + "Quoted words" + close + " ",
                               "\\par \\+\\fi0\\li0 \\par \\li400 \\fi-320 psalm line", "\\par "}))
        << rtf.join("\n").toStdString();
}

TEST_F(DLLNotesRTFTest, VersesFollowTheirParagraph)
{
    auto lines = Lines({" one", " two", "", " three"});
    // The list stores the array as a bare number: a count of 2, then verses 5 and 9.
    lines->PutObject(1, reinterpret_cast<qintptr>(new TVerseListArray{2, 5, 9}));
    NoteConvertToRTF(*lines, true, NTS, 0, 1);
    // The list of line 1 goes with the paragraph emitted next: "one two".
    ASSERT_GE(lines->Count(), 2);
    // Takes ownership of the array, while the list still holds the same number.
    std::unique_ptr<TVerseListArray> verses(reinterpret_cast<TVerseListArray *>(lines->Objects(0)));
    ASSERT_TRUE(verses);
    EXPECT_EQ(*verses, TVerseListArray({2, 5, 9}));
    // A second line with the same pointer would give the array two owners.
    for (int i = 1; i < lines->Count(); ++i)
        EXPECT_EQ(lines->Objects(i), 0) << i;
}

} // namespace
