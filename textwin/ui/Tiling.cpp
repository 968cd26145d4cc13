/*
 * Arranges the live text windows. A layout copies the windows into a list of tiles, lets
 * TileGeometry work on the copy, and Apply then closes or moves the real windows; rectangles are
 * outer ones, with the decoration included. TileWindow lays out the whole desktop and
 * TileWindowNew fits in one window, both choosing by MdiForm->MdiWinState, which SetWindowMode
 * changes. The custom cascade also keeps a rectangle for each code in MdiForm->CustomCascadeTypes,
 * stored as it would be without the panel's scaling.
 */
#include "textwin/ui/Tiling.h"

#include "core/MainForm.h"
#include "core/NeighbourServices.h"
#include "core/Services.h"
#include "platform/StringList.h"
#include "textwin/ui/DispTxt.h"
#include "textwin/ui/MdiCTL.h"
#include "textwin/ui/Mdicform.h"
#include "textwin/ui/MdicformLayout.h"
#include "textwin/ui/MdicformToolBar.h"
#include "textwin/ui/MultiMedWindow.h"

#include <QMainWindow>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVariant>

namespace Tiling {

using TileGeometry::TTile;
using TileGeometry::TTiles;

namespace {

// Set while TileWindow runs, so that a call made from within one of its own steps returns at once
// instead of starting a second layout.
bool tilingNow = false;

QWidget *MainWidget() { return MdiForm ? qobject_cast<QWidget *>(MdiForm->WindowObject()) : nullptr; }

// The widget the text windows are placed over: the MDI area's viewport, or
// the frame's client area.
QWidget *ClientWidget()
{
    QWidget *main = MainWidget();
    if (!main)
        return nullptr;
    QWidget *client = main;
    if (auto *window = qobject_cast<QMainWindow *>(main); window && window->centralWidget())
        client = window->centralWidget();
    if (auto *area = qobject_cast<QMdiArea *>(client))
        client = area->viewport();
    return client;
}

// Gathers what TileGeometry needs to know about the main window; without a client widget the
// metrics keep their initial values.
TileGeometry::TFrameMetrics Metrics()
{
    TileGeometry::TFrameMetrics m;
    QWidget *client = ClientWidget();
    if (!client)
        return m;
    // A main window not shown yet (the desktop is read before it shows) has
    // not laid out its areas for its size: do it now, or the child area
    // would be the central widget's first, tiny size.
    if (QWidget *main = MainWidget(); main && !main->isVisible() && main->layout()) {
        main->layout()->invalidate();
        main->layout()->activate();
    }
    // The frame's central widget already lies between its tool-bar and
    // status areas, so their heights are not taken off again.
    m.ClientWidth = client->width();
    m.ClientHeight = client->height();
    m.WidthAdjustment = TileGeometry::ClientWidthAdjustment(MdiCTL::IsMdiApplication(), Services::Install.IsWine());
    m.AreaLeft = MdiCTL::GetClientAreaLeft();
    m.AreaTop = MdiCTL::GetClientAreaTop();
    m.PanelVisible = IsResourceFormVisible();
    // MdiForm may be read here without a test of its own, because PanelVisible is true only when
    // MdiForm exists.
    m.PanelWidth = m.PanelVisible ? MdiForm->ResourcesFormWidth : 0;
    return m;
}

bool IsNormal(TMdiChild *Child)
{
    return !(Child->Frame()->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized));
}

// The live text windows, back to front (the registry's activation order).
QList<TMdiChild *> Windows()
{
    QList<TMdiChild *> list;
    for (int i = 0; i < MdiCTL::GetChildCount(); ++i)
        if (TMdiChild *child = MdiCTL::GetChildren(i); child && child->IsLive())
            list.append(child);
    return list;
}

// Tile i describes window i. Apply matches them by index alone, so a layout may change the tiles
// but must not reorder, add or remove them.
TTiles TilesOf(const QList<TMdiChild *> &Windows)
{
    TTiles tiles;
    for (TMdiChild *child : Windows) {
        TTile t;
        t.Kind = child->FormId;
        t.NoteType = child->NoteType;
        t.Normal = IsNormal(child);
        t.Rect = ChildBounds(child);
        tiles.append(t);
    }
    return tiles;
}

void Apply(const QList<TMdiChild *> &Windows, const TTiles &Tiles)
{
    for (int i = 0; i < Windows.size(); ++i) {
        TMdiChild *child = Windows[i];
        // Close wins over Placed, and a tile with neither leaves its window untouched. CloseAllFlg
        // is set before close() so that it already holds while the window handles its close event.
        if (Tiles[i].Close) {
            child->CloseAllFlg = true;
            child->Frame()->close();
        } else if (Tiles[i].Placed) {
            ChildSetBounds(child, Tiles[i].Rect);
        }
    }
}

// One layout of TileGeometry over the live windows; Only (or all) placed.
template <typename Layout>
void RunLayout(TMdiChild *Only, Layout &&layout)
{
    const QList<TMdiChild *> windows = Windows();
    TTiles tiles = TilesOf(windows);
    // An index of -1 tells the layout to place all windows. A given window that is not among the
    // live ones would also yield -1, so that case has to leave here or the whole desktop would be
    // rearranged.
    const int only = Only ? int(windows.indexOf(Only)) : -1;
    if (Only && only < 0)
        return;
    layout(tiles, GetWindowChildSize(QStringLiteral("Tiling.Layout")), only);
    Apply(windows, tiles);
    // The stacking order is redone only after a full layout; placing a single window leaves it to
    // the caller.
    if (!Only)
        SetWindowPosition();
}

void Raise(TMdiChild *Child, const QString &Trail) { ChildBringToFront(Child, Trail); }

// Reads MdiForm unchecked, as SetKyvSizes does; the callers return early when it is null.
TileGeometry::TKyvStyleSizes KyvSizes()
{
    return {MdiForm->KyvStyleWidth, MdiForm->KyvStyleHeight, MdiForm->KyvStyleNoteWidth};
}

void SetKyvSizes(const TileGeometry::TKyvStyleSizes &Sizes)
{
    MdiForm->KyvStyleWidth = Sizes.Width;
    MdiForm->KyvStyleHeight = Sizes.Height;
    MdiForm->KyvStyleNoteWidth = Sizes.NoteWidth;
}

// The height of a window's caption and frame above its client area, which a
// cascade steps by. A window without decorations (an offscreen or
// undecorated frame) steps by a caption's height all the same.
int CaptionStep(TMdiChild *Child)
{
    QWidget *frame = Child->Frame();
    // A child that is its own top-level window has its decoration outside height(), so the frame
    // geometry is needed; a separate frame widget already encloses the child.
    const int outer = frame == Child ? frame->frameGeometry().height() : frame->height();
    int step = outer - Child->height();
    if (step <= 4)
        step = frame->style()->pixelMetric(QStyle::PM_TitleBarHeight) + 4;
    // The result is 4 less than the full step, and TileCascade adds the 4 again: an outer height
    // of 430 around a child of 400 gives 26 here and a cascade step of 30.
    return step - 4;
}

// The difference between the frame and the client area on each side, for example 30 at the top
// when the frame starts at 100 and the client area at 130. All four are zero as long as no
// decoration is known.
QMargins DecorationOf(const QWidget *window)
{
    const QRect outer = window->frameGeometry(), inner = window->geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}

// Places the client area inside Outer, Margins being the decoration around it.
void PlaceInside(QWidget *frame, const QRect &outer, const QMargins &margins)
{
    // setGeometry() takes the client area. An outer 800 x 600 at 0, 0 with margins 4, 30, 4, 4
    // puts it at 4, 30 with 792 x 566; the lower bound of 1 covers an outer rectangle smaller than
    // its decoration.
    const QRect inner = outer.marginsRemoved(margins);
    frame->setGeometry(inner.left(), inner.top(), qMax(1, inner.width()), qMax(1, inner.height()));
}

// A window placed before the window manager decorated it keeps the outer
// rectangle it was given; once its decoration is known the client area is
// placed inside that rectangle.
constexpr char PendingOuter[] = "kyvPendingOuterGeometry";

// Returns true when nothing is waiting any more, which tells the caller to take the event filter
// off, and false while the window is hidden or its decoration still unknown.
bool PlacePending(QWidget *frame)
{
    const QVariant pending = frame->property(PendingOuter);
    if (!pending.isValid())
        return true;
    if (!frame->isVisible())
        return false;
    const QMargins margins = DecorationOf(frame);
    if (margins.isNull())
        return false;
    // The property is cleared first because setGeometry() can send move and resize events, which
    // come back here through the filter; the nested call then finds nothing pending and does not
    // place the window again.
    frame->setProperty(PendingOuter, QVariant());
    PlaceInside(frame, pending.toRect(), margins);
    return true;
}

// One object watches all frames that wait for their decoration. It only observes: each event goes
// on to the frame.
class TPendingPlacement : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *frame = qobject_cast<QWidget *>(watched);
        if (!frame)
            return false;
        // Each of these events is a chance that the decoration has become known. The timers use
        // the frame as their context, so Qt drops them when the frame is destroyed, and one that
        // fires after the placement finds nothing pending.
        switch (event->type()) {
        case QEvent::Show:
            // The decoration arrives from the window manager some time after
            // the window is mapped, without an event of its own.
            for (int delay : {50, 200, 600, 1500})
                QTimer::singleShot(delay, frame, [frame] {
                    if (PlacePending(frame))
                        frame->removeEventFilter(Instance());
                });
            [[fallthrough]];
        case QEvent::Move:
        case QEvent::Resize:
            if (PlacePending(frame))
                frame->removeEventFilter(this);
            break;
        default:
            break;
        }
        return false;
    }

    static TPendingPlacement *Instance()
    {
        static auto *instance = new TPendingPlacement;
        return instance;
    }
};

} // namespace

