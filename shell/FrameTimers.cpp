/*
 * Sends timer calls to Qt or, while a virtual clock is installed, to that clock's table of due
 * times. Start, Stop and IsRunning test the shared Clock pointer on each call. Advance then emits
 * the timeouts itself, on the caller's thread.
 */
#include "shell/FrameTimers.h"

#include <QMetaObject>
#include <QTimer>

namespace FrameTimers {

namespace {

TVirtualClock *Clock = nullptr;

} // namespace

TVirtualClock::TVirtualClock() { Clock = this; }

// A newer clock may have taken over; then its installation is left alone.
TVirtualClock::~TVirtualClock()
{
    if (Clock == this)
        Clock = nullptr;
}

void TVirtualClock::Advance(qint64 Ms)
{
    const qint64 end = now_ + Ms;
    // The table is searched afresh each round because a handler may change it. The minimum step of
    // 1 ms keeps a zero-interval timer from looping forever.
    for (;;) {
        const QTimer *next = nullptr;
        // Starting at end + 1 lets a timeout due exactly at end fire: Advance(100) fires a new 50
        // ms timer at 50 and 100.
        qint64 at = end + 1;
        for (auto it = due_.cbegin(); it != due_.cend(); ++it)
            if (it.value() < at) {
                at = it.value();
                next = it.key();
            }
        if (!next)
            break;
        // Set before the handler runs, so that a Start inside it counts from this timeout.
        now_ = at;
        auto *timer = const_cast<QTimer *>(next);
        // The next timeout is one interval on, unless the handler restarts
        // or stops the timer.
        due_[next] = at + qMax(timer->interval(), 1);
        // Removed before the handler is called, so that a restart made there is kept.
        if (timer->isSingleShot())
            due_.remove(next);
        QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
    }
    now_ = end;
}

void Start(QTimer *Timer)
{
    if (!Timer)
        return;
    if (Clock)
        Clock->due_[Timer] = Clock->now_ + Timer->interval();
    else
        Timer->start();
}

void Stop(QTimer *Timer)
{
    if (!Timer)
        return;
    if (Clock)
        Clock->due_.remove(Timer);
    Timer->stop();
}

void Restart(QTimer *Timer, int Ms)
{
    if (!Timer)
        return;
    Stop(Timer);
    Timer->setInterval(Ms);
    Start(Timer);
}

bool IsRunning(const QTimer *Timer)
{
    if (!Timer)
        return false;
    return Clock ? Clock->due_.contains(Timer) : Timer->isActive();
}

} // namespace FrameTimers
