#pragma once
// Modal forms built on the stack, and the windows they stand over.
//
// A form that runs its own event loop must outlive that loop: a window
// closed while the loop runs is deleted inside it, and with it every child.
// So such forms are owned by the main window, which lives until the program
// ends, never by whichever window happened to be active. And work that
// closes windows (a remote "OpenServer", a desktop load) waits until no
// modal loop runs, since the code that opened the form may belong to one of
// the windows it would delete.
#include <functional>
#include <memory>

class QWidget;

namespace ModalForms {

// The owner for a modal form: the main window, or none before it exists.
QWidget *Owner();

// Where the user goes when a modal form closes. A modal form is owned by the
// main window, so when it closes the window system hands the focus to the
// main window, and another text window may come up over the one the user was
// working in. Return() puts in front, and gives the keyboard to: the window
// the form's work brought forward (BringForward: a search's results), else a
// window that came up while the form ran, else the window the user was in
// when the form opened, with the control that had the keyboard.
class TReturnPoint {
public:
    TReturnPoint();
    ~TReturnPoint();
    TReturnPoint(const TReturnPoint &) = delete;
    TReturnPoint &operator=(const TReturnPoint &) = delete;
    // The window Return() would go to; none when it is gone.
    QWidget *Target() const;
    // True when it put a window in front.
    bool Return();

private:
    struct TState;
    std::unique_ptr<TState> state_;
};

// Puts Window in front and gives the keyboard to Focus (a control inside it),
// where both still exist and show.
void ReturnTo(QWidget *Window, QWidget *Focus);

// Called by work done inside a modal form that means Window to be where the
// user looks once the form closes (it cannot take the focus while the form
// is up).
void BringForward(QWidget *Window);

// Marks a modal loop of ours while it runs (put one around each exec()); when
// the loop ends the user is returned to where the loop began.
class TRunning {
public:
    TRunning();
    ~TRunning();
    TRunning(const TRunning &) = delete;
    TRunning &operator=(const TRunning &) = delete;

private:
    TReturnPoint returnPoint_;
};

// Whether a modal loop runs: one of ours, or any modal widget on the screen.
bool Running();

// Runs Action now when no modal loop runs, else once the last one has ended.
void OutsideModalLoops(std::function<void()> Action);
// Runs Action from the event loop after the current event has been handled
// (and outside modal loops): a request's reply goes out before the action.
void AfterThisEvent(std::function<void()> Action);
// Actions still waiting (tests).
int Waiting();

} // namespace ModalForms
