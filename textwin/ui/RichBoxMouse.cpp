// TRichBox mouse: a click places the caret, a left-button drag selects whole
// tokens (scrolling when it reaches the top or bottom line), the wheel scrolls
// one line per event. The keyboard selection drives the same hooks.
#include "textwin/ui/RichBox.h"

#include <QMouseEvent>
#include <QWheelEvent>

using namespace VirtualKeys;
using WinSys::TMouseButton;
using WinSys::mbLeft;
using WinSys::mbMiddle;
using WinSys::mbRight;

namespace {

// The hooks recognise a simulated drag by this exact text; a call under another sender name counts
// as a real mouse message, with the Shift key steps and auto-scrolling that go with it.
const QString SimulationSender = QStringLiteral("SimulateTextSelectionFromTokenToToken");
const QString WindowSender = QStringLiteral("TRichBox.WndProc");

// A touchpad reports pixels; this many make one notch of a wheel.
constexpr int WheelNotch = 120;

} // namespace

bool TRichBox::IsRealWindowsMouseMessage(const QString &sender) { return sender != SimulationSender; }

// Both far edges are inclusive: a rectangle at left 0 with width 10 accepts X from 0 to 10, one
// more than QRect::right() gives.
bool TRichBox::IsPointInRectangle(const TCaret &point, const QRect &rect)
{
    return rect.left() <= point.X && point.X <= rect.left() + rect.width() && rect.top() <= point.Y &&
           point.Y <= rect.top() + rect.height();
}

// Clearing MouseDownFlg ends a drag under way: later moves just record the pointer, and the
// release is ignored until there is a new press. The selection itself is left alone.
void TRichBox::MouseReset()
{
    MouseDownCaret = EmptyCaret();
    MouseMoveCaret = EmptyCaret();
    MouseUpCaret = EmptyCaret();
    MousePointerCaret = EmptyCaret();
    MouseUpCaret.X = -1;
    MouseDownFlg = false;
}

// Tells a real move from jitter. The threshold is the average height of a line on screen, at least
// 3 pixels, and distances are compared squared to avoid a root. With a height of 400 and 20 lines
// the gap is 20: a move of 12 across and 16 down gives 400, which is not more than 400, so it does
// not count.
bool TRichBox::IsMouseMove(const TCaret &a, const TCaret &b) const
{
    const qint64 dx = a.X - b.X, dy = a.Y - b.Y;
    const int lines = IsTextBoxLoaded() ? LinesOnCurrentScreen(GetFirstVisibleLineNumber()) : 1;
    const qint64 gap = qMax(3, height() / qMax(1, lines));
    return dx * dx + dy * dy > gap * gap;
}

// The length runs from the start of the earlier token to the end of the later one, so both end
// tokens count whole: starts of 10 and 25 with a last token of length 4 give 19. FSelStart is not
// touched, and an invalid token leaves the old length.
void TRichBox::MouseMoveSetSelLength(const TCaret &a, const TCaret &b)
{
    if (a.X == b.X && a.Y == b.Y) {
        FSelLength = 0;
        return;
    }
    int first = TokenOfCaret(a), last = TokenOfCaret(b);
    // A backward drag has its tokens swapped, which keeps the length positive.
    if (last < first)
        std::swap(first, last);
    if (!IsValidTokenControlPtr(first) || !IsValidTokenControlPtr(last))
        return;
    const TTokenControl &end = FTokenControl[size_t(last)];
    FSelLength = end.SelStart + end.SelLength - FTokenControl[size_t(first)].SelStart;
}

// Repaints only what a move changed: the part of the range that grew gets the
// highlight, the part that shrank the box colour.
void TRichBox::MouseMoveHighLightExtend(const TCaret &down, const TCaret &move, const TCaret &previous)
{
    const int d = TokenOfCaret(down), m = TokenOfCaret(move), p = TokenOfCaret(previous);
    // a1..b1 is the new token range and a2..b2 the previous one; both contain the pressed token d.
    // With d = 5, a move from token 8 back to 7 compares 5..7 with 5..8: tokens 7..8 get the box
    // colour, then 7 is highlighted again.
    const int a1 = qMin(d, m), b1 = qMax(d, m);
    const int a2 = qMin(d, p), b2 = qMax(d, p);
    const TColor highlight = HighlightColour();
    if (a1 == a2 && b1 == b2) {
        // Back on the exact press point nothing is selected, while a move inside the pressed token
        // selects that whole token.
        if (down.X == move.X && down.Y == move.Y) {
            FSelLength = 0;
            return;
        }
        MouseMoveHighLight(a1, b1, highlight);
        FSelStart = FTokenControl[size_t(a1)].SelStart;
        FSelLength = FTokenControl[size_t(b1)].SelStart + FTokenControl[size_t(b1)].SelLength - FSelStart;
        return;
    }
    if (a1 == a2) {
        if (b2 < b1)
            MouseMoveHighLight(b2, b1, highlight);
        else if (b1 < b2)
            MouseMoveHighLight(b1, b2, FColour);
    } else if (a1 < a2) {
        MouseMoveHighLight(a1, a2, highlight);
    } else {
        MouseMoveHighLight(a2, a1, FColour);
    }
    // The boundary token of a shrinking range is still selected.
    if (b1 < b2 && a1 == a2)
        MouseMoveHighLight(b1, b1, highlight);
    else if (a2 < a1)
        MouseMoveHighLight(a1, a1, highlight);
    MouseMoveSetSelLength(down, move);
}

