// The hardware test forms offscreen: the audio status, the mouse targets and
// the keyboard panel, the printer's test page and count-down, the display
// test's picture; each form's picture is saved under the build tree.
#include "core/KyvTypes.h"
#include "core/Msgs.h"
#include "core/NeighbourServices.h"
#include "core/Services.h"
#include "engine/BibleFil.h"
#include "install/ui/TestVGA.h"
#include "install/ui/AudioTestForm.h"
#include "install/ui/Tstmouse.h"
#include "install/ui/Tstprint.h"
#include "platform/Dialogs.h"
#include "testing/TestSupport.h"
#include "textwin/Audio.h"
#include "textwin/PrintCanvas.h"
#include "textwin/TstSound.h"
#include "textwin/ui/PrintFraming.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Builds each hardware test form, works it through clicks, sent events or direct handler calls,
// and reads back its labels, counters and state. The fixture supplies a scratch program folder,
// the English messages and an empty Bible catalogue, and TearDown undoes this together with the
// hooks. Hooks take the place of the sound player, the printer canvas and the image viewer and
// record what they were asked to do; one test lets the page go into a real PDF file. The saved
// pictures are for looking at: only the saving itself is checked.
QString PictureDir()
{
    const QString dir = KyvTest::BinaryDir() + "/install/pictures";
    QDir().mkpath(dir);
    return dir;
}

void SavePicture(QWidget &form, const char *name)
{
    // Gives a form that was never shown its proper size before it is drawn; grab needs no visible
    // window.
    form.adjustSize();
    EXPECT_TRUE(form.grab().save(PictureDir() + "/" + name + ".png")) << name;
}

class HardwareTestForms : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The closing slash matters, because file names are appended directly, as in folder +
        // "STD.wav".
        folder = KyvTest::ScratchDir("hardwaretests") + "/";
        savedHD = KyvTypes::HDPath;
        KyvTypes::HDPath = folder;
        KyvTypes::Opt.Language = QStringLiteral("Eng");
        // The tests compare English texts word for word, so the message file must be loaded before
        // a form is built.
        ASSERT_EQ(Msgs::LoadMessages(KyvTest::SourceDir() + "/data/Messages.Eng", false), Msgs::lmLoaded);
        savedCatalogue = BibleFil::BibleCtl;
        // The catalogue starts without modules, which the audio and video tests rely on. The
        // fixture owns it and keeps the earlier pointer to put back.
        BibleFil::BibleCtl = new TBibleCtl;
        Audio::ResetState();
    }
    void TearDown() override
    {
        // Frees the catalogue made in SetUp before the global pointer goes back to the earlier
        // one.
        delete BibleFil::BibleCtl;
        BibleFil::BibleCtl = savedCatalogue;
        KyvTypes::HDPath = savedHD;
        // The hooks hold references to local variables of the finished test, so none may stay
        // installed for the next one.
        Tstprint::ResetHooks();
        TestVGA::SetOpenImage(nullptr);
        PrintFraming::ReleasePrinter();
        PrintFraming::SetPdfOutputFile(QString());
        Audio::ResetState();
        Services::ResetAll();
    }
    QString folder, savedHD;
    TBibleCtl *savedCatalogue = nullptr;
};

