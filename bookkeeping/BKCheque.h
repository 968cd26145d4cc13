#pragma once
// Cheques (unit BKCheque): the cheques of the month's entries paid from the
// bank account, printed one job each, and the vendor file "Vendor.Ctl". A
// vendor begins with a line whose first character is "#" (its key, as an
// entry's pay-to names it) and goes on with its address lines, the payee's
// name first, up to the next "#" line.
//
// A cheque prints its amount in words, which reach up to 99,999.99 dollars;
// a larger cheque has no words and is refused by the cheque form.
#include <QString>
#include <QStringList>

class TStringList;

namespace BKCheque {

// The index of the line after the first line equal to Key; -1 when none.
int FindVendor(const QString &Key, const TStringList &Vendors);

// "$1234.56" gives "One Thousand Two Hundred Thirty-Four Dollars and 56
// Cents."; empty from 100,000 dollars on and for a text that is no amount.
QString ConvertAmountToWords(const QString &Amount);
// A whole number below 100,000,000 in words; 0 gives "".
QString ConvertDollarsToWords(qint64 Dollars);

// The cheque format: the new one prints dates as digits ("20020115"), the
// older one in words ("Jan 15, 2002"). The older one holds until the first
// print chooses.
void SetNewChequeFormat(bool NewFormat);
bool NewChequeFormat();
QString FormatDateForCheque(const QString &ExternalDate);

// The payee lines of a pay-to text: the text itself, or the address of the
// vendor it names ("#key"). False, with a line saying why, when the vendor
// file or the vendor is missing.
bool LookUpVendorAddress(const QString &PayTo, QStringList &Lines);
// One cheque as one print job on the printer; false when it did not print.
bool PrintChequeDetail(const QString &ChequeNumber, const QString &Date, const QStringList &AddressLines,
                       const QString &Amount, const QString &Memo);
void PrintChequeLine(int BlankLines, int Indent, const QString &Text);
// The vendor file as a list sorted by payee, on the books control object's
// report target; false when nothing was written.
bool PrintVendors(const QString &FileName, const QString &Target, bool ToFile);

} // namespace BKCheque
