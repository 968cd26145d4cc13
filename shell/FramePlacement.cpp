#include "shell/FramePlacement.h"

namespace FramePlacement {

QRect FrameFittedGeometry(const QRect &Inner, const QRect &Frame, const QRect &Work)
{
    if (Work.isEmpty() || Frame.isEmpty() || Inner.isEmpty() || !Frame.contains(Inner) || Frame.top() >= Work.top())
        return Inner;
    // Only the title bar is out of reach: the window comes down onto the
    // area and, where it then reaches past the bottom, gets shorter. A window
    // the user pushed partly past a side stays where it is.
    QRect inner = Inner.translated(0, Work.top() - Frame.top());
    const int bottom = Frame.bottom() - Inner.bottom();
    const int overflow = inner.bottom() + bottom - Work.bottom();
    if (overflow > 0) {
        if (inner.height() - overflow < 1)
            return Inner;
        inner.setBottom(inner.bottom() - overflow);
    }
    return inner;
}

} // namespace FramePlacement
