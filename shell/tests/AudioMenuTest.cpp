// The Audio menu of the main window over the King James module: its reading
// items follow the registered audio Bible and hand over to the active text
// window, its sound-test item runs Tools > Diagnostics > Test Audio, and
// under the compatibility layer the menu is hidden. Without a window: the
// scan flag the audio search writes reaches User.Ini, and the first-install
// options ask the audio layer itself.
#include "shell/tests/PickerFixture.h"
#include "shell/tests/ShellTestSupport.h"

#include "core/NeighbourServices.h"
#include "engine/BibleFil.h"
#include "shell/ConfigureUserSystem.h"
#include "shell/MdiFormState.h"
#include "shell/ShellCommands.h"
#include "shell/ui/AudioMenu.h"
#include "shell/ui/Customise.h"
#include "textwin/Audio.h"
#include "textwin/BmAudio.h"
#include "textwin/ui/AudioReading.h"

#include <QAction>
#include <QMenu>

namespace AudioMenuTestUnit {

using namespace PickerFixture;

// A recording's folder with its control file, as the program finds one.
QString MakeRecording(const QString &folder)
{
    // Creating the inner folder creates its parents too, so the control file beside it can be
    // written next.
    QDir().mkpath(folder + "/Av");
    KyvTest::WriteAll(folder + "/Av.Ctl", BmAudio::EncodeAudioControl(QList<qint16>(BmAudio::kAudioValues, 1000)));
    // Four bytes are enough for a file that only has to exist: the menu tests replace the routine
    // that would read it aloud.
    KyvTest::WriteAll(folder + "/Av/Jn3.wav", "RIFF");
    // The trailing slash belongs to the form in which the audio layer holds its folder; the search
    // test below expects it in GetAudioPath.
    return folder + "/";
}

// Verses are noted in a list instead of being played, so the tests can check what would be read
// without any sound output.
class AudioMenuTest : public TPickerTest {
protected:
    void SetUp() override
    {
        TPickerTest::SetUp();
        // A skip or fatal failure in the base class's SetUp does not stop this function by itself,
        // and without the check it would go on over a half-built fixture.
        if (IsSkipped() || HasFatalFailure())
            return;
        Audio::ResetState();
        Audio::ResetHooks();
        Services::TextWindowQueries.HideAllFloatingWindows.Set([](const QString &) {});
        AudioReading::ClearQueue();
        // Setting last to the same verse reports that exactly one verse was read, and true reports
        // success. The routine holds this fixture's address, so TearDown has to put the real one
        // back.
        AudioReading::ReadVerseRoutine() = [this](int verse, int &last) {
            read << verse;
            last = verse;
            return true;
        };
    }
    void TearDown() override
    {
        AudioReading::ReadVerseRoutine() = &Audio::ReadVerse;
        AudioReading::ClearQueue();
        Audio::ResetState();
        Audio::ResetHooks();
        Services::TextWindowQueries.HideAllFloatingWindows.Reset();
        TPickerTest::TearDown();
    }
    // Registers a recording in the catalogue as the start-up does.
    void RegisterRecording()
    {
        // The folder is set directly, so no volumes are searched. A failed ASSERT below leaves
        // only this helper, not the test that called it.
        Audio::State().AudioFolder = MakeRecording(root + "/disc/Audio");
        Audio::InstallAudioBible();
        ASSERT_TRUE(Audio::IsAudioBibleEnabled());
    }
    bool ReadingItemsEnabled() const
    {
        // True only when both items are enabled; false does not mean that both are disabled, so
        // the first test checks them one by one for that.
        return form->MenuItem(miAudioReadCurrentVerse)->isEnabled()
            && form->MenuItem(miAudioStartReadingFromCurrentVerse)->isEnabled();
    }

