// The media kinds by extension and the media player window with a player
// that only records.
#include "textwin/MultiMed.h"
#include "textwin/tests/FakeAudioPlayer.h"
#include "textwin/ui/MultiMedWindow.h"

#include "core/Services.h"
#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QToolButton>

#include <gtest/gtest.h>

namespace MultiMedWindowTestUnit {

using namespace MultiMed;

// Maps file extensions to a media kind and a note type, then takes the single media window through
// opening, playing, closing and restoring. The fixture's factory notes every player it hands out,
// so a test opens a file with MultiMediaFormInit, fetches the window with MultiMediaInstance and
// reads from the player's event list what the window asked of it. The end of play is fired by hand
// through Ended. A null MultiMediaInstance is how the tests see that the window has closed.
TEST(MultiMedKinds, ByExtension)
{
    const struct {
        const char *extension;
        quint8 kind;
        TNoteType noteType;
    } cases[] = {
        {".avi", mkVideo, MMP},     {".MP4", mkVideo, MMP},   {"m4v", mkVideo, MMP},       {".jpg", mkPicture, IMG},
        {".PNG", mkPicture, IMG},   {".mpg", mkAudio, MMP},   {".MP3", mkAudio, MMP},      {"mp3", mkAudio, MMP},
        {".kyv", mkPicture, IMG},   {".wav", mkAudio, SMP},   {".WAV", mkAudio, SMP},      {".txt", mkUnknown, ntUndefined},
        {"", mkUnknown, ntUndefined}, {".bmp", mkUnknown, ntUndefined},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(MultiMediaType(c.extension), c.kind) << c.extension;
        // Rows without a leading dot, such as "m4v", test the kind alone; their note type column
        // is not compared.
        if (QString(c.extension).startsWith('.') || QString(c.extension).isEmpty())
            EXPECT_EQ(GetMultiMediaNoteType(c.extension), c.noteType) << c.extension;
    }
}

class MultiMedWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Services::ResetAll();
        // The reset comes first and the factory after it. The factory captures the fixture, so it
        // must not outlive the test.
        AudioPlayer::SetPlayerFactory([this] {
            auto player = std::make_unique<TFakeAudioPlayer>();
            players.append(player.get());
            return player;
        });
    }
    void TearDown() override
    {
        // The window goes before the factory and the services are cleared, so a test that leaves
        // it open passes nothing on to the next one.
        MultiMedWindow::MultiMediaClose();
        AudioPlayer::ResetPlayer();
        Services::ResetAll();
    }

    // Borrowed pointers: the unique_ptr given to the caller owns each player. Read an entry only
    // while its window is open.
    QList<TFakeAudioPlayer *> players;
    Platform::TScopedScriptedDialogs dialogs;
};

TEST_F(MultiMedWindowTest, ASoundClosesAtItsEndUnlessAButtonWasPressed)
{
    MultiMedWindow::MultiMediaFormInit("/n/m00001.mp3", "");
    TMultiMedia *window = MultiMedWindow::MultiMediaInstance();
    ASSERT_NE(window, nullptr);
    // With an empty title the caption falls back to the file path; "Note 2" below shows a given
    // title taking its place.
    EXPECT_EQ(window->windowTitle(), "/n/m00001.mp3");
    EXPECT_EQ(window->VideoScreen, nullptr) << "a sound has no video area";
    ASSERT_EQ(players.size(), 1);
    EXPECT_EQ(players[0]->events, QStringList({"open /n/m00001.mp3", "start"}));
    QPointer<TMultiMedia> guard(window);
    players[0]->Ended();
    // No event loop runs here, so pending deferred deletions are carried out by hand; the QPointer
    // becomes null only when the window is really destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull()) << "the end of play closes the window";
    EXPECT_EQ(MultiMedWindow::MultiMediaInstance(), nullptr);

    MultiMedWindow::MultiMediaFormInit("/n/m00002.mp3", "Note 2");
    window = MultiMedWindow::MultiMediaInstance();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Note 2");
    // Pause sets UserControl, and from then on the end of play leaves the window open. Without a
    // button press the same Ended call closed it above.
    window->Button(TMultiMedia::btPause)->click();
    EXPECT_TRUE(window->UserControl);
    EXPECT_EQ(players.last()->events.last(), "pause");
    players.last()->Ended();
    EXPECT_EQ(MultiMedWindow::MultiMediaInstance(), window) << "after a button the user closes it";
    window->Button(TMultiMedia::btStop)->click();
    EXPECT_EQ(MultiMedWindow::MultiMediaInstance(), nullptr) << "Stop closes the window";
}

