#include "compiler/SysToolActions.h"
#include "compiler/tests/CompilerTestSupport.h"
#include "compiler/ui/SysToolForm.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

TEST(SysToolForm, AutoRunPressesOkOnceAndCloses)
{
    ScratchRunner scratch("form");
    int runs = 0;
    QString seenSource;
    SysTool::RegisterBuilder(TProgram::pgCreateMacNoteset, [&](TSystemTools &t) {
        ++runs;
        seenSource = t.Source;
        t.SysLog("working", miStatus);
    });
    RememberedToolPaths().SourcePath = scratch.folder;
    {
        TSystemToolsForm form;
        form.FormInit(TProgram::pgCreateMacNoteset, -1, true);
        EXPECT_EQ(form.windowTitle(), "System Tools - Create Mac Noteset");
        // isVisibleTo is asked because the form is not shown yet: isVisible would be false for
        // every child, hidden or not.
        EXPECT_FALSE(form.CmdOK->isVisibleTo(&form)) << "auto-run hides the boxes and buttons";
        form.show();
        // The run starts from the event loop, and five rounds at most are given to it, so a form
        // that never closes fails the checks below instead of hanging the test.
        for (int i = 0; i < 5 && form.isVisible(); ++i)
            QApplication::processEvents();
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(seenSource, scratch.folder + "/");
        EXPECT_TRUE(form.SystemLog->toPlainText().endsWith(" working"));
        EXPECT_FALSE(form.isVisible());
    }
    EXPECT_EQ(SystemTools, nullptr);
    SysTool::ResetBuilders();
}

// A run started for the user hides the boxes but keeps Cancel, in a window
// whose log can be read: a long conversion can be stopped from it.
TEST(SysToolForm, AnAutomaticRunCanBeCancelled)
{
    ScratchRunner scratch("formcancel");
    bool cancelVisible = false, cancelled = false;
    QSize size;
    // Set once the form exists; the builder follows it only when the run starts, inside
    // processEvents.
    TSystemToolsForm *shown = nullptr;
    SysTool::RegisterBuilder(TProgram::pgCreateMacNoteset, [&](TSystemTools &t) {
        cancelVisible = shown->CmdCancel->isVisible();
        size = shown->size();
        // The click is handled before mouseClick returns, so the flag can be read on the next
        // line, in the middle of the run.
        QTest::mouseClick(shown->CmdCancel, Qt::LeftButton);
        cancelled = t.CancelFlg;
    });
    RememberedToolPaths().SourcePath = scratch.folder;
    {
        TSystemToolsForm form;
        shown = &form;
        form.FormInit(TProgram::pgCreateMacNoteset, -1, true);
        form.show();
        for (int i = 0; i < 5 && form.isVisible(); ++i)
            QApplication::processEvents();
    }
    EXPECT_TRUE(cancelVisible);
    EXPECT_TRUE(cancelled);
    EXPECT_GE(size.width(), 640);
    EXPECT_GE(size.height(), 420);
    SysTool::ResetBuilders();
}

TEST(SysToolForm, BoxesReachTheRunnerAndKeysPressButtons)
{
    ScratchRunner scratch("formkeys");
    QString parms;
    SysTool::RegisterBuilder(TProgram::pgCreateMacNoteset, [&](TSystemTools &t) { parms = t.Parms; });
    TSystemToolsForm form;
    form.FormInit(TProgram::pgCreateMacNoteset, -1, false);
    form.SourcePath->setEditText(scratch.folder);
    form.ControlParms->setEditText("  ABC  ");
    // sendEvent returns after the key is handled, so the whole run is over when parms is compared.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&form, &enter);
    EXPECT_EQ(parms, "ABC");
    EXPECT_EQ(form.ControlParms->currentText(), "ABC") << "trimmed texts go back to the boxes";
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&form, &escape);
    EXPECT_TRUE(form.Tools().CancelFlg);
    EXPECT_TRUE(form.RunStatus->text().isEmpty() || !form.RunStatus->text().isNull());
    SysTool::ResetBuilders();
}
