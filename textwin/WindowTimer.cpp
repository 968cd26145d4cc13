/*
 * Runs window timers either on a QTimer of their own or on one shared manual clock that moves only
 * in Advance. Arm notes when a timer is due and, off the manual clock, starts its QTimer. Both
 * routes end in Fire, which calls the handler. Timers enter a shared list when built and leave it
 * when destroyed, and Advance searches that list for the next one due.
 */
#include "textwin/WindowTimer.h"

#include <QTimer>

#include <algorithm>
#include <vector>

namespace {

struct TManualClock {
    bool manual = false;
    qint64 now = 0;
    std::vector<TWindowTimer *> timers; // every live timer while manual
};

TManualClock &Clock()
{
    static TManualClock clock;
    return clock;
}

} // namespace

struct TWindowClockAccess {
    static qint64 Due(const TWindowTimer *t) { return t->due_; }
    static bool Enabled(const TWindowTimer *t) { return t->enabled_; }
    static void Fire(TWindowTimer *t) { t->Fire(); }
};

TWindowTimer::TWindowTimer(int interval, std::function<void()> onTimer)
    : interval_(interval), onTimer_(std::move(onTimer))
{
    // Registered in either mode, so a timer built before the switch to the manual clock is in the
    // list too.
    Clock().timers.push_back(this);
}

TWindowTimer::~TWindowTimer()
{
    auto &timers = Clock().timers;
    timers.erase(std::remove(timers.begin(), timers.end(), this), timers.end());
}

void TWindowTimer::SetInterval(int interval)
{
    interval_ = interval;
    if (enabled_)
        Arm();
}

void TWindowTimer::SetEnabled(bool enabled)
{
    // Starting a running timer does not lengthen its wait.
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    if (enabled_)
        Arm();
    else if (timer_)
        timer_->stop();
}

void TWindowTimer::Restart(int interval)
{
    // Without the stop, Start would return early on a running timer and the old wait would go on.
    Stop();
    interval_ = interval;
    Start();
}

void TWindowTimer::Arm()
{
    due_ = Clock().now + qMax(0, interval_);
    if (Clock().manual) {
        // A QTimer still running from before would tick in real time beside the manual clock.
        if (timer_)
            timer_->stop();
        return;
    }
    if (!timer_) {
        timer_ = std::make_unique<QTimer>();
        QObject::connect(timer_.get(), &QTimer::timeout, [this] { Fire(); });
    }
    timer_->start(qMax(0, interval_));
}

void TWindowTimer::Fire()
{
    if (!enabled_)
        return;
    ++fired_;
    // The next wait is counted from this tick, as a repeating timer does;
    // the handler may stop or restart the timer.
    due_ = Clock().now + qMax(1, interval_);
    if (onTimer_)
        onTimer_();
}

namespace WindowClock {

void UseManualClock(bool manual)
{
    Clock().manual = manual;
    Clock().now = 0;
}

bool IsManual() { return Clock().manual; }

qint64 Now() { return Clock().now; }

void Advance(int milliseconds)
{
    TManualClock &clock = Clock();
    const qint64 target = clock.now + qMax(0, milliseconds);
    // An interval of 100 started at 0 ticks at 100 and 200 during Advance(250); the clock ends at
    // 250 with the next tick due at 300.
    for (;;) {
        TWindowTimer *next = nullptr;
        // The comparison is strict, so of timers due at the same time the one built first runs
        // first.
        for (TWindowTimer *t : clock.timers)
            if (TWindowClockAccess::Enabled(t) && TWindowClockAccess::Due(t) <= target &&
                (!next || TWindowClockAccess::Due(t) < TWindowClockAccess::Due(next)))
                next = t;
        if (!next)
            break;
        // The handler sees the clock at its own due time; an overdue timer does not turn the clock
        // back.
        clock.now = qMax(clock.now, TWindowClockAccess::Due(next));
        // A handler may destroy timers (a window that closes); the list is
        // searched again after every tick.
        TWindowClockAccess::Fire(next);
    }
    clock.now = target;
}

} // namespace WindowClock
