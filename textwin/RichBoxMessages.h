#pragma once
// The private messages between a text box and its window, as Qt events.
// Stand-in until the platform layer's message events land: "sent" is
// QCoreApplication::sendEvent (answered before the sender goes on), "posted"
// is postEvent. The numbers are kept for logs.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>

enum TRichBoxMessage : int {
    CM_RichBoxReloadThreshhold = 0x83F9,
    CM_RichBoxUpdateTitle = 0x83FA,
    CM_RichBoxSyncScroll = 0x83FB,
    CM_RichBoxAdjustThreshHold = 0x83FC,
};

class TMessageEvent : public QEvent
{
public:
    TMessageEvent(int msg, qintptr wParam, qintptr lParam)
        : QEvent(EventType()), Msg(msg), WParam(wParam), LParam(lParam) {}

    static QEvent::Type EventType()
    {
        static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
        return type;
    }

    int Msg;
    qintptr WParam;
    qintptr LParam;
    qintptr Result = 0;
};

// Sends Msg to Target and returns the handler's result; nothing for no target.
inline qintptr SendMessageEvent(QObject *target, int msg, qintptr wParam, qintptr lParam)
{
    if (!target)
        return 0;
    TMessageEvent event(msg, wParam, lParam);
    QCoreApplication::sendEvent(target, &event);
    return event.Result;
}

inline void PostMessageEvent(QObject *target, int msg, qintptr wParam, qintptr lParam)
{
    if (target)
        QCoreApplication::postEvent(target, new TMessageEvent(msg, wParam, lParam));
}
