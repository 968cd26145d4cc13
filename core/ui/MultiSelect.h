#pragma once
// The keyboard selector for a check-list box (TMultiSelect): the items move
// between two plain lists, "available" above "chosen", with Space and the
// mouse; OK ticks in the caller's check list exactly the items chosen. It is
// the accessible way to tick a check list, so every step works from the keys.
#include "core/HelpIds.h"
#include "core/MsgIds.h"
#include "core/ui/VBUi.h"

class QFrame;
class QLabel;
class QListWidget;
class QPushButton;

class TMultiSelect : public VB::TVBDialog {
    Q_OBJECT

public:
    explicit TMultiSelect(QWidget *parent = nullptr);
    ~TMultiSelect() override;

    // Prepares the selector for MultiCheckList; SelectType is the Form
    // message of the caller's window (caption, then the two list titles).
    void FormInit(QListWidget *MultiCheckList, Msgs::TMessageId SelectType, bool MultiSelect);

    // The item selected in SelectFrom goes to the top of Selected.
    void SelectFromClick();
    // The item selected in Selected goes to the top of SelectFrom.
    void SelectedClick();
    void CmdOKClick();
    void CmdExitClick();
    void CmdHelpClick();

    QFrame *Panel1 = nullptr;
    QListWidget *SelectFrom = nullptr;
    QListWidget *Selected = nullptr;
    QLabel *SelectFromLab = nullptr;
    QLabel *SelectedLab = nullptr;
    QPushButton *CmdOK = nullptr;
    QPushButton *CmdExit = nullptr;
    QPushButton *CmdHelp = nullptr;
    QListWidget *CheckList = nullptr;
    Msgs::THelpIds HelpNo = Msgs::HelpVIPreSelectItems;
    bool MultiSelection = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void FormShowRtn();

    bool shown_ = false;
};

// Shows the selector for CheckListBox modally (through ShowForm, which frees
// it); the ticks chosen there are set in the box.
void DoMultiSelect(QListWidget *CheckListBox, Msgs::TMessageId SelectType, bool MultiSelect, QWidget *Owner);
