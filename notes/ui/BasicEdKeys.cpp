// The notes editor's keys: the key table, the edit control's key events,
// the indent after Enter, word wrap at the wrap column, tab stops, insert
// and overtype, and the key-down timer that holds lookups back while the
// user types.
#include "notes/ui/BasicEd.h"
#include "notes/ui/BasicEdState.h"

#include "core/KeyRtns.h"
#include "core/Msgs.h"
#include "core/NeighbourServices.h"
#include "core/WinSysMessages.h"
#include "notes/BasicEdHooks.h"
#include "notes/SmartMse.h"
#include "notes/ui/MbCntrlMemo.h"
#include "notes/ui/BasicEdFindPanels.h"
#include "notes/ui/BasicEdCustomViewer.h"
#include "platform/Messages.h"
#include "shell/DesktopLoad.h"
#include "textwin/FloatHover.h"
#include "textwin/WindowTimer.h"
#include "textwin/ui/MdiCTL.h"

#include <QPointer>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QToolButton>
#include <QWidget>

namespace BasicEd {

using namespace VirtualKeys;

// One column for the whole program, not one per editor: the last SetWrapColumn call decides where
// Space wraps in any of them. It holds MaxWrapColumn until the first call.
int &WrapColumn()
{
    static int column = MaxWrapColumn;
    return column;
}

// Measures a sample of 36 characters in the edit control's font and lets WrapColumnFor turn that
// and the client width into a column. A change of font or width takes effect only when this runs
// again.
void SetWrapColumn(const QPlainTextEdit *Memo)
{
    const QFontMetrics metrics(Memo->font());
    const int sample = metrics.horizontalAdvance(QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    // Before the window is first shown its viewport has not been laid out:
    // the control's client area less its vertical scroll bar stands in.
    const int client = Memo->isVisible()
                           ? Memo->viewport()->width()
                           : Memo->contentsRect().width() - Memo->verticalScrollBar()->sizeHint().width();
    WrapColumn() = WrapColumnFor(client, sample);
}

// Shared by all editors: KeyDownTimerSet turns it off at a key, and KeyDownTimerTimer turns it on
// again once the keys have been quiet long enough.
bool &FloatingWindowLookupAllowed()
{
    static bool allowed = true;
    return allowed;
}

namespace {

// Relies on the virtual key codes from Page Up to Down being consecutive, with End, Home, Left, Up
// and Right between them.
bool IsCursorKey(int Key) { return Key >= VK_PRIOR && Key <= VK_DOWN; }
bool IsModifierKey(int Key)
{
    return Key == VK_SHIFT || Key == VK_CONTROL || Key == VK_MENU || Key == VK_CAPITAL || Key == VK_LWIN ||
           Key == VK_RWIN;
}
// Keys that never change the text.
bool IsCommandKey(int Key)
{
    // Covers the 24 codes F1 to F24. Delete, Backspace, Enter and Tab are left out on purpose of
    // the test, so KeyDownRtn counts them as changes to the text.
    return (Key >= VK_F1 && Key < VK_F1 + 24) || Key == VK_ESCAPE || Key == VK_INSERT || IsCursorKey(Key) ||
           IsModifierKey(Key);
}

// Ctrl+Alt is refused, so a character typed with AltGr, which Windows reports as Ctrl+Alt, does
// not set off a Ctrl command.
bool CtrlAlone(TShiftState Shift)
{
    return Shift.Contains(ssCtrl) && !Shift.Contains(ssAlt) && !Shift.Contains(ssShift);
}
bool CtrlOrAlt(TShiftState Shift) { return Shift.Contains(ssCtrl) || Shift.Contains(ssAlt); }
int SmartShiftOf(TShiftState Shift)
{
    return (Shift.Contains(ssShift) ? SmartMse::ShiftKey : 0) | (Shift.Contains(ssCtrl) ? SmartMse::CtrlKey : 0);
}

void HideFloatingWindows(const char *Caller) { Services::TextWindowQueries.HideAllFloatingWindows(QLatin1String(Caller)); }

} // namespace

// ---------------------------------------------------------------- key table

void TBasicEditor::KeyDownRtn(int &Key, TShiftState Shift, TKeySource Source)
{
    // Key is passed by reference and doubles as the result: a branch that has dealt with the key
    // sets it to 0, and MwpBoxKeyDown then reports the event as used up. A branch that leaves Key
    // alone lets the edit control act on it too.
    HideFloatingWindows("BasicEditor.KeyDownRtn");
    if (UnicodePanel)
        UnicodePanel->hide();
    FloatHover::EditorKeyDownStatus(false);
    // A key ends a pending smart move (Ctrl held keeps it).
    SmartMse::SmartKeyDown(SmartShiftOf(Shift) | (Key == VK_CONTROL ? SmartMse::CtrlKey : 0));
    if (Key != 0 && !IsCommandKey(Key) && !CtrlAlone(Shift))
        TBSaveState(true);
    // A run of Delete and Backspace keys takes one checkpoint, before its first deletion: five
    // Backspaces move the count from 0 to 5 and only the first finds 0. Any other key, even Shift
    // by itself, ends the run.
    if (Key == VK_DELETE || Key == VK_BACK) {
        if (DeleteAndReplaceCount++ == 0)
            CheckpointDo(false);
    } else {
        DeleteAndReplaceCount = 0;
    }
    keyPressed_ = true;
    const QPointer<TBasicEditor> alive(this);

    // Read before a command runs, as the tool bar clicks and cuts below may change the selection.
    const bool hasSelection = MbCntrl::GetSelLength(MwpBox) > 0;
    const bool ctrl = CtrlAlone(Shift);
    QObject *self = this;
    // Ctrl + a letter that clicks a button of the tool bar.
    struct TButtonKey {
        char Letter;
        void (TBasicEditor::*Click)();
    };
    static const TButtonKey buttonKeys[] = {
        {'B', &TBasicEditor::TBBoldClick},      {'I', &TBasicEditor::TBItalicsClick},
        {'U', &TBasicEditor::TBUnderlineClick}, {'G', &TBasicEditor::TBLargeFontClick},
        {'H', &TBasicEditor::TBSmallFontClick}, {'P', &TBasicEditor::TBUnicodeClick},
        {'D', &TBasicEditor::SetFloatingWindowState}};
    // No break is needed after a match: Key is then 0, which equals no letter in the table, and
    // the switch below falls to its default.
    if (ctrl)
        for (const TButtonKey &button : buttonKeys)
            if (Key == button.Letter) {
                (this->*button.Click)();
                Key = 0;
            }
    switch (Key) {
    case VK_F1:
        Msgs::TB_Help(11);
        Key = 0;
        break;
    // Letter codes are consecutive, so this is the code of F: VK_A plus 5. F and F5 answer to Ctrl
    // or Alt in any combination, while R and F8 further down want Ctrl alone.
    case VK_A + ('F' - 'A'):
        if (CtrlOrAlt(Shift)) {
            CommandHooks().FindReplaceKey(self, Key);
            Key = 0;
        }
        break;
    case VK_F1 + 4: // F5
        if (CtrlOrAlt(Shift)) {
            CommandHooks().FindReplaceKey(self, Key);
            Key = 0;
        }
        break;
    case VK_A + ('R' - 'A'):
    case VK_F1 + 7: // F8
        if (ctrl) {
            CommandHooks().FindReplaceKey(self, Key);
            Key = 0;
        }
        break;
    case VK_A + ('S' - 'A'):
        if (ctrl) {
            TBSaveClick(ToolButtons[tbSave]);
            Key = 0;
        }
        break;
    case VK_A + ('C' - 'A'):
        // Without a selection nothing is copied and no checkpoint is taken; Key stays set.
        if (ctrl && hasSelection) {
            CheckpointDo(false);
            TBCopyClick();
            Key = 0;
        }
        break;
    case VK_A + ('X' - 'A'):
        if (ctrl && hasSelection) {
            CheckpointDo(false);
            TBCutClick();
            Key = 0;
        }
        break;
    case VK_DELETE:
        // While a find or replace panel is shown this branch is passed over, and Key stays set for
        // the edit control's own Delete.
        if (hasSelection && !BasicEd::IsFindOrReplaceShown(self)) {
            // Deleting a selection cuts it; the clipboard keeps what it held
            // unless a single character went.
            const int selected = MbCntrl::GetSelLength(MwpBox);
            CheckpointDo(false);
            // Must be read before the cut, which puts the deleted text on the clipboard.
            const QString clipboard = QApplication::clipboard()->text();
            TBCutClick();
            if (selected > 1)
                QApplication::clipboard()->setText(clipboard);
            Key = 0;
        }
        break;
    case VK_A:
        if (ctrl)
            MbCntrl::SetSelection(MwpBox, 0, MbCntrl::MaxMemoTextLength);
        break;
    case VK_A + ('V' - 'A'):
        if (ctrl) {
            CheckpointDo(false);
            SmartMse::SmartMouseClear();
            TBPasteClick();
            Key = 0;
        }
        break;
    case VK_A + ('Z' - 'A'):
        if (ctrl) {
            TBCheckpointUndoClick(nullptr);
            Key = 0;
        }
        break;
    case VK_A + ('W' - 'A'):
        if (ctrl) {
            CommandHooks().TBBackupClick(self);
            Key = 0;
        }
        break;
    case VK_HOME:
        if (ctrl) {
            BasicEd::ClosePanels(self);
            MbCntrl::MemoPositionBox(MwpBox, 0);
            MbCntrl::SetSelStart(MwpBox, 0);
            // Posted rather than called, so the focus change waits until this key event is done.
            // The character tells the receiver which key asked: '$' from Ctrl+Home, '#' from
            // Ctrl+End.
            Platform::PostWindowMessage(this, WinSys::CM_BasicEditorFocus, '$', 0);
            Key = 0;
        }
        break;
    case VK_END:
        if (ctrl) {
            BasicEd::ClosePanels(self);
            QTextCursor cursor = MwpBox->textCursor();
            cursor.movePosition(QTextCursor::End);
            MwpBox->setTextCursor(cursor);
            Platform::PostWindowMessage(this, WinSys::CM_BasicEditorFocus, '#', 0);
        }
        break;
    case VK_INSERT:
        // Only the bare key switches the mode; Shift+Insert and Ctrl+Insert pass through
        // unchanged, as they are commonly paste and copy.
        if (Shift.IsEmpty()) {
            InsertMode = !InsertMode;
            SetCursorShape();
        }
        break;
    case VK_ESCAPE:
        BasicEd::ClosePanels(self);
        break;
    case VK_TAB:
        if (ctrl) {
            FocusFirstTextWindow();
            Key = 0;
        }
        break;
    default:
        break;
    }
    Q_UNUSED(Source);
    // A command above may have run a dialog during which the editor was deleted, so no member may
    // be touched before this test.
    if (!alive)
        return;
    if (UpdateFormCaption->Enabled())
        UpdateCaption();
    // Runs for used-up keys as well, so a command also starts the five-tick wait afresh.
    KeyDownTimerSet(5);
}

// Runs ahead of KeyDownRtn. True means the key is spent, and then none of that method's work, such
// as its checkpoint or its timer restart, takes place.
bool TBasicEditor::RunMenuShortcut(int Key, TShiftState Shift)
{
    // Alt+F4 with no other modifier. Taking it here puts Save and Exit in the place of the
    // platform's usual window close.
    if (Key == VK_F1 + 3 && Shift == TShiftState{ssAlt}) {
        RunEditorCommand(QStringLiteral("Save and Exit"), [this] { PopupSaveExitClick(); });
        return true;
    }
    if (!CtrlAlone(Shift))
        return false;
    QObject *self = this;
    // The pop-up menu's shortcuts come first; a key taken there never reaches the cases below.
    if (RunPopupShortcut(Key))
        return true;
    switch (Key) {
    case VK_A + ('U' - 'A'):
        // Custom is offered on the developer's computer only; elsewhere its
        // shortcut does nothing.
        if (KyvTypes::IsMyComputer())
            RunEditorCommand(QStringLiteral("Custom"), [this] { BasicEdCustomRtn(this); });
        return true;
    case VK_A + ('W' - 'A'):
        WrapEditorTextClick();
        return true;
    default:
        return false;
    }
}

// The option is global and is read at each Space, so the switch acts from the next Space on and
// leaves existing lines as they are.
void TBasicEditor::WrapEditorTextClick()
{
    KyvTypes::Opt.PreferencesWrapEditorText = !KyvTypes::Opt.PreferencesWrapEditorText;
    DesktopLoad::SaveCurrentDesktop();
}

void TBasicEditor::SetFloatingWindowState()
{
    // Ctrl+D: the switch turns over, and the refresh sets it from the main
    // menu's option again, so it always follows that option.
    FloatingWindowLookupFlg = !FloatingWindowLookupFlg;
    CmdFloatWindowInitial();
}

// True when a text window took the focus; false when the main window was activated instead or
// there was no parent widget to activate.
bool TBasicEditor::FocusFirstTextWindow()
{
    // The first text window of the main window's list takes the keyboard,
    // its caret shown; the main window itself when none is open.
    int cursor = 0;
    TMdiChild *child = nullptr;
    if (MdiCTL::GetChild(cursor, child) && child) {
        MdiCTL::FocusChild(child, QStringLiteral("BasicEditor.KeyDownRtn"));
        return true;
    }
    if (QWidget *main = qobject_cast<QWidget *>(parentWidget()))
        main->activateWindow();
    return false;
}

// InsertMode is the editor's own record and Qt keeps a separate overwrite flag, so code that
// changes InsertMode must call this to keep the two in step.
void TBasicEditor::SetCursorShape()
{
    MwpBox->setOverwriteMode(!InsertMode);
    MwpBox->viewport()->setCursor(InsertMode ? Qt::ArrowCursor : Qt::IBeamCursor);
}

// ---------------------------------------------------------------- key-down timer

void TBasicEditor::KeyDownTimerSet(int Ticks)
{
    // Stopped and started again so that the wait counts from the latest key: steady typing keeps
    // putting off the moment when look-ups are allowed.
    KeyDownTimer->Stop();
    KeyDownTimerInterval = Ticks;
    FloatingWindowLookupAllowed() = false;
    KeyDownTimer->Start();
    CmdFloatWindowInitial();
    SetAutoSaveTimer(15);
    HideFloatingWindows("BasicEditor.KeyDownTimerSet");
}

void TBasicEditor::KeyDownTimerTimer()
{
    // With an interval of 5 the first four ticks leave 4, 3, 2 and 1 and return; the fifth reaches
    // 0 and ends the wait. The timer must be stopped then, or it would go on ticking.
    if (--KeyDownTimerInterval > 0)
        return;
    KeyDownTimer->Stop();
    KeyDownTimerInterval = 0;
    FloatingWindowLookupAllowed() = true;
    CmdFloatWindowInitial();
}

// ---------------------------------------------------------------- edit control events

bool TBasicEditor::MwpBoxKeyDown(QKeyEvent *Event)
{
    const TShiftState shift = ShiftStateFromQt(Event->modifiers());
    int key = KeyRtns::KeyMapKeyboardKeys(QtKeyToVirtualKey(Event->key(), Event->modifiers()), shift);
    // Qt reports Shift+Tab as a key of its own. It is treated as Tab here, and the direction is
    // settled in MwpBoxKeyUp.
    if (Event->key() == Qt::Key_Backtab)
        key = VK_TAB;
    ++MouseClickCount;
    ShiftState = shift;
    // A key's command may wait in a dialog's loop, in which the main
    // window's close (a logout) can take this editor away: the key is then
    // spent and nothing of the editor is touched after it.
    const QPointer<TBasicEditor> alive(this);
    if (RunMenuShortcut(key, shift))
        return true;
    KeyDownRtn(key, shift, ksEditControl);
    // True tells the caller the event is used up, so it is not passed on to an edit control that
    // may be gone.
    if (!alive)
        return true;
    // While a key is held the hover look-ups wait.
    FloatHover::EditorKeyDownStatus(true);
    // The page keys are only remembered here and withheld from the edit control; MwpBoxKeyUp does
    // the paging when a key is released.
    if (key == VK_PRIOR || key == VK_NEXT) {
        heldPageKey_ = key;
        key = 0;
    }
    SetCaret();
    return key == 0;
}

// True keeps the character out of the edit control. Tab is only noted, and the caret moves in
// MwpBoxKeyUp, where the modifiers at release decide whether and which way.
bool TBasicEditor::MwpBoxKeyPress(QKeyEvent *Event)
{
    const int key = Event->key();
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        tabPressed_ = true;
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        MwpBoxSelStart = MbCntrl::GetSelStart(MwpBox);
        return MwpBoxKeyPressNewLine();
    }
    // Shift+Space still wraps. With Ctrl or Alt, or while a panel is shown, Space is left to the
    // edit control.
    if (key == Qt::Key_Space && !(Event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
        !BasicEd::IsFindOrReplaceShown(this))
        return MwpBoxKeyPressSpace();
    return false;
}

void TBasicEditor::MwpBoxKeyUp(QKeyEvent *Event)
{
    ShiftState = ShiftStateFromQt(Event->modifiers());
    const bool plain = ShiftState.IsEmpty() || ShiftState == TShiftState{ssShift};
    // Ctrl+Tab and Alt+Tab fail the plain test, so they never move the caret to a tab stop. The
    // flag is cleared below on any release, so a Tab acts once at most.
    if (tabPressed_ && plain)
        MwpBoxProcessTabKey(ShiftState.Contains(ssShift) || Event->key() == Qt::Key_Backtab);
    tabPressed_ = false;
    if (SendFocusMsg) {
        // Cleared before posting, so one request gives one focus message.
        SendFocusMsg = false;
        Platform::PostWindowMessage(this, WinSys::CM_BasicEditorFocus, 0, 0);
    }
    if (heldPageKey_ != 0) {
        const int lines = std::max(1, MbCntrl::NumberOfLinesInWindow(MwpBox));
        const int top = MbCntrl::FirstVisibleRow(MwpBox);
        // With 20 lines in the window and row 30 on top, Page Up gives row 10 and Page Down row
        // 50. Rows count from 0, so in a text of 45 lines row 50 becomes 44. An empty list gives
        // -1, which the later max turns into 0.
        const int row = std::max(0, heldPageKey_ == VK_PRIOR ? top - lines : top + lines);
        const QStringList shown = MbCntrl::MemoLines(MwpBox);
        const int target = std::min(row, int(shown.size()) - 1);
        MbCntrl::SetSelStart(MwpBox, MbCntrl::MapColumnRow2SelStart(shown, 1, std::max(target, 0)));
        MbCntrl::ScrollRowToTop(MwpBox, std::max(target, 0));
        heldPageKey_ = 0;
    }
    // By the release the line break is in the text, so this checkpoint includes the new line.
    if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter)
        CheckpointDo(false);
    UpdateCaption();
    FloatHover::EditorKeyDownStatus(false);
}

// ---------------------------------------------------------------- Enter, Space, Tab

bool TBasicEditor::MwpBoxKeyPressNewLine()
{
    QTextCursor cursor = MwpBox->textCursor();
    // False leaves Enter to the edit control. That covers a selection, which the code below does
    // not handle, and a line without indent, where a plain break is enough.
    if (cursor.hasSelection())
        return false;
    const QTextBlock block = cursor.block();
    const QString line = block.text();
    const int column = cursor.positionInBlock();
    const QString indent = SmartIndent(line);
    if (indent.isEmpty())
        return false;
    const bool lastLine = !block.next().isValid();
    // Kept now because the edits below move the cursor; each branch leaves a line at row + 1 for
    // the caret.
    const int row = block.blockNumber();
    // Groups the edits into a single undo step, including those made through the second cursor
    // below, since Qt keeps edit blocks per document.
    cursor.beginEditBlock();
    if (InsertMode) {
        // The line is cut at the caret; the new line takes the indent.
        QString newLine = indent;
        // At the end of the last line the new line is the indent alone. Anywhere else it takes the
        // text right of the caret and a closing blank: with an indent of two, "  one two" cut at
        // column 6 becomes "  one" and "  two ".
        if (!(column >= line.size() && lastLine))
            newLine = indent + line.mid(column) + QLatin1Char(' ');
        QString above = line.left(column);
        while (above.endsWith(u' '))
            above.chop(1);
        cursor.movePosition(QTextCursor::StartOfBlock);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.insertText(above + QLatin1Char('\n') + newLine);
    } else if (lastLine) {
        cursor.movePosition(QTextCursor::EndOfBlock);
        cursor.insertText(QLatin1Char('\n') + indent + QLatin1Char(' '));
    } else {
        // Overtype moves to the next line, which takes the indent when it is
        // empty or starts left of it.
        QTextBlock next = block.next();
        QString nextLine = next.text();
        while (nextLine.endsWith(u' '))
            nextLine.chop(1);
        // The length of the next line's indent is also the column where its text starts. With an
        // indent of 4, "  abc" starts at 2 and becomes "    abc ", while a line starting at 4 or
        // beyond keeps its place.
        const int firstText = int(SmartIndent(nextLine).size());
        QString replaced = nextLine;
        if (nextLine.isEmpty())
            replaced = indent + QLatin1Char(' ');
        else if (firstText < indent.size())
            replaced = indent + nextLine.mid(firstText) + QLatin1Char(' ');
        // Compared with the untrimmed line, so trailing blanks alone also cause a rewrite; an
        // identical line is not touched.
        if (replaced != next.text()) {
            QTextCursor edit(next);
            edit.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            edit.insertText(replaced);
        }
    }
    cursor.endEditBlock();
    const QTextBlock target = MwpBox->document()->findBlockByNumber(row + 1);
    QTextCursor caret(target);
    // A block's length counts its line separator, so length less 1 is the last caret position. The
    // limit keeps the caret on this line when it is shorter than the indent.
    caret.setPosition(target.position() + std::min<int>(int(indent.size()), target.length() - 1));
    MwpBox->setTextCursor(caret);
    SetCursorShape();
    return true;
}

// False lets the edit control insert the Space as usual. On true it does not, so the text from
// WordWrapAtSpace must already hold any blank that is wanted.
bool TBasicEditor::MwpBoxKeyPressSpace()
{
    if (!KyvTypes::Opt.PreferencesWrapEditorText)
        return false;
    QTextCursor cursor = MwpBox->textCursor();
    if (cursor.hasSelection())
        return false;
    TWordWrap wrap;
    if (!WordWrapAtSpace(cursor.block().text(), cursor.positionInBlock(), WrapColumn(), wrap))
        return false;
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::StartOfBlock);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText(wrap.Line + QLatin1Char('\n') + wrap.NewLine);
    cursor.endEditBlock();
    // After the insert the cursor stands at the end of the new text, so its block is the new line,
    // and NewColumn counts from that line's start.
    QTextCursor caret(cursor.block());
    caret.setPosition(cursor.block().position() + wrap.NewColumn);
    MwpBox->setTextCursor(caret);
    return true;
}