// ---- The hooks ------------------------------------------------------------------------------------

void TRichBox::HookMouseDown(const QString &sender, TMouseButton button, TShiftState shift, const TCaret &caret)
{
    if (button != mbLeft || !IsTextBoxLoaded())
        return;
    MouseMoveHighLightClear();
    const TCaret clamped = CaretSetToClientRect(caret);
    // The four carets start equal, so the first move of the drag has the press point as its
    // previous position and extends from an empty range.
    MouseDownCaret = CaretAdjust(clamped);
    MousePointerCaret = MouseDownCaret;
    MouseMoveCaret = MouseDownCaret;
    MouseUpCaret = MouseDownCaret;
    SetSelLength(0);
    FSelStart = CaretToSelStart(clamped);
    MouseSelStart = FSelStart;
    PositionCaret(MouseDownCaret);
    FTextRow = CaretToTextRow(MouseDownCaret);
    FTextColumn = CaretToTextColumn(MouseDownCaret);
    // A simulated drag is flagged as well: its move and up steps act only
    // while a drag is under way.
    MouseDownFlg = true;
    // A real drag is presented to the keyboard code as Shift being held: pressed here, released in
    // HookMouseUp. A simulated drag skips both steps.
    if (IsRealWindowsMouseMessage(sender)) {
        int key = VK_SHIFT;
        HookKeyDown(QStringLiteral("HookMouseDown"), key, Qt::ShiftModifier);
        MouseMoveAutoSelectScroll = 0;
    }
    Q_UNUSED(shift);
}

void TRichBox::HookMouseMove(const QString &sender, TShiftState shift, const TCaret &caret)
{
    if (!IsTextBoxLoaded())
        return;
    // Read before MouseMoveCaret is overwritten, since the repaint needs the old end of the range.
    // Moves without a button update the carets too.
    const TCaret previous = MouseMoveCaret;
    const TCaret clamped = CaretSetToClientRect(caret);
    MouseMoveCaret = CaretAdjust(clamped);
    MousePointerCaret = MouseMoveCaret;
    // The state must be exactly the left button: with Ctrl or Shift also held the selection does
    // not grow. A simulated drag has to pass the same state.
    if (!MouseDownFlg || shift != TShiftState{ssLeft})
        return;
    MouseMoveHighLightExtend(MouseDownCaret, MouseMoveCaret, previous);
    SetSelLengthBetweenTwoCarets(MouseDownCaret, MouseMoveCaret);
    // The distance is measured from the last position that got past this test, not from the last
    // event, so a slow drag still adds up to a move, and small jitter does not keep restarting the
    // scroll timer.
    if (!IsRealWindowsMouseMessage(sender) || !IsMouseMove(clamped, MouseMoveWindowsCaret))
        return;
    const int line = FTokenControl[size_t(MouseMoveCaret.TokenControlPtr)].TextBoxLineControlPtr;
    const int firstVisible = GetFirstVisibleLineNumber();
    const int lastVisible = GetLastVisibleLineNumber();
    // The direction is read by TextBoxScrollTimerTimer: 1 scrolls up, 2 down, 0 not at all. When
    // the slice's first or last line is already on screen there is nothing to scroll to on that
    // side.
    if (line <= firstVisible && firstVisible != 0) {
        MouseMoveAutoSelectScroll = 1;
        TextBoxScrollEnableTimer();
    } else if (line >= lastVisible && lastVisible != int(FLineControl.size()) - 1) {
        MouseMoveAutoSelectScroll = 2;
        TextBoxScrollEnableTimer();
    } else {
        MouseMoveAutoSelectScroll = 0;
        TextBoxScrollDisableTimer();
    }
    // The text cursor follows the drag, so that each tick of the scroll
    // timer moves on from the line the pointer is on.
    if (MouseMoveAutoSelectScroll != 0) {
        FTextRow = CaretToTextRow(MouseMoveCaret);
        FTextColumn = CaretToTextColumn(MouseMoveCaret);
    }
    MouseMoveWindowsCaret = clamped;
}

void TRichBox::HookMouseUp(const QString &sender, TMouseButton button, TShiftState, TCaret &caret)
{
    // Stopped before the checks, so that auto-scrolling ends even when the release itself is
    // ignored.
    TextBoxScrollDisableTimer();
    if (button != mbLeft || !IsTextBoxLoaded() || !MouseDownFlg)
        return;
    MouseDownFlg = false;
    // The caret is passed by reference: the caller gets back the position clamped to the client
    // area.
    caret = CaretSetToClientRect(caret);
    MouseUpCaret = CaretAdjust(caret);
    MousePointerCaret = MouseUpCaret;
    SetSelLengthBetweenTwoCarets(MouseDownCaret, MouseUpCaret);
    if (IsRealWindowsMouseMessage(sender)) {
        int key = VK_SHIFT;
        HookKeyUp(QStringLiteral("HookMouseUp"), key, Qt::ShiftModifier);
    }
}

