// The arithmetic of window arrangement: clamping, the panel's scaling, the
// layouts and the custom-cascade lines, without any window.
#include "textwin/TileGeometry.h"

#include <gtest/gtest.h>

#include <climits>

namespace TileGeometryTestUnit {

using namespace TileGeometry;

// Prints left, top, then width x height, the field order of TWindow, so a failed Same can be read
// straight against the braces in the test.
std::string Show(const TWindow &r)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.L).arg(r.T).arg(r.W).arg(r.H).toStdString();
}

// Exact match on all four fields with no tolerance, so a layout that rounds one pixel differently
// fails.
bool Same(const TWindow &a, const TWindow &b) { return a.L == b.L && a.T == b.T && a.W == b.W && a.H == b.H; }

// Builds a tile that starts at {5, 5, 300, 300}, a rectangle no layout below is expected to
// produce, so a tile the layout skipped cannot pass a rectangle check by luck. normal = false
// stands for a minimised window.
TTile Tile(TChildType kind, TNoteType noteType = VSN, bool normal = true)
{
    TTile t;
    t.Kind = kind;
    t.NoteType = noteType;
    t.Normal = normal;
    t.Rect = {5, 5, 300, 300};
    return t;
}

TTile Passage() { return Tile(ctVSN); }
TTile Notes(TNoteType noteType = NTS) { return Tile(ctNTS, noteType); }


// The width and height of an area are sizes, not right and bottom edges. In the last offset case
// the far right is 100 + 1000, so a 300 wide window ends at left 800, and the lowest top is 50 +
// 800 - 300 = 550. Size has to be settled before position, since the room left for moving depends
// on the final size.
TEST(TileGeometry, AdjustDimensionsClampsIntoTheChildArea)
{
    const TWindow area{0, 0, 1000, 800};
    const TWindow offset{100, 50, 1000, 800};
    struct {
        TWindow area, in, out;
        bool changed;
        const char *what;
    } const cases[] = {
        {area, {0, 0, 0, 0}, {0, 0, 0, 0}, false, "zero by zero: the window places itself"},
        {area, {10, 10, 100, 100}, {10, 10, 200, 200}, true, "at least 200 by 200"},
        {area, {0, 700, 300, 300}, {0, 500, 300, 300}, true, "below the area: moved up to meet its bottom"},
        {area, {1200, 0, 300, 300}, {700, 0, 300, 300}, true, "left edge past the width"},
        {area, {900, 0, 300, 300}, {700, 0, 300, 300}, true, "right edge past the width"},
        {area, {-50, -40, 300, 300}, {0, 0, 300, 300}, true, "above and left of the area"},
        {area, {0, 0, 5000, 5000}, {0, 0, 1000, 800}, true, "larger than the area"},
        {area, {100, 100, 300, 300}, {100, 100, 300, 300}, false, "inside already"},
        {offset, {150, 60, 100, 100}, {150, 60, 200, 200}, true, "an area away from the origin"},
        {offset, {1200, 900, 300, 300}, {800, 550, 300, 300}, true, "past both edges of an area away from the origin"},
        {{0, 0, 150, 120}, {0, 0, 100, 100}, {0, 0, 150, 120}, true, "an area smaller than the least size"},
        {area, {INT_MAX - 10, INT_MIN + 10, INT_MAX, 5}, {0, 0, 1000, 200}, true, "damaged values do not overflow"},
    };
    for (const auto &c : cases) {
        // AdjustDimensions rewrites its argument in place and returns whether anything changed, so
        // each case works on a copy.
        TWindow r = c.in;
        EXPECT_EQ(AdjustDimensions(r, c.area), c.changed) << c.what;
        EXPECT_TRUE(Same(r, c.out)) << c.what << ": " << Show(r) << " expected " << Show(c.out);
    }
}

