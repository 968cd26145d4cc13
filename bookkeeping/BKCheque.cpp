#include "bookkeeping/BKCheque.h"

#include "platform/StringList.h"

namespace BKCheque {

int FindVendor(const QString &Key, const TStringList &Vendors)
{
    for (int i = 0; i < Vendors.Count(); ++i)
        if (Vendors[i] == Key)
            return i + 1;
    return -1;
}

} // namespace BKCheque
