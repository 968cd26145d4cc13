/*
 * Stands in for the disabled formatting step: the call just answers false.
 */
#include "compiler/KyvFmtCd.h"

namespace KyvFmtCd {

bool KyvFormat()
{
    return false;
}

} // namespace KyvFmtCd
