// Modal forms and dialog keys, offscreen. Every modal loop here is ended by
// a key sent to the real widgets from a zero timer, never by waiting.
#include "core/NeighbourServices.h"
#include "core/Services.h"
#include "core/VB.h"
#include "core/VirtualKeys.h"
#include "core/tests/MessageFileFixture.h"
#include "core/ui/FormScalingUi.h"
#include "core/ui/VBUi.h"

#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// A key pressed and released on a widget, through the application as a real
// key is (so the dialog's key preview sees it first).
void KeyClick(QWidget *w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // sendEvent delivers at once and does not take ownership, so the events can live on the stack
    // and every handler has run when this returns. The release goes to the same pointer, so w must
    // still exist after the press, even if that press closed its dialog.
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(w, &release);
}

TEST(VBStrings, HelpersCountFromOne)
{
    // Asking for more characters than there are gives the whole string, so callers need not check
    // the length first.
    EXPECT_EQ(VB::VBRight("ab", 3), "ab");
    EXPECT_EQ(VB::VBRight("abcd", 2), "cd");
    EXPECT_EQ(VB::VBRight("abcd", 0), "");
    // Position 1 is the first character. Position 0 and a position past the end, such as 4 in
    // "abc", give a space instead of failing.
    EXPECT_EQ(VB::Character("abc", 0), QChar(' '));
    EXPECT_EQ(VB::Character("abc", 1), QChar('a'));
    EXPECT_EQ(VB::Character("abc", 4), QChar(' '));
    EXPECT_EQ(VB::Space(3, 'x'), "xxx");
    EXPECT_EQ(VB::Space(-2), "");
    // The start counts from one too: 3 skips two characters of "abcdef". A start past the end
    // gives an empty string.
    EXPECT_EQ(VB::VBMid("abcdef", 3), "cdef");
    EXPECT_EQ(VB::VBMid("abc", 5), "");
    EXPECT_EQ(VB::CurDir(3), QDir::currentPath());
    EXPECT_EQ(VB::CurDir(0), VB::CurDir());
}

// A dialog with the program's buttons; each records its clicks.
struct TSampleDialog {
    // The form comes first because the initializers below use it as parent. ShowForm may free it,
    // and the QPointer then turns null, which is how the tests see the freeing. The raw child
    // pointers below get no such notice and must not be used after that.
    QPointer<VB::TVBDialog> Form = new VB::TVBDialog;
    QPushButton *Ok = new QPushButton("OK", Form);
    QPushButton *Exit = new QPushButton("Exit", Form);
    QPushButton *Help = new QPushButton("Help", Form);
    QLineEdit *Edit = new QLineEdit(Form);
    // The counters live in this struct and not in the form, so a test can still read them after
    // ShowForm has freed the form.
    int OkClicks = 0, ExitClicks = 0, HelpClicks = 0, EditReturns = 0;

    TSampleDialog()
    {
        Ok->setObjectName("CmdOk");
        Exit->setObjectName("CmdExit");
        Help->setObjectName("CmdHelp");
        // QDialog presses an auto-default button on Enter by itself. With that off on all three, a
        // counted click comes from the dialog's own key handling.
        Ok->setAutoDefault(false);
        Exit->setAutoDefault(false);
        Help->setAutoDefault(false);
        Edit->setGeometry(10, 40, 100, 24);
        QObject::connect(Ok, &QPushButton::clicked, [this] { ++OkClicks; });
        // Escape is expected to arrive here as a click. Were the dialog closed by Escape in some
        // other way, ExitClicks would stay 0 and the tests would notice. The reject is what ends
        // the modal loop.
        QObject::connect(Exit, &QPushButton::clicked, [this] {
            ++ExitClicks;
            Form->reject();
        });
        QObject::connect(Help, &QPushButton::clicked, [this] { ++HelpClicks; });
        // Counts an Enter that got past the dialog to the focused control.
        QObject::connect(Edit, &QLineEdit::returnPressed, [this] { ++EditReturns; });
    }
    // Deleting null does nothing, so this suits both a form that ShowForm freed and one that was
    // kept. The form must not outlive this struct, because its connections capture this.
    ~TSampleDialog() { delete Form.data(); }
};

