#pragma once
// The copy form of the installation (TSetUpFileCopy): its first activation
// runs phase 1 of set-up (Setup3::RunFileCopy), showing the file being
// installed and a gauge; a timer then closes it.
#include <QDialog>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

class TSetUpFileCopy : public QDialog {
    Q_OBJECT
public:
    explicit TSetUpFileCopy(QWidget *parent = nullptr);

    void FormActivate();
    void CmdOKClick();
    void TimerTimer();

    QProgressBar *Gauge = nullptr;
    QLabel *Msg13 = nullptr;
    QLabel *SourcePath = nullptr;
    QLabel *Msg2 = nullptr;
    QLabel *DestinationPath = nullptr;
    QPushButton *CmdOK = nullptr;
    QLabel *Warning = nullptr;
    QTimer *Timer = nullptr;
    bool Started = false;
    int CreatedHeight = 0;
    int CreatedWidth = 0;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void reject() override;
};

namespace InstallUi {

// SetUp's ShowSetUpFileCopy.
void ShowSetUpFileCopy();
// Called with the form once the copy ended, before it closes (pictures).
void SetSetUpFileCopyEnded(std::function<void(TSetUpFileCopy &Form)> Ended);

} // namespace InstallUi
