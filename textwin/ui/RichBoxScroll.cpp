// TRichBox scrolling: the line scroll bar (first displayed line of the slice),
// the "extreme" scroll bar (the whole list, in external paragraph numbers),
// and the messages that ask the owner to reload the slice near either end.
#include "textwin/ui/RichBox.h"

#include "core/WinSysMessages.h"

#include <QScrollBar>
#include <QStyle>
#include <QTimer>

using namespace WinSys;

namespace {

// The style's bar thickness serves as the arrow height, which takes the arrow buttons to be
// square.
int VerticalArrowHeight(const QWidget *widget)
{
    return widget->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, widget);
}

int MinimumThumbHeight(const QWidget *widget)
{
    return widget->style()->pixelMetric(QStyle::PM_ScrollBarSliderMin, nullptr, widget);
}

} // namespace

// ---- Owner side ---------------------------------------------------------------------

void TRichBox::SetThreshHold(QObject *handle, int lowParagraphNo, int, int paragraphsPerExternalParagraph)
{
    // The handle must be stored before the last call here, which may already send it a message
    // about the size of the slice. The third argument is not used.
    ThreshHoldHandle = handle;
    FBaseParagraphNo = lowParagraphNo;
    SetScrollBarSmallChange(paragraphsPerExternalParagraph);
    AdjustThreshHoldValuesForLoading();
}

// A fully loaded box needs no range beyond its own lines; -1 for both limits is what
// IsScrollBarExtreme reads as no extreme range.
void TRichBox::SetScrollBarExtremeLimits(int low, int high, bool suppressScrollBar)
{
    if (IsRichBoxFullyLoaded())
        SetScrollBarExtremeLimitsEx(-1, -1, suppressScrollBar);
    else
        SetScrollBarExtremeLimitsEx(low, high, suppressScrollBar);
}

void TRichBox::SetScrollBarExtremeLimitsEx(int low, int high, bool suppressScrollBar)
{
    ScrollBarExtremeLowerLimit = low;
    ScrollBarExtremeHigherLimit = high;
    // An inverted range, such as 5 to 4, is stored as -1 and -1 and creates no bar.
    if (high < low) {
        ScrollBarExtremeLowerLimit = -1;
        ScrollBarExtremeHigherLimit = -1;
    } else if (ScrollBar) {
        ScrollBarExtremeCreate();
    }
    SuppressScrollBarFlg = suppressScrollBar;
}

// The line bar must exist as well, since the extreme bar passes its line and page steps on to it.
bool TRichBox::IsScrollBarExtreme() const
{
    return ScrollBar && !(ScrollBarExtremeLowerLimit == -1 && ScrollBarExtremeHigherLimit == -1);
}

// Does nothing when the line is already the bar's value or lies outside its range.
void TRichBox::SetScrollBarPosition(int external)
{
    if (!ScrollBar)
        return;
    const int line = ExternalParagraphNoToLineControlPtr(external);
    if (line == ScrollBar->value() || line < ScrollBar->minimum() || line > ScrollBar->maximum())
        return;
    // Setting the value moves just the thumb, as no slot is connected to the bar's value change;
    // the displayed token has to be set separately.
    ScrollBar->setValue(line);
    if (IsValidLineControlPtr(line))
        SetTokenControlDisplayPtr(FLineControl[line].TokenControlPtr);
    DebouncePaintMessages("SetScrollBarPosition");
}

// False means that the caller has to load another slice first: the paragraph has no line here, or
// its line is too near the end in the given direction. No reload is requested from here. Without a
// bar there is nothing to move, and the result is true.
bool TRichBox::SetScrollBarPositionEx(int external, TScrollDirection direction)
{
    if (!ScrollBar)
        return true;
    const int line = IsValidParagraphNo(external);
    if (line < 0 || !IsValidLineControlPtr(line))
        return false;
    SetReloadLimits(LinesOnCurrentScreen(line));
    if (CheckThreshHoldForReload(line, direction) != sdUndefined)
        return false;
    SetScrollBarPosition(external);
    ScrollBarUpdatePositionAndTitle(line);
    // SetScrollBarPosition has merely queued the paint; this draws it before returning.
    PaintRichBoxNow();
    return true;
}

