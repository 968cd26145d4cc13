#include "textwin/ui/MdiChildHooks.h"

#include "textwin/ui/MdiCTL.h"
#include "textwin/ui/Mdicform.h"

namespace MdiChildHooks {

TPaneHooks Pane;
TDisplayHooks Display;
TArrangeHooks Arrange;

TArrangeHooks::TArrangeHooks()
    : ChildBringToFront("Tiling.ChildBringToFront", [](TMdiChild *child, const QString &trail) {
          if (!child)
              return;
          MdiCTL::SetChildActive(child, trail + QStringLiteral("/Tiling.ChildBringToFront"));
          child->Frame()->raise();
      })
{
}

} // namespace MdiChildHooks
