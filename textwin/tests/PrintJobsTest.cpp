// The print jobs over note sets the engine writes: a note's "\break sort"
// sections and the verses they cite, the separators of a range of lexicon
// entries, HTML files joined or split per note.
#include "textwin/tests/KjvNoteSetFixture.h"

#include "testing/TestSupport.h"
#include "textwin/ui/PrintJobs.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace PrintJobsTestUnit {

const QString Verse1v1 = "In the beginning God created";
const QString Verse1v3 = "Let there be light";
const QString Verse1v4 = "And God saw the light";
const QString Verse1v5 = "And God called the light Day";

class PrintJobsTest : public KjvNoteSetFixture {
protected:
    void SetUp() override
    {
        KjvNoteSetFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        KyvTypes::Opt.PrinterFontName = "DejaVu Serif";
        KyvTypes::Opt.SetPrinterFontSize(11);
        jobs.VSN_NotePtrs = {0};
        jobs.prt_version = 0;
        folder = KyvTest::ScratchDir("print-jobs");
    }

    // Where each text first appears in Text (-1 when absent).
    static QList<qsizetype> Positions(const QString &text, const QStringList &parts)
    {
        QList<qsizetype> at;
        for (const QString &part : parts)
            at.append(text.indexOf(part));
        return at;
    }

    PrintJobs::TPrintJobs jobs;
    QString folder;
};

// The jobs show no window: one window mode is enough.
INSTANTIATE_TEST_SUITE_P(Plain, PrintJobsTest, ::testing::Values(false));

// A note with a "\break sort" line after its first paragraph: the first
// paragraph, its cited verses sorted and each once, the rest, then the
// rest's verses as cited.
TEST_P(PrintJobsTest, BreakSortPrintsEachSectionsVerses)
{
    const TNotePtr set = CreateSet("Com", mcNotes);
    Write(NTS, set, 1, {"#Ge 1:3; Ge 1:1; Ge 1:3", "", "\\break sort", "#Ge 1:5; Ge 1:4"});
    jobs.OpenClipboard();
    jobs.PrintNotes({set}, 1, 1, true, true);
    const QString text = jobs.ClipBoardText;
    EXPECT_EQ(text.count(Verse1v3), 1) << text.toStdString();
    EXPECT_EQ(text.count(Verse1v1), 1);
    const QList<qsizetype> at =
        Positions(text, {"Ge 1:3; Ge 1:1", Verse1v1, Verse1v3, "Ge 1:5; Ge 1:4", Verse1v5, Verse1v4});
    for (qsizetype i = 0; i < at.size(); ++i)
        ASSERT_GE(at[i], 0) << i << " in " << text.toStdString();
    for (qsizetype i = 1; i < at.size(); ++i)
        EXPECT_LT(at[i - 1], at[i]) << "part " << i << " in " << text.toStdString();
    EXPECT_FALSE(text.contains("sort")) << "the break line's word is not printed";
    EXPECT_TRUE(text.contains("Genesis 1:1")) << "the note's title names its verse";
}

// Greek entries 5 to 7 each follow fifteen em dashes; entry 5 alone none.
TEST_P(PrintJobsTest, LexiconRangesSeparateTheirEntries)
{
    const TNotePtr set = CreateSet("Strong", mcGreek);
    for (int n = 5; n <= 7; ++n)
        Write(GRK, set, n, {"Entry number " + QString::number(n)});
    const QString dashes(15, QChar(0x2014));
    jobs.OpenClipboard();
    jobs.PrintFromRange = 5;
    jobs.PrintToRange = 7;
    jobs.PrintGreekLexicons({set}, 5, 7, false);
    EXPECT_EQ(jobs.ClipBoardText.count(dashes), 3) << jobs.ClipBoardText.toStdString();
    for (int n = 5; n <= 7; ++n)
        EXPECT_TRUE(jobs.ClipBoardText.contains("Entry number " + QString::number(n)));

    PrintJobs::TPrintJobs single;
    single.VSN_NotePtrs = {0};
    single.OpenClipboard();
    single.PrintFromRange = single.PrintToRange = 5;
    single.PrintGreekLexicons({set}, 5, 5, false);
    EXPECT_TRUE(single.ClipBoardText.contains("Entry number 5"));
    EXPECT_EQ(single.ClipBoardText.count(dashes), 0);
}

// HTML: one joined document, or with split files one file per note named
// Base + five digits + ".htm" and no main file.
TEST_P(PrintJobsTest, HtmlFilesJoinedOrSplit)
{
    const TNotePtr set = CreateSet("Com", mcNotes);
    Write(NTS, set, 1, {"The first note."});
    Write(NTS, set, 2, {"The second note."});

    jobs.Choices.HTMLFormat = true;
    jobs.Choices.File = folder + "/Joined.html";
    jobs.OpenFile(jobs.Choices.File);
    jobs.PrintNotes({set}, 1, 2, false, true);
    QString error;
    ASSERT_TRUE(jobs.CloseFile(error)) << error.toStdString();
    const QString joined = QString::fromUtf8(KyvTest::ReadAll(folder + "/Joined.html"));
    EXPECT_EQ(joined.count("<html", Qt::CaseInsensitive), 1) << joined.toStdString();
    EXPECT_EQ(joined.count("</html>", Qt::CaseInsensitive), 1);
    EXPECT_LT(joined.indexOf("The first note."), joined.indexOf("The second note."));
    EXPECT_TRUE(joined.contains("<H4>"));

    PrintJobs::TPrintJobs split;
    split.VSN_NotePtrs = {0};
    split.Choices.HTMLFormat = true;
    split.Choices.SplitFile = true;
    split.Choices.File = folder + "/Base.html";
    split.OpenFile(split.Choices.File);
    split.PrintNotes({set}, 1, 2, false, true);
    ASSERT_TRUE(split.CloseFile(error));
    EXPECT_FALSE(QFile::exists(folder + "/Base.html")) << "only the per-note files are written";
    EXPECT_TRUE(QString::fromUtf8(KyvTest::ReadAll(folder + "/Base00001.htm")).contains("The first note."));
    EXPECT_TRUE(QString::fromUtf8(KyvTest::ReadAll(folder + "/Base00002.htm")).contains("The second note."));
    EXPECT_EQ(split.FilesWritten.size(), 2);
}

// Verse text with verse notes: only the verses that have a note are
// printed, each followed by its notes; the note titles carry no reference.
TEST_P(PrintJobsTest, VerseTextOnlyWhereANoteIs)
{
    const TNotePtr set = CreateSet("Com", mcNotes);
    Write(NTS, set, 2, {"A note on the second verse."});
    jobs.NTS_NotePtrs = {set};
    jobs.Choices.IncludeVerseText = false;
    jobs.Choices.IncludeVerseTextWithVerseNotes = true;
    jobs.OpenClipboard();
    jobs.PrintAll(1, 3, false, false, true, {});
    const QString text = jobs.ClipBoardText;
    EXPECT_FALSE(text.contains(Verse1v1)) << text.toStdString();
    EXPECT_FALSE(text.contains(Verse1v3));
    const qsizetype verse = text.indexOf("without form, and void");
    const qsizetype note = text.indexOf("A note on the second verse.");
    ASSERT_GE(verse, 0) << text.toStdString();
    EXPECT_LT(verse, note);
    EXPECT_TRUE(text.contains(" (Com)"));
    EXPECT_FALSE(text.contains("Genesis 1:2 (Com)")) << "the verse printed above names it";
}

} // namespace PrintJobsTestUnit