class VBModalTest : public ::testing::Test {
protected:
    // The services and the paste flag are global and outlive the fixture, while the handler set
    // below captures it. Both are put back here so that no test inherits them from the one before.
    void TearDown() override
    {
        Services::ResetAll();
        VB::WordProcessorPasteFlg = false;
    }
    // Counts the main window's own bring-to-front choices.
    int shellBringsForward_ = 0;
    void CountShellBringsForward()
    {
        // Takes the place of the main window's choice and ignores its arguments. In a test that
        // does not install it the count stays 0.
        Services::ShellQueries.BringFormToFront.Set([this](int, bool) { ++shellBringsForward_; });
    }
};

TEST_F(VBModalTest, ShowFormOfNothingOnlyClosesFloatingWindowsTwice)
{
    MsgsTest::TTestMainForm mainForm;
    // The flag is cleared first, so finding it set afterwards shows that ShowForm(nullptr) set it.
    // The call record is cleared after the main form is built, so that only calls made by ShowForm
    // are counted.
    VB::SetBringToFrontFlg(false);
    Services::ClearCalls();
    EXPECT_EQ(VB::ShowForm(nullptr), nullptr);
    EXPECT_TRUE(VB::IsBringToFront());
    EXPECT_EQ(Services::Calls().count("Float.HideAllFloatingWindows"), 2);
    EXPECT_FALSE(VB::IsModalForm());
}

TEST_F(VBModalTest, NestedDialogsStackInOrderAndAreFreed)
{
    CountShellBringsForward();
    TSampleDialog first, second;
    // The addresses are kept for comparing only, since both QPointers are null once ShowForm has
    // returned.
    QWidget *const firstForm = first.Form.data();
    QWidget *const secondForm = second.Form.data();
    QList<QWidget *> whileFirst, whileSecond, afterSecond;
    // -1 tells a step that was never reached from a true count of 0.
    int shellAfterSecond = -1;
    // ShowForm does not return until its form is closed, so whatever closes the form has to be
    // queued before the call. The first timer fires while the first form is up and opens the
    // second from there; the inner timer closes the second, and only then does the code after the
    // inner ShowForm go on.
    QTimer::singleShot(0, [&] {
        whileFirst = VB::ModalForms();
        QTimer::singleShot(0, [&] {
            whileSecond = VB::ModalForms();
            KeyClick(second.Edit, Qt::Key_Escape);
        });
        VB::ShowForm(second.Form);
        afterSecond = VB::ModalForms();
        shellAfterSecond = shellBringsForward_;
        KeyClick(first.Edit, Qt::Key_Escape);
    });
    VB::ShowForm(first.Form);

    EXPECT_EQ(whileFirst, QList<QWidget *>({firstForm}));
    // The checks on the first and last entry need a list that is not empty, so a wrong size stops
    // the test here. whileFirst.value(0) gives null for an empty list and needs no such guard.
    ASSERT_EQ(whileSecond.size(), 2);
    EXPECT_EQ(whileSecond.constFirst(), whileFirst.value(0));
    EXPECT_EQ(whileSecond.constLast(), secondForm);
    EXPECT_EQ(afterSecond.size(), 1);
    EXPECT_EQ(shellAfterSecond, 0) << "the first dialog came forward, not the main window's choice";
    EXPECT_EQ(shellBringsForward_, 1) << "with no modal form left the main window chooses";
    EXPECT_TRUE(first.Form.isNull());
    EXPECT_TRUE(second.Form.isNull());
    EXPECT_FALSE(VB::IsModalForm());
    EXPECT_EQ(first.ExitClicks, 1);
    EXPECT_EQ(second.ExitClicks, 1);
}