TEST_F(HardwareTestForms, AudioStatusWithoutAnAudioBible)
{
    // Compared exactly, line ends included; the empty brackets show that no audio path is set.
    const QString expected = "1) DSP Drivers NOT Required\r\n"
                             "2) Audio Bible files not on computer\r\n"
                             "3) Audio Path: <>\r\n"
                             "4) Audio Bible not in Configuration)";
    EXPECT_EQ(TstSound::AudioStatus(), expected);
    QStringList played;
    // Returning true reports the sound as started; the list keeps the path that was asked for.
    Services::TextWindowQueries.AsyncSoundPlayer.Set([&](const QString &file) {
        played << file;
        return true;
    });
    TTstAudio form;
    EXPECT_EQ(form.AudioBibleStatus->text(), expected);
    EXPECT_EQ(form.windowTitle(), "Test Audio");
    EXPECT_FALSE(form.DSPAudio->isEnabled()) << "the old drivers are never needed here";
    EXPECT_FALSE(form.CmdOK->isEnabled());
    form.StdAudio->click();
    // The sound is looked for in the program folder, here the scratch folder. Nothing needs to
    // exist there, since the hook only notes the name.
    EXPECT_EQ(played, QStringList({folder + "STD.wav"}));
    EXPECT_TRUE(form.CmdOK->isEnabled());
    // The choice is released after playing, so the next click can start the sound again.
    EXPECT_FALSE(form.StdAudio->isChecked());
    SavePicture(form, "TstAudio");
}

// The shipped test sound is a sound file the player can read.
TEST_F(HardwareTestForms, TheTestSoundShipsWithTheProgram)
{
    const QByteArray wave = KyvTest::ReadAll(KyvTest::SourceDir() + "/data/STD.wav");
    // A plain PCM wave file has a header of 44 bytes, so a larger file also holds sound data.
    ASSERT_GT(wave.size(), 44);
    EXPECT_TRUE(wave.startsWith("RIFF"));
    // Bytes 4 to 7 hold a length that varies with the file, so the check goes on at byte 8.
    EXPECT_EQ(wave.mid(8, 8), "WAVEfmt ");
}

struct TClick {
    const char *what;
    QEvent::Type type;
    // The button that caused the event, while the next field holds all buttons down at that
    // moment. A press of both is thus the right button going down with the left already held.
    Qt::MouseButton button;
    Qt::MouseButtons buttons;
    Qt::KeyboardModifiers modifiers;
    int countsOn;   // the target that counts it, -1 for none
};