void TBasicEditor::MwpBoxProcessTabKey(bool Back)
{
    const int width = KyvTypes::Opt.EditorTabSize;
    // A tab size of zero or less turns the Tab key off.
    if (width <= 0)
        return;
    QTextCursor cursor = MwpBox->textCursor();
    const QString line = cursor.block().text();
    QString cleaned = line;
    cleaned.remove(QLatin1Char('\t'));
    // Removing tab characters can leave the line shorter than the caret's old column, so the
    // column is held to the new length.
    const int position = std::min<int>(cursor.positionInBlock(), int(cleaned.size()));
    int target = TabStopPosition(position, width, Back);
    // The tab stop lies past the text: insert mode pads with blanks to reach it, so a line of 2
    // characters and a stop at 4 gains two, while overtype stops at the line's end.
    if (target > cleaned.size()) {
        if (InsertMode)
            cleaned += QString(target - cleaned.size(), QLatin1Char(' '));
        else
            target = int(cleaned.size());
    }
    const int blockStart = cursor.block().position();
    // A move within the existing text makes no edit, so it adds no undo step.
    if (cleaned != line) {
        cursor.movePosition(QTextCursor::StartOfBlock);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.insertText(cleaned);
    }
    QTextCursor caret = MwpBox->textCursor();
    // The block's start stays valid after the rewrite, since only text behind it changed. Setting
    // the position this way also drops any selection.
    caret.setPosition(blockStart + target);
    MwpBox->setTextCursor(caret);
}

} // namespace BasicEd