// The width is 1000 less the adjustment of 5. The height is 700 - 20 - 40 for the status and tool
// bars, less a further 5, giving 635. WindowSize starts at 0,0, while WindowChildSize has the same
// size but starts at AreaLeft, AreaTop.
TEST(TileGeometry, TheChildAreaIsTheUsableClientAreaRightOfThePanel)
{
    TFrameMetrics m;
    m.ClientWidth = 1000;
    m.ClientHeight = 700;
    m.StatusHeight = 20;
    m.ToolBarHeight = 40;
    m.WidthAdjustment = ClientWidthAdjustment(true, false);
    m.AreaLeft = 10;
    m.AreaTop = 30;
    EXPECT_TRUE(Same(WindowSize(m), {0, 0, 995, 635})) << Show(WindowSize(m));
    EXPECT_TRUE(Same(WindowChildSize(m), {10, 30, 995, 635})) << Show(WindowChildSize(m));
    // A visible panel moves the left edge by its own left plus its width, 10 + 2 + 200 = 212, but
    // only its width is taken from the area: 995 - 200 = 795.
    m.PanelVisible = true;
    m.PanelLeft = 2;
    m.PanelWidth = 200;
    EXPECT_TRUE(Same(WindowChildSize(m), {212, 30, 795, 635})) << Show(WindowChildSize(m));
    EXPECT_EQ(ClientWidthAdjustment(false, false), 0);
    EXPECT_EQ(ClientWidthAdjustment(false, true), 5);
}

TEST(TileGeometry, PanelScalingAndUnscaling)
{
    // With 200 of 1000 taken by the panel, widths shrink by 800/1000, so 500 becomes 400. A left
    // edge is scaled the same way and then moved past the panel: 100 x 0.8 + 200 = 280. Unscaling
    // must subtract the 200 before dividing, or 280 would not return to 100.
    TPanelScale shown{true, 1000, 200, 200};
    EXPECT_EQ(ScaleFormWidth(shown, 500), 400);
    EXPECT_EQ(ScaleFormLeft(shown, 100), 280);
    EXPECT_EQ(UnScaleFormWidth(shown, 400), 500);
    EXPECT_EQ(UnScaleFormLeft(shown, 280), 100);
    // Whole-number division loses fractions both ways, so a round trip may be off by one: 999
    // scales to 799.2, and 799 unscales to 998.75.
    for (int v : {0, 1, 250, 999, 1000})
        EXPECT_NEAR(UnScaleFormWidth(shown, ScaleFormWidth(shown, v)), v, 1) << v;

    const TPanelScale hidden{false, 1000, 200, 200};
    EXPECT_EQ(ScaleFormWidth(hidden, 500), 500);
    EXPECT_EQ(ScaleFormLeft(hidden, 100), 100);
    EXPECT_EQ(UnScaleFormWidth(hidden, 500), 500);
    EXPECT_EQ(UnScaleFormLeft(hidden, 100), 100);

    // A panel as wide as the client area, or no client area: nothing to divide by.
    const TPanelScale full{true, 300, 300, 300};
    EXPECT_EQ(UnScaleFormWidth(full, 120), 120);
    const TPanelScale none{true, 0, 300, 300};
    EXPECT_EQ(ScaleFormWidth(none, 120), 120);

    // The area's cascade moved right of the panel, cut where it would pass the client width.
    EXPECT_TRUE(Same(CascadeShift({0, 0, 500, 400}, shown), {200, 0, 500, 400}));
    // Shifted to 600, a width of 500 would end at 1100, so it is cut to 1000 - 600 = 300. The left
    // edge is kept and the width gives way.
    EXPECT_TRUE(Same(CascadeShift({400, 0, 500, 400}, shown), {600, 0, 300, 400}));
    EXPECT_TRUE(Same(CascadeShift({400, 0, 500, 400}, hidden), {400, 0, 500, 400}));
}