TEST_F(MultiMedWindowTest, ASecondFileClosesTheFirstAndEscCloses)
{
    MultiMedWindow::MultiMediaFormInit("/n/a.avi", "");
    QPointer<TMultiMedia> first(MultiMedWindow::MultiMediaInstance());
    ASSERT_FALSE(first.isNull());
    EXPECT_NE(first->VideoScreen, nullptr) << "a video has its screen";
    MultiMedWindow::MultiMediaFormInit("/n/b.mp3", "");
    // No deferred deletions are run here: the first window must be destroyed by the time the
    // second MultiMediaFormInit returns.
    EXPECT_TRUE(first.isNull());
    ASSERT_EQ(players.size(), 2);
    EXPECT_EQ(players[1]->events, QStringList({"open /n/b.mp3", "start"}));
    TMultiMedia *second = MultiMedWindow::MultiMediaInstance();
    ASSERT_NE(second, nullptr);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(second, &esc);
    EXPECT_EQ(MultiMedWindow::MultiMediaInstance(), nullptr);
}

TEST_F(MultiMedWindowTest, AFileThatCannotOpenIsReportedAndTheWindowCloses)
{
    // Replaces the fixture's factory with one whose players refuse to open. These players are not
    // added to the list.
    AudioPlayer::SetPlayerFactory([] {
        auto player = std::make_unique<TFakeAudioPlayer>();
        player->failOpen = true;
        return player;
    });
    MultiMedWindow::MultiMediaFormInit("/n/bad.mp3", "");
    // The window is already gone when MultiMediaFormInit returns, and one dialog carries the path
    // as caption and the failure as text.
    EXPECT_EQ(MultiMedWindow::MultiMediaInstance(), nullptr);
    ASSERT_EQ(dialogs->Shown().size(), 1);
    EXPECT_EQ(dialogs->Shown()[0].Caption, "/n/bad.mp3");
    EXPECT_EQ(dialogs->Shown()[0].Text, "cannot open /n/bad.mp3");
}

TEST_F(MultiMedWindowTest, RestoredFromMinimisedTheWindowIsLaidOutAgainAndNormal)
{
    // Runs once with a video area and once without, since the two layouts differ.
    for (const char *file : {"/n/a.avi", "/n/b.mp3"}) {
        MultiMedWindow::MultiMediaFormInit(file, "");
        TMultiMedia *window = MultiMedWindow::MultiMediaInstance();
        ASSERT_NE(window, nullptr) << file;
        const QSize laidOut = window->size();
        // A size other than the laid-out one, so the size check below can only pass if the restore
        // lays the window out again.
        window->resize(700, 500);
        window->setWindowState(Qt::WindowMinimized);
        // Going from minimised to maximised counts as a restore and ends in the normal state. The
        // later change starts from normal, so there the maximised state stays.
        window->setWindowState(Qt::WindowMaximized);
        EXPECT_EQ(window->windowState(), Qt::WindowNoState) << file << ": normal, not maximised";
        EXPECT_EQ(window->size(), laidOut) << file;
        window->setWindowState(Qt::WindowMaximized);
        EXPECT_EQ(window->windowState(), Qt::WindowMaximized) << file << ": only a restore is changed";
    }
}

} // namespace MultiMedWindowTestUnit