void TRichBox::HookMouseWheel(const QString &, TShiftState shift, int wheelDelta, QPoint mousePos, bool &handled)
{
    // Modifiers other than a lone Ctrl leave the text and the handled flag as they were.
    if (!(shift == TShiftState{} || shift == TShiftState{ssCtrl}) || !IsRichBoxExists(this) || !ScrollBar ||
        !IsTextBoxLoaded())
        return;
    MouseMoveHighLightClear();
    const int first = GetFirstVisibleLineNumber();
    const int line = wheelDelta > 0 ? first - 1 : first + 1;
    if (IsValidLineControlPtr(line) && IsValidLineControlPtr(line + LinesOnLastScreen())) {
        SetTokenControlDisplayPtr(FLineControl[line].TokenControlPtr);
        // The point comes from the mouse, but the token stays that of the text caret. Setting the
        // carets alike leaves no drag distance behind.
        MouseDownCaret = TCaret{mousePos.x(), mousePos.y(), RichBoxCaret.TokenControlPtr};
        MouseUpCaret = MouseDownCaret;
        MouseMoveCaret = MouseDownCaret;
        MousePointerCaret = MouseDownCaret;
        RichBoxCaret = MouseDownCaret;
        FSelStart = CaretToSelStart(RichBoxCaret);
        PaintRichBox("HookMouseWheel", ClientRect());
        ScrollBarUpdatePositionAndTitle(line);
        // Comes after the scroll bar update, because the position sent to the parent is read from
        // the bar.
        if (shift == TShiftState{ssCtrl})
            SyncScrollRichBox();
        handled = true;
        return;
    }
    // At either end of the slice the wheel is the Up or Down key, which
    // asks the owner for the next slice.
    int key;
    // The row is put at the screen's edge first, so that the key moves the text and not just the
    // caret: row 0 for Up, one past the last counted row for Down.
    if (wheelDelta > 0) {
        FTextRow = 0;
        key = VK_UP;
    } else {
        FTextRow = LinesOnCurrentScreen(first);
        key = VK_DOWN;
    }
    HookKeyDown(QStringLiteral("HookMouseWheel"), key, Qt::NoModifier);
}

// ---- Qt's mouse events -----------------------------------------------------------------------------

namespace {

TMouseButton ButtonOf(Qt::MouseButton button)
{
    switch (button) {
    case Qt::RightButton: return mbRight;
    case Qt::MiddleButton: return mbMiddle;
    default: return mbLeft;
    }
}

// The token is -1 until the hooks have run the caret through CaretAdjust.
TCaret CaretAt(QPointF position) { return TCaret{qRound(position.x()), qRound(position.y()), -1}; }

} // namespace

void TRichBox::mousePressEvent(QMouseEvent *event)
{
    HookMouseDown(WindowSender, ButtonOf(event->button()), ShiftStateFromQt(event->modifiers(), event->buttons()),
                  CaretAt(event->position()));
}

void TRichBox::mouseMoveEvent(QMouseEvent *event)
{
    HookMouseMove(WindowSender, ShiftStateFromQt(event->modifiers(), event->buttons()), CaretAt(event->position()));
}

void TRichBox::mouseReleaseEvent(QMouseEvent *event)
{
    TCaret caret = CaretAt(event->position());
    HookMouseUp(WindowSender, ButtonOf(event->button()), ShiftStateFromQt(event->modifiers(), event->buttons()), caret);
}

// Qt sends this in place of the second press. No drag is started here, so the release that follows
// finds MouseDownFlg clear and does nothing.
void TRichBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    MousePointerCaret = CaretAdjust(CaretSetToClientRect(CaretAt(event->position())));
    if (!OnDoubleClick)
        return;
    TShiftState shift = ShiftStateFromQt(event->modifiers(), event->buttons());
    shift.Include(ssDouble);
    OnDoubleClick(shift, event->position().toPoint());
}

void TRichBox::wheelEvent(QWheelEvent *event)
{
    int delta = event->angleDelta().y();
    if (delta == 0 && !event->pixelDelta().isNull()) {
        // Pixel steps add up until they reach a notch: 50, 50 and 30 give 130, which scrolls one
        // line and starts again from 0. The smaller steps are accepted meanwhile, which keeps them
        // from going on to the parent widget.
        WheelPixelSum += event->pixelDelta().y();
        if (qAbs(WheelPixelSum) < WheelNotch) {
            event->accept();
            return;
        }
        delta = WheelPixelSum;
        WheelPixelSum = 0;
    }
    // With no vertical movement, as from a sideways wheel, the event is left to the parent.
    if (delta == 0) {
        event->ignore();
        return;
    }
    bool handled = false;
    HookMouseWheel(WindowSender, ShiftStateFromQt(event->modifiers()), delta, event->position().toPoint(), handled);
    event->accept();
}
