#pragma once
// The cheque form (TCheques): every entry of the month paid from the bank
// account with a cheque number, the cheques numbered by the last check
// ticked. Print prints each ticked cheque as its own job on the printer and
// unticks it; a cheque whose payee cannot be found, or whose amount has no
// words, stays ticked. Exit writes the cheque control file back and puts
// the report target back as it was.
#include "core/ui/VBUi.h"

class QCheckBox;
class QListWidget;
class QPushButton;

class TCheques : public VB::TVBDialog {
    Q_OBJECT

public:
    explicit TCheques(QWidget *parent = nullptr);

    QListWidget *ChequeList = nullptr;
    QCheckBox *CPAChequeFormat = nullptr;
    QPushButton *CmdPrint = nullptr;
    QPushButton *CmdExit = nullptr;
    QPushButton *CmdHelp = nullptr;
    QString Printer;   // the report target before the form opened

    void FormCreate();
    void CmdPrintClick();
    void ChequeListDblClick();
    void CmdExitClick();
};
