#pragma once
// A main window for the text-window tests: the main-window state of
// core/MainForm.h on a QMainWindow whose central widget is a QMdiArea (MDI
// mode) or an empty client area (plain frame). The fixture puts every window
// timer on the manual clock, answers dialogs from a script and records the
// hooks the windows call.
#include "core/MainForm.h"
#include "core/Services.h"
#include "platform/Dialogs.h"
#include "textwin/WindowTimer.h"
#include "textwin/tests/TestOptions.h"
#include "textwin/ui/MdiCTL.h"
#include "textwin/ui/MdiChildHooks.h"
#include "textwin/ui/Mdicform.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

class TMdiTestHost : public QMainWindow, public TMainForm {
public:
    explicit TMdiTestHost(bool mdi)
    {
        if (mdi)
            setCentralWidget(Area = new QMdiArea(this));
        else
            setCentralWidget(new QWidget(this));
        setGeometry(100, 80, 900, 700);
    }
    QObject *WindowObject() override { return this; }
    void KillTimers() override {}
    void FreeDictionaryForm() override {}
    void CloseWindow() override { close(); }
    bool IsMinimized() const override { return isMinimized(); }
    void MinimizeForErrorBox() override {}
    void RestoreAfterErrorBox() override {}
    void BringToFrontForSecondCopy() override {}
    void SignalMultiInstance() override {}

    QMdiArea *Area = nullptr;
};

class MdiFixture : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { StartHost(GetParam()); }
    void TearDown() override { StopHost(); }

    void StartHost(bool mdi)
    {
        // The registry's reset first: it takes the text box's services back
        // too, and the test options then keep the reports.
        Services::ResetAll();
        UseTestOptions();
        Services::ClearCalls();
        WindowClock::UseManualClock(true);
        MdiCTL::ClearMdiCTL();
        MdiCTL::SetMdiApplication(mdi);
        host = std::make_unique<TMdiTestHost>(mdi);
        MdiForm = host.get();
        host->FormShowExitCompleted = true;
        host->show();
    }

    void StopHost()
    {
        for (QPointer<TMdiChild> &child : made)
            if (child)
                delete child->Frame();
        made.clear();
        FlushDeletes();
        MdiCTL::ClearMdiCTL();
        MdiForm = nullptr;
        host.reset();
        MdiCTL::ResetMdiApplication();
        WindowClock::UseManualClock(false);
        Services::ResetAll();
    }

    // A window of Kind as the opening routines make it, with no module behind
    // it; TChild may be a test's own window that watches what it asks of the
    // other windows.
    template <typename TChild = TMdiChild>
    TChild *Make(TChildType kind = ctVSN, int verse = 1, TNoteType noteType = VSN, TNotePtr notePtr = 0)
    {
        host->ChildFormID = kind;
        host->ChildNoteType = noteType;
        host->ChildNotePtr = notePtr;
        host->ChildHeight = 0;
        auto *child = new TChild(host.get());
        made.append(child);
        child->FormInit(kind, QString(), noteType, notePtr, verse, ntUndefined, -1, 0, {}, {0}, 0, 0, false, false,
                        QString());
        return child;
    }

    // Past the 2000 ms in which a new window refuses to close.
    static void PassCloseDelay() { WindowClock::Advance(2001); }

    static void FlushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    std::unique_ptr<TMdiTestHost> host;
    QList<QPointer<TMdiChild>> made;
    Platform::TScopedScriptedDialogs dialogs;
};
