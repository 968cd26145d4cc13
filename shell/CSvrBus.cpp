/*
 * Offers the request interpreter as an object on the D-Bus session bus. A call arrives in
 * handleMessage, passes the readiness and size checks of ExecuteRequest, runs in
 * FServer::ExecuteRemoteRequest, and its text goes back as the reply. The one registration, held
 * in Registration(), owns the object and remembers the connection it was made on, so that both can
 * be taken back together.
 */
#include "shell/CSvrBus.h"

#include "core/MainForm.h"
#include "core/WinSysLog.h"
#include "platform/SessionBus.h"
#include "shell/FServer.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>

#include <memory>
#include <optional>
#include <stdexcept>

namespace CSvrBus {

namespace CSvrBusUnit {

// An empty function means no probe is set, and the main window's own state then decides.
std::function<bool()> &ReadyProbe()
{
    static std::function<bool()> probe;
    return probe;
}

bool MainWindowReady()
{
    if (ReadyProbe())
        return ReadyProbe()();
    return MdiForm && MdiForm->MdiLoaded;
}

void LogBus(const QString &text) { WinSys::StartupLog(QStringLiteral("CSvrBus: ") + text); }

// One object, one method: a virtual object answers the calls itself, so no
// generated adaptor is needed.
class TProcessKYVRequest : public QDBusVirtualObject {
public:
    QString introspect(const QString &) const override
    {
        return QStringLiteral("<interface name=\"") + InterfaceName +
               QStringLiteral("\"><method name=\"ExecuteRequest\">"
                              "<arg name=\"Command\" type=\"s\" direction=\"in\"/>"
                              "<arg name=\"Reply\" type=\"s\" direction=\"out\"/>"
                              "</method></interface>");
    }

    // The result tells Qt whether the message was dealt with: false leaves the answer to Qt, true
    // means a reply or an error has already been sent here. A call without an interface name is
    // accepted, since D-Bus lets callers omit it.
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (message.type() != QDBusMessage::MethodCallMessage || message.member() != u"ExecuteRequest" ||
            (!message.interface().isEmpty() && message.interface() != InterfaceName))
            return false;
        // The signature must be exactly one string: "ss" or "i" is answered with InvalidArgs and
        // nothing runs.
        if (message.signature() != u"s") {
            connection.send(message.createErrorReply(QDBusError::InvalidArgs,
                                                     QStringLiteral("ExecuteRequest takes one string")));
            return true;
        }
        QString reply;
        // An exception must not travel into Qt's message dispatch, so a std::exception from the
        // interpreter is logged and becomes an error reply, and the caller is not left waiting.
        try {
            if (ExecuteRequest(message.arguments().value(0).toString(), reply))
                connection.send(message.createReply(reply));
            else
                connection.send(message.createErrorReply(NotReadyError, reply));
        } catch (const std::exception &error) {
            const QString text = QString::fromLocal8Bit(error.what());
            LogBus(QStringLiteral("ExecuteRequest failed: ") + text);
            connection.send(message.createErrorReply(QDBusError::Failed, text));
        }
        return true;
    }
};

// The object has to live as long as it is registered, because the connection calls it through a
// plain pointer.
struct TRegistration {
    QDBusConnection Connection;
    std::unique_ptr<TProcessKYVRequest> Object;
};

std::optional<TRegistration> &Registration()
{
    static std::optional<TRegistration> registration;
    return registration;
}

} // namespace CSvrBusUnit

using namespace CSvrBusUnit;

// Uses the process's shared session bus connection, and leaves the rest to the overload that takes
// a connection.
bool RegisterAutomationObject()
{
    // With no bus to reach, no connection is made (it would start a thread
    // only to fail).
    if (!Platform::SessionBus::MayConnect()) {
        LogBus(QStringLiteral("no session bus: the automation object is not offered (no socket at ") +
               qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS") + u')');
        return false;
    }
    return RegisterAutomationObject(QDBusConnection::sessionBus());
}

bool RegisterAutomationObject(QDBusConnection Connection)
{
    // An earlier registration goes first, which frees the path and the name for this one. If a
    // later step fails, nothing is registered any more, not even the earlier object.
    UnregisterAutomationObject();
    if (!Connection.isConnected()) {
        LogBus(QStringLiteral("no session bus: the automation object is not offered (") +
               Connection.lastError().message() + u')');
        return false;
    }
    auto object = std::make_unique<TProcessKYVRequest>();
    // The object is in place before the name is claimed, so a client that sees the name finds
    // something that answers.
    if (!Connection.registerVirtualObject(ObjectPath, object.get())) {
        LogBus(QStringLiteral("cannot register ") + ObjectPath);
        return false;
    }
    if (!Connection.registerService(ServiceName)) {
        LogBus(QStringLiteral("the name ") + ServiceName + QStringLiteral(" is taken: ") +
               Connection.lastError().message());
        // The path is taken back before the return, since leaving the function destroys the object
        // it points to.
        Connection.unregisterObject(ObjectPath);
        return false;
    }
    Registration() = TRegistration{Connection, std::move(object)};
    return true;
}

// Does nothing when nothing is registered, so it may be called repeatedly. The reset comes last
// because it frees the object, which the connection must have let go of by then.
void UnregisterAutomationObject()
{
    std::optional<TRegistration> &registration = Registration();
    if (!registration)
        return;
    registration->Connection.unregisterObject(ObjectPath);
    registration->Connection.unregisterService(ServiceName);
    registration.reset();
}

bool IsRegistered() { return Registration().has_value(); }

// False means only that the program is not ready, and the bus caller then gets an error. An
// oversized request returns true: its error text is encoded as an ordinary reply. An exception
// from the interpreter passes through to the caller.
bool ExecuteRequest(const QString &Command, QString &Reply)
{
    Reply.clear();
    if (!MainWindowReady()) {
        Reply = NotReadyText;
        return false;
    }
    // The bus carries messages of many megabytes: the same limits as on the
    // socket, before anything runs.
    if (Command.size() > FServer::MaxRequestChars) {
        Reply = FServer::EncodeReply(FServer::ErrorMessage(FServer::TooLargeError,
                                                           QStringLiteral("request of ") + QString::number(Command.size()) +
                                                               QStringLiteral(" characters")));
        return true;
    }
    Reply = FServer::ExecuteRemoteRequest(Command);
    return true;
}

// An empty Probe brings back the check of the main window.
void SetReadyProbe(std::function<bool()> Probe) { ReadyProbe() = std::move(Probe); }

} // namespace CSvrBus