// ------------------------------------------------------ outer rectangles

QMargins FrameMargins(const QWidget *Frame)
{
    // A widget inside another one, such as a subwindow of the MDI area, has its whole extent in
    // geometry(), so there is nothing to add; the same holds for a frameless window.
    if (!Frame || !Frame->isWindow() || (Frame->windowFlags() & Qt::FramelessWindowHint))
        return {};
    QMargins margins = DecorationOf(Frame);
    // A window not shown yet has no decoration to measure, so the visible main window's serves as
    // the estimate.
    if (margins.isNull() && !Frame->isVisible())
        if (const QWidget *main = MainWidget(); main && main != Frame && main->isVisible())
            margins = DecorationOf(main);
    return margins;
}

QRect OuterGeometry(const QWidget *Frame)
{
    // While a hidden window waits for its decoration, the rectangle it was given is the answer.
    // Otherwise a caller that sets a rectangle and reads it back would get the present client
    // geometry instead.
    if (!Frame->isVisible())
        if (const QVariant pending = Frame->property(PendingOuter); pending.isValid())
            return pending.toRect();
    return Frame->geometry().marginsAdded(FrameMargins(Frame));
}

void SetOuterGeometry(QWidget *Frame, const QRect &Outer)
{
    const QMargins margins = FrameMargins(Frame);
    // True for a window that should have a decoration but for which neither its own nor the main
    // window's could be measured.
    const bool undecorated = margins.isNull() && Frame->isWindow() && !(Frame->windowFlags() & Qt::FramelessWindowHint);
    if (undecorated) {
        Frame->setProperty(PendingOuter, Outer);
        // Qt does not register the same filter twice, so repeated calls before the window is shown
        // only replace the waiting rectangle.
        Frame->installEventFilter(TPendingPlacement::Instance());
    } else {
        // An older waiting rectangle has to go, or it would later override the one set now.
        Frame->setProperty(PendingOuter, QVariant());
    }
    PlaceInside(Frame, Outer, margins);
}