void TRichBox::SetScrollBarThumbTab()
{
    if (!ScrollBar)
        return;
    // The thumb gets the bar's share of one position, but never less than
    // the style's smallest thumb, so a long slice keeps a thumb to grab.
    const int range = ScrollBar->maximum() - ScrollBar->minimum() + 1;
    // Pixels between the two arrows. With a height of 400, arrows of 17 and 100 positions, 366 /
    // 100 gives 3, so a smallest thumb of 20 would win.
    const int usable = ScrollBar->height() - 2 * VerticalArrowHeight(ScrollBar);
    ScrollBarPageSize = qMax(range > 0 ? usable / range : usable, MinimumThumbHeight(ScrollBar));
}

int TRichBox::GetScrollBarPosition() const
{
    if (!ScrollBar)
        return 0;
    return LineControlToExternalParagraphNo(ScrollBar->value());
}

// The position is read from the line bar at the time of the call, so the bar must already have
// been moved.
void TRichBox::SyncScrollRichBox()
{
    Platform::PostWindowMessage(parentWidget(), CM_RichBoxSyncScroll, uintptr_t(GetScrollBarPosition()), 0);
}

int TRichBox::ScrollBarWidth() const { return TextWin::Services().LargeToolBarIcons() ? 34 : 17; }

// ---- Reload margins ------------------------------------------------------------------------

void TRichBox::SetReloadLimits(int lines)
{
    // Lines within this margin of either end call for a reload, limits included: 100 lines with a
    // margin of 20 give 20 and 79.
    ReloadLowLineControlPtr = lines;
    ReloadHighLineControlPtr = int(FLineControl.size()) - 1 - lines;
}

// Just decides, without sending anything. A direction other than up is treated as down.
TScrollDirection TRichBox::CheckThreshHoldForReload(int line, TScrollDirection direction) const
{
    if (IsRichBoxFullyLoaded())
        return sdUndefined;
    if (direction == sdScrollUp)
        return line <= ReloadLowLineControlPtr ? sdScrollUp : sdUndefined;
    return line >= ReloadHighLineControlPtr ? sdScrollDown : sdUndefined;
}

// True means that the wanted text is there: the box holds everything, or the owner has just
// reloaded it. After a reload line numbers from before the call no longer fit, so callers keep an
// external paragraph and offset to find their place again.
bool TRichBox::CheckThreshHold(const QString &, int line, TScrollDirection direction)
{
    if (IsRichBoxFullyLoaded())
        return true;
    const TScrollDirection reload = CheckThreshHoldForReload(line, direction);
    if (reload == sdUndefined)
        return false;
    // Cleared so that the value after the message tells whether the owner loaded text. This relies
    // on the owner doing the reload before the send returns.
    TextBoxLoaded = false;
    Platform::SendWindowMessage(ThreshHoldHandle, CM_RichBoxReloadThreshhold, uintptr_t(reload), LineControlToExternalParagraphNo(line));
    return TextBoxLoaded;
}

void TRichBox::AdjustThreshHoldValuesForLoading()
{
    if (IsRichBoxFullyLoaded() || FLineControl.isEmpty() || height() == 0)
        return;
    const TTokenControl &first = FTokenControl[size_t(FLineControl.last().TokenControlPtr)];
    // Text height on a scale where 200 is one box height, so the owner hears of slices shorter
    // than four boxes: 900 pixels of text in a box of 600 give 300. The height test above also
    // guards this division.
    const int ratio = (first.Location.y() + first.TextSize.y()) * 200 / height();
    if (ratio >= 0 && ratio < 800)
        Platform::SendWindowMessage(ThreshHoldHandle, CM_RichBoxAdjustThreshHold, uintptr_t(ratio), 0);
}

// ---- Screens -------------------------------------------------------------------------------

int TRichBox::LineTop(int line) const
{
    // Measured from the top of the slice, not of the screen. The line must be valid; it is not
    // checked here.
    return FTokenControl[size_t(FLineControl[line].TokenControlPtr)].Location.y();
}

// Subtracting the top of the first displayed token turns a slice position into a screen position.
// Needs a valid line, like LineTop.
int TRichBox::LineBottomOnScreen(int line) const
{
    const int topY = IsValidTokenControlPtr(TokenControlDisplayPtr) ? FTokenControl[size_t(TokenControlDisplayPtr)].Location.y() : 0;
    return LineTop(line) + FLineControl[line].LineHeight - topY;
}

