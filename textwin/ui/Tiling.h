#pragma once
// Arranging the text windows (units Tiling and TileDefault) on the widgets:
// the child area measured on the main window, windows clamped into it, the
// layouts of the main window's MdiWinState applied to the windows, and the
// custom cascade that remembers one rectangle per kind of window in the main
// window's CustomCascadeTypes. The arithmetic is textwin/TileGeometry.h.
//
// Window mode: in MDI mode the child area is the QMdiArea's viewport and the
// cascade is the area's own; in the plain frame the windows are top-level
// windows placed over the main window's client area (screen coordinates).
// Rectangles are a window's outer rectangle in those coordinates: a top-level
// window's title bar and borders lie inside it, so a window placed at the
// child area's top keeps the main window's tool bar uncovered.
//
// The main window's parts that are not text windows (its tab-window
// button, the quick-study panel, the new-window switch) are reached through
// TFrameHooks, which the main window installs.
#include "core/Services.h"
#include "core/WinSysMessages.h"
#include "textwin/TileGeometry.h"
#include "textwin/ui/MdiChildHooks.h"

#include <QString>

class QMargins;
class QRect;
class QSize;
class QWidget;
class TMdiChild;

namespace Tiling {

using WinSys::TWindow;

// ---- a window's outer rectangle
// The decoration around a top-level window's client area. Before the window
// manager has decorated it, the main window's decoration stands in; a window
// inside the MDI area, or one without decoration, has none.
QMargins FrameMargins(const QWidget *Frame);
QRect OuterGeometry(const QWidget *Frame);
void SetOuterGeometry(QWidget *Frame, const QRect &Outer);
void SetOuterSize(QWidget *Frame, const QSize &Outer);

// ---- measuring and clamping
TWindow GetWindowSize(const QString &Trail);
TWindow GetWindowChildSize(const QString &Trail);
// Rect clamped into the child area; true when it changed.
bool AdjustDimensions(TWindow &Rect);
// The window's own rectangle clamped and applied; true when it changed.
bool AdjustFormDimensions(TMdiChild *Form);
// The one geometry setter of a text window: nothing when the bounds are
// already these; otherwise sets them and starts the window's repaint delay
// (200 ms). True when they differed.
bool ChildSetBounds(TMdiChild *Form, const TWindow &Rect);
// The window's bounds as the layouts read them.
TWindow ChildBounds(TMdiChild *Form);

// ---- the quick-study panel (ResourcesFormWidth > 0: shown that wide)
bool IsResourceFormVisible();
TileGeometry::TPanelScale PanelScale();
int ScaleFormWidth(int W);
int UnScaleFormWidth(int W);
// Lefts are the windows' own coordinates (in the plain frame the screen's);
// they are scaled from the client area's left edge.
int ScaleFormLeft(int L);
int UnScaleFormLeft(int L);

// ---- arranging
// Re-arranges all windows by MdiWinState; calls made while it runs (from
// the activation and resize events it causes) are ignored.
void TileWindow();
bool IsTiling();
// Makes the window the active one in the window registry and raises it.
void ChildBringToFront(TMdiChild *Child, const QString &Trail);
// Places a newly made window; ZOrderLimit: only windows with a lower
// z-order number count as older.
void TileWindowNew(TMdiChild *Child, int ZOrderLimit);
void TileCascade();
// Only: the one window to place, or null for all.
void TileHorizontal(TMdiChild *Only);
void TileVertical(TMdiChild *Only);
void TileVerticalHorizontal(TMdiChild *Only);
void TileKYVStyle(TMdiChild *Only);
void TileSingleWindow();
void TileDefaultWindow();
void TileMaximized();
// Raises every minimised window and gives the window that was active the
// focus back.
void TileMinimized();
void TileRestoreMaximizedWindows();
void TileKYVStyleInitial();
// The main window's four-pane sizes kept inside its usable area; true when
// any changed.
bool TileCheckKyvStyleParms();
void TileKYVCloseExcessWindows();
// Raises the windows so that full-area windows stay behind and image and
// minimised windows end on top.
void SetWindowPosition();
// The main window's tool bar shown and enabled exactly when its tool-bar
// switch is on; then the main window lays itself out again.
void TileToolBar();

// ---- custom cascade
TCustomCascadeCode CustomCascadeType(TChildType Kind, TNoteType NoteType, TNotePtr NotePtr);
QString CustomCascadeID(TChildType Kind, TNoteType NoteType, TNotePtr NotePtr);
// A line with the top converted from the window's coordinate (written)
// and back to it (read).
QString CustomCascadeWriteValue(TCustomCascadeCode Code, const TWindow &Rect);
void CustomCascadeReadValue(const QString &Line, TCustomCascadeCode &Code, TWindow &Rect);
// The remembered rectangle of the kind, clamped into the child area.
bool CustomCascadeGet(TChildType Kind, TNoteType NoteType, TNotePtr NotePtr, TWindow &Rect);
void CustomCascadeUpdate(TMdiChild *Child, const QString &Line);
// The window's rectangle (left and width unscaled) becomes its class's
// remembered one.
void CustomCascadeRemember(TMdiChild *Child);
void CustomCascadeSetWindowPosition();
void TileCustomCascade(const QString &Trail, bool Scaled);
void TileCustomCascadeChildSetDimensions(TMdiChild *Child, int ZOrderLimit);
void BringNewCascadeWindowToFront(TMdiChild *Child);

// The windows' part of the Window menu's change of arrangement: leaving the
// custom cascade remembers the rectangle of every window that is not
// maximised; entering it places every window as a new one, in list order;
// picking it again applies the custom positions (clamped and raised) to the
// windows where they stand. Maximised windows are restored when the
// arrangement changes. The caller arranges the windows afterwards.
void SetWindowMode(TWinState NewState);

// ---- the main window's parts

// Installs these routines into the text windows' and the core's hooks.
void InstallTiling();

} // namespace Tiling
