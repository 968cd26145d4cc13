// TRichBox keys: caret movement over the laid-out text, the slice reload when
// the caret runs past either end, and keyboard selection, which drives the
// box's own mouse hooks as a simulated drag.
#include "textwin/ui/RichBox.h"

#include <QKeyEvent>

using namespace VirtualKeys;
using WinSys::TMouseButton;
using WinSys::mbLeft;
using WinSys::mbMiddle;
using WinSys::mbRight;

namespace {

// Calls the box makes to its own mouse hooks carry this sender name.
const QString SimulationSender = QStringLiteral("SimulateTextSelectionFromTokenToToken");

constexpr Qt::KeyboardModifiers ShiftCtrl = Qt::ShiftModifier | Qt::ControlModifier;

// Ctrl+C, Ctrl+W and Ctrl+X, as control codes or as the keys themselves.
bool IsCopyKey(int key) { return key == 3 || key == 24 || key == 'C' || key == 'X'; }
bool IsCloseKey(int key) { return key == 23 || key == 'W'; }

} // namespace

// Shift is left out on purpose of the test: Shift with an arrow extends a selection, while the
// keys accepted here make the callers drop it.
bool TRichBox::IsCursorMoveKey(int key, Qt::KeyboardModifiers shift)
{
    if (shift != Qt::NoModifier && shift != Qt::ControlModifier)
        return false;
    switch (key) {
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: case VK_RETURN:
    case VK_PRIOR: case VK_NEXT: case VK_HOME: case VK_END:
        return true;
    default:
        return false;
    }
}

bool TRichBox::IsModifierKey(int key)
{
    return key == VK_CONTROL || key == VK_SHIFT || key == VK_MENU || key == VK_INSERT || key == VK_DELETE;
}

// Guards the selection in SimulateTextSelectionReset. Ctrl must be the only modifier.
bool TRichBox::IsCutCopyPaste(int key, Qt::KeyboardModifiers shift)
{
    return shift == Qt::ControlModifier && (IsCopyKey(key) || IsCloseKey(key));
}

// ---- The hooks ------------------------------------------------------------------------

void TRichBox::HookKeyDown(const QString &sender, int &key, Qt::KeyboardModifiers shift)
{
    // Until text is loaded the key stays as it is, and keyPressEvent then passes it to the owner.
    // Throughout the key code, setting key to 0 means it has been used.
    if (!IsTextBoxLoaded())
        return;
    // Any other key going down clears the flag, so HookKeyUp opens the menu bar only when Alt was
    // pressed and released by itself.
    AltKeyPressed = key == VK_MENU;
    JawsKeyDown(sender, key, shift);
    PaintRichBoxNow();
    // Selection has to come before movement: a key it has taken must not move the caret a second
    // time below.
    if (SimulateTextSelectionWithKeyboard(sender, key, shift))
        return;
    if (IsCursorMoveKey(key, shift))
        MouseMoveHighLightClear();
    const bool ctrl = shift == Qt::ControlModifier;
    // The control codes 3 and 24 count whatever the modifiers are; the letters need Ctrl alone.
    if (key == 3 || key == 24 || (ctrl && IsCopyKey(key))) {
        TextWin::Services().EditCopy();
        key = 0;
        return;
    }
    // The close key is swallowed: nothing is done with it here, and with key at 0 it does not
    // reach the owner either.
    if (key == 23 || (ctrl && IsCloseKey(key))) {
        key = 0;
        return;
    }
    switch (key) {
    case VK_RETURN: PositionKeyReturn(key, shift); break;
    case VK_PRIOR: PositionKeyPgUp(key, shift); break;
    case VK_NEXT: PositionKeyPgDn(key, shift); break;
    case VK_LEFT: PositionKeyLeft(key, shift); break;
    case VK_UP: PositionKeyUp(key, shift); break;
    case VK_RIGHT: PositionKeyRight(key, shift); break;
    case VK_DOWN: PositionKeyDown(key, shift); break;
    // Home and End trade places in FBiDiMode.
    case VK_HOME:
        if (FBiDiMode)
            PositionKeyEnd(key, shift);
        else
            PositionKeyHome(key, shift);
        break;
    case VK_END:
        if (FBiDiMode)
            PositionKeyHome(key, shift);
        else
            PositionKeyEnd(key, shift);
        break;
    default:
        break;
    }
    PaintRichBoxNow();
}