// The top-left corner stays where it is, counted at the outer edge.
void SetOuterSize(QWidget *Frame, const QSize &Outer)
{
    SetOuterGeometry(Frame, QRect(OuterGeometry(Frame).topLeft(), Outer));
}

// ---------------------------------------------------------------- measuring

TWindow GetWindowSize(const QString &Trail)
{
    Q_UNUSED(Trail);
    return TileGeometry::WindowSize(Metrics());
}

TWindow GetWindowChildSize(const QString &Trail)
{
    Q_UNUSED(Trail);
    return TileGeometry::WindowChildSize(Metrics());
}

// Returns whether Rect had to be changed; AdjustFormDimensions moves the window only then.
bool AdjustDimensions(TWindow &Rect)
{
    return TileGeometry::AdjustDimensions(Rect, GetWindowChildSize(QStringLiteral("Tiling.AdjustDimensions")));
}

TWindow ChildBounds(TMdiChild *Form)
{
    const QRect g = OuterGeometry(Form->Frame());
    return {g.left(), g.top(), g.width(), g.height()};
}

bool ChildSetBounds(TMdiChild *Form, const TWindow &Rect)
{
    if (!Form)
        return false;
    // A window already in place is neither moved nor refreshed, and the result is false. This
    // keeps repeated layouts from redrawing windows that did not change.
    const TWindow now = ChildBounds(Form);
    if (now.L == Rect.L && now.T == Rect.T && now.W == Rect.W && now.H == Rect.H)
        return false;
    SetOuterGeometry(Form->Frame(), QRect(Rect.L, Rect.T, Rect.W, Rect.H));
    if (Form->MWPBox || Form->FormId == ctIMG)
        Form->RefreshTimerTimer(false);
    return true;
}

bool AdjustFormDimensions(TMdiChild *Form)
{
    if (!Form)
        return false;
    TWindow rect = ChildBounds(Form);
    if (!AdjustDimensions(rect))
        return false;
    ChildSetBounds(Form, rect);
    return true;
}

// ----------------------------------------------------- quick-study panel

bool IsResourceFormVisible() { return MdiForm && MdiForm->ResourcesFormWidth > 0; }

