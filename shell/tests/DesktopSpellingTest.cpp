// The spelling dictionaries a desktop names: saved from the [Registry] keys
// of User.Ini, and on loading written back to them, with the loaded
// dictionaries dropped so that the chosen ones are read when next needed.
#include "shell/DesktopLoad.h"

#include "core/Initial.h"
#include "core/KeyRtns.h"
#include "shell/Configur.h"
#include "shell/Desktop.h"
#include "shell/DesktopState.h"
#include "shell/SpellServices.h"
#include "shell/tests/DesktopTestSupport.h"
#include "shell/tests/ShellTestSupport.h"

#include <gtest/gtest.h>

namespace {

using DesktopTesting::Crlf;
using DesktopTesting::TFakeMdiForm;

// Checks that a desktop carries the names of the system and user spelling dictionaries between its
// file and the registry section, in both directions. The tests write registry names, save or write
// a desktop, load it, and compare the names and two counters that the clearing hooks raise. The
// hooks, MdiForm and the title are shared by the process, so SetUp installs them and TearDown
// undoes them. The window hooks give back no windows and record none, as no test here looks at
// them.
class DesktopSpellingTest : public ::testing::Test {
protected:
    ShellTest::TScratchInstall install{"DesktopSpelling"};
    TFakeMdiForm form;
    QString savedTitle = Initial::ApplicationTitle();
    int systemCleared = 0, userCleared = 0;

    void SetUp() override
    {
        MdiForm = &form;
        form.MdiLoaded = true;
        Initial::SetApplicationTitle("Valdrune");
        KeyRtns::InitialKeyRtns();
        QDir().mkpath(Desktop::GetDeskTopPath());
        DesktopLoad::Hooks().CaptureWindows.Set([] { return QList<DesktopFile::TDesktopWindow>(); });
        DesktopLoad::Hooks().MakeWindow.Set([](const DesktopFile::TDesktopWindow &) { return true; });
        DesktopLoad::Hooks().ScreenWorkArea.Set([] { return DesktopFile::TScreenArea{1000, 0, 0, 1600}; });
        SpellServices::Hooks().ClearSystemDictionary.Set([this] { ++systemCleared; });
        SpellServices::Hooks().ClearUserDictionary.Set([this] { ++userCleared; });
    }
    void TearDown() override
    {
        MdiForm = nullptr;
        Services::ResetAll();
        // Both hooks count into members of this fixture, so they must be gone before it is
        // destroyed.
        SpellServices::Hooks().ClearSystemDictionary.Reset();
        SpellServices::Hooks().ClearUserDictionary.Reset();
        KeyRtns::FinalizeKeyRtns();
        DesktopState::Current() = DesktopFile::TDesktop();
        Initial::SetApplicationTitle(savedTitle);
    }
};

TEST_F(DesktopSpellingTest, ADesktopNamingOtherDictionariesChoosesThemAndDropsTheLoadedOnes)
{
    Configur::IniRegistryWrite("SystemSpellingDictionaryFileName", "SpellEng.Dct");
    Configur::IniRegistryWrite("UserSpellingDictionaryFileName", "UserBob.Dct");
    form.DeskTopTitle = "Study";
    ASSERT_TRUE(DesktopLoad::SaveCurrentDesktop());
    QStringList lines;
    ASSERT_TRUE(DesktopFile::LoadDesktopLines(Desktop::GetDeskTopPathAndFileName("Study"), lines));
    // The keywords in the file differ from the registry keys, which end in FileName.
    EXPECT_TRUE(lines.contains("SystemSpellingDictionary=SpellEng.Dct"));
    EXPECT_TRUE(lines.contains("UserSpellingDictionary=UserBob.Dct"));

    // Other names than the saved ones, so the load has a change to make: SpellUS.Dct back to
    // SpellEng.Dct and User.Dct back to UserBob.Dct. Each dictionary is then cleared once.
    Configur::IniRegistryWrite("SystemSpellingDictionaryFileName", "SpellUS.Dct");
    Configur::IniRegistryWrite("UserSpellingDictionaryFileName", "User.Dct");
    ASSERT_TRUE(DesktopLoad::EnvDeskTopLoad(Desktop::GetDeskTopPathAndFileName("Study"), false));
    EXPECT_EQ(Configur::IniRegistryRead("SystemSpellingDictionaryFileName"), "SpellEng.Dct");
    EXPECT_EQ(Configur::IniRegistryRead("UserSpellingDictionaryFileName"), "UserBob.Dct");
    EXPECT_EQ(systemCleared, 1);
    EXPECT_EQ(userCleared, 1);
}

// The keywords are present but empty, which means no choice: the registry keeps SpellEng.Dct, and
// neither dictionary is dropped, so a loaded one stays in use.
TEST_F(DesktopSpellingTest, ADesktopWithoutDictionariesLeavesTheChoice)
{
    Configur::IniRegistryWrite("SystemSpellingDictionaryFileName", "SpellEng.Dct");
    ASSERT_TRUE(KyvTest::WriteAll(Desktop::GetDeskTopPathAndFileName("Plain"),
                                  Crlf({"RunNumber=1", "DeskTop=Plain", "SystemSpellingDictionary=",
                                        "UserSpellingDictionary="})));
    ASSERT_TRUE(DesktopLoad::EnvDeskTopLoad(Desktop::GetDeskTopPathAndFileName("Plain"), false));
    EXPECT_EQ(Configur::IniRegistryRead("SystemSpellingDictionaryFileName"), "SpellEng.Dct");
    EXPECT_EQ(systemCleared, 0);
    EXPECT_EQ(userCleared, 0);
}

} // namespace