void TRichBox::HookKeyUp(const QString &sender, int &key, Qt::KeyboardModifiers shift)
{
    if (!IsTextBoxLoaded())
        return;
    JawsKeyUp(sender, key, shift);
    if (AltKeyPressed && key == VK_MENU)
        TextWin::Services().SetFocusOnMainMenuBar();
    AltKeyPressed = false;
    // Letting go of Shift ends the keyboard selection and makes it run from the anchor. With the
    // anchor at 10 and a selection of 6 from 14, the length becomes 4 + 6 = 10 and the start 10,
    // so the same end at 20 is kept. An anchor of -1 means that no selection is under way.
    if (key == VK_SHIFT && SimulationSelStart != -1) {
        FSelLength = qAbs(SimulationSelStart - FSelStart) + FSelLength;
        FSelStart = SimulationSelStart;
        SimulationSelStart = -1;
    }
}

void TRichBox::JawsKeyDown(const QString &, int &key, Qt::KeyboardModifiers shift)
{
    // Insert counts as held from here until JawsKeyUp sees it released; the minus key below acts
    // only in between.
    if (key == VK_INSERT)
        JawsInsertState = true;
    // The screen reader's own key: numeric-pad minus asks the edit proxy for
    // character position 5, which places the caret there.
    if (JawsInsertState && shift == Qt::NoModifier && key == VK_SUBTRACT && TextWin::Services().ScreenReaderMode()) {
        SetSelStart(5);
        PositionCaretToSelStart();
    }
}

void TRichBox::JawsKeyUp(const QString &, int &key, Qt::KeyboardModifiers)
{
    if (key == VK_INSERT)
        JawsInsertState = false;
}

// ---- Keyboard selection -----------------------------------------------------------------