// Describes the panel to the scaling routines. The stored and the present width are both read from
// ResourcesFormWidth, and are filled in only while the panel is visible.
TileGeometry::TPanelScale PanelScale()
{
    TileGeometry::TPanelScale p;
    p.Visible = IsResourceFormVisible();
    if (QWidget *client = ClientWidget())
        p.ClientWidth = client->width();
    if (p.Visible) {
        p.StoredWidth = MdiForm->ResourcesFormWidth;
        p.PresentWidth = MdiForm->ResourcesFormWidth;
    }
    return p;
}

int ScaleFormWidth(int W) { return TileGeometry::ScaleFormWidth(PanelScale(), W); }

int UnScaleFormWidth(int W) { return TileGeometry::UnScaleFormWidth(PanelScale(), W); }

int ScaleFormLeft(int L)
{
    // TileGeometry counts from the left edge of the client area, so the origin is taken off before
    // scaling and put back after: with an origin of 20, a left of 120 is scaled as 100 and then
    // moved right by 20. UnScaleFormLeft does the same around the reverse step.
    const int origin = MdiCTL::GetClientAreaLeft();
    return TileGeometry::ScaleFormLeft(PanelScale(), L - origin) + origin;
}

int UnScaleFormLeft(int L)
{
    const int origin = MdiCTL::GetClientAreaLeft();
    return TileGeometry::UnScaleFormLeft(PanelScale(), L - origin) + origin;
}

// ------------------------------------------------------------------ layouts

void TileHorizontal(TMdiChild *Only)
{
    RunLayout(Only, [](TTiles &t, const TWindow &a, int only) { TileGeometry::TileHorizontal(t, a, only); });
}

void TileVertical(TMdiChild *Only)
{
    RunLayout(Only, [](TTiles &t, const TWindow &a, int only) { TileGeometry::TileVertical(t, a, only); });
}

void TileVerticalHorizontal(TMdiChild *Only)
{
    RunLayout(Only, [](TTiles &t, const TWindow &a, int only) { TileGeometry::TileVerticalHorizontal(t, a, only); });
}

void TileKYVStyle(TMdiChild *Only)
{
    if (!MdiForm)
        return;
    // Must come before KyvSizes() is read: the check may change the sizes in MdiForm, and the
    // layout works with the copy taken here.
    TileCheckKyvStyleParms();
    const TileGeometry::TPanelScale panel = PanelScale();
    const TileGeometry::TKyvStyleSizes sizes = KyvSizes();
    RunLayout(Only, [&](TTiles &t, const TWindow &a, int only) { TileGeometry::TileKyvStyle(t, a, sizes, panel, only); });
}

void TileKYVCloseExcessWindows()
{
    const QList<TMdiChild *> windows = Windows();
    TTiles tiles = TilesOf(windows);
    TileGeometry::TileKyvCloseExcessWindows(tiles);
    Apply(windows, tiles);
}

void TileKYVStyleInitial()
{
    if (!MdiForm)
        return;
    TileGeometry::TKyvStyleSizes sizes = KyvSizes();
    TileGeometry::TileKyvStyleInitial(sizes, GetWindowChildSize(QStringLiteral("Tiling.TileKYVStyleInitial")));
    SetKyvSizes(sizes);
}

// Works on a copy and writes the sizes back whether or not they changed; the result tells which.
// It measures with GetWindowSize, while TileKYVStyleInitial uses the child size.
bool TileCheckKyvStyleParms()
{
    if (!MdiForm)
        return false;
    const TWindow usable = GetWindowSize(QStringLiteral("Tiling.TileCheckKyvStyleParms"));
    TileGeometry::TKyvStyleSizes sizes = KyvSizes();
    const bool changed = TileGeometry::TileCheckKyvStyleParms(sizes, usable.W, usable.H);
    SetKyvSizes(sizes);
    return changed;
}

void TileSingleWindow()
{
    const QList<TMdiChild *> windows = Windows();
    TTiles tiles = TilesOf(windows);
    TileGeometry::TileSingleWindow(tiles, GetWindowChildSize(QStringLiteral("Tiling.TileSingleWindow")));
    Apply(windows, tiles);
    // Records the size each placed window was given. It is taken from the tile, so it is the outer
    // size and not the client area's.
    for (int i = 0; i < windows.size(); ++i)
        if (tiles[i].Placed) {
            windows[i]->CurrentWidth = tiles[i].Rect.W;
            windows[i]->CurrentHeight = tiles[i].Rect.H;
        }
}

