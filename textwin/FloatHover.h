#pragma once
// When a pop-up (floating window) opens: the pointer resting on a link, a
// footnote, a Strong's number or a word arms the main window's hover timer
// with the caller's delay; its tick opens the pop-up. Every pop-up shown and
// every hover cancelled while its timer ran starts the block timer (2000 ms),
// during which pointer moves are ignored, so a pop-up is not replaced by the
// next word the pointer crosses on its way to it. Ctrl+Enter arms the same
// hover for the text at the caret with a short delay.
//
// Pop-ups stack: entry 0 is the first opened, the last the top. This unit
// keeps the stack and the hover state without any widget; the pop-up window
// itself (ui/Float) makes and shows a pop-up when asked through a hook, and
// tests drive the whole state machine on a clock of their own through the
// timer hooks.
#include "core/KyvTypes.h"
#include "core/Services.h"
#include "core/VirtualKeys.h"
#include "textwin/TextWinHooks.h"

#include <QList>
#include <QPointer>
#include <QString>

class QObject;

namespace FloatHover {

using Services::THook;

// The main window's two timers, as the hover drives them.
enum TFloatTimer : int { ftHover = 0, ftBlock = 1 };
constexpr int BlockInterval = 2000;
// The hover delays of the text windows, the notes editor and Ctrl+Enter.
constexpr int TextWindowHoverDelay = 2000;
constexpr int EditorHoverDelay = 1000;
constexpr int KeyboardHoverDelay = 100;

// ---- state of the hover (main thread only)
struct TState {
    QList<QPointer<QObject>> FloatingWindows; // the stack, top last
    THT FloatHT;                              // the target of the last hover
    TCaret FloatCaret{-1, -1, -1};            // the pointer, in the box's client pixels
    QPointer<QObject> FloatControl;           // owner of the next pop-up; null when idle
    QPointer<QObject> FloatCallerForm;        // focused again when the last pop-up goes
    bool EditorKeyDown = false;
    bool FloatShowHint = true;
    bool FloatFromKeyboard = false;
};
TState &State();
// Back to the state at program start (tests; program end).
void ResetState();

// ---- routines
// Every mouse move over a text box: Sender is the box (or the editor form)
// that classifies, Owner the form that will own the pop-up (null: the hover
// ends). True when a pop-up is pending or kept; on false the caller closes
// all pop-ups.
bool MouseMoveRtn(QObject *Sender, QObject *Owner, TShiftState Shift, int X, int Y, TNoteType NoteType,
                  TNotePtr NotePtr, int NoteNmbr, int Interval);
// Ctrl+Enter with the caret at (X, Y) of Sender; Key becomes 0 when a
// pop-up is pending. Acts on Ctrl+Enter only; true when it took the key.
bool KeyBoardFloatingWindow(QObject *Sender, QObject *Owner, int &Key, TShiftState Shift, const TCaret &Caret,
                            TNoteType NoteType, TNotePtr NotePtr, int NoteNmbr);
// Removes ssMiddle from Shift; true when the pointer may look up: the
// lookup option is on, or Shift alone is held (then Shift becomes empty).
bool IsFloatingWindowLookup(TShiftState &Shift);
// The ticks of the hover and the block timer.
void FloatTimerExpired();
void FloatTimerKeyboardExpired();
// Ends a pending hover; true when one was pending (the block then runs).
bool FloatTimerDisable(const QString &Caller);
void HideAllFloatingWindows(const QString &Caller);
// Frees the pop-ups above Window (all of them when Window is null).
void DeleteFloatingWindows(const QString &Caller, QObject *Window);
// A pop-up going away takes its entry off the stack; the last one gives the
// focus back to the form that was active when the first was armed.
void PopupDestroyed(QObject *Popup);
// The notes editor: every key press blocks pop-ups for 2000 ms; a held key
// keeps the hover timer from opening one.
void FloatingWindowKeyBoardDelay();
void EditorKeyDownStatus(bool Down);
bool IsFloatingWindow();
bool IsFloatingWindowActive();
// The caller + " " + the index of the top pop-up (-1 when none).
QString FloatID(const QString &Caller);
QObject *TopFloatingWindow();

} // namespace FloatHover