bool TRichBox::SimulateTextSelectionWithKeyboard(const QString &, int &key, Qt::KeyboardModifiers shift)
{
    // Kept from before the move, so that a scroll caused by it can be noticed further down.
    const int firstLine = GetFirstVisibleLineNumber();
    bool taken = false;
    // Shift going down plants an anchor with a simulated mouse press at the caret. Each movement
    // key pressed with Shift then moves the caret by its ordinary routine and replays the drag
    // from the anchor to the new caret.
    if (shift == Qt::ShiftModifier) {
        bool moved = true;
        // The movement routines set their key to 0, so they work on a copy while key itself is
        // cleared only after a move.
        int k = key;
        switch (key) {
        case VK_SHIFT:
            // A held Shift repeats its key press, and the anchor must stay where the first press
            // put it.
            if (SimulationSelStart == -1) {
                FTextColumn = CaretToTextColumn(RichBoxCaret);
                FTextRow = CaretToTextRow(RichBoxCaret);
                HookMouseDown(SimulationSender, mbLeft, TShiftState{ssLeft}, RichBoxCaret);
                SimulationSelStart = FSelStart;
                SimulationMouseDownCaret = RichBoxCaret;
            }
            key = 0;
            taken = true;
            moved = false;
            break;
        // NoModifier is passed although Shift is down. Given Shift, PositionKeyLeft and
        // PositionKeyRight would step by words and the other routines would not move at all.
        case VK_PRIOR: PositionKeyPgUp(k, Qt::NoModifier); break;
        case VK_NEXT: PositionKeyPgDn(k, Qt::NoModifier); break;
        case VK_END: PositionKeyEnd(k, Qt::NoModifier); break;
        case VK_LEFT: PositionKeyLeft(k, Qt::NoModifier); break;
        case VK_UP: PositionKeyUp(k, Qt::NoModifier); break;
        case VK_RIGHT: PositionKeyRight(k, Qt::NoModifier); break;
        case VK_DOWN: PositionKeyDown(k, Qt::NoModifier); break;
        case VK_HOME:
            // The anchor moves to the line start; the selection runs from
            // there to where the caret was.
            SimulationMouseDownCaret = RichBoxCaret;
            // SimulationMouseDownCaret first serves as a store for the old caret. The move shows
            // where the line starts, the caret is then put back, and the store is overwritten with
            // the caret of the new anchor.
            PositionKeyHome(k, Qt::NoModifier);
            SimulationSelStart = FSelStart;
            RichBoxCaret = SimulationMouseDownCaret;
            SelStartToCaret(SimulationSelStart, SimulationMouseDownCaret);
            break;
        default:
            moved = false;
            break;
        }
        if (moved) {
            key = 0;
            PaintRichBoxNow();
            MouseDownCaret = SimulationMouseDownCaret;
            const int nowFirst = GetFirstVisibleLineNumber();
            // MouseDownCaret is a place on the screen and goes stale when the text scrolls, while
            // SimulationSelStart is an offset in the text and does not. After a scroll down, an
            // anchor out of sight lies above, so the drag starts at the top left; after a scroll
            // up it lies below, so it starts at the bottom right.
            if (nowFirst != firstLine) {
                // The anchor may have left the screen: the drag then starts at
                // the screen edge it left by.
                if (IsSelStartInVisibleArea(SimulationSelStart))
                    SelStartToCaret(SimulationSelStart, MouseDownCaret);
                else if (nowFirst > firstLine)
                    MouseDownCaret = TCaret{0, 0, -1};
                else
                    MouseDownCaret = TCaret{CanvasWidth(), height(), -1};
            }
            HookMouseMove(SimulationSender, TShiftState{ssLeft}, RichBoxCaret);
            FSelStart = SimulationSelStart;
            TCaret up = MouseMoveCaret;
            HookMouseUp(SimulationSender, mbLeft, TShiftState{ssLeft}, up);
            // The simulated button counts as still down, because the next movement key with Shift
            // sends a move without a new press.
            MouseDownFlg = true;
            PositionCaretToSelStart();
            taken = true;
        }
    } else if (shift == Qt::ControlModifier && key == VK_A) {
        SimulateTextSelectionReset(key, shift);
        PaintRichBoxNow();
        // Ctrl+A selects from the first to the last token on display, not the whole text. Without
        // a recorded last token, the last one on the last visible line is used.
        int last = TokenControlLastDisplayPtr;
        if (last < 0)
            last = GetLastTokenControlPtrForLineNumber(GetLastVisibleLineNumber());
        SimulateTextSelectionFromTokenToToken(TokenControlDisplayPtr, last);
        key = 0;
        taken = true;
    } else if (shift == ShiftCtrl && (key == VK_END || key == VK_HOME)) {
        SimulateTextSelectionReset(key, shift);
        PaintRichBoxNow();
        // Ctrl+Shift+End selects from the caret's token to the last one on display,
        // Ctrl+Shift+Home from the first one on display to the caret's token.
        const int caretToken = TokenOfCaret(RichBoxCaret);
        int last = TokenControlLastDisplayPtr;
        if (last < 0)
            last = GetLastTokenControlPtrForLineNumber(GetLastVisibleLineNumber());
        if (key == VK_END)
            SimulateTextSelectionFromTokenToToken(caretToken, last);
        else
            SimulateTextSelectionFromTokenToToken(TokenControlDisplayPtr, caretToken);
        key = 0;
        taken = true;
    }
    // A plain movement key drops the selection but is not taken, so HookKeyDown goes on to move
    // the caret. A key used above is 0 by now and does not match.
    if (IsCursorMoveKey(key, shift))
        SimulateTextSelectionReset(key, shift);
    return taken;
}

