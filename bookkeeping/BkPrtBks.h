#pragma once
// The listing of a month's book entries as typed (unit BkPrtBks): each line
// numbered from 0, its date, account, amount, reference and description in
// columns; the balance lines a roll forward writes (references "BTD",
// "MTD", "QTD", "YTD") are left out.
#include <QString>

namespace BkPrtBks {

// Lists the books file of the open month to Target; false when the file
// cannot be read or the report not written.
bool PrintBooks(const QString &Target, bool ToFile);
void PrintBooksNewPage();
// The columns of one entry line as the listing prints it (without its
// number); empty for a balance line.
QString FormatEntry(const QString &Line);

} // namespace BkPrtBks
