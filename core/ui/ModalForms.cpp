#include "core/ui/ModalForms.h"

#include "core/MainForm.h"

#include <QApplication>
#include <QList>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <utility>

namespace ModalForms {

namespace {

int running = 0;

QList<std::function<void()>> &Queue()
{
    static QList<std::function<void()>> queue;
    return queue;
}

constexpr int PollMs = 50;

void RunQueued();

QTimer &Poll()
{
    static QTimer *timer = [] {
        auto *t = new QTimer(QCoreApplication::instance());
        t->setSingleShot(true);
        QObject::connect(t, &QTimer::timeout, t, &RunQueued);
        return t;
    }();
    return *timer;
}

void RunQueued()
{
    if (Running()) {
        Poll().start(PollMs);
        return;
    }
    const QList<std::function<void()>> actions = std::exchange(Queue(), {});
    for (const std::function<void()> &action : actions)
        action();
}

} // namespace

QWidget *Owner() { return MdiForm ? dynamic_cast<QWidget *>(MdiForm) : nullptr; }

TRunning::TRunning() { ++running; }

TRunning::~TRunning()
{
    // The queued work runs from the event loop that opened the form, after
    // the code that waited on the form has finished.
    if (--running == 0 && !Queue().isEmpty())
        Poll().start(0);
}

bool Running() { return running > 0 || QApplication::activeModalWidget() != nullptr; }

void OutsideModalLoops(std::function<void()> Action)
{
    if (!Running()) {
        Action();
        return;
    }
    Queue().append(std::move(Action));
    if (!Poll().isActive())
        Poll().start(PollMs);
}

void AfterThisEvent(std::function<void()> Action)
{
    Queue().append(std::move(Action));
    if (!Poll().isActive())
        Poll().start(0);
}

int Waiting() { return int(Queue().size()); }

} // namespace ModalForms
