// Scrolling and slice reload: margins, the reload message when scrolling down
// and up, the short-slice message, the two scroll bars.
#include "textwin/tests/RichBoxFixture.h"

#include <QScrollBar>
#include <QStyle>

namespace RichBoxScrollTestUnit {

using namespace WinSys;

namespace {

// Verses Base..Base+Count-1 of a slice, one paragraph each.
QStringList Slice(int base, int count)
{
    QStringList paragraphs;
    for (int v = base; v < base + count; ++v)
        paragraphs << QStringLiteral("\\li360\\fi-360 Verse %1 with enough words to need a second line\\par ").arg(v);
    return paragraphs;
}

class RichBoxScrollTest : public RichBoxTest
{
protected:
    // A slice of Count verses from Base, owned by the window (not fully loaded).
    void LoadSlice(int base, int count)
    {
        box->HookRichBoxReload("test");
        Show(Slice(base, count));
        box->SetThreshHold(owner.get(), base, base + count - 1, 1);
        sliceBase = base;
    }

    // The owner's answer to a reload: the slice moves by Step verses.
    void ReloadOnRequest(int step)
    {
        owner->OnReload = [this, step](const TOwnerWindow::TMessage &m) {
            const int base = m.WParam == sdScrollDown ? sliceBase + step : sliceBase - step;
            LoadSlice(base, 120);
        };
    }

