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

class QWidget;

namespace ModalForms {

// The owner for a modal form: the main window, or none before it exists.
QWidget *Owner();

// Marks a modal loop of ours while it runs (put one around each exec()).
class TRunning {
public:
    TRunning();
    ~TRunning();
    TRunning(const TRunning &) = delete;
    TRunning &operator=(const TRunning &) = delete;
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
