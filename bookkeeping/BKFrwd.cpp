/*
 * Carries a month's balances forward into the books of a later month and, at the year end, writes
 * the budget figures of the year as well. GetForwardingDate picks the month to write to, from the
 * books' own period and the latest entry. ForwardBookEntries then adds up the journal account by
 * account, lets WriteAccount turn each balance into an entry line, and puts these lines ahead of
 * what the target book already held. The work rests on the extracted journal in BooksCtl, which
 * must be filled beforehand. YearEndWithoutEarlierMonths only supplies a question; asking it is up
 * to the caller.
 */
#include "bookkeeping/BKFrwd.h"

#include "bookkeeping/BKStmts.h"
#include "bookkeeping/BkFil.h"
#include "bookkeeping/BkMerge.h"
#include "bookkeeping/BkRtns.h"
#include "bookkeeping/BkSave.h"
#include "core/StrngLstFiles.h"

#include <QFileInfo>

#include <algorithm>
#include <array>

using namespace BkRtns;

namespace BKFrwd {

namespace {

QString TwoDigits(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

// Month and year one month on; the year keeps two digits.
void Advance(QString &year, int &month)
{
    if (++month > 12) {
        month = 1;
        year = IncrementString(year);
    }
}

} // namespace

// The day is dropped: "020115" gives "020201", and "021215" rolls over to "030101".
QString GetNextMonthsDate(const QString &Date)
{
    QString year = GetYear(Date);
    int month = GetMonth(Date).toInt();
    Advance(year, month);
    return year + TwoDigits(month) + QStringLiteral("01");
}

// Within the year this is simply the next month. From the year-end month it is the first following
// month that already has a book file: with a year end of 12 and no books before March, "021231"
// gives "030301". When none is found the next month stands.
QString GetForwardDate(const QString &Date)
{
    const QString result = GetNextMonthsDate(Date);
    const TBooksCtl *books = BooksCtl();
    const QString yearEnd = books ? books->FYearEndMonth : QStringLiteral("12");
    if (GetMonth(Date) != yearEnd)
        return result;
    QString year = GetYear(Date);
    int month = GetMonth(Date).toInt();
    for (int tries = 0; tries < 12; ++tries) {
        Advance(year, month);
        if (QFileInfo::exists(GetBookName(year, TwoDigits(month))))
            return year + TwoDigits(month) + QStringLiteral("01");
        // The next year-end month is the last one tried.
        if (TwoDigits(month) == yearEnd)
            break;
    }
    return result;
}

} // namespace BKFrwd

namespace BKFrwd {

namespace {

bool IsIncomeStatementType(const QString &type)
{
    return type == QLatin1String("e") || type == QLatin1String("r");
}

// The external date of the first day of an internal date's month.
QString FirstOfMonthExternal(const QString &InternalDate)
{
    return SetDay(QStringLiteral("01"), YearToExternal(InternalDate));
}

} // namespace

QString GetForwardingDate()
{
    const TBooksCtl *books = BooksCtl();
    QString latest;
    for (int i = 0; books && i < books->FormattedJournal.Count(); ++i)
        latest = qMax(latest, GetFormattedDate(i));
    const QString period = books ? books->NumericYear + books->NumericMonth + QStringLiteral("01") : QString();
    QString date = period;
    if (!latest.isEmpty()) {
        const QString entryMonth = FirstOfMonthExternal(latest);
        // Entries can move the date later than the books' period but not before it. Both sides are
        // compared in the internal form, the one in which the latest date was picked.
        if (YearToInternal(entryMonth) > YearToInternal(period))
            date = entryMonth;
    }
    return GetForwardDate(date);
}

// A positive amount is a debit and a negative one a credit; the line shows the magnitude. For
// -12050 it writes a "c" line of 120.50 and raises Total by 12050. Amount is set to zero once
// written, and a zero amount writes no line.
void WriteAccount(const QString &Date, const QString &Account, const QString &Reference, qint64 &Amount,
                  qint64 &Total, TStringList &List)
{
    if (Amount == 0)
        return;
    const qint64 magnitude = Amount < 0 ? -Amount : Amount;
    List.Add(YearToExternal(Date) + QLatin1Char(' ') + (Amount > 0 ? QLatin1Char('d') : QLatin1Char('c')) + Account +
             PadLeft(AmountToPrint(magnitude), 12) + QLatin1Char(' ') + Reference);
    Total += magnitude;
    Amount = 0;
}

// An empty result means there is nothing to ask: no budget is due, the month is the first of its
// year, or some entry already carries a to-date reference.
QString YearEndWithoutEarlierMonths()
{
    const TBooksCtl *books = BooksCtl();
    if (!books || GetBudgetNameNext(books->Year, books->Month).isEmpty() ||
        GetMonthOfYear(books->NumericMonth) <= 1)
        return QString();
    const int entries = books->FormattedJournal.Count();
    for (int i = 0; i < entries; ++i)
        if (IsToDateReferenceCode(GetFormattedReferenceCode(i)))
            return QString();
    return QStringLiteral("The books of ") + books->Month + QLatin1Char(' ') + books->Year +
           QStringLiteral(" hold no balances brought forward: the earlier months of the year were never rolled "
                          "forward. The balances carried and next year's budget would hold this month alone. "
                          "Roll forward all the same?");
}

bool ForwardBookEntries()
{
    TBooksCtl *books = BooksCtl();
    if (!books)
        return false;
    const QString forwardDate = GetForwardingDate();
    const QString target = GetBookName(GetYear(forwardDate), GetMonth(forwardDate));
    const QString budgetTarget = GetBudgetNameNext(books->Year, books->Month);
    // A budget file name exists only at the year end, so its presence serves as the test.
    const bool yearEnd = !budgetTarget.isEmpty();

    TStringList previous;
    if (QFileInfo(target).isFile())
        StrngLst::LoadFromFile(previous, target);
    QString blockDate;
    // Balances of an earlier roll forward are taken out of the target first; otherwise running it
    // twice would leave them in the books twice. What remains is added again below the new block.
    BkMerge::PurgeEntries(previous, QStringLiteral("BTD"), blockDate);
    BkMerge::AddDateToFirstEntry(previous, blockDate);

    TStringList budget;
    budget.Add(QStringLiteral("Prev. YTD"));
    QStringList accounts = books->UniqueAccountCodes.ToQStringList();
    // The year-end profit is posted while the loop stands on an account of major code l64; without
    // such a row it would be posted nowhere.
    const bool hasRetained = std::any_of(accounts.cbegin(), accounts.cend(),
                                         [](const QString &row) { return row.contains(QLatin1String("l640")); });
    if (!hasRetained)
        accounts << QStringLiteral("l640");

    TStringList forward;
    qint64 total = 0;
    QString latestRead;
    const int entries = books->FormattedJournal.Count();
    for (int a = 2; a < accounts.size(); ++a) {
        const QString account = accounts[a];
        const QString type = BkFil::GetAccountType(account);
        qint64 quarter = 0, earlier = 0;
        QString quarterDate, earlierDate, lastDate;
        std::array<qint64, 12> months{};
        for (int i = 0; i < entries; ++i) {
            qint64 amount = StrToAmount(GetFormattedAmount(i));
            // A debit keeps its sign, a credit is negated, and an entry on neither side is
            // skipped.
            if (GetFormattedDebitAccountCode(i) == account) {
            } else if (GetFormattedCreditAccountCode(i) == account) {
                amount = -amount;
            } else {
                continue;
            }
            if (amount == 0)
                continue;
            const QString date = GetFormattedDate(i);
            lastDate = qMax(lastDate, date);
            latestRead = qMax(latestRead, date);
            if (IsCurrentQuarter(date)) {
                quarter += amount;
                quarterDate = date;
            } else {
                earlier += amount;
                earlierDate = date;
            }
            if (IsIncomeStatementType(type) && IsCurrentYear(date)) {
                const int m = GetMonthOfYear(GetMonth(date));
                // Each amount counts from its own month to the twelfth, so the figures are running
                // totals: 100 in month 3 and 50 in month 5 give 0, 0, 100, 100, 150 and so on. A
                // month outside 1 to 12 adds nothing.
                for (int k = m; k >= 1 && k <= 12; ++k)
                    months[k - 1] += amount;
            }
        }
        // Accounts of these types carry one balance without a quarter of its own, so the quarter
        // is folded in and no QTD line follows. The date moves to the latest entry when the
        // quarter had any.
        if (type == QLatin1String("a") || type == QLatin1String("l")) {
            earlier += quarter;
            quarter = 0;
            if (!quarterDate.isEmpty())
                earlierDate = lastDate;
        }
        if (yearEnd) {
            // Income and expense figures go to the budget and are then cleared, so WriteAccount
            // writes no line for them and the new year starts from zero.
            if (IsIncomeStatementType(type)) {
                QString line = account;
                for (const qint64 figure : months)
                    line += QLatin1Char(' ') + AmountToPrint(figure);
                budget.Add(line);
                earlier = 0;
                quarter = 0;
            }
            if (BkFil::GetMajorCode(account) == QLatin1String("l64")) {
                earlier += BKStmts::ComputeProfit();
                // An account without entries has no date of its own and takes the latest one read
                // so far. For the l640 row appended above, which comes last, that covers the
                // accounts before it.
                if (earlierDate.isEmpty())
                    earlierDate = latestRead;
            }
        }
        WriteAccount(earlierDate, account, QStringLiteral("YTD"), earlier, total, forward);
        WriteAccount(quarterDate, account, QStringLiteral("QTD"), quarter, total, forward);
    }
    // Closes the block with the sum of the magnitudes written, debits and credits together. It
    // must stand between the new balances and the older entries.
    forward.Add(forwardDate + QLatin1Char(' ') + PadLine(QStringLiteral("aa"), 5) + PadLeft(AmountToPrint(total), 12) +
                QStringLiteral(" BTD -END-"));
    forward.AddStrings(previous);
    // At the year end the balances and next year's budget are one set.
    if (!yearEnd)
        return BkSave::SaveTogether({{&forward, target}});
    return BkSave::SaveTogether({{&forward, target}, {&budget, budgetTarget}});
}

} // namespace BKFrwd
