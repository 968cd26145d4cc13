#pragma once
// A main window without a window: the developer's custom tool reads its
// desktop title.
#include "core/MainForm.h"

class TDesktopMainForm : public TMainForm {
public:
    TDesktopMainForm() { MdiForm = this; }
    ~TDesktopMainForm() override
    {
        if (MdiForm == this)
            MdiForm = nullptr;
    }
    QObject *WindowObject() override { return nullptr; }
    void KillTimers() override {}
    void FreeDictionaryForm() override {}
    void CloseWindow() override {}
    bool IsMinimized() const override { return false; }
    void MinimizeForErrorBox() override {}
    void RestoreAfterErrorBox() override {}
    void BringToFrontForSecondCopy() override {}
    void SignalMultiInstance() override {}
};

