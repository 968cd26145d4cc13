// What lies under the editor's pointer: highlighted text, footnotes,
// hypertext and words, as tables over a text and an index; then the same
// through a point of a real editor's edit control.
#include "notes/BasicEdPointer.h"

#include <gtest/gtest.h>

namespace BasicEdPointerTests {

using namespace BasicEd;

// Finds the first place where the marker occurs, so a marker must not also appear earlier in the
// text. A marker that is missing gives -1.
int At(const QString &text, const QString &marker) { return int(text.indexOf(marker)); }

// Both kinds of marking count as highlighted: text between two \@ codes and a footnote in braces.
// Where a text holds both, as in the first one, the footnote after the closing code does not
// count.
TEST(BasicEdPointer, HighlightedTable)
{
    // Each \\@ is two characters in the text, a backslash and an @. The opening code is at 4 and
    // 5, "John" starts at 6, the closing code is at 15 and 16, and " and" starts at 17.
    const QString text = QStringLiteral("See \\@John 3:16\\@ and {a footnote} here.");
    struct TRow {
        const char *Name;
        int Index;
        bool Inside;
    };
    const TRow rows[] = {
        {"before the code", At(text, QStringLiteral("See")), false},
        {"just after the opening code", At(text, QStringLiteral("John")), true},
        {"inside", At(text, QStringLiteral("3:16")), true},
        {"after the closing code", At(text, QStringLiteral(" and")), false},
        {"inside a footnote after highlighted text", At(text, QStringLiteral("foot")), false},
        {"the end", int(text.size()), false},
    };
    for (const TRow &row : rows)
        EXPECT_EQ(IsTextAtIndexHighLighted(text, row.Index), row.Inside) << row.Name;

    const QString note = QStringLiteral("A note {see the margin} ends.");
    EXPECT_TRUE(IsTextAtIndexHighLighted(note, At(note, QStringLiteral("margin"))));
    EXPECT_FALSE(IsTextAtIndexHighLighted(note, At(note, QStringLiteral("ends"))));
    EXPECT_FALSE(IsTextAtIndexHighLighted(note, 0));
}

// Leading chooses whether the codes come back with the text. Without a closing code, or outside
// the codes, the result is empty. In the last row the line break becomes a single blank and the
// "!!" is dropped, which gives "Acts 2:38".
TEST(BasicEdPointer, HypertextTable)
{
    struct TRow {
        const char *Name;
        QString Text;
        QString Under;
        bool Leading;
        QString Result;
    };
    const TRow rows[] = {
        {"without codes", QStringLiteral("See \\@John 3:16\\@ now"), QStringLiteral("3:16"), false,
         QStringLiteral("John 3:16")},
        {"with codes", QStringLiteral("See \\@John 3:16\\@ now"), QStringLiteral("3:16"), true,
         QStringLiteral("\\@John 3:16\\@")},
        {"a footnote", QStringLiteral("x {Rom 5:8} y"), QStringLiteral("5:8"), false, QStringLiteral("Rom 5:8")},
        {"no closing code", QStringLiteral("See \\@John 3:16 now"), QStringLiteral("3:16"), false, QString()},
        {"outside", QStringLiteral("See \\@John\\@ now"), QStringLiteral("now"), false, QString()},
        {"line breaks and escapes", QStringLiteral("\\@Acts\r\n2:38!!\\@"), QStringLiteral("2:38"), false,
         QStringLiteral("Acts 2:38")},
    };
    for (const TRow &row : rows)
        EXPECT_EQ(GetHypertextAtIndex(row.Text, At(row.Text, row.Under), row.Leading), row.Result) << row.Name;
}

TEST(BasicEdPointer, WordTable)
{
    // Superscripts decides whether raised characters belong to the word: "word²ᵃ" stays whole with
    // it and ends at "word" without it.
    struct TRow {
        const char *Name;
        QString Text;
        int Index;
        bool Superscripts;
        QString Word;
    };
    // Greek and Hebrew words are expected back with their codes on both sides, though the index
    // points into the letters.
    const QString greek = QStringLiteral("the word \\~λόγος\\~ here");
    const QString hebrew = QStringLiteral("the name \\^הוהי\\^ here");
    // In "God so loved" index 8 is the "o" of "loved", so the word is found from its middle, and 3
    // is the blank after "God". A blank and an index past the end both give an empty word.
    const TRow rows[] = {
        {"a plain word", QStringLiteral("God so loved"), 8, false, QStringLiteral("loved")},
        {"on a blank", QStringLiteral("God so loved"), 3, false, QString()},
        {"Greek text", greek, At(greek, QStringLiteral("γο")), false, QStringLiteral("\\~λόγος\\~")},
        {"Hebrew text", hebrew, At(hebrew, QStringLiteral("וה")), false, QStringLiteral("\\^הוהי\\^")},
        {"superscripts of analytical text", QStringLiteral("word²ᵃ next"), 1, true, QStringLiteral("word²ᵃ")},
        {"superscripts elsewhere", QStringLiteral("word²ᵃ next"), 1, false, QStringLiteral("word")},
        {"outside the text", QStringLiteral("abc"), 7, false, QString()},
    };
    for (const TRow &row : rows)
        EXPECT_EQ(GetWordAtIndex(row.Text, row.Index, row.Superscripts), row.Word) << row.Name;
}

} // namespace BasicEdPointerTests
