#include "notes/BasicEdHooks.h"

namespace BasicEd {

TBasicEdHooks EditorHooks;

} // namespace BasicEd
