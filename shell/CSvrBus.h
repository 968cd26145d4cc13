#pragma once
// The automation object of the request interpreter (unit CSvrBus): the
// service "org.valdrune.Kyv" on the session bus, object "/org/valdrune/Kyv",
// interface "org.valdrune.Kyv" with one method ExecuteRequest(s) -> s that
// runs FServer::ExecuteRemoteRequest. Until the main window has finished
// starting, a call fails with the error "org.valdrune.Kyv.Error.NotReady"
// and the text "    Valdrune Not Ready".
//
// The object is offered while the program runs; nothing registers it with
// the system beforehand and the bus does not start the program for a caller.
// A name that another program holds is logged and the object stays away.
#include <QString>

#include <functional>

class QDBusConnection;

namespace CSvrBus {

inline const QString ServiceName = QStringLiteral("org.valdrune.Kyv");
inline const QString ObjectPath = QStringLiteral("/org/valdrune/Kyv");
inline const QString InterfaceName = QStringLiteral("org.valdrune.Kyv");
inline const QString NotReadyError = QStringLiteral("org.valdrune.Kyv.Error.NotReady");
inline const QString NotReadyText = QStringLiteral("    Valdrune Not Ready");

// Offers the object on the session bus; false (logged) when there is no
// session bus or the name is taken.
bool RegisterAutomationObject();
// The same on a given connection (tests start a bus of their own).
bool RegisterAutomationObject(QDBusConnection Connection);
void UnregisterAutomationObject();
bool IsRegistered();

// The automation method itself: the reply, or false with the "Not Ready"
// text in Reply before the main window has started.
bool ExecuteRequest(const QString &Command, QString &Reply);

// Whether the main window has finished starting (MdiLoaded); tests replace it.
void SetReadyProbe(std::function<bool()> Probe);

} // namespace CSvrBus
