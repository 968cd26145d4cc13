/*
 * Prints a ledger of the extracted entries, account by account, as fixed-width lines handed to
 * BKPrint. PrintJournal opens the report, lets a TJournal run through the unique account codes and
 * returns the result of closing. For each account the whole journal is scanned; amounts are
 * signed, debits positive and credits negative, gathered in period sums and moved into year sums
 * by each subtotal. These sums live in the object between lines, so the order of detail and
 * subtotal calls decides what a subtotal shows.
 */
#include "bookkeeping/BKJrnl.h"

#include "bookkeeping/BKPrint.h"
#include "bookkeeping/BkFil.h"
#include "bookkeeping/BkRtns.h"
#include "core/StrPos.h"
#include "core/UniCode.h"

using namespace BkRtns;
using namespace StrPos;

namespace BKJrnl {

namespace {

const QString Heading = QStringLiteral("Journal");

// Text from column Column (1-based) of Line; a line already longer keeps
// its characters and the text follows them.
void Column(QString &line, int column, const QString &text)
{
    if (line.size() < column - 1)
        line = PadLine(line, column - 1);
    line += text;
}

// Right-aligned in Width characters; a longer text keeps its beginning.
QString Right(const QString &text, int width)
{
    return text.size() >= width ? text.left(width) : PadLeft(text, width);
}

bool IsCreditNormal(const QString &code)
{
    const QString type = BkFil::GetAccountType(code);
    return type == QLatin1String("l") || type == QLatin1String("r");
}

QString Upper(const QString &code) { return UniCode::ToUpper(code); }

class TJournal {
public:
    void Run();

private:
    void NewJournalPage();
    void TitleLine(const QString &account, bool continued);
    void DetailLine(const QString &date, const QString &account, const QString &reference,
                    const QString &description, qint64 amount);
    void SubTotalLine(const QString &account, const QString &label);
    void InactiveLine(const QString &account, const QString &date, qint64 balance);
    void Account(const QString &account);

