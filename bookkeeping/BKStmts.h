#pragma once
// Financial statements (unit BKStmts): the balance sheet, the income
// statement (with the budget beside the year-to-date figures when the
// fiscal year has a budget file) and a summary per division when the income
// entries use more than one. The account table's layout lines drive it:
// headings, account lines, subtotals and blank lines in file order.
//
// Columns (from 1): code 2-6, title 7-38, amounts right-aligned in 39-52,
// 53-66 and 67-80.
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>

namespace BKStmts {

// The year's result in cents: debits minus credits of the extracted entries
// on revenue and expense accounts ("r", "e"); a profit is negative.
qint64 ComputeProfit();

// Prints the statements of the extracted entries to Target (a file or
// "PRN"); false when the report could not be written.
bool PrintStatement(const QString &Target, bool ToFile);

// Sums of one account's entries (Division "*" for all), the quarter figure
// replaced by the budget for revenue and expenses when Budget is not empty;
// false when the line is not to be printed.
bool ComputeReportTotals(const QString &Account, const QString &Division, qint64 &MTD, qint64 &QTD, qint64 &YTD,
                         const QStringList &Budget);
// The budget of the accounts From..To to the current month: the annual
// figure pro rata when the header holds "YTD" (not "Prev. YTD"), else the
// month's own column. A figure that is no number makes it YTD.
void GetBudgetTotals(const QString &From, const QString &To, qint64 &Budget, qint64 YTD, const QStringList &BudgetList);
// Adds Amount to the totals of Level and above, returns the total of Level
// and clears the totals of Level and below.
qint64 AdjustTotals(int Level, std::array<qint64, 10> &Totals, qint64 Amount);
// "1234.56 ", "$1234.56 ", "(12.00)", "($12.00)"; liabilities and revenue
// with the sign reversed.
QString FormatAmount(const QString &Code, bool Dollar, qint64 Amount);

} // namespace BKStmts
