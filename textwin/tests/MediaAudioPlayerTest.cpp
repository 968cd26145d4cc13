// The program's real sound player (QtMultimedia) on a WAV file the test
// writes: it opens, knows its length, and plays between two positions. It
// plays through the tests' own silent output (MediaNullOutput.h), so it runs
// alike on machines with and without sound outputs.
#include "textwin/media/QtMediaPlayer.h"
#include "textwin/tests/MediaNullOutput.h"

#include "testing/TestSupport.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QtEndian>
#include <QtMath>

#include <gtest/gtest.h>

// Leaks of libraries the media back end loads, not ours:
// - the sound server's client library keeps its allocations until the
//   process ends (a machine where the media tests reach a sound server);
// - a text the C library's vasprintf made for a library whose stack the
//   leak check cannot follow: libc is built without frame pointers, so the
//   stack of such a block ends in an unnamed frame ("<unknown module>").
//   Our code calls no vasprintf (Qt formats with its own routines); the
//   check's version matches no suppression on the unnamed frame itself.
extern "C" const char *__lsan_default_suppressions() { return "leak:libpulse.so\nleak:__vasprintf_internal\n"; }

namespace MediaAudioPlayerTestUnit {

// A mono 16-bit PCM WAV file of Ms milliseconds: a 440 Hz tone.
QByteArray ToneWav(int ms, int rate = 8000)
{
    const int samples = rate * ms / 1000;
    QByteArray data(samples * 2, '\0');
    for (int i = 0; i < samples; ++i)
        qToLittleEndian<qint16>(qint16(8000 * qSin(2 * M_PI * 440 * i / rate)), data.data() + 2 * i);
    QByteArray wav;
    const auto u32 = [&wav](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        wav.append(b, 4);
    };
    const auto u16 = [&wav](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        wav.append(b, 2);
    };
    wav += "RIFF";
    u32(36 + data.size());
    wav += "WAVEfmt ";
    u32(16);
    u16(1);          // PCM
    u16(1);          // mono
    u32(rate);
    u32(rate * 2);   // bytes a second
    u16(2);          // bytes a frame
    u16(16);         // bits a sample
    wav += "data";
    u32(data.size());
    return wav + data;
}

TEST(MediaAudioPlayer, AGeneratedWavPlaysBetweenTwoPositions)
{
    ASSERT_TRUE(MediaTestOutput::UseNullAudioOutput());
    EXPECT_TRUE(QMediaDevices::audioOutputs().isEmpty()) << "the machine's own outputs are not offered";
    const QString path = KyvTest::ScratchDir("media-player") + "/tone.wav";
    ASSERT_TRUE(KyvTest::WriteAll(path, ToneWav(2000)));
    TMediaAudioPlayer player;
    ASSERT_TRUE(player.Open(path)) << player.ErrorText().toStdString();
    EXPECT_NEAR(double(player.Length()), 2000.0, 100.0);
    ASSERT_TRUE(player.Play(500, 1000)) << player.ErrorText().toStdString();
    EXPECT_GE(player.Position(), 900) << "played up to the stop";
    EXPECT_LT(player.Position(), 1900) << "and no further";
    player.Close();
    EXPECT_FALSE(player.Play(0, 100)) << "nothing is open after Close";
}

} // namespace MediaAudioPlayerTestUnit
