/*
 * Wraps each window message in an event of one registered type. Posting hands a heap event to Qt's
 * queue; sending reads Result from a stack event once the receiver's handler has returned.
 */
#include "platform/Messages.h"

#include <QCoreApplication>

namespace Platform {

TMessageEvent::TMessageEvent(uint32_t msg, uintptr_t wParam, intptr_t lParam)
    : QEvent(MessageType()), Msg(msg), WParam(wParam), LParam(lParam)
{
}

QEvent::Type TMessageEvent::MessageType()
{
    // The static keeps one number, since each registerEventType call gives a new one.
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

bool PostWindowMessage(QObject *Receiver, uint32_t Msg, uintptr_t WParam, intptr_t LParam)
{
    if (!Receiver)
        return false;
    // postEvent takes ownership and deletes the event later, so it must come from the heap.
    QCoreApplication::postEvent(Receiver, new TMessageEvent(Msg, WParam, LParam));
    return true;
}

intptr_t SendWindowMessage(QObject *Receiver, uint32_t Msg, uintptr_t WParam, intptr_t LParam, bool *Delivered)
{
    if (Delivered)
        *Delivered = Receiver != nullptr;
    if (!Receiver)
        return 0;
    TMessageEvent event(Msg, WParam, LParam);
    QCoreApplication::sendEvent(Receiver, &event);
    return event.Result;
}

void ProcessPendingMessages() { QCoreApplication::processEvents(); }

} // namespace Platform
