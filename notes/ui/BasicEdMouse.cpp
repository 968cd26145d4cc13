// The notes editor's mouse: press, move, release and double click in the
// edit control, the smart mouse move, hover look-ups held back while the user
// types or clicks, and the smart-move and bring-to-front timers.
#include "core/NeighbourServices.h"
#include "core/Services.h"
#include "engine/BibleFil.h"
#include "notes/BasicEdHooks.h"
#include "notes/SmartMse.h"
#include "notes/ui/BasicEd.h"
#include "notes/ui/BasicEdPointerQueries.h"
#include "notes/ui/MbCntrlMemo.h"
#include "notes/ui/SmartMseMemo.h"
#include "notes/ui/BasicEdFindPanels.h"
#include "core/VirtualKeys.h"
#include "core/WinSysMessages.h"
#include "platform/Messages.h"
#include "search/Analytical.h"
#include "textwin/FloatExt.h"
#include "textwin/FloatHover.h"
#include "textwin/WindowTimer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QToolButton>

namespace BasicEd {

using namespace VirtualKeys;

namespace {

void HideFloatingWindows(const char *Caller)
{
    Services::TextWindowQueries.HideAllFloatingWindows(QLatin1String(Caller));
}

// Buttons other than these three, such as the back button of a mouse, become 0.
int SmartButton(Qt::MouseButton Button)
{
    switch (Button) {
    case Qt::LeftButton:
        return SmartMse::LeftButton;
    case Qt::RightButton:
        return SmartMse::RightButton;
    case Qt::MiddleButton:
        return SmartMse::MiddleButton;
    default:
        return 0;
    }
}

// The two flags are joined, so Shift and Ctrl together pass both. Alt and the mouse buttons held
// are dropped.
int SmartShift(TShiftState Shift)
{
    return (Shift.Contains(ssShift) ? SmartMse::ShiftKey : 0) | (Shift.Contains(ssCtrl) ? SmartMse::CtrlKey : 0);
}

QString ModuleAbr(TNoteType NoteType, TNotePtr NotePtr)
{
    QString abbreviation;
    // An editor on a plain file has no module, so no look-up is tried and the abbreviation is
    // empty, just as for a module that is not found.
    if (NoteType == ntUndefined)
        return abbreviation;
    if (const BibleFil::TModuleLookup entry(NoteType, NotePtr); entry)
        abbreviation = entry->GetModuleAbr();
    return abbreviation;
}

// What the move and the formatting posted (the editor's own messages)
// runs now, before the press is finished.
void RunPendingMessages() { QCoreApplication::sendPostedEvents(nullptr, 0); }

// A line that the paragraph formatter must not touch after a smart move of
// analytical text: the caret's line (the next one when the caret is past its
// end) holds a marker of its own.
bool IsAnalyticalMarkerLine(const QPlainTextEdit *Memo)
{
    const QTextCursor cursor = Memo->textCursor();
    QTextBlock block = cursor.block();
    // A block's length counts its line break, so length() - 1 is the end of the text: in "abc" the
    // length is 4 and a caret at 3 is already past the last letter.
    if (cursor.positionInBlock() >= block.length() - 1 && block.next().isValid())
        block = block.next();
    else if (cursor.positionInBlock() >= block.length() - 1)
        return true; // past the last line
    const QString line = block.text();
    for (const char *marker : {"\\~", "\u00BB\u00BB", "\\^", "\\&"})
        if (line.contains(QString::fromUtf8(marker)))
            return true;
    return false;
}

} // namespace

void CmdFloatWindowInitial()
{
    // The flag in each editor follows the user's option alone, while the button also needs
    // look-ups to be allowed at the moment. Editors without the button still get the flag.
    const bool option = FloatHover::Hooks.LookupChecked();
    const bool shown = option && FloatingWindowLookupAllowed();
    for (TBasicEditor *editor : Editors()) {
        editor->FloatingWindowLookupFlg = option;
        if (editor->CmdFloatWindow)
            editor->CmdFloatWindow->setVisible(shown);
    }
}

// ---------------------------------------------------------------- events

bool TBasicEditor::MwpBoxMouseEvent(QEvent *Event)
{
    const QEvent::Type type = Event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick)
        return false;
    // The sendEvent() below brings the same event back here. While the flag is set it is let
    // through to the edit control; without this test the method would call itself without end.
    if (inMouseEvent_ || closing_)
        return false;
    auto *mouse = static_cast<QMouseEvent *>(Event);
    const QPoint point = mouse->position().toPoint();
    // On a release, Qt's buttons() no longer holds the button just let go, so it is added back to
    // the shift state.
    const TShiftState shift = ShiftStateFromQt(mouse->modifiers(), mouse->buttons() | mouse->button());
    if (type == QEvent::MouseMove) {
        // A move is looked at but not consumed, so the edit control goes on extending a selection
        // while the mouse is dragged.
        MwpBoxMouseMove(shift, point);
        return false;
    }
    // The edit control places its caret first, as it would before the
    // editor hears of the press or release.
    inMouseEvent_ = true;
    QCoreApplication::sendEvent(MwpBox->viewport(), Event);
    inMouseEvent_ = false;
    if (type == QEvent::MouseButtonPress)
        MwpBoxMouseDown(mouse->button(), shift, point);
    else if (type == QEvent::MouseButtonRelease)
        MwpBoxMouseUp(mouse->button(), shift, point);
    else if (mouse->button() == Qt::LeftButton)
        MwpBoxDblClick();
    // True tells the caller that the event is used up. The edit control has already had it and
    // must not get it twice.
    return true;
}

