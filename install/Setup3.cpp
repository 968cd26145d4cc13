#include "install/Setup3.h"

#include "engine/BibleFil.h"

namespace Setup3 {

bool IsInstallModule(const QString &Name)
{
    const bool language = Name.size() == 7 && Name.startsWith(QLatin1String("lang"), Qt::CaseInsensitive);
    const bool install = language || Name.startsWith(QLatin1String("beta"), Qt::CaseInsensitive) ||
                         Name.compare(QLatin1String("common"), Qt::CaseInsensitive) == 0;
    return install && BibleFil::ValidateModuleAbr(Name);
}

} // namespace Setup3
