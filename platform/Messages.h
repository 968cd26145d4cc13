#pragma once
// Window messages as Qt events. A message keeps its number (logs name it by
// number); "sending" delivers it at once through QCoreApplication::sendEvent
// and gives the receiver's result, "posting" queues it with postEvent.
// Receivers handle TMessageEvent in their event() override.
#include <QEvent>
#include <QPointer>

#include <cstdint>

class QObject;

namespace Platform {

constexpr uint32_t WM_APP = 0x8000;

class TMessageEvent : public QEvent {
public:
    TMessageEvent(uint32_t msg, uintptr_t wParam, intptr_t lParam);
    // The one event type all window messages share.
    static QEvent::Type MessageType();

    uint32_t Msg;
    uintptr_t WParam;
    intptr_t LParam;
    intptr_t Result = 0; // set by the receiver of a sent message
};

// Queues the message for Receiver; false when there is no receiver.
bool PostWindowMessage(QObject *Receiver, uint32_t Msg, uintptr_t WParam, intptr_t LParam);
// Delivers the message now and gives the receiver's result; Delivered tells
// whether there was a receiver.
intptr_t SendWindowMessage(QObject *Receiver, uint32_t Msg, uintptr_t WParam, intptr_t LParam, bool *Delivered = nullptr);
// Handles the messages waiting for this thread.
void ProcessPendingMessages();

} // namespace Platform