TEST(TileGeometry, HorizontalVerticalAndVerticalHorizontal)
{
    const TWindow a{10, 20, 900, 800};
    // Only the first three tiles count towards the division; counting the image or the minimised
    // one would make the strips 200 or 160 high instead of 266.
    TTiles three{Passage(), Tile(ctXRF), Notes(), Tile(ctIMG), Tile(ctVSN, VSN, false)};
    TileHorizontal(three, a);
    // Multiplying before dividing keeps the rounding error from adding up: 2 x 800 div 3 is 533,
    // whereas 2 x 266 would be 532. The last strip ends at 799, one pixel short of the area's
    // height.
    const int tops[] = {0, 266, 533}; // i x H div 3, not i x (H div 3)
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Same(three[i].Rect, {10, 20 + tops[i], 900, 266})) << i << Show(three[i].Rect);
    EXPECT_FALSE(three[3].Placed) << "image windows are never tiled";
    EXPECT_FALSE(three[4].Placed) << "a minimised window keeps its place";

    TTiles only{Passage(), Passage(), Passage()};
    // The last argument is the index of the one tile to place. The slot size still comes from all
    // three tiles, hence 266 and not 800.
    TileHorizontal(only, a, 2);
    EXPECT_FALSE(only[0].Placed);
    EXPECT_TRUE(Same(only[2].Rect, {10, 20, 900, 266})) << "a new window goes to the first slot";

    TTiles two{Passage(), Notes()};
    TileVertical(two, a);
    EXPECT_TRUE(Same(two[0].Rect, {10, 20, 450, 800}));
    EXPECT_TRUE(Same(two[1].Rect, {460, 20, 450, 800}));

    // Windows other than notes share the upper half side by side, and notes are stacked at full
    // width in the lower half: 400 div 2 = 200 each, at 20 + 400 = 420 and at 620. Tile order is
    // kept within each group.
    TTiles mixed{Passage(), Notes(), Tile(ctXRF), Notes(GRK)};
    TileVerticalHorizontal(mixed, a);
    EXPECT_TRUE(Same(mixed[0].Rect, {10, 20, 450, 400})) << Show(mixed[0].Rect);
    EXPECT_TRUE(Same(mixed[2].Rect, {460, 20, 450, 400})) << Show(mixed[2].Rect);
    EXPECT_TRUE(Same(mixed[1].Rect, {10, 420, 900, 200})) << Show(mixed[1].Rect);
    EXPECT_TRUE(Same(mixed[3].Rect, {10, 620, 900, 200})) << Show(mixed[3].Rect);

    TTiles listsOnly{Passage(), Passage()};
    TileVerticalHorizontal(listsOnly, a);
    EXPECT_TRUE(Same(listsOnly[1].Rect, {460, 20, 450, 800})) << "without notes: vertical";
    TTiles notesOnly{Notes(), Notes()};
    TileVerticalHorizontal(notesOnly, a);
    EXPECT_TRUE(Same(notesOnly[1].Rect, {10, 420, 900, 400})) << "without lists: horizontal";

    // No expectation follows these two calls: they pass by returning, as a division by the number
    // of tiles would here be a division by zero.
    TTiles empty;
    TileHorizontal(empty, a);
    TileVertical(empty, a);
    TTiles single{Passage(), Tile(ctIMG), Notes()};
    TileSingleWindow(single, a);
    EXPECT_TRUE(Same(single[2].Rect, a));
    EXPECT_FALSE(single[1].Placed);
}

TEST(TileGeometry, FourPaneLayout)
{
    const TWindow a{0, 0, 1000, 800};
    // The fields are Width of the left pane, Height of the upper row and NoteWidth of the lower
    // right pane. The default TPanelScale below leaves these widths unscaled.
    const TKyvStyleSizes sizes{400, 300, 350};
    const TPanelScale hidden;

    TTiles lone{Passage()};
    TileKyvStyle(lone, a, sizes, hidden);
    EXPECT_TRUE(Same(lone[0].Rect, {400, 0, 600, 800})) << "upper right, full height: " << Show(lone[0].Rect);

    // Cross references go upper left, the passage upper right, the note set lower right and Greek
    // lower left. The right-hand note pane is measured from the right edge, 1000 - 350 = 650, and
    // the Greek pane takes the 650 that remain; both are 800 - 300 = 500 high.
    TTiles four{Tile(ctXRF), Passage(), Notes(NTS), Notes(GRK), Tile(ctIMG)};
    TileKyvStyle(four, a, sizes, hidden);
    EXPECT_TRUE(Same(four[0].Rect, {0, 0, 400, 300})) << Show(four[0].Rect);
    EXPECT_TRUE(Same(four[1].Rect, {400, 0, 600, 300})) << Show(four[1].Rect);
    EXPECT_TRUE(Same(four[2].Rect, {650, 300, 350, 500})) << Show(four[2].Rect);
    EXPECT_TRUE(Same(four[3].Rect, {0, 300, 650, 500})) << Show(four[3].Rect);
    EXPECT_FALSE(four[4].Placed || four[4].Close) << "image windows are left alone";

    // Tiles are listed back to front, so of two that want one pane the lower index closes. The
    // survivor is then alone and gets the full height.
    TTiles twoPassages{Passage(), Passage()};
    TileKyvStyle(twoPassages, a, sizes, hidden);
    EXPECT_TRUE(twoPassages[0].Close) << "the one further back closes";
    EXPECT_FALSE(twoPassages[1].Close);
    EXPECT_TRUE(Same(twoPassages[1].Rect, {400, 0, 600, 800}));

    // A new (front-most) window placed alone in a taken pane: the older closes.
    TTiles newOne{Tile(ctSCH), Notes(HEB), Tile(ctXRF)};
    TileKyvStyle(newOne, a, sizes, hidden, 2);
    EXPECT_TRUE(newOne[0].Close);
    EXPECT_FALSE(newOne[1].Close);
    EXPECT_FALSE(newOne[1].Placed) << "only the new window is placed";
    EXPECT_TRUE(Same(newOne[2].Rect, {0, 0, 400, 300}));

    // The panel narrows the remembered widths.
    TTiles scaled{Tile(ctXRF), Notes(NTS)};
    TileKyvStyle(scaled, {200, 0, 800, 800}, sizes, {true, 1000, 200, 200});
    EXPECT_TRUE(Same(scaled[0].Rect, {200, 0, 320, 300})) << Show(scaled[0].Rect);
    EXPECT_TRUE(Same(scaled[1].Rect, {200 + 800 - 280, 300, 280, 500})) << Show(scaled[1].Rect);
}

