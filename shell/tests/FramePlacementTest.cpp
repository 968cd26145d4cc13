// The main window's frame kept on the work area: a window given the whole
// work area as its inner area has its title bar above the screen.
#include "shell/FramePlacement.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(FramePlacementTest, TheFrameIsBroughtOntoTheWorkArea)
{
    const QRect work(0, 0, 1280, 1000); // a panel takes the screen's bottom
    // A title bar of 30 pixels and borders of 4 around the inner area.
    const auto frameOf = [](const QRect &inner) { return inner.adjusted(-4, -30, 4, 4); };
    const struct {
        const char *what;
        QRect inner;
        QRect fitted;
    } cases[] = {
        {"the whole work area: moved down and shortened", work, QRect(0, 30, 1280, 966)},
        {"a window that fits stays", QRect(100, 100, 800, 600), QRect(100, 100, 800, 600)},
        {"a frame touching the top stays", QRect(4, 30, 1272, 966), QRect(4, 30, 1272, 966)},
        {"above the screen: moved down, its size kept", QRect(200, 10, 800, 600), QRect(200, 30, 800, 600)},
        {"past the right edge only: left as the user put it", QRect(900, 100, 800, 600), QRect(900, 100, 800, 600)},
        {"too tall: shortened to the area", QRect(100, 0, 600, 2000), QRect(100, 30, 600, 966)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QRect fitted = FramePlacement::FrameFittedGeometry(c.inner, frameOf(c.inner), work);
        EXPECT_EQ(fitted, c.fitted);
        EXPECT_GE(frameOf(fitted).top(), work.top()) << "the title bar can be reached";
        EXPECT_LE(frameOf(fitted).bottom(), std::max(work.bottom(), frameOf(c.inner).bottom()));
    }
}

TEST(FramePlacementTest, NothingMovesWhileTheFrameIsUnknown)
{
    const QRect work(0, 0, 1280, 1000), inner(0, 0, 1280, 1000);
    EXPECT_EQ(FramePlacement::FrameFittedGeometry(inner, inner, work), inner) << "no frame yet";
    EXPECT_EQ(FramePlacement::FrameFittedGeometry(inner, inner.adjusted(-4, -30, 4, 4), QRect()), inner)
        << "no work area";
    // Borders larger than the area leave nothing inside: left as it is.
    EXPECT_EQ(FramePlacement::FrameFittedGeometry(QRect(0, 0, 50, 50), QRect(-500, -500, 1050, 1050), QRect(0, 0, 100, 100)),
              QRect(0, 0, 50, 50));
}

} // namespace
