// The GK cross-check of the analytical Old Testament against a small GK
// lexicon export in a temporary developer work folder.
#include "langtools/CheckGK.h"

#include "core/NeighbourServices.h"
#include "core/Services.h"
#include "core/StrngLstFiles.h"
#include "platform/Dialogs.h"
#include "platform/StringList.h"
#include "testing/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

namespace {

// A file that can't be loaded reads as an empty list, so a comparison with expected lines fails
// normally instead of stopping the test. An empty file gives the same result, so where absence
// matters the tests ask QFile::exists instead.
QStringList GKRead(const QString &name)
{
    TStringList lines;
    if (!StrngLst::LoadFromFile(lines, name))
        return {};
    return lines.ToQStringList();
}

// The ASSERT inside leaves only this helper; the calling test carries on and is still marked as
// failed.
void GKWrite(const QString &name, const QStringList &lines)
{
    TStringList list;
    list.SetLines(lines);
    ASSERT_TRUE(StrngLst::SaveToFile(list, name, false));
}

// The tool finds its folder through the IniRegistryRead hook, which here answers
// "DeveloperWorkFolder" with a temporary folder and other keys with an empty string. Messages go
// to the scripted dialogs, so tests can count them and compare their text.
class CheckGKTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work_.isValid());
        // Ends in a slash, so the tests append bare file names.
        path_ = work_.path() + u'/';
        Services::ShellQueries.IniRegistryRead.Set(
            [this](const QString &key) { return key == "DeveloperWorkFolder" ? work_.path() : QString(); });
    }
    // The hook's lambda holds this fixture's pointer, so it has to be taken out before the fixture
    // is destroyed.
    void TearDown() override { Services::ShellQueries.IniRegistryRead.Reset(); }
    QTemporaryDir work_;
    QString path_;
    Platform::TScopedScriptedDialogs dialogs_;
};

// The first five strings are the whole of Ge 1:1, and CleanRunAndMissingInputs cuts them out by
// position; a line added there means changing that mid() too.
const QStringList Analytical = {
    "$$$ Ge 1:1 <2026/12/01 10:00>",
    "\\^tyivar:Cb\\^ in beginning \\!<07225>\\! {prep} {nfs GK-8}",
    "\\^MyIhlOa\\^ God \\!<0430>\\! {nmp-pr-dei GK-9}",
    // marked links take no part
    "\\^arAB\\^ created \\!<01254>\\! {qal-pf-3ms §GK-99}",
    "in beginning God created",
    "$$$ Ge 1:2 <2026/12/01 10:00>",
    "\\^MyIhlOa\\^ God \\!<0430>\\! {nmp-pr-dei GK-9}",
    "\\^CrEaAh\\^ earth \\!<0776>\\! {nfs GK-77}",
    "God earth",
};

// Header and body alternate, two strings per entry, and Lexicon and the damage cases below slice
// by these positions. GK-9 cites only Ge 1:1, so its link from Ge 1:2 is a finding. GK-77 has no
// entry at all.
const QStringList GK = {
    "$$$ 7",
    "\\\\GK-7\\\\ before the table",
    "$$$ 8",
    "\\\\GK-8\\\\ beginning, first: Ge 1:1; 10:10",
    "$$$ 9",
    "\\\\GK-9\\\\ God: Ge 1:1, see GK-8 @@ also",
    "$$$ 10",
    "GK-10 no bold head: Ex 1:1",
    "$$$ 2700",
    "\\\\GK-2700\\\\ past the table",
};

// The entries 8 and 9 and the table's last entry: a whole lexicon for the
// first verse.
const QStringList Lexicon = GK.mid(2, 4) + QStringList{"$$$ 2689", "\\\\GK-2689\\\\ the last entry: Ex 2:2"};

} // namespace

TEST_F(CheckGKTest, LinksAgainstEntries)
{
    GKWrite(path_ + "_Analytical.Exp", Analytical);
    GKWrite(path_ + "_GK.Exp", GK);
    // True means that the comparison ran, not that it found nothing: this run has four errors.
    ASSERT_TRUE(CheckGK::VerifyAnalyticalProperSubsetOfGK());
    // Findings on the lexicon itself come first, then the links in verse order. Entry 7 lies
    // before the table and is passed over silently, while 2700 lies past its last entry, 2689, and
    // is reported.
    EXPECT_EQ(GKRead(path_ + "Errors.Txt"), (QStringList{
                                                "Unused Entry at: 10 GK-10 no bold head: Ex 1:1",
                                                "Header outside the table: $$$ 2700",
                                                "Missing verse reference in GK entry: GK-9 for Ge 1:2",
                                                "Invalid GK entry: GK-77 for Ge 1:2",
                                            }));
    // The run says where its findings are.
    ASSERT_EQ(dialogs_->Shown().size(), 1);
    EXPECT_EQ(dialogs_->Shown()[0].Text,
              "CheckGK.VerifyAnalyticalProperSubsetOfGK: 4 errors, listed in <" + path_ + "Errors.Txt>");
    // Only findings tied to a verse go here, under that verse's header. Ge 1:1 has none and so
    // gets no header.
    EXPECT_EQ(GKRead(path_ + "_Analytical.Exp.Err"),
              (QStringList{"$$$ Ge 1:2", "??? Missing verse reference in GK entry: GK-9 for Ge 1:2",
                           "??? Invalid GK entry: GK-77 for Ge 1:2"}));
}

