// Index markers proposed from a word list: each paragraph gets a marker for
// every list word it names and does not index yet.
#include "builders/BMBldNdx.h"
#include "builders/tests/NoteSetToolFixture.h"

#include <QDir>
#include <QFile>

namespace {

using BMBldNdx::ProcessNoteSet;

// Marker insertion is checked first on lines in memory and then on note files through the whole
// tool. PrepareWordList turns the entries into a sorted list, ProcessNoteSet adds the markers to
// the lines it is given and returns whether it changed them, and the tool does the same for the
// files of a set with the list it finds in the control folder. The fixture supplies the folders,
// the runner and the files.
class IndexMarkersFromList : public NoteSetToolTest {};

// What follows the first word of an entry does not reach the marker: "Moses leader" gives " &&&
// Moses - ". The list is built at program start, before a fixture exists, so preparing it must not
// depend on the runner or its folders.
const QStringList kWords = BMBldNdx::PrepareWordList({"Moses leader", "Aaron", "Jerusalem city"});

TEST_F(IndexMarkersFromList, ParagraphsGetAMarkerPerWordTheyName)
{
    // Paragraph number lines: one of these starts a new paragraph, so markers for the text above
    // must be placed before it.
    const QString p1 = " \\!\\@1.\\@\\!", p2 = " \\!\\@2.\\@\\!";
    const struct {
        const char *name;
        QStringList lines, result;
    } cases[] = {
        {"two words, sorted, each once",
         {"00001 Exodus", p1, " Moses spoke; Moses and Aaron went.", p2, " Later."},
         {"00001 Exodus", p1, " Moses spoke; Moses and Aaron went.", " &&& Aaron - ", " &&& Moses - ", p2, " Later."}},
        {"a word already indexed",
         {"00001 Exodus", p1, " Moses and Aaron.", " &&& Moses - the leader", p2},
         {"00001 Exodus", p1, " Moses and Aaron.", " &&& Moses - the leader", " &&& Aaron - ", p2}},
        {"lower case and unlisted words",
         {"00001 Exodus", p1, " moses and Pharaoh.", p2},
         {"00001 Exodus", p1, " moses and Pharaoh.", p2}},
        {"blank and \\+ lines stay after the markers",
         {"00001 Exodus", p1, " In Jerusalem.", "", " \\+", p2},
         {"00001 Exodus", p1, " In Jerusalem.", " &&& Jerusalem - ", "", " \\+", p2}},
        {"the last paragraph of the file and the next note close paragraphs",
         {"00001 Exodus", " (Aaron)", "00002 Numbers", " Moses."},
         {"00001 Exodus", " (Aaron)", " &&& Aaron - ", "00002 Numbers", " Moses.", " &&& Moses - "}},
        {"an index note gets none", {"00000", "$Index", " Moses", p1}, {"00000", "$Index", " Moses", p1}},
    };
    for (const auto &c : cases) {
        QStringList lines = c.lines;
        // The result must be true exactly when lines were added. The expected value is worked out
        // from the case itself, so the lower-case case and the index note must return false.
        EXPECT_EQ(ProcessNoteSet(lines, kWords), c.lines != c.result) << c.name;
        EXPECT_EQ(lines, c.result) << c.name;
    }
    // A second run finds every marker in place.
    QStringList lines = cases[0].result;
    EXPECT_FALSE(ProcessNoteSet(lines, kWords));
}

TEST_F(IndexMarkersFromList, TheListIsSearchedInTheOrderItWasSorted)
{
    // The file need not be sorted: the list is sorted by code units.
    const QStringList words = BMBldNdx::PrepareWordList({"Zion", "aaron", "Moses", "Aaron"});
    // By code units all capitals come before small letters, so "aaron" follows "Zion" at index 3.
    // The search tells case apart, and -1 means not found; 0 is a valid place in the list.
    EXPECT_EQ(words, QStringList({"Aaron", "Moses", "Zion", "aaron"}));
    EXPECT_EQ(BMBldNdx::IsInList(words, "Aaron"), 0);
    EXPECT_EQ(BMBldNdx::IsInList(words, "aaron"), 3);
    EXPECT_EQ(BMBldNdx::IsInList(words, "AARON"), -1);
}

TEST_F(IndexMarkersFromList, TheToolRewritesOnlyFilesThatChange)
{
    // Two files are made, and Moses is named in the first one alone. Its paragraph number has no
    // leading blank here and still closes the paragraph, so the marker goes above it.
    makeSet("Bk", {{"00001 One", " Moses.", "\\!\\@1.\\@\\!"}, {"00002 Two", " Nobody."}});
    const QString changed = root + "Bk01/t00001", same = root + "Bk01/t00002";
    // The bytes are read before the first run, so the comparison at the end covers both runs and
    // would show changed line ends as well as changed text.
    const QByteArray before = KyvTest::ReadAll(same);
    // Without a word list nothing is inserted.
    ASSERT_TRUE(BMBldNdx::InsertIndexEntriesFromListIntoNoteset());
    EXPECT_FALSE(fileLines(changed).contains(" &&& Moses - "));

    // The list is written between the two runs: the tool looks for it at each run, and a missing
    // list is no failure.
    BuildServices::SaveToFile({"Moses", "Aaron"}, control + "Index.Dat");
    ASSERT_TRUE(BMBldNdx::InsertIndexEntriesFromListIntoNoteset());
    EXPECT_EQ(fileLines(changed), QStringList({"00001 One", " Moses.", " &&& Moses - ", "\\!\\@1.\\@\\!"}));
    EXPECT_EQ(KyvTest::ReadAll(same), before);

    // A set that does not exist is a failure, unlike a missing word list.
    runner().SourcePathText = "Missing";
    EXPECT_FALSE(BMBldNdx::InsertIndexEntriesFromListIntoNoteset());
}

} // namespace