    int sliceBase = 0;
};

} // namespace

TEST_F(RichBoxScrollTest, ReloadMessageAtTheMarginLines)
{
    LoadSlice(1000, 120);
    ASSERT_EQ(box->LinesInRichBox(), 240);   // two lines per verse
    const int last = box->LinesInRichBox() - 1;
    box->SetReloadLimits(20);
    owner->Messages.clear();

    // Going up: line 20 asks for text above, line 21 does not.
    EXPECT_FALSE(box->CheckThreshHold("test", 21, sdScrollUp));
    EXPECT_EQ(owner->Count(CM_RichBoxReloadThreshhold), 0);
    EXPECT_FALSE(box->CheckThreshHold("test", 20, sdScrollUp));   // the owner did not reload
    ASSERT_EQ(owner->Count(CM_RichBoxReloadThreshhold), 1);
    EXPECT_EQ(owner->Last(CM_RichBoxReloadThreshhold)->WParam, sdScrollUp);
    EXPECT_EQ(owner->Last(CM_RichBoxReloadThreshhold)->LParam, box->LineControlToExternalParagraphNo(20));
    EXPECT_EQ(box->LineControlToExternalParagraphNo(20), 1000 + 10);   // two lines per verse

    // Going down: the mirror image at the other end.
    owner->Messages.clear();
    box->SetReloadLimits(20);
    EXPECT_FALSE(box->CheckThreshHold("test", last - 21, sdScrollDown));
    EXPECT_EQ(owner->Count(CM_RichBoxReloadThreshhold), 0);
    box->CheckThreshHold("test", last - 20, sdScrollDown);
    ASSERT_EQ(owner->Count(CM_RichBoxReloadThreshhold), 1);
    EXPECT_EQ(owner->Last(CM_RichBoxReloadThreshhold)->WParam, sdScrollDown);
    EXPECT_EQ(owner->Last(CM_RichBoxReloadThreshhold)->LParam, box->LineControlToExternalParagraphNo(last - 20));
}

TEST_F(RichBoxScrollTest, ScrollingDownReloadsAtTheReloadLineAndKeepsThePlace)
{
    LoadSlice(1000, 120);
    ASSERT_TRUE(box->IsScrollBarActive());
    ReloadOnRequest(60);
    owner->Messages.clear();
    const int lines = box->LinesInRichBox();
    const int onLast = box->LinesOnLastScreen();
    int external = 0, offset = 0;
    for (int step = 0; step < 2 * lines && owner->Count(CM_RichBoxReloadThreshhold) == 0; ++step) {
        box->LineControlToExternalParagraphAndLineNumberOffset(box->GetFirstVisibleLineNumber(), external, offset);
        box->ScrollBarScroll(scLineDown, 0);
    }
    ASSERT_EQ(owner->Count(CM_RichBoxReloadThreshhold), 1);
    const TOwnerWindow::TMessage &reload = *owner->Last(CM_RichBoxReloadThreshhold);
    EXPECT_EQ(reload.WParam, sdScrollDown);
    // Sent for the line about to be shown: the first line of the last screen.
    EXPECT_EQ(reload.LParam, 1000 + (lines - onLast) / 2);
    // The new slice shows the line after the one that was first on screen.
    EXPECT_EQ(box->GetBaseParagraphNo(), 1060);
    EXPECT_EQ(box->GetFirstVisibleLineNumber(),
              box->ExternalParagraphAndLineNumberOffsetToLineControlPtr(external, offset) + 1);
    EXPECT_TRUE(box->IsTextBoxLoaded());
    EXPECT_GE(owner->Count(CM_RichBoxUpdateTitle), 1);
}

TEST_F(RichBoxScrollTest, ScrollingUpReloadsAboveTheFirstLine)
{
    LoadSlice(1000, 120);
    ReloadOnRequest(60);
    // From the top of the slice one line up asks for the text above.
    owner->Messages.clear();
    int key = VK::Up;
    box->HookKeyDown("test", key, Qt::NoModifier);
    EXPECT_EQ(key, 0);
    ASSERT_EQ(owner->Count(CM_RichBoxReloadThreshhold), 1);
    EXPECT_EQ(owner->Last(CM_RichBoxReloadThreshhold)->WParam, sdScrollUp);
    EXPECT_EQ(box->GetBaseParagraphNo(), 940);
    // The line shown is the one just above verse 1000 in the new slice.
    EXPECT_EQ(box->GetFirstVisibleLineNumber(), box->ExternalParagraphNoToLineControlPtr(1000) - 1);
    EXPECT_EQ(box->LineControlToExternalParagraphNo(box->GetFirstVisibleLineNumber()), 999);

    // Inside the slice, lines up move without asking.
    owner->Messages.clear();
    for (int i = 0; i < 5; ++i) {
        key = VK::Up;
        box->HookKeyDown("test", key, Qt::NoModifier);
    }
    EXPECT_EQ(owner->Count(CM_RichBoxReloadThreshhold), 0);
}

// Verses without a break of their own run on in one line after another.
TEST_F(RichBoxScrollTest, PageUpFindsItsVerseWhereItBeginsInsideALine)
{
    LoadSlice(1000, 120);
    owner->OnReload = [this](const TOwnerWindow::TMessage &m) {
        ASSERT_EQ(m.WParam, sdScrollUp);
        // Verse 999 starts a line and has no break: verse 1000 follows on it.
        QStringList slice = Slice(940, 59);
        for (int v = 999; v < 1060; ++v)
            slice << QStringLiteral("Verse %1 runs on. ").arg(v);
        box->HookRichBoxReload("test");
        Show(slice);
        box->SetThreshHold(owner.get(), 940, 1059, 1);
    };
    ASSERT_EQ(box->LineControlToExternalParagraphNo(box->GetFirstVisibleLineNumber()), 1000);
    int key = VK::Prior;
    box->HookKeyDown("test", key, Qt::NoModifier);
    ASSERT_EQ(box->GetBaseParagraphNo(), 940) << "the slice was reloaded";
    ASSERT_EQ(box->IsValidParagraphNo(1000), -1) << "verse 1000 no longer starts a line";
    const int begins = box->ExternalParagraphNoToLineControlPtr(1000);
    EXPECT_GT(begins, 0) << "the line in which verse 1000 begins";
    EXPECT_EQ(box->GetLastVisibleLineNumber() + 1, begins) << "one page above the verse that was on top";
    EXPECT_EQ(box->ExternalParagraphNoToLineControlPtr(1060), 0) << "a verse past the slice has no line";
}

// The window puts its current verse back on the scroll bar after a reload,
// as the passage window does, and the verses above are fewer than a page.
TEST_F(RichBoxScrollTest, PageUpNearTheFirstVerseShowsTheFirstLine)
{
    LoadSlice(2, 120);
    box->SetScrollBarPosition(3);
    ASSERT_EQ(box->GetFirstVisibleLineNumber(), 2);
    owner->OnReload = [this](const TOwnerWindow::TMessage &) {
        const int current = box->GetScrollBarPosition();
        LoadSlice(1, 121);
        box->SetScrollBarPosition(current);
    };
    owner->Messages.clear();
    int key = VK::Prior;
    box->HookKeyDown("test", key, Qt::NoModifier);
    ASSERT_EQ(owner->Count(CM_RichBoxReloadThreshhold), 1);
    EXPECT_EQ(box->GetFirstVisibleLineNumber(), 0);
    EXPECT_EQ(box->LineControlToExternalParagraphNo(0), 1);
}

TEST_F(RichBoxScrollTest, ShortSliceAsksForMore)
{
    owner->Messages.clear();
    LoadSlice(1, 3);
    ASSERT_EQ(owner->Count(CM_RichBoxAdjustThreshHold), 1);
    const qintptr ratio = owner->Last(CM_RichBoxAdjustThreshHold)->WParam;
    EXPECT_GE(ratio, 0);
    EXPECT_LT(ratio, 400);
}

TEST_F(RichBoxScrollTest, FullyLoadedBoxNeverAsks)
{
    Show(Slice(1, 120));
    ASSERT_TRUE(box->IsRichBoxFullyLoaded());
    owner->Messages.clear();
    for (int i = 0; i < 260; ++i)
        box->ScrollBarScroll(scLineDown, 0);
    EXPECT_EQ(box->GetFirstVisibleLineNumber(), box->LinesInRichBox() - box->LinesOnLastScreen());
    for (int i = 0; i < 260; ++i)
        box->ScrollBarScroll(scLineUp, 0);
    EXPECT_EQ(box->GetFirstVisibleLineNumber(), 0);
    box->SetThreshHold(nullptr, 1, 120, 1);
    EXPECT_EQ(owner->Count(CM_RichBoxReloadThreshhold), 0);
    EXPECT_EQ(owner->Count(CM_RichBoxAdjustThreshHold), 0);
    EXPECT_TRUE(box->CheckThreshHold("test", 0, sdScrollUp));
}

TEST_F(RichBoxScrollTest, EndOfScrollWithTheThumbAtTheEndShowsTheLastScreen)
{
    Show(Slice(1, 120));
    QScrollBar *bar = box->LineScrollBar();
    ASSERT_NE(bar, nullptr);
    bar->setValue(bar->maximum());
    box->ScrollBarScroll(scEndScroll, bar->value());
    EXPECT_EQ(box->GetFirstVisibleLineNumber(), box->LinesInRichBox() - box->LinesOnLastScreen());
    box->ScrollBarScroll(scTop, 0);
    EXPECT_EQ(box->GetFirstVisibleLineNumber(), 0);
}

TEST_F(RichBoxScrollTest, ThumbReleasedShowsThatLine)
{
    Show(Slice(1, 120));
    box->ScrollBarScroll(scPosition, 40);
    EXPECT_EQ(box->GetFirstVisibleLineNumber(), 40);
    EXPECT_EQ(box->LineScrollBar()->value(), 40);
    const TOwnerWindow::TMessage *title = owner->Last(CM_RichBoxUpdateTitle);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->WParam, 21);   // two lines per verse
    EXPECT_EQ(title->LParam, 41);
}