// Runs after the edit control has placed its caret, so the positions read here belong to this
// click. The order matters: position saved, text moved and formatted, position restored.
void TBasicEditor::MwpBoxMouseDown(Qt::MouseButton Button, TShiftState Shift, const QPoint &Point)
{
    HideFloatingWindows("BasicEditor.MwpBoxMouseDown");
    if (UnicodePanel)
        UnicodePanel->hide();
    BasicEd::ClosePanels(this);
    KeyDownTimerSet(2);
    // This point is also the origin from which MwpBoxMouseMove() measures how far the pointer has
    // gone.
    MouseDownCaret = TCaret{Point.x(), Point.y(), -1};
    MousePointerCaret = MouseDownCaret;
    MwpBox->setPlaceholderText(QString());
    const int caret = MwpBox->textCursor().position();
    StdWS.MemoSelStart = MbCntrl::GetSelStart(MwpBox);
    SmartMse::SetMousePosition(caret);
    UpdateCaption();
    MbCntrl::TMemoTextPosition position;
    MbCntrl::MemoSavePosition(QStringLiteral("BasicEditor.MwpBoxMouseDown"), MwpBox, position);
    bool moved = false;

    if (CommandHooks().SmartMouseMoveFlg()) {
        CheckpointDo(false);
        const bool analytical = Analytical::IsAnalytical(StdWS.NoteType, StdWS.NotePtr);
        SmartMse::TMemoText text(MwpBox);
        // Only a true result means that text was moved. Otherwise the formatting and the restoring
        // of the position are skipped, and the press stays an ordinary click.
        if (SmartMse::SmartMouseDown(text, SmartButton(Button), analytical, SmartShift(Shift))) {
            moved = true;
            QObject *self = this;
            LineUpdate();
            if (analytical) {
                if (Shift.Contains(ssShift)) {
                    // With Shift held, analytical text is neither saved as a state nor formatted
                    // after the move; only the smart mouse's own state is cleared.
                    SmartMse::SmartMouseClear();
                } else {
                    TBSaveState(true);
                    if (!IsAnalyticalMarkerLine(MwpBox)) {
                        CommandHooks().PopupFormat(self);
                        // A null receiver and type 0 mean every posted event for every object of
                        // this thread, not just the editor's, so other handlers can run here too.
                        RunPendingMessages();
                    }
                    MbCntrl::SetSelStart(MwpBox, MbCntrl::GetSelStart(MwpBox));
                }
            } else {
                TBSaveState(true);
                // compare() gives 0 for equal names, so every file except Replace.Lst is
                // formatted, in whatever case that name is written. A note without a file name is
                // formatted as well.
                if (QFileInfo(StdWS.FileName).fileName().compare(QLatin1String("Replace.Lst"), Qt::CaseInsensitive))
                    CommandHooks().PopupFormat(self);
                if (StdWS.EditType == etNoteSet && (StdWS.NoteType == GRK || StdWS.NoteType == HEB)) {
                    // Blocks count from 0, so this is the second line. Greek and Hebrew notes are
                    // formatted once more with the caret there; a note of one line has no such
                    // block and is passed over.
                    const QTextBlock row = MwpBox->document()->findBlockByNumber(1);
                    if (row.isValid()) {
                        QTextCursor cursor = MwpBox->textCursor();
                        cursor.setPosition(row.position());
                        MwpBox->setTextCursor(cursor);
                        CommandHooks().PopupFormat(self);
                    }
                }
                RunPendingMessages();
                // Posted after the pending messages have run, so it is not swept up with them and
                // comes once the press is done.
                Platform::PostWindowMessage(this, WinSys::CM_BasicEditorClearSelLength, 0, 0);
            }
            SmartMouseMoveTimer->Restart(250);
        }
    }

    SetCursorShape();
    SetCaret();
    const int size = KyvTypes::Opt.GetEditorFontSize();
    // The font is set only when the size really differs, which spares a new layout on every click.
    // An option of 0 or less is ignored.
    if (size > 0 && MwpBox->font().pointSize() != size) {
        QFont font = MwpBox->font();
        font.setPointSize(size);
        MwpBox->setFont(font);
    }
    // After a move the click's place and the top row come back; without one
    // the edit control keeps the selection it is making.
    if (moved && !IsEditorClosing())
        MbCntrl::MemoRestorePosition(QStringLiteral("BasicEditor.MwpBoxMouseDown"), MwpBox, position, false);
    KeyDownTimerSet(2);
}

