/*
 * Answers from the environment and the file system whether a session bus can be reached, without
 * opening a connection. The functions share the address variable, which KeepFromLaunching may
 * write and MayConnect then judges.
 */
#include "platform/SessionBus.h"

#include <QFileInfo>
#include <QString>

#include <unistd.h>

namespace Platform::SessionBus {

namespace {

const char AddressVariable[] = "DBUS_SESSION_BUS_ADDRESS";

QString RuntimeFolder()
{
    const QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return folder.isEmpty() ? QStringLiteral("/run/user/%1").arg(getuid()) : folder;
}

} // namespace

bool Findable()
{
    return !qEnvironmentVariableIsEmpty(AddressVariable) || QFileInfo::exists(RuntimeFolder() + QStringLiteral("/bus"));
}

bool KeepFromLaunching()
{
    if (Findable())
        return false;
    // From here on Findable answers true, because the variable is set, and a second call returns
    // false. MayConnect still looks for the socket itself.
    qputenv(AddressVariable, QByteArrayLiteral("unix:path=") + QFile::encodeName(RuntimeFolder()) + "/bus");
    return true;
}

bool MayConnect()
{
    const QByteArray address = qgetenv(AddressVariable);
    if (address.isEmpty())
        return QFileInfo::exists(RuntimeFolder() + QStringLiteral("/bus"));
    const QByteArray path = QByteArrayLiteral("unix:path=");
    // Several addresses (";") or further keys (",guid=") are the library's to try.
    if (!address.startsWith(path) || address.contains(';') || address.contains(','))
        return true;
    // For "unix:path=/run/user/1000/bus" this looks for "/run/user/1000/bus".
    return QFileInfo::exists(QFile::decodeName(address.mid(path.size())));
}

} // namespace Platform::SessionBus
