#pragma once
// Roll forward (unit BKFrwd): the months that follow a period. A period at
// the fiscal year end is followed by the first later month whose books
// exist, since a client may start the new year's books late.
#include <QString>

namespace BKFrwd {

// Date ("yymmdd", external) with day "01" and the next month; December
// goes to January of the next year.
QString GetNextMonthsDate(const QString &Date);
// The first day of the month after Date; at the year-end month, the first
// later month (up to the next year end) whose books file exists, else the
// month after Date.
QString GetForwardDate(const QString &Date);

} // namespace BKFrwd
