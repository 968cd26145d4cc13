#pragma once
// The arithmetic of arranging the text windows (units Tiling and TileDefault,
// the part without widgets): measuring the child area from what the main
// window reports, clamping a rectangle into it, converting widths while the
// quick-study panel takes room at the left, the layouts, and the
// custom-cascade lines that remember one rectangle per kind of window.
//
// Rectangles are WinSys::TWindow (L, T, W, H) in the coordinates the windows
// are placed in: the child area A says where that area lies in them. A
// layout works on a list of TTile, back to front (entry 0 the window
// furthest back), and writes the rectangles it gives; textwin/ui/Tiling.h
// applies them to the windows.
#include "core/KyvTypes.h"
#include "core/WinSysMessages.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace TileGeometry {

using WinSys::TWindow;

// ---------------------------------------------------------------- measuring

constexpr int ClientHeightAdjustment = 5;
// 5 in MDI mode or under the compatibility layer, else 0.
int ClientWidthAdjustment(bool Mdi, bool Wine);

// What the main window reports of itself.
struct TFrameMetrics {
    int ClientWidth = 0;
    int ClientHeight = 0;        // the client height, tool-bar and status areas included
    int StatusHeight = 0;        // 0 while the status area is hidden
    int ToolBarHeight = 0;       // 0 while the tool-bar area is hidden
    int WidthAdjustment = 0;     // ClientWidthAdjustment
    int AreaLeft = 0;            // where the child area starts (GetClientAreaLeft/Top)
    int AreaTop = 0;
    bool PanelVisible = false;   // the quick-study panel
    int PanelLeft = 0;
    int PanelWidth = 0;
};

// The usable client area at (0, 0) (GetWindowSize).
TWindow WindowSize(const TFrameMetrics &Frame);
// The child area (GetWindowChildSize): the usable height, at the client
// area's corner, right of the quick-study panel while it shows.
TWindow WindowChildSize(const TFrameMetrics &Frame);

// Clamps Rect into Area: at least 200 wide and high, at most the area, and
// moved back inside it. A rectangle of zero width and height (a window that
// places itself) is left alone. True when anything changed.
bool AdjustDimensions(TWindow &Rect, const TWindow &Area);

// ----------------------------------------------------- quick-study panel

struct TPanelScale {
    bool Visible = false;    // IsResourceFormVisible
    int ClientWidth = 0;     // the main window's client width
    int StoredWidth = 0;     // ResourcesFormWidth
    int PresentWidth = 0;    // the panel's width now
};
// Widths and lefts of the whole client width fitted beside the panel, and
// back. Unchanged while the panel is hidden.
int ScaleFormWidth(const TPanelScale &Panel, int W);
int ScaleFormLeft(const TPanelScale &Panel, int L);
int UnScaleFormWidth(const TPanelScale &Panel, int W);
int UnScaleFormLeft(const TPanelScale &Panel, int L);

// ------------------------------------------------------------------ layouts

// One text window as the layouts see it.
struct TTile {
    TChildType Kind = ctVSN;
    TNoteType NoteType = VSN;
    bool Normal = true;      // neither minimised nor maximised, and not closing
    TWindow Rect;            // its bounds; a layout writes the new ones here
    bool Placed = false;     // a layout gave it Rect
    bool Close = false;      // the four-pane layout closes it
};
using TTiles = QList<TTile>;

// Live normal windows: notes-type windows, and list and passage windows.
void TileCount(const TTiles &Tiles, int &NotesCount, int &ListsCount);
// Tile I (Left, Top relative to A), only a normal window.
void TileAssign(TTiles &Tiles, int I, const TWindow &A, int Top, int Left, int Height, int Width);

// Only: the index of the one window to place, or -1 for all.
void TileHorizontal(TTiles &Tiles, const TWindow &A, int Only = -1);
void TileVertical(TTiles &Tiles, const TWindow &A, int Only = -1);
void TileVerticalHorizontal(TTiles &Tiles, const TWindow &A, int Only = -1);
void TileSingleWindow(TTiles &Tiles, const TWindow &A);

