#pragma once
// Starting, stopping and restarting the main window's timers through one
// place, so that a test can run them on a clock of its own: with a virtual
// clock installed the timers are not started for real; Advance moves the
// clock and delivers every timeout that falls due, in time order, exactly
// as the running timers would (a handler that restarts its timer moves its
// next timeout).
#include <QHash>
#include <QtGlobal>

class QTimer;

namespace FrameTimers {

void Start(QTimer *Timer);
void Stop(QTimer *Timer);
// Stop, new interval, start: the count begins again.
void Restart(QTimer *Timer, int Ms);
bool IsRunning(const QTimer *Timer);

class TVirtualClock {
public:
    TVirtualClock();
    ~TVirtualClock();
    TVirtualClock(const TVirtualClock &) = delete;
    TVirtualClock &operator=(const TVirtualClock &) = delete;

    // Milliseconds since the clock was installed.
    qint64 Now() const { return now_; }
    void Advance(qint64 Ms);

private:
    friend void Start(QTimer *);
    friend void Stop(QTimer *);
    friend bool IsRunning(const QTimer *);
    qint64 now_ = 0;
    QHash<const QTimer *, qint64> due_;
};

} // namespace FrameTimers
