#pragma once
// The progress window's widget (TStartupStatus): a small window with the
// step's caption, one status line and an empty busy line.
#include "core/Strtstat.h"

#include <QWidget>

class QFrame;
class QLabel;

class TStartupStatus : public QWidget, public Strtstat::TStartupStatusView {
    Q_OBJECT

public:
    explicit TStartupStatus(QWidget *parent = nullptr);
    ~TStartupStatus() override;

    void SetCaption(const QString &Caption) override;
    void SetStatus(const QString &Text) override;
    void PrepareStep() override;
    void SetVisible(bool Visible) override;
    void BringToFront() override;
    void SetBusyCursor(bool Busy) override;

    QFrame *Panel = nullptr;
    QLabel *SystemStatus = nullptr;
    QLabel *FakeNotRespondingMessage = nullptr;

private:
    // Whether this window put the hourglass on the screen.
    bool busyCursor_ = false;
};

namespace StartupStatusUi {
// Makes the progress machinery show its steps in TStartupStatus windows.
void InstallView();
} // namespace StartupStatusUi