// Replays a whole drag: press at the location of firstToken, move to that of lastToken, release
// there. If either index is invalid, nothing happens and the selection stays.
void TRichBox::SimulateTextSelectionFromTokenToToken(int firstToken, int lastToken)
{
    if (!IsValidTokenControlPtr(firstToken) || !IsValidTokenControlPtr(lastToken))
        return;
    RichBoxCaret = PointToCaret(FTokenControl[size_t(firstToken)].Location);
    SimulationMouseDownCaret = RichBoxCaret;
    HookMouseDown(SimulationSender, mbLeft, TShiftState{ssLeft}, RichBoxCaret);
    MouseMoveCaret = PointToCaret(FTokenControl[size_t(lastToken)].Location);
    MouseDownCaret = SimulationMouseDownCaret;
    HookMouseMove(SimulationSender, TShiftState{ssLeft}, MouseMoveCaret);
    TCaret up = MouseMoveCaret;
    HookMouseUp(SimulationSender, mbLeft, TShiftState{ssLeft}, up);
    PositionCaretToSelStart();
}

void TRichBox::SimulateTextSelectionReset(int key, Qt::KeyboardModifiers shift)
{
    // The copy keys need the selection, so they must not clear it.
    if (IsCutCopyPaste(key, shift))
        return;
    MouseMoveHighLightClear();
    SimulationSelStart = -1;
    SimulationMouseDownCaret = EmptyCaret();
}

// ---- Movement ---------------------------------------------------------------------------------

void TRichBox::MoveToEndOfPreviousLine()
{
    int k = VK_UP;
    PositionKeyUp(k, Qt::NoModifier);
    PaintRichBoxNow();
    // PositionKeyUp has set k to 0, so it is given its key again.
    k = VK_END;
    PositionKeyEnd(k, Qt::NoModifier);
    // PositionKeyEnd asks for a column beyond the text, so row and column are read back from where
    // the caret really landed.
    FTextRow = CaretToTextRow(RichBoxCaret);
    FTextColumn = CaretToTextColumn(RichBoxCaret);
}

void TRichBox::MoveToStartOfNextLine()
{
    int k = VK_DOWN;
    PositionKeyDown(k, Qt::NoModifier);
    PaintRichBoxNow();
    k = VK_HOME;
    PositionKeyHome(k, Qt::NoModifier);
    FTextRow = CaretToTextRow(RichBoxCaret);
    FTextColumn = CaretToTextColumn(RichBoxCaret);
}

// A word step: the first written token after at least one unwritten one, in
// Direction (-1 back, +1 on).
void TRichBox::WordStep(int direction, int &key)
{
    // Written tokens that touch count as one word. From token 4, with 5 unwritten and 6 written, a
    // step of +1 notes the gap at 5 and stops at 6.
    const int caretToken = TokenOfCaret(RichBoxCaret);
    bool gap = false;
    int target = -1;
    for (int k = caretToken + direction; IsValidTokenControlPtr(k); k += direction) {
        if (!FTokenControl[size_t(k)].WriteToken) {
            gap = true;
        } else if (gap) {
            target = k;
            break;
        }
    }
    // With no further word in this direction key is left alone, and the owner gets it.
    if (target < 0)
        return;
    // Only a target on the caret's own line is reached directly. Otherwise the caret goes to the
    // end of the line before or the start of the line after, wherever the target stands.
    if (FTokenControl[size_t(target)].TextBoxLineControlPtr == FTokenControl[size_t(caretToken)].TextBoxLineControlPtr) {
        SetSelStart(FTokenControl[size_t(target)].SelStart);
        PositionCaretToSelStart();
    } else if (direction < 0) {
        MoveToEndOfPreviousLine();
    } else {
        MoveToStartOfNextLine();
    }
    FTextRow = CaretToTextRow(RichBoxCaret);
    FTextColumn = CaretToTextColumn(RichBoxCaret);
    key = 0;
}

// Ctrl alone steps by words only in screen reader mode; otherwise Ctrl+Left and Ctrl+Right stay
// unused and go on to the owner.
static bool IsWordStepShift(Qt::KeyboardModifiers shift)
{
    return shift == Qt::ShiftModifier || shift == ShiftCtrl ||
           (shift == Qt::ControlModifier && TextWin::Services().ScreenReaderMode());
}

