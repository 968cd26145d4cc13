#pragma once
// Downloaded bank statements (unit BkINet): the marker lines the import
// writes around the entries it adds to a books file.
#include <QString>

namespace BkINet {

// True when Line holds "* InternetStart " or "* InternetEnd ".
bool IsInternetHeader(const QString &Line);

} // namespace BkINet