void TBasicEditor::MwpBoxMouseMove(TShiftState Shift, const QPoint &Point)
{
    if (IsEditorClosing())
        return;
    // Both places are recorded before any look-up starts, so they are current even on moves that
    // lead to none.
    MouseMoveCaret = TCaret{Point.x(), Point.y(), -1};
    MousePointerCaret = MouseMoveCaret;
    if (KeyDownTimer->Enabled()) {
        const qint64 dx = Point.x() - MouseDownCaret.X;
        const qint64 dy = Point.y() - MouseDownCaret.Y;
        // The limit is a squared distance of 100 pixels: 60 across and 80 down give exactly 10000
        // and do not pass, 61 and 80 give 10121 and do. The 64-bit values keep the squares from
        // overflowing.
        if (dx * dx + dy * dy > 10000) {
            // Read before KeyDownTimerSet(), which may change the value. Only if ticks were left
            // does the origin move here, so that the next 100 pixels count from this point.
            const bool ticksLeft = KeyDownTimerInterval > 0;
            KeyDownTimerSet(2);
            if (ticksLeft)
                MouseDownCaret = MouseMoveCaret;
        }
    }
    // The keyboard follows the pointer into the edit control, but not while the find or replace
    // panel is shown, as that would take the focus from its input field.
    if (!BasicEd::IsFindOrReplaceShown(this) && MwpBox->isVisible() && MwpBox->isEnabled() && !MwpBox->hasFocus() &&
        isVisible()) {
        MwpBox->setFocus();
        SetCaret();
    }
    bool pending = false;
    const bool analytical = Analytical::IsAnalytical(StdWS.NoteType, StdWS.NotePtr);
    // In analytical text the outermost 2 pixels at the left and top start no look-up: x = 1 is
    // refused, x = 2 is accepted.
    if (FloatingWindowLookupAllowed() && !IsMousePointerInSubmenu(this, Point.x(), Point.y()) &&
        FloatingWindowLookupFlg && (!analytical || (Point.x() >= 2 && Point.y() >= 2))) {
        SetPointerEditor(this);
        pending = FloatHover::MouseMoveRtn(this, this, Shift, Point.x(), Point.y(), StdWS.NoteType, StdWS.NotePtr,
                                           StdWS.NoteNmbr, FloatHover::EditorHoverDelay);
    }
    // When no look-up is under way, for whichever of the reasons above, a window left from an
    // earlier one is taken away.
    if (!pending)
        HideFloatingWindows("BasicEditor.MwpBoxMouseMove");
}