    QList<int> read;
};

TEST_F(AudioMenuTest, TheReadingItemsFollowTheRegisteredAudioBible)
{
    AudioMenu::FormShowSteps(*form);
    EXPECT_FALSE(form->MenuItem(miAudioReadCurrentVerse)->isEnabled());
    EXPECT_FALSE(form->MenuItem(miAudioStartReadingFromCurrentVerse)->isEnabled());
    EXPECT_TRUE(form->MenuItem(mimnuAudio)->isVisible());

    RegisterRecording();
    // The items are brought up to date by this call after the recording has been registered.
    AudioMenu::AudioEnableMenu(*form);
    EXPECT_TRUE(ReadingItemsEnabled());
    EXPECT_TRUE(form->MenuItem(mimnuAudio)->isEnabled());

    // The recording stays registered, so the menu can only be hidden because of the compatibility
    // layer.
    Services::Install.IsWine.Set([] { return true; });
    AudioMenu::AudioEnableMenu(*form);
    EXPECT_FALSE(form->MenuItem(mimnuAudio)->isEnabled()) << "under the compatibility layer";
    EXPECT_FALSE(form->MenuItem(mimnuAudio)->isVisible());
    Services::Install.IsWine.Reset();
}

TEST_F(AudioMenuTest, TheCommandsReadInTheActiveWindow)
{
    TMdiChild *child = Passage(John3v16);
    ASSERT_NE(child, nullptr);
    // Messages shown while the passage was opened are dropped, so the count below covers the
    // command alone.
    env->ClearShown();
    form->RunCommand(miAudioReadCurrentVerse);
    EXPECT_TRUE(read.isEmpty()) << "no audio Bible: nothing is read";
    EXPECT_EQ(env->Shown().size(), 1) << "the user is told there are no audio files";

    RegisterRecording();
    form->RunCommand(miAudioReadCurrentVerse);
    // A single reading takes just the window's current verse and leaves the window's processing
    // flag off again when the command returns.
    EXPECT_EQ(read, QList<int>{John3v16});
    EXPECT_FALSE(child->AudioProcessing);

    form->RunCommand(miAudioStartReadingFromCurrentVerse);
    EXPECT_TRUE(child->ReadContinuouslyFlg) << "from the main window reading runs on";
    // Continuous reading goes through the queue: its first verse is still waiting there when the
    // command returns, and the window stays marked as processing. That is why the test empties the
    // queue and clears the flag itself.
    ASSERT_FALSE(AudioReading::Queue().Verses.isEmpty());
    EXPECT_EQ(AudioReading::Queue().Verses.first(), John3v16);
    EXPECT_TRUE(child->AudioProcessing);
    AudioReading::ClearQueue();
    child->AudioProcessing = false;
}

TEST_F(AudioMenuTest, TheSoundTestIsOfferedInTheAudioMenu)
{
    QAction *test = AudioMenu::TestAudioItem(*form);
    ASSERT_NE(test, nullptr);
    EXPECT_TRUE(form->MenuItem(mimnuAudio)->menu()->actions().contains(test));
    AudioMenu::FormShowSteps(*form);
    EXPECT_EQ(test->text(), form->MenuItem(miToolsDiagnosticsTestAudio)->text());
    QList<QObject *> senders;
    // The handler is replaced by one that notes its sender, so no sound test runs.
    ShellCommands::Handler(miToolsDiagnosticsTestAudio).Set([&senders](QObject *sender) { senders << sender; });
    test->trigger();
    // The handler receives the Audio menu's own action as sender, exactly once, though the command
    // belongs to the Tools menu.
    EXPECT_EQ(senders, QList<QObject *>{test});
}

// Applying the preferences keeps the audio folder while the Audio menu is enabled and empties it
// when the menu is disabled.
TEST_F(AudioMenuTest, PreferencesSwitchTheAudioBibleOffWithItsMenu)
{
    Configur::LoadUserConfiguration();
    for (const bool menuEnabled : {true, false}) {
        // Registered anew in each round, and the path is read before the dialog can clear it.
        RegisterRecording();
        const QString folder = Audio::GetAudioPath();
        form->MenuItem(mimnuAudio)->setEnabled(menuEnabled);
        TCustomise dialog(*form);
        dialog.FormInit(ctPreferences);
        dialog.ApplyPreferences();
        EXPECT_EQ(Audio::GetAudioPath(), menuEnabled ? folder : QString()) << "menu enabled " << menuEnabled;
    }
    // The last round leaves the menu disabled.
    form->MenuItem(mimnuAudio)->setEnabled(true);
    Customise::Hooks().Reset();
}

class AudioSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        install = std::make_unique<ShellTest::TScratchInstall>("AudioSettings");
        Configur::InstallServiceHooks();
        Audio::ResetState();
        Audio::ResetHooks();
        // The hook reads the member at each call, so a test can add a volume later. Until then the
        // list is empty and no volume of the test machine is searched.
        Audio::Hooks().VolumeRoots.Set([this] { return volumes; });
    }
    void TearDown() override
    {
        Audio::ResetState();
        Audio::ResetHooks();
        Services::ResetAll();
        // The scratch install is released last, after the audio state and the services have been
        // reset.
        install.reset();
    }
    std::unique_ptr<ShellTest::TScratchInstall> install;
    QStringList volumes;
};

