/*
 * Runs the pop-ups as a state machine over State(), reaching timers, cursor, focus and the pop-up
 * window through Hooks. A pointer move classifies the text, records target, caret and owner, and
 * arms the hover timer; its tick asks OpenPopup for a window and pushes it on the stack.
 * Cancelling and opening both go through FloatTimerDisable, which swaps a running hover for the
 * block.
 */
#include "textwin/FloatHover.h"

#include "core/IOLibSignal.h"
#include "core/MainForm.h"
#include "core/Strtstat.h"
#include "textwin/Audio.h"
#include "textwin/FloatExt.h"

#include <QObject>
#include <QTimer>

namespace FloatHover {

namespace {

QTimer *MainFormTimer(int timer)
{
    if (!MdiForm)
        return nullptr;
    return timer == ftHover ? MdiForm->FloatTimer : MdiForm->FloatTimerDelay;
}

bool HoverRunning() { return Hooks.TimerRunning(ftHover); }

void RestartTimer(int timer, int ms) { Hooks.TimerRestart(timer, ms); }

} // namespace

// By default the timer hooks act on the main form's two timers. Without that form a timer reads as
// stopped, and starting or stopping it does nothing.
THooks::THooks()
    : TimerRunning("TMdiForm.FloatTimer.Enabled",
                   [](int timer) {
                       QTimer *t = MainFormTimer(timer);
                       return t && t->isActive();
                   }),
      TimerRestart("TMdiForm.FloatTimer.Restart",
                   [](int timer, int ms) {
                       if (QTimer *t = MainFormTimer(timer)) {
                           t->stop();
                           t->setInterval(ms);
                           t->start();
                       }
                   }),
      TimerStop("TMdiForm.FloatTimer.Stop",
                [](int timer) {
                    if (QTimer *t = MainFormTimer(timer))
                        t->stop();
                }),
      WordLookupChecked("TMdiForm.OptionsFloatingWindowWordLookup", [] { return true; })
{
}

THooks Hooks;

TState &State()
{
    static TState state;
    return state;
}

// Clearing the stack only drops the pointers: pop-ups still open are not deleted here, and neither
// timer is stopped.
void ResetState()
{
    TState &s = State();
    s.FloatingWindows.clear();
    s.FloatHT = THT{};
    s.FloatCaret = TCaret{-1, -1, -1};
    s.FloatControl = nullptr;
    s.FloatCallerForm = nullptr;
    s.EditorKeyDown = false;
    s.FloatShowHint = true;
    s.FloatFromKeyboard = false;
    FloatExt::LastHyperText().clear();
}

bool IsFloatingWindowLookup(TShiftState &Shift)
{
    Shift.Exclude(ssMiddle);
    if (Hooks.IsModalForm())
        return false;
    if (Hooks.LookupChecked())
        return true;
    // MouseMoveRtn goes on only with an empty Shift, so a lone Shift key is removed once it has
    // served as the request. With the option on, the return above leaves ssShift in the set, and
    // holding Shift cancels the hover.
    if (Shift == TShiftState{ssShift}) {
        Shift.Clear();
        return true;
    }
    return false;
}

bool MouseMoveRtn(QObject *Sender, QObject *Owner, TShiftState Shift, int X, int Y, TNoteType NoteType,
                  TNotePtr NotePtr, int NoteNmbr, int Interval)
{
    TState &s = State();
    if (Hooks.TimerRunning(ftBlock))
        return false;
    if (Hooks.IsModalForm()) {
        HideAllFloatingWindows(QStringLiteral("Float.MouseMoveRtn"));
        return false;
    }
    bool result = false;
    if (IsFloatingWindowLookup(Shift) && !Strtstat::IsProgressForm() && !Audio::IsAudioActive()) {
        const TCaret caret{X, Y, -1};
        s.FloatCaret = caret;
        // Any key or button still held cancels the hover.
        const int r = Shift.IsEmpty() ? Hooks.Classify(Sender, s.FloatHT, NoteType, NotePtr, NoteNmbr) : 0;
        if (r != 0) {
            // The delay is not restarted while the pointer moves within the same link; otherwise a
            // slightly moving pointer could keep the timer from expiring.
            if (HoverRunning() && r == 1)
                return true;
            if (r == 2) {
                HideAllFloatingWindows(QStringLiteral("Float.MouseMoveRtn"));
                // Ending the hover of the previous link forgets the pointer;
                // the pop-up of this link opens where the pointer is now.
                s.FloatCaret = caret;
            }
            Hooks.SetHandCursor(true);
            if (!Owner) {
                FloatTimerDisable(QStringLiteral("Float.MouseMoveRtn"));
                return false;
            }
            s.FloatControl = Owner;
            // With a pop-up already open the active form may be that pop-up, so the form
            // remembered earlier is kept for PopupDestroyed.
            if (s.FloatingWindows.isEmpty())
                s.FloatCallerForm = Hooks.ActiveForm();
            RestartTimer(ftHover, Interval);
            result = true;
        }
    }
    // Forgetting the hypertext makes the same word count as new when the pointer comes back to it.
    if (!result) {
        FloatTimerDisable(QStringLiteral("Float.MouseMoveRtn"));
        FloatExt::LastHyperText().clear();
    }
    return result;
}

// Borrows MouseMoveRtn with both lookup options switched on for the length of the call. It passes
// an empty Shift, since the held Ctrl would otherwise cancel the hover. Key is left alone when
// nothing is pending.
bool KeyBoardFloatingWindow(QObject *Sender, QObject *Owner, int &Key, TShiftState Shift, const TCaret &Caret,
                            TNoteType NoteType, TNotePtr NotePtr, int NoteNmbr)
{
    if (Key != VirtualKeys::VK_RETURN || !(Shift == TShiftState{ssCtrl}))
        return false;
    // The keyboard asks for the text at the caret whatever the options say.
    const bool lookup = Hooks.LookupChecked();
    const bool wordLookup = Hooks.WordLookupChecked();
    Hooks.SetLookupChecked(true);
    Hooks.SetWordLookupChecked(true);
    const bool pending =
        MouseMoveRtn(Sender, Owner, {}, Caret.X, Caret.Y, NoteType, NotePtr, NoteNmbr, KeyboardHoverDelay);
    Hooks.SetLookupChecked(lookup);
    Hooks.SetWordLookupChecked(wordLookup);
    if (!pending)
        return false;
    State().FloatFromKeyboard = true;
    Key = 0;
    return true;
}

void FloatTimerExpired()
{
    TState &s = State();
    FloatExt::LastHyperText().clear();
    if (!HoverRunning())
        return;
    if (s.EditorKeyDown) {
        FloatTimerDisable(QStringLiteral("Float.FloatTimerExpired"));
        return;
    }
    // Owner and caret are still set during this call; FloatTimerDisable clears them only
    // afterwards. Retry leaves the hover timer and state as they are.
    const TOpened opened = Hooks.OpenPopup();
    if (opened.Retry)
        return;
    if (!opened.Popup) {
        FloatTimerDisable(QStringLiteral("Float.FloatTimerExpired"));
        return;
    }
    s.FloatFromKeyboard = false;
    s.FloatingWindows.append(opened.Popup);
    FloatTimerDisable(QStringLiteral("Float.FloatTimerExpired"));
}

void FloatTimerKeyboardExpired()
{
    Hooks.TimerStop(ftBlock);
    if (Hooks.TimerRunning(ftBlock))
        IOLib::SignalContinue(QStringLiteral("Float.FloatTimerKeyboardExpired Error."));
}

bool FloatTimerDisable(const QString &Caller)
{
    Q_UNUSED(Caller);
    TState &s = State();
    bool result = false;
    // A second call finds no hover running, so it returns false and does not lengthen the block;
    // the hand cursor is reset either way.
    if (HoverRunning()) {
        s.FloatCaret = TCaret{-1, -1, -1};
        s.FloatControl = nullptr;
        Hooks.TimerStop(ftHover);
        RestartTimer(ftBlock, BlockInterval);
        result = true;
    }
    Hooks.SetHandCursor(false);
    return result;
}

void DeleteFloatingWindows(const QString &Caller, QObject *Window)
{
    Q_UNUSED(Caller);
    TState &s = State();
    while (!s.FloatingWindows.isEmpty() && s.FloatingWindows.last() != Window) {
        // Taken off the stack before it is deleted, so a PopupDestroyed call during the deletion
        // no longer finds this entry. With A, B, C stacked and Window A, C goes first, then B.
        QPointer<QObject> top = s.FloatingWindows.takeLast();
        delete top.data();
    }
}

void HideAllFloatingWindows(const QString &Caller)
{
    if (IsFloatingWindow())
        DeleteFloatingWindows(Caller, nullptr);
    FloatTimerDisable(Caller);
}

void PopupDestroyed(QObject *Popup)
{
    TState &s = State();
    // An entry freed elsewhere is a null pointer by now: both go.
    s.FloatingWindows.removeIf([Popup](const QPointer<QObject> &p) { return !p || p == Popup; });
    if (s.FloatingWindows.isEmpty() && s.FloatCallerForm) {
        // Copied and cleared first, so that a nested call during the focus change does not move
        // the focus again.
        QObject *caller = s.FloatCallerForm;
        s.FloatCallerForm = nullptr;
        Hooks.FocusForm(caller);
    }
}

void FloatingWindowKeyBoardDelay()
{
    HideAllFloatingWindows(QStringLiteral("Float.FloatingWindowKeyBoardDelay"));
    // HideAllFloatingWindows starts the block only when a hover was running; this starts it in
    // either case and counts the 2000 ms afresh.
    RestartTimer(ftBlock, BlockInterval);
}

void EditorKeyDownStatus(bool Down) { State().EditorKeyDown = Down; }

bool IsFloatingWindow()
{
    for (const QPointer<QObject> &p : State().FloatingWindows)
        if (p)
            return true;
    return false;
}

bool IsFloatingWindowActive() { return IsFloatingWindow() || HoverRunning(); }

QObject *TopFloatingWindow()
{
    const auto &stack = State().FloatingWindows;
    return stack.isEmpty() ? nullptr : stack.last().data();
}

QString FloatID(const QString &Caller)
{
    // Trimming drops the leading blank that an empty Caller would leave.
    return (Caller + QLatin1Char(' ') + QString::number(int(State().FloatingWindows.size()) - 1)).trimmed();
}

} // namespace FloatHover
