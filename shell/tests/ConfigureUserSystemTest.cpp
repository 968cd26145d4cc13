// The first-install options: what the form offers and what OK and Cancel leave.
#include "shell/ConfigureUserSystem.h"
#include "shell/MdiFormState.h"
#include "shell/tests/ShellTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Runs the first-install form logic directly, with no window: FormCreate works out the default
// choices, CmdOKClick takes them in, and CmdCancelClick raises the abort flag. What the form
// offers depends on process-wide state, namely the disc path, the developer flag and the audio
// probe. SetUp therefore saves these three beside a scratch install, and TearDown puts them back
// before the install is released. Results are read from the returned choices, the ini entries and
// the install's log.
class ConfigureUserSystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        install = std::make_unique<ShellTest::TScratchInstall>("ConfigureUserSystem");
        savedCD = KyvTypes::CDPath;
        savedDeveloper = KyvTypes::DeveloperMarkerFlg;
        KyvTypes::DeveloperMarkerFlg = false;
        savedProbe = ConfigureUserSystem::Audio();
    }
    void TearDown() override
    {
        ConfigureUserSystem::Audio() = savedProbe;
        KyvTypes::CDPath = savedCD;
        KyvTypes::DeveloperMarkerFlg = savedDeveloper;
        install.reset();
    }
    std::unique_ptr<ShellTest::TScratchInstall> install;
    QString savedCD;
    bool savedDeveloper = false;
    ConfigureUserSystem::TAudioProbe savedProbe;
    TMdiFormState state;
};

} // namespace

TEST_F(ConfigureUserSystemTest, WithoutADiscNothingIsCopiedOrScanned)
{
    KyvTypes::CDPath.clear();
    const ConfigureUserSystem::TChoices choices = ConfigureUserSystem::FormCreate();
    EXPECT_FALSE(choices.InstallKyvCD2HD);
    EXPECT_FALSE(choices.KyvEnabled);
    EXPECT_FALSE(choices.InstallAudioCD2HD) << "no audio Bible exists";
    EXPECT_FALSE(choices.AudioEnabled);
    EXPECT_EQ(Configur::IniRegistryRead("ScanForKyvCD"), "0");
    EXPECT_EQ(Configur::IniRegistryRead("ScanForAudioCD"), "0");
    EXPECT_TRUE(install->Log().contains("Audio Bible already on Hard Drive or not in system"));

    // Raised by hand first, so the next expectation proves that OK clears the flag.
    state.AbortInstallation = true;
    ConfigureUserSystem::CmdOKClick(state, choices);
    EXPECT_FALSE(state.AbortInstallation);
    // FormCreate left this entry at 0, so the 1 read here was written by OK.
    EXPECT_EQ(Configur::IniRegistryRead("ScanForAudioCD"), "1") << "the audio Bible is not on a shared disk";
    EXPECT_EQ(Configur::IniRegistryRead("ScanForKyvCD"), "0");
    EXPECT_TRUE(install->UserIniBytes().contains("InstallKyvCD2HD=0\r\n"));
    ConfigureUserSystem::CmdCancelClick(state);
    EXPECT_TRUE(state.AbortInstallation);
}

TEST_F(ConfigureUserSystemTest, ADiscOffersItsCopyAsTheScanFlagsSay)
{
    KyvTypes::CDPath = install->root + "/disc/";
    ConfigureUserSystem::Audio().AudioBibleExists = [] { return true; };
    // The two entries disagree on purpose: InstallAudioCD2HD=1 asks for the copy, ScanForAudioCD=0
    // speaks against it, and the unticked choice below shows that the scan flag wins.
    install->WriteUserIni("[Install]\r\nInstallAudioCD2HD=1\r\n[Registry]\r\nScanForAudioCD=0\r\n");
    ConfigureUserSystem::TChoices choices = ConfigureUserSystem::FormCreate();
    EXPECT_TRUE(choices.InstallKyvCD2HD) << "ScanForKyvCD reads 1 when absent";
    EXPECT_TRUE(choices.AudioEnabled);
    EXPECT_FALSE(choices.InstallAudioCD2HD);
    EXPECT_TRUE(install->Log().contains("ScanForAudioCdKey=False"));

    KyvTypes::DeveloperMarkerFlg = true;
    choices = ConfigureUserSystem::FormCreate();
    EXPECT_FALSE(choices.InstallKyvCD2HD) << "never in developer mode";
    ConfigureUserSystem::CmdOKClick(state, choices);
    // The entry follows the known disc path, not the copy choice, which is false here.
    EXPECT_EQ(Configur::IniRegistryRead("ScanForKyvCD"), "1") << "a disc is known";
}
