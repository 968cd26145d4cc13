// A text window's resizing: the sizes it leaves for the default and the
// four-pane layouts, the windows tiled again after it, and the window's own
// maximise and restore.
#include "textwin/tests/MdiTestHost.h"

#include "core/NeighbourServices.h"
#include "textwin/ui/MdicformLayout.h"
#include "textwin/ui/Tiling.h"

namespace MdicformLayoutTestUnit {


// Resizes passage and notes windows by their frames and checks which sizes the host remembers. The
// host's MdiWinState picks the layout, and with it the fields a resize may change: DefaultHeight,
// or the KyvStyle sizes. The child area is fixed at 800 by 600, so the expected numbers follow
// from it by subtraction. ResizeTo handles pending events before it returns, so a test can read
// the host's fields straight after it.
class MdicformLayoutTest : public MdiFixture {
protected:
    void SetUp() override
    {
        MdiFixture::SetUp();
        host->EnvLoaded = true;
        // The hook reads area at the time of the call, so expectations worked out from area agree
        // with what the layout code is told.
        Services::TextWindowQueries.GetWindowChildSize.Set([this](const QString &) { return area; });
    }

    // Resizes the window as the user does, by its frame; sizes are outer
    // sizes, the title bar and borders included.
    static void ResizeTo(TMdiChild *child, int width, int height)
    {
        Tiling::SetOuterSize(child->Frame(), QSize(width, height));
        QCoreApplication::processEvents();
    }

    WinSys::TWindow area{0, 0, 800, 600};
};

TEST_P(MdicformLayoutTest, TheDefaultLayoutRemembersTheHeightTheUserGaveABibleOrNotesWindow)
{
    host->MdiWinState = wsDefault;
    TMdiChild *passage = Make(ctVSN, 1);
    ResizeTo(passage, 700, area.H / 2);
    EXPECT_EQ(Tiling::OuterGeometry(passage->Frame()).height(), area.H / 2);
    EXPECT_EQ(host->DefaultHeight, area.H / 2) << "a Bible window's height is the default height";
    EXPECT_EQ(Tiling::OuterGeometry(passage->Frame()).width(), Tiling::GetWindowChildSize(QStringLiteral("test")).W)
        << "the windows are tiled again: the passage spans the child area";

    TMdiChild *notes = Make(ctNTS, 1, NTS, 0);
    // The height kept is the remainder here: 600 - 200 = 400, where the passage's own 300 was
    // taken as it stood.
    ResizeTo(notes, 700, 200);
    EXPECT_EQ(host->DefaultHeight, area.H - 200) << "a notes window leaves the rest to the Bible windows";

    const int height = host->DefaultHeight;
    ResizeTo(passage, 700, area.H);
    EXPECT_EQ(host->DefaultHeight, height) << "a window as tall as the area is not remembered";
}

TEST_P(MdicformLayoutTest, OtherLayoutsLeaveTheDefaultHeightAlone)
{
    for (TWinState state : {wsCustomCascade, wsKyvStyle}) {
        host->MdiWinState = state;
        host->DefaultHeight = 123;
        TMdiChild *passage = Make(ctVSN, 1);
        // 250 and the remainder 350 both differ from 123, so a height stored by either rule of the
        // default layout would show.
        ResizeTo(passage, 500, 250);
        EXPECT_EQ(host->DefaultHeight, 123) << int(state);
    }
}

TEST_P(MdicformLayoutTest, TheFourPaneLayoutRemembersItsPaneSizes)
{
    host->MdiWinState = wsKyvStyle;
    // 77 equals neither the passage's height of 300 nor a remainder, so any write to the field
    // would be noticed.
    host->KyvStyleHeight = 77;
    TMdiChild *passage = Make(ctVSN, 1);
    ResizeTo(passage, 500, 300);
    EXPECT_EQ(host->KyvStyleWidth, area.W - 500) << "the panes beside the passage";
    EXPECT_EQ(host->KyvStyleHeight, 77) << "without a notes window the height stays";

    TMdiChild *notes = Make(ctNTS, 1, NTS, 0);
    ResizeTo(notes, 300, 250);
    EXPECT_EQ(host->KyvStyleHeight, area.H - 250);
    EXPECT_EQ(host->KyvStyleNoteWidth, 300) << "a note set keeps its own width";

    // The passage gives its height directly, 310, while the notes window gave a remainder, 600 -
    // 250 = 350. The width is a remainder again: 800 - 450 = 350.
    ResizeTo(passage, 450, 310);
    EXPECT_EQ(host->KyvStyleHeight, 310) << "with a notes window the passage sets the height";
    EXPECT_EQ(host->KyvStyleWidth, area.W - 450);
}

TEST_P(MdicformLayoutTest, MaximiseFillsTheChildAreaAndRestoreGoesBack)
{
    TMdiChild *passage = Make(ctVSN, 1);
    passage->Frame()->setGeometry(20, 30, 400, 300);
    // Read back from the frame, so that the restore is compared with the geometry the window
    // really had.
    const QRect before = passage->Frame()->geometry();
    MdicformLayout::PopMenuMaximizeRestoreClick(passage);
    EXPECT_TRUE(passage->WindowMaximized);
    // The decorated window, title bar included, fills the area: the title
    // bar does not cover what lies above it.
    EXPECT_EQ(passage->Frame()->frameGeometry(), QRect(area.L, area.T, area.W, area.H));
    // The same command toggles: WindowMaximized, set by the first call, makes this one restore.
    MdicformLayout::PopMenuMaximizeRestoreClick(passage);
    EXPECT_FALSE(passage->WindowMaximized);
    EXPECT_EQ(passage->Frame()->geometry(), before);
}

INSTANTIATE_TEST_SUITE_P(Modes, MdicformLayoutTest, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "Mdi" : "Plain"; });

} // namespace MdicformLayoutTestUnit