// True when the lines from this one to the end of the slice cannot fill the box. With a height of
// 100 and lines of 20, five lines are enough and four are not.
bool TRichBox::IsPgDnReloadRequired(int line) const
{
    if (line >= FLineControl.size())
        return true;
    int remaining = height();
    for (int l = qMax(0, line); l < FLineControl.size(); ++l) {
        remaining -= FLineControl[l].LineHeight;
        if (remaining < 1)
            return false;
    }
    return true;
}

bool TRichBox::IsPgUpReloadRequired(int line) const
{
    int remaining = height();
    for (int l = qMin(line, int(FLineControl.size())) - 1; l >= 0; --l) {
        remaining -= FLineControl[l].LineHeight;
        if (remaining < 1)
            return false;
    }
    return true;
}

int TRichBox::GetFirstVisibleLineNumber() const
{
    if (!IsTextBoxLoaded() || !IsValidTokenControlPtr(TokenControlDisplayPtr))
        return 0;
    return FTokenControl[size_t(TokenControlDisplayPtr)].TextBoxLineControlPtr;
}

// A line cut off by the bottom edge does not count, but one that ends exactly on it does. The
// first line is returned even when it alone is taller than the box.
int TRichBox::GetLastVisibleLineNumber() const
{
    const int first = GetFirstVisibleLineNumber();
    int last = first;
    for (int l = first; l < FLineControl.size(); ++l) {
        if (LineBottomOnScreen(l) > height())
            break;
        last = l;
    }
    return last;
}

// A line must leave at least one pixel below it to count: with a height of 100 and lines of 20 the
// result is 4. It is at least 1, also for a start outside the slice, so callers can divide by it.
int TRichBox::LinesOnCurrentScreen(int from) const
{
    if (from < 0 || from >= FLineControl.size())
        return 1;
    int remaining = height();
    int count = 0;
    for (int l = from; l < FLineControl.size(); ++l) {
        remaining -= FLineControl[l].LineHeight;
        if (remaining <= 0)
            break;
        ++count;
    }
    return qMax(1, count);
}

int TRichBox::LinesOnLastScreen() const { return LinesOnPreviousScreen(int(FLineControl.size())); }

// Counts backwards from the line before the given one, so passing the number of lines measures the
// last screen. Unlike LinesOnCurrentScreen it can return 0, when that one line is as tall as the
// box.
int TRichBox::LinesOnPreviousScreen(int from) const
{
    int remaining = height();
    int count = 0;
    for (int l = qMin(from, int(FLineControl.size())) - 1; l >= 0; --l) {
        remaining -= FLineControl[l].LineHeight;
        if (remaining < 1)
            break;
        ++count;
    }
    return count;
}

// The title message goes out even if the bar was already there. It is sent after the bar has moved
// because its paragraph number is read from the bar; the second number is the line counted from 1.
void TRichBox::ScrollBarUpdatePositionAndTitle(int position)
{
    if (!ScrollBar || position < ScrollBar->minimum() || position > ScrollBar->maximum())
        return;
    if (ScrollBar->value() != position)
        ScrollBar->setValue(position);
    Platform::SendWindowMessage(parentWidget(), CM_RichBoxUpdateTitle, uintptr_t(GetScrollBarPosition()), position + 1);
}

// Keeps the top of the screen at the start of a line: the token is limited to the table, then
// replaced by the first token of its line. If token 37 is on a line that starts with 33, the
// display starts at 33. Nothing is painted here; the result tells whether the top changed.
bool TRichBox::SetTokenControlDisplayPtr(int token)
{
    int wanted = High_TokenControl < 0 ? 0 : qBound(0, token, High_TokenControl);
    if (High_TokenControl >= 0) {
        const int line = FTokenControl[size_t(wanted)].TextBoxLineControlPtr;
        if (IsValidLineControlPtr(line))
            wanted = FLineControl[line].TokenControlPtr;
    }
    const bool changed = wanted != TokenControlDisplayPtr;
    TokenControlDisplayPtr = wanted;
    // No last displayed token is known until the next paint finds it.
    TokenControlLastDisplayPtr = -1;
    return changed;
}

// ---- The line scroll bar -----------------------------------------------------------------------