    TBooksCtl *books_ = BooksCtl();
    // The debit and credit code of every journal line, read once a run:
    // each account looks through the whole journal for its own lines.
    QStringList debits_, credits_;
    // Set once by Run; makes DetailLine print a line with the year whenever the year of the
    // entries changes.
    bool yearLines_ = false;
    // The credit sums hold negative values, so a balance is the plain sum of all four fields.
    qint64 periodDebits_ = 0, periodCredits_ = 0, yearDebits_ = 0, yearCredits_ = 0;
    QString lastDate_;
    bool lastWasInactive_ = false;
};

void TJournal::NewJournalPage() { BKPrint::PrintNewPage(Heading, books_->GetAccountingDate()); }

void TJournal::TitleLine(const QString &account, bool continued)
{
    // Six lines are the four written here (spacing, title, blank, column heading) and the two
    // DetailLine asks for, so a heading is not left alone at the foot of a page.
    if (BKPrint::IsNewPage(6))
        NewJournalPage();
    else
        BKPrint::PrintLine(QString());
    QString line = PadLine(QStringLiteral("Account"), 9);
    Column(line, 10, Upper(account));
    line = PadLine(line, 17);
    if (continued)
        line += QStringLiteral("Continued");
    else
        line += Trim(GetDivisionTitle(account)) + QStringLiteral(" - ") + Trim(books_->GetAccountTitle(account));
    BKPrint::PrintLine(line);
    BKPrint::PrintLine(QString());
    QString heading = QStringLiteral(" Date");
    Column(heading, 8, QStringLiteral("Acct"));
    Column(heading, 13, QStringLiteral("Ref"));
    Column(heading, 18, QStringLiteral("Description"));
    Column(heading, 51, QStringLiteral("Debits"));
    Column(heading, 61, QStringLiteral("Credits"));
    Column(heading, 75, QStringLiteral("Total"));
    BKPrint::PrintLine(heading);
    lastWasInactive_ = false;
}

void TJournal::DetailLine(const QString &date, const QString &account, const QString &reference,
                          const QString &description, qint64 amount)
{
    if (BKPrint::IsNewPage(2)) {
        NewJournalPage();
        TitleLine(account, false);
    }
    if (yearLines_ && GetYear(date) != GetYear(lastDate_))
        BKPrint::PrintLine(QStringLiteral(" ") + GetFullYear(GetYear(YearToExternal(date))));
    QString line = reference == QLatin1String("YTD") ? YearToExternal(date) : FormatDate(date);
    Column(line, 8, Upper(account));
    Column(line, 13, reference);
    Column(line, 18, description);
    // A zero amount takes the credit branch, printing in that column without changing a sum.
    if (amount > 0) {
        periodDebits_ += amount;
        Column(line, 46, Right(AmountToPrint(amount), 11));
    } else {
        periodCredits_ += amount;
        Column(line, 57, Right(AmountToPrint(-amount), 11));
    }
    BKPrint::PrintLine(line);
    lastDate_ = date;
    lastWasInactive_ = false;
}

void TJournal::SubTotalLine(const QString &account, const QString &label)
{
    // TitleLine starts the page itself, since where one line does not fit its own six do not
    // either.
    if (BKPrint::IsNewPage(1))
        TitleLine(account, true);
    // For the month lines this is the running balance: earlier months in the year sums plus the
    // current one. Debits of 500.00 and credits of -200.00 give 300.00, shown as -300.00 for a
    // liability.
    qint64 total = yearDebits_ + periodDebits_ + yearCredits_ + periodCredits_;
    if (IsCreditNormal(account))
        total = -total;
    QString line = QString(17, QLatin1Char(' ')) + label + QStringLiteral(" Total  ") + QString(14, QChar(0x00B7));
    line = PadLine(line, 44) + QLatin1Char('$');
    Column(line, 46, Right(AmountToPrint(periodDebits_), 11));
    Column(line, 57, Right(AmountToPrint(-periodCredits_), 11));
    Column(line, 68, Right(AmountToPrint(total), 12));
    BKPrint::PrintLine(line);
    yearDebits_ += periodDebits_;
    yearCredits_ += periodCredits_;
    periodDebits_ = periodCredits_ = 0;
    lastWasInactive_ = false;
}

void TJournal::InactiveLine(const QString &account, const QString &date, qint64 balance)
{
    // Successive inactive accounts stand together; the blank line comes only before the first of a
    // group, and not at the start of a page.
    if (BKPrint::IsNewPage(1))
        NewJournalPage();
    else if (!lastWasInactive_)
        BKPrint::PrintLine(QString());
    if (IsCreditNormal(account))
        balance = -balance;
    BKPrint::PrintLine(QStringLiteral("Account  ") + Upper(account) + QStringLiteral("    Inactive Since ") +
                       YearToExternal(date) + QStringLiteral(" ") + QString(3, QChar(0x00B7)) +
                       QStringLiteral("  $") + Right(AmountToPrint(balance), 11));
    lastWasInactive_ = true;
}

void TJournal::Account(const QString &account)
{
    periodDebits_ = periodCredits_ = yearDebits_ = yearCredits_ = 0;
    qint64 opening = 0;
    QString openingDate;
    QString month;
    bool first = true;
    lastDate_ = QStringLiteral("99");
    for (int i = 0; i < books_->FormattedJournal.Count(); ++i) {
        // An entry with this account on both sides counts as a credit only.
        const bool credit = credits_.value(i) == account;
        if (!credit && debits_.value(i) != account)
            continue;
        qint64 amount = StrToAmount(GetFormattedAmount(i));
        if (amount == InvalidAmount)
            continue;
        if (credit)
            amount = -amount;
        const QString date = GetFormattedDate(i);
        const QString reference = GetFormattedReferenceCode(i);
        // To-date entries ahead of the first ordinary entry are added up into one opening balance;
        // a later one is printed like an ordinary entry.
        if (first && (reference == QLatin1String("YTD") || reference == QLatin1String("QTD"))) {
            opening += amount;
            openingDate = date;
            continue;
        }
        if (first) {
            first = false;
            TitleLine(account, false);
            month = GetMonth(date);
        }
        // The opening is printed only once an ordinary entry shows the account to be active. Its
        // own subtotal moves it into the year sums, so the first month's debits and credits leave
        // it out while the total includes it.
        if (!openingDate.isEmpty()) {
            DetailLine(openingDate, account, QStringLiteral("YTD"), QString(), opening);
            SubTotalLine(account, QStringLiteral("MTD"));
            month = GetMonth(date);
            opening = 0;
            openingDate.clear();
        }
        if (GetMonth(date) != month) {
            month = GetMonth(date);
            SubTotalLine(account, QStringLiteral("MTD"));
        }
        DetailLine(date, account, reference, GetFormattedDescription(i), amount);
    }
    // Still set here, the opening was never printed, so the account had no ordinary entry.
    if (!openingDate.isEmpty()) {
        InactiveLine(account, openingDate, opening);
        return;
    }
    if (first)
        return;   // the account has no entry of its own
    SubTotalLine(account, QStringLiteral("MTD"));
    // The year sums become the period sums and are then cleared, so SubTotalLine prints them as
    // the year's debits and credits and does not count them twice in the total.
    periodDebits_ = yearDebits_;
    periodCredits_ = yearCredits_;
    yearDebits_ = yearCredits_ = 0;
    SubTotalLine(account, QStringLiteral("YTD"));
}

void TJournal::Run()
{
    if (!books_->UniqueAccountCodes.IsEmpty())
        NewJournalPage();
    int highest = 0;
    int lowest = 99;
    for (int i = 0; i < books_->FormattedJournal.Count(); ++i) {
        bool ok = false;
        const int year = GetYear(GetFormattedDate(i)).toInt(&ok);
        if (!ok)
            continue;
        highest = std::max(highest, year);
        lowest = std::min(lowest, year);
    }
    // Years 23 to 25 differ by 2 and get year lines, 24 and 25 do not. Without a readable date the
    // difference is 0 - 99, so none are printed.
    yearLines_ = highest - lowest >= 2;
    debits_.clear();
    credits_.clear();
    for (int i = 0; i < books_->FormattedJournal.Count(); ++i) {
        debits_ << GetFormattedDebitAccountCode(i);
        credits_ << GetFormattedCreditAccountCode(i);
    }
    for (int i = 2; i < books_->UniqueAccountCodes.Count(); ++i)
        Account(books_->UniqueAccountCodes[i]);
}

} // namespace

QString FormatDate(const QString &Date)
{
    const int month = GetMonth(Date).toInt();
    // A month that is no number reads as 0 and is caught here too; MonthNames must not be indexed
    // with it.
    if (month < 1 || month > 12)
        return GetDay(Date);
    return MonthNames[size_t(month - 1)] + QLatin1Char(' ') + GetDay(Date);
}

bool PrintJournal(const QString &Target, bool ToFile)
{
    // TJournal uses the books object without a test of its own, so this one has to come first.
    if (!BooksCtl())
        return false;
    BKPrint::PrintOpen(Target, ToFile);
    BKPrint::PrintTitle(Trim(BooksCtl()->FTitle));
    TJournal().Run();
    return BKPrint::PrintClose();
}

} // namespace BKJrnl