TEST_F(RichBoxScrollTest, ExtremeBarReloadsWhereTheThumbWasLetGo)
{
    LoadSlice(1000, 120);
    box->SetScrollBarExtremeLimits(1, 31102, false);
    ASSERT_TRUE(box->IsScrollBarExtreme());
    ASSERT_NE(box->ExtremeScrollBar(), nullptr);
    owner->Messages.clear();
    box->ScrollBarExtremeScroll(scTrack, 5000);
    box->ScrollBarExtremeScroll(scTrack, 6000);
    EXPECT_EQ(owner->Last(CM_RichBoxUpdateTitle)->WParam, 6000);
    box->ScrollBarExtremeScroll(scPosition, 1234);
    ASSERT_EQ(owner->Count(CM_RichBoxReloadThreshhold), 1);
    EXPECT_EQ(owner->Last(CM_RichBoxReloadThreshhold)->WParam, sdReinitialize);
    EXPECT_EQ(owner->Last(CM_RichBoxReloadThreshhold)->LParam, 6000);
    box->ScrollBarExtremeScroll(scTop, 0);
    EXPECT_EQ(owner->Last(CM_RichBoxReloadThreshhold)->LParam, 1);
    box->ScrollBarExtremeScroll(scBottom, 0);
    EXPECT_EQ(owner->Last(CM_RichBoxReloadThreshhold)->LParam, 31102);
}

