/*
 * Gives a test a main window over a scratch program folder that it can replace or discard. SetUp
 * swaps in the message environment and options before MakeForm runs, because the menus and titles
 * are loaded from the messages; TearDown works backwards, destroying the window while its
 * environment still exists and restoring the saved options before the environment goes.
 */
#pragma once
// A main window for a test, offscreen, without the start-up sequence: the
// shipped message file loaded (captions and titles), scripted dialogs, the
// command table read, the window counted as loaded.
#include "shell/Startup.h"
#include "shell/ui/Quorvel.h"

#include "core/KyvTypes.h"
#include "core/tests/MessageFileFixture.h"
#include "testing/TestSupport.h"
#include "textwin/ui/MdiCTL.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <memory>

class TMainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = KyvTest::ScratchDir("mainwindow");
        program = root + "/program/";
        QDir().mkpath(program);
        env = std::make_unique<MsgsTest::TMsgsEnvironment>(program);
        savedOpt = KyvTypes::Opt;
        KyvTypes::Opt.Language = "Eng";
        QFile::copy(MsgsTest::ShippedMessageFile(), program + "Messages.Eng");
        QFile::copy(MsgsTest::ShippedInstallFile(), program + "Install.Msg");
        ASSERT_TRUE(Startup::Loadmsgs());
        MdiCTL::SetMdiApplication(false);
        MakeForm();
    }
    void TearDown() override
    {
        form.reset();
        MdiCTL::ResetMdiApplication();
        KyvTypes::Opt = savedOpt;
        env.reset();
    }
    // A test may call this again for a second window: the old one is destroyed before the new one
    // is constructed, so two never overlap.
    void MakeForm()
    {
        form.reset();
        form = std::make_unique<TMdiForm>(nullptr, false);
        form->MenuInit();
        ASSERT_TRUE(form->MenuTitleLoad());
        form->MdiLoaded = true;
        form->resize(1000, 400);
    }
    // Matches any part of a recorded text.
    bool Shown(const QString &text) const
    {
        for (const QString &shown : env->Shown())
            if (shown.contains(text))
                return true;
        return false;
    }

    QString root, program;
    TOpt savedOpt;
    std::unique_ptr<MsgsTest::TMsgsEnvironment> env;
    std::unique_ptr<TMdiForm> form;
};