void TRichBox::ScrollBarFree(QScrollBar *&bar)
{
    if (!bar)
        return;
    // The bar may be the sender of the event being handled: let Qt delete it
    // once that event is done.
    bar->disconnect(this);
    // Deletion waits for the event loop, so the bar is hidden now. The caller's pointer is cleared
    // by reference, and later checks see no bar.
    bar->hide();
    bar->deleteLater();
    bar = nullptr;
}

void TRichBox::ScrollBarControlLocation(QScrollBar *bar)
{
    if (!bar)
        return;
    bar->setGeometry(width() - ScrollBarWidth(), 0, ScrollBarWidth(), height());
}

void TRichBox::ScrollBarCreate()
{
    ScrollBarFree(ScrollBar);
    ScrollBar = new QScrollBar(Qt::Vertical, this);
    // An empty range until the next paint of loaded text calls ScrollBarSetLimits with the real
    // number of lines.
    ScrollBar->setRange(0, 0);
    ScrollBar->setValue(0);
    ScrollBar->setSingleStep(RowsPerExternalParagraph());
    // Keyboard focus stays with the box when the bar is clicked.
    ScrollBar->setFocusPolicy(Qt::NoFocus);
    ScrollBarControlLocation(ScrollBar);
    // The lambdas hold their own bar, so the handlers can tell the line bar from the extreme one
    // by comparing pointers. ScrollBarFree disconnects them before the bar goes.
    QScrollBar *bar = ScrollBar;
    connect(bar, &QScrollBar::actionTriggered, this, [this, bar](int action) { ScrollBarAction(bar, action); });
    connect(bar, &QScrollBar::sliderReleased, this, [this, bar] { ScrollBarReleased(bar); });
    connect(bar, &QScrollBar::rangeChanged, this, [this] { SetScrollBarThumbTab(); });
    ScrollBar->setVisible(!IsScrollBarExtreme() && isVisible());
    // Shown even while the box is hidden: Qt then brings it up together with its parent.
    if (!ScrollBarExtreme)
        ScrollBar->show();
}

void TRichBox::ScrollBarSetLimits()
{
    if (!ScrollBar)
        return;
    const int minimum = 0;
    const int last = qMax(0, int(FLineControl.size()) - 1);
    // A slice no longer than one page step goes to the top and moves by single lines: 8 lines make
    // the last position 7, below a page step of 10.
    if (ScrollBar->pageStep() >= last) {
        ScrollBar->setSingleStep(1);
        ScrollBar->setPageStep(1);
        ScrollBar->setValue(minimum);
    }
    if (last > minimum) {
        if (ScrollBarPageSize > last)
            ScrollBarPageSize = last;
        // The range counts line indexes, so 100 lines give 0 to 99. A changed range also
        // recomputes the thumb size through rangeChanged.
        ScrollBar->setRange(minimum, last);
    } else {
        ScrollBar->setRange(minimum, minimum);
    }
}

// Drops the bar when no text is loaded or the text fits the height. The line width is taken again
// once the bar is gone, and AutoSizeWindow uses a true result as the sign that the layout has
// changed.
bool TRichBox::ScrollBarSuppress()
{
    if (ScrollBar && (!TextBoxLoaded || FTextBoxDataExtent.y() <= height())) {
        ScrollBarFree(ScrollBar);
        PLineSize = CanvasWidth();
        return true;
    }
    return false;
}

void TRichBox::ScrollBarAction(QScrollBar *bar, int action)
{
    // The box moves the bar itself; undo the step the bar has already taken.
    const int position = bar->sliderPosition();
    // Qt reports an action after moving the slider position but before changing the value, so
    // putting the position back cancels the step. It was read beforehand because a drag still
    // needs it.
    bar->setSliderPosition(bar->value());
    TScrollCode code = scEndScroll;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: code = scLineUp; break;
    case QAbstractSlider::SliderSingleStepAdd: code = scLineDown; break;
    case QAbstractSlider::SliderPageStepSub: code = scPageUp; break;
    case QAbstractSlider::SliderPageStepAdd: code = scPageDown; break;
    case QAbstractSlider::SliderToMinimum: code = scTop; break;
    case QAbstractSlider::SliderToMaximum: code = scBottom; break;
    case QAbstractSlider::SliderMove: code = scTrack; break;
    default: return;
    }
    if (code == scTrack)
        bar->setSliderPosition(position);
    if (bar == ScrollBarExtreme)
        ScrollBarExtremeScroll(code, position);
    else
        ScrollBarScroll(code, position);
}

