/*
 * Lists the month's journal entries that carry a cheque number on the bank account, prints the
 * ticked ones and strikes them from the list of cheques waiting to be printed. The constructor
 * builds the widgets and calls FormCreate, which fills the rows. A row holds the index of its
 * entry in FormattedJournal, and printing reads the entry again through that index, so the journal
 * must not be extracted anew while the form is open. FormCreate redirects the shared
 * PrintFileName, and CmdExitClick puts it back and saves the cheque control list.
 */
#include "bookkeeping/ui/BKChequeForm.h"

#include "bookkeeping/BKCheque.h"
#include "bookkeeping/BkFil.h"
#include "bookkeeping/BkRtns.h"
#include "core/MDialog.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/StrngLstFiles.h"
#include "core/ui/CommonForms.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFrame>
#include <QListWidget>
#include <QPushButton>

using namespace BkRtns;

namespace {

// The cheque numbers extraction gave to "##" entries: the control list from
// its second line. "0101" and "101" are one number.
int PendingIndex(const TBooksCtl &books, const QString &cheque)
{
    bool numeric = false;
    const int number = cheque.toInt(&numeric);
    for (int i = 1; i < books.ChequeControl.Count(); ++i) {
        const QString pending = books.ChequeControl[i].trimmed();
        bool pendingNumeric = false;
        // toInt gives 0 for a text that is no number, so without pendingNumeric such a line would
        // match cheque 0. It is read after the call that sets it.
        if (pending == cheque || (numeric && pending.toInt(&pendingNumeric) == number && pendingNumeric))
            return i;
    }
    return -1;
}

} // namespace

TCheques::TCheques(QWidget *parent) : VB::TVBDialog(parent)
{
    setObjectName(QStringLiteral("Cheques"));
    resize(624, 414);
    auto *panel = new QFrame(this);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setGeometry(0, 0, 624, 414);
    ChequeList = new QListWidget(panel);
    ChequeList->setObjectName(QStringLiteral("ChequeList"));
    ChequeList->setGeometry(15, 35, 600, 330);
    CPAChequeFormat = new QCheckBox(QStringLiteral("New CPA Cheque Format"), panel);
    CPAChequeFormat->setObjectName(QStringLiteral("CPAChequeFormat"));
    CPAChequeFormat->setGeometry(24, 384, 297, 17);
    CPAChequeFormat->setChecked(true);
    CmdPrint = VB::DialogButton(panel, "CmdPrint", QStringLiteral("Print*"), QRect(360, 380, 75, 25));
    CmdExit = VB::DialogButton(panel, "CmdExit", QStringLiteral("Exit*"), QRect(450, 380, 75, 25));
    CmdHelp = VB::DialogButton(panel, "CmdHelp", QStringLiteral("Help*"), QRect(540, 380, 75, 25));
    connect(CmdPrint, &QPushButton::clicked, this, [this] { CmdPrintClick(); });
    connect(CmdExit, &QPushButton::clicked, this, [this] { CmdExitClick(); });
    connect(ChequeList, &QListWidget::itemDoubleClicked, this, [this] { ChequeListDblClick(); });
    // The rows go into ChequeList, so FormCreate has to come after the widgets are made.
    FormCreate();
}

void TCheques::FormCreate()
{
    const QStringList caption = Msgs::FormMessageLines(Msgs::FormBooksPrintCheques);
    setWindowTitle(Msgs::FormMessageLine(caption, 1, QStringLiteral("Print Cheques")));
    CmdPrint->setText(Msgs::FormMessageLine(caption, 2, CmdPrint->text()));
    TBooksCtl *books = BooksCtl();
    if (!books)
        return;
    // The old target has to be kept before it is overwritten; CmdExitClick restores it from here.
    Printer = books->PrintFileName;
    books->PrintFileName = QStringLiteral("PRN");
    TStringList vendors;
    const QString vendorFile = GetVendorControlFile();
    if (QFileInfo(vendorFile).isFile())
        StrngLst::LoadFromFileExtended(vendors, vendorFile);
    for (int i = 0; i < books->FormattedJournal.Count(); ++i) {
        if (!IsChequeNumberOnBankAccount(i))
            continue;
        QString payTo = GetFormattedPayToTheOrderOf(i);
        const int vendor = BKCheque::FindVendor(payTo, vendors);
        // A payee without a vendor line is listed under the name in the entry.
        if (vendor >= 0 && vendor < vendors.Count())
            payTo = vendors[vendor];
        const QString cheque = GetFormattedReferenceCode(i);
        auto *item = new QListWidgetItem(BKCheque::FormatDateForCheque(YearToExternal(GetFormattedDate(i))) +
                                             QLatin1Char(' ') + cheque + QLatin1Char(' ') + payTo,
                                         ChequeList);
        item->setData(Qt::UserRole, i);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(PendingIndex(*books, cheque) > 0 ? Qt::Checked : Qt::Unchecked);
    }
    Common::SetFormDefaults(this);
}

void TCheques::CmdPrintClick()
{
    TBooksCtl *books = BooksCtl();
    if (!books)
        return;
    BKCheque::SetNewChequeFormat(CPAChequeFormat->isChecked());
    for (int row = 0; row < ChequeList->count(); ++row) {
        QListWidgetItem *item = ChequeList->item(row);
        if (item->checkState() != Qt::Checked)
            continue;
        const int entry = item->data(Qt::UserRole).toInt();
        const QString cheque = GetFormattedReferenceCode(entry);
        const QString date = BKCheque::FormatDateForCheque(YearToExternal(GetFormattedDate(entry)));
        QStringList address;
        // This and the amount check come before the tick is taken off, so a cheque that is passed
        // over can be tried again.
        if (!BKCheque::LookUpVendorAddress(GetFormattedPayToTheOrderOf(entry), address))
            continue;
        const QString amount = QStringLiteral("$") + AmountToPrint(StrToAmount(GetFormattedAmount(entry)));
        if (BKCheque::ConvertAmountToWords(amount).isEmpty()) {
            // Words reach 99,999.99 dollars: a cheque without them is not printed.
            Msgs::MessageBox(QStringLiteral("Cheque ") + cheque + QStringLiteral(" of ") + amount +
                                 QStringLiteral(" is not printed: its amount cannot be written in words."),
                             MDialog::mtError, {MDialog::mbOK}, QStringLiteral("Books"));
            continue;
        }
        item->setCheckState(Qt::Unchecked);
        QString memo = GetFormattedDescription(entry);
        // An entry may have no text besides the payee; the memo then stays blank instead of
        // repeating the name.
        if (memo == GetFormattedPayToTheOrderOf(entry))
            memo.clear();
        BKCheque::PrintChequeDetail(cheque, date, address, amount, memo);
        const int pending = PendingIndex(*books, cheque);
        // Once struck from the list, the number is no longer ticked when the rows are next filled;
        // the control file itself changes at CmdExitClick.
        if (pending > 0)
            books->ChequeControl.Delete(pending);
    }
}

void TCheques::ChequeListDblClick()
{
    // A double click ticks the row and then prints whatever is ticked, not just this one.
    if (QListWidgetItem *item = ChequeList->currentItem())
        item->setCheckState(Qt::Checked);
    CmdPrintClick();
}

void TCheques::CmdExitClick()
{
    if (TBooksCtl *books = BooksCtl()) {
        books->SaveChequeControlFile();
        books->PrintFileName = Printer;
    }
    accept();
}
