// TMdiChild: the messages it answers, its timers and synchronised scrolling.
#include "textwin/ui/Mdicform.h"

#include "core/IOLibSignal.h"
#include "core/MainForm.h"
#include "core/WinSysLog.h"
#include "core/WinSysMessages.h"
#include "platform/Messages.h"
#include "search/SrchXref.h"
#include "textwin/TextWinServices.h"
#include "textwin/WindowTimer.h"
#include "textwin/ui/AudioReading.h"
#include "textwin/ui/DispNote.h"
#include "textwin/ui/MdiCTL.h"
#include "textwin/ui/MdiChildHooks.h"
#include "textwin/ui/Tiling.h"
#include "textwin/ui/MdicformCommands.h"
#include "textwin/ui/MdicformLayout.h"
#include "textwin/ui/MdicformPopup.h"
#include "textwin/ui/MdicformTabs.h"
#include "textwin/ui/MdicformToolBar.h"
#include "textwin/ui/RichBox.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QWindowStateChangeEvent>

using namespace MdiChildHooks;

namespace {

bool IsBibleKind(TChildType kind) { return kind == ctXRF || kind == ctSCH || kind == ctVSN; }

// Without a main window, synchronised scrolling counts as off.
bool MainSyncOn() { return MdiForm && MdiForm->GetSyncScrolling(); }

bool ProjectorMode() { return MdiForm && MdiForm->ProjectorModeFlg; }

} // namespace

// Every handler is guarded: an error inside one is reported with the window's
// caption and the message, and the window goes on.
bool TMdiChild::GuardedHandler(const QString &Label, const std::function<void()> &Handler)
{
    // Returns true only when the handler ran to its end. Callers that need a result set it inside
    // the handler and start it at false, so an error leaves the false. Exceptions not derived from
    // std::exception are not caught.
    try {
        Handler();
        return true;
    } catch (const std::exception &error) {
        const QString message = dynamic_cast<const SystemError *>(&error)
                                    ? static_cast<const SystemError &>(error).Message()
                                    : QString::fromLocal8Bit(error.what());
        // With the label FormResize and the caption John, the text reads "MdiCForm.FormResize
        // <Child.Caption(John)> " followed by the message.
        const QString text = QStringLiteral("MdiCForm.") + Label + QStringLiteral(" <Child.Caption(") + windowTitle() +
                             QStringLiteral(")> ") + message;
        WinSys::StartupLog(text);
        TextWin::SignalContinue(text);
        return false;
    }
}

bool TMdiChild::event(QEvent *event)
{
    // Posted application messages are tried first. One that MessageHandled does not know, or that
    // fails with an error, goes on to QWidget::event below.
    if (event->type() == Platform::TMessageEvent::MessageType()) {
        auto &message = static_cast<Platform::TMessageEvent &>(*event);
        bool handled = false;
        GuardedHandler(QStringLiteral("WndProc"), [&] { handled = MessageHandled(message); });
        if (handled)
            return true;
    }
    if (event->type() == QEvent::Show)
        KeepAboveOwner();
    if (event->type() == QEvent::FocusIn) {
        bool result = false;
        GuardedHandler(QStringLiteral("WndProc.WM_SETFOCUS"), [&] {
            // Qt's own focus handling runs first and the text box is told afterwards; the base
            // class must not be called again, so this branch returns its result.
            result = QWidget::event(event);
            if (MWPBox)
                MWPBox->HookRichBoxSetFocus(QStringLiteral("MdiChild.WndProc"));
        });
        return result;
    }
    bool result = false;
    GuardedHandler(QStringLiteral("WndProc"), [&] { result = QWidget::event(event); });
    return result;
}

bool TMdiChild::MessageHandled(Platform::TMessageEvent &message)
{
    // True means the message is one of the window's own, even when its handler found nothing to
    // do; false lets the base class have it.
    switch (message.Msg) {
    case WinSys::CM_ChildTRichEditWideCaret:
        CaretMessage();
        return true;
    case WinSys::CM_RichBoxReloadThreshhold:
        ReloadThreshholdLoad(message.WParam, message.LParam);
        return true;
    case WinSys::CM_RichBoxUpdateTitle:
        UpdateTitleMessage(message.WParam, message.LParam);
        return true;
    case WinSys::CM_RichBoxSyncScroll:
        SyncScrollMessage(message.WParam);
        return true;
    case WinSys::CM_RichBoxAdjustThreshHold:
        AdjustThreshHoldMessage(message.WParam);
        return true;
    case WinSys::CM_SetChildFocus:
        SetChildFocusMessage();
        return true;
    case WinSys::CM_ReadAudionBibleVerse:
        AudioReading::CM_ReadAudioBibleVerseRtn(this);
        return true;
    case WinSys::CM_CloseForm:
        Frame()->close();
        return true;
    default:
        return false;
    }
}

