// A module's backup carries its note map and desktop in its control folder;
// the restore moves them to their places, and a copy that cannot be made
// leaves the restored file where it is.
#include "install/RestoreModuleFiles.h"

#include "core/Services.h"
#include "testing/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

class RestoreModuleFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = KyvTest::ScratchDir("restoremodulefiles");
        control = root + "/user/MyNotes00/";
        desktops = root + "/user/Desktops/";
        ASSERT_TRUE(QDir().mkpath(control));
        Services::Shell.GetDeskTopPathAndFileName.Set([this](const QString &name) { return desktops + name + ".Usr"; });
    }
    void TearDown() override { Services::Shell.GetDeskTopPathAndFileName.Reset(); }

    QString root, control, desktops;
};

TEST_F(RestoreModuleFilesTest, ANoteSetsMapAndDesktopGoToTheirPlaces)
{
    ASSERT_TRUE(KyvTest::WriteAll(control + "MyNotes.Map", "note map"));
    ASSERT_TRUE(KyvTest::WriteAll(control + "MyNotes.Usr", "[DeskTop]\r\nTitle=My Notes\r\n"));
    EXPECT_TRUE(Restore::CopyModuleDeskTopAndNoteMap("MyNotes", control, NTS));
    EXPECT_EQ(KyvTest::ReadAll(root + "/user/MyNotes.Map"), "note map");
    EXPECT_EQ(KyvTest::ReadAll(desktops + "MyNotes.Usr"), "[DeskTop]\r\nTitle=My Notes\r\n");
    EXPECT_FALSE(QFileInfo::exists(control + "MyNotes.Map"));
    EXPECT_FALSE(QFileInfo::exists(control + "MyNotes.Usr"));
}

TEST_F(RestoreModuleFilesTest, OnlyANoteSetHasItsMapMovedAndAMissingFileIsNoFailure)
{
    ASSERT_TRUE(KyvTest::WriteAll(control + "MyNotes.Map", "kept"));
    EXPECT_TRUE(Restore::CopyModuleDeskTopAndNoteMap("MyNotes", control, TPC));
    EXPECT_EQ(KyvTest::ReadAll(control + "MyNotes.Map"), "kept");
    EXPECT_FALSE(QFileInfo::exists(root + "/user/MyNotes.Map"));
    EXPECT_FALSE(QFileInfo::exists(desktops));
}

TEST_F(RestoreModuleFilesTest, ANameInAnotherCaseIsFound)
{
    ASSERT_TRUE(KyvTest::WriteAll(control + "MYNOTES.MAP", "map"));
    EXPECT_TRUE(Restore::CopyModuleDeskTopAndNoteMap("MyNotes", control, NTS));
    EXPECT_EQ(KyvTest::ReadAll(root + "/user/MyNotes.Map"), "map");
}

TEST_F(RestoreModuleFilesTest, ADesktopThatCannotBeWrittenStaysInTheControlFolder)
{
    // A file where the desktop folder should be: the copy cannot be made.
    ASSERT_TRUE(KyvTest::WriteAll(root + "/user/Desktops", "not a folder"));
    ASSERT_TRUE(KyvTest::WriteAll(control + "MyNotes.Usr", "desktop"));
    EXPECT_FALSE(Restore::CopyModuleDeskTopAndNoteMap("MyNotes", control, NTS));
    EXPECT_EQ(KyvTest::ReadAll(control + "MyNotes.Usr"), "desktop");
}

} // namespace
