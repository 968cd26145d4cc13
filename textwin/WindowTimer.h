#pragma once
// The timers of the text windows: a timer component as the windows use it
// (an interval, enabled or not, one handler, repeating until stopped). It runs
// on a QTimer; tests switch every window timer to one manual clock that they
// advance themselves, so debounce and close delays are checked to the
// millisecond without waiting.
#include <QtGlobal>

#include <functional>
#include <memory>

class QTimer;

class TWindowTimer {
public:
    TWindowTimer(int interval, std::function<void()> onTimer);
    ~TWindowTimer();
    TWindowTimer(const TWindowTimer &) = delete;
    TWindowTimer &operator=(const TWindowTimer &) = delete;

    int Interval() const { return interval_; }
    // A running timer starts its wait again with the new interval.
    void SetInterval(int interval);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    void Start() { SetEnabled(true); }
    // Stop, set the interval, start: the wait begins now.
    void Restart(int interval);
    void Stop() { SetEnabled(false); }
    // How many times the handler ran.
    int Fired() const { return fired_; }

private:
    friend struct TWindowClockAccess;
    void Arm();
    void Fire();

    int interval_;
    bool enabled_ = false;
    int fired_ = 0;
    qint64 due_ = 0;
    std::function<void()> onTimer_;
    std::unique_ptr<QTimer> timer_;
};

namespace WindowClock {

// Timers started from now on run on the manual clock (true) or on QTimer.
void UseManualClock(bool manual);
bool IsManual();
// The manual clock's time in milliseconds.
qint64 Now();
// Moves the manual clock on, running every timer that falls due on the way
// in the order of its due time.
void Advance(int milliseconds);

} // namespace WindowClock
