#include "notes/AutoFmtHooks.h"

namespace AutoFmt {

TAutoFmtHooks AutoFmtHooks;

} // namespace AutoFmt
