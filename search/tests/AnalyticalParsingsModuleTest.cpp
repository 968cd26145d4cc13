// The analytical modules in a catalogue: the Hebrew parsing notes read from
// "_AnalyticalParsings" through the engine's note reader, and the start-up
// check of the "Analytical" module's date.
#include "engine/tests/NoteSetFixture.h"

#include "platform/StringList.h"
#include "search/Analytical.h"

namespace {

// Runs the parsing lookups against a real catalogue and note set, with the caches and lookup
// sources put back around each test because they outlive the fixture.
class AnalyticalParsingsModuleTest : public NoteSetCatalogueTest {
protected:
    void SetUp() override
    {
        // The catalogue is set up first; the caches are then emptied so that no note read by an
        // earlier test answers for this one.
        NoteSetCatalogueTest::SetUp();
        Analytical::ResetParsingCaches();
    }
    void TearDown() override
    {
        Analytical::SetParsingSources({}, {});
        NoteSetCatalogueTest::TearDown();
    }

    // A dictionary-like note set with notes 1 and 850 written.
    void CreateParsingNotes()
    {
        // The text of each note ends in its own number, so a test can tell from the result which
        // note was read.
        const TNotePtr notePtr = CreateSet(QStringLiteral("_AnalyticalParsings"), 100, mcDictionary);
        for (int n : {1, 850}) {
            TStringList lines;
            lines.SetLines({"qal-impf-3ms", "qal", "impf", " Qal imperfect third masculine singular " + QString::number(n)});
            ASSERT_TRUE(DLLNotes::NoteTextWrite(TPC, notePtr, n, lines, QString(), false, true));
        }
    }
};

} // namespace

TEST_F(AnalyticalParsingsModuleTest, NotesComeFromTheCataloguedModule)
{
    // The empty answer must not stick: the same note is read again below, once the module exists,
    // and must then have its lines.
    EXPECT_TRUE(Analytical::ReadParsingNote(1).isEmpty()); // no module yet
    CreateParsingNotes();
    const QStringList first = Analytical::ReadParsingNote(1);
    ASSERT_EQ(first.size(), 4) << qPrintable(first.join("#"));
    EXPECT_EQ(first[0], "qal-impf-3ms");
    EXPECT_TRUE(Analytical::ReadParsingNote(2).isEmpty());

    // The note reader stays the real one and only the search for a parsing is replaced. It is
    // asked with the braces included and answers 850 for one parsing and -1 for any other.
    Analytical::SetParsingSources(&Analytical::ReadParsingNote,
                                  [](const QString &parsing) { return parsing == "{qal-impf-3ms}" ? 850 : -1; });
    // The result is the fourth line of note 850 without its leading blank. The next check shows
    // that a parsing answered with -1 gives an empty text.
    EXPECT_EQ(Analytical::GetAnalyticalParsingDataOT("\\^rma\\^ said {qal-impf-3ms}"),
              "Qal imperfect third masculine singular 850");
    EXPECT_EQ(Analytical::GetAnalyticalParsingDataOT("\\^rma\\^ said {qal-pf-3ms}"), "");
}

TEST_F(AnalyticalParsingsModuleTest, AnAnalyticalModuleBefore2025IsReportedObsolete)
{
    Analytical::CheckForOldAnaltyical(); // none catalogued
    EXPECT_TRUE(Shown().isEmpty());
    TBibleCtl &catalogue = *BibleFil::BibleCtl;
    AddModule(catalogue, "Analytical", mcNotes, Folder("Data") + "Analytical");
    // The first day of 2025 is the boundary and must pass. Only the last date is too old, so the
    // three checks together show one dialog.
    for (const char *date : {"2025/01/01", "2026/03/04", "2024/12/31"}) {
        catalogue.FindModule("Analytical");
        catalogue.SetModuleDate(QString::fromLatin1(date));
        catalogue.EndAccess();
        Analytical::CheckForOldAnaltyical();
    }
    ASSERT_EQ(dialogs_->Shown().size(), 1);
    EXPECT_EQ(dialogs_->Shown()[0].Caption, "Obsolete Analytical");
    EXPECT_EQ(dialogs_->Shown()[0].Buttons, Platform::dbOK);
}

TEST_F(AnalyticalParsingsModuleTest, TheCompileSelectionFollowsTheDefaultNotesModule)
{
    EXPECT_FALSE(Analytical::SelectAnalyticalVersesToCompile(1)); // no default notes module
    // Clears what the call without a default module left behind, so that the calls below decide
    // afresh.
    Analytical::ResetCompileSelection();
    const TNotePtr notes = CreateSet(QStringLiteral("Analytical"), 50);
    BibleFil::BibleCtl->ReplaceDefaultNote(NTS, notes, 0);
    BibleFil::BibleCtl->EndAccess();
    // Commentary numbering puts the New Testament first: note 1 is Matthew 1:1.
    EXPECT_TRUE(Analytical::SelectAnalyticalVersesToCompile(1));
    EXPECT_TRUE(Analytical::SelectAnalyticalVersesToCompile(31102));
    // The selection lives outside the fixture and would otherwise carry over into later tests.
    Analytical::ResetCompileSelection();
}