// The position is read once, up front, since the first call may move the bar or reload the text.
// Placing the text comes before the end-of-scroll check.
void TRichBox::ScrollBarReleased(QScrollBar *bar)
{
    const int position = bar->sliderPosition();
    if (bar == ScrollBarExtreme) {
        ScrollBarExtremeScroll(scPosition, position);
        ScrollBarExtremeScroll(scEndScroll, position);
    } else {
        ScrollBarScroll(scPosition, position);
        ScrollBarScroll(scEndScroll, position);
    }
}

// Most bar actions become the key that does the same, so moving, caret and reloading stay in the
// keyboard code. A pending paint is done first because it also brings the bar's limits up to date.
void TRichBox::ScrollBarScroll(TScrollCode code, int position)
{
    PaintRichBoxNow();
    if (!ScrollBar)
        return;
    const int line = (code == scPosition || code == scTrack) ? position : ScrollBar->value();
    int key = 0;
    Qt::KeyboardModifiers shift;
    switch (code) {
    case scLineUp: key = VK::Up; break;
    case scLineDown: key = VK::Down; break;
    case scPageUp: key = VK::Prior; break;
    case scPageDown: key = VK::Next; break;
    case scPosition:
        // No move if the line is already at the top. A key of 0 from the command means that it has
        // placed the text itself.
        if (IsValidLineControlPtr(line) && FLineControl[line].TokenControlPtr != TokenControlDisplayPtr) {
            key = ScrollBarPositionCommand(line);
            shift = Qt::ControlModifier;
        }
        break;
    // While the thumb is dragged just the bar and the title follow; the text moves on release.
    case scTrack: ScrollBarUpdatePositionAndTitle(line); break;
    case scTop: key = VK::Home; shift = Qt::ControlModifier; break;
    case scBottom: key = VK::End; shift = Qt::ControlModifier; break;
    case scEndScroll:
        // A thumb that reaches the bottom goes to the very end of the text: at value 80 with page
        // size 20 and maximum 99, 100 >= 99 sends Ctrl+End.
        if (ScrollBar && ScrollBar->value() + ScrollBarPageSize >= ScrollBar->maximum() &&
            ScrollBar->maximum() > 0) {
            key = VK::End;
            shift = Qt::ControlModifier;
        }
        break;
    }
    if (key != 0)
        DeliverKey("RichBox.ScrollBarScroll", key, shift);
}

void TRichBox::DeliverKey(const QString &sender, int key, Qt::KeyboardModifiers shift)
{
    HookRichBoxSetFocus("TRichBox.ScrollBarScroll");
    HookKeyDown(sender, key, shift);
}

int TRichBox::ScrollBarPositionCommand(int line)
{
    int key = 0;
    int shown = line;
    if (IsRichBoxFullyLoaded() || line < int(FLineControl.size()) - 1 - LinesOnLastScreen()) {
        SetTokenControlDisplayPtr(FLineControl[line].TokenControlPtr);
        FSelStart = FTokenControl[size_t(TokenControlDisplayPtr)].SelStart;
        PaintRichBox("ScrollBarPositionCommand", ClientRect());
    } else {
        shown = qMax(0, line - LinesOnPreviousScreen(line));
        SetTokenControlDisplayPtr(FLineControl[shown].TokenControlPtr);
        key = VK::Next;
    }
    PositionCaretAtText(FTextRow, FTextColumn);
    ScrollBarUpdatePositionAndTitle(GetFirstVisibleLineNumber());
    return key;
}

// ---- The extreme scroll bar -----------------------------------------------------------------------

