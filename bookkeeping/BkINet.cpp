#include "bookkeeping/BkINet.h"

namespace BkINet {

bool IsInternetHeader(const QString &Line)
{
    return Line.contains(QLatin1String("* InternetStart ")) || Line.contains(QLatin1String("* InternetEnd "));
}

} // namespace BkINet