// A form that steps aside to run its range dialog in its own place comes
// back open, still modal and on the stack, and closes only by its own Exit.
TEST_F(VBModalTest, AFormThatStepsAsideForAnotherDialogStaysOpenUntilItsExit)
{
    CountShellBringsForward();
    TSampleDialog form, range;
    QWidget *const formWidget = form.Form.data();
    bool hiddenWhileRange = false;
    QWidget *modalAfter = nullptr;
    QList<QWidget *> stackAfter;
    // Once the form's loop runs again, it is the modal one.
    std::function<void()> exitWhenModal = [&] {
        // If the form has already been closed and freed, the polling stops and modalAfter stays
        // null, which the check below reports.
        if (form.Form.isNull())
            return;
        if (QApplication::activeModalWidget() != formWidget) {
            QTimer::singleShot(0, exitWhenModal);
            return;
        }
        modalAfter = QApplication::activeModalWidget();
        stackAfter = VB::ModalForms();
        KeyClick(form.Edit, Qt::Key_Escape);
    };
    QTimer::singleShot(0, [&] {
        VB::StepAside(form.Form, [&] {
            // Read before the range dialog opens, while the form is meant to be out of sight. The
            // Escape for the range dialog is then queued ahead of the ShowForm that will wait for
            // it.
            hiddenWhileRange = !form.Form->isVisible();
            QTimer::singleShot(0, [&] { KeyClick(range.Edit, Qt::Key_Escape); });
            VB::ShowForm(range.Form);
        });
        QTimer::singleShot(0, exitWhenModal);
    });
    VB::ShowForm(form.Form);

    EXPECT_TRUE(hiddenWhileRange);
    EXPECT_TRUE(range.Form.isNull());
    EXPECT_EQ(range.ExitClicks, 1);
    EXPECT_EQ(modalAfter, formWidget) << "the form closed when it stepped aside";
    EXPECT_EQ(stackAfter, QList<QWidget *>({formWidget}));
    EXPECT_EQ(form.ExitClicks, 1);
    EXPECT_TRUE(form.Form.isNull());
    EXPECT_FALSE(VB::IsModalForm());
}

// A form run by a loop of its own (not by ShowForm) is not hidden when it
// steps aside: hiding would end that loop, and the form would close under
// the user as the range dialog returns. It stays open and modal until its Exit.
TEST_F(VBModalTest, AFormRunByItsOwnLoopStaysOpenWhenItStepsAside)
{
    CountShellBringsForward();
    TSampleDialog form, range;
    bool visibleWhileRange = false;
    QWidget *modalAfter = nullptr;
    QTimer::singleShot(0, [&] {
        VB::StepAside(form.Form, [&] {
            visibleWhileRange = form.Form->isVisible();
            QTimer::singleShot(0, [&] { KeyClick(range.Edit, Qt::Key_Escape); });
            VB::ShowForm(range.Form);
        });
        QTimer::singleShot(0, [&] {
            modalAfter = QApplication::activeModalWidget();
            // The key is sent only if the form is still there to take it. If its loop ended early,
            // ExitClicks stays 0 and the checks fail without a dead widget being touched.
            if (!form.Form.isNull() && form.Form->isVisible())
                KeyClick(form.Edit, Qt::Key_Escape);
        });
    });
    // Run past ShowForm, the form is not freed on closing. Its pointer can therefore still be
    // compared below, and the sample's destructor deletes it.
    form.Form->exec();

    EXPECT_TRUE(visibleWhileRange) << "the form stays in sight under the range dialog";
    EXPECT_EQ(range.ExitClicks, 1);
    EXPECT_EQ(modalAfter, form.Form.data()) << "the form's loop ended when it stepped aside";
    EXPECT_EQ(form.ExitClicks, 1);
}

