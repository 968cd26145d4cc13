// The citation footnotes of a note set gathered into "Footnote.Dat".
#include "builders/BmFootnotes.h"
#include "builders/tests/NoteSetToolFixture.h"

#include <QDir>
#include <QFile>

namespace {

using namespace BmFootnotes;

// Checks the gathering of citation footnotes from its parts up to the whole tool: number padding,
// the filter for code footnotes, the sort key, the sorted list with its places and the check of
// that list's order. Padding comes before sorting, because the keys are compared as text. The last
// test runs the tool on a note set and reads the file it writes.
class FootnoteExtraction : public NoteSetToolTest {};

TEST_F(FootnoteExtraction, NumbersArePaddedAndCodeFootnotesSkipped)
{
    // Numbers are filled up to three digits when something follows them. "1234" is already longer,
    // and the lone "9" ends the string, so both stay as they are.
    const struct {
        const char *in, *out;
    } numbers[] = {{"c. 5.", "c. 005."}, {"p 42", "p 042"}, {"1234 x", "1234 x"}, {"9", "9"}, {"ref:1:15}", "ref:001:015}"}};
    for (const auto &c : numbers) {
        QString result;
        FixNumbers(c.in, result);
        EXPECT_EQ(result, QString::fromUtf8(c.out)) << c.in;
    }
    // A code footnote is A or L followed by digits alone: "{A12b}" has a letter behind them, "{A}"
    // has no digits, and B is not among the letters.
    EXPECT_TRUE(SkipFootnote("{A123}"));
    EXPECT_TRUE(SkipFootnote("{L7}"));
    EXPECT_FALSE(SkipFootnote("{A12b}"));
    EXPECT_FALSE(SkipFootnote("{B123}"));
    EXPECT_FALSE(SkipFootnote("{A}"));
}

TEST_F(FootnoteExtraction, SortKeysFollowBookChapterAndSection)
{
    QString key;
    GetSortKey("{*Calvin, Institutes, l. 001. c. 012. s. 003. (1559) ref:001:015} ", key);
    EXPECT_EQ(key, "*Calvin, Institutes,001 000012 000003 0001559ref:001:015$$");
    // With no "l.", "s." or year given, zeros hold their places so that the fields still line up.
    // The leftover word "extra" goes behind the reference and thus weighs least in the order.
    GetSortKey("{*Owen, Works, c. 3 extra ref:001:005}", key);
    EXPECT_EQ(key, "*Owen, Works,000 0003000 000ref:001:005$$~2~ 3~4~ extra");
}

TEST_F(FootnoteExtraction, FootnotesAreListedByKindWithTheirPlaces)
{
    const QStringList lines = {
        "00001 Grace",
        " Text {*Calvin, Institutes, l. 1. c. 12. ref:1:5} and",   // chapter 12
        " more {*Calvin, Institutes, l. 1. c. 3. ref:2:1} text",     // chapter 3 sorts first
        " a code {A123} and a note {A12b}",
        " {*No colon here} {See Ge 1:1} {?Unknown source}",
        " {\\\\See Ge 1:1\\\\} and {Ge#1#1}",
        "00002 Works",
        " an open {first part",
        " {second} then} and see >> Ge 1:1",
    };
    const QStringList out = ExtractFootnotes(lines);
    // Chapter 3 comes before chapter 12 although it stands later in the text. The place reads
    // note:line in the note/line of the whole input, so "00002:2/9" is the second text line of
    // note 2 and the ninth line overall. The leading "*" or "?" moves behind the footnote, and the
    // pure code {A123} is absent.
    EXPECT_EQ(out, QStringList({" {*No colon here}  00001:4/5 *** ERROR-1",
                                " {See Ge 001:001} * 00001:4/5 *** ERROR-2",
                                "{Calvin, Institutes, l. 001. c. 003. ref:002:001}  * 00001:2/3",
                                "{Calvin, Institutes, l. 001. c. 012. ref:001:005}  * 00001:1/2",
                                "{A012b}  00001:3/4",
                                "{second}  00002:2/9",
                                "{Unknown source}  ? 00001:4/5"}))
        << out.join('\n').toStdString();
    const QString log = logged().join('\n');
    EXPECT_TRUE(log.contains("Double {...{ at: 00002:2 {first part  < {second} then} and see >> Ge 1:1>")) << log.toStdString();
    EXPECT_TRUE(log.contains("Missing {...at: 00002:2"));
    EXPECT_TRUE(log.contains("Invalid Xref at: 9  {second} then} and see >> Ge 1:1"));

    // A citation of one work that runs backwards is marked.
    QStringList checked = out;
    // Within one work, chapter 3 cites ref 002:001 and chapter 12 the earlier 001:005, so the
    // second line gets the mark.
    FootNoteSortCheck(checked);
    EXPECT_EQ(checked[2], out[2]);
    EXPECT_EQ(checked[3], out[3] + " ??? ");
    EXPECT_EQ(checked[4], out[4]);
    EXPECT_EQ(checked[6], out[6]);
}

TEST_F(FootnoteExtraction, TheToolWritesFootnoteDat)
{
    makeSet("Inst", {{"00001 Grace", " Text {*Calvin, Institutes, l. 1. c. 3. ref:1:5} and"}});
    ASSERT_TRUE(ExtractFootnotesFromNoteSet());
    EXPECT_EQ(fileLines(control + "Footnote.Dat"),
              QStringList({"{Calvin, Institutes, l. 001. c. 003. ref:001:005}  * 00001:1/2"}));
    // With "None" as source path there is no note set to read, and the tool reports failure.
    runner().SourcePathText = "None";
    EXPECT_FALSE(ExtractFootnotesFromNoteSet());
}

} // namespace