// At column 0 the caret goes to the end of the line before, unless it is on token 0. The key
// counts as used even when the caret cannot move.
void TRichBox::PositionKeyLeft(int &key, Qt::KeyboardModifiers shift)
{
    if (shift == Qt::NoModifier) {
        if (FTextColumn > 0) {
            --FTextColumn;
            PositionCaretAtText(FTextRow, FTextColumn);
        } else if (TokenOfCaret(RichBoxCaret) != 0) {
            MoveToEndOfPreviousLine();
        }
        key = 0;
    } else if (IsWordStepShift(shift)) {
        WordStep(-1, key);
    }
}

void TRichBox::PositionKeyRight(int &key, Qt::KeyboardModifiers shift)
{
    if (shift == Qt::NoModifier) {
        // PositionCaretAtText corrects a column that the line does not have, so an unchanged
        // column means the line end. At column 12 of a line ending there, 13 is asked for, 12
        // comes back, and the caret goes to the next line unless it is on the last token.
        const int before = FTextColumn;
        ++FTextColumn;
        PositionCaretAtText(FTextRow, FTextColumn);
        if (FTextColumn == before && TokenOfCaret(RichBoxCaret) < High_TokenControl)
            MoveToStartOfNextLine();
        key = 0;
    } else if (IsWordStepShift(shift)) {
        WordStep(+1, key);
    }
}

void TRichBox::PositionKeyUp(int &key, Qt::KeyboardModifiers shift)
{
    if (shift != Qt::NoModifier)
        return;
    // A screen reader keeps its selection when the caret would leave the screen.
    if (!(TextWin::Services().ScreenReaderMode() && GetSelLength() != 0 && FTextRow <= 0))
        PositionTextBoxUp(1);
    key = 0;
}

void TRichBox::PositionKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    if (shift != Qt::NoModifier)
        return;
    // The same rule as in PositionKeyUp, at the lower edge: on a screen of 20 lines, row 19 is the
    // last, as 19 + 1 reaches 20.
    if (!(TextWin::Services().ScreenReaderMode() && GetSelLength() != 0 &&
          FTextRow + 1 >= LinesOnCurrentScreen(GetFirstVisibleLineNumber())))
        PositionTextBoxDown(1);
    key = 0;
}

void TRichBox::PositionKeyReturn(int &key, Qt::KeyboardModifiers shift)
{
    if (shift != Qt::NoModifier)
        return;
    FTextColumn = 0;
    PositionKeyDown(key, shift);
    key = 0;
}

// Refuses when only a slice of the text is loaded or there is no scroll bar. PositionKeyHome then
// leaves the key unused, so that the owner can deal with it.
bool TRichBox::PositionKeyCtrlHome()
{
    if (!IsRichBoxFullyLoaded() || !ScrollBar)
        return false;
    PositionToLineNo(0);
    PositionCaretAtText(0, 0);
    ScrollBarUpdatePositionAndTitle(0);
    return true;
}

bool TRichBox::PositionKeyCtrlEnd()
{
    if (!IsRichBoxFullyLoaded() || !ScrollBar)
        return false;
    const int onLast = LinesOnLastScreen();
    // The top line that fills the last screen: 100 lines with 20 on the last screen give 80. A
    // text shorter than a screen gives 0.
    const int line = qMax(0, int(FLineControl.size()) - onLast);
    PositionToLineNo(line);
    ScrollBarUpdatePositionAndTitle(line);
    // The caret goes to the last line last: it reports the last paragraph to
    // the window as its current one (a list window's last item), where the
    // top of the last screen would stand for it otherwise.
    PositionCaretAtText(qMax(0, onLast - 1), 0);
    // The window names its current item in its caption from the position
    // reported here: the last item, not the top of the last screen, so that
    // Ctrl+End pressed again at the end leaves the caption as it was.
    Platform::SendWindowMessage(parentWidget(), WinSys::CM_RichBoxUpdateTitle,
                                uintptr_t(LineControlToExternalParagraphNo(int(FLineControl.size()) - 1)), line + 1);
    return true;
}

void TRichBox::PositionKeyHome(int &key, Qt::KeyboardModifiers shift)
{
    if (shift == Qt::NoModifier) {
        PositionCaretAtText(FTextRow, 0);
        key = 0;
    } else if (shift == Qt::ControlModifier && PositionKeyCtrlHome()) {
        key = 0;
    }
}