TEST(TileGeometry, FourPaneSizesAreKeptInsideTheUsableArea)
{
    struct {
        TKyvStyleSizes in, out;
        bool changed;
    } const cases[] = {
        {{400, 0, 300}, {400, 60, 300}, true},       // a height of 0 becomes 10 %
        {{400, 590, 300}, {400, 540, 300}, true},    // at most 90 %
        {{-5, 300, 2000}, {0, 300, 1000}, true},     // widths 0 .. W
        {{400, 300, 300}, {400, 300, 300}, false},
    };
    // The limits follow the given 1000 x 600: the height stays within 60 and 540, so both rows
    // keep some room, while a width may reach 0 or the full 1000.
    for (const auto &c : cases) {
        TKyvStyleSizes s = c.in;
        EXPECT_EQ(TileCheckKyvStyleParms(s, 1000, 600), c.changed);
        EXPECT_EQ(s.Width, c.out.Width);
        EXPECT_EQ(s.Height, c.out.Height);
        EXPECT_EQ(s.NoteWidth, c.out.NoteWidth);
    }
    // The starting values are half the width and a third of the height, 600 div 3 = 200. NoteWidth
    // is left as the caller had it, which the 3 shows.
    TKyvStyleSizes initial{1, 2, 3};
    TileKyvStyleInitial(initial, {0, 0, 1000, 600});
    EXPECT_EQ(initial.Width, 500);
    EXPECT_EQ(initial.Height, 200);
    EXPECT_EQ(initial.NoteWidth, 3);
}

TEST(TileGeometry, DefaultLayoutRowsAndItsFirstUse)
{
    const TWindow a{0, 10, 1000, 800};
    // The tiles are deliberately out of row order, so the slots must come from the kind of window.
    // Only the two passages, equal in kind, fall back on their order in the list.
    TTiles tiles{Passage(), Notes(NTS), Tile(ctXRF), Tile(ctSCH), Notes(TPC), Notes(GRK), Passage()};
    // The height is both input and output: 0 marks the first use and is replaced by half of the
    // area's 800, and the true result tells the caller so.
    int height = 0;
    EXPECT_TRUE(TileDefaultWindow(tiles, a, height)) << "first use";
    EXPECT_EQ(height, 400);
    // Upper row: search, cross references, passages; 1000 div 4 wide each.
    EXPECT_TRUE(Same(tiles[3].Rect, {0, 10, 250, 400})) << Show(tiles[3].Rect);
    EXPECT_TRUE(Same(tiles[2].Rect, {250, 10, 250, 400})) << Show(tiles[2].Rect);
    EXPECT_TRUE(Same(tiles[0].Rect, {500, 10, 250, 400})) << Show(tiles[0].Rect);
    EXPECT_TRUE(Same(tiles[6].Rect, {750, 10, 250, 400})) << Show(tiles[6].Rect);
    // Lower row: topics, Greek, Hebrew, note sets; 1000 div 3 wide.
    EXPECT_TRUE(Same(tiles[4].Rect, {0, 410, 333, 400})) << Show(tiles[4].Rect);
    EXPECT_TRUE(Same(tiles[5].Rect, {333, 410, 333, 400})) << Show(tiles[5].Rect);
    EXPECT_TRUE(Same(tiles[1].Rect, {666, 410, 333, 400})) << Show(tiles[1].Rect);

    // A height already set is kept and the result is false. The upper row stays 300 high even
    // though no lower row needs the rest.
    height = 300;
    TTiles again{Passage()};
    EXPECT_FALSE(TileDefaultWindow(again, a, height));
    EXPECT_EQ(height, 300);
    EXPECT_TRUE(Same(again[0].Rect, {0, 10, 1000, 300}));
}

