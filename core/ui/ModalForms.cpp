#include "core/ui/ModalForms.h"

#include "core/MainForm.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QSet>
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

struct TReturnPoint::TState {
    QPointer<QWidget> Window;
    QPointer<QWidget> Focus;
    QSet<QWidget *> Shown; // the top-level windows shown when the form opened
    QPointer<QWidget> OuterForward;
};

namespace {

QPointer<QWidget> &Forwarded()
{
    static QPointer<QWidget> window;
    return window;
}

bool IsUserWindow(const QWidget *w)
{
    return w->isVisible() && !(w->windowFlags() & Qt::Popup) && !qobject_cast<const QDialog *>(w) &&
           (w->windowFlags() & Qt::WindowType_Mask) != Qt::ToolTip;
}

} // namespace

void BringForward(QWidget *Window) { Forwarded() = Window ? Window->window() : nullptr; }

TReturnPoint::TReturnPoint() : state_(std::make_unique<TState>())
{
    state_->Window = QApplication::activeWindow();
    state_->Focus = QApplication::focusWidget();
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            state_->Shown.insert(w);
    // A form inside another form: the outer one's choice waits for it.
    state_->OuterForward = std::exchange(Forwarded(), nullptr);
}

// This form's choice ends with it; an outer form's waits on.
TReturnPoint::~TReturnPoint() { Forwarded() = state_->OuterForward; }

QWidget *TReturnPoint::Target() const
{
    if (QWidget *forward = Forwarded())
        return forward;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (!state_->Shown.contains(w) && IsUserWindow(w))
            return w;
    QWidget *window = state_->Window;
    return window && window->isVisible() ? window : nullptr;
}

bool TReturnPoint::Return()
{
    QWidget *target = Target();
    Forwarded() = nullptr;
    // A window brought forward that does not show yet comes up on its own.
    if (!target || !target->isVisible())
        return false;
    // Inside another form's loop only that form may take the keyboard back.
    const QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal != target)
        return false;
    ReturnTo(target, target == state_->Window ? state_->Focus.data() : nullptr);
    return true;
}

void ReturnTo(QWidget *Window, QWidget *Focus)
{
    if (!Window || !Window->isVisible())
        return;
    Window->raise();
    Window->activateWindow();
    if (Focus && Focus->isVisible() && Focus->isEnabled() && Focus->window() == Window)
        Focus->setFocus(Qt::ActiveWindowFocusReason);
}

TRunning::TRunning() { ++running; }

TRunning::~TRunning()
{
    returnPoint_.Return();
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