void TMdiChild::CaretMessage()
{
    // Nothing happens until the environment is loaded and the box can be seen and used.
    // FormDeactivate clears CaretCreatedFlg again.
    if (MdiForm && MdiForm->EnvLoaded && !QuitFlg && MWPBox && MWPBox->isEnabled() && MWPBox->isVisible()) {
        if (TRichBox::IsRichBoxExists(MWPBox))
            MWPBox->RestoreCaret();
        CaretCreatedFlg = true;
    }
}

void TMdiChild::ReloadThreshholdLoad(uintptr_t WParam, intptr_t LParam)
{
    if (!IsBibleKind(FormId) || ProjectorMode())
        return;
    UpdateBegin();
    // The direction is in the low byte of WParam; the higher bits are masked off. LParam is read
    // only for sdReinitialize, where it holds the verse.
    const auto direction = TScrollDirection(WParam & 0xFF);
    if (direction == sdReinitialize) {
        // A verse chosen on the extreme scroll bar: a jump, kept in the history.
        const int verse = int(LParam);
        // Pushed before FormRefresh moves the window, so the history holds the place being left.
        DispNote::DispNote_PushItem(this);
        FormRefresh(verse);
        Tiling::ChildBringToFront(this, QStringLiteral("MdiChild.CM_RichBoxReloadThreshholdLoad"));
        if (FormId == ctVSN)
            FormSync(verse);
    } else {
        // Ordinary scrolling past a threshold loads more text in that direction around the current
        // scroll position, or position 0 without a box, and leaves the history alone.
        SrchXref::SrchXref_ReLoadTextBox(*this, MWPBox ? MWPBox->GetScrollBarPosition() : 0, direction);
    }
    UpdateEnd();
}

void TMdiChild::UpdateTitleMessage(uintptr_t WParam, intptr_t LParam)
{
    IndexPtr = int(WParam);
    // DispNote_ShowTitle is the fallback: it runs only when SrchXref_FormTitle returns false and
    // this is a notes window.
    if (!SrchXref::SrchXref_FormTitle(*this) && FormId == ctNTS)
        DispNote::DispNote_ShowTitle(this, int(LParam));
}

void TMdiChild::SyncScrollMessage(uintptr_t WParam)
{
    if (!MainSyncOn() || !IsBibleKind(FormId))
        return;
    IndexPtr = int(WParam);
    // Scrolling can report the same index repeatedly; only a change goes on, so repeats do not
    // restart the debounce timer.
    if (IndexPtr == PreviousIndexPtr)
        return;
    PreviousIndexPtr = IndexPtr;
    // The message carries an index into this window's text, which has no meaning in another
    // window, so it is turned into a verse number first.
    SyncScrollingDebounce(SrchXref::VerseIndexToVerseNo(*this, IndexPtr));
}

void TMdiChild::AdjustThreshHoldMessage(uintptr_t WParam)
{
    // The fill ratio is 0 when the last line ends within the first half
    // percent of the window; such a text says nothing about the sizes.
    const qint64 ratio = qint64(WParam);
    // Also guards the two divisions below against zero.
    if (ratio <= 0)
        return;
    const qint64 paragraphs = MwpCntrl.MemoLines.size();
    // Both values only ever grow here. With 40 paragraphs and a ratio of 50, the limit becomes at
    // least 40 * 800 / 50 = 640 and the threshold at least 160. The product is worked out in 64
    // bits, so a long text does not overflow before the division.
    MwpCntrl.MemoLoadLimit = int(qMax<qint64>(MwpCntrl.MemoLoadLimit, paragraphs * 800 / ratio));
    MwpCntrl.MemoThreshHold = int(qMax<qint64>(MwpCntrl.MemoThreshHold, paragraphs * 200 / ratio));
}