TEST(TileGeometry, CustomCascadeLinesReadAndWritten)
{
    TCustomCascadeCode code = ccNone;
    TWindow r;
    // A line holds code, top, left, height, width, which is not the field order of TWindow: 0 250
    // 400 600 is read as T = 0, L = 250, H = 400, W = 600. Reader and writer must keep to this
    // order, or stored positions come back transposed.
    CustomCascadeReadValue(QStringLiteral("ccVsn 0 250 400 600"), code, r);
    EXPECT_EQ(code, ccVsn);
    EXPECT_TRUE(Same(r, {250, 0, 600, 400})) << Show(r);
    EXPECT_EQ(CustomCascadeWriteValue(code, r), QStringLiteral("ccVsn 0 250 400 600"));
    // A window without a cascade code yields an empty line, which CustomCascadeUpdate ignores.
    EXPECT_EQ(CustomCascadeWriteValue(ccNone, r), QString());

    CustomCascadeReadValue(QStringLiteral("5 0 250 400 600"), code, r);
    EXPECT_EQ(code, ccVsn) << "a code by its number";
    // A sixth field after the width is dropped, and a line without one passes through unchanged.
    EXPECT_EQ(CustomCascadeWriteValueUpdateFontSize(ccVsn, QStringLiteral("ccVsn 0 250 400 600 12")),
              QStringLiteral("ccVsn 0 250 400 600"));
    EXPECT_EQ(CustomCascadeWriteValueUpdateFontSize(ccVsn, QStringLiteral("ccVsn 0 250 400 600")),
              QStringLiteral("ccVsn 0 250 400 600"));

    // The note type counts only for ctNTS, so a search window with NTS is still ccSch. The
    // dictionary flag counts only together with TPC: an NTS set with the flag on stays ccNts.
    struct {
        TChildType kind;
        TNoteType noteType;
        bool dictionary;
        TCustomCascadeCode code;
    } const kinds[] = {
        {ctXRF, VSN, false, ccXrf}, {ctSCH, NTS, false, ccSch}, {ctVSN, VSN, false, ccVsn},
        {ctNTS, GRK, false, ccGrk}, {ctNTS, HEB, false, ccHeb}, {ctNTS, NTS, false, ccNts},
        {ctNTS, TPC, true, ccDct},  {ctNTS, TPC, false, ccTpc}, {ctNTS, NTS, true, ccNts},
        {ctIMG, IMG, false, ccNone}, {ctNTS, MMP, false, ccNone},
    };
    for (const auto &k : kinds)
        EXPECT_EQ(CustomCascadeType(k.kind, k.noteType, k.dictionary), k.code) << int(k.kind) << " " << int(k.noteType);
    EXPECT_EQ(CustomCascadeID(ccDct), QStringLiteral("ccDct"));
}

TEST(TileGeometry, DamagedCustomCascadeLinesAreClampedOrIgnored)
{
    // A missing or unreadable number becomes -1, and a number too large either way is held at
    // 1000000 or -1000000. An unknown code gives ccNone, yet its numbers are still read. Codes are
    // case-sensitive, and extra blanks are skipped.
    struct {
        const char *line;
        TCustomCascadeCode code;
        TWindow rect;
    } const cases[] = {
        {"", ccNone, {-1, -1, -1, -1}},
        {"ccVsn", ccVsn, {-1, -1, -1, -1}},
        {"ccVsn a b c d", ccVsn, {-1, -1, -1, -1}},
        {"ccVsn 99999999999999 1 2 3", ccVsn, {1, 1000000, 3, 2}},
        {"ccVsn 1 -99999999 2 3", ccVsn, {-1000000, 1, 3, 2}},
        {"ccBogus 1 2 3 4", ccNone, {2, 1, 4, 3}},
        {"9 1 2 3 4", ccNone, {2, 1, 4, 3}},
        {"-1 1 2 3 4", ccNone, {2, 1, 4, 3}},
        {"ccvsn 1 2 3 4", ccNone, {2, 1, 4, 3}},
        {"  ccXrf   1  2 3 4  ", ccXrf, {2, 1, 4, 3}},
    };
    const TWindow area{0, 0, 1000, 800};
    for (const auto &c : cases) {
        // Starts from a real code that no line here names, so an expected ccNone proves that the
        // reader wrote it.
        TCustomCascadeCode code = ccGrk;
        TWindow r;
        CustomCascadeReadValue(QString::fromLatin1(c.line), code, r);
        EXPECT_EQ(code, c.code) << c.line;
        EXPECT_TRUE(Same(r, c.rect)) << c.line << " " << Show(r);
        // Whatever the reader lets through must still end up inside the area once clamped, the -1
        // and 1000000 values included.
        AdjustDimensions(r, area);
        EXPECT_TRUE(r.L >= 0 && r.T >= 0 && r.L + r.W <= 1000 && r.T + r.H <= 800) << c.line << " " << Show(r);
    }
}

