// Reading aloud in King James windows: the queue from the caret, the pacing
// by the window's timer, the window following each verse, and a key that
// ends the reading after the verse being played.
#include "textwin/tests/KjvWindowFixture.h"

#include "textwin/Audio.h"
#include "textwin/ui/AudioReading.h"
#include "textwin/ui/Mdicform.h"
#include "textwin/ui/RichBox.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>

namespace AudioReadingTestUnit {

constexpr int Ge1v1 = 1, John1v1 = 26046, John3v16 = 26137, Re22v19 = 31100, Re22v21 = 31102;

// The verse reader is swapped for one that only records, so nothing is played and a test sees
// which verses the pacing asked for. A test may set reading to have that window's current verse
// noted at the moment of a read, and onRead to act in the middle of one.
class AudioReadingTest : public KjvWindowFixture {
protected:
    void SetUp() override
    {
        KjvWindowFixture::SetUp();
        // A skip or a failed assertion in the base set-up only leaves that function, so it has to
        // be asked for here before the queue and the reader are touched.
        if (IsSkipped() || HasFailure())
            return;
        AudioReading::ClearQueue();
        AudioReading::ReadVerseRoutine() = [this](int verse, int &last) {
            read.append(verse);
            if (reading)
                followed.append(reading->CurrentVerse());
            // The verse just read is handed back through last, as Audio::ReadVerse does.
            last = verse;
            if (onRead)
                onRead();
            return true;
        };
    }
    void TearDown() override
    {
        // The recording reader captures this fixture, so it has to be replaced before the fixture
        // is destroyed.
        AudioReading::ReadVerseRoutine() = &Audio::ReadVerse;
        AudioReading::ClearQueue();
        KjvWindowFixture::TearDown();
    }

    TMdiChild *Passage(int verse)
    {
        TMdiChild *child = MdiCTL::TB_Text(nullptr, verse, 0, {}, {});
        if (child)
            made.append(child);
        return child;
    }

    TMdiChild *Xref(const TVerseListArray &list, int verse)
    {
        // The window is taken from host->Child after the call and added to made only if it is not
        // there already, so that it is listed once.
        MdiCTL::TB_Xref(nullptr, list, 0, verse, {}, {}, false, false, QString());
        auto *child = qobject_cast<TMdiChild *>(host->Child);
        if (child && !made.contains(child))
            made.append(child);
        return child;
    }

    // Lets the pacing run until the reading ends.
    void ReadToTheEnd(TMdiChild *child)
    {
        // One turn moves the window's clock on by one verse pause and delivers posted events. The
        // limit of 100 turns makes a reading that never stops end in a failed check instead of a
        // hang.
        for (int i = 0; i < 100 && child->AudioProcessing; ++i) {
            WindowClock::Advance(AudioReading::kVersePauseMs);
            QCoreApplication::sendPostedEvents();
        }
    }