void TMdiChild::SetChildFocusMessage()
{
    if (!MWPBox)
        return;
    FormSetFocus(QStringLiteral("Env"));
    if (TRichBox::IsRichBoxExists(MWPBox))
        MWPBox->PositionCaretToSelStart();
}

// ----------------------------------------------------- synchronised scrolling

bool TMdiChild::GetSyncScrolling() const { return PopMenuSyncScroll && PopMenuSyncScroll->isChecked(); }

// The check mark of the menu item is the only record of the setting; GetSyncScrolling reads it
// back, and a window without the item counts as off.
void TMdiChild::SetSyncScrolling(bool Value)
{
    if (!PopMenuSyncScroll)
        return;
    // A disabled menu item forces the setting off, so asking for true does not guarantee it;
    // callers read GetSyncScrolling afterwards.
    const bool value = PopMenuSyncScroll->isEnabled() && Value;
    if (PopMenuSyncScroll->isChecked() != value)
        PopMenuSyncScroll->setChecked(value);
    // Builds the title again from the plain caption, since its suffix depends on the setting.
    FormCaptionSet(FormCaption);
}

void TMdiChild::SyncScrollingDebounce(int VerseNo)
{
    // Both switches must be on, the main window's and this window's own.
    if (!MainSyncOn() || !GetSyncScrolling())
        return;
    // Only the latest verse is kept, and each call starts the 400 ms wait afresh. Scroll reports
    // at 0, 100 and 300 ms move the other windows once, at about 700 ms, to the last verse.
    SyncVerseNo = VerseNo;
    // While a verse is read aloud the others follow the spoken verse at once.
    if (AudioProcessing)
        SyncScrollingDebounceTimerTimer();
    else
        SyncScrollingDebounceTimer->Restart(400);
}

void TMdiChild::SyncScrollingKeyUp()
{
    // Holding a movement key repeats it; the others follow once it is let go.
    if (SyncScrollingDebounceTimer->Enabled())
        SyncScrollingDebounceTimer->Restart(600);
}

void TMdiChild::SyncScrollingDebounceTimerTimer()
{
    // Stopped first so that it fires once per pause. When audio reading calls this directly, it
    // also cancels a wait left over from earlier scrolling.
    SyncScrollingDebounceTimer->Stop();
    PaneSyncOthers(SyncVerseNo);
}

// The following side of synchronisation: moves this window to the given verse. Search and picture
// windows do not move, but their menu, tool bar and tabs are still set up again at the end.
void TMdiChild::FormSync(int SyncNmbr)
{
    if (!GetSyncScrolling())
        return;
    switch (FormId) {
    case ctXRF:
        // Must come before the click handler, which is given no verse of its own.
        SetNoteNmbr(SyncNmbr);
        MdicformCommands::PopMenuXrefsClick(this, nullptr);
        break;
    case ctVSN:
        DispNote::DispNote_PushItem(this);
        SrchXref::SrchXref_FormSyncToVerseNo(*this, SyncNmbr);
        break;
    case ctNTS: {
        // The entry before goes into the history only when the window moves:
        // a commentary without a note at the verse keeps showing the one it
        // shows, and that is no step back.
        const QList<TState> before = State;
        const TNotePtr notePtr = NotePtr;
        const int noteNmbr = GetNoteNmbr();
        // The push has to come before the move to record the old place, so whether it was wanted
        // is known only afterwards. If neither NotePtr nor the note number has changed, the saved
        // State replaces the list and the pushed entry is gone.
        DispNote::DispNote_PushItem(this);
        DispNote::DispNote_FormSync(this, SyncNmbr);
        if (NotePtr == notePtr && GetNoteNmbr() == noteNmbr)
            State = before;
        break;
    }
    case ctSCH:
    case ctIMG:
        break;
    }
    MdicformPopup::PopMenuSetup(this);
    MdicformToolBar::SetupWindowToolbarResize(this);
    MdicformTabs::ShowTabs(this);
}