void TileDefaultWindow()
{
    if (!MdiForm)
        return;
    const QList<TMdiChild *> windows = Windows();
    TTiles tiles = TilesOf(windows);
    // The height goes in and out: the layout may change it, and the new value is kept in MdiForm
    // for the next call.
    int height = MdiForm->DefaultHeight;
    const bool first =
        TileGeometry::TileDefaultWindow(tiles, GetWindowChildSize(QStringLiteral("Tiling.TileDefaultWindow")), height);
    MdiForm->DefaultHeight = height;
    if (first) {
        MainFrame().ActivateResourcePanel();
        MainFrame().SetNewWindowFlg(true);
    }
    Apply(windows, tiles);
}

void TileCascade()
{
    const QList<TMdiChild *> windows = Windows();
    // With an MDI area Qt does the cascade itself, knowing nothing of the panel, so the normal
    // windows are shifted afterwards when the panel is visible.
    if (QMdiArea *area = MdiCTL::MdiArea()) {
        area->cascadeSubWindows();
        if (!IsResourceFormVisible())
            return;
        const TileGeometry::TPanelScale panel = PanelScale();
        for (TMdiChild *child : windows)
            if (IsNormal(child))
                ChildSetBounds(child, TileGeometry::CascadeShift(ChildBounds(child), panel));
        return;
    }
    const TWindow a = GetWindowChildSize(QStringLiteral("Tiling.TileCascade"));
    // Without an MDI area the cascade is made by hand. Windows keep their size, each one starts a
    // caption further right and down, and raising them in turn leaves the last on top with the
    // captions of the others showing. With steps of 30 the offsets are 0, 30, 60.
    int offset = 0;
    for (TMdiChild *child : windows) {
        if (!IsNormal(child))
            continue;
        const TWindow now = ChildBounds(child);
        ChildSetBounds(child, {a.L + offset, a.T + offset, now.W, now.H});
        Raise(child, QStringLiteral("Tiling.TileCascade"));
        offset += CaptionStep(child) + 4;
    }
}

void SetWindowPosition()
{
    // Raises in three passes, so the later groups end up on top: normal windows, then ctIMG
    // windows, then minimised or maximised ones. In the first pass a window as high or as wide as
    // the area stays below: in an area of 1000 x 700 one of 500 x 350 is raised, while 1000 x 350
    // and 500 x 700 are not.
    const TWindow a = GetWindowChildSize(QStringLiteral("Tiling.SetWindowPosition"));
    const QList<TMdiChild *> windows = Windows();
    for (TMdiChild *child : windows) {
        const TWindow r = ChildBounds(child);
        if (IsNormal(child) && child->FormId != ctIMG && r.H != a.H && r.W != a.W)
            Raise(child, QStringLiteral("Tiling.SetWindowPosition-1"));
    }
    for (TMdiChild *child : windows)
        if (IsNormal(child) && child->FormId == ctIMG)
            Raise(child, QStringLiteral("Tiling.SetWindowPosition-3"));
    for (TMdiChild *child : windows)
        if (!IsNormal(child))
            Raise(child, QStringLiteral("Tiling.SetWindowPosition-4"));
}

// Runs after each layout of TileWindow. Windows flagged as maximised get the full width of the
// area but keep their top and height; in the wsKyvStyle state the lock buttons are hidden and
// locks released, and in other states the buttons come back.
void TileMaximized()
{
    const TWindow a = GetWindowChildSize(QStringLiteral("Tiling.TileMaximized"));
    const bool fourPanes = MdiForm && MdiForm->MdiWinState == wsKyvStyle;
    for (TMdiChild *child : Windows()) {
        if (child->WindowMaximized) {
            TWindow r = ChildBounds(child);
            r.L = a.L;
            r.W = a.W;
            ChildSetBounds(child, r);
        }
        // The bar is no QObject class of its own: found by its C++ type.
        for (QWidget *widget : child->findChildren<QWidget *>())
            if (auto *bar = dynamic_cast<MdicformToolBar::TChildToolBar *>(widget); bar && bar->CmdLockWindow) {
                bar->CmdLockWindow->setEnabled(!fourPanes);
                bar->CmdLockWindow->setVisible(!fourPanes);
            }
        if (fourPanes)
            child->LockedWindowFlg = false;
    }
}

void TileMinimized()
{
    // Read before the loop, because each Raise makes another window the active one.
    TMdiChild *active = MdiCTL::ActiveMdiChildForm();
    for (TMdiChild *child : Windows())
        if (child->Frame()->windowState() & Qt::WindowMinimized)
            Raise(child, QStringLiteral("Tiling.TileMinimized"));
    // The window the user was working in stays the active one, on top and
    // with the keys, so the next command still goes to it.
    if (active) {
        Raise(active, QStringLiteral("Tiling.TileMinimized"));
        active->setFocus();
    }
}

