#pragma once
// The main window until the application shell provides it: an empty main
// window with the program's title. It registers itself as MdiForm, posts
// CM_Initialization to itself while being created, comes forward when a
// second copy asks, and runs the orderly shut-down when it closes.
#include "core/MainForm.h"

#include <QMainWindow>

class TMdiForm : public QMainWindow, public TMainForm {
    Q_OBJECT

public:
    explicit TMdiForm(QWidget *parent = nullptr);
    ~TMdiForm() override;

    QObject *WindowObject() override { return this; }
    void KillTimers() override;
    void FreeDictionaryForm() override {}
    void CloseWindow() override { close(); }
    bool IsMinimized() const override { return isMinimized(); }
    void MinimizeForErrorBox() override;
    void RestoreAfterErrorBox() override;
    void BringToFrontForSecondCopy() override;
    void SignalMultiInstance() override;

    // How many times a second copy asked this window to come forward.
    int SecondCopyRequests() const { return secondCopyRequests_; }

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    Qt::WindowStates stateBeforeErrorBox_;
    bool closed_ = false;
    int secondCopyRequests_ = 0;
};