// The main window keeps its dictionary form: shown modally (also when it
// was already open), never on the stack, never freed, and shown again the
// next time.
TEST_F(VBModalTest, TheDictionaryFormIsShownModallyButKept)
{
    MsgsTest::TTestMainForm mainForm;
    TSampleDialog dictionary;
    // This pointer is what marks the form as the main window's own. The other dialog at the end of
    // the test is not marked and is freed as usual.
    mainForm.DictionaryForm = dictionary.Form.data();
    // The third round repeats the first with a form that has already been shown and closed twice.
    // One Exit per round makes the 3 clicks checked after the loop.
    for (const bool openBefore : {false, true, false}) {
        SCOPED_TRACE(openBefore ? "already open" : "closed");
        if (openBefore)
            dictionary.Form->show();
        QWidget *modalWhileOpen = nullptr;
        // Starts with one null entry, so the list can be empty below only if the closing step
        // really ran and stored an empty stack.
        QList<QWidget *> stackWhileOpen{nullptr};
        // ShowForm lets pending events run before the modal loop starts, so
        // the key is sent once the form is the modal one.
        std::function<void()> closeWhenModal = [&] {
            if (QApplication::activeModalWidget() != dictionary.Form.data()) {
                QTimer::singleShot(0, closeWhenModal);
                return;
            }
            modalWhileOpen = QApplication::activeModalWidget();
            stackWhileOpen = VB::ModalForms();
            KeyClick(dictionary.Edit, Qt::Key_Escape);
        };
        QTimer::singleShot(0, closeWhenModal);
        EXPECT_EQ(VB::ShowForm(dictionary.Form), nullptr);
        // The next check and the next round use the form, so the test cannot go on without it.
        ASSERT_FALSE(dictionary.Form.isNull()) << "the main window's form was freed";
        EXPECT_EQ(modalWhileOpen, dictionary.Form.data());
        EXPECT_TRUE(stackWhileOpen.isEmpty());
        EXPECT_FALSE(dictionary.Form->isVisible());
    }
    EXPECT_EQ(dictionary.ExitClicks, 3);
    EXPECT_FALSE(VB::IsModalForm());

    // Any other dialog is still freed while the main window has one.
    TSampleDialog other;
    QTimer::singleShot(0, [&] { KeyClick(other.Edit, Qt::Key_Escape); });
    VB::ShowForm(other.Form);
    EXPECT_TRUE(other.Form.isNull());
    // dictionary was declared after mainForm and is destroyed before it, so the main form lets go
    // of the form while it still exists.
    mainForm.DictionaryForm = nullptr;
}

TEST_F(VBModalTest, AfterAPasteIntoAWordProcessorNothingComesForwardOnce)
{
    CountShellBringsForward();
    for (int round = 0; round < 2; ++round) {
        // Round 0 has the flag set: ShowForm clears it and the main window is not asked, so the
        // count is 0. Round 1 starts with it clear and the count becomes 1. The expected count is
        // thus the round number.
        VB::WordProcessorPasteFlg = round == 0;
        TSampleDialog dialog;
        QTimer::singleShot(0, [&] { KeyClick(dialog.Edit, Qt::Key_Escape); });
        VB::ShowForm(dialog.Form);
        EXPECT_FALSE(VB::WordProcessorPasteFlg);
        EXPECT_EQ(shellBringsForward_, round) << "round " << round;
    }
}

TEST_F(VBModalTest, FormLargerThanTheScreenIsMadeToFit)
{
    TSampleDialog dialog;
    const WinSys::TWindow area = FormScaling::ScreenWorkArea();
    dialog.Form->resize(area.W + 300, area.H + 200);
    QSize shown;
    // The size has to be read while the form is open, because ShowForm frees it on closing.
    QTimer::singleShot(0, [&] {
        shown = dialog.Form->size();
        KeyClick(dialog.Edit, Qt::Key_Escape);
    });
    VB::ShowForm(dialog.Form);
    EXPECT_LE(shown.width(), area.W);
    EXPECT_LE(shown.height(), area.H);
}