void TMdiChild::FormSetFocus(const QString &ID)
{
    // A window that is already active is left as it is, so repeated requests do not reorder the
    // windows or call the box's focus hook.
    if (!isEnabled() || !Frame()->isVisible() || isActiveWindow())
        return;
    Tiling::ChildBringToFront(this, QStringLiteral("MdiChild.FormSetFocus"));
    if (!isActiveWindow())
        Frame()->activateWindow();
    if (MWPBox)
        MWPBox->HookRichBoxSetFocus(QStringLiteral("TMdiChild.FormSetFocus (") + ID + QStringLiteral(")"));
}

void TMdiChild::PopMenuSyncScrollClick()
{
    SetSyncScrolling(!GetSyncScrolling());
    // Switching a window on turns the main window's switch on with it.
    if (GetSyncScrolling() && MdiForm && !MdiForm->GetSyncScrolling())
        MdiForm->SetSyncScrolling(true);
}

// ------------------------------------------------------------------- timers

void TMdiChild::RefreshTimerTimer(bool FromTimer)
{
    // For pictures the timer has another use: FormDeactivate starts it for a lone picture window,
    // which is raised once here.
    if (FormId == ctIMG) {
        Tiling::ChildBringToFront(this, QStringLiteral("MdiChild.RefreshTimerTimer"));
        RefreshTimer->Stop();
        return;
    }
    // A resize asks for a repaint; the repaint waits until resizing pauses.
    if (!FromTimer) {
        // Each resize starts the 200 ms again, so a long drag ends in one repaint when the timer
        // calls back with FromTimer true.
        RefreshTimer->Restart(200);
        return;
    }
    RefreshTimer->Stop();
    if (MWPBox)
        MWPBox->update();
}

void TMdiChild::EditFocusTimerTimer()
{
    // Stopped before use, so one start gives one focus change.
    EditFocusTimer->Stop();
    if (MWPBox)
        MWPBox->setFocus();
}

// ------------------------------------------------------- window state changes

void TMdiChild::changeEvent(QEvent *event)
{
    // Covers a window that is its own frame; eventFilter covers one inside a separate frame. The
    // two conditions exclude each other, so a change is handled once.
    if (event->type() == QEvent::WindowStateChange && Frame() == this)
        FrameStateChanged(static_cast<QWindowStateChangeEvent *>(event)->oldState());
    QWidget::changeEvent(event);
}

bool TMdiChild::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Frame() && watched != this && event->type() == QEvent::WindowStateChange)
        FrameStateChanged(static_cast<QWindowStateChangeEvent *>(event)->oldState());
    return QWidget::eventFilter(watched, event);
}

// The system's minimise, maximise and restore of the window's frame. The
// window maximises by its own command, so a system maximise is turned back
// and handed to it; a minimised window ignores maximising altogether.
void TMdiChild::FrameStateChanged(Qt::WindowStates Old)
{
    // Setting the state back below raises another state change, which comes in here again; the
    // flag makes that inner call return at once.
    if (FInStateChange || QuitFlg)
        return;
    FInStateChange = true;
    const Qt::WindowStates now = Frame()->windowState();
    GuardedHandler(QStringLiteral("WndProc.WM_SYSCOMMAND"), [&] {
        if ((now & Qt::WindowMaximized) && !(Old & Qt::WindowMaximized)) {
            // Undone before the window's own command runs, because that command measures and saves
            // the frame's normal geometry. A window that was minimised goes back to being
            // minimised and nothing more happens.
            Frame()->setWindowState(Old);
            if (!(Old & Qt::WindowMinimized)) {
                MdiCTL::SetChildActive(this, QStringLiteral("MdiChild.WndProc-2"));
                MdicformLayout::PopMenuMaximizeRestoreClick(this);
            }
        } else if ((now & Qt::WindowMinimized) && !(Old & Qt::WindowMinimized)) {
            // Minimising and restoring both change which windows take up space, so this window is
            // adjusted first and then the windows are tiled again.
            Arrange.ResourcesFormResize(this);
            Tiling::TileWindow();
        } else if ((Old & Qt::WindowMinimized) && !(now & Qt::WindowMinimized)) {
            Arrange.ResourcesFormResize(this);
            Tiling::TileWindow();
        }
        // Read from the frame afresh, not taken from now, because a system maximise has been
        // turned back by this point.
        PreviousWindowState = Frame()->windowState();
    });
    // Outside the guarded part, so an error reported by GuardedHandler does not leave the window
    // deaf to later state changes.
    FInStateChange = false;
}
