#pragma once
// The client selection (form TBooksSelect): the clients found by the search
// of BkSelect, the years of the chosen client's books and the months of the
// chosen year. OK opens the client and period in a new books control
// object; Exit leaves no client open.
#include "core/ui/VBUi.h"

#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

class TBooksSelect : public VB::TVBDialog {
    Q_OBJECT

public:
    explicit TBooksSelect(QWidget *parent = nullptr);

    QListWidget *Clients = nullptr;
    QListWidget *Year = nullptr;
    QListWidget *Month = nullptr;
    QLabel *ClientsLab = nullptr;
    QLabel *YearLab = nullptr;
    QLabel *MonthLab = nullptr;
    QPushButton *CmdOK = nullptr;
    QPushButton *CmdExit = nullptr;
    QPushButton *CmdHelp = nullptr;

    void AccountDrive();
    void ClientsClick();
    void YearClick();
    void CmdOKClick();
    void CmdExitClick();

    // The client folder of every entry of the client list.
    const QStringList &AccountPaths() const { return accountPaths_; }
    // The client chosen last; preselected at the next opening (tests reset it).
    static int &RememberedIndex();

private:
    QStringList accountPaths_;
};
