// The message dialog as a widget, offscreen.
#include "core/Language.h"
#include "core/MDialog.h"
#include "core/Msgs.h"
#include "core/tests/MessageFileFixture.h"
#include "core/ui/MessageDialog.h"
#include "core/Initial.h"
#include "platform/Launcher.h"
#include "platform/ui/WidgetDialogs.h"
#include "testing/TestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QKeyEvent>
#include <QTimer>
#include <QMessageBox>
#include <QPointer>
#include <gtest/gtest-spi.h>
#include <QScopeGuard>

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

Platform::TDialogRequest Request(const QString &text, MDialog::TMsgDlgType type, MDialog::TMsgDlgButtons buttons,
                                 int helpId = 0)
{
    return MDialog::MessageDialogRequest(text, "Caption", helpId, type, buttons);
}

// A text whose measure (twice its width) lies between one and two widths of
// the text area.
QString TextOfMeasureBetweenOneAndTwoAreas(const QLabel &label)
{
    QString text;
    while (label.fontMetrics().horizontalAdvance(text) * 2 < 800)
        text += QLatin1Char('x');
    return text;
}

// The presses waiting for their dialog: one the test ends without its
// dialog having shown is a failure of that test (MessageDialogWidget's
// TearDown), and it is taken away before it could press a key in a later
// test's dialog.
std::vector<QPointer<QTimer>> &PendingPresses()
{
    static std::vector<QPointer<QTimer>> pending;
    return pending;
}

class MessageDialogWidget : public ::testing::Test {
protected:
    void SetUp() override { env = std::make_unique<MsgsTest::TMsgsEnvironment>(KyvTest::ScratchDir("dialog") + "/"); }
    void TearDown() override
    {
        for (const QPointer<QTimer> &press : PendingPresses())
            if (press && press->isActive()) {
                ADD_FAILURE() << "no dialog was shown for a key";
                delete press.data();
            }
        PendingPresses().clear();
        env.reset();
    }
    std::unique_ptr<MsgsTest::TMsgsEnvironment> env;
};

void PressKey(QWidget *widget, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

// Presses Key in the next modal dialog once it is shown, however long the
// dialog takes to come (a dialog that never comes fails at the test's end).
// A key that leaves the dialog open is a failure and never a hang: once the
// events of the key have run (the key is sent at once, and whatever it posts
// runs before the timer's next turn) a dialog still open is closed so that
// its event loop ends.
void PressInNextDialog(Qt::Key key)
{
    auto *timer = new QTimer;
    timer->setInterval(5);
    PendingPresses().push_back(timer);
    auto target = std::make_shared<QPointer<QWidget>>();
    auto pressed = std::make_shared<bool>(false);
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        const auto stop = [timer] {
            timer->stop();
            timer->deleteLater();
        };
        if (!*pressed) {
            if (QWidget *dialog = QApplication::activeModalWidget()) {
                *pressed = true;
                *target = dialog;
                PressKey(dialog, key);
                if (!dialog->isVisible())
                    stop();
            }
            return;
        }
        if (!target->isNull() && (*target)->isVisible()) {
            ADD_FAILURE() << "key " << key << " did not close the dialog";
            (*target)->close();
        }
        stop();
    });
    timer->start();
}

// A key that answers nothing, in a real message dialog.
void PressAKeyThatClosesNothing()
{
    TMessageDialogService service;
    Platform::SetDialogService(&service);
    PressInNextDialog(Qt::Key_A);
    MDialog::MessageDialogRtn("Text", "Caption", 0, MDialog::mtConfirmation, {MDialog::mbOK});
    Platform::SetDialogService(nullptr);
}

} // namespace

TEST_F(MessageDialogWidget, OneLineTextGetsTwoLines)
{
    TMessageDialog dialog;
    dialog.FormInit(Request("Short.", MDialog::mtInformation, {MDialog::mbOK}));
    EXPECT_EQ(dialog.FormText->height(), 40);
    EXPECT_EQ(dialog.FormText->width(), 557);
    EXPECT_EQ(dialog.height(), 111);
    EXPECT_EQ(dialog.CmdOK->y(), 75);
}

TEST_F(MessageDialogWidget, LongerTextGetsThreeLinesAndATallerForm)
{
    TMessageDialog dialog;
    const QString text = TextOfMeasureBetweenOneAndTwoAreas(*dialog.FormText);
    dialog.FormInit(Request(text, MDialog::mtInformation, {MDialog::mbOK}));
    EXPECT_EQ(dialog.FormText->height(), 60);
    EXPECT_EQ(dialog.height(), 131);
    EXPECT_EQ(dialog.CmdOK->y(), 95);
}