void TileRestoreMaximizedWindows()
{
    for (TMdiChild *child : Windows())
        if (child->WindowMaximized)
            MdicformLayout::PopMenuMaximizeRestoreClick(child);
}

void TileToolBar()
{
    // Applies the switch's present value again, then has the main window adjust its layout to the
    // result.
    MainFrame().ShowToolBar(MainFrame().ToolBarSwitch());
    MainFrame().FormResize();
}

bool IsTiling() { return tilingNow; }

void ChildBringToFront(TMdiChild *Child, const QString &Trail)
{
    if (!Child)
        return;
    // Both steps belong together: the first updates the registry, whose activation order Windows()
    // relies on as back to front, and the second changes what is seen on the screen.
    MdiCTL::SetChildActive(Child, Trail + QStringLiteral("/Tiling.ChildBringToFront"));
    Child->Frame()->raise();
}

void TileWindow()
{
    if (tilingNow || !MdiForm)
        return;
    tilingNow = true;
    // Remembered before the layouts raise windows and so change the active one; it is raised again
    // at the end if it is a text window that is still live.
    QWidget *active = MdiCTL::GetActiveForm();
    // The button is switched on again only in the single-window case below.
    MainFrame().EnableTabWindowButton(false);
    switch (MdiForm->MdiWinState) {
    case wsCascade: TileCascade(); break;
    case wsHorizontal: TileHorizontal(nullptr); break;
    case wsVertical: TileVertical(nullptr); break;
    case wsVerticalHorizontal: TileVerticalHorizontal(nullptr); break;
    case wsKyvStyle: TileKYVStyle(nullptr); break;
    case wsSingleWindow:
        TileSingleWindow();
        MainFrame().EnableTabWindowButton(true);
        break;
    case wsDefault: TileDefaultWindow(); break;
    // These two states move nothing here, but the steps after the switch still run for them.
    case wsCustomCascade:
    case wsUndefined: break;
    }
    TileMaximized();
    // The media player plays over the text windows.
    if (TMultiMedia *player = MultiMedWindow::MultiMediaInstance())
        player->raise();
    if (auto *child = qobject_cast<TMdiChild *>(active); child && child->IsLive())
        Raise(child, QStringLiteral("***Tiling.TileWindow"));
    tilingNow = false;
}

void TileWindowNew(TMdiChild *Child, int ZOrderLimit)
{
    if (!Child || !MdiForm)
        return;
    const bool hide = !MdiCTL::IsMdiApplication();
    // Separate top-level windows are hidden while they move. They are shown again at the end only
    // if this call reports that it hid them, so windows hidden earlier stay hidden.
    const bool hidden = hide && MdiCTL::SetChildrenVisible(false);
    MdiCTL::DumpMdiChildren(QStringLiteral("Tiling.TileWindowNew Before"));
    switch (MdiForm->MdiWinState) {
    case wsHorizontal: TileHorizontal(Child); break;
    case wsVertical: TileVertical(Child); break;
    case wsVerticalHorizontal: TileVerticalHorizontal(Child); break;
    case wsKyvStyle: TileKYVStyle(Child); break;
    case wsSingleWindow:
        // This layout covers all windows, not just the new one, so the new one is raised over the
        // others afterwards.
        TileSingleWindow();
        Raise(Child, QStringLiteral("Tiling.TileWindowNew-1"));
        break;
    case wsCustomCascade:
        TileCustomCascadeChildSetDimensions(Child, ZOrderLimit);
        // Needed because the call before ends by stacking the windows in RaiseOrder, which can put
        // the new one below others.
        BringNewCascadeWindowToFront(Child);
        break;
    default: break;
    }
    MdiCTL::DumpMdiChildren(QStringLiteral("Tiling.TileWindowNew After"));
    if (hidden)
        MdiCTL::SetChildrenVisible(true);
}

// ------------------------------------------------------------ custom cascade

TCustomCascadeCode CustomCascadeType(TChildType Kind, TNoteType NoteType, TNotePtr NotePtr)
{
    // The module code is looked up only for a ctNTS window with note type TPC; for others the test
    // stops earlier and NotePtr is not used.
    const bool dictionary = Kind == ctNTS && NoteType == TPC && DispTxt::ModuleCode(NoteType, NotePtr) == mcDictionary;
    return TileGeometry::CustomCascadeType(Kind, NoteType, dictionary);
}

QString CustomCascadeID(TChildType Kind, TNoteType NoteType, TNotePtr NotePtr)
{
    return TileGeometry::CustomCascadeID(CustomCascadeType(Kind, NoteType, NotePtr));
}

