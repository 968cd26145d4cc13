// Modal forms built on the stack over a text window, while something closes
// every window: a remote "OpenServer" arriving inside the form's loop, or a
// desktop loaded from the desktop manager. The forms belong to the main
// window and the closing waits for their loops, so nothing is deleted twice
// and the program lives on.
#include "shell/tests/PickerFixture.h"
#include "shell/Desktop.h"
#include "shell/DesktopLoad.h"
#include "shell/FServer.h"
#include "shell/ui/DesktopManager.h"
#include "shell/ui/DesktopWindows.h"
#include "shell/ui/RemoteWindows.h"

#include "core/Initial.h"
#include "core/ui/MessageDialog.h"
#include "core/ui/ModalForms.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace ModalFormsTestUnit {

using namespace PickerFixture;

class ModalFormsTest : public TPickerTest {
protected:
    void SetUp() override
    {
        TPickerTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        savedTitle = Initial::ApplicationTitle();
        Initial::SetApplicationTitle("Valdrune");
        DesktopWindows::Install();
        QDir().mkpath(Desktop::GetDeskTopPath());
        form->DeskTopTitle = "Study";
        form->FormShowExitCompleted = true;
        FServer::ResetServerState();
        RemoteWindows::Install(*form);
    }
    void TearDown() override
    {
        RemoteWindows::Uninstall();
        FServer::ResetServerState();
        TPickerTest::TearDown();
        Initial::SetApplicationTitle(savedTitle);
    }
    // A passage window, made the active window as a click would make it.
    TMdiChild *ActivePassage()
    {
        const bool saved = form->NewWindowFlg;
        form->NewWindowFlg = true;
        TMdiChild *child = Passage(John3v16);
        form->NewWindowFlg = saved;
        if (!child)
            return nullptr;
        child->CloseFlg = true;
        QWidget *frame = child->Frame();
        frame->show();
        QApplication::setActiveWindow(frame);
        QApplication::processEvents();
        return child;
    }
    // Inside the modal loop of the form that Open shows: Inside runs, then
    // the form is closed with Escape; the event loop then runs on until the
    // work that waited for the loop has been done.
    void WhileModal(const std::function<void()> &open, const std::function<void(QWidget *)> &inside)
    {
        bool ran = false;
        QTimer::singleShot(20, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            ASSERT_NE(modal, nullptr);
            EXPECT_EQ(modal->parentWidget(), static_cast<QWidget *>(form.get())) << "owned by the main window";
            inside(modal);
            QApplication::processEvents();
            QApplication::processEvents();
            ran = true;
            if (QWidget *still = QApplication::activeModalWidget())
                still->close();
        });
        open();
        EXPECT_TRUE(ran);
        QDeadlineTimer deadline(5000);
        while (ModalForms::Waiting() > 0 && !deadline.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        QApplication::processEvents();
        QApplication::processEvents();
    }
    static void RemoteOpenServer() { EXPECT_EQ(FServer::ExecuteRemoteRequest("OpenServer"), "Reply: 4.00"); }

    QString savedTitle;
};

TEST_F(ModalFormsTest, AMessageOverATextWindowOutlivesARemoteOpenServer)
{
    QPointer<QWidget> frame = ActivePassage() ? MdiCTL::GetChildren(0)->Frame() : nullptr;
    ASSERT_TRUE(frame);
    TMessageDialogService service;
    Platform::TDialogRequest request;
    request.Type = Platform::TDialogType::Information;
    request.Text = "The search found no verses.";
    request.Buttons = Platform::dbOK;
    int childrenInside = -1;
    WhileModal([&] { service.Show(request); },
               [&](QWidget *) {
                   RemoteOpenServer();
                   childrenInside = MdiCTL::GetChildCount();
               });
    EXPECT_EQ(childrenInside, 1) << "no window closes under the running dialog";
    EXPECT_EQ(MdiCTL::GetChildCount(), 0) << "the windows close once the dialog is answered";
    EXPECT_FALSE(frame);
    EXPECT_EQ(FServer::OpenCount(), 1);
}

TEST_F(ModalFormsTest, TheDesktopManagerOverATextWindowOutlivesARemoteOpenServer)
{
    ASSERT_NE(ActivePassage(), nullptr);
    WhileModal([] { DesktopManager::ShowDeskTops(dtLoad); }, [&](QWidget *) { RemoteOpenServer(); });
    EXPECT_EQ(MdiCTL::GetChildCount(), 0);
}

TEST_F(ModalFormsTest, ADesktopLoadedFromTheManagerOverATextWindowReplacesItsWindows)
{
    ASSERT_NE(ActivePassage(), nullptr);
    ASSERT_NE(ActivePassage(), nullptr);
    ASSERT_TRUE(DesktopLoad::EnvDeskTopSave(Desktop::GetDeskTopPathAndFileName("Study")));
    form->RunCommand(miWindowCloseAllWindows);
    QApplication::processEvents();
    ASSERT_EQ(MdiCTL::GetChildCount(), 0);
    ASSERT_NE(ActivePassage(), nullptr);
    int childrenInside = -1;
    WhileModal([] { DesktopManager::ShowDeskTops(dtLoad); },
               [&](QWidget *modal) {
                   auto *manager = qobject_cast<TDeskTops *>(modal);
                   ASSERT_NE(manager, nullptr);
                   ASSERT_TRUE(manager->Select("Study"));
                   manager->CmdOK->click();
                   childrenInside = MdiCTL::GetChildCount();
               });
    EXPECT_EQ(childrenInside, 1) << "the load waits for the manager's loop";
    EXPECT_EQ(MdiCTL::GetChildCount(), 2) << "the saved desktop's two windows";
    EXPECT_EQ(form->DeskTopTitle, "Study");
}

// A "CloseServer" ends the program only after its reply has gone out, and
// not under a modal form.
TEST_F(ModalFormsTest, TheProgramClosesAfterTheRequestThatEndsIt)
{
    RemoteOpenServer();
    EXPECT_EQ(ModalForms::Waiting(), 0);
    form->show();
    EXPECT_EQ(FServer::ExecuteRemoteRequest("CloseServer"), "Reply: CloseServer");
    EXPECT_TRUE(form->isVisible()) << "not inside the request";
    EXPECT_EQ(ModalForms::Waiting(), 1);
    // The shut-down itself belongs to the start-up tests; here the window
    // goes first, and the waiting close finds nothing to close.
    RemoteWindows::Uninstall();
    form.reset();
    QDeadlineTimer deadline(5000);
    while (ModalForms::Waiting() > 0 && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(ModalForms::Waiting(), 0);
}

} // namespace ModalFormsTestUnit
