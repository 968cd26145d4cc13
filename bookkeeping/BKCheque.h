#pragma once
// Cheques (unit BKCheque): the vendor file "Vendor.Ctl". A vendor begins
// with a line whose first character is "#" (its key, as an entry's pay-to
// names it) and goes on with its address lines, the payee's name first, up
// to the next "#" line.
#include <QString>

class TStringList;

namespace BKCheque {

// The index of the line after the first line equal to Key; -1 when none.
int FindVendor(const QString &Key, const TStringList &Vendors);

} // namespace BKCheque
