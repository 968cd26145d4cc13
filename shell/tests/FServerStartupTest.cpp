// The end of start-up when another program already serves itself from the
// request interpreter: the frame shows minimised instead of giving a text
// window the focus.
#include "shell/FServer.h"
#include "shell/tests/MainWindowFixture.h"

#include <QCoreApplication>

namespace {

class FServerStartupTest : public TMainWindowTest {
protected:
    void SetUp() override
    {
        TMainWindowTest::SetUp();
        FServer::ResetServerState();
        form->FormShowExitCompleted = true;
    }
    void TearDown() override
    {
        FServer::ResetServerState();
        TMainWindowTest::TearDown();
    }
};

TEST_F(FServerStartupTest, AClosedInterpreterLeavesTheFrameNormal)
{
    EXPECT_FALSE(form->MinimiseForServerOrFocus());
    form->ShowFrameWithChildren();
    QCoreApplication::processEvents();
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->isMinimized());
}

TEST_F(FServerStartupTest, AnOpenInterpreterShowsTheFrameMinimised)
{
    // Opened before the frame first shows, as an automation client may once
    // the main window is loaded.
    FServer::OpenServerLocal();
    ASSERT_TRUE(FServer::IsServerOpen());
    EXPECT_TRUE(form->MinimiseForServerOrFocus());
    form->ShowFrameWithChildren();
    QCoreApplication::processEvents();
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->isMinimized());
}

} // namespace
