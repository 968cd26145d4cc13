// The media module loaded from a folder: the one built beside this test
// binary makes the real player and video screen; a folder without it, or
// with a damaged file in its place, gives players that fail with a message
// naming the module and the reason, and no video screen.
#include "textwin/AudioPlayer.h"
#include "textwin/media/MediaModule.h"
#include "textwin/tests/MediaNullOutput.h"
#include "textwin/ui/MediaAudioPlayer.h"

#include "testing/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QWidget>
#include <QtEndian>

#include <gtest/gtest.h>

#include <memory>

namespace MediaModuleTestUnit {

using MediaAudioPlayer::TMediaModule;

// A mono 16-bit PCM WAV file of Ms milliseconds of silence.
QByteArray SilentWav(int ms)
{
    const int rate = 8000;
    const QByteArray data(rate * ms / 1000 * 2, '\0');
    QByteArray wav;
    const auto put = [&wav](quint32 v, int bytes) {
        char b[4];
        qToLittleEndian(v, b);
        wav.append(b, bytes);
    };
    wav += "RIFF";
    put(36 + data.size(), 4);
    wav += "WAVEfmt ";
    put(16, 4);
    put(1, 2);         // PCM
    put(1, 2);         // mono
    put(rate, 4);
    put(rate * 2, 4);  // bytes a second
    put(2, 2);         // bytes a frame
    put(16, 2);        // bits a sample
    wav += "data";
    put(data.size(), 4);
    return wav + data;
}

TEST(MediaModule, TheModuleBesideTheProgramMakesTheRealPlayerAndVideoScreen)
{
    ASSERT_TRUE(MediaTestOutput::UseNullAudioOutput());
    TMediaModule &module = MediaAudioPlayer::ProgramModule();
    EXPECT_EQ(module.FilePath(), QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("libkyvmedia.so"));
    ASSERT_TRUE(module.Load()) << module.ErrorText().toStdString();
    EXPECT_TRUE(module.ErrorText().isEmpty());

    QWidget owner;
    QWidget *screen = module.CreateVideoWidget(&owner);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->inherits("QVideoWidget")) << screen->metaObject()->className();
    EXPECT_EQ(screen->parent(), &owner);

    // The program's factory reaches the module's player: a file that is
    // not there fails with the media back end's own message, not the
    // module's nor the silent stand-in's.
    MediaAudioPlayer::Install();
    std::unique_ptr<TAudioPlayer> player = AudioPlayer::CreatePlayer();
    AudioPlayer::ResetPlayer();
    ASSERT_NE(player, nullptr);
    const QString missing = KyvTest::ScratchDir("media-module") + "/not-there.wav";
    EXPECT_FALSE(player->Open(missing));
    EXPECT_FALSE(player->ErrorText().isEmpty());
    EXPECT_FALSE(player->ErrorText().contains("media player cannot be used")) << player->ErrorText().toStdString();
    EXPECT_NE(player->ErrorText(), "No sound player is available");
    EXPECT_FALSE(player->Play(0, 100)) << "nothing is open";
}

TEST(MediaModule, TheModulesPlayerOpensAndPlaysAGeneratedWav)
{
    // It plays through the tests' own silent output, whatever the machine has.
    ASSERT_TRUE(MediaTestOutput::UseNullAudioOutput());
    MediaAudioPlayer::Install();
    std::unique_ptr<TAudioPlayer> player = AudioPlayer::CreatePlayer();
    AudioPlayer::ResetPlayer();
    const QString wav = KyvTest::ScratchDir("media-module") + "/quiet.wav";
    ASSERT_TRUE(KyvTest::WriteAll(wav, SilentWav(1500)));
    ASSERT_TRUE(player->Open(wav)) << player->ErrorText().toStdString();
    EXPECT_NEAR(double(player->Length()), 1500.0, 100.0);
    EXPECT_TRUE(player->Play(0, 300)) << player->ErrorText().toStdString();
    EXPECT_GE(player->Position(), 200);
    player->Close();
}

TEST(MediaModule, AMissingOrDamagedModuleFailsEveryOpenWithItsReason)
{
    const QString root = KyvTest::ScratchDir("media-module-bad");
    const QString empty = root + "/empty";
    const QString damaged = root + "/damaged";
    ASSERT_TRUE(QDir().mkpath(empty));
    ASSERT_TRUE(QDir().mkpath(damaged));
    ASSERT_TRUE(KyvTest::WriteAll(damaged + "/libkyvmedia.so", "not a library\n"));
    const QString wav = root + "/quiet.wav";
    ASSERT_TRUE(KyvTest::WriteAll(wav, SilentWav(200)));

    const struct {
        QString folder;
        const char *reason;
        bool namesFile;
    } cases[] = {
        {empty, "the media module is missing", true},
        {damaged, "the media module does not load", true},
        // A folder not given whole would be looked up from the working folder.
        {QStringLiteral("apps/kyv"), "the program's folder is not known", false},
        {QString(), "the program's folder is not known", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        TMediaModule module(c.folder);
        EXPECT_FALSE(module.Load());
        EXPECT_TRUE(module.ErrorText().startsWith("The media player cannot be used: ")) << module.ErrorText().toStdString();
        EXPECT_TRUE(module.ErrorText().contains(c.reason)) << module.ErrorText().toStdString();
        if (c.namesFile) {
            EXPECT_TRUE(module.ErrorText().contains(QDir::toNativeSeparators(module.FilePath())));
        }
        EXPECT_FALSE(module.Load()) << "a failed load stays failed";
        EXPECT_EQ(module.CreateVideoWidget(nullptr), nullptr);

        std::unique_ptr<TAudioPlayer> player = module.CreatePlayer();
        ASSERT_NE(player, nullptr);
        EXPECT_FALSE(player->Open(wav));
        EXPECT_EQ(player->ErrorText(), module.ErrorText());
        EXPECT_EQ(player->Length(), 0);
        EXPECT_FALSE(player->Play(0, 100));
        EXPECT_FALSE(player->Start());
        player->Stop();
        player->Pause();
        player->Close();
    }
}

} // namespace MediaModuleTestUnit
