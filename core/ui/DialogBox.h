#pragma once
// The one-line input dialog (TDialogBox) with an input history: the main
// window asks with it for the search pattern and the replacement. The text
// entered is pushed on the history and handed to the main window; Exit
// leaves everything as it was.
#include "core/HelpIds.h"
#include "core/KeyRtns.h"
#include "core/MsgIds.h"
#include "core/ui/VBUi.h"

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

class TDialogBox : public VB::TVBDialog {
    Q_OBJECT

public:
    explicit TDialogBox(QWidget *parent = nullptr);
    ~TDialogBox() override;

    // Prepares the dialog for Form message FormId (caption, then prompt).
    void FormInit(const QString &PatternString, Msgs::TMessageId FormId);

    void CmdOKClick();
    void CmdExitClick();
    void CmdHelpClick();

    QFrame *Panel = nullptr;
    QPushButton *CmdOK = nullptr;
    QPushButton *CmdExit = nullptr;
    QPushButton *CmdHelp = nullptr;
    QComboBox *DLText = nullptr;
    QLabel *DLPrompt = nullptr;
    // The text entered; empty when the dialog was left with Exit.
    QString DialogText;
    bool FailFlg = false;
    Msgs::THelpIds HelpNo = Msgs::HelpContents;
    Msgs::TMessageId FormNo = Msgs::mgNextMessage;
    TKeyType KeyStack = ksSearch;
};

// Creates the dialog for FormId, shows it (ShowForm frees it) and returns
// its DialogText.
QString DialogBox(const QString &PatternString, Msgs::TMessageId FormId);