void TRichBox::ScrollBarExtremeCreate()
{
    // Hidden, not freed: the line bar still holds the position inside the slice and does the small
    // steps.
    if (ScrollBar)
        ScrollBar->hide();
    ScrollBarFree(ScrollBarExtreme);
    ScrollBarExtreme = new QScrollBar(Qt::Vertical, this);
    ScrollBarExtreme->setPageStep(10);
    ScrollBarExtreme->setSingleStep(1);
    ScrollBarExtreme->setRange(ScrollBarExtremeLowerLimit, ScrollBarExtremeHigherLimit);
    // Converted from the line bar's value, because this bar counts external paragraphs.
    ScrollBarExtreme->setValue(GetScrollBarPosition());
    ScrollBarExtreme->setFocusPolicy(Qt::NoFocus);
    ScrollBarControlLocation(ScrollBarExtreme);
    QScrollBar *bar = ScrollBarExtreme;
    connect(bar, &QScrollBar::actionTriggered, this, [this, bar](int action) { ScrollBarAction(bar, action); });
    connect(bar, &QScrollBar::sliderReleased, this, [this, bar] { ScrollBarReleased(bar); });
    ScrollBarExtreme->show();
    ScrollBarExtremePosition = -1;
}

// Line and page steps move within the slice through the line bar; larger jumps ask the owner for a
// new slice.
void TRichBox::ScrollBarExtremeScroll(TScrollCode code, int position)
{
    PaintRichBoxNow();
    if (!ScrollBarExtreme)
        return;
    switch (code) {
    case scLineUp:
    case scLineDown:
    case scPageUp:
    case scPageDown:
        ScrollBarScroll(code, ScrollBar ? ScrollBar->value() : 0);
        break;
    case scTrack:
        // Remembered for the release; no text is loaded while the thumb is dragged.
        ScrollBarExtremePosition = position;
        Platform::SendWindowMessage(parentWidget(), CM_RichBoxUpdateTitle, uintptr_t(position), position + 1);
        break;
    case scPosition: {
        // The last dragged position wins over the released one. As -1 stands for none, 0 is a
        // valid position; it is reset for the next drag.
        const int value = ScrollBarExtremePosition >= 0 ? ScrollBarExtremePosition : position;
        ScrollBarExtremePosition = -1;
        ScrollBarExtreme->setEnabled(false);
        ScrollBarExtreme->setValue(value);
        ScrollBarExtreme->setEnabled(true);
        Platform::SendWindowMessage(ThreshHoldHandle, CM_RichBoxReloadThreshhold, uintptr_t(sdReinitialize), value);
        break;
    }
    case scTop:
        Platform::SendWindowMessage(ThreshHoldHandle, CM_RichBoxReloadThreshhold, uintptr_t(sdReinitialize), ScrollBarExtremeLowerLimit);
        break;
    case scBottom:
        Platform::SendWindowMessage(ThreshHoldHandle, CM_RichBoxReloadThreshhold, uintptr_t(sdReinitialize), ScrollBarExtremeHigherLimit);
        break;
    case scEndScroll:
        break;
    }
}

// ---- Auto-scroll while selecting with the mouse ---------------------------------------------------

void TRichBox::TextBoxScrollEnableTimer()
{
    if (TextBoxScrollTimer)
        TextBoxScrollTimer->Restart(100);
}

void TRichBox::TextBoxScrollDisableTimer()
{
    if (TextBoxScrollTimer)
        TextBoxScrollTimer->Stop();
}

bool TRichBox::IsTextBoxScrollTimerRunning() const { return TextBoxScrollTimer && TextBoxScrollTimer->Enabled(); }

// While a drag holds the pointer on the top or bottom line, each tick moves
// the text one line and the selection grows with it (Shift+Up / Shift+Down).
void TRichBox::TextBoxScrollTimerTimer()
{
    // Stopped for the length of the tick, so a slow repaint or reload cannot run into the next
    // one.
    TextBoxScrollDisableTimer();
    PaintRichBoxNow();
    int key = 0;
    // The line the text cursor is on; HookMouseMove set the row from the pointer.
    const int line = GetFirstVisibleLineNumber() + FTextRow;
    if (MouseMoveAutoSelectScroll == 1 && line > 0)
        key = VK::Up;
    else if (MouseMoveAutoSelectScroll == 2 && line < int(FLineControl.size()) - 1)
        key = VK::Down;
    if (key == 0 || !MouseDownFlg)
        return;
    HookKeyDown("TextBoxScrollTimerTimer", key, Qt::ShiftModifier);
    // Started again only after a key was sent: at the end of the text, or once the button is up,
    // the scrolling stops by itself.
    TextBoxScrollEnableTimer();
}