TEST_F(VBModalTest, DialogKeysGoToTheButtonsOrOnToTheFocusedControl)
{
    TSampleDialog dialog;
    // Shown without a modal loop, so each key below is handled in turn and its effect can be
    // checked on the next line.
    dialog.Form->show();
    dialog.Edit->setFocus();

    dialog.Ok->setEnabled(false);
    KeyClick(dialog.Edit, Qt::Key_Return);
    EXPECT_EQ(dialog.OkClicks, 0);
    EXPECT_EQ(dialog.EditReturns, 1) << "with OK disabled Enter reaches the focused control";

    dialog.Ok->setEnabled(true);
    KeyClick(dialog.Edit, Qt::Key_Return);
    EXPECT_EQ(dialog.OkClicks, 1);
    EXPECT_EQ(dialog.EditReturns, 1) << "a key a button took goes no further";

    // The keypad's Enter is a different Qt key and carries a modifier of its own. It must still
    // press OK and not count as a shifted key.
    KeyClick(dialog.Edit, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(dialog.OkClicks, 2);

    KeyClick(dialog.Edit, Qt::Key_F1);
    EXPECT_EQ(dialog.HelpClicks, 1);

    // A shifted key is the main window's, once it has been shown.
    MsgsTest::TTestMainForm mainForm;
    int mainWindowKeys = 0;
    // The handler is installed before the main form counts as shown. Shift+Enter is therefore not
    // passed to it, and Ctrl+Enter is once FormShowExitCompleted is true. OkClicks stays at 2
    // through both.
    VB::SetMainWindowKeyHandler([&](int &, Qt::KeyboardModifiers) { ++mainWindowKeys; });
    KeyClick(dialog.Edit, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(mainWindowKeys, 0);
    mainForm.FormShowExitCompleted = true;
    KeyClick(dialog.Edit, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(mainWindowKeys, 1);
    // The handler is global and captures a local counter by reference, so it must be removed
    // before this test returns.
    VB::SetMainWindowKeyHandler(nullptr);
    EXPECT_EQ(dialog.OkClicks, 2);

    KeyClick(dialog.Edit, Qt::Key_Escape);
    EXPECT_EQ(dialog.ExitClicks, 1);
    EXPECT_FALSE(dialog.Form->isVisible());
}

TEST_F(VBModalTest, KeyDownTable)
{
    // Only ok has a click handler. The other button stands for one that exists but has nothing
    // connected, which is treated like no button at all.
    QPushButton ok, withoutHandler;
    int clicks = 0;
    QObject::connect(&ok, &QPushButton::clicked, [&] { ++clicks; });
    struct Case {
        const char *what;
        int key;
        QPushButton *okButton;
        bool enabled;
        int keyAfter;
        int clicksAfter;
    };
    const Case cases[] = {
        {"Enter presses OK", VirtualKeys::VK_RETURN, &ok, true, 0, 1},
        {"Enter with OK disabled", VirtualKeys::VK_RETURN, &ok, false, VirtualKeys::VK_RETURN, 0},
        {"Enter without OK", VirtualKeys::VK_RETURN, nullptr, true, VirtualKeys::VK_RETURN, 0},
        {"a button nobody handles is missing", VirtualKeys::VK_RETURN, &withoutHandler, true, VirtualKeys::VK_RETURN, 0},
        {"another key", 'A', &ok, true, 'A', 0},
    };
    for (const Case &c : cases) {
        clicks = 0;
        // The rows share one button, so each row sets its state anew; the second row leaves it
        // disabled and the last needs it enabled.
        if (c.okButton)
            c.okButton->setEnabled(c.enabled);
        // The key goes in by reference and tells the outcome: 0 means a button took it, an
        // unchanged value means it goes on to the focused control. VK_RETURN with OK enabled comes
        // back as 0 with one click.
        int key = c.key;
        VB::VBFormKeyDown(c.okButton, nullptr, nullptr, key, Qt::NoModifier);
        EXPECT_EQ(key, c.keyAfter) << c.what;
        EXPECT_EQ(clicks, c.clicksAfter) << c.what;
    }
}

TEST_F(VBModalTest, BringToFrontTimerRestartsWithItsInterval)
{
    // The interval is global, so the old value is kept and put back at the end.
    const int saved = VB::BringToFrontInterval();
    VB::SetBringToFrontInterval(50);
    VB::SetBringToFrontFlg(true);
    QWidget form;
    QTimer timer;
    VB::BringToFrontRtn(&form, &timer);
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(timer.interval(), 50);
    VB::SetBringToFrontFlg(false);
    // Stopped by hand after the switch is turned off, so that an active timer below could only
    // have been started by BringToFrontRtn.
    timer.stop();
    VB::BringToFrontRtn(&form, &timer);
    EXPECT_FALSE(timer.isActive()) << "switch off: the timer is left alone";
    VB::SetBringToFrontInterval(saved);
}

} // namespace