QString CustomCascadeWriteValue(TCustomCascadeCode Code, const TWindow &Rect)
{
    TWindow stored = Rect;
    // The top is stored in an external form and turned back by CustomCascadeReadValue, so the two
    // functions must stay a pair.
    stored.T = MdiCTL::ChildFormTopExternal(Rect.T);
    return TileGeometry::CustomCascadeWriteValue(Code, stored);
}

void CustomCascadeReadValue(const QString &Line, TCustomCascadeCode &Code, TWindow &Rect)
{
    TileGeometry::CustomCascadeReadValue(Line, Code, Rect);
    Rect.T = MdiCTL::ChildFormTopInternal(Rect.T);
}

namespace {
// Gives a copy, empty when there is no main window or no list. Changes take effect only once
// SetCascadeLines has replaced the whole list.
QStringList CascadeLines()
{
    return MdiForm && MdiForm->CustomCascadeTypes ? MdiForm->CustomCascadeTypes->ToQStringList() : QStringList();
}

void SetCascadeLines(const QStringList &Lines)
{
    if (!MdiForm || !MdiForm->CustomCascadeTypes)
        return;
    MdiForm->CustomCascadeTypes->Clear();
    MdiForm->CustomCascadeTypes->AddStrings(Lines);
}

TCustomCascadeCode CodeOf(TMdiChild *Child)
{
    return CustomCascadeType(Child->FormId, Child->NoteType, Child->NotePtr);
}
} // namespace

// Rect is left as it was when no line exists for the code. The rectangle found is fitted to the
// area but not scaled for the panel; that is left to the caller.
bool CustomCascadeGet(TChildType Kind, TNoteType NoteType, TNotePtr NotePtr, TWindow &Rect)
{
    const QStringList lines = CascadeLines();
    const int at = TileGeometry::CustomCascadeFind(lines, CustomCascadeType(Kind, NoteType, NotePtr));
    if (at < 0)
        return false;
    TCustomCascadeCode code = ccNone;
    CustomCascadeReadValue(lines[at], code, Rect);
    AdjustDimensions(Rect);
    return true;
}

void CustomCascadeUpdate(TMdiChild *Child, const QString &Line)
{
    if (!Child || Line.isEmpty())
        return;
    const TCustomCascadeCode code = CodeOf(Child);
    // Tells TileGeometry whether another live window shares the code, since both would then use
    // the same line.
    bool other = false;
    for (TMdiChild *window : Windows())
        other |= window != Child && CodeOf(window) == code;
    QStringList lines = CascadeLines();
    TileGeometry::CustomCascadeUpdate(lines, code, Line, other);
    SetCascadeLines(lines);
}

void CustomCascadeRemember(TMdiChild *Child)
{
    if (!Child)
        return;
    TWindow rect = ChildBounds(Child);
    // Width and left are stored without the panel's scaling, so a line stays usable when the
    // panel's width changes. TileCustomCascadeChildSetDimensions scales them again on the way
    // back.
    rect.W = UnScaleFormWidth(rect.W);
    rect.L = UnScaleFormLeft(rect.L);
    CustomCascadeUpdate(Child, CustomCascadeWriteValue(CodeOf(Child), rect));
}

void CustomCascadeSetWindowPosition()
{
    QList<TMdiChild *> normal;
    QList<TWindow> rects;
    for (TMdiChild *child : Windows()) {
        if (!IsNormal(child))
            continue;
        AdjustFormDimensions(child);
        normal.append(child);
        rects.append(ChildBounds(child));
    }
    // RaiseOrder gives indexes into rects, and normal is filled in step with it, so the same index
    // names the window. The last one raised lies on top and gets the focus, provided it is enabled
    // and visible.
    for (int i : TileGeometry::RaiseOrder(rects))
        Raise(normal[i], QStringLiteral("Tiling.CustomCascadeSetWindowPosition"));
    if (!normal.isEmpty()) {
        TMdiChild *last = normal[TileGeometry::RaiseOrder(rects).constLast()];
        if (last->isEnabled() && last->isVisible())
            last->setFocus();
    }
}

// The others are raised in their present order first, so they keep their places among themselves,
// and Child comes last.
void BringNewCascadeWindowToFront(TMdiChild *Child)
{
    for (TMdiChild *child : Windows())
        if (child != Child)
            Raise(child, QStringLiteral("Tiling.BringWindowsToFront-1"));
    if (Child)
        Raise(Child, QStringLiteral("Tiling.BringWindowsToFront-2"));
}