void TBasicEditor::MwpBoxMouseUp(Qt::MouseButton Button, TShiftState Shift, const QPoint &Point)
{
    // The selection is stored before SmartMouseUp() is given the text, so the checkpoint holds
    // what the user selected.
    CheckPointMemo.SetSelStart(MbCntrl::GetSelStart(MwpBox));
    CheckPointMemo.SetSelLength(MbCntrl::GetSelLength(MwpBox));
    HideFloatingWindows("BasicEditor.MwpBoxMouseUp");
    MouseUpCaret = TCaret{Point.x(), Point.y(), -1};
    MousePointerCaret = MouseUpCaret;
    SmartMse::TMemoText text(MwpBox);
    SmartMse::SmartMouseUp(text, SmartButton(Button), ModuleAbr(StdWS.NoteType, StdWS.NotePtr),
                           StdWS.NoteNmbr > 23145, SmartShift(Shift));
    UpdateCaption();
    SetCaret();
    KeyDownTimerSet(2);
}

// Opens the note behind the link under the pointer. True means that an editor for it was opened or
// found already open; every other outcome is false, including an error while the link is read.
bool TBasicEditor::MwpBoxDblClick()
{
    SetPointerEditor(this);
    const FloatExt::TPointerText at = PointerText(this);
    THT ht;
    bool found = false;
    try {
        found = FloatExt::ProcessHyperText(at, ht, StdWS.NoteType, StdWS.NotePtr, StdWS.NoteNmbr, false) != 0;
    } catch (const std::exception &) {
        found = false;
    }
    // Cleared before the first return, so no link is left over whether or not one was found.
    FloatExt::LastHyperText().clear();
    if (!found || !BibleFil::BibleCtl)
        return false;
    if (ht.NoteType != GRK && ht.NoteType != HEB && ht.NoteType != TPC && ht.NoteType != NTS)
        return false;
    // A link without a module of its own points into the editor's module
    // when it is of the same kind.
    if (ht.NotePtr < 0)
        ht.NotePtr = ht.NoteType == StdWS.NoteType ? StdWS.NotePtr : 0;
    TDataBaseType code = dbBinary;
    {
        // The inner braces end the life of the look-up entry before BasicEditorFormInit() runs;
        // only the code is carried out of them.
        const BibleFil::TModuleLookup entry(ht.NoteType, ht.NotePtr);
        if (!entry)
            return false;
        code = entry->GetModuleDBCode();
    }
    // A compiled module is read in its own window, never edited.
    if (code != dbText)
        return false;
    // The empty file name makes BasicEditorFormInit() search by note set and number, so a note
    // that is already open is brought forward instead of being opened twice.
    return BasicEditorFormInit(this, ht.NoteType, ht.NotePtr, ht.NoteNmbr, QString(), QString(), 0, 1, esEditor) !=
           nullptr;
}

// ---------------------------------------------------------------- timers

void TBasicEditor::SmartMouseMoveTimerTimer()
{
    // Stopped first, so each Restart() leads to one message. It goes to the editor that is current
    // when the timer fires, which need not be the one that started it, and to none if there is
    // none.
    SmartMouseMoveTimer->Stop();
    if (TBasicEditor *editor = CurrentEditor())
        Platform::PostWindowMessage(editor, WinSys::CM_BasicEditorClearSelLength, 0, 0);
}

void TBasicEditor::BringToFrontTimerTimer()
{
    // The editor floats beside the main window: it is lifted above it again
    // now and then, without taking the keyboard from the window in use.
    if (!FloatHover::IsFloatingWindowActive() && CurrentEditor() == this) {
        // The first firing after BasicEditorFormInit() comes with its interval of 1000 and brings
        // the editor fully forward. The Restart below then sets 5000, so later firings only raise
        // the frame. The interval must be read before that call.
        if (BringToFrontTimer->Interval() < 5000)
            BringToFront();
        else
            Frame()->raise();
    }
    // Started again even when nothing was raised, so an editor that becomes current later is still
    // lifted.
    BringToFrontTimer->Restart(5000);
}

} // namespace BasicEd
