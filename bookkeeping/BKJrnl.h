#pragma once
// The journal (unit BKJrnl): for every account the extracted entries touch,
// its entries in date order with month ("MTD") and year ("YTD") subtotals,
// the opening balance brought forward by "YTD"/"QTD" entries, and a line for
// an account that had nothing but its opening balance.
//
// Columns (from 1): date 1, account 8, reference 13, description 18,
// debits 46-56, credits 57-67, balance 68-79. Liability and revenue
// accounts show their totals with the sign reversed (credits positive).
#include <QString>

namespace BKJrnl {

// Prints the journal of the books control object's FormattedJournal to
// Target (a file, or "PRN"); false when the report could not be written.
bool PrintJournal(const QString &Target, bool ToFile);
// "Jan 15" of a six-digit date.
QString FormatDate(const QString &Date);

} // namespace BKJrnl
