/*
 * Drives the main window through its life: construction registers it in the global MdiForm, a
 * posted message completes the first showing, closing runs the shutdown, and a second copy brings
 * it back from minimised. Services records the calls made, which the tests read back by name. That
 * record, the log state and KyvTypes are shared by the process, so the fixture resets them before
 * and after each test.
 */
#include "core/KyvTypes.h"
#include "core/Services.h"
#include "core/WinSysLog.h"
#include "core/ui/MdiFormStandIn.h"
#include "testing/TestSupport.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class MdiFormStandIn : public ::testing::Test {
protected:
    void SetUp() override
    {
        Services::ResetAll();
        Services::ClearCalls();
        WinSys::ResetLogState();
        KyvTypes::FinalKYVTypes();
    }
    void TearDown() override
    {
        Services::BibleFil.FreeBibleCtl();
        Services::ResetAll();
        WinSys::ResetLogState();
        KyvTypes::FinalKYVTypes();
    }
};

TEST_F(MdiFormStandIn, RegistersItselfAndFinishesItsFirstShowing)
{
    TMdiForm form;
    EXPECT_EQ(MdiForm, &form);
    EXPECT_EQ(form.windowTitle(), "Valdrune");
    EXPECT_TRUE(WinSys::ElapsedPrefixOff()) << "posting CM_Initialization ends the prefix";
    EXPECT_FALSE(form.FormShowExitCompleted);
    QApplication::processEvents();
    EXPECT_TRUE(form.FormShowExitCompleted);
}

TEST_F(MdiFormStandIn, ClosingRunsTheShutdown)
{
    Services::BibleFil.InitialBibleCtl();
    auto *form = new TMdiForm;
    auto *timer = new QTimer(form);
    // The interval of 100 seconds cannot run out during the test, so an inactive timer means the
    // shutdown stopped it.
    timer->start(100000);
    form->show();
    // Drops the calls made by construction and showing, leaving those of the closing.
    Services::ClearCalls();
    form->close();
    EXPECT_FALSE(timer->isActive());
    EXPECT_TRUE(Services::Calls().contains("DLLCalls.KyvEnd"));
    EXPECT_TRUE(Services::Calls().contains("TBibleCtl.FileSave"));
    // An absent call has index -1, so this also fails if FinalStngLst never ran.
    EXPECT_GT(Services::Calls().indexOf("StrngLst.FinalStngLst"), Services::Calls().indexOf("WinSys.FinalizationWinSys"));
    EXPECT_EQ(MdiForm, nullptr);
    delete form;
}

TEST_F(MdiFormStandIn, AMinimisedWindowComesBackForASecondCopy)
{
    TMdiForm form;
    form.show();
    form.setWindowState(Qt::WindowMinimized);
    ASSERT_TRUE(form.isMinimized());
    form.BringToFrontForSecondCopy();
    form.SignalMultiInstance();
    EXPECT_FALSE(form.isMinimized());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.SecondCopyRequests(), 1);
    EXPECT_TRUE(Services::Calls().contains("TMdiForm.AutoLoadModules"));
}

} // namespace
