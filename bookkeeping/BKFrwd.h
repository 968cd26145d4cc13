#pragma once
// Roll forward (unit BKFrwd): the months that follow a period. A period at
// the fiscal year end is followed by the first later month whose books
// exist, since a client may start the new year's books late.
#include <QString>
#include <QtGlobal>

class TStringList;

namespace BKFrwd {

// Date ("yymmdd", external) with day "01" and the next month; December
// goes to January of the next year.
QString GetNextMonthsDate(const QString &Date);
// The first day of the month after Date; at the year-end month, the first
// later month (up to the next year end) whose books file exists, else the
// month after Date.
QString GetForwardDate(const QString &Date);
// The first day of the month that receives the balances: the month after the
// later of the selected period and the month of the latest entry.
QString GetForwardingDate();
// Appends the single-sided balance entry of Amount (Date internal, written
// in its external form) ("d" for a debit, "c" for
// a credit), adds its absolute value to Total and clears Amount; nothing
// for a zero amount.
void WriteAccount(const QString &Date, const QString &Account, const QString &Reference, qint64 &Amount,
                  qint64 &Total, TStringList &List);
// Writes the balances of the extracted entries at the top of the next
// month's books, in place of an earlier brought-forward block; at the year
// end the revenue and expense accounts become next year's budget instead
// and the year's result goes to retained earnings ("l640"). False when a
// file could not be written.
bool ForwardBookEntries();
// At the fiscal year end, when the extracted books hold no balance brought
// forward (no entry with a to-date reference) although the month is not the
// year's first: the year's earlier months were never rolled forward, and
// the balances and next year's budget would hold this month alone. The
// warning that says so; empty otherwise.
QString YearEndWithoutEarlierMonths();

} // namespace BKFrwd