TEST_F(MessageDialogWidget, QuestionWithoutHelpShowsTwoButtonsAtTheRight)
{
    TMessageDialog dialog;
    dialog.FormInit(Request("Sure?", MDialog::mtConfirmation, {MDialog::mbOK}));
    EXPECT_EQ(dialog.CmdOK->x(), 450);
    EXPECT_EQ(dialog.CmdNo->x(), 540);
    EXPECT_FALSE(dialog.CmdHelp->isEnabled());
    EXPECT_TRUE(dialog.CmdHelp->isHidden());
    EXPECT_FALSE(dialog.CmdNo->isHidden());
    EXPECT_EQ(dialog.CmdOK->text(), "OK");
    EXPECT_EQ(dialog.CmdNo->text(), "No");
}

TEST_F(MessageDialogWidget, QuestionWithHelpShowsThreeButtons)
{
    TMessageDialog dialog;
    dialog.FormInit(Request("Sure?", MDialog::mtConfirmation, {MDialog::mbOK}, Msgs::HelpResetProgram));
    EXPECT_EQ(dialog.CmdOK->x(), 360);
    EXPECT_EQ(dialog.CmdNo->x(), 450);
    EXPECT_EQ(dialog.CmdHelp->x(), 540);
    EXPECT_TRUE(dialog.CmdHelp->isEnabled());
    EXPECT_EQ(dialog.HelpID, Msgs::HelpResetProgram);
}

TEST_F(MessageDialogWidget, InformationBoxShowsOneButtonAtTheRight)
{
    // The program's name as the start sets it, whatever ran before in this binary.
    const QString title = Initial::ApplicationTitle();
    const auto restore = qScopeGuard([title] { Initial::SetApplicationTitle(title); });
    Initial::SetApplicationTitle(QStringLiteral("Valdrune"));
    TMessageDialog dialog;
    dialog.FormInit(Request("Done.", MDialog::mtInformation, {MDialog::mbOK}));
    EXPECT_EQ(dialog.CmdOK->x(), 540);
    EXPECT_TRUE(dialog.CmdNo->isHidden());
    EXPECT_TRUE(dialog.CmdHelp->isHidden());
    EXPECT_EQ(dialog.windowTitle(), "Valdrune - Caption") << "the program's name and the kind";
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(MessageDialogWidget, CaptionsComeFromTheMainWindow)
{
    MsgsTest::TTestMainForm mainForm;
    mainForm.CmdOKCaption = "&Yes please";
    mainForm.CmdCancelCaption = "&Never mind";
    TMessageDialog dialog;
    dialog.FormInit(Request("Go?", MDialog::mtConfirmation, {MDialog::mbOK, MDialog::mbCancel}));
    EXPECT_EQ(dialog.CmdOK->text(), "&Yes please");
    EXPECT_EQ(dialog.CmdNo->text(), "&Never mind");
    EXPECT_EQ(dialog.CmdHelp->text(), "Help");
}

TEST_F(MessageDialogWidget, CancelCaptionWithoutMainWindowIsTheInstallationText)
{
    Language::InstallMessages()[4] = "Abbrechen";
    TMessageDialog dialog;
    dialog.FormInit(Request("Go?", MDialog::mtConfirmation, {MDialog::mbOK, MDialog::mbCancel}));
    EXPECT_EQ(dialog.CmdNo->text(), "Abbrechen");
}

TEST_F(MessageDialogWidget, KeysPressTheButtons)
{
    TMessageDialogService service;
    Platform::SetDialogService(&service);
    struct Case {
        MDialog::TMsgDlgType type;
        Qt::Key key;
        int result;
    };
    const Case cases[] = {
        {MDialog::mtConfirmation, Qt::Key_Return, MDialog::mrYes},
        {MDialog::mtConfirmation, Qt::Key_Escape, MDialog::mrNo},
        {MDialog::mtInformation, Qt::Key_Escape, MDialog::mrYes},
        {MDialog::mtError, Qt::Key_Enter, MDialog::mrYes},
    };
    for (const Case &c : cases) {
        PressInNextDialog(c.key);
        EXPECT_EQ(MDialog::MessageDialogRtn("Text", "Caption", 0, c.type, {MDialog::mbOK}), c.result)
            << int(c.type) << " " << c.key;
    }
    Platform::SetDialogService(nullptr);
}

// After a message box the window the user was in is active again and the
// control that had the keyboard has it again, though the box belongs to
// another window (the main window owns every modal form).
TEST_F(MessageDialogWidget, TheKeyboardReturnsToTheControlThatHadIt)
{
    QWidget owner;
    owner.setWindowTitle("main");
    owner.show();
    QWidget editor;
    editor.setWindowTitle("editor");
    new QLineEdit(&editor);
    auto *field = new QLineEdit(&editor);
    field->move(0, 40);
    editor.show();
    editor.activateWindow();
    field->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), field);

    TMessageDialogService service;
    Platform::SetDialogService(&service);
    PressInNextDialog(Qt::Key_Return);
    MDialog::MessageDialogRtn("Checked.", "Check", 0, MDialog::mtInformation, {MDialog::mbOK});
    Platform::SetDialogService(nullptr);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &editor);
    EXPECT_EQ(QApplication::focusWidget(), field);
}

