/*
 * Holds the single shared instance of each of three hook sets.
 */
#include "textwin/ui/MdiChildHooks.h"

namespace MdiChildHooks {

TPaneHooks Pane;
TDisplayHooks Display;
TArrangeHooks Arrange;

} // namespace MdiChildHooks