void TileCustomCascadeChildSetDimensions(TMdiChild *Child, int ZOrderLimit)
{
    if (!Child)
        return;
    const TCustomCascadeCode code = CodeOf(Child);
    if (code != ccNone) {
        // Looks for a window to cascade from. Windows() runs from back to front and later finds
        // replace earlier ones, so each pointer ends at the frontmost match below ZOrderLimit;
        // minimised and maximised windows do not count.
        TMdiChild *sameCode = nullptr, *sameKind = nullptr, *any = nullptr;
        for (TMdiChild *child : Windows()) {
            if (child == Child || !IsNormal(child) || child->ChildZOrder >= ZOrderLimit)
                continue;
            if (CodeOf(child) == code)
                sameCode = child;
            if (child->FormId == Child->FormId)
                sameKind = child;
            any = child;
        }
        const TWindow a = GetWindowChildSize(QStringLiteral("Tiling.TileCustomCascadeChildSetDimensions"));
        TWindow remembered;
        // The order of choice is an open window of the same code, then the remembered rectangle,
        // then a window of the same FormId, then any other. If none of these exists the window
        // stays where it is.
        TMdiChild *from = sameCode;
        if (!from && CustomCascadeGet(Child->FormId, Child->NoteType, Child->NotePtr, remembered)) {
            remembered.W = ScaleFormWidth(remembered.W);
            remembered.L = ScaleFormLeft(remembered.L);
            // Fitted a second time, because scaling may have moved the rectangle out of the area
            // again.
            AdjustDimensions(remembered);
            ChildSetBounds(Child, remembered);
        } else {
            if (!from)
                from = sameKind ? sameKind : any;
            if (from)
                ChildSetBounds(Child, TileGeometry::CascadeFrom(ChildBounds(from), CaptionStep(from), a));
        }
    }
    CustomCascadeSetWindowPosition();
}

void TileCustomCascade(const QString &Trail, bool Scaled)
{
    Q_UNUSED(Trail);
    for (TMdiChild *child : Windows()) {
        TWindow r = ChildBounds(child);
        if (Scaled) {
            // A left of 0 means nothing is kept yet. The position before the first scaling is kept
            // and each later scaling starts from it, so rounding does not add up as the panel's
            // width changes.
            if (child->CustomCascadeLeft == 0) {
                child->CustomCascadeLeft = r.L;
                child->CustomCascadeWidth = r.W;
            }
            r.L = ScaleFormLeft(child->CustomCascadeLeft);
            // On the way back the kept values are used as they are; only a window without them has
            // its present rectangle unscaled.
            r.W = ScaleFormWidth(child->CustomCascadeWidth);
        } else if (child->CustomCascadeLeft != 0) {
            r.L = child->CustomCascadeLeft;
            r.W = child->CustomCascadeWidth;
        } else {
            r.L = UnScaleFormLeft(r.L);
            r.W = UnScaleFormWidth(r.W);
        }
        ChildSetBounds(child, r);
    }
}

void SetWindowMode(TWinState NewState)
{
    if (!MdiForm)
        return;
    // Choosing the custom cascade again only restacks the windows. On leaving it the rectangles
    // are remembered first, while the windows still have them; the new layout itself is not run
    // here.
    if (MdiForm->MdiWinState == wsCustomCascade && NewState == wsCustomCascade) {
        CustomCascadeSetWindowPosition();
    } else if (MdiForm->MdiWinState == wsCustomCascade) {
        // A maximised window (by its own command or the system's) keeps no
        // rectangle of its kind.
        for (TMdiChild *child : Windows())
            if (!child->WindowMaximized && !(child->Frame()->windowState() & Qt::WindowMaximized))
                CustomCascadeRemember(child);
    } else if (NewState == wsCustomCascade) {
        // Set before the windows are placed, so the test at the end finds no change and maximised
        // windows are not restored on entering the custom cascade.
        MdiForm->MdiWinState = wsCustomCascade;
        for (TMdiChild *child : Windows())
            if (IsNormal(child))
                TileCustomCascadeChildSetDimensions(child, child->ChildZOrder);
    }
    if (MdiForm->MdiWinState != NewState) {
        MdiForm->MdiWinState = NewState;
        TileRestoreMaximizedWindows();
    }
}

// ---------------------------------------------------------------- hooks

TFrameHooks::TFrameHooks()
    : SetNewWindowFlg("TMdiForm.SetNewWindowFlg", [](bool value) {
          if (MdiForm)
              MdiForm->NewWindowFlg = value;
      })
{
}

TFrameHooks &MainFrame()
{
    // Created on the first call, so the hooks are ready whichever unit asks for them first.
    static TFrameHooks hooks;
    return hooks;
}

void InstallTiling()
{
    // Lets the core measure the window areas through its service hooks without depending on this
    // unit.
    Services::TextWindowQueries.GetWindowChildSize.Set(&GetWindowChildSize);
    Services::TextWindowQueries.GetWindowSize.Set(&GetWindowSize);
}

} // namespace Tiling