TEST(TileGeometry, CustomCascadeUpdateKeepsOneSortedLinePerCode)
{
    QStringList lines{QStringLiteral("ccXrf 1 2 300 400"), QStringLiteral("ccVsn 10 20 300 400")};
    // With true, the old top and left (10 20) are kept and only the height and width (500 600) are
    // taken from the new line.
    CustomCascadeUpdate(lines, ccVsn, QStringLiteral("ccVsn 50 60 500 600"), true);
    EXPECT_EQ(lines[1], QStringLiteral("ccVsn 10 20 500 600")) << "another window of the kind: the position stays";
    CustomCascadeUpdate(lines, ccVsn, QStringLiteral("ccVsn 50 60 500 600 9"), false);
    EXPECT_EQ(lines[1], QStringLiteral("ccVsn 50 60 500 600")) << "the only window: the whole rectangle";
    // Adding a code is what sorts the list here: Vsn moves ahead of Xrf, while the replacements
    // above left it at index 1. An index found before an addition may therefore be stale
    // afterwards.
    CustomCascadeUpdate(lines, ccGrk, QStringLiteral("ccGrk 5 6 7 8"), false);
    EXPECT_EQ(lines, QStringList({"ccGrk 5 6 7 8", "ccVsn 50 60 500 600", "ccXrf 1 2 300 400"}));
    // An empty line does not delete the ccGrk entry, and ccNone adds none, so three lines remain.
    CustomCascadeUpdate(lines, ccGrk, QString(), false);
    CustomCascadeUpdate(lines, ccNone, QStringLiteral("ccNone 1 2 3 4"), false);
    EXPECT_EQ(lines.size(), 3);
    EXPECT_EQ(CustomCascadeFind(lines, ccXrf), 2);
    EXPECT_EQ(CustomCascadeFind(lines, ccDct), -1);
    QStringList numbered{QStringLiteral("5 1 2 3 4")};
    EXPECT_EQ(CustomCascadeFind(numbered, ccVsn), 0);
}

TEST(TileGeometry, CascadingAndRaisingOrder)
{
    // The step moves both corners by 20, then the size is cut at the far edge: 120 + 400 passes
    // 500, leaving 380. In the second case 120 + 300 passes 400, leaving 280.
    EXPECT_TRUE(Same(CascadeFrom({100, 100, 400, 300}, 20, {0, 0, 500, 1000}), {120, 120, 380, 300}));
    EXPECT_TRUE(Same(CascadeFrom({100, 100, 400, 300}, 20, {0, 0, 1000, 400}), {120, 120, 400, 280}));
    // The right edge is 500 + 1000 = 1500, so 620 + 400 = 1020 fits; compared with the bare width
    // of 1000 it would wrongly lose 20.
    EXPECT_TRUE(Same(CascadeFrom({600, 100, 400, 300}, 20, {500, 0, 1000, 1000}), {620, 120, 400, 300}))
        << "measured from the area's corner";

    // Larger first; of equal ones the nearer the corner first, so the farther ends on top.
    EXPECT_EQ(RaiseOrder({{50, 50, 300, 300}, {0, 0, 300, 300}, {0, 0, 600, 600}}), QList<int>({2, 1, 0}));
    EXPECT_EQ(RaiseOrder({}), QList<int>());
}

} // namespace TileGeometryTestUnit
