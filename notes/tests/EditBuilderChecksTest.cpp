// The note-set builder's Check Notes with the note checks behind its hooks,
// wired as the program wires them: the strict option reports an odd run of
// dashes, the a/an option a period where a comma belongs.
#include "builders/BMTextChecks.h"
#include "builders/tests/BuilderTestSupport.h"
#include "notes/EditCheck.h"
#include "notes/Editrtns.h"

namespace {

class EditBuilderChecks : public BuilderTest {
protected:
    void SetUp() override
    {
        BuilderTest::SetUp();
        Editrtns::InitializationEditRtns();
        Services::NoteEditorChecks.SetOrphanCheck.Set([](quint8 state, const QString &line) {
            return quint8(EditCheck::SetOrphanCheck(state == 1, line) ? 1 : 0);
        });
        Services::NoteEditorChecks.Edit_FormCheckHyphens.Set(&EditCheck::Edit_FormCheckHyphens);
        Services::NoteEditorChecks.Edit_CheckForPeriodsForCommas.Set([](const QString &line, QString &pair) {
            return Editrtns::Edit_CheckForPeriodsForCommas(line, pair) >= 0;
        });
    }
    void TearDown() override
    {
        Editrtns::FinalizationEditRtns();
        BuilderTest::TearDown();
    }
};

TEST_F(EditBuilderChecks, StrictAndAnOptionsReportDashesAndPeriods)
{
    runner().NoteEditFlgs.Add(nfCheckStrict);
    runner().NoteEditFlgs.Add(nfAnsCheck);
    get({"00001", "a word---then more", "the end. then more"});
    const QStringList log = logged();
    EXPECT_EQ(log.filter("odd number of dashs").size(), 1) << log.join("\n").toStdString();
    EXPECT_EQ(log.filter("Period used where a comma should be <end. then>").size(), 1) << log.join("\n").toStdString();
}

} // namespace