// ---- Moving the text by lines (the keys that do it are in RichBoxKeys.cpp) ---------------------

void TRichBox::PositionToLineNo(int line)
{
    if (!IsValidLineControlPtr(line))
        return;
    SetTokenControlDisplayPtr(FLineControl[line].TokenControlPtr);
    DebouncePaintMessages("PositionToLineNo");
}

// Moves the text down by Lines lines (the caret keeps its screen row); near the
// end of a slice the owner is asked for the next one.
void TRichBox::PositionTextBoxDown(int lines)
{
    if (!IsValidTokenControlPtr(TokenControlDisplayPtr))
        return;
    const int first = GetFirstVisibleLineNumber();
    const int onLast = LinesOnLastScreen();
    // The margin is at least one last screen, so CheckThreshHold further down asks for a reload
    // whenever the target leaves less than that below it.
    SetReloadLimits(qMax(lines, onLast));
    FTextRow += lines;
    // If the new row is still on screen just the caret moves: from row 3, one line down on a
    // screen of 20 is row 4.
    if (FTextRow < LinesOnCurrentScreen(first)) {
        PositionCaretAtText(FTextRow, FTextColumn);
        return;
    }
    // Past the end of a complete text the caret goes to the last row; otherwise it returns to its
    // old row and the text moves under it.
    if (first + FTextRow >= FLineControl.size() && IsRichBoxFullyLoaded())
        FTextRow = onLast - 1;
    else
        FTextRow -= lines;
    int target = first + lines;
    if (!IsValidLineControlPtr(target + onLast)) {
        if (IsRichBoxFullyLoaded()) {
            PositionKeyCtrlEnd();
            return;
        }
        int external = 0, offset = 0;
        // The top line is kept as paragraph and offset, since a reload renumbers the lines; it is
        // turned back into a line afterwards.
        LineControlToExternalParagraphAndLineNumberOffset(first, external, offset);
        if (CheckThreshHold("PositionKeyDown", target, sdScrollDown)) {
            target = ExternalParagraphAndLineNumberOffsetToLineControlPtr(external, offset) + lines;
            if (!IsValidLineControlPtr(target))
                return;
            PositionToLineNo(target);
            FTextRow = LinesOnCurrentScreen(target) - 1;
            PositionCaretAtText(FTextRow, FTextColumn);
            return;
        }
        FTextRow = onLast - 1;
        target = int(FLineControl.size()) - 1 - FTextRow;
    }
    // The caret's placement moves the scroll bar to its line and retitles.
    PositionToLineNo(target);
    PositionCaretAtText(FTextRow, FTextColumn);
}

void TRichBox::PositionTextBoxUp(int lines)
{
    if (!IsValidTokenControlPtr(TokenControlDisplayPtr))
        return;
    const int first = GetFirstVisibleLineNumber();
    SetReloadLimits(lines);
    FTextRow -= lines;
    // The caret had room to move up on the screen, so the text stays.
    if (FTextRow >= 0) {
        PositionCaretAtText(FTextRow, FTextColumn);
        return;
    }
    // With fewer lines above than asked for in a complete text, the caret goes to the top row;
    // otherwise it keeps its row.
    if (first < lines && IsRichBoxFullyLoaded())
        FTextRow = 0;
    else
        FTextRow += lines;
    int target = first - lines;
    if (!IsValidLineControlPtr(target)) {
        if (IsRichBoxFullyLoaded()) {
            PositionKeyCtrlHome();
            return;
        }
        int external = 0, offset = 0;
        // Noted before the reload for the same reason as when moving down: line numbers do not
        // survive it.
        LineControlToExternalParagraphAndLineNumberOffset(first, external, offset);
        if (CheckThreshHold("PositionKeyUp", target, sdScrollUp)) {
            // Near the first verse the reload brings fewer lines than asked:
            // the text then goes as far up as it can.
            target = qMax(0, ExternalParagraphAndLineNumberOffsetToLineControlPtr(external, offset) - lines);
            if (!IsValidLineControlPtr(target))
                return;
        } else {
            // No new slice came, so the text stops at the first line of this one.
            FTextRow = 0;
            target = 0;
        }
    }
    // The caret's placement moves the scroll bar to its line and retitles.
    PositionToLineNo(target);
    PositionCaretAtText(FTextRow, FTextColumn);
}
