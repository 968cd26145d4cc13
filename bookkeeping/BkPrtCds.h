#pragma once
// The listing of the account table (unit BkPrtCds): the divisions the
// extracted entries use, then the accounts in two columns, assets beside
// liabilities and expenses beside revenue.
#include <QString>

namespace BkPrtCds {

// Lists divisions and accounts to Target; false when the report was not
// written.
bool PrintAccountCodes(const QString &Target, bool ToFile);
// True when a code of the last extraction has the division digit.
bool IsDivisionUsed(int Division);
// Prints the accounts of two types side by side. For expenses and revenue a
// left column longer than the page's rest is balanced into the right one
// when both then end on the page.
void ListAccounts(QChar LeftType, QChar RightType);

} // namespace BkPrtCds