// Sends each of the 11 clicks to each of the 6 targets. Targets 0 to 2 take single presses of
// left, right and both; 3 to 5 take the double clicks in the same order. A modifier key or the
// middle button makes a click count nowhere.
TEST_F(HardwareTestForms, MouseTargetsCountOnlyTheirOwnButtons)
{
    const TClick clicks[] = {
        {"left", QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, 0},
        {"left with Shift", QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier, -1},
        {"left with Ctrl", QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier, -1},
        {"right", QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, Qt::NoModifier, 1},
        {"both", QEvent::MouseButtonPress, Qt::RightButton, Qt::LeftButton | Qt::RightButton, Qt::NoModifier, 2},
        {"middle", QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton, Qt::NoModifier, -1},
        {"left and middle", QEvent::MouseButtonPress, Qt::MiddleButton, Qt::LeftButton | Qt::MiddleButton,
         Qt::NoModifier, -1},
        {"double left", QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, 3},
        {"double right", QEvent::MouseButtonDblClick, Qt::RightButton, Qt::RightButton, Qt::NoModifier, 4},
        {"double both", QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton | Qt::RightButton, Qt::NoModifier,
         5},
        {"double left with Alt", QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, Qt::AltModifier, -1},
    };
    TTestMouse form;
    for (const TClick &click : clicks) {
        SCOPED_TRACE(click.what);
        for (int target = 0; target < 6; ++target) {
            // Clears the counters before each event, so the expected value is 1 or 0 and never a
            // running total.
            form.CmdOKClick();
            const QPointF at(5, 5);
            QMouseEvent event(click.type, at, form.Targets[target]->mapToGlobal(at), click.button, click.buttons,
                              click.modifiers);
            // Delivered at once, without the event queue, so the counters can be read on the next
            // line.
            QApplication::sendEvent(form.Targets[target], &event);
            const int expected = target == click.countsOn ? 1 : 0;
            EXPECT_EQ(form.counts[target], expected) << "target " << target;
            EXPECT_EQ(form.Counters[target]->text(), QString::number(expected)) << "target " << target;
        }
    }
    // Start Test clears every counter.
    form.TargetMouseDown(0, TShiftState{ssLeft});
    form.TargetMouseDown(0, TShiftState{ssLeft});
    EXPECT_EQ(form.Counters[0]->text(), "2");
    form.CmdOK->click();
    EXPECT_EQ(form.Counters[0]->text(), "0");

    QMouseEvent move(QEvent::MouseMove, QPointF(10, 20), form.Panel->mapToGlobal(QPointF(10, 20)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // The title shows the position within the panel, 10 and 20, not the one on the screen.
    QApplication::sendEvent(form.Panel, &move);
    EXPECT_EQ(form.windowTitle(), "Test Mouse 10 20");
    SavePicture(form, "TestMouse");
}

TEST_F(HardwareTestForms, KeyboardPanelShowsCodeModifiersAndCharacter)
{
    EXPECT_EQ(Tstmouse::KeyText(65, TShiftState{ssShift}), "  Key: 65 [ssShift]");
    EXPECT_EQ(Tstmouse::KeyText(112, TShiftState{}), "  Key: 112");
    // The modifiers are given as Ctrl, Alt, Shift but come out as Shift, Alt, Ctrl: the text has a
    // fixed order. Without modifiers the brackets are left out as well.
    EXPECT_EQ(Tstmouse::KeyText(66, TShiftState{ssCtrl, ssAlt, ssShift}), "  Key: 66 [ssShift, ssAlt, ssCtrl]");
    TTestMouse form;
    form.show();
    QApplication::processEvents();
    QTest::keyClick(form.Panel, 'A', Qt::ShiftModifier);
    // The typed character follows the KeyText part, so the label joins the key code with the
    // character it produced.
    EXPECT_EQ(form.tstKeyBoard->text(), "  Key: 65 [ssShift] <A>");
    form.close();
}

// Records what the test page drew into Lines when the renderer lets it go.
class TKeptCanvas : public TRecordingCanvas {
public:
    explicit TKeptCanvas(QStringList &lines, bool refuse) : lines_(lines) { Refuse = refuse; }
    // The renderer owns the canvas and destroys it when the page is done, so the texts are copied
    // out at the last moment. The list must outlive the canvas.
    ~TKeptCanvas() override
    {
        for (const TDrawn &drawn : Drawn)
            lines_ << drawn.Text;
    }

private:
    QStringList &lines_;
};

TEST_F(HardwareTestForms, PrinterTestPageHoldsTheTurnedTestLines)
{
    const QString test = Tstprint::TestString;
    ASSERT_EQ(test.size(), 64);
    EXPECT_EQ(Tstprint::TestLine(1), test);
    EXPECT_EQ(Tstprint::TestLine(2), "," + test.left(63));
    EXPECT_EQ(Tstprint::TestLine(45), "UVWXYZabcdefghijklmnopqrstuvwxyz0123456789.,ABCDEFGHIJKLMNOPQRST");

    QStringList drawn;
    Tstprint::Hooks().MakeCanvas.Set([&] { return std::make_unique<TKeptCanvas>(drawn, false); });
    TTstPrinter form;
    form.CmdOK->click();
    EXPECT_EQ(form.State, TTstPrinter::fsSpooler);
    EXPECT_EQ(form.TimeValue, 60);
    EXPECT_TRUE(form.WatchDog->isActive());
    QStringList expected;
    for (int i = 1; i <= Tstprint::TestLines; ++i)
        expected << Tstprint::TestLine(i);
    EXPECT_EQ(drawn, expected);
    // Called by hand instead of waiting. No event loop runs here, so the timer adds no tick of its
    // own and 60 becomes exactly 59.
    form.WatchDogTimer();
    EXPECT_EQ(form.PrintStatusLbl->text(), "Printing will start in 59 seconds.");
    SavePicture(form, "TstPrinter");
}

// Without a printer the program writes the page into a PDF file.
TEST_F(HardwareTestForms, PrinterTestPageGoesToAPdfFile)
{
    const QString pdf = folder + "TestPage.pdf";
    PrintFraming::SetPdfOutputFile(pdf);
    TTstPrinter form;
    form.CmdOKClick();
    EXPECT_EQ(form.TimeValue, 60);
    // The file is read straight after the click, so it must be complete when CmdOKClick returns.
    EXPECT_TRUE(KyvTest::ReadAll(pdf).startsWith("%PDF"));
}

TEST_F(HardwareTestForms, WithoutAPrinterTheCountDownGoesBelowZero)
{
    Platform::TScopedScriptedDialogs dialogs({Platform::dbOK, Platform::dbOK});
    QStringList drawn;
    // The canvas refuses to print. The form then starts its count at 1 instead of 60, and nothing
    // is drawn.
    Tstprint::Hooks().MakeCanvas.Set([&] { return std::make_unique<TKeptCanvas>(drawn, true); });
    TTstPrinter form;
    form.CmdOKClick();
    EXPECT_EQ(form.TimeValue, 1);
    EXPECT_TRUE(drawn.isEmpty());
    form.WatchDogTimer();
    EXPECT_EQ(form.PrintStatusLbl->text(), "Printing will start in 0 seconds.");
    // The count does not stop at zero: 1 gives 0, then -1.
    form.WatchDogTimer();
    EXPECT_EQ(form.PrintStatusLbl->text(), "Printing will start in -1 seconds.");
}

TEST_F(HardwareTestForms, PrinterOkKeepsOrStoresThePrinter)
{
    int saves = 0;
    Tstprint::Hooks().OptSave.Set([&] { ++saves; });
    KyvTypes::Opt.PrinterForKYV = "PRN";
    // An empty name stands for no selected printer. The title then shows only the stored name, and
    // OK saves nothing.
    Tstprint::Hooks().SelectedPrinter.Set([] { return QString(); });
    {
        TTstPrinter form;
        EXPECT_EQ(form.windowTitle(), "Test Printer (PRN)");
        form.CmdPrinter->click();
        EXPECT_EQ(KyvTypes::Opt.PrinterForKYV, "PRN") << "no printer named: the setting stays";
        EXPECT_EQ(saves, 0);
    }
    Tstprint::Hooks().SelectedPrinter.Set([] { return QStringLiteral("Laser 1"); });
    TTstPrinter form;
    // The selected printer is added in angle brackets when the form is built, so the hook has to
    // be set before that.
    EXPECT_EQ(form.windowTitle(), "Test Printer (PRN) <Laser 1>");
    form.CmdOKClick();
    form.CmdPrinter->click();
    // The page was sent just before, so the count-down was running; accepting the printer stops
    // it.
    EXPECT_FALSE(form.WatchDog->isActive());
    EXPECT_EQ(KyvTypes::Opt.PrinterForKYV, "Laser 1");
    EXPECT_EQ(saves, 1);
    // TearDown does not restore this option, so the test puts back the name it started with.
    KyvTypes::Opt.PrinterForKYV = "PRN";
}

TEST_F(HardwareTestForms, VideoTestOpensTheLanguagesMap)
{
    QList<int> opened;
    // Each opening adds two numbers, type and item, so the final comparison also proves that the
    // map was opened only once.
    TestVGA::SetOpenImage([&](TNoteType type, TNotePtr, int item) { opened << int(type) << item; });
    {
        TTstVideo form;
        form.CmdOK->click();
        EXPECT_TRUE(opened.isEmpty()) << "no image module: nothing to show";
    }
    // With the language set to "Eng" in SetUp, this is the module the form looks for. The form
    // before it found none and opened nothing.
    BibleFil::BibleCtl->AddModuleWithNoteType("MapEng", TPC);
    BibleFil::BibleCtl->EndAccess();
    TTstVideo form;
    EXPECT_EQ(form.windowTitle(), "Test Video Adapter");
    form.CmdOK->click();
    EXPECT_EQ(opened, QList<int>({int(TPC), 193}));
    SavePicture(form, "TstVideo");
}

} // namespace
