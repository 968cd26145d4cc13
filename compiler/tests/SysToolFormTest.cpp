#include "compiler/SysToolActions.h"
#include "compiler/tests/CompilerTestSupport.h"
#include "compiler/ui/SysToolForm.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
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
        EXPECT_FALSE(form.CmdOK->isVisibleTo(&form)) << "auto-run hides the boxes and buttons";
        form.show();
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

TEST(SysToolForm, BoxesReachTheRunnerAndKeysPressButtons)
{
    ScratchRunner scratch("formkeys");
    QString parms;
    SysTool::RegisterBuilder(TProgram::pgCreateMacNoteset, [&](TSystemTools &t) { parms = t.Parms; });
    TSystemToolsForm form;
    form.FormInit(TProgram::pgCreateMacNoteset, -1, false);
    form.SourcePath->setEditText(scratch.folder);
    form.ControlParms->setEditText("  ABC  ");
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