// The four-pane layout's remembered sizes, unscaled for the panel.
struct TKyvStyleSizes {
    int Width = 0;       // KyvStyleWidth: the upper-left pane
    int Height = 0;      // KyvStyleHeight: the upper row
    int NoteWidth = 0;   // KyvStyleNoteWidth: the lower-right pane
};
// Marks Close on every normal window but the front-most of its pane's group.
void TileKyvCloseExcessWindows(TTiles &Tiles);
// Width and note width into 0..W, height into 10 % .. 90 % of H (W, H: the
// usable area, WindowSize). True when anything changed.
bool TileCheckKyvStyleParms(TKyvStyleSizes &Sizes, int W, int H);
void TileKyvStyleInitial(TKyvStyleSizes &Sizes, const TWindow &A);
// Closes surplus windows (Close), then places the rest (or Only) in the four
// panes. Sizes are checked by the caller.
void TileKyvStyle(TTiles &Tiles, const TWindow &A, const TKyvStyleSizes &Sizes, const TPanelScale &Panel,
                  int Only = -1);

// Places the normal windows of the kinds and note types, note type first,
// then kind, each back to front, left to right in Rect.W wide tiles.
void TileChildren(TTiles &Tiles, const TWindow &Rect, const QList<TChildType> &ChildTypes,
                  const QList<TNoteType> &NoteTypes);
// The default two-row layout. On first use (DefaultHeight 0) DefaultHeight
// becomes half the area; true then (the caller opens the panel and turns
// NewWindowFlg on).
bool TileDefaultWindow(TTiles &Tiles, const TWindow &A, int &DefaultHeight);

// The MDI cascade moved right by the stored panel width: the width is cut
// first when the window would pass the client width.
TWindow CascadeShift(const TWindow &Rect, const TPanelScale &Panel);

// ------------------------------------------------------------ custom cascade

// ccNone .. ccDct, as written.
const std::array<QString, 9> &CustomCascadeNames();
// The class of a window; IsDictionary: the module's content code is a
// dictionary's.
TCustomCascadeCode CustomCascadeType(TChildType Kind, TNoteType NoteType, bool IsDictionary);
QString CustomCascadeID(TCustomCascadeCode Code);

// "ccVsn 0 250 400 600": code, top, left, height, width; the top as stored
// (external). Empty for ccNone.
QString CustomCascadeWriteValue(TCustomCascadeCode Code, const TWindow &Rect);
// The code by name (or by number 0..8), ccNone otherwise; the four numbers,
// -1 for a missing or unreadable one, and kept inside +-1000000 so later
// sums cannot overflow. The top stays as stored.
void CustomCascadeReadValue(const QString &Line, TCustomCascadeCode &Code, TWindow &Rect);
// The line cut before its sixth token.
QString CustomCascadeWriteValueUpdateFontSize(TCustomCascadeCode Code, const QString &Line);
// The index of the line remembering Code, -1 when none.
int CustomCascadeFind(const QStringList &Lines, TCustomCascadeCode Code);
// A window of class Code now has the rectangle of Line. OtherExists: another
// live window of the class is open, so a remembered line keeps its position
// and takes only the size. A new class's line is added and the list sorted.
void CustomCascadeUpdate(QStringList &Lines, TCustomCascadeCode Code, const QString &Line, bool OtherExists);

// A new window cascaded from B: B's size, one step right and down, cut at
// the child area's right and bottom.
TWindow CascadeFrom(const TWindow &B, int Step, const TWindow &A);
// The order windows are raised in: larger area first, of equal areas the one
// nearer the origin first; so the smallest (or farthest) ends on top.
QList<int> RaiseOrder(const QList<TWindow> &Rects);

} // namespace TileGeometry
