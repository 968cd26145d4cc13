/*
 * Lets the user pick a client, year and month, and loads the choice into the shared books control.
 * Each list fills the next: AccountDrive fills the clients, ClientsClick the years and YearClick
 * the months, with the first year and month preselected. The selected row in Clients doubles as
 * the index into accountPaths_, so both must keep the same order. The books control is filled in
 * only on OK, just before the dialog accepts; Exit rejects without setting it.
 */
#include "bookkeeping/ui/BkSelectForm.h"

#include "bookkeeping/BkFil.h"
#include "bookkeeping/BkRtns.h"
#include "bookkeeping/BkSelect.h"
#include "core/KyvTypes.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/ui/CommonForms.h"

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

TBooksSelect::TBooksSelect(QWidget *parent) : VB::TVBDialog(parent)
{
    setObjectName(QStringLiteral("BooksSelect"));
    resize(343, 327);
    auto *panel = new QFrame(this);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setGeometry(0, 0, 343, 327);
    auto list = [&](const char *name, const QRect &geometry) {
        auto *box = new QListWidget(panel);
        box->setObjectName(QString::fromLatin1(name));
        box->setGeometry(geometry);
        return box;
    };
    auto label = [&](const char *name, const QString &caption, const QRect &geometry, QWidget *buddy) {
        auto *l = new QLabel(caption, panel);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(geometry);
        l->setBuddy(buddy);
        return l;
    };
    Clients = list("Clients", QRect(8, 28, 327, 120));
    Year = list("Year", QRect(8, 176, 100, 100));
    Month = list("Month", QRect(120, 176, 100, 100));
    ClientsLab = label("ClientsLab", QStringLiteral("Customer*"), QRect(8, 8, 200, 18), Clients);
    YearLab = label("YearLab", QStringLiteral("Year*"), QRect(8, 156, 100, 18), Year);
    MonthLab = label("MonthLab", QStringLiteral("Month*"), QRect(120, 156, 100, 18), Month);
    CmdOK = VB::DialogButton(panel, "CmdOK", QStringLiteral("OK*"), QRect(240, 176, 90, 25));
    CmdExit = VB::DialogButton(panel, "CmdExit", QStringLiteral("Exit*"), QRect(240, 210, 90, 25));
    CmdHelp = VB::DialogButton(panel, "CmdHelp", QStringLiteral("Help*"), QRect(240, 244, 90, 25));

    const QStringList lines = Msgs::FormMessageLines(Msgs::FormBooksSelect);
    setWindowTitle(Msgs::FormMessageLine(lines, 1, QStringLiteral("Select Customer*")));
    ClientsLab->setText(Msgs::FormMessageLine(lines, 2, ClientsLab->text()));
    YearLab->setText(Msgs::FormMessageLine(lines, 3, YearLab->text()));
    MonthLab->setText(Msgs::FormMessageLine(lines, 4, MonthLab->text()));

    connect(Clients, &QListWidget::itemClicked, this, [this] { ClientsClick(); });
    connect(Year, &QListWidget::itemClicked, this, [this] { YearClick(); });
    connect(Month, &QListWidget::itemClicked, this, [this] { CmdOK->setEnabled(true); });
    connect(Month, &QListWidget::itemDoubleClicked, this, [this] {
        CmdOK->setEnabled(true);
        CmdOKClick();
    });
    connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOKClick(); });
    connect(CmdExit, &QPushButton::clicked, this, [this] { CmdExitClick(); });
    connect(CmdHelp, &QPushButton::clicked, this, [] {});

    // Runs after the lists and the OK button exist, since it clears and fills them at once.
    AccountDrive();
    Common::SetFormDefaults(this);
    // YearClick enables OK for a year even when it has no months, so the opening state is set
    // again here from both selections.
    CmdOK->setEnabled(Month->currentRow() >= 0 && Year->currentRow() >= 0);
}

// Static, so the choice outlives the dialog and the next one opens on the same client.
int &TBooksSelect::RememberedIndex()
{
    static int index = 0;
    return index;
}

void TBooksSelect::AccountDrive()
{
    BkRtns::ResetBooks(QStringLiteral("TBooksSelect.AccountDrive"));
    accountPaths_.clear();
    Clients->clear();
    Year->clear();
    Month->clear();
    CmdOK->setEnabled(false);
    QStringList clients;
    // Both calls add to the same two lists, so the clients of the two folders share one run of row
    // numbers.
    BkSelect::GetAccountClients(BkSelect::AccountPath(), accountPaths_, clients);
    BkSelect::GetAccountClients(KyvTypes::UDPath, accountPaths_, clients);
    Clients->addItems(clients);
    if (Clients->count() == 0)
        return;
    // The client list may have shrunk since the last OK: a remembered row 5 with only 3 clients
    // falls back to row 0.
    const int index = RememberedIndex() < Clients->count() ? RememberedIndex() : 0;
    Clients->setCurrentRow(index);
    // Selecting a row in code doesn't emit itemClicked, so the handler is called directly;
    // ClientsClick does the same for the year.
    ClientsClick();
}

void TBooksSelect::ClientsClick()
{
    Year->clear();
    Month->clear();
    CmdOK->setEnabled(false);
    const int row = Clients->currentRow();
    if (row < 0 || row >= accountPaths_.size())
        return;
    Year->addItems(BkSelect::ClientYears(accountPaths_[row]));
    if (Year->count() == 0)
        return;
    Year->setCurrentRow(0);
    YearClick();
}

void TBooksSelect::YearClick()
{
    Month->clear();
    CmdOK->setEnabled(true);
    const int row = Clients->currentRow();
    if (row < 0 || row >= accountPaths_.size() || !Year->currentItem())
        return;
    Month->addItems(BkSelect::ClientMonths(accountPaths_[row], Year->currentItem()->text()));
    if (Month->count() > 0)
        Month->setCurrentRow(0);
}

void TBooksSelect::CmdOKClick()
{
    const int row = Clients->currentRow();
    // OK can be enabled while the month list is empty, so the whole selection is checked again and
    // the dialog stays open if a part is missing.
    if (row < 0 || row >= accountPaths_.size() || !Year->currentItem() || !Month->currentItem())
        return;
    BkRtns::InitialBkRtns(QStringLiteral("TBooksSelect.CmdOKClick"));
    TBooksCtl *books = BkRtns::BooksCtl();
    books->Path = accountPaths_[row];
    books->Year = Year->currentItem()->text();
    books->Month = Month->currentItem()->text();
    // Two digits with a leading zero: a MonthToNumber result of 2 becomes "03", and 11 becomes
    // "12".
    books->NumericMonth = QStringLiteral("%1").arg(BkRtns::MonthToNumber(books->Month) + 1, 2, 10, QLatin1Char('0'));
    books->NumericYear = BkRtns::FormatYear(books->Year);
    // Comes after the path, year and month fields are set, so that the control starts up with the
    // new selection.
    books->BooksCtlInit();
    books->SetCurrentYear(QString());
    accountPaths_.clear();
    // Stored only on OK, so leaving through Exit keeps the earlier remembered client.
    RememberedIndex() = row;
    accept();
}

void TBooksSelect::CmdExitClick()
{
    accountPaths_.clear();
    reject();
}