    // The verses read, and the verse the window reading them showed as each
    // was read.
    QList<int> read, followed;
    TMdiChild *reading = nullptr;
    std::function<void()> onRead;
};

TEST_P(AudioReadingTest, FromThePassageWindowsLastVerseOnlyThatVerse)
{
    TMdiChild *child = Passage(Re22v21);
    ASSERT_NE(child, nullptr);
    ASSERT_EQ(child->CurrentVerse(), Re22v21);
    AudioReading::PopMenuStartReadingFromCurrentVerseClick(child, child);
    EXPECT_EQ(AudioReading::Queue().Verses, QList<int>{Re22v21});
    EXPECT_TRUE(child->AudioProcessing);
    EXPECT_TRUE(read.isEmpty()) << "the first verse waits for the timer";
    ReadToTheEnd(child);
    EXPECT_EQ(read, QList<int>{Re22v21});
    EXPECT_FALSE(child->AudioProcessing);
    EXPECT_TRUE(AudioReading::Queue().Verses.isEmpty());
}

TEST_P(AudioReadingTest, VerseAfterVerseWithTheWindowFollowing)
{
    TMdiChild *child = Passage(Re22v19);
    ASSERT_NE(child, nullptr);
    reading = child;
    AudioReading::PopMenuReadContinuouslyClick(child, nullptr);
    // The queue is 31100, 31101 and 31102; it stops at the Bible's last verse, so the reading ends
    // by itself.
    EXPECT_EQ(AudioReading::Queue().Verses, QList<int>({Re22v19, Re22v19 + 1, Re22v21}));
    EXPECT_TRUE(child->ReadContinuouslyFlg);
    ReadToTheEnd(child);
    EXPECT_EQ(read, QList<int>({Re22v19, Re22v19 + 1, Re22v21}));
    if (child->MWPBox->LineScrollBar() && child->MWPBox->LineScrollBar()->isVisible()) {
        EXPECT_EQ(followed, read) << "the window moves to each verse before it is read";
    }
}

TEST_P(AudioReadingTest, AListReadsFromTheCaretToItsEnd)
{
    // The first number of the list is its count: 3, then the three verses.
    TMdiChild *child = Xref({3, Ge1v1, John1v1, John3v16}, John1v1);
    ASSERT_NE(child, nullptr);
    const QList<int> list = {Ge1v1, John1v1, John3v16};
    // The caret's verse is taken from the window and the expectation is cut from there: at John
    // 1:1, index 1 of the list, it is 26046 and 26137.
    const int caret = child->CurrentVerse();
    ASSERT_TRUE(list.contains(caret));
    AudioReading::PopMenuStartReadingFromCurrentVerseClick(child, child);
    ReadToTheEnd(child);
    EXPECT_EQ(read, list.mid(list.indexOf(caret))) << "from the caret to the end of the list";
}

TEST_P(AudioReadingTest, AKeyEndsTheReadingAfterTheVerseBeingRead)
{
    TMdiChild *child = Passage(Re22v19);
    ASSERT_NE(child, nullptr);
    const int caretVerse = child->CurrentVerse();
    // The key arrives from inside the first read, while two more verses are still to come. It has
    // to be used up by the reading: it stops it but does not move the caret.
    onRead = [child] {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(child->MWPBox, &key);
    };
    AudioReading::PopMenuStartReadingFromCurrentVerseClick(child, child);
    ReadToTheEnd(child);
    EXPECT_EQ(read, QList<int>{Re22v19});
    EXPECT_FALSE(child->AudioProcessing);
    EXPECT_EQ(child->CurrentVerse(), caretVerse) << "the key did nothing else";
}

TEST_P(AudioReadingTest, OneVerseAndWindowsWithoutABible)
{
    TMdiChild *child = Passage(John3v16);
    ASSERT_NE(child, nullptr);
    // No pacing is needed here: a single verse is read within the call, unlike a queued reading,
    // whose first verse waits for the timer.
    AudioReading::PopMenuReadCurrentVerseClick(child, child);
    EXPECT_EQ(read, QList<int>{John3v16});
    EXPECT_FALSE(child->AudioProcessing);

    // The flag is set by hand to stand for a reading in progress; both commands must then return
    // without reading or queueing.
    child->AudioProcessing = true;
    AudioReading::PopMenuReadCurrentVerseClick(child, child);
    AudioReading::PopMenuStartReadingFromCurrentVerseClick(child, child);
    EXPECT_EQ(read.size(), 1) << "a window that reads starts nothing new";
    EXPECT_TRUE(AudioReading::Queue().Verses.isEmpty());
}

TEST_P(AudioReadingTest, ThePopUpMenuIsNotSetUpWhileReading)
{
    TMdiChild *child = Passage(Re22v19);
    ASSERT_NE(child, nullptr);
    ASSERT_NE(child->Popup, nullptr);
    QStringList setUps;
    // Setting up the pop-up calls this service with its caller's name, so counting that name
    // counts the set-ups.
    Services::TextWindowQueries.HideAllFloatingWindows.Set([&setUps](const QString &caller) {
        if (caller == QLatin1String("MdiChild.PopupPopup"))
            setUps << caller;
    });
    const auto openMenu = [child] { emit child->Popup->aboutToShow(); };
    QList<int> duringReading;
    // The menu is opened once before the first read and once within each of the three reads, so a
    // set-up at one of them would show as a number above 0.
    onRead = [&] {
        openMenu();
        duringReading << setUps.size();
    };
    AudioReading::PopMenuStartReadingFromCurrentVerseClick(child, child);
    openMenu();
    ReadToTheEnd(child);
    EXPECT_EQ(duringReading, QList<int>({0, 0, 0})) << "opened while reading, the menu keeps what it had";
    EXPECT_TRUE(setUps.isEmpty());
    openMenu();
    EXPECT_EQ(setUps.size(), 1) << "after the reading the menu is set up for the caret again";
    openMenu();
    EXPECT_EQ(setUps.size(), 2) << "attached once, not twice";
    // The hook holds a reference to the local setUps and must not outlive this test.
    Services::TextWindowQueries.HideAllFloatingWindows.Reset();
}

INSTANTIATE_TEST_SUITE_P(Modes, AudioReadingTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) { return info.param ? "Mdi" : "Frame"; });

} // namespace AudioReadingTestUnit