TEST_F(CheckGKTest, CleanRunAndMissingInputs)
{
    GKWrite(path_ + "_Analytical.Exp", Analytical.mid(0, 5));
    GKWrite(path_ + "_GK.Exp", Lexicon);
    // Leftovers of an earlier run, which a run without errors must remove.
    GKWrite(path_ + "Errors.Txt", {"old"});
    GKWrite(path_ + "_Analytical.Exp.Err", {"old"});
    ASSERT_TRUE(CheckGK::VerifyAnalyticalProperSubsetOfGK());
    EXPECT_FALSE(QFile::exists(path_ + "Errors.Txt"));
    EXPECT_FALSE(QFile::exists(path_ + "_Analytical.Exp.Err"));
    ASSERT_EQ(dialogs_->Shown().size(), 1);
    EXPECT_EQ(dialogs_->Shown()[0].Text, "CheckGK.VerifyAnalyticalProperSubsetOfGK: No errors.");
}

// An input that is missing, empty, without its first entry or cut at a line
// end stops the run with one message naming the file: nothing is compared,
// the previous run's files stay and no file is written.
TEST_F(CheckGKTest, AMissingEmptyOrCutInputStopsBeforeAnyFileIsTouched)
{
    // Each damage is applied to a good pair of inputs; why is the middle part of the message
    // expected for it.
    struct Case {
        const char *name;
        std::function<void()> damage;
        QString why;
    };
    const QString gk = path_ + "_GK.Exp", analytical = path_ + "_Analytical.Exp";
    // The lambdas hold gk and analytical by reference and run only in the loop below. Each case
    // breaks one thing: the lexicon without entry 8 keeps 7 and 2689, so the check for a cut end
    // can't be what stops it, and the cut one keeps 8 and 9 but loses 2689.
    const Case cases[] = {
        {"lexicon missing", [&] { QFile::remove(gk); }, "Path no found: " + gk},
        {"analytical text missing", [&] { QFile::remove(analytical); }, "Path no found: " + analytical},
        {"lexicon of 0 bytes", [&] { KyvTest::WriteAll(gk, {}); }, "<" + gk + "> is empty"},
        {"lexicon without entry 8", [&] { GKWrite(gk, GK.mid(0, 2) + Lexicon.mid(4)); },
         "<" + gk + "> has no entry 8 (it is no GK lexicon export)"},
        {"lexicon cut at a line end", [&] { GKWrite(gk, Lexicon.mid(0, 4)); },
         "<" + gk + "> ends at entry 9 before the last entry 2689: it is cut short"},
        {"analytical text of 0 bytes", [&] { KyvTest::WriteAll(analytical, {}); }, "<" + analytical + "> is empty"},
        {"analytical text without a verse", [&] { GKWrite(analytical, {"in beginning God created"}); },
         "<" + analytical + "> holds no verse (it has no note header)"},
    };
    const QString previous[] = {"Errors.Txt", "_Analytical.Exp.Err", "_Gk.Exp.Err"};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both inputs are written anew for each case, so the damage of one doesn't reach the next.
        GKWrite(analytical, Analytical);
        GKWrite(gk, Lexicon);
        for (const QString &file : previous)
            GKWrite(path_ + file, {"previous " + file});
        c.damage();
        // The dialogs pile up over the loop, so each case is measured by the one message it adds.
        const qsizetype shownBefore = dialogs_->Shown().size();
        EXPECT_FALSE(CheckGK::VerifyAnalyticalProperSubsetOfGK());
        ASSERT_EQ(dialogs_->Shown().size(), shownBefore + 1);
        EXPECT_EQ(dialogs_->Shown().back().Text, "CheckGK.VerifyAnalyticalProperSubsetOfGK: " + c.why +
                                                     "; nothing was compared and no file was changed.");
        for (const QString &file : previous)
            EXPECT_EQ(GKRead(path_ + file), QStringList{"previous " + file}) << file.toStdString();
    }
}

TEST(CheckGKHelpers, LinksAndVerses)
{
    // Links are read up to "@@", so GK-10 is left out, and the backslashes that close a bold head
    // are not taken into the link.
    EXPECT_EQ(CheckGK::GetGKLinks("see GK-8\\\\ and GK-9 @@ and GK-10"), (QStringList{"GK-8", "GK-9"}));
    // "2:3" carries on with the book before it. Verses are counted through the Bible: Genesis 1
    // has 31 verses, so Ge 2:3 is 31 + 3 = 34, and Genesis has 1533, so Ex 1:1 is 1534.
    EXPECT_EQ(CheckGK::GetVersesFromNote("Ge 1:1; 2:3, Ex 1:1"), (QList<int>{1, 34, 1534}));
    QStringList lines{"{nms §GK-12}"};
    CheckGK::RemoveGKEntriesByKTZ(lines);
    // The four characters "§GK-" become four blanks, which with the blank already there makes
    // five; the rest of the line keeps its columns.
    EXPECT_EQ(lines, QStringList{"{nms     12}"});
    // The result is the line index of the header of entry 8, counted from 0; the header of entry 7
    // is passed over.
    EXPECT_EQ(CheckGK::FindFirstIndexEntry({"$$$ 7", "x", "$$$ 8"}), 2);
}
