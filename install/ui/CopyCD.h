#pragma once
// The form TCopyCD ("Copy to Hard Disk"): copies chosen disc modules, and the
// disc's audio Bible, into the shared data folder. At a first start it runs
// by itself and copies everything (FormAutoRunOnFormShow).
#include "install/CDOpt.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

class TCopyCD : public QDialog {
    Q_OBJECT
public:
    explicit TCopyCD(QWidget *parent = nullptr);

    QListWidget *Selection = nullptr;
    QLabel *StatusLab = nullptr;
    QLabel *ProgressLab = nullptr;
    QCheckBox *CmdCopyAll = nullptr;
    QPushButton *CmdCopy = nullptr;
    QPushButton *CmdSelect = nullptr;
    QPushButton *CmdExit = nullptr;
    QPushButton *CmdHelp = nullptr;
    CDOpt::TCopyEngine Engine;
    QString AudioFiles; // the audio item's text

    void CmdCopyClick();
    bool CmdCopyItem(const QString &Item);
    bool CopyAudioFiles();
    void CmdExitClick();
    void FormAutoRunOnFormShow();
    // True when the list is empty and the form closes at once.
    bool NothingToCopy() const;

    static void ToolsCopyCDFilestoDisk();
    // The unattended copy of the first start.
    static void AutoCopy();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