TEST_F(AudioSettingsTest, ASearchThatFindsNothingStopsTheNextStartsScan)
{
    EXPECT_EQ(Configur::IniRegistryRead("ScanForAudioCD"), "1");
    // With no volumes the search finds nothing and turns the flag from 1 to 0.
    Audio::InitialAudio(false, "test");
    EXPECT_EQ(Audio::GetAudioPath(), "");
    EXPECT_EQ(Configur::IniRegistryRead("ScanForAudioCD"), "0") << "written to User.Ini";

    const QString volume = install->root + "/volume";
    MakeRecording(volume + "/Audio");
    volumes = {volume + "/"};
    // The recording is now there to be found, but the flag of 0 keeps an unforced search from
    // looking at the volumes; only the forced one below finds it.
    Audio::InitialAudio(false, "test");
    EXPECT_EQ(Audio::GetAudioPath(), "") << "the volumes are not scanned at the next start";
    Audio::InitialAudio(true, "test");
    EXPECT_EQ(Audio::GetAudioPath(), volume + "/Audio/") << "unless the caller forces it";
}

TEST_F(AudioSettingsTest, TheFirstInstallOptionsAskTheAudioLayer)
{
    ConfigureUserSystem::TChoices choices = ConfigureUserSystem::FormCreate();
    EXPECT_FALSE(choices.AudioEnabled) << "no audio Bible";
    // The shared path already ends in a slash, so this recording lies directly under the shared
    // folder. There is nothing left to scan for, and OK writes 0.
    Audio::State().AudioFolder = MakeRecording(KyvTypes::SDPath + "Audio");
    ASSERT_TRUE(ConfigureUserSystem::Audio().AudioBibleExists());
    EXPECT_TRUE(ConfigureUserSystem::Audio().AudioBibleOnSharedHardDisk());
    TMdiFormState state;
    ConfigureUserSystem::CmdOKClick(state, choices);
    EXPECT_EQ(Configur::IniRegistryRead("ScanForAudioCD"), "0") << "already on the shared disk";
    Audio::State().AudioFolder = MakeRecording(install->root + "/disc/Audio");
    // The choices are made afresh because they reflect the audio folder at the time of FormCreate.
    // With the recording outside the shared folder, audio is offered and OK writes 1.
    choices = ConfigureUserSystem::FormCreate();
    EXPECT_TRUE(choices.AudioEnabled) << "a recording on a disc may be copied";
    ConfigureUserSystem::CmdOKClick(state, choices);
    EXPECT_EQ(Configur::IniRegistryRead("ScanForAudioCD"), "1");
}

} // namespace AudioMenuTestUnit
