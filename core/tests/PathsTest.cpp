/*
 * Exercises one shared list of text lines, each a key ending in "=" followed by a path, and its
 * storage as Paths.Ini in a chosen folder. The fixture creates the list before each test and frees
 * it afterwards, so a test starts with no keys set. The free functions find, replace or append
 * lines in that list, while saving and loading carry it to and from the scratch folder.
 */
#include "core/Paths.h"
#include "core/StrngLst.h"
#include "core/tests/FileTestSupport.h"
#include "platform/StringList.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

class PathsFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        Paths::InitializationPaths();
        folder = KyvTest::ScratchDir("program");
    }
    void TearDown() override
    {
        // The address is taken before the list is freed, since SystemPaths() gives null afterwards
        // and the registry could not be asked about the old list.
        const TStringList *lines = Paths::SystemPaths();
        Paths::FinalizationPaths();
        EXPECT_FALSE(StrngLst::IsRegistered(lines));
        EXPECT_EQ(Paths::SystemPaths(), nullptr);
    }
    QString folder;
    FileTest::FastRetries reports;
};

TEST_F(PathsFile, TheListIsRegisteredUnderItsTag)
{
    EXPECT_TRUE(StrngLst::IsRegistered(Paths::SystemPaths()));
    EXPECT_TRUE(StrngLst::RegisteredOwners().contains("Paths.InitializationPaths:SystemPaths-1"));
}

TEST_F(PathsFile, SettingAnAbsentKeyAppendsThenReplaces)
{
    EXPECT_FALSE(Paths::IsPublicKeySet());
    EXPECT_EQ(Paths::GetPublicPath("/default/"), QString("/default/"));
    // The result says whether the key was already there, not whether the call worked: false for
    // the appended line, true for the replaced one.
    EXPECT_FALSE(Paths::SetPublicPath("/srv/valdrune/"));
    EXPECT_TRUE(Paths::SetPublicPath("/srv/other/"));
    EXPECT_EQ(Paths::GetPublicPath("/default/"), QString("/srv/other/"));
    EXPECT_EQ(Paths::SystemPaths()->Count(), 1);
}

TEST_F(PathsFile, TwoUsersKeepSeparateLines)
{
    Paths::UpdateConfiguration("User_ann=", "/home/ann/Valdrune/");
    Paths::UpdateConfiguration("User_bob=", "/home/bob/Valdrune/");
    EXPECT_TRUE(Paths::UpdateConfiguration("User_ann=", "/data/ann/"));
    EXPECT_EQ(Paths::ReadConfiguration("User_ann=", ""), QString("/data/ann/"));
    EXPECT_EQ(Paths::ReadConfiguration("User_bob=", ""), QString("/home/bob/Valdrune/"));
    // Keys match by case, so "user_bob=" misses the line of "User_bob=" and the default comes
    // back.
    EXPECT_EQ(Paths::ReadConfiguration("user_bob=", "none"), QString("none"));
}

TEST_F(PathsFile, TheCurrentUsersKeyNamesTheUser)
{
    EXPECT_TRUE(Paths::GetUserKey().startsWith("User_"));
    EXPECT_TRUE(Paths::GetUserKey().endsWith("="));
    Paths::SetUserPath("/mine/");
    EXPECT_TRUE(Paths::IsUserKeySet());
    EXPECT_EQ(Paths::GetUserPath(""), QString("/mine/"));
}

TEST_F(PathsFile, SaveAndLoadRoundTripKeepingOtherLines)
{
    Paths::SetPublicPath("/srv/d\u00e9p\u00f4t/");
    Paths::UpdateConfiguration("; a comment", "");
    ASSERT_TRUE(Paths::SaveConfigurationPaths(folder));
    // A new, empty list makes sure that what is read below comes from the file.
    Paths::FinalizationPaths();
    Paths::InitializationPaths();
    EXPECT_TRUE(Paths::LoadConfigurationPaths(folder));
    EXPECT_EQ(Paths::GetPublicPath(""), QString("/srv/d\u00e9p\u00f4t/"));
    EXPECT_EQ(Paths::FindKey("; a comment"), 1);
}

TEST_F(PathsFile, FolderNamesKeepTheirApostrophesAndDashes)
{
    Paths::SetUserPath("/home/o'brien/my--data/");
    ASSERT_TRUE(Paths::SaveConfigurationPaths(folder));
    // Resetting against another folder empties the list but leaves the saved file; given the same
    // folder, it would delete the file.
    Paths::ResetPaths(folder + "/other");
    ASSERT_TRUE(Paths::LoadConfigurationPaths(folder));
    EXPECT_EQ(Paths::GetUserPath(""), QString("/home/o'brien/my--data/"));
}

TEST_F(PathsFile, SavingAnEmptyListRemovesTheFile)
{
    Paths::SetPublicPath("/x/");
    ASSERT_TRUE(Paths::SaveConfigurationPaths(folder));
    ASSERT_TRUE(QFile::exists(folder + "/Paths.Ini"));
    Paths::ResetPaths(folder);
    EXPECT_FALSE(QFile::exists(folder + "/Paths.Ini"));
    EXPECT_EQ(Paths::SystemPaths()->Count(), 0);
    Paths::SetPublicPath("/x/");
    ASSERT_TRUE(Paths::SaveConfigurationPaths(folder));
    Paths::UpdateConfiguration("Public=", "");
    // Clearing the lines directly leaves the file in place, so its removal below is the work of
    // the save, which still reports success.
    const_cast<TStringList *>(Paths::SystemPaths())->Clear();
    EXPECT_TRUE(Paths::SaveConfigurationPaths(folder));
    EXPECT_FALSE(QFile::exists(folder + "/Paths.Ini"));
}

TEST_F(PathsFile, MissingFileLoadsNothing)
{
    Paths::SetPublicPath("/x/");
    EXPECT_FALSE(Paths::LoadConfigurationPaths(folder + "/none"));
    // A failed load still drops the line set before it.
    EXPECT_EQ(Paths::SystemPaths()->Count(), 0);
}

TEST_F(PathsFile, FailedSaveIsReported)
{
    Paths::SetPublicPath("/x/");
    // A hook result of 0 lets an operation through; any other value is its error, so just the
    // writes fail here.
    Platform::FileFaults::SetHook([](Platform::FileFaults::Op op, const QString &) {
        return op == Platform::FileFaults::Op::Write ? Platform::WinError::DiskFull : 0;
    });
    EXPECT_FALSE(Paths::SaveConfigurationPaths(folder));
    EXPECT_TRUE(FileTest::ShownContains("Paths.SaveConfigurationPaths Save failed for " + folder + "/Paths.Ini"));
}

} // namespace