void TRichBox::PositionKeyEnd(int &key, Qt::KeyboardModifiers shift)
{
    if (shift == Qt::NoModifier) {
        // The canvas width serves as a column number larger than the line can hold, which brings
        // the caret to the line end.
        PositionCaretAtText(FTextRow, CanvasWidth());
        key = 0;
    } else if (shift == Qt::ControlModifier && PositionKeyCtrlEnd()) {
        key = 0;
    }
}

void TRichBox::PositionKeyPgDn(int &key, Qt::KeyboardModifiers shift)
{
    if (!ScrollBar || shift != Qt::NoModifier)
        return;
    const int first = GetFirstVisibleLineNumber();
    const int lines = LinesOnCurrentScreen(first);
    FTextColumn = 0;
    const int target = first + lines;
    if (IsPgDnReloadRequired(target) && IsRichBoxFullyLoaded() && LinesOnCurrentScreen(target) < LinesOnLastScreen()) {
        PositionKeyCtrlEnd();
        // The target may lie past the last line, so it is held to the last one.
        SetSelStart(LineStartSelStart(qMin(target, int(FLineControl.size()) - 1)));
        PositionCaretToSelStart();
    } else {
        PositionTextBoxDown(lines);
        PositionCaretToFirstLineOnScreen();
    }
    key = 0;
}

void TRichBox::PositionKeyPgUp(int &key, Qt::KeyboardModifiers shift)
{
    if (!ScrollBar || shift != Qt::NoModifier)
        return;
    const int first = GetFirstVisibleLineNumber();
    int lines = LinesOnPreviousScreen(first);
    // At the top of a slice the lines before it are not loaded and cannot be counted, so the first
    // screen of the slice gives the page length.
    if (IsPgUpReloadRequired(first) && !IsRichBoxFullyLoaded())
        lines = LinesOnCurrentScreen(0);
    FTextColumn = 0;
    PositionTextBoxUp(lines);
    PositionCaretToFirstLineOnScreen();
    key = 0;
}

// ---- Qt's key events ----------------------------------------------------------------------------

namespace {

// Keeps Shift, Ctrl and Alt and drops the rest, such as Qt's keypad flag. The key code compares
// modifiers for equality, so with that flag left in, an arrow on the keypad would not match
// NoModifier.
Qt::KeyboardModifiers ShiftOf(const QKeyEvent *event)
{
    Qt::KeyboardModifiers shift = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // A modifier key reports itself as held while it goes down.
    if (event->type() == QEvent::KeyPress) {
        // The keyboard selection relies on this: it plants its anchor for VK_SHIFT only if Shift
        // is among the modifiers too.
        if (event->key() == Qt::Key_Shift)
            shift |= Qt::ShiftModifier;
        else if (event->key() == Qt::Key_Control)
            shift |= Qt::ControlModifier;
        else if (event->key() == Qt::Key_Alt)
            shift |= Qt::AltModifier;
    }
    return shift;
}

} // namespace

// The hook gets key by reference and reports through it. An ignored event is offered by Qt to the
// parent widget, which is how unused keys reach the owner.
void TRichBox::keyPressEvent(QKeyEvent *event)
{
    int key = QtKeyToVirtualKey(event->key(), event->modifiers());
    if (key == 0) {
        event->ignore();
        return;
    }
    HookKeyDown(QStringLiteral("TRichBox.WndProc"), key, ShiftOf(event));
    // A key the box did not use goes on to its owner.
    if (key != 0)
        event->ignore();
}

void TRichBox::keyReleaseEvent(QKeyEvent *event)
{
    int key = QtKeyToVirtualKey(event->key(), event->modifiers());
    // A held key can send repeated releases. Letting them through would end a Shift selection or
    // the Insert state while the key is still down.
    if (key == 0 || event->isAutoRepeat()) {
        event->ignore();
        return;
    }
    HookKeyUp(QStringLiteral("TRichBox.WndProc"), key, ShiftOf(event));
    // Releases go on to the owner in every case, even when the hook has acted on them.
    event->ignore();
}
