#pragma once
// The form TVerifyCD of Diagnostics > Test CD-ROM: recomputes the CRC word of
// every file the program disc lists and shows the damaged ones. In developer
// mode it also locks a disc image (writes its list and words).
#include "install/TestCD.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class TVerifyCD : public QDialog {
    Q_OBJECT
public:
    explicit TVerifyCD(QWidget *parent = nullptr);

    QPlainTextEdit *ErrorList = nullptr;
    QLabel *ErrorListLab = nullptr;
    QLabel *Status = nullptr;
    QPushButton *CmdOK = nullptr;
    QPushButton *CmdExit = nullptr;
    QPushButton *CmdHelp = nullptr;
    // The developer's disc image and update folder, each with its input
    // history (newest first) and a browse button.
    QLabel *DVDPathLab = nullptr;
    QComboBox *DVDPath = nullptr;
    QPushButton *BrowseDVDPath = nullptr;
    QPushButton *CmdLockDVD = nullptr;
    QLabel *DVDUpdatePathLab = nullptr;
    QComboBox *DVDUpdatePath = nullptr;
    QPushButton *BrowseDVDUpdatePath = nullptr;
    QPushButton *CmdUpdateDVD = nullptr;
    TestCD::TDiscCheck Check;

    void DVDPathChange();
    bool CmdOKClick();
    bool CmdLockDVDClick();
    void DVDUpdatePathChange();
    bool CmdUpdateDVDClick();
    void CmdExitClick();

    static void ToolsDiagnosticsTestCDRom();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void ShowErrors();
    void Browse(QComboBox *Path);
    QString formCaption_;
};
