// The tools that work on a whole note set find it the same way and say the
// same thing when it is not there or has no files: each fails, and names the
// set in the log.
#include "builders/BMBldNdx.h"
#include "builders/BmFmtNdx.h"
#include "builders/BmFootnotes.h"
#include "builders/tests/NoteSetToolFixture.h"

#include <QFile>

#include <functional>

namespace {

class ToolModuleTest : public NoteSetToolTest {};

const struct {
    const char *name;
    std::function<bool()> run;
} kNoteSetTools[] = {
    {"index markers from a list", &BMBldNdx::InsertIndexEntriesFromListIntoNoteset},
    {"index of a note set", &BmFmtNdx::BuildIndexForNoteSet},
    {"footnotes of a note set", &BmFootnotes::ExtractFootnotesFromNoteSet},
};

TEST_F(ToolModuleTest, EveryNoteSetToolRefusesAnUnknownSetAndOneWithoutFiles)
{
    makeSet("Bk", {{"00001 One", " Moses."}});
    const auto freshLog = [this] {
        runner().SysLogClose();
        QFile::remove(scratch->folder + "/Tools.Log");
        QFile::remove(scratch->folder + "/Tools.Err");
        runner().SysLogOpen();
    };
    for (const auto &tool : kNoteSetTools) {
        freshLog();
        runner().SourcePathText = "Missing";
        EXPECT_FALSE(tool.run()) << tool.name;
        EXPECT_EQ(logged().filter("Note Module not defined: Missing").size(), 1) << tool.name;

        // The set is in the catalogue, but its control file is gone.
        freshLog();
        runner().SourcePathText = "Bk";
        ASSERT_TRUE(QFile::rename(control + "t03000", control + "t03000.away"));
        EXPECT_FALSE(tool.run()) << tool.name;
        EXPECT_EQ(logged().filter("No note files found for Bk").size(), 1) << tool.name;
        ASSERT_TRUE(QFile::rename(control + "t03000.away", control + "t03000"));
    }
}

} // namespace