TEST_F(MessageDialogWidget, QueryAnsweredWithEscapeIsFalse)
{
    TMessageDialogService service;
    Platform::SetDialogService(&service);
    PressInNextDialog(Qt::Key_Escape);
    EXPECT_FALSE(Msgs::QueryMessage(Msgs::QueryClearData));
    PressInNextDialog(Qt::Key_Return);
    EXPECT_TRUE(Msgs::QueryMessage(Msgs::QueryClearData));
    Platform::SetDialogService(nullptr);
}

TEST_F(MessageDialogWidget, F1OpensTheHelpTopic)
{
    QStringList launched;
    Platform::SetProgramLauncher([&](const QString &program, const QStringList &arguments) {
        launched.append(program + " " + arguments.join(' '));
        return true;
    });
    Msgs::ResetHelp();
    Msgs::SetWebHelpBase("https://help.example.org/");
    env->Dialogs().Queue(Platform::dbOK); // use the web pages
    TMessageDialog dialog;
    dialog.FormInit(Request("Sure?", MDialog::mtConfirmation, {MDialog::mbOK}, Msgs::HelpResetProgram));
    PressKey(&dialog, Qt::Key_F1);
    ASSERT_EQ(launched.size(), 1);
    EXPECT_EQ(launched.first(), "xdg-open https://help.example.org/source/html/helpresetprogram.htm");
    Platform::SetProgramLauncher(nullptr);
    Msgs::ResetHelp();
}

TEST_F(MessageDialogWidget, ServiceAnswersWithTheRequestsButtons)
{
    TMessageDialogService service;
    Platform::TDialogRequest yesNo;
    yesNo.Kind = Platform::TDialogKind::MessageBox;
    yesNo.Type = Platform::TDialogType::Confirmation;
    yesNo.Text = "Shut down this copy?";
    yesNo.Buttons = Platform::dbYes | Platform::dbNo;
    PressInNextDialog(Qt::Key_Return);
    EXPECT_EQ(service.Show(yesNo), Platform::dbYes);
    PressInNextDialog(Qt::Key_Escape);
    EXPECT_EQ(service.Show(yesNo), Platform::dbNo);
}

TEST_F(MessageDialogWidget, ClosingWithoutAButtonIsNeitherAnswerAndEndsTheActiveState)
{
    TMessageDialogService service;
    Platform::SetDialogService(&service);
    bool activeWhileShown = false;
    QTimer::singleShot(0, [&activeWhileShown] {
        activeWhileShown = MDialog::IsMessageDialogActive();
        QWidget *dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        dialog->close();
    });
    EXPECT_EQ(MDialog::MessageDialogRtn("Text", "Caption", 0, MDialog::mtConfirmation, {MDialog::mbOK}),
              MDialog::mrCancel);
    EXPECT_TRUE(activeWhileShown);
    EXPECT_FALSE(MDialog::IsMessageDialogActive());

    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    EXPECT_FALSE(Msgs::QueryMessage(Msgs::QueryClearData));
    Platform::SetDialogService(nullptr);
}

TEST_F(MessageDialogWidget, AKeyThatLeavesTheDialogOpenFailsTheTestInsteadOfHangingIt)
{
    EXPECT_NONFATAL_FAILURE(PressAKeyThatClosesNothing(), "did not close the dialog");
    EXPECT_FALSE(MDialog::IsMessageDialogActive());
}

// File names and arguments are shown as typed, in the program's own dialog
// and in the plain message box of the dialog service.
TEST_F(MessageDialogWidget, TextsAreShownAsPlainTextNeverAsMarkup)
{
    const QString text = "Cannot open <b>notes</b>.txt";
    TMessageDialog dialog;
    dialog.FormInit(Request(text, MDialog::mtError, {MDialog::mbOK}));
    EXPECT_EQ(dialog.FormText->textFormat(), Qt::PlainText);
    EXPECT_EQ(dialog.FormText->text(), text);

    Platform::TWidgetDialogs widgets;
    Platform::SetDialogService(&widgets);
    Qt::TextFormat format = Qt::AutoText;
    QString shownText;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box) {
            format = box->textFormat();
            shownText = box->text();
            box->close();
        }
    });
    Platform::TDialogRequest request;
    request.Kind = Platform::TDialogKind::MessageBox;
    request.Type = Platform::TDialogType::Error;
    request.Text = text;
    request.Buttons = Platform::dbOK;
    Platform::Dialogs().Show(request);
    Platform::SetDialogService(nullptr);
    EXPECT_EQ(shownText, text);
    EXPECT_EQ(format, Qt::PlainText);
}