TEST_F(RichBoxScrollTest, FullyLoadedBoxGetsNoExtremeBar)
{
    Show(Slice(1, 120));
    box->SetScrollBarExtremeLimits(1, 31102, false);
    EXPECT_FALSE(box->IsScrollBarExtreme());
}

TEST_F(RichBoxScrollTest, WithoutALineScrollBar)
{
    Show({"short\\par "});
    ASSERT_FALSE(box->IsScrollBarActive());
    EXPECT_EQ(box->GetScrollBarPosition(), 0);
    EXPECT_TRUE(box->SetScrollBarPositionEx(5, sdScrollDown));
}

TEST_F(RichBoxScrollTest, ScrollToAVerseInsideTheSliceOrAskForAnother)
{
    LoadSlice(1000, 120);
    EXPECT_TRUE(box->SetScrollBarPositionEx(1050, sdScrollDown));
    EXPECT_EQ(box->GetScrollBarPosition(), 1050);
    EXPECT_EQ(box->GetFirstVisibleLineNumber(), box->ExternalParagraphNoToLineControlPtr(1050));
    // Within a screen of the end: the owner must reload around it.
    EXPECT_FALSE(box->SetScrollBarPositionEx(1118, sdScrollDown));
    EXPECT_FALSE(box->SetScrollBarPositionEx(5000, sdScrollDown));
}

TEST_F(RichBoxScrollTest, ScreensAndVisibleLines)
{
    Show(Slice(1, 120));
    const int lineHeight = box->LineControl()[0].LineHeight;
    const int perScreen = (300 - 1) / lineHeight;
    EXPECT_EQ(box->LinesOnCurrentScreen(0), perScreen);
    EXPECT_EQ(box->LinesOnLastScreen(), perScreen);
    EXPECT_EQ(box->GetLastVisibleLineNumber(), 300 / lineHeight - 1);
    EXPECT_FALSE(box->IsPgDnReloadRequired(0));
    EXPECT_TRUE(box->IsPgDnReloadRequired(box->LinesInRichBox() - 2));
    EXPECT_TRUE(box->IsPgUpReloadRequired(2));
    EXPECT_EQ(box->LinesOnCurrentScreen(100000), 1);
}

TEST_F(RichBoxScrollTest, ThumbIsTheBarsShareOfALineButNeverBelowTheStylesSmallestThumb)
{
    QScrollBar *bar = nullptr;
    const auto thumbRule = [&] {
        const int arrows = 2 * bar->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bar);
        const int smallest = bar->style()->pixelMetric(QStyle::PM_ScrollBarSliderMin, nullptr, bar);
        return qMax((bar->height() - arrows) / (bar->maximum() - bar->minimum() + 1), smallest);
    };
    // Long: 240 lines share the bar, so the share of one line is tiny.
    Show(Slice(1, 120));
    bar = box->LineScrollBar();
    ASSERT_NE(bar, nullptr);
    const int smallest = bar->style()->pixelMetric(QStyle::PM_ScrollBarSliderMin, nullptr, bar);
    ASSERT_GT(smallest, 1);
    EXPECT_EQ(box->GetScrollBarPageSize(), smallest);
    EXPECT_EQ(box->GetScrollBarPageSize(), thumbRule());
    // A range of two lines: the share is larger than the smallest thumb.
    bar->setRange(0, 1);
    EXPECT_EQ(box->GetScrollBarPageSize(), thumbRule());
    EXPECT_GT(box->GetScrollBarPageSize(), smallest);
}

} // namespace RichBoxScrollTestUnit
